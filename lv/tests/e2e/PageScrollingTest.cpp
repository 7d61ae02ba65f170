// Page views scroll as a user scrolls them: the mouse wheel over the page, the scroll bar's
// arrows, PageDown in a table cell. What shows after a scroll is what a fresh paint of the
// same place shows (checked on a real X display, where only the dirty parts of a window
// are painted again), and a page made as wide as a word of 100,000 letters costs no more
// memory than the panel that shows it.

#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <string>

#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BaseView.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/PageAccessibility.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using e2e::Utf8;

// The charter's Business case box, and the first member's name in the team table below.
constexpr char16_t kBusinessCase[] = u"79447000-6133-56B5-A0E7-CD6DABE6713D";
constexpr char16_t kMemberName[] = u"2CFDC1A8-59A5-55FB-835A-C9527B58AC3D";

bool Inside(const vcl::TRect& inner, const vcl::TRect& outer) {
  return inner.Top >= outer.Top && inner.Bottom <= outer.Bottom && inner.Left >= outer.Left &&
         inner.Right <= outer.Right;
}

std::string Described(const vcl::TRect& r) {
  return "(" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + ", " +
         std::to_string(r.Bottom) + ")";
}

class PageScrolling : public e2e::E2eTest {
 protected:
  THtmlView& Open(std::u16string_view node) {
    DoubleClickTreeNode(node);
    auto* view = dynamic_cast<THtmlView*>(ActiveView());
    if (!view) throw vcltest::FindError("\"" + Utf8(node) + "\" shows no page");
    return *view;
  }
  // The page's scroll top, as the page itself has it.
  static LONG ScrollTop(THtmlView& view) {
    auto document = webtext::QueryAs<IHTMLDocument2>(view.wbBrowser->Document(), IID_IHTMLDocument2);
    IHTMLElement* body = nullptr;
    if (!document || FAILED(document->get_body(&body)) || !body) return -1;
    auto held = platform::ComPtr<IHTMLElement>::Adopt(body);
    auto body2 = webtext::QueryAs<IHTMLElement2>(body, IID_IHTMLElement2);
    LONG top = -1;
    if (body2) body2->get_scrollTop(&top);
    return top;
  }
  // Where the page shows on the screen: the part of the view's panel the browser fills.
  static vcl::TRect ShownPart(THtmlView& view) {
    vcl::TPanel& panel = *view.pnlBrowser;
    const vcl::TPoint topLeft = ShownOnScreen(panel, {0, 0});
    return vcl::Rect(topLeft.X, topLeft.Y, topLeft.X + panel.ClientWidth(), topLeft.Y + panel.ClientHeight());
  }
  static vcl::TPoint Middle(vcl::TControl& control) { return {control.ClientWidth() / 2, control.ClientHeight() / 2}; }
  void Wheel(THtmlView& view, int notches) {
    vcl::TPanel& panel = *view.pnlBrowser;
    const vcl::TPoint at = view.wbBrowser->ScreenToClient(panel.ClientToScreen(Middle(panel)));
    vcltest::PhysicalWheel(*view.wbBrowser->ServerWindow(), at, -120 * notches);
    Pump();
  }
};

// Three Tabs from the charter's Business case reach the team's first name, below the part
// of the page in view: the page scrolls it into view before the next key, and what is typed
// replaces the name there, in sight.
TEST_F(PageScrolling, TabToAFieldBelowTheViewScrollsItIntoViewBeforeTheNextKey) {
  Start();
  THtmlView& view = Open(u"Project Charter");
  ClickPageElement(*view.wbBrowser, kBusinessCase);
  const vcl::TRect shown = ShownPart(view);
  ASSERT_GE(PageElementOnScreen(*view.wbBrowser, kMemberName).Top, shown.Bottom) << "the name starts out of view";
  for (int i = 0; i < 3; ++i) PressKey(vcl::VK_TAB);
  const vcl::TRect field = PageElementOnScreen(*view.wbBrowser, kMemberName);
  EXPECT_TRUE(Inside(field, shown)) << "the name " << Described(field) << " in the view " << Described(shown);
  TypeText(u"Zed");
  Screenshot("typed");
  EXPECT_EQ(Utf8(PageElementText(*view.wbBrowser, kMemberName)), "Zed");
  EXPECT_TRUE(Inside(PageElementOnScreen(*view.wbBrowser, kMemberName), shown)) << "the typing stays in view";
}

