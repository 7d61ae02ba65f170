/*
 * Serves one catalog item's table of properties: it creates them, looks them up by key, turns
 * stored text into display text and validates new values. A lookup tries the item's own properties
 * first and then the attached item, the custom catalog item of the same type in the project's data
 * document. Flags, lists and property names all follow that order, so built-in types can be
 * extended without being changed. The item observes its properties and their collection, passes
 * changes on to its own observers and empties the lookup cache whenever a cached pointer could
 * have gone stale.
 */
#include "core/catalog/CatalogItem.h"

#include <array>
#include <string_view>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/DateUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"

namespace {

// Keys and values may arrive as null; they pass through here because building a string or string
// view from a null pointer is undefined.
const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

// The count must match the names. A larger one would leave empty entries at the end, and an item
// with an empty type would then pass as built in.
constexpr std::array<std::u16string_view, 12> kBuiltInTypes = {
    // clang-format off
    u"xvariable", u"yvariable", u"activity",         u"project",      u"projectsummary", u"financial",
    u"teammember", u"task",     u"capabilitymetric", u"vsmshapedata", u"vsmmapdata",     u"tool"};
// clang-format on

// A bound in the user's number form with as many decimals as it needs.
std::u16string FormatBound(double bound) {
  return groundwork::FormatNumber(bound, GetSmallestDecimalPlace(bound), /*leadingZero=*/true, /*groupDigits=*/true);
}

// The position of the first entry whose name or value (the part) is the text; -1 if none.
int FindListEntry(const CListValues& list, std::u16string CListValues::value_type::*part, std::u16string_view text) {
  // The match is exact, letter case included, and the first of several equal entries wins.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].*part == text) return static_cast<int>(i);
  return -1;
}

// The name or value of the entry at the position; empty outside the list.
std::u16string ListEntryAt(const CListValues& list, std::u16string CListValues::value_type::*part, int index) {
  // The bounds check lets callers pass on the -1 of a failed search and get empty text. The entry
  // is returned as a copy because the list is often a temporary that dies with the caller's
  // statement.
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index].*part : std::u16string();
}

}  // namespace

// Observing the collection is what lets a removed property clear the cache.
CCatalogItem::CCatalogItem() { m_properties.Attach(static_cast<CObserver<CCatalogProperties>*>(this)); }

CCatalogItem::~CCatalogItem() {
  // Each property leaves the collection before it is deleted; its own notice of
  // destruction then finds it gone.
  m_properties.RemoveAll();
  m_propertyCache.clear();
}

// Any change may touch the name a property is found by, so the whole cache goes rather than one
// entry. On destruction the cache is emptied even when a locked collection keeps the property from
// being extracted, so no lookup returns the dying pointer from it.
void CCatalogItem::OnNotify(CCatalogProperty* property, int hint, std::intptr_t data) {
  if (hint == kNotifyChanged) {
    CSubject<CCatalogItem>::Notify(this, kNotifyPropertyChanged, data);
    m_propertyCache.clear();
  } else if (hint == kNotifyDestroying) {
    if (property && !m_properties.IsLocked()) m_properties.Extract(property);
    m_propertyCache.clear();
  }
}

void CCatalogItem::OnNotify(CCatalogProperties*, int hint, std::intptr_t) {
  if (hint == kNotifyMemberRemoved) m_propertyCache.clear();
}

// Relays another item's notice with the hint and data untouched, but with this item as the sender.
void CCatalogItem::OnNotify(CCatalogItem*, int hint, std::intptr_t data) {
  CSubject<CCatalogItem>::Notify(this, hint, data);
}

void CCatalogItem::AddItemToCollection(CDataItem*) {}

// An empty list means "none of my own" and sends GetListValues on to the attached item.
CListValues CCatalogItem::GetListValuesImpl(const char16_t*) { return {}; }

