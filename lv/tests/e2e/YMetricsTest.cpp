// Y Metrics as a team fills it in: rows added from the task pane, a baseline of twenty
// measurements typed with the mouse and keys alone, saved and there after a restart, a
// refused date typed again, and a block copied from a spreadsheet pasted whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "groundwork/Zip.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/CalendarMath.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/testkit/ClipboardInPlace.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageLayout.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlClipboard.h"

namespace {

using e2e::Utf8;
using platform::ComPtr;

constexpr int kRows = 20;

// One measurement row of the page's table: its date field and its first value field.
struct Row {
  std::u16string dateId, valueId;
  LONG height = 0;
};

class YMetrics : public e2e::E2eTest {
 protected:
  vcl::TCppWebBrowser& Page() {
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view shows no page");
    return *view->wbBrowser;
  }
  // Each SPAN of the page with its id, in the page's order.
  template <class Visit>
  void ForEachSpan(Visit&& visit) {
    auto document = webtext::QueryAs<IHTMLDocument3>(Page().Document(), IID_IHTMLDocument3);
    IHTMLElementCollection* spans = nullptr;
    if (!document || FAILED(document->getElementsByTagName(ATL::CComBSTR(u"SPAN"), &spans)) || !spans) return;
    auto held = ComPtr<IHTMLElementCollection>::Adopt(spans);
    LONG count = 0;
    spans->get_length(&count);
    for (LONG i = 0; i < count; ++i) {
      IDispatch* item = nullptr;
      VARIANT index{};
      index.vt = VT_I4;
      index.lVal = i;
      VARIANT none{};
      if (FAILED(spans->item(index, none, &item)) || !item) continue;
      auto element = webtext::QueryAs<IHTMLElement>(item, IID_IHTMLElement);
      item->Release();
      ATL::CComBSTR id;
      element->get_id(&id.m_str);
      visit(element.get(), id.m_str ? std::u16string(id.m_str) : u"");
    }
  }
  static bool IsLabel(const std::u16string& id) { return id.rfind(u"name|", 0) == 0 || id.rfind(u"variable|", 0) == 0; }
  // The measurement rows, in the table's order.
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    ForEachSpan([&](IHTMLElement* element, const std::u16string& text) {
      if (text.rfind(u"date|", 0) == 0) {
        rows.push_back({text, u"", 0});
        IHTMLElement* cell = nullptr;
        element->get_parentElement(&cell);
        if (cell) {
          cell->get_offsetHeight(&rows.back().height);
          cell->Release();
        }
      } else if (!rows.empty() && rows.back().valueId.empty() && text.find(u'|') != std::u16string::npos &&
                 !IsLabel(text)) {
        rows.back().valueId = text;
      }
    });
    return rows;
  }
  // The fields of the table that take values (the dates and values of the rows, not the
  // names of rows and variables), in the table's order; and the names.
  std::vector<std::u16string> Fields(bool labels) {
    std::vector<std::u16string> fields;
    ForEachSpan([&](IHTMLElement*, const std::u16string& id) {
      if (id.find(u'|') != std::u16string::npos && IsLabel(id) == labels) fields.push_back(id);
    });
    return fields;
  }
  std::u16string Text(const std::u16string& id) {
    auto document = webtext::QueryAs<IHTMLDocument3>(Page().Document(), IID_IHTMLDocument3);
    IHTMLElement* element = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(id.c_str()), &element);
    if (!element) return u"<none>";
    auto held = ComPtr<IHTMLElement>::Adopt(element);
    std::u16string text;
    GetHTMLNodeText(element, text);
    return text;
  }
  // Where the row of the field lies in its table (the row's offset).
  LONG RowTop(const std::u16string& id) {
    auto document = webtext::QueryAs<IHTMLDocument3>(Page().Document(), IID_IHTMLDocument3);
    IHTMLElement* element = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(id.c_str()), &element);
    ComPtr<IHTMLElement> at = ComPtr<IHTMLElement>::Adopt(element);
    for (int up = 0; up < 2 && at; ++up) {
      IHTMLElement* parent = nullptr;
      at->get_parentElement(&parent);
      at = ComPtr<IHTMLElement>::Adopt(parent);
    }
    LONG top = 0;
    if (at) at->get_offsetTop(&top);
    return top;
  }
  // Types a value into the first measurement and runs each command that draws the table
  // again, each by its menu, from a fresh copy of the project.
  void ExpectEachTableCommandKeepsTheValueTyped();
  // Adds a row and a column by the task pane's links and types at once, from a fresh start.
  void ExpectWhatThePaneAddsTakesTheKeysTypedNext();
  static TBalloonHint* Balloon() {
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) return balloon;
    return nullptr;
  }
  void TearDown() override {
    while (TBalloonHint* balloon = Balloon()) delete balloon;
    e2e::E2eTest::TearDown();
  }
  // Lets the window system answer (a window mapped, the focus given): real time.
  void SettleWindows() {
    for (int i = 0; i < 10; ++i) {
      QTest::qWait(30);
      Pump();
    }
  }
  static std::u16string Value(int row) { return platform::FromUtf8(std::to_string(7 + row) + ".5"); }
  // The date of a typed measurement, as the user's locale writes it: one a week from May on.
  static std::u16string Date(int row) {
    return vcl::ShortDateText(platform::calendar::AutomationDay(2027, 5, 1) + 7.0 * row);
  }
  static constexpr int kTyped = 30;
  // From the last value field, a value, then kTyped measurements after it typed by Tab alone
  // (Tab past the last value adds a measurement), and Return.
  void TypeMeasurementsByTab() {
    ClickPageElement(Page(), Fields(/*labels=*/false).back());
    PressKey('A', vcl::ssCtrl);
    TypeText(u"5580");
    for (int i = 0; i < kTyped; ++i) {
      PressKey(vcl::VK_TAB);
      TypeText(Date(i));
      PressKey(vcl::VK_TAB);
      TypeText(Value(i));
    }
    PressKey(vcl::VK_RETURN);
  }
  // The `count` measurements after the first `from` hold the dates and values typed.
  void ExpectMeasurements(size_t from, int count) {
    const std::vector<Row> rows = Rows();
    ASSERT_GE(rows.size(), from + count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(Utf8(Text(rows[from + i].dateId)), Utf8(Date(i))) << "row " << i;
      EXPECT_EQ(Utf8(Text(rows[from + i].valueId)), Utf8(Value(i))) << "row " << i;
    }
  }
  // What `expect` checks holds in the page, and again once the project is saved and the
  // program started again on the file.
  void ExpectInPageAndSaved(const std::function<void()>& expect) {
    expect();
    Save();
    EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
    Stop();
    Start();
    DoubleClickTreeNode(u"Y Metrics");
    expect();
    EXPECT_TRUE(Exit());
  }
};

