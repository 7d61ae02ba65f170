// The selection's control, optional sections, rotated text, radio groups and chart sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/script/ScriptEngine.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// get_style returns a reference that the caller owns. Adopt takes it over without adding another,
// so callers can use the result as a temporary.
ComPtr<IHTMLStyle> StyleOf(IHTMLElement* element) {
  IHTMLStyle* style = nullptr;
  element->get_style(&style);
  return ComPtr<IHTMLStyle>::Adopt(style);
}

// Reads the element's own inline style, not the laid-out one, so an element hidden only through
// its parent does not read as "none" here.
std::u16string Display(IHTMLElement* element) {
  ATL::CComBSTR display;
  StyleOf(element)->get_display(&display.m_str);
  return webtext::BstrText(display);
}

// Height comes back as a VARIANT whose string carries the unit, such as "20px". Another type or a
// null string gives empty text. The characters are copied out before VariantClear frees them.
std::u16string Height(IHTMLElement* element) {
  VARIANT value;
  platform::VariantInit(&value);
  StyleOf(element)->get_height(&value);
  std::u16string text = value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal) : u"";
  platform::VariantClear(&value);
  return text;
}

TEST(HtmlControlStateTest, SelectionContextFollowsTheControlMarker) {
  EditPage page(
      "<p id=p>plain text</p><span id=c clv:control=check><b id=l>Label</b></span>"
      "<span id=g clv:control=optiongroup><i id=o>Option</i></span>");
  // The arguments are a start and a length inside the element: 2 and 0 put a caret after "La",
  // while 1 and 2 select "pt" in "Option". The control marker sits on the span around the element,
  // so the checks have to look upwards from the selection.
  SetRelativeSelectionRangePos(page.ById(u"l").get(), 2, 0);
  EXPECT_TRUE(IsInsideCheckBox(page.doc.get()));
  EXPECT_FALSE(IsInsideOptionGroup(page.doc.get()));
  EXPECT_FALSE(IsTextSelectedInOptionOrCheckBoxCtrl(page.doc.get()));  // a caret only
  SetRelativeSelectionRangePos(page.ById(u"o").get(), 1, 2);
  EXPECT_TRUE(IsInsideOptionGroup(page.doc.get()));
  EXPECT_TRUE(IsTextSelectedInOptionOrCheckBoxCtrl(page.doc.get()));
  SetRelativeSelectionRangePos(page.ById(u"p").get(), 1, 3);
  EXPECT_FALSE(IsInsideCheckBox(page.doc.get()));
  EXPECT_FALSE(IsTextSelectedInOptionOrCheckBoxCtrl(page.doc.get()));
  // B does not carry clv:control itself, it is found on the parent span. With nullptr as the
  // value, no particular value is asked for.
  EXPECT_TRUE(IsInsideElementWithAttribute(page.ById(u"l").get(), u"clv:control", nullptr));
  EXPECT_FALSE(IsInsideElementWithAttribute(page.ById(u"p").get(), u"clv:control", nullptr));
}