void CCatalogItem::CreateProperty(const char16_t* name, const char16_t* uiName, const char16_t* longName,
                                  int dataFormat, int controlType, const char16_t* min, const char16_t* max,
                                  const char16_t* type, const char16_t* readOnly, const char16_t* defaultValue) {
  auto* property = new CCatalogProperty();
  property->SetPropertyFlag(PF_NAME, name);
  property->SetPropertyFlag(PF_UINAME, uiName);
  property->SetPropertyFlag(PF_LONGNAME, longName);
  // Flags are held as text, so the two numeric ones are written in decimal here and read back
  // through ReadFlagNumber.
  property->SetPropertyFlag(PF_DATAFORMAT, groundwork::BaseIntToStr(dataFormat, 10).c_str());
  property->SetPropertyFlag(PF_CONTROLTYPE, groundwork::BaseIntToStr(controlType, 10).c_str());
  property->SetPropertyFlag(PF_MIN, min);
  property->SetPropertyFlag(PF_MAX, max);
  property->SetPropertyFlag(PF_TYPE, type);
  property->SetPropertyFlag(PF_READONLY, readOnly);
  property->SetPropertyFlag(PF_DEFAULT, defaultValue);
  // A refused property has no owner yet and must be deleted here.
  if (!m_properties.Add(property)) {
    delete property;
    return;
  }
  // Observed only now, so filling in the flags above does not reach this item as a series of
  // property changes.
  property->Attach(static_cast<CObserver<CCatalogProperty>*>(this));
}

// An unknown key is ignored. A key that only the attached item has sets the formula on that item's
// property, since GetProperty returns it.
void CCatalogItem::SetFormula(const char16_t* key, const char16_t* formula) {
  if (CCatalogProperty* property = GetProperty(key)) property->SetPropertyFlag(PF_FORMULA, formula);
}

CCatalogProperty* CCatalogItem::GetProperty(const char16_t* key) {
  const std::u16string k = OrEmpty(key);
  auto it = m_propertyCache.find(k);
  if (it != m_propertyCache.end() && it->second) return it->second;
  // Only own properties are cached. This item does not observe the attached item's properties and
  // would not hear of their destruction, so a cached pointer to one could dangle.
  if (CCatalogProperty* own = m_properties.Find(CCatalogPropertyFind(k.c_str()))) {
    m_propertyCache[k] = own;
    return own;
  }
  // A null entry never answers a lookup: the test above skips it and searches again, so a property
  // created later is still found although CreateProperty leaves the cache alone.
  m_propertyCache.emplace(k, nullptr);
  if (CCatalogItem* attached = GetAttachedCatalogItem()) return attached->GetProperty(k.c_str());
  return nullptr;
}

std::u16string CCatalogItem::GetPropertyFlag(const char16_t* key, int flag, CDataItem* item) {
  const char16_t* k = OrEmpty(key);
  if (CCatalogProperty* property = GetProperty(k)) return property->GetPropertyFlag(flag);
  if (CCatalogItem* attached = GetAttachedCatalogItem()) return attached->GetPropertyFlag(k, flag, item);
  return {};
}

std::u16string CCatalogItem::GetPropertyString(const char16_t* key) {
  CCatalogProperty* property = GetProperty(key);
  return property ? property->GetPropertyString() : std::u16string();
}

// For a type that is not built in, every key counts as custom, even an unknown one. For a built-in
// type the attached item decides, so a key that both items have is custom too.
bool CCatalogItem::IsCustomProperty(const char16_t* key) {
  if (!IsBuiltInCatalog()) return true;
  CCatalogItem* attached = GetAttachedCatalogItem();
  return attached && attached->GetProperty(OrEmpty(key)) != nullptr;
}

// Searched afresh on each call, so a custom item that is added, removed or retyped takes effect at
// once. Null when any link on the way is missing or no custom item has this type.
CCatalogItem* CCatalogItem::GetAttachedCatalogItem() const {
  if (!m_projectDoc) return nullptr;
  CDataDocument* dataDoc = m_projectDoc->GetDataDoc();
  if (!dataDoc) return nullptr;
  CCustomCatalogItems* customItems = dataDoc->GetCustomCatalogItems();
  if (!customItems) return nullptr;
  const std::u16string type = GetItemFlag(IF_TYPE);
  return customItems->Find([&](CCustomCatalogItem* custom) { return CCatalogTypeFind(type.c_str())(custom); });
}

