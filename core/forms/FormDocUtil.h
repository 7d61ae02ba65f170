#pragma once
// Form-XHTML utilities of the data tables: new control ids, the place of an element of a
// form's XHTML in its data table (table, section, repeating row, repeating column), and the
// check whether an HTML text can serve as a form.
//
// In the XHTML a data table is an element whose "datatable" attribute (any prefix) is
// "table"; its sections are "tbody" elements whose "datatable" is "header", "body" or
// "footer"; a repeating row is a "tr" with a non-empty "repeatrowindex", a repeating-column
// cell a "td" with a non-empty "repeatcolindex". Each context function looks at the element
// and then at its ancestors, nearest first.

#include <libxml/tree.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"

// A new control id: a version-4 GUID without braces (36 upper-case characters).
std::u16string CreateNewControlID();

bool IsNodeInDataTable(_xmlNode* node);
bool IsNodeInRepeatRow(_xmlNode* node);
bool IsNodeInRepeatCol(_xmlNode* node);
// The "id" of the nearest data table at or above the node; empty when there is none.
std::string GetNodeDataTableId(_xmlNode* node);
// "Header", "Body" or "Footer" for the nearest marked section at or above the node (a
// "tbody" with another value is passed over); empty when there is none.
std::string GetNodeDataTableSection(_xmlNode* node);

// True when the HTML repairs into XHTML whose no-data XML and stylesheet are not empty and
// whose stylesheet, run over the no-data XML, gives a page.
bool ValidateHTML(const char* html);

// Checks the stored value of every single-value field that the user types (no formula, no
// data source) against its data type: integers and decimals against the field's format,
// dates in the user's locale; other types pass. A value that fails is cleared. Returns true
// when every tested field passed (and for a null document). When the message is empty at
// the first failure, it names that value and how to write it; a message passed in stays.
bool ValidateFieldData(_xmlDoc* doc, std::u16string& message);

// ---- Fields of the data XML ---------------------------------------------------------------
//
// Fields are "Field" elements (FormDataXml.h). The collectors add to what their container
// holds and never clear it; a null document leaves it untouched. Ids and names go into the
// queries as XPath literals (formxml::XPathLiteral), so that no text changes what a query
// selects.
//
// Field-kind masks: a field passes when the bit of its "datatype" is set in the data-type
// mask and the bit of its "dataform" in the data-form mask; a missing or unknown word never
// passes.

// The bits of the data-type mask, one per "datatype" word.
inline constexpr int kFieldTypeInteger = 1;    // "integer"
inline constexpr int kFieldTypeDecimal = 2;    // "decimal"
inline constexpr int kFieldTypeText = 4;       // "text"
inline constexpr int kFieldTypeDate = 8;       // "date"
inline constexpr int kFieldTypeRichText = 16;  // "richtext"
inline constexpr int kAnyFieldType =
    kFieldTypeInteger | kFieldTypeDecimal | kFieldTypeText | kFieldTypeDate | kFieldTypeRichText;
// The bits of the data-form mask, one per "dataform" word.
inline constexpr int kFieldFormSingle = 1;     // "single"
inline constexpr int kFieldFormList = 2;       // "list"
inline constexpr int kFieldFormTrueFalse = 4;  // "true-false"
inline constexpr int kAnyFieldForm = kFieldFormSingle | kFieldFormList | kFieldFormTrueFalse;

// Field id to the text a new field entry takes instead of its default value.
using FieldInitialValues = std::map<std::u16string, std::u16string>;

