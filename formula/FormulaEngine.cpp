#include "formula/FormulaEngine.h"

#include "formula/CalcBuilder.h"
#include "formula/FormulaValidator.h"
#include "formula/FormulaValueImp.h"
#include "formula/LVFormulaGrammer.h"
#include "formula/VariableExtractor.h"

namespace {
IFormulaValues* SingleMissing(int code) {
  auto* result = new CFormulaValues;
  result->AddMissing(u"", code);
  return result;
}
}  // namespace

IFormulaValues* CFormulaEngine::Evaluate(const char16_t* formula, IFormulaHost* host) {
  if (formula == nullptr || host == nullptr) return nullptr;
  if (*formula == 0) return SingleMissing(101);
  CalcBuilder builder;
  builder.SetHost(host);
  if (!ParseWholeFormula(formula, &builder)) return SingleMissing(100);
  return builder.GetResult();
}

int CFormulaEngine::Validate(const char16_t* formula, IFormulaValidatorHost* host, std::u16string& errorText) {
  CValidatorBuilder builder;
  builder.SetHost(host);
  if (!ParseWholeFormula(formula, &builder)) return 1;
  return builder.GetResult(errorText);
}

void CFormulaEngine::GetVariables(const char16_t* formula, std::set<std::u16string>& variables) {
  CVariableExtractor extractor(false);
  if (ParseWholeFormula(formula, &extractor)) variables = std::move(extractor.m_setVariables);
}

void CFormulaEngine::Release() { delete this; }

IFormulaEngine* CreateFormulaEngine() { return new CFormulaEngine; }
