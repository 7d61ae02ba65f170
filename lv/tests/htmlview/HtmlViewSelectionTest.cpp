/*
 * Sends mouse events and menu commands to an HTML view and checks the scrolling, selection,
 * editing and formatting that follow. Mouse input is dispatched as engine events on the page's
 * body, and commands go through a temporary sender whose tag tells the handler what to do. The
 * copy, paste and undo-storing hooks are replaced by log entries, so a test can tell the view's
 * own handling from what the engine does to the page text. The fixture clears that log once the
 * page is shown, so it holds just what the test caused.
 */
#include <gtest/gtest.h>

#include "core/document/Style.h"
#include "lv/services/PrinterPaper.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/dom/HtmlFormat.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// A view that records the edit hooks.
class TEditingView : public TRecordingHtmlView {
 public:
  using TRecordingHtmlView::TRecordingHtmlView;
  void CopySelection() override { log.push_back("copy"); }
  void Paste() override { log.push_back("paste"); }
  void DoAfterCut() override { log.push_back("aftercut"); }
  // One hook serves both sides of an edit, so "store" followed by "stored" shows that the change
  // was bracketed.
  void StoreElementValue(IHTMLElement*, bool before) override { log.push_back(before ? "store" : "stored"); }
};

class HtmlViewSelectionTest : public HtmlViewTest {
 protected:
  // The mode is set before the page loads. Scroll bars are updated here because the scrolling
  // tests rely on ranges that fit the new page.
  TEditingView* ShowPage(const std::string& body, EHtmlPageMode mode = EHtmlPageMode::kFillOut) {
    auto* view = vcl::New<TEditingView>(vcl::Application, &project, "A");
    view->SetBounds(0, 0, 600, 400);
    view->SetPageMode(mode);
    HtmlViewTest::ShowPage(view, "<html><body style=\"margin:0\">" + body + "</body></html>");
    view->UpdateScrollBars(true);
    view->log.clear();
    return view;
  }
  // CreateTxtRange hands out a reference that is released here. A failed assertion leaves just
  // this helper and the test runs on, which is why the cut test checks HasSelection() itself.
  static void Select(THtmlView* view, const char16_t* id) {
    IHTMLTxtRange* range = nullptr;
    CreateTxtRange(ById(view, id).get(), &range);
    ASSERT_TRUE(range);
    range->select();
    range->Release();
  }
  static bool Mouse(THtmlView* view, const char16_t* type, LONG button, LONG x, LONG y) {
    IHTMLElement* body = nullptr;
    view->Document()->get_body(&body);
    // get_body returned an owned reference; adopting it releases it at the end without adding
    // another.
    auto held = platform::ComPtr<IHTMLElement>::Adopt(body);
    html::EventInfo event;
    event.type = type;
    event.button = button;
    event.x = event.clientX = x;
    event.y = event.clientY = y;
    return html::DispatchEvent(*html::NodeFromInterface(body), event);
  }
  // The handlers take the command number from the sender's Tag, as they would from a menu item.
  // The sender lives just for the length of the call.
  static void Run(THtmlView* view, void (THtmlView::*command)(vcl::TObject*), int id) {
    vcl::TComponent sender(nullptr);
    sender.SetTag(id);
    (view->*command)(&sender);
  }
  static std::u16string Outer(THtmlView* view, const char16_t* id) {
    ATL::CComBSTR html;
    ById(view, id)->get_outerHTML(&html.m_str);
    return html.m_str ? std::u16string(html.m_str) : u"";
  }
};

