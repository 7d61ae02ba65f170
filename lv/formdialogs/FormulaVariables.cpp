/*
 * Gathers the names a formula may refer to and converts references between displayed and stored
 * form. The form's provider reads the field names anew at each call, while the global data's
 * provider walks the catalog once in its constructor and answers later calls from the groups and
 * translations built there. Both come from the same pass, so the text a variable inserts is the
 * text DisplayToFormula looks for.
 */
#include "lv/formdialogs/FormulaVariables.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaValidation.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

// Integer, decimal, text and date fields; every data form.
constexpr int kOfferedDataTypes = 15;
constexpr int kEveryDataForm = 0xFFFF;

}  // namespace

CFormCtrlVariablesProvider::CFormCtrlVariablesProvider(CFormDocument* form, const std::u16string& editedName,
                                                       const std::u16string& outputName)
    : m_form(form), m_editedName(editedName), m_outputName(outputName) {}

// The category is ignored, since this provider has one flat list. The set drops repeated names and
// gives the sorted order.
void CFormCtrlVariablesProvider::GetVariables(const std::u16string&, std::vector<Variable>& variables) {
  if (!m_form || !m_form->GetNoDataXmlDoc()) return;
  std::set<std::u16string> names;
  GetFieldNames(m_form->GetNoDataXmlDoc(), names, kOfferedDataTypes, kEveryDataForm);
  for (const std::u16string& name : names)
    if (name != m_editedName) variables.emplace_back(name, name);
}

CGlobalDataVariablesProvider::CGlobalDataVariablesProvider(CDataStore* dataStore, const std::u16string& currentItemType)
    : m_currentItemType(currentItemType) {
  CCatalogItems* items = dataStore ? dataStore->GetCatalogItems() : nullptr;
  // Leaving here keeps the groups and translations empty, so the conversion loops have nothing to
  // replace.
  if (!items || currentItemType.empty()) return;
  for (int i = 0; i < items->GetCount(); ++i) {
    CCatalogItem* item = items->GetAt(static_cast<uint32_t>(i));
    if (!item) continue;
    const std::u16string type = item->GetItemFlag(IF_TYPE);
    Group group{item->GetItemFlag(IF_UINAME), {}};
    const bool current = type == currentItemType;
    if (current) m_currentItemCaption = group.caption;
    for (const std::u16string& key : item->GetPropertyList()) {
      if (groundwork::BaseStrToInt(item->GetPropertyFlag(key.c_str(), PF_DATAFORMAT, nullptr).c_str(), 0) ==
          DATAFORMAT_GUID)
        continue;
      const std::u16string name = item->GetPropertyFlag(key.c_str(), PF_NAME, nullptr);
      const std::u16string caption = item->GetPropertyFlag(key.c_str(), PF_UINAME, nullptr);
      // For type costs captioned Costs and property total captioned Total, the display is [Total]
      // while costs is edited and [Costs / Total] otherwise; both are stored as [/costs/total].
      std::u16string display = current ? u"[" + caption + u"]" : u"[" + group.caption + u" / " + caption + u"]";
      m_translations.push_back({display, u"[/" + type + u"/" + name + u"]"});
      // The translation above already holds its own copy of display, so the text can be moved
      // here; moving it earlier would lose it.
      group.variables.emplace_back(caption, std::move(display));
    }
    m_groups.push_back(std::move(group));
  }
}

std::u16string CGlobalDataVariablesProvider::GetOutputName() {
  return CGlobalDataFormulaValidatorHost::GetDummyOutputName();
}

void CGlobalDataVariablesProvider::GetCategories(std::vector<std::u16string>& categories) {
  for (const Group& group : m_groups) categories.push_back(group.caption);
}

void CGlobalDataVariablesProvider::GetVariables(const std::u16string& category, std::vector<Variable>& variables) {
  for (const Group& group : m_groups)
    if (group.caption == category) variables.insert(variables.end(), group.variables.begin(), group.variables.end());
}

bool CGlobalDataVariablesProvider::IsCurrentCategory(const std::u16string& category) {
  return category == m_currentItemCaption;
}

std::u16string CGlobalDataVariablesProvider::DisplayToFormula(const char16_t* text) {
  std::u16string result = text ? text : u"";
  std::u16string upper = groundwork::ToUpper(result.c_str());
  for (const Translation& translation : m_translations) {
    const std::u16string display = groundwork::ToUpper(translation.display.c_str());
    // With the stored form [/costs/total], the text 2*[total] matches [TOTAL] at offset 2, and
    // seven characters give way to leave 2*[/costs/total].
    for (size_t at = upper.find(display); at != std::u16string::npos; at = upper.find(display, at + 1)) {
      if (IsInsideQuotes(result.c_str(), static_cast<int>(at))) continue;
      // Both strings take the same replacement, so that offsets found in upper keep fitting
      // result.
      result.replace(at, display.size(), translation.stored);
      upper.replace(at, display.size(), translation.stored);
    }
  }
  return result;
}

std::u16string CGlobalDataVariablesProvider::FormulaToDisplay(const char16_t* text) {
  std::u16string result = text ? text : u"";
  for (const Translation& translation : m_translations)
    groundwork::StringReplace(result, translation.stored.c_str(), translation.display.c_str());
  return result;
}
