// The probability built-ins and the root finder behind NORMSINV.

#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <functional>
#include <string>

#include "formula/builtins/BuiltinDispatch.h"
#include "formula/builtins/DistributionBuiltins.h"
#include "formula/stats/Distributions.h"
#include "formula/tests/FormulaTestSupport.h"

namespace {

// The built-in fails with the name and code given.
::testing::AssertionResult FailsWith(const std::function<double()>& call, const std::string& name, int32_t code) {
  // Only CDistBuiltinError is caught. An exception of another type leaves the helper and fails the
  // test through the framework, so it cannot pass for the expected failure.
  try {
    const double value = call();
    return ::testing::AssertionFailure() << "returned " << value;
  } catch (const CDistBuiltinError& e) {
    // The name is a std::string, so this compares characters, not pointers.
    if (e.what() == name && e.Code() == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed with " << e.what() << " " << e.Code();
  }
}

// Reference for the standard normal distribution, used where the expected quantile has no short
// closed form.
double NormalQuantile(double p) { return boost::math::quantile(boost::math::normal_distribution<>(), p); }

}  // namespace

// Status 0 and 1 count as success, 2 and above as failure. The status is a shared global, and
// reading it also clears it, so an old failure is not taken for one of the next call. That is why
// each case sets the code again.
TEST(DistributionBuiltins, StatusFailedReadsAndResets) {
  struct Case {
    int32_t code;
    bool failed;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true}}) {
    dist_status.code = c.code;
    EXPECT_EQ(DistStatusFailed(), c.failed) << c.code;
    EXPECT_EQ(dist_status.code, 0);
  }
}

TEST(DistributionBuiltins, NormDistAndNormSDist) {
  EXPECT_NEAR(NormDist(1, 0, 1, 1), 0.8413447460685429, 1e-10);
  // (7 - 5) / 2 is 1, so this must equal the standard value at 1 above.
  EXPECT_NEAR(NormDist(7, 5, 2, 1), 0.8413447460685429, 1e-10);
  EXPECT_EQ(NormSDist(0), 0.5);
  // A standard deviation of 0 or less is refused for the cumulative and the density form alike.
  EXPECT_TRUE(FailsWith([] { return NormDist(0, 0, 0, 1); }, "NORMDIST", 1019));
  EXPECT_TRUE(FailsWith([] { return NormDist(0, 0, -1, 0); }, "NORMDIST", 1019));
  // A failure of the distribution function; NORMSDIST's failures carry "NORMDIST".
  EXPECT_TRUE(FailsWith([] { return NormSDist(NAN); }, "NORMDIST", 1018));
  // Not cumulative: the density phi((x - mean)/sd)/sd, which depends on x and the mean.
  const double phi = std::exp(-0.25 * 0.25 / 2) / std::sqrt(2 * M_PI);
  // Here z is (1 - 0.5) / 2 = 0.25, the number inside phi, and the density is divided by the
  // deviation 2.
  EXPECT_NEAR(NormDist(1, 0.5, 2, 0), phi / 2, 1e-16);
  EXPECT_NEAR(NormDist(0, 0, 1, 0), 1 / std::sqrt(2 * M_PI), 1e-16);
  // exp(-5000) underflows to 0, which is a result and not a failure.
  EXPECT_EQ(NormDist(100, 0, 1, 0), 0.0);
}

