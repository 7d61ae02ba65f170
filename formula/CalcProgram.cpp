#include "formula/CalcProgram.h"

#include <algorithm>
#include <cmath>

CalcProgram::CalcProgram(CalcUnitBasicMath* root) : m_pRoot(root) {
  if (root->GetOperandCount() == 0) {
    m_bByUnits = true;  // the units report it and give nothing
    return;
  }
  LaySequence(root);
  m_numbers.resize(m_nMostDepth);
  m_codes.resize(m_nMostDepth);
  m_matrices.assign(m_nMostDepth, nullptr);
}

CalcProgram::~CalcProgram() = default;

void CalcProgram::Push(const Step& step) {
  m_steps.push_back(step);
  if (step.kind == StepKind::Fold) {
    m_nDepth -= static_cast<std::size_t>(step.count - 1);
  } else {
    m_nMostDepth = std::max(m_nMostDepth, ++m_nDepth);
  }
}

void CalcProgram::Lay(CalcUnitBase* unit) {
  if (auto* constant = dynamic_cast<CalcUnitConstant*>(unit); constant && std::isfinite(constant->GetValue())) {
    Step step{StepKind::Number};
    step.number = constant->GetValue();
    return Push(step);
  }
  if (auto* variable = dynamic_cast<CalcUnitVariable*>(unit)) {
    Step step{StepKind::Variable};
    step.count = static_cast<int>(m_variables.size());
    m_variables.push_back(VariableSlot{variable, {}});
    return Push(step);
  }
  // A group of one sequence with operands yields that sequence's value: its steps stand
  // in its place. Every other call, and a group that fails, evaluates as its unit.
  if (auto* call = dynamic_cast<CalcUnitFunction*>(unit);
      call && call->GetName().empty() && call->GetArgumentCount() == 1) {
    auto* inner = dynamic_cast<CalcUnitBasicMath*>(call->GetArgument(0));
    if (inner && inner->GetOperandCount() > 0) return LaySequence(inner);
  }
  // Sequences stand only at the root and as arguments of calls; one anywhere else could
  // give nothing, which no step holds.
  if (dynamic_cast<CalcUnitBasicMath*>(unit)) m_bByUnits = true;
  Step step{StepKind::Unit};
  step.unit = unit;
  Push(step);
}

void CalcProgram::LaySequence(CalcUnitBasicMath* sequence) {
  const int count = sequence->GetOperandCount();
  for (int i = 0; i < count; ++i) {
    Lay(sequence->GetOperand(i));
    m_steps.back().code = sequence->GetOperator(i);
  }
  if (count == 1) return;
  Step fold{StepKind::Fold};
  fold.count = count;
  fold.operators = sequence->GetOperators();
  Push(fold);
}

