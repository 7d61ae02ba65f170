#pragma once
// The selected cells of one table as a table of their own: the table's start tag, its
// sections (every one, those without selected cells empty), the rows that hold selected
// cells with their own start tags, the cells' markup as it stands, and a column group of
// the widths of the columns where the selected cells begin.
//
// Construct over the list of selected cells, walk the table of the first cell with
// IterateHtmlTable, then read GetTableHtml. A start tag ends at the first ">" outside a
// quoted attribute value, so a value holding ">" stays whole. A cell is found as the one
// listed next, else through a flat index made once (by the interface pointer the walk
// hands over, else by the cell's identity), so the walk is linear in the table's cells;
// their markup is written straight into the one text of the copy. The
// columns where copied cells begin are placed from the spans the walk reads; only a table
// whose rows collection the walk does not follow (rows outside its sections, a second
// head or foot) is modelled for them once more.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/dom/Serializer.h"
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
  // A key of the index (a listed cell's interface pointer or identity) with the cell's
  // place in the list; a free slot has no key.
  struct Slot {
    const void* key = nullptr;
    std::uint32_t at = 0;
  };
  static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};
  // Made at the first cell the walk meets out of the list's order.
  void BuildIndex();
  // Adds the key unless it is there.
  void Index(const void* key, std::uint32_t at);
  const Slot* FindKey(const void* key) const;
  // The place of the cell in the list (its first, for a cell listed twice), or kNotListed.
  std::uint32_t FindListed(IHTMLTableCell* cell);
  // The grid columns where a copied cell begins, true or false for each grid column.
  std::vector<bool> CopiedColumns() const;

  platform::ComPtr<IHTMLTable> m_table;
  TABLECELL_VECTOR* m_cells;
  std::u16string m_result;
  // The table's start tag and the sections walked, the open one last; the column group
  // goes in after the start tag at the end.
  std::u16string m_markup;
  std::size_t m_groupAt = 0;
  std::u16string m_sectionTag;
  std::u16string m_rowAttributes;
  bool m_rowStarted = false;
  html::MarkupWriter m_writer;
  std::vector<IHTMLElement*> m_cols;  // the table's COL elements, owned
  std::uint32_t m_next = 0;           // the place in the list of the cell expected next
  std::vector<Slot> m_index;          // a power of two long, at most half full; or empty
  unsigned m_indexShift = 64;         // of the address hash, to a slot
  std::vector<bool> m_copied;         // by place in the list: whether the walk copied the cell
  // For the column group only (a table with COL elements): the visible cells' spans in
  // walk order, row by row, and the listed ones among them by their place in that order.
  std::vector<CTableHelperBase::CellSpans> m_spans;
  std::vector<std::size_t> m_rowStarts;
  std::vector<std::size_t> m_copiedSpans;
};

// The end of the start tag that begins at `open` (a "<"): the first ">" after it outside a
// quoted attribute value; npos when there is none.
std::size_t StartTagEnd(const std::u16string& markup, std::size_t open);
