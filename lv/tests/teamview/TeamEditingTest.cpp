// Editing the team grid in place: the input row's checks and the member it adds, cell
// edits written to the member, refusals in balloons, and shared roles taken from their
// holders as one undo step with the edit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/tests/teamview/TeamViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

// Adds helpers that work through the grid's input row and cell editors and not through the
// member's setters, so that the view's checks, balloons and undo steps take part.
class TeamEditingTest : public lvtest::TeamViewFixture {
 protected:
  // Removes a balloon that a test left open before the base class takes the rest down, so it
  // cannot be read by the next test.
  void TearDown() override {
    TakeBalloon();
    lvtest::TeamViewFixture::TearDown();
  }
  // Returns the balloon's text and deletes the balloon, so a second call gives an empty string
  // unless a new one was shown. An empty result means that there was no balloon.
  static std::u16string TakeBalloon() {
    std::u16string text;
    // Runs from the last form to the first, because deleting a form takes it off the Screen's list
    // and moves the later ones down.
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) {
        text = balloon->lblMessage->Caption();
        delete balloon;
      }
    return text;
  }
  // Only fills the input row. No member is added until AcceptInput is called.
  void Type(int column, const char16_t* text) { Grid().Columns()[column]->SetInputValue(text); }
  // Edits a member's cell as the user does: open the editor, type, commit.
  bool EditCell(int column, int row, const char16_t* text) {
    // False can mean that no editor opened, that it was of another kind or that the value was
    // refused. Tests of a refusal therefore look at the balloon as well.
    if (!Grid().EditCell(column, row)) return false;
    TWinControl* editor = Grid().InplaceEditor();
    if (auto* box = dynamic_cast<TComboBox*>(editor))
      box->SetText(text);
    else if (auto* edit = dynamic_cast<TCustomEdit*>(editor))
      edit->SetText(text);
    else
      return false;
    // The result is kept before the editor is closed, and an editor that is still open after the
    // commit is ended so that the next edit starts afresh.
    const bool applied = Grid().ApplyEditing();
    if (Grid().Editing()) Grid().EndEditing();
    return applied;
  }
  int Members() { return Team()->GetTeamMembers()->GetCount(); }
};

// The typed role has blanks around it and must be trimmed before the holders are compared. Only
// then does " Champion " match Ann's role and clear it.
TEST_F(TeamEditingTest, TheInputRowAddsATrimmedMemberAndTakesTheSharedRoleInOneStep) {
  ann->SetRole(u"Champion");
  Open();
  Type(1, u"  Dee \t");
  Type(4, u"dee@example.org");
  Type(7, u" Champion ");
  ASSERT_TRUE(Grid().AcceptInput());
  ASSERT_EQ(Members(), 3);
  CTeamMember* dee = RowMember(2);
  ASSERT_NE(dee, nullptr);
  EXPECT_EQ(std::u16string(dee->GetName()), u"Dee");
  EXPECT_EQ(std::u16string(dee->GetEmail()), u"dee@example.org");
  EXPECT_EQ(std::u16string(dee->GetRole()), u"Champion");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  // The input row must go on with another pending member, or the next typing there would change
  // Dee.
  EXPECT_NE(view->PendingMember(), dee);
  EXPECT_EQ(Grid().Cells(7, 2), u"Champion");

  view->OnEditUndoClick();  // the new member goes and Ann holds the role again
  EXPECT_EQ(Members(), 2);
  EXPECT_EQ(std::u16string(ann->GetRole()), u"Champion");
  // Nothing is left to undo, so adding Dee and clearing Ann's role were one step.
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

TEST_F(TeamEditingTest, ABlankNameIsRefusedInABalloonOnlyWhenSomethingWasTyped) {
  Open();
  struct Case {
    const char16_t* name;
    const char16_t* email;
    const char16_t* balloon;
  };
  const Case cases[] = {
      {u"", u"x@y.z", u"Name cannot be blank."},  // the catalog's message
      {u"   ", u"x@y.z", u"Name cannot be blank."},
      {u"", u"", u""},  // an untouched input row: silently not added
  };
  // AcceptInput returns false in all three cases, so only the balloon tells a refusal from an
  // untouched row. A name of three blanks counts as blank.
  for (const Case& c : cases) {
    Type(1, c.name);
    Type(4, c.email);
    EXPECT_FALSE(Grid().AcceptInput());
    EXPECT_EQ(TakeBalloon(), c.balloon);
    EXPECT_EQ(Members(), 2);
    Type(4, u"");
  }
}

TEST_F(TeamEditingTest, ANonNumberInADecimalCustomColumnIsRefusedWithTheCatalogsMessage) {
  AddCustomField(u"_rate", u"Rate", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  Open();
  const int column = view->FindColumnOfKey(u"_rate");
  ASSERT_GT(column, 0);
  // A valid name is given, so that the refusal can come only from "fast" in the decimal column.
  Type(1, u"Dee");
  Type(column, u"fast");
  EXPECT_FALSE(Grid().AcceptInput());
  EXPECT_FALSE(TakeBalloon().empty());
  EXPECT_EQ(Members(), 2);
}

TEST_F(TeamEditingTest, CellEditsReachTheMemberAndAnEmptyNameIsRefused) {
  Open();
  EXPECT_TRUE(EditCell(1, 1, u"Robert"));
  EXPECT_EQ(std::u16string(bob->GetName()), u"Robert");
  // An empty name in an existing member's cell brings another message than a blank name on the
  // input row.
  EXPECT_FALSE(EditCell(1, 1, u""));
  EXPECT_EQ(TakeBalloon(), u"A valid 'Name' is required.");
  EXPECT_EQ(std::u16string(bob->GetName()), u"Robert");
  // The first Undo already gives "Bob", so the refused edit recorded no step. Had it done so, the
  // name would still be "Robert" here.
  view->OnEditUndoClick();
  EXPECT_EQ(std::u16string(bob->GetName()), u"Bob");
}

TEST_F(TeamEditingTest, TakingASharedRoleInAnyCaseRecordsTheOtherHolderFirst) {
  ann->SetRole(u"Process Owner");
  Open();
  // The role column is made visible before an editor is opened in it.
  Grid().Columns()[7]->SetVisible(true);
  // The leading blanks go but the typed case stays: Bob gets "process owner", and Ann still loses
  // "Process Owner" because holders are matched without regard to case.
  ASSERT_TRUE(EditCell(7, 1, u"  process owner"));
  EXPECT_EQ(std::u16string(bob->GetRole()), u"process owner");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"");
  view->OnEditUndoClick();  // one step: both members as they were
  EXPECT_EQ(std::u16string(ann->GetRole()), u"Process Owner");
  EXPECT_EQ(std::u16string(bob->GetRole()), u"");
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

}  // namespace
