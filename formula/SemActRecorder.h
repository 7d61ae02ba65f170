#pragma once
// A developer's aid: the trace of every semantic action that the grammar delivers for a
// formula, one line per action ("LABEL: argument" and CR LF), including the actions of
// alternatives that the grammar later abandons.

#include <string>

#include "formula/FormulaSemAct.h"

class SemActRecorder : public IFormulaSemAct {
 public:
  void OnFunction(const char16_t* name) override;
  void OnVariable(const char16_t* name) override;
  void OnOutputVariable(const char16_t* name) override;
  void OnStringLiteral(const char16_t* text) override;
  void OnConstant(double value) override;
  void OnCalcOp(const char16_t* op) override;
  void OnParenBegin() override;
  void OnParenEnd() override;
  void OnComma() override;
  void OnLogicalOp(const char16_t* op) override;

  const std::u16string& GetText() const { return m_stream; }

 private:
  void Line(const char16_t* label, const char16_t* argument);
  std::u16string m_stream;
};

// The trace of `formula` (not null), or "Parse Error !!!!!!!!!!!!!!!" when the formula
// does not parse as a whole.
std::u16string RecordSemActions(const char16_t* formula);
