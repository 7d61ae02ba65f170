// The project tree: its shape and captions after a project opens, the lookups, views
// bound to their nodes, template views, and the tree following renamed documents.

#include <initializer_list>
#include <vector>

#include "core/metrics/MetricDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/LvStrings.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"

using namespace vcl;
using namespace projecttree_test;

namespace {
// A process map that joined the project and no phase yet, as a new tool or an imported page.
CFlowDocument* NewMapOfProject(CProjectDocument& project, const char16_t* name) {
  // The map is in the project's document list but in no phase. Showing a view of it, or calling
  // AttachNewDocument, is what files it under a phase, so a test selects the target node first.
  auto* map = new CFlowDocument(&project);
  map->SetName(name);
  project.GetDocs()->Add(map);
  return map;
}
}  // namespace

TEST_F(ProjectTree, ShowsManagementAndTheRoadmapInTheProjectsOrder) {
  // The categories are added before SetProject so that this first build has to show them. The test
  // makes no separate sync call.
  AddCategory(u"_supplier", u"Suppliers", /*collection=*/true);
  AddCategory(u"_site", u"Main Site", /*collection=*/false);
  tree->SetProject(&project);
  TTreeNode* root = tree->ProjectNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Text(), u"Reduce Wait Times");
  EXPECT_EQ(Children(root), (Captions{u"Management", u"Roadmap"}));
  EXPECT_EQ(Children(tree->ManagementNode()),
            (Captions{u"Project Today", u"Team Members", u"Tasks", u"Financial Data", u"Process Map Data", u"Y Metrics",
                      u"Related Documents", u"Custom Categories"}));
  EXPECT_EQ(Children(tree->RoadmapNode()), (Captions{u"Define", u"Measure", u"Analyze"}));
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Causes"}));
  EXPECT_TRUE(Children(Node(u"Measure")).empty()) << "a phase without tools has no children";
  EXPECT_TRUE(Children(tree->RelatedDocumentsNode()).empty());
  EXPECT_EQ(Children(tree->CustomCategoriesNode()), (Captions{u"Suppliers", u"Main Site"}));
  EXPECT_EQ(DataOf(Node(u"Suppliers"))->m_nType, ENodeType::ntCustomGrid);
  EXPECT_EQ(DataOf(Node(u"Main Site"))->m_nType, ENodeType::ntCustomData);
  EXPECT_EQ(DataOf(Node(u"Main Site"))->m_strName, u"_site");
  EXPECT_EQ(Tree().SelectionCount(), 1);
  EXPECT_TRUE(root->Selected()) << "the project node alone is selected after the build";
  // The group for templates exists only while a template view is open, so code that uses this
  // pointer must allow for null.
  EXPECT_EQ(tree->OpenTemplatesNode(), nullptr);
}

TEST_F(ProjectTree, GivesEachNodeItsTypeViewClassAndImage) {
  tree->SetProject(&project);
  // Two kinds of image index occur in the table. Project, phase and tool pictures are offsets from
  // a base that the tree supplies, while the group and management pictures are used as plain
  // indexes.
  const int base = tree->GetToolImageBase();
  struct Row {
    const char16_t* caption;
    ENodeType type;
    GUID view;
    int image;
  };
  // GUID_NULL marks the nodes that have no view of their own, which are groups and phases. The
  // project and Financial Data rows share one view class, so the class alone does not tell the two
  // nodes apart.
  const Row rows[] = {
      {u"Reduce Wait Times", ENodeType::ntProject, CLSID_TProjectView, base + tiProject},
      {u"Project Today", ENodeType::ntProjectToday, CLSID_THomeView, iiProjectToday},
      {u"Team Members", ENodeType::ntTeam, CLSID_TTeamView, iiTeam},
      {u"Tasks", ENodeType::ntTasks, CLSID_TTaskView, iiTasks},
      {u"Financial Data", ENodeType::ntFinancial, CLSID_TProjectView, iiFinancial},
      {u"Process Map Data", ENodeType::ntProcessMapData, CLSID_TProcessView, iiProcessMapData},
      {u"Y Metrics", ENodeType::ntYMetrics, CLSID_TMetricsView, iiMetrics},
      {u"Related Documents", ENodeType::ntRelatedDocuments, GUID_NULL, iiRelatedDocuments},
      {u"Custom Categories", ENodeType::ntCustomCategories, GUID_NULL, iiCustomCategories},
      {u"Roadmap", ENodeType::ntRoadmap, GUID_NULL, iiGroup},
      {u"Define", ENodeType::ntPhase, GUID_NULL, base + tiPhase},
      {u"Current Process", ENodeType::ntTool, CLSID_TFlowView, base + tiProcessMap},
      {u"Causes", ENodeType::ntTool, CLSID_TBrainstormView, base + tiBrainstorm},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.caption, row.caption + std::char_traits<char16_t>::length(row.caption)));
    TTreeNode* node = Node(row.caption);
    ASSERT_NE(DataOf(node), nullptr);
    EXPECT_EQ(DataOf(node)->m_nType, row.type);
    EXPECT_EQ(DataOf(node)->m_guidView, row.view);
    EXPECT_EQ(node->ImageIndex(), row.image);
    // The selected picture equals the normal one, so a node keeps its image when it is selected.
    EXPECT_EQ(node->SelectedIndex(), row.image);
  }
  EXPECT_EQ(DataOf(Node(u"Define"))->m_pPhase, define);
  EXPECT_EQ(DataOf(Node(u"Team Members"))->m_pDoc, static_cast<CDocument*>(project.GetTeamDoc()));
  EXPECT_EQ(DataOf(tree->ManagementNode()), nullptr) << "Management has no node data";
}

