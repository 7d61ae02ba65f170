/*
 * Runs a control's conditional-format conditions as formulas and keeps, for each cell, the number
 * of the first one that holds. TestCondition fills the caller's value array through
 * EvaluateConditions when it is still null and otherwise only looks the answer up, so the formulas
 * are not run again for every cell drawn.
 */
#include "core/formulas/ConditionTest.h"

#include <algorithm>

#include "core/formulas/FormFormulaHost.h"
#include "formula/FormulaEngine.h"
#include "formula/FormulaValueImp.h"
#include "formula/ValueReaders.h"
#include "platform/base/ComPtr.h"

namespace {

// Every condition evaluated alone, then per cell the first that holds there. A condition of
// one value holds or fails in every cell alike.
IFormulaValues* EvaluateConditions(const char16_t* controlName, const std::vector<std::u16string>& conditions,
                                   CFormDocument* form, const CFormFieldIndex* index) {
  // A failed evaluation keeps its null entry, because the position in this list is the condition
  // number handed back.
  std::vector<platform::ComPtr<IFormulaValues>> results;
  if (auto engine = platform::ComPtr<IFormulaEngine>::Adopt(CreateFormulaEngine())) {
    for (const std::u16string& condition : conditions) {
      CFormFormulaHost host(form, index);
      host.SetOutputField(controlName);
      const std::u16string text = u"DummyOutput = " + condition;
      results.push_back(platform::ComPtr<IFormulaValues>::Adopt(engine->Evaluate(text.c_str(), &host)));
    }
  }
  int cells = 1;
  for (const auto& result : results)
    if (result) cells = std::max(cells, result->GetCount());
  auto* answers = new CFormulaValues();
  // Results {0} and {5, 0, missing} give the answers 1, -1, -1: the single 0 fails in all three
  // cells, and the second condition holds in the first cell alone.
  for (int cell = 0; cell < cells; ++cell) {
    int answer = -1;
    for (std::size_t i = 0; i < results.size() && answer < 0; ++i) {
      IFormulaValues* result = results[i].get();
      if (!result || result->GetCount() == 0) continue;
      const int index = result->GetCount() == 1 ? 0 : cell;
      double number = 0;
      if (GetNumericValueAt(result, index, &number, /*bMissingAsNumber=*/false) && number != 0)
        answer = static_cast<int>(i);
    }
    answers->AddDouble(answer);
  }
  answers->SetRows(cells);
  return answers;
}

}  // namespace

int TestCondition(const char16_t* controlName, const std::vector<std::u16string>* conditions, CFormDocument* form,
                  IFormulaValues** values, int row, int column, int columnCount, const CFormFieldIndex* index) {
  if (!values) return -1;
  // Row 2, column 1 of 3 columns is cell 1 + 2 * 3 = 7.
  const int cell = column + row * std::max(columnCount, 1);
  if (!*values && conditions) *values = EvaluateConditions(controlName, *conditions, form, index);
  if (!*values || cell < 0 || cell >= (*values)->GetCount()) return -1;
  if ((*values)->GetType(cell) != vtDouble) return -1;
  return static_cast<int>((*values)->GetDouble(cell));
}
