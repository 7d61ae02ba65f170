#pragma once
// The selected cells of one table as a table of their own: the table's start tag, its
// sections (every one, those without selected cells empty), the rows that hold selected
// cells with their own start tags, the cells' markup as it stands, and a column group of
// the widths of the columns where the selected cells begin.
//
// Construct over the list of selected cells, walk the table of the first cell with
// IterateHtmlTable, then read GetTableHtml. A start tag ends at the first ">" outside a
// quoted attribute value, so a value holding ">" stays whole. Cells are found by their
// identity through an index made once, so the walk is linear in the table's cells.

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
  CTableHelperBase m_model;           // made only for a table with COL elements
  std::vector<IHTMLElement*> m_cols;  // the table's COL elements, owned
  // The model columns where a copied cell begins.
  std::vector<bool> m_copiedColumns;
  // The listed cells by identity, with the model column of their first slot (-1 when
  // there is no model or the cell is not in it).
  std::unordered_map<IUnknown*, int> m_listed;
};

// The end of the start tag that begins at `open` (a "<"): the first ">" after it outside a
// quoted attribute value; npos when there is none.
std::size_t StartTagEnd(const std::u16string& markup, std::size_t open);
