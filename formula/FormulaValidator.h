#pragma once
// Type checking of a formula without evaluating it. While the grammar parses, the builder
// makes a tree of validator nodes of the same shape as the calculation tree; after a whole
// parse it types the tree bottom-up: operators against their operands' types, calls
// against the built-in signatures, variables against the validator host, and the whole
// formula against the type the host gives its output variable.
//
// Codes: 0 valid; 1 a bracket group without exactly one operand; 2 the formula reads its
// own output; 3 unknown function; 4 wrong number of arguments; 5 an argument of a wrong
// type; 6 an operator other than "=" and "<>" with a text operand; 7 "=" or "<>" between a
// number and a text; 8 a variable the host does not know; 9 the result does not match the
// output's type. The first error in typing order wins.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formula/FormulaHost.h"
#include "formula/FormulaSemAct.h"
#include "formula/FuncSignature.h"
#include "formula/SequenceStack.h"

struct CValidationError {
  int32_t code;
  std::u16string text;  // the function, operator or variable at fault, or empty
};

class CValidatorUnitBase {
 public:
  virtual ~CValidatorUnitBase() = default;
  // The node's type, or throws CValidationError.
  virtual EEvalValueType Validate() = 0;
};

class CValidatorUnitConstant : public CValidatorUnitBase {
 public:
  EEvalValueType Validate() override { return evtNumber; }
};

class CValidatorUnitStringLiteral : public CValidatorUnitBase {
 public:
  EEvalValueType Validate() override { return evtText; }
};

class CValidatorUnitVariable : public CValidatorUnitBase {
 public:
  CValidatorUnitVariable(const char16_t* name, IFormulaValidatorHost* host) : m_strName(name), m_pHost(host) {}
  // evtAny without a host; code 8 when the host does not know the name.
  EEvalValueType Validate() override;

 private:
  std::u16string m_strName;
  IFormulaValidatorHost* m_pHost;
};

class CValidatorUnitFunction : public CValidatorUnitBase {
 public:
  explicit CValidatorUnitFunction(const char16_t* name) : m_strName(name) {}
  void AddArgument(CValidatorUnitBase* argument) { m_vArguments.emplace_back(argument); }
  void RemoveEmptyLastArgument();
  // A group yields its one argument's type (code 1 otherwise); a call types its
  // arguments, then checks the signature (codes 3, 4, 5 with the name as written).
  EEvalValueType Validate() override;

 private:
  std::u16string m_strName;
  std::vector<std::unique_ptr<CValidatorUnitBase>> m_vArguments;
};

class CValidatorUnitBasicMath : public CValidatorUnitBase {
 public:
  void AddOperand(CValidatorUnitBase* unit, int32_t code) { m_vVdUnitTable.emplace_back(unit, code); }
  int GetOperandCount() const { return static_cast<int>(m_vVdUnitTable.size()); }
  // Types every operand, then checks the operators in the five precedence passes.
  EEvalValueType Validate() override;

  static void ApplyOperators(int mask, std::vector<std::pair<EEvalValueType, int32_t>>& types);

 private:
  std::vector<std::pair<std::unique_ptr<CValidatorUnitBase>, int32_t>> m_vVdUnitTable;
};

class CValidatorBuilder : public IFormulaSemAct {
 public:
  CValidatorBuilder();
  CValidatorBuilder(const CValidatorBuilder&) = delete;
  CValidatorBuilder& operator=(const CValidatorBuilder&) = delete;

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
  virtual ~CValidatorBuilder();

  // Before the parse: each variable node copies the host when it is made.
  void SetHost(IFormulaValidatorHost* host) { m_pHost = host; }

  // The validation code after a whole parse; `text` is written only for the errors raised
  // inside the tree (codes 1 and 3 to 8).
  int32_t GetResult(std::u16string& text);

 private:
  void AddUnit(CValidatorUnitBase* unit);

  std::unique_ptr<CValidatorUnitBasicMath> m_pRoot;  // owns the whole tree
  CSequenceStack<CValidatorUnitBasicMath, CValidatorUnitFunction> m_stack;
  int32_t m_iOperator = 0;
  bool m_bSelfReference = false;
  std::u16string m_strFunction;
  std::u16string m_strOutput;
  IFormulaValidatorHost* m_pHost = nullptr;
};
