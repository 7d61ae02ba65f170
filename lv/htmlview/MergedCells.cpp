/*
 * Shows runs of equal values in a data table's body as merged cells and takes the merging back.
 * Merging compares the values stored in the data XML, then changes only row spans and the display
 * style, so the cells keep their places in the grid. Unmerging needs no data: it finds the runs
 * from the row spans and copies each run's value downwards. Both work through a BodyCellGrid that
 * holds the cell references for the length of the call, and the walker class at the end applies
 * one of them to the tables it meets.
 */
#include "lv/htmlview/MergedCells.h"

#include <set>
#include <vector>

#include "core/forms/FormDocUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlTable.h"

namespace {

using platform::ComPtr;

// Null when the object is no element or has no style to give, which callers have to test.
ComPtr<IHTMLStyle> StyleOf(IDispatch* cell) {
  ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return {};
  return ComPtr<IHTMLStyle>::Adopt(style);
}

// This reads the element's own inline style. A display that comes from a style sheet does not show
// up here, and an empty string means none is set on the element.
std::u16string DisplayOf(IHTMLStyle* style) {
  ATL::CComBSTR display;
  if (FAILED(style->get_display(&display.m_str)) || !display.m_str) return {};
  return std::u16string(display.m_str, display.Length());
}

// Finds the first control of one kind below an element.
class FindControlOfKind : public CHtmlElemAccess {
 public:
  explicit FindControlOfKind(const char16_t* kind) : m_kind(kind) {}
  // Returning false at the first match ends the walk, so later controls of the same kind are not
  // looked at.
  bool OnElementFound(IHTMLElement* element) override {
    m_read.clear();
    GetHTMLNodeAttribute(element, m_controlName, m_read);
    if (m_read != m_kind) return true;
    m_found = element;
    return false;
  }
  ComPtr<IHTMLElement> m_found;

 private:
  std::u16string m_kind, m_read;
  ATL::CComBSTR m_controlName{u"clv:control"};
};

// Reading, writing and the grouping test go through this one lookup, so they agree on which
// control stands for the cell. Each kind gets a walk of its own, so a "text" control wins even
// over a "rotatedtext" one that stands before it.
ComPtr<IHTMLElement> CellControl(IDispatch* cell) {
  ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  if (!element) return {};
  for (const char16_t* kind : {u"text", u"rotatedtext"}) {
    FindControlOfKind find(kind);
    IterateHtmlDocDown(element.get(), &find);
    if (find.m_found) return find.m_found;
  }
  return {};
}

std::u16string IdOf(IHTMLElement* element) {
  ATL::CComBSTR id;
  if (FAILED(element->get_id(&id.m_str)) || !id.m_str) return {};
  return std::u16string(id.m_str, id.Length());
}

// The row spans of one grouped column: the run length at each run's first row, 0 below.
// Every row where a run starts joins the boundaries that later columns respect.
std::vector<int> RunSpans(const std::vector<std::string>& values, std::set<int>& boundaries) {
  // The values A, A, B, B give the spans 2, 0, 2, 0 and add row 2 to the boundaries. The list must
  // not be empty, as its first entry is set without a test; MergeEqualCells ensures that by
  // returning early for a table without body rows and by comparing the sizes.
  std::vector<int> spans(values.size(), 0);
  spans[0] = 1;
  size_t start = 0;
  for (size_t r = 1; r < values.size(); ++r) {
    // Empty values are not merged: two blank rows give 1, 1, and the second becomes a boundary for
    // later columns. A boundary of an earlier column splits even equal values.
    if (!values[r].empty() && values[r] == values[r - 1] && !boundaries.count(static_cast<int>(r))) {
      ++spans[start];
      continue;
    }
    spans[r] = 1;
    boundaries.insert(static_cast<int>(r));
    start = r;
  }
  return spans;
}

// The stored values are looked up by the id of the control in the column's first cell, together
// with the table's id. That control has to exist, which the caller has tested through
// IsGroupedColumnCell.
std::vector<std::string> StoredColumn(_xmlDoc* dataXml, IHTMLTableCell* firstCell, const std::string& tableId) {
  ComPtr<IHTMLElement> control = CellControl(firstCell);
  std::vector<std::string> values;
  GetDataFromXML(dataXml, platform::ToUtf8(IdOf(control.get())).c_str(), tableId.c_str(), "Body", values);
  return values;
}

// Goes down the column once. A span of 3 in row 0 is set back to 1, its value is remembered and
// two rows remain; rows 1 and 2 are then shown again and receive that value.
void UnmergeColumn(const BodyCellGrid& grid, int c) {
  int remaining = 0;
  std::u16string runValue;
  for (int r = 0; r < grid.Rows(); ++r) {
    IHTMLTableCell* cell = grid.At(r, c);
    if (!cell) continue;
    if (remaining > 0) {
      ShowHiddenCell(cell);
      if (GetCellValueText(cell) != runValue) SetCellValueText(cell, runValue.c_str());
      --remaining;
    }
    const int span = GetCellRowSpan(cell);
    if (span <= 1) continue;
    SetCellRowSpan(cell, 1);
    if (remaining == 0) {
      remaining = span - 1;
      runValue = GetCellValueText(cell);
    }
  }
}

}  // namespace

