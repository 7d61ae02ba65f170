/*
 * Finds, adds, deletes and counts the repeating rows and columns of data tables in a form's XML
 * document. Callers give a table id and 1-based positions; the table path and section name lead to
 * the rows, and the cells of a repeating column are picked from each row. Deletion works on a
 * vector of nodes collected beforehand and keeps it in step with the document. When a single row
 * or cell is left, it is reset instead of removed, so a model for later copies remains.
 */
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormDocUtilDetail.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;
using namespace formdoc::detail;

// ---- Repeating rows and columns --------------------------------------------------------------

namespace {

// Resets the entries of a row that stays although it was deleted.
void ResetEntries(_xmlNode* row) {
  // ElementChildren returns a finished list, so the loop does not follow sibling links while
  // entries are being reset.
  for (_xmlNode* entry : formdoc::ElementChildren(row)) InitializeXMLFieldEntry(entry, nullptr, /*markModified=*/false);
}

}  // namespace

std::vector<_xmlNode*> formdoc::TableSectionRows(_xmlDoc* doc, const std::string& tableId, const char* section) {
  return Query(doc, TablePath(tableId) + "/" + Text(section) + "/Row");
}

// Whitespace text and comments between elements are skipped; a null node gives an empty list.
std::vector<_xmlNode*> formdoc::ElementChildren(_xmlNode* node) {
  std::vector<_xmlNode*> children;
  for (_xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) children.push_back(child);
  }
  return children;
}

// Positions in this list count repeating cells only: in a row of one fixed cell and two repeating
// ones, column 1 is the row's second element.
std::vector<_xmlNode*> formdoc::RepeatColCells(_xmlNode* row) {
  std::vector<_xmlNode*> cells;
  for (_xmlNode* child = row ? row->children : nullptr; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && GetNodeAttrib(child, kRepeatCol) == kTrue) cells.push_back(child);
  }
  return cells;
}

void formdoc::InsertCopy(_xmlNode* model, _xmlNode* copy, bool before) {
  if (before) {
    xmlAddPrevSibling(model, copy);
  } else {
    xmlAddNextSibling(model, copy);
  }
}

// With three rows, row 2 removes rows[1] and leaves two entries; row 4 changes nothing. The vector
// entry is erased along with the node, so the caller holds no pointer to a deleted row.
void formdoc::DeleteRowOf(std::vector<_xmlNode*>& rows, int row) {
  if (row < 1) return;
  if (rows.size() >= 2) {
    if (static_cast<size_t>(row) > rows.size()) return;
    DeleteNode(rows[row - 1]);
    rows.erase(rows.begin() + (row - 1));
  } else if (rows.size() == 1 && row == 1) {
    ResetEntries(rows[0]);
  }
}

void formdoc::DeleteCellOf(std::vector<_xmlNode*>& cells, int column) {
  if (column < 1) return;
  if (cells.size() >= 2) {
    if (static_cast<size_t>(column) > cells.size()) return;
    DeleteNode(cells[column - 1]);
    cells.erase(cells.begin() + (column - 1));
  } else if (cells.size() == 1 && column == 1) {
    // The reset returns the node to use from here on, so the vector takes it over.
    cells[0] = InitializeXMLFieldEntry(cells[0], nullptr, /*markModified=*/false);
  }
}

void AddRowToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row, bool before, FieldInitialValues* initialValues) {
  AddRowToXMLDoc(doc, tableId, row, before, initialValues, [](_xmlNode*) {});
}

// Each section gets the column at the same position, which keeps header, body and footer aligned.
void AddColumnToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int column, bool before) {
  for (const char16_t* section : {u"Header", u"Body", u"Footer"}) {
    AddColumnToSection(doc, tableId, section, column, before, [](_xmlNode*) {});
  }
}

void DeleteRowFromXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row) {
  std::vector<_xmlNode*> rows = formdoc::TableSectionRows(doc, Utf8(tableId), kBody);
  formdoc::DeleteRowOf(rows, row);
}

void DeleteColumnFromSection(_xmlDoc* doc, const char* tableId, const char* section, int column) {
  if (column < 1) return;
  // Every row is handled on its own: one with several repeating cells loses a cell, while one with
  // a single such cell has it reset when column is 1.
  for (_xmlNode* row : formdoc::TableSectionRows(doc, Text(tableId), section)) {
    std::vector<_xmlNode*> cells = formdoc::RepeatColCells(row);
    formdoc::DeleteCellOf(cells, column);
  }
}

void DeleteColumnFromXMLDoc(_xmlDoc* doc, const char16_t* tableId, int column) {
  const std::string id = Utf8(tableId);
  for (const char* section : {kHeader, kBody, kFooter}) DeleteColumnFromSection(doc, id.c_str(), section, column);
}

int GetNumberOfRepeatingRowsFromXMLDoc(_xmlDoc* doc, const char16_t* tableId) {
  return static_cast<int>(formdoc::TableSectionRows(doc, Utf8(tableId), kBody).size());
}

// The first row of a section stands for the whole section. The header is asked first, then body
// and footer, so a table without repeating header cells still gets its count from the body.
int GetNumberOfRepeatingColumnsFromXMLDoc(_xmlDoc* doc, const char16_t* tableId) {
  const std::string table = TablePath(Utf8(tableId));
  for (const char* section : {kHeader, kBody, kFooter}) {
    const size_t count = Query(doc, table + "/" + section + "/Row[1]/*[@repeatcol]").size();
    if (count > 0) return static_cast<int>(count);
  }
  return 0;
}

void SetRowItemsDirty(_xmlNode* row) {
  for (_xmlNode* child : formdoc::ElementChildren(row)) {
    if (IsElementNamed(child, kField)) SetNodeAttrib(child, kModified, kTrue);
  }
}