// Sets the field back to its initial value: the initial-values text for its id when one is
// given and not empty (stored literally, whatever the data form), else the default value
// (single), the default check (true-false) or the default item (list: the 0-based position
// in "default-value", none when empty, the first when not a number). A rich-text field is
// replaced by an empty element with the same attributes first. "dataid" becomes empty, and
// "modified"="true" is set when asked (never removed). Returns the field element: the new
// one when a rich-text field was replaced.
_xmlNode* InitializeXMLFieldEntry(_xmlNode* field, FieldInitialValues* initialValues, bool markModified);
// The value as formulas and charts see it: the selected item's "value" of a list (its text
// with referenceText for lists of tools and activities), "value-checked" or
// "value-unchecked" of a check field, else the field's text.
std::string GetFieldValue(_xmlNode* field, bool referenceText);
// The text of the first field with the id anywhere in the document; value unchanged when
// there is none.
void RetrieveFieldData(_xmlDoc* doc, const char16_t* fieldId, std::u16string& value);
// Appends the text of every field with the id: top-level fields without a table id, else
// the fields of the rows of that section of the table.
void GetDataFromXML(_xmlDoc* doc, const char* fieldId, const char* tableId, const char* section,
                    std::vector<std::string>& values);

// Names (empty ones too) of the fields that pass the masks.
void GetFieldNames(_xmlDoc* doc, std::set<std::u16string>& names, int dataTypeMask, int dataFormMask);
// The non-empty keys of fields, the non-empty names and keys of data tables and graphs.
void GetFieldKeys(_xmlDoc* doc, std::set<std::u16string>& keys);
void GetDataTableNames(_xmlDoc* doc, std::set<std::u16string>& names);
void GetDataTableKeys(_xmlDoc* doc, std::set<std::u16string>& keys);
void GetGraphNames(_xmlDoc* doc, std::set<std::u16string>& names);
void GetGraphKeys(_xmlDoc* doc, std::set<std::u16string>& keys);
// In document order, duplicates kept: the names of the fields that hold one value for the
// whole form (no body-row and no repeating-column field) that pass the masks.
void GetFieldNamesGlobal(_xmlDoc* doc, std::vector<std::u16string>& names, int dataTypeMask, int dataFormMask);
// The names of the fields of the first body row of the table of that name (its columns)
// that pass the masks.
void GetFieldNamesInDataTable(_xmlDoc* doc, const char16_t* tableName, std::vector<std::u16string>& names,
                              int dataTypeMask, int dataFormMask);

// ---- Repeating rows and columns ------------------------------------------------------------
//
// Rows are the "Row" elements of a table's "Body"; a repeating column is the set of cells
// with "repeatcol"="true", told apart by their position among the row's such cells. Row
// and column numbers count from 1; a number below 1 or beyond the end, an unknown table and
// a null document change nothing (and counts are 0). Copies keep every attribute of their
// model but those that InitializeXMLFieldEntry sets; nothing is renumbered. Every entry
// that an operation creates or copies from is marked "modified"="true".

namespace formdoc {

// The rows of a section ("Header", "Body", "Footer") of the table with the id, in
// document order.
std::vector<_xmlNode*> TableSectionRows(_xmlDoc* doc, const std::string& tableId, const char* section);
// The element children of a node, and a row's repeating-column cells, in document order.
std::vector<_xmlNode*> ElementChildren(_xmlNode* node);
std::vector<_xmlNode*> RepeatColCells(_xmlNode* row);
void InsertCopy(_xmlNode* model, _xmlNode* copy, bool before);

// Copies the row beside itself, resets each entry of the copy (marked modified) and hands
// it to fill; the model's fields are marked modified. Returns the new row.
template <typename Fill>
_xmlNode* CopyRow(_xmlNode* model, bool before, FieldInitialValues* initialValues, Fill&& fill);
// Copies the cell beside itself, resets the copy (marked modified), marks the model
// modified and hands the copy to fill.
template <typename Fill>
void CopyCell(_xmlNode* model, bool before, Fill&& fill);
// The last body row or last copy of a column is cleared instead of removed.
void DeleteRowOf(std::vector<_xmlNode*>& rows, int row);
void DeleteCellOf(std::vector<_xmlNode*>& cells, int column);

}  // namespace formdoc

// Adds a copy of the model row before or after it.
template <typename Fill>
void AddRowToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row, bool before, FieldInitialValues* initialValues,
                    Fill fill);
void AddRowToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row, bool before, FieldInitialValues* initialValues);
// Adds a copy of the model column in the rows of one section, or of all three sections.
template <typename Fill>
void AddColumnToSection(_xmlDoc* doc, const char16_t* tableId, const char16_t* section, int column, bool before,
                        Fill fill);
void AddColumnToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int column, bool before);
void DeleteRowFromXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row);
void DeleteColumnFromXMLDoc(_xmlDoc* doc, const char16_t* tableId, int column);
void DeleteColumnFromSection(_xmlDoc* doc, const char* tableId, const char* section, int column);
int GetNumberOfRepeatingRowsFromXMLDoc(_xmlDoc* doc, const char16_t* tableId);
// The cells with a "repeatcol" attribute (any value) of the first header row, else of the
// first body row, else of the first footer row.
int GetNumberOfRepeatingColumnsFromXMLDoc(_xmlDoc* doc, const char16_t* tableId);
// Marks every field of the row "modified"="true".
void SetRowItemsDirty(_xmlNode* row);

// ---- Filling and querying data tables -------------------------------------------------------
//
// A table is bound when its "datasrc-row" or "datasrc-col" is not empty: its rows and
// columns follow global data, so a paste never adds any to it.

// Pastes a block of values (row i, column j; rows may be short, the count of columns is
// that of the first row) into the table, from the cell of the field id in repeating row
// `startRow` (1-based; below 1: the field's row of a table that does not repeat, one row
// filled). With `startColumn` below 1 the block fills the single-value fields of the row
// from the field on, left to right, lists and check fields skipped; otherwise it fills the
// copies of the field's repeating column from that copy on. An unbound table grows by rows
// and copies until the block fits; a bound one takes what fits. Typed numbers are stored in
// storage form, text literally; every filled field is marked modified. Cells the table
// lacks are skipped. Returns ValidateFieldData over the whole document, which clears what
// the paste put in that the field's type refuses.
bool PopulateDataTable(_xmlDoc* doc, const char16_t* tableId, int startRow, int startColumn, const char16_t* fieldId,
                       const std::vector<std::vector<std::u16string>>& values, std::u16string& message);
// The body rows of the table, and the repeating-column fields of its first body row (each
// copy counted); 0 and 0 for an unknown table.
void GetDataTableSize(_xmlDoc* doc, const char* tableId, int* rows, int* columns);
// A field of that name sits in the body rows of any data table.
bool IsInsideRepeatRow(_xmlDoc* doc, const char* fieldName);
// A field of that name sits in a repeating column (any section) of the table.
bool IsInsideRepeatCol(_xmlDoc* doc, const char* fieldName, const char* tableId);
// Appends (id, text) of each auto-populated field of the body row (1-based) whose text is
// not empty, in document order.
void GetGroupingFieldValue(_xmlDoc* doc, const char16_t* tableId, int row,
                           std::vector<std::pair<std::u16string, std::u16string>>& values);

// ---- Sorting ----------------------------------------------------------------------------------

// Sorts the body rows of the table by the field with the id (with `position` not -1, by
// the copy at that 1-based position of a repeating column). The key kind comes from the
// first matching field: a list by the position of its selected item (none: 0), a check
// field checked first, "integer", "decimal" and "numeric" by the stored number, "date" by
// the date in the user's locale (unreadable ones as 0), anything else as text in the order
// of TextSortOrder.h. Ascending is stable; descending is its exact reverse. Rows move
// whole; body rows without the field stay ahead of the sorted ones. Unknown tables and
// fields change nothing.
void SortDataTable(_xmlDoc* doc, const char16_t* tableId, const char16_t* fieldId, bool ascending, int position);

