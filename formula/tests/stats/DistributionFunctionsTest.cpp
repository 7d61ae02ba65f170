// Edge values, paths and status codes of the distribution routines.

#include <gtest/gtest.h>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "formula/stats/Distributions.h"

namespace bm = boost::math;

namespace {
constexpr double kUntouched = 12345.0;
}

TEST(GammaDistribution, EdgeValuesAndPaths) {
  double lower, upper, density;
  gamma_df(1.0, 1.0, &lower, &upper, &density);
  EXPECT_NEAR(lower, 1.0 - std::exp(-1.0), 1e-15);
  EXPECT_NEAR(upper, std::exp(-1.0), 1e-15);
  EXPECT_NEAR(density, std::exp(-1.0), 1e-15);
  EXPECT_EQ(dist_status.code, 0);

  // The upper path: the sum of gamma_Jax is 1, so the upper tail is the density.
  gamma_df(100.0, 1.0, &lower, &upper, &density);
  EXPECT_NEAR(upper, std::exp(-100.0), 1e-15 * std::exp(-100.0));
  EXPECT_DOUBLE_EQ(upper, density);

  // The density underflows; with a <= 1 the upper tail is 0 with status 1.
  gamma_df(800.0, 1.0, &lower, &upper, &density);
  EXPECT_EQ(upper, 0.0);
  EXPECT_EQ(lower, 1.0);
  EXPECT_EQ(dist_status.code, 1);

  // At 0 and above the upper limit the density is not written.
  density = kUntouched;
  gamma_df(0.0, 2.0, &lower, &upper, &density);
  EXPECT_EQ(lower, 0.0);
  EXPECT_EQ(upper, 1.0);
  EXPECT_EQ(density, kUntouched);
  gamma_df(2e8, 2.0, &lower, &upper, &density);
  EXPECT_EQ(lower, 1.0);
  EXPECT_EQ(upper, 0.0);
  EXPECT_EQ(density, kUntouched);
  EXPECT_EQ(dist_status.code, 0);

  // Integer shape above the median: the asymptotic sum terminates after three terms.
  double J;
  EXPECT_EQ(gamma_Jax(3.0, 5.0, &J), 0);
  EXPECT_DOUBLE_EQ(J, 1.48);
}

TEST(GammaDistribution, DomainFailuresWriteNothing) {
  for (auto [x, a] : {std::pair{1.0, 0.0}, std::pair{-1.0, 2.0}, std::pair{1.0, 1e8}}) {
    double lower = kUntouched, upper = kUntouched, density = kUntouched;
    gamma_df(x, a, &lower, &upper, &density);
    EXPECT_EQ(dist_status.code, 2);
    EXPECT_STREQ(dist_status.routine, "gamma_df");
    EXPECT_EQ(lower, kUntouched);
    EXPECT_EQ(upper, kUntouched);
    EXPECT_EQ(density, kUntouched);
  }
}

TEST(GammaDistribution, NewtonMatchesEitherTail) {
  double x = 2.0;
  gamma_newton(0.3, 3.0, &x, DistTail::L);
  EXPECT_EQ(dist_status.code, 0);
  double lower, upper, density;
  gamma_df(x, 3.0, &lower, &upper, &density);
  EXPECT_NEAR(lower, 0.3, 1e-9 * 0.3);
  x = 20.0;
  gamma_newton(1e-9, 3.0, &x, DistTail::U);
  gamma_df(x, 3.0, &lower, &upper, &density);
  EXPECT_NEAR(upper, 1e-9, 1e-18);
  // A start far outside the domain makes the inner call fail.
  x = -1.0;
  gamma_newton(0.3, 3.0, &x, DistTail::L);
  EXPECT_EQ(dist_status.code, 4);
  EXPECT_STREQ(dist_status.routine, "gamma_newton");
}

