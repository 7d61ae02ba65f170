/*
 * Checks the reducing, running and logical built-ins along two routes. Formula strings go through
 * evaluation and are compared as text: the shape, then the values, with a failure written as its
 * code and text. Direct C++ calls cover what is easier to pass as a list, such as empty input, and
 * FailureCode turns the exception into a number. Variables put on the host supply matrices,
 * missing elements and mixed lists to the formulas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formula/builtins/BuiltinStatistics.h"
#include "formula/tests/BuiltinTestSupport.h"

using namespace formulatest;

namespace {

using StatisticsTest = BuiltinTest;

TEST_F(StatisticsTest, Reductions) {
  // The reductions leave missing elements out, so nothing remains of this list. PRODUCT, MEDIAN,
  // MIN, MAX and RANGE then fail with a code of their own, while COUNTIF has a valid answer, 0.
  host.variables[u"AllMissing"] = {{Value::Missing(u"m", 5), Value::Missing(u"n", 6)}, 2, 1};
  host.variables[u"Matrix"] = {{1, 2, 3, 4, 5, 6}, 2, 3};
  ExpectAll({
      {u"Y = PRODUCT(ARRAY(2, 3, ERROR('m')))", "1x1: 6"},
      {u"Y = PRODUCT(AllMissing)", "1x1: #1010:PRODUCT"},
      // A product beyond the range of a double is an overflow, not an infinity.
      {u"Y = PRODUCT(ARRAY(1e200, 1e200))", "1x1: #501:PRODUCT"},
      {u"Y = STDEV(5)", "1x1: #1013:STDEV"},
      {u"Y = MEDIAN(ARRAY(3, 1, 2))", "1x1: 2"},
      {u"Y = MEDIAN(ARRAY(4, 1, 3, 2))", "1x1: 2.5"},
      {u"Y = MEDIAN(AllMissing)", "1x1: #1014:MEDIAN"},
      {u"Y = MIN(ARRAY(3, -1, 2))", "1x1: -1"},
      {u"Y = MAX(ARRAY(3, -1, 2))", "1x1: 3"},
      {u"Y = RANGE(5)", "1x1: 0"},
      {u"Y = RANGE(ARRAY(3, -1, 2))", "1x1: 4"},
      {u"Y = MIN(AllMissing)", "1x1: #1015:MIN"},
      {u"Y = MAX(AllMissing)", "1x1: #1016:MAX"},
      {u"Y = RANGE(AllMissing)", "1x1: #1017:RANGE"},
      {u"Y = COUNTIF(ARRAY(0, 1, -2, 1e-17))", "1x1: 2"},
      {u"Y = COUNTIF(AllMissing)", "1x1: 0"},
  });
  host.repeat = 2;  // one result per column of the target
  // The six values are stored row by row, so the columns are (1, 4), (2, 5) and (3, 6).
  EXPECT_EQ(Eval(u"Y = MAX(Matrix)"), "1x3: 4 5 6");

  // The mean is 5 and the squared deviations add up to 32. Dividing by 7, not 8, makes this the
  // sample deviation.
  EXPECT_DOUBLE_EQ(BuiltinStdev({2, 4, 4, 4, 5, 5, 7, 9}), std::sqrt(32.0 / 7.0));
  // The two-number minimum counts the numbers, not the missing elements among them.
  EXPECT_EQ(FailureCode([] { BuiltinStdev({1, MISSING_NUMBER}); }), 1013);
  // Without the missing element the sorted list is 1, 5, 7, 9, and the middle pair gives (5 + 7) /
  // 2 = 6.
  EXPECT_EQ(BuiltinMedian({5, MISSING_NUMBER, 1, 9, 7}), 6);
  EXPECT_EQ(FailureCode([] { BuiltinMax({}); }), 1016);
  EXPECT_EQ(FailureCode([] { BuiltinRange({}); }), 1017);
  EXPECT_EQ(FailureCode([] { BuiltinProduct({}); }), 1010);
}

TEST_F(StatisticsTest, CountCountsTexts) {
  host.variables[u"Mixed"] = {{u"a", 1, Value::Missing(u"m", 5), 2}, 4, 1};
  ExpectAll({
      {u"Y = COUNT(Mixed)", "1x1: 3"},
      {u"Y = COUNT(ARRAY('a', 'b'))", "1x1: 2"},
      // COUNTIF counts the numbers that are not 0, and never texts.
      {u"Y = COUNTIF(Mixed)", "1x1: 2"},
  });
}

TEST_F(StatisticsTest, SumProduct) {
  host.variables[u"Matrix"] = {{1, 2, 3, 4, 5, 6}, 3, 2};
  host.variables[u"Column"] = {{1, 1, 1}, 3, 1};
  ExpectAll({
      {u"Y = SUMPRODUCT(ARRAY(1, 2), ARRAY(3, ERROR('m')))", "1x1: 3"},
      {u"Y = SUMPRODUCT(ERROR('m'), 1)", "1x1: #1011:SUMPRODUCT"},
      {u"Y = SUMPRODUCT(ARRAY(1e200, 1), ARRAY(1e200, 1))", "1x1: #501:SUMPRODUCT"},
      // Each product fits, their sum does not.
      {u"Y = SUMPRODUCT(ARRAY(1e154, 1e154), ARRAY(1.5e154, 1.5e154))", "1x1: #501:SUMPRODUCT"},
      {u"Y = SUMPRODUCT(Matrix, Column)", "1x1: 9 12"},
      {u"Y = SUMPRODUCT(Matrix, 2)", "1x1: #213:SUMPRODUCT"},
  });
  // Called directly, unequal lengths have their own code, 1007; the formula above reports unequal
  // shapes as 213.
  EXPECT_EQ(FailureCode([] { BuiltinSumProduct({1, 2, 3}, {1, 2}); }), 1007);
  EXPECT_EQ(FailureCode([] { BuiltinSumProduct({}, {}); }), 1011);
}

// A missing element fails in its own place without ending the running sum, hence 1, failure, 3. An
// overflow stays: once PARP has passed the largest double, the later factor 2 cannot bring it
// back.
TEST_F(StatisticsTest, RunningSumsAndProducts) {
  host.variables[u"Mixed"] = {{1, u"a", 2}, 3, 1};
  ExpectAll({
      {u"Y = PARS(ARRAY(1, ERROR('m'), 2))", "3x1: 1 #1008:PARS 3"},
      {u"Y = PARS(ARRAY(1e308, 1e308))", "2x1: 1e+308 #501:PARS"},
      {u"Y = PARP(ARRAY(1e200, 1e200, 2, ERROR('m')))", "4x1: 1e+200 #501:PARP #501:PARP #1008:PARP"},
      {u"Y = PARP(ARRAY(2, 3, 4))", "3x1: 2 6 24"},
      {u"Y = PARS(ARRAY('a', 'b'))", "1x1: #200:PARS"},
      // Texts among the numbers are left out, so the shorter list stays unshaped.
      {u"Y = PARS(Mixed)", "1x1: 1 3"},
  });
  EXPECT_TRUE(BuiltinPars({}).empty());
}

// Arguments are combined element by element, so an array gives an array. A text counts as false.
TEST_F(StatisticsTest, AndOr) {
  ExpectAll({
      {u"Y = AND(2, -1)", "1x1: 1"},
      {u"Y = AND(1, 0)", "1x1: 0"},
      {u"Y = AND(1, 'a')", "1x1: 0"},
      {u"Y = AND(1e-300, 1)", "1x1: 1"},  // compared exactly
      {u"Y = OR(0, 'a')", "1x1: 0"},
      {u"Y = OR(2, 'a')", "1x1: 1"},
      {u"Y = OR(ERROR('m'), 3)", "1x1: 1"},
      {u"Y = OR(ARRAY(0, 1), 0)", "2x1: 0 1"},
      {u"Y = AND()", "1x1: #212:AND"},
  });
  EXPECT_TRUE(BuiltinAnd({}));
  EXPECT_FALSE(BuiltinOr({}));
}

}  // namespace
