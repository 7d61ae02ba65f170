/*
 * Keeps an element's properties in a string map and fills it from the document. Each key carries
 * the same prefix as the attribute it comes from, while callers pass the bare name. Loading takes
 * the element's own attributes first and then describes the repeating table around it.
 */
#include "lv/formdialogs/HtmlElementProperties.h"

#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataStore.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

std::u16string CHtmlElementProperties::GetProperty(const CHtmlElementProperties& map, const std::u16string& name) {
  if (name.empty()) return {};
  const auto found = map.find(kPrefix + name);
  return found == map.end() ? std::u16string() : found->second;
}

// A null value is stored as empty text and the key stays present, so HasProperty is true while
// GetProperty returns the same as for a missing key.
void CHtmlElementProperties::SetProperty(CHtmlElementProperties& map, const std::u16string& name,
                                         const char16_t* value) {
  if (name.empty()) return;
  map[kPrefix + name] = value ? value : u"";
}

bool CHtmlElementProperties::HasProperty(const CHtmlElementProperties& map, const std::u16string& name) {
  return !name.empty() && map.count(kPrefix + name) != 0;
}

void CHtmlElementProperties::RemoveProperty(CHtmlElementProperties& map, const std::u16string& name) {
  if (!name.empty()) map.erase(kPrefix + name);
}

// A missing or empty attribute leaves the map alone, so a value set earlier under that name
// survives.
void CHtmlElementProperties::CopyAttribute(CHtmlElementProperties& map, IHTMLElement* element, const char16_t* name) {
  if (!element || !name) return;
  std::u16string value;
  GetHTMLNodeAttribute(element, (kPrefix + std::u16string(name)).c_str(), value);
  if (!value.empty()) SetProperty(map, name, value.c_str());
}

void CHtmlElementProperties::LoadFromElement(CHtmlElementProperties& map, IHTMLElement* element, IHTMLElement* place) {
  if (element) {
    // A table is described by its own attributes alone; one that is not a data table adds nothing.
    if (ComPtr<IHTMLTable> table = webtext::QueryAs<IHTMLTable>(element, IID_IHTMLTable)) {
      if (!IsDataTable(table.get())) return;
      SetProperty(map, u"control", u"datatable");
      LoadDataTableAttributes(map, table.get());
      return;
    }
    for (const char16_t* name : {u"read-only", u"datasrc", u"control"}) CopyAttribute(map, element, name);
  }
  IHTMLElement* start = element ? element : place;
  if (!start) return;
  CExtractDataTableInfo info;
  info.Extract(start);
  const int kind = info.GetKind();
  if (kind == CExtractDataTableInfo::kNoDataTable || kind == CExtractDataTableInfo::kDataTable) return;
  // A repeating column sets only repeatcolindex, a repeating row only repeatrowindex, and any
  // other kind that passed the check above sets both.
  if (kind != CExtractDataTableInfo::kRepeatingCol) SetProperty(map, u"repeatrowindex", u"true");
  if (kind != CExtractDataTableInfo::kRepeatingRow) SetProperty(map, u"repeatcolindex", u"true");
  IHTMLTable* found = nullptr;
  info.GetTable(&found);
  // Adopt takes over the reference handed out by GetTable; a table left null is caught by the
  // callee.
  const auto table = ComPtr<IHTMLTable>::Adopt(found);
  LoadDataTableAttributes(map, table.get());
}

void CHtmlElementProperties::LoadDataTableAttributes(CHtmlElementProperties& map, IHTMLTable* table) {
  if (!table || !IsDataTable(table)) return;
  SetProperty(map, u"datatable", u"true");
  const ComPtr<IHTMLElement> element = webtext::QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  for (const char16_t* name :
       {u"datasrc-row", u"datamode-row", u"filter-row", u"datasrc-col", u"datamode-col", u"filter-col"})
    CopyAttribute(map, element.get(), name);
}

// Gives null when the project has no store. The path is first reduced to its data item, which
// serves as the type to look up.
CCatalogItem* FindCatalogItemForDataSrc(const std::u16string& path) {
  CDataStore* store = FindProjectData().store;
  if (!store) return nullptr;
  return store->GetCatalogItemByType(GetDataItemFromDataSrc(path.c_str()).c_str());
}