// The project data page in a window too narrow for its fields, which run past the view's
// right edge. A click or a Tab into a field leaves its start in view and the labels with it
// (the rest of the field comes as it is typed into); what is typed lands in the field, the
// caret in sight.
TEST_F(PageScrolling, AFieldTakingTheFocusKeepsItsStartAndItsLabelInView) {
  enum class EFits { kWhole, kPastTheRightEdge, kWiderThanTheView };
  enum class EEnter { kClick, kTab };
  struct Case {
    const char* what;
    int windowWidth;
    EFits fits;
    EEnter enter;
  };
  const Case cases[] = {
      {"a field in view, clicked", 1400, EFits::kWhole, EEnter::kClick},
      {"a field partly past the right edge, reached with Tab", 1000, EFits::kPastTheRightEdge, EEnter::kTab},
      {"a field partly past the right edge, clicked", 1000, EFits::kPastTheRightEdge, EEnter::kClick},
      {"a field wider than the view, reached with Tab", 760, EFits::kWiderThanTheView, EEnter::kTab},
  };
  Start();
  Main().SetWindowState(vcl::wsNormal);
  THtmlView& view = Open(u"Financial Data");
  vcl::TCppWebBrowser& browser = *view.wbBrowser;
  const auto fieldOf = [&](const char16_t* source) { return FirstPageElementWith(browser, u"clv:datasrc", source); };
  const auto period = fieldOf(u"/financial/trackingperiod");
  const auto field = fieldOf(u"/financial/hardsavings-estimate");
  ASSERT_TRUE(period && field) << "the page has the Tracking Period and Hard Savings [Est] fields";
  const auto onScreen = [&](vcl::TRect box) {
    const vcl::TPoint topLeft = ShownOnScreen(*browser.ServerWindow(), {box.Left, box.Top});
    return vcl::Rect(topLeft.X, topLeft.Y, topLeft.X + box.Width(), topLeft.Y + box.Height());
  };
  // A click a few pixels into a field's start, which shows.
  const auto clickStart = [&](IHTMLElement* element) {
    const vcl::TRect box = vcl::ElementClientBox(element);
    ClickAt(*browser.ServerWindow(), {box.Left + 8, box.Top + box.Height() / 2});
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Main().SetBounds(0, 0, test.windowWidth, 700);
    Pump();
    // Each case starts in the Tracking Period field above, the page at its left end.
    clickStart(period.get());
    view.ScrollTo(0, 0);
    Pump();
    const vcl::TRect shown = ShownPart(view);
    const vcl::TRect before = onScreen(vcl::ElementClientBox(field.get()));
    switch (test.fits) {
      case EFits::kWhole: ASSERT_TRUE(Inside(before, shown)) << Described(before) << " in " << Described(shown); break;
      case EFits::kPastTheRightEdge:
        ASSERT_GT(before.Right, shown.Right);
        ASSERT_LT(before.Width(), shown.Width());
        break;
      case EFits::kWiderThanTheView: ASSERT_GT(before.Width(), shown.Width()); break;
    }
    if (test.enter == EEnter::kClick)
      clickStart(field.get());
    else
      PressKey(vcl::VK_TAB);
    Pump();
    const vcl::TRect label = PageElementOnScreen(browser, u"Hard Savings [Est]");
    EXPECT_GE(label.Left, shown.Left) << "the label " << Described(label) << " in the view " << Described(shown);
    EXPECT_GE(onScreen(vcl::ElementClientBox(field.get())).Left, shown.Left) << "the field's start";
    PressKey('A', vcl::ssCtrl);
    TypeText(u"1250");
    Screenshot(std::string("typed-") + std::to_string(test.windowWidth));
    ATL::CComBSTR text;
    field->get_innerText(&text.m_str);
    EXPECT_EQ(Utf8(text.m_str ? std::u16string(text.m_str) : u""), "1250");
    int x = 0, y = 0;
    ASSERT_TRUE(GetCaretPosition(browser.Document(), &x, &y));
    const vcl::TPoint caret = ShownOnScreen(*browser.ServerWindow(), {x, y - static_cast<int>(ScrollTop(view))});
    EXPECT_TRUE(caret.X >= shown.Left && caret.X < shown.Right) << "the caret at " << caret.X;
    EXPECT_GE(PageElementOnScreen(browser, u"Hard Savings [Est]").Left, shown.Left) << "the label, typed beside";
  }
}

// Wheel, bar and keys: each moves the page and the view's bar together.
TEST_F(PageScrolling, YMetricsScrollsByWheelScrollBarAndKeys) {
  Start();
  THtmlView& view = Open(u"Y Metrics");
  ASSERT_TRUE(view.scbVert->Enabled()) << "the page is taller than the view";
  EXPECT_EQ(ScrollTop(view), 0);

  Wheel(view, 3);
  const LONG wheeled = ScrollTop(view);
  EXPECT_GT(wheeled, 0) << "three notches of the wheel";
  EXPECT_GT(view.scbVert->Position(), 0);
  Wheel(view, -3);
  EXPECT_EQ(ScrollTop(view), 0) << "and three back";
  EXPECT_EQ(view.scbVert->Position(), 0);

  // The bar's down arrow, at its bottom end.
  vcl::TScrollBar& bar = *view.scbVert;
  ClickAt(bar, {bar.ClientWidth() / 2, bar.ClientHeight() - 4});
  Pump();
  EXPECT_GT(view.scbVert->Position(), 0) << "the down arrow";
  EXPECT_GT(ScrollTop(view), 0);
  Screenshot("scrolled");
}