TEST_F(HtmlViewSelectionTest, ScrollingAnElementIntoViewMovesOnlyHorizontallyAndKeepsItsStart) {
  TEditingView* view = ShowPage(
      "<div style=\"position:relative;width:3000px;height:1500px\">"
      "<div id=\"near\" style=\"position:absolute;left:100px;top:0;width:50px;height:10px\"></div>"
      "<div id=\"far\" style=\"position:absolute;left:2000px;top:0;width:100px;height:10px\"></div>"
      "<div id=\"past\" style=\"position:absolute;left:300px;top:0;width:400px;height:10px\"></div>"
      "<div id=\"wide\" style=\"position:absolute;left:500px;top:0;width:1200px;height:10px\"></div>"
      "<div dir=\"rtl\"><div id=\"rtl\" style=\"position:absolute;left:1000px;top:0;width:1200px;height:10px\">"
      "</div></div></div>");
  const int width = view->GetViewWidth();
  // That element spans 300 to 700, so a view narrower than 680 is sure to cut it off.
  ASSERT_LT(width, 680) << "the partly shown element runs past the view's right edge";
  struct Case {
    const char* what;
    int startX;
    const char16_t* id;
    int x;
  };
  // Expected positions come from the elements' edges. "far" ends at 2000 + 100 = 2100, and 20 more
  // pixels of room give 2120 - width. "near" starts at 100, less 20 gives 80. An element wider
  // than the view gets no such room: its starting edge meets the view's, at 500 for left to right
  // and at 1000 + 1200 = 2200, less the width, for right to left.
  const Case cases[] = {
      {"a visible element does not move the page", 0, u"near", 0},
      {"right of the view: its right edge 20 inside", 0, u"far", 2100 + 20 - width},
      {"left of the view: its left edge 20 inside", 1500, u"near", 80},
      {"past the right edge, its start in view: the page stays", 0, u"past", 0},
      {"wider than the view, its start in view: the page stays", 0, u"wide", 0},
      {"wider than the view, its start out of it: its left edge at the view's", 1500, u"wide", 500},
      {"right to left, wider than the view: its right edge at the view's", 0, u"rtl", 2200 - width},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // The elements lie at the top of the page, so starting at 300 gives the view a reason to
    // scroll up, which it must not do. The position is read back rather than assumed.
    view->ScrollTo(test.startX, 300);
    const int top = view->GetScrollPosition().Y;
    view->ScrollElementIntoView(ById(view, test.id).get());
    EXPECT_EQ(view->GetScrollPosition().X, test.x);
    EXPECT_EQ(view->GetScrollPosition().Y, top) << "never vertically";
  }
  // A null element is accepted and ignored; the call just has to return.
  view->ScrollElementIntoView(nullptr);
}