IFormulaValues* CalcProgram::Evaluate() {
  // The stack and the variables' matrices serve one evaluation at a time: a host that
  // breaks its contract and evaluates this tree again gets the units' evaluation.
  if (m_bByUnits || m_bBusy) return m_pRoot->Evaluate();
  struct Guard {
    bool& busy;
    Stack& stack;
    Guard(bool& flag, Stack& operands) : busy(flag), stack(operands) { busy = true; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() {
      // Matrices left by an exception; a finished run leaves none.
      for (std::size_t i = 0; i < stack.size; ++i) {
        if (IFormulaValues* matrix = std::exchange(stack.matrices[i], nullptr)) matrix->Release();
      }
      busy = false;
    }
  };
  Stack stack{m_numbers.data(), m_codes.data(), m_matrices.data()};
  const Guard guard(m_bBusy, stack);
  return Run(stack);
}

IFormulaValues* CalcProgram::Run(Stack& stack) {
  for (const Step& step : m_steps) {
    switch (step.kind) {
      case StepKind::Number: stack.numbers[stack.size++] = step.number; break;
      case StepKind::Variable: {
        double number = 0.0;
        IFormulaValues* matrix = nullptr;
        ReadVariable(m_variables[static_cast<std::size_t>(step.count)], number, matrix);
        stack.numbers[stack.size] = number;
        stack.matrices[stack.size++] = matrix;
        break;
      }
      case StepKind::Unit: {
        IFormulaValues* matrix = step.unit->Evaluate();  // never null: see Lay
        stack.matrices[stack.size++] = matrix;
        break;
      }
      case StepKind::Fold: Fold(stack, static_cast<std::size_t>(step.count), step.operators); break;
    }
    stack.codes[stack.size - 1] = step.code;
  }
  // The steps leave exactly one operand.
  if (IFormulaValues* matrix = stack.matrices[0]) {
    stack.matrices[0] = nullptr;
    stack.size = 0;
    return matrix;
  }
  stack.size = 0;
  auto* matrix = new CFormulaValues;
  matrix->AddDouble(stack.numbers[0]);
  return matrix;
}

bool CalcProgram::ReadVariable(VariableSlot& slot, double& number, IFormulaValues*& matrix) {
  IFormulaHost* host = slot.unit->GetFormulaHost();
  if (host == nullptr) {
    matrix = slot.unit->Evaluate();
    return false;
  }
  // The host receives an empty 1 x 1 matrix, as the unit would give it.
  if (slot.matrix)
    slot.matrix->Clear();
  else
    slot.matrix = platform::ComPtr<CFormulaValues>::Adopt(new CFormulaValues);
  const std::u16string& name = slot.unit->GetName();
  host->GetVariable(name.c_str(), slot.matrix.get());
  if (!slot.matrix->IsShared() && slot.matrix->GetSingleDouble(number)) return true;
  if (slot.matrix->GetCount() == 0) slot.matrix->AddMissing(name.c_str(), 216);
  matrix = slot.matrix.Detach();  // the operand keeps it; the next call takes a new one
  return false;
}

// The precedence passes when every operand is a number and every operator gives one: a
// fold over plain doubles. False, with the stack untouched, for anything else; all that
// is left changed then is the current operation text, which the full fold sets again in
// the same order.
bool CalcProgram::FoldNumbers(Stack& stack, std::size_t first, int operators) {
  constexpr std::size_t kMost = 16;
  const std::size_t count = stack.size - first;
  if (count > kMost) return false;
  double values[kMost];
  int codes[kMost];
  for (std::size_t i = 0; i < count; ++i) {
    if (stack.matrices[first + i]) return false;
    values[i] = stack.numbers[first + i];
    codes[i] = stack.codes[first + i];
  }
  if (!CalcUnitBasicMath::FoldNumbers(values, codes, count, operators)) return false;
  stack.numbers[first] = values[0];
  stack.size = first + 1;
  return true;
}

// The precedence passes of CalcUnitBasicMath over the last `count` operands, which leave
// one in their place.
void CalcProgram::Fold(Stack& stack, std::size_t count, int operators) {
  const std::size_t first = stack.size - count;
  if (FoldNumbers(stack, first, operators)) return;
  for (int mask : clvformula::kPrecedenceMasks) {
    if ((mask & operators) == 0) continue;
    std::size_t kept = first;
    for (std::size_t i = first + 1; i < stack.size; ++i) {
      if ((stack.codes[i] & mask) == 0) {
        if (++kept != i) {
          stack.numbers[kept] = stack.numbers[i];
          stack.codes[kept] = stack.codes[i];
          stack.matrices[kept] = std::exchange(stack.matrices[i], nullptr);
        }
        continue;
      }
      Combine(stack, kept, i, stack.codes[i]);
    }
    stack.size = kept + 1;
  }
}

namespace {
// The operand as a number: a plain one, or a matrix of ours holding a single double.
bool NumberOf(double number, IFormulaValues* matrix, double& out) {
  if (matrix == nullptr) {
    out = number;
    return true;
  }
  return GetSingleDoubleOf(matrix, out);
}

void Release(IFormulaValues*& matrix) {
  if (IFormulaValues* held = std::exchange(matrix, nullptr)) held->Release();
}
}  // namespace

// Operand `right` folds into operand `left`; `right` is left empty.
void CalcProgram::Combine(Stack& stack, std::size_t left, std::size_t right, int iOperand) {
  IFormulaValues*& leftMatrix = stack.matrices[left];
  IFormulaValues*& rightMatrix = stack.matrices[right];
  double a = 0.0, b = 0.0;
  if (NumberOf(stack.numbers[left], leftMatrix, a) && NumberOf(stack.numbers[right], rightMatrix, b)) {
    CalcUnitBasicMath::NumberFailure failure{};
    const bool number = CalcUnitBasicMath::ApplyToNumbers(iOperand, a, b, stack.numbers[left], failure);
    Release(rightMatrix);
    Release(leftMatrix);
    if (!number) {
      auto failed = platform::ComPtr<IFormulaValues>::Adopt(new CFormulaValues);
      failed->AddMissing(failure.message, failure.code);
      leftMatrix = failed.Detach();
    }
    return;
  }
  // Anything else combines as matrices; a number becomes the matrix its unit would make.
  for (const std::size_t side : {left, right}) {
    if (stack.matrices[side]) continue;
    auto made = platform::ComPtr<IFormulaValues>::Adopt(new CFormulaValues);
    made->AddDouble(stack.numbers[side]);
    stack.matrices[side] = made.Detach();
  }
  IFormulaValues* result = CalcUnitBasicMath::ApplyOperator(leftMatrix, rightMatrix, iOperand);
  Release(rightMatrix);
  Release(leftMatrix);
  leftMatrix = result;
}
