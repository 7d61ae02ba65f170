#include "formula/CalcUnit.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "formula/FormulaErrorContext.h"
#include "formula/FormulaValueImp.h"
#include "formula/ValueIndexer.h"
#include "formula/ValueReaders.h"
#include "formula/builtins/BuiltinDispatch.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/MathUtil.h"

namespace {

struct OperatorRow {
  int code;
  const char16_t* symbol;
  const char16_t* quoted;  // the symbol between apostrophes: the operation text
};

constexpr OperatorRow kOperators[] = {
    // clang-format off
    {clvformula::opAdd, u"+", u"'+'"},          {clvformula::opSubtract, u"-", u"'-'"},
    {clvformula::opMultiply, u"*", u"'*'"},     {clvformula::opDivide, u"/", u"'/'"},
    {clvformula::opPower, u"^", u"'^'"},        {clvformula::opEqual, u"=", u"'='"},
    {clvformula::opNotEqual, u"<>", u"'<>'"},   {clvformula::opGreater, u">", u"'>'"},
    {clvformula::opGreaterEqual, u">=", u"'>='"}, {clvformula::opLess, u"<", u"'<'"},
    {clvformula::opLessEqual, u"<=", u"'<='"},  {clvformula::opAnd, u"&", u"'&'"},
    // clang-format on
    {clvformula::opOr, u"|", u"'|'"},
};

const OperatorRow* FindOperator(int code) {
  for (const OperatorRow& row : kOperators) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// Row i is the operator of bit i, so that a code finds its row without a search.
constexpr bool RowsInBitOrder() {
  for (std::size_t i = 0; i < std::size(kOperators); ++i) {
    if (kOperators[i].code != 1 << i) return false;
  }
  return true;
}
static_assert(RowsInBitOrder());

constexpr std::size_t kNoRow = std::size(kOperators);

// The row of an operator code: the position of its bit; kNoRow for anything else.
constexpr std::size_t RowOf(int code) {
  const auto bits = static_cast<unsigned>(code);
  if (bits == 0 || (bits & (bits - 1)) != 0 || bits > static_cast<unsigned>(clvformula::opOr)) return kNoRow;
  return static_cast<std::size_t>(std::countr_zero(bits));
}

const char16_t* QuotedSymbol(int code) {
  const std::size_t row = RowOf(code);
  return row == kNoRow ? u"''" : kOperators[row].quoted;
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

using NumberFailure = CalcUnitBasicMath::NumberFailure;

bool Fail(NumberFailure& failure, const char16_t* message, int code) {
  failure = {message, code};
  return false;
}

// "^" follows the rules of the built-in POWER, so that neither can yield a value that is
// not a finite number.
bool Power(double base, double exponent, double& value, NumberFailure& failure) {
  const char16_t* operation = GetCurrentOperation();
  if ((base < 0 || std::isnan(base)) && !IsInteger(exponent)) return Fail(failure, operation, 1005);
  if (!IsDoubleEqual(base, 0.0) && std::log10(std::fabs(base)) * exponent > 300) return Fail(failure, operation, 501);
  if (IsDoubleEqual(base, 0.0) && !(exponent > 0)) return Fail(failure, operation, 1006);
  value = std::pow(base, exponent);
  return std::isfinite(value) || Fail(failure, operation, 501);
}

// Every operator but the two equalities, on two numbers, once the current operation text
// is set: true with the number, or false with the missing value that takes its place.
// Inlined: it is the heart of every evaluation.
[[gnu::always_inline]] inline bool Arithmetic(int iOperand, double a, double b, double& value, NumberFailure& failure) {
  using namespace clvformula;
  switch (RowOf(iOperand)) {
    case RowOf(opAdd):
      if (!CanAdd(a, b)) return Fail(failure, u"ADDITION", 501);
      value = a + b;
      break;
    case RowOf(opSubtract): value = a - b; break;
    case RowOf(opMultiply):
      if (!CanMultiply(a, b)) return Fail(failure, u"MULTIPLICATION", 501);
      value = a * b;
      break;
    case RowOf(opDivide):
      if (b == 0.0) return Fail(failure, u"DIVISION", 500);
      value = a / b;
      break;
    case RowOf(opPower): return Power(a, b, value, failure);
    case RowOf(opGreater): value = a > b ? 1 : 0; break;
    case RowOf(opGreaterEqual): value = a >= b ? 1 : 0; break;
    case RowOf(opLess): value = a < b ? 1 : 0; break;
    case RowOf(opLessEqual): value = a <= b ? 1 : 0; break;
    case RowOf(opAnd): value = (a != 0 && b != 0) ? 1 : 0; break;
    case RowOf(opOr): value = (a != 0 || b != 0) ? 1 : 0; break;
    default: return Fail(failure, GetCurrentOperation(), 201);
  }
  // Infinity and NaN are never stored as numbers: they stand for an overflow.
  return std::isfinite(value) || Fail(failure, GetCurrentOperation(), 501);
}

// CalcUnitBasicMath::ApplyToNumbers, inlined into the fold of plain numbers, which runs it
// for every operator of a scalar formula.
[[gnu::always_inline]] inline bool NumbersCombined(int iOperand, double a, double b, double& value,
                                                   NumberFailure& failure) {
  SetCurrentOperationLiteral(QuotedSymbol(iOperand));
  if (iOperand == clvformula::opEqual || iOperand == clvformula::opNotEqual) {
    value = IsDoubleEqual(a, b) == (iOperand == clvformula::opEqual) ? 1.0 : 0.0;
    return true;
  }
  return Arithmetic(iOperand, a, b, value, failure);
}

void AppendArithmetic(IFormulaValues* result, int iOperand, double a, double b) {
  double value = 0.0;
  NumberFailure failure{};
  if (Arithmetic(iOperand, a, b, value, failure))
    result->AddDouble(value);
  else
    result->AddMissing(failure.message, failure.code);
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

bool CalcUnitBasicMath::ApplyToNumbers(int iOperand, double a, double b, double& value, NumberFailure& failure) {
  return NumbersCombined(iOperand, a, b, value, failure);
}

bool CalcUnitBasicMath::FoldNumbers(double* values, int* codes, std::size_t count, int operators) {
  // Unrolled, each pass knows its mask, and a pass without its operators is one test.
#pragma GCC unroll 5
  for (int mask : clvformula::kPrecedenceMasks) {
    if ((mask & operators) == 0) continue;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < count; ++i) {
      if ((codes[i] & mask) == 0) {
        ++kept;
        values[kept] = values[i];
        codes[kept] = codes[i];
        continue;
      }
      NumberFailure failure{};
      if (!NumbersCombined(codes[i], values[kept], values[i], values[kept], failure)) return false;
    }
    count = kept + 1;
  }
  return true;
}

IFormulaValues* CalcUnitBasicMath::ApplyOperator(IFormulaValues* left, IFormulaValues* right, int iOperand) {
  MASSERT(iOperand != clvformula::opNone);
  auto* result = new CFormulaValues;
  const bool equality = iOperand == clvformula::opEqual || iOperand == clvformula::opNotEqual;
  // Two single doubles, the most common case of all, combine without reading them back
  // through the interface.
  if (double a = 0.0, b = 0.0; GetSingleDoubleOf(left, a) && GetSingleDoubleOf(right, b)) {
    double value = 0.0;
    NumberFailure failure{};
    if (ApplyToNumbers(iOperand, a, b, value, failure))
      result->AddDouble(value);
    else
      result->AddMissing(failure.message, failure.code);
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

  SetCurrentOperationLiteral(QuotedSymbol(iOperand));
  std::u16string textA, textB;
  for (int e = 0; e < count; ++e) {
    const int h = indexer ? indexer->GetIndex(0, e) : 0;
    const int k = indexer ? indexer->GetIndex(1, e) : 0;
    double a = 0.0, b = 0.0;
    const bool numberA = GetNumericValueAt(left, h, &a, /*bMissingAsNumber=*/false);
    const bool numberB = GetNumericValueAt(right, k, &b, /*bMissingAsNumber=*/false);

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
