#pragma once
// A built tree laid out flat as a list of steps, in the order in which the units evaluate,
// so that it evaluates without a matrix per operand. A number (a constant, a variable that
// the host gives as one double, the result of an operator on two numbers) travels as a
// plain double; everything else (texts, matrices, missing values, calls of built-ins) is
// the matrix its unit makes, and an operator on it goes through
// CalcUnitBasicMath::ApplyOperator. The host and the built-ins are asked exactly what the
// units would ask, in the same order, and every result is the units' result.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formula/CalcUnit.h"
#include "formula/FormulaValueImp.h"
#include "platform/base/ComPtr.h"

class CalcProgram {
 public:
  // Lays out the tree under `root`, which stays with its owner and must not change while
  // the program is in use.
  explicit CalcProgram(CalcUnitBasicMath* root);
  CalcProgram(const CalcProgram&) = delete;
  CalcProgram& operator=(const CalcProgram&) = delete;
  ~CalcProgram();

  // What root->Evaluate() gives: a new matrix for the caller, null for an empty root.
  // Exceptions pass as they do from the units.
  IFormulaValues* Evaluate();

 private:
  enum class StepKind : std::uint8_t {
    Number,    // a constant that is a finite double
    Variable,  // asks the host, through the variable's slot in m_variables
    Unit,      // the unit's own evaluation: always a matrix
    Fold,      // the precedence passes over the last `count` operands
  };
  struct Step {
    StepKind kind;
    int code = clvformula::opNone;  // the operator in front of the operand this step completes
    int count = 0;                  // Fold: operands; Variable: index into m_variables
    int operators = 0;              // Fold: every operator between the operands
    double number = 0.0;
    CalcUnitBase* unit = nullptr;
  };

  // A variable with the matrix that its host fills, reused from call to call while the
  // host leaves it a single double that nobody else holds.
  struct VariableSlot {
    CalcUnitVariable* unit;
    platform::ComPtr<CFormulaValues> matrix;
  };

  // The operands of an evaluation, side by side: operand i is numbers[i] when matrices[i]
  // is null, else the matrix, which the stack owns.
  struct Stack {
    double* numbers;
    int* codes;
    IFormulaValues** matrices;
    std::size_t size = 0;
  };

  void Lay(CalcUnitBase* unit);
  void LaySequence(CalcUnitBasicMath* sequence);
  void Push(const Step& step);
  IFormulaValues* Run(Stack& stack);
  bool ReadVariable(VariableSlot& slot, double& number, IFormulaValues*& matrix);
  static void Fold(Stack& stack, std::size_t count, int operators);
  static bool FoldNumbers(Stack& stack, std::size_t first, int operators);
  static void Combine(Stack& stack, std::size_t left, std::size_t right, int iOperand);

  CalcUnitBasicMath* m_pRoot;
  std::vector<Step> m_steps;
  std::vector<VariableSlot> m_variables;
  // The units evaluate the tree themselves: its root is empty, or a sequence somewhere is
  // of a kind this layout does not hold.
  bool m_bByUnits = false;
  // The stack, as deep as the steps need it.
  std::size_t m_nDepth = 0;
  std::size_t m_nMostDepth = 0;
  std::vector<double> m_numbers;
  std::vector<int> m_codes;
  std::vector<IFormulaValues*> m_matrices;
  bool m_bBusy = false;  // an evaluation is under way
};
