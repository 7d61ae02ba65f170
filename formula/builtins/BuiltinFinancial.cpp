#include "formula/builtins/BuiltinFinancial.h"

#include <cmath>

#include "formula/builtins/BuiltinFailure.h"
#include "groundwork/MathUtil.h"

namespace {

bool IsZero(double x) { return IsDoubleEqual(x, 0.0); }

// The decimal exponent of (1 + rate)^periods.
double GrowthExponent(double rate, double periods) { return periods * std::log10(std::fabs(1 + rate)); }

// The size test of the results that grow with the number of periods: the decimal exponent
// of (1 + rate)^periods times the amount must not exceed 300.
void CheckGrowth(double rate, double periods, double amount, const char* name) {
  const double a = IsZero(amount) ? 1 : std::log10(std::fabs(amount));
  if (GrowthExponent(rate, periods) + a > 300) ReportBuiltinFailure(501, name);
}

void CheckFactorRate(double rate, const char* name) {
  if (!(rate >= 0)) ReportBuiltinFailure(1300, name);
}

void CheckPeriodsNotNegative(double periods, int code, const char* name) {
  if (!(periods >= 0)) ReportBuiltinFailure(code, name);
}

void CheckPeriodsPositive(double periods, const char* name) {
  if (!(periods > 0)) ReportBuiltinFailure(1302, name);
}

// The factor of the payment timing: 1 + rate for payments at the start of their period.
double Timing(double rate, double type, const char* name) {
  if (IsZero(type)) return 1;
  if (IsDoubleEqual(type, 1)) return 1 + rate;
  ReportBuiltinFailure(1304, name);
}

// The discount (1 + rate)^-periods. The factors that shrink with the number of periods are
// written with it, so that a long horizon drives it toward 0 instead of overflowing its
// reciprocal: they never need the size test.
double Discount(double rate, double periods) { return std::pow(1 + rate, -periods); }

}  // namespace

double BuiltinPA(double i, double n, double A) {
  CheckFactorRate(i, "PA");
  CheckPeriodsNotNegative(n, 1301, "PA");
  if (IsZero(i)) return -n * A;
  return -A * (1 - Discount(i, n)) / i;
}

double BuiltinFA(double i, double n, double A) {
  CheckFactorRate(i, "FA");
  CheckPeriodsNotNegative(n, 1301, "FA");
  CheckGrowth(i, n, A, "FA");
  if (IsZero(i)) return -n * A;
  return -A * (std::pow(1 + i, n) - 1) / i;
}

double BuiltinAP(double i, double n, double P) {
  CheckFactorRate(i, "AP");
  CheckPeriodsPositive(n, "AP");
  if (IsZero(i)) return -P / n;
  return -P * i / (1 - Discount(i, n));
}

double BuiltinAF(double i, double n, double F) {
  CheckFactorRate(i, "AF");
  CheckPeriodsPositive(n, "AF");
  if (IsZero(i)) return -F / n;
  // F / (((1 + i)^n - 1) / i), divided through by (1 + i)^n.
  const double v = Discount(i, n);
  return -F * i * v / (1 - v);
}

double BuiltinFP(double i, double n, double P) {
  CheckFactorRate(i, "FP");
  CheckPeriodsNotNegative(n, 1303, "FP");
  CheckGrowth(i, n, P, "FP");
  return -std::pow(1 + i, n) * P;
}

double BuiltinPF(double i, double n, double F) {
  CheckFactorRate(i, "PF");
  CheckPeriodsNotNegative(n, 1303, "PF");
  return -F * Discount(i, n);
}

double BuiltinPMT(double r, double n, double pv, double fv, double t) {
  const double timing = Timing(r, t, "PMT");
  if (IsZero(n)) ReportBuiltinFailure(500, "PMT");
  if (IsZero(r)) return -(fv + pv) / n;
  // -(fv + g pv) r / (timing (g - 1)) with g = (1 + r)^n; where g exceeds 1 the same is
  // written with v = 1 / g, so that neither form meets an overflowing power.
  if (GrowthExponent(r, n) > 0) {
    const double v = Discount(r, n);
    return -(fv * v + pv) * r / (timing * (1 - v));
  }
  const double g = std::pow(1 + r, n);
  return -(fv + g * pv) * r / (timing * (g - 1));
}

double BuiltinFV(double r, double n, double p, double pv, double t) {
  const double timing = Timing(r, t, "FV");
  if (IsZero(r)) return -(pv + n * p);
  if (GrowthExponent(r, n) > 300) ReportBuiltinFailure(501, "FV");
  const double g = std::pow(1 + r, n);
  return -g * pv - p * timing * (g - 1) / r;
}

double BuiltinPV(double r, double n, double p, double fv, double t) {
  const double timing = Timing(r, t, "PV");
  if (IsZero(r)) return -(fv + n * p);
  // -(fv + p m) / g, written with v = 1 / g.
  const double v = Discount(r, n);
  return -fv * v - p * timing * (1 - v) / r;
}
