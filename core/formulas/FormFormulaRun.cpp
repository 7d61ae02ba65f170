/*
 * Gathers the formula fields of a form's data XML, sorts them by dependency level and evaluates
 * them one at a time, each with a host and an engine of its own. Every result is written back into
 * the XML before the next formula starts, so the order of the collected list decides which values
 * a formula sees. Formulas without a usable level go to the end of that list and get a message
 * instead of an evaluation. One field index is shared by the whole run, both to find the fields to
 * write and to serve the hosts.
 */
#include "core/formulas/FormFormulaRun.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/CoreStrings.h"
#include "core/forms/FormDoc.h"
#include "core/formulas/FormFormulaHost.h"
#include "core/formulas/FormulaErrorMessage.h"
#include "core/formulas/FormulaResultText.h"
#include "formula/FormulaDependencies.h"
#include "formula/FormulaEngine.h"
#include "formula/ValueReaders.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/ComPtr.h"

namespace {

// One formula of the form.
struct CFormulaInfo {
  std::u16string name;
  std::u16string formula;
  // Set when the formula got no level of 0 or more; ExecuteFormula then writes a message and skips
  // the engine.
  bool circular = false;
};

std::vector<_xmlNode*> FieldsNamed(const CFormFieldIndex& index, const std::u16string& name) {
  return index.ByName(groundwork::ToUtf8(name));
}

// The formulas in evaluation order: level by level, those on a cycle last.
void CollectFormFormulas(_xmlDoc* doc, std::vector<CFormulaInfo>& formulas) {
  std::vector<_xmlNode*> fields;
  SimpleDoXPath("//Field[@formula]", doc, fields);
  std::vector<CFormulaInfo> collected;
  std::vector<std::u16string> texts;
  std::set<std::u16string> taken;
  for (_xmlNode* field : fields) {
    CFormulaInfo info;
    info.name = groundwork::FromUtf8(GetNodeAttrib(field, "name"));
    info.formula = groundwork::FromUtf8(GetNodeAttrib(field, "formula"));
    // This test comes before the name is taken, so a disabled or empty cell does not keep a later
    // cell of the same name from supplying the formula.
    if (info.formula.empty() || GetNodeAttrib(field, "disabled") == "true") continue;
    // The cells of a formula column share one evaluation.
    if (!taken.insert(info.name).second) continue;
    // The dependency code gets the field's real name on the left, since other formulas refer to
    // it. Both vectors grow together, so levels[i] belongs to collected[i].
    texts.push_back(info.name + u"=" + info.formula);
    collected.push_back(std::move(info));
  }
  if (collected.empty()) return;

  std::vector<int> levels;
  if (auto dependencies = platform::ComPtr<IFormulaDependencies>::Adopt(CreateFormulaDependencies()))
    dependencies->ComputeLevels(texts, levels);
  // Pads with -1 when the answer is short, or absent because no dependency object could be made;
  // such formulas are then treated as circular. It also gives max_element below at least one
  // entry.
  levels.resize(collected.size(), -1);
  const int highest = *std::max_element(levels.begin(), levels.end());

  formulas.reserve(formulas.size() + collected.size());
  // Bucket by level: one pass however many levels there are.
  std::vector<std::vector<std::size_t>> byLevel(static_cast<std::size_t>(std::max(highest, -1) + 1));
  // For example, levels 1, 0, -1, 0 make two buckets and the order 1, 3, 0; formula 2 follows in
  // the loop for negative levels. Within a level the document order is kept.
  for (std::size_t i = 0; i < collected.size(); ++i)
    if (levels[i] >= 0) byLevel[static_cast<std::size_t>(levels[i])].push_back(i);
  for (const std::vector<std::size_t>& level : byLevel)
    for (std::size_t i : level) formulas.push_back(collected[i]);
  for (std::size_t i = 0; i < collected.size(); ++i) {
    if (levels[i] >= 0) continue;
    collected[i].circular = true;
    formulas.push_back(collected[i]);
  }
}

// The error is written even when it is empty, so a good value clears the message of an earlier
// run.
void SetFieldResult(_xmlNode* field, const std::string& value, const std::string& error) {
  SetNodeValue(field, value.c_str(), /*escape=*/true);
  SetNodeAttrib(field, "error", error.c_str());
}

void WriteFieldError(const CFormFieldIndex& index, const std::string& message, const std::u16string& name) {
  for (_xmlNode* field : FieldsNamed(index, name)) SetFieldResult(field, "*", message);
}

// A single value goes to all fields of the name; otherwise the values are dealt out one per field,
// in the index's order. With 3 fields, 1 or 3 values fit, while 0 or 2 put the mismatch message
// into all three.
void WriteFormulaResult(const CFormFieldIndex& index, IFormulaValues* result, const std::u16string& name) {
  const std::vector<_xmlNode*> fields = FieldsNamed(index, name);
  if (fields.empty()) return;
  const int n = result->GetCount();
  if (n != 1 && n != static_cast<int>(fields.size())) {
    WriteFieldError(index, groundwork::ToUtf8(CoreString(IDS_FORMULA_COUNT_MISMATCH)), name);
    return;
  }
  const std::string mismatch = groundwork::ToUtf8(CoreString(IDS_FORMULA_TYPE_MISMATCH));
  for (std::size_t j = 0; j < fields.size(); ++j) {
    // Inside the loop this position in the result hides the field index parameter of the same
    // name.
    const int index = n == 1 ? 0 : static_cast<int>(j);
    const std::string dataType = GetNodeAttrib(fields[j], "datatype");
    // Starts as the failure mark, so a branch that only sets an error leaves "*" in the field.
    std::string value = "*", error;
    switch (result->GetType(index)) {
      case vtInt:
      case vtDouble: {
        double number = 0;
        GetNumericValueAt(result, index, &number, /*bMissingAsNumber=*/false);
        // An integer field takes numbers as a decimal one does, rounded as SETDATA rounds.
        if (dataType == "decimal")
          value = groundwork::ToUtf8(groundwork::DoubleToStr(number, groundwork::eRawFormat));
        else if (dataType == "integer")
          value = groundwork::ToUtf8(WholeNumberResultText(number));
        else
          error = mismatch;
        break;
      }
      // There is no conversion between kinds: a string fits only a "text" field, even if it reads
      // "12", and a number never fits one.
      case vtString: {
        std::u16string text;
        GetStringValueAt(result, index, text);
        if (dataType == "text")
          value = groundwork::ToUtf8(text);
        else
          error = mismatch;
        break;
      }
      default:
        error =
            groundwork::ToUtf8(GetFormulaErrorMessage(result->GetMissingCode(index), result->GetMissingMessage(index)));
        break;
    }
    SetFieldResult(fields[j], value, error);
  }
}

}  // namespace

