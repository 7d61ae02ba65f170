#pragma once
// The selected cells of one table as a table of their own: the table's start tag, its
// sections (every one, those without selected cells empty), the rows that hold selected
// cells with their own start tags, the cells' markup as it stands, and a column group of
// the widths of the columns where the selected cells begin.
//
// Construct over the list of selected cells, walk the table of the first cell with
// IterateHtmlTable, then read GetTableHtml. A start tag ends at the first ">" outside a
// quoted attribute value, so a value holding ">" stays whole. Cells are found by their
// identity through an index made once, so the walk is linear in the table's cells. The
// columns where copied cells begin are placed from the spans the walk reads; only a table
// whose rows collection the walk does not follow (rows outside its sections, a second
// head or foot) is modelled for them once more.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/ComPtr.h"
#include "webtext/tables/HtmlTable.h"

class CHtmlTableCopy : public CHtmlTableAccess {
 public:
  // The list is borrowed and must outlive the walk.
  explicit CHtmlTableCopy(TABLECELL_VECTOR* cells);
  virtual ~CHtmlTableCopy();
  CHtmlTableCopy(const CHtmlTableCopy&) = delete;
  CHtmlTableCopy& operator=(const CHtmlTableCopy&) = delete;

  bool OnTableSectionFound(IHTMLTableSection* section) override;
  bool OnTableRowFound(IHTMLTableRow* row) override;
  bool OnTableCellFound(IHTMLTableCell* cell) override;
  bool OnTableRowEnd() override;
  bool OnTableSectionEnd() override;
  void OnTableEnd() override;
  // Complete after the walk.
  const std::u16string& GetTableHtml() const { return m_result; }

 private:
  platform::ComPtr<IHTMLTable> m_table;
  TABLECELL_VECTOR* m_cells;
  std::u16string m_result;
  std::u16string m_tableStart = u"<TABLE>";
  std::u16string m_sections;
  std::u16string m_section;
  std::u16string m_sectionTag;
  std::u16string m_rowAttributes;
  bool m_rowStarted = false;
  std::vector<IHTMLElement*> m_cols;  // the table's COL elements, owned
  // The listed cells by identity, with whether the walk copied them.
  std::unordered_map<IUnknown*, bool> m_listed;
  // For the column group only (a table with COL elements): the visible cells' spans in
  // walk order, row by row, and the listed ones among them by their place in that order.
  std::vector<CTableHelperBase::CellSpans> m_spans;
  std::vector<std::size_t> m_rowStarts;
  std::vector<std::size_t> m_copiedSpans;
  // The grid columns where a copied cell begins, true or false for each grid column.
  std::vector<bool> CopiedColumns() const;
};

// The end of the start tag that begins at `open` (a "<"): the first ">" after it outside a
// quoted attribute value; npos when there is none.
std::size_t StartTagEnd(const std::u16string& markup, std::size_t open);
