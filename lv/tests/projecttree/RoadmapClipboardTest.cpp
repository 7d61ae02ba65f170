// Cut, copy and paste of phases and tools in the project tree, within this process and
// as another running copy of the program would see it.

#include <cstdlib>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/document/RelatedDocument.h"
#include "core/globaldata/DataStore.h"
#include "lv/projecttree/RoadmapClipboard.h"
#include "lv/tests/projecttree/PasteProjectService.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace projecttree_test;

namespace {

// Keeps the title of each import summary; asks nothing else.
class CSummaryUI : public IProjectUIHandler {
 public:
  bool GetSaveFileName(std::u16string&) override { return false; }
  void ShowErrorMessage(const char16_t*) override {}
  bool ConfirmFileInUse(const char16_t*, const char16_t*, const char16_t*, const char16_t*) override { return false; }
  bool AskUserName(std::u16string&) override { return false; }
  void ShowFileFormatError(int, const char16_t*) override {}
  void QuerySaveChanges(const char16_t*, bool, bool*) override {}
  void RequestAutoSave(bool) override {}
  bool ConfirmReplaceData(const char16_t*) override { return false; }
  void ShowImportSummary(CImportLVDSummary* summary, const char16_t* title) override {
    // A call without a summary is not recorded, so the size of titles counts real import
    // summaries. A null title becomes an empty string, because a std::u16string must not be built
    // from a null pointer.
    if (summary) titles.push_back(title ? title : u"");
  }
  std::vector<std::u16string> titles;
};

// Fixture that runs the tree's cut, copy and paste commands against a clipboard store and a
// project service of its own. Tests select nodes by caption, run a command through Run and then
// compare the tree's captions with the project's collections. PutRoadmap and AsFromAnotherProcess
// rewrite the clipboard between a copy and a paste, which lets one process play both sides.
class RoadmapClipboard : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    // The earlier store is kept because TearDown must put it back: store is a member and is
    // destroyed together with the fixture.
    previousStore = SetClipboardStore(&store);
    projects = new CServiceObject<CPasteProjectService>();
    projects->SetUIHandler(&ui);
    projects->target = &project;
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, projects);
    // The project is set only after the service is registered and has its target. The tree is then
    // expanded in full, so that tools as well as phases can be found and selected by caption.
    tree->SetProject(&project);
    Tree().FullExpand();
  }
  // Undoes SetUp in reverse: the tree lets go of the project first, then the service goes, then
  // the clipboard store, and the base fixture comes last.
  void TearDown() override {
    tree->ClearProject();
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
    SetClipboardStore(previousStore);
    ProjectTree::TearDown();
  }
  void Select(std::initializer_list<const char16_t*> captions) {
    Tree().ClearSelection();
    // Selecting with ssCtrl adds each node to the selection. Without it the second caption would
    // replace the first, and the earlier ClearSelection is what keeps nodes of a previous step
    // out.
    for (const char16_t* caption : captions) Tree().Select(Node(caption), ssCtrl);
  }
  // Runs a menu command on the selection as the user would: the idle pass first.
  void Run(void (TProjectManager::*command)(TObject*)) {
    tree->OnFormIdle(nullptr);
    (tree->*command)(nullptr);
  }
  void Copy(std::initializer_list<const char16_t*> captions) {
    Select(captions);
    Run(&TProjectManager::OnCopyToolClick);
  }
  void PasteOn(const char16_t* caption) {
    Select({caption});
    Run(&TProjectManager::OnPasteToolClick);
  }
  // Returns an empty string when the clipboard has no block in the roadmap format, so a failed
  // copy shows up as a failed comparison instead of a null dereference.
  std::string RoadmapOnClipboard() {
    auto block = Clipboard().GetBuffer(tree->RoadmapFormat());
    return block ? ClipboardBlockText(*block) : std::string();
  }
  void PutRoadmap(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The block ends with a zero byte, since ClipboardBlockText takes the text up to the first
    // zero.
    bytes.push_back(0);
    Clipboard().SetBuffer(tree->RoadmapFormat(), std::move(bytes));
  }
  // The clipboard as another running copy of the program leaves it.
  void AsFromAnotherProcess() {
    const std::string text = RoadmapOnClipboard();
    // Only the leading process id changes. With the id 4321, "4321<Package>" becomes
    // "14321<Package>", a number that differs from the own id whatever that id is. A cut or copy
    // must have come first: on an empty clipboard substr would start past the end and throw.
    PutRoadmap("1" + ProcessIdText() + text.substr(ProcessIdText().size()));
  }
  // Lists the tools of the whole project in collection order, not by phase, so a tool that only
  // moves to another phase does not change which names are listed.
  std::vector<std::u16string> ToolNames() {
    std::vector<std::u16string> names;
    for (int i = 0; i < project.GetDocs()->GetCount(); ++i) names.push_back(project.GetDocs()->GetAt(i)->GetName());
    return names;
  }

  TMemoryClipboardStore store;
  IClipboardStore* previousStore = nullptr;
  CPasteProjectService* projects = nullptr;
  CSummaryUI ui;
};

