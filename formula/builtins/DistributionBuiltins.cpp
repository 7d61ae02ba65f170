// The probability built-ins over the distribution library.

#include "formula/builtins/DistributionBuiltins.h"

#include <cmath>

#include "formula/FormulaErrorContext.h"
#include "formula/FormulaValues.h"
#include "formula/stats/Distributions.h"
#include "groundwork/MathUtil.h"

namespace {

[[noreturn]] void Fail(const char* builtin, int32_t code) { throw CDistBuiltinError(builtin, code); }

// The standard normal quantile for 0 < p <= 1/2: the inverse normal function, and below
// its range the root finder on [-36, 0].
double LowerNormalQuantile(double p) {
  double z;
  inv_normal_df(p, &z);
  if (!DistStatusFailed()) return z;
  // The root search needs f to change sign over [-36, 0]: negative at -36 requires p above
  // NormSDist(-36), positive at 0 requires p below 0.5. p = 1e-13, under the library's 1e-12
  // limit, passes both tests.
  if (p <= NormSDist(-36.0) || p >= 0.5) Fail("NORMSINV", kDistProbabilityInvalid);
  CStandardNormalCdf f;
  f.m_dTarget = p;
  f.m_dFAbsTolerance = 0.0;
  try {
    return RootFinder(-36.0, 0.0, f);
  } catch (const CDistBuiltinError&) {
    // Caught first because it derives from std::runtime_error: the next handler would replace a
    // NORMDIST failure raised inside f with a NORMSINV one.
    throw;
  } catch (const std::runtime_error&) {
    Fail("NORMSINV", kDistProbabilityInvalid);
  }
}

// The density of the standard gamma distribution at z > 0 where gamma_df does not give
// it: at and below DIST_TINY from its logarithm, 0 above the upper limit.
double GammaDensityOutsideRange(double z, double alpha) {
  if (z > TAMIS_MAXDF) return 0.0;
  double L;
  lnpgamma(alpha, z, &L);
  // For alpha = 2 and z = 1e-300 the logarithm is about -691, below PREC_MIN_E_EXP, so the density
  // becomes 0. Above PREC_MAX_E_EXP exp would overflow, so that fails instead.
  if (std::isnan(L) || L > PREC_MAX_E_EXP) Fail("GAMMADIST", kDistGammaFailed);
  return L < PREC_MIN_E_EXP ? 0.0 : std::exp(L);
}

// Runs a built-in as an element function of the argument adapters: a failure stores its
// code as the function error code before it goes on to the adapter.
template <class Compute>
double AsElement(Compute compute) {
  try {
    return compute();
  } catch (const CDistBuiltinError& e) {
    // Other exception types pass through without a stored code.
    SetFunctionErrorCode(e.Code());
    throw;
  }
}

}  // namespace

bool DistStatusFailed() {
  // Reading clears the code, so a second call answers false: check once after a library call,
  // before using its outputs.
  const int32_t code = dist_status.code;
  dist_status.code = 0;
  return code != 0 && code != 1;
}

double NormDist(double x, double mean, double sd, double cumulative) {
  // Written as a negation so that a NaN sd fails too.
  if (!(sd > 0)) Fail("NORMDIST", kDistStdDevInvalid);
  const double z = (x - mean) / sd;
  if (cumulative == 0) {
    constexpr double kInvSqrt2Pi = 0.3989422804014327;
    // Dividing by sd turns the density of z into that of x: at the mean with sd = 2 it is 0.3989 /
    // 2, about 0.1995.
    return kInvSqrt2Pi * std::exp(-z * z / 2.0) / sd;
  }
  double lower, upper;
  normal_df(z, &lower, &upper);
  if (DistStatusFailed()) Fail("NORMDIST", kDistNormalFailed);
  return lower;
}

double NormSDist(double x) { return NormDist(x, 0.0, 1.0, 1.0); }

// For example, p = 0.975 becomes -LowerNormalQuantile(0.025), about 1.96.
double NormSInv(double p) {
  if (!(p > 0 && p < 1)) Fail("NORMSINV", kDistProbabilityInvalid);
  // Symmetric: the upper half through the lower one.
  if (p > 0.5) return -LowerNormalQuantile(1.0 - p);
  return LowerNormalQuantile(p);
}