// Rows added from the task pane are as high as the rows that hold values, so a click
// anywhere in them opens their fields; typed with clicks and keys, twenty values of a
// baseline are saved and come back after the program is started again.
TEST_F(YMetrics, ATwentyRowBaselineTypedByMouseAndKeysComesBackAfterARestart) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  const std::vector<Row> before = Rows();
  ASSERT_FALSE(before.empty());
  const LONG filled = before.front().height;
  for (size_t added = before.size(); added < kRows; ++added) ClickPaneLink(u"manage_rows");
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), size_t(kRows));
  EXPECT_EQ(rows.back().height, filled) << "a new row beside a filled one";
  for (int i = 0; i < kRows; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(rows[i].valueId.empty());
    ClickPageElement(Page(), rows[i].valueId);
    PressKey('A', vcl::ssCtrl);
    TypeText(Value(i));
    PressKey(vcl::VK_RETURN);
  }
  rows = Rows();
  for (int i = 0; i < kRows; ++i) {
    EXPECT_EQ(Utf8(Text(rows[i].valueId)), Utf8(Value(i))) << "row " << i;
    EXPECT_EQ(rows[i].height, filled) << "row " << i << " typed into";
  }
  Screenshot("typed");
  Save();
  EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  rows = Rows();
  // Enter in the last row's field added an empty row after it.
  ASSERT_GE(rows.size(), size_t(kRows));
  for (int i = 0; i < kRows; ++i) EXPECT_EQ(Utf8(Text(rows[i].valueId)), Utf8(Value(i))) << "row " << i;
  EXPECT_TRUE(Exit());
}

