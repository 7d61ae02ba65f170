#pragma once
// Turns one parse of a formula into a tree of calculation units and evaluates it. The
// grammar reports operands and operators in text order; the builder records them, in that
// order, as (unit, operator) pairs of operand sequences, and precedence applies when the
// sequences evaluate. One builder serves exactly one parse; the tree it makes may be
// evaluated any number of times, against the same host or, after BindHost, another one.

#include <memory>
#include <string>
#include <vector>

#include "formula/CalcProgram.h"
#include "formula/CalcUnit.h"
#include "formula/FormulaSemAct.h"
#include "formula/SequenceStack.h"

class CalcBuilder : public IFormulaSemAct {
 public:
  CalcBuilder();
  CalcBuilder(const CalcBuilder&) = delete;
  CalcBuilder& operator=(const CalcBuilder&) = delete;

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
  virtual ~CalcBuilder();

  // Units take the host when they are made, so this comes before the parse.
  void SetHost(IFormulaHost* host) { m_pHost = host; }
  // Hands `host` (may be null) to every unit of the built tree that reads one, so that the
  // tree evaluates against it from now on.
  void BindHost(IFormulaHost* host);
  // The units made so far: a measure of the tree's size.
  std::size_t GetUnitCount() const { return m_nUnits; }

  // Evaluates the tree; a new matrix for the caller. An evaluation that raises a standard
  // exception (a group holding more than one value, a built-in's misuse report) gives one
  // missing value with an empty message and code 100, as a formula that does not parse.
  // It runs the tree laid out flat (CalcProgram), made at the first call after the tree
  // last changed.
  IFormulaValues* GetResult();
  // The same result, evaluated unit by unit with every value in a matrix: the reference
  // that the flat layout must match.
  IFormulaValues* GetResultByUnits();

  const CalcUnitBasicMath* GetRoot() const { return m_pRoot.get(); }

 private:
  void AddUnit(CalcUnitBase* unit);
  CalcUnitBasicMath* NewSequence();
  template <typename Evaluate>
  static IFormulaValues* ResultOf(Evaluate evaluate);

  std::unique_ptr<CalcUnitBasicMath> m_pRoot;                   // owns the whole tree
  CSequenceStack<CalcUnitBasicMath, CalcUnitFunction> m_stack;  // open sequences and calls
  int m_iOperator = clvformula::opNone;                         // joins the next operand to the previous
  std::u16string m_strFunction;                                 // the latest function name reported
  IFormulaHost* m_pHost = nullptr;
  std::vector<CalcUnitVariable*> m_vVariables;  // the units that read the host
  std::vector<CalcUnitFunction*> m_vCalls;
  std::size_t m_nUnits = 1;                 // the root included
  std::unique_ptr<CalcProgram> m_pProgram;  // the tree laid out flat; dropped when the tree changes
};
