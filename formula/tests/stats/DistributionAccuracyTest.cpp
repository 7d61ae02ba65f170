// The distribution library against Boost.Math over grids that include the tails and
// extreme shape parameters: within 1e-8 relative, or 1e-12 absolute below 1e-4, and the
// two tails summing to 1 within a few units in the last place.

#include <gtest/gtest.h>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/non_central_beta.hpp>
#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <functional>
#include <vector>

#include "formula/stats/Distributions.h"

namespace bm = boost::math;

namespace {

// The reference value, or NaN where Boost.Math gives up.
double Reference(const std::function<double()>& compute) {
  // NaN stands for "no reference available". Near then accepts the value, and the grids skip a
  // point whose position is NaN, so a gap in Boost.Math does not fail the library.
  try {
    return compute();
  } catch (...) {
    return NAN;
  }
}

::testing::AssertionResult Near(double got, double ref, double rel = 1e-8, double absBelow = 1e-12) {
  // Only a NaN reference is excused. A NaN result makes the error NaN, every comparison below is
  // false, and the check fails.
  if (std::isnan(ref)) return ::testing::AssertionSuccess();
  // Small references may pass by either measure. For 1e-6 an error of 5e-13 is accepted as
  // absolute although it is 5e-7 relative; for 0.5 only the relative limit counts, 5e-9.
  const double err = std::fabs(got - ref);
  const bool ok =
      std::fabs(ref) < 1e-4 ? (err <= absBelow || err <= rel * std::fabs(ref)) : err <= rel * std::fabs(ref);
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", reference " << ref << ", relative error "
                                       << err / std::fabs(ref);
}

// The two tails sum to 1 within a few units in the last place.
::testing::AssertionResult SumToOne(double lower, double upper) {
  // The limit is four times the double epsilon, about 8.9e-16. It tests that the two tails fit
  // each other, which the looser comparison with the reference would not show.
  if (std::fabs(lower + upper - 1.0) <= 4 * 2.220446049250313e-16) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "lower " << lower << " + upper " << upper << " - 1 = " << lower + upper - 1.0;
}

// A quantile is right when it matches the reference or, where the distribution function
// is flat around it, when the reference distribution function at it gives back p.
template <class Dist>
::testing::AssertionResult QuantileNear(double got, double ref, const Dist& dist, double p, bool upperTail) {
  if (Near(got, ref)) return ::testing::AssertionSuccess();
  // The reference is evaluated at the library's quantile in the same tail that p was given for.
  // Taking the upper tail as a complement keeps the digits that 1 - cdf would lose for a small p.
  // If Boost.Math gives up here, the NaN is passed to Near as the value, not as the reference, and
  // so does not count as a match.
  const double back = Reference([&] { return upperTail ? bm::cdf(bm::complement(dist, got)) : bm::cdf(dist, got); });
  if (Near(back, p, 1e-9)) return ::testing::AssertionSuccess();
  // Neither test passed, so the first comparison is repeated for its message and the probability
  // found on the way back is added.
  return Near(got, ref) << " (P back " << back << " for p " << p << ")";
}

// Nothing above 0.5 is needed: the upper half is reached through the upper-tail quantiles or, for
// the normal distribution, through 1 - p.
const std::vector<double> kProbabilities = {1e-12, 1e-9, 1e-6, 1e-4, 0.001,  0.01, 0.05,
                                            0.1,   0.25, 0.3,  0.45, 0.4999, 0.5};
// Levels at which the reference places x, so that the points follow the distribution for each
// shape instead of sitting at fixed positions where most tails would be 0 or 1.
const std::vector<double> kCdfLevels = {1e-10, 1e-6, 1e-3, 0.01,  0.1,      0.3,      0.5,
                                        0.7,   0.9,  0.99, 0.999, 1 - 1e-6, 1 - 1e-10};

}  // namespace