// Y Metrics filled by Tab: the reference values one after the other, past the names of the
// next rows, and from the last measurement's value into a new measurement. Nothing typed
// lands in a name or after a stored number, in the page or in the saved file.
TEST_F(YMetrics, TabGoesFromValueToValueAndPastTheLastIntoANewMeasurement) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  const std::vector<std::u16string> labels = Fields(/*labels=*/true);
  std::vector<std::u16string> names;
  for (const std::u16string& id : labels) names.push_back(Text(id));
  std::vector<std::u16string> fields = Fields(/*labels=*/false);
  const size_t rows = Rows().size();
  ASSERT_GE(fields.size(), 4u);
  for (size_t i = 0; i < 3; ++i) ASSERT_NE(fields[i].rfind(u"date|", 0), 0u) << "a reference value";
  ClickPageElement(Page(), fields[0]);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"3000");
  PressKey(vcl::VK_TAB);
  TypeText(u"2600");
  PressKey(vcl::VK_TAB, vcl::ssShift);
  TypeText(u"3100");
  PressKey(vcl::VK_TAB);
  PressKey(vcl::VK_TAB);
  TypeText(u"2000");
  const std::u16string last = fields.back();
  ClickPageElement(Page(), last);
  PressKey('A', vcl::ssCtrl);
  TypeText(u"5580");
  PressKey(vcl::VK_TAB);
  PressKey(vcl::VK_TAB);
  TypeText(u"5460");
  PressKey(vcl::VK_TAB);
  Screenshot("tabbed");
  const auto expectTyped = [&] {
    fields = Fields(/*labels=*/false);
    ASSERT_EQ(Rows().size(), rows + 2) << "a new measurement after the last, and one more after it";
    EXPECT_EQ(Utf8(Text(fields[0])), "3100");
    EXPECT_EQ(Utf8(Text(fields[1])), "2600");
    EXPECT_EQ(Utf8(Text(fields[2])), "2000");
    EXPECT_EQ(Utf8(Text(last)), "5580");
    const std::vector<Row> now = Rows();
    EXPECT_EQ(Utf8(Text(now[rows].valueId)), "5460");
    EXPECT_EQ(Utf8(Text(now[rows + 1].valueId)).find_first_not_of(" \n"), std::string::npos) << "an empty row";
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(Utf8(Text(labels[i])), Utf8(names[i]));
  };
  ExpectInPageAndSaved(expectTyped);
}

// A notch of the wheel over the table scrolls the page by a few lines, as a list scrolls by
// its rows, however many measurements it holds: thirty more move it no further. The bar
// follows, and a notch back returns to the top.
TEST_F(YMetrics, AWheelNotchScrollsTheTableByAFewLinesHoweverLongItIs) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  auto& view = dynamic_cast<THtmlView&>(*ActiveView());
  const auto scrollTop = [&] {
    html::Node* node = html::NodeFromInterface(Page().Document());
    return vcl::PageLayout::Of(node->OwnerDocument())->Layout().ScrollPosition().y;
  };
  const auto notch = [&](int notches) {
    vcl::TControl& server = *Page().ServerWindow();
    vcltest::PhysicalWheel(server, {server.ClientWidth() / 2, server.ClientHeight() / 2}, -120 * notches);
    Pump();
    return scrollTop();
  };
  ASSERT_TRUE(view.scbVert->Enabled()) << "the page is taller than the view";
  const LONG sample = notch(1);
  EXPECT_GT(view.scbVert->Position(), 0);
  EXPECT_EQ(notch(-1), 0);
  EXPECT_EQ(view.scbVert->Position(), 0);

  TypeMeasurementsByTab();
  view.ScrollTo(0, 0);
  Pump();
  ASSERT_EQ(scrollTop(), 0);
  const LONG longer = notch(1);
  EXPECT_EQ(longer, sample) << "a notch over " << Rows().size() << " measurements";
  EXPECT_GT(longer, 0);
  EXPECT_LE(longer, 3 * Rows().front().height) << "at most three rows";
}

// Thirty measurements typed by Tab alone, as a team types a baseline: Tab past the last
// value adds a measurement and its date takes what is typed next, Tab goes on to its value,
// and each date and value is there after the program is started again on the saved file.
TEST_F(YMetrics, ThirtyMeasurementsTypedByTabKeepEachDateAndValue) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  const size_t before = Rows().size();
  ASSERT_GT(before, 0u);
  TypeMeasurementsByTab();
  Screenshot("typed");
  ExpectInPageAndSaved([&] { ExpectMeasurements(before, kTyped); });
}

// The same through the X server: thirty at full speed with every core busy, and a few at a
// typist's pace.
class YMetricsOnDisplay : public YMetrics {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    YMetrics::SetUp();
  }
};

TEST_F(YMetricsOnDisplay, MeasurementsTypedByTabKeepEachDateAndValue) {
  struct Case {
    const char* what;
    int delayMs, rows;
    bool loaded;
  };
  for (const Case& c : {Case{"full speed under load", 0, kTyped, true}, Case{"a typist's pace", 40, 6, false}}) {
    SCOPED_TRACE(c.what);
    Start();
    ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    DoubleClickTreeNode(u"Y Metrics");
    const size_t before = Rows().size();
    ClickPageElement(Page(), Fields(/*labels=*/false).back());
    PressKey('A', vcl::ssCtrl);
    vcltest::ScreenTypist typist(c.delayMs);
    typist.Type("5580");
    for (int i = 0; i < c.rows; ++i) typist.Key("Tab").Type(Utf8(Date(i))).Key("Tab").Type(Utf8(Value(i)));
    typist.Key("Return");
    {
      std::unique_ptr<vcltest::EveryCoreBusy> load;
      if (c.loaded) load = std::make_unique<vcltest::EveryCoreBusy>();
      EXPECT_TRUE(vcltest::TypeWhileDelivering(typist, 1500));
    }
    Screenshot(c.loaded ? "fast" : "paced");
    ExpectInPageAndSaved([&] { ExpectMeasurements(before, c.rows); });
    Stop();
  }
}

