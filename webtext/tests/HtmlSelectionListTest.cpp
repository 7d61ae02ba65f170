// The selected item, the elements a selection covers, the selection list and selecting
// controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlTable.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

using Ids = std::vector<std::u16string>;

TEST(HtmlSelectionList, SelectedItemOfACaretAndOfControls) {
  EditPage page("<p id=p>abc</p><img id=i1><img id=i2>");
  // The junk pointer makes the null check mean something: GetSelectedItem has to overwrite it for
  // a caret, which is answered with a range and no element. It must not be dereferenced or
  // released.
  IHTMLElement* element = reinterpret_cast<IHTMLElement*>(1);
  IHTMLTxtRange* range = nullptr;
  GetSelectedItem(page.doc.get(), &element, &range);
  EXPECT_EQ(element, nullptr);
  ASSERT_NE(range, nullptr);
  range->Release();

  // Putting pictures in the list replaces the caret by a control selection, so the answer switches
  // from range to element. With two controls listed, the first one added is returned.
  AddToSelectionList(page.ById(u"i1").get());
  AddToSelectionList(page.ById(u"i2").get());
  GetSelectedItem(page.doc.get(), &element, &range);
  EXPECT_EQ(range, nullptr);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(webtext::SameObject(element, page.ById(u"i1").get()));
  element->Release();
  // element still holds the pointer just released, so the null check below shows that a missing
  // document clears it. The range argument may be null as well.
  GetSelectedItem(nullptr, &element, nullptr);
  EXPECT_EQ(element, nullptr);
}

TEST(HtmlSelectionList, AddRemoveAndClear) {
  EditPage page("<img id=a><img id=b><img id=c>");
  ComPtr<IHTMLElement> a = page.ById(u"a"), b = page.ById(u"b");
  AddToSelectionList(a.get());
  // The repeated add leaves no second entry: three calls give two IMG entries, a and b.
  AddToSelectionList(a.get());
  AddToSelectionList(b.get());
  EXPECT_EQ(PeekSelectionList(page.doc.get()), u"ELEMENT: IMG\r\n\r\nELEMENT: IMG\r\n\r\n");
  RemoveFromSelectionList(page.ById(u"c").get());  // not in the list
  EXPECT_EQ(PeekSelectionList(page.doc.get()), u"ELEMENT: IMG\r\n\r\nELEMENT: IMG\r\n\r\n");
  RemoveFromSelectionList(a.get());
  // Both entries read "ELEMENT: IMG", so the text can't tell which picture was removed. Gathering
  // the elements and comparing ids can.
  std::vector<IHTMLElement*> held;
  CHtmlSelFilterCtrlAndImg images;
  GetSelectedElements(page.doc.get(), held, &images);
  EXPECT_EQ(EditPage::Ids(held), Ids{u"b"});
  ClearSelectionList(b.get());
  EXPECT_EQ(PeekSelectionList(page.doc.get()), u"");
}

TEST(HtmlSelectionList, ParagraphsOfATextSelectionOnceEach) {
  EditPage page("<p id=p1>ab <b>cd</b></p><p id=p2>ef</p><div id=d3><span id=s>gh</span></div>");
  page.SelectAllText();
  std::vector<IHTMLElement*> gathered;
  // The vector holds raw pointers that own a reference, hence Detach, which hands over the
  // reference instead of dropping it.
  gathered.push_back(page.ById(u"p2").Detach());  // already held: not added again
  CHtmlSelFilterParasInRange paragraphs;
  GetSelectedElements(page.doc.get(), gathered, &paragraphs);
  // p2 keeps its place at the front because it was there before the call. p1 is added once
  // although its text lies in two pieces, "ab " and the bold "cd". The text in d3 is answered by
  // its span s.
  EXPECT_EQ(EditPage::Ids(gathered), (Ids{u"p2", u"p1", u"s"}));
  EXPECT_NE(PeekSelectionList(page.doc.get()).find(u"RANGE FROM: "), std::u16string::npos);
  // Element filters ignore text segments.
  CHtmlSelFilterTableCells cells(true);
  GetSelectedElements(page.doc.get(), gathered, &cells);
  EXPECT_TRUE(gathered.empty());
}

TEST(HtmlSelectionList, CellsOfOneTableByClimbing) {
  EditPage page(
      "<table><tr><td id=a1>x</td><td id=a2><img id=ia></td></tr></table>"
      "<table><tr><td id=b1>y</td><td id=b2><img id=ib></td></tr></table>");
  // The order matters. A picture climbs to its cell, and the first climb settles the table: ib
  // gives b2 and ties the filter to the second table, so ia, whose cell a2 is in the first, is
  // passed over. Cells listed themselves are taken from either table, which is why a1 still
  // appears.
  for (const char16_t* id : {u"b1", u"ib", u"a1", u"ia"}) AddToSelectionList(page.ById(id).get());
  std::vector<IHTMLElement*> gathered;
  CHtmlSelFilterTableCells cells(true);
  GetSelectedElements(page.doc.get(), gathered, &cells);
  EXPECT_EQ(EditPage::Ids(gathered), (Ids{u"b1", u"b2", u"a1"}));
  // Without climbing the pictures count for nothing, and just the two listed cells remain.
  CHtmlSelFilterTableCells only(false);
  GetSelectedElements(page.doc.get(), gathered, &only);
  EXPECT_EQ(EditPage::Ids(gathered), (Ids{u"b1", u"a1"}));
  GetSelectedElements(page.doc.get(), gathered, nullptr);  // a filter is required
  EXPECT_TRUE(gathered.empty());
}