TEST(NormalDistribution, EdgeValues) {
  double lower, upper;
  normal_df(0.0, &lower, &upper);
  EXPECT_EQ(lower, 0.5);
  EXPECT_EQ(upper, 0.5);
  normal_df(1.96, &lower, &upper);
  EXPECT_NEAR(upper, 0.0249979, 1e-7);
  EXPECT_NEAR(lower, 0.9750021, 1e-7);
  EXPECT_STREQ(dist_status.routine, "gamma_df");  // the innermost routine that reported
  normal_df(40.0, &lower, &upper);
  EXPECT_EQ(upper, 0.0);
  EXPECT_EQ(lower, 1.0);
  EXPECT_STREQ(dist_status.routine, "normal_df");  // no gamma call
  normal_df(-40.0, &lower, &upper);
  EXPECT_EQ(lower, 0.0);
  EXPECT_EQ(upper, 1.0);

  double z;
  inv_normal_df(0.975, &z);
  EXPECT_NEAR(z, 1.959963984540054, 1e-9 * 1.96);
  inv_normal_df(0.5, &z);
  EXPECT_EQ(z, 0.0);
  EXPECT_FALSE(std::signbit(z));
  // The range ends at 1e-12 and 0.999999999999, both served.
  inv_normal_df(1e-12, &z);
  EXPECT_NEAR(z, -7.034483825301131, 1e-8);
  inv_normal_df(0.999999999999, &z);
  EXPECT_EQ(dist_status.code, 0);
  EXPECT_GT(z, 7.03);

  normal_upper_quant(0.4999999, &z);
  EXPECT_DOUBLE_EQ(z, (1.0 - 2.0 * 0.4999999) * 1.2533141373155003);
  normal_lower_quant(0.025, &z);
  EXPECT_NEAR(z, -1.959963984540054, 1e-9 * 1.96);
}

TEST(NormalDistribution, QuantileDomainFailures) {
  struct Case {
    void (*quantile)(double, double*);
    double p;
  };
  for (const Case& c : {Case{inv_normal_df, 1e-13}, Case{inv_normal_df, 1.0}, Case{normal_upper_quant, 0.6},
                        Case{normal_lower_quant, 1e-13}}) {
    double z = 0.0;
    c.quantile(c.p, &z);
    EXPECT_EQ(dist_status.code, 2) << c.p;
    EXPECT_EQ(z, -DBL_MAX) << c.p;
  }
}

TEST(BetaDistribution, EdgeValuesAndReflection) {
  double lower, upper, density;
  beta_df(0.3, 2.0, 3.0, &lower, &upper, &density);
  EXPECT_NEAR(lower, 0.3483, 5e-5);
  EXPECT_NEAR(upper, 0.6517, 5e-5);
  EXPECT_NEAR(density, 1.764, 5e-4);
  EXPECT_EQ(dist_status.code, 0);
  beta_df(0.7, 2.0, 3.0, &lower, &upper, &density);  // computed at 0.3 with a and b exchanged
  EXPECT_NEAR(lower, 0.9163, 5e-5);
  EXPECT_NEAR(density, 0.756, 5e-4);

  struct End {
    double x, lower;
  };
  for (const End& e : {End{0.0, 0.0}, End{1e-300, 0.0}, End{1.0, 1.0}}) {
    beta_df(e.x, 2.0, 3.0, &lower, &upper, &density);
    EXPECT_EQ(lower, e.lower);
    EXPECT_EQ(upper, 1.0 - e.lower);
    EXPECT_EQ(density, -1.0);
  }
  // Both shapes tiny: the mass sits at the two ends.
  beta_df(0.3, 1e-13, 1e-13, &lower, &upper, &density);
  EXPECT_DOUBLE_EQ(lower, 0.5);
  EXPECT_DOUBLE_EQ(upper, 0.5);
  EXPECT_EQ(density, -1.0);
  EXPECT_EQ(dist_status.code, 1);
  // A zero shape puts all of it at its end (instead of computing with log 0).
  beta_df(0.3, 0.0, 5.0, &lower, &upper, &density);
  EXPECT_EQ(lower, 1.0);
  EXPECT_EQ(upper, 0.0);
  beta_df(0.3, 5.0, 0.0, &lower, &upper, &density);
  EXPECT_EQ(lower, 0.0);

  // Integer b: the series terminates with an exact sum, I_x(a, 1) = x^a.
  beta_df(0.2, 2.5, 1.0, &lower, &upper, &density);
  EXPECT_NEAR(lower, std::pow(0.2, 2.5), 1e-16);
  // A very small lower tail underflows.
  beta_df(1e-200, 2.0, 2.0, &lower, &upper, &density);
  EXPECT_EQ(lower, 0.0);
  EXPECT_EQ(upper, 1.0);
  EXPECT_EQ(dist_status.code, 1);
}

