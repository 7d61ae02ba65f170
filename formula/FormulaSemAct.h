#pragma once
// The receiver of the formula grammar's semantic actions. The grammar reports every token
// it recognises, in text order, through these ten operations; each receiver (the
// calculation-tree builder, the validator, the variable extractor, the trace recorder)
// makes its own product from the same sequence of calls.
//
// Texts live only for the duration of a call: a receiver copies what it keeps. Calls made
// for alternatives that the grammar later abandons are never withdrawn, so a receiver must
// accept any sequence without failing; its product is used only after a whole-text match.

class IFormulaSemAct {
 public:
  // The letters at the start of an operand, read as a function name before the grammar
  // knows whether "(" follows; empty when the operand starts with no letter.
  virtual void OnFunction(const char16_t* name) = 0;
  // A variable operand: a plain name, or the characters between "[" and "]".
  virtual void OnVariable(const char16_t* name) = 0;
  // The name in front of "=" that receives the result (fires before the "=" is seen).
  virtual void OnOutputVariable(const char16_t* name) = 0;
  // A quoted text, quotes removed.
  virtual void OnStringLiteral(const char16_t* text) = 0;
  // A number, with the sign written directly in front of it.
  virtual void OnConstant(double value) = 0;
  // "+", "-", "**", "*", "/" or "^".
  virtual void OnCalcOp(const char16_t* op) = 0;
  // The "(" of a call; a parenthesised group is a call with an empty name.
  virtual void OnParenBegin() = 0;
  virtual void OnParenEnd() = 0;
  virtual void OnComma() = 0;
  // "=", "<>", ">=", "<=", ">", "<", "&" or "|".
  virtual void OnLogicalOp(const char16_t* op) = 0;

 protected:
  // Receivers belong to the code that installs them; the grammar never deletes one.
  ~IFormulaSemAct() = default;
};
