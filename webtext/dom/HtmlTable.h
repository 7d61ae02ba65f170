#pragma once
// Table cells as the table helpers see them.

#include <set>
#include <string>
#include <vector>

#include "platform/html/mshtml/MsHtml.h"

// True when the cell's own inline style hides it ("display: none"); a style sheet rule
// does not count. False for a null cell or a style that cannot be read.
bool IsHiddenCell(IHTMLTableCell* cell);

// A visitor of one table's sections, rows and cells. The walkers set the indices before
// each callback; a false answer (but from OnTableSectionFound) stops the walk at once.
class CHtmlTableAccess {
 public:
  virtual bool OnTableSectionFound(IHTMLTableSection* /*section*/) { return true; }
  virtual bool OnTableRowFound(IHTMLTableRow* /*row*/) { return true; }
  virtual bool OnTableCellFound(IHTMLTableCell* /*cell*/) { return true; }
  virtual bool OnTableRowEnd() { return true; }
  virtual bool OnTableSectionEnd() { return true; }
  virtual void OnTableEnd() {}

  // "Header", "Body" or "Footer" during the walk by sections.
  std::u16string m_sectionName;
  int m_sectionIndex = 0;
  int m_rowIndex = 0;
  int m_cellIndex = 0;

 protected:
  ~CHtmlTableAccess() = default;
};

// By sections: header, bodies, footer; rows and cells counted within their section and row.
void IterateHtmlTable(IHTMLElement* table, CHtmlTableAccess* visitor);
// All rows of the table as one list; hidden cells are skipped and not counted.
void IterateHtmlTable2(IHTMLElement* table, CHtmlTableAccess* visitor);

// The sections met by the walk by sections, each with a reference.
class CHtmlGetTableSections : public CHtmlTableAccess {
 public:
  CHtmlGetTableSections() = default;
  CHtmlGetTableSections(const CHtmlGetTableSections&) = delete;
  CHtmlGetTableSections& operator=(const CHtmlGetTableSections&) = delete;
  virtual ~CHtmlGetTableSections();
  bool OnTableSectionFound(IHTMLTableSection* section) override;
  int GetNumberOfSections() const { return static_cast<int>(m_sections.size()); }
  // Leaves `section` alone when the index is out of range.
  void GetSection(int index, IHTMLTableSection** section) const;

 private:
  std::vector<IHTMLTableSection*> m_sections;
};

// The identifiers of the group-label fields (text inputs with "grouplabel" set to "row"
// or "col") in the cells walked.
class CHtmlTableGroupLabelInfo : public CHtmlTableAccess {
 public:
  virtual ~CHtmlTableGroupLabelInfo() = default;
  bool OnTableCellFound(IHTMLTableCell* cell) override;

  std::set<std::u16string> m_rowLabels;
  std::set<std::u16string> m_colLabels;
};
