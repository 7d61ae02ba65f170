// The project tree's popup menu at idle moments, and the node commands Open, Close,
// Rename and Properties.

#include "core/document/CustomHelp.h"
#include "core/document/PropertyMap.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/DocumentNameLookup.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"

using namespace vcl;
using namespace projecttree_test;

namespace {

// Takes a snapshot of the balloons among the screen's forms. Callers ask again after each rename,
// because closing a balloon makes the earlier list out of date.
std::vector<TBalloonHint*> OpenBalloons() {
  std::vector<TBalloonHint*> open;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) open.push_back(balloon);
  return open;
}

// Runs the commands against a clipboard kept in memory. Menu tests select a node and call the idle
// handler directly, and rename tests go through the tree's label editor as a user would.
class NodeCommands : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    previousStore = SetClipboardStore(&store);
    AddCategory(u"_supplier", u"Suppliers", /*collection=*/true);
    AddCategory(u"_site", u"Sites", /*collection=*/false);
    tree->SetProject(&project);
  }
  void TearDown() override {
    // The replacement store is a member of this fixture, so the earlier one is put back before the
    // member is destroyed. Otherwise the clipboard would keep pointing at a dead object.
    SetClipboardStore(previousStore);
    ProjectTree::TearDown();
  }
  // The menu's state for the node: which of the items are shown.
  std::string ShownFor(const std::u16string& caption) {
    Tree().Select(Node(caption));
    // Item visibility is worked out by the idle handler from the current selection, so the node
    // must be selected first. Calling the handler directly avoids waiting for a real idle moment.
    tree->OnFormIdle(nullptr);
    std::string shown;
    // The order of this table is the order of the words in the result, so expected strings must
    // follow it. For Define it gives "new coach clipboard delete rename", with Copy standing for
    // the clipboard commands.
    const std::pair<TMenuItem*, const char*> items[] = {
        {tree->miNew, "new"},          {tree->miOpen, "open"},           {tree->miClose, "close"},
        {tree->miOpenCoach, "coach"},  {tree->miCopy, "clipboard"},      {tree->miDelete, "delete"},
        {tree->miRename, "rename"},    {tree->miProperties, "props"},    {tree->miNewRelatedDocumentRoot, "related"},
        {tree->miNewDataGroup, "cat"}, {tree->miEditCategory, "editcat"}};
    for (const auto& [item, name] : items)
      if (item->Visible()) shown += std::string(shown.empty() ? "" : " ") + name;
    return shown;
  }
  // The result tells whether the label could be edited, not whether the new name was accepted. A
  // refused tool name still returns true and leaves the caption as it was, while Tasks returns
  // false.
  bool Rename(const std::u16string& caption, const std::u16string& to) {
    return vcltest::EditLabel(Tree(), *Node(caption), to);
  }
  TMemoryClipboardStore store;
  IClipboardStore* previousStore = nullptr;
};

}  // namespace

TEST_F(NodeCommands, TheMenuOffersWhatEachKindOfNodeAllows) {
  // The project row has no "props" because no project data section is switched on here. The next
  // test turns one on and gets that word added.
  const std::pair<const char16_t*, const char*> rows[] = {
      {u"Reduce Wait Times", "new open close coach rename"},
      {u"Team Members", "open close"},
      {u"Financial Data", "open close"},
      {u"Roadmap", "new"},
      {u"Define", "new coach clipboard delete rename"},
      {u"Current Process", "new open close coach clipboard delete rename props"},
      {u"Related Documents", "related"},
      {u"Custom Categories", "cat"},
      {u"Suppliers", "open close delete rename cat editcat"},
  };
  for (const auto& [caption, shown] : rows)
    EXPECT_EQ(ShownFor(caption), shown) << std::string(caption, caption + std::char_traits<char16_t>::length(caption));
  Tree().Select(tree->ManagementNode());
  tree->OnFormIdle(nullptr);
  EXPECT_TRUE(tree->IsPopupSuppressed()) << "Management has no node data";
}

