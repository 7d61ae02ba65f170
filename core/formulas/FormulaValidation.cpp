/*
 * Runs the engine's validator over a formula and turns its numeric verdict into a message for the
 * user. While it checks, the validator asks a host about variables and their types. The form host
 * accepts all names and knows only the result's type, whereas the global data host looks each path
 * up in the store's catalog.
 */
#include "core/formulas/FormulaValidation.h"

#include "core/CoreStrings.h"
#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "formula/FormulaEngine.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/ComPtr.h"

bool ValidateFormula(const char16_t* formula, IFormulaValidatorHost* host, const char16_t* resultName,
                     std::u16string& message) {
  if (!formula || !host) return false;
  message.clear();
  // Stays -1 when no engine can be made; the answer is then false with an empty message.
  int code = -1;
  if (auto engine = platform::ComPtr<IFormulaEngine>::Adopt(CreateFormulaEngine()))
    code = engine->Validate(formula, host, message);
  if (code == 0) return true;
  if (code < 1 || code > 9) return false;
  // The nine messages have consecutive ids: code 1 takes the first, code 9 the one 8 further on.
  std::u16string text = CoreString(IDS_VALIDATE_SYNTAX + static_cast<unsigned>(code - 1));
  // Until it is replaced below, `message` still holds the detail that the engine left, and codes 3
  // to 8 put it into the text.
  switch (code) {
    case 2: groundwork::StringReplace(text, u"%s", resultName ? resultName : u""); break;
    case 3:
    case 4:
    case 5: groundwork::StringReplace(text, u"%s", groundwork::ToUpper(message.c_str()).c_str()); break;
    case 6:
    case 7:
    case 8: groundwork::StringReplace(text, u"%s", message.c_str()); break;
    default: break;
  }
  message = text;
  return false;
}

// Until SetResultValueType is called the type is vtNone, so no name has a type.
int CFormFormulaValidatorHost::OnVariableType(const char16_t* name) {
  return m_sResultName == (name ? name : u"") ? m_resultType : vtNone;
}

void CFormFormulaValidatorHost::SetResultValueType(const char16_t* name, EFormulaValueType type) {
  m_sResultName = name ? name : u"";
  m_resultType = type;
}

namespace {

// The catalog item and property key of a path "/type/property"; null when either part is
// empty or the store does not know the type.
CCatalogItem* CatalogItemOfPath(CDataStore* store, const char16_t* name, std::u16string& property) {
  if (!store) return nullptr;
  std::u16string type;
  SplitDataSrcPath(name ? name : u"", type, property);
  if (type.empty() || property.empty()) return nullptr;
  return store->GetCatalogItemByType(type.c_str());
}

}  // namespace

bool CGlobalDataFormulaValidatorHost::OnVariable(const char16_t* name) {
  // The output name is no data path, so it has to be accepted before the catalog lookup, which
  // would refuse it.
  if (std::u16string(name ? name : u"") == GetDummyOutputName()) return true;
  std::u16string property;
  CCatalogItem* catalogItem = CatalogItemOfPath(m_pDataStore, name, property);
  return catalogItem && catalogItem->GetProperty(property.c_str());
}

int CGlobalDataFormulaValidatorHost::OnVariableType(const char16_t* name) {
  if (std::u16string(name ? name : u"") == GetDummyOutputName()) return m_resultType;
  std::u16string property;
  CCatalogItem* catalogItem = CatalogItemOfPath(m_pDataStore, name, property);
  if (!catalogItem || catalogItem->IsCustomProperty(property.c_str())) return vtNone;
  // Dates count as numbers here because CGlobalDataFormulaHost hands them to the engine as
  // doubles.
  switch (groundwork::BaseStrToInt(catalogItem->GetPropertyFlag(property.c_str(), PF_DATAFORMAT, nullptr).c_str(), 0)) {
    case DATAFORMAT_INT:
    case DATAFORMAT_FLOAT:
    case DATAFORMAT_DATE: return vtDouble;
    case DATAFORMAT_STRING: return vtString;
    default: return vtNone;
  }
}