// Page views wider than their window: the horizontal bar's thumb stands where the page
// does (its position the page's left offset, its size the part in view) when the view
// opens at the page's left edge, after the window is resized, after the bar's right arrow
// scrolled the page, and after a resize of the scrolled page.
TEST_F(PageScrolling, TheHorizontalBarAgreesWithWhereThePageStands) {
  Start();
  Main().SetWindowState(vcl::wsNormal);
  for (const char16_t* node : {u"Shorten order cycle time", u"Project Charter", u"Y Metrics", u"Project Today"}) {
    SCOPED_TRACE(Utf8(node));
    Main().SetBounds(0, 0, 760, 700);
    Pump();
    THtmlView& view = Open(node);
    Pump();
    vcl::TScrollBar& bar = *view.scbHorz;
    vcl::TCppWebBrowser& page = *view.wbBrowser;
    const auto agree = [&](const std::string& when) {
      ASSERT_TRUE(bar.Enabled()) << when << ": the page is wider than its view";
      const double max = bar.Max();
      EXPECT_NEAR(bar.Position() / max, -page.Left() / double(page.Width()), 0.002) << when << ": the thumb's place";
      EXPECT_NEAR(bar.PageSize() / max, view.pnlBrowser->ClientWidth() / double(page.Width()), 0.002)
          << when << ": the thumb's size";
    };
    agree("at open");
    EXPECT_EQ(page.Left(), 0) << "the page opens at its left edge";
    EXPECT_EQ(bar.Position(), 0);
    Main().SetBounds(0, 0, 700, 700);
    Pump();
    agree("after a resize");
    for (int i = 0; i < 2; ++i) ClickAt(bar, {bar.ClientWidth() - 4, bar.ClientHeight() / 2});
    Pump();
    EXPECT_LT(page.Left(), 0) << "the right arrow scrolled the page";
    agree("after the right arrow");
    Main().SetBounds(0, 0, 730, 700);
    Pump();
    agree("after a resize of the scrolled page");
    Screenshot("bar-" + Utf8(node).substr(0, 7));
  }
}

// The screen after a scroll against a fresh paint of the same place: on a display only.
class PageScrollingOnDisplay : public PageScrolling {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    PageScrolling::SetUp();
  }
  // The screen now, then once the whole page was painted again where it stands.
  void ExpectAsFreshlyPainted(THtmlView& view, const std::string& step) {
    Pump();
    const QImage shown = ScreenPixelsOf(*view.pnlBrowser);
    view.InvalidateDocumentRect(nullptr);
    Pump();
    const QImage fresh = ScreenPixelsOf(*view.pnlBrowser);
    ASSERT_EQ(shown.size(), fresh.size());
    const int rows = RowsThatDiffer(shown, fresh);
    EXPECT_EQ(rows, 0) << step << ": " << rows << " rows of the screen differ from a fresh paint";
    if (rows) {
      shown.save(QString::fromStdString(folder + "/" + step + "-shown.png"));
      fresh.save(QString::fromStdString(folder + "/" + step + "-fresh.png"));
    }
  }
};

TEST_F(PageScrollingOnDisplay, YMetricsShowsWhatAFreshPaintShowsAfterWheelAndPageDown) {
  Start();
  // A window smaller than the page, whatever the window manager made of the last one.
  Main().SetWindowState(vcl::wsNormal);
  Main().SetBounds(0, 0, 1000, 560);
  Pump();
  THtmlView& view = Open(u"Y Metrics");
  ExpectAsFreshlyPainted(view, "opened");
  Wheel(view, 2);
  ASSERT_GT(ScrollTop(view), 0);
  ExpectAsFreshlyPainted(view, "wheel");
  Wheel(view, -2);
  // PageDown in the table's first value cell moves the caret and the page with it.
  ClickPageElement(*view.wbBrowser, u"6.5");
  for (int i = 0; i < 2; ++i) PressKey(vcl::VK_NEXT);
  ExpectAsFreshlyPainted(view, "pagedown");
}

TEST_F(PageScrollingOnDisplay, AFormShowsWhatAFreshPaintShowsAfterTheWheel) {
  Start();
  THtmlView& view = Open(u"Project Charter");
  Wheel(view, 5);
  ASSERT_GT(ScrollTop(view), 0);
  ExpectAsFreshlyPainted(view, "wheel");
}

