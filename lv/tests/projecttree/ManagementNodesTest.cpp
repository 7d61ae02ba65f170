// The Management group following the project's choice of shown tools, and the Custom
// Categories group following the data document.

#include "core/document/RelatedDocument.h"
#include "lv/ViewGuids.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

using namespace vcl;
using namespace projecttree_test;
using presenters::ProjectManagerState;

namespace {

// The state that shows the named tools, by their captions.
ProjectManagerState Showing(std::initializer_list<const char16_t*> captions) {
  // The loop below only switches flags on, so this relies on a default state showing no tool, as
  // the later test that applies an empty state does.
  ProjectManagerState state;
  const std::pair<const char16_t*, bool ProjectManagerState::*> flags[] = {
      {u"Project Today", &ProjectManagerState::ProjectToday},
      {u"Team Members", &ProjectManagerState::Team},
      {u"Tasks", &ProjectManagerState::Tasks},
      {u"Financial Data", &ProjectManagerState::Financial},
      {u"Process Map Data", &ProjectManagerState::ProcessMap},
      {u"Y Metrics", &ProjectManagerState::YMetrics},
      {u"Related Documents", &ProjectManagerState::RelatedDocs},
      {u"Custom Categories", &ProjectManagerState::Custom}};
  // A caption that matches no row sets nothing and raises no failure, so a misspelt name shows up
  // only as a missing node in the caller's expectation.
  for (const char16_t* caption : captions)
    for (const auto& [name, flag] : flags)
      if (std::u16string(name) == caption) state.*flag = true;
  return state;
}

// Builds the tree over one related document and three categories, a collection and two
// single-value ones. The helpers change the data document only. A test calls SyncCustomCategories
// afterwards and then reads the nodes.
class ManagementNodes : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    auto* related = new CRelatedDocument(&project);
    related->SetName(u"Charter");
    project.GetDocs()->Add(related);
    project.GetProjectDocs()->Add(related);
    AddCategory(u"_supplier", u"Suppliers", /*collection=*/true);
    AddCategory(u"_site", u"Sites", /*collection=*/false);
    AddCategory(u"_risk", u"Risks", /*collection=*/false);
    // The project is set last, so the first build already has Charter and the categories, whose
    // nodes are expected in the order they were added above.
    tree->SetProject(&project);
  }
  CCustomCatalogItem* Category(const char16_t* type) {
    // Flag 1 holds the type name, which stays the same when the caption in flag 3 changes. _risk
    // is therefore still found after it is renamed to Hazards.
    return project.GetDataDoc()->GetCustomCatalogItems()->Find(
        [&](CCustomCatalogItem* item) { return item->GetItemFlag(1) == type; });
  }
  void RemoveCategory(const char16_t* type) {
    CCustomCatalogItem* item = Category(type);
    // The item is looked up first because it cannot be found by type once it is out of the list.
    // Removing it does not free it, so the delete follows.
    project.GetDataDoc()->GetCustomCatalogItems()->Remove(item);
    delete item;
  }
};

TEST_F(ManagementNodes, TheGroupShowsTheChosenToolsInItsOwnOrder) {
  tree->ApplyProjectManagerState(Showing({u"Team Members", u"Financial Data"}));
  EXPECT_EQ(Children(tree->ManagementNode()), (Captions{u"Team Members", u"Financial Data"}));
  EXPECT_EQ(tree->RelatedDocumentsNode(), nullptr);
  EXPECT_EQ(tree->FinancialNode(), Node(u"Financial Data"));

  // Tasks belongs between the two nodes already there, so this step checks insertion in the middle
  // of the group as well as at its end.
  tree->ApplyProjectManagerState(Showing({u"Team Members", u"Tasks", u"Financial Data", u"Related Documents"}));
  EXPECT_EQ(Children(tree->ManagementNode()),
            (Captions{u"Team Members", u"Tasks", u"Financial Data", u"Related Documents"}));
  EXPECT_EQ(Children(tree->RelatedDocumentsNode()), Captions{u"Charter"}) << "the group comes back with its children";
  EXPECT_TRUE(tree->RelatedDocumentsNode()->Expanded());
  EXPECT_TRUE(tree->ManagementNode()->Expanded());
  EXPECT_EQ(DataOf(Node(u"Tasks"))->m_nType, ENodeType::ntTasks);

  // Nothing shown: the group goes too, and comes back first under the project.
  tree->ApplyProjectManagerState(ProjectManagerState{});
  EXPECT_EQ(tree->ManagementNode(), nullptr);
  EXPECT_EQ(Children(tree->ProjectNode()), Captions{u"Roadmap"});
  tree->ApplyProjectManagerState(Showing({u"Custom Categories"}));
  EXPECT_EQ(Children(tree->ProjectNode()), (Captions{u"Management", u"Roadmap"}));
  EXPECT_EQ(Children(tree->CustomCategoriesNode()), (Captions{u"Suppliers", u"Sites", u"Risks"}));
  // The node records are walked here, not the tree: Team Members was shown by both earlier states,
  // and a record left behind would not be visible among the tree's children.
  for (CNodeData* data : tree->GetNodes())
    EXPECT_NE(data->m_nType, ENodeType::ntTeam) << "removed groups free their data";
}

TEST_F(ManagementNodes, CategoriesFollowTheDataDocument) {
  // Two neighbours go at once; a renamed one keeps its node; one that becomes a
  // collection is replaced by a grid node.
  RemoveCategory(u"_supplier");
  RemoveCategory(u"_site");
  Category(u"_risk")->SetItemFlag(3, u"Hazards");
  AddCategory(u"_cost", u"Costs", /*collection=*/false);
  // One call covers two removals, a new caption and an addition: Suppliers, Sites, Risks becomes
  // Hazards, Costs.
  tree->SyncCustomCategories();
  EXPECT_EQ(Children(tree->CustomCategoriesNode()), (Captions{u"Hazards", u"Costs"}));
  EXPECT_TRUE(vcltest::MessageBoxes().empty()) << "nothing is asked";

  // Flag 2 set to 1 marks the category as a collection. Its caption and place stay the same, so
  // only the node's type and view class can show that it was replaced.
  Category(u"_cost")->SetItemFlag(2, u"1");
  tree->SyncCustomCategories();
  EXPECT_EQ(Children(tree->CustomCategoriesNode()), (Captions{u"Hazards", u"Costs"}));
  CNodeData* costs = DataOf(Node(u"Costs"));
  ASSERT_TRUE(costs);
  EXPECT_EQ(costs->m_nType, ENodeType::ntCustomGrid);
  EXPECT_EQ(costs->m_guidView, CLSID_TCustomGridView);
  EXPECT_TRUE(Category(u"_cost")) << "replacing the node keeps the category's definition";
  // Hazards counts as a data node and Costs as a grid node. A total of three would mean that the
  // record of the replaced Costs node was still in the list.
  int categories = 0;
  for (CNodeData* data : tree->GetNodes())
    categories += data->m_nType == ENodeType::ntCustomData || data->m_nType == ENodeType::ntCustomGrid;
  EXPECT_EQ(categories, 2);
}

TEST_F(ManagementNodes, ACancelledNewCategoryOpensNothingLater) {
  // The answer is registered before the click because the dialog runs inside the click handler.
  vcltest::ExpectModalResult(u"NewCategoryDialog", mrCancel);
  tree->OnNewDataGroupClick(nullptr);
  AddCategory(u"_cost", u"Costs", /*collection=*/false);
  tree->SyncCustomCategories();
  EXPECT_TRUE(views->shown.empty()) << "the next category added is not opened";
}

}  // namespace