// A date cell shows its whole date: the calendar button at the field's right end stands
// beside the text, never over its year.
TEST_F(YMetrics, DateFieldsShowTheirYearBesideTheCalendarButton) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  auto document = webtext::QueryAs<IHTMLDocument2>(Page().Document(), IID_IHTMLDocument2);
  ASSERT_TRUE(document);
  IHTMLElement* bodyElement = nullptr;
  document->get_body(&bodyElement);
  auto body = webtext::QueryAs<IHTMLBodyElement>(bodyElement, IID_IHTMLBodyElement);
  if (bodyElement) bodyElement->Release();
  ASSERT_TRUE(body);
  constexpr int kSmallCalendarButton = 13;
  const std::vector<Row> rows = Rows();
  ASSERT_FALSE(rows.empty());
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8(row.dateId));
    const std::u16string date = Text(row.dateId);
    ASSERT_GE(date.size(), 8u) << Utf8(date);  // a date with its year
    const vcl::TRect field = PageElementOnScreen(Page(), row.dateId);
    IHTMLTxtRange* range = nullptr;
    ASSERT_EQ(body->createTextRange(&range), S_OK);
    auto heldRange = ComPtr<IHTMLTxtRange>::Adopt(range);
    auto document3 = webtext::QueryAs<IHTMLDocument3>(document.get(), IID_IHTMLDocument3);
    IHTMLElement* span = nullptr;
    document3->getElementById(ATL::CComBSTR(row.dateId.c_str()), &span);
    auto heldSpan = ComPtr<IHTMLElement>::Adopt(span);
    ASSERT_EQ(range->moveToElementText(span), S_OK);
    auto metrics = webtext::QueryAs<IHTMLTextRangeMetrics>(range, IID_IHTMLTextRangeMetrics);
    ASSERT_TRUE(metrics);
    LONG left = 0, width = 0;
    metrics->get_boundingLeft(&left);
    metrics->get_boundingWidth(&width);
    const vcl::TPoint textRight = ShownOnScreen(*Page().ServerWindow(), {int(left + width), 0});
    EXPECT_LE(textRight.X, field.Right - kSmallCalendarButton) << "the text ends under the calendar button";
  }
}

// A date that is no date is refused with the "Invalid date" balloon at its cell, the text
// selected. The balloon only points at the cell: the window system leaves the keyboard with
// the page, and what the user types next replaces the text whole; no letter goes to
// closing the balloon. Both ways of leaving the cell, Enter and Tab, are tried.
TEST_F(YMetrics, TheKeysTypedAfterAnInvalidDateBalloonAllReachTheCell) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  const std::vector<Row> rows = Rows();
  ASSERT_GE(rows.size(), 2u);
  const std::u16string good = vcl::ShortDateText(platform::calendar::AutomationDay(2026, 7, 14));
  for (WORD leave : {vcl::VK_RETURN, vcl::VK_TAB}) {
    SCOPED_TRACE(leave == vcl::VK_RETURN ? "Enter" : "Tab");
    const Row& row = leave == vcl::VK_RETURN ? rows[0] : rows[1];
    ClickPageElement(Page(), row.dateId);
    PressKey('A', vcl::ssCtrl);
    TypeText(u"abc");
    PressKey(leave);
    TBalloonHint* balloon = Balloon();
    ASSERT_NE(balloon, nullptr) << "no balloon for a date that is none";
    SettleWindows();
    Screenshot(leave == vcl::VK_RETURN ? "refused-enter" : "refused-tab");
    EXPECT_NE(QApplication::activeWindow(), vcl::peer::WidgetOf(*balloon)) << "the balloon took the keyboard";
    // The keys go where the window system sends them, as a user's do: to the page.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    EXPECT_EQ(focus, vcl::peer::WidgetOf(vcltest::KeyTarget())) << "the keyboard left the page";
    TypeText(good);
    Pump();
    EXPECT_EQ(Balloon(), nullptr) << "the balloon closed at the first key";
    EXPECT_EQ(Utf8(Text(row.dateId)), Utf8(good));
    PressKey(vcl::VK_RETURN);
  }
}

