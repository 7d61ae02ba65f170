// Adding phases, tools and related documents from the project tree, and deleting nodes
// with their questions.

#include "core/document/DocumentSummary.h"
#include "core/document/RelatedDocument.h"
#include "groundwork/MessageText.h"
#include "lv/dialogs/RelatedDialog.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/commands/Command.h"
#include "servicehub/ProjectService.h"
#include "servicehub/SessionService.h"

using namespace vcl;
using namespace projecttree_test;

namespace {

// Takes deleted tools out of the project as the program's service does, without a
// project file behind it.
class CUnsavedProjectService : public CProjectService {
 public:
  // Nothing but the availability is overridden, so deletions still run through CProjectService's
  // own code.
  bool IsAvailable() override { return true; }
};

// A session with fixed answers. It is a plain member of the fixture, so AddRef and Release count
// nothing and never delete it. "Ann" is the name the related document test expects as the creator.
class CNamedSession : public ISessionService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  const char16_t* GetName() override { return u"Ann"; }
  const char16_t* GetProject() override { return u"Untitled"; }
};

// One question of a deletion: its text and whether it offered the "to All" buttons.
struct Question {
  std::u16string text;
  bool toAll = false;
};

class AddDeleteNodes : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    // The services are registered and the category added before the tree is given the project, so
    // the nodes built by SetProject include "Suppliers".
    projects = new CServiceObject<CUnsavedProjectService>();
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, projects);
    GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);
    AddCategory(u"_supplier", u"Suppliers", /*collection=*/true);
    tree->SetProject(&project);
    Tree().FullExpand();
  }
  void TearDown() override {
    // The session is a fixture member, so the broker must drop its pointer before the fixture is
    // destroyed.
    GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
    ProjectTree::TearDown();
  }
  // The next message box records its question and answers `result`.
  void Answer(TModalResult result) {
    // Queues one answer, so a test calls this once for each question it expects, in the order they
    // are asked. The text and buttons are read while the box is open, as they are gone once it
    // closes.
    vcltest::ExpectModal(u"TMessageForm", [this, result](TCustomForm& form) {
      asked.push_back({vcltest::Find<TLabel>(form, u"Message").Caption(), form.FindComponent(u"YesToAll") != nullptr});
      form.SetModalResult(result);
    });
  }
  void Select(std::initializer_list<const char16_t*> captions) {
    Tree().ClearSelection();
    // With ssCtrl a node is added to the selection. Without it each node would replace the one
    // before.
    for (const char16_t* caption : captions) Tree().Select(Node(caption), ssCtrl);
  }
  void Delete() {
    // The idle handler runs before the command, as it would between selecting a node and clicking
    // in the running program.
    tree->OnFormIdle(nullptr);
    tree->OnDeleteToolClick(nullptr);
  }
  std::vector<std::u16string> Selected() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < tree->tvProject->SelectionCount(); ++i) out.push_back(tree->tvProject->Selections(i)->Text());
    return out;
  }
  std::vector<std::u16string> PhaseNames() {
    std::vector<std::u16string> out;
    for (int i = 0; i < project.GetPhases()->GetCount(); ++i) out.push_back(project.GetPhases()->GetAt(i)->GetName());
    return out;
  }
  bool InProject(CDocument* document) const { return project.GetDocs()->Contains(document); }

  CUnsavedProjectService* projects = nullptr;
  CNamedSession session;
  std::vector<Question> asked;
};

TEST_F(AddDeleteNodes, DeletingOneToolAsksYesOrNoAndSelectsItsNeighbour) {
  struct Row {
    const char16_t* tool;
    const char16_t* selectedAfter;
  };
  // The next tool, else the previous one, else the phase.
  const Row rows[] = {
      {u"Current Process", u"Causes"}, {u"Causes", u"Current Process"}, {u"Future Process", u"Analyze"}};
  for (const Row& row : rows) {
    // The deletions change the project, so each row starts from a freshly filled one. "Future
    // Process" is the only tool of its phase, which is why the selection then moves up to
    // "Analyze".
    FillProject();
    tree->SetProject(&project);
    Tree().FullExpand();
    asked.clear();
    Select({row.tool});
    Answer(mrYes);
    Delete();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, u"Remove '" + groundwork::Isolated(row.tool) + u"' from the project?");
    EXPECT_FALSE(asked[0].toAll);
    EXPECT_EQ(Selected(), Captions{row.selectedAfter});
    EXPECT_FALSE(tree->FindNodeByText(row.tool));
  }
  // The last row's project isn't refilled, so it still shows the effect of deleting Analyze's
  // tool.
  EXPECT_FALSE(InProject(pareto)) << "the project service took the tool out";
}