TEST(DistributionBuiltins, NormSInvOverItsRange) {
  EXPECT_EQ(NormSInv(0.5), 0.0);
  EXPECT_NEAR(NormSInv(0.975), 1.959963984540054, 2e-9);
  // The ends 0 and 1 are refused as well as values outside them. 1e-300 is a proper probability
  // but too small to be served, while 5e-284 further down still is.
  for (double p : {0.0, 1.0, -0.5, 2.0, 1e-300})
    EXPECT_TRUE(FailsWith([p] { return NormSInv(p); }, "NORMSINV", 1020)) << p;
  // Below the range of the inverse normal function the root finder serves.
  EXPECT_NEAR(NormSInv(1e-15), NormalQuantile(1e-15), 1e-9 * 7.94);
  // Down to the bottom of the bracket, where the values are too small for products.
  for (double q : {1e-100, 1e-200, 1e-280, 5e-284}) EXPECT_NEAR(NormSInv(q), NormalQuantile(q), 1e-9 * 36) << q;
  // Symmetric: above 1/2 through 1 - p, within the precision of 1 - p.
  const double p = 1 - 1e-15;
  // The argument is 1 - p and not 1e-15, because p is rounded when stored and 1 - p is then about
  // 9.99e-16. Exact equality holds only for the same double on both sides.
  EXPECT_EQ(NormSInv(p), -NormSInv(1 - p));
  EXPECT_NEAR(NormSInv(p), 7.94, 0.01);
  EXPECT_EQ(NormSInv(0.8), -NormSInv(1 - 0.8));
}

TEST(DistributionBuiltins, GammaDist) {
  EXPECT_EQ(GammaDist(0, 2, 1, 1), 0.0);
  // For shape 2 the distribution function is 1 - (1 + u) exp(-u) with u = x / scale; 3 / 1.5 = 2
  // gives the factor 3. The density below is u exp(-u) / scale, and for shape 1 just exp(-u) /
  // scale.
  EXPECT_NEAR(GammaDist(3, 2, 1.5, 1), 1 - 3 * std::exp(-2.0), 1e-12);
  EXPECT_NEAR(GammaDist(2, 1, 1, 0), std::exp(-2.0), 1e-14);
  EXPECT_NEAR(GammaDist(3, 2, 1.5, 0), 2 * std::exp(-2.0) / 1.5, 1e-14);
  // Checked in this order.
  EXPECT_TRUE(FailsWith([] { return GammaDist(-1, 0, 0, 1); }, "GAMMADIST", 1041));
  // Each call repairs the argument the previous code complained about: first x, then the shape,
  // then the scale. With all three wrong, x is the one reported.
  EXPECT_TRUE(FailsWith([] { return GammaDist(1, 0, 0, 1); }, "GAMMADIST", 1042));
  EXPECT_TRUE(FailsWith([] { return GammaDist(1, 2, 0, 0); }, "GAMMADIST", 1043));
  EXPECT_TRUE(FailsWith([] { return GammaDist(1, 1e8, 1, 1); }, "GAMMADIST", 1045));
  // The density where the distribution function does not give it: below DIST_TINY from
  // its logarithm, 0 above the upper limit.
  EXPECT_NEAR(GammaDist(1e-300, 0.5, 1, 0), 1e150 / std::sqrt(M_PI), 1e138);
  // With shape 1 and scale 2 the density is exp(-x / 2) / 2, which is 0.5 at an x this close to 0.
  EXPECT_NEAR(GammaDist(4e-300, 1, 2, 0), 0.5, 1e-15);
  EXPECT_EQ(GammaDist(3e8, 2, 1, 0), 0.0);
  EXPECT_TRUE(
      FailsWith([] { return GammaDist(1e-322, 0.001, 1, 0); }, "GAMMADIST", 1045));  // beyond the largest double
}

