// The standard controls' rows of the event-firing table, each with a probe that makes the
// change in code, and the class tree the system's code classifies controls by.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/EventTable.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Compares the event-firing table with what the controls do. A map holds one probe for each kind
// of change; a probe builds a form and controls, hooks the events, makes the change from code and
// returns what it saw. The first test walks the table, finds the probe by the row's change and
// compares its answer with the row's expected flag. Probes share no state, so their order does not
// matter. The remaining tests cover setting an unchanged value, the class tree and the window
// class names.
class ControlEventTable : public VclTest {};

// A form the probes put their controls on, so that the controls have a parent.
struct Host {
  // Each probe declares its Host before its controls, so C++ destroys the controls first and the
  // form they name as owner and parent outlives them.
  TForm form{nullptr};
  Host() { form.SetBounds(0, 0, 400, 300); }
};

// Builds the map from a change to its probe. A second assignment to the same key would silently
// replace the first probe, so each change gets exactly one entry.
std::map<TCodeChange, std::function<bool()>> ControlProbes() {
  using C = TCodeChange;
  std::map<C, std::function<bool()>> p;
  p[C::CheckBoxChecked] = [] {
    Host h;
    TCheckBox box(&h.form);
    box.SetParent(&h.form);
    bool fired = false;
    box.OnClick = [&](TObject*) { fired = true; };
    box.SetChecked(true);
    return fired;
  };
  p[C::ComboItemIndexSet] = [] {
    Host h;
    TComboBox combo(&h.form);
    combo.SetParent(&h.form);
    combo.Items().Add(u"a");
    combo.Items().Add(u"b");
    // One flag serves three events. A row that expects silence therefore needs all three to stay
    // quiet, while any one of them satisfies a row that expects firing.
    bool fired = false;
    combo.OnChange = [&](TObject*) { fired = true; };
    combo.OnSelect = [&](TObject*) { fired = true; };
    combo.OnClick = [&](TObject*) { fired = true; };
    combo.SetItemIndex(1);
    return fired;
  };
  p[C::EditTextSet] = [] {
    Host h;
    TEdit edit(&h.form);
    edit.SetParent(&h.form);
    bool fired = false;
    edit.OnChange = [&](TObject*) { fired = true; };
    edit.SetText(u"hello");
    return fired;
  };
  p[C::RadioButtonChecked] = [] {
    Host h;
    TRadioButton a(&h.form), b(&h.form);
    a.SetParent(&h.form);
    b.SetParent(&h.form);
    bool fired = false;
    b.OnClick = [&](TObject*) { fired = true; };
    b.SetChecked(true);
    return fired && !a.Checked();
  };
  // The answer joins the event with the state: OnClick must fire and the button at index 1 must be
  // checked, so a click without the mark moving counts as false.
  p[C::RadioGroupItemIndexSet] = [] {
    Host h;
    TRadioGroup group(&h.form);
    group.SetParent(&h.form);
    group.Items().Add(u"L&ean");
    group.Items().Add(u"&Process");
    bool fired = false;
    group.OnClick = [&](TObject*) { fired = true; };
    group.SetItemIndex(1);
    return fired && group.Buttons(1)->Checked();
  };
  p[C::ListBoxItemIndexSet] = [] {
    Host h;
    TListBox list(&h.form);
    list.SetParent(&h.form);
    list.Items().Add(u"a");
    bool fired = false;
    list.OnClick = [&](TObject*) { fired = true; };
    list.SetItemIndex(0);
    return fired;
  };
  p[C::CheckListBoxCheckedSet] = [] {
    Host h;
    TCheckListBox list(&h.form);
    list.SetParent(&h.form);
    list.Items().Add(u"a");
    bool fired = false;
    list.OnClickCheck = [&](TObject*) { fired = true; };
    list.SetChecked(0, true);
    return fired;
  };
  p[C::MemoLinesChanged] = [] {
    Host h;
    TMemo memo(&h.form);
    memo.SetParent(&h.form);
    // A count, not a flag, because two edits are made: adding a line and replacing the whole text
    // must give two changes in total. The text must then be the second value only, with "one"
    // gone.
    int fired = 0;
    memo.OnChange = [&](TObject*) { ++fired; };
    memo.Lines().Add(u"one");
    memo.Lines().SetText(u"a\r\nb");
    return fired == 2 && memo.Text() == u"a\r\nb";
  };
  p[C::SpinEditValueSet] = [] {
    Host h;
    TSpinEdit spin(&h.form);
    spin.SetParent(&h.form);
    bool fired = false;
    spin.OnChange = [&](TObject*) { fired = true; };
    spin.SetValue(5);
    return fired;
  };
  p[C::DatePickerDateSet] = [] {
    Host h;
    TDateTimePicker picker(&h.form);
    picker.SetParent(&h.form);
    bool fired = false;
    picker.OnChange = [&](TObject*) { fired = true; };
    picker.SetDate(40000);
    return fired;
  };
  p[C::DatePickerTextSet] = [] {
    Host h;
    TDateTimePicker picker(&h.form);
    picker.SetParent(&h.form);
    // The starting date is set before the handler is hooked, so only the text that follows can
    // raise the flag. The result also needs the date to leave 40000, which shows that the text was
    // taken in as a date.
    picker.SetDate(40000);
    bool fired = false;
    picker.OnChange = [&](TObject*) { fired = true; };
    picker.SetText(u"2012-03-04");
    return fired && picker.Date() != 40000;
  };
  p[C::ScrollBarPositionSet] = [] {
    Host h;
    TScrollBar bar(&h.form);
    bar.SetParent(&h.form);
    bool fired = false;
    bar.OnChange = [&](TObject*) { fired = true; };
    bar.SetPosition(10);
    return fired;
  };
  // Makes the same call as the probe before it but listens to OnScroll, so the table can answer
  // separately for the two events of one change.
  p[C::ScrollBarPositionScroll] = [] {
    Host h;
    TScrollBar bar(&h.form);
    bar.SetParent(&h.form);
    bool fired = false;
    bar.OnScroll = [&](TObject*, TScrollCode, int&) { fired = true; };
    bar.SetPosition(10);
    return fired;
  };
  p[C::PageControlActivePageSet] = [] {
    Host h;
    TPageControl pages(&h.form);
    pages.SetParent(&h.form);
    // The sheets are declared after the page control and so are destroyed before it.
    TTabSheet a(&h.form), b(&h.form);
    a.SetPageControl(&pages);
    b.SetPageControl(&pages);
    bool fired = false;
    // The handler leaves its bool argument untouched, so listening does not itself influence the
    // page change.
    pages.OnChanging = [&](TObject*, bool&) { fired = true; };
    pages.OnChange = [&](TObject*) { fired = true; };
    pages.SetActivePage(&b);
    return fired;
  };
  p[C::TabSetTabIndexSet] = [] {
    Host h;
    TTabSet tabs(&h.form);
    tabs.SetParent(&h.form);
    tabs.Tabs().Add(u"One");
    tabs.Tabs().Add(u"Two");
    // Two flags, because both events are required here; with a single shared flag, one event could
    // hide the absence of the other.
    bool changed = false, clicked = false;
    tabs.OnChange = [&](TObject*, int, bool&) { changed = true; };
    tabs.OnClick = [&](TObject*) { clicked = true; };
    tabs.SetTabIndex(1);
    return changed && clicked;
  };
  p[C::SpeedButtonDownSet] = [] {
    Host h;
    TSpeedButton a(&h.form), b(&h.form);
    a.SetParent(&h.form);
    b.SetParent(&h.form);
    // The shared group index makes the two buttons exclude each other, and a starts pressed so
    // that pressing b has something to release.
    a.SetGroupIndex(1);
    b.SetGroupIndex(1);
    a.SetDown(true);
    bool fired = false;
    b.OnClick = [&](TObject*) { fired = true; };
    b.SetDown(true);
    // False only when OnClick stayed silent and a was released. A row that expects no event thus
    // checks the group rule as well.
    return fired || a.Down();
  };
  p[C::ComboTextSet] = [] {
    Host h;
    TComboBox combo(&h.form);
    combo.SetParent(&h.form);
    bool fired = false;
    combo.OnChange = [&](TObject*) { fired = true; };
    combo.SetText(u"typed");
    return fired;
  };
  return p;
}