TEST_F(ProjectTree, EmptyNamesShowUntitledAndRenamedDocumentsFollow) {
  flow->SetName(u"");
  project.SetName(u"");
  tree->SetProject(&project);
  const std::u16string untitled = LoadLvString(IDS_UNTITLED);
  EXPECT_EQ(tree->ProjectNode()->Text(), untitled);
  // The tool is reached by position, as the first child of the first phase. Its caption is now the
  // same as the project node's, so a lookup by text could not tell the two apart.
  EXPECT_EQ(tree->RoadmapNode()->GetFirstChild()->GetFirstChild()->Text(), untitled);
  // A view is opened before the rename so that one SetName has to reach two places, the node's
  // text and the view's caption.
  TBaseView* view = views->ShowDocument(causes, &CLSID_TBrainstormView, u"");
  ASSERT_NE(view, nullptr);
  causes->SetName(u"Root Causes");
  EXPECT_EQ(Children(Node(u"Define")), (Captions{untitled, u"Root Causes"}));
  EXPECT_EQ(view->Caption(), u"Root Causes");
  project.SetName(u"Faster Service");
  EXPECT_EQ(tree->ProjectNode()->Text(), u"Faster Service");
}

// A rebuild reuses the records of the tree it replaces and skips documents it observes
// already: what changed between the builds shows, and every document is followed.
TEST_F(ProjectTree, ARebuildShowsWhatChangedAndFollowsEveryDocument) {
  AddCategory(u"_site", u"Main Site", /*collection=*/false);
  tree->SetProject(&project);
  // Between the builds the category goes, a tool moves ahead of another phase's and a new
  // one takes more records than the last build had.
  CCustomCatalogItems* categories = project.GetDataDoc()->GetCustomCatalogItems();
  std::vector<CCustomCatalogItem*> gone;
  // The pointers are collected first because they can no longer be read from the list once it is
  // emptied. GetAt returns null past the last index, and that ends the loop.
  for (uint32_t i = 0; CCustomCatalogItem* category = categories->GetAt(i); ++i) gone.push_back(category);
  categories->RemoveAll();
  for (CCustomCatalogItem* category : gone) delete category;  // out of the document, they are ours
  // Extract takes the tool out of the phase without destroying it, so the same object can be added
  // to Analyze on the next line and keeps its name and identity.
  ASSERT_TRUE(define->GetDocs()->Extract(causes));
  analyze->GetDocs()->Add(causes);
  // The first build had three tools and one category. With the category gone and two tools added
  // there are five tools, so the rebuild needs one record more than it can reuse.
  auto* added = AddTool<CFlowDocument>(define, u"Swimlanes");
  auto* last = AddTool<CFlowDocument>(analyze, u"Handoffs");
  tree->SetProject(&project);
  EXPECT_EQ(Children(tree->RoadmapNode()), (Captions{u"Define", u"Measure", u"Analyze"}));
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Swimlanes"}));
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Future Process", u"Causes", u"Handoffs"}));
  EXPECT_TRUE(Children(tree->CustomCategoriesNode()).empty());
  for (const char16_t* caption : {u"Current Process", u"Swimlanes", u"Causes", u"Handoffs"}) {
    SCOPED_TRACE(std::string(caption, caption + std::char_traits<char16_t>::length(caption)));
    const CNodeData* data = DataOf(Node(caption));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_nType, ENodeType::ntTool);
    EXPECT_EQ(data->m_pPhase, nullptr);
    EXPECT_EQ(data->m_pView, nullptr);
    EXPECT_TRUE(data->m_strName.empty()) << "a record reused for a tool keeps no earlier name";
  }
  EXPECT_EQ(DataOf(Node(u"Handoffs"))->m_pDoc, static_cast<CDocument*>(last));

  // Two of these documents were there at the first build and two came later. Renaming all four
  // shows that the rebuild began to follow the new ones and did not lose the old ones.
  for (CDocument* document : std::initializer_list<CDocument*>{flow, causes, added, last})
    document->SetName((std::u16string(document->GetName()) + u" 2").c_str());
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process 2", u"Swimlanes 2"}));
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Future Process", u"Causes 2", u"Handoffs 2"}));
  // After a third build the one tool not renamed so far is changed. It has been in the tree since
  // the first build, so its new caption shows that repeated builds keep following it.
  tree->SetProject(&project);
  pareto->SetName(u"Future State");
  EXPECT_EQ(Children(Node(u"Analyze")), (Captions{u"Future State", u"Causes 2", u"Handoffs 2"}));
}