TEST(BetaDistribution, DomainFailuresKeepOutputs) {
  for (auto [x, a] : {std::pair{1.5, 2.0}, std::pair{0.5, -1.0}, std::pair{-0.1, 2.0}}) {
    double lower = kUntouched, upper = kUntouched, density = kUntouched;
    beta_df(x, a, 3.0, &lower, &upper, &density);
    EXPECT_EQ(dist_status.code, 2);
    EXPECT_EQ(lower, kUntouched);
    EXPECT_EQ(upper, kUntouched);
    EXPECT_EQ(density, kUntouched);
  }
}

TEST(PoissonDistribution, EdgeValues) {
  double le, gt, eq;
  poisson_df(2, 10.0, &le, &gt, &eq);
  EXPECT_NEAR(le, 0.0027694, 5e-8);
  EXPECT_NEAR(eq, 0.0022700, 5e-8);
  EXPECT_NEAR(gt, 0.9972306, 5e-8);
  poisson_df(0, 0.0, &le, &gt, &eq);
  EXPECT_EQ(eq, 1.0);
  EXPECT_EQ(le, 1.0);
  EXPECT_EQ(gt, 0.0);
  poisson_df(3, 0.0, &le, &gt, &eq);
  EXPECT_EQ(eq, 0.0);
  EXPECT_EQ(le, 1.0);
  EXPECT_EQ(gt, 0.0);
  // The far upper tail underflows.
  poisson_df(5000, 10.0, &le, &gt, &eq);
  EXPECT_EQ(gt, 0.0);
  EXPECT_EQ(le, 1.0);
  EXPECT_EQ(dist_status.code, 1);
}

TEST(PoissonDistribution, QuantilesWithFraction) {
  struct Case {
    void (*quantile)(double, double, uint32_t*, double*);
    double p, lambda;
    uint32_t k;
    double frac;
  };
  for (const Case& c : {Case{poisson_lower_quant, 0.5, 4.0, 4, 0.3405}, Case{poisson_upper_quant, 0.05, 4.0, 8, 0.9619},
                        Case{poisson_upper_quant, 5e-10, 0.0, 0, 5e-10}}) {
    uint32_t k = 99;
    double frac = -1;
    c.quantile(c.p, c.lambda, &k, &frac);
    EXPECT_LE(dist_status.code, 1);
    EXPECT_EQ(k, c.k) << c.p << " " << c.lambda;
    EXPECT_NEAR(frac, c.frac, c.frac > 1e-4 ? 5e-5 : 1e-15) << c.p << " " << c.lambda;
  }
  // The definitions hold on a large mean too (the normal start path).
  for (double lambda : {37.0, 1e4, 5e7}) {
    uint32_t k;
    double frac, le, gt, eq;
    poisson_lower_quant(5e-10, lambda, &k, &frac);
    ASSERT_LE(dist_status.code, 1);
    poisson_df(k, lambda, &le, &gt, &eq);
    EXPECT_GT(le, 5e-10);
    EXPECT_NEAR(frac, (5e-10 - (le - eq)) / eq, 1e-6);
    poisson_upper_quant(5e-10, lambda, &k, &frac);
    ASSERT_LE(dist_status.code, 1);
    poisson_df(k, lambda, &le, &gt, &eq);
    EXPECT_LE(gt, 5e-10);
    EXPECT_GT(gt + eq, 5e-10);
  }
  for (auto [p, lambda] : {std::pair{0.7, 4.0}, std::pair{0.1, -1.0}}) {
    uint32_t k = 99;
    double frac = kUntouched;
    poisson_lower_quant(p, lambda, &k, &frac);
    EXPECT_EQ(dist_status.code, 2);
    poisson_upper_quant(p, lambda, &k, &frac);
    EXPECT_EQ(dist_status.code, 2);
    EXPECT_EQ(k, 99u);
    EXPECT_EQ(frac, kUntouched);
  }
}