TEST(DistributionBuiltins, FDistAndFInv) {
  // With 2 and 2 degrees of freedom the lower tail is x / (1 + x), so 1 gives 0.5. Solved for x it
  // is p / (1 - p), the source of 19 and 1 / 19 below.
  EXPECT_NEAR(FDist(1, 2, 2), 0.5, 1e-15);
  EXPECT_EQ(FDist(0, 2, 3), 0.0);
  EXPECT_EQ(FDist(-3, 2, 3), 0.0);
  // Degrees of freedom must be positive and whole, and 3.0000001 is not rounded to 3. The lambda
  // copies the pair through initialisers because C++17 does not allow a structured binding to be
  // captured by name.
  for (auto [df1, df2] : {std::pair{2.5, 3.0}, std::pair{0.0, 3.0}, std::pair{2.0, -3.0}, std::pair{2.0, 3.0000001}})
    EXPECT_TRUE(FailsWith([df1 = df1, df2 = df2] { return FDist(1, df1, df2); }, "FDIST", 1040)) << df1 << " " << df2;
  // These arguments are well formed but too large for the distribution function, so the code is
  // 1046 and not 1040.
  EXPECT_TRUE(FailsWith([] { return FDist(2e30, 2, 3); }, "FDIST", 1046));
  EXPECT_TRUE(FailsWith([] { return FDist(1, 2, 1e9); }, "FDIST", 1046));

  // Probability 0 has the quantile 0, but probability 1 has no finite one and fails below.
  EXPECT_EQ(FInv(0, 2, 3), 0.0);
  EXPECT_NEAR(FInv(0.95, 2, 2), 19.0, 19e-9);
  EXPECT_NEAR(FInv(0.05, 2, 2), 1 / 19.0, 1e-9 / 19);
  for (double p : {1.0, 1e10, 5.0, -0.1}) EXPECT_TRUE(FailsWith([p] { return FInv(p, 2, 3); }, "FINV", 1046)) << p;
  EXPECT_TRUE(FailsWith([] { return FInv(0.5, 0.001, 3); }, "FINV", 1046));  // judged by the quantile
}

TEST(DistributionBuiltins, TDistAndTInv) {
  EXPECT_EQ(TDist(0, 5), 0.5);
  // The result is the lower tail, so the values at 2 and -2 add up to 1.
  EXPECT_NEAR(TDist(2, 10), 0.9633060, 5e-8);
  EXPECT_NEAR(TDist(-2, 10), 0.0366940, 5e-8);
  EXPECT_TRUE(FailsWith([] { return TDist(2e100, 5); }, "TDIST", 1044));
  EXPECT_TRUE(FailsWith([] { return TDist(1, 0); }, "TDIST", 1044));

  EXPECT_EQ(TInv(0.5, 5), 0.0);
  // Negative zero compares equal to 0.0, so the line above would accept it; the sign has to be
  // tested separately.
  EXPECT_FALSE(std::signbit(TInv(0.5, 5)));
  EXPECT_NEAR(TInv(0.975, 10), 2.228138851986274, 1e-9);
  EXPECT_NEAR(TInv(0.025, 10), -2.228138851986274, 1e-9);
  // 1e-13 lies between 0 and 1 and is refused all the same.
  for (double p : {0.0, 1.0, 1e-13, 1.5}) EXPECT_TRUE(FailsWith([p] { return TInv(p, 5); }, "TINV", 1044)) << p;
}

TEST(DistributionBuiltins, ThroughTheDispatchTable) {
  using formulatest::Make;
  using formulatest::Value;
  // The outer list has one entry per argument, the inner one that argument's values. The NORMSINV
  // case is therefore one argument with two values, and only the second fails. The lower-case name
  // in the first case shows that the lookup ignores case.
  struct Case {
    const char16_t* name;
    std::vector<std::vector<Value>> arguments;
    std::string expected;
  };
  const Case cases[] = {
      {u"normdist", {{1.0}, {0.0}, {1.0}, {1.0}}, "1x1: 0.841345"},
      {u"NORMDIST", {{0.0}, {0.0}, {0.0}, {1.0}}, "1x1: #1019:NORMDIST"},
      {u"NORMDIST", {{0.0}, {0.0}, {1.0}, {0.0}}, "1x1: 0.398942"},
      {u"NORMSDIST", {{0.0}}, "1x1: 0.5"},
      {u"NORMSINV", {{0.5, 0.0}}, "1x1: 0 #1020:NORMSINV"},
      {u"GAMMADIST", {{-1.0}, {2.0}, {1.0}, {1.0}}, "1x1: #1041:GAMMADIST"},
      {u"GAMMADIST", {{2.0}, {1.0}, {1.0}, {0.0}}, "1x1: 0.135335"},
      {u"FDIST", {{1.0}, {2.5}, {3.0}}, "1x1: #1040:FDIST"},
      {u"FINV", {{0.95}, {2.0}, {2.0}}, "1x1: 19"},
      {u"TDIST", {{0.0}, {5.0}}, "1x1: 0.5"},
      {u"TINV", {{0.975}, {10.0}}, "1x1: 2.22814"},
      {u"TINV", {{0.0}, {10.0}}, "1x1: #1044:TINV"},
  };
  for (const Case& c : cases) {
    formulatest::Held held;
    std::vector<IFormulaValues*> arguments;
    for (const auto& values : c.arguments) arguments.push_back(held(Make(values)));
    CFormulaValues* result = held(new CFormulaValues);
    // These built-ins take nothing from a host, so a null one still gives results.
    EvaluateBuiltin(c.name, arguments, result, nullptr);
    EXPECT_EQ(formulatest::Show(result), c.expected) << lvtest::Utf8(c.name);
  }
}