// A label of the form typed longer in design mode until it takes a second line: its row
// grows, the rows below move down, and the screen shows what a fresh paint shows.
TEST_F(PageScrollingOnDisplay, AFormLabelTypedOntoASecondLineShowsWhatAFreshPaintShows) {
  Start();
  THtmlView& view = Open(u"Project Charter");
  ClickMenu(u"View", u"Design Mode");
  Pump();
  const vcl::TRect below = PageElementOnScreen(*view.wbBrowser, u"Process owner");
  ClickPageElement(*view.wbBrowser, u"Sponsor");
  PressKey(vcl::VK_END);
  TypeText(u" and deputy sponsor of it all");
  ExpectAsFreshlyPainted(view, "wrapped");
  EXPECT_GT(PageElementOnScreen(*view.wbBrowser, u"Process owner").Top, below.Top) << "the rows below did not move";
  EXPECT_EQ(Utf8(PageElementText(*view.wbBrowser, u"Sponsor and deputy sponsor of it all")),
            "Sponsor and deputy sponsor of it all");
}

// The process's resident memory in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// A task subject of 100,000 letters without a break: Project
// Today's page is as wide as the word, the browser's back buffer stays the panel's size,
// and the horizontal bar still reaches the word's end.
TEST_F(PageScrolling, AnUnbrokenWordOfAHundredThousandLettersKeepsTheBackBufferToThePanel) {
  Start();
  // The subject is given through the task document (typing 100,000 keys takes minutes);
  // everything after is the window's input.
  DoubleClickTreeNode(u"Tasks");
  auto* tasks = dynamic_cast<CTaskDocument*>(static_cast<TBaseView*>(ActiveView())->GetDocument());
  ASSERT_NE(tasks, nullptr);
  ASSERT_GT(tasks->GetTasks()->GetCount(), 0);
  const std::u16string word(100000, u'w');
  for (int i = 0; i < tasks->GetTasks()->GetCount(); ++i) tasks->GetTasks()->GetAt(i)->SetSubject(word.c_str());
  Pump();

  const long before = ResidentKiB();
  THtmlView& today = Open(u"Project Today");
  Pump();
  vcl::TCppWebBrowser& browser = *today.wbBrowser;
  EXPECT_GT(browser.Width(), 100000) << "the page is as wide as the word";
  const int scale = vcl::TControl::ScaleToPixels(1);
  const vcl::TRect buffer = browser.BackBufferArea();
  EXPECT_LE(buffer.Width(), today.pnlBrowser->ClientWidth() * scale);
  EXPECT_LE(buffer.Height(), today.pnlBrowser->ClientHeight() * scale);
  EXPECT_GT(buffer.Width(), 0);
  EXPECT_LT(ResidentKiB() - before, 256L * 1024) << "KiB more for the page";

  // The bar's thumb dragged to its right end scrolls the page along the word; there the
  // buffer still covers the panel only, now at the page's right end.
  ASSERT_TRUE(today.scbHorz->Enabled());
  vcl::TScrollBar& bar = *today.scbHorz;
  const int arrow = bar.ClientHeight();
  DragAt(bar, {arrow + 3, bar.ClientHeight() / 2}, {bar.ClientWidth() + 50, bar.ClientHeight() / 2});
  Screenshot("word-end");  // painted where it now stands
  EXPECT_LT(browser.Left(), -100000);
  EXPECT_LE(browser.BackBufferArea().Width(), today.pnlBrowser->ClientWidth() * scale);
  EXPECT_GE(browser.BackBufferArea().Left, -browser.Left() * scale - scale);
}

// The same through the X server, at full speed with every core busy: the three Tabs and
// the name typed behind them without a pause.
TEST_F(PageScrollingOnDisplay, TabToAFieldBelowTheViewShowsItBeforeTheKeysTypedBehind) {
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  THtmlView& view = Open(u"Project Charter");
  ClickPageElement(*view.wbBrowser, kBusinessCase);
  const vcl::TRect shown = ShownPart(view);
  ASSERT_GE(PageElementOnScreen(*view.wbBrowser, kMemberName).Top, shown.Bottom) << "the name starts out of view";
  vcltest::ScreenTypist typist(0);
  typist.Key("Tab Tab Tab").Type("Zed");
  {
    vcltest::EveryCoreBusy load;
    EXPECT_TRUE(vcltest::TypeWhileDelivering(typist));
  }
  Screenshot("typed");
  EXPECT_EQ(Utf8(PageElementText(*view.wbBrowser, kMemberName)), "Zed");
  const vcl::TRect field = PageElementOnScreen(*view.wbBrowser, kMemberName);
  EXPECT_TRUE(Inside(field, shown)) << "the name " << Described(field) << " in the view " << Described(shown);
}

}  // namespace