// A null table leaves the grid empty, so merging and unmerging both return without doing anything.
BodyCellGrid::BodyCellGrid(IHTMLTable* table) {
  if (table) FillTableCellVectorFromBody(cells, table);
}

// Gives back the references the grid was filled with. A cell pointer taken from At is borrowed and
// must not be used after the grid is gone.
BodyCellGrid::~BodyCellGrid() {
  for (TABLECELL_VECTOR& row : cells)
    for (IHTMLTableCell* cell : row)
      if (cell) cell->Release();
}

IHTMLTableCell* BodyCellGrid::At(int row, int column) const {
  if (row < 0 || row >= Rows() || column < 0) return nullptr;
  // The column is checked against this row's own length, since rows may differ while Columns()
  // reports only the first one.
  const TABLECELL_VECTOR& cellsOfRow = cells[static_cast<size_t>(row)];
  return static_cast<size_t>(column) < cellsOfRow.size() ? cellsOfRow[static_cast<size_t>(column)] : nullptr;
}

void FindCellTextControl(IDispatch* cell, IHTMLElement** control) {
  // Detach hands the reference to the caller, who has to release it. The result is null when the
  // cell has no such control.
  if (control) *control = CellControl(cell).Detach();
}

bool IsGroupedColumnCell(IDispatch* cell) {
  ComPtr<IHTMLElement> control = CellControl(cell);
  return control && GetHTMLNodeAttributeText(control.get(), u"clv:merge-cells") == u"true";
}

std::u16string GetCellValueText(IDispatch* cell) {
  ComPtr<IHTMLElement> control = CellControl(cell);
  if (!control) return {};
  // The value of rotated text is kept in an attribute, not in the element's text. SetCellValueText
  // makes the same distinction, and the two have to stay in step.
  if (GetHTMLNodeAttributeText(control.get(), u"clv:control") == u"rotatedtext")
    return GetHTMLNodeAttributeText(control.get(), u"clv:value");
  std::u16string text;
  GetHTMLNodeText(control.get(), text);
  return text;
}

void SetCellValueText(IDispatch* cell, const char16_t* text) {
  ComPtr<IHTMLElement> control = CellControl(cell);
  if (!control) return;
  if (GetHTMLNodeAttributeText(control.get(), u"clv:control") == u"rotatedtext") {
    SetHTMLNodeAttribute(control.get(), u"clv:value", text);
  } else {
    SetHTMLNodeText(control.get(), text);
  }
}

void HideCell(IDispatch* cell) {
  ComPtr<IHTMLStyle> style = StyleOf(cell);
  // The style is written only when it changes something, which spares the page a needless update.
  if (style && DisplayOf(style.get()) != u"none") style->put_display(ATL::CComBSTR(u"none"));
}

