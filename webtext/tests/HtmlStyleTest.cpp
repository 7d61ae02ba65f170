// Style groups between an element's inline style, the selection and CStyle.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "groundwork/ComUtil.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

namespace html_style_test {

using namespace webtexttest;
namespace mask = webtext::style_mask;

struct StyledPage : Page {
  using Page::Page;
  // get_style returns a reference the caller owns, so Adopt takes it over. Changes made through
  // the pointer act on the element's live inline style.
  ComPtr<IHTMLStyle> StyleOf(const char16_t* id) const {
    IHTMLStyle* style = nullptr;
    EXPECT_EQ(ById(id)->get_style(&style), S_OK);
    return ComPtr<IHTMLStyle>::Adopt(style);
  }
  // The element's "style" attribute as it would be saved.
  std::u16string StyleText(const char16_t* id) const {
    // The result is copied into a string object before text goes out of scope and frees its
    // buffer.
    ATL::CComBSTR text;
    StyleOf(id)->get_cssText(&text.m_str);
    return groundwork::SafeBSTRPtr(text);
  }
};

// A record that never marks a project modified.
struct ScratchStyle : CStyle {
  ScratchStyle() { SetTrackChanges(false); }
};

TEST(HtmlStyle, FontGroupReads) {
  StyledPage page(
      "<span id=a style='font-weight: bold; font-style: italic; text-decoration: underline line-through;"
      " font-family: Arial; font-size: 13.5pt; color: red'>x</span>"
      "<span id=b style='font-size: medium'>y</span><span id=c style='font-size: 1e300pt'>z</span>"
      "<span id=d style='font: bold 10pt Verdana'>w</span>");
  ScratchStyle a;
  HtmlFontStyleToCStyle(page.StyleOf(u"a").get(), &a, false);
  EXPECT_TRUE(a.GetBold());
  EXPECT_TRUE(a.GetItalic());
  EXPECT_TRUE(a.GetUnderline());
  EXPECT_TRUE(a.GetStrikeThrough());
  EXPECT_EQ(std::u16string(a.GetFontName()), u"Arial");
  // The fraction is dropped, not rounded: 13.5pt is read as 13.
  EXPECT_EQ(a.GetFontSize(), 13);
  // The record keeps colours with blue in the high byte and red in the low one, so red is
  // 0x0000FF, not 0xFF0000.
  EXPECT_EQ(a.GetColor(), 0x0000FFu);  // a colour name is that colour
  // Nothing set: false and 0, and every bit with force-mask.
  ScratchStyle b;
  // Bold is switched on first so that the read has to turn it off. Clearing the mask afterwards
  // leaves the value but makes the bits seen later come from the read alone.
  b.SetBold(true);
  b.ClearMask();
  // "medium" has no point size to read, so the size becomes 0. The last argument forces the mask:
  // the whole font group is marked although the element sets one property.
  HtmlFontStyleToCStyle(page.StyleOf(u"b").get(), &b, true);
  EXPECT_FALSE(b.GetBold());
  EXPECT_EQ(b.GetFontSize(), 0);
  EXPECT_EQ(b.GetMask(), mask::kFontGroup);
  // A size beyond the int range is held to it.
  ScratchStyle c;
  HtmlFontStyleToCStyle(page.StyleOf(u"c").get(), &c, false);
  EXPECT_EQ(c.GetFontSize(), std::numeric_limits<LONG>::max());
  // Through the font shorthand.
  ScratchStyle d;
  HtmlFontStyleToCStyle(page.StyleOf(u"d").get(), &d, false);
  EXPECT_TRUE(d.GetBold());
  EXPECT_EQ(d.GetFontSize(), 10);
  EXPECT_EQ(std::u16string(d.GetFontName()), u"Verdana");
  // Without force-mask only what changed is marked.
  ScratchStyle e;
  // Bold is off both in the fresh record and in the style, so the read changes nothing there and
  // its bit stays clear.
  e.ClearMask();
  HtmlFontStyleToCStyle(page.StyleOf(u"b").get(), &e, false);
  EXPECT_EQ(e.GetMask() & mask::kBold, 0u);
}

TEST(HtmlStyle, FontGroupWritesOnlyMaskedAttributes) {
  StyledPage page("<span id=a>x</span><span id=b>y</span>");
  ScratchStyle size;
  size.SetFontSize(11);
  size.SetBold(true);
  // The setters have marked both size and bold. Clearing the mask and setting one bit leaves bold
  // true in the record but not due for writing, so it must not appear in the style text.
  size.ClearMask();
  size.SetMask(mask::kFontSize);
  HtmlFontStyleFromCStyle(page.StyleOf(u"a").get(), &size);
  EXPECT_EQ(page.StyleText(u"a"), u"font-size: 11pt");
  ScratchStyle all;
  all.SetBold(true);
  all.SetUnderline(true);
  all.SetFontName(u"Tahoma");
  all.SetColor(CStyle::clDefault);
  // With the whole group marked, values that were never set are written too: italic as "normal"
  // and the size as the record's initial 8pt. clDefault comes out as black.
  all.SetMask(mask::kFontGroup);
  HtmlFontStyleFromCStyle(page.StyleOf(u"b").get(), &all);
  EXPECT_EQ(page.StyleText(u"b"),
            u"font-weight: bold; font-style: normal; text-decoration: underline; font-family: Tahoma; "
            u"font-size: 8pt; color: #000000");
}

TEST(HtmlStyle, ParagraphGroup) {
  StyledPage page(
      "<p id=a style='text-align: center; vertical-align: bottom; padding: 0.5in 1in 12pt 2cm;"
      " text-indent: 36pt; line-height: 1.5'>x</p><p id=b style='padding-left: 3pt'>y</p>");
  ScratchStyle a;
  // Lengths are held in twips, 1440 to the inch and 20 to the point. The four paddings become
  // spacing before, right indent, spacing after and left indent: 0.5in is 720, 1in is 1440, 12pt
  // is 240, and 2cm is 2 / 2.54 * 1440 = 1133.9, rounded to 1134.
  HtmlParaStyleToCStyle(page.StyleOf(u"a").get(), &a, true);
  EXPECT_EQ(a.GetTextAlign(), CStyle::txaCenter);
  EXPECT_EQ(a.GetVerticalAlign(), CStyle::vtaBottom);
  EXPECT_EQ(a.GetSpacingBefore(), 720);
  EXPECT_EQ(a.GetIndentRight(), 1440);
  EXPECT_EQ(a.GetSpacingAfter(), 240);
  EXPECT_EQ(a.GetIndentLeft(), 1134);  // 2 cm
  EXPECT_EQ(a.GetIndentFirst(), 720);
  EXPECT_EQ(a.GetLineSpacing(), CStyle::lspOneAndHalf);
  EXPECT_EQ(a.GetMask(), mask::kParagraphGroup);

  // Line height maps to three steps, not to a number: 1.2 falls back to single, 3 is held to
  // double, and "normal" counts as single.
  struct Spacing {
    const char16_t* text;
    CStyle::CLineSpacing expected;
  };
  for (const Spacing& s : {Spacing{u"1.2", CStyle::lspSingle}, Spacing{u"1.5", CStyle::lspOneAndHalf},
                           Spacing{u"3", CStyle::lspDouble}, Spacing{u"normal", CStyle::lspSingle}}) {
    ComPtr<IHTMLStyle> style = page.StyleOf(u"b");
    VARIANT v;
    platform::VariantInit(&v);
    ATL::CComBSTR text(s.text);
    v.vt = VT_BSTR;
    // The variant borrows the string that text owns, so it must not be cleared as well, or the
    // string would be freed twice.
    v.bstrVal = text;
    style->put_lineHeight(v);
    ScratchStyle r;
    HtmlParaStyleToCStyle(style.get(), &r, false);
    EXPECT_EQ(r.GetLineSpacing(), s.expected);
  }

  // A left indent of 0 removes the padding; others are written in inches and points.
  ScratchStyle w;
  // Paragraph b starts with padding-left: 3pt. An indent of 0 with its bit set takes the property
  // out instead of writing a zero, so no padding-left is left in the text below.
  w.SetIndentLeft(0);
  w.SetIndentRight(720);
  w.SetSpacingBefore(30);
  w.SetTextAlign(CStyle::txaRight);
  w.SetLineSpacing(CStyle::lspDouble);
  w.ClearMask();
  // 720 twips are written as 0.5in and 30 twips as 1.5pt: indents go out in inches, spacing in
  // points.
  w.SetMask(mask::kIndentLeft | mask::kIndentRight | mask::kSpacingBefore | mask::kTextAlign | mask::kLineSpacing);
  HtmlParaStyleFromCStyle(page.StyleOf(u"b").get(), &w);
  // (line-height keeps the place the loop above gave it.)
  EXPECT_EQ(page.StyleText(u"b"), u"line-height: 2; text-align: right; padding-right: 0.5in; padding-top: 1.5pt");
}

TEST(HtmlStyle, BackgroundGroup) {
  // bits is what the mask should hold after a forced read. Here force has a limit: with no
  // background or a transparent one, the bit stays clear and the colour stays clNone.
  struct Case {
    const char* style;
    COLORREF expected;
    uint32_t bits;
  };
  const Case cases[] = {
      {"", CStyle::clNone, 0},
      {"background-color: transparent", CStyle::clNone, 0},
      {"background-color: #00ff80", 0x80FF00, mask::kBackground},
      {"background-color: white", 0xFFFFFF, mask::kBackground},  // not black
      {"background-color: #f00", 0x0000FF, mask::kBackground},
      {"background: yellow url(a.png)", 0x00FFFF, mask::kBackground},
      {"background-color: Transparent", 0, mask::kBackground},
  };
  for (const Case& c : cases) {
    StyledPage page("<div id=d style='" + std::string(c.style) + "'></div>");
    ScratchStyle r;
    // The record starts at clNone with a clean mask, so a set bit can come only from the read.
    r.SetBackgroundColor(CStyle::clNone);
    r.ClearMask();
    HtmlBackgroundStyleToCStyle(page.StyleOf(u"d").get(), &r, true);
    EXPECT_EQ(r.GetBackgroundColor(), c.expected) << c.style;
    EXPECT_EQ(r.GetMask() & mask::kBackground, c.bits) << c.style;
  }
  StyledPage page("<div id=a></div><div id=b></div>");
  ScratchStyle none;
  none.SetBackgroundColor(CStyle::clNone);
  // Writing depends on the mask bit, so it is set explicitly. With it, clNone is written out as
  // "transparent" and not left out.
  none.SetMask(mask::kBackground);
  HtmlBackgroundStyleFromCStyle(page.StyleOf(u"a").get(), &none);
  EXPECT_EQ(page.StyleText(u"a"), u"background-color: transparent");
  ScratchStyle blue;
  // Blue is in the high byte of the record's colour, and the written form reverses the order:
  // 0xFF0000 becomes #0000ff.
  blue.SetBackgroundColor(0xFF0000);
  HtmlBackgroundStyleFromCStyle(page.StyleOf(u"b").get(), &blue);
  EXPECT_EQ(page.StyleText(u"b"), u"background-color: #0000ff");
}

TEST(HtmlStyle, BorderGroupReads) {
  // A record has one colour, style and width for all four sides, but a flag per side. Widths are
  // in twips: 1pt is 20, and 2px is 30 at 96 pixels to the inch.
  struct Case {
    const char* style;
    CStyle::CBorderStyle kind;
    COLORREF color;
    LONG width;
    bool left, right, top, bottom;
  };
  const Case cases[] = {
      {"border-left-style: none; border-right-style: dashed", CStyle::bdrDash, CStyle::clNone, 0, false, true, false,
       false},
      {"", CStyle::bdrSolid, CStyle::clNone, 0, false, false, false, false},
      {"border: 1pt dotted red", CStyle::bdrDot, 0x0000FF, 20, true, true, true, true},
      {"border: 2px double #0000ff; border-top-style: none", CStyle::bdrDouble, 0xFF0000, 30, true, true, false, true},
      // As forms saved by the browser carry it: the empty left style is the one picked.
      {"BORDER-RIGHT: black 1px solid", CStyle::bdrSolid, CStyle::clNone, 0, false, true, false, false},
  };
  for (const Case& c : cases) {
    StyledPage page("<div id=d style='" + std::string(c.style) + "'></div>");
    ScratchStyle r;
    HtmlBorderStyleToCStyle(page.StyleOf(u"d").get(), &r, true);
    EXPECT_EQ(r.GetBorderColor(), c.color) << c.style;
    // While the colour is clNone the record does not report the style it was given, so the style
    // is compared only where a colour was read.
    if (c.color != CStyle::clNone) {
      EXPECT_EQ(r.GetBorderStyle(), c.kind) << c.style;
    }
    EXPECT_EQ(r.GetBorderWidth(), c.width) << c.style;
    EXPECT_EQ(r.GetBorderLeft(), c.left) << c.style;
    EXPECT_EQ(r.GetBorderRight(), c.right) << c.style;
    EXPECT_EQ(r.GetBorderTop(), c.top) << c.style;
    EXPECT_EQ(r.GetBorderBottom(), c.bottom) << c.style;
    EXPECT_EQ(r.GetMask() & mask::kBorderGroup, mask::kBorderGroup) << c.style;
  }
}

TEST(HtmlStyle, BorderGroupWritesBySideRules) {
  // The style alone restyles the sides that have a border and adds none.
  StyledPage page("<div id=a style='border-top: solid 1px black'></div><div id=b></div><div id=c></div>");
  ScratchStyle dashed;
  dashed.SetBorderStyle(CStyle::bdrDash);
  dashed.ClearMask();
  dashed.SetMask(mask::kBorderStyle);
  HtmlBorderStyleFromCStyle(page.StyleOf(u"a").get(), &dashed);
  EXPECT_EQ(page.StyleText(u"a"), u"border-top: solid 1px black; border-top-style: dashed");
  // A side bit with the side off writes "none" there alone.
  ScratchStyle noLeft;
  // Switching the side on and then off leaves it off after a real change. The mask is then reduced
  // to the left bit, so no other side may be written.
  noLeft.SetBorderLeft(true);
  noLeft.SetBorderLeft(false);
  noLeft.ClearMask();
  noLeft.SetMask(mask::kBorderLeft);
  HtmlBorderStyleFromCStyle(page.StyleOf(u"b").get(), &noLeft);
  EXPECT_EQ(page.StyleText(u"b"), u"border-left-style: none");
  // Colour clNone is written as white, width in points; sides on take the record's style.
  ScratchStyle full;
  // A real colour goes in first so that the following clNone is a change, not a repeat of the
  // initial value.
  full.SetBorderColor(0x00FF00);
  full.SetBorderColor(CStyle::clNone);
  full.SetBorderWidth(30);
  full.SetBorderStyle(CStyle::bdrDouble);
  full.SetBorderTop(true);
  full.SetBorderBottom(true);
  full.SetMask(mask::kBorderGroup);
  HtmlBorderStyleFromCStyle(page.StyleOf(u"c").get(), &full);
  // Top and bottom are on, yet they too are written as "none", because the style they take is the
  // one the record reports under clNone.
  EXPECT_EQ(page.StyleText(u"c"),
            u"border-color: #ffffff; border-width: 1.5pt; border-left-style: none; border-right-style: none; "
            u"border-top-style: none; border-bottom-style: none");
  // (GetBorderStyle answers none while the colour is clNone.) clDefault clears the colour.
  full.SetBorderColor(CStyle::clDefault);
  full.SetBorderStyle(CStyle::bdrDouble);  // a colour after clNone made it solid
  HtmlBorderStyleFromCStyle(page.StyleOf(u"c").get(), &full);
  EXPECT_EQ(page.StyleText(u"c"),
            u"border-width: 1.5pt; border-left-style: none; border-right-style: none; border-top-style: double; "
            u"border-bottom-style: double");
  // Read back, the sides written are the sides read.
  ScratchStyle back;
  // The sides now differ, left none and top double, so this read shows that the flags follow the
  // side styles. The 1.5pt width returns as 30 twips.
  HtmlBorderStyleToCStyle(page.StyleOf(u"c").get(), &back, false);
  EXPECT_TRUE(back.GetBorderTop());
  EXPECT_FALSE(back.GetBorderLeft());
  EXPECT_EQ(back.GetBorderWidth(), 30);
}

struct EditedPage : StyledPage {
  using StyledPage::StyledPage;
  // Selects the characters [from, from + length) of the body's text.
  void Select(LONG from, LONG length) const {
    IHTMLElement* found = nullptr;
    doc->get_body(&found);
    auto body = webtext::QueryAs<IHTMLBodyElement>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLBodyElement);
    IHTMLTxtRange* made = nullptr;
    // A fatal assertion returns from the function, which is why this helper returns void and gives
    // no result.
    ASSERT_EQ(body->createTextRange(&made), S_OK);
    auto range = ComPtr<IHTMLTxtRange>::Adopt(made);
    ATL::CComBSTR unit(u"character");
    LONG moved = 0;
    // The new range covers the whole body. Collapsing it to its start makes move count from the
    // first character, and moveEnd then stretches the empty range: from 0 and length 3 select
    // "abc" in "abc def".
    range->collapse(VARIANT_TRUE);
    range->move(unit, from, &moved);
    range->moveEnd(unit, length, &moved);
    // Until this call the range is separate from what the user sees selected; the functions under
    // test work on the document's selection.
    range->select();
  }
  std::u16string Body() const {
    IHTMLElement* found = nullptr;
    doc->get_body(&found);
    ComPtr<IHTMLElement> body = ComPtr<IHTMLElement>::Adopt(found);
    ATL::CComBSTR html;
    body->get_innerHTML(&html.m_str);
    return groundwork::SafeBSTRPtr(html);
  }
};

