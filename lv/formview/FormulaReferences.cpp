/*
 * Searches and edits the formula text that a form keeps in its controls and in its XML. The page
 * walkers read "clv:formula", pass the text through the string helpers here and write the
 * attribute back only when the formula has to change. BreakUpFormula splits a formula into its
 * expression and its SETDATA target, which both the paste check and the path collection rely on.
 * The collected paths live in a set that Rebuild fills and IsAffectedBy queries, so Rebuild has to
 * run first.
 */
#include "lv/formview/FormulaReferences.h"

#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormSharedData.h"
#include "core/formulas/FormulaText.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/htmlview/NameValidation.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"

namespace {

constexpr std::u16string_view kSetData = u"SETDATA";
constexpr size_t kFirstArgument = kSetData.size() + 1;  // just after "SETDATA("

std::u16string Upper(const std::u16string& text) { return groundwork::ToUpper(text.c_str()); }

bool IsSetDataFormula(const std::u16string& formula) {
  return formula.size() >= kSetData.size() && Upper(formula.substr(0, kSetData.size())) == kSetData;
}

bool IdentifierAt(const std::u16string& text, size_t position) {
  return position < text.size() && IsNameCharacter(text[position]);
}

// A match of the old name that stands as an identifier of its own, not a function call
// and not inside a text literal.
bool IsStandaloneName(const std::u16string& upper, size_t position, size_t length) {
  // Renaming "Total" must leave "SubTotal" alone: the character before the match is "b", a name
  // character, so the match is part of a longer name.
  if (position > 0 && IdentifierAt(upper, position - 1)) return false;
  const size_t after = position + length;
  if (IdentifierAt(upper, after)) return false;
  if (after < upper.size() && upper[after] == u'(') return false;
  return !IsInsideQuotes(upper.c_str(), static_cast<int>(position));
}

}  // namespace

bool RenameIdentifier(std::u16string& formula, const std::u16string& oldName, const std::u16string& newName) {
  // An empty search text matches at every position, so it is refused before the loop.
  if (oldName.empty()) return false;
  std::u16string upper = Upper(formula);
  const std::u16string name = Upper(oldName);
  bool changed = false;
  // The search runs in the upper-case copy to ignore case. After a replacement it resumes one
  // character further on, inside the new name; a match there has a name character before it and is
  // rejected, so renaming "Total" to "TotalNet" does not replace its own result again.
  for (size_t p = upper.find(name); p != std::u16string::npos; p = upper.find(name, p + 1)) {
    if (!IsStandaloneName(upper, p, name.size())) continue;
    // Both strings get the same replacement, since positions found in the upper-case copy are used
    // as positions in the formula. Changing one alone would shift the later matches.
    upper.replace(p, name.size(), newName);
    formula.replace(p, name.size(), newName);
    changed = true;
  }
  return changed;
}

std::u16string SetDataFirstArgument(const std::u16string& formula) {
  // The last comma separates the target, so commas within the calculation survive:
  // SETDATA(MAX(a,b),"/t/p") gives MAX(a,b). A comma before the first argument does not count, and
  // a formula that ends at or before position 8 gives an empty text.
  const size_t lastComma = formula.rfind(u',');
  const size_t end = lastComma == std::u16string::npos || lastComma < kFirstArgument ? formula.size() : lastComma;
  return kFirstArgument < end ? formula.substr(kFirstArgument, end - kFirstArgument) : std::u16string();
}

CHtmlUpdateFormula::CHtmlUpdateFormula(const char16_t* oldName, const char16_t* newName)
    : m_oldName(oldName ? oldName : u""), m_newName(newName ? newName : u"") {}

bool CHtmlUpdateFormula::OnElementFound(IHTMLElement* element) {
  if (m_oldName.empty() || m_newName.empty()) return false;
  if (GetHTMLNodeAttributeText(element, u"clv:control") != u"formula") return true;
  std::u16string formula = GetHTMLNodeAttributeText(element, u"clv:formula");
  // The attribute is written, and m_changed set, only after a real replacement, so WasChanged
  // stays false for a page whose formulas do not use the old name.
  if (formula.empty() || !RenameIdentifier(formula, m_oldName, m_newName)) return true;
  SetHTMLNodeAttribute(element, u"clv:formula", formula.c_str());
  m_changed = true;
  return true;
}

bool CHtmlValidateSetDataFunction::OnElementFound(IHTMLElement* element) {
  if (CheckSelectedControlType(element, nullptr) != eSelFormula) return true;
  const std::u16string formula = GetHTMLNodeAttributeText(element, u"clv:formula");
  if (!IsSetDataFormula(formula)) return true;
  std::u16string expression, target;
  BreakUpFormula(formula.c_str(), expression, target);
  // The element is passed along because the same target can be writable in one place of the page
  // and not in another.
  if (TargetIsWritable(target, element)) return true;
  SetHTMLNodeAttribute(element, u"clv:formula", SetDataFirstArgument(formula).c_str());
  return true;
}