TEST(RoadmapText, SplitsThePackageFromTheDataDefinitions) {
  struct Case {
    const char* what;
    std::string text, package, definitions;
  };
  // The digits before the first "<" belong to neither part. The package runs to the last closing
  // tag and takes the line feed after it; the rest is the definitions. In
  // "7<Package><a/></Package>\n<DataDefinitions/>" the 7 is dropped and the split falls right
  // after the line feed. Without a closing tag everything from the first "<" is package, and
  // without any "<" both parts are empty.
  const Case cases[] = {
      {"process id and package", "42<Package></Package>\n", "<Package></Package>\n", ""},
      {"with definitions", "7<Package><a/></Package>\n<DataDefinitions/>", "<Package><a/></Package>\n",
       "<DataDefinitions/>"},
      {"the last closing tag counts", "1<Package></Package>\n</Package>\nX", "<Package></Package>\n</Package>\n", "X"},
      {"tag without the line feed", "9<Package></Package>", "<Package></Package>", ""},
      {"no closing tag", "9<Package><a/>", "<Package><a/>", ""},
      {"no markup at all", "12345", "", ""},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    const RoadmapText parts = SplitRoadmapText(c.text);
    EXPECT_EQ(parts.package, c.package) << c.what;
    EXPECT_EQ(parts.definitions, c.definitions) << c.what;
  }
  // Bytes after the first zero are ignored, so a clipboard block may be longer than its text.
  EXPECT_EQ(ClipboardBlockText({'a', 'b', 0, 'c'}), "ab");
  EXPECT_TRUE(IsOwnRoadmapText(ProcessIdText() + "<Package/>"));
  // The whole number counts, not just its ending: the own id with a 1 in front is another process.
  EXPECT_FALSE(IsOwnRoadmapText("1" + ProcessIdText() + "<Package/>"));
}

TEST_F(RoadmapClipboard, CopiedToolsPasteBeforeTheTargetUnderFreeNames) {
  Copy({u"Current Process", u"Causes"});
  const std::string text = RoadmapOnClipboard();
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the process id followed directly by markup.
  ASSERT_EQ(text.rfind(ProcessIdText() + "<", 0), 0u) << text;
  EXPECT_FALSE(Clipboard().HasFormat(tree->TypeFormat()));
  // The package after the process id is well-formed XML for outside readers too.
  const std::string path = lvtest::Scratch("roadmap.xml");
  lvtest::WriteAll(path, SplitRoadmapText(text).package);
  // The exit status is also nonzero when xmllint cannot be found, so the tool has to be installed
  // for this test to pass.
  EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0) << text;

  PasteOn(u"Future Process");
  // The copies go in before the target and keep the order in which they were copied. The next
  // checks make sure that the phase's collection agrees with the tree and that the copy of Causes
  // is still a brainstorm document.
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Copy of Current Process", u"Copy of Causes", u"Future Process"}));
  ASSERT_EQ(analyze->GetDocs()->GetCount(), 3);
  EXPECT_EQ(std::u16string(analyze->GetDocs()->GetAt(0)->GetName()), u"Copy of Current Process");
  EXPECT_NE(dynamic_cast<CBrainstormDocument*>(analyze->GetDocs()->GetAt(1)), nullptr);
  // A second paste finds the first copies' names taken too.
  PasteOn(u"Future Process");
  // The clipboard still says "Current Process", but that name and "Copy of Current Process" are
  // both taken by now. The new pair goes in after the first two copies, hence index 2.
  EXPECT_EQ(Children(Node(u"Analyze"))[2], u"Copy of Copy of Current Process");
  EXPECT_TRUE(ui.titles.empty());
}

