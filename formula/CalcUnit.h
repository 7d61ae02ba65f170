#pragma once
// A parsed formula evaluates as a tree of calculation units: constants, texts, variables
// read from the formula host, function calls handed to the built-in dispatcher, and
// operand sequences whose two-operand operators apply in five precedence passes, element
// by element with broadcasting.
//
// A failure inside a formula does not stop the evaluation: it becomes a missing value that
// takes the place of the one element that failed. Only a misused parenthesised group
// raises an exception ("Invalid use of parentheses").

#include <boost/container/small_vector.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formula/FormulaHost.h"
#include "formula/FormulaValues.h"
#include "platform/base/ComPtr.h"

// The two-operand operators, one bit each, so that a precedence pass selects its
// operators with a mask.
namespace clvformula {
enum : int {
  opNone = 0,
  opAdd = 0x1,             // "+"
  opSubtract = 0x2,        // "-"
  opMultiply = 0x4,        // "*"
  opDivide = 0x8,          // "/"
  opPower = 0x10,          // "^" (also written "**", which the builders map themselves)
  opEqual = 0x20,          // "="
  opNotEqual = 0x40,       // "<>"
  opGreater = 0x80,        // ">"
  opGreaterEqual = 0x100,  // ">="
  opLess = 0x200,          // "<"
  opLessEqual = 0x400,     // "<="
  opAnd = 0x800,           // "&"
  opOr = 0x1000,           // "|"
};

// The precedence passes, strongest first; operators of one pass group from the left.
constexpr int kPrecedenceMasks[] = {
    opPower,
    opMultiply | opDivide,
    opAdd | opSubtract,
    opEqual | opNotEqual | opGreater | opGreaterEqual | opLess | opLessEqual,
    opAnd | opOr,
};
}  // namespace clvformula

// The symbol of an operator code; empty for a code that is not an operator.
std::u16string OperatorToString(int code);
// The code of a symbol (exact comparison); clvformula::opNone for anything else, "**"
// included.
int StringToOperator(const char16_t* text);
// The code of an arithmetic operator as the grammar reports it: "**" is the power too.
int CalcOpToOperator(const char16_t* text);

class CalcUnitBase {
 public:
  virtual ~CalcUnitBase() = default;
  // A new matrix with one reference for the caller; null only for an empty sequence.
  virtual IFormulaValues* Evaluate() = 0;
};

class CalcUnitConstant : public CalcUnitBase {
 public:
  explicit CalcUnitConstant(double value) : m_dValue(value) {}
  // One vtDouble; a constant beyond the range of a double is missing (code 501).
  IFormulaValues* Evaluate() override;

  double GetValue() const { return m_dValue; }

 private:
  double m_dValue;
};

class CalcUnitStringLiteral : public CalcUnitBase {
 public:
  explicit CalcUnitStringLiteral(const char16_t* text) : m_strText(text) {}
  IFormulaValues* Evaluate() override;

 private:
  std::u16string m_strText;
};

class CalcUnitVariable : public CalcUnitBase {
 public:
  explicit CalcUnitVariable(std::u16string name) : m_strName(std::move(name)) {}
  void SetFormulaHost(IFormulaHost* host) { m_pHost = host; }
  // The host's values; "SYSTEM" (217) without a host, the name (216) when it gives none.
  IFormulaValues* Evaluate() override;

  const std::u16string& GetName() const { return m_strName; }
  IFormulaHost* GetFormulaHost() const { return m_pHost; }

 private:
  std::u16string m_strName;
  IFormulaHost* m_pHost = nullptr;
};

class CalcUnitFunction : public CalcUnitBase {
 public:
  explicit CalcUnitFunction(const char16_t* name);
  void SetFormulaHost(IFormulaHost* host) { m_pHost = host; }
  // Takes ownership.
  void AddArgument(CalcUnitBase* argument);
  // Drops a last argument that is an empty sequence, so that "f()" has no argument.
  void RemoveEmptyLastArgument();
  // A named call runs the built-in dispatcher; a group (empty name) yields its one
  // argument and throws "Invalid use of parentheses" otherwise.
  IFormulaValues* Evaluate() override;

  const std::u16string& GetName() const { return m_strName; }
  std::size_t GetArgumentCount() const { return m_vArguments.size(); }
  CalcUnitBase* GetArgument(std::size_t index) const { return m_vArguments[index].get(); }

 private:
  std::u16string m_strName;
  std::vector<std::unique_ptr<CalcUnitBase>> m_vArguments;
  IFormulaHost* m_pHost = nullptr;
};

class CalcUnitBasicMath : public CalcUnitBase {
 public:
  CalcUnitBasicMath();
  // Takes ownership of `unit`; `iOperand` is the operator written in front of it (the
  // code paired with the first operand is never read).
  void AddOperand(CalcUnitBase* unit, int iOperand);
  int GetOperandCount() const { return static_cast<int>(m_vValueTable.size()); }
  // Operand `index` and the operator written in front of it.
  CalcUnitBase* GetOperand(int index) const { return m_vValueTable[static_cast<std::size_t>(index)].first.get(); }
  int GetOperator(int index) const { return m_vValueTable[static_cast<std::size_t>(index)].second; }
  // Every operator written between the operands, one bit each.
  int GetOperators() const { return m_iOperators; }
  IFormulaValues* Evaluate() override;

  // The operands' matrices, each with the operator written in front of it.
  // Most sequences are short: their list lives on the stack.
  using OperandList = boost::container::small_vector<std::pair<platform::ComPtr<IFormulaValues>, int>, 8>;
  // One precedence pass: folds every operator of `mask`, from the left, in place.
  static void ApplyOperators(int mask, OperandList& vpValues);
  // `left` `iOperand` `right`, element by element with broadcasting; a new matrix. The
  // inputs stay with the caller.
  static IFormulaValues* ApplyOperator(IFormulaValues* left, IFormulaValues* right, int iOperand);

  // The missing value that an operator on two numbers gives instead of a number.
  struct NumberFailure {
    const char16_t* message;  // a literal or the current operation text
    int code;
  };
  // `a` `iOperand` `b` exactly as ApplyOperator combines two single doubles, the current
  // operation text included: true with `value`, false with `failure`. `value` may be an
  // operand.
  static bool ApplyToNumbers(int iOperand, double a, double b, double& value, NumberFailure& failure);
  // The precedence passes over `count` plain numbers, each with the operator in front of
  // it, in place: true with the result in values[0]; false as soon as an operator gives
  // no number (only the current operation text is left changed).
  static bool FoldNumbers(double* values, int* codes, std::size_t count, int operators);

 private:
  std::vector<std::pair<std::unique_ptr<CalcUnitBase>, int>> m_vValueTable;
  // Every operator written between the operands, so that a pass with none is skipped.
  int m_iOperators = 0;
};