TEST(HtmlStyle, SelectionFontAppliesAndReads) {
  EditedPage page("<p>abc def</p>");
  page.Select(0, 3);
  ScratchStyle apply;
  apply.SetBold(true);
  apply.SetFontName(u"Arial");
  apply.SetFontSize(18);
  apply.SetColor(0x0000FF);
  apply.ClearMask();
  // Italic is marked without having been set, so the record asks for it to be off, which the text
  // already is.
  apply.SetMask(mask::kBold | mask::kItalic | mask::kFontName | mask::kFontSize | mask::kColor);
  HtmlRangeSelFontFromCStyle(page.doc.get(), &apply);
  ScratchStyle read;
  read.ClearMask();
  HtmlRangeSelFontToCStyle(page.doc.get(), &read, true);
  EXPECT_TRUE(read.GetBold());
  EXPECT_FALSE(read.GetItalic());  // already off: not toggled
  EXPECT_EQ(std::u16string(read.GetFontName()), u"Arial");
  EXPECT_EQ(read.GetFontSize(), 18);
  EXPECT_EQ(read.GetColor(), 0x0000FFu);
  EXPECT_EQ(read.GetMask(), mask::kFontGroup);
  // States already as wanted are not toggled again.
  const std::u16string once = page.Body();
  // Bold is on and the other two are off, exactly as the text stands. Bold and italic commands
  // toggle, so sending one without looking at the state first would undo it and change the body.
  apply.ClearMask();
  apply.SetMask(mask::kBold | mask::kItalic | mask::kUnderline);
  HtmlRangeSelFontFromCStyle(page.doc.get(), &apply);
  EXPECT_EQ(page.Body(), once);
  // No command target: nothing happens.
  HtmlRangeSelFontToCStyle(nullptr, &read, true);
}

