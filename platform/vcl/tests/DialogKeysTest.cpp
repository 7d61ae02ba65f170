// The keys of a dialog: Enter and Escape on the default and cancel buttons, "&" mnemonics,
// arrows in a radio group, the tab order, and the exit check of the field being left
// before OK's click; then a custom-field dialog run modally as a user would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// A dialog in the shape of the custom field dialog: type, name, a minimum with its check
// box, two memos (one that takes Enter, one that does not), a radio group and the buttons.
class TFieldDialog : public TForm {
 public:
  explicit TFieldDialog(TComponent* owner) : TForm(owner) {
    SetName(u"FieldDialog");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 320, 420);
    auto make = [this](auto* control, std::u16string_view name, int top) {
      control->SetName(name);
      control->SetParent(this);
      control->SetTop(top);
      control->SetLeft(8);
      return control;
    };
    lblType = make(new TLabel(this), u"lblType", 8);
    lblType->SetCaption(u"&Type:");
    cbFieldType = make(new TComboBox(this), u"cbFieldType", 24);
    cbFieldType->SetStyle(csDropDownList);
    for (const char16_t* t : {u"Text", u"Integer", u"Decimal"}) cbFieldType->Items().Add(t);
    lblType->SetFocusControl(cbFieldType);
    lblName = make(new TLabel(this), u"lblName", 50);
    lblName->SetCaption(u"&Name:");
    ebDisplayName = make(new TEdit(this), u"ebDisplayName", 66);
    lblName->SetFocusControl(ebDisplayName);
    xbIntegerMin = make(new TCheckBox(this), u"xbIntegerMin", 94);
    xbIntegerMin->SetCaption(u"&Minimum:");
    ebIntegerMin = make(new TEdit(this), u"ebIntegerMin", 112);
    ebIntegerMin->SetEnabled(false);
    xbIntegerMin->OnClick = [this](TObject*) { ebIntegerMin->SetEnabled(xbIntegerMin->Checked()); };
    ebIntegerMin->OnKeyPress = [](TObject*, char16_t& key) {
      bool digit = key >= u'0' && key <= u'9';
      if (!digit && key != u'-' && key != u'\b') key = 0;
    };
    mmFormula = make(new TMemo(this), u"mmFormula", 140);
    mmFormula->SetWantReturns(false);
    mmFormula->SetHeight(40);
    mmRichEditDefault = make(new TMemo(this), u"mmRichEditDefault", 186);
    mmRichEditDefault->SetScrollBars(ssVertical);
    mmRichEditDefault->SetHeight(40);
    rgActivity = make(new TRadioGroup(this), u"rgActivity", 232);
    rgActivity->SetCaption(u"Activity Type");
    rgActivity->Items().Add(u" L&ean");
    rgActivity->Items().Add(u" &Process");
    rgActivity->SetItemIndex(1);
    btnInsert = make(new TButton(this), u"btnInsert", 340);
    btnInsert->SetCaption(u"&Insert");
    btnOk = make(new TButton(this), u"btnOk", 370);
    btnOk->SetCaption(u"OK");
    btnOk->SetDefault(true);
    btnOk->SetModalResult(mrOk);
    btnOk->SetLeft(150);
    btnCancel = make(new TButton(this), u"btnCancel", 370);
    btnCancel->SetCaption(u"Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->SetLeft(232);
    btnOk->OnClick = [this](TObject*) { log.push_back(u"OK"); };
    btnCancel->OnClick = [this](TObject*) { log.push_back(u"Cancel"); };
    btnInsert->OnClick = [this](TObject*) { log.push_back(u"Insert"); };
  }

  TLabel* lblType;
  TComboBox* cbFieldType;
  TLabel* lblName;
  TEdit* ebDisplayName;
  TCheckBox* xbIntegerMin;
  TEdit* ebIntegerMin;
  TMemo* mmFormula;
  TMemo* mmRichEditDefault;
  TRadioGroup* rgActivity;
  TButton* btnInsert;
  TButton* btnOk;
  TButton* btnCancel;
  std::vector<std::u16string> log;
};

class DialogKeys : public VclTest {
 protected:
  void SetUp() override {
    dialog = new TFieldDialog(Application);
    dialog->Show();
  }
  TFieldDialog* dialog = nullptr;
};

