/*
 * Compares the interest factors and annuity functions with hand-computed amounts and closed forms,
 * then checks their failure codes. The functions are first called directly, where FailureCode
 * reports the code behind a failure, and at the end through formulas, where the adapters add
 * argument errors and work element by element. Results carry the opposite sign of the amount put
 * in: 100 invested at 10 percent for two periods gives -121.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formula/builtins/BuiltinFinancial.h"
#include "formula/tests/BuiltinTestSupport.h"

using namespace formulatest;

namespace {

// Annuity closed forms, written independently: present worth of n payments of A, and the
// payment of an annuity-immediate (t = 0) or annuity-due (t = 1).
double PresentWorth(double i, double n, double A) { return A * (1 - std::pow(1 + i, -n)) / i; }
// For a rate of 0.1, 2 periods and 1000 this is 100 / (1 - 1/1.21), about 576.19. Over 8000
// periods the power vanishes and only the interest of 100 per period remains.
double Payment(double r, double n, double pv, double t) { return pv * r / ((1 - std::pow(1 + r, -n)) * (1 + r * t)); }

TEST(FinancialTest, InterestFactors) {
  struct Case {
    double (*fn)(double, double, double);
    double i, n, amount, expected;
  };
  // Rates of 0 have rows of their own because the closed forms divide by the rate: ten payments of
  // 100 are then simply worth 1000.
  const Case cases[] = {
      // clang-format off
      {BuiltinFP, 0.1, 2, 100, -121},        {BuiltinPF, 0.1, 2, 121, -100},
      {BuiltinPA, 0, 10, 100, -1000},        {BuiltinFA, 0.1, 2, 100, -210},
      {BuiltinAF, 0.1, 2, 210, -100},        {BuiltinAP, 0, 4, 100, -25},
      {BuiltinFA, 0, 3, 5, -15},             {BuiltinAF, 0, 4, 100, -25},
      // clang-format on
      {BuiltinPA, 0.05, 10, 100, -PresentWorth(0.05, 10, 100)},
      {BuiltinAP, 0.05, 10, PresentWorth(0.05, 10, 100), -100},
      {BuiltinFP, 0.05, 0, 100, -100},
      {BuiltinPF, 0.05, 2.5, 100, -100 * std::pow(1.05, -2.5)},
      // Long horizons: the factors that shrink need no size test.
      // clang-format off
      {BuiltinPA, 0.1, 8000, 100, -1000},    {BuiltinAP, 0.1, 8000, 1000, -100},
      {BuiltinAF, 0.1, 8000, 1000, 0},       {BuiltinPF, 0.1, 8000, 1000, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    // The tolerance is relative, with a small absolute part for the rows that expect 0.
    EXPECT_NEAR(c.fn(c.i, c.n, c.amount), c.expected, 1e-9 * std::fabs(c.expected) + 1e-12)
        << c.i << " " << c.n << " " << c.amount;
  }
}

TEST(FinancialTest, FactorFailures) {
  struct Case {
    double (*fn)(double, double, double);
    double i, n, amount;
    int code;
  };
  // A code of 0 means that the call did not fail. The row with amount 0 still expects 501, so the
  // limit applies to the growth factor and not to the product. Zero periods are refused for AP
  // with 1302, although FP accepts them above.
  const Case cases[] = {
      // clang-format off
      {BuiltinPA, -0.01, 10, 100, 1300}, {BuiltinPF, NAN, 1, 1, 1300},
      {BuiltinPA, 0.05, -1, 100, 1301},  {BuiltinFA, 0.05, -1, 100, 1301},
      {BuiltinAP, 0.05, 0, 100, 1302},   {BuiltinAF, 0.05, -2, 100, 1302},
      {BuiltinFP, 0.05, -1, 100, 1303},  {BuiltinPF, 0.05, -1, 100, 1303},
      // 1000 log10(2) + log10(1) is about 301; 990 log10(2) about 298.
      {BuiltinFP, 1, 1000, 1, 501},      {BuiltinFP, 1, 990, 1, 0},
      {BuiltinFA, 1, 1000, 0, 501},      {BuiltinFA, 1, 990, 1, 0},
      // clang-format on
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureCode([&] { c.fn(c.i, c.n, c.amount); }), c.code) << c.i << " " << c.n << " " << c.amount;
  }
}

TEST(FinancialTest, Annuities) {
  EXPECT_DOUBLE_EQ(BuiltinPMT(0, 10, 1000, 0, 0), -100);
  // Paying at the start of each period, as in the next line, divides the payment by 1.1: 576.19
  // becomes 523.81.
  EXPECT_NEAR(BuiltinPMT(0.1, 2, 1000, 0, 0), -576.1904761904758, 1e-9);
  EXPECT_NEAR(BuiltinPMT(0.1, 2, 1000, 0, 1), -523.8095238095234, 1e-9);
  EXPECT_NEAR(BuiltinPMT(0.1, 2, 0, 1000, 0), -476.1904761904762, 1e-9);
  // The first payment earns interest once, 100 * 1.1 + 100 = 210; with payment at the start
  // everything earns one period more, which gives 231.
  EXPECT_NEAR(BuiltinFV(0.1, 2, -100, 0, 0), 210, 1e-9);
  EXPECT_NEAR(BuiltinFV(0.1, 2, -100, 0, 1), 231, 1e-9);
  EXPECT_NEAR(BuiltinPV(0.1, 2, -100, 0, 0), 173.55371900826458, 1e-9);
  EXPECT_NEAR(BuiltinPV(0.1, 2, 0, 121, 0), -100, 1e-9);
  // At rate 0 the amounts just add up: three payments of -10 plus 5 make -25, returned with the
  // sign turned.
  EXPECT_DOUBLE_EQ(BuiltinFV(0, 3, -10, 5, 0), 25);
  EXPECT_DOUBLE_EQ(BuiltinPV(0, 3, -10, 5, 0), 25);
  // Long horizons and negative rates stay finite where the payment is finite.
  EXPECT_NEAR(BuiltinPMT(0.1, 8000, 1000, 0, 0), -Payment(0.1, 8000, 1000, 0), 1e-9);
  EXPECT_NEAR(BuiltinPMT(0.1, 8000, 1000, 0, 1), -1000 * 0.1 / 1.1, 1e-9);
  // At a rate of -0.5 the power shrinks to 0 over 2000 periods, which leaves 1000 * 0.5 as the
  // size of the payment.
  EXPECT_NEAR(BuiltinPMT(-0.5, 2000, 0, 1000, 0), -500, 1e-9);
  EXPECT_NEAR(BuiltinPMT(0.05, 12, 1000, 0, 0), -Payment(0.05, 12, 1000, 0), 1e-9);
  EXPECT_NEAR(BuiltinPV(0.1, 8000, -100, 0, 0), 1000, 1e-9);

  EXPECT_EQ(FailureCode([] { BuiltinPMT(0.1, 0, 1000, 0, 0); }), 500);
  // The last argument may only be 0 or 1; 2, 0.5 and -1 all fail with 1304.
  EXPECT_EQ(FailureCode([] { BuiltinPMT(0.1, 2, 1000, 0, 2); }), 1304);
  EXPECT_EQ(FailureCode([] { BuiltinFV(0.1, 2, 1, 0, 0.5); }), 1304);
  EXPECT_EQ(FailureCode([] { BuiltinPV(0.1, 2, 1, 0, -1); }), 1304);
  // 2 to the power of 1000 is about 1e301, which a double can hold, but it already counts as
  // overflow here.
  EXPECT_EQ(FailureCode([] { BuiltinFV(1, 1000, -1, 0, 0); }), 501);
}

using FinancialFormulaTest = BuiltinTest;

TEST_F(FinancialFormulaTest, ThroughTheAdapters) {
  // A text in the third, fourth or fifth argument of PMT gives 204, 205 or 206. An array of
  // periods gives one result per element, 100 after one period and 210 after two, and PV with four
  // arguments is refused because it needs five.
  ExpectAll({
      {u"Y = FP(0.1, 2, 100)", "1x1: -121"},
      {u"Y = PA(0.1, 8000, 100)", "1x1: -1000"},
      {u"Y = FP(1, 1000, 1)", "1x1: #501:FP"},
      {u"Y = AP(0.05, 0, 100)", "1x1: #1302:AP"},
      {u"Y = PMT(0.1, 0, 1000, 0, 0)", "1x1: #500:PMT"},
      {u"Y = PMT(0.1, 2, 'x', 0, 0)", "1x1: #204:PMT"},
      {u"Y = PMT(0.1, 2, 1000, 'x', 0)", "1x1: #205:PMT"},
      {u"Y = PMT(0.1, 2, 1000, 0, 'x')", "1x1: #206:PMT"},
      {u"Y = FV(0.1, ARRAY(1, 2), -100, 0, 0)", "2x1: 100 210"},
      {u"Y = PV(0.1, 2, -100, 0)", "1x1: #212:PV"},
  });
}

}  // namespace