namespace {

// f(x) = x^3 - target, counting its evaluations.
struct Cubic : CRealFunction {
  int calls = 0;
  double Value(double x) override {
    ++calls;
    // The zero lies at the cube root of the target, which gives the tests an exact answer to
    // compare with.
    return x * x * x - m_dTarget;
  }
};

// A step whose value never counts as zero and whose bracket never counts as small.
struct Step : CRealFunction {
  int calls = 0;
  double Value(double x) override {
    ++calls;
    // The sign changes at 0.3 but no value is ever 0, so the bracket can be halved without end.
    return x < 0.3 ? -1.0 : 1.0;
  }
  // With both stopping tests answering false, only the iteration limit can end the search.
  bool IsBracketSmall(double, double) override { return false; }
  bool IsValueZero(double) override { return false; }
};

}  // namespace

TEST(RootFinder, ConvergesWithinTolerance) {
  Cubic f;
  f.m_dTarget = 2.0;
  // The ends have opposite signs, -2 and 25, as the finder requires of a bracket.
  EXPECT_NEAR(RootFinder(0.0, 3.0, f), std::cbrt(2.0), 1e-11);
  EXPECT_LT(f.calls, 100);

  CStandardNormalCdf normal;
  normal.m_dTarget = 0.3;
  // The value is the distribution function minus the target: 0.5 - 0.3 = 0.2.
  EXPECT_NEAR(normal.Value(0.0), 0.2, 1e-16);
  EXPECT_NEAR(RootFinder(-36, 0, normal), NormalQuantile(0.3), 1e-10);
}

TEST(RootFinder, BracketErrors) {
  Cubic f;
  f.m_dTarget = 2.0;
  auto message = [&](double l, double r) {
    try {
      RootFinder(l, r, f);
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(1.0, 1.0), "An error in RootFinder - dXL < dXR not true");
  EXPECT_EQ(message(2.0, 1.0), "An error in RootFinder - dXL < dXR not true");
  // At 2 and 3 the function is 6 and 25, both positive, so the bracket holds no sign change.
  EXPECT_EQ(message(2.0, 3.0), "An error in RootFinder - out of bounds");
  // A value exactly zero at an end of a bracket without a sign change.
  f.m_dTarget = 8.0;
  // f(2) is 0 and f(3) is 19, so a test for opposite signs alone would reject this bracket. The
  // zero is tried at the left end and then at the right.
  EXPECT_EQ(RootFinder(2.0, 3.0, f), 2.0);
  EXPECT_EQ(RootFinder(1.0, 2.0, f), 2.0);
}

TEST(RootFinder, StopsAfterTheIterationLimit) {
  Step f;
  EXPECT_THROW(RootFinder(0.0, 1.0, f), std::runtime_error);
  // One evaluation for each end of the bracket, then one per iteration.
  EXPECT_EQ(f.calls, 2 + kRootFinderMaxIterations);
}

TEST(RootFinder, ExceptionsOfTheFunctionPassThrough) {
  struct Throwing : CRealFunction {
    double Value(double) override { throw CDistBuiltinError("NORMDIST", 1018); }
  } f;
  // The type must survive the root finder, because the name and code of the failure travel in it.
  EXPECT_THROW(RootFinder(0.0, 1.0, f), CDistBuiltinError);
}