TEST_F(RoadmapClipboard, CutAndPasteInThisProcessMovesTheNodes) {
  Select({u"Causes"});
  Run(&TProjectManager::OnCutToolClick);
  // A cut only marks nodes; the tool stays in its phase until the paste.
  EXPECT_EQ(tree->CutNodes(), std::vector<TTreeNode*>{Node(u"Causes")});
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Causes"}));  // nothing moves yet
  const int tools = project.GetDocs()->GetCount();

  PasteOn(u"Future Process");
  EXPECT_EQ(Children(Node(u"Define")), Captions{u"Current Process"});
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Causes", u"Future Process"}));
  // The unchanged number of tools shows that the paste moved the document and did not make a copy.
  EXPECT_EQ(project.GetDocs()->GetCount(), tools);
  EXPECT_TRUE(tree->CutNodes().empty());
  // The clipboard keeps the roadmap: a second paste inserts a copy.
  ASSERT_TRUE(Clipboard().HasFormat(tree->RoadmapFormat()));
  // The marks went with the move, so the same roadmap text now takes the copying path. The moved
  // tool still holds the name Causes, which is why the copy gets a new one.
  PasteOn(u"Current Process");
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Copy of Causes", u"Current Process"}));
}

TEST_F(RoadmapClipboard, ACutFromAnotherProcessPastesCopiesAndLeavesTheCutNodes) {
  Select({u"Causes"});
  Run(&TProjectManager::OnCutToolClick);
  // The foreign process id is all that differs from the test before, and it turns the move into a
  // copy. The marks are still removed, though the marked tool stays under Define.
  AsFromAnotherProcess();
  PasteOn(u"Future Process");
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Causes"}));
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Copy of Causes", u"Future Process"}));
  EXPECT_TRUE(tree->CutNodes().empty());
}

TEST_F(RoadmapClipboard, ACopiedPhaseComesBackWithItsToolsUnderFreeNames) {
  Copy({u"Define"});
  PasteOn(u"Analyze");
  // The copy takes index 2, the place Analyze had, because a pasted phase goes before the target
  // phase. The tool count rises from 3 to 5, as Define brings copies of both its tools.
  ASSERT_EQ(project.GetPhases()->GetCount(), 4);
  EXPECT_EQ(std::u16string(project.GetPhases()->GetAt(2)->GetName()), u"Copy of Define");
  EXPECT_EQ(Children(tree->RoadmapNode()), (Captions{u"Define", u"Measure", u"Copy of Define", u"Analyze"}));
  EXPECT_EQ(Children(Node(u"Copy of Define")), (Captions{u"Copy of Current Process", u"Copy of Causes"}));
  EXPECT_TRUE(Node(u"Copy of Define")->Expanded());
  EXPECT_EQ(project.GetDocs()->GetCount(), 5);
  // The copied node keeps the view class, so it still opens as a flow view.
  EXPECT_EQ(NodeDataOf(Node(u"Copy of Current Process"))->m_guidView, CLSID_TFlowView);
}