// Picks the table rows this test answers for. Names must match a row's className exactly, and the
// views stay valid because string literals live as long as the program.
const std::set<std::u16string_view> kControlClasses = {
    // clang-format off
    u"TCheckBox",  u"TComboBox", u"TEdit",          u"TRadioButton", u"TRadioGroup", u"TListBox",
    u"TCheckListBox", u"TMemo",  u"TSpinEdit",      u"TDateTimePicker", u"TScrollBar", u"TPageControl",
    u"TTabSet",    u"TSpeedButton"};
// clang-format on

}  // namespace

TEST_F(ControlEventTable, EveryRowOfTheStandardControlsHolds) {
  auto probes = ControlProbes();
  int checked = 0;
  for (const TEventFiring& row : EventFiringTable()) {
    // Rows of classes outside the set are passed over and not counted.
    if (!kControlClasses.count(row.className)) continue;
    auto probe = probes.find(row.change);
    // Must stop the test, since the next statement would otherwise call through the end iterator.
    ASSERT_NE(probe, probes.end()) << "no probe for " << lvtest::Utf8(row.className) << " " << lvtest::Utf8(row.what);
    EXPECT_EQ(probe->second(), row.fires)
        << lvtest::Utf8(row.className) << " " << lvtest::Utf8(row.what) << " -> " << lvtest::Utf8(row.event);
    ++checked;
  }
  // Catches what the loop cannot: a probe whose row is absent, or whose class is not in the set.
  // With 17 probes for 14 classes (combo box, date picker and scroll bar have two each), 17 rows
  // must have been checked.
  EXPECT_EQ(checked, static_cast<int>(probes.size()));
}