// A VT_I4 value owns no memory, so callers need not clear it.
VARIANT Int(LONG value) {
  VARIANT v;
  platform::VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// The page function reports how many arguments it received and what they were.
TEST(HtmlControlStateTest, ExecScriptPassesTheGivenArgumentsInOrder) {
  Page page(
      "<body><script>function args(){ return arguments.length + ':' + Array.prototype.join.call(arguments, ','); }"
      "function boom(){ throw new Error('no'); }</script></body>");
  // The page's functions can be called only after an engine has run its scripts. The last case of
  // this test has the function in its markup but no engine, and there the call fails.
  html::script::ScriptEngine engine(page.doc.get());
  engine.RunPageScripts();
  VARIANT a = Int(1), b = Int(2), c = Int(3), d = Int(4), e = Int(5);
  struct Case {
    const char* what;
    VARIANT *first, *second, *third, *fourth, *fifth;
    const char16_t* expected;
  };
  // Null pointers are left out and not passed as undefined, so the remaining arguments close up.
  // Giving only the second and fifth reaches the page as two arguments, "2:2,5".
  const Case kCases[] = {
      {"none", nullptr, nullptr, nullptr, nullptr, nullptr, u"0:"},
      {"first only", &a, nullptr, nullptr, nullptr, nullptr, u"1:1"},
      {"third only", nullptr, nullptr, &c, nullptr, nullptr, u"1:3"},
      {"second and fifth", nullptr, &b, nullptr, nullptr, &e, u"2:2,5"},
      {"all five", &a, &b, &c, &d, &e, u"5:1,2,3,4,5"},
  };
  for (const Case& t : kCases) {
    VARIANT result;
    // These are ASSERTs because the lines below read the result, which holds a usable string only
    // after a successful call.
    ASSERT_TRUE(HtmlExecScript(page.doc.get(), u"args", &result, t.first, t.second, t.third, t.fourth, t.fifth))
        << t.what;
    ASSERT_EQ(result.vt, VT_BSTR) << t.what;
    EXPECT_EQ(std::u16string(result.bstrVal), t.expected) << t.what;
    // Each call returns a new string, which has to be freed before the next turn declares its own
    // result.
    platform::VariantClear(&result);
  }
  // A value by reference arrives as the value it points at; the result may be discarded.
  LONG seven = 7;
  VARIANT byRef;
  platform::VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_I4;
  byRef.plVal = &seven;
  VARIANT result;
  ASSERT_TRUE(HtmlExecScript(page.doc.get(), u"args", &result, &byRef));
  EXPECT_EQ(std::u16string(result.bstrVal), u"1:7");
  platform::VariantClear(&result);
  EXPECT_TRUE(HtmlExecScript(page.doc.get(), u"args", nullptr, &a));

  // An unknown function, a function that throws and a null document all report false. No exception
  // reaches the caller.
  EXPECT_FALSE(HtmlExecScript(page.doc.get(), u"missing", &result));
  EXPECT_FALSE(HtmlExecScript(page.doc.get(), u"boom", &result));
  EXPECT_FALSE(HtmlExecScript(nullptr, u"args", &result, &a));
  Page withoutScripts("<body><script>function args(){ return 1; }</script></body>");
  EXPECT_FALSE(HtmlExecScript(withoutScripts.doc.get(), u"args", &result));
}

TEST(HtmlControlStateTest, DesignModeVisibilityAndEditing) {
  Page page(
      "<div id=a style='display:none'><span id=b>x</span></div><span id=c>y</span>"
      "<div id=d contenteditable=true>z</div>");
  // The comparison with "on" ignores case, and "Inherit" counts as not being in design mode.
  for (auto [mode, on] : {std::pair{u"on", true}, {u"On", true}, {u"Inherit", false}, {u"off", false}}) {
    page.doc->put_designMode(ATL::CComBSTR(mode));
    EXPECT_EQ(IsInDesignMode(page.doc.get()), on) << platform::ToUtf8(mode);
  }
  page.doc->put_designMode(ATL::CComBSTR(u"off"));
  // The span has no display of its own; it is invisible because its parent is display:none.
  EXPECT_FALSE(IsElementVisible(page.ById(u"b").get()));
  EXPECT_TRUE(IsElementVisible(page.ById(u"c").get()));
  EXPECT_TRUE(IsElementContentEditable(page.ById(u"d").get()));
  EXPECT_FALSE(IsElementContentEditable(page.ById(u"c").get()));
  EXPECT_EQ(GetIEMajorVersion(), 8);
}

// Three sections: one with a fractional height and its body nested a level deeper, one marked as
// hidden, and one whose height is far beyond what an int can hold.
constexpr std::string_view kSections =
    "<div id=s clv:control=optionalsection style='height:137.4px'><div><div id=b "
    "clv:control=optionalsectionbody>body</div></div></div>"
    "<div id=h clv:control=optionalsection clv:opt-section-hidden=true style='height:40px'>"
    "<div id=hb clv:control=optionalsectionbody>hidden</div></div>"
    "<div id=big clv:control=optionalsection style='height:1e300px'>"
    "<div clv:control=optionalsectionbody>big</div></div>";

TEST(HtmlControlStateTest, SectionsCollapseToTwentyPixelsAndComeBack) {
  Page page(kSections);
  auto section = page.ById(u"s"), body = page.ById(u"b");
  EXPECT_FALSE(IsOptSectionCollapsed(section.get()));
  // Collapsing hides the body, stores the height in clv:optsection-height, and leaves the section
  // as a strip 20 pixels high. The stored 138 comes from 137.4 rounded up; rounding to nearest
  // would give 137.
  SetOptSectionState(section.get(), TOptSection::kCollapse);
  EXPECT_EQ(Display(body.get()), u"none");
  EXPECT_EQ(Height(section.get()), u"20px");
  EXPECT_EQ(AttrOrAbsent(section.get(), u"clv:optsection-height"), u"138");
  EXPECT_EQ(Display(section.get()), u"inline-block");
  EXPECT_TRUE(IsOptSectionCollapsed(section.get()));
  // Expanding takes the height from the stored attribute, so the section returns at 138px and not
  // at its former 137.4px.
  ToggleOptSectionState(section.get());
  EXPECT_EQ(Height(section.get()), u"138px");
  EXPECT_EQ(Display(body.get()), u"block");

  auto hidden = page.ById(u"h");
  ToggleOptSectionState(hidden.get());  // a body without display expands
  EXPECT_EQ(Display(page.ById(u"hb").get()), u"block");
  SetOptSectionState(hidden.get(), TOptSection::kCollapse);
  EXPECT_EQ(Display(hidden.get()), u"none");
  // The hidden mark outranks the state: neither collapsing nor expanding brings the section itself
  // back on screen.
  SetOptSectionState(hidden.get(), TOptSection::kExpand);
  EXPECT_EQ(Display(hidden.get()), u"none");
  EXPECT_FALSE(IsOptSectionCollapsed(nullptr));
}

// A height no int holds is kept as the largest int, not cut into nonsense.
// A shown section is a box of its own width beside the page's flow: one of 60 percent is
// laid out narrower than one of the whole width, open or closed, as the page stored it
// ("display:inline" from the section's markup) and after its state is put back.
TEST(HtmlControlStateTest, AShownSectionIsLaidOutAtItsPercentWidth) {
  Page page(
      "<body style='margin:0'>"
      "<div id=part clv:control=optionalsection style='padding:5px; display:inline; width:60%; height:80px'>"
      "<div clv:control=optionalsectionbody style='display:block; height:100%'>part</div></div><br>"
      "<div id=whole clv:control=optionalsection style='padding:5px; display:inline; width:100%; height:80px'>"
      "<div clv:control=optionalsectionbody style='display:block; height:100%'>whole</div></div></body>");
  // The layout works on the document object behind the COM interface. The downcast holds because
  // the interface asked for its node is the document's own.
  html::Document& doc = *static_cast<html::Document*>(html::NodeFromInterface(page.doc.get()));
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(800, 600));
  html::LitehtmlLayout layout(doc, surface, 800, 600);
  auto width = [&](const char16_t* id) {
    LONG w = 0;
    page.ById(id)->get_offsetWidth(&w);
    return w;
  };
  // Open, closed and open again, so the last turn checks the width after a section has been closed
  // and restored.
  for (TOptSection state : {TOptSection::kExpand, TOptSection::kCollapse, TOptSection::kExpand}) {
    SCOPED_TRACE(state == TOptSection::kCollapse ? "closed" : "open");
    for (const char16_t* id : {u"part", u"whole"}) SetOptSectionState(page.ById(id).get(), state);
    EXPECT_NEAR(width(u"whole"), 800, 12);
    // 60 percent of 800 is 480, plus 5 pixels of padding on each side makes 490. The full-width
    // section may come out at 800 or, with its padding, at 810; the tolerance of 12 admits both.
    EXPECT_NEAR(width(u"part"), 0.6 * 800 + 10, 12);
  }
}

