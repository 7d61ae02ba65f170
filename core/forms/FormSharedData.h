#pragma once
// Global data in forms: fields and data tables of a form's data XML (FormDataXml.h) filled
// from the project's data items. Data flows one way: data items are read, never written.
//
// A field is bound by its "datasrc" path ("/type/key"); a data table by its rows
// ("datasrc-row") and by its repeating columns ("datasrc-col"), each showing one data item
// of the path's type per row or column, chosen by the table's filters and data modes. A
// field filled from an item carries the item's braced GUID text in "dataid" and
// "disabled"="false"; a cleared one an empty "dataid" and "disabled"="true". Ids and keys go
// into queries as XPath literals (formxml::XPathLiteral), so that no stored text changes
// what a query selects. The global data monitor runs ExecuteSharedData every 1.5 s on every
// open form that shares data: a pass that changes nothing costs time linear in the size of
// the form.

#include <libxml/tree.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/Filter.h"

class CDataItem;
class CDataStore;

// ---- Filling fields -------------------------------------------------------------------------

// Property key to its list values, as the catalog gave them at the first look-up of a run;
// never refreshed while it lives.
using ListValuesCache = std::map<std::u16string, CListValues>;

// Fills one field from one property of the item, or clears and disables it without an
// item. A list field is replaced by a new element (a pointer to the old one dies); the
// body cells of repeating columns are only enabled. A binding that does not fit the
// property marks "invalid-datasrc"="true" and leaves the value.
void PopulateFieldNode(_xmlNode* field, CDataItem* item, ListValuesCache* cache);

// PopulateFieldNode with the item and no cache, as a function object over fields.
class CPopulateNode {
 public:
  explicit CPopulateNode(CDataItem* item) : m_pDataItem(item) {}
  void operator()(_xmlNode* node) const;

 private:
  CDataItem* m_pDataItem;
};

// Fills the bound fields outside repeating parts (top-level fields, non-repeating header and
// footer fields of data tables), each from the first data item of its path's type; a field
// whose type has no item keeps its value. Nothing without a document or a store.
void PopulateSharedFields(_xmlDoc* doc, CDataStore* store);

// Whether the field's data form and data type fit the property's control type and data
// format; removes "invalid-datasrc" when they do, sets it to "true" otherwise.
bool ValidateFieldDataSrc(_xmlNode* field, CCatalogItem* catalog, const char16_t* property);
// Empties "dataid" and the value (a list bound to data loses its items, a fixed list its
// selection).
void ClearPopulatedField(_xmlNode* field);
void SetFieldDisabled(_xmlNode* field, bool disabled);
// "repeatcol" present and not empty; the node or an ancestor named "Body" / "DataTable".
bool HasRepeatColAttrib(_xmlNode* node);
bool IsInTableBody(_xmlNode* node);
bool IsInDataTable(_xmlNode* node);

// ---- Filters ----------------------------------------------------------------------------------

// True when at least one condition holds for the item (conditions joined by OR; an empty
// list or an item without catalog item never passes). Operators: "IN" (the item's braced
// GUID occurs in the value), "=", "<>", ">", ">=", "<", "<=" for numbers and dates (dates
// written in the user's locale), "=", "<>", "starts", "ends", "missing", "non-missing",
// "contains", "does-not-contain" for texts (letter case ignored), "=" and "<>" for GUIDs.
bool DoesDataItemPassFilter(const std::vector<CFilter>& conditions, CDataItem* item);
// Whether an item gets a row / a column, from the automatic and manual filters and the data
// mode ("all", "manual" or anything else). For rows a present automatic filter overrides
// the manual one; for columns passing either is enough.
bool DoesItemGetRow(const CFilters& automatic, const CFilters& manual, const std::u16string& dataMode, CDataItem* item);
bool DoesItemGetColumn(const CFilters& automatic, const CFilters& manual, const std::u16string& dataMode,
                       CDataItem* item);

// ---- Binding look-ups (on the "DataTable" element; numbers from 1) ----------------------

// Data id to the number of the body row that shows it (the last row of several).
using DataIDIndex = std::map<std::u16string, int>;

bool DoesBodyRowHaveDataID(_xmlNode* table, int row);
bool DoesSectionColHaveDataID(_xmlNode* table, const char16_t* section, unsigned column);
// Header, then body, then footer.
bool DoesColHaveDataID(_xmlNode* table, unsigned column);
void MapDataIDsToRows(_xmlNode* table, DataIDIndex& index);
// With an index an exact look-up; without one a walk that ignores letter case in names and
// in the id and finds the first row in document order. The row is left unchanged when the
// id is not found.
bool FindDataIDRow(_xmlNode* table, const char16_t* dataId, int& row, DataIDIndex* index);

// ---- Row and column synchronisation -----------------------------------------------------

// Brings the table's rows (columns) in line with the store: rows for newly selected items
// appended, rows of items still selected refilled, rows of items no longer selected
// deleted; a bound table keeps no row without an item, and its last row stays, cleared and
// disabled. Nothing without a table or a store.
void UpdateDataTableRows(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache);
void UpdateDataTableColumns(_xmlDoc* doc, _xmlNode* table, CDataStore* store, ListValuesCache* cache);
// The data ids of the body fields outside repeating columns / of the repeating-column
// fields, empty ones included.
void CollectRowDataIDs(_xmlNode* table, std::set<std::u16string>& keys);
void CollectColDataIDs(_xmlNode* table, std::set<std::u16string>& keys);
// Data id to the number of the repeating column that shows it.
void MapDataIDsToCols(_xmlNode* table, DataIDIndex& index);
bool FindDataIDCol(_xmlNode* table, const char16_t* key, int& column, DataIDIndex* index);
void PopulateBodyRow(_xmlNode* table, int row, CDataItem* item, ListValuesCache* cache);
void PopulateSectionCol(_xmlNode* table, int column, const char16_t* section, CDataItem* item, ListValuesCache* cache);
// Deletes (or, for the last one, clears) the rows / columns that show an orphan key, then,
// when the table is bound, every row / column that shows no item.
void RemoveOrphanRows(_xmlDoc* doc, _xmlNode* table, const std::set<std::u16string>& orphanKeys);
void RemoveOrphanCols(_xmlDoc* doc, _xmlNode* table, const std::set<std::u16string>& orphanKeys);

// ---- Update entry points --------------------------------------------------------------------

// Fills the bound plain fields, then synchronises every data table (rows, then columns),
// sharing one list-values cache. Nothing without a document or a store.
void ExecuteSharedData(_xmlDoc* doc, CDataStore* store);
// Synchronises one data table (rows, then columns) with the caller's cache (may be null).
void UpdateDataTable(_xmlDoc* doc, const char* tableId, CDataStore* store, ListValuesCache* cache);
// Sets one attribute of the table (the manual filters); the caller refills the table.
void UpdateManualFilter(_xmlDoc* doc, const char* tableId, const char* name, const char* value);
// The table's attribute; empty without document, table or attribute.
std::string GetAttribFromDataTable(_xmlDoc* doc, const char* tableId, const char* name);
// Whether a body field (rows) or a repeating-column cell of any section (columns) is filled
// from global data now ("disabled"="false").
bool DoesDataTableHaveSharedData(_xmlDoc* doc, const char* tableId, bool rows);
// The item type and the property of a data-source path ("/teammember/name").
std::u16string GetDataItemFromDataSrc(const char16_t* path);
std::u16string GetDataPropFromDataSrc(const char16_t* path);
