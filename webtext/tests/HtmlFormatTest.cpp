// Reading and applying the formatting of a selection: controls, table cells and a caret.
#include <gtest/gtest.h>

#include <string>

#include "webtext/dom/HtmlFormat.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/tests/WebTextPage.h"

namespace html_format_test {

using namespace webtexttest;
namespace mask = webtext::style_mask;

// Checks how CFormatHtml reads the formatting of a selection into a CStyle record and writes such
// a record back. Selections are built with AddToSelectionList, or left as the page's caret, before
// the formatter is used. The mask of a record says which attributes are offered after reading and
// which are written when applying. The tests then compare the inline style text of the elements,
// so an attribute written by mistake shows up too. The records used here have change tracking
// switched off.
struct ScratchStyle : CStyle {
  ScratchStyle() { SetTrackChanges(false); }
};

// The style object is an owned reference and is adopted. The text is received directly into a BSTR
// holder that is still empty, so nothing is overwritten, and a null string becomes an empty one.
std::u16string StyleText(const EditPage& page, const char16_t* id) {
  IHTMLStyle* style = nullptr;
  page.ById(id)->get_style(&style);
  ComPtr<IHTMLStyle> held = ComPtr<IHTMLStyle>::Adopt(style);
  ATL::CComBSTR text;
  held->get_cssText(&text.m_str);
  return std::u16string(text.m_str ? text.m_str : u"", text.Length());
}

// Matches any part of the text, so a bare border-right finds every property that begins with it,
// whether style, width or colour.
bool Has(const std::u16string& text, const char16_t* part) { return text.find(part) != std::u16string::npos; }

TEST(FormatHtml, SeveralControlsMergeIntoTheFirstOnesValues) {
  EditPage page(
      "<p><span id=a clv:control=text style='font-family: Arial'>x</span>"
      "<span id=b clv:control=text style='font-family: Courier'>y</span></p>");
  // The order matters: the control added first supplies the values of the merged record.
  AddToSelectionList(page.ById(u"a").get());
  AddToSelectionList(page.ById(u"b").get());
  CFormatHtml format(page.doc.get());
  ScratchStyle record;
  CFormatHtml::EFormatOptions options{};
  ASSERT_TRUE(format.GetStyle(&record, &options, true));
  EXPECT_EQ(format.GetSelectionType(), CFormatHtml::eSelTypeControls);
  EXPECT_EQ(format.GetSelectedItem(), eSelTextBox);
  EXPECT_TRUE(format.IsMultipleCtrlsSelected());
  EXPECT_EQ(options, CFormatHtml::eNoParagraph);
  // The fonts differ, so the record keeps Arial from the first control and the overlay mask
  // carries the font bit to mark the disagreement.
  EXPECT_EQ(std::u16string(record.GetFontName()), u"Arial");
  EXPECT_TRUE(record.GetOverlayMask() & mask::kFontName);
  // Of the controls' paragraph only the alignment stays offered.
  EXPECT_EQ(record.GetMask() & (mask::kParagraphGroup & ~mask::kTextAlign), 0u);

  // Applying one attribute writes it to both controls and nothing else.
  ScratchStyle bold;
  // The value is set first and the mask narrowed afterwards, so that bold is the only bit left,
  // whatever the record held before.
  bold.SetBold(true);
  bold.ClearMask();
  bold.SetMask(mask::kBold);
  format.SetStyle(&bold, 0);
  // Each control keeps its own font, which shows that the font name of the merged record is not
  // spread along with the bold.
  EXPECT_EQ(StyleText(page, u"a"), u"font-family: Arial; font-weight: bold");
  EXPECT_EQ(StyleText(page, u"b"), u"font-family: Courier; font-weight: bold");
}

TEST(FormatHtml, APictureOffersItsBorderOnly) {
  EditPage page("<p><img id=i style='border: 2px solid red'></p>");
  AddToSelectionList(page.ById(u"i").get());
  CFormatHtml format(page.doc.get());
  ScratchStyle record;
  // Starts from an empty mask, so the bits checked below come from reading the picture.
  record.ClearMask();
  CFormatHtml::EFormatOptions options{};
  ASSERT_TRUE(format.GetStyle(&record, &options, true));
  EXPECT_EQ(format.GetSelectedItem(), eSelImage);
  EXPECT_FALSE(format.IsMultipleCtrlsSelected());
  EXPECT_EQ(int(options), 11);
  // No bit outside the border group and the alignment may be set. The next check is needed as
  // well, because an empty mask would pass this one.
  EXPECT_EQ(record.GetMask() & ~mask::kBorderGroup & ~mask::kTextAlign, 0u);
  EXPECT_NE(record.GetMask() & mask::kBorderGroup, 0u);
}

// A 4 by 4 table of cells "r<row>c<column>".
std::string Grid4() {
  std::string markup = "<table id=t>";
  for (int r = 0; r < 4; ++r) {
    markup += "<tr>";
    for (int c = 0; c < 4; ++c) markup += "<td id=r" + std::to_string(r) + "c" + std::to_string(c) + ">x</td>";
    markup += "</tr>";
  }
  return markup + "</table>";
}

// Selects the middle two by two cells, so the block has neighbours on all four sides and a
// diagonal cell at each corner.
struct CellBlock : EditPage {
  CellBlock() : EditPage(Grid4()) {
    for (const char16_t* id : {u"r1c1", u"r1c2", u"r2c1", u"r2c2"}) AddToSelectionList(ById(id).get());
  }
};

// Gives the record a full set of border values and then replaces its mask with the requested bits,
// so a test can withhold one attribute although its value is present.
struct SolidBorder : ScratchStyle {
  explicit SolidBorder(uint32_t bits) {
    CStyle& record = *this;
    for (auto set : {&CStyle::SetBorderLeft, &CStyle::SetBorderRight, &CStyle::SetBorderTop, &CStyle::SetBorderBottom})
      (record.*set)(true);
    record.SetBorderColor(0);
    record.SetBorderStyle(CStyle::bdrSolid);
    record.ClearMask();
    record.SetMask(bits);
  }
};

TEST(FormatHtml, CellBlockBordersOnRequestedEdgesAndClearsFacingNeighbours) {
  CellBlock page;
  CFormatHtml format(page.doc.get());
  ScratchStyle record;
  CFormatHtml::EFormatOptions options{};
  ASSERT_TRUE(format.GetStyle(&record, &options, false));
  EXPECT_EQ(format.GetSelectionType(), CFormatHtml::eSelTypeCells);
  EXPECT_EQ(int(options), 48);

  SolidBorder border(mask::kBorderGroup);
  // With 15 a cell receives a border only on sides that lie on the rim of the block, so r1c1 gets
  // left and top but not the sides shared with r1c2 and r2c1. The next test passes 0, and there
  // the inner sides are drawn as well.
  format.SetStyle(&border, 15);
  EXPECT_EQ(border.GetMask(), mask::kBorderGroup);  // the caller's mask survives
  // The top-left cell of the block gets only its left and top sides.
  const std::u16string corner = StyleText(page, u"r1c1");
  EXPECT_TRUE(Has(corner, u"border-left-style: solid")) << std::string(corner.begin(), corner.end());
  EXPECT_TRUE(Has(corner, u"border-top-style: solid"));
  EXPECT_FALSE(Has(corner, u"border-right"));
  EXPECT_FALSE(Has(corner, u"border-bottom"));
  const std::u16string opposite = StyleText(page, u"r2c2");
  EXPECT_TRUE(Has(opposite, u"border-right-style: solid"));
  EXPECT_FALSE(Has(opposite, u"border-left"));
  // Eight neighbours lose the side that faces the block; the corners are not touched.
  const std::pair<const char16_t*, const char16_t*> facing[] = {
      {u"r1c0", u"border-right-style: none"},  {u"r2c0", u"border-right-style: none"},
      {u"r1c3", u"border-left-style: none"},   {u"r2c3", u"border-left-style: none"},
      {u"r0c1", u"border-bottom-style: none"}, {u"r0c2", u"border-bottom-style: none"},
      {u"r3c1", u"border-top-style: none"},    {u"r3c2", u"border-top-style: none"},
  };
  // The whole style text is compared, so a neighbour may hold this one declaration and nothing
  // else.
  for (auto [id, expected] : facing) EXPECT_EQ(StyleText(page, id), expected);
  for (const char16_t* id : {u"r0c0", u"r0c3", u"r3c0", u"r3c3"}) EXPECT_EQ(StyleText(page, id), u"");
}

TEST(FormatHtml, NeighboursStayWithoutBorderColourAndAtTheTableEdge) {
  CellBlock page;
  CFormatHtml format(page.doc.get());
  // The border colour is left out of the mask, and that alone keeps the neighbours from being
  // cleared; the cells of the block still get their lines.
  SolidBorder border(mask::kBorderGroup & ~mask::kBorderColor);
  format.SetStyle(&border, 0);  // reads the selection first
  EXPECT_TRUE(Has(StyleText(page, u"r1c1"), u"border-right-style: solid"));
  EXPECT_EQ(StyleText(page, u"r1c0"), u"");

  // A block in the first column has no neighbours on its left.
  EditPage edge(Grid4());
  AddToSelectionList(edge.ById(u"r0c0").get());
  CFormatHtml first(edge.doc.get());
  SolidBorder all(mask::kBorderGroup);
  first.SetStyle(&all, 0);
  // The right and lower neighbours lose the side facing r0c0, left and top respectively, while the
  // diagonal cell r1c1 stays without any style.
  EXPECT_EQ(StyleText(edge, u"r0c1"), u"border-left-style: none");
  EXPECT_EQ(StyleText(edge, u"r1c0"), u"border-top-style: none");
  EXPECT_EQ(StyleText(edge, u"r1c1"), u"");
}

TEST(FormatHtml, ACaretIsATextRangeAndNoDocumentIsNothing) {
  // Nothing is added to the selection here, so the formatter finds only the caret of the page.
  EditPage page("<p id=p style='text-align: right'>abc</p>");
  CFormatHtml format(page.doc.get());
  ScratchStyle record;
  CFormatHtml::EFormatOptions options{};
  EXPECT_TRUE(format.GetStyle(&record, &options, false));
  EXPECT_EQ(format.GetSelectionType(), CFormatHtml::eSelTypeRange);
  EXPECT_EQ(int(options), 12);

  CFormatHtml none(nullptr);
  // Set to a non-zero value beforehand, so that the 0 below proves GetStyle resets the options
  // even when it returns false.
  options = CFormatHtml::eTableCells;
  EXPECT_FALSE(none.GetStyle(&record, &options, false));
  EXPECT_EQ(int(options), 0);
  EXPECT_EQ(none.GetSelectionType(), CFormatHtml::eSelTypeNone);
  none.SetStyle(&record, 0);  // nothing to write to
}

}  // namespace html_format_test