TEST(HtmlControlStateTest, HugeSectionHeightIsHeldToTheIntRange) {
  Page page(kSections);
  auto big = page.ById(u"big");
  SetOptSectionState(big.get(), TOptSection::kCollapse);
  // Converting a double outside the int range is undefined in C++, so the value must be limited
  // before the conversion. 1e300 then becomes the largest int.
  EXPECT_EQ(AttrOrAbsent(big.get(), u"clv:optsection-height"), u"2147483647");
}

TEST(HtmlControlStateTest, ChartSizeKeepsTheFirstReadSize) {
  Page page(
      "<div id=c style='width:600px;height:400px'></div><div id=h style='width:1e300px;height:-1e300px'>"
      "</div><div id=k clv:original-width=50 clv:original-height=x style='width:10px;height:20px'></div>");
  auto chart = page.ById(u"c");
  // The constructor reads the size from the style and records it in the clv:original attributes.
  // The setters afterwards change only the style, so the getters still report 600 and 400 once the
  // element is 300 wide.
  CGraphSizeInfoByElement size(chart.get());
  EXPECT_EQ(AttrOrAbsent(chart.get(), u"clv:original-width"), u"600");
  EXPECT_EQ(AttrOrAbsent(chart.get(), u"clv:original-height"), u"400");
  size.SetWidth(300);
  size.SetHeight(200);
  VARIANT w;
  platform::VariantInit(&w);
  StyleOf(chart.get())->get_width(&w);
  EXPECT_EQ(std::u16string(w.bstrVal), u"300px");
  platform::VariantClear(&w);
  EXPECT_EQ(size.GetWidth(), 600);
  EXPECT_EQ(size.GetHeight(), 400);

  auto huge = page.ById(u"h");
  CGraphSizeInfoByElement hugeSize(huge.get());
  // Both ends of the range are limited: 1e300 gives INT_MAX and -1e300 gives INT_MIN. The recorded
  // attribute holds the limited number too.
  EXPECT_EQ(hugeSize.GetWidth(), INT_MAX);
  EXPECT_EQ(hugeSize.GetHeight(), INT_MIN);
  EXPECT_EQ(AttrOrAbsent(huge.get(), u"clv:original-width"), u"2147483647");

  auto kept = page.ById(u"k");
  // Attributes already present win over the style, so the width is 50 and not 10. One that is not
  // a number gives 0 and does not fall back to the style's 20px.
  CGraphSizeInfoByElement keptSize(kept.get());
  EXPECT_EQ(keptSize.GetWidth(), 50);
  EXPECT_EQ(keptSize.GetHeight(), 0);  // not a number

  // The plain class has no element behind it, so here a setter does change what the getter
  // returns.
  CGraphSizeInfo plain(3, 4);
  plain.SetHeight(9);
  EXPECT_EQ(plain.GetWidth(), 3);
  EXPECT_EQ(plain.GetHeight(), 9);
}

