/*
 * Brings the lock marks of a page's controls in line with the data store. For each element the
 * walker finds, OnElementFound reads the binding attributes, splits the path into item type and
 * property, finds the data item and lets Mark set or remove the mark. Elements that lack a
 * binding, an item or a suitable control type are passed over unchanged. The text members are
 * buffers reused from element to element, and the GUID index is filled once in the constructor.
 */
#include "lv/htmlview/SetDataLockStatus.h"

#include <cstring>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

constexpr const char16_t kLockedName[] = u"clv:datashared-to-locked-field";
// Both colours have three equal bytes, so the order of red, green and blue in the number makes no
// difference.
constexpr LONG kLockedColour = 0xC0C0C0;
constexpr LONG kUnlockedColour = 0xFFFFFF;
constexpr int kSingleItem = 2;

// Single values, dates and memos take typed input; lists and formulas never do.
bool TakesTypedInput(int controlType) {
  return controlType == CONTROLTYPE_SINGLE || controlType == CONTROLTYPE_DATE || controlType == CONTROLTYPE_MEMO;
}

void SetEditable(IHTMLElement* element) {
  auto element3 = webtext::QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  if (!element3) return;
  element3->put_contentEditable(ATL::CComBSTR(IsControlReadOnly(element) ? u"false" : u"true"));
}

void PaintBackground(IHTMLElement* element, LONG colour) {
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return;
  webtext::ScopedVariant value;
  value.v.vt = VT_I4;
  value.v.lVal = colour;
  style->put_backgroundColor(value.v);
  style->Release();
}

}  // namespace

// The map needs some consistent order, not a meaningful one; comparing the 16 bytes gives one, as
// GUID has no padding.
bool CHtmlUpdateSETDATALockStatus::GuidLess::operator()(const GUID& a, const GUID& b) const {
  return std::memcmp(&a, &b, sizeof(GUID)) < 0;
}

CHtmlUpdateSETDATALockStatus::CHtmlUpdateSETDATALockStatus(CDataStore* store, int lookupMode, EBackground background)
    : m_store(store), m_background(background), m_lookupMode(lookupMode) {
  for (std::u16string* text : {&m_dataSrc, &m_kind, &m_invalid, &m_itemType, &m_property}) text->reserve(100);
  // The index is built only for lookup by id. It holds borrowed pointers taken at this moment, so
  // the walker must not outlive the items, and items added later are not found. If two items had
  // the same GUID, the later one would win.
  if (lookupMode != kByDataId || !store || !store->GetDataItems()) return;
  CDataItems* items = store->GetDataItems();
  for (uint32_t i = 0; i < static_cast<uint32_t>(items->GetCount()); ++i)
    if (CDataItem* item = items->GetAt(i)) m_itemsById[item->GetGUID()] = item;
}

CDataItem* CHtmlUpdateSETDATALockStatus::FindItem(IHTMLElement* element) {
  // This uses the store without a test; OnElementFound has already returned when there is none.
  if (m_lookupMode == kFirstOfType) {
    CDataItems* items = m_store->GetDataItems();
    CDataTypeFilter filter(m_itemType.c_str());
    return items ? items->Find([&](CDataItem* item) { return filter.IsValid(item); }) : nullptr;
  }
  if (m_lookupMode != kByDataId) return nullptr;
  GetHTMLNodeAttribute(element, m_dataIdName, m_dataId);
  if (m_dataId.empty()) return nullptr;
  auto found = m_itemsById.find(groundwork::StringToGUID(m_dataId.c_str()));
  return found == m_itemsById.end() ? nullptr : found->second;
}

void CHtmlUpdateSETDATALockStatus::Mark(IHTMLElement* element, CDataItem* item) {
  // The old mark tells whether the tooltip came from here. Without it, an unlocked control would
  // lose a title that the page itself had given it.
  const std::u16string previous = GetHTMLNodeAttributeText(element, kLockedName);
  LONG colour = kUnlockedColour;
  if (item->IsLocked(m_property.c_str())) {
    SetHTMLNodeAttribute(element, kLockedName, u"true");
    const std::u16string tip =
        u"The value of this field is set by the " + item->GetLockUIName(m_property.c_str()) + u".";
    element->put_title(ATL::CComBSTR(tip.c_str()));
    colour = kLockedColour;
  } else if (previous == u"true") {
    RemoveHTMLNodeAttribute(element, kLockedName);
    element->put_title(ATL::CComBSTR(u""));
  }
  // This comes after the mark has been set or removed, so that the read-only test looks at the
  // element in its new state.
  SetEditable(element);
  // With kPaint an unlocked control is painted too, whether or not it was marked before; that is
  // how the grey of an earlier lock goes away.
  if (m_background == EBackground::kPaint) PaintBackground(element, colour);
}

bool CHtmlUpdateSETDATALockStatus::OnElementFound(IHTMLElement* element) {
  if (!m_store) return true;
  // Text left from the previous element must not pass for an attribute that this one lacks.
  for (std::u16string* text : {&m_dataSrc, &m_kind, &m_invalid, &m_itemType, &m_property, &m_dataId}) text->clear();
  if (!GetHTMLNodeAttribute(element, m_dataSrcName, m_dataSrc) || m_dataSrc.empty()) return true;
  if (!GetHTMLNodeAttribute(element, m_controlName, m_kind) || m_kind.empty()) return true;
  // A binding flagged as invalid is left alone, whatever value the flag carries, as long as it is
  // not empty.
  if (GetHTMLNodeAttribute(element, m_invalidName, m_invalid) && !m_invalid.empty()) return true;
  SplitDataSrcPath(m_dataSrc.c_str(), m_itemType, m_property);
  CCatalogItem* catalog = m_store->GetCatalogItemByType(m_itemType.c_str());
  // Without a catalog entry the item stays null too, so the one test below covers both and the
  // catalog can be used after it.
  CDataItem* item = catalog ? FindItem(element) : nullptr;
  if (!item) return true;
  const int controlType =
      groundwork::BaseStrToInt(catalog->GetPropertyFlag(m_property.c_str(), PF_CONTROLTYPE, nullptr).c_str(), 0);
  const int collectionType = groundwork::BaseStrToInt(catalog->GetItemFlag(IF_COLLECTIONTYPE).c_str(), 0);
  if (collectionType != kSingleItem || !TakesTypedInput(controlType)) return true;
  Mark(element, item);
  return true;
}
