#include "formula/CalcUnit.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <typeinfo>

#include "formula/builtins/BuiltinDispatch.h"
#include "formula/FormulaErrorContext.h"
#include "formula/FormulaValueImp.h"
#include "formula/ValueIndexer.h"
#include "formula/ValueReaders.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/MathUtil.h"

namespace {

struct OperatorRow {
  int code;
  const char16_t* symbol;
  const char16_t* quoted;  // the symbol between apostrophes: the operation text
};

constexpr OperatorRow kOperators[] = {
    {clvformula::opAdd, u"+", u"'+'"},          {clvformula::opSubtract, u"-", u"'-'"},
    {clvformula::opMultiply, u"*", u"'*'"},     {clvformula::opDivide, u"/", u"'/'"},
    {clvformula::opPower, u"^", u"'^'"},        {clvformula::opEqual, u"=", u"'='"},
    {clvformula::opNotEqual, u"<>", u"'<>'"},   {clvformula::opGreater, u">", u"'>'"},
    {clvformula::opGreaterEqual, u">=", u"'>='"}, {clvformula::opLess, u"<", u"'<'"},
    {clvformula::opLessEqual, u"<=", u"'<='"},  {clvformula::opAnd, u"&", u"'&'"},
    {clvformula::opOr, u"|", u"'|'"},
};

const OperatorRow* FindOperator(int code) {
  for (const OperatorRow& row : kOperators) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

const char16_t* QuotedSymbol(int code) {
  const OperatorRow* row = FindOperator(code);
  return row ? row->quoted : u"''";
}

// Matrices owned by an evaluation in progress, released however it ends.
class CHeldValues {
 public:
  CHeldValues() = default;
  CHeldValues(const CHeldValues&) = delete;
  CHeldValues& operator=(const CHeldValues&) = delete;
  ~CHeldValues() {
    for (IFormulaValues* values : m_values) {
      if (values) values->Release();
    }
  }
  std::vector<IFormulaValues*>& Get() { return m_values; }

 private:
  std::vector<IFormulaValues*> m_values;
};

// "^" follows the rules of the built-in POWER, so that neither can yield a value that is
// not a finite number.
void AppendPower(IFormulaValues* result, double base, double exponent) {
  const char16_t* operation = GetCurrentOperation();
  if ((base < 0 || std::isnan(base)) && !IsInteger(exponent)) {
    result->AddMissing(operation, 1005);
  } else if (!IsDoubleEqual(base, 0.0) && std::log10(std::fabs(base)) * exponent > 300) {
    result->AddMissing(operation, 501);
  } else if (IsDoubleEqual(base, 0.0) && !(exponent > 0)) {
    result->AddMissing(operation, 1006);
  } else {
    const double value = std::pow(base, exponent);
    if (std::isfinite(value)) {
      result->AddDouble(value);
    } else {
      result->AddMissing(operation, 501);
    }
  }
}

void AppendArithmetic(IFormulaValues* result, int iOperand, double a, double b) {
  using namespace clvformula;
  double value = 0.0;
  switch (iOperand) {
    case opAdd:
      if (!CanAdd(a, b)) return result->AddMissing(u"ADDITION", 501);
      value = a + b;
      break;
    case opSubtract: value = a - b; break;
    case opMultiply:
      if (!CanMultiply(a, b)) return result->AddMissing(u"MULTIPLICATION", 501);
      value = a * b;
      break;
    case opDivide:
      if (b == 0.0) return result->AddMissing(u"DIVISION", 500);
      value = a / b;
      break;
    case opPower: return AppendPower(result, a, b);
    case opGreater: value = a > b ? 1 : 0; break;
    case opGreaterEqual: value = a >= b ? 1 : 0; break;
    case opLess: value = a < b ? 1 : 0; break;
    case opLessEqual: value = a <= b ? 1 : 0; break;
    case opAnd: value = (a != 0 && b != 0) ? 1 : 0; break;
    case opOr: value = (a != 0 || b != 0) ? 1 : 0; break;
    default: return result->AddMissing(GetCurrentOperation(), 201);
  }
  // Infinity and NaN are never stored as numbers: they stand for an overflow.
  if (std::isfinite(value)) {
    result->AddDouble(value);
  } else {
    result->AddMissing(GetCurrentOperation(), 501);
  }
}

// The number of a matrix of our own that holds one double; false for anything else, which
// takes the general path.
bool SingleDouble(IFormulaValues* values, double& out) {
  return typeid(*values) == typeid(CFormulaValues) && static_cast<const CFormulaValues*>(values)->GetSingleDouble(out);
}

}  // namespace

// Thirteen short symbols: a scan of the table is quicker than any map.
std::u16string OperatorToString(int code) {
  const OperatorRow* row = FindOperator(code);
  return row ? std::u16string(row->symbol) : std::u16string();
}

int StringToOperator(const char16_t* text) {
  const std::u16string_view symbol(text);
  for (const OperatorRow& row : kOperators) {
    if (symbol == row.symbol) return row.code;
  }
  return clvformula::opNone;
}

int CalcOpToOperator(const char16_t* text) {
  return std::u16string_view(text) == u"**" ? clvformula::opPower : StringToOperator(text);
}

// ---------------------------------------------------------------------------------------

IFormulaValues* CalcUnitConstant::Evaluate() {
  auto* result = new CFormulaValues;
  if (std::isfinite(m_dValue)) {
    result->AddDouble(m_dValue);
  } else {
    result->AddMissing(u"", 501);  // a literal beyond the range of a double, such as 1e400
  }
  return result;
}

IFormulaValues* CalcUnitStringLiteral::Evaluate() {
  auto* result = new CFormulaValues;
  result->AddString(m_strText.c_str());
  return result;
}

IFormulaValues* CalcUnitVariable::Evaluate() {
  auto result = platform::ComPtr<IFormulaValues>::Adopt(new CFormulaValues);
  if (m_pHost == nullptr) {
    result->AddMissing(u"SYSTEM", 217);
    return result.Detach();
  }
  m_pHost->GetVariable(m_strName.c_str(), result.get());
  if (result->GetCount() == 0) result->AddMissing(m_strName.c_str(), 216);
  return result.Detach();
}

CalcUnitFunction::CalcUnitFunction(const char16_t* name) : m_strName(name) { m_vArguments.reserve(25); }

void CalcUnitFunction::AddArgument(CalcUnitBase* argument) { m_vArguments.emplace_back(argument); }

void CalcUnitFunction::RemoveEmptyLastArgument() {
  if (m_vArguments.empty()) return;
  auto* sequence = dynamic_cast<CalcUnitBasicMath*>(m_vArguments.back().get());
  if (sequence && sequence->GetOperandCount() == 0) m_vArguments.pop_back();
}

IFormulaValues* CalcUnitFunction::Evaluate() {
  // A group of one operand sequence yields that sequence's values, or fails without any.
  if (m_strName.empty() && m_vArguments.size() == 1) {
    if (IFormulaValues* only = m_vArguments.front()->Evaluate()) return only;
    throw std::runtime_error("Invalid use of parentheses");
  }

  CHeldValues arguments;
  arguments.Get().reserve(m_vArguments.size());
  for (const auto& unit : m_vArguments) {
    if (IFormulaValues* values = unit->Evaluate()) arguments.Get().push_back(values);
  }

  if (m_strName.empty()) {
    if (arguments.Get().size() != 1) throw std::runtime_error("Invalid use of parentheses");
    IFormulaValues* only = arguments.Get().front();
    arguments.Get().clear();
    return only;
  }

  auto result = platform::ComPtr<CFormulaValues>::Adopt(new CFormulaValues);
  EvaluateBuiltin(m_strName.c_str(), arguments.Get(), result.get(), m_pHost);
  return result.Detach();
}

CalcUnitBasicMath::CalcUnitBasicMath() { m_vValueTable.reserve(20); }

void CalcUnitBasicMath::AddOperand(CalcUnitBase* unit, int iOperand) {
  m_vValueTable.emplace_back(unit, iOperand);
  if (m_vValueTable.size() > 1) m_iOperators |= iOperand;
}

IFormulaValues* CalcUnitBasicMath::Evaluate() {
  if (m_vValueTable.empty()) {
    MASSERT(!m_vValueTable.empty());
    return nullptr;
  }
  if (m_vValueTable.size() == 1) return m_vValueTable.front().first->Evaluate();  // no operator

  // The list owns the matrices, so that an exception from a later operand or a pass
  // releases them all.
  OperandList vpValues;
  vpValues.reserve(m_vValueTable.size());
  for (const auto& [unit, code] : m_vValueTable)
    vpValues.emplace_back(platform::ComPtr<IFormulaValues>::Adopt(unit->Evaluate()), code);

  for (int mask : clvformula::kPrecedenceMasks) {
    if (mask & m_iOperators) ApplyOperators(mask, vpValues);
  }

  MASSERT(vpValues.size() == 1);  // any others go with the list
  return vpValues.front().first.Detach();
}

void CalcUnitBasicMath::ApplyOperators(int mask, OperandList& vpValues) {
  // Folds left to right in one sweep: `kept` is the last pair that stays, and every pair
  // whose operator is in the mask folds into it. Pairs that stay keep their own code.
  if (vpValues.empty()) return;
  std::size_t kept = 0;
  for (std::size_t i = 1; i < vpValues.size(); ++i) {
    if ((vpValues[i].second & mask) == 0) {
      if (++kept != i) vpValues[kept] = std::move(vpValues[i]);
      continue;
    }
    platform::ComPtr<IFormulaValues>& left = vpValues[kept].first;
    platform::ComPtr<IFormulaValues>& right = vpValues[i].first;
    left = platform::ComPtr<IFormulaValues>::Adopt(ApplyOperator(left.get(), right.get(), vpValues[i].second));
    right.Reset();
  }
  vpValues.resize(kept + 1);
}

IFormulaValues* CalcUnitBasicMath::ApplyOperator(IFormulaValues* left, IFormulaValues* right, int iOperand) {
  MASSERT(iOperand != clvformula::opNone);
  auto* result = new CFormulaValues;
  const bool equality = iOperand == clvformula::opEqual || iOperand == clvformula::opNotEqual;
  // Two single doubles, the most common case of all, combine without reading them back
  // through the interface.
  if (double a = 0.0, b = 0.0; SingleDouble(left, a) && SingleDouble(right, b)) {
    SetCurrentOperation(QuotedSymbol(iOperand));
    if (equality) result->AddDouble(IsDoubleEqual(a, b) == (iOperand == clvformula::opEqual) ? 1.0 : 0.0);
    else AppendArithmetic(result, iOperand, a, b);
    return result;
  }
  // Two single values always combine into one: no indexer is needed.
  const auto single = [](IFormulaValues* values) { return values->GetRows() <= 1 && values->GetCols() <= 1; };
  std::optional<CValueIndexer> indexer;
  if (!single(left) || !single(right)) {
    indexer.emplace(std::vector<IFormulaValues*>{left, right});
    if (!indexer->m_bValid) {
      result->AddMissing(u"", 213);
      return result;
    }
  }
  const int count = indexer ? indexer->m_iCount : 1;

  SetCurrentOperation(QuotedSymbol(iOperand));
  std::u16string textA, textB;
  for (int e = 0; e < count; ++e) {
    const int h = indexer ? indexer->GetIndex(0, e) : 0;
    const int k = indexer ? indexer->GetIndex(1, e) : 0;
    double a = 0.0, b = 0.0;
    const bool numberA = GetNumericValueAt(left, h, &a, false);
    const bool numberB = GetNumericValueAt(right, k, &b, false);

    if (equality) {
      bool equal = false;
      if (left->GetType(h) == vtMissing) {
        CopyMissing(left, h, result);
        continue;
      }
      if (right->GetType(k) == vtMissing) {
        CopyMissing(right, k, result);
        continue;
      }
      if (numberA && numberB) {
        equal = IsDoubleEqual(a, b);
      } else if (GetStringValueAt(left, h, textA) && GetStringValueAt(right, k, textB)) {
        equal = textA == textB;
      } else {
        result->AddMissing(u"EQUAL", 502);
        continue;
      }
      result->AddDouble(equal == (iOperand == clvformula::opEqual) ? 1.0 : 0.0);
      continue;
    }

    if (!numberA) {
      AddNotNumeric(left, h, result, 201);
    } else if (!numberB) {
      AddNotNumeric(right, k, result, 201);
    } else {
      AppendArithmetic(result, iOperand, a, b);
    }
  }
  result->SetRows(indexer ? indexer->m_iRows : 1);
  result->SetCols(indexer ? indexer->m_iCols : 1);
  return result;
}
