#pragma once
// The page views whose save-as is a page of their own (a form, a ballot, the project data,
// the custom data page, Project Today, Y Metrics) as the page save-as contract takes them:
// each host opens its view over the test's project with a record whose text is not ASCII
// alone, names the texts its page shows and the view's save-as, and where the view has
// words of its own for an archive that was not written, those words.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "lv/ViewGuids.h"
#include "lv/consensusview/ConsensusSaveAs.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/formview/FormSaveAs.h"
#include "lv/formview/FormView.h"
#include "lv/homeview/HomeView.h"
#include "lv/homeview/StartPage.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/metricsview/MetricsViewFixture.h"
#include "lv/viewbase/PageSaveAs.h"
#include "platform/base/Utf.h"
#include "presenters/application/InterfaceIds.h"

namespace lvtest {

// A text of the record each host shows, beyond ASCII.
inline constexpr char16_t kWideRecord[] = u"Grüße – 東京";

// The save-as a view hands its view model.
template <class View>
CPageSaveAs& ResolvedSaveAs(View* view) {
  void* resolved = nullptr;
  view->Resolve(presenters::IID_IToolSaveAsCallback, &resolved);
  return *static_cast<CPageSaveAs*>(static_cast<presenters::IToolSaveAsCallback*>(resolved));
}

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
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>&) { return ResolvedSaveAs(view); }
  static constexpr unsigned kOffers = kPageDefinitions;
};

// The data page of a category with one record.
struct TCustomDataPageHost {
  using View = TCustomDataView;
  static View* Open(CProjectDocument& project) {
    CCustomCatalogItem* category = MakeCategory(u"_office");
    AddField(category, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
    project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
    CDataItem* item = category->CreateNewItem();
    item->SetProperty(u"_name", kWideRecord);
    category->AddItemToCollection(item);
    auto* view = static_cast<View*>(CreateCustomDataView(vcl::Application, nullptr, project.GetDataDoc()));
    view->SetDataItemName(u"_office");
    view->SetBounds(0, 0, 800, 600);
    view->Show();
    view->OnInitialize();
    return view;
  }
  static std::vector<std::u16string> Shown() { return {kWideRecord}; }
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>&) { return ResolvedSaveAs(view); }
  static constexpr unsigned kOffers = kPageToolFile | kPageDefinitions;
};

// The plain save dialog's views hand out a save-as of their own making.
template <class V>
struct TPlainDialogHost {
  using View = V;
  static CPageSaveAs& SaveAs(View* view, std::unique_ptr<CPageSaveAs>& owned) {
    owned = view->PageSaveAs();
    return *owned;
  }
  // The page at the height of a window, initialised.
  static View* Initialised(TBaseView* made) {
    auto* view = static_cast<View*>(made);
    view->SetBounds(0, 0, 900, 700);
    view->Show();
    view->OnInitialize();
    return view;
  }
};

// Project Today over more tools than its page lists at a time: a saved page holds every
// tool, the last one too.
struct THomeHost : TPlainDialogHost<THomeView> {
  static View* Open(CProjectDocument& project) {
    auto* phase = new CPhase();
    project.GetPhases()->Add(phase);
    for (std::size_t i = 1; i <= CStartPageBuilder::kToolsPerPage; ++i) {
      auto* tool = new CDocument();
      tool->SetName(platform::FromUtf8("Tool " + std::to_string(1000 + i)).c_str());
      phase->GetDocs()->Add(tool);
    }
    auto* last = new CDocument();
    last->SetName(kWideRecord);
    phase->GetDocs()->Add(last);
    return Initialised(CreateHomeView(vcl::Application, nullptr, &project));
  }
  static std::vector<std::u16string> Shown() { return {u"Tool 1001", kWideRecord}; }
  static constexpr unsigned kOffers = 0;
  static constexpr char16_t kArchiveSaid[] = u"Error saving Project Today as mht file.";
};

// Y Metrics over a metric of the project whose variable's name is not ASCII alone.
struct TMetricsHost : TPlainDialogHost<TMetricsView> {
  static View* Open(CProjectDocument& project) {
    auto* metrics = new CMetricDocument(&project);
    project.GetDocs()->Add(metrics);
    const std::string stylesheet = lvtest::ReadAll(lvtest::SourceFile("resources/1033/Internals/Metrics.xsl"));
    metrics->GetMetricsXSLT()->SetUTF8(stylesheet.c_str());
    std::string xml = metricstest::MetricXml(2);
    const std::string cycleTime = "name='Cycle time'";
    xml.replace(xml.find(cycleTime), cycleTime.size(), "name='" + platform::ToUtf8(kWideRecord) + "'");
    metrics->GetMetricsXML()->SetUTF8(xml.c_str());
    return Initialised(CreateMetricsView(vcl::Application, nullptr, metrics));
  }
  static std::vector<std::u16string> Shown() { return {u"DPMO", kWideRecord}; }
  static constexpr unsigned kOffers = kPageText;
  static constexpr char16_t kArchiveSaid[] = u"Error saving Y Metrics as mht file.";
};

}  // namespace lvtest