// The commands that draw the table again, each by its menu: a value typed into the first
// measurement and left without Tab is stored first, so the page and the saved file keep it
// (after Clear Measurements, Undo brings back the table the clear began with, value and
// all). A value the cell refuses stops the command with its balloon, still typed.
void YMetrics::ExpectEachTableCommandKeepsTheValueTyped() {
  enum class Route { kPageMenu, kRowHandleAdd, kRowHandleDelete, kColumnHandleAdd, kColumnHandleDelete, kClear, kPane };
  struct Case {
    const char* what;
    Route route;
    const char16_t* typed;
  };
  const Case cases[] = {
      {"the page's Add Row", Route::kPageMenu, u"7.7"},
      {"a row handle's Add Row, Below", Route::kRowHandleAdd, u"7.7"},
      {"a row handle's Delete Row (of the next row)", Route::kRowHandleDelete, u"7.7"},
      {"a column handle's Add Column, Right", Route::kColumnHandleAdd, u"7.7"},
      {"a column handle's Delete Column (of a second column)", Route::kColumnHandleDelete, u"7.7"},
      {"Actions > Clear Measurements, then Undo", Route::kClear, u"7.7"},
      {"the task pane's Add a measurement row", Route::kPane, u"7.7"},
      {"the page's Add Row after a refused value", Route::kPageMenu, u"abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(sample, project, std::filesystem::copy_options::overwrite_existing);
    Start();
    if (vcltest::OnRealDisplay()) {
      ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    }
    Main().SetBounds(0, 0, 1400, 900);  // room for a second column beside the task pane
    SettleWindows();
    DoubleClickTreeNode(u"Y Metrics");
    if (c.route == Route::kColumnHandleDelete) ClickPaneLink(u"manage_cols");
    const std::vector<Row> rows = Rows();
    ASSERT_GE(rows.size(), 2u);
    const std::u16string stored = Text(rows[0].valueId);
    ClickPageElement(Page(), rows[0].valueId);
    PressKey('A', vcl::ssCtrl);
    TypeText(c.typed);
    const vcl::TRect typedAt = PageElementOnScreen(Page(), rows[0].valueId);
    // Row handles left of the table at a row's top, column handles above a column's left.
    vcl::TBrowserServer& server = *Page().ServerWindow();
    const vcl::TRect table = PageElementOnScreen(Page(), TMetricsView::kMetricTableId);
    const auto handle = [&](const std::u16string& field, bool row) {
      const vcl::TRect box = PageElementOnScreen(Page(), field);
      vcltest::PhysicalMove(server, server.ScreenToClient({(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2}));
      const vcl::TPoint at = server.ScreenToClient(row ? vcl::TPoint{table.Left - 3, table.Top + RowTop(field) + 5}
                                                       : vcl::TPoint{box.Left + 5, table.Top - 7});
      vcltest::PhysicalMove(server, at);
      ClickAt(server, at);
      Pump();
    };
    vcl::TPoint at{};
    bool opened = true;
    switch (c.route) {
      case Route::kPageMenu:
        ExpectMenu(u"pmView", {u"Add Row"}, at, opened);
        RightClickAt(server, server.ScreenToClient({table.Left + 20, typedAt.Top + 5}));
        Pump();
        break;
      case Route::kRowHandleAdd:
        ExpectMenu(u"pmTableRow", {u"Add Row", u"Below"}, at, opened);
        handle(rows[0].valueId, /*row=*/true);
        break;
      case Route::kRowHandleDelete:
        ExpectMenu(u"pmTableRow", {u"Delete Row"}, at, opened);
        handle(rows[1].valueId, /*row=*/true);
        break;
      case Route::kColumnHandleAdd:
        ExpectMenu(u"pmTableCol", {u"Add Column", u"Right"}, at, opened);
        handle(rows[0].valueId, /*row=*/false);
        break;
      case Route::kColumnHandleDelete: {
        std::u16string second;
        ForEachSpan([&](IHTMLElement*, const std::u16string& id) {
          if (second.empty() && id != rows[0].valueId &&
              id.rfind(rows[0].valueId.substr(0, rows[0].valueId.find(u'|') + 1), 0) == 0)
            second = id;
        });
        ASSERT_FALSE(second.empty()) << "no second column";
        ExpectMenu(u"pmTableCol", {u"Delete Column"}, at, opened);
        handle(second, /*row=*/false);
        break;
      }
      case Route::kClear:
        ClickMenu(u"Actions", u"Clear Measurements");
        ClickMenu(u"Edit", u"Undo");
        break;
      case Route::kPane: ClickPaneLink(u"manage_rows"); break;
    }
    ASSERT_TRUE(opened) << "the menu did not open";
    Screenshot("command");
    const std::u16string value = Text(rows[0].valueId);
    if (std::u16string_view(c.typed) == u"abc") {
      EXPECT_NE(Balloon(), nullptr) << "no balloon for a value that is none";
      EXPECT_EQ(Rows().size(), rows.size()) << "the refused value let the row be added";
      EXPECT_EQ(Utf8(value), "abc");
      while (TBalloonHint* balloon = Balloon()) delete balloon;
      PressKey('A', vcl::ssCtrl);
      TypeText(stored);
      PressKey(vcl::VK_RETURN);
      Stop();
      continue;
    }
    EXPECT_EQ(Utf8(value), Utf8(c.typed));
    Save();
    EXPECT_NE(SavedDocument().find("value=\"7.7\""), std::string::npos) << "the saved file lost the value typed";
    EXPECT_TRUE(Exit());
    Stop();
  }
}

TEST_F(YMetrics, AValueTypedBeforeATableCommandOfAMenuIsKept) { ExpectEachTableCommandKeepsTheValueTyped(); }
TEST_F(YMetricsOnDisplay, AValueTypedBeforeATableCommandOfAMenuIsKept) { ExpectEachTableCommandKeepsTheValueTyped(); }

// The task pane's links add a measurement row or a Y variable column: the keys typed next go
// to the new row's date, shown in the view, or to the new column's name (the link's click had
// left them in the pane, and the column's name taken was the clicked variable's).
void YMetrics::ExpectWhatThePaneAddsTakesTheKeysTypedNext() {
  struct Case {
    const char* what;
    const char16_t* link;
    bool row;
  };
  const auto variables = [&] {
    std::vector<std::u16string> names;
    for (const std::u16string& id : Fields(/*labels=*/true))
      if (id.rfind(u"variable|", 0) == 0) names.push_back(id);
    return names;
  };
  for (const Case& c :
       {Case{"a measurement row", u"manage_rows", true}, Case{"a Y variable column", u"manage_cols", false}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::copy_file(sample, project, std::filesystem::copy_options::overwrite_existing);
    Start();
    if (vcltest::OnRealDisplay()) {
      ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    }
    DoubleClickTreeNode(u"Y Metrics");
    const size_t rowsBefore = Rows().size();
    const std::vector<std::u16string> namesBefore = variables();
    std::vector<std::u16string> shownBefore;
    for (const std::u16string& id : namesBefore) shownBefore.push_back(Text(id));
    ClickPaneLink(c.link);
    const std::u16string typed = c.row ? Date(0) : u"Lead time";
    if (vcltest::OnRealDisplay()) {
      vcltest::ScreenTypist typist(0);
      typist.Type(Utf8(typed));
      EXPECT_TRUE(vcltest::TypeWhileDelivering(typist, 1500));
    } else {
      TypeText(typed);
    }
    Screenshot(c.row ? "row" : "column");
    if (c.row) {
      const std::vector<Row> rows = Rows();
      ASSERT_EQ(rows.size(), rowsBefore + 1);
      EXPECT_EQ(Utf8(Text(rows.back().dateId)), Utf8(typed)) << "the keys did not reach the new row";
      const vcl::TRect field = PageElementOnScreen(Page(), rows.back().dateId);
      const vcl::TPoint page = Page().ClientToScreen({0, 0});
      EXPECT_GE(field.Top, page.Y) << "the new row is not scrolled into view";
      EXPECT_LE(field.Bottom, page.Y + Page().ClientHeight()) << "the new row is not scrolled into view";
    } else {
      const std::vector<std::u16string> names = variables();
      ASSERT_EQ(names.size(), namesBefore.size() + 1);
      for (size_t i = 0; i < namesBefore.size(); ++i) EXPECT_EQ(Utf8(Text(namesBefore[i])), Utf8(shownBefore[i]));
      EXPECT_EQ(Utf8(Text(names.back())), Utf8(typed)) << "the keys did not reach the new column's name";
    }
    Save();
    const char* kept = c.row ? "date=\"2027-05-01\"" : "name=\"Lead time\"";
    EXPECT_NE(SavedDocument().find(kept), std::string::npos) << "the saved file lost what was typed";
    EXPECT_TRUE(Exit());
    Stop();
  }
}

TEST_F(YMetrics, WhatThePanesLinksAddTakesTheKeysTypedNext) { ExpectWhatThePaneAddsTakesTheKeysTypedNext(); }
TEST_F(YMetricsOnDisplay, WhatThePanesLinksAddTakesTheKeysTypedNext) { ExpectWhatThePaneAddsTakesTheKeysTypedNext(); }

// Calc's copy of five dated values, the last shown as a percentage, pasted with Ctrl+V at
// the first measurement's date: a percentage stands for another number than the column's
// own, so the block is refused with a balloon that names it, and the table keeps what it
// held; nothing is left to save.
TEST_F(YMetrics, ABlockCopiedFromASpreadsheetWithAPercentageIsRefusedAndNamed) {
  vcltest::TClipboardInPlace clipboard;  // the process's own, not the desktop's
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  std::vector<Row> rows = Rows();
  ASSERT_FALSE(rows.empty());
  std::vector<std::string> before;
  for (const Row& row : rows) before.push_back(Utf8(Text(row.valueId)));
  const char* values[] = {"0.12", "0.14", "0.11", "0.13", "12.5%"};
  std::u16string copied;
  for (int i = 0; i < 5; ++i) {
    const std::u16string date =
        vcl::ShortDateText(platform::calendar::AutomationDay(2026, i < 4 ? 1 : 2, i < 4 ? 5 + 7 * i : 2));
    copied += date + u"\t" + platform::FromUtf8(values[i]) + u"\n";
  }
  ClickPageElement(Page(), rows[0].dateId);
  vcl::Clipboard().SetAsText(copied);
  Pump();
  PressControlKey('V');
  Pump();
  Screenshot("refused");
  TBalloonHint* balloon = Balloon();
  ASSERT_NE(balloon, nullptr) << "the block was taken";
  EXPECT_NE(balloon->lblMessage->Caption().find(u"12.5% is an invalid format."), std::u16string::npos)
      << Utf8(balloon->lblMessage->Caption());
  rows = Rows();
  ASSERT_EQ(rows.size(), before.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Utf8(Text(rows[i].valueId)), before[i]) << "row " << i;
}

// A copy that brought the HTML flavour alone (as a running Calc or Chromium may offer it),
// pasted with Ctrl+V into a value: the field keeps its value and a balloon says why.
TEST_F(YMetrics, APasteOfFormattedTextAloneIsRefusedWithABalloon) {
  vcltest::TClipboardInPlace clipboard;  // the process's own, not the desktop's
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  const std::vector<Row> rows = Rows();
  ASSERT_FALSE(rows.empty());
  const std::string before = Utf8(Text(rows[0].valueId));
  ClickPageElement(Page(), rows[0].valueId);
  const std::string block =
      MakeHtmlFormatBlock("<html><body><table><tr><td>1/5/2026</td><td>0.12</td></tr></table></body></html>", 0, 0);
  vcl::Clipboard().Open();
  vcl::Clipboard().Clear();
  vcl::Clipboard().SetBuffer(vcl::RegisterClipboardFormat(u"HTML Format"), {block.begin(), block.end()});
  vcl::Clipboard().Close();
  Pump();
  PressControlKey('V');
  Pump();
  Screenshot("refused");
  TBalloonHint* balloon = Balloon();
  ASSERT_NE(balloon, nullptr) << "the paste said nothing";
  EXPECT_NE(balloon->lblMessage->Caption().find(u"formatted text only"), std::u16string::npos)
      << Utf8(balloon->lblMessage->Caption());
  EXPECT_EQ(Utf8(Text(Rows()[0].valueId)), before);
}

// A changed value left with Tab redraws the chart and lays none of the page out again: the
// chart draws what it holds from the page, inside a frame that keeps its size, and the next
// field's scroll into view, its caret and the repaint read the layout the typing left.
// Leaving an unchanged value with Tab changes nothing.
TEST_F(YMetrics, AValueLeftWithTabRedrawsTheChartWithoutLayingThePageOut) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  const std::vector<std::u16string> fields = Fields(/*labels=*/false);
  ASSERT_GE(fields.size(), 3u);
  ClickPageElement(Page(), fields[0]);
  Pump();
  html::LitehtmlLayout& layout =
      vcl::PageLayout::Of(html::NodeFromInterface(Page().Document())->OwnerDocument())->Layout();
  const auto chartHash = [&] {
    auto document = webtext::QueryAs<IHTMLDocument3>(Page().Document(), IID_IHTMLDocument3);
    IHTMLElement* graph = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(u"MetricGraph"), &graph);
    auto held = ComPtr<IHTMLElement>::Adopt(graph);
    return graph ? GetHTMLNodeAttributeText(graph, u"clv:graph-hash") : std::u16string();
  };
  struct Case {
    const char16_t* typed;
    bool redrawn;
  };
  for (const Case& c : {Case{u"3000", true}, Case{u"3000", false}}) {
    SCOPED_TRACE(Utf8(c.typed));
    PressKey('A', vcl::ssCtrl);
    TypeText(c.typed);
    Pump();
    const int before = layout.LayoutCount();
    const std::u16string hash = chartHash();
    PressKey(vcl::VK_TAB);
    Wait(100);
    EXPECT_EQ(chartHash() != hash, c.redrawn) << "the chart was drawn again";
    EXPECT_EQ(layout.LayoutCount() - before, 0) << "layouts of the whole page for one Tab";
    PressKey(vcl::VK_TAB, vcl::ssShift);
    Pump();
  }
  EXPECT_EQ(Utf8(Text(fields[0])), "3000");
}

// Dates pasted from a spreadsheet in the forms it shows them (the locale's short date, ISO,
// a day-month-year with the month's name) are stored in the one form the program writes
// its dates in, each where it was pasted, the first too though its field had the caret:
// another locale reads the file as this one does.
TEST_F(YMetrics, DatesPastedInTheirShownFormsAreStoredInTheStoredForm) {
  vcltest::TClipboardInPlace clipboard;  // the process's own, not the desktop's
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  std::vector<Row> rows = Rows();
  ASSERT_GE(rows.size(), 5u);
  ClickPageElement(Page(), rows[0].dateId);
  vcl::Clipboard().SetAsText(u"1/5/2026\t6.9\n2026-01-12\t6.7\n2026-02-02\t6.6\n09-Feb-26\t6.2\n2/16/2026\t6.0\n");
  Pump();
  PressControlKey('V');
  Pump();
  Screenshot("pasted");
  EXPECT_EQ(Utf8(Text(rows[0].dateId)), "1/5/2026");
  EXPECT_EQ(Utf8(Text(rows[3].dateId)), "2/9/2026");
  // The caret leaves the first date's field for another before the save.
  ClickPageElement(Page(), rows[5].valueId);
  Pump();
  PressControlKey('S');
  Pump();
  groundwork::CUnZip zip;
  std::string contents;
  ASSERT_TRUE(zip.Open(platform::FromUtf8(project).c_str()));
  const int part = zip.GetPartIndex(u"Contents.xml");
  ASSERT_TRUE(part >= 0 && zip.ReadPart(part, contents, 64u << 20));
  zip.Close();
  std::vector<std::string> dates;
  for (std::size_t at = contents.find("type=\"dynamic\""); at != std::string::npos;
       at = contents.find("type=\"dynamic\"", at + 1)) {
    const std::size_t date = contents.rfind(" date=\"", at);
    if (date != std::string::npos) dates.push_back(contents.substr(date + 7, contents.find('"', date + 7) - date - 7));
  }
  EXPECT_EQ(dates, (std::vector<std::string>{"2026-01-05", "2026-01-12", "2026-02-02", "2026-02-09", "2026-02-16",
                                             "2026-06-30"}));
}

// Saved as web pages under names with dots, each page gets a parts folder of its own, named
// by the whole name without its extension, and no later save writes into the folder of an
// earlier page.
TEST_F(YMetrics, PagesSavedUnderNamesWithDotsKeepFoldersOfTheirOwn) {
  Start();
  DoubleClickTreeNode(u"Y Metrics");
  const std::string pages = folder + "pages/";
  std::filesystem::create_directories(pages);
  const auto saveAs = [&](const std::string& name) {
    vcltest::ExpectDialog(u"dlgSaveAs", [&](vcl::TComponent& dialog) {
      auto& save = dynamic_cast<vcl::TSaveDialog&>(dialog);
      save.FileName = platform::FromUtf8(pages + name);
      save.FilterIndex = 1;  // Web Page
      return true;
    });
    ClickMenu(u"File", vcltest::Find<vcl::TMenuItem>(Main(), u"miFileSaveAsTool").Caption());
    Pump();
  };
  const auto folderFiles = [&](const std::string& name) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pages + name, error))
      files[entry.path().filename().string()] = lvtest::ReadAll(entry.path().string());
    return files;
  };
  saveAs("ym.htm");
  const std::map<std::string, std::string> first = folderFiles("ym_files");
  ASSERT_FALSE(first.empty()) << "the page's chart went into ym_files";
  saveAs("ym.v1.htm");
  saveAs("ym.v2.htm");
  for (const char* name : {"ym.v1", "ym.v2"}) {
    const std::string page = lvtest::ReadAll(pages + name + ".htm");
    EXPECT_NE(page.find(std::string(name) + "_files/"), std::string::npos) << name;
    EXPECT_EQ(page.find("ym_files/"), std::string::npos) << name;
    EXPECT_FALSE(folderFiles(std::string(name) + "_files").empty()) << name;
  }
  EXPECT_EQ(folderFiles("ym_files"), first) << "a later save wrote into the first page's folder";
  EXPECT_NE(lvtest::ReadAll(pages + "ym.htm").find("ym_files/"), std::string::npos);
}

}  // namespace