TEST_F(ProjectTree, LooksNodesUpByDocumentViewTextAndPhase) {
  tree->SetProject(&project);
  EXPECT_EQ(TProjectManager::FindNodeByDocument(tree->tvProject, causes), Node(u"Causes"));
  // The text lookup ignores letter case, and it finds only nodes that have a document. The phase
  // Define is therefore not found although its caption matches exactly.
  EXPECT_EQ(tree->FindNodeByText(u"CURRENT process"), Node(u"Current Process"));
  EXPECT_EQ(tree->FindNodeByText(u"Define"), nullptr) << "a phase has no document";
  // Showing the view binds it to the existing node of its document, and that binding is what the
  // lookup by view reads.
  TBaseView* view = views->ShowDocument(pareto, &CLSID_TFlowView, u"");
  EXPECT_EQ(tree->FindNodeByView(tree->tvProject, view), Node(u"Future Process"));

  Tree().Select(Node(u"Causes"));
  EXPECT_EQ(tree->GetCurrentPhaseNode(EPhaseFallback::kNone), Node(u"Define"));
  // Tasks lies under Management, so no phase is found above it. With no fallback the answer is
  // null, while kFirstPhase returns Define and also moves the selection there, a side effect
  // callers must expect.
  Tree().Select(Node(u"Tasks"));
  EXPECT_EQ(tree->GetCurrentPhaseNode(EPhaseFallback::kNone), nullptr);
  EXPECT_EQ(tree->GetCurrentPhaseNode(EPhaseFallback::kFirstPhase), Node(u"Define"));
  EXPECT_TRUE(Node(u"Define")->Selected()) << "the fallback selects the first phase";
}

TEST_F(ProjectTree, OneProjectDataViewServesTheProjectAndTheFinancialNodes) {
  tree->SetProject(&project);
  TBaseView* financial = views->ShowDocument(&project, &CLSID_TProjectView, kFinancialSection);
  ASSERT_NE(financial, nullptr);
  EXPECT_EQ(DataOf(tree->FinancialNode())->m_pView, financial);
  EXPECT_EQ(DataOf(tree->ProjectNode())->m_pView, financial);
  // Both nodes hold this view, so a lookup by view has two possible answers. The Financial Data
  // node is the one returned here, after the view was shown with the financial section.
  EXPECT_EQ(tree->FindNodeByView(tree->tvProject, financial), tree->FinancialNode());
  EXPECT_EQ(views->views.size(), 1u);
}

TEST_F(ProjectTree, AViewOfANewToolJoinsThePhaseRightAfterTheSelectedTool) {
  tree->SetProject(&project);
  // The selection decides where the new tool goes: right after a selected tool, or at the end of a
  // selected phase. It must be set before the view is shown.
  Tree().Select(Node(u"Current Process"));
  CFlowDocument* added = NewMapOfProject(project, u"Swimlanes");
  TBaseView* view = views->ShowDocument(added, &CLSID_TFlowView, u"");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Swimlanes", u"Causes"}));
  // The phase's own list is checked as well as the tree. Define had two tools, and the new one
  // must stand at index 1, between Current Process and Causes, not at the end.
  ASSERT_EQ(define->GetDocs()->GetCount(), 3);
  EXPECT_EQ(define->GetDocs()->GetAt(1), added) << "the phase's tools in the tree's order";
  EXPECT_TRUE(Node(u"Swimlanes")->Selected());
  EXPECT_EQ(DataOf(Node(u"Swimlanes"))->m_pView, view);

  // With the phase itself selected the tool goes to its end.
  Tree().Select(Node(u"Measure"));
  CFlowDocument* other = NewMapOfProject(project, u"Data Flow");
  views->ShowDocument(other, &CLSID_TFlowView, u"");
  EXPECT_EQ(Children(Node(u"Measure")), (Captions{u"Data Flow"}));
  EXPECT_EQ(measure->GetDocs()->GetAt(0), other);
}

