// Visitors that need a page with a layout: the focus moves of data-table rows and columns,
// and the heights of rotated-text cells when a control's value is loaded.

#include <gtest/gtest.h>

#include <string>

#include "lv/formview/ControlValues.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"

namespace {

using platform::ComPtr;

class LaidOutPageTest : public HtmlViewTest {
 protected:
  THtmlView* Show(const std::string& body) {
    TRecordingHtmlView* view = Open("Form");
    ShowPage(view, "<html><body>" + body + "</body></html>");
    return view;
  }
  // get_activeElement hands over a reference, which Adopt takes without adding another. With no
  // active element, the result is an empty string.
  static std::string ActiveId(THtmlView* view) {
    IHTMLElement* active = nullptr;
    view->Document()->get_activeElement(&active);
    auto held = ComPtr<IHTMLElement>::Adopt(active);
    return held ? formviewtest::N(GetHTMLNodeAttributeText(held.get(), u"id")) : "";
  }
  // Goes from the selection to its range and then to the range's text. Each step tolerates a null
  // from the one before, so a page with no selection, or one whose range is not a text range,
  // gives an empty string.
  static std::string SelectedText(THtmlView* view) {
    IHTMLSelectionObject* selection = nullptr;
    view->Document()->get_selection(&selection);
    auto held = ComPtr<IHTMLSelectionObject>::Adopt(selection);
    IDispatch* range = nullptr;
    if (held) held->createRange(&range);
    auto text = webtext::QueryAs<IHTMLTxtRange>(ComPtr<IDispatch>::Adopt(range).get(), IID_IHTMLTxtRange);
    ATL::CComBSTR value;
    if (text) text->get_text(&value.m_str);
    return value.m_str ? formviewtest::N(std::u16string(value.m_str, value.Length())) : "";
  }
  // Reads the element's inline style, not its laid-out size, so -1 means that no height was
  // written there. std::stoi stops at the unit: "120px" gives 120.
  static int StyleHeight(THtmlView* view, const char16_t* id) {
    IHTMLStyle* style = nullptr;
    ById(view, id)->get_style(&style);
    auto held = ComPtr<IHTMLStyle>::Adopt(style);
    webtext::ScopedVariant height;
    held->get_height(&height.v);
    // The type is tested before bstrVal is read, and an empty string is ruled out because
    // std::stoi would throw on it.
    return height.v.vt == VT_BSTR && height.v.bstrVal && *height.v.bstrVal
               ? std::stoi(formviewtest::N(height.v.bstrVal))
               : -1;
  }
};

// A 3x3 grid: the first column holds no controls, row 1 none at all, the middle cell of
// row 2 a drop-down list.
constexpr const char* kGrid =
    "<table id=T clv:datatable=table border=1><tbody clv:datatable=body>"
    "<tr clv:repeatrowindex=1><td>label</td><td><span id=a clv:control=text contenteditable=true>alpha</span></td>"
    "<td><span id=b clv:control=text contenteditable=true>beta</span></td></tr>"
    "<tr clv:repeatrowindex=2><td>x</td><td>y</td><td>z</td></tr>"
    "<tr clv:repeatrowindex=3><td>label</td><td><select id=s clv:control=dropdown><option>one</option></select></td>"
    "<td><span id=c clv:control=text contenteditable=true>gamma</span></td></tr>"
    "</tbody></table>";

TEST_F(LaidOutPageTest, FocusMovesToTheFirstControlOfALineFromEitherEnd) {
  struct Case {
    int index;
    EFrom from;
    ELine line;
    const char* focused;
    const char* selected;
  };
  // Indexes count from 0, so index 2 is the row with clv:repeatrowindex=3. For column 2, the
  // search from the end meets "c" in the last row first, while the search from the start meets "b"
  // in the first row.
  const Case cases[] = {
      {0, EFrom::kStart, ELine::kRow, "a", "alpha"},  // the label cell is passed over
      {0, EFrom::kEnd, ELine::kRow, "b", "beta"},
      {2, EFrom::kEnd, ELine::kColumn, "c", "gamma"},
      {2, EFrom::kStart, ELine::kColumn, "b", "beta"},
      {2, EFrom::kStart, ELine::kRow, "s", ""},  // a drop-down list is focused only
  };
  // One view serves all the cases, so focus carries over from one to the next. Neighbouring cases
  // expect different ids, so a call that moved nothing would fail.
  THtmlView* view = Show(kGrid);
  auto table = ById(view, u"T");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focused);
    FocusDataTableLine(table.get(), c.index, c.from, c.line);
    EXPECT_EQ(ActiveId(view), c.focused);
    // An empty string means that the selection is not checked, not that it must be empty.
    if (*c.selected) {
      EXPECT_EQ(SelectedText(view), c.selected);
    }
  }
}

TEST_F(LaidOutPageTest, FocusStaysWhereALineHasNoControlOrLiesOutside) {
  THtmlView* view = Show(kGrid);
  auto table = ById(view, u"T");
  // Puts focus on a known control first; the calls below must then leave it there.
  FocusDataTableCell(table.get(), 2, 2);
  EXPECT_EQ(ActiveId(view), "c");
  // Row 1 exists but holds no control; -1 and 3 lie just outside the valid range 0 to 2.
  for (int index : {1, -1, 3}) {
    FocusDataTableLine(table.get(), index, EFrom::kStart, ELine::kRow);
    EXPECT_EQ(ActiveId(view), "c") << index;
  }
  // Column 0 holds only text cells, and cell (1, 1) is the plain "y", so neither offers anything
  // to focus.
  FocusDataTableLine(table.get(), 0, EFrom::kStart, ELine::kColumn);
  FocusDataTableCell(table.get(), 1, 1);
  EXPECT_EQ(ActiveId(view), "c");
}

TEST_F(LaidOutPageTest, LoadingARotatedTextSizesItsTableUnlessAskedToKeepTheCells) {
  const std::string longText(60, 'W');
  auto data = formviewtest::Xml("<Form><Field id='r'>" + longText + "</Field></Form>");
  // Each pass opens a fresh page. A height written by the pass with flags 0 would otherwise still
  // be there when the second pass expects none.
  for (int flags : {0, int{kLoadKeepRotatedCells}}) {
    SCOPED_TRACE(flags);
    THtmlView* view =
        Show("<table><tr><td><span id=r clv:control=rotatedtext style='font-size:12pt'></span></td></tr></table>");
    bool rotated = false;
    // With either flag value, the call reports through rotated that it met a rotated-text control
    // and still stores the text; just the sizing differs.
    LoadControlValue(ById(view, u"r").get(), data.get(), flags, &rotated, nullptr);
    EXPECT_TRUE(rotated);
    EXPECT_EQ(formviewtest::N(GetHTMLNodeAttributeText(ById(view, u"r").get(), u"clv:display-value")), longText);
    if (flags == 0) {
      // The control starts without a height, so a value above 100 must come from the load. Sixty
      // wide letters at 12pt run well past that once the text stands upright.
      EXPECT_GT(StyleHeight(view, u"r"), 100) << "the long text's height";
    } else {
      EXPECT_EQ(StyleHeight(view, u"r"), -1) << "no height written";
    }
  }
}

}  // namespace