// The two lists are never merged: an own list that is not empty hides the attached one, so a
// position refers to a single list.
CListValues CCatalogItem::GetListValues(const char16_t* key) {
  CListValues own = GetListValuesImpl(OrEmpty(key));
  if (!own.empty()) return own;
  if (CCatalogItem* attached = GetAttachedCatalogItem()) return attached->GetListValues(OrEmpty(key));
  return own;
}

// With the entries (Low, 1) and (High, 2), the value "2" gives position 1, and ListIndexToName
// turns 1 into "High".
int CCatalogItem::ListValueToIndex(const char16_t* key, const char16_t* value) {
  return FindListEntry(GetListValues(key), &CListValues::value_type::second, OrEmpty(value));
}

int CCatalogItem::ListNameToIndex(const char16_t* key, const char16_t* name) {
  return FindListEntry(GetListValues(key), &CListValues::value_type::first, OrEmpty(name));
}

std::u16string CCatalogItem::ListIndexToValue(const char16_t* key, int index) {
  return ListEntryAt(GetListValues(key), &CListValues::value_type::second, index);
}

std::u16string CCatalogItem::ListIndexToName(const char16_t* key, int index) {
  return ListEntryAt(GetListValues(key), &CListValues::value_type::first, index);
}

// A name that both items have appears twice, and properties without a name are left out.
std::vector<std::u16string> CCatalogItem::GetPropertyList() {
  std::vector<std::u16string> names;
  names.reserve(static_cast<std::size_t>(m_properties.GetCount()));
  for (uint32_t i = 0; CCatalogProperty* property = m_properties.GetAt(i); ++i) {
    std::u16string name = property->GetPropertyFlag(PF_NAME);
    if (!name.empty()) names.push_back(std::move(name));
  }
  if (CCatalogItem* attached = GetAttachedCatalogItem()) {
    std::vector<std::u16string> more = attached->GetPropertyList();
    names.insert(names.end(), more.begin(), more.end());
  }
  return names;
}

std::vector<std::u16string> CCatalogItem::GetPropertiesByControlType(int controlType) {
  // The property list already holds the attached item's names after the own ones.
  std::vector<std::u16string> names;
  for (std::u16string& name : GetPropertyList())
    if (GetControlType(name.c_str()) == controlType) names.push_back(std::move(name));
  return names;
}

int CCatalogItem::GetControlType(const char16_t* key) {
  return ReadFlagNumber(GetPropertyFlag(key, PF_CONTROLTYPE, nullptr));
}

std::u16string CCatalogItem::GetDisplayValue(const char16_t* key, const char16_t* value) {
  const char16_t* v = OrEmpty(value);
  std::u16string result = v;
  // Lists come before the number formats because the stored value is a position: "1" has to show
  // the second entry's name, not the number. A position outside the list shows as it is stored.
  if (GetControlType(key) == CONTROLTYPE_LIST) {
    if (groundwork::IsInteger(v, groundwork::eRawFormat)) {
      const int index = groundwork::BaseStrToInt(v, -1);
      const CListValues list = GetListValues(key);
      if (index >= 0 && static_cast<std::size_t>(index) < list.size()) result = list[index].first;
    }
    return result;
  }
  // Empty or non-numeric text is shown unchanged, whatever the data format.
  if (!*v || !groundwork::IsNumber(v, groundwork::eRawFormat)) return result;
  switch (ReadFlagNumber(GetPropertyFlag(key, PF_DATAFORMAT, nullptr))) {
    case DATAFORMAT_INT:
      if (groundwork::IsInteger(v, groundwork::eRawFormat)) groundwork::RawToUser(v, result);
      break;
    case DATAFORMAT_FLOAT: {
      const double number = groundwork::StrToDouble(v, groundwork::eRawFormat, 0.0);
      result = groundwork::DoubleToStr(TruncateNumber(number, 5), groundwork::eUserFormat);
      break;
    }
    case DATAFORMAT_DATE: {
      const double date = groundwork::StrToDouble(v, groundwork::eRawFormat, 0.0);
      // A zero date stands for no date and shows as empty text.
      if (IsDoubleEqual(date, 0.0))
        result.clear();
      else
        groundwork::ConvertDateToStr(date, u"ddddd", result, LOCALE_USER_DEFAULT);
      break;
    }
    default: break;
  }
  return result;
}

