#include <gtest/gtest.h>

#include <cmath>

#include "formula/builtins/BuiltinArithmetic.h"
#include "formula/builtins/BuiltinDates.h"
#include "formula/tests/BuiltinTestSupport.h"
#include "testkit/TestDateTime.h"

using namespace formulatest;

namespace {

using ArithmeticTest = BuiltinTest;

TEST_F(ArithmeticTest, RootsLogarithmsAndPowers) {
  ExpectAll({
      {u"Y = SQRT(-1)", "1x1: #1000:SQRT"},
      {u"Y = SQRT(0)", "1x1: 0"},
      {u"Y = sqrt(ERROR('own'))", "1x1: #102:own"},  // a missing argument passes on
      {u"Y = ABS(-2.5)", "1x1: 2.5"},
      {u"Y = EXP(709) > 1e307", "1x1: 1"},
      {u"Y = EXP(709.5)", "1x1: #1031:EXP"},
      {u"Y = LN(0)", "1x1: #1001:LN"},
      {u"Y = LOGTEN(0)", "1x1: #1002:LOGTEN"},
      {u"Y = LOG(100)", "1x1: 2"},
      {u"Y = LOG(-1)", "1x1: #1002:LOG"},
      {u"Y = LOG(8, 2)", "1x1: 3"},
      {u"Y = LOG(8, 1)", "1x1: #1004:LOG"},
      {u"Y = LOG(8, -2)", "1x1: #1004:LOG"},
      {u"Y = LOG(0, 10)", "1x1: #1003:LOG"},
      {u"Y = LOG()", "1x1: #212:LOG"},
      {u"Y = LOG(1, 2, 3)", "1x1: #212:LOG"},
      {u"Y = POWER(10, 300)", "1x1: 1e+300"},
      {u"Y = POWER(10, 301)", "1x1: #501:POWER"},
      {u"Y = POWER(-8, 1/3)", "1x1: #1005:POWER"},
      {u"Y = POWER(-2, 3)", "1x1: -8"},
      {u"Y = POWER(0, 0)", "1x1: #1006:POWER"},
      {u"Y = POWER(0, -1)", "1x1: #1006:POWER"},
      {u"Y = POWER(0, 2)", "1x1: 0"},
      {u"Y = POWER(ARRAY(1, 2, 3), 2)", "3x1: 1 4 9"},
      {u"Y = POWER(2, 'x')", "1x1: #203:POWER"},
      {u"Y = INV(0)", "1x1: #1033:INV"},
      {u"Y = INV(4)", "1x1: 0.25"},
  });
  // A negative base under an exponent a hair off an integer is raised to that integer,
  // never to NaN.
  EXPECT_EQ(BuiltinPower(-2, 0.1 * 3 * 10), -8);
}

TEST_F(ArithmeticTest, Factorial) {
  ExpectAll({
      {u"Y = FACT(0)", "1x1: 1"},
      {u"Y = FACTORIAL(5)", "1x1: 120"},
      {u"Y = FACT(5)", "1x1: 120"},
      {u"Y = FACT(171)", "1x1: #501:FACT"},
      {u"Y = FACT(-1)", "1x1: #1032:FACT"},
      {u"Y = FACTORIAL(2.5)", "1x1: #1037:FACTORIAL"},
  });
  // Exact values: 20! is exactly representable, 170! to the precision of a double.
  EXPECT_EQ(BuiltinFact(20), 2432902008176640000.0);
  EXPECT_NEAR(BuiltinFact(170) / 7.257415615307999e306, 1.0, 1e-14);
  // 0.3 / 0.1 is 2.9999999999999996: accepted as whole, and taken as 3.
  EXPECT_EQ(BuiltinFact(0.3 / 0.1), 6);
}

TEST_F(ArithmeticTest, DivisionAndRemainder) {
  ExpectAll({
      {u"Y = DIV(7, 2)", "1x1: 3"},
      {u"Y = DIV(-7, 2)", "1x1: -3"},
      {u"Y = DIV(0.3, 0.1)", "1x1: 3"},
      {u"Y = DIV(1, 3)", "1x1: 0"},
      {u"Y = DIV(7, 0)", "1x1: #1034:DIV"},
      {u"Y = DIV(1e300, 1e-10)", "1x1: #501:DIV"},
      // The remainder takes the dividend's sign, not the divisor's.
      {u"Y = MOD(7, 3)", "1x1: 1"},
      {u"Y = MOD(-7, 3)", "1x1: -1"},
      {u"Y = MOD(7, -3)", "1x1: 1"},
      {u"Y = MOD(5.5, 2)", "1x1: 1.5"},
      {u"Y = MOD(7, 0)", "1x1: #1035:MOD"},
      {u"Y = MOD(0, 0)", "1x1: #1035:MOD"},
      {u"Y = MOD(1e20, 3)", "1x1: #1036:MOD"},
      // A dividend of 0 leaves 0 however small the divisor.
      {u"Y = MOD(0, 1e-15)", "1x1: 0"},
  });
}

TEST_F(ArithmeticTest, Round) {
  ExpectAll({
      {u"Y = ROUND(2.675, 2)", "1x1: 2.68"},
      {u"Y = ROUND(1.5, 0)", "1x1: 2"},
      {u"Y = ROUND(-1.5, 0)", "1x1: -2"},
      {u"Y = ROUND(0.004, 1)", "1x1: 0"},
      {u"Y = ROUND(0.05, 1)", "1x1: 0.1"},
      {u"Y = ROUND(60, -2)", "1x1: 100"},
      {u"Y = ROUND(40, -2)", "1x1: 0"},
      {u"Y = ROUND(1234.5678, -2)", "1x1: 1200"},
      {u"Y = ROUND(0, 3)", "1x1: 0"},
      {u"Y = ROUND(2.5, 0.5)", "1x1: #1038:ROUND"},
      {u"Y = ROUND(1e300, -400)", "1x1: 0"},
  });
  EXPECT_EQ(BuiltinRound(123.456, 20), 123.456);
  // Digits a hair below 2 (0.2 / 0.1) still round to hundredths.
  EXPECT_EQ(BuiltinRound(1.2345, 0.2 / 0.1 * 1), 1.23);
}

TEST_F(ArithmeticTest, SumAndMean) {
  host.variables[u"Texts"] = {{u"a", u"b"}, 2, 1};
  host.variables[u"Column"] = {{1, 2, 3, 4}, 4, 1};
  // The texts a, b and the number 1, in every order: texts with a number among them are
  // left out, whatever their place.
  host.variables[u"ABOne"] = {{u"a", u"b", 1}, 3, 1};
  host.variables[u"BOneA"] = {{u"b", 1, u"a"}, 3, 1};
  host.variables[u"OneAB"] = {{1, u"a", u"b"}, 3, 1};
  host.variables[u"AllMissing"] = {{Value::Missing(u"m", 5), Value::Missing(u"n", 6)}, 2, 1};
  ExpectAll({
      {u"Y = SUM(ARRAY(1, 2, ERROR('x'), 4))", "1x1: 7"},
      {u"Y = SUM(Texts)", "1x1: #201:SUM"},
      {u"Y = SUM(ABOne)", "1x1: 1"},
      {u"Y = SUM(BOneA)", "1x1: 1"},
      {u"Y = SUM(OneAB)", "1x1: 1"},
      {u"Y = SUM(AllMissing)", "1x1: #1009:SUM"},
      {u"Y = MEAN(Column)", "1x1: 2.5"},
      {u"Y = MEAN(AllMissing)", "1x1: #1012:MEAN"},
      {u"Y = SUM(1, 2)", "1x1: #212:SUM"},
  });
  host.repeat = 1;  // one sum per row of the target
  EXPECT_EQ(Eval(u"Y = SUM(Column)"), "4x1: 1 2 3 4");

  // Lists with missing elements, as the list-pair and transform adapters hand them over.
  EXPECT_EQ(FailureCode([] { BuiltinSum({}); }), 1009);
  EXPECT_EQ(BuiltinSum({MISSING_NUMBER, MISSING_NUMBER}), 0);
  EXPECT_EQ(FailureCode([] { BuiltinMean({}); }), 1012);
  EXPECT_EQ(FailureCode([] { BuiltinMean({MISSING_NUMBER}); }), 1009);
  EXPECT_EQ(BuiltinMean({1, MISSING_NUMBER, 2}), 1.5);
}

using DateTest = BuiltinTest;

TEST_F(DateTest, DateAndItsParts) {
  // Serials checked against an independent calendar (days since 1899-12-30).
  ExpectAll({
      {u"Y = DATE(2000, 1, 1)", "1x1: 36526"},
      {u"Y = DATE(2024, 2, 29)", "1x1: 45351"},
      {u"Y = DATE(1900, 3, 1)", "1x1: 61"},
      {u"Y = DATE(1900, 1, 1)", "1x1: 2"},
      {u"Y = DATE(1899, 12, 30)", "1x1: 0"},
      {u"Y = DATE(9999, 12, 31) = 2958465", "1x1: 1"},
      {u"Y = DATE(29, 1, 1)", "1x1: 47119"},  // two-digit years: 0-29 are 2000-2029
      {u"Y = DATE(99, 1, 1)", "1x1: 36161"},  // and 30-99 are 1930-1999
      {u"Y = YEAR(36526.75)", "1x1: 2000"},
      {u"Y = MONTH(36526.75)", "1x1: 1"},
      {u"Y = DAY(36526.75)", "1x1: 1"},
      {u"Y = DAY(45351)", "1x1: 29"},
      {u"Y = MONTH(45351)", "1x1: 2"},
      {u"Y = DATEDIF(36526, 36557)", "1x1: 31"},
      {u"Y = DATEDIF(36557, 36526.5)", "1x1: -30.5"},
  });
}

TEST_F(DateTest, InvalidDates) {
  ExpectAll({
      {u"Y = DATE(2000, 0, 1)", "1x1: #1024:DATE"},
      {u"Y = DATE(2000, 1, 0)", "1x1: #1024:DATE"},
      {u"Y = DATE(-1, 1, 1)", "1x1: #1024:DATE"},
      {u"Y = DATE(2000.5, 1, 1)", "1x1: #1025:DATE"},
      {u"Y = DATE(2000, 1, 1.5)", "1x1: #1025:DATE"},
      // Out-of-range fields fail rather than wrap into 16 bits or roll over.
      {u"Y = DATE(67436, 1, 1)", "1x1: #1024:DATE"},
      {u"Y = DATE(10000, 1, 1)", "1x1: #1024:DATE"},
      {u"Y = DATE(2000, 13, 1)", "1x1: #1024:DATE"},
      {u"Y = DATE(2023, 2, 29)", "1x1: #1024:DATE"},
      {u"Y = DATE(2000, 4, 31)", "1x1: #1024:DATE"},
      {u"Y = DATE(2000, 1, 65537)", "1x1: #1024:DATE"},
      {u"Y = DATE(1899, 12, 29)", "1x1: #1024:DATE"},  // before day 0
      {u"Y = DATE(2000, 'x', 1)", "1x1: #203:DATE"},
      {u"Y = YEAR(-1)", "1x1: #1026:YEAR"},
      {u"Y = MONTH(-1)", "1x1: #1027:MONTH"},
      {u"Y = DAY(-1)", "1x1: #1029:DAY"},
      {u"Y = YEAR(2958466)", "1x1: #1021:YEAR"},
      {u"Y = MONTH(2958466)", "1x1: #1022:MONTH"},
      {u"Y = DAY(1e300)", "1x1: #1023:DAY"},
  });
}

TEST_F(DateTest, NowIsTodayWithoutTime) {
  lvtest::ScopedLocalTime clock(lvtest::MakeSystemTime(2024, 2, 29, 23, 59, 59, 999));
  EXPECT_EQ(Eval(u"Y = NOW()"), "1x1: 45351");
  clock.Set(lvtest::MakeSystemTime(2024, 2, 29, 0, 0, 1));
  EXPECT_EQ(BuiltinNow(), 45351);
  EXPECT_EQ(Eval(u"Y = NOW(1)"), "1x1: #212:NOW");
}

}  // namespace