TEST(DistributionAccuracy, GammaMatchesReferenceOverShapesAndTails) {
  for (double a : {1e-3, 0.01, 0.1, 0.5, 0.59, 0.9, 1.0, 1.5, 2.0, 3.0, 7.5, 33.3, 100.0, 1e3, 1e5, 1e7}) {
    const bm::gamma_distribution<> dist(a);
    for (double level : kCdfLevels) {
      const double q = Reference([&] { return bm::quantile(dist, level); });
      // Half and double the quantile also reach points away from the chosen level, further into
      // the tails for large shapes.
      for (double x : {q * 0.5, q, q * 2.0}) {
        // Written as a negation so that a NaN quantile is skipped too.
        if (!(x >= DIST_TINY)) continue;  // below it the library counts x as 0
        SCOPED_TRACE(::testing::Message() << "x " << x << " a " << a);
        // A density cannot be negative, so a value left at -1 would show up as a mismatch.
        double lower, upper, density = -1;
        gamma_df(x, a, &lower, &upper, &density);
        // Status 1 still comes with usable results; from 2 on the call has failed. ASSERT leaves
        // the whole test at once, so the outputs of a failed call are not compared. The same check
        // follows the calls in the other grids.
        ASSERT_LE(dist_status.code, 1);
        EXPECT_TRUE(Near(lower, Reference([&] { return bm::cdf(dist, x); })));
        EXPECT_TRUE(Near(upper, Reference([&] { return bm::cdf(bm::complement(dist, x)); })));
        EXPECT_TRUE(Near(density, Reference([&] { return bm::pdf(dist, x); })));
        EXPECT_TRUE(SumToOne(lower, upper));
      }
    }
  }
}

TEST(DistributionAccuracy, NormalMatchesReferenceFromTailToTail) {
  const bm::normal_distribution<> dist;
  // The step gives about 440 points and does not land on 0 or on whole numbers. At the far ends
  // one tail is close to the smallest doubles and the other is 1.
  for (double x = -38.0; x <= 38.0; x += 0.173) {
    SCOPED_TRACE(::testing::Message() << "x " << x);
    double lower, upper;
    normal_df(x, &lower, &upper);
    EXPECT_LE(dist_status.code, 1);
    EXPECT_TRUE(Near(lower, bm::cdf(dist, x)));
    EXPECT_TRUE(Near(upper, bm::cdf(bm::complement(dist, x))));
    EXPECT_TRUE(SumToOne(lower, upper));
  }
  for (double p : kProbabilities) {
    // One inverse function covers both halves, so each probability is tried together with its
    // mirror image.
    for (double level : {p, 1.0 - p}) {
      if (level > 0.999999999999) continue;
      SCOPED_TRACE(::testing::Message() << "p " << level);
      double z;
      inv_normal_df(level, &z);
      ASSERT_LE(dist_status.code, 1);
      EXPECT_TRUE(QuantileNear(z, bm::quantile(dist, level), dist, level, false));
    }
  }
}

TEST(DistributionAccuracy, BetaMatchesReferenceOverShapesAndTails) {
  // Each shape is paired with each other one, which includes very lopsided pairs such as 1e-3 with
  // 1e7.
  const std::vector<double> shapes = {1e-3, 0.01, 0.1, 0.5, 0.9, 1.0, 1.5, 2.0, 3.0, 10.0, 50.0, 100.0, 1e3, 1e5, 1e7};
  for (double a : shapes) {
    for (double b : shapes) {
      const bm::beta_distribution<> dist(a, b);
      for (double level : kCdfLevels) {
        const double x = Reference([&] { return bm::quantile(dist, level); });
        // With a tiny first shape the quantile can fall below DIST_TINY, and with a tiny second
        // shape it can round to 1. Neither is an interior point, and a NaN is dropped by the same
        // test.
        if (!(x >= DIST_TINY && x < 1)) continue;
        SCOPED_TRACE(::testing::Message() << "x " << x << " a " << a << " b " << b);
        double lower, upper, density;
        beta_df(x, a, b, &lower, &upper, &density);
        ASSERT_LE(dist_status.code, 1);
        EXPECT_TRUE(Near(lower, Reference([&] { return bm::cdf(dist, x); })));
        EXPECT_TRUE(Near(upper, Reference([&] { return bm::cdf(bm::complement(dist, x)); })));
        EXPECT_TRUE(SumToOne(lower, upper));
      }
      for (double p : kProbabilities) {
        SCOPED_TRACE(::testing::Message() << "p " << p << " a " << a << " b " << b);
        double x;
        beta_lower_quant(p, a, b, &x);
        ASSERT_LE(dist_status.code, 1);
        EXPECT_TRUE(QuantileNear(x, Reference([&] { return bm::quantile(dist, p); }), dist, p, false));
        // The upper quantile for p is the lower one for 1 - p, but asking for it directly avoids
        // rounding 1 - p. Its reference uses the complement for the same reason.
        beta_upper_quant(p, a, b, &x);
        ASSERT_LE(dist_status.code, 1);
        EXPECT_TRUE(QuantileNear(x, Reference([&] { return bm::quantile(bm::complement(dist, p)); }), dist, p, true));
      }
    }
  }
}