TEST(HtmlStyle, NumberingOfTheSelection) {
  EditedPage bullets("<ul><li>one</li></ul>");
  bullets.Select(0, 3);
  ScratchStyle read;
  HtmlNumberingToCStyle(bullets.doc.get(), &read, true);
  EXPECT_EQ(read.GetNumbering(), CStyle::numBullets);
  EXPECT_NE(read.GetMask() & mask::kNumbering, 0u);
  const std::u16string before = bullets.Body();
  // The record still carries numBullets and its mask bit from the read, so this is a true request
  // for bullets. A toggling command would take the list away.
  HtmlNumberingFromCStyle(bullets.doc.get(), &read);  // already bulleted: no command
  EXPECT_EQ(bullets.Body(), before);

  EditedPage numbers("<ol><li>one</li></ol>");
  numbers.Select(0, 3);
  ScratchStyle off;
  off.SetNumbering(CStyle::numNone);
  off.SetMask(mask::kNumbering);
  HtmlNumberingFromCStyle(numbers.doc.get(), &off);
  // Removing the numbering turns the list item into a plain paragraph and drops the empty OL.
  EXPECT_EQ(numbers.Body(), u"<P>one</P>");
  // Starting from true shows that the status check writes the flag. Once the list is gone, the
  // ordered-list command is no longer latched.
  bool latched = true;
  EXPECT_EQ(CheckHTMLEditCmndStatus(numbers.doc.get(), IDM_ORDERLIST, OLECMDF_LATCHED, &latched), 0);
  EXPECT_FALSE(latched);
}

