#include "formula/builtins/BuiltinArithmetic.h"

#include <cfloat>
#include <cmath>

#include "formula/builtins/BuiltinFailure.h"
#include "groundwork/MathUtil.h"

namespace {

constexpr double kEpsilon = DBL_EPSILON;  // 2^-52

bool IsZero(double x) { return IsDoubleEqual(x, 0.0); }

// Sum of the numbers that are not marked missing, in list order; `kept` counts them.
double SumPresent(const NumberList& numbers, std::size_t& kept) {
  double sum = 0.0;
  kept = 0;
  for (double x : numbers) {
    if (IsMissingNumber(x)) continue;
    sum += x;
    ++kept;
  }
  return sum;
}

}  // namespace

double BuiltinSqrt(double x) {
  if (!(x >= 0)) ReportBuiltinFailure(1000, "SQRT");
  return std::sqrt(x);
}

double BuiltinAbs(double x) { return std::fabs(x); }

double BuiltinExp(double x) {
  if (x > 709) ReportBuiltinFailure(1031, "EXP");
  return std::exp(x);
}

double BuiltinLn(double x) {
  if (!(x > 0)) ReportBuiltinFailure(1001, "LN");
  return std::log(x);
}

double BuiltinLogTen(double x) {
  if (!(x > 0)) ReportBuiltinFailure(1002, "LOGTEN");
  return std::log10(x);
}

double BuiltinLog(double value, double base) {
  if (!(value > 0)) ReportBuiltinFailure(1003, "LOG");
  if (!(base > 0) || base == 1) ReportBuiltinFailure(1004, "LOG");
  return BuiltinLn(value) / BuiltinLn(base);
}

double BuiltinPower(double base, double exponent) {
  const bool wholeExponent = IsInteger(exponent);
  if (!(base >= 0) && !wholeExponent) ReportBuiltinFailure(1005, "POWER");
  if (!IsZero(base) && std::log10(std::fabs(base)) * exponent > 300) ReportBuiltinFailure(501, "POWER");
  if (IsZero(base) && !(exponent > 0)) ReportBuiltinFailure(1006, "POWER");
  // A negative base has an integer exponent here; raising it to an exponent a hair off
  // that integer would give NaN.
  if (base < 0) return std::pow(base, WholeNumber(exponent));
  return std::pow(base, exponent);
}

double BuiltinFact(double x) {
  if (!(x >= 0)) ReportBuiltinFailure(1032, "FACT");
  if (!IsInteger(x)) ReportBuiltinFailure(1037, "FACT");
  const double n = WholeNumber(x);
  if (n > 170) ReportBuiltinFailure(501, "FACT");  // 171! exceeds the range of a double
  double product = 1.0;
  for (double factor = 2; factor <= n; ++factor) product *= factor;
  return product;
}

double BuiltinInv(double x) {
  if (IsZero(x)) ReportBuiltinFailure(1033, "INV");
  return 1.0 / x;
}

double BuiltinDiv(double a, double b) {
  if (IsZero(b)) ReportBuiltinFailure(1034, "DIV");
  if (!CanMultiply(a, 1.0 / b)) ReportBuiltinFailure(501, "DIV");
  const double q = (a + a * kEpsilon) / b;
  const double magnitude = std::floor(std::fabs(q) + std::fabs(q) * kEpsilon);
  return q >= 0 ? magnitude : -magnitude;
}

double BuiltinMod(double a, double b) {
  if (IsZero(b)) ReportBuiltinFailure(1035, "MOD");
  // A dividend of 0 leaves 0 however small the divisor: only a dividend that dwarfs the
  // divisor loses the remainder to rounding.
  if (!IsZero(a) && std::log10(std::fabs(a)) - std::log10(std::fabs(b)) >= 15) ReportBuiltinFailure(1036, "MOD");
  return a - BuiltinDiv(a, b) * b;
}

double BuiltinRound(double x, double digits) {
  if (!IsInteger(digits)) ReportBuiltinFailure(1038, "ROUND");
  if (IsZero(x)) return x;
  const double places = WholeNumber(digits);
  const double m = std::log10(std::fabs(x));
  if (-m > places + 1) return 0.0;  // below 10^-(digits + 1)
  // Past the digits that a double holds for this magnitude nothing changes. Here places
  // lies between -m - 1 and 16 - m, well inside an int.
  if (places < 16 - m) return Round(x, -static_cast<int>(places));
  return x;
}

double BuiltinSum(const NumberList& numbers) {
  if (numbers.empty()) ReportBuiltinFailure(1009, "SUM");
  std::size_t kept = 0;
  return SumPresent(numbers, kept);
}

double BuiltinMean(const NumberList& numbers) {
  if (numbers.empty()) ReportBuiltinFailure(1012, "MEAN");
  std::size_t kept = 0;
  const double sum = SumPresent(numbers, kept);
  if (kept == 0) ReportBuiltinFailure(1009, "MEAN");
  return sum / static_cast<double>(kept);
}

void RunLogarithm(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host) {
  if (args.size() == 1) return ApplyUnary(args, result, host, BuiltinLogTen);
  ApplyBinary(args, result, host, BuiltinLog);
}
