/*
 * Runs formulas through the engine's Validate against hosts that declare variable types, and
 * checks the error code together with the text that names the culprit. The last test calls
 * CheckFunctionSignature directly with argument types, so no formula is involved there. Codes 3
 * and 5 turn up on both routes: SQRT('x') gives 5:SQRT from Validate, and SUM with a text argument
 * gives 5 from the signature check.
 */
#include <gtest/gtest.h>

#include <map>

#include "formula/FormulaEngine.h"
#include "formula/FuncSignature.h"
#include "formula/tests/FormulaTestSupport.h"

using namespace formulatest;

namespace {

// Variables with their types; any other name is unknown.
struct TypedHost : IFormulaValidatorHost {
  std::map<std::u16string, int> types;
  // Names in the order the validator asked for them, which lets a test see where the check
  // stopped.
  std::vector<std::u16string> asked;
  bool OnVariable(const char16_t* name) override {
    asked.push_back(name);
    return types.count(name) > 0;
  }
  int OnVariableType(const char16_t* name) override {
    const auto found = types.find(name);
    return found == types.end() ? vtNone : found->second;
  }
  virtual ~TypedHost() = default;
};

struct ValidatorTest : ::testing::Test {
  ValidatorTest() : engine(CreateFormulaEngine()) {}
  ~ValidatorTest() override { engine->Release(); }
  // "code" or "code:text".
  std::string Check(const char16_t* formula, IFormulaValidatorHost* with) {
    // The marker tells an error text set to empty from one never written: (1, 2) gives "1:", while
    // the unparsable 1 + gives plain "1".
    std::u16string text = u"untouched";
    const int code = engine->Validate(formula, with, text);
    return text == u"untouched" ? std::to_string(code) : std::to_string(code) + ":" + lvtest::Utf8(text);
  }
  IFormulaEngine* engine;
};

TEST_F(ValidatorTest, CodesAndWhichErrorWins) {
  // The hosts differ in the type of the output Y, so one formula can pass with one and give 9 with
  // the other. Q is known but has type vtNone, which fits any operand: Q = 'a' passes where 1 =
  // 'a' gives 7.
  TypedHost numberOut, textOut;
  numberOut.types = {{u"Y", vtDouble}, {u"Q", vtNone}, {u"N", vtInt}, {u"S", vtString}};
  textOut.types = {{u"Y", vtString}, {u"Q", vtNone}};
  struct Case {
    const char16_t* formula;
    IFormulaValidatorHost* host;
    const char* expected;
  } cases[] = {
      {u"Y = 1 + 2", &numberOut, "0"},
      {u"Y = 1 + 2", &textOut, "9"},
      {u"Y = 'a'", &textOut, "0"},
      {u"Y = 'a'", &numberOut, "9"},
      {u"Y = 'a' = 'b'", &textOut, "9"},  // a comparison yields a number
      {u"Y = 'a' = 'b'", &numberOut, "0"},
      {u"Y = 'a' + 1", &numberOut, "6:+"},
      {u"Y = 'a' ** 2", &numberOut, "6:^"},
      {u"Y = 1 & 'a'", &numberOut, "6:&"},
      {u"Y = 'a' > 'b'", &numberOut, "6:>"},
      {u"Y = 1 = 'a'", &numberOut, "7:="},
      {u"Y = 1 <> S", &numberOut, "7:<>"},
      {u"Y = Q = 'a'", &numberOut, "0"},
      {u"Y = (1, 2)", &numberOut, "1:"},
      {u"Y = ()", &numberOut, "1:"},
      {u"Y = ('a')", &textOut, "0"},
      {u"Y = NOSUCH(1)", &numberOut, "3:NOSUCH"},
      {u"Y = nosuch(1)", &numberOut, "3:nosuch"},
      {u"Y = NOSUCH(Z)", &numberOut, "8:Z"},      // arguments are typed before the signature
      {u"Y = 'a' + Z", &numberOut, "8:Z"},        // operands before operators
      {u"Y = 'a' + 1 * 'b'", &numberOut, "6:*"},  // the "*" pass runs first
      {u"Y = 2 ^ 'a' * 3", &numberOut, "6:^"},
      {u"Total = total + 1", &numberOut, "2"},
      {u"Total = total + 1", nullptr, "2"},
      {u"Y = Q + 'a'", nullptr, "6:+"},
      {u"Y = Q = 'a'", nullptr, "0"},
      {u"Y = Z", nullptr, "0"},
      {u"Y = GETDATA('/a/b')", &textOut, "0"},  // a result of any type is not compared
      {u"Y = sqrt(N) + Sqrt(4)", &numberOut, "0"},
      {u"Y = SQRT('x')", &numberOut, "5:SQRT"},
      {u"Y = 1 +", &numberOut, "1"},  // does not parse: the text stays as it was
  };
  for (const Case& c : cases) EXPECT_EQ(Check(c.formula, c.host), c.expected) << lvtest::Utf8(c.formula);
}

TEST_F(ValidatorTest, OutputTypesWithoutCheck) {
  TypedHost host;
  // A declared type of vtMissing or vtNone turns off the comparison with the result, so a text
  // assigned to Y gives 0 instead of 9.
  host.types = {{u"Y", vtMissing}};
  EXPECT_EQ(Check(u"Y = 'a'", &host), "0");
  host.types = {{u"Y", vtNone}};
  EXPECT_EQ(Check(u"Y = 1", &host), "0");
}

// A host that does not know a variable ends the check: later variables are not asked.
TEST_F(ValidatorTest, UnknownVariableStopsTheCheck) {
  TypedHost host;
  host.types = {{u"Y", vtDouble}, {u"B", vtDouble}};
  EXPECT_EQ(Check(u"Y = A + B", &host), "8:A");
  // The single entry shows that B was never reached and that the output Y was not asked for before
  // A.
  EXPECT_EQ(host.asked, std::vector<std::u16string>{u"A"});
}

struct SignatureCase {
  const char16_t* name;
  std::vector<EEvalValueType> arguments;
  // 0 accepts the call, 3 is an unknown name, 4 a wrong number of arguments and 5 a wrong argument
  // type.
  int code;
  EEvalValueType result;  // checked when code is 0
};

TEST(FuncSignature, Schemes) {
  constexpr EEvalValueType N = evtNumber, T = evtText, A = evtAny;
  // Some results depend on the arguments. ARRAY takes the type its arguments share, and evtAny
  // gives way to a definite one, so {N, A} yields N. IF yields evtAny when its branches differ.
  // SETDATA needs a text second and returns the type of the first.
  const SignatureCase cases[] = {
      {u"sqrt", {N}, 0, N},
      {u"NOSUCH", {N}, 3, N},
      {u"LOG", {N}, 4, N},
      {u"NOW", {}, 0, N},
      {u"NOW", {N}, 4, N},
      {u"ARRAY", {N}, 4, N},
      {u"ARRAY", {N, N}, 0, N},
      {u"ARRAY", {T, T}, 0, T},
      {u"ARRAY", {N, T}, 5, N},
      {u"ARRAY", {N, A}, 0, N},
      {u"ARRAY", {A, A}, 0, A},
      {u"IF", {N, N, N}, 0, N},
      {u"IF", {N, T, N}, 0, A},
      {u"IF", {T, N, N}, 5, N},
      {u"IF", {N, N}, 4, N},
      {u"AND", {}, 4, N},
      {u"AND", {N, T}, 5, N},
      {u"CONCATENATE", {T, N}, 5, N},
      {u"CONCATENATE", {T, A}, 0, T},
      {u"SETDATA", {N, T}, 0, N},
      {u"SETDATA", {T, T}, 0, T},
      {u"SETDATA", {N, N}, 5, N},
      {u"COUNT", {T}, 0, N},
      {u"SUM", {T}, 5, N},
      {u"GETDATA", {T}, 0, A},
      {u"SQRT", {A}, 0, N},
      {u"GAMMADIST", {N, N, N, N}, 0, N},
      {u"GAMMADIST", {N, N, N}, 4, N},
      {u"ARRAY_RAND", {}, 4, N},
      {u"POWER", {T, T, T}, 4, N},  // the count before the types
  };
  for (const SignatureCase& c : cases) {
    // Starts at 0 so that a failing call which writes a result is noticed below.
    EEvalValueType result = static_cast<EEvalValueType>(0);
    EXPECT_EQ(CheckFunctionSignature(c.name, c.arguments, result), c.code) << lvtest::Utf8(c.name);
    if (c.code == 0) {
      EXPECT_EQ(result, c.result) << lvtest::Utf8(c.name);
    } else {
      EXPECT_EQ(result, 0) << "untouched on failure: " << lvtest::Utf8(c.name);
    }
  }
}

}  // namespace