// Checks a raw value, not one in the user's number form. The error text is cleared first, so after
// a success it is empty and after a failure it describes this call alone. The data item is not
// looked at here.
bool CCatalogItem::Validate(CDataItem*, const char16_t* key, const char16_t* value, EValidateOption option) {
  m_validateError.clear();
  const char16_t* k = OrEmpty(key);
  const char16_t* v = OrEmpty(value);
  const int dataFormat = ReadFlagNumber(GetPropertyFlag(k, PF_DATAFORMAT, nullptr));
  const int controlType = ReadFlagNumber(GetPropertyFlag(k, PF_CONTROLTYPE, nullptr));

  if (controlType == CONTROLTYPE_LIST) {
    const CListValues list = GetListValues(k);
    bool accepted = false;
    // With voListValue the text must equal an entry's value; otherwise it must be a position. In a
    // list of three, "2" passes and "3" fails.
    if (option & voListValue) {
      for (const auto& entry : list)
        if (entry.second == v) {
          accepted = true;
          break;
        }
    } else if (groundwork::IsInteger(v, groundwork::eRawFormat)) {
      // Compared as a double, so a number too large for an int is refused instead of wrapping into
      // the list.
      const double index = groundwork::StrToDouble(v, groundwork::eRawFormat, -1.0);
      accepted = index >= 0 && index < static_cast<double>(list.size());
    }
    if (!accepted) m_validateError = u"A valid list item is required.";
    return accepted;
  }

  if (dataFormat == DATAFORMAT_INT || dataFormat == DATAFORMAT_FLOAT) {
    // Empty text passes before any format or range check, so a number can be cleared even when it
    // has a minimum.
    if (!*v) return true;
    if (dataFormat == DATAFORMAT_INT && !groundwork::IsInteger(v, groundwork::eRawFormat)) {
      m_validateError = u"Not a valid integer.";
      return false;
    }
    if (dataFormat == DATAFORMAT_FLOAT && !groundwork::IsNumber(v, groundwork::eRawFormat)) {
      m_validateError = u"Not a valid number.";
      return false;
    }
    const std::u16string minText = GetPropertyFlag(k, PF_MIN, nullptr);
    const std::u16string maxText = GetPropertyFlag(k, PF_MAX, nullptr);
    const double number = groundwork::StrToDouble(v, groundwork::eRawFormat, 0.0);
    const double minimum = groundwork::StrToDouble(minText.c_str(), groundwork::eRawFormat, 0.0);
    const double maximum = groundwork::StrToDouble(maxText.c_str(), groundwork::eRawFormat, 0.0);
    // Both bounds are inclusive, and an empty one sets no limit. The texts are tested because an
    // empty bound also reads as 0. With a maximum of 10 and no minimum, -5 and 10 pass and 10.5
    // fails.
    bool inRange = maxText.empty() || number <= maximum;
    if (inRange && !minText.empty()) inRange = number >= minimum;
    if (inRange) return true;
    if (!minText.empty() && !maxText.empty())
      m_validateError = u"The number must be between " + FormatBound(minimum) + u" and " + FormatBound(maximum) + u".";
    else if (!maxText.empty())
      m_validateError = u"The number must be less than or equal to " + FormatBound(maximum) + u".";
    else
      m_validateError = u"The number must be greater than or equal to " + FormatBound(minimum) + u".";
    return false;
  }

  if (dataFormat == DATAFORMAT_DATE) {
    if (!*v) return true;
    double date = 0;
    // The date has to be a raw number that ValidateDate accepts. The message shows today's date as
    // a sample of the user's format.
    if (groundwork::StrToDouble(v, &date, groundwork::eRawFormat) && groundwork::ValidateDate(date)) return true;
    std::u16string today;
    groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
    m_validateError = u"A valid date is required. Use format: " + today;
    return false;
  }
  // Other data formats, text among them, have no rule here and pass.
  return true;
}

bool CCatalogItem::IsBuiltInCatalog() const { return IsBuiltInCatalog(GetItemFlag(IF_TYPE).c_str()); }

bool CCatalogItem::IsBuiltInCatalog(const char16_t* type) {
  const std::u16string_view t = OrEmpty(type);
  for (std::u16string_view name : kBuiltInTypes)
    if (name == t) return true;
  return false;
}
