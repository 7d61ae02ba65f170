// Element geometry in a laid-out page, control kinds, and the caret and selection inside
// controls.
#include <gtest/gtest.h>

#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestKit.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// Checks where elements lie in a page that a real browser has laid out, how elements and paths are
// classified, and how selections inside a text control are measured. The geometry tests load
// markup into ShownPage and compare positions with sums of the margins, paddings and heights
// written in that markup. The caret tests use ControlPage, set a selection relative to the control
// and read it back through several functions. Many outputs start at values such as -1, so a
// function that writes nothing can be told from one that writes 0.
struct ShownPage {
  TTempBrowser browser{400};
  explicit ShownPage(std::string_view markup) { browser.LoadData(markup); }
  ComPtr<IHTMLElement> ById(const char16_t* id) {
    IHTMLElement* found = nullptr;
    EXPECT_TRUE(FindElementByID(id, browser.GetBrowser(), &found)) << "no element";
    // FindElementByID hands out a reference that the smart pointer takes over. An unknown id
    // leaves found null and is reported by the expectation above.
    return ComPtr<IHTMLElement>::Adopt(found);
  }
  // The pointer is borrowed: callers don't release it, and it must not be used after the browser
  // is gone.
  IHTMLDocument2* Document() {
    return webtext::QueryAs<IHTMLDocument2>(browser.GetBrowser()->Document(), IID_IHTMLDocument2).get();
  }
};

// The inner box lies at x 30 + 7 and y 50 + 7. The last block, 3000 pixels high, gives the page
// room to scroll.
constexpr std::string_view kTallPage =
    "<body style='margin:0'><div style='height:50px'></div>"
    "<table style='margin-left:30px' cellspacing=0 cellpadding=0><tr><td style='padding:7px'>"
    "<div id=inner style='width:40px;height:10px'></div></td></tr></table>"
    "<div style='height:3000px'></div></body>";

// The body's margin counts once, as the layout places the element: for an element in the
// body, in a table and the body itself.
TEST(HtmlGeometryTest, TheBodysMarginCountsOnce) {
  ShownPage page(
      "<body id=b style='margin:12px 0 0 20px'><div id=a style='height:10px'></div>"
      "<table cellspacing=0 cellpadding=0><tr><td><div id=c style='width:5px;height:5px'></div></td></tr></table>"
      "</body>");
  struct Case {
    const char16_t* id;
    int x, y;
  };
  // Element c lies below the block of 10 pixels, so its y is 12 + 10 = 22. The body itself is
  // expected at its own margin and not at 0.
  for (const Case& c : {Case{u"a", 20, 12}, Case{u"c", 20, 22}, Case{u"b", 20, 12}}) {
    int x = 0, y = 0;
    GetElementPosition(page.ById(c.id).get(), &x, &y);
    EXPECT_EQ(x, c.x) << platform::ToUtf8(c.id);
    EXPECT_EQ(y, c.y) << platform::ToUtf8(c.id);
  }
}

TEST(HtmlGeometryTest, PositionsAddTheOffsetParentsAndTheScroll) {
  ShownPage page(kTallPage);
  ComPtr<IHTMLElement> inner = page.ById(u"inner");
  int x = 0, y = 0;
  GetElementPosition(inner.get(), &x, &y);
  EXPECT_EQ(x, 37);  // the table's margin and the cell's padding
  EXPECT_EQ(y, 57);
  GetElementPositionOnBody(inner.get(), &x, &y);
  // 74 and 114 are twice 37 and 57, the values that x and y still hold when the call is made.
  EXPECT_EQ(x, 74);
  EXPECT_EQ(y, 114);
  int width = 0, height = 0;
  EXPECT_EQ(GetElementSize(inner.get(), &width, &height), S_OK);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 10);

  IHTMLElement* body = nullptr;
  page.Document()->get_body(&body);
  // The reference from get_body ends with this statement; body2 holds one of its own.
  auto body2 = webtext::QueryAs<IHTMLElement2>(ComPtr<IHTMLElement>::Adopt(body).get(), IID_IHTMLElement2);
  body2->put_scrollTop(100);
  body2->put_scrollLeft(20);
  int cx = -1, cy = -1;
  GetElementPositionOnClient(inner.get(), &cx, &cy);
  // The x stays 37 although scrollLeft was set to 20: nothing on this page reaches past the width
  // of the view, so there is nowhere to scroll sideways.
  EXPECT_EQ(cx, 37);
  EXPECT_EQ(cy, 57 - 100);
  gfx::Rect rect{};
  GetElementPositionOnClient(inner.get(), &rect);
  // The rectangle is left, top, right and bottom: 37 + 40 = 77 and -43 + 10 = -33.
  EXPECT_EQ(rect, (gfx::Rect{37, -43, 77, -33}));
  // The last two arguments are added to the position: 37 + 5 = 42 and 57 + 6 = 63. The vertical
  // scroll of 100 is not taken off here, unlike in the client position.
  GetElementPositionOnScreen(inner.get(), &cx, &cy, 5, 6);
  EXPECT_EQ(cx, 42);
  EXPECT_EQ(cy, 63);
  // With no element both outputs become 0, and the offsets are not added either.
  GetElementPositionOnScreen(nullptr, &cx, &cy, 5, 6);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
}