TEST(HtmlControlStateTest, RadioGroupPositionsAndChecking) {
  Page page(
      "<span id=g><input type=radio id=r0><input type=radio id=r1 checked><input type=radio id=r2>"
      "</span>");
  // The index counts from 0 and is found from the button alone, whereas CheckRadioButton is given
  // the group element and a position.
  EXPECT_EQ(GetRadioButtonIndex(page.ById(u"r2").get()), 2);
  EXPECT_EQ(GetRadioButtonIndex(page.ById(u"r0").get()), 0);
  CheckRadioButton(page.ById(u"g").get(), 2);
  VARIANT_BOOL on = VARIANT_FALSE;
  page.ById<IHTMLInputElement>(u"r2", IID_IHTMLInputElement)->get_checked(&on);
  EXPECT_NE(on, VARIANT_FALSE);
  // The buttons have no name, so the browser does not treat them as one group. Clearing r1 is
  // therefore the work of CheckRadioButton.
  page.ById<IHTMLInputElement>(u"r1", IID_IHTMLInputElement)->get_checked(&on);
  EXPECT_EQ(on, VARIANT_FALSE);
}

TEST(HtmlControlStateTest, RotatedTextBoxTurnsTheMeasuredBox) {
  CStyle style;
  style.SetFontName(u"Arial");
  style.SetFontSize(10);
  // Starting at -1 shows that a null style or a null text leaves both outputs untouched, rather
  // than setting them to zero. The cast gives the null argument a definite pointer type for
  // overload resolution.
  int width = -1, height = -1;
  GetRotatedTextSize(static_cast<const CStyle*>(nullptr), &width, &height, u"x");
  GetRotatedTextSize(&style, &width, &height, nullptr);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
  int shortWidth = 0, shortHeight = 0;
  GetRotatedTextSize(&style, &shortWidth, &shortHeight, u"ab");
  // After the quarter turn the text's length runs along the height. Four times the text makes the
  // box taller, while its width stays that of one line.
  GetRotatedTextSize(&style, &width, &height, u"abababab");
  EXPECT_EQ(width, shortWidth);  // the line's height, whatever its length
  EXPECT_GT(height, shortHeight);
  EXPECT_GT(shortWidth, 10);
  EXPECT_GT(shortHeight, 15);
}

TEST(HtmlControlStateTest, RotatedTextIsDrawnTurnedAndClipped) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 200), gfx::TextMetricsKind::Font);
  gfx::DeviceContext dc(surface);
  CStyle style;
  style.SetFontName(u"Arial");
  style.SetFontSize(10);
  style.SetColor(0x0000FF);  // red in the low byte
  // The edges are left 10, top 20, right 40 and bottom 120: a narrow, tall box that suits text
  // turned by a quarter.
  const gfx::Rect rect{10, 20, 40, 120};
  RenderRotatedText(&dc, &style, u"Turned", &rect);
  RenderRotatedText(nullptr, &style, u"Turned", &rect);
  // Two calls but one command: the call with a null device context draws nothing. This is an
  // ASSERT because the next line reads the first command.
  ASSERT_EQ(surface.Commands().size(), 1u);
  const gfx::RecordedCommand& text = surface.Commands()[0];
  EXPECT_EQ(text.kind, gfx::CommandKind::Text);
  // The absolute value accepts either sign for the quarter turn; the origin checked below shows
  // that the text starts at the bottom.
  EXPECT_NEAR(std::fabs(text.Text().angle), 90, 0.01);
  ASSERT_TRUE(text.clip.has_value());
  EXPECT_DOUBLE_EQ(text.clip->left, 10);
  EXPECT_DOUBLE_EQ(text.clip->bottom, 120);
  // Left-aligned text starts 5 pixels above the bottom, its top 5 pixels from the left.
  EXPECT_NEAR(text.Text().deviceOrigin.x, 15, 0.5);
  // The bottom edge of 120 less the margin of 5 gives 115, just as the left edge of 10 plus 5
  // gives 15 for x.
  EXPECT_NEAR(text.Text().deviceOrigin.y, 115, 0.5);
}

}  // namespace