TEST(HtmlStyle, CloneBodyStyleAndGeometry) {
  StyledPage page(
      "<body style='margin: 0'><p id=a style='color: red; padding: 2pt'>x</p><p id=b "
      "style='color: blue'>y</p><p id=c>z</p></body>");
  // The target's style is replaced, not merged by hand: blue gives way to red and the padding
  // arrives with it.
  CloneStyle(page.ById(u"a").get(), page.ById(u"b").get());
  EXPECT_EQ(page.StyleText(u"b"), u"color: red; padding: 2pt");
  CloneStyle(page.ById(u"c").get(), page.ById(u"b").get());  // an empty source changes nothing
  EXPECT_EQ(page.StyleText(u"b"), u"color: red; padding: 2pt");

  // The junk pointer shows that a null document still clears the result, besides answering
  // S_FALSE.
  IHTMLStyle* runtime = reinterpret_cast<IHTMLStyle*>(1);
  EXPECT_EQ(GetBodyRuntimeStyle(nullptr, &runtime), S_FALSE);
  EXPECT_EQ(runtime, nullptr);
  ASSERT_EQ(GetBodyRuntimeStyle(page.doc.get(), &runtime), S_OK);
  ASSERT_NE(runtime, nullptr);
  runtime->Release();

  HideBrowserScrollbarsAndBorder(page.doc.get());
  IHTMLElement* found = nullptr;
  page.doc->get_body(&found);
  ComPtr<IHTMLElement> body = ComPtr<IHTMLElement>::Adopt(found);
  auto bodyElement = webtext::QueryAs<IHTMLBodyElement>(body.get(), IID_IHTMLBodyElement);
  ATL::CComBSTR scroll;
  bodyElement->get_scroll(&scroll.m_str);
  EXPECT_EQ(std::u16string(groundwork::SafeBSTRPtr(scroll)), u"no");
  EXPECT_NE(webtext::TagName(body.get()), u"");

  // Without a layout every position is 0.
  gfx::Rect rect{1, 2, 3, 4};
  GetElementPosition(page.ById(u"a").get(), &rect);
  EXPECT_EQ(rect, gfx::Rect{});
  // These keep their values of 5 and 6, while the rectangle above was overwritten with zeros. A
  // caller must therefore set both before GetElementPositionOnBody.
  int x = 5, y = 6;
  GetElementPositionOnBody(page.ById(u"a").get(), &x, &y);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
}

}  // namespace html_style_test
