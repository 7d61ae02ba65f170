// The tool hyperlink dialog: which nodes each caller's mode lists, which choices OK
// accepts or refuses with which message, and what an accepted choice writes into the
// hyperlink.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Hyperlink.h"
#include "core/document/PropertyMap.h"
#include "core/document/RelatedDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Captions = std::vector<std::u16string>;
// Tells Choose whether a message box must be answered: the answer has to be arranged before the
// click on OK.
enum class EExpect { Accepted, Refused };

// Answers the view class given to each document.
class CTestViews : public CViewServiceStub {
 public:
  // Ignores the string argument and looks the document up by address; one that was never entered
  // in the map gets GUID_NULL.
  GUID GetViewClass(CDocument* document, const std::u16string&) override {
    auto it = classes.find(document);
    return it == classes.end() ? GUID_NULL : it->second;
  }
  // Filled by AddTool and keyed by raw pointer; the map does not own the documents.
  std::map<CDocument*, GUID> classes;
};

// Builds one project that the tests share in shape: the phases Define, with four tools, and
// Measure, with none, plus a related document that belongs to no phase. Tests add categories or
// hide sections before they call Setup on a dialog.
class ToolHyperlinkDialogTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    // The stub has to exist before the first AddTool call, which writes the tool's view class into
    // it.
    views = new CServiceObject<CTestViews>();
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views);
    project->SetName(u"Reduce Wait Times");
    project->GetPhases()->RemoveAll();
    ShowAll();
    CPhase* define = AddPhase(u"Define");
    flow = AddTool<CFlowDocument>(define, u"Current Process", CLSID_TFlowView);
    AddTool<CBrainstormDocument>(define, u"", CLSID_TBrainstormView);
    // The same document class as Current Process, so only its view class marks this tool as
    // slides. That is what the slide modes' shorter list depends on.
    AddTool<CFlowDocument>(define, u"Kickoff Slides", CLSID_TSlideView);
    AddTool<CRelatedDocument>(define, u"Charter.pdf", CLSID_RelatedDocument);
    AddPhase(u"Measure");
    // This document goes into the project's own lists and into no phase, so it appears under
    // Management/Related Documents, whereas Charter.pdf appears under Define.
    auto* related = new CRelatedDocument(project);
    related->SetName(u"Site Photos");
    related->SetLink(u"/srv/photos/site.jpg");
    project->GetDocs()->Add(related);
    project->GetProjectDocs()->Add(related);
  }
  void TearDown() override {
    // The service is withdrawn before the base fixture tears down, mirroring the order in SetUp. A
    // test that unregisters it must therefore register one again before it ends.
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    lvtest::DataDialogTest::TearDown();
  }
  // Sets every listed section flag to the same value and writes the state into the project's
  // property map. Call it before Setup on the dialog whose tree should reflect it.
  void ShowAll(bool shown = true) {
    presenters::ProjectManagerState state;
    for (bool* flag :
         {&state.ProjectToday, &state.Team, &state.Tasks, &state.Financial, &state.ProcessMap, &state.YMetrics,
          &state.RelatedDocs, &state.Custom, &state.ProjectData, &state.ProjectSummary, &state.CapabilityMetrics})
      *flag = shown;
    state.WriteTo(*project->GetPropertyMap());
  }
  CPhase* AddPhase(const char16_t* name) {
    auto* phase = new CPhase();
    phase->SetName(name);
    project->GetPhases()->Add(phase);
    return phase;
  }
  // Enters the tool in the project's documents and in the phase's, then records its view class so
  // that the stub can answer for it.
  template <class Document>
  Document* AddTool(CPhase* phase, const char16_t* name, const GUID& view) {
    auto* tool = new Document(project);
    tool->SetName(name);
    project->GetDocs()->Add(tool);
    phase->GetDocs()->Add(tool);
    views->classes[tool] = view;
    return tool;
  }
  // Walks the tree by captions separated by slashes, one level for each part. For "Road
  // Map/Define" the first part ends at 8 and the search resumes at 9; the second ends at the
  // path's length, 15, so start becomes 16 and the loop stops. A caption that itself contains a
  // slash cannot be reached.
  TTreeNode* Node(TToolHyperlinkDialog& dialog, const std::u16string& path) {
    TTreeNode* node = nullptr;
    std::size_t start = 0;
    while (start <= path.size()) {
      // Without a further slash find returns npos; the minimum turns that into the path's length,
      // so the last part is cut correctly.
      const std::size_t end = std::min(path.find(u'/', start), path.size());
      const std::u16string part = path.substr(start, end - start);
      // The first part is sought among the root nodes, each later part among the children of the
      // node found before it.
      node = node ? node->GetFirstChild() : dialog.tvTools->Items().GetFirstNode();
      while (node && node->Text() != part) node = node->GetNextSibling();
      // A missing part records a test failure naming the whole path, so callers may pass the null
      // result on without checking it.
      if (!node) {
        ADD_FAILURE() << lvtest::Utf8(path);
        return nullptr;
      }
      start = end + 1;
    }
    return node;
  }
  // Lists direct children only, in tree order. A null node gives an empty list, so a check for
  // emptiness relies on Node having already reported the missing path.
  static Captions Children(TTreeNode* node) {
    Captions out;
    for (TTreeNode* c = node ? node->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) out.push_back(c->Text());
    return out;
  }
  // The top-level captions in tree order, without their children.
  static Captions Roots(TToolHyperlinkDialog& dialog) {
    Captions out;
    for (TTreeNode* n = dialog.tvTools->Items().GetFirstNode(); n; n = n->GetNextSibling()) out.push_back(n->Text());
    return out;
  }
  // Chooses the node and presses OK: the refusing message box's text, empty when accepted.
  std::u16string Choose(TToolHyperlinkDialog& dialog, const std::u16string& path, EExpect expect) {
    if (!dialog.Visible()) dialog.Show();
    // An empty path leaves the selection as Setup made it.
    if (!path.empty()) dialog.tvTools->Select(Node(dialog, path));
    std::u16string asked;
    // Arranged before the click because the box is answered while Click runs; the same answer
    // stores the box's text in asked.
    if (expect == EExpect::Refused) lvtest::AnswerMessageBox(mrOk, &asked);
    Click(*dialog.btnOk);
    // An arranged answer that is still pending means OK was expected to refuse but showed no box.
    EXPECT_EQ(PendingScripts(), 0) << lvtest::Utf8(path);
    // OK stays enabled after a refusal, so the user can choose again, and is disabled once a
    // choice is accepted.
    EXPECT_EQ(dialog.btnOk->Enabled(), expect == EExpect::Refused);
    return asked;
  }
  std::u16string Choose(TToolHyperlinkDialog& dialog, const std::u16string& path, const std::u16string& expected) {
    // Lets table-driven tests give only the message: an empty one means the choice is accepted.
    return Choose(dialog, path, expected.empty() ? EExpect::Accepted : EExpect::Refused);
  }

  CTestViews* views = nullptr;
  CFlowDocument* flow = nullptr;
  // Shared by the dialogs of a test that does not care what an earlier choice left in it.
  CHyperlink link;
};

