// The status record and the elementary functions of the distribution library.

#include <gtest/gtest.h>

#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/polygamma.hpp>
#include <boost/math/special_functions/trigamma.hpp>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <string>

#include "formula/stats/Distributions.h"
#include "testkit/TestKit.h"

// The record dist_status is global, so each step here starts from what the previous call left, and
// the order of the reports matters.
TEST(DistributionStatus, ReportModesForceOrRaise) {
  dist_begin("outer");
  EXPECT_EQ(dist_status.code, 0);
  EXPECT_STREQ(dist_status.routine, "outer");

  dist_report("inner", 1, DistMode::N);
  EXPECT_EQ(dist_status.code, 1);
  EXPECT_STREQ(dist_status.routine, "inner");
  // Raising never lowers a code, nor renames the routine.
  dist_report("other", 0, DistMode::N);
  // An equal code is not a raise: with code 1 already set by "inner", a second 1 changes nothing,
  // so the first routine to report the highest code keeps its name.
  dist_report("other", 1, DistMode::N);
  EXPECT_EQ(dist_status.code, 1);
  EXPECT_STREQ(dist_status.routine, "inner");
  // Forcing replaces any code: a forced 0 clears an inner code 1.
  dist_report("outer", 0, DistMode::F);
  EXPECT_EQ(dist_status.code, 0);
  EXPECT_STREQ(dist_status.routine, "outer");
  // The longest routine name fits.
  dist_begin("poisson_lower_quant");
  EXPECT_STREQ(dist_status.routine, "poisson_lower_quant");
}

TEST(DistributionStatus, MessagesAndPrintedLine) {
  EXPECT_STREQ(dist_message(0), "no errors detected");
  EXPECT_STREQ(dist_message(1), "partial loss of significance (result set to 0)");
  EXPECT_STREQ(dist_message(2), "argument out of admissable range");
  EXPECT_STREQ(dist_message(3), "invalid combination of parameters");
  EXPECT_STREQ(dist_message(4), "internal failure of algorithm");

  // Forced, so that the record holds code 2 whatever an earlier test left in it; raising would
  // keep a higher code.
  dist_report("beta_df", 2, DistMode::F);
  ::testing::internal::CaptureStderr();
  dist_print_status("FDIST");
  dist_print_status();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "FDIST: argument out of admissable range (issued from: beta_df)\n"
            "argument out of admissable range (issued from: beta_df)\n");
  // Clears the code 2 forced above, since the global record outlives this test.
  dist_begin("test");
}

TEST(DistributionStatus, FailedCheckGoesToDebugOutputOnly) {
  lvtest::ScopedDebugOutput output;
  EXPECT_TRUE(dist_check(true, "never shown"));
  EXPECT_FALSE(dist_check(false, "0 < x"));
  // One line for two checks: the one that passed wrote nothing.
  ASSERT_EQ(output.lines().size(), 1u);
  EXPECT_EQ(lvtest::Utf8(output.lines()[0]), "dist check failed: 0 < x\n");
}

TEST(DistributionElementary, GuardedExponentialAndLogarithm) {
  // Near 0 the plain exp(x) - 1 would lose leading digits by cancellation, so the reference is
  // expm1.
  EXPECT_DOUBLE_EQ(exps(0.005), std::expm1(0.005));
  EXPECT_DOUBLE_EQ(exps(-0.009), std::expm1(-0.009));
  EXPECT_DOUBLE_EQ(exps(700.0), std::exp(700.0) - 1.0);
  {
    lvtest::ScopedDebugOutput output;  // the checks of the range note the failures
    // The largest double is about exp(709.78), so 710 would overflow while 700 above still fits.
    // Failure is told by -DBL_MAX and errno, not by an infinity.
    EXPECT_EQ(exps(710.0), -DBL_MAX);
    EXPECT_EQ(errno, EDOM);
    EXPECT_EQ(exps(-700.0), -DBL_MAX);
    EXPECT_EQ(output.lines().size(), 2u);
  }

  EXPECT_DOUBLE_EQ(logs(0.005), std::log1p(0.005));
  EXPECT_DOUBLE_EQ(logs(-0.0099), std::log1p(-0.0099));
  EXPECT_DOUBLE_EQ(logs(3.0), std::log(4.0));
  {
    lvtest::ScopedDebugOutput output;  // the check "x > -1.0" fails at -1 and notes it
    // At the pole itself the result is that of log(0), minus infinity; only below it does the
    // domain value -DBL_MAX appear.
    EXPECT_EQ(logs(-1.0), -HUGE_VAL);
    EXPECT_EQ(logs(-1.5), -DBL_MAX);
    EXPECT_EQ(errno, EDOM);
  }
}