TEST_F(AddDeleteNodes, AnsweringNoKeepsTheTool) {
  Select({u"Causes"});
  Answer(mrNo);
  tree->OnFormIdle(nullptr);
  // A variable, because VCL key handlers take the key by reference and may change it.
  WORD key = VK_DELETE;
  tree->OnTreeKeyDown(tree->tvProject, key, 0);
  EXPECT_EQ(asked.size(), 1u) << "the Delete key asks as the command does";
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Causes"}));
  EXPECT_TRUE(InProject(causes));
}

TEST_F(AddDeleteNodes, SeveralToolsAreAskedFromTheLastToTheFirst) {
  auto* third = AddTool<CFlowDocument>(define, u"Third");
  tree->SetProject(&project);
  Tree().FullExpand();

  // Yes to All on the last one deletes the rest without asking.
  Select({u"Current Process", u"Causes", u"Third"});
  // One answer for three tools. The questions start with "Third", the last in the tree, and Yes to
  // All covers "Causes" and "Current Process".
  Answer(mrYesToAll);
  Delete();
  ASSERT_EQ(asked.size(), 1u);
  // The two escapes are Unicode isolate marks around the name. They keep a right-to-left name from
  // reordering the rest of the sentence.
  EXPECT_EQ(asked[0].text, u"Remove '\u2068Third\u2069' from the project?");
  EXPECT_TRUE(asked[0].toAll);
  EXPECT_TRUE(Children(Node(u"Define")).empty());
  EXPECT_FALSE(InProject(third) || InProject(flow) || InProject(causes));

  // No to All stops at once; Yes then No deletes only the one answered Yes.
  FillProject();
  // FillProject sets the project up anew, so the extra tool is added again and the tree is given
  // the project once more.
  auto* fourth = AddTool<CFlowDocument>(define, u"Fourth");
  tree->SetProject(&project);
  Tree().FullExpand();
  asked.clear();
  Select({u"Current Process", u"Causes", u"Fourth"});
  Answer(mrYes);
  // "Fourth" gets Yes and goes. "Causes" gets No to All, which also spares "Current Process"
  // without a question, so two answers are enough.
  Answer(mrNoToAll);
  Delete();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, u"Remove '\u2068Causes\u2069' from the project?");
  // The second question still offers the "to All" buttons, as one more tool is waiting behind it.
  EXPECT_TRUE(asked[1].toAll);
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Causes"}));
  EXPECT_FALSE(InProject(fourth));

  // The first of the selection, asked last, offers only Yes and No.
  asked.clear();
  Select({u"Current Process", u"Causes"});
  Answer(mrNo);
  Answer(mrNo);
  Delete();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].toAll);
  EXPECT_FALSE(asked[1].toAll);
}

TEST_F(AddDeleteNodes, APhaseWithToolsIsAskedTwiceAndTakesItsToolsAlong) {
  Select({u"Define"});
  // The first Yes answers the usual removal question, the second the warning that the phase still
  // holds tools.
  Answer(mrYes);
  Answer(mrYes);
  Delete();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].text, u"'\u2068Define\u2069' is not empty.\nContinue?");
  EXPECT_EQ(PhaseNames(), (Captions{u"Measure", u"Analyze"}));
  EXPECT_FALSE(InProject(flow) || InProject(causes));
  // As with tools, the selection moves to the next neighbour, here the phase after "Define".
  EXPECT_EQ(Selected(), Captions{u"Measure"});

  // No to the second question keeps the phase; an empty phase is asked once.
  asked.clear();
  Select({u"Analyze"});
  Answer(mrYes);
  Answer(mrNo);
  Delete();
  EXPECT_EQ(PhaseNames(), (Captions{u"Measure", u"Analyze"}));
  asked.clear();
  // "Measure" has no tools, so a single answer is queued and the warning about contents must not
  // appear.
  Select({u"Measure"});
  Answer(mrYes);
  Delete();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(PhaseNames(), Captions{u"Analyze"});
}

