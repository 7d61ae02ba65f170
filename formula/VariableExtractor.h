#pragma once
// Finds out, from one parse, which variables a formula reads and which one it writes.
// Function names never arrive as variables; the output name is not put into the set
// (a name that is both, as in "X = X + 1", is there because of its use on the right).
//
// A formula without an output part reports its leading name as output all the same: the
// grammar reports a leading name before it knows that no "=" follows. Callers therefore
// put an output part in front of every formula they hand in.

#include <set>
#include <string>

#include "formula/FormulaSemAct.h"

class CVariableExtractor : public IFormulaSemAct {
 public:
  // With `bUpperCase` every name is upper-cased as it arrives.
  explicit CVariableExtractor(bool bUpperCase) : m_bUpperCase(bUpperCase) {}

  void OnFunction(const char16_t*) override {}
  void OnVariable(const char16_t* name) override;
  void OnOutputVariable(const char16_t* name) override;
  void OnStringLiteral(const char16_t*) override {}
  void OnConstant(double) override {}
  void OnCalcOp(const char16_t*) override {}
  void OnParenBegin() override {}
  void OnParenEnd() override {}
  void OnComma() override {}
  void OnLogicalOp(const char16_t*) override {}

  std::set<std::u16string> m_setVariables;
  std::u16string m_strOutput;

 private:
  std::u16string Key(const char16_t* name) const;
  bool m_bUpperCase;
};