TEST(DistributionElementary, GammaFunctionAndStirlingRemainder) {
  EXPECT_NEAR(Gamma(5.0), 24.0, 24.0 * 1e-15);
  // Close to 0 the function is 1/x - 0.577..., and at 1e17 that offset is far below the spacing of
  // doubles.
  EXPECT_DOUBLE_EQ(Gamma(1e-17), 1e17);
  // 171! is about 1.24e309, beyond DBL_MAX, so the result saturates with ERANGE; 170.5 below is
  // still finite.
  EXPECT_EQ(Gamma(172.0), DBL_MAX);
  EXPECT_EQ(errno, ERANGE);
  for (double x : {1e-10, 0.3, 0.5, 1.0, 2.5, 9.99, 10.0, 57.3, 170.5})
    EXPECT_NEAR(Gamma(x), std::tgamma(x), std::tgamma(x) * 2e-14) << x;  // (x/e)^x carries x ulps
  EXPECT_NEAR(lnGamma(0.5), std::log(std::sqrt(M_PI)), 1e-15);
  for (double x : {1e-5, 0.7, 3.0, 12.5, 1e3, 1e7})
    EXPECT_NEAR(lnGamma(x), std::lgamma(x), 1e-13 * std::fmax(1.0, std::fabs(std::lgamma(x)))) << x;
  {
    lvtest::ScopedDebugOutput output;  // the check "x>0"
    EXPECT_EQ(Gamma(0.0), 0.0);
    EXPECT_EQ(errno, EDOM);
    EXPECT_EQ(lnGamma(-1.0), -DBL_MAX);
  }

  EXPECT_EQ(stirling_rem(0.0), 0.0);
  // The first terms of the series at 0: x(1 - Euler's constant - ln x) + (pi^2/12)x^2.
  EXPECT_DOUBLE_EQ(stirling_rem(1e-6), 1e-6 * (0.42278433509846713 - std::log(1e-6)) + 0.8224670334241132 * 1e-12);
  // The tolerance grows with x because the reference cancels large terms: at 1e6, x ln x is about
  // 1.4e7 while the remainder is near 7.8.
  for (double x : {1e-6, 0.5, 3.0, 9.0, 10.0, 100.0, 1e6})
    EXPECT_NEAR(stirling_rem(x), std::lgamma(x + 1.0) - x * std::log(x) + x, 1e-12 * std::fmax(1.0, x)) << x;
  EXPECT_EQ(stirling_rem(-1.0), DBL_MAX);
  EXPECT_EQ(errno, EDOM);
}

TEST(DistributionElementary, GammodAndPolygamma) {
  const double a = 0.00005;
  // Taylor expansion of (1 - Gamma(1+a))/a, which avoids the cancellation that forces the looser
  // 1e-9 on the direct formula below.
  EXPECT_NEAR(gammod(a), 0.5772156649015329 - 0.5 * a * 1.978111990655945 + a * a * 5.4448744564853175 / 6.0, 1e-16);
  EXPECT_NEAR(gammod(a), (1.0 - std::tgamma(1.0 + a)) / a, 1e-9);
  EXPECT_NEAR(gammod(0.3), (1.0 - std::tgamma(1.3)) / 0.3, 1e-14);
  EXPECT_NEAR(gammod(1.0), 0.0, 1e-15);
  {
    lvtest::ScopedDebugOutput output;
    EXPECT_DOUBLE_EQ(gammod(0.0), 0.5772156649015329);
    EXPECT_EQ(gammod(1.5), DBL_MAX);
    EXPECT_EQ(errno, EDOM);
  }
  for (double x : {0.003, 0.5, 1.0, 6.5, 10.0, 80.0}) {
    // digamma crosses zero near 1.46, hence an absolute floor on the tolerance; trigamma has no
    // zero for positive x and is held to a purely relative one.
    EXPECT_NEAR(digamma(x), boost::math::digamma(x), 1e-12 * std::fmax(1.0, std::fabs(boost::math::digamma(x)))) << x;
    EXPECT_NEAR(trigamma(x), boost::math::trigamma(x), 1e-12 * boost::math::trigamma(x)) << x;
    EXPECT_NEAR(tetragamma(x), boost::math::polygamma(2, x), 1e-11 * std::fabs(boost::math::polygamma(2, x))) << x;
  }
}

TEST(DistributionElementary, LogarithmsOfDensities) {
  struct Beta {
    double a, b, x;
  };
  for (const Beta& c :
       {Beta{2, 3, 0.3}, Beta{0.5, 0.5, 1e-9}, Beta{1e6, 1e6 + 3, 0.5}, Beta{0.01, 50, 0.2}, Beta{7, 0.2, 0.99}}) {
    double out;
    lnpbeta(c.a, c.b, c.x, &out);
    // For a=2, b=3, x=0.3 this is ln(12 * 0.3 * 0.49) = ln 1.764. log1p(-x) keeps the digits of 1
    // - x at x = 1e-9.
    const double ref = (c.a - 1) * std::log(c.x) + (c.b - 1) * std::log1p(-c.x) -
                       (std::lgamma(c.a) + std::lgamma(c.b) - std::lgamma(c.a + c.b));
    EXPECT_NEAR(out, ref, 1e-9 * std::fmax(1.0, std::fabs(ref))) << c.a << " " << c.b << " " << c.x;
  }
  struct Gam {
    double a, x;
  };
  for (const Gam& c : {Gam{1, 1}, Gam{0.5, 3}, Gam{3, 0.5}, Gam{1e6, 1e6 + 1e3}, Gam{2.5, 1e-100}}) {
    double out;
    lnpgamma(c.a, c.x, &out);
    const double ref = (c.a - 1) * std::log(c.x) - c.x - std::lgamma(c.a);
    EXPECT_NEAR(out, ref, 1e-9 * std::fmax(1.0, std::fabs(ref))) << c.a << " " << c.x;
  }
  struct Poi {
    uint32_t k;
    double lambda;
  };
  for (const Poi& c : {Poi{0, 2.5}, Poi{3, 0.5}, Poi{10, 10}, Poi{1000000, 999000}, Poi{5, 1e-3}}) {
    double out;
    lnppoiss(c.k, c.lambda, &out);
    // Adding 1.0 makes the sum a double, so it cannot wrap as uint32_t could. For k = 0 and lambda
    // = 2.5 the result is -2.5.
    const double ref = c.k * std::log(c.lambda) - c.lambda - std::lgamma(c.k + 1.0);
    EXPECT_NEAR(out, ref, 1e-9 * std::fmax(1.0, std::fabs(ref))) << c.k << " " << c.lambda;
  }
}