TEST(HtmlSelectionList, SelectingControlsAndTheirText) {
  EditPage page(
      "<p id=p><span id=box clv:control=check>Tick</span> <input id=t clv:control=text value=v>"
      "<span id=edit clv:control=text>typed</span></p>");
  // The selection must stay an empty caret here, which the zero-length range text below confirms.
  SelectControlText(page.ById(u"box").get());  // a check box: nothing
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* range = nullptr;
  GetSelectedItem(page.doc.get(), &element, &range);
  ASSERT_NE(range, nullptr);
  ATL::CComBSTR text;
  range->get_text(&text.m_str);
  EXPECT_EQ(text.Length(), 0u);
  range->Release();

  SelectControlText(page.ById(u"edit").get());
  GetSelectedItem(page.doc.get(), &element, &range);
  ASSERT_NE(range, nullptr);
  // get_text writes a new string over the pointer, so the old one has to be freed first or it
  // would leak.
  text.Empty();
  range->get_text(&text.m_str);
  EXPECT_EQ(std::u16string(text.m_str), u"typed");
  range->Release();

  // In contrast to SelectControlText, this selects the input as an object, so the answer is an
  // element and not a range.
  SelectControl(page.ById(u"t").get());
  GetSelectedItem(page.doc.get(), &element, &range);
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(webtext::SameObject(element, page.ById(u"t").get()));
  element->Release();
  // The editor still holds the control: nothing changes.
  const std::u16string before = PeekSelectionList(page.doc.get());
  FixUpSelection(page.doc.get());
  EXPECT_EQ(PeekSelectionList(page.doc.get()), before);
}

// Which of a 3 x 3 table's cells carry the highlight ("1" selected, "0" not, by rows), the
// number of cells in the selection list, and the cell the caret stands in.
struct Marked {
  // Cell (r, c) is the character at 3 * r + c, so "000001000" means row 1, column 2.
  std::string cells;
  size_t listed;
  // Empty if the caret could not be placed in an element, or if that element has no id.
  std::u16string caretCell;
};

Marked MarkedCells(const EditPage& page) {
  Marked marked{{}, 0, {}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const std::u16string id = u"c" + std::u16string(1, char16_t(u'0' + r)) + std::u16string(1, char16_t(u'0' + c));
      auto cell2 = page.ById<IHTMLElement2>(id.c_str(), IID_IHTMLElement2);
      IHTMLStyle* runtime = nullptr;
      // The highlight is looked up in the runtime style, which is kept apart from the inline style
      // and so does not show in the saved markup.
      cell2->get_runtimeStyle(&runtime);
      VARIANT colour;
      platform::VariantInit(&colour);
      runtime->get_backgroundColor(&colour);
      runtime->Release();
      const bool lit = colour.vt == VT_BSTR && std::u16string(colour.bstrVal) == u"highlight";
      platform::VariantClear(&colour);
      marked.cells += lit ? '1' : '0';
    }
  const std::u16string list = PeekSelectionList(page.doc.get());
  // Resuming at at + 1 steps past the current hit; resuming at the same position would find it
  // forever.
  for (size_t at = list.find(u"ELEMENT: TD"); at != std::u16string::npos; at = list.find(u"ELEMENT: TD", at + 1))
    ++marked.listed;
  auto display = webtext::QueryAs<IDisplayServices>(page.doc.get(), IID_IDisplayServices);
  auto markup = webtext::QueryAs<IMarkupServices>(page.doc.get(), IID_IMarkupServices);
  IHTMLCaret* caret = nullptr;
  IMarkupPointer* at = nullptr;
  display->GetCaret(&caret);
  markup->CreateMarkupPointer(&at);
  IHTMLElement* scope = nullptr;
  // The && chain stops at the first failure, so scope is read only after CurrentScope has
  // succeeded, and the null test covers a pointer that stands in no element.
  if (SUCCEEDED(caret->MoveMarkupPointerToCaret(at)) && SUCCEEDED(at->CurrentScope(&scope)) && scope) {
    ATL::CComBSTR id;
    scope->get_id(&id.m_str);
    marked.caretCell.assign(id.m_str ? id.m_str : u"", id.Length());
    scope->Release();
  }
  at->Release();
  caret->Release();
  return marked;
}

