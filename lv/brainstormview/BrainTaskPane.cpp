// The brainstorm tasks pane.

#include "lv/brainstormview/BrainTaskPane.h"

#include "core/document/CustomHelp.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/PaneGuids.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Forms.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// Does nothing when the document is null or has no element of this id. The text is parsed as
// markup, so callers must escape whatever is not meant as HTML.
void SetInnerHtml(IHTMLDocument2* document, const char16_t* id, const std::u16string& html) {
  IHTMLElement* element = nullptr;
  if (!document || !FindElementByID(id, document, &element) || !element) return;
  // Takes over the reference the lookup returned, so every path after this releases it.
  auto held = ComPtr<IHTMLElement>::Adopt(element);
  held->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

CProjectDocument* OpenProject() { return OpenProjectDocument(); }

// Whether the project shows process maps; a project without the key does not.
bool ShowsProcessMaps(const CProjectDocument& project) {
  const CPropertyMap* properties = project.GetPropertyMap();
  const char16_t* value = properties ? properties->FindValue(u"\\View\\ProcessMap") : nullptr;
  // Exactly 1 counts as shown: a value of "1" gives true, while "0", "2" or a missing key gives
  // false.
  return value && groundwork::BaseStrToInt(value, 0) == 1;
}

// GetInfo passes -1 when the view has no document; a kind without a case here gives an empty name.
std::u16string KindName(int kind) {
  switch (kind) {
    case btCTTree: return LoadLvString(IDS_BS_KIND_CT_TREE);
    case btIdeaMap: return LoadLvString(IDS_BS_KIND_IDEA_MAP);
    case btFishbone: return LoadLvString(IDS_BS_KIND_FISHBONE);
    default: return {};
  }
}

}  // namespace

const CDispatchEntry<CBrainTaskPane>* CBrainTaskPane::DispatchTable() {
  using P = CBrainTaskPane;
  // The strings are the names under which the pane's methods are exposed to script, so renaming
  // one also means changing its callers. DispEnd closes the table and has to stay last.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::ShowProperties>(u"ShowProperties"),
      DispEntry<&P::ShowBrainstormList>(u"ShowBrainstormList"),
      DispEntry<&P::ShowHelp>(u"ShowHelp"),
      DispEntry<&P::ShowLayout>(u"ShowLayout"),
      DispEntry<&P::ShowSummarySchedule>(u"ShowSummarySchedule"),
      DispEntry<&P::ShowCoach>(u"ShowCoach"),
      DispEntry<&P::OpenVariableStore>(u"OpenVariableStore"),
      DispEnd<P>(),
  };
  return table;
}

void CBrainTaskPane::GetInfo(TaskPaneInfo* info) {
  CBrainstormDocument* document = m_view ? m_view->BrainstormDocument() : nullptr;
  const std::u16string title = KindName(document ? document->GetType() : -1) + u" Tasks";
  FillPaneInfo(info, title.c_str(), kBrainTasksPaneId, tpfPageByLocation);
}

void CBrainTaskPane::GetPage(char* page) { WritePanePage(page, "brainstorm_tasks.htm"); }

void CBrainTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  if (!webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3)) return;
  // These are the texts for a tool without a coach; an enabled coach replaces both below.
  std::u16string text = LoadLvString(IDS_FLOW_ADD_COACH);
  std::u16string blurb = LoadLvString(IDS_FLOW_ADD_COACH_BLURB);
  CBrainstormDocument* brainstorm = m_view ? m_view->BrainstormDocument() : nullptr;
  // ShowCoach makes the same test, so the link's wording matches what a click does. A coach that
  // exists but is disabled still gets the "add" texts.
  if (CCustomHelp* coach = brainstorm ? brainstorm->GetCustomHelp() : nullptr; coach && coach->IsEnabled()) {
    // The title is escaped because SetInnerHtml parses its input: a title of A<B is passed on as
    // "Coach (A&lt;B)" and shows as typed.
    text = u"Coach (" +
           groundwork::HtmlEscape(coach->GetTitle(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false) + u")";
    blurb = LoadLvString(IDS_FLOW_VIEW_COACH_BLURB);
  }
  FillPaneHelpText(document, m_helpViewModel);
  SetInnerHtml(document, u"coach_text", text);
  SetInnerHtml(document, u"coach_blurb", blurb);
  CProjectDocument* project = OpenProject();
  // With no project open the section is left as the page has it; it is hidden only when a project
  // is there and does not show process maps.
  if (project && !ShowsProcessMaps(*project)) {
    webtext::ScopedVariant id(u"datastorelinksection");
    HtmlExecScript(document, u"hideElement", nullptr, &id.v);
  }
}

void CBrainTaskPane::ShowProperties() { m_view->OnInsertPropertiesClick(); }

void CBrainTaskPane::ShowBrainstormList() { m_view->OnDisplayBrainstormListClick(); }

void CBrainTaskPane::ShowHelp() { RunPaneHelp(m_helpViewModel); }

void CBrainTaskPane::ShowLayout() { m_view->OnFormatLayoutClick(); }

void CBrainTaskPane::ShowSummarySchedule() { m_view->ShowGeneralProperties(); }

void CBrainTaskPane::ShowCoach() {
  CBrainstormDocument* document = m_view->BrainstormDocument();
  CCustomHelp* coach = document ? document->GetCustomHelp() : nullptr;
  // Without an enabled coach there is nothing to display, so the click leads to the properties
  // where one can be added.
  if (!coach || !coach->IsEnabled()) return m_view->ShowCoachProperties();
  if (!coach->GetSeparateWindow()) {
    ITaskPaneService* panes = TaskPanes();
    // When the service or the coach pane is not found, the click has no effect.
    if (ITaskPane* pane = panes ? panes->FindPaneByGuid(kCoachPaneGuid) : nullptr) panes->ShowPane(pane, spShow);
    return;
  }
  // The key comes from the document's persistent id, so each document has its own coach window. A
  // second click finds the key open and raises that window instead of creating another.
  const std::u16string key = groundwork::GUIDToString(document->GetPersistID(), /*withoutBraces=*/false);
  CCoachManager& coaches = CCoachManager::Instance();
  if (coaches.IsOpen(key)) return coaches.BringToFront(key);
  auto* window = vcl::New<TCoachViewer>(vcl::Application);
  if (window->Initialize(coach, key))
    window->Show();
  else
    delete window;
}

void CBrainTaskPane::OpenVariableStore() {
  CProjectDocument* project = OpenProject();
  // The store opens only with a project, a registered view service and that service being
  // available; otherwise the click is ignored.
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (project && views && views->IsAvailable()) views->OpenView(project->GetDataDoc(), GUID_NULL, u"");
}
