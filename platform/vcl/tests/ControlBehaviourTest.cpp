// The standard controls' properties and the event sequences of a user's actions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/base/CalendarMath.h"
#include "platform/gfx/Surface.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

class Controls : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 500, 400);
    form->Show();
  }
  template <class T>
  T* Make(std::u16string_view name = {}) {
    T* c = new T(form);
    if (!name.empty()) c->SetName(name);
    c->SetParent(form);
    return c;
  }
  // Appends the event's name to the log.
  TNotifyEvent Logs(std::u16string name) {
    return [this, name](TObject*) { log.push_back(name); };
  }
  TForm* form = nullptr;
  std::vector<std::u16string> log;
};

using Log = std::vector<std::u16string>;

TEST_F(Controls, EditTypingHonoursMaxLengthReadOnlyAndTheSelection) {
  auto* edit = Make<TEdit>(u"ebName");
  edit->OnChange = Logs(u"change");
  edit->SetMaxLength(5);
  TypeText(*edit, u"abcdefg");
  EXPECT_EQ(edit->Text(), u"abcde");
  EXPECT_EQ(log.size(), 5u);
  EXPECT_TRUE(edit->Modified());

  edit->SetSelStart(1);
  edit->SetSelLength(3);
  EXPECT_EQ(edit->SelText(), u"bcd");
  edit->SetSelText(u"X");
  EXPECT_EQ(edit->Text(), u"aXe");
  EXPECT_EQ(edit->SelStart(), 2);
  PressKey(VK_BACK);
  EXPECT_EQ(edit->Text(), u"ae");
  PressKey(VK_HOME);
  PressKey(VK_DELETE);
  EXPECT_EQ(edit->Text(), u"e");

  // Text set in code is not cut by MaxLength and counts as unmodified.
  edit->SetText(u"0123456789");
  EXPECT_EQ(edit->Text(), u"0123456789");
  EXPECT_FALSE(edit->Modified());
  edit->SelectAll();
  EXPECT_EQ(edit->SelLength(), 10);

  edit->SetReadOnly(true);
  log.clear();
  TypeText(*edit, u"zz");
  EXPECT_EQ(edit->Text(), u"0123456789");
  EXPECT_TRUE(log.empty());

  auto* password = Make<TEdit>(u"ebPassword");
  password->SetPasswordChar(u'*');
  TypeText(*password, u"secret");
  EXPECT_EQ(password->Text(), u"secret");
  EXPECT_EQ(password->Height(), 21);
}

// The edit's own keys: Ctrl+A selects the text, the clipboard keys copy, cut and paste it
// (a single-line edit takes the first line; a read-only one changes nothing).
TEST_F(Controls, EditTakesSelectAllAndTheClipboardKeys) {
  TMemoryClipboardStore store;
  IClipboardStore* previous = SetClipboardStore(&store);
  auto* edit = Make<TEdit>(u"ebName");
  edit->SetFocus();
  TypeText(*edit, u"Ann Lee");
  PhysicalKey(*edit, u'A', ssCtrl);
  EXPECT_EQ(edit->SelText(), u"Ann Lee");
  PhysicalKey(*edit, u'C', ssCtrl);
  EXPECT_EQ(Clipboard().AsText(), u"Ann Lee");
  PhysicalKey(*edit, u'X', ssCtrl);
  EXPECT_EQ(edit->Text(), u"");
  Clipboard().SetAsText(u"Bo\r\nSecond line");
  PhysicalKey(*edit, u'V', ssCtrl);
  EXPECT_EQ(edit->Text(), u"Bo");
  PhysicalKey(*edit, VK_INSERT, ssShift);
  EXPECT_EQ(edit->Text(), u"BoBo");
  edit->SetReadOnly(true);
  PhysicalKey(*edit, u'A', ssCtrl);
  PhysicalKey(*edit, u'X', ssCtrl);
  PhysicalKey(*edit, u'V', ssCtrl);
  EXPECT_EQ(edit->Text(), u"BoBo");
  EXPECT_EQ(Clipboard().AsText(), u"Bo\r\nSecond line") << "nothing was cut from a read-only edit";
  SetClipboardStore(previous);
}