TEST_F(ToolHyperlinkDialogTest, TheHyperlinkModeListsNoTabsNorProcessMapChildren) {
  AddCategory(u"_risk", u"Risk");
  TToolHyperlinkDialog dialog(Application);
  dialog.Setup(&link, kHyperlinkDialogMode, 1907);
  EXPECT_EQ(dialog.HelpContext(), 1907);
  EXPECT_EQ(Roots(dialog), (Captions{u"Reduce Wait Times", u"Management", u"Road Map"}));
  EXPECT_TRUE(Children(Node(dialog, u"Reduce Wait Times")).empty());
  EXPECT_EQ(Children(Node(dialog, u"Management")),
            (Captions{u"Project Today", u"Team Members", u"Tasks", u"Financial Data", u"Process Map Data", u"Y Metrics",
                      u"Related Documents", u"Custom Categories"}));
  // The same node has four children in the slide modes; here it is a leaf and a choice in itself.
  EXPECT_TRUE(Children(Node(dialog, u"Management/Process Map Data")).empty());
  EXPECT_EQ(Children(Node(dialog, u"Management/Related Documents")), (Captions{u"Site Photos"}));
  EXPECT_EQ(Children(Node(dialog, u"Management/Custom Categories")), (Captions{u"Risk"}));
  // A tool without a name reads "Untitled"; slides and related-document tools stay.
  EXPECT_EQ(Children(Node(dialog, u"Road Map/Define")),
            (Captions{u"Current Process", u"Untitled", u"Kickoff Slides", u"Charter.pdf"}));
  // Setup already selects the project node, before the dialog is shown.
  EXPECT_EQ(dialog.tvTools->Selected(), Node(dialog, u"Reduce Wait Times"));
  EXPECT_TRUE(Node(dialog, u"Road Map/Define")->Expanded());

  // Every Management node is a choice; the project node too, as its tabs are not listed.
  for (const char16_t* path : {u"Reduce Wait Times", u"Management/Process Map Data", u"Management/Team Members"}) {
    // Each path needs a new dialog, because accepting a choice disables the OK button.
    TToolHyperlinkDialog chosen(Application);
    chosen.Setup(&link, kHyperlinkDialogMode, 1907);
    EXPECT_EQ(Choose(chosen, path, EExpect::Accepted), u"") << lvtest::Utf8(path);
  }
}

