// The find and replace dialog and service, driven through a recording find sink.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/services/FindReplace.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/dialogs/FindReplaceDialogViewModel.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Finds `matches` times, then nothing; records every call.
class CRecordingFindSink final : public IFindReplaceEvents {
 public:
  // Mode 0 is supported whatever the flag says, the other modes only while `replaceable` is set.
  // Clearing the flag thus gives a sink that can find but not replace.
  bool SupportsService(const GUID& service, int mode) override {
    return service == servicehub::kFindReplaceServiceGuid && (mode == 0 || replaceable);
  }
  // Plays a view in which `selection` is selected. The address handed out as the context is what
  // later calls have to bring back, and FindNext and EndFind check that they do.
  void BeginFind(char16_t* selectionOut, int* scope, void** context) override {
    selection.copy(selectionOut, selection.size());
    *scope = reportedScope;
    *context = &contextToken;
    log.push_back("begin");
  }
  bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) override {
    EXPECT_EQ(context, &contextToken);
    searched.push_back(text);
    lastOptions = *info;
    // The count is compared before it is lowered. With matches at 1 the first call finds, the
    // second does not, and the count then stays below zero, so a later pass finds nothing either.
    return matches-- > 0;
  }
  // Each call replaces the match shown by the call before and moves on to the next one. With
  // matches at 3 the first call replaces nothing and shows a match, the second to fourth replace
  // one each, and the fourth finds no further match: four calls, three replacements.
  bool ReplaceNext(const char16_t*, const char16_t* replacement, const FINDREPLACEINFO* info, bool all,
                   void*) override {
    log.push_back(std::string(all ? "replace all " : "replace ") + platform::ToUtf8(replacement));
    lastOptions = *info;
    if (atMatch) ++replaced;  // the match shown is replaced, then the next one is shown
    atMatch = matches-- > 0;
    return atMatch;
  }
  int ReplacementsMade(void*) override { return replaced; }
  void EndFind(void* context) override { log.push_back(context == &contextToken ? "end" : "end without context"); }
  std::u16string selection;
  int reportedScope = fsDirection;
  bool replaceable = true;
  int matches = 0;
  bool atMatch = false;
  int replaced = 0;
  // Its address serves as the context; the value plays no part.
  int contextToken = 0;
  std::vector<std::string> log;
  std::vector<std::u16string> searched;
  FINDREPLACEINFO lastOptions{};
};

// Connects the service, its view model and the recording sink. A test prepares the sink, passes
// Run a script that acts as the user, and afterwards reads the sink's log and the message texts
// gathered in `shown`.
class FindReplaceTest : public VclTest {
 protected:
  void SetUp() override { service.SetDialogViewModel(&viewModel); }
  // Runs the dialog for the sink; the script sees the dialog after its first idle moment.
  void Run(int mode, std::function<void(TFindAndReplaceDialog&)> script) {
    // The expectation has to stand before ShowDialog, which does not return until the dialog is
    // closed.
    ExpectModal(u"FindAndReplaceDialog", [script](TCustomForm& form) {
      Application->DoIdle();
      script(static_cast<TFindAndReplaceDialog&>(form));
      // Closes the dialog after the script, also when a failed ASSERT has left the script early,
      // so that ShowDialog returns.
      form.SetModalResult(mrCancel);
    });
    service.ShowDialog(&sink, mode);
  }
  presenters::CTraditionalFindReplaceDialogViewModel viewModel;
  CServiceObject<CFindReplaceService> service;
  CRecordingFindSink sink;
  std::vector<std::u16string> shown;
};

}  // namespace

TEST_F(FindReplaceTest, ASelectedWordBecomesTheFindTextAndTheSearchIsRemembered) {
  sink.selection = u"Kaizen";
  Run(fmFind, [](TFindAndReplaceDialog& dialog) {
    EXPECT_EQ(dialog.ebFindWhat->Text(), u"Kaizen");
    EXPECT_TRUE(dialog.gbDirection->Visible());
    EXPECT_FALSE(dialog.ebReplaceWith->Visible());
    EXPECT_EQ(dialog.Caption(), u"Find");
    dialog.xbMatchCase->SetChecked(true);
    dialog.gbDirection->SetItemIndex(0);
  });
  // Opening and cancelling without a search still pairs BeginFind with EndFind, and the context
  // comes back intact.
  EXPECT_EQ(sink.log, (std::vector<std::string>{"begin", "end"}));
  // With nothing selected, the text and options expected in the second dialog can only come from
  // the search remembered by the first.
  sink.selection.clear();
  Run(fmFind, [](TFindAndReplaceDialog& dialog) {
    EXPECT_EQ(dialog.ebFindWhat->Text(), u"Kaizen");
    EXPECT_TRUE(dialog.xbMatchCase->Checked());
    EXPECT_EQ(dialog.gbDirection->ItemIndex(), 0);
  });
}