// ---- Hyperlink upkeep ---------------------------------------------------------------------------
//
// Links to tools of the project (hyperlink elements whose "hyperlink-type" is "internal")
// carry the tool's document GUID as URL, its name, its view GUID and hint, and the title
// "Go to: " and the name. In the data XML they live in rich-text values (a data XML without
// rich-text field is left alone); in the stylesheet anywhere, with every brace stored as
// its marker text: values are read with the markers turned back into braces and written
// with braces turned into markers, so a name never becomes part of an XSLT expression.
// Links to web pages and files are never touched. A null document or project does nothing.

class CProjectDocument;

// After a tool or a category was renamed (or a category's key changed): links with the old
// hint (non-empty) take the new one, and, when the new name and hint are given, the new
// name; links to a document of the new name take that name. An empty title is filled.
void UpdateHyperlinksInFormXML(_xmlDoc* dataXml, const char16_t* newHint, const char16_t* oldHint,
                               const char16_t* newName, CProjectDocument* project);
void UpdateHyperlinksInFormXSLT(_xmlDoc* xslt, const char16_t* newHint, const char16_t* oldHint,
                                const char16_t* newName, CProjectDocument* project);
// After a tool or a category was deleted: removes, with their text, the links with the hint
// (when not empty) and the links whose URL names no document of the project.
void DeleteHyperlinksNodeFormXML(_xmlDoc* dataXml, const char16_t* hint, CProjectDocument* project);
void DeleteHyperlinksNodeFormXSLT(_xmlDoc* xslt, const char16_t* hint, CProjectDocument* project);
// When the form view opens: each link is checked against the project (ValidateHyperlinks)
// and removed, renamed or given its new hint as the answer says.
void UpdateHyperlinksOnViewOpenXML(_xmlDoc* dataXml, CProjectDocument* project);
void UpdateHyperlinksOnViewOpenXSLT(_xmlDoc* xslt, CProjectDocument* project);

// ---- Templates ------------------------------------------------------------------------------

template <typename Fill>
_xmlNode* formdoc::CopyRow(_xmlNode* model, bool before, FieldInitialValues* initialValues, Fill&& fill) {
  _xmlNode* copy = xmlCopyNode(model, 1);
  if (!copy) return nullptr;
  InsertCopy(model, copy, before);
  for (_xmlNode* entry : ElementChildren(copy))
    fill(InitializeXMLFieldEntry(entry, initialValues, /*markModified=*/true));
  SetRowItemsDirty(model);
  return copy;
}

template <typename Fill>
void formdoc::CopyCell(_xmlNode* model, bool before, Fill&& fill) {
  _xmlNode* copy = xmlCopyNode(model, 1);
  if (!copy) return;
  InsertCopy(model, copy, before);
  copy = InitializeXMLFieldEntry(copy, nullptr, /*markModified=*/true);
  SetNodeAttrib(model, "modified", "true");
  fill(copy);
}

template <typename Fill>
void AddRowToXMLDoc(_xmlDoc* doc, const char16_t* tableId, int row, bool before, FieldInitialValues* initialValues,
                    Fill fill) {
  if (row < 1) return;
  const std::vector<_xmlNode*> rows =
      formdoc::TableSectionRows(doc, groundwork::ToUtf8(tableId ? tableId : u""), "Body");
  // The n-th row of the body, as "Body/Row[n]" finds it.
  if (static_cast<size_t>(row) > rows.size()) return;
  formdoc::CopyRow(rows[row - 1], before, initialValues, fill);
}

template <typename Fill>
void AddColumnToSection(_xmlDoc* doc, const char16_t* tableId, const char16_t* section, int column, bool before,
                        Fill fill) {
  if (column < 1) return;
  for (_xmlNode* row : formdoc::TableSectionRows(doc, groundwork::ToUtf8(tableId ? tableId : u""),
                                                 groundwork::ToUtf8(section ? section : u"").c_str())) {
    const std::vector<_xmlNode*> cells = formdoc::RepeatColCells(row);
    if (cells.size() < static_cast<size_t>(column)) continue;
    formdoc::CopyCell(cells[column - 1], before, fill);
  }
}