TEST_F(NodeCommands, IdleStatesFollowOpenViewsCoachAndProjectSections) {
  // Called for its effect on the menu. The returned string is not needed, since the checks below
  // read the enabled states.
  ShownFor(u"Current Process");
  EXPECT_FALSE(tree->miClose->Enabled()) << "no open view";
  EXPECT_TRUE(tree->miCut->Enabled());
  EXPECT_FALSE(tree->miPaste->Enabled()) << "nothing of the roadmap on the clipboard";
  EXPECT_FALSE(tree->miOpenCoach->Enabled());
  EXPECT_EQ(tree->miEditCoach->Caption(), LoadLvString(IDS_ADD_COACH));
  views->ShowDocument(flow, &CLSID_TFlowView, u"");
  // The idle pass has to run again after the view opens, because the item states are refreshed
  // there.
  ShownFor(u"Current Process");
  EXPECT_TRUE(tree->miClose->Enabled());

  ASSERT_NE(define->GetCustomHelp(), nullptr);
  define->GetCustomHelp()->SetTitle(u"Defining the problem");
  define->GetCustomHelp()->SetLocation(u"https://example.org/define.htm");
  ShownFor(u"Define");
  EXPECT_TRUE(tree->miOpenCoach->Enabled());
  EXPECT_EQ(tree->miEditCoach->Caption(), LoadLvString(IDS_EDIT_COACH));

  project.GetPropertyMap()->SetValue(u"\\View\\Financial", u"1");
  EXPECT_EQ(ShownFor(u"Reduce Wait Times"), "new open close coach rename props");
}

TEST_F(NodeCommands, RenamesRefuseAnotherToolsNameInAnyCase) {
  // The rows run in order on one tree, and each finds its node by the caption the row before left.
  // Suppliers must be refused as SITES before it becomes Vendors, for example.
  struct Row {
    const char16_t* node;
    const char16_t* to;
    const char16_t* caption;  // afterwards
    unsigned refusal;         // 0: accepted
  };
  // A tool's own name in other letter case is no clash, a blank name changes nothing and shows no
  // balloon, and outer spaces are trimmed: "  As-Is Process " is stored as "As-Is Process".
  const Row rows[] = {
      {u"Causes", u"future PROCESS", u"Causes", IDS_TOOL_EXISTS},
      {u"Causes", u"CAUSES", u"CAUSES", 0},
      {u"Current Process", u"   ", u"Current Process", 0},
      {u"Current Process", u"  As-Is Process ", u"As-Is Process", 0},
      {u"Measure", u"Define", u"Define", 0},
      {u"Suppliers", u"SITES", u"Suppliers", IDS_CATEGORY_EXISTS},
      {u"Suppliers", u"Vendors", u"Vendors", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.to, row.to + std::char_traits<char16_t>::length(row.to)));
    // The node is kept from before the edit, since an accepted rename means the old caption no
    // longer finds it.
    TTreeNode* node = Node(row.node);
    ASSERT_TRUE(Rename(row.node, row.to));
    Application->ProcessMessages();
    EXPECT_EQ(node->Text(), row.caption);
    std::vector<TBalloonHint*> balloons = OpenBalloons();
    ASSERT_EQ(balloons.size(), row.refusal ? 1u : 0u);
    if (!row.refusal) continue;
    EXPECT_EQ(balloons[0]->lblMessage->Caption(), LoadLvString(row.refusal));
    // Closing the balloon and running the message loop lets the next row count from zero. A
    // balloon left open would make an accepted rename look refused.
    balloons[0]->Close();
    Application->ProcessMessages();
  }
  EXPECT_EQ(std::u16string(causes->GetName()), u"CAUSES");
  EXPECT_EQ(std::u16string(flow->GetName()), u"As-Is Process");
  EXPECT_EQ(std::u16string(measure->GetName()), u"Define") << "two phases may share a name";
  // Index 0 is the category that SetUp added first. An accepted rename writes the caption to both
  // flag 3 and flag 4.
  CCustomCatalogItem* vendors = project.GetDataDoc()->GetCustomCatalogItems()->GetAt(0);
  EXPECT_EQ(vendors->GetItemFlag(3), u"Vendors");
  EXPECT_EQ(vendors->GetItemFlag(4), u"Vendors");
}