TEST(HtmlGeometryTest, ElementSizeOfNoElementIsAnAssertion) {
  // The answer stands ready for the assertion's message box, so the test doesn't wait for a user,
  // and shown() tells that the box came up once.
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  int width = 7, height = 8;
  EXPECT_TRUE(FAILED(GetElementSize(nullptr, &width, &height)));
  EXPECT_EQ(answer.shown().size(), 1u);
  // A failed call leaves the outputs as they were.
  EXPECT_EQ(width, 7);
}

TEST(HtmlGeometryTest, ControlTypesByTagTypeAndMarker) {
  Page page(
      "<input id=a type=text><input id=b type=checkbox><input id=c type=radio><input id=d type=password>"
      "<textarea id=e></textarea><select id=f multiple><option>1</select><select id=g><option>1</select>"
      "<span id=h clv:control=check>c</span><span id=i clv:control=optiongroup>o</span>"
      "<span id=j clv:control=formula>f</span><div id=k clv:control=richtext>r</div><img id=l>"
      "<object id=m></object><span id=n>plain</span><span id=o clv:control=Check>x</span>"
      "<div id=p clv:control=check>x</div>");
  // The results are single bits, and a marked span shares the bit of the matching input: h gives
  // 16 like the checkbox b, and i gives 32 like the radio button c. The marker is compared with
  // its case, so "Check" on o gives 0. The tag counts as well: "check" on the div p gives 0, while
  // "richtext" on the div k is known.
  const std::pair<const char16_t*, int> cases[] = {
      {u"a", 1},  {u"b", 16}, {u"c", 32},  {u"d", 0},   {u"e", 2},     {u"f", 4}, {u"g", 8}, {u"h", 16},
      {u"i", 32}, {u"j", 64}, {u"k", 128}, {u"l", 256}, {u"m", 32768}, {u"n", 0}, {u"o", 0}, {u"p", 0}};
  for (auto [id, type] : cases) EXPECT_EQ(GetHTMLControlType(page.ById(id).get()), type) << platform::ToUtf8(id);
  EXPECT_EQ(GetHTMLControlType(nullptr), 0);
}

