// The message dialog: named controls, the row order of its buttons, the default and
// Escape rules, Help, and a run through the modal driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Message forms are built here from sets of button kinds and inspected through their named
// components. Row turns a form into its visible button order, and Find then reaches each button by
// the name Row gave. The last test runs a form modally: its script is registered with ExpectModal
// first, and ShowModal then plays it and returns the answer.
class MessageDialog : public VclTest {};

// The names of the buttons left to right.
std::vector<std::u16string> Row(TMessageForm& form) {
  std::vector<TButton*> buttons;
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(form.Components(i))) buttons.push_back(b);
  // Component order need not match what the user sees, so the position on the form decides.
  std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->Left() < b->Left(); });
  std::vector<std::u16string> names;
  for (TButton* b : buttons) names.push_back(b->Name());
  return names;
}

}  // namespace

TEST_F(MessageDialog, ButtonsRunInTheLibrarysOrderWithTheirDefaultAndEscape) {
  struct Case {
    TMsgDlgButtons set;
    std::vector<std::u16string> row;
    std::u16string defaultButton, cancelButton;
  };
  // The sets are written out of row order on purpose, so a form that merely kept the given order
  // would fail. Escape goes to Cancel if present, otherwise to No, and in the OK, Retry, Help set
  // to OK, which is then both default and Escape button.
  const Case cases[] = {
      {MsgDlgSet({mbCancel, mbOK}), {u"OK", u"Cancel"}, u"OK", u"Cancel"},
      {MsgDlgSet({mbCancel, mbNo, mbYes}), {u"Yes", u"No", u"Cancel"}, u"Yes", u"Cancel"},
      {MsgDlgSet({mbNoToAll, mbNo, mbYesToAll, mbYes}), {u"Yes", u"No", u"NoToAll", u"YesToAll"}, u"Yes", u"No"},
      {MsgDlgSet({mbHelp, mbRetry, mbOK}), {u"OK", u"Retry", u"Help"}, u"OK", u"OK"},
      {MsgDlgSet({mbAll, mbIgnore, mbAbort}), {u"Abort", u"Ignore", u"All"}, u"", u""},
  };
  for (const Case& c : cases) {
    auto form = CreateMessageDialog(u"Text", mtConfirmation, c.set);
    EXPECT_EQ(form->ClassName(), u"TMessageForm");
    EXPECT_EQ(Row(*form), c.row);
    for (const std::u16string& name : c.row) {
      auto& button = Find<TButton>(*form, name);
      // Each button is compared, not just the expected one, so a second default button fails as
      // well.
      EXPECT_EQ(button.Default(), name == c.defaultButton) << lvtest::Utf8(name);
      EXPECT_EQ(button.Cancel(), name == c.cancelButton) << lvtest::Utf8(name);
      EXPECT_LE(button.Left() + button.Width(), form->ClientWidth());
    }
  }
}

TEST_F(MessageDialog, EachButtonAnswersTheResultOfItsKind) {
  // All eleven, in row order.
  auto form = CreateMessageDialog(u"Text", mtInformation, 0x7FF);
  std::vector<TModalResult> results;
  for (const std::u16string& name : Row(*form)) results.push_back(Find<TButton>(*form, name).ModalResult());
  // Results were collected in row order, so this checks order and answers together. Help comes
  // last with mrNone because it must not end the dialog.
  EXPECT_EQ(results, (std::vector<TModalResult>{mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll,
                                                mrNoToAll, mrYesToAll, mrNone}));
}

TEST_F(MessageDialog, TheMessageLabelWrapsAtItsWidthAboveTheButtons) {
  auto form =
      CreateMessageDialog(std::u16string(400, u'x') + u" " + std::u16string(60, u'y'), mtError, MsgDlgSet({mbOK}));
  auto& label = Find<TLabel>(*form, u"Message");
  EXPECT_LE(label.Width(), TMessageForm::kMessageTextWidth);
  // More than one text line high means the message really wrapped instead of being cut at the
  // width limit.
  EXPECT_GT(label.Height(), label.Canvas().TextHeight(u"x"));
  EXPECT_GT(Find<TButton>(*form, u"OK").Top(), label.Top() + label.Height());
  EXPECT_EQ(form->DialogType(), mtError);
  EXPECT_EQ(form->Caption(), u"Error");
}

TEST_F(MessageDialog, ShownModallyEscapeAndHelpAnswerAsTheRulesSay) {
  std::vector<int> helped;
  // The handler receives the help context as data; clearing callHelp and returning true marks the
  // request as handled here.
  Application->OnHelp = [&](WORD, std::intptr_t data, bool& callHelp) {
    helped.push_back(static_cast<int>(data));
    callHelp = false;
    return true;
  };
  auto form = CreateMessageDialog(u"Save?", mtConfirmation, MsgDlgSet({mbYes, mbNo, mbHelp}));
  form->SetHelpContext(4711);
  ExpectModal(u"TMessageForm", [](TCustomForm& shown) {
    Click(Find<TButton>(shown, u"Help"));
    // Help has been clicked but the form has no result yet, so the dialog is still running when
    // Escape arrives.
    EXPECT_EQ(shown.ModalResult(), mrNone);
    PressKey(VK_ESCAPE);
  });
  // The set has no Cancel, so Escape answers No.
  EXPECT_EQ(form->ShowModal(), mrNo);
  EXPECT_EQ(helped, std::vector<int>{4711});
}