void ExecuteFormula(CFormDocument* form) {
  _xmlDoc* doc = form ? form->GetDataXmlDoc() : nullptr;
  // The temporary index lives until the inner call returns, which covers each host that is given
  // its address.
  if (!doc) return;
  // The fields do not change during the run, only their values: one index serves every
  // formula and its host.
  ExecuteFormula(form, CFormFieldIndex(doc));
}

void ExecuteFormula(CFormDocument* form, const CFormFieldIndex& index) {
  _xmlDoc* doc = form ? form->GetDataXmlDoc() : nullptr;
  if (!doc) return;
  std::vector<CFormulaInfo> formulas;
  CollectFormFormulas(doc, formulas);
  if (formulas.empty()) return;
  for (const CFormulaInfo& info : formulas) {
    if (info.circular) {
      WriteFieldError(index, groundwork::ToUtf8(CoreString(IDS_FORMULA_CIRCULAR)), info.name);
      continue;
    }
    CFormFormulaHost host(form, &index);
    host.SetOutputField(info.name.c_str());
    auto engine = platform::ComPtr<IFormulaEngine>::Adopt(CreateFormulaEngine());
    // Without an engine, or without a result below, the field keeps the value and error it had.
    if (!engine) continue;
    // The output name is a placeholder: the result comes back from Evaluate and is stored under
    // info.name.
    const std::u16string text = u"DummyOutput = " + info.formula;
    if (auto result = platform::ComPtr<IFormulaValues>::Adopt(engine->Evaluate(text.c_str(), &host)))
      WriteFormulaResult(index, result.get(), info.name);
  }
}