void ShowHiddenCell(IDispatch* cell) {
  ComPtr<IHTMLStyle> style = StyleOf(cell);
  if (!style) return;
  const std::u16string display = DisplayOf(style.get());
  if (!display.empty() && display != u"inline") style->put_display(ATL::CComBSTR(u"inline"));
}

int GetCellRowSpan(IDispatch* cell) {
  ComPtr<IHTMLTableCell> tableCell = webtext::QueryAs<IHTMLTableCell>(cell, IID_IHTMLTableCell);
  // A cell whose span cannot be read counts as unmerged.
  LONG span = 1;
  if (!tableCell || FAILED(tableCell->get_rowSpan(&span))) return 1;
  return static_cast<int>(span);
}

void SetCellRowSpan(IDispatch* cell, int rowSpan) {
  ComPtr<IHTMLTableCell> tableCell = webtext::QueryAs<IHTMLTableCell>(cell, IID_IHTMLTableCell);
  if (tableCell && rowSpan >= 1) tableCell->put_rowSpan(rowSpan);
}

void MergeEqualCells(IHTMLTable* table, _xmlDoc* dataXml) {
  BodyCellGrid grid(table);
  const int rows = grid.Rows();
  if (rows == 0) return;
  ComPtr<IHTMLElement> tableElement = webtext::QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  const std::string tableId = platform::ToUtf8(IdOf(tableElement.get()));
  // Shared by all grouped columns and filled from left to right, so the column order matters. If
  // column 0 holds A, A, B, B and column 1 holds x four times, column 1 still gets the spans 2, 0,
  // 2, 0.
  std::set<int> boundaries;
  for (int c = 0; c < grid.Columns(); ++c) {
    if (!IsGroupedColumnCell(grid.At(0, c))) continue;
    const std::vector<std::string> values = StoredColumn(dataXml, grid.At(0, c), tableId);
    // Row r of the page must match value r of the data, and the loop below indexes the spans by
    // page row. A column left out here adds no boundaries either.
    if (values.size() != static_cast<size_t>(rows)) continue;
    const std::vector<int> spans = RunSpans(values, boundaries);
    for (int r = 0; r < rows; ++r) {
      IHTMLTableCell* cell = grid.At(r, c);
      if (!cell) continue;
      if (spans[static_cast<size_t>(r)] == 0) {
        HideCell(cell);
        continue;
      }
      // A run's first cell may have been hidden by an earlier merge of other values, so it is
      // shown before its span is set. This lets the function run again on a table that is already
      // merged.
      ShowHiddenCell(cell);
      if (GetCellRowSpan(cell) != spans[static_cast<size_t>(r)]) SetCellRowSpan(cell, spans[static_cast<size_t>(r)]);
    }
  }
}

void UnmergeCells(IHTMLTable* table) {
  BodyCellGrid grid(table);
  if (grid.Rows() == 0) return;
  for (int c = 0; c < grid.Columns(); ++c)
    if (IsGroupedColumnCell(grid.At(0, c))) UnmergeColumn(grid, c);
}

// The XML document is read only for kApply, as removing works from the page alone. It is not
// copied, so it has to live as long as the walk.
CHtmlApplyColGrouping::CHtmlApplyColGrouping(_xmlDoc* dataXml, EGrouping grouping)
    : m_dataXml(dataXml), m_grouping(grouping) {
  m_TagNames = {u"TABLE"};
}

bool CHtmlApplyColGrouping::OnElementFound(IHTMLElement* element) {
  // Other tables of the page are passed over, and the walk goes on in each case, so one pass
  // handles several data tables.
  if (GetHTMLNodeAttributeText(element, u"clv:datatable") != u"table") return true;
  ComPtr<IHTMLTable> table = webtext::QueryAs<IHTMLTable>(element, IID_IHTMLTable);
  if (!table) return true;
  if (m_grouping == EGrouping::kApply) {
    MergeEqualCells(table.get(), m_dataXml);
  } else {
    UnmergeCells(table.get());
  }
  return true;
}
