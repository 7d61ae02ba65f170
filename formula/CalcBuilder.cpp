/*
 * Builds the unit tree from the grammar's events and evaluates it on request. Each operand joins
 * the innermost open sequence together with the pending operator; an opening parenthesis starts a
 * call with its first argument sequence, and a comma moves to the next one.
 */
#include "formula/CalcBuilder.h"

#include <exception>

#include "formula/FormulaValueImp.h"

CalcBuilder::CalcBuilder() : m_pRoot(std::make_unique<CalcUnitBasicMath>()), m_stack(m_pRoot.get()) {}

CalcBuilder::~CalcBuilder() = default;

// Leaves the pending operator as it is; only operator events, commas and closing parentheses
// change it.
void CalcBuilder::AddUnit(CalcUnitBase* unit) {
  m_pProgram.reset();
  m_stack.Current()->AddOperand(unit, m_iOperator);
  ++m_nUnits;
}

// Sequences count as units too: "F(1)" gives 4, for the root, the call, its argument sequence and
// the constant.
CalcUnitBasicMath* CalcBuilder::NewSequence() {
  m_pProgram.reset();
  ++m_nUnits;
  return new CalcUnitBasicMath;
}

void CalcBuilder::BindHost(IFormulaHost* host) {
  m_pHost = host;
  for (CalcUnitVariable* unit : m_vVariables) unit->SetFormulaHost(host);
  for (CalcUnitFunction* unit : m_vCalls) unit->SetFormulaHost(host);
}

// The name is provisional: the grammar reports the leading letters of every operand, and
// only the latest one becomes a call's name, at the "(" that follows.
void CalcBuilder::OnFunction(const char16_t* name) { m_strFunction = name; }

void CalcBuilder::OnVariable(const char16_t* name) {
  auto* unit = new CalcUnitVariable(name);
  unit->SetFormulaHost(m_pHost);
  m_vVariables.push_back(unit);
  AddUnit(unit);
}

void CalcBuilder::OnOutputVariable(const char16_t*) {}

void CalcBuilder::OnStringLiteral(const char16_t* text) { AddUnit(new CalcUnitStringLiteral(text)); }

void CalcBuilder::OnConstant(double value) { AddUnit(new CalcUnitConstant(value)); }

void CalcBuilder::OnCalcOp(const char16_t* op) { m_iOperator = CalcOpToOperator(op); }

// The call must be added before Open: afterwards the current sequence is the call's own argument,
// and the call would land inside itself.
void CalcBuilder::OnParenBegin() {
  auto* function = new CalcUnitFunction(m_strFunction.c_str());
  auto* argument = NewSequence();
  function->AddArgument(argument);
  function->SetFormulaHost(m_pHost);
  m_vCalls.push_back(function);
  AddUnit(function);
  m_stack.Open(function, argument);
}

// Clearing the name keeps a later "(" from inheriting this call's name.
void CalcBuilder::OnParenEnd() {
  m_pProgram.reset();  // a call may drop its empty last argument
  m_stack.Close();
  m_strFunction.clear();
  m_iOperator = clvformula::opNone;
}

// Without the reset, the "+" of "F(1+2,3)" would also be attached to the 3.
void CalcBuilder::OnComma() {
  m_iOperator = clvformula::opNone;
  m_stack.Next([this] { return NewSequence(); });
}

void CalcBuilder::OnLogicalOp(const char16_t* op) { m_iOperator = StringToOperator(op); }

// A null result ends in the same missing value as a standard exception; other exception types pass
// through.
template <typename Evaluate>
IFormulaValues* CalcBuilder::ResultOf(Evaluate evaluate) {
  try {
    if (IFormulaValues* result = evaluate()) return result;
  } catch (const std::exception&) {
  }
  auto* failed = new CFormulaValues;
  failed->AddMissing(u"", 100);
  return failed;
}

IFormulaValues* CalcBuilder::GetResult() {
  // The layout is made inside the guarded call, so an exception while building it also becomes the
  // missing value, and the next call tries again.
  return ResultOf([this] {
    if (!m_pProgram) m_pProgram = std::make_unique<CalcProgram>(m_pRoot.get());
    return m_pProgram->Evaluate();
  });
}

IFormulaValues* CalcBuilder::GetResultByUnits() {
  return ResultOf([this] { return m_pRoot->Evaluate(); });
}
