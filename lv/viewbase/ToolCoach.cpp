/*
 * Describes a document's coach as a link for a tasks page and opens it on request. CoachLinkOf and
 * OpenToolCoach apply the same test, so a missing or disabled coach gives the link for adding one
 * and the answer kNoCoach. An enabled coach goes either to the host's coach pane or to a window
 * that CCoachManager finds by the document's id.
 */
#include "lv/viewbase/ToolCoach.h"

#include <string>

#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/PaneGuids.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Forms.h"
#include "servicehub/ServiceGuids.h"

TCoachLink CoachLinkOf(CDocument* document) {
  CCustomHelp* coach = document ? document->GetCustomHelp() : nullptr;
  if (!coach || !coach->IsEnabled()) return {LoadLvString(IDS_FLOW_ADD_COACH), LoadLvString(IDS_FLOW_ADD_COACH_BLURB)};
  const char16_t* title = coach->GetTitle();
  // The text later becomes inner HTML, so the title is escaped: "A<B" has to appear as text and
  // not open a tag.
  return {u"Coach (" + groundwork::HtmlEscape(title, /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false) + u")",
          LoadLvString(IDS_FLOW_VIEW_COACH_BLURB)};
}

ECoachOpened OpenToolCoach(CDocument& document) {
  CCustomHelp* coach = document.GetCustomHelp();
  if (!coach || !coach->IsEnabled()) return ECoachOpened::kNoCoach;
  if (!coach->GetSeparateWindow()) {
    auto* panes = TaskPanes();
    if (ITaskPane* pane = panes ? panes->FindPaneByGuid(kCoachPaneGuid) : nullptr) panes->ShowPane(pane, spShow);
    return ECoachOpened::kOpened;
  }
  // The persistent id serves as the key, so two documents with the same title still get separate
  // windows.
  const std::u16string key = groundwork::GUIDToString(document.GetPersistID(), false);
  CCoachManager& coaches = CCoachManager::Instance();
  if (coaches.IsOpen(key)) {
    coaches.BringToFront(key);
    return ECoachOpened::kOpened;
  }
  // A window that initialises is left open with the application as its owner; one that fails is
  // deleted here, before it is ever shown.
  auto* window = vcl::New<TCoachViewer>(vcl::Application);
  if (window->Initialize(coach, key))
    window->Show();
  else
    delete window;
  return ECoachOpened::kOpened;
}

void FillPaneCoachLink(IDispatch* page, CDocument* document) {
  const TCoachLink coach = CoachLinkOf(document);
  SetElementHtml(page, u"coach_text", coach.text);
  SetElementHtml(page, u"coach_blurb", coach.blurb);
}
