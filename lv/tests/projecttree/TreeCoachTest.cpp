// The project tree's coach commands and the services it gives the main window: the
// selection's coach, coach windows by phase, a tool's coach through its view, the coach
// dialog's kind, the node of a view and a view's deletion. The project's coach pane goes
// through the main window and is tested with the main window's own tree.

#include "core/document/CustomHelp.h"
#include "core/team/TeamDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/projecttree/ProjectTreeFixture.h"
#include "lv/viewbase/CoachPage.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ImgList.h"

using namespace vcl;
using namespace projecttree_test;

namespace {

class TreeCoach : public ProjectTree {
 protected:
  void SetUp() override {
    ProjectTree::SetUp();
    tree->SetProject(&project);
    Tree().FullExpand();
  }
  void TearDown() override {
    CCoachManager::Instance().CloseAll();
    ProjectTree::TearDown();
  }
  static void Enable(CCustomHelp* coach, const char16_t* location = u"http://127.0.0.1:1/coach.htm") {
    coach->SetTitle(u"Guide");
    coach->SetLocation(location);
  }
  void Run(const std::u16string& caption, void (TProjectManager::*command)(TObject*)) {
    Tree().Select(Node(caption));
    (tree->*command)(nullptr);
  }
  static int CoachWindows() {
    int count = 0;
    for (int i = 0; i < Screen->FormCount(); ++i) count += dynamic_cast<TCoachViewer*>(Screen->Forms(i)) != nullptr;
    return count;
  }
};

TEST_F(TreeCoach, TheSelectionsCoachIsItsPhasesOrItsDocumentsButNotOfTheProjectsOtherNodes) {
  struct Case {
    const char16_t* caption;
    CCustomHelp* coach;
  } const cases[] = {{u"Reduce Wait Times", project.GetCustomHelp()},
                     {u"Define", define->GetCustomHelp()},
                     {u"Causes", causes->GetCustomHelp()},
                     {u"Project Today", nullptr},
                     {u"Roadmap", nullptr}};
  for (const Case& c : cases) {
    Tree().Select(Node(c.caption));
    EXPECT_EQ(tree->GetSelectedCoachContent(), c.coach) << std::string(c.caption, c.caption + 3);
  }
}

TEST_F(TreeCoach, OpenCoachOnAPhaseOpensOneWindowAndThenBringsItToTheFront) {
  Run(u"Define", &TProjectManager::OnOpenCoachClick);
  EXPECT_EQ(CoachWindows(), 0) << "no coach set up";
  Enable(define->GetCustomHelp());
  Run(u"Define", &TProjectManager::OnOpenCoachClick);
  Run(u"Define", &TProjectManager::OnOpenCoachClick);
  EXPECT_EQ(CoachWindows(), 1);
  EXPECT_TRUE(CCoachManager::Instance().IsOpen(groundwork::GUIDToString(define->GetPersistID(), false)));
}

TEST_F(TreeCoach, ADoubleClickInTheMarkColumnOpensTheRowsCoach) {
  Enable(define->GetCustomHelp());
  const TRect row = Node(u"Define")->DisplayRect(false);
  vcltest::PhysicalDoubleClick(Tree(), {8, (row.Top + row.Bottom) / 2});
  EXPECT_EQ(CoachWindows(), 1);
  EXPECT_TRUE(Node(u"Define")->Selected());
}

TEST_F(TreeCoach, OpenCoachOnAToolOpensItsViewOnlyWhenItsCoachHasALocation) {
  causes->GetCustomHelp()->SetTitle(u"Guide");
  Run(u"Causes", &TProjectManager::OnOpenCoachClick);
  EXPECT_TRUE(views->views.empty()) << "a coach without a location does nothing";
  Enable(causes->GetCustomHelp());
  Run(u"Causes", &TProjectManager::OnOpenCoachClick);
  ASSERT_EQ(views->views.size(), 1u);
  EXPECT_EQ(views->views[0]->GetDocument(), causes);
}

// The dialog names whose coach it edits; Cancel writes nothing. The team document has no
// coach of its own here, so Team Members opens no dialog.
TEST_F(TreeCoach, EditCoachNamesTheOwnersKindAndCancelWritesNothing) {
  struct Case {
    const char16_t* caption;
    CCustomHelp* coach;
    const char16_t* option;
  } const cases[] = {{u"Reduce Wait Times", project.GetCustomHelp(), u"&Save copy of coach in the project"},
                     {u"Define", define->GetCustomHelp(), u"&Save copy of coach in the phase"},
                     {u"Causes", causes->GetCustomHelp(), u"&Save copy of coach in the tool"}};
  for (const Case& c : cases) {
    std::u16string option;
    vcltest::ExpectModal(u"CoachDialog", [&option](TCustomForm& form) {
      option = vcltest::Find<TRadioButton>(form, u"rbSaveInside").Caption();
      vcltest::Find<TEdit>(form, u"ebTitle").SetText(u"Roles");
      form.SetModalResult(mrCancel);
    });
    Run(c.caption, &TProjectManager::OnEditCoachClick);
    EXPECT_EQ(option, c.option);
    EXPECT_EQ(std::u16string(c.coach->GetTitle()), u"");
  }
  ASSERT_EQ(project.GetTeamDoc()->GetCustomHelp(), nullptr);
  Run(u"Team Members", &TProjectManager::OnEditCoachClick);
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

TEST_F(TreeCoach, TheActiveViewsNodeIsSelectedAloneAndAViewsDocumentIsDeletedAfterAsking) {
  TBaseView* view = views->ShowDocument(flow, &CLSID_TFlowView, u"");
  Tree().Select(Node(u"Causes"));
  Tree().Select(Node(u"Define"), ssCtrl);
  tree->SelectViewNode(view);
  EXPECT_EQ(Tree().SelectionCount(), 1);
  EXPECT_TRUE(Node(u"Current Process")->Selected());

  vcltest::ExpectModal(u"TMessageForm", [](TCustomForm& form) { form.SetModalResult(mrYes); });
  tree->DeleteViewDocument(view);
  EXPECT_EQ(Children(Node(u"Define")), Captions{u"Causes"});
}

// Every node that stands for something shows a picture wherever the program runs.
TEST_F(TreeCoach, NodesShowTheirPictures) {
  EXPECT_EQ(tree->GetToolImageBase(), kItemImageCount);
  for (const char16_t* caption : {u"Reduce Wait Times", u"Management", u"Team Members", u"Define", u"Causes",
                                  u"Current Process", u"Related Documents"}) {
    const int index = Node(caption)->ImageIndex();
    ASSERT_GE(index, 0) << platform::ToUtf8(caption);
    const gfx::Bitmap image = tree->imlItemImages->Image(index);
    bool painted = false;
    for (int y = 0; y < image.Height() && !painted; ++y)
      for (int x = 0; x < image.Width() && !painted; ++x) painted = image.GetPixel(x, y).GetA() != 0;
    EXPECT_TRUE(painted) << platform::ToUtf8(caption);
  }
}

// The glyphs are drawn once for the process: a frame made after another one has gone
// still shows the same pictures, pixel for pixel.
TEST_F(TreeCoach, AFrameMadeAfterAnotherHasGoneShowsTheSamePictures) {
  delete vcl::New<TProjectManager>(main);
  auto* later = vcl::New<TProjectManager>(main);
  ASSERT_EQ(later->imlItemImages->Count(), tree->imlItemImages->Count());
  for (int index = 0; index < tree->imlItemImages->Count(); ++index)
    EXPECT_TRUE(later->imlItemImages->Image(index) == tree->imlItemImages->Image(index)) << index;
  delete later;
}

TEST_F(TreeCoach, PicturesTheCoachMarks) {
  vcl::New<TUIModule>(Application);
  Enable(define->GetCustomHelp());
  Enable(causes->GetCustomHelp());
  EXPECT_FALSE(vcltest::SaveScreenshot(*tree, "project_tree_coach.png").empty());
}

}  // namespace