TEST_F(NodeCommands, RenamingTheProjectRenamesItAndGroupsCannotBeRenamed) {
  EXPECT_TRUE(Rename(u"Reduce Wait Times", u"Shorter Queues"));
  EXPECT_EQ(std::u16string(project.GetName()), u"Shorter Queues");
  EXPECT_EQ(tree->ProjectNode()->Text(), u"Shorter Queues");
  EXPECT_FALSE(Rename(u"Tasks", u"Jobs")) << "Rename is not offered there";
  EXPECT_EQ(Node(u"Tasks")->Text(), u"Tasks");
}

TEST_F(NodeCommands, OpenAndCloseActOnEverySelectedTool) {
  Tree().Select(Node(u"Current Process"));
  Tree().Select(Node(u"Causes"), ssCtrl);
  ASSERT_EQ(Tree().SelectionCount(), 2);
  tree->OnOpenToolClick(nullptr);
  ASSERT_EQ(views->views.size(), 2u);
  // From the last in sibling order to the first.
  EXPECT_EQ(DataOf(Node(u"Causes"))->m_pView, views->views[0]);
  EXPECT_EQ(DataOf(Node(u"Current Process"))->m_pView, views->views[1]);
  EXPECT_FALSE(main->IsOpeningNode());

  // The flag is set by hand to imitate an opening in progress. OpenNode must then return without
  // showing a view, and the flag is cleared afterwards because the test set it.
  main->SetOpeningNode(true);
  tree->OpenNode(Node(u"Future Process"));
  EXPECT_EQ(views->views.size(), 2u) << "nothing opens while another node opens";
  main->SetOpeningNode(false);

  int freed = 0;
  // Each view gets the address of the local counter, which must stay alive until the views are
  // gone. Messages are therefore run before the count is read.
  for (TBaseView* view : views->views) static_cast<TToolView*>(view)->freed = &freed;
  tree->OnCloseToolClick(nullptr);
  Application->ProcessMessages();
  EXPECT_EQ(freed, 2);
}

TEST_F(NodeCommands, TheProjectNodeOpensItsDataViewOnlyWithASectionOn) {
  tree->OpenNode(tree->ProjectNode());
  EXPECT_TRUE(views->views.empty());
  project.GetPropertyMap()->SetValue(u"\\View\\ProjectData", u"1");
  tree->OpenNode(tree->ProjectNode());
  ASSERT_EQ(views->views.size(), 1u);
  EXPECT_EQ(views->shown.back(), kProjectSection);
  Tree().Select(tree->ProjectNode());
  tree->OnPropertiesClick(nullptr);
  EXPECT_EQ(views->views.size(), 1u) << "the same view comes to the front";
  // The view was opened through the project node, yet the Financial Data node is bound to it too,
  // since both nodes use the one project data view.
  EXPECT_EQ(DataOf(tree->FinancialNode())->m_pView, views->views[0]);
  tree->OpenNode(tree->CustomCategoriesNode());
  tree->OpenNode(Node(u"Financial Data"));
  EXPECT_EQ(views->shown.back(), kFinancialSection);
}

TEST_F(NodeCommands, AToolsPropertiesOpenTheToolPropertiesDialogWithItsToolFields) {
  bool scheduleShown = false;
  // The callback is registered before the Properties click, since the click runs the dialog. The
  // tab's state is copied out while the form is open, and the click on OK ends the dialog and
  // applies the name.
  vcltest::ExpectModal(u"DocumentPropertyDialog", [&](TCustomForm& form) {
    auto& dialog = static_cast<TDocumentPropertyDialog&>(form);
    scheduleShown = dialog.tsSchedule->TabVisible();
    dialog.ebName->SetText(u"Root Causes");
    vcltest::Click(*dialog.btnOk);
  });
  Tree().Select(Node(u"Causes"));
  tree->OnPropertiesClick(nullptr);
  EXPECT_TRUE(scheduleShown) << "the tool lies under Roadmap";
  EXPECT_EQ(causes->GetName(), std::u16string(u"Root Causes"));
}
