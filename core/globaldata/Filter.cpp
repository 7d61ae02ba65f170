/*
 * Translates between short filter texts and the data items or conditions they stand for. Reading
 * splits a text at separators outside apostrophes, then looks up the ids found in the value;
 * writing joins the fields again around a quoted value. Altering a manual filter goes through both
 * directions: text to items, change the list, items back to text.
 */
#include "core/globaldata/Filter.h"

#include <algorithm>

#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr char16_t kQuote = u'\'';

// A separator between apostrophes does not split, so name = 'a b' at spaces gives the three pieces
// name, = and a b. Empty pieces are dropped, which makes repeated separators harmless.
std::vector<std::u16string> SplitQuoted(const char16_t* text, const char16_t* separators) {
  std::vector<std::u16string> pieces;
  groundwork::Split(text, pieces, separators, /*skipEmpty=*/true, kQuote);
  return pieces;
}

// Property " " Operator " '" Value "'", every field as it stands.
void AppendCondition(std::u16string& text, const CFilter& filter) {
  text += filter.Property;
  text += u' ';
  text += filter.Operator;
  text += u" '";
  text += filter.Value;
  text += kQuote;
}

}  // namespace

void SplitDataSrcPath(const char16_t* path, std::u16string& item, std::u16string& property) {
  if (!path || !*path) return;
  std::u16string_view rest(path);
  if (rest.front() == u'/') rest.remove_prefix(1);
  const size_t slash = rest.find(u'/');
  if (slash == std::u16string_view::npos) {
    item.assign(rest);
    // A path such as "/task" names a type alone; clearing the property keeps the caller's earlier
    // text from passing as its key.
    property.clear();
  } else {
    item.assign(rest.substr(0, slash));
    property.assign(rest.substr(slash + 1));
  }
}

void ParseFilter(const char16_t* text, CFilters& filters) {
  if (!text) return;
  std::vector<std::u16string> pieces = SplitQuoted(text, u" ");
  if (pieces.empty()) return;
  CFilter filter;
  filter.Property = std::move(pieces[0]);
  if (pieces.size() > 1) filter.Operator = std::move(pieces[1]);
  if (pieces.size() > 2) filter.Value = std::move(pieces[2]);
  filters.push_back(std::move(filter));
}

// With property name, no operator and value x, the text holds two spaces before 'x'. The empty
// piece is skipped on reading, and x lands in Operator.
bool IsFilterWritable(const CFilter& filter) {
  auto holds = [](const std::u16string& field, char16_t c) { return field.find(c) != std::u16string::npos; };
  // An empty operator leaves no piece of its own, so a value would read back as the operator.
  const bool valueTakesOperatorsPlace = filter.Operator.empty() && !filter.Value.empty();
  return !holds(filter.Property, kQuote) && !holds(filter.Operator, kQuote) && !holds(filter.Value, kQuote) &&
         !holds(filter.Property, u' ') && !holds(filter.Operator, u' ') && !valueTakesOperatorsPlace;
}

std::u16string CreateFilterString(CFilters filters) {
  MASSERT(filters.size() <= 1);
  std::u16string text;
  for (const CFilter& filter : filters) {
    MASSERT(IsFilterWritable(filter));
    AppendCondition(text, filter);
  }
  return text;
}

CDataItemList GetDataItemsFromString(const char16_t* text, CDataStore* store) {
  CDataItemList result;
  CFilters filters;
  ParseFilter(text ? text : u"", filters);
  if (filters.empty() || !store) return result;
  // Only the value is used here; the property and the operator are not compared with dataid and
  // IN. The comma that the writer puts after the last id yields no extra piece.
  for (const std::u16string& piece : SplitQuoted(filters.front().Value.c_str(), u",")) {
    const GUID id = groundwork::StringToGUID(piece.c_str());
    if (CDataItem* item = store->FindDataItem(id)) result.push_back(item);
  }
  return result;
}

std::u16string GetFilterStringFromDataItems(CDataItemList items) {
  // A null entry names no item; it drops out as a stale id would.
  std::erase(items, nullptr);
  if (items.empty()) return {};
  std::u16string value(1, kQuote);
  // Each id is followed by a comma, the last one too, so items A and B make the value 'A,B,' with
  // its own apostrophes included.
  for (CDataItem* item : items) {
    value += item->GetProperty(u"dataid", CDataItem::paoDefault);
    value += u',';
  }
  value += kQuote;
  // The value's own apostrophes pair up with the writer's quotes and vanish on reading, so
  // this one form is written without the check that CreateFilterString makes.
  std::u16string text;
  AppendCondition(text, CFilter{u"dataid", u"IN", std::move(value)});
  return text;
}

std::u16string AlterManualFilter(const char16_t* text, const CDataItemList& items, CDataStore* store, bool add) {
  if (!store) return {};
  // The text is rebuilt from the items found, not edited in place. Adding does not look for an
  // item already listed, so it can appear twice, while removing erases every entry; removing the
  // last item gives empty text.
  CDataItemList current = GetDataItemsFromString(text, store);
  if (add) {
    current.insert(current.end(), items.begin(), items.end());
  } else {
    for (CDataItem* item : items) std::erase(current, item);
  }
  return GetFilterStringFromDataItems(std::move(current));
}

std::u16string AlterManualFilter(const char16_t* text, CDataItem* item, CDataStore* store, bool add) {
  return AlterManualFilter(text, CDataItemList{item}, store, add);
}

CDataItem* GetDataItemFromGUID(GUID id, const char16_t* itemType, CDataStore* store) {
  if (!store) return nullptr;
  if (!(id == GUID_NULL)) return store->FindDataItemOfType(id, itemType);
  // A null id can belong to several items, as every document item without a document reports it,
  // so the items of the type are walked and the first match is taken.
  CDataTypeFilter filter(itemType);
  CObjectIterator<CDataItem, CDataItems, CDataTypeFilter> it(store->GetDataItems(), &filter);
  for (CDataItem* item = it.First(); item; item = it.Next())
    if (item->GetGUID() == id) return item;
  return nullptr;
}
