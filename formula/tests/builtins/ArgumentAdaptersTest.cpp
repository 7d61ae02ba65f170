/*
 * Runs each argument adapter with small element functions and compares the result as text. An
 * adapter takes the argument values, a result to fill and the host, and most also take the
 * function to apply. The text gives rows x columns and then the elements, where #1000:FN is an
 * error with its code and the name it is reported under. The host's repeat setting decides whether
 * list functions work on the whole argument, per row or per column. The last tests leave the
 * adapters and check the index sequence, the dispatch table and calls made through the engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "formula/FormulaEngine.h"
#include "formula/FormulaErrorContext.h"
#include "formula/FuncSignature.h"
#include "formula/builtins/ArgumentAdapters.h"
#include "formula/builtins/BuiltinDispatch.h"
#include "formula/builtins/IndexSequence.h"
#include "formula/tests/FormulaTestSupport.h"

using namespace formulatest;

namespace {

// Element functions written as the built-ins write theirs: a failure stores its code and
// throws.
[[noreturn]] void Fail(int code) {
  // The code is stored before the throw, because the exception itself carries only a fixed text
  // and the adapter has to find the number elsewhere.
  SetFunctionErrorCode(code);
  throw std::runtime_error("element function");
}
// The comma expression gives the failing branch a double value to satisfy the conditional
// operator; Fail does not return.
double Root(double x) { return x < 0 ? (Fail(1000), 0.0) : std::sqrt(x); }
double Raise(double a, double b) { return std::pow(a, b); }
double Sum3(double a, double b, double c) { return a + b + c; }
// Gives -1 for a false flag, so an expected sum of 6 also proves that the flag arrived as true.
double Flagged(double a, double b, double c, bool flag) { return flag ? a + b + c : -1; }
double Sum5(double a, double b, double c, double d, double e) { return a + b + c + d + e; }
double Total(const NumberList& list) {
  double sum = 0;
  for (double x : list) sum += x;
  return sum;
}
double Dot(const NumberList& a, const NumberList& b) {
  // Keeps b[i] within its list when the two sizes differ.
  if (a.size() != b.size()) Fail(1007);
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}
NumberList Running(const NumberList& list) {
  NumberList out;
  double sum = 0;
  // Stores the sum after each addition: 1, 2, 3 becomes 1, 3, 6.
  for (double x : list) out.push_back(sum += x);
  return out;
}
// Ignores its argument and returns one ordinary number, the two marker values and an infinity, to
// show how an adapter turns each of them into an element.
NumberList Marks(double) { return {1, MISSING_NUMBER, OVERFLOW_NUMBER, HUGE_VAL}; }
std::u16string Left(const std::u16string& text, double n) { return text.substr(0, static_cast<std::size_t>(n)); }
// The start counts from 1, so Mid("abcd", 2, 2) begins at offset 1 and gives "bc".
std::u16string Mid(const std::u16string& text, double start, double n) {
  return text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(n));
}
double Length(const std::u16string& text) { return static_cast<double>(text.size()); }
// Positions count from 1; a text that is not found fails with 1062 instead of returning 0.
double Find(const std::u16string& what, const std::u16string& in) {
  const auto at = in.find(what);
  return at == std::u16string::npos ? (Fail(1062), 0.0) : static_cast<double>(at + 1);
}
std::u16string Join(const std::vector<std::u16string>& texts) {
  std::u16string out;
  for (const auto& t : texts) out += t;
  return out;
}
bool All(const std::vector<bool>& truths) {
  for (bool t : truths)
    if (!t) return false;
  return true;
}
bool Any(const std::vector<bool>& truths) {
  for (bool t : truths)
    if (t) return true;
  return false;
}
double Seven() { return 7; }

struct AdapterTest : ::testing::Test {
  // Sets the name that the adapters attach to their errors, which is why the expected texts end in
  // :FN.
  AdapterTest() { SetCurrentOperation(u"FN"); }
  template <typename Adapter, typename Fn>
  std::string Run(Adapter adapter, std::vector<IFormulaValues*> args, Fn fn) {
    // Arguments and result are all handed to held, so the tests can create values inside the call
    // and never release them themselves.
    for (IFormulaValues* a : args) held(a);
    CFormulaValues* result = held(new CFormulaValues);
    adapter(args, result, &host, fn);
    return Show(result);
  }
  // For the adapters that compute the result themselves and take no element function.
  template <typename Adapter>
  std::string Run(Adapter adapter, std::vector<IFormulaValues*> args) {
    for (IFormulaValues* a : args) held(a);
    CFormulaValues* result = held(new CFormulaValues);
    adapter(args, result, &host);
    return Show(result);
  }
  Held held;
  TestHost host;
};

TEST_F(AdapterTest, ElementWiseFamilies) {
  // Each element fails on its own: the root of -1 stores 1000, the text gives 201, and the missing
  // value keeps its own code and name, while 4 still yields 2.
  EXPECT_EQ(Run(ApplyUnary, {Make({4.0, -1.0, u"a", Value::Missing(u"M", 216)}, 2, 2)}, Root),
            "2x2: 2 #1000:FN #201:FN #216:M");
  EXPECT_EQ(Run(ApplyUnary, {}, Root), "1x1: #212:FN");
  // A single value is used for every row, so all three numbers are squared.
  EXPECT_EQ(Run(ApplyBinary, {Make({1.0, 2.0, 3.0}, 3, 1), Make({2.0})}, Raise), "3x1: 1 4 9");
  // Three rows against two cannot be paired, and the whole result becomes one error.
  EXPECT_EQ(Run(ApplyBinary, {Make({1.0, 2.0, 3.0}, 3, 1), Make({1.0, 2.0}, 2, 1)}, Raise), "1x1: #213:FN");
  // With several arguments the code tells which one was unusable: 202 for the first, 203 for the
  // second, 204 for the third.
  EXPECT_EQ(Run(ApplyBinary, {Make({2.0, 2.0}, 2, 1), Make({1.0, u"x"}, 2, 1)}, Raise), "2x1: 2 #203:FN");
  EXPECT_EQ(Run(ApplyBinary, {Make({u"x"}), Make({u"y"})}, Raise), "1x1: #202:FN");   // the first unusable wins
  EXPECT_EQ(Run(ApplyBinary, {Make({10.0}), Make({400.0})}, Raise), "1x1: #501:FN");  // not finite
  EXPECT_EQ(Run(ApplyTernary, {Make({1.0}), Make({2.0}), Make({u"c"})}, Sum3), "1x1: #204:FN");
  EXPECT_EQ(Run(ApplyTernaryFlag, {Make({1.0}), Make({2.0}), Make({3.0}), Make({0.5})}, Flagged), "1x1: 6");
  // This family gives 201 for a text in second place, unlike the 203 of ApplyBinary.
  EXPECT_EQ(Run(ApplyTernaryFlag, {Make({1.0}), Make({u"b"}), Make({3.0}), Make({0.0})}, Flagged), "1x1: #201:FN");
  // Puts the text in each of the five places in turn; place 0 must give 202 and place 4 must give
  // 206.
  for (int text = 0; text < 5; ++text) {
    std::vector<IFormulaValues*> args;
    for (int i = 0; i < 5; ++i) args.push_back(i == text ? Make({u"t"}) : Make({1.0}));
    EXPECT_EQ(Run(ApplyQuinary, args, Sum5), "1x1: #" + std::to_string(202 + text) + ":FN");
  }
  // In the second column both arguments have the wrong type. The number in the text's place is
  // reported first, as 208, before the 203 that the next check gets for the other argument.
  EXPECT_EQ(Run(ApplyTextNumber, {Make({u"abc", 5.0}, 1, 2), Make({2.0, u"x"}, 1, 2)}, Left), "1x2: 'ab' #208:FN");
  EXPECT_EQ(Run(ApplyTextNumber, {Make({u"abc"}), Make({u"x"})}, Left), "1x1: #203:FN");
  EXPECT_EQ(Run(ApplyTextTwoNumbers, {Make({u"abcd"}), Make({2.0}), Make({2.0})}, Mid), "1x1: 'bc'");
  EXPECT_EQ(Run(ApplyTextTwoNumbers, {Make({u"abcd"}), Make({2.0}), Make({u"n"})}, Mid), "1x1: #204:FN");
  EXPECT_EQ(Run(ApplyTextMeasure, {Make({u"abc", 1.0}, 2, 1)}, Length), "2x1: 3 #207:FN");
  EXPECT_EQ(Run(ApplyTwoTexts, {Make({u"c"}), Make({u"abc", u"xyz"}, 1, 2)}, Find), "1x2: 3 #1062:FN");
  EXPECT_EQ(Run(ApplyTextJoin, {Make({u"a"}), Make({u"b", u"c"}, 2, 1)}, Join), "2x1: 'ab' 'ac'");
  EXPECT_EQ(Run(ApplyTextJoin, {Make({u"a"}), Make({2.0})}, Join), "1x1: #207:FN");
  // The text "t" counts as false: it makes All fail here and does not make Any succeed below,
  // where 2 does count as true.
  EXPECT_EQ(Run(ApplyTruthList, {Make({1.0}), Make({u"t"})}, All), "1x1: 0");
  EXPECT_EQ(Run(ApplyTruthList, {Make({0.0}), Make({u"t"})}, Any), "1x1: 0");
  EXPECT_EQ(Run(ApplyTruthList, {Make({2.0}), Make({u"t"})}, Any), "1x1: 1");
  EXPECT_EQ(Run(ApplyNullary, {}, Seven), "1x1: 7");
  EXPECT_EQ(Run(ApplyNullary, {Make({1.0})}, Seven), "1x1: #212:FN");
}

TEST_F(AdapterTest, ListFamilies) {
  EXPECT_EQ(Run(ApplyNumberList, {Make({1.0, 2.0, 3.0, 4.0}, 4, 1)}, Total), "1x1: 10");
  host.repeat = 1;
  // With repeat at 1 each row is a list of its own, so a column of four gives four sums. The 2 x 2
  // case below adds 1 + 2 and 3 + 4, and with repeat at 2 the columns give 1 + 3 and 2 + 4.
  EXPECT_EQ(Run(ApplyNumberList, {Make({1.0, 2.0, 3.0, 4.0}, 4, 1)}, Total), "4x1: 1 2 3 4");
  EXPECT_EQ(Run(ApplyNumberList, {Make({1.0, 2.0, 3.0, 4.0}, 2, 2)}, Total), "2x1: 3 7");
  host.repeat = 2;
  EXPECT_EQ(Run(ApplyNumberList, {Make({1.0, 2.0, 3.0, 4.0}, 2, 2)}, Total), "1x2: 4 6");
  // The host is shared by the whole test, so the setting has to go back before the checks on whole
  // lists.
  host.repeat = 0;
  EXPECT_EQ(Run(ApplyNumberList, {Make({u"a", u"b"})}, Total), "1x1: #201:FN");
  // Texts among numbers are skipped, whatever their order.
  for (auto values : {std::vector<Value>{u"a", u"b", 1.0}, {u"b", 1.0, u"a"}, {1.0, u"a", u"b"}}) {
    EXPECT_EQ(Run(ApplyNumberList, {Make(values)}, Total), "1x1: 1");
  }
  EXPECT_EQ(Run(ApplyNumberList, {Make({1.0}), Make({1.0})}, Total), "1x1: #212:FN");

  // Each column of the first argument is paired with the second: 1 + 3 + 5 = 9 and 2 + 4 + 6 = 12.
  // A single row, as in the next check, is taken as one list.
  EXPECT_EQ(Run(ApplyListPair, {Make({1, 2, 3, 4, 5, 6}, 3, 2), Make({1, 1, 1}, 3, 1)}, Dot), "1x1: 9 12");
  EXPECT_EQ(Run(ApplyListPair, {Make({1, 2, 3}, 1, 3), Make({1, 2, 3}, 1, 3)}, Dot), "1x1: 14");
  // The code is 213 and not the 1007 of Dot, so the adapter compares the lengths before it calls
  // the function.
  EXPECT_EQ(Run(ApplyListPair, {Make({1, 2, 3, 4, 5, 6}, 3, 2), Make({2})}, Dot), "1x1: #213:FN");
  EXPECT_EQ(Run(ApplyListPair, {Make({1, 2}, 2, 1), Make({u"a", u"b"}, 2, 1)}, Dot), "1x1: #201:FN");

  EXPECT_EQ(Run(ApplyListTransform, {Make({1.0, 2.0, 3.0}, 3, 1)}, Running), "3x1: 1 3 6");
  EXPECT_EQ(Run(ApplyListTransform, {Make({u"a"})}, Running), "1x1: #200:FN");
  // A text mixed in leaves fewer numbers than the shape holds: the result stays a list.
  EXPECT_EQ(Run(ApplyListTransform, {Make({1.0, u"a", 3.0}, 3, 1)}, Running), "1x1: 1 4");

  // A missing marker becomes 211, while the overflow marker and an infinity both become 501.
  EXPECT_EQ(Run(ApplyGenerateList, {Make({2.0})}, Marks), "4x1: 1 #211:FN #501:FN #501:FN");
  EXPECT_EQ(Run(ApplyGenerateList, {Make({2.0, 3.0})}, Marks), "1x1: #200:FN");
  EXPECT_EQ(Run(ApplyGenerateList, {Make({u"n"})}, Marks), "1x1: #201:FN");
  // Marks would return four values for this argument too; the error comes from the adapter's own
  // bound on the count.
  EXPECT_EQ(Run(ApplyGenerateList, {Make({1e9})}, Marks), "1x1: #212:FN");
}

TEST_F(AdapterTest, OutputCount) {
  EXPECT_EQ(Run(ApplyOutputCount, {}, MakeIndexSequence), "1x1: 1");
  host.outputCount = 4;
  // A repeat of 2 lays the sequence out as a row, and 1 as a column.
  host.repeat = 2;
  EXPECT_EQ(Run(ApplyOutputCount, {}, MakeIndexSequence), "1x4: 1 2 3 4");
  host.repeat = 1;
  EXPECT_EQ(Run(ApplyOutputCount, {}, MakeIndexSequence), "4x1: 1 2 3 4");
  EXPECT_EQ(Run(ApplyOutputCount, {Make({1.0})}, MakeIndexSequence), "1x1: #212:FN");
  // A count that the host takes from a document is bounded.
  host.outputCount = kMaxGeneratedCount + 1;
  // MakeIndexSequence would cap this count and return a list, so the error shows that the adapter
  // refuses it beforehand.
  EXPECT_EQ(Run(ApplyOutputCount, {}, MakeIndexSequence), "1x1: #212:FN");
  host.outputCount = -3;
  EXPECT_EQ(Run(ApplyOutputCount, {}, MakeIndexSequence), "1x1: #212:FN");
}

TEST_F(AdapterTest, ComputedByTheirAdapter) {
  EXPECT_EQ(Run(ApplyChoice, {Make({1.0}), Make({u"yes"}), Make({2.0})}), "1x1: 'yes'");
  // Without a third argument a false condition yields 0.
  EXPECT_EQ(Run(ApplyChoice, {Make({0.0}), Make({u"yes"})}), "1x1: 0");
  EXPECT_EQ(Run(ApplyChoice, {Make({u"c"}), Make({1.0}), Make({2.0})}), "1x1: #201:FN");
  // The condition is applied row by row. The first row picks the missing value, which keeps its
  // code 5 and name, and the second picks 2.
  EXPECT_EQ(Run(ApplyChoice, {Make({1.0, 0.0}, 2, 1), Make({Value::Missing(u"m", 5)}), Make({2.0})}), "2x1: #5:m 2");
  EXPECT_EQ(Run(ApplyChoice, {Make({1.0})}), "1x1: #212:FN");

  // Texts count as well as numbers; only the missing value is left out.
  EXPECT_EQ(Run(ApplyCount, {Make({u"a", 1.0, Value::Missing(u"m", 1), 2.0})}), "1x1: 3");
  host.repeat = 2;
  // The rows are 1, 2, x and 4, missing, 6, so the columns hold 2, 1 and 2 present values.
  EXPECT_EQ(Run(ApplyCount, {Make({1, 2, u"x", 4, Value::Missing(u"m", 1), 6}, 2, 3)}), "1x3: 2 1 2");
  host.repeat = 1;
  EXPECT_EQ(Run(ApplyCount, {Make({1, 2, 3, 4}, 4, 1)}), "1x1: 4");  // a column counts as one list

  EXPECT_EQ(Run(ApplyArrayBuild, {Make({1.0}), Make({2.0}), Make({3.0})}), "3x1: 1 2 3");
  // The first value makes this an array of numbers, so the text becomes an error in its own cell
  // and the rest stays usable. A missing value in front, as in the last check, does not prevent
  // numbers after it.
  EXPECT_EQ(Run(ApplyArrayBuild, {Make({1.0}), Make({u"a"})}), "2x1: 1 #200:FN");
  EXPECT_EQ(Run(ApplyArrayBuild, {Make({u"a"}), Make({u"b"})}), "2x1: 'a' 'b'");
  EXPECT_EQ(Run(ApplyArrayBuild, {Make({1.0})}), "1x1: #212:FN");
  // Each argument supplies one element; one that holds two values gives 214 in its place.
  EXPECT_EQ(Run(ApplyArrayBuild, {Make({1.0}), Make({1.0, 2.0})}), "2x1: 1 #214:FN");
  EXPECT_EQ(Run(ApplyArrayBuild, {Make({Value::Missing(u"m", 7)}), Make({2.0})}), "2x1: #7:m 2");
}

TEST(IndexSequence, Counts) {
  EXPECT_EQ(MakeIndexSequence(3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(MakeIndexSequence(1), (std::vector<double>{1}));
  // A fraction is cut off and not rounded: 2.9 gives two entries.
  EXPECT_EQ(MakeIndexSequence(2.9), (std::vector<double>{1, 2}));
  EXPECT_TRUE(MakeIndexSequence(0).empty());
  EXPECT_TRUE(MakeIndexSequence(-5).empty());
  EXPECT_TRUE(MakeIndexSequence(NAN).empty());
  EXPECT_EQ(MakeIndexSequence(1e12).size(), static_cast<std::size_t>(kMaxGeneratedCount));
}

// The dispatch table and the validator's signatures know exactly the same names.
TEST(BuiltinDispatch, TableMatchesTheSignatures) {
  const auto& table = GetBuiltinTable();
  // Adding or removing a built-in means changing this number too.
  EXPECT_EQ(table.size(), 70u);
  for (const BuiltinRow& row : table) {
    EEvalValueType result = evtAny;
    // The call passes no arguments, so other failures are expected for many names; only result 3
    // would mean that the name is not known.
    EXPECT_NE(CheckFunctionSignature(row.name, {}, result), 3) << lvtest::Utf8(row.name);
  }
}

// Evaluates whole formulas with the variable x set to 1. The fixture owns the engine and releases
// it at the end.
struct DispatchTest : ::testing::Test {
  DispatchTest() : engine(CreateFormulaEngine()) { host.variables[u"x"] = {{1.0}}; }
  ~DispatchTest() override { engine->Release(); }
  std::string Eval(const char16_t* formula) {
    IFormulaValues* result = engine->Evaluate(formula, &host);
    // The text is taken before Release, since the result must not be read afterwards.
    std::string text = Show(result);
    result->Release();
    return text;
  }
  IFormulaEngine* engine;
  TestHost host;
};

TEST_F(DispatchTest, NamesAndUndefinedArguments) {
  // An unknown name fails with 215 and is reported in upper case; known names such as count and If
  // are found in any case.
  EXPECT_EQ(Eval(u"Y = Sqr(4)"), "1x1: #215:SQR");
  EXPECT_EQ(Eval(u"Y = SQR(x, undefined)"), "1x1: #216:undefined");  // before the name
  EXPECT_EQ(Eval(u"Y = count(undefined, 1)"), "1x1: #216:undefined");
  // Only a first value of 216 stops the call; further down it is an element like any other.
  host.variables[u"partly"] = {{4.0, Value::Missing(u"X", 216)}, 2, 1};
  EXPECT_EQ(Eval(u"Y = SQRT(partly)"), "2x1: 2 #216:X");
  // The first element is 2 to the power of 4; the second passes its 216 on instead of stopping the
  // call.
  EXPECT_EQ(Eval(u"Y = POWER(2, partly)"), "2x1: 16 #216:X");
  EXPECT_EQ(Eval(u"Y = index()"), "1x1: 1");
  EXPECT_EQ(Eval(u"Y = If(x, 'a', 'b')"), "1x1: 'a'");
  EXPECT_EQ(Eval(u"Y = ARRAY(1, 2) * 10"), "2x1: 10 20");
  EXPECT_EQ(Eval(u"Y = COUNT(ARRAY('a', 'b'))"), "1x1: 2");
  host.outputCount = 4;
  host.repeat = 2;
  EXPECT_EQ(Eval(u"Y = INDEX()"), "1x4: 1 2 3 4");
  EXPECT_EQ(Eval(u"Y = INDEX(1)"), "1x1: #212:INDEX");
}

}  // namespace
