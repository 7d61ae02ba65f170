/*
 * Feeds a formula with columns of global data and tells the engine how many results to produce. A
 * variable's path is split into type and property, the catalog supplies the property's format and
 * control type, and each data item of the type then adds one entry. The output count comes from
 * the target path in the same way, through a filter on its type.
 */
#include "core/formulas/GlobalDataFormulaHost.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/DataSrcNames.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/NumberUtil.h"

namespace {

// Missing-value code of data that is absent or unusable.
constexpr int kDataMissing = 211;

}  // namespace

CGlobalDataFormulaHost::CGlobalDataFormulaHost(CDataStore* store, const char16_t* target)
    : m_pDataStore(store), m_sTarget(target ? target : u"") {}

void CGlobalDataFormulaHost::GetVariable(const char16_t* name, IFormulaValues* values) {
  if (!name || !values || !m_pDataStore) return;
  std::u16string type, property;
  SplitDataSrcPath(name, type, property);
  CCatalogItem* catalogItem = m_pDataStore->GetCatalogItemByType(type.c_str());
  if (!catalogItem || !catalogItem->GetProperty(property.c_str())) return;
  const int dataFormat =
      groundwork::BaseStrToInt(catalogItem->GetPropertyFlag(property.c_str(), PF_DATAFORMAT, nullptr).c_str(), 0);
  const int controlType =
      groundwork::BaseStrToInt(catalogItem->GetPropertyFlag(property.c_str(), PF_CONTROLTYPE, nullptr).c_str(), 0);

  const std::vector<CDataItem*> items = GetDataItemsOfType(m_pDataStore, type.c_str());
  // Missing values carry this path as their detail, and GetFormulaErrorMessage puts it into the
  // text shown to the user.
  const std::u16string displayPath = DataSrcToUIPathName(catalogItem, property.c_str());
  // Without items the engine still gets one value, so the formula meets missing data and not an
  // undefined variable.
  if (items.empty()) {
    values->AddMissing(displayPath.c_str(), kDataMissing);
    return;
  }
  // A list property gives the value of its selected entry, not the stored position.
  const auto option = controlType == CONTROLTYPE_LIST ? CDataItem::paoListValue : CDataItem::paoDefault;
  for (CDataItem* item : items) {
    // The items of this store and type share the catalog item read above, and so the
    // control type.
    const std::u16string text = item->GetDataStore() == m_pDataStore
                                    ? item->GetPropertyOfControlType(property.c_str(), controlType, option)
                                    : item->GetProperty(property.c_str(), option);
    // Each branch adds exactly one entry, even for unusable data. Skipping one would shift the
    // later items to wrong rows and break the row count set at the end.
    switch (dataFormat) {
      case DATAFORMAT_INT:
      case DATAFORMAT_FLOAT:
      case DATAFORMAT_DATE: {
        double number = 0;
        // Empty text is tested on its own, so an unset number becomes a missing value and not a
        // number.
        if (!text.empty() && groundwork::StrToDouble(text.c_str(), &number, groundwork::eRawFormat))
          values->AddDouble(number);
        else
          values->AddMissing(displayPath.c_str(), kDataMissing);
        break;
      }
      // An empty text is a valid string here, unlike an empty number.
      case DATAFORMAT_STRING: values->AddString(text.c_str()); break;
      default: values->AddMissing(displayPath.c_str(), kDataMissing); break;
    }
  }
  // Three items make three rows, which lays the values out as one column.
  values->SetRows(static_cast<int>(items.size()));
}

int CGlobalDataFormulaHost::GetOutputCount() {
  if (!m_pDataStore) return 1;
  std::u16string type, property;
  SplitDataSrcPath(m_sTarget.c_str(), type, property);
  // Only the type of the target counts here; the property plays no part. The iterator is given the
  // filter's address, so the filter has to outlive it. A type without items gives 0 outputs.
  CDataTypeFilter filter(type.c_str());
  CObjectIterator<CDataItem, CDataItems, CDataTypeFilter> items(m_pDataStore->GetDataItems(), &filter);
  return CountFilteredItems(items);
}

int CGlobalDataFormulaHost::CountFilteredItems(CObjectIterator<CDataItem, CDataItems, CDataTypeFilter>& items) {
  return static_cast<int>(items.GetCount());
}
