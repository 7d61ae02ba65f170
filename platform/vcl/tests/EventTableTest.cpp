// Each row of the event-firing table for the classes of this layer: make the change in
// code and see whether the event fires as the row says.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <map>
#include <set>

#include "platform/vcl/EventTable.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/vcl/tests/TestControls.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The fixture adds no set-up of its own: each probe builds the objects it changes, so the rows do
// not depend on the order in which they run.
class EventTable : public VclTest {};

// Each probe makes the change of its row and returns whether the event fired.
std::map<TCodeChange, std::function<bool()>> Probes() {
  using C = TCodeChange;
  // Keyed by the change, so a change has one probe at most; the test relies on that when it
  // compares its count with the map's size.
  std::map<C, std::function<bool()>> p;
  p[C::FormShown] = [] {
    TForm f(nullptr);
    bool fired = false;
    f.OnShow = [&](TObject*) { fired = true; };
    f.Show();
    return fired;
  };
  p[C::FormHidden] = [] {
    TForm f(nullptr);
    f.Show();
    bool fired = false;
    f.OnHide = [&](TObject*) { fired = true; };
    f.Hide();
    return fired;
  };
  p[C::FormClosed] = [] {
    TForm f(nullptr);
    f.Show();
    bool query = false, close = false;
    f.OnCloseQuery = [&](TObject*, bool&) { query = true; };
    f.OnClose = [&](TObject*, TCloseAction&) { close = true; };
    f.Close();
    // Both handlers must run: a close that asks the query but never reaches OnClose counts as not
    // fired.
    return query && close;
  };
  // The form is neither shown nor run modally here, so the probe sees only what the assignment
  // itself sets off.
  p[C::FormModalResultSet] = [] {
    TForm f(nullptr);
    bool fired = false;
    f.OnCloseQuery = [&](TObject*, bool&) { fired = true; };
    f.SetModalResult(mrOk);
    return fired;
  };
  p[C::ControlResized] = [] {
    TTestPanel c(nullptr);
    bool fired = false;
    c.OnResize = [&](TObject*) { fired = true; };
    c.SetBounds(0, 0, 50, 60);
    return fired;
  };
  p[C::ControlMoved] = [] {
    TTestPanel c(nullptr);
    // Sized before the handler is attached, so that this resize is not counted. The second call
    // keeps 50 by 60 and changes only the position.
    c.SetBounds(0, 0, 50, 60);
    bool fired = false;
    c.OnResize = [&](TObject*) { fired = true; };
    c.SetBounds(10, 10, 50, 60);
    return fired;
  };
  p[C::ControlCaptionSet] = [] {
    TTestPanel c(nullptr);
    bool fired = false;
    c.OnClick = [&](TObject*) { fired = true; };
    // Both handlers set the same flag, so either event alone makes the probe report a firing.
    c.OnResize = [&](TObject*) { fired = true; };
    c.SetCaption(u"&Name");
    return fired;
  };
  p[C::ControlClickCalled] = [] {
    TTestPanel c(nullptr);
    bool fired = false;
    c.OnClick = [&](TObject*) { fired = true; };
    c.Click();
    return fired;
  };
  p[C::FocusSet] = [] {
    TForm f(nullptr);
    // Declared after the form, so both boxes are destroyed before the parent they sit on.
    TTestBox a(nullptr, &f, u"a"), b(nullptr, &f, u"b");
    f.Show();
    // The focus has to be on the first box beforehand, or there would be nothing to leave when the
    // second becomes active.
    a.SetFocus();
    bool exited = false, entered = false;
    a.OnExit = [&](TObject*) { exited = true; };
    b.OnEnter = [&](TObject*) { entered = true; };
    f.SetActiveControl(&b);
    return exited && entered;
  };
  p[C::TimerEnabled] = [] {
    TTimer t(nullptr);
    t.SetEnabled(false);
    bool fired = false;
    t.OnTimer = [&](TObject*) { fired = true; };
    t.SetEnabled(true);
    // Stops one unit short of the interval, 999 for an interval of 1000: what counts is whether
    // enabling fires by itself, not whether the first tick comes.
    Advance(t.Interval() - 1);
    return fired;
  };
  p[C::StringListChanged] = [] {
    TStringList list;
    bool changing = false, changed = false;
    list.OnChanging = [&](TObject*) { changing = true; };
    list.OnChange = [&](TObject*) { changed = true; };
    list.Add(u"x");
    return changing && changed;
  };
  p[C::ApplicationHintSet] = [] {
    bool fired = false;
    Application->OnHint = [&](TObject*) { fired = true; };
    Application->SetHint(u"Opens a project");
    // Application outlives the probe and the handler refers to a local variable, so it must be
    // cleared before returning.
    Application->OnHint = {};
    return fired;
  };
  return p;
}

// The classes this layer builds; the controls' rows are checked with the controls.
const std::set<std::u16string_view> kBuiltHere = {u"TCustomForm", u"TControl",    u"TWinControl",
                                                  u"TTimer",      u"TStringList", u"TApplication"};

}  // namespace

TEST_F(EventTable, EveryRowOfTheClassesBuiltHereHolds) {
  auto probes = Probes();
  int checked = 0;
  for (const TEventFiring& row : EventFiringTable()) {
    // Stands before the class filter, so it covers every row of the table, including those without
    // a probe here.
    EXPECT_EQ(FiresInCode(row.change), row.fires);
    if (!kBuiltHere.count(row.className)) continue;
    auto probe = probes.find(row.change);
    // Has to be fatal: the lines below dereference the iterator.
    ASSERT_NE(probe, probes.end()) << "no probe for the row " << lvtest::Utf8(row.className) << " "
                                   << lvtest::Utf8(row.what);
    EXPECT_EQ(probe->second(), row.fires)
        << lvtest::Utf8(row.className) << " " << lvtest::Utf8(row.what) << " -> " << lvtest::Utf8(row.event);
    ++checked;
  }
  // Catches a probe that no row used. Rows are counted, not changes, so two rows sharing a change
  // would also break the equality.
  EXPECT_EQ(checked, static_cast<int>(probes.size()));
}

namespace {
class Screenshot : public VclTest {};
}  // namespace

TEST_F(Screenshot, SmallFormIsWrittenAndNotBlank) {
  TForm form(nullptr);
  form.SetCaption(u"Screenshot");
  form.SetBounds(0, 0, 240, 160);
  form.SetColor(clBtnFace);
  TTestPanel top(nullptr, &form, u"pnlTop");
  // The top panel keeps this height when aligned and the client panel fills the rest: row 10 falls
  // in the first, row 100 in the second.
  top.SetHeight(40);
  top.SetAlign(alTop);
  top.SetColor(clNavy);
  TTestPanel client(nullptr, &form, u"pnlClient");
  client.SetAlign(alClient);
  client.SetColor(clWhite);
  form.Show();
  std::string path = SaveScreenshot(form, "small_form.png");
  ASSERT_FALSE(path.empty());
  QImage image(QString::fromStdString(path));
  // QImage is null when the file cannot be read or decoded, so this shows that a real picture was
  // written.
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(240, 160));
  EXPECT_NE(image.pixel(10, 10), image.pixel(10, 100));  // navy bar over white
  EXPECT_GT(top.paints, 0);
}