TEST_F(DialogKeys, EnterClicksTheDefaultButtonUnlessTheFocusTakesIt) {
  struct Case {
    const char* what;
    std::function<TWinControl*(TFieldDialog&)> focus;
    std::u16string clicked;  // "" when nothing clicks
  };
  const Case cases[] = {
      {"edit", [](TFieldDialog& d) { return d.ebDisplayName; }, u"OK"},
      {"check box", [](TFieldDialog& d) { return d.xbIntegerMin; }, u"OK"},
      {"memo without line breaks", [](TFieldDialog& d) { return d.mmFormula; }, u"OK"},
      {"memo with line breaks", [](TFieldDialog& d) { return d.mmRichEditDefault; }, u""},
      {"focused other button", [](TFieldDialog& d) { return d.btnCancel; }, u"Cancel"},
      {"focused button without a result", [](TFieldDialog& d) { return d.btnInsert; }, u"Insert"},
  };
  for (const Case& c : cases) {
    dialog->log.clear();
    dialog->SetModalResult(mrNone);
    c.focus(*dialog)->SetFocus();
    PressKey(VK_RETURN);
    std::vector<std::u16string> expected;
    if (!c.clicked.empty()) expected.push_back(c.clicked);
    EXPECT_EQ(dialog->log, expected) << c.what;
  }
  EXPECT_EQ(dialog->mmRichEditDefault->Text(), u"\r\n");
  EXPECT_EQ(dialog->mmFormula->Text(), u"");
  // The button without a modal result leaves the dialog open.
  EXPECT_EQ(dialog->ModalResult(), mrNone);
}

TEST_F(DialogKeys, EscapeClicksCancelFromAnyFieldAlsoAMultiLineOne) {
  for (TWinControl* c :
       std::initializer_list<TWinControl*>{dialog->ebDisplayName, dialog->mmRichEditDefault, dialog->btnOk}) {
    dialog->log.clear();
    dialog->SetModalResult(mrNone);
    c->SetFocus();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(dialog->log, std::vector<std::u16string>{u"Cancel"}) << lvtest::Utf8(c->Name());
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
  }
}

TEST_F(DialogKeys, AnOpenComboKeepsEnterAndEscape) {
  dialog->cbFieldType->SetFocus();
  PressKey(VK_F4);
  ASSERT_TRUE(dialog->cbFieldType->DroppedDown());
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(dialog->cbFieldType->DroppedDown());
  EXPECT_TRUE(dialog->log.empty());
}

TEST_F(DialogKeys, MnemonicsActOnButtonsCheckBoxesLabelsAndRadioButtons) {
  dialog->ebDisplayName->SetFocus();
  PressMnemonic(u'm');
  EXPECT_TRUE(dialog->xbIntegerMin->Checked());
  EXPECT_TRUE(dialog->xbIntegerMin->Focused());
  EXPECT_TRUE(dialog->ebIntegerMin->Enabled());  // the check box's click handler ran

  PressMnemonic(u'n');
  EXPECT_TRUE(dialog->ebDisplayName->Focused());  // the label focuses its control

  PressMnemonic(u't');
  EXPECT_TRUE(dialog->cbFieldType->Focused());

  PressMnemonic(u'e');
  EXPECT_EQ(dialog->rgActivity->ItemIndex(), 0);
  EXPECT_TRUE(dialog->rgActivity->Buttons(0)->Focused());

  PressMnemonic(u'i');
  EXPECT_EQ(dialog->log, std::vector<std::u16string>{u"Insert"});
  EXPECT_EQ(dialog->ModalResult(), mrNone);

  // On a button, which takes no characters, the letter alone is the mnemonic; in an edit
  // it is typed.
  dialog->btnCancel->SetFocus();
  PressKey('N');
  EXPECT_TRUE(dialog->ebDisplayName->Focused());
  PressKey('N');
  EXPECT_EQ(dialog->ebDisplayName->Text(), u"n");
}

TEST_F(DialogKeys, ArrowsMoveWithinTheRadioGroup) {
  int clicks = 0;
  dialog->rgActivity->OnClick = [&](TObject*) { ++clicks; };
  dialog->rgActivity->Buttons(1)->SetFocus();
  PressKey(VK_UP);
  EXPECT_EQ(dialog->rgActivity->ItemIndex(), 0);
  EXPECT_TRUE(dialog->rgActivity->Buttons(0)->Focused());
  PressKey(VK_DOWN);
  EXPECT_EQ(dialog->rgActivity->ItemIndex(), 1);
  PressKey(VK_DOWN);  // wraps round
  EXPECT_EQ(dialog->rgActivity->ItemIndex(), 0);
  EXPECT_EQ(clicks, 3);
  // Only the checked button of the group is a tab stop.
  EXPECT_TRUE(dialog->rgActivity->Buttons(0)->TabStop());
  EXPECT_FALSE(dialog->rgActivity->Buttons(1)->TabStop());
}

TEST_F(DialogKeys, TabFollowsTabOrderAndSkipsWhatCannotTakeTheFocus) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 200);
  TEdit a(&form), b(&form), c(&form);
  TButton d(&form);
  for (TWinControl* w : std::initializer_list<TWinControl*>{&a, &b, &c, &d}) w->SetParent(&form);
  a.SetName(u"a");
  b.SetName(u"b");
  c.SetName(u"c");
  d.SetName(u"d");
  c.SetTabOrder(0);
  b.SetTabStop(false);
  d.SetEnabled(false);
  form.Show();
  form.SetActiveControl(&c);
  std::vector<std::u16string> visited;
  for (int i = 0; i < 3; ++i) {
    PressKey(VK_TAB);
    visited.push_back(form.ActiveControl()->Name());
  }
  EXPECT_EQ(visited, (std::vector<std::u16string>{u"a", u"c", u"a"}));
  PressKey(VK_TAB, ssShift);
  EXPECT_EQ(form.ActiveControl(), &c);
}

