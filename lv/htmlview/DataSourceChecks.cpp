/*
 * Compares the clv:datasrc path of a form control with a data store's catalog and labels or strips
 * the controls that do not fit. CheckControlDataSource splits the path into item type and
 * property, looks both up and lets IsControlTypeCompatible compare control kind and data type. The
 * walker keeps the current element's path in m_path for its helpers, so OnElementFound must fill
 * it before calling them. Strip mode judges by the table around the control, through
 * CExtractDataTableInfo, and does not look at the property.
 */
#include "lv/htmlview/DataSourceChecks.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/viewbase/FileDialogs.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"

namespace {

constexpr int kCollection = 1;

int Flag(const std::u16string& text) { return groundwork::BaseStrToInt(text.c_str(), 0); }

// A control without clv:datatype suits none of the three formats tested here; any other format
// passes whatever the control declares.
bool DataTypeSuits(IHTMLElement* control, int dataFormat) {
  const std::u16string type = GetHTMLNodeAttributeText(control, u"clv:datatype");
  if (dataFormat == DATAFORMAT_INT) return type == u"integer";
  if (dataFormat == DATAFORMAT_FLOAT) return type == u"decimal";
  if (dataFormat == DATAFORMAT_STRING) return type == u"text";
  return true;
}

std::u16string PathOf(IHTMLElement* control) { return GetHTMLNodeAttributeText(control, u"clv:datasrc"); }

}  // namespace

// Control kinds outside the switch count as compatible. With a CONTROLTYPE_SINGLE property of
// DATAFORMAT_INT, a text box declared "integer" fits and one declared "decimal" does not.
bool IsControlTypeCompatible(IHTMLElement* control, CCatalogProperty* property) {
  if (!control || !property) return true;
  const int controlType = Flag(property->GetPropertyFlag(PF_CONTROLTYPE));
  const int dataFormat = Flag(property->GetPropertyFlag(PF_DATAFORMAT));
  switch (CheckSelectedControlType(control, nullptr)) {
    case eSelTextBox:
    case eSelRotatedText:
      return (controlType == CONTROLTYPE_SINGLE || controlType == CONTROLTYPE_FORMULA) &&
             DataTypeSuits(control, dataFormat);
    case eSelRichTextBox: return controlType == CONTROLTYPE_MEMO && dataFormat == DATAFORMAT_STRING;
    case eSelDate: return controlType == CONTROLTYPE_DATE && dataFormat == DATAFORMAT_DATE;
    case eSelListBox:
    case eSelDropDown:
    case eSelOptionGroup: return controlType == CONTROLTYPE_LIST && DataTypeSuits(control, dataFormat);
    default: return true;
  }
}

EDataSourceCheck CheckControlDataSource(IHTMLElement* control, CDataStore* store) {
  const std::u16string path = PathOf(control);
  // The path is tested before the store, so an unbound control is good even without a store, while
  // a bound one then counts as missing.
  if (path.empty()) return kDataSourceGood;
  if (!store) return kDataSourceMissing;
  std::u16string type, property;
  SplitDataSrcPath(path.c_str(), type, property);
  CCatalogItem* catalog = store->GetCatalogItemByType(type.c_str());
  CCatalogProperty* found = catalog ? catalog->GetProperty(property.c_str()) : nullptr;
  if (!found) return kDataSourceMissing;
  return IsControlTypeCompatible(control, found) ? kDataSourceGood : kDataSourceMismatch;
}

CHtmlElemValidateDataSrcPath::CHtmlElemValidateDataSrcPath(CDataStore* store, EMode mode)
    : m_store(store), m_mode(mode) {}

bool CHtmlElemValidateDataSrcPath::OnElementFound(IHTMLElement* element) {
  // m_path is reused from element to element, so it is emptied first to keep the previous
  // control's path from lingering.
  m_path.clear();
  GetHTMLNodeAttribute(element, m_dataSrcName, m_path);
  if (m_path.empty() || !m_store) return true;
  if (m_mode == EMode::kStrip) {
    StripUnusable(element);
  } else {
    MarkInvalid(element);
    ApplyReadOnly(element);
  }
  return true;
}

void CHtmlElemValidateDataSrcPath::StripUnusable(IHTMLElement* element) {
  CExtractDataTableInfo info;
  info.Extract(element);
  // A cell that repeats both ways loses its source at once. One that repeats in a single direction
  // needs a source for that direction, which then becomes the required item type.
  bool remove = info.GetKind() == CExtractDataTableInfo::kRepeatingRowAndCol;
  std::u16string required;
  if (info.GetKind() == CExtractDataTableInfo::kRepeatingRow) {
    remove = !info.HasRowDataSrc();
    required = info.GetRowDataSrc();
  } else if (info.GetKind() == CExtractDataTableInfo::kRepeatingCol) {
    remove = !info.HasColDataSrc();
    required = info.GetColDataSrc();
  }
  if (!remove) {
    const std::u16string type = GetDataItemFromDataSrc(m_path.c_str());
    CCatalogItem* catalog = m_store->GetCatalogItemByType(type.c_str());
    // With a required type of "Order", a control bound to type "Customer" is stripped. Without
    // one, the control is stripped only if its type is in the catalog and flagged as a collection.
    remove =
        required.empty() ? catalog && Flag(catalog->GetItemFlag(IF_COLLECTIONTYPE)) == kCollection : type != required;
  }
  if (!remove) return;
  RemoveHTMLNodeAttribute(element, u"clv:datasrc");
  m_changed = true;
}

void CHtmlElemValidateDataSrcPath::MarkInvalid(IHTMLElement* element) {
  const EDataSourceCheck result = CheckControlDataSource(element, m_store);
  if (result != kDataSourceGood) {
    SetHTMLNodeAttribute(element, u"clv:invalid-datasrc", u"true");
    const unsigned int why = result == kDataSourceMissing ? IDS_DATASRC_FIELD_MISSING : IDS_DATASRC_FIELD_CHANGED;
    element->put_title(ATL::CComBSTR(LoadStringResource(why).c_str()));
    m_changed = true;
    return;
  }
  // The tooltip is cleared only together with the label, so a title on a control that was not
  // labelled survives.
  if (GetHTMLNodeAttributeText(element, u"clv:invalid-datasrc").empty()) return;
  RemoveHTMLNodeAttribute(element, u"clv:invalid-datasrc");
  element->put_title(ATL::CComBSTR(u""));
}

// Only adds the attribute, and does not set m_changed, so WasChanged stays false if this is all
// that happened.
void CHtmlElemValidateDataSrcPath::ApplyReadOnly(IHTMLElement* element) {
  std::u16string type, property;
  SplitDataSrcPath(m_path.c_str(), type, property);
  CCatalogItem* catalog = m_store->GetCatalogItemByType(type.c_str());
  if (!catalog || Flag(catalog->GetPropertyFlag(property.c_str(), PF_READONLY, nullptr)) != 1) return;
  if (GetHTMLNodeAttributeText(element, u"clv:read-only") != u"true")
    SetHTMLNodeAttribute(element, u"clv:read-only", u"true");
}