// The same node can be refused in one mode and accepted in another: the project node is only a
// parent in kSlideItemMode but a valid choice in kSlideInsertMode. Hyperlink mode refuses grouping
// nodes such as a phase or Related Documents, yet takes the items beneath them.
TEST_F(ToolHyperlinkDialogTest, EachModeAcceptsOrRefusesItsNodes) {
  const std::u16string project = u"\"Reduce Wait Times\"";
  const std::u16string processMap = u"\"Process Map Data\"";
  const std::u16string notTool = LoadLvString(IDS_TH_NOT_A_TOOL);
  const struct {
    int mode;
    const char16_t* path;
    std::u16string message;  // empty: accepted
  } cases[] = {
      {kSlideItemMode, u"Reduce Wait Times",
       u"Invalid selection " + project + u". Must select a specific child node under the " + project + u" node."},
      {kSlideItemMode, u"Reduce Wait Times/Project Summary Data", u""},
      {kSlideItemMode, u"Management/Process Map Data",
       u"Invalid selection " + processMap + u". Must select a specific child node under the Process Map Data node."},
      {kSlideItemMode, u"Management/Process Map Data/Lean Data", u""},
      {kSlideInsertMode, u"Reduce Wait Times", u""},
      {kSlideInsertMode, u"Management/Process Map Data", u""},
      {kHyperlinkDialogMode, u"Road Map", u"\"Road Map\" is not a tool. Please select a Lumivane Tool."},
      {kHyperlinkDialogMode, u"Road Map/Define", u"\"Define\" is not a tool. Please select a Lumivane Tool."},
      {kHyperlinkDialogMode, u"Management", u"\"Management\" is not a tool. Please select a Lumivane Tool."},
      {kHyperlinkDialogMode, u"Management/Related Documents",
       u"\"Related Documents\" is not a tool. Please select a Lumivane Tool."},
      {kHyperlinkDialogMode, u"Management/Related Documents/Site Photos", u""},
      {kHyperlinkDialogMode, u"Road Map/Define/Untitled", u""},
  };
  for (const auto& c : cases) {
    TToolHyperlinkDialog dialog(Application);
    dialog.Setup(&link, c.mode, 2802);
    EXPECT_EQ(Choose(dialog, c.path, c.message), c.message) << c.mode << " " << lvtest::Utf8(c.path);
    // A refused choice must leave no selection behind, and its modal result stays mrNone, so the
    // dialog is not closed.
    EXPECT_EQ(dialog.GetSelection() != nullptr, c.message.empty());
    EXPECT_EQ(dialog.ModalResult(), c.message.empty() ? mrOk : mrNone);
  }
}