TEST_F(RoadmapClipboard, ToolsBringTheirDataDefinitionsIntoAnotherProject) {
  auto* extension = new CCustomCatalogItem(nullptr);
  extension->SetItemFlag(IF_TYPE, u"tool");
  extension->SetItemFlag(IF_UINAME, u"Tool");
  extension->CreateProperty(u"_cost", u"Cost", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  // The property has to be in the catalog before the copy, because the definitions are written to
  // the clipboard together with the tool.
  project.GetDataDoc()->GetCustomCatalogItems()->Add(extension);
  project.GetDataDoc()->UpdateCustomDataItems(nullptr);
  Copy({u"Current Process"});
  const RoadmapText parts = SplitRoadmapText(RoadmapOnClipboard());
  ASSERT_NE(parts.definitions.find("_cost"), std::string::npos) << parts.definitions;
  const std::string path = lvtest::Scratch("definitions.xml");
  lvtest::WriteAll(path, parts.definitions);
  EXPECT_EQ(std::system(("xmllint --noout " + path + " 2>/dev/null").c_str()), 0) << parts.definitions;

  CProjectDocument other;
  other.SetName(u"Other");
  auto* improve = new CPhase();
  improve->SetName(u"Improve");
  other.GetPhases()->Add(improve);
  // The paste goes through the project service, so its target has to change along with the project
  // shown in the tree.
  projects->target = &other;
  tree->ClearProject();
  tree->SetProject(&other);
  Tree().FullExpand();
  AsFromAnotherProcess();
  PasteOn(u"Improve");
  // Definitions that come in with the tool lead to exactly one import summary, whereas pasting
  // within the same project showed none.
  EXPECT_EQ(ui.titles, std::vector<std::u16string>{u"Paste"});
  CCatalogItem* tool = other.GetDataStore()->GetCatalogItemByType(u"tool");
  ASSERT_TRUE(tool && tool->GetAttachedCatalogItem());
  EXPECT_NE(tool->GetAttachedCatalogItem()->GetProperty(u"_cost"), nullptr);
  CPhaseDocuments* pasted = improve->GetDocs();
  ASSERT_EQ(pasted->GetCount(), 1);
  ASSERT_NE(pasted->GetAt(0), nullptr);
  // The name is free in this project, so the tool keeps it without a "Copy of" prefix.
  EXPECT_EQ(std::u16string(pasted->GetAt(0)->GetName()), u"Current Process");
  // The other project is a local object and is destroyed before TearDown runs, so the tree must
  // let go of it here.
  tree->ClearProject();
  tree->SetProject(&project);
}

TEST_F(RoadmapClipboard, ARelatedDocumentPastesAmongTheRelatedDocuments) {
  auto* link = new CRelatedDocument(&project);
  link->SetName(u"Charter");
  link->SetLink(u"/tmp/charter.txt");
  project.GetDocs()->Add(link);
  project.GetProjectDocs()->Add(link);
  // SetUp built the tree before this document existed; setting the project again gives it a node.
  tree->SetProject(&project);
  Tree().FullExpand();
  Copy({u"Charter"});
  // A copied related document also puts the type format on the clipboard, which copied phase tools
  // do not.
  ASSERT_TRUE(Clipboard().HasFormat(tree->TypeFormat()));
  tree->OnFormIdle(nullptr);
  Select({u"Charter"});
  tree->OnFormIdle(nullptr);
  EXPECT_TRUE(tree->miPaste->Enabled());
  PasteOn(u"Charter");
  EXPECT_EQ(Children(tree->RelatedDocumentsNode()), (Captions{u"Copy of Charter", u"Charter"}));
  ASSERT_EQ(project.GetProjectDocs()->GetCount(), 2);
  EXPECT_NE(dynamic_cast<CRelatedDocument*>(project.GetProjectDocs()->GetAt(1)), nullptr);
}

TEST_F(RoadmapClipboard, AnotherProgramsTextClearsTheCutMarksAtTheNextIdleMoment) {
  Select({u"Causes"});
  Run(&TProjectManager::OnCutToolClick);
  ASSERT_FALSE(tree->CutNodes().empty());
  // An idle pass while the own roadmap is still on the clipboard keeps the marks, so it is the new
  // text that clears them below.
  tree->OnFormIdle(nullptr);
  EXPECT_FALSE(tree->CutNodes().empty());
  Clipboard().SetAsText(u"from elsewhere");
  tree->OnFormIdle(nullptr);
  EXPECT_TRUE(tree->CutNodes().empty());
}

// Whatever the clipboard holds under the format, a paste that cannot read it changes
// nothing, and objects it cannot load are skipped.
TEST_F(RoadmapClipboard, UnreadableRoadmapsPasteNothing) {
  // With the own process id a paste would move the cut node without needing the package, so the
  // foreign id is what makes each text be read.
  const std::string foreign = "1" + ProcessIdText();
  const char* texts[] = {"",
                         "12345",
                         "<Package",
                         "<Package><Phase></Package>",
                         "<<<>>>",
                         "<Package><FormItem classtype=\"not a guid\" id=\"3\"/></Package>\n",
                         "<Package></Package>\n<DataDefinitions><Catalog"};
  Select({u"Causes"});
  Run(&TProjectManager::OnCutToolClick);
  const std::vector<std::u16string> before = ToolNames();
  for (const char* text : texts) {
    PutRoadmap(foreign + text);
    PasteOn(u"Future Process");
    EXPECT_EQ(ToolNames(), before) << text;
    EXPECT_EQ(project.GetPhases()->GetCount(), 3) << text;
  }
  // A move would leave both the tool names and the phase count as they were; this check is the one
  // that would show Causes arriving in Analyze.
  EXPECT_EQ(Children(Node(u"Analyze")), Captions{u"Future Process"});
}

}  // namespace

namespace {

TEST_F(RoadmapClipboard, PicturesTheCutNodesDimmed) {
  Select({u"Current Process", u"Causes"});
  Run(&TProjectManager::OnCutToolClick);
  // Moves the selection to another node, so that its highlight does not cover the dimmed ones in
  // the picture.
  Tree().Select(Node(u"Measure"));
  EXPECT_FALSE(vcltest::SaveScreenshot(*tree, "project_tree_cut.png").empty());
}

}  // namespace