double GammaDist(double x, double alpha, double beta, double cumulative) {
  // The order of the checks decides the code: x = -1 with alpha = 0 reports kDistXNegative.
  if (x < 0) Fail("GAMMADIST", kDistXNegative);
  if (!(alpha > 0)) Fail("GAMMADIST", kDistAlphaInvalid);
  if (!(beta > 0)) Fail("GAMMADIST", kDistBetaInvalid);
  if (!(x > 0)) return 0.0;
  const double z = x / beta;
  // gamma_df does not write the density outside its range. A real density is never negative, so a
  // surviving -1 marks that case for GammaDensityOutsideRange.
  double lower = 0.0, upper = 0.0, density = -1.0;
  gamma_df(z, alpha, &lower, &upper, &density);
  if (DistStatusFailed()) Fail("GAMMADIST", kDistGammaFailed);
  if (cumulative != 0) return lower;
  if (density < 0) density = GammaDensityOutsideRange(z, alpha);
  return density / beta;
}

double FDist(double x, double df1, double df2) {
  if (!(df1 > 0) || !IsInteger(df1) || !(df2 > 0) || !IsInteger(df2)) Fail("FDIST", kDistDegreesOfFreedom);
  if (x > MISSING_NUMBER) Fail("FDIST", kDistFFailed);
  if (!(x > 0)) return 0.0;
  double lower, upper;
  F_ncdf(x, df1, df2, 0.0, &lower, &upper);
  if (DistStatusFailed()) Fail("FDIST", kDistFFailed);
  return lower;
}

double FInv(double p, double df1, double df2) {
  if (p >= 1e10) Fail("FINV", kDistFFailed);
  // The ends are settled here because the library quantiles accept only tails from 1e-12 to 0.5.
  // That limit is also why p = 0.95 goes to F_upper_qt as 0.05.
  if (p == 0) return 0.0;
  if (p == 1) Fail("FINV", kDistFFailed);
  double x;
  try {
    if (p > 0.5)
      F_upper_qt(1.0 - p, df1, df2, &x);
    else
      F_lower_qt(p, df1, df2, &x);
  } catch (...) {
    Fail("FINV", kDistFFailed);
  }
  // A domain error, such as p = 1e-13 or df1 = 0, leaves -DBL_MAX in x, so x is usable only after
  // this check.
  if (DistStatusFailed()) Fail("FINV", kDistFFailed);
  return x;
}

double TDist(double t, double df) {
  if (t > 1e100) Fail("TDIST", kDistTFailed);
  double lower, upper;
  t_ncdf(t, df, 0.0, &lower, &upper);
  if (DistStatusFailed()) Fail("TDIST", kDistTFailed);
  return lower;
}

double TInv(double p, double df) {
  // The t quantile is infinite at both ends.
  if (p == 0 || p == 1) Fail("TINV", kDistTFailed);
  double t;
  if (p > 0.5)
    t_upper_qt(1.0 - p, df, &t);
  else
    t_lower_qt(p, df, &t);
  if (DistStatusFailed()) Fail("TINV", kDistTFailed);
  return t == 0 ? 0.0 : t;  // no negative zero at the median
}

double NormDistElement(double x, double mean, double sd, bool cumulative) {
  return AsElement([=] { return NormDist(x, mean, sd, cumulative ? 1.0 : 0.0); });
}
double NormSDistElement(double x) {
  return AsElement([=] { return NormSDist(x); });
}
double NormSInvElement(double p) {
  return AsElement([=] { return NormSInv(p); });
}
double GammaDistElement(double x, double alpha, double beta, bool cumulative) {
  return AsElement([=] { return GammaDist(x, alpha, beta, cumulative ? 1.0 : 0.0); });
}
double FDistElement(double x, double df1, double df2) {
  return AsElement([=] { return FDist(x, df1, df2); });
}
double FInvElement(double p, double df1, double df2) {
  return AsElement([=] { return FInv(p, df1, df2); });
}
double TDistElement(double t, double df) {
  return AsElement([=] { return TDist(t, df); });
}
double TInvElement(double p, double df) {
  return AsElement([=] { return TInv(p, df); });
}