TEST_F(ToolHyperlinkDialogTest, SlideModesLeaveSlidesAndRelatedDocumentToolsOut) {
  for (int mode : {kSlideItemMode, kSlideInsertMode}) {
    TToolHyperlinkDialog dialog(Application);
    dialog.Setup(&link, mode, 2802);
    // Of Define's four tools, the one with the slide view and the related document are gone; the
    // unnamed one remains.
    EXPECT_EQ(Children(Node(dialog, u"Road Map/Define")), (Captions{u"Current Process", u"Untitled"}));
    EXPECT_EQ(Children(Node(dialog, u"Reduce Wait Times")),
              (Captions{u"Project Data", u"Project Summary Data", u"Financial Data", u"Capability Metrics"}));
    EXPECT_EQ(Children(Node(dialog, u"Management/Process Map Data")),
              (Captions{u"X Variables", u"Y Variables", u"Process Data", u"Lean Data"}));
    // Site Photos, which hyperlink mode lists here, is left out, though the group node itself
    // stays.
    EXPECT_TRUE(Children(Node(dialog, u"Management/Related Documents")).empty());
  }
}

// With every section hidden the project node has nothing to offer, so even kSlideInsertMode, which
// accepts it otherwise, refuses it. Hyperlink mode words its refusal differently from the two
// slide modes.
TEST_F(ToolHyperlinkDialogTest, AProjectManagerShowingNothingRefusesTheProjectAndDropsManagement) {
  ShowAll(false);
  const std::pair<int, std::u16string> cases[] = {
      {kHyperlinkDialogMode, u"\"Reduce Wait Times\" is not a tool. Please select a Lumivane Tool."},
      {kSlideItemMode,
       u"Invalid selection \"Reduce Wait Times\". Must select a specific child node under the "
       u"\"Reduce Wait Times\" node."},
      {kSlideInsertMode,
       u"Invalid selection \"Reduce Wait Times\". Must select a specific child node under the "
       u"\"Reduce Wait Times\" node."},
  };
  for (const auto& [mode, message] : cases) {
    TToolHyperlinkDialog dialog(Application);
    dialog.Setup(&link, mode, 1907);
    EXPECT_EQ(Roots(dialog), (Captions{u"Reduce Wait Times", u"Road Map"}));
    EXPECT_EQ(Choose(dialog, u"Reduce Wait Times", message), message) << mode;
  }
}

