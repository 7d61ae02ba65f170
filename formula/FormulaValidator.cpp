/*
 * Builds a tree of typed nodes from the grammar's calls and derives the formula's type from it. An
 * operator is held in m_iOperator until the next operand arrives and is stored with that operand,
 * while m_stack tells which sequence is being filled. GetResult then validates from the root; the
 * first mismatch is thrown as CValidationError through all levels and becomes the returned code.
 * It is meant to run after a whole parse, as the tree may hold leftovers otherwise.
 */
#include "formula/FormulaValidator.h"

#include "formula/CalcUnit.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/StringUtil.h"

namespace {
EEvalValueType TypeOfValueType(int type) {
  switch (type) {
    case vtInt:
    case vtDouble: return evtNumber;
    case vtString: return evtText;
    default: return evtAny;
  }
}
}  // namespace

EEvalValueType CValidatorUnitVariable::Validate() {
  if (m_pHost == nullptr) return evtAny;
  if (!m_pHost->OnVariable(m_strName.c_str())) throw CValidationError{8, m_strName};
  return TypeOfValueType(m_pHost->OnVariableType(m_strName.c_str()));
}

// OnParenBegin opens an argument before it is known whether an operand follows, so "f()" holds one
// empty sequence. Dropping it makes the argument count 0 instead of 1.
void CValidatorUnitFunction::RemoveEmptyLastArgument() {
  if (m_vArguments.empty()) return;
  auto* sequence = dynamic_cast<CValidatorUnitBasicMath*>(m_vArguments.back().get());
  if (sequence && sequence->GetOperandCount() == 0) m_vArguments.pop_back();
}

EEvalValueType CValidatorUnitFunction::Validate() {
  if (m_strName.empty()) {
    if (m_vArguments.size() != 1) throw CValidationError{1, u""};
    return m_vArguments.front()->Validate();
  }
  std::vector<EEvalValueType> types;
  types.reserve(m_vArguments.size());
  // Arguments are typed before the signature is checked, so an error inside an argument wins over
  // an unknown function name.
  for (const auto& argument : m_vArguments) types.push_back(argument->Validate());
  EEvalValueType result = evtAny;
  if (const int code = CheckFunctionSignature(m_strName.c_str(), types, result))
    throw CValidationError{code, m_strName};
  return result;
}

EEvalValueType CValidatorUnitBasicMath::Validate() {
  if (m_vVdUnitTable.empty()) {
    MASSERT(!m_vVdUnitTable.empty());
    return evtAny;
  }
  std::vector<std::pair<EEvalValueType, int32_t>> types;
  types.reserve(m_vVdUnitTable.size());
  for (const auto& [unit, code] : m_vVdUnitTable) types.emplace_back(unit->Validate(), code);
  for (int mask : clvformula::kPrecedenceMasks) ApplyOperators(mask, types);
  return types.front().first;
}

// Each entry pairs a type with the operator in front of it. In a pass for "*" but not "+", a + b *
// c keeps b in slot 1, folds c into it and shrinks the list from three entries to two.
void CValidatorUnitBasicMath::ApplyOperators(int mask, std::vector<std::pair<EEvalValueType, int32_t>>& types) {
  // Left to right in one sweep, as the evaluation folds: every operator of the mask checks
  // the last pair that stays against the next one, which then folds into it as a number.
  constexpr int kEquality = clvformula::opEqual | clvformula::opNotEqual;
  if (types.empty()) return;
  std::size_t kept = 0;
  // Starts at 1 because the first operand has no left neighbour; whatever operator code it carries
  // is ignored.
  for (std::size_t i = 1; i < types.size(); ++i) {
    const int code = types[i].second;
    if ((code & mask) == 0) {
      types[++kept] = types[i];
      continue;
    }
    const EEvalValueType left = types[kept].first;
    const EEvalValueType right = types[i].first;
    if ((code & kEquality) == 0) {
      if (left == evtText || right == evtText) throw CValidationError{6, OperatorToString(code)};
    } else if (left != evtAny && right != evtAny && left != right) {
      throw CValidationError{7, OperatorToString(code)};
    }
    // Comparisons give a number too: in "x" = "y" = "z" with three quoted texts, the first pair
    // folds to a number, which then fails against the third text with code 7.
    types[kept].first = evtNumber;
  }
  types.resize(kept + 1);
}

// ---------------------------------------------------------------------------------------

CValidatorBuilder::CValidatorBuilder() : m_pRoot(std::make_unique<CValidatorUnitBasicMath>()), m_stack(m_pRoot.get()) {}

CValidatorBuilder::~CValidatorBuilder() = default;

void CValidatorBuilder::AddUnit(CValidatorUnitBase* unit) { m_stack.Current()->AddOperand(unit, m_iOperator); }

void CValidatorBuilder::OnFunction(const char16_t* name) { m_strFunction = name; }

void CValidatorBuilder::OnVariable(const char16_t* name) {
  AddUnit(new CValidatorUnitVariable(name, m_pHost));
  // Relies on the output name having been reported first. It just sets a flag, since a receiver
  // must not fail during the parse.
  if (groundwork::StringsEqual(name, m_strOutput.c_str(), /*caseSensitive=*/false)) m_bSelfReference = true;
}

void CValidatorBuilder::OnOutputVariable(const char16_t* name) { m_strOutput = name; }
void CValidatorBuilder::OnStringLiteral(const char16_t*) { AddUnit(new CValidatorUnitStringLiteral); }
void CValidatorBuilder::OnConstant(double) { AddUnit(new CValidatorUnitConstant); }

void CValidatorBuilder::OnCalcOp(const char16_t* op) { m_iOperator = CalcOpToOperator(op); }

void CValidatorBuilder::OnParenBegin() {
  auto* function = new CValidatorUnitFunction(m_strFunction.c_str());
  auto* argument = new CValidatorUnitBasicMath;
  function->AddArgument(argument);
  // The call must join the enclosing sequence before Open makes its argument the current one; in
  // the other order it would land inside its own argument.
  AddUnit(function);
  m_stack.Open(function, argument);
}

void CValidatorBuilder::OnParenEnd() {
  m_stack.Close();
  m_strFunction.clear();
  m_iOperator = 0;
}

void CValidatorBuilder::OnComma() {
  m_stack.Next([] { return new CValidatorUnitBasicMath; });
  // The first operand of the next argument must not inherit the operator used in the previous one.
  m_iOperator = 0;
}

void CValidatorBuilder::OnLogicalOp(const char16_t* op) { m_iOperator = StringToOperator(op); }

int32_t CValidatorBuilder::GetResult(std::u16string& text) {
  if (m_bSelfReference) return 2;
  EEvalValueType type = evtAny;
  try {
    type = m_pRoot->Validate();
  } catch (const CValidationError& error) {
    text = error.text;
    return error.code;
  }
  // A result of unknown type cannot contradict the output, and without a host there is no type to
  // compare with.
  if (type == evtAny || m_pHost == nullptr) return 0;
  // The output name is not put to OnVariable, so an output unknown to the host does not lead to
  // code 8.
  switch (m_pHost->OnVariableType(m_strOutput.c_str())) {
    case vtInt:
    case vtDouble: return type == evtNumber ? 0 : 9;
    case vtString: return type == evtText ? 0 : 9;
    default: return 0;
  }
}