TEST(HtmlTableCellSelection, ModesMarkAndUnmarkCells) {
  std::string markup = "<table id=t>";
  for (int r = 0; r < 3; ++r) {
    markup += "<tr>";
    for (int c = 0; c < 3; ++c) markup += "<td id=c" + std::to_string(r) + std::to_string(c) + ">x</td>";
    markup += "</tr>";
  }
  markup += "</table>";
  EditPage page(markup);
  ComPtr<IHTMLElement> table = page.ById(u"t");

  CHtmlTableCellSelection one(CHtmlTableCellSelection::eOneCell);
  one.SetRowIndex(1, 5);
  one.SetColIndex(2, 5);  // counts are not used
  IterateHtmlTable(table.get(), &one);
  Marked m = MarkedCells(page);
  EXPECT_EQ(m.cells, "000001000");
  EXPECT_EQ(m.listed, 1u);
  EXPECT_EQ(m.caretCell, u"c12");

  // first and count are handed to both the row and the column setter, and the mode decides which
  // pair matters: eRows with 1, 2 marks rows 1 and 2, giving "000111111". The caret is expected in
  // the last marked cell; a null caret means it is not checked.
  struct Case {
    CHtmlTableCellSelection::ESelectionMode mode;
    int first, count;
    const char* cells;
    const char16_t* caret;
  };
  const Case cases[] = {
      {CHtmlTableCellSelection::eAllCells, 0, 0, "111111111", u"c22"},
      {CHtmlTableCellSelection::eRows, 1, 2, "000111111", u"c22"},
      {CHtmlTableCellSelection::eColumns, 0, 1, "100100100", u"c20"},
      {CHtmlTableCellSelection::eRows, 2, 0x7FFFFFFF, "000000111", u"c22"},  // no overflow
      // Without a layout every box is empty: nothing overlaps.
      {CHtmlTableCellSelection::eRectangle, 0, 0, "000000000", nullptr},
  };
  // The passes share one table and nothing is reset between them, so a mode must also unmark what
  // the previous one left. After all nine cells, rows 1 and 2 have to turn row 0 off again.
  for (const Case& c : cases) {
    CHtmlTableCellSelection pick(c.mode);
    pick.SetRowIndex(c.first, c.count);
    pick.SetColIndex(c.first, c.count);
    pick.SetSelectionRange(-1000, -1000, 1000, 1000);
    IterateHtmlTable(table.get(), &pick);
    m = MarkedCells(page);
    EXPECT_EQ(m.cells, c.cells) << int(c.mode);
    // The highlight and the selection list are set separately, and this catches one changing
    // without the other.
    EXPECT_EQ(m.listed, size_t(std::count(m.cells.begin(), m.cells.end(), '1'))) << int(c.mode);
    if (c.caret) {
      EXPECT_EQ(m.caretCell, c.caret) << int(c.mode);
    }
  }

  {
    // Cells 100 pixels wide in rows 20 high; a rectangle over the right half of c01 only, and
    // one ending exactly on the left edge of c02.
    std::map<std::u16string, html::LayoutRect> boxes;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        boxes[u"c" + std::u16string(1, char16_t(u'0' + r)) + std::u16string(1, char16_t(u'0' + c))] = {100 * c, 20 * r,
                                                                                                       100, 20};
    BoxLayout layout(page, boxes);
    CHtmlTableCellSelection half(CHtmlTableCellSelection::eRectangle);
    // c01 spans 100 to 200 across and 0 to 20 down, so it overlaps. c02 begins at 200, where the
    // rectangle ends, and a shared edge is no overlap.
    half.SetSelectionRange(150, 5, 200, 15);
    IterateHtmlTable(table.get(), &half);
    EXPECT_EQ(MarkedCells(page).cells, "010000000");
    CHtmlTableCellSelection touching(CHtmlTableCellSelection::eRectangle);
    // Down to 45 the rectangle also reaches row 1 (20 to 40) and row 2 (40 to 60), so the whole
    // middle column is marked.
    touching.SetSelectionRange(150, 5, 200, 45);
    IterateHtmlTable(table.get(), &touching);
    EXPECT_EQ(MarkedCells(page).cells, "010010010");
  }

  CHtmlTableCellSelection set(CHtmlTableCellSelection::eCellSet);
  // The pairs are row and column: {2, 1} is character 7. {5, 5} lies outside the table and is
  // ignored.
  set.SpecifyCells({{0, 0}, {2, 1}, {5, 5}});
  IterateHtmlTable(table.get(), &set);
  EXPECT_EQ(MarkedCells(page).cells, "100000010");
  CHtmlTableCellSelection none(CHtmlTableCellSelection::eNoCells);
  IterateHtmlTable(table.get(), &none);
  m = MarkedCells(page);
  EXPECT_EQ(m.cells, "000000000");
  EXPECT_EQ(m.listed, 0u);
  // The highlight is never written into the markup.
  EXPECT_EQ(Outer(table.get()).find(u"highlight"), std::u16string::npos);
}

}  // namespace