// Decides from the catalog item of the target's type and from the kind of table around the
// element. A missing target, store or catalog item counts as not writable, which makes the caller
// drop the SETDATA part.
bool CHtmlValidateSetDataFunction::TargetIsWritable(const std::u16string& target, IHTMLElement* element) const {
  if (target.empty() || !m_store) return false;
  CExtractDataTableInfo context;
  context.Extract(element);
  const std::u16string type = GetDataItemFromDataSrc(target.c_str());
  CCatalogItem* catalog = m_store->GetCatalogItemByType(type.c_str());
  if (!catalog) return false;
  switch (context.GetKind()) {
    case CExtractDataTableInfo::kNoDataTable:
    case CExtractDataTableInfo::kDataTable:
      // Outside repeating rows and columns nothing selects one item out of a collection, so only a
      // type with a single item can be the target.
      return groundwork::BaseStrToInt(catalog->GetItemFlag(IF_COLLECTIONTYPE).c_str(), 0) == COLLECTIONTYPE_SINGLE;
    // Inside a repeating row the row itself selects the item, so the target's type must equal the
    // type that the row is bound to. Columns follow the same rule with their own source.
    case CExtractDataTableInfo::kRepeatingRow: return context.HasRowDataSrc() && context.GetRowDataSrc() == type;
    case CExtractDataTableInfo::kRepeatingCol: return context.HasColDataSrc() && context.GetColDataSrc() == type;
    default: return false;
  }
}

// Starts from an empty set each time, so paths of formulas that have since been removed do not
// linger, and a null document leaves the set empty.
void CGlobalDataAccessedFromFormula::Rebuild(_xmlDoc* formXml) {
  m_paths.clear();
  if (!formXml) return;
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath("//*[@formula]", formXml, nodes);
  for (_xmlNode* node : nodes) {
    const std::u16string formula = groundwork::FromUtf8(GetNodeAttrib(node, "formula"));
    std::u16string expression, target;
    BreakUpFormula(formula.c_str(), expression, target);
    if (!target.empty()) m_paths.insert(target);
    std::vector<std::u16string> calls;
    // The pattern has lower-case letters only, so the expression is lowered first and the paths
    // found by it enter the set in lower case. Only calls with a literal two-part path match; a
    // path put together by the formula is not collected.
    regex_tokenize(groundwork::ToLower(expression.c_str()).c_str(), uR"(getdata\(\s*"/[a-z_]+/[a-z_]+"\s*\))", calls);
    for (const std::u16string& call : calls) {
      // The pattern guarantees both quotes, so neither search can fail. In getdata("/task/name")
      // the quotes stand at 8 and 19, and the 10 characters between them are the path.
      const size_t open = call.find(u'"');
      const size_t close = call.find(u'"', open + 1);
      m_paths.insert(call.substr(open + 1, close - open - 1));
    }
  }
}

bool CGlobalDataAccessedFromFormula::IsAffectedBy(const CDataItemUpdateSet& changed) const {
  if (m_paths.empty()) return false;
  for (const CDataItemUpdateInfo& item : changed) {
    // The key is put together in the same "/type/property" form as the stored paths, and the
    // comparison is exact.
    if (m_paths.count(u"/" + item.m_type + u"/" + item.m_property)) return true;
  }
  return false;
}

CHtmlUpdateTextBoxTooltip::CHtmlUpdateTextBoxTooltip(CDataStore* store, std::function<void(IHTMLElement*)> reload)
    : m_store(store), m_reload(std::move(reload)) {
  m_TagNames = {u"SPAN"};
}

bool CHtmlUpdateTextBoxTooltip::OnElementFound(IHTMLElement* element) {
  if (!m_store || !m_reload) return true;
  // These buffers are members reused for every element, so they are emptied to keep the previous
  // element's values from counting for this one.
  m_kind.clear();
  m_path.clear();
  GetHTMLNodeAttribute(element, m_controlName, m_kind);
  if (m_kind != u"text" || !GetHTMLNodeAttribute(element, m_dataSrcName, m_path) || m_path.empty()) return true;
  SplitDataSrcPath(m_path.c_str(), m_type, m_property);
  if (m_type.empty() || m_property.empty()) return true;
  CCatalogItem* catalog = m_store->GetCatalogItemByType(m_type.c_str());
  if (!catalog) return true;
  const std::u16string flag = catalog->GetPropertyFlag(m_property.c_str(), PF_CONTROLTYPE, nullptr);
  if (groundwork::BaseStrToInt(flag.c_str(), CONTROLTYPE_SINGLE) == CONTROLTYPE_FORMULA) m_reload(element);
  return true;
}
