// The gamma function and its relatives, all through the Stirling sum with seven Bernoulli
// numbers after shifting the argument to at least 10.

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "formula/stats/Distributions.h"

namespace {

constexpr double kLn2Pi = 1.8378770664093453;  // ln(2 pi)
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInvE = 0.36787944117144233;  // 1/e
constexpr int kBernoulliCount = 7;
// B2, B4, ..., B14.
// clang-format off
constexpr double kBernoulli[kBernoulliCount] = {1.0 / 6.0,   -1.0 / 30.0, 1.0 / 42.0, -1.0 / 30.0,
                                                5.0 / 66.0,  -691.0 / 2730.0, 7.0 / 6.0};
// clang-format on

// S(x) = sum B2k / (2k (2k - 1) x^(2k - 1)), evaluated in nested order.
double StirlingSum(double x) {
  const double t = 1.0 / (x * x);
  double s = kBernoulli[6] / 182.0;
  s = kBernoulli[5] / 132.0 + t * s;
  s = kBernoulli[4] / 90.0 + t * s;
  s = kBernoulli[3] / 56.0 + t * s;
  s = kBernoulli[2] / 30.0 + t * s;
  s = kBernoulli[1] / 12.0 + t * s;
  s = kBernoulli[0] / 2.0 + t * s;
  return s / x;
}

// Results of a function kept by argument, in a table of kSize places where an argument's
// place follows from its bits and a newer argument takes the place over. The distribution
// routines ask for the same shape parameters over and over (a quantile's Newton steps, a
// mixture's terms, a column of quantiles for a few degrees of freedom), so the gamma
// function, its logarithm and the Stirling remainder keep what they computed.
class RecentResults {
 public:
  bool Find(double x, double* value) const {
    const Entry& entry = m_entries[PlaceOf(x)];
    if (!(entry.key == x)) return false;
    *value = entry.value;
    return true;
  }
  double Keep(double x, double value) {
    m_entries[PlaceOf(x)] = {x, value};
    return value;
  }

 private:
  static constexpr int kPlaceBits = 6;
  static constexpr int kSize = 1 << kPlaceBits;
  struct Entry {
    double key = NAN;
    double value = 0.0;
  };
  // Fibonacci hashing of the bits: the top bits of their product with 2^64 / phi.
  static size_t PlaceOf(double x) {
    return static_cast<size_t>((std::bit_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull) >> (64 - kPlaceBits));
  }
  Entry m_entries[kSize];
};

thread_local RecentResults g_gamma, g_lnGamma, g_stirlingRem;

// The number of unit steps that bring x to at least 10.
int ShiftToTen(double x) {
  int n = static_cast<int>(std::ceil(10.0 - x));
  while (x + n < 10.0) ++n;
  return n;
}

}  // namespace

double Gamma(double x) {
  errno = 0;
  if (!dist_check(x > 0, "x>0")) {
    errno = EDOM;
    return 0.0;
  }
  if (x < 2.220446049250313e-16) return 1.0 / x;
  double known;
  if (g_gamma.Find(x, &known)) return known;
  const double x0 = x;
  double a = 1.0;
  while (x < 10.0) {
    a /= x;
    x += 1.0;
  }
  const double s = StirlingSum(x);
  if (x * (std::log(x) - 1.0) + std::log(a) + (kLn2Pi - std::log(x)) / 2.0 + s > PREC_MAX_E_EXP) {
    errno = ERANGE;
    return DBL_MAX;
  }
  return g_gamma.Keep(x0, a * std::pow(x * kInvE, x) * std::sqrt(kTwoPi / x) * std::exp(s));
}

double lnGamma(double x) {
  errno = 0;
  if (!dist_check(x > 0, "x>0")) {
    errno = EDOM;
    return -DBL_MAX;
  }
  double known;
  if (g_lnGamma.Find(x, &known)) return known;
  const double x0 = x;
  double a = 1.0;
  while (x < 10.0) {
    a /= x;
    x += 1.0;
  }
  return g_lnGamma.Keep(x0, std::log(a) + (x - 0.5) * std::log(x) - x + kLn2Pi / 2.0 + StirlingSum(x));
}

double digamma(double x) {
  const int n = x < 10.0 ? ShiftToTen(x) : 0;
  double shift = 0.0;
  for (int j = n - 1; j >= 0; --j) shift += 1.0 / (x + j);
  const double z = x + n;
  double sum = 0.0;
  for (int k = kBernoulliCount; k >= 1; --k) sum += kBernoulli[k - 1] / (2 * k * std::pow(z, 2 * k));
  return std::log(z) - 1.0 / (2.0 * z) - sum - shift;
}

double trigamma(double x) {
  const int n = x < 10.0 ? ShiftToTen(x) : 0;
  double shift = 0.0;
  for (int j = n - 1; j >= 0; --j) shift += 1.0 / ((x + j) * (x + j));
  const double z = x + n;
  double sum = 0.0;
  for (int k = kBernoulliCount; k >= 1; --k) sum += kBernoulli[k - 1] / std::pow(z, 2 * k + 1);
  return sum + 1.0 / z + 1.0 / (2.0 * z * z) + shift;
}

double tetragamma(double x) {
  const int n = x < 10.0 ? ShiftToTen(x) : 0;
  double shift = 0.0;
  for (int j = n - 1; j >= 0; --j) shift += 2.0 / ((x + j) * (x + j) * (x + j));
  const double z = x + n;
  double sum = 0.0;
  for (int k = kBernoulliCount; k >= 1; --k) sum += (2 * k + 1) * kBernoulli[k - 1] / std::pow(z, 2 * k + 2);
  return -1.0 / (z * z) - 1.0 / (z * z * z) - sum - shift;
}

double stirling_rem(double x) {
  errno = 0;
  if (x < 0) {
    errno = EDOM;
    return DBL_MAX;
  }
  if (x == 0) return 0.0;
  // One minus Euler's constant, and pi^2/12.
  if (x <= 1e-5) return x * (0.42278433509846713 - std::log(x)) + 0.8224670334241132 * x * x;
  double known;
  if (g_stirlingRem.Find(x, &known)) return known;
  if (x <= 9) return g_stirlingRem.Keep(x, lnGamma(x + 1.0) - std::log(std::pow(x * kInvE, x)));
  return g_stirlingRem.Keep(x, std::log(std::sqrt(kTwoPi * x)) + StirlingSum(x));
}
