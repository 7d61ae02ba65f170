/*
 * Works out the quick-fill list of one control. GetQuickFillItems reads the control's attribute
 * and validation settings and, by the start of the attribute, hands over to one of three helpers
 * that fill the same QuickFillItems. Values from the form's data and from a custom list pass
 * through StorageToUser on the way; those from global data are taken as the property gives them. A
 * missing element, data XML or store leads to an empty list.
 */
#include "lv/formview/QuickFill.h"

#include <algorithm>

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDocUtil.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/StringUtil.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

constexpr size_t kPrefixLength = 7;  // "source:" and "custom:"

// Sorting comes first because std::unique removes equal neighbours only. The order is by character
// code, so "B" stands before "a".
void SortUnique(std::vector<std::u16string>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

std::u16string IdOf(IUnknown* element) { return GetHTMLNodeAttributeText(element, u"id"); }

void ColumnValues(IHTMLElement* element, _xmlDoc* dataXml, const CFormCtrlDataValidation& display,
                  QuickFillItems& items) {
  ComPtr<IHTMLTableCell> cell;
  GetEnclosingTableCell(element, ComOut(cell));
  ComPtr<IHTMLTable> table;
  ComPtr<IHTMLTableSection> section;
  if (cell) {
    GetContainingTable(cell.get(), ComOut(table));
    GetContainingTableSection(cell.get(), ComOut(section));
  }
  // A control outside a table section has no column, and the list stays empty.
  if (!table || !section || !dataXml) return;
  std::vector<std::string> stored;
  GetDataFromXML(dataXml, groundwork::ToUtf8(IdOf(element)).c_str(), groundwork::ToUtf8(IdOf(table.get())).c_str(), "*",
                 stored);
  for (const std::string& value : stored)
    if (!value.empty()) items.values.push_back(display.StorageToUser(groundwork::FromUtf8(value).c_str()));
  // Duplicates go after the conversion to display form, so two stored values that look the same to
  // the user appear once.
  SortUnique(items.values);
}

void SourceValues(const std::u16string& path, CDataStore* store, QuickFillItems& items) {
  if (!store || path.empty()) return;
  std::u16string category, property;
  SplitDataSrcPath(path.c_str(), category, property);
  for (CDataItem* item : store->GetDataItemsOfType(category.c_str()))
    items.values.push_back(item->GetProperty(property.c_str()));
  SortUnique(items.values);
  // The caption needs the catalog entry of the category; without it the values are still offered,
  // uncaptioned.
  if (CCatalogItem* catalog = store->GetCatalogItemByType(category.c_str()))
    items.caption = catalog->GetItemFlag(IF_UINAME) + u" / " + catalog->GetPropertyFlag(property.c_str(), 2, nullptr);
}

// Order, duplicates and empty entries stay as the form defines them: "a;;b;" keeps the empty value
// between a and b.
void CustomValues(const std::u16string& list, const CFormCtrlDataValidation& display, QuickFillItems& items) {
  groundwork::Split(list.c_str(), items.values, u";", /*skipEmpty=*/false);
  for (std::u16string& value : items.values) value = display.StorageToUser(value.c_str());
}

// The text behind the prefix: "custom:a;b;" gives "a;b;". A bare "source" or "custom" has nothing
// behind it and gives an empty string.
std::u16string After(const std::u16string& text) {
  return text.size() > kPrefixLength ? text.substr(kPrefixLength) : std::u16string();
}

}  // namespace

QuickFillItems GetQuickFillItems(IHTMLElement* element, _xmlDoc* dataXml, CDataStore* store) {
  QuickFillItems items;
  if (!element) return items;
  const std::u16string quickFill = GetHTMLNodeAttributeText(element, u"clv:quick-fill");
  CFormCtrlDataValidation display;
  InitDataValidationFromElement(display, element);
  // An attribute that is absent or starts differently matches none of the branches, and the result
  // is empty.
  if (quickFill.starts_with(u"column"))
    ColumnValues(element, dataXml, display, items);
  else if (quickFill.starts_with(u"source"))
    SourceValues(After(quickFill), store, items);
  else if (quickFill.starts_with(u"custom"))
    CustomValues(After(quickFill), display, items);
  return items;
}