TEST(DistributionAccuracy, PoissonMatchesReference) {
  for (double lambda : {0.001, 0.1, 1.0, 4.0, 10.0, 36.0, 37.0, 100.0, 1e4, 1e6}) {
    const bm::poisson_distribution<> dist(lambda);
    for (uint32_t k : {0u, 1u, 2u, 3u, 5u, 10u, 36u, 40u, 100u, 1000u, 10000u, 1000000u}) {
      SCOPED_TRACE(::testing::Message() << "k " << k << " lambda " << lambda);
      double le, gt, eq;
      // The first output includes k and the second starts above it, so these two sum to 1. The
      // third is the probability of k alone and is already part of the first.
      poisson_df(k, lambda, &le, &gt, &eq);
      ASSERT_LE(dist_status.code, 1);
      EXPECT_TRUE(Near(le, Reference([&] { return bm::cdf(dist, k); })));
      EXPECT_TRUE(Near(gt, Reference([&] { return bm::cdf(bm::complement(dist, k)); })));
      EXPECT_TRUE(Near(eq, Reference([&] { return bm::pdf(dist, k); })));
      EXPECT_TRUE(SumToOne(le, gt));
    }
  }
}

TEST(DistributionAccuracy, TMatchesReferenceOverDegreesOfFreedom) {
  for (double nu : {0.002, 0.01, 0.1, 0.5, 1.0, 2.0, 3.0, 5.0, 10.0, 30.0, 100.0, 1e3, 1e5, 1e7, 1.8e8}) {
    const bm::students_t_distribution<> dist(nu);
    // Both signs are covered, from far tails to values next to 0, where the two tails are nearly
    // equal.
    for (double t : {-1e10, -1e4, -100.0, -30.0, -10.0, -3.0, -1.0, -0.1, -1e-5, 0.0, 1e-5, 0.1, 1.0, 3.0, 10.0, 30.0,
                     100.0, 1e4, 1e10}) {
      SCOPED_TRACE(::testing::Message() << "t " << t << " nu " << nu);
      double lower, upper;
      // Noncentrality 0 reduces this function to the ordinary t distribution, so it can be held
      // against Boost.Math's central one.
      t_ncdf(t, nu, 0.0, &lower, &upper);
      ASSERT_LE(dist_status.code, 1);
      EXPECT_TRUE(Near(lower, Reference([&] { return bm::cdf(dist, t); })));
      EXPECT_TRUE(Near(upper, Reference([&] { return bm::cdf(bm::complement(dist, t)); })));
      EXPECT_TRUE(SumToOne(lower, upper));
    }
    // Below 0.02 degrees of freedom the far quantiles overflow or their beta complement
    // underflows; the quantile then reports a failure (checked in the function tests).
    if (nu < 0.02) continue;
    for (double p : kProbabilities) {
      SCOPED_TRACE(::testing::Message() << "p " << p << " nu " << nu);
      double t;
      // No p exceeds 0.5, so upper quantiles are 0 or more and lower ones 0 or less. Together the
      // two calls cover both sides of the symmetric distribution.
      t_upper_qt(p, nu, &t);
      ASSERT_LE(dist_status.code, 1);
      EXPECT_TRUE(QuantileNear(t, Reference([&] { return bm::quantile(bm::complement(dist, p)); }), dist, p, true));
      t_lower_qt(p, nu, &t);
      ASSERT_LE(dist_status.code, 1);
      EXPECT_TRUE(QuantileNear(t, Reference([&] { return bm::quantile(dist, p); }), dist, p, false));
    }
  }
}