TEST_F(ControlEventTable, TheSameValueSetAgainFiresNothing) {
  TForm form(nullptr);
  TEdit edit(&form);
  edit.SetParent(&form);
  TCheckBox box(&form);
  box.SetParent(&form);
  TScrollBar bar(&form);
  bar.SetParent(&form);
  // The first values go in before the handlers are hooked, so the counter sees only the repeated
  // calls.
  edit.SetText(u"x");
  box.SetChecked(true);
  bar.SetPosition(5);
  int fired = 0;
  // The chained assignment puts the same lambda on all three events, and each copy adds to the one
  // counter.
  edit.OnChange = box.OnClick = bar.OnChange = [&](TObject*) { ++fired; };
  edit.SetText(u"x");
  box.SetChecked(true);
  bar.SetPosition(5);
  EXPECT_EQ(fired, 0);
}

// The system's code asks "is this an edit?" and "which window class has the focus?".
TEST_F(ControlEventTable, ClassTreeAndWindowClassNames) {
  TForm form(nullptr);
  TEdit edit(&form);
  TMemo memo(&form);
  TSpinEdit spin(&form);
  TButton button(&form);
  TBitBtn bitBtn(&form);
  TCheckBox check(&form);
  TRadioButton radio(&form);
  TListBox list(&form);
  TCheckListBox checkList(&form);
  TComboBox combo(&form);
  TScrollBar bar(&form);
  TDateTimePicker picker(&form);
  TPageControl pages(&form);
  TStaticText staticText(&form);
  TPanel panel(&form);

  // The cast to TControl first makes this a run-time question, as it is for code that holds only a
  // TControl. From a TMemo pointer the compiler would settle it by itself.
  EXPECT_NE(dynamic_cast<TCustomEdit*>(static_cast<TControl*>(&memo)), nullptr);
  EXPECT_NE(dynamic_cast<TCustomMemo*>(static_cast<TControl*>(&memo)), nullptr);
  EXPECT_NE(dynamic_cast<TCustomEdit*>(static_cast<TControl*>(&spin)), nullptr);
  // A combo box has text too, yet it must not pass as an edit.
  EXPECT_EQ(dynamic_cast<TCustomEdit*>(static_cast<TControl*>(&combo)), nullptr);
  for (TControl* c : std::initializer_list<TControl*>{&button, &bitBtn, &check, &radio})
    EXPECT_NE(dynamic_cast<TButtonControl*>(c), nullptr) << lvtest::Utf8(c->ClassName());
  EXPECT_NE(dynamic_cast<TButton*>(static_cast<TControl*>(&bitBtn)), nullptr);
  for (TControl* c : std::initializer_list<TControl*>{&list, &checkList, &combo}) {
    EXPECT_NE(dynamic_cast<TCustomListControl*>(c), nullptr) << lvtest::Utf8(c->ClassName());
  }
  EXPECT_NE(dynamic_cast<TCustomListBox*>(static_cast<TControl*>(&checkList)), nullptr);
  EXPECT_NE(dynamic_cast<TCustomComboBox*>(static_cast<TControl*>(&combo)), nullptr);
  EXPECT_NE(dynamic_cast<TCustomControl*>(static_cast<TControl*>(&panel)), nullptr);

  // The pack's names are the same classes.
  static_assert(std::is_same_v<TTntEdit, TEdit> && std::is_same_v<TTntPanel, TPanel> &&
                std::is_same_v<TNxDatePicker, TDateTimePicker> && std::is_same_v<TTntPageControl, TPageControl>);

  // clang-format off
  const std::pair<TWinControl*, std::u16string> names[] = {
      {&edit, u"EDIT"},         {&memo, u"EDIT"},       {&spin, u"EDIT"},
      {&button, u"BUTTON"},     {&check, u"BUTTON"},    {&radio, u"BUTTON"},
      {&list, u"LISTBOX"},      {&checkList, u"LISTBOX"}, {&combo, u"COMBOBOX"},
      {&bar, u"SCROLLBAR"},     {&picker, u"SysDateTimePick32"}, {&pages, u"SysTabControl32"},
      {&staticText, u"STATIC"}, {&panel, u"TPanel"}};
  // clang-format on
  for (const auto& [control, name] : names) {
    // The name is checked by two routes, from the control itself and through its window handle,
    // and both must agree.
    EXPECT_EQ(control->WindowClassName(), name) << lvtest::Utf8(control->ClassName());
    EXPECT_EQ(GetClassName(control->Handle()), name);
  }
  // No window gives an empty name, so a caller can compare the result without testing the handle
  // first.
  EXPECT_EQ(GetClassName(0), u"");

  // The shortcut test of the main window: the class of the focused window.
  form.Show();
  // The controls had an owner but no parent until now; they join the shown form before the focus
  // is moved.
  edit.SetParent(&form);
  combo.SetParent(&form);
  edit.SetFocus();
  EXPECT_EQ(GetClassName(GetFocus()), u"EDIT");
  combo.SetFocus();
  EXPECT_EQ(GetClassName(GetFocus()), u"COMBOBOX");
  EXPECT_EQ(dynamic_cast<TCustomEdit*>(Screen->ActiveControl()), nullptr);
}