TEST_F(DialogKeys, TheFieldsExitCheckRunsBeforeOksClickAndCanKeepTheDialogOpen) {
  std::vector<std::u16string> order;
  dialog->ebDisplayName->OnExit = [&](TObject*) {
    order.push_back(u"exit");
    if (dialog->ebDisplayName->Text().empty()) {
      // The validation convention: the field takes the focus back.
      dialog->ebDisplayName->SetFocus();
    }
  };
  dialog->btnOk->OnClick = [&](TObject*) {
    // OK handlers move the focus to OK first, so the exit check runs before saving.
    dialog->btnOk->SetFocus();
    if (!dialog->btnOk->Focused()) {
      dialog->SetModalResult(mrNone);
      order.push_back(u"refused");
      return;
    }
    order.push_back(u"saved");
  };
  // With the mouse: the focus moves to OK on the press, then OK clicks.
  dialog->ebDisplayName->SetFocus();
  TypeText(*dialog->ebDisplayName, u"Cost");
  Click(*dialog->btnOk);
  EXPECT_EQ(order, (std::vector<std::u16string>{u"exit", u"saved"}));
  EXPECT_EQ(dialog->ModalResult(), mrOk);

  // With the mouse on an empty name: the exit check takes the focus back, so OK, which
  // could not keep the focus, does not click.
  order.clear();
  dialog->SetModalResult(mrNone);
  dialog->ebDisplayName->SetText(u"");
  dialog->ebDisplayName->SetFocus();
  Click(*dialog->btnOk);
  EXPECT_EQ(order, std::vector<std::u16string>{u"exit"});
  EXPECT_EQ(dialog->ModalResult(), mrNone);
  EXPECT_TRUE(dialog->ebDisplayName->Focused());

  // With Enter: the click handler's SetFocus runs the exit check, which refuses.
  order.clear();
  dialog->SetModalResult(mrNone);
  dialog->ebDisplayName->SetText(u"");
  dialog->ebDisplayName->SetFocus();
  PressKey(VK_RETURN);
  EXPECT_EQ(order, (std::vector<std::u16string>{u"exit", u"refused"}));
  EXPECT_EQ(dialog->ModalResult(), mrNone);
  EXPECT_TRUE(dialog->ebDisplayName->Focused());
}

TEST_F(DialogKeys, KeyPressFiltersSwallowKeys) {
  Check(*dialog->xbIntegerMin);
  TypeText(*dialog->ebIntegerMin, u"-1a2.5");
  EXPECT_EQ(dialog->ebIntegerMin->Text(), u"-125");
  EXPECT_TRUE(dialog->ebIntegerMin->Modified());
}

class FieldDialogRun : public VclTest {};

TEST_F(FieldDialogRun, AUserFillsTheDialogAndClosesItWithOk) {
  auto* dialog = New<TFieldDialog>(Application);
  int typeChanges = 0;
  dialog->cbFieldType->OnChange = [&](TObject*) { ++typeChanges; };
  dialog->cbFieldType->SetItemIndex(0);  // in code: no change event, the handler is run by hand
  EXPECT_EQ(typeChanges, 0);
  ExpectModal(u"TFieldDialog", [&](TCustomForm& form) {
    auto& d = static_cast<TFieldDialog&>(form);
    Choose(Find<TComboBox>(form, u"cbFieldType"), u"Integer");
    TypeText(Find<TEdit>(form, u"ebDisplayName"), u"Cycle time");
    Check(Find<TCheckBox>(form, u"xbIntegerMin"));
    TypeText(*d.ebIntegerMin, u"10");
    Click(Find<TButton>(form, u"btnOk"));
  });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(typeChanges, 1);
  EXPECT_EQ(dialog->cbFieldType->Text(), u"Integer");
  EXPECT_EQ(dialog->ebDisplayName->Text(), u"Cycle time");
  EXPECT_EQ(dialog->ebIntegerMin->Text(), u"10");
  EXPECT_EQ(dialog->log, std::vector<std::u16string>{u"OK"});
}

TEST_F(FieldDialogRun, EscapeInTheMemoCancels) {
  auto* dialog = New<TFieldDialog>(Application);
  ExpectModal(u"TFieldDialog", [&](TCustomForm& form) {
    TypeText(Find<TMemo>(form, u"mmRichEditDefault"), u"line");
    PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

}  // namespace