TEST_F(ToolHyperlinkDialogTest, AnAcceptedChoiceWritesTheTargetIntoTheHyperlink) {
  AddCategory(u"_risk", u"Risk");
  // This flag is the only difference in kind between the two categories: Charter becomes an
  // ntCustomData node with the custom data view, while Risk, without it, becomes an ntCustomGrid
  // node with the grid view.
  AddCategory(u"_charter", u"Charter")->SetItemFlag(IF_COLLECTIONTYPE, u"2");
  const std::u16string projectId = groundwork::GUIDToString(project->GetPersistID(), false);
  // Process map data and custom categories live in the project's data document, so their links
  // carry its id and not the project's.
  const std::u16string dataId = groundwork::GUIDToString(project->GetDataDoc()->GetPersistID(), false);
  const struct {
    const char16_t* path;
    int kind;
    GUID view;
    std::u16string name, hint, target;
  } cases[] = {
      {u"Reduce Wait Times", ENodeType::ntProject, CLSID_TProjectView, u"Reduce Wait Times", u"project", projectId},
      {u"Management/Team Members", ENodeType::ntTeam, CLSID_TTeamView, u"Team Members", u"Team Members",
       groundwork::GUIDToString(project->GetTeamDoc()->GetPersistID(), false)},
      {u"Management/Financial Data", ENodeType::ntFinancial, CLSID_TProjectView, u"Financial Data", u"financial",
       projectId},
      {u"Management/Process Map Data", ENodeType::ntProcessMapData, CLSID_TProcessView, u"Process Map Data",
       u"Process Map Data", dataId},
      {u"Management/Custom Categories/Risk", ENodeType::ntCustomGrid, CLSID_TCustomGridView, u"Risk", u"_risk", dataId},
      {u"Management/Custom Categories/Charter", ENodeType::ntCustomData, CLSID_TCustomDataView, u"Charter", u"_charter",
       dataId},
      {u"Road Map/Define/Current Process", ENodeType::ntTool, CLSID_TFlowView, u"Current Process", u"Current Process",
       groundwork::GUIDToString(flow->GetPersistID(), false)},
  };
  for (const auto& c : cases) {
    // A new hyperlink for each case, so that values written by the previous one cannot satisfy the
    // checks.
    CHyperlink target;
    TToolHyperlinkDialog dialog(Application);
    dialog.Setup(&target, kHyperlinkDialogMode, 1907);
    ASSERT_EQ(Choose(dialog, c.path, EExpect::Accepted), u"") << lvtest::Utf8(c.path);
    // Fatal on purpose, since the next line dereferences the selection.
    ASSERT_NE(dialog.GetSelection(), nullptr);
    EXPECT_EQ(dialog.GetSelection()->m_nType, c.kind) << lvtest::Utf8(c.path);
    EXPECT_EQ(target.GetType(), CHyperlink::htInternal);
    EXPECT_EQ(target.GetToolViewGuid(), c.view) << lvtest::Utf8(c.path);
    EXPECT_EQ(target.GetDisplay(), c.name);
    EXPECT_EQ(target.GetToolName(), c.name);
    // The hint is not always the caption: a category gives its key, such as "_risk" for Risk, and
    // the project and financial nodes give fixed words.
    EXPECT_EQ(target.GetToolViewHint(), c.hint) << lvtest::Utf8(c.path);
    EXPECT_EQ(target.GetLink(), c.target) << lvtest::Utf8(c.path);
  }
}

// Setup accepts a null hyperlink but lists nothing, so there is no node to select and the refusal
// quotes an empty caption.
TEST_F(ToolHyperlinkDialogTest, WithoutAHyperlinkTheTreeIsEmptyAndOkRefuses) {
  TToolHyperlinkDialog dialog(Application);
  dialog.Setup(nullptr, kHyperlinkDialogMode, 1907);
  EXPECT_EQ(dialog.tvTools->Items().Count(), 0);
  EXPECT_EQ(Choose(dialog, u"", EExpect::Refused), u"\"\" is not a tool. Please select a Lumivane Tool.");
  EXPECT_EQ(dialog.GetSelection(), nullptr);
}

TEST_F(ToolHyperlinkDialogTest, WithoutTheViewServiceToolsAreStillChoices) {
  GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  TToolHyperlinkDialog dialog(Application);
  dialog.Setup(&link, kHyperlinkDialogMode, 1907);
  EXPECT_EQ(Choose(dialog, u"Road Map/Define/Current Process", EExpect::Accepted), u"");
  // Without the service no view class can be looked up, so the choice is accepted and the
  // hyperlink's view stays null.
  EXPECT_EQ(link.GetToolViewGuid(), GUID_NULL);
  // TearDown unregisters the service, so one must be in place again; views is pointed at the new
  // object, whose map is empty.
  GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views = new CServiceObject<CTestViews>());
}

TEST_F(ToolHyperlinkDialogTest, Picture) {
  AddCategory(u"_risk", u"Risk");
  TToolHyperlinkDialog dialog(Application);
  dialog.Setup(&link, kSlideInsertMode, 2802);
  dialog.Show();
  dialog.tvTools->SetFocus();
  // Lean Data is listed under Process Map Data in the slide modes, so this path depends on the
  // mode passed to Setup.
  dialog.tvTools->Select(Node(dialog, u"Management/Process Map Data/Lean Data"));
  lvtest::Picture(dialog, "tool-hyperlink.png");
}

}  // namespace
