#pragma once
// The short texts by which forms, formulas, charts and grids name global data:
//   - the data-source path "/type/key" of one property of one item type;
//   - the filter string, one condition written as: Property " " Operator " '" Value "'";
//   - the manual filter, the condition dataid IN '<id>,<id>,...' naming items by data id.
// None of these functions keeps state, and malformed text never raises an error: it
// yields empty parts, no condition or no items.

#include <string>
#include <vector>

#include "platform/base/Com.h"

class CDataItem;
class CDataStore;

// One condition of a filter: the property key tested, the operator word and the operand.
struct CFilter {
  std::u16string Property;
  std::u16string Operator;
  std::u16string Value;

  bool operator==(const CFilter&) const = default;
};

using CFilters = std::vector<CFilter>;
using CDataItemList = std::vector<CDataItem*>;

// Splits "/type/key" (the leading slash optional) into the item type and the property key;
// further slashes stay in the key. A null or empty path leaves both outputs unchanged.
void SplitDataSrcPath(const char16_t* path, std::u16string& item, std::u16string& property);

// Appends the condition of a filter string to `filters` (never cleared); nothing when the
// text holds no piece. Missing operator or value pieces are empty; extra pieces are ignored.
void ParseFilter(const char16_t* text, CFilters& filters);

// True when the condition reads back unchanged from its filter string: no apostrophe in any
// field, no space in the property or the operator, and no value behind an empty operator. The format has no escape, so
// callers refuse a condition that fails this rather than store one that reads back differently.
bool IsFilterWritable(const CFilter& filter);

// The filter string of the conditions, in list order; empty for an empty list. The parser
// reads one condition per string, so it asserts on more than one condition and on a
// condition that IsFilterWritable refuses (the text is still written as it stands).
std::u16string CreateFilterString(CFilters filters);

// The data items a manual filter string names, in the order of their ids. Ids that name no
// item are skipped; an id given twice yields its item twice. Without a store, no items.
CDataItemList GetDataItemsFromString(const char16_t* text, CDataStore* store);

// The manual filter string of the items (duplicates kept): dataid IN ''A,B,'' for ids A and B;
// empty for no items.
std::u16string GetFilterStringFromDataItems(CDataItemList items);

// The manual filter with the items appended (add) or every entry of each of them removed;
// ids that name no item drop out. Without a store, the empty text.
std::u16string AlterManualFilter(const char16_t* text, const CDataItemList& items, CDataStore* store, bool add);
std::u16string AlterManualFilter(const char16_t* text, CDataItem* item, CDataStore* store, bool add);

// The first data item of the store, in collection order, of type `itemType` whose GUID is
// `id`; null when there is none or no store.
CDataItem* GetDataItemFromGUID(GUID id, const char16_t* itemType, CDataStore* store);
