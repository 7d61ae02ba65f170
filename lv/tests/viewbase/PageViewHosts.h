#pragma once
// The page views whose save-as is a page of their own (a form, a ballot, the project data)
// as the page save-as contract takes them: each host opens its view over the test's
// project with a record whose text is not ASCII alone, names the texts its page shows and
// the view's save-as.

#include <memory>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "lv/ViewGuids.h"
#include "lv/consensusview/ConsensusSaveAs.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/formview/FormSaveAs.h"
#include "lv/formview/FormView.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/viewbase/PageSaveAs.h"
#include "platform/base/Utf.h"
#include "presenters/application/InterfaceIds.h"

namespace lvtest {

// A text of the record each host shows, beyond ASCII.
inline constexpr char16_t kWideRecord[] = u"Grüße – 東京";

// The view made by its class's constructor, at the size, shown and initialised.
template <class View>
View* ShownView(TBaseView* made, int width, int height) {
  auto* view = static_cast<View*>(made);
  if (!view) return nullptr;
  view->SetBounds(0, 0, width, height);
  view->Show();
  view->InitView();
  return view;
}

// The common form of the two hosts whose page offers the tool file, the template and text.
template <class V>
struct TPageCopyHost {
  using View = V;
  static std::vector<std::u16string> Shown() { return {u"Alpha", kWideRecord}; }
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>&) { return view->SaveAs(); }
  static constexpr unsigned kOffers = kPageToolFile | kPageTemplate | kPageText;
};

struct TFormHost : TPageCopyHost<TFormView> {
  static View* Open(CProjectDocument& project) {
    auto* form = new CFormDocument();
    form->SetName(u"Risks");
    const std::string page = "<html><head><title>Risks</title></head><body><p id=\"A\">Alpha</p><p id=\"B\">" +
                             platform::ToUtf8(kWideRecord) + "</p></body></html>";
    form->SetData(page.c_str(), nullptr, /*rebuild=*/true);
    project.GetDocs()->Add(form);
    return ShownView<View>(CreateFormView(vcl::Application, nullptr, form), 700, 500);
  }
};

struct TBallotHost : TPageCopyHost<TConsensusView> {
  static View* Open(CProjectDocument& project) {
    auto* ballot = new CConsensusDocument(&project);
    ballot->SetName(u"Pick a fix");
    project.GetDocs()->Add(ballot);
    // The voters' page, which a ballot set up and not yet voted on shows.
    for (const char16_t* name : {u"Alpha", kWideRecord}) {
      auto* voter = new CRespondent(ballot);
      voter->SetName(name);
      ballot->GetRespondents()->Add(voter);
    }
    auto* candidate = new CMatrixItem(ballot->GetMatrixQuestion());
    candidate->SetCaption(u"Patch");
    ballot->GetMatrixQuestion()->GetItems()->Add(candidate);
    ballot->SetVotingState(vsVoterSelection);
    ViewConstructor construct = nullptr;
    ViewFollowUp followUp = nullptr;
    if (!FindViewClass(CLSID_TConsensusView, construct, followUp)) return nullptr;
    return ShownView<View>(construct(vcl::Application, nullptr, ballot), 760, 560);
  }
};

struct TProjectDataHost {
  using View = TProjectView;
  static View* Open(CProjectDocument& project) {
    CDataItem* item = nullptr;
    FindCategoryAndItem(u"project", project.GetDataStore(), nullptr, &item);
    if (item) item->SetProperty(u"name", kWideRecord);
    auto* view = static_cast<TProjectView*>(CreateProjectView(vcl::Application, nullptr, &project));
    view->SetSection(u"");
    return ShownView<View>(view, 800, 600);
  }
  static std::vector<std::u16string> Shown() { return {kWideRecord}; }
  // The save-as the view hands its view model.
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>&) {
    void* resolved = nullptr;
    view->Resolve(presenters::IID_IToolSaveAsCallback, &resolved);
    return *static_cast<CPageSaveAs*>(static_cast<presenters::IToolSaveAsCallback*>(resolved));
  }
  static constexpr unsigned kOffers = kPageDefinitions;
};

}  // namespace lvtest
