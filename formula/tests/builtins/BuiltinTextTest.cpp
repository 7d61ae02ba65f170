/*
 * Checks the text built-ins, mostly through formula strings whose results are compared as text.
 * Direct calls add the inputs a formula cannot hold, the empty text, and characters outside ASCII.
 * Positions start at 1, lengths are in UTF-16 code units, and each kind of bad argument is
 * expected to give its own code.
 */
#include <gtest/gtest.h>

#include "formula/builtins/BuiltinText.h"
#include "formula/tests/BuiltinTestSupport.h"

using namespace formulatest;

namespace {

using TextTest = BuiltinTest;

// A count past the end is cut to what is there, but a start past the end fails: MID('abcdef', 5,
// 10) gives 'ef' and MID('abc', 4, 1) gives 1055. Range comes before wholeness for the start, so
// 0.5 reports 1055 and not 1057.
TEST_F(TextTest, LeftRightMid) {
  ExpectAll({
      {u"Y = LEFT('abc', 5)", "1x1: 'abc'"},
      {u"Y = LEFT('abc', 2)", "1x1: 'ab'"},
      {u"Y = LEFT('abc', 0)", "1x1: #1051:LEFT"},
      {u"Y = LEFT('abc', 1.5)", "1x1: #1058:LEFT"},
      {u"Y = LEFT(LEFT('a', 0), 1)", "1x1: #1051:LEFT"},  // the inner failure passes on
      {u"Y = LEFT(5, 1)", "1x1: #208:LEFT"},
      {u"Y = LEFT('abc', 'x')", "1x1: #203:LEFT"},
      {u"Y = RIGHT('abcdef', 2)", "1x1: 'ef'"},
      {u"Y = RIGHT('abcdef', 10)", "1x1: 'abcdef'"},
      {u"Y = RIGHT('abc', -1)", "1x1: #1053:RIGHT"},
      {u"Y = RIGHT('abc', 2.5)", "1x1: #1058:RIGHT"},
      {u"Y = MID('abcdef', 3, 2)", "1x1: 'cd'"},
      {u"Y = MID('abcdef', 5, 10)", "1x1: 'ef'"},
      {u"Y = MID('abc', 4, 1)", "1x1: #1055:MID"},
      {u"Y = MID('abc', 0, 1)", "1x1: #1055:MID"},
      {u"Y = MID('abc', 1, 0)", "1x1: #1056:MID"},
      {u"Y = MID('abc', 1.5, 1)", "1x1: #1057:MID"},
      {u"Y = MID('abc', 1, 1.5)", "1x1: #1058:MID"},
      {u"Y = MID('abc', 0.5, 0)", "1x1: #1055:MID"},  // the start is tested first
      {u"Y = MID('abc', 1, 'x')", "1x1: #204:MID"},
      {u"Y = LEFT(ARRAY('abc', 'de'), ARRAY(1, 2))", "2x1: 'a' 'de'"},
      // A count computed a hair below a whole number is that number: 0.3 / 0.1 is 3.
      {u"Y = LEFT('abcdef', 0.3 / 0.1)", "1x1: 'abc'"},
      {u"Y = MID('abcdef', 0.3 / 0.1, 0.3 / 0.1)", "1x1: 'cde'"},
  });
  // The empty text cannot be written in a formula.
  EXPECT_EQ(FailureCode([] { BuiltinLeft(u"", 1); }), 1050);
  // The count and start are valid here, so the empty text alone causes the failure, with a
  // separate code for each function.
  EXPECT_EQ(FailureCode([] { BuiltinRight(u"", 1); }), 1052);
  EXPECT_EQ(FailureCode([] { BuiltinMid(u"", 1, 1); }), 1054);
  // Counts are UTF-16 code units: the emoji is two of them.
  EXPECT_EQ(BuiltinRight(u"a\U0001F600", 2), u"\U0001F600");
}

TEST_F(TextTest, LengthConcatenateRept) {
  ExpectAll({
      {u"Y = LENGTH('abc')", "1x1: 3"},
      {u"Y = LENGTH(5)", "1x1: #207:LENGTH"},
      {u"Y = LENGTH(ARRAY('a', 'bb'))", "2x1: 1 2"},
      {u"Y = CONCATENATE('a', 'b', 'c')", "1x1: 'abc'"},
      {u"Y = CONCATENATE('a', 1)", "1x1: #207:CONCATENATE"},
      {u"Y = CONCATENATE(ARRAY('x', 'y'), '-', 'z')", "2x1: 'x-z' 'y-z'"},
      {u"Y = REPT('ab', 3)", "1x1: 'ababab'"},
      {u"Y = LENGTH(REPT('ab', 1000))", "1x1: 2000"},
      {u"Y = REPT('ab', 1001)", "1x1: #1061:REPT"},
      {u"Y = REPT('ab', -1)", "1x1: #1061:REPT"},
      {u"Y = REPT('ab', 2.5)", "1x1: #1060:REPT"},
      // 0.1 * 3 * 10 is 3.0000000000000004: three repetitions, not four.
      {u"Y = REPT('ab', 0.1 * 3 * 10)", "1x1: 'ababab'"},
  });
  // Zero is the lowest count accepted and gives an empty text; -1 above fails with 1061.
  EXPECT_EQ(BuiltinRept(u"ab", 0), u"");
  EXPECT_EQ(BuiltinLength(u""), 0);
  // The accented letter is one code unit and the emoji a surrogate pair, 1 + 2 = 3.
  EXPECT_EQ(BuiltinLength(u"\u00e9\U0001F600"), 3);
}

TEST_F(TextTest, Find) {
  ExpectAll({
      {u"Y = FIND('b', 'abcb')", "1x1: 2"},
      {u"Y = FIND('cb', 'abcb')", "1x1: 3"},
      {u"Y = FIND('B', 'abc')", "1x1: #1062:FIND"},  // case matters
      {u"Y = FIND(1, 'abc')", "1x1: #207:FIND"},
  });
  // An empty search text is found at position 1, even in an empty text. The reverse, a letter
  // sought in an empty text, is an ordinary miss with 1062.
  EXPECT_EQ(BuiltinFind(u"", u"abc"), 1);
  EXPECT_EQ(BuiltinFind(u"", u""), 1);
  EXPECT_EQ(FailureCode([] { BuiltinFind(u"a", u""); }), 1062);
}

}  // namespace
