/*
 * Runs the view's HTML helpers on small pages and checks what they report or change: locked
 * controls, control widths, where pasted HTML fits, copied table cells, the first focus and
 * pictures for rich text. Most tests show a page, walk the document or a table with a visitor
 * object, then read the result from the visitor or from the elements' styles. Elements are fetched
 * by the ids in the markup, so the ids and the lookups must change together.
 */
#include <gtest/gtest.h>

#include "core/globaldata/DataStore.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

namespace {

class HtmlViewUtilsTest : public HtmlViewTest {
 protected:
  TRecordingHtmlView* ShowPage(const std::string& body) {
    TRecordingHtmlView* view = Open("A");
    // This class's own ShowPage hides the inherited one, so the call has to name the base class.
    HtmlViewTest::ShowPage(view, "<html><body style=\"margin:0\">" + body + "</body></html>");
    return view;
  }
  // Gives the width written in the element's inline style, such as "100%" or "80px", not the width
  // it is laid out with. A style without a text value gives an empty string.
  static std::u16string Width(THtmlView* view, const char16_t* id) {
    IHTMLStyle* style = nullptr;
    ById(view, id)->get_style(&style);
    auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
    VARIANT width{};
    style->get_width(&width);
    // The text is copied before VariantClear frees the string it comes from.
    std::u16string text = width.vt == VT_BSTR && width.bstrVal ? std::u16string(width.bstrVal) : u"";
    platform::VariantClear(&width);
    return text;
  }
};

TEST_F(HtmlViewUtilsTest, OnlyTheExactWordTrueLocksAControl) {
  // Two attributes can lock a control, its own "disabled" and the one for data shared with a
  // locked field, and either must read "true" in lower case. No element at all counts as not
  // locked.
  TRecordingHtmlView* view = ShowPage(
      "<span id=\"a\" clv:disabled=\"true\"></span><span id=\"b\" clv:disabled=\"True\"></span>"
      "<span id=\"c\" clv:disabled=\"1\"></span><span id=\"d\" clv:datashared-to-locked-field=\"true\"></span>"
      "<span id=\"e\"></span>");
  EXPECT_TRUE(IsControlReadOnly(ById(view, u"a").get()));
  EXPECT_FALSE(IsControlReadOnly(ById(view, u"b").get()));
  EXPECT_FALSE(IsControlReadOnly(ById(view, u"c").get()));
  EXPECT_TRUE(IsControlReadOnly(ById(view, u"d").get()));
  EXPECT_FALSE(IsControlReadOnly(ById(view, u"e").get()));
  EXPECT_FALSE(IsControlReadOnly(nullptr));
}

TEST_F(HtmlViewUtilsTest, ControlWidthsFollowWhetherTheyStandInATable) {
  TRecordingHtmlView* view = ShowPage(
      "<div style=\"width:900px\">"
      "<table><tr><td><span id=\"cell\" clv:control=\"text\" style=\"width:150px\"></span></td></tr></table>"
      "<span id=\"full\" clv:control=\"date\" style=\"width:100%\"></span>"
      "<span id=\"fixed\" clv:control=\"text\" style=\"width:80px\"></span>"
      "<div id=\"section\" clv:control=\"optionalsection\" style=\"width:100%\"></div></div>");
  // Inside a table cell a fixed width becomes 100%. Outside one, 100% becomes 150px for the date
  // field, and a width already in pixels stays.
  CHtmlResetCtrlWidth widths;
  IterateHtmlDoc(view->Document().get(), &widths);
  EXPECT_EQ(Width(view, u"cell"), u"100%");
  EXPECT_EQ(Width(view, u"full"), u"150px");
  EXPECT_EQ(Width(view, u"fixed"), u"80px");
  IHTMLElement* body = nullptr;
  view->Document()->get_body(&body);
  auto body2 = webtext::QueryAs<IHTMLElement2>(body, IID_IHTMLElement2);
  LONG scrollWidth = 0;
  body2->get_scrollWidth(&scrollWidth);
  body->Release();
  // An optional section gets the body's scroll width less 40, so a scroll width of 940 would give
  // "900px". It is measured at run time because it depends on the page's layout.
  EXPECT_EQ(Width(view, u"section"), platform::FromUtf8(std::to_string(scrollWidth - 40) + "px"));
}

TEST_F(HtmlViewUtilsTest, PastedHtmlGoesOnlyWhereItFits) {
  TRecordingHtmlView* view = ShowPage(
      "<table clv:datatable=\"table\"><tr><td id=\"full\"><span clv:control=\"text\">x</span></td>"
      "<td id=\"empty\">y</td></tr></table>"
      "<div clv:control=\"optionalsection\"><p id=\"section\">s</p></div><p id=\"plain\">p</p>");
  const std::u16string one = u"<span clv:control=\"text\">a</span>";
  const std::u16string two = one + u"<span clv:control=\"date\">b</span>";
  struct Case {
    const char* what;
    std::u16string html;
    const char16_t* target;
    EReplaceControl replace;
    bool allowed;
  };
  // "empty" means without a control: that cell still holds the text "y". A data cell takes one
  // control at most, so the same HTML is refused or accepted for the cell "full" depending on
  // whether it replaces what is there.
  const Case cases[] = {
      {"one control into an empty data cell", one, u"empty", EReplaceControl::kNo, true},
      {"one control into a cell holding one", one, u"full", EReplaceControl::kNo, false},
      {"one control replacing the cell's", one, u"full", EReplaceControl::kYes, true},
      {"two controls into a data cell", two, u"empty", EReplaceControl::kNo, false},
      {"a data table into a data table", u"<table clv:datatable=\"table\"><tr><td>t</td></tr></table>", u"empty",
       EReplaceControl::kNo, false},
      {"a section into a section", u"<div clv:control=\"optionalsection\">o</div>", u"section", EReplaceControl::kNo,
       false},
      {"a section into plain text", u"<div clv:control=\"optionalsection\">o</div>", u"plain", EReplaceControl::kNo,
       true},
      {"a chart's shapes", u"<div clv:control=\"graph\"><v:rect>r</v:rect></div>", u"plain", EReplaceControl::kNo,
       true},
      {"shapes without their chart", u"<v:rect>r</v:rect>", u"plain", EReplaceControl::kNo, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Replacing is fixed when the handler is constructed, so a new handler is made for each case.
    CHtmlDragDropHandler handler(/*designMode=*/false, view, test.replace);
    EXPECT_EQ(handler.CanInsert(test.html, ById(view, test.target).get()), test.allowed);
  }
  IHTMLElement* body = nullptr;
  view->Document()->get_body(&body);
  auto held = platform::ComPtr<IHTMLElement>::Adopt(body);
  CHtmlDragDropHandler handler(/*designMode=*/false, view, EReplaceControl::kNo);
  EXPECT_FALSE(handler.CanInsert(u"text", body)) << "never into the body itself";
}

TEST_F(HtmlViewUtilsTest, ACellSpanningTwoRowsIsCopiedIntoEachOfThem) {
  TRecordingHtmlView* view = ShowPage(
      "<table id=\"t\"><tr><td id=\"tall\" rowspan=\"2\">tall</td><td id=\"top\">top</td></tr>"
      "<tr><td id=\"bottom\">bottom</td></tr></table>");
  TABLECELL_VECTOR cells;
  // Detach passes each cell's reference to the plain pointers in the vector, which is why the loop
  // at the end has to release them.
  for (const char16_t* id : {u"tall", u"bottom"})
    cells.push_back(webtext::QueryAs<IHTMLTableCell>(ById(view, id).get(), IID_IHTMLTableCell).Detach());
  {
    // The inner block ends the copier's life before the cells it was built from are released.
    CHtmlTableCopyGroupedTable copy(cells);
    IterateHtmlTable(ById(view, u"t").get(), &copy);
    // The tall cell spans both rows and so appears in both: "tall" alone in the first, since "top"
    // was not picked, then "tall" and "bottom" parted by a tab. Rows are parted by a line break.
    EXPECT_EQ(copy.GetText(), u"tall\r\ntall\tbottom");
  }
  for (IHTMLTableCell* cell : cells) cell->Release();
}

TEST_F(HtmlViewUtilsTest, TheFocusGoesToTheFirstFieldThatIsNotLocked) {
  TRecordingHtmlView* view = ShowPage(
      "<span id=\"locked\" clv:control=\"text\" clv:read-only=\"true\" contenteditable=\"true\">locked</span>"
      "<span id=\"rich\" clv:control=\"richtext\" contenteditable=\"true\">rich</span>");
  // The locked field comes first and is editable as far as the browser knows, so only its
  // read-only attribute can make the visitor pass it over.
  CHtmlElemFocusOnFirstCtrl focus;
  IterateHtmlDoc(view->Document().get(), &focus);
  EXPECT_TRUE(focus.IsCtrlFound());
  EXPECT_TRUE(focus.IsRichTextFound());
  IHTMLTxtRange* range = nullptr;
  // Asks the view where the selection ended up, which checks the real focus and not just the
  // visitor's flags.
  view->QuerySelection(nullptr, &range);
  ASSERT_TRUE(range);
  IHTMLElement* parent = nullptr;
  range->parentElement(&parent);
  range->Release();
  EXPECT_EQ(GetHTMLNodeAttributeText(parent, u"id"), u"rich");
  parent->Release();
}

TEST_F(HtmlViewUtilsTest, ARichTextPictureNeedsTheFieldsDataItem) {
  TRecordingHtmlView* view = ShowPage(
      "<div id=\"field\" clv:control=\"richtext\" clv:datasrc=\"Item/Notes\" contenteditable=\"true\">"
      "<p id=\"p\">notes</p></div>");
  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(ById(view, u"p").get(), &range);
  // The picture is meant for the field holding the selection, so the selection is put inside that
  // field first.
  range->select();
  range->Release();
  // The store is empty, so the "Item" named in the field's data source cannot be found. A null
  // store is refused as well, and in both cases the reference stays empty.
  CDataStore store;
  std::u16string reference;
  EXPECT_FALSE(StoreRichTextImage(view->Document().get(), "png", &store, nullptr, reference))
      << "the field names no data item";
  EXPECT_FALSE(StoreRichTextImage(view->Document().get(), "png", nullptr, nullptr, reference));
  EXPECT_TRUE(reference.empty());
}

}  // namespace