TEST(DistributionAccuracy, FMatchesReferenceOverDegreesOfFreedom) {
  const std::vector<double> dfs = {0.01, 0.5, 1.0, 2.0, 3.0, 5.0, 10.0, 30.0, 100.0, 1e3, 1e5, 1e7};
  for (double n1 : dfs) {
    for (double n2 : dfs) {
      const bm::fisher_f_distribution<> dist(n1, n2);
      for (double level : {1e-8, 1e-4, 0.1, 0.5, 0.9, 0.9999}) {
        const double x = Reference([&] { return bm::quantile(dist, level); });
        // Small degrees of freedom can push the reference quantile to 0 or infinity, and Reference
        // may return NaN. The negated test skips all three.
        if (!(x > 0 && std::isfinite(x))) continue;
        SCOPED_TRACE(::testing::Message() << "x " << x << " n1 " << n1 << " n2 " << n2);
        double lower, upper;
        // As in the t grid, noncentrality 0 gives the central distribution.
        F_ncdf(x, n1, n2, 0.0, &lower, &upper);
        ASSERT_LE(dist_status.code, 1);
        EXPECT_TRUE(Near(lower, Reference([&] { return bm::cdf(dist, x); })));
        EXPECT_TRUE(Near(upper, Reference([&] { return bm::cdf(bm::complement(dist, x)); })));
        EXPECT_TRUE(SumToOne(lower, upper));
      }
      // Only the second degrees of freedom matter here, since they set how slowly the upper tail
      // falls. Small values of n1 still go through the quantile checks.
      if (n2 < 0.02) continue;  // the upper quantiles overflow (see the t grid)
      for (double p : kProbabilities) {
        SCOPED_TRACE(::testing::Message() << "p " << p << " n1 " << n1 << " n2 " << n2);
        double x;
        F_lower_qt(p, n1, n2, &x);
        ASSERT_LE(dist_status.code, 1);
        EXPECT_TRUE(QuantileNear(x, Reference([&] { return bm::quantile(dist, p); }), dist, p, false));
        F_upper_qt(p, n1, n2, &x);
        ASSERT_LE(dist_status.code, 1);
        // For n1 = n2 = 2 the upper quantile is 1/p - 1 exactly; the reference is off by
        // 2e-5 at p = 1e-12, so it is checked against the closed form there.
        const double ref =
            n1 == 2 && n2 == 2 ? 1.0 / p - 1.0 : Reference([&] { return bm::quantile(bm::complement(dist, p)); });
        // The closed form follows from the upper tail 1 / (1 + x) for this pair: p = 0.25 gives x
        // = 3, and 1 / (1 + 3) is 0.25 again.
        EXPECT_TRUE(QuantileNear(x, ref, dist, p, true));
      }
    }
  }
}

TEST(DistributionAccuracy, NoncentralBetaMatchesReferenceInBothKinds) {
  for (double lambda : {0.1, 1.0, 10.0, 100.0, 1000.0}) {
    for (double a : {0.5, 2.0, 10.0}) {
      for (double b : {0.5, 3.0, 20.0}) {
        // Boost.Math's noncentrality is twice the library's, so lambda 10 here is 20 there.
        // Passing lambda unchanged would compare two different distributions.
        const bm::non_central_beta_distribution<> dist(a, b, 2.0 * lambda);
        for (double x : {0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99}) {
          SCOPED_TRACE(::testing::Message() << "x " << x << " a " << a << " b " << b << " lambda " << lambda);
          double lower, upper;
          beta_ncdf(x, a, b, lambda, &lower, &upper);
          ASSERT_LE(dist_status.code, 1);
          EXPECT_TRUE(Near(lower, Reference([&] { return bm::cdf(dist, x); })));
          EXPECT_TRUE(Near(upper, Reference([&] { return bm::cdf(bm::complement(dist, x)); })));
          EXPECT_TRUE(SumToOne(lower, upper));
          // The second kind is the first one reflected.
          double lower2, upper2;
          // Replacing x by 1 - x swaps the two shapes and the two tails. The lower tail at 0.3
          // with shapes a and b must therefore equal the upper tail at 0.7 with b and a. The
          // comparison is with the library's own first result, which has just been checked against
          // Boost.Math.
          beta_ncdf2(1.0 - x, b, a, lambda, &lower2, &upper2);
          ASSERT_LE(dist_status.code, 1);
          EXPECT_TRUE(Near(upper2, lower, 1e-8));
        }
      }
    }
  }
}

TEST(DistributionAccuracy, NoncentralTMatchesReference) {
  for (double delta : {-5.0, -1.0, 0.5, 1.0, 3.0, 10.0, 30.0}) {
    for (double nu : {1.0, 3.0, 10.0, 50.0, 500.0}) {
      // Both the reference and the library call take the degrees of freedom first and then the
      // noncentrality; swapped, they would still compile because both are doubles.
      const bm::non_central_t_distribution<> dist(nu, delta);
      for (double t : {-50.0, -5.0, -1.0, -0.1, 0.0, 0.1, 1.0, 2.0, 5.0, 10.0, 50.0}) {
        SCOPED_TRACE(::testing::Message() << "t " << t << " nu " << nu << " delta " << delta);
        double lower, upper;
        t_ncdf(t, nu, delta, &lower, &upper);
        // The status is kept because it is needed twice: to reject a failed call and to choose the
        // tolerance for the lower tail.
        const int32_t code = dist_status.code;
        ASSERT_LE(code, 1);
        // Status 1 flags digits lost by cancellation in the lower tail at negative t.
        EXPECT_TRUE(Near(lower, Reference([&] { return bm::cdf(dist, t); }), code == 1 ? 1e-5 : 1e-8));
        // The upper tail has no comparison of its own with Boost.Math in this test. It is tied to
        // the lower one by the sum, which bounds its absolute error but says little about the
        // relative error of a very small upper tail.
        EXPECT_TRUE(SumToOne(lower, upper));
      }
    }
  }
}
