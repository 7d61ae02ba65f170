#include "core/formulas/FormulaVariables.h"

#include "formula/FormulaEngine.h"
#include "platform/base/ComPtr.h"

void ExtractVariablesInFormula(const char16_t* formula, std::set<std::u16string>& variables) {
  if (!formula || !*formula) return;
  const auto engine = platform::ComPtr<IFormulaEngine>::Adopt(CreateFormulaEngine());
  if (!engine) return;
  // The engine takes a leading name for the formula's output: give it one of its own.
  const std::u16string text = std::u16string(u"DummyOutput = ") + formula;
  engine->GetVariables(text.c_str(), variables);
}