TEST(HtmlGeometryTest, WebPagesAndWebFiles) {
  struct Case {
    const char16_t *path, *list;
    bool expected;
  } cases[] = {
      {u"https://example.org/x", u"", true},
      {u"hTTp://host", u".doc", true},
      {u"/tmp/page.HTM", u".htm, .html, .mht", true},
      {u"/tmp/page.HTM", u".HTM", false},
      {u"/tmp/page.mht", u"\".htm\",.mht", true},
      {u"/tmp/a.b/page", u".b/page", false},
      {u"/tmp/page.txt", u".htm", false},
      {u"page", u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebPageOrWebFile(c.path, c.list), c.expected) << platform::ToUtf8(c.path);
}

// A text control whose text is "abcdef", with a selection of `length` characters from
// `start` made through SetRelativeSelectionRangePos.
struct ControlPage : EditPage {
  // The paragraphs around the control keep its start and end apart from those of the page, so a
  // position counted from the page would not pass for a relative one.
  ControlPage() : EditPage("<p>before</p><span id=t clv:control=text>abcdef</span><p>after</p>") {}
  ComPtr<IHTMLElement> control = ById(u"t");
  void Select(int start, int length) { SetRelativeSelectionRangePos(control.get(), start, length); }
};

TEST(HtmlCaretTest, RelativeSelectionAndCursorPositions) {
  ControlPage page;
  struct Case {
    // A bare caret in the middle gives state 0, and at either end that end's flag. The whole text
    // touches both ends and holds text, which gives 7. Characters 2 to 5 touch neither end and
    // give the text flag alone.
    int start, length, state;
  } cases[] = {{3, 0, 0}, {0, 0, kCursorAtStart}, {6, 0, kCursorAtEnd}, {0, 6, 7}, {2, 3, kCursorHasText}};
  for (const Case& c : cases) {
    page.Select(c.start, c.length);
    int start = -1, length = -1;
    GetRelativeSelectionRangePos(page.control.get(), &start, &length);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(length, c.length);
    int from = -1, to = -1;
    GetElementCursorPos(page.control.get(), &from, &to);
    EXPECT_EQ(from, c.start);
    // GetElementCursorPos gives an end position where GetRelativeSelectionRangePos gives a length:
    // start 2 with length 3 reads as 2 and 5.
    EXPECT_EQ(to, c.start + c.length);
    EXPECT_EQ(GetElementCursorState(page.control.get()), c.state) << c.start << "+" << c.length;
  }
}

TEST(HtmlCaretTest, SelectionOutsideTheControlLeavesTheOutputsAlone) {
  ControlPage page;
  // The selection now begins before the control, so it has no position relative to it.
  page.SelectAllText();
  int start = -1, length = -1;
  GetRelativeSelectionRangePos(page.control.get(), &start, &length);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(length, -1);
  SelectElementText(page.control.get());
  GetRelativeSelectionRangePos(page.control.get(), &start, &length);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(length, 6);
}

TEST(HtmlCaretTest, RangesThatTouchOverlap) {
  ControlPage page;
  IHTMLTxtRange *a = nullptr, *b = nullptr;
  // Both ranges begin as the whole of "abcdef" and are cut down from opposite ends.
  CreateTxtRange(page.control.get(), &a);
  CreateTxtRange(page.control.get(), &b);
  auto first = ComPtr<IHTMLTxtRange>::Adopt(a), second = ComPtr<IHTMLTxtRange>::Adopt(b);
  LONG moved = 0;
  first->moveEnd(ATL::CComBSTR(u"character"), -3, &moved);    // "abc"
  second->moveStart(ATL::CComBSTR(u"character"), 3, &moved);  // "def"
  // The first range ends at 3, where the second starts. They share no character, yet a common
  // boundary counts as overlap.
  EXPECT_TRUE(DoesRangeOverlap(first.get(), second.get()));
  first->moveEnd(ATL::CComBSTR(u"character"), -1, &moved);  // "ab": a gap before "def"
  EXPECT_FALSE(DoesRangeOverlap(first.get(), second.get()));
  // The question is put both ways round, because the answer must not depend on which range comes
  // first.
  EXPECT_FALSE(DoesRangeOverlap(second.get(), first.get()));
  second->moveStart(ATL::CComBSTR(u"character"), -2, &moved);  // "bcdef"
  EXPECT_TRUE(DoesRangeOverlap(first.get(), second.get()));
  EXPECT_TRUE(DoesRangeOverlap(second.get(), first.get()));
}

TEST(HtmlCaretTest, NoDropMeansNoDroppedData) {
  Page page("<p>x</p>");
  std::string stream = "kept";
  // Without a drop in progress, or without a document, the answer is false and the caller's data
  // stays untouched.
  EXPECT_FALSE(GetDroppedData(page.doc.get(), vcl::CF_UNICODETEXT, stream));
  EXPECT_FALSE(GetDroppedData(nullptr, vcl::CF_UNICODETEXT, stream));
  EXPECT_EQ(stream, "kept");
}

}  // namespace
