#include "formula/CalcBuilder.h"

#include <exception>

#include "formula/FormulaValueImp.h"

CalcBuilder::CalcBuilder() : m_pRoot(std::make_unique<CalcUnitBasicMath>()) { m_dqBasicMath.push_back(m_pRoot.get()); }

CalcBuilder::~CalcBuilder() {
  m_dqBasicMath.clear();
  m_dqFunction.clear();
}

void CalcBuilder::AddUnit(CalcUnitBase* unit) { m_dqBasicMath.back()->AddOperand(unit, m_iOperator); }

// The name is provisional: the grammar reports the leading letters of every operand, and
// only the latest one becomes a call's name, at the "(" that follows.
void CalcBuilder::OnFunction(const char16_t* name) { m_strFunction = name; }

void CalcBuilder::OnVariable(const char16_t* name) {
  auto* unit = new CalcUnitVariable(name);
  unit->SetFormulaHost(m_pHost);
  AddUnit(unit);
}

void CalcBuilder::OnOutputVariable(const char16_t*) {}

void CalcBuilder::OnStringLiteral(const char16_t* text) { AddUnit(new CalcUnitStringLiteral(text)); }

void CalcBuilder::OnConstant(double value) { AddUnit(new CalcUnitConstant(value)); }

void CalcBuilder::OnCalcOp(const char16_t* op) {
  m_iOperator = std::u16string_view(op) == u"**" ? clvformula::opPower : StringToOperator(op);
}

void CalcBuilder::OnParenBegin() {
  auto* function = new CalcUnitFunction(m_strFunction.c_str());
  auto* argument = new CalcUnitBasicMath;
  function->AddArgument(argument);
  function->SetFormulaHost(m_pHost);
  AddUnit(function);
  m_dqFunction.push_back(function);
  m_dqBasicMath.push_back(argument);
}

void CalcBuilder::OnParenEnd() {
  if (!m_dqFunction.empty()) m_dqFunction.back()->RemoveEmptyLastArgument();
  // The root stays: a failed attempt may report more closings than openings.
  if (m_dqBasicMath.size() > 1) m_dqBasicMath.pop_back();
  if (!m_dqFunction.empty()) m_dqFunction.pop_back();
  m_strFunction.clear();
  m_iOperator = clvformula::opNone;
}

void CalcBuilder::OnComma() {
  if (m_dqFunction.empty()) return;  // the grammar reports commas only inside calls
  if (m_dqBasicMath.size() > 1) m_dqBasicMath.pop_back();
  m_iOperator = clvformula::opNone;
  auto* argument = new CalcUnitBasicMath;
  m_dqFunction.back()->AddArgument(argument);
  m_dqBasicMath.push_back(argument);
}

void CalcBuilder::OnLogicalOp(const char16_t* op) { m_iOperator = StringToOperator(op); }

IFormulaValues* CalcBuilder::GetResult() {
  try {
    if (IFormulaValues* result = m_pRoot->Evaluate()) return result;
  } catch (const std::exception&) {
  }
  auto* failed = new CFormulaValues;
  failed->AddMissing(u"", 100);
  return failed;
}