TEST(BetaQuantiles, EdgeValuesAndPaths) {
  struct Case {
    void (*quantile)(double, double, double, double*);
    double p, a, b, x, tolerance;
  };
  for (const Case& c :
       {Case{beta_lower_quant, 0.05, 2, 3, 0.0976, 5e-5}, Case{beta_upper_quant, 0.05, 2, 3, 0.7514, 5e-5},
        Case{beta_lower_quant, 0.5, 2, 2, 0.5, 1e-12}}) {
    double x;
    c.quantile(c.p, c.a, c.b, &x);
    EXPECT_LE(dist_status.code, 1);
    EXPECT_NEAR(x, c.x, c.tolerance) << c.p << " " << c.a << " " << c.b;
  }
  // Below the probability at DIST_TINY the quantile is 0, without Newton.
  double x = kUntouched, y = kUntouched;
  beta_qt(1e-12, 0.01, 5.0, &x, &y);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 1.0);
  // From a = 0.05 on the quantiles take the probability at DIST_TINY as below 1e-12
  // without evaluating it; it is, up to the largest second shape, and not far below.
  for (double a : {0.05, 0.1, 0.5, 1.0}) {
    for (double b : {0.05, 0.5, 1.0, 10.0, 1e4, 9.49e7}) {
      if (b < a) continue;
      double lower, upper, density;
      beta_df(DIST_TINY, a, b, &lower, &upper, &density);
      EXPECT_LT(lower, PMIN) << a << " " << b;
    }
  }
  double density;
  beta_df(DIST_TINY, 0.04, 9.49e7, &x, &y, &density);
  EXPECT_GT(x, PMIN);
  // Large symmetric shapes: normal start then Newton, and the normal approximation alone.
  for (double a : {30000.0, 50000.0}) {
    beta_lower_quant(0.01, a, a, &x);
    const double ref = bm::quantile(bm::beta_distribution<>(a, a), 0.01);
    EXPECT_NEAR(x, ref, 1e-8 * ref) << a;
  }
}

TEST(BetaQuantiles, DomainFailures) {
  for (auto [p, a] : {std::pair{0.6, 2.0}, std::pair{0.05, 0.0005}, std::pair{1e-13, 2.0}}) {
    double x = 0;
    beta_lower_quant(p, a, 3.0, &x);
    EXPECT_EQ(dist_status.code, 2);
    EXPECT_EQ(x, -DBL_MAX);
    x = 0;
    beta_upper_quant(p, a, 3.0, &x);
    EXPECT_EQ(dist_status.code, 2);
    EXPECT_EQ(x, -DBL_MAX);
  }
}