TEST_F(AddDeleteNodes, TheOnlyPhaseStaysEvenAfterYesToAll) {
  // Analyze is asked first; Yes to All takes it and Measure without asking again (nor
  // about Analyze's tool), and Define, left alone, is refused.
  Select({u"Define", u"Measure", u"Analyze"});
  Answer(mrYesToAll);
  // Answers the refusal, which is also a message box and so is recorded as the second entry in
  // `asked`.
  Answer(mrOk);
  Delete();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, u"Remove '\u2068Analyze\u2069' from the project?");
  EXPECT_EQ(asked[1].text, u"Unable to remove '\u2068Define\u2069'. Project must contain at least one phase.");
  EXPECT_EQ(PhaseNames(), Captions{u"Define"});
  EXPECT_EQ(Children(tree->RoadmapNode()), Captions{u"Define"});
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Causes"}));
  EXPECT_FALSE(InProject(pareto));
}

TEST_F(AddDeleteNodes, ACategoryGoesWithItsCatalogItem) {
  Select({u"Suppliers"});
  Answer(mrYes);
  Delete();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, u"Remove '\u2068Suppliers\u2069' and all related data from the project?");
  // Both sides are checked: the node has left the tree, and the search for the catalog item with
  // this internal name comes back null.
  EXPECT_TRUE(Children(tree->CustomCategoriesNode()).empty());
  EXPECT_FALSE(project.GetDataDoc()->GetCustomCatalogItems()->Find(
      [](CCustomCatalogItem* item) { return item->GetItemFlag(1) == u"_supplier"; }));
}

TEST_F(AddDeleteNodes, DeleteWhileEditingALabelDeletesTheSelectedText) {
  Select({u"Causes"});
  ASSERT_TRUE(Node(u"Causes")->EditText());
  // Both conditions must hold before the next lines use the edit control, which exists while a
  // label is being edited.
  ASSERT_TRUE(Tree().EditControl());
  Tree().EditControl()->SelectAll();
  tree->OnDeleteToolClick(nullptr);
  EXPECT_TRUE(asked.empty()) << "nothing is asked";
  EXPECT_EQ(Tree().EditControl()->Text(), u"");
  EXPECT_TRUE(InProject(causes));
  // Cancelled, so the emptied text isn't taken as the tool's new caption.
  Node(u"Causes")->EndEdit(/*cancel=*/true);
}

TEST_F(AddDeleteNodes, ANewPhaseFollowsTheCurrentPhaseAndOpensItsCaption) {
  struct Row {
    const char16_t* selected;
    Captions phases;
  };
  // A tool counts as being in its phase, so "Causes" puts the new phase after "Define", and a
  // selected phase is followed directly. "Roadmap" lies in no phase, so the new one goes to the
  // end.
  const Row rows[] = {
      {u"Causes", {u"Define", u"New Phase", u"Measure", u"Analyze"}},
      {u"Measure", {u"Define", u"Measure", u"New Phase", u"Analyze"}},
      {u"Roadmap", {u"Define", u"Measure", u"Analyze", u"New Phase"}},
  };
  for (const Row& row : rows) {
    FillProject();
    tree->SetProject(&project);
    Tree().FullExpand();
    Select({row.selected});
    tree->OnNewPhaseClick(nullptr);
    EXPECT_EQ(PhaseNames(), row.phases);
    // The project and the tree keep separate orders, and the new phase has to land at the same
    // place in both.
    EXPECT_EQ(Children(tree->RoadmapNode()), row.phases);
    ASSERT_TRUE(Tree().Selected());
    EXPECT_EQ(Tree().Selected()->Text(), u"New Phase");
    EXPECT_TRUE(Tree().IsEditing());
    // Closes the caption editor before the next row fills the project and rebuilds the tree.
    Tree().Selected()->EndEdit(/*cancel=*/true);
  }
}