TEST_F(FindReplaceTest, ASelectionWithABlankLimitsTheSearchAndKeepsTheFindText) {
  sink.selection = u"waste walk";
  sink.reportedScope = fsSelection;
  Run(fmFind, [this](TFindAndReplaceDialog& dialog) {
    dialog.ebFindWhat->SetText(u"muda");
    Application->DoIdle();
    EXPECT_FALSE(dialog.gbDirection->Visible());
    // The answer is arranged before the click, because the message box opens and closes within it.
    lvtest::AnswerMessageBox(mrOk, shown);
    Click(*dialog.btnFindNext);
    EXPECT_EQ(sink.lastOptions.bInSelection, 1);
  });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], viewModel.GetSelectionNotFoundMessage());
}

TEST_F(FindReplaceTest, EndMessagesSayWhetherThePassFoundAnything) {
  // One match and three clicks: the first finds it, the second reaches the end of a pass that
  // found something, the third starts a new pass and finds nothing. The two messages differ for
  // that reason.
  sink.matches = 1;
  Run(fmFind, [this](TFindAndReplaceDialog& dialog) {
    dialog.ebFindWhat->SetText(u"muda");
    Application->DoIdle();
    Click(*dialog.btnFindNext);
    EXPECT_TRUE(shown.empty());
    lvtest::AnswerMessageBox(mrOk, shown);
    Click(*dialog.btnFindNext);
    lvtest::AnswerMessageBox(mrOk, shown);
    Click(*dialog.btnFindNext);  // a new pass that finds nothing
  });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], viewModel.GetDocumentSearchedMessage());
  EXPECT_EQ(shown[1], viewModel.GetDocumentNotFoundMessage());
  // One search for each click: the end of a pass does not start another search by itself.
  EXPECT_EQ(sink.searched.size(), 3u);
}

TEST_F(FindReplaceTest, SearchingForTheSelectedTextSearchesTheDocumentAndCountsItFound) {
  sink.selection = u"value stream";
  sink.reportedScope = fsSelection;
  Run(fmFind, [this](TFindAndReplaceDialog& dialog) {
    // The text equals the selection but for its case, and still counts as the selected text. The
    // search therefore leaves the selection for the document. The sink has no match to give, yet
    // the message is that of a successful pass, since the selection itself is an occurrence.
    dialog.ebFindWhat->SetText(u"VALUE STREAM");
    Application->DoIdle();
    lvtest::AnswerMessageBox(mrOk, shown);
    Click(*dialog.btnFindNext);
    EXPECT_EQ(sink.lastOptions.bInSelection, 0);
  });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], viewModel.GetDocumentSearchedMessage());
}

TEST_F(FindReplaceTest, ReplaceInFindModeSwitchesModesAndReplaceAllRunsToTheEnd) {
  sink.matches = 3;
  Run(fmFind, [this](TFindAndReplaceDialog& dialog) {
    dialog.ebFindWhat->SetText(u"muda");
    Application->DoIdle();
    ASSERT_TRUE(dialog.btnReplace->Enabled());
    // In find mode the first click on Replace just switches the dialog over; no search is started,
    // as the empty list below confirms.
    Click(*dialog.btnReplace);
    EXPECT_EQ(dialog.Mode(), fmReplace);
    EXPECT_EQ(dialog.Caption(), u"Replace");
    EXPECT_TRUE(dialog.ebReplaceWith->Visible());
    EXPECT_TRUE(sink.searched.empty());
    dialog.ebReplaceWith->SetText(u"waste");
    Application->DoIdle();
    lvtest::AnswerMessageBox(mrOk, shown);
    Click(*dialog.btnReplaceAll);
  });
  // Three calls report a match and the fourth reports the end, which stops the run. The message
  // takes its number from ReplacementsMade, which is 3 and not the number of calls.
  EXPECT_EQ(std::count(sink.log.begin(), sink.log.end(), "replace all waste"), 4);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], viewModel.GetDocumentSearchedMessage() + u"\n3 replacements were made.");
}

TEST(ReplacementsMadeMessage, CountsOneAndNone) {
  EXPECT_EQ(ReplacementsMadeMessage(0), u"No replacements were made.");
  EXPECT_EQ(ReplacementsMadeMessage(1), u"1 replacement was made.");
  EXPECT_EQ(ReplacementsMadeMessage(12), u"12 replacements were made.");
}

TEST_F(FindReplaceTest, ASinkWithoutReplaceLeavesTheReplaceControlsDisabled) {
  sink.replaceable = false;
  Run(fmReplace, [](TFindAndReplaceDialog& dialog) {
    dialog.ebFindWhat->SetText(u"muda");
    Application->DoIdle();
    // Find Next being enabled shows that the text is sufficient, so the replace buttons are
    // disabled on account of the sink and not of an empty field.
    EXPECT_TRUE(dialog.btnFindNext->Enabled());
    EXPECT_FALSE(dialog.btnReplace->Enabled());
    EXPECT_FALSE(dialog.btnReplaceAll->Enabled());
    EXPECT_FALSE(dialog.lblReplaceWith->Enabled());
  });
}
