// Two ideas made into X variables in the brainstorm view and saved with their project:
// xmllint reads the package's Contents.xml and finds both variables with their names and
// comments, and no activity made for them.

#include <gtest/gtest.h>

#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaVariables.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

class BrainstormVariablesSavedTest : public lvtest::TMainWindowTest<lvtest::DataDialogTest> {
 protected:
  // The brainstorm document joins the project here so that saving the project writes it too. The
  // view is left to the test, because the ideas have to stand in the document before their nodes
  // are built.
  void SetUp() override {
    TMainWindowTest::SetUp();
    brainstorm = new CBrainstormDocument();
    project->GetDocs()->Add(brainstorm);
    brainstorm->SetParent(project);
  }
  void TearDown() override {
    // The view is still null when the test skipped before making one. It is released, and pending
    // messages are processed, before the base class takes down what the view was opened in.
    if (view) view->Release();
    vcl::Application->ProcessMessages();
    TMainWindowTest::TearDown();
  }
  // A null parent leaves the idea out of any sub-idea list, which is how the central question is
  // made. Type, caption and comments are set before the idea joins its parent.
  CIdea* Idea(const char16_t* caption, const char16_t* comments, CIdea* parent, CIdea::EIdeaTypes type) {
    auto* idea = new CIdea(brainstorm);
    idea->SetCaption(caption);
    idea->SetComments(comments);
    idea->SetType(type);
    if (parent) parent->GetSubIdeas()->Add(idea);
    return idea;
  }
  TBrainstormView* view = nullptr;
  CBrainstormDocument* brainstorm = nullptr;  // the project's
};

// Runs xmllint and strips the newlines it prints at the end, so the answer compares equal to plain
// text. Numbers come back as text too: a count of two is "2".
std::string XPath(const std::string& file, const std::string& expression) {
  std::string answer =
      lvtest::RunTool("xmllint --xpath " + lvtest::ShellQuoted(expression) + " " + lvtest::ShellQuoted(file));
  while (answer.ends_with('\n')) answer.pop_back();
  return answer;
}

TEST_F(BrainstormVariablesSavedTest, TwoIdeasMadeIntoXVariablesAreSavedWithNamesAndCommentsAndNoActivity) {
  if (!lvtest::RequireTool("xmllint") || !lvtest::RequireTool("unzip")) return;
  if (!Store().GetCatalogItemByType(u"xvariable")) GTEST_SKIP() << "no variable catalog in the blank project";
  CIdea* cq = Idea(u"Effect", u"", nullptr, CIdea::itCentralQuestion);
  CIdea* speed = Idea(u"Spindle speed", u"Measured at the chuck", cq, CIdea::itIdea);
  CIdea* feed = Idea(u"Feed rate", u"From the controller", cq, CIdea::itIdea);
  view = vcl::New<TBrainstormView>(main, nullptr, brainstorm);
  view->SetBounds(0, 0, 900, 600);
  view->Show();
  // Only the central question is added by hand. Its sub-ideas get their nodes along with it, and
  // the selection below relies on finding them.
  view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  view->Flow()->Selection().Clear();
  for (const CIdea* idea : {speed, feed}) view->Flow()->Selection().Add(view->FindIdeaNode(idea));
  // The answer is set before the click, because the click opens the modal dialog and does not
  // return until it closes.
  vcltest::ExpectModalResult(u"MakeVariablesDialog", vcl::mrOk);
  view->OnDiagramMakeXVariablesClick();
  const std::string contents = SavedContents("brainstorm-variables");
  const std::string path = lvtest::FreshFolder("brainstorm-variables") + "Contents.xml";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before xmllint opens it.
  std::ofstream(path) << contents;
  ASSERT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(path)).status, 0);
  // X variables are the data document's inputs.
  EXPECT_EQ(XPath(path, "count(//DataDocument/Inputs/Input)"), "2");
  EXPECT_EQ(XPath(path, "string(//Inputs/Input[1]/Name)"), "Spindle speed");
  EXPECT_EQ(XPath(path, "string(//Inputs/Input[1]/Comments)"), "Measured at the chuck");
  EXPECT_EQ(XPath(path, "string(//Inputs/Input[2]/Name)"), "Feed rate");
  EXPECT_EQ(XPath(path, "string(//Inputs/Input[2]/Comments)"), "From the controller");
  // An Input with no ActivityGUID element is not counted either, since an XPath comparison with an
  // empty node set is false.
  EXPECT_EQ(XPath(path, "count(//Inputs/Input[ActivityGUID!='{00000000-0000-0000-0000-000000000000}'])"), "0")
      << "no activity is made for them";
  EXPECT_EQ(XPath(path, "count(//Outputs/*)"), "0");
}

}  // namespace