TEST_F(AddDeleteNodes, ARelatedDocumentGoesUnderManagementOrAfterTheSelectedTool) {
  auto addRelated = [&](const char16_t* selected, const char16_t* name) {
    Select({selected});
    // Queued before the click that opens the dialog. It fills in the fields and calls the dialog's
    // own OK handler rather than setting a result, so the dialog's OK code runs too.
    vcltest::ExpectModal(u"RelatedDialog", [name](TCustomForm& form) {
      auto& dialog = static_cast<TRelatedDialog&>(form);
      dialog.ebDisplay->SetText(name);
      dialog.ebRelatedDocument->SetText(u"https://example.org/charter");
      dialog.OnOkClick(dialog.btnOk);
    });
    tree->OnNewRelatedDocumentClick(nullptr);
  };
  // "Team Members" is not a tool, so the document joins the project's own documents instead of a
  // phase.
  addRelated(u"Team Members", u"Charter");
  EXPECT_EQ(Children(tree->RelatedDocumentsNode()), Captions{u"Charter"});
  ASSERT_EQ(project.GetProjectDocs()->GetCount(), 1);
  CDocument* charter = project.GetProjectDocs()->GetAt(0);
  EXPECT_EQ(std::u16string(charter->GetSummary()->GetCreatedBy()), u"Ann");

  // Inserted straight after the selected tool and not at the end, so "Notes" stands before
  // "Causes".
  addRelated(u"Current Process", u"Notes");
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Notes", u"Causes"}));
  addRelated(u"Causes", u"Minutes");
  EXPECT_EQ(Children(Node(u"Define")), (Captions{u"Current Process", u"Notes", u"Causes", u"Minutes"}));
  ASSERT_EQ(define->GetDocs()->GetCount(), 4);
  // The phase's document list must agree with the tree: "Notes" is at index 1 there as well.
  EXPECT_EQ(std::u16string(define->GetDocs()->GetAt(1)->GetName()), u"Notes");

  // Cancelled: nothing is added.
  const int documents = project.GetDocs()->GetCount();
  Select({u"Causes"});
  vcltest::ExpectModalResult(u"RelatedDialog", mrCancel);
  tree->OnNewRelatedDocumentClick(nullptr);
  EXPECT_EQ(project.GetDocs()->GetCount(), documents);
}

// Records the category each New item asks the new-from-template command for.
class CRecordingCommand : public presenters::ICommand, public presenters::ICommandProvider {
 public:
  void Execute(presenters::ICommandArg* arg) override {
    // The cast is unchecked, so this command may be executed with new-template arguments only.
    categories.push_back(static_cast<presenters::CNewTemplateCommandArgs*>(arg)->GetTemplateType());
  }
  bool IsEnabled(presenters::ICommandArg*) override { return true; }
  bool IsAvailable(presenters::ICommandArg*) override { return true; }
  const char16_t* GetCaption() override { return u""; }
  presenters::ICommand* GetNewTemplateCommand() override { return this; }
  std::vector<std::u16string> categories;
};

TEST_F(AddDeleteNodes, EachNewToolItemStartsTheTemplateCommandWithItsCategory) {
  CRecordingCommand command;
  presenters::CProjectManagerViewModel model(nullptr, &command, nullptr);
  tree->SetViewModel(&model);
  // The expected text is the whole category path. The doubled backslash is one character in the
  // string and separates a category from its subcategory.
  const std::pair<TMenuItem*, const char16_t*> rows[] = {
      {tree->miNewFlowchart, u"Process Map"},
      {tree->miNewVsm, u"Value Stream Map"},
      {tree->miNewForm, u"Form"},
      {tree->miNewAnalysisCapture, u"Form\\Analysis Capture"},
      {tree->miNewIdeaMap, u"Brainstorm\\Idea Map"},
      {tree->miNewFishbone, u"Brainstorm\\Fishbone"},
      {tree->miNewCTTree, u"Brainstorm\\CT Tree"},
      {tree->miNewBallot, u"Ballot"},
      {tree->miNewPresentation, u"Presentation"},
  };
  for (const auto& [item, category] : rows) {
    // Cleared before each click, so the comparison also fails if an item starts the command twice
    // or not at all.
    command.categories.clear();
    item->Click();
    EXPECT_EQ(command.categories, Captions{category});
  }
  // The model and the command are locals, while the tree lives on until TearDown, so it must let
  // go of them before the test returns.
  tree->SetViewModel(nullptr);
}

}  // namespace