TEST(NoncentralBeta, EdgeValuesAndCodes) {
  double lower, upper;
  beta_ncdf(0.5, 2.0, 3.0, 0.0, &lower, &upper);
  EXPECT_NEAR(lower, 0.6875, 1e-12);
  beta_ncdf(0.5, 2.0, 3.0, 1.0, &lower, &upper);
  EXPECT_NEAR(lower, 0.5165, 5e-5);
  EXPECT_NEAR(lower + upper, 1.0, 1e-15);
  beta_ncdf(0.0, 2.0, 3.0, 1.0, &lower, &upper);
  EXPECT_EQ(lower, 0.0);
  EXPECT_EQ(upper, 1.0);
  // x above 1/2: the second kind at 1 - x with the tails exchanged.
  double lower2, upper2;
  beta_ncdf(0.75, 2.0, 3.0, 4.0, &lower, &upper);
  beta_ncdf2(0.25, 3.0, 2.0, 4.0, &lower2, &upper2);
  EXPECT_EQ(lower, upper2);
  EXPECT_EQ(upper, lower2);

  beta_ncdf(0.5, 2.0, 3.0, 1e15, &lower, &upper);
  EXPECT_EQ(dist_status.code, 3);
  // The range test concerns the parameter that carries the noncentrality.
  beta_ncdf(0.3, TAMIS_MAXINT - 5.0, 2.0, 1.0, &lower, &upper);
  EXPECT_EQ(dist_status.code, 3);
  beta_ncdf2(0.3, TAMIS_MAXINT - 5.0, 2.0, 1.0, &lower, &upper);
  EXPECT_LE(dist_status.code, 1);
  // Domain failures are reported without a preceding reset.
  dist_begin("caller");
  beta_ncdf2(1.5, 2.0, 3.0, 1.0, &lower, &upper);
  EXPECT_EQ(dist_status.code, 2);
  EXPECT_STREQ(dist_status.routine, "beta_ncdf2");
}

TEST(TDistribution, CentralEdgeValues) {
  double lower, upper;
  t_df(2.0, 10.0, &lower, &upper);
  EXPECT_NEAR(upper, 0.0366940, 5e-8);
  EXPECT_NEAR(lower, 0.9633060, 5e-8);
  double lowerNeg, upperNeg;
  t_df(-2.0, 10.0, &lowerNeg, &upperNeg);
  EXPECT_DOUBLE_EQ(lowerNeg, upper);
  EXPECT_DOUBLE_EQ(upperNeg, lower);
  t_df(0.0, 10.0, &lower, &upper);
  EXPECT_EQ(lower, 0.5);
  EXPECT_EQ(upper, 0.5);

  double t;
  t_upper_qt(0.025, 10.0, &t);
  EXPECT_NEAR(t, 2.228138851986274, 1e-9);
  t_lower_qt(0.025, 10.0, &t);
  EXPECT_NEAR(t, -2.228138851986274, 1e-9);
  t_upper_qt(0.5, 10.0, &t);
  EXPECT_EQ(t, 0.0);
  // Where the beta complement underflows (a far quantile at tiny degrees of freedom).
  t_upper_qt(0.01, 0.01, &t);
  EXPECT_EQ(dist_status.code, 4);
}

