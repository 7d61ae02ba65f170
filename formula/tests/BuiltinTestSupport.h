#pragma once
// Helpers of the built-in tests: formulas evaluated through the engine and shown as text,
// and the failure code of an element function called directly.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "formula/FormulaEngine.h"
#include "formula/FormulaErrorContext.h"
#include "formula/tests/FormulaTestSupport.h"

namespace formulatest {

// A formula (with its output part) and its result as Show writes it.
struct FormulaCase {
  const char16_t* formula;
  const char* expected;
};

class BuiltinTest : public ::testing::Test {
 protected:
  BuiltinTest() : m_engine(CreateFormulaEngine()) {}
  ~BuiltinTest() override { m_engine->Release(); }

  std::string Eval(const char16_t* formula) { return Eval(formula, &host); }
  std::string Eval(const char16_t* formula, IFormulaHost* with) {
    IFormulaValues* result = m_engine->Evaluate(formula, with);
    std::string text = Show(result);
    if (result) result->Release();
    return text;
  }
  void ExpectAll(const std::vector<FormulaCase>& cases) {
    for (const FormulaCase& c : cases) EXPECT_EQ(Eval(c.formula), c.expected) << lvtest::Utf8(c.formula);
  }

  TestHost host;

 private:
  IFormulaEngine* m_engine;
};

// The code that an element function reports, or 0 when it returns normally.
template <typename Call>
int FailureCode(Call&& call) {
  SetFunctionErrorCode(0);
  try {
    call();
  } catch (const std::runtime_error&) {
    return GetFunctionErrorCode();
  }
  return 0;
}

}  // namespace formulatest
