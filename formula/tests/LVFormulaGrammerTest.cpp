/*
 * Checks the formula grammar from three sides: the order of the semantic actions, which texts
 * match as a whole, and the limits on number range, nesting and length. Calls runs a parse with a
 * SemActRecorder as receiver and flattens its trace to one line, so a parse that fails halfway
 * still shows what was reported before it stopped. Other tests go through ParseWholeFormula with a
 * receiver of their own or none, and the last one checks the text that RecordSemActions returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formula/LVFormulaGrammer.h"
#include "formula/SemActRecorder.h"
#include "testkit/TestKit.h"

namespace {

// The trace of a parse, as one line per action joined by " | ", whatever the outcome.
std::string Calls(const char16_t* text, bool* full = nullptr) {
  // The receiver has to be in place before Parse runs, because the actions are recorded during the
  // parse and read from the recorder afterwards.
  SemActRecorder recorder;
  CLVFormulaGrammer grammar;
  SetSemActReceiver(&recorder);
  const bool matched = grammar.Parse(text).full;
  if (full) *full = matched;
  std::string out = lvtest::Utf8(recorder.GetText());
  std::string joined;
  // Each recorded action must end in \r\n: the loop cuts there and steps two characters on.
  // "FUNCTION: \r\nCONSTANT: 1\r\n" becomes "FUNCTION:  | CONSTANT: 1", where the blank after the
  // colon is kept, hence the double spaces in the expected strings.
  for (std::size_t pos = 0; pos < out.size();) {
    const std::size_t end = out.find("\r\n", pos);
    if (!joined.empty()) joined += " | ";
    joined += out.substr(pos, end - pos);
    pos = end + 2;
  }
  return joined;
}

struct CallOrder {
  const char16_t* text;
  const char* calls;
};

// The worked orders of calls: every operand attempt starts with a function name, and a
// leading name is reported as output before the "=" is looked for.
TEST(LVFormulaGrammer, WorkedCallOrders) {
  // An assignment "=" leaves no action, while a later "=" arrives as LOGICAL_OP, as "a = b = c"
  // shows. In "f(x) = 1" the name f is already reported as output, yet the "=" does not follow it
  // directly and so becomes a comparison. A function name stops before a digit: LOG10 gives
  // FUNCTION: LOG, then the whole LOG10 as a variable, and "(x)" stays unmatched.
  const CallOrder cases[] = {
      {u"Y = f(a, 2) + \"x\"",
       "OUTPUT VARIABLE: Y | FUNCTION: f | PARE_BEGIN:  | FUNCTION: a | VARIABLE: a | COMMA:  | "
       "FUNCTION:  | CONSTANT: 2 | PARE_END:  | CALC_OP: + | FUNCTION:  | STRING LITERAL: x"},
      {u"(1 + 2) * 3",
       "FUNCTION:  | PARE_BEGIN:  | FUNCTION:  | CONSTANT: 1 | CALC_OP: + | FUNCTION:  | CONSTANT: 2 | "
       "PARE_END:  | CALC_OP: * | FUNCTION:  | CONSTANT: 3"},
      {u"a + b", "OUTPUT VARIABLE: a | FUNCTION: a | VARIABLE: a | CALC_OP: + | FUNCTION: b | VARIABLE: b"},
      {u"DummyOutput = f()", "OUTPUT VARIABLE: DummyOutput | FUNCTION: f | PARE_BEGIN:  | FUNCTION:  | PARE_END: "},
      {u"[Total cost] = [a] >= 2",
       "OUTPUT VARIABLE: Total cost | FUNCTION:  | VARIABLE: a | LOGICAL_OP: >= | FUNCTION:  | CONSTANT: 2"},
      {u"[a=b] = 1", "OUTPUT VARIABLE: a | FUNCTION:  | VARIABLE: a=b | LOGICAL_OP: = | FUNCTION:  | CONSTANT: 1"},
      {u"f(x) = 1",
       "OUTPUT VARIABLE: f | FUNCTION: f | PARE_BEGIN:  | FUNCTION: x | VARIABLE: x | PARE_END:  | "
       "LOGICAL_OP: = | FUNCTION:  | CONSTANT: 1"},
      {u"a = b = c", "OUTPUT VARIABLE: a | FUNCTION: b | VARIABLE: b | LOGICAL_OP: = | FUNCTION: c | VARIABLE: c"},
      {u"1 = 1", "FUNCTION:  | CONSTANT: 1 | LOGICAL_OP: = | FUNCTION:  | CONSTANT: 1"},
      {u"LOG10(x)", "OUTPUT VARIABLE: LOG10 | FUNCTION: LOG | VARIABLE: LOG10"},
      {u"", "FUNCTION: "},
      {u"Y = ARRAY_RAND(2)",
       "OUTPUT VARIABLE: Y | FUNCTION: ARRAY_RAND | PARE_BEGIN:  | FUNCTION:  | CONSTANT: 2 | PARE_END: "},
      {u"Y = x_1", "OUTPUT VARIABLE: Y | FUNCTION: x_ | VARIABLE: x_1"},
  };
  for (const CallOrder& c : cases) {
    EXPECT_EQ(Calls(c.text), c.calls) << lvtest::Utf8(c.text);
  }
}

TEST(LVFormulaGrammer, WhatParses) {
  struct Case {
    const char16_t* text;
    bool parses;
  };
  // Neighbouring rows differ in one detail. Two-character operators must be written together, so
  // "a ** b" parses and "a * * b" does not. A sign belongs to the number right behind it: "1--2"
  // parses, but "-a", "-(1)" and "- 5" do not. Empty strings and empty brackets are refused, and a
  // string cannot contain its own quote character.
  const Case cases[] = {
      // clang-format off
      {u"", false}, {u" \t\r\n\v\f", false}, {u"  x  ", true}, {u"a**b", true}, {u"a ** b", true},
      {u"a * * b", false}, {u"a <= b", true}, {u"a < = b", false}, {u"a == b", false}, {u"1 -2", true},
      {u"1--2", true}, {u"2^-1", true}, {u"-a", false}, {u"-(1)", false}, {u"- 5", false}, {u"3 - 5", true},
      {u".5", true}, {u"5.", true}, {u"1e3", true}, {u"1E-3", true}, {u"+2", true}, {u".", false},
      {u"1e", false}, {u"1e+", false}, {u"''", false}, {u"\"\"", false}, {u"'say \"hi\"'", true},
      {u"\"it's\"", true}, {u"'it's'", false}, {u"[]", false}, {u"[ a ]", true}, {u"[a\tb]", false},
      {u"'a\tb'", false}, {u"x_1", true}, {u"Gr\u00F6\u00DFe", true}, {u"_x", false}, {u"1x", false},
      {u"SUM (1, 2)", true}, {u"LOG10(x)", false}, {u"ARRAY_RAND(3)", true}, {u"_(1)", false}, {u"f()", true}, {u"f(,1)", false}, {u"f(1,)", false},
      {u"1, 2", false}, {u"(1, 2)", true}, {u"1 +", false}, {u"a = ", false}, {u"[x] = [y]", true},
      {u"a <> b & c | d", true}, {u"f(g(x), y)", true},
      // clang-format on
  };
  for (const Case& c : cases) {
    bool full = false;
    // The trace is dropped here; only the flag for a complete match counts.
    Calls(c.text, &full);
    EXPECT_EQ(full, c.parses) << lvtest::Utf8(c.text);
  }
}

TEST(LVFormulaGrammer, TokensArriveAsWritten) {
  EXPECT_EQ(Calls(u"a**b"), "OUTPUT VARIABLE: a | FUNCTION: a | VARIABLE: a | CALC_OP: ** | FUNCTION: b | VARIABLE: b");
  // Blanks inside brackets are part of the name, so the variable is " a " with both of them.
  EXPECT_EQ(Calls(u"[ a ]"), "OUTPUT VARIABLE:  a  | FUNCTION:  | VARIABLE:  a ");
  EXPECT_EQ(Calls(u"-5"), "FUNCTION:  | CONSTANT: -5");
  // The first minus is the operator and the second is the sign of the constant -2.
  EXPECT_EQ(Calls(u"1--2"), "FUNCTION:  | CONSTANT: 1 | CALC_OP: - | FUNCTION:  | CONSTANT: -2");
  EXPECT_EQ(Calls(u"'say \"hi\"'"), "FUNCTION:  | STRING LITERAL: say \"hi\"");
  // An exponent letter without digits fails the whole number: no constant is reported.
  EXPECT_EQ(Calls(u"1e"), "FUNCTION: ");
}

TEST(LVFormulaGrammer, NumbersConvertExactlyAndBeyondRange) {
  // Takes the constant as a double, since the recorder's text holds only six significant digits
  // and would hide small errors. The start value -1 is not among the expected values, so a parse
  // that reports no constant cannot pass by chance.
  struct Sink : SemActRecorder {
    double last = -1;
    void OnConstant(double value) override { last = value; }
  } sink;
  // The range is judged by the value and not by the written exponent: 0.001e311 is 1e308 and still
  // fits, while 1000e306 is 1e309 and becomes infinity. In the same way 0.0001e-330 falls to 0,
  // and 0e999 stays 0 despite its large exponent.
  const struct {
    const char16_t* text;
    double value;
    // clang-format off
  } cases[] = {{u"0.1", 0.1}, {u"1E-3", 0.001}, {u".5", 0.5}, {u"5.", 5.0}, {u"+2", 2.0},
               {u"1e400", HUGE_VAL}, {u"-1e400", -HUGE_VAL}, {u"1e-400", 0.0}, {u"123456789012345678901234567890", 1.2345678901234568e29},
               {u"0.0001e-330", 0.0}, {u"1000e306", HUGE_VAL}, {u"0.001e311", 1e308}, {u"0e999", 0.0}};
  // clang-format on
  for (const auto& c : cases) {
    // ASSERT ends the test on a failed parse, so that the value left by an earlier row is not
    // compared.
    ASSERT_TRUE(ParseWholeFormula(c.text, &sink)) << lvtest::Utf8(c.text);
    EXPECT_EQ(sink.last, c.value) << lvtest::Utf8(c.text);
  }
}

// Nesting and length are bounded: a formula from a file with thousands of "(" must not
// exhaust the stack.
TEST(LVFormulaGrammer, NestingAndLengthAreBounded) {
  // A depth of 2 gives "((1))", so the number of brackets equals the nesting depth.
  auto nested = [](int depth) { return std::u16string(depth, u'(') + u"1" + std::u16string(depth, u')'); };
  EXPECT_TRUE(ParseWholeFormula(nested(kMaxFormulaNesting).c_str(), nullptr));
  EXPECT_FALSE(ParseWholeFormula(nested(kMaxFormulaNesting + 1).c_str(), nullptr));
  EXPECT_FALSE(ParseWholeFormula(nested(100000).c_str(), nullptr));
  // Without closing brackets the parse must also end in a plain failure, however deep the text
  // goes.
  EXPECT_FALSE(ParseWholeFormula(std::u16string(100000, u'(').c_str(), nullptr));

  // The length starts at 1 and grows by 2, so the loop stops one or two characters below
  // kMaxFormulaLength. One more "+1" reaches or passes the limit and has to be refused.
  std::u16string sum = u"1";
  while (sum.size() < kMaxFormulaLength - 2) sum += u"+1";
  EXPECT_TRUE(ParseWholeFormula(sum.c_str(), nullptr));
  sum += u"+1";
  EXPECT_FALSE(ParseWholeFormula(sum.c_str(), nullptr));
}

// A second parse of the same text delivers the same calls.
TEST(LVFormulaGrammer, RepeatedParseDeliversTheSameCalls) {
  // One text that parses, one that breaks off after an operator, and one whose constant overflows:
  // no outcome may leave state behind that changes the next parse.
  for (const char16_t* text : {u"Y = f(a, 2) + \"x\"", u"Y = a +", u"[q] = 1e400"}) {
    SemActRecorder first, second;
    const bool a = ParseWholeFormula(text, &first);
    const bool b = ParseWholeFormula(text, &second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(first.GetText(), second.GetText());
  }
}

TEST(SemActRecorder, Trace) {
  EXPECT_EQ(RecordSemActions(u""), u"Parse Error !!!!!!!!!!!!!!!");
  // The actions for Y and a were delivered before the failure, but a failed parse returns the
  // error text alone, without a partial trace.
  EXPECT_EQ(RecordSemActions(u"Y = a +"), u"Parse Error !!!!!!!!!!!!!!!");
  EXPECT_EQ(RecordSemActions(u"1"), u"FUNCTION: \r\nCONSTANT: 1\r\n");
  EXPECT_EQ(RecordSemActions(u"Y = f(a, 2) + 1"),
            u"OUTPUT VARIABLE: Y\r\nFUNCTION: f\r\nPARE_BEGIN: \r\nFUNCTION: a\r\nVARIABLE: a\r\n"
            u"COMMA: \r\nFUNCTION: \r\nCONSTANT: 2\r\nPARE_END: \r\nCALC_OP: +\r\nFUNCTION: \r\n"
            u"CONSTANT: 1\r\n");
  const std::u16string tail = u"LOGICAL_OP: <>\r\nFUNCTION: \r\nSTRING LITERAL: b\r\n";
  const std::u16string trace = RecordSemActions(u"Y = a <> 'b'");
  EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
  // Constants are written with six significant digits, so 1234567 turns into 1.23457e+06.
  EXPECT_EQ(RecordSemActions(u"1234567"), u"FUNCTION: \r\nCONSTANT: 1.23457e+06\r\n");
  EXPECT_EQ(RecordSemActions(u"3.14159265"), u"FUNCTION: \r\nCONSTANT: 3.14159\r\n");
  EXPECT_EQ(RecordSemActions(u"0.5"), u"FUNCTION: \r\nCONSTANT: 0.5\r\n");
}

}  // namespace