TEST(TDistribution, NoncentralPathsAndCodes) {
  double lower, upper, lowerC, upperC;
  t_ncdf(1.5, 7.0, 0.0, &lower, &upper);
  t_df(1.5, 7.0, &lowerC, &upperC);
  EXPECT_EQ(lower, lowerC);
  EXPECT_EQ(upper, upperC);
  // Far negative t with a large noncentrality: 0 without any series.
  t_ncdf(-1.0, 5.0, 40.0, &lower, &upper);
  EXPECT_EQ(lower, 0.0);
  EXPECT_EQ(upper, 1.0);
  // A negative noncentrality is the reflection.
  double lowerR, upperR;
  t_ncdf(0.7, 5.0, -1.3, &lower, &upper);
  t_ncdf(-0.7, 5.0, 1.3, &lowerR, &upperR);
  EXPECT_EQ(lower, upperR);
  EXPECT_EQ(upper, lowerR);
  // At t = 0 the lower tail is Phi(-delta) from the normal routine alone.
  double phi, phiC;
  normal_df(-1.7, &phi, &phiC);
  t_ncdf(0.0, 5.0, 1.7, &lower, &upper);
  EXPECT_EQ(lower, phi);
  // t = 2, nu = 10, delta = 1: the odd upper sum first; the tails sum to 1.
  t_ncdf(2.0, 10.0, 1.0, &lower, &upper);
  EXPECT_NEAR(lower + upper, 1.0, 4e-16);

  // Negative t with a large noncentrality: the lower tail B2 - OU cancels. Between three
  // and six digits lost the value stands with status 1; beyond, the approximation
  // replaces it, also with status 1.
  const double approx = t_ncdf_approx(-5.0, 3.0, 3.0);
  t_ncdf(-5.0, 3.0, 3.0, &lower, &upper);
  EXPECT_EQ(dist_status.code, 1);
  EXPECT_NE(lower, approx);
  EXPECT_NEAR(lower, 1.6373126759072594e-06, 1e-5 * 1.64e-6);
  const double fallback = t_ncdf_approx(-20.0, 20.0, 8.0);
  t_ncdf(-20.0, 20.0, 8.0, &lower, &upper);
  EXPECT_EQ(dist_status.code, 1);
  EXPECT_EQ(lower, fallback);
  EXPECT_EQ(upper, 1.0 - fallback);

  for (auto [nu, delta, code] : {std::tuple{0.0, 1.0, 2}, std::tuple{2e8, 1.0, 2}, std::tuple{10.0, 1e5, 3}}) {
    lower = upper = kUntouched;
    t_ncdf(1.0, nu, delta, &lower, &upper);
    EXPECT_EQ(dist_status.code, code) << nu << " " << delta;
    EXPECT_EQ(lower, kUntouched);
  }
}

TEST(TDistribution, ApproximationIsNeverNegative) {
  for (double t : {-100.0, -20.0, -5.0, -1.0, -0.01})
    for (double nu : {1.0, 10.0, 1000.0})
      for (double delta : {0.1, 2.0, 20.0, 36.0})
        EXPECT_GE(t_ncdf_approx(t, nu, delta), 0.0) << t << " " << nu << " " << delta;
  // On many degrees of freedom the approximation alone serves negative t.
  double lower, upper;
  t_ncapp(-1.0, 2000.0, 1.0, &lower, &upper);
  const double reference =
      bm::cdf(bm::students_t_distribution<>(2000.0), -2.0);  // a rough bound: below the shifted central
  EXPECT_GT(lower, 0.0);
  EXPECT_LT(lower, 2.0 * reference);
}

TEST(FDistribution, EdgeValuesAndCodes) {
  double lower, upper, x;
  F_ncdf(1.0, 2.0, 2.0, 0.0, &lower, &upper);
  EXPECT_NEAR(lower, 0.5, 1e-15);
  EXPECT_NEAR(upper, 0.5, 1e-15);
  F_upper_qt(0.05, 2.0, 2.0, &x);
  EXPECT_NEAR(x, 19.0, 19.0 * 1e-9);
  F_lower_qt(0.05, 2.0, 2.0, &x);
  EXPECT_NEAR(x, 1.0 / 19.0, 1e-9 / 19.0);
  // Beyond n2/n1 the second-kind routine takes the beta variable 2/(50 + 2).
  F_ncdf(5.0, 10.0, 2.0, 0.0, &lower, &upper);
  EXPECT_NEAR(lower, bm::cdf(bm::fisher_f_distribution<>(10.0, 2.0), 5.0), 1e-12);

  for (auto [p, n1] : {std::pair{0.6, 2.0}, std::pair{0.05, 0.001}}) {
    x = 0;
    F_upper_qt(p, n1, 3.0, &x);
    EXPECT_EQ(dist_status.code, 2);
    EXPECT_EQ(x, -DBL_MAX);
    x = 0;
    F_lower_qt(p, n1, 3.0, &x);
    EXPECT_EQ(dist_status.code, 2);
    EXPECT_EQ(x, -DBL_MAX);
  }
  lower = kUntouched;
  F_ncdf(-1.0, 2.0, 3.0, 0.0, &lower, &upper);
  EXPECT_EQ(dist_status.code, 2);
  EXPECT_EQ(lower, kUntouched);
}