// A document that came in without a view (an imported page) gets a node once; a document
// that has one already, a tool's or the project's own parts' under Management, gets none.
TEST_F(ProjectTree, ADocumentWithoutAViewJoinsOnceAndOneWithANodeGetsNoOther) {
  tree->SetProject(&project);
  Tree().Select(Node(u"Current Process"));
  CFlowDocument* added = NewMapOfProject(project, u"Imported Page");
  tree->AttachNewDocument(added);
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Imported Page", u"Causes"}));
  // All nodes of the tree are counted, so a second node would be noticed wherever it was put. The
  // loop then offers the imported page again, along with documents that have had a node since the
  // build.
  const int nodes = Tree().Items().Count();
  for (CDocument* document : std::initializer_list<CDocument*>{added, flow, &project, project.GetTeamDoc(),
                                                               project.GetTaskDoc(), project.GetMetricDoc()})
    tree->AttachNewDocument(document);
  EXPECT_EQ(Tree().Items().Count(), nodes);
  EXPECT_EQ(define->GetDocs()->GetCount(), 3);
}

TEST_F(ProjectTree, TemplateViewsGatherUnderOpenTemplatesUntilTheLastCloses) {
  tree->SetProject(&project);
  // These maps are constructed without a project, unlike the maps in the other tests, and their
  // views are gathered as templates. They are locals, so both views are detached from the tree
  // before the test ends.
  CFlowDocument first, second;
  first.SetName(u"Template A");
  second.SetName(u"Template B");
  TBaseView* a = views->ShowDocument(&first, &CLSID_TFlowView, u"");
  TBaseView* b = views->ShowDocument(&second, &CLSID_TFlowView, u"");
  ASSERT_NE(tree->OpenTemplatesNode(), nullptr);
  EXPECT_EQ(tree->OpenTemplatesNode()->ImageIndex(), iiProcessMapData) << "made by a template view";
  EXPECT_EQ(Children(tree->OpenTemplatesNode()), (Captions{u"Template A", u"Template B"}));
  first.SetName(u"Template A2");
  // The view's caption carries the "(Template)" suffix, while the node's text is the bare name, as
  // the children checked after the rebuild show.
  EXPECT_EQ(a->Caption(), u"Template A2 (Template)");

  tree->SetProject(&project);
  ASSERT_NE(tree->OpenTemplatesNode(), nullptr) << "a rebuild keeps the template views";
  // The group's picture depends on how it was made: a template view gives it the process map data
  // picture, and a rebuild gives it the plain group picture.
  EXPECT_EQ(tree->OpenTemplatesNode()->ImageIndex(), iiGroup);
  EXPECT_EQ(Children(tree->OpenTemplatesNode()), (Captions{u"Template A2", u"Template B"}));

  // The first detach removes only that view's node. The group itself goes with the second, when no
  // template is left under it.
  tree->DetachView(a);
  EXPECT_EQ(Children(tree->OpenTemplatesNode()), (Captions{u"Template B"}));
  tree->DetachView(b);
  EXPECT_EQ(tree->OpenTemplatesNode(), nullptr);
  EXPECT_TRUE(tree->GetTemplates().empty());
}

TEST_F(ProjectTree, ClearingTheProjectEmptiesTheTreeAndKeepsTemplates) {
  tree->SetProject(&project);
  CFlowDocument templ;
  templ.SetName(u"Template");
  views->ShowDocument(&templ, &CLSID_TFlowView, u"");
  TBaseView* tool = views->ShowDocument(flow, &CLSID_TFlowView, u"");
  // Detaching a tool's view clears the pointer in its node record but leaves the node, because the
  // tool still belongs to its phase. A template's node goes with its view instead.
  tree->DetachView(tool);
  EXPECT_EQ(DataOf(Node(u"Current Process"))->m_pView, nullptr);
  tree->ClearProject();
  EXPECT_EQ(tree->GetProject(), nullptr);
  EXPECT_EQ(tree->ProjectNode(), nullptr);
  EXPECT_EQ(tree->RoadmapNode(), nullptr);
  EXPECT_TRUE(tree->GetNodes().empty());
  // The one top-level node left is Open Templates. The project node and all that was under it are
  // gone, and their records with them.
  EXPECT_EQ(Tree().Items().TopCount(), 1);
  EXPECT_EQ(Children(tree->OpenTemplatesNode()), (Captions{u"Template"}));
  delete main;  // the tree and the template's view go before the template they show
}

TEST_F(ProjectTree, PicturesTheSampleRoadmap) {
  AddCategory(u"_supplier", u"Suppliers", /*collection=*/true);
  tree->SetProject(&project);
  // Everything is expanded first so that the picture shows every level. The test checks only that
  // a file path came back and does not compare the image with a stored one.
  Tree().FullExpand();
  Tree().Select(Node(u"Causes"));
  const std::string path = vcltest::SaveScreenshot(*tree, "project_tree.png");
  EXPECT_FALSE(path.empty());
}