TEST_F(HtmlViewSelectionTest, TheLeftButtonNearAnEdgeRunsTheAutoScrollTimer) {
  TEditingView* view = ShowPage("<div style=\"width:3000px;height:3000px\">x</div>");
  const int width = view->GetViewWidth(), height = view->GetViewHeight();
  EXPECT_FALSE(Mouse(view, u"onmousemove", 1, width + 25, 100) && view->tmrAutoScroll->Enabled())
      << "no steps before the button is down";
  Mouse(view, u"onmousedown", 1, 100, 100);
  ASSERT_TRUE(view->LeftButtonDown());
  struct Case {
    const char* what;
    int x, y;
    std::pair<int, int> steps;
  };
  // Steps are a pair of horizontal and vertical, negative towards the left or top, and grow with
  // the distance past the edge. The edges differ: 10 pixels inside the bottom already scrolls,
  // while 5 inside the left does not. The timer runs just while a step is non-zero.
  const Case cases[] = {
      {"25 right of the right edge", width + 25, 100, {4, 0}},
      {"5 inside the left edge", 5, 100, {0, 0}},
      {"15 left of the panel", -15, 100, {-2, 0}},
      {"10 above the bottom", 100, height - 10, {0, 1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Mouse(view, u"onmousemove", 1, test.x, test.y);
    EXPECT_EQ(view->AutoScrollSteps(), test.steps);
    EXPECT_EQ(view->tmrAutoScroll->Enabled(), test.steps != std::make_pair(0, 0));
  }
  // The last case left a vertical step, so the pointer goes back to the right edge for 4
  // horizontal ones.
  Mouse(view, u"onmousemove", 1, width + 25, 100);
  const int before = view->scbHorz->Position();
  vcltest::Advance(125);
  // Four steps of 10 units make 40; a second tick within the 125 would show 80.
  EXPECT_EQ(view->scbHorz->Position(), before + 40) << "a tick moves the bar 10 units per step";
  Mouse(view, u"onmouseup", 1, width + 25, 100);
  EXPECT_FALSE(view->tmrAutoScroll->Enabled());
  EXPECT_EQ(view->AutoScrollSteps(), std::make_pair(0, 0));
  EXPECT_FALSE(view->LeftButtonDown());
}

TEST_F(HtmlViewSelectionTest, ALeftButtonInACellCapturesTheMouseUntilItIsReleased) {
  TEditingView* view = ShowPage("<table><tr><td style=\"width:200px;height:100px\">cell</td></tr></table>");
  Mouse(view, u"onmousedown", 2, 20, 20);
  EXPECT_FALSE(view->MouseCaptured()) << "the right button";
  Mouse(view, u"onmousedown", 1, 20, 20);
  EXPECT_TRUE(view->MouseCaptured());
  Mouse(view, u"onmouseup", 1, 20, 20);
  EXPECT_FALSE(view->MouseCaptured());
  // The cell is 100 high, so a press at y = 300 hits no cell and nothing is captured.
  Mouse(view, u"onmousedown", 1, 20, 300);
  EXPECT_FALSE(view->MouseCaptured()) << "below the table";
  // The hook runs for each press, whichever button it was and whether or not the mouse was
  // captured.
  EXPECT_EQ(view->log, (std::vector<std::string>{"mousedown", "mousedown", "mousedown"}));
}

TEST_F(HtmlViewSelectionTest, EditCommandsRunTheViewsOwnCopyPasteAndCut) {
  TEditingView* view = ShowPage("<p id=\"p\">alpha beta</p>");
  Run(view, &THtmlView::ExecuteEditCommand, 115);
  Run(view, &THtmlView::ExecuteEditCommand, 113);
  Run(view, &THtmlView::ExecuteEditCommand, 116);
  EXPECT_EQ(view->log, (std::vector<std::string>{"paste", "copy"})) << "paste special is not handled here";
  EXPECT_EQ(BodyText(view), u"alpha beta") << "no MSHTML paste follows the view's";

  view->log.clear();
  Select(view, u"p");
  ASSERT_TRUE(view->HasSelection());
  // No "copy" appears in the log for an ordinary field, because the engine does the whole cut
  // there.
  Run(view, &THtmlView::ExecuteEditCommand, 114);
  EXPECT_EQ(view->log, (std::vector<std::string>{"aftercut"})) << "an ordinary field cuts through MSHTML";
  EXPECT_FALSE(view->HasSelection());
  EXPECT_EQ(BodyText(view).find(u"alpha"), std::u16string::npos);

  TEditingView* rich = ShowPage("<div clv:control=\"richtext\"><p id=\"p\">rich text</p></div>");
  Select(rich, u"p");
  Run(rich, &THtmlView::ExecuteEditCommand, 114);
  // Despite its name, the aftercut hook is called before the copy.
  EXPECT_EQ(rich->log, (std::vector<std::string>{"aftercut", "copy"})) << "rich text copies through the view";
  EXPECT_EQ(BodyText(rich).find(u"rich"), std::u16string::npos) << "then deletes";

  Run(rich, &THtmlView::ExecuteEditCommand, 118);
  // Written as a comparison because the cut may leave the body empty, and then there is nothing to
  // select.
  EXPECT_EQ(rich->HasSelection(), !BodyText(rich).empty());
}

TEST_F(HtmlViewSelectionTest, IndentStepsAndBoldTogglesFollowTheCurrentFormat) {
  struct Case {
    const char* what;
    const char* indent;
    int command;
    LONG twips;
  };
  // One step is 180 twips: 200 + 180 = 380 and 200 - 180 = 20. At 100 a full step would give -80,
  // so the result stops at 0.
  const Case cases[] = {
      {"decrease at 100", "100", 136, 0},
      {"decrease at 200", "200", 136, 20},
      {"increase at 200", "200", 135, 380},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // 20 twips to the point; the indent is the paragraph's left padding.
    const std::string padding = std::to_string(std::stoi(test.indent) / 20.0);
    TEditingView* view =
        ShowPage("<p id=\"p\" style=\"padding-left:" + padding + "pt\">text</p>", EHtmlPageMode::kDesign);
    Select(view, u"p");
    CStyle before;
    CFormatHtml(view->Document().get()).GetStyle(&before, nullptr, false);
    // Confirms that the page really starts at the intended indent; one twip of tolerance allows
    // for rounding on the way through CSS.
    ASSERT_NEAR(before.GetIndentLeft(), std::stoi(test.indent), 1);
    Run(view, &THtmlView::FormatSelection, test.command);
    CStyle after;
    CFormatHtml(view->Document().get()).GetStyle(&after, nullptr, false);
    EXPECT_NEAR(after.GetIndentLeft(), test.twips, 1);
  }

  TEditingView* view = ShowPage("<p id=\"p\"><b>bold</b> plain</p>");
  Select(view, u"p");
  Run(view, &THtmlView::FormatSelection, 128);
  CStyle mixed;
  CFormatHtml(view->Document().get()).GetStyle(&mixed, nullptr, false);
  EXPECT_TRUE(mixed.GetBold()) << "a mixed selection reads as not bold and becomes bold";
  EXPECT_EQ(view->log, (std::vector<std::string>{})) << "no rich-text control around the selection";

  TEditingView* rich = ShowPage("<div clv:control=\"richtext\"><p id=\"p\">rich</p></div>");
  Select(rich, u"p");
  Run(rich, &THtmlView::FormatSelection, 129);
  // Inside a rich-text control the value is stored before and after the change; the plain
  // paragraph above logged neither.
  EXPECT_EQ(rich->log, (std::vector<std::string>{"store", "stored"}));
}

// Records what the view hands the page painter.
class RecordingPainter final : public DispatchStub<IPagePainter, IID_IPagePainter> {
 public:
  HRESULT SetBreakInfo(PAGEBREAKINFO value) override {
    info = value;
    return S_OK;
  }
  HRESULT SetShowBreaks(VARIANT_BOOL value) override {
    show.push_back(value != VARIANT_FALSE);
    return S_OK;
  }
  HRESULT GetBreakInfo(PAGEBREAKINFO* value) override {
    *value = info;
    return S_OK;
  }
  // Failing here shows that the view doesn't depend on the painter to know whether breaks are
  // shown.
  HRESULT GetShowBreaks(VARIANT_BOOL*) override { return E_NOTIMPL; }
  // Five different starting values, so a field that was kept can be told from one that was
  // overwritten.
  PAGEBREAKINFO info{1, 2, 3, 4, 5};
  std::vector<bool> show;
};

TEST_F(HtmlViewSelectionTest, PageBreaksToggleOnlyWithAPagePainter) {
  TEditingView* view = ShowPage("<p>text</p>");
  ASSERT_FALSE(view->PagePainter());
  view->ToggleShowPageBreaks();
  EXPECT_FALSE(view->ShowPageBreaks()) << "no painter: the switch stays";

  platform::ComPtr<RecordingPainter> painter(new RecordingPainter());
  // The qualified name skips any override in the recording view and runs the base's handling.
  view->THtmlView::OnBehaviorCreated(painter.get());
  const TwipSize page = GetPageContentSize(*project.GetPageSetup());
  EXPECT_EQ(painter->info.dwWidth, page.first) << "the painter gets the printed page at once";
  EXPECT_EQ(painter->info.dwHeight, page.second);
  EXPECT_EQ(painter->info.dwLineStyle, 3) << "its pen is kept";
  view->ToggleShowPageBreaks();
  EXPECT_TRUE(view->ShowPageBreaks());
  // The false was sent when the painter was attached, the true by the toggle. The toggle made
  // without a painter left no trace.
  EXPECT_EQ(painter->show, (std::vector<bool>{false, true}));
}

TEST_F(HtmlViewSelectionTest, CommandsWithoutADocumentOrSenderDoNothing) {
  // Nothing is navigated or loaded, so the view has no document when the commands arrive.
  TEditingView* view = vcl::New<TEditingView>(vcl::Application, &project, "A");
  Run(view, &THtmlView::ExecuteEditCommand, 113);
  Run(view, &THtmlView::FormatSelection, 128);
  view->ExecuteEditCommand(nullptr);
  EXPECT_FALSE(view->HasSelection());
  EXPECT_FALSE(view->GetActiveElement(nullptr));
  EXPECT_TRUE(view->log.empty());
}

}  // namespace
