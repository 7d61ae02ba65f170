// The message-box states: their defaults, copies and the answers the callbacks write.
#include <gtest/gtest.h>

#include "presenters/PresentersStrings.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/dialogs/ResultInfo.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters {
namespace {

using test::FakeMainWindow;

// Checks the message-box states as plain carriers: a caller fills in texts, a window callback
// writes the answer flags, and the caller reads them back. The tests follow that path from the
// constructor's defaults through copying and assignment to the answers scripted into the fake
// window. The last ones hold the string table's texts to their exact wording and follow a chosen
// file path back through the open-dialog state.
TEST(MessageBoxStatesTest, ConstructorsSetTheTypeAndAnswersStartFalse) {
  CDuplicateDataMessageBoxState duplicate(u"Warning", u"m", u"Continue", u"Cancel");
  CLostConnectionMessageBoxState lost(u"Information", u"m", u"Save Recovery File", u"Try Again");
  CRecoverFileMessageBoxState recover(u"Lumivane", u"m", u"&Open", u"&Delete");
  CSaveAsMessageBoxState saveAs(u"Information", u"m", u"Save As", u"Discard");
  EXPECT_EQ(duplicate.GetMessageBoxType(), mbtWarning);
  EXPECT_EQ(lost.GetMessageBoxType(), mbtInformation);
  EXPECT_EQ(recover.GetMessageBoxType(), mbtWarning);
  EXPECT_EQ(saveAs.GetMessageBoxType(), mbtInformation);
  EXPECT_FALSE(duplicate.GetContinue() || duplicate.GetCancel());
  EXPECT_FALSE(lost.GetSaveRecoveryFile() || lost.GetTryAgain());
  EXPECT_FALSE(recover.GetOpen() || recover.GetDelete());
  EXPECT_FALSE(saveAs.GetSaveAs() || saveAs.GetDiscardChanges());
}

TEST(MessageBoxStatesTest, CopiesCarryEveryFieldAndSelfAssignmentChangesNothing) {
  CSaveAsMessageBoxState state(u"Information", u"checked out", u"Save As", u"Discard");
  // Both values are moved away from what the constructor sets (false and mbtInformation), so a
  // copy that merely started afresh would fail below.
  state.SetSaveAs(true);
  state.SetMessageBoxType(mbtError);
  CSaveAsMessageBoxState copy(state);
  EXPECT_EQ(copy.GetTitle(), u"Information");
  EXPECT_EQ(copy.GetDisplayMessage(), u"checked out");
  EXPECT_EQ(copy.GetDiscardButtonText(), u"Discard");
  EXPECT_TRUE(copy.GetSaveAs());
  EXPECT_EQ(copy.GetMessageBoxType(), mbtError);

  CSaveAsMessageBoxState other(u"t", u"m", u"a", u"b");
  other = state;
  EXPECT_EQ(other.GetSaveAsButtonText(), u"Save As");
  EXPECT_TRUE(other.GetSaveAs());
  // The alias makes this a real self-assignment without the compiler warning that a plain "other =
  // other" can raise. An assignment that cleared its target first would lose the title here.
  auto& self = other;
  other = self;
  EXPECT_EQ(other.GetTitle(), u"Information");
  EXPECT_TRUE(other.GetSaveAs());

  // This state takes its type as an argument, whereas the four in the first test set it
  // themselves.
  CConfirmMessageBoxState confirm(u"Information", u"exists", u"OK", mbtWarning);
  CConfirmMessageBoxState confirmCopy(confirm);
  EXPECT_EQ(confirmCopy.GetConfirmButtonText(), u"OK");
  CLostConnectionMessageBoxState lost(u"t", u"m", u"s", u"r");
  lost.SetTryAgain(true);
  // Starts with empty texts and a false answer, so what is read after the assignment can only have
  // come from the source.
  CLostConnectionMessageBoxState lostCopy(u"", u"", u"", u"");
  lostCopy = lost;
  EXPECT_TRUE(lostCopy.GetTryAgain());
  EXPECT_EQ(lostCopy.GetSaveButtonText(), u"s");
}

// The recovery question's answers: Open opens, Delete deletes, and closing the box does
// neither, so that unsaved work is never deleted by Escape.
TEST(MessageBoxStatesTest, ClosingTheRecoveryQuestionNeitherOpensNorDeletes) {
  struct Case {
    const char* what;
    EDialogAnswer outcome;
    bool open, remove;
  };
  // The second button, Delete, answers daCancel, so a closed box needs a value of its own. Zero is
  // neither daOk nor daCancel and leaves both flags false; treating it as daCancel would delete
  // the files.
  const Case cases[] = {
      {"Open", daOk, true, false}, {"Delete", daCancel, false, true}, {"closed", EDialogAnswer(0), false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMainWindow window;
    // The answer has to be queued before the box is shown, because the call below consumes it.
    window.Script({"ShowRecoverFileMessage", c.outcome});
    CRecoverFileMessageBoxState state(LoadPresentersString(IDS_PRODUCT_NAME_DESKTOP),
                                      LoadPresentersString(IDS_RECOVER_FILES_DESKTOP_QUESTION),
                                      LoadPresentersString(IDS_OPEN_BUTTON), LoadPresentersString(IDS_DELETE_BUTTON));
    static_cast<ISaveUICallback&>(window).ShowRecoverFileMessage(state);
    EXPECT_EQ(state.GetOpen(), c.open);
    EXPECT_EQ(state.GetDelete(), c.remove);
    window.ExpectScriptDone();
  }
}

TEST(MessageBoxStatesTest, TheQuestionsTextsAreInTheTable) {
  EXPECT_EQ(LoadPresentersString(IDS_RECOVER_FILES_DESKTOP_QUESTION),
            u"Lumivane was not shut down properly, would you like to open the recovery file(s)?  \n\rIf you click "
            u"\"Delete\", the recovery file(s) will be deleted.");
  // The table keeps the %s placeholder unfilled; putting in the project's name is left to the user
  // of the text.
  EXPECT_EQ(LoadPresentersString(IDS_SAVE_PROJECT_QUESTION), u"Do you want to save changes to the project:\n'%s'?");
  EXPECT_EQ(LoadPresentersString(IDS_OPEN_BUTTON), u"&Open");
  EXPECT_EQ(LoadPresentersString(IDS_ERROR_CAPTION), u"Error");
  EXPECT_EQ(LoadPresentersString(IDS_UNTITLED), u"Untitled");
}

TEST(MessageBoxStatesTest, OpenDialogStateKeepsTheChosenPath) {
  FakeMainWindow window;
  // Answers are taken in the order they are queued: the first call gets the cancel, the second the
  // path.
  window.Script({"ShowTraditionalOpenDialog", 0, false});
  window.Script({"ShowTraditionalOpenDialog", 0, true, u"/home/a/Line 4.lvp"});
  CTraditionalOpenDialogState cancelled, chosen;
  ITraditionalOpenUICallback& open = window;
  EXPECT_FALSE(open.ShowOpenDialog(&cancelled));
  // A cancelled dialog writes no path, so the state keeps its empty one.
  EXPECT_EQ(cancelled.GetFilePath(), u"");
  EXPECT_TRUE(open.ShowOpenDialog(&chosen));
  EXPECT_EQ(chosen.GetFilePath(), u"/home/a/Line 4.lvp");
}

}  // namespace
}  // namespace presenters