// Every edit control pastes with Shift+Insert and copies with Ctrl+Insert, and text
// selected there with the keys becomes the primary selection (what a middle click pastes
// in other programs) while the clipboard keeps its text; a password is never offered.
TEST_F(Controls, EditControlsTakeTheInsertKeysAndOfferTheirSelection) {
  TMemoryClipboardStore clipboard, selection;
  IClipboardStore* previousClipboard = SetClipboardStore(&clipboard);
  IClipboardStore* previousSelection = SetPrimarySelectionStore(&selection);
  struct Case {
    const char* what;
    std::function<TCustomEdit*()> make;
    std::function<std::u16string(TCustomEdit&)> text;
  };
  auto plain = [](TCustomEdit& e) { return e.Text(); };
  const Case cases[] = {
      {"edit", [this] { return Make<TEdit>(); }, plain},
      {"memo", [this] { return Make<TMemo>(); }, plain},
      {"rich edit", [this] { return Make<TRichEdit>(); },
       [](TCustomEdit& e) { return static_cast<TRichEdit&>(e).Lines().Text(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCustomEdit* edit = c.make();
    edit->SetBounds(10, 10, 200, 60);
    edit->SetFocus();
    Clipboard().SetAsText(u"Ann");
    PrimarySelection().SetAsText(u"before");
    PhysicalKey(*edit, VK_INSERT, ssShift);
    TypeText(*edit, u" Lee");
    EXPECT_EQ(c.text(*edit).substr(0, 7), u"Ann Lee");
    EXPECT_EQ(PrimarySelection().AsText(), u"before") << "typing offers nothing";
    PhysicalKey(*edit, VK_LEFT, ssShift);
    PhysicalKey(*edit, VK_LEFT, ssShift);
    PhysicalKey(*edit, VK_LEFT, ssShift);
    EXPECT_EQ(PrimarySelection().AsText(), u"Lee");
    EXPECT_EQ(Clipboard().AsText(), u"Ann");
    PhysicalKey(*edit, VK_INSERT, ssCtrl);
    EXPECT_EQ(Clipboard().AsText(), u"Lee");
    delete edit;
  }
  auto* password = Make<TEdit>();
  password->SetPasswordChar(u'*');
  password->SetFocus();
  TypeText(*password, u"secret");
  PhysicalKey(*password, u'A', ssCtrl);
  EXPECT_EQ(PrimarySelection().AsText(), u"Lee") << "a password is not offered";
  SetPrimarySelectionStore(previousSelection);
  SetClipboardStore(previousClipboard);
}

// A middle click on an edit pastes the primary selection where it fell, as a paste does
// (OnChange hears): a one-line edit its first line, a memo and a rich edit all of it; a
// read-only one takes nothing.
TEST_F(Controls, AMiddleClickOnAnEditPastesThePrimarySelectionAtTheClick) {
  TMemoryClipboardStore selection;
  IClipboardStore* previous = SetPrimarySelectionStore(&selection);
  PrimarySelection().SetAsText(u"Dana \r\nsecond line");
  // A middle button pressed and let go where it was pressed.
  auto middleClick = [](TCustomEdit& edit, int x) {
    PhysicalDrag(edit, {x, edit.Height() / 2}, {x, edit.Height() / 2}, 1, TMouseButton::mbMiddle);
  };
  struct Case {
    const char* what;
    std::function<TCustomEdit*()> make;
    bool readOnly;
    int x;  // from the left, or from the right when negative
    const char16_t* after;
  };
  const Case cases[] = {
      {"at the start", [this] { return Make<TEdit>(); }, false, 1, u"Dana Ann Lee"},
      {"past the end", [this] { return Make<TEdit>(); }, false, -4, u"Ann LeeDana "},
      {"read-only", [this] { return Make<TEdit>(); }, true, 1, u"Ann Lee"},
      {"memo", [this] { return Make<TMemo>(); }, false, 1, u"Dana \r\nsecond lineAnn Lee"},
      {"read-only memo", [this] { return Make<TMemo>(); }, true, 1, u"Ann Lee"},
      {"rich edit", [this] { return Make<TRichEdit>(); }, false, 1, u"Dana \r\nsecond lineAnn Lee"},
      {"read-only rich edit", [this] { return Make<TRichEdit>(); }, true, 1, u"Ann Lee"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCustomEdit* edit = c.make();
    edit->SetBounds(10, 10, 200, 24);
    edit->SetText(u"Ann Lee");
    edit->SetReadOnly(c.readOnly);
    int changes = 0;
    edit->OnChange = [&changes](TObject*) { ++changes; };
    middleClick(*edit, c.x >= 0 ? c.x : edit->Width() + c.x);
    EXPECT_EQ(edit->Text(), c.after);
    EXPECT_EQ(changes, c.after == std::u16string_view(u"Ann Lee") ? 0 : 1);
    delete edit;
  }
  SetPrimarySelectionStore(previous);
}

// A middle click in a very long one-line edit finds its place from one layout of the line,
// not by measuring beginnings of it one after another.
TEST_F(Controls, AMiddleClickInALongEditLaysTheLineOutOnce) {
  TMemoryClipboardStore selection;
  IClipboardStore* previous = SetPrimarySelectionStore(&selection);
  PrimarySelection().SetAsText(u"|");
  TEdit* edit = Make<TEdit>();
  edit->SetBounds(10, 10, 300, 24);
  std::u16string text;
  while (text.size() < 100000) text += u"Ann Lee, Dana ";
  edit->SetText(text);
  TCanvas c;
  c.Font().Assign(edit->Font());
  const int x = 2 + c.TextWidth(u"Ann Lee");  // the border, then the boundary after "Ann Lee"
  const size_t before = gfx::LaidOutTexts();
  PhysicalDrag(*edit, {x, 12}, {x, 12}, 1, TMouseButton::mbMiddle);
  const size_t laidOut = gfx::LaidOutTexts() - before;
  EXPECT_EQ(edit->Text().substr(0, 12), u"Ann Lee|, Da");
  EXPECT_EQ(laidOut, 1u) << "texts measured for one click";
  delete edit;
  SetPrimarySelectionStore(previous);
}

// At every point of a short line the click puts the caret at the nearest place where a
// caret may stand, by the widths the edit draws its caret at: never inside a surrogate
// pair, a letter with its accent, a flag or a joined emoji.
TEST_F(Controls, AMiddleClickPutsTheCaretAtTheNearestWholeCharacter) {
  TMemoryClipboardStore selection;  // empty: the click only moves the caret
  IClipboardStore* previous = SetPrimarySelectionStore(&selection);
  struct Case {
    const char16_t* text;
    std::vector<int> stops;
  };
  const Case cases[] = {
      {u"WiW il", {0, 1, 2, 3, 4, 5, 6}},
      {u"e\u0301a\u0301", {0, 2, 4}},
      {u"a\U0001F600b", {0, 1, 3, 4}},
      {u"\U0001F1EB\U0001F1F7x", {0, 4, 5}},
      {u"\U0001F469\u200D\U0001F4BBz", {0, 5, 6}},
      {u"\u05E9\u05DC\u05D5\u05DD", {0, 1, 2, 3, 4}},
  };
  TEdit* edit = Make<TEdit>();
  edit->SetBounds(10, 10, 300, 24);
  TCanvas c;
  c.Font().Assign(edit->Font());
  for (const Case& k : cases) {
    const std::u16string text = k.text;
    SCOPED_TRACE(testing::Message() << "case " << (&k - cases));
    edit->SetText(text);
    const int width = c.TextWidth(text);
    for (int x = 0; x <= width + 3; ++x) {
      int expected = 0, nearest = 1 << 20;
      for (int stop : k.stops) {
        const int distance = std::abs(x - c.TextWidth(text.substr(0, stop)));
        if (distance < nearest) expected = stop, nearest = distance;
      }
      edit->SetSelStart(0);
      PhysicalDrag(*edit, {3 + x, 12}, {3 + x, 12}, 1, TMouseButton::mbMiddle);
      ASSERT_EQ(edit->SelStart(), expected) << "at " << x;
    }
  }
  delete edit;
  SetPrimarySelectionStore(previous);
}

// In a memo the click picks the line it fell on and the place in that line: the start of
// a line, past a line's end, and below the last line (its end).
TEST_F(Controls, AMiddleClickOnAMemoPastesAtTheLineAndPlaceOfTheClick) {
  TMemoryClipboardStore selection;
  IClipboardStore* previous = SetPrimarySelectionStore(&selection);
  PrimarySelection().SetAsText(u"Dana \r\nBo");
  struct Case {
    const char* what;
    int line;  // the shown line pressed on
    int x;     // from the left, or from the right when negative
    const char16_t* after;
  };
  const Case cases[] = {
      {"a line's start", 1, 3, u"Ann Lee\r\nDana \r\nBoCy Ek\r\nDi"},
      {"past a line's end", 0, -10, u"Ann LeeDana \r\nBo\r\nCy Ek\r\nDi"},
      {"below the last line", 5, -10, u"Ann Lee\r\nCy Ek\r\nDiDana \r\nBo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* memo = Make<TMemo>();
    memo->SetBounds(10, 10, 200, 120);
    memo->SetText(u"Ann Lee\r\nCy Ek\r\nDi");
    TCanvas measure;
    measure.Font().Assign(memo->Font());
    const int y = memo->ClientRect().Top + 1 + c.line * measure.TextHeight(u"Wg") + 3;
    const int x = c.x >= 0 ? c.x : memo->Width() + c.x;
    PhysicalDrag(*memo, {x, y}, {x, y}, 1, TMouseButton::mbMiddle);
    EXPECT_EQ(memo->Text(), c.after);
    EXPECT_TRUE(memo->Modified());
    delete memo;
  }
  SetPrimarySelectionStore(previous);
}

TEST_F(Controls, MemoLinesFollowTheTextAndTheTextTheLines) {
  auto* memo = Make<TMemo>(u"mmComments");
  memo->SetText(u"one\r\ntwo\nthree");
  ASSERT_EQ(memo->Lines().Count(), 3);
  EXPECT_EQ(memo->Lines().Strings(2), u"three");
  memo->Lines().Add(u"four");
  EXPECT_EQ(memo->Text(), u"one\r\ntwo\r\nthree\r\nfour");
  memo->Lines().Clear();
  EXPECT_EQ(memo->Text(), u"");
  TypeText(*memo, u"a");
  PressKey(VK_RETURN);
  TypeText(*memo, u"b");
  EXPECT_EQ(memo->Lines().Count(), 2);
  EXPECT_EQ(memo->Lines().Strings(1), u"b");
  // Without WantReturns Enter types nothing, even on a form without a default button.
  memo->SetWantReturns(false);
  PressKey(VK_RETURN);
  EXPECT_EQ(memo->Lines().Count(), 2);
  memo->SetWantReturns(true);
  // Tab moves on unless the memo takes tabs.
  Make<TEdit>(u"ebNext");
  PressKey(VK_TAB);
  EXPECT_FALSE(memo->Focused());
  memo->SetWantTabs(true);
  memo->SetFocus();
  PressKey(VK_TAB);
  EXPECT_TRUE(memo->Focused());
}

TEST_F(Controls, ComboUserChoiceFiresClickSelectAndTheDropDownPair) {
  auto* combo = Make<TComboBox>(u"cbStatus");
  combo->SetStyle(csDropDownList);
  for (const char16_t* s : {u"Critical", u"Potential", u"Eliminated"}) combo->Items().Add(s);
  combo->OnDropDown = Logs(u"dropdown");
  combo->OnClick = Logs(u"click");
  combo->OnChange = Logs(u"change");
  combo->OnCloseUp = Logs(u"closeup");
  Choose(*combo, u"Eliminated");
  EXPECT_EQ(log, (Log{u"dropdown", u"click", u"change", u"closeup"}));
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), u"Eliminated");

  // With OnSelect, OnSelect takes OnChange's place.
  log.clear();
  combo->OnSelect = Logs(u"select");
  PressKey(VK_UP);
  EXPECT_EQ(log, (Log{u"click", u"select"}));
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_THROW(Choose(*combo, u"Unknown"), FindError);

  // Objects ride with the items; sorting keeps them together.
  TObject tag;
  combo->Items().AddObject(u"Alpha", &tag);
  combo->SetSorted(true);
  EXPECT_EQ(combo->Items().Strings(0), u"Alpha");
  EXPECT_EQ(combo->Items().Objects(0), &tag);

  // Heights are the system's: 21 with Tahoma 8, item height + 6 when owner-drawn.
  EXPECT_EQ(combo->Height(), 21);
  combo->SetHeight(40);
  EXPECT_EQ(combo->Height(), 21);
  combo->SetStyle(csOwnerDrawFixed);
  combo->SetItemHeight(17);
  EXPECT_EQ(combo->Height(), 23);
  EXPECT_EQ(combo->DropDownCount(), 8);
}

TEST_F(Controls, EditableComboTypingFiresChange) {
  auto* combo = Make<TComboBox>(u"cbFilter");
  combo->Items().Add(u"Open");
  combo->OnChange = Logs(u"change");
  TypeText(*combo, u"Op");
  EXPECT_EQ(combo->Text(), u"Op");
  EXPECT_EQ(combo->ItemIndex(), -1);
  TypeText(*combo, u"en");
  EXPECT_EQ(combo->ItemIndex(), 0);
  EXPECT_EQ(log.size(), 4u);
}

// A combo of the kind the style pickers derive: their own item height and look, set when
// the window is made, and their own Click and Select.
class TStylePicker : public TCustomComboBox {
 public:
  explicit TStylePicker(TComponent* owner) : TCustomComboBox(owner) { SetStyle(csOwnerDrawFixed); }
  void CreateWnd() override {
    TCustomComboBox::CreateWnd();
    ++created;
    SetItemHeight(17);
  }
  void Click() override {
    calls.push_back(u"Click");
    TCustomComboBox::Click();
  }
  void Select() override {
    calls.push_back(u"Select");
    TCustomComboBox::Select();
  }
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override {
    drawn.push_back(Index);
    Canvas().FillRect(Rect);
  }
  int created = 0;
  std::vector<std::u16string> calls;
  std::vector<int> drawn;
};

TEST_F(Controls, DerivedCombosOverrideCreateWndClickSelectAndDrawItem) {
  auto* picker = new TStylePicker(form);
  EXPECT_EQ(picker->created, 0);
  picker->SetParent(form);
  EXPECT_EQ(picker->created, 1);
  EXPECT_EQ(picker->Height(), 23);
  for (const char16_t* s : {u"Solid", u"Dash", u"Dot"}) picker->Items().Add(s);
  Choose(*picker, u"Dash");
  EXPECT_EQ(picker->calls, (Log{u"Click", u"Select"}));
  picker->SetParent(nullptr);
  picker->SetParent(form);
  EXPECT_EQ(picker->created, 1);
}

TEST_F(Controls, ListBoxesSelectAndCheckListsCheck) {
  auto* list = Make<TListBox>(u"lbItems");
  for (const char16_t* s : {u"a", u"b", u"c", u"d"}) list->Items().Add(s);
  list->OnClick = Logs(u"click");
  Click(*list);  // the middle of 97 units: item (48 - 2) / 13 = 3; the press clicks, not the release
  EXPECT_EQ(list->ItemIndex(), 3);
  PressKey(VK_UP);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(log.size(), 2u);
  list->SetMultiSelect(true);
  list->SetSelected(0, true);
  list->SetSelected(2, true);
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_TRUE(list->Selected(2));
  EXPECT_THROW(list->Selected(9), EListError);

  auto* checks = Make<TCheckListBox>(u"lbPrintWhat");
  for (const char16_t* s : {u"Map", u"Data"}) checks->Items().Add(s);
  checks->OnClickCheck = Logs(u"clickcheck");
  CheckItem(*checks, 1);
  EXPECT_TRUE(checks->Checked(1));
  checks->SetItemIndex(1);
  PressKey(VK_SPACE);
  EXPECT_FALSE(checks->Checked(1));
  EXPECT_EQ(std::count(log.begin(), log.end(), u"clickcheck"), 2);
  checks->SetItemEnabled(0, false);
  CheckItem(*checks, 0);
  EXPECT_FALSE(checks->Checked(0));
}

TEST_F(Controls, CheckBoxesToggleThroughGrayedAndRadioButtonsStayOnePerParent) {
  auto* box = Make<TCheckBox>(u"xbMin");
  box->OnClick = Logs(u"click");
  box->SetAllowGrayed(true);
  Click(*box);
  Click(*box);
  EXPECT_EQ(box->State(), cbGrayed);
  Click(*box);
  EXPECT_EQ(box->State(), cbUnchecked);
  EXPECT_EQ(log.size(), 3u);
  // Calling Click in code only fires OnClick.
  box->Click();
  EXPECT_EQ(box->State(), cbUnchecked);

  auto* panel = Make<TPanel>(u"pnlRadios");
  TRadioButton a(form), b(form), c(form);
  a.SetParent(form);
  b.SetParent(form);
  c.SetParent(panel);
  a.SetChecked(true);
  c.SetChecked(true);
  Check(b);
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(c.Checked());  // another parent, another group
  EXPECT_THROW(Check(b, false), FindError);
}

// Dialogs set check boxes and radio buttons silently by taking their click handler off
// and putting it back; checking in code otherwise runs it (and so enables the edit it
// governs).
TEST_F(Controls, CheckingInCodeRunsTheClickHandlerUnlessItIsTakenOff) {
  auto* box = Make<TCheckBox>(u"xbIntegerMax");
  auto* edit = Make<TEdit>(u"ebIntegerMax");
  edit->SetEnabled(false);
  box->OnClick = [&](TObject*) { edit->SetEnabled(box->Checked()); };
  box->SetChecked(true);
  EXPECT_TRUE(edit->Enabled());
  TNotifyEvent handler = box->OnClick;
  box->OnClick = {};
  box->SetChecked(false);
  box->OnClick = handler;
  EXPECT_TRUE(edit->Enabled());

  TRadioButton a(form), b(form);
  a.SetParent(form);
  b.SetParent(form);
  int clicks = 0;
  a.OnClick = b.OnClick = [&](TObject*) { ++clicks; };
  TNotifyEvent saved = b.OnClick;
  b.OnClick = {};
  b.SetChecked(true);
  b.OnClick = saved;
  EXPECT_EQ(clicks, 0);
  a.SetChecked(true);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b.Checked());
}

TEST_F(Controls, SpinEditsStepAndKeepTheirRange) {
  auto* spin = Make<TSpinEdit>(u"seNumberCopies");
  spin->SetMin(1);
  spin->SetMax(10);
  spin->SetIncrement(4);
  EXPECT_EQ(spin->Value(), 1);
  spin->OnChange = Logs(u"change");
  Spin(*spin, 5);
  EXPECT_EQ(spin->Value(), 10);
  EXPECT_EQ(log.size(), 3u);  // 5, 9, 10, then no change
  spin->SetValue(99);
  EXPECT_EQ(spin->Value(), 10);
  PressKey(VK_DOWN);
  EXPECT_EQ(spin->Value(), 6);
  spin->SelectAll();
  TypeText(*spin, u"x7.");
  EXPECT_EQ(spin->Text(), u"7");  // no decimals: the separator is swallowed too
  // Typing the same digit over the selection still moves the caret past it.
  spin->SelectAll();
  TypeText(*spin, u"71");
  EXPECT_EQ(spin->Text(), u"71");
  Make<TEdit>(u"ebNext");
  PressKey(VK_TAB);  // leaving puts an out-of-range value right
  EXPECT_EQ(spin->Text(), u"10");

  // With decimals: margins of 0.01 to 100 in steps of 0.1.
  auto* margin = Make<TSpinEdit>(u"seLeft");
  margin->SetPrecision(2);
  margin->SetMin(0.01);
  margin->SetMax(100);
  margin->SetIncrement(0.1);
  margin->SetValue(1);
  EXPECT_EQ(margin->Text(), u"1.00");
  Spin(*margin, 3);
  EXPECT_EQ(margin->Text(), u"1.30");
  EXPECT_NEAR(margin->Value(), 1.3, 1e-9);
  margin->SelectAll();
  TypeText(*margin, u"2.5");
  EXPECT_NEAR(margin->Value(), 2.5, 1e-9);
  Spin(*margin, -30);
  EXPECT_NEAR(margin->Value(), 0.01, 1e-9);
}

TEST_F(Controls, ASpinEditSuffixIsShownAfterTheNumberAndIgnoredOnReading) {
  auto* width = Make<TSpinEdit>(u"seWidth");
  width->SetPrecision(2);
  width->SetMax(22);
  width->SetIncrement(0.25);
  width->SetValue(1.5);
  const std::u16string sep = width->FormatValue(0.5).substr(1, 1);  // the user's separator
  struct Case {
    const char16_t* suffix;
    double value;
  } cases[] = {{u" in", 1.5}, {u" cm", 3.81}, {u" mm", 38.1}, {u" tw", 2160}, {u"", 2}};
  for (const Case& c : cases) {
    width->SetSuffix(c.suffix);
    width->SetValue(c.value);
    EXPECT_EQ(width->Text(), width->FormatValue(std::min(c.value, 22.0)) + c.suffix);
    EXPECT_NEAR(width->Value(), std::min(c.value, 22.0), 1e-9) << lvtest::Utf8(c.suffix);
  }
  width->SetSuffix(u" cm");
  EXPECT_EQ(width->Text(), u"2" + sep + u"00 cm") << "a new suffix rewrites the text";
  Spin(*width, 2);
  EXPECT_EQ(width->Text(), u"2" + sep + u"50 cm");
  width->SelectAll();
  TypeText(*width, u"4" + sep + u"5");
  Make<TEdit>(u"ebNext");
  PressKey(VK_TAB);  // leaving writes the value with its suffix
  EXPECT_EQ(width->Text(), u"4" + sep + u"50 cm");
  EXPECT_NEAR(width->Value(), 4.5, 1e-9);
}

TEST_F(Controls, SpinEditRangeErrorReplacesTheSilentCorrection) {
  auto* spin = Make<TSpinEdit>(u"seZoomPercent");
  spin->SetMin(10);
  spin->SetMax(400);
  spin->SetValue(100);
  auto* next = Make<TEdit>(u"ebNext");
  std::vector<std::u16string> seen;
  spin->OnRangeError = [&](TObject* sender) {
    seen.push_back(static_cast<TSpinEdit*>(sender)->Text());
    spin->SetValue(50);
  };
  struct Case {
    const char16_t* typed;
    const char16_t* left;  // the text after leaving the field
    bool raised;
  };
  const Case cases[] = {
      // clang-format off
      {u"5", u"50", true},     {u"401", u"50", true}, {u"400", u"400", false},
      {u"10", u"10", false},   {u"", u"10", false},   // no number: corrected as before
      // clang-format on
  };
  for (const Case& c : cases) {
    seen.clear();
    spin->SelectAll();
    TypeText(*spin, c.typed);
    if (std::u16string_view(c.typed).empty()) PressKey(VK_BACK);
    next->SetFocus();
    EXPECT_EQ(spin->Text(), c.left) << lvtest::Utf8(c.typed);
    EXPECT_EQ(seen.size(), c.raised ? 1u : 0u) << lvtest::Utf8(c.typed);
    if (c.raised) {
      EXPECT_EQ(seen[0], c.typed);
    }
  }
  // Without the handler the value is corrected silently.
  spin->OnRangeError = nullptr;
  spin->SelectAll();
  TypeText(*spin, u"999");
  next->SetFocus();
  EXPECT_EQ(spin->Text(), u"400");
}

TEST_F(Controls, DatePickersWithTodayNoneAndEmptyText) {
  auto* picker = Make<TDateTimePicker>(u"dtpDate");
  picker->SetAllowEmpty(true);
  picker->SetEmptyText(u"None");
  picker->SetNoneButtonVisible(true);
  picker->OnChange = Logs(u"change");
  picker->OnDropDown = Logs(u"dropdown");
  picker->OnCloseUp = Logs(u"closeup");
  SetDate(*picker, 41000);
  EXPECT_EQ(log, (Log{u"dropdown", u"change", u"closeup"}));
  EXPECT_EQ(picker->Date(), 41000);
  EXPECT_EQ(picker->Text(), ShortDateText(41000));
  log.clear();
  picker->UserNone();
  EXPECT_EQ(picker->Date(), 0);
  EXPECT_EQ(picker->Text(), u"None");
  picker->UserToday();
  EXPECT_EQ(picker->Date(), TodayDate());
  EXPECT_FALSE(picker->SetText(u"not a date"));
  EXPECT_EQ(picker->Date(), TodayDate());
  EXPECT_TRUE(picker->SetText(u""));
  EXPECT_EQ(picker->Date(), 0);
  EXPECT_EQ(picker->TodayCaption(), u"Today");
  EXPECT_EQ(picker->NoneCaption(), u"None");

  TNxDatePopup popup(form);
  std::vector<std::u16string> inputs;
  popup.OnInput = [&](TObject*, const std::u16string& text) { inputs.push_back(text); };
  popup.OnDeactivate = Logs(u"deactivate");
  popup.Popup(10, 10);
  EXPECT_EQ(popup.Width(), 151);
  EXPECT_EQ(popup.Height(), 163);
  popup.UserChooseDate(41000);
  popup.UserNone();
  EXPECT_EQ(inputs, (std::vector<std::u16string>{ShortDateText(41000), u""}));
  // The grid, under the month's name and the days' names, starts on the Sunday before the
  // first of the month: 1 March 2012 was a Thursday, so the first cell is 26 February.
  constexpr int kGridTop = 34;
  popup.SetDate(40969);  // 1 March 2012
  EXPECT_EQ(popup.DateAt({2 + 1, kGridTop + 1}), 40969 - 4);
  EXPECT_EQ(popup.DateAt({2 + 4 * 21 + 1, kGridTop + 1}), 40969);
  EXPECT_EQ(popup.DateAt({2 + 1, kGridTop - 1}), 0) << "the days' names";
  inputs.clear();
  MouseDown(popup, {2 + 5 * 21 + 3, kGridTop + 3});
  EXPECT_EQ(inputs, std::vector<std::u16string>{ShortDateText(40970)});
  MouseDown(popup, {10, popup.Height() - 10});  // Today
  EXPECT_EQ(inputs.back(), ShortDateText(TodayDate()));
  popup.Deactivated();
  popup.Deactivated();  // only an open popup deactivates
  EXPECT_FALSE(popup.Opened());
  EXPECT_EQ(std::count(log.begin(), log.end(), u"deactivate"), 1);
}

// The pop-up calendar turns its month by its header's buttons and, open, by the keys its
// host hands it; the mark keeps its day, or the month's last, and nothing is chosen until
// Enter or a click on a day.
TEST_F(Controls, TheDatePopupTurnsMonthsAndYearsByButtonsAndKeys) {
  const auto day = [](int year, int month, int date) {
    return static_cast<double>(platform::calendar::AutomationDay(year, month, date));
  };
  TNxDatePopup popup(form);
  std::vector<std::u16string> inputs;
  popup.OnInput = [&](TObject*, const std::u16string& text) { inputs.push_back(text); };
  popup.SetParent(form);
  popup.SetDate(day(2024, 1, 31));
  EXPECT_FALSE(popup.TakeKey(VK_NEXT, 0)) << "closed, it takes no keys";
  popup.Popup(0, 0);
  struct Turn {
    const char* what;
    std::function<void()> act;
    double marked, month;
  };
  const auto middle = [](TRect r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
  const Turn turns[] = {
      {"PageDown into a leap February", [&] { EXPECT_TRUE(popup.TakeKey(VK_NEXT, 0)); }, day(2024, 2, 29),
       day(2024, 2, 1)},
      {"Ctrl+PageDown", [&] { EXPECT_TRUE(popup.TakeKey(VK_NEXT, ssCtrl)); }, day(2025, 2, 28), day(2025, 2, 1)},
      {"Ctrl+PageUp", [&] { EXPECT_TRUE(popup.TakeKey(VK_PRIOR, ssCtrl)); }, day(2024, 2, 28), day(2024, 2, 1)},
      {"two months back, over the year's start", [&] { popup.TurnMonths(-2); }, day(2023, 12, 28), day(2023, 12, 1)},
      {"the month-on button", [&] { MouseDown(popup, middle(popup.TurnButtonRect(ctMonthOn))); }, day(2024, 1, 28),
       day(2024, 1, 1)},
      {"the year-back button", [&] { MouseDown(popup, middle(popup.TurnButtonRect(ctYearBack))); }, day(2023, 1, 28),
       day(2023, 1, 1)},
      {"Right over the month's end",
       [&] {
         for (int i = 0; i < 4; ++i) EXPECT_TRUE(popup.TakeKey(VK_RIGHT, 0));
       },
       day(2023, 2, 1), day(2023, 2, 1)},
      {"Up a week", [&] { EXPECT_TRUE(popup.TakeKey(VK_UP, 0)); }, day(2023, 1, 25), day(2023, 1, 1)},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.what);
    turn.act();
    EXPECT_EQ(popup.Date(), turn.marked);
    EXPECT_EQ(popup.ShownMonth(), turn.month);
    EXPECT_TRUE(popup.Opened());
  }
  EXPECT_TRUE(inputs.empty()) << "nothing chosen by turning";
  EXPECT_FALSE(popup.TakeKey('A', 0)) << "a letter is the host's";
  EXPECT_TRUE(popup.TakeKey(VK_RETURN, 0));
  EXPECT_EQ(inputs, std::vector<std::u16string>{ShortDateText(day(2023, 1, 25))});
  EXPECT_TRUE(popup.TakeKey(VK_ESCAPE, 0));
  EXPECT_FALSE(popup.Opened());
}

TEST_F(Controls, ScrollBarsRunOnScrollOnlyForTheUser) {
  auto* bar = Make<TScrollBar>(u"sbPages");
  bar->SetParams(0, 0, 100);
  bar->SetPageSize(10);
  bar->SetLargeChange(10);
  std::vector<std::pair<TScrollCode, int>> scrolls;
  bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) { scrolls.push_back({code, pos}); };
  bar->OnChange = Logs(u"change");
  Scroll(*bar, scPageDown);
  EXPECT_EQ(bar->Position(), 10);
  Scroll(*bar, scBottom);
  EXPECT_EQ(bar->Position(), 91);  // the last position that shows a whole page
  ASSERT_EQ(scrolls.size(), 4u);
  EXPECT_EQ(scrolls[0], std::make_pair(scPageDown, 10));
  EXPECT_EQ(scrolls[1].first, scEndScroll);
  EXPECT_EQ(log.size(), 2u);
  // OnScroll may move the position elsewhere.
  bar->OnScroll = [](TObject*, TScrollCode, int& pos) { pos = 50; };
  Scroll(*bar, scLineUp);
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  EXPECT_THROW(bar->SetPageSize(500), EInvalidOperation);
  EXPECT_EQ(bar->Height(), 17);
  bar->SetKind(sbVertical);
  EXPECT_EQ(bar->Width(), 17);
}

TEST_F(Controls, PageControlsAskBeforeTheUsersChangeAndHideTabs) {
  auto* pages = Make<TPageControl>(u"pcMain");
  TTabSheet* sheets[3];
  for (int i = 0; i < 3; ++i) {
    sheets[i] = new TTabSheet(form);
    sheets[i]->SetPageControl(pages);
    sheets[i]->SetHelpContext(2108 + i);
  }
  sheets[0]->SetCaption(u"&Data");
  sheets[1]->SetCaption(u"&Filter");
  sheets[2]->SetCaption(u"&Other");
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_TRUE(sheets[0]->Visible());
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(sheets[2]->TabIndex(), 1);
  EXPECT_THROW(ChooseTab(*pages, u"Filter"), FindError);

  bool allow = false;
  pages->OnChanging = [&](TObject*, bool& allowChange) {
    log.push_back(u"changing");
    allowChange = allow;
  };
  pages->OnChange = Logs(u"change");
  ChooseTab(*pages, u"Other");
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  allow = true;
  ChooseTab(*pages, u"Other");
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(log, (Log{u"changing", u"changing", u"change"}));
  EXPECT_FALSE(sheets[0]->Visible());
  EXPECT_EQ(pages->ActivePage()->HelpContext(), 2110);
  // A hidden tab's sheet can still be shown in code.
  pages->SetActivePage(sheets[1]);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  delete sheets[1];
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_NE(pages->ActivePage(), nullptr);
}

TEST_F(Controls, APageControlTakesCtrlTabAsADialogKey) {
  auto* pages = Make<TPageControl>(u"pcMain");
  for (int i = 0; i < 3; ++i) (new TTabSheet(form))->SetPageControl(pages);
  EXPECT_EQ(SendMessage(pages->Handle(), CM_DIALOGKEY, VK_TAB, ssCtrl), 1);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(SendMessage(pages->Handle(), CM_DIALOGKEY, VK_TAB, ssCtrl | ssShift), 1);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(SendMessage(pages->Handle(), CM_DIALOGKEY, VK_TAB, 0), 0) << "Tab alone is not the page control's";
  EXPECT_EQ(pages->ActivePageIndex(), 0);
}

TEST_F(Controls, LabelsSizeToTheirTextAndFocusTheirControl) {
  auto* label = Make<TLabel>(u"lblValue");
  label->SetCaption(u"&Value:");
  int width = label->Width();
  EXPECT_GT(width, 10);
  EXPECT_GE(label->Height(), 12);
  EXPECT_LE(label->Height(), 15);
  label->SetCaption(u"&Value of the field:");
  EXPECT_GT(label->Width(), width);
  EXPECT_EQ(label->DisplayText(), u"Value of the field:");

  auto* wrap = Make<TLabel>(u"lblInstructions");
  wrap->SetWordWrap(true);
  wrap->SetWidth(120);
  wrap->SetCaption(u"You can use the following fields to describe why the status of a variable is changing.");
  EXPECT_GT(wrap->WrappedLines().size(), 2u);
  EXPECT_EQ(wrap->Width(), 120);
  EXPECT_EQ(wrap->Height(), static_cast<int>(wrap->WrappedLines().size()) * (label->Height()));
  // A name isolated in a message, with an unclosed right-to-left override, broken by the
  // wrap: the line after the break opens the isolate and the override again, so the
  // override still ends where the name does and "' was not found." reads as written.
  wrap->SetCaption(u"The file '\u2068Q3 old \u202Esecret plans.lvp\u2069' was not found.");
  const std::vector<std::u16string> lines = wrap->WrappedLines();
  ASSERT_GT(lines.size(), 1u);
  size_t closing = 0;
  while (closing < lines.size() && lines[closing].find(u'\u2069') == std::u16string::npos) ++closing;
  ASSERT_LT(closing, lines.size());
  ASSERT_GT(closing, 0u) << "the name is broken";
  EXPECT_EQ(lines[closing].rfind(u"\u2068\u202E", 0), 0u) << lvtest::Utf8(lines[closing]);
  wrap->SetCaption(u"Plain words\nafter a break stay as they are, \u202Eeven here\nand here");
  EXPECT_EQ(wrap->WrappedLines().back(), u"and here") << "a hard break closes every mark";

  // A link label: the hand cursor and an underline while the mouse is over it.
  label->SetCursor(crHandPoint);
  label->OnMouseEnter = [&](TObject*) { label->Font().SetStyle(fsUnderline); };
  label->OnMouseLeave = [&](TObject*) { label->Font().SetStyle(0); };
  label->MouseEnter();
  EXPECT_EQ(label->Font().Style(), static_cast<TFontStyles>(fsUnderline));
  label->MouseLeave();
  EXPECT_EQ(label->Font().Style(), 0u);

  auto* edit = Make<TEdit>(u"ebValue");
  label->SetFocusControl(edit);
  delete edit;  // the label forgets a control that goes
  EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(Controls, SizesFollowTheFont) {
  auto* label = Make<TLabel>(u"lblTitle");
  label->SetCaption(u"Title");
  int height = label->Height(), width = label->Width();
  label->Font().SetSize(16);
  EXPECT_GT(label->Height(), height);
  EXPECT_GT(label->Width(), width);
  auto* combo = Make<TComboBox>(u"cbBig");
  form->Font().SetSize(12);  // the combo takes its parent's font
  EXPECT_GT(combo->Height(), 21);
}

TEST_F(Controls, VariableItemHeightsPlaceTheItems) {
  auto* list = Make<TListBox>(u"lbVariable");
  list->SetStyle(lbOwnerDrawVariable);
  for (const char16_t* s : {u"a", u"b", u"c"}) list->Items().Add(s);
  list->OnMeasureItem = [](TWinControl*, int index, int& height) { height = 10 + 10 * index; };
  EXPECT_EQ(list->ItemRect(2), Rect(2, 2 + 10 + 20, list->Width() - 2, 2 + 10 + 20 + 30));
  EXPECT_EQ(list->ItemAtPos({5, 2 + 10 + 5}), 1);
  EXPECT_EQ(list->ItemAtPos({5, 90}), -1);
}

TEST_F(Controls, ImagesPlaceTheirPicture) {
  auto* image = Make<TImage>(u"imgPicture");
  image->SetBounds(0, 0, 100, 50);
  TBitmap bitmap;
  bitmap.SetSize(40, 40);
  image->Picture().SetGraphic(&bitmap);
  struct Case {
    bool stretch, center, proportional;
    TRect expected;
  };
  const Case cases[] = {
      // clang-format off
      {false, false, false, Rect(0, 0, 40, 40)},  {false, true, false, Rect(30, 5, 70, 45)},
      {true, false, false, Rect(0, 0, 100, 50)},  {true, false, true, Rect(0, 0, 50, 50)},
      // clang-format on
      {true, true, true, Rect(25, 0, 75, 50)},
  };
  for (const Case& c : cases) {
    image->SetStretch(c.stretch);
    image->SetCenter(c.center);
    image->SetProportional(c.proportional);
    EXPECT_EQ(image->DestRect(), c.expected) << c.stretch << c.center << c.proportional;
  }
  image->SetAutoSize(true);
  EXPECT_EQ(image->Width(), 40);
}

TEST_F(Controls, SpeedButtonGroupsAndBitButtonKinds) {
  TSpeedButton a(form), b(form);
  a.SetParent(form);
  b.SetParent(form);
  a.SetGroupIndex(1);
  b.SetGroupIndex(1);
  a.OnClick = Logs(u"a");
  Click(a);
  EXPECT_TRUE(a.Down());
  Click(b);
  EXPECT_TRUE(b.Down());
  EXPECT_FALSE(a.Down());
  Click(b);  // the group does not allow all up
  EXPECT_TRUE(b.Down());
  a.SetAllowAllUp(true);
  Click(b);
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(log, Log{u"a"});
  a.SetFlat(true);
  a.MouseEnter();
  EXPECT_TRUE(a.MouseInControl());

  auto* ok = Make<TBitBtn>(u"btnOk");
  ok->SetKind(bkOK);
  EXPECT_EQ(ok->Caption(), u"OK");
  EXPECT_EQ(ok->ModalResult(), mrOk);
  EXPECT_TRUE(ok->Default());
  auto* cancel = Make<TBitBtn>(u"btnCancel");
  cancel->SetKind(bkCancel);
  EXPECT_TRUE(cancel->Cancel());
}

TEST_F(Controls, RadioGroupsPanelsSplittersAndScrollBoxes) {
  auto* group = Make<TRadioGroup>(u"rgActivity");
  group->SetBounds(0, 0, 200, 80);
  group->Items().Add(u"One");
  group->Items().Add(u"Two");
  group->Items().Add(u"Three");
  group->SetColumns(2);
  EXPECT_EQ(group->ButtonCount(), 3);
  EXPECT_EQ(group->Buttons(0)->Left(), group->Buttons(1)->Left());
  EXPECT_GT(group->Buttons(2)->Left(), group->Buttons(0)->Left());
  group->OnClick = Logs(u"click");
  Check(*group->Buttons(2));
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(log, Log{u"click"});
  EXPECT_THROW(group->SetItemIndex(5), EListError);

  auto* panel = Make<TPanel>(u"pnlInfo");
  panel->SetBevelOuter(bvLowered);
  panel->SetBevelInner(bvRaised);
  panel->SetBorderWidth(2);
  EXPECT_EQ(panel->ClientRect(), Rect(4, 4, panel->Width() - 4, panel->Height() - 4));

  auto* left = Make<TPanel>(u"pnlLeft");
  left->SetAlign(alLeft);
  left->SetWidth(100);
  auto* splitter = Make<TSplitter>(u"splMain");
  splitter->SetLeft(150);
  EXPECT_EQ(splitter->FindControl(), left);
  splitter->OnMoved = Logs(u"moved");
  MouseDown(*splitter, {1, 10});
  MouseMove(*splitter, {41, 10});
  // The splitter has moved along under the mouse.
  EXPECT_EQ(splitter->Left(), 140);
  MouseUp(*splitter, {1, 10});
  EXPECT_EQ(left->Width(), 140);
  EXPECT_EQ(log.back(), u"moved");

  auto* box = Make<TScrollBox>(u"sbxContent");
  box->SetBounds(0, 0, 100, 100);
  TEdit inner(form);
  inner.SetParent(box);
  inner.SetBounds(0, 180, 50, 21);
  box->VertScrollBar().Range = 300;
  box->ScrollInView(&inner);
  EXPECT_EQ(inner.Top() + inner.Height(), box->ClientRect().Bottom);
  box->SetVertPosition(1000);
  EXPECT_EQ(box->VertScrollBar().Position, 300 - box->ClientHeight());
}

}  // namespace
