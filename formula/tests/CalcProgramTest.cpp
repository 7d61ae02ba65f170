// The flat layout of a built tree against the units' own evaluation: for every formula of
// the table, both give the same values bit for bit, the same shape, the same failures,
// the same questions to the host and the same error context afterwards.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "formula/CalcBuilder.h"
#include "formula/FormulaErrorContext.h"
#include "formula/LVFormulaGrammer.h"
#include "formula/tests/FormulaTestSupport.h"

using namespace formulatest;

namespace {

// Everything an evaluation leaves behind, with doubles as their bits.
std::string Trace(IFormulaValues* values, const TestHost& host) {
  std::string text = values ? std::to_string(values->GetRows()) + "x" + std::to_string(values->GetCols()) : "null";
  for (int i = 0; values && i < values->GetCount(); ++i) {
    text += " [" + std::to_string(values->GetType(i)) + "] ";
    switch (values->GetType(i)) {
      case vtDouble: text += std::to_string(std::bit_cast<std::uint64_t>(values->GetDouble(i))); break;
      case vtInt: text += std::to_string(values->GetInt(i)); break;
      case vtString: text += lvtest::Utf8(values->GetString(i)); break;
      case vtMissing:
        text += std::to_string(values->GetMissingCode(i)) + ":" + lvtest::Utf8(values->GetMissingMessage(i));
        break;
      default: break;
    }
  }
  text += " | operation " + lvtest::Utf8(GetCurrentOperation()) + " | error " + std::to_string(GetFunctionErrorCode());
  text += " | asked";
  for (const std::u16string& name : host.asked) text += " " + lvtest::Utf8(name);
  return text;
}

class CalcProgramTest : public ::testing::Test {
 public:
  CalcProgramTest() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    host.variables[u"a"] = {{1.5}};
    host.variables[u"b"] = {{2.5}};
    host.variables[u"c"] = {{3.0}};
    host.variables[u"zero"] = {{0.0}};
    host.variables[u"neg"] = {{-8.0}};
    host.variables[u"big"] = {{1e308}};
    host.variables[u"tiny"] = {{4e-320}};
    host.variables[u"nan"] = {{nan}};
    host.variables[u"i"] = {{7}};
    host.variables[u"s"] = {{u"x"}};
    host.variables[u"one"] = {{u"1"}};
    host.variables[u"lost"] = {{Value::Missing(u"X", 216)}};
    host.variables[u"blank"] = {{Value::Missing(u"M", 0)}};
    host.variables[u"empty"] = {{}};
    host.variables[u"list"] = {{1.0, 2.0}};  // a plain list: 1 x 1 with two values
    host.variables[u"row"] = {{1.0, 2.0, 3.0}, 1, 3};
    host.variables[u"col"] = {{10.0, 20.0}, 2, 1};
    host.variables[u"m23"] = {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 2, 3};
    host.variables[u"m32"] = {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 3, 2};
    host.variables[u"one1"] = {{1.0}, 1, 1};
  }

  // The trace of one evaluation, from the same starting context for both paths.
  template <typename Evaluate>
  std::string Run(Evaluate evaluate) {
    SetCurrentOperation(u"<before>");
    SetFunctionErrorCode(-1);
    host.asked.clear();
    IFormulaValues* result = evaluate();
    std::string text = Trace(result, host);
    if (result) result->Release();
    return text;
  }

  TestHost host;
};

TEST_F(CalcProgramTest, SameResultsAsTheUnits) {
  const char16_t* formulas[] = {
      // plain numbers
      // clang-format off
      u"Y = (a + b) * c / 2", u"Y = a - b * c ^ 2", u"Y = 2 ^ 3 ^ 2", u"Y = 10 - 4 - 3", u"Y = 8 / 2 * 4",
      u"Y = 1 + 2 = 3 & 4 > 3", u"Y = 1 | 0 & 0", u"Y = 3 > 2 > 1", u"Y = 0.1 + 0.2 = 0.3", u"Y = a <> b",
      u"Y = a >= a", u"Y = a <= b", u"Y = a < b", u"Y = a ** 2", u"Y = ((((a))))", u"Y = a", u"Y = 7",
      u"Y = -1 + a", u"Y = tiny * tiny", u"Y = tiny / 2", u"Y = 1 + 2 = 3 = 1", u"Y = a * 0 + b * 0 - c * 0",
      // failures of numbers, alone and carried on
      u"Y = 1 / 0", u"Y = a / zero", u"Y = big + big", u"Y = big * 10", u"Y = big - -1e308", u"Y = 1e308 + 1",
      u"Y = 2 ^ 1000", u"Y = 10 ^ 300", u"Y = neg ^ 0.5", u"Y = neg ^ 3", u"Y = zero ^ -1", u"Y = 0 ^ 0",
      u"Y = 1e300 / 1e-300", u"Y = 1e400", u"Y = 1e400 * 0", u"Y = a + 1e400", u"Y = a + (1 / 0) + b",
      u"Y = (1 / 0) * 0", u"Y = a * zero / zero + 1", u"Y = 1 / 0 + 1 / 0", u"Y = (1 / 0) = 1", u"Y = 2 ^ (1 / 0)",
      // clang-format on
      u"Y = big * big > 1 | 1",
      // NaN from the host
      u"Y = nan + 1",
      u"Y = nan * 2",
      u"Y = nan = nan",
      u"Y = nan > 1",
      u"Y = nan & 1",
      u"Y = nan ^ 2",
      u"Y = nan ^ 0.5",
      u"Y = 1 / nan",
      u"Y = nan",
      // values that are not plain doubles
      // clang-format off
      u"Y = i + a", u"Y = i * i", u"Y = i", u"Y = i = 7", u"Y = s + 1", u"Y = s = s", u"Y = one = 1",
      u"Y = 'x' & 1", u"Y = 'x'", u"Y = s", u"Y = lost * 2", u"Y = 2 = lost", u"Y = lost", u"Y = blank + 1",
      u"Y = blank = 1", u"Y = unknown + 1", u"Y = unknown", u"Y = empty + 1", u"Y = list + 1", u"Y = list",
      // clang-format on
      u"Y = one1 * 2",
      // matrices
      u"Y = row + a",
      u"Y = row + col",
      u"Y = m23 + row",
      u"Y = m23 + m32",
      u"Y = a * row / zero",
      u"Y = 12 / row - col",
      u"Y = (row + 1) * (col - 1)",
      u"Y = row = row",
      u"Y = m23 ^ 2 > 10",
      // calls and groups
      // clang-format off
      u"Y = SUM(a, b) * 2", u"Y = SUM(a + b, row)", u"Y = IF(a > b, a, b) + 1", u"Y = (a, b)", u"Y = ()",
      u"Y = a + ()", u"Y = ABS(neg) ^ (1 / 3)", u"Y = MAX(row) + (a + b)", u"Y = f(a) + 1",
      u"Y = SQRT(-1) * 0", u"Y = SUM(1 / 0) + 1",
      // clang-format on
      // longer sequences than the plain fold holds at once
      u"Y = 1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1",
      u"Y = a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b+a*b/zero",
      u"Y = 1+2*3-4/5^2>1&a|b=c<>a<=b>=c",
  };
  for (const char16_t* formula : formulas) {
    CalcBuilder builder;
    builder.SetHost(&host);
    ASSERT_TRUE(ParseWholeFormula(formula, &builder)) << lvtest::Utf8(formula);
    const std::string byUnits = Run([&] { return builder.GetResultByUnits(); });
    // Twice: the second run reuses what the first one laid out and the host's matrices.
    for (int round = 0; round < 2; ++round)
      EXPECT_EQ(Run([&] { return builder.GetResult(); }), byUnits) << lvtest::Utf8(formula) << " round " << round;
  }
}

// A host whose variables change between evaluations, and a host that keeps the matrix it
// was given: the number one call gave never leaks into the next, and a kept matrix is
// never refilled behind its holder's back.
TEST_F(CalcProgramTest, HostMatricesAreNotReusedWhileHeld) {
  class KeepingHost : public TestHost {
   public:
    void GetVariable(const char16_t* name, IFormulaValues* values) override {
      TestHost::GetVariable(name, values);
      if (keep) {
        values->AddRef();
        kept.push_back(values);
      }
    }
    ~KeepingHost() override {
      for (IFormulaValues* values : kept) values->Release();
    }
    bool keep = false;
    std::vector<IFormulaValues*> kept;
  } keeping;
  keeping.variables = host.variables;
  CalcBuilder builder;
  builder.SetHost(&keeping);
  ASSERT_TRUE(ParseWholeFormula(u"Y = a * 2", &builder));

  const auto evaluate = [&] {
    IFormulaValues* result = builder.GetResult();
    const std::string text = Show(result);
    result->Release();
    return text;
  };
  EXPECT_EQ(evaluate(), "1x1: 3");
  keeping.variables[u"a"] = {{1.0, 2.0, 3.0}, 1, 3};
  EXPECT_EQ(evaluate(), "1x3: 2 4 6");
  keeping.variables[u"a"] = {{u"t"}};
  EXPECT_EQ(evaluate(), "1x1: #201:'*'");
  keeping.variables[u"a"] = {{4.0}};
  EXPECT_EQ(evaluate(), "1x1: 8");

  keeping.keep = true;
  EXPECT_EQ(evaluate(), "1x1: 8");
  keeping.variables[u"a"] = {{5.0}};
  EXPECT_EQ(evaluate(), "1x1: 10");
  ASSERT_EQ(keeping.kept.size(), 2u);
  EXPECT_NE(keeping.kept[0], keeping.kept[1]);
  EXPECT_EQ(Show(keeping.kept[0]), "1x1: 4");
  EXPECT_EQ(Show(keeping.kept[1]), "1x1: 5");
}

// A host that breaks its contract and evaluates the same tree from inside a variable
// gets a correct result, and the outer evaluation is not disturbed.
TEST_F(CalcProgramTest, EvaluatedAgainFromInsideTheHost) {
  class CallingHost : public TestHost {
   public:
    void GetVariable(const char16_t* name, IFormulaValues* values) override {
      if (builder && depth == 0) {
        ++depth;
        IFormulaValues* inner = builder->GetResult();
        inside = Show(inner);
        inner->Release();
        --depth;
      }
      TestHost::GetVariable(name, values);
    }
    CalcBuilder* builder = nullptr;
    int depth = 0;
    std::string inside;
  } calling;
  calling.variables = host.variables;
  CalcBuilder builder;
  builder.SetHost(&calling);
  ASSERT_TRUE(ParseWholeFormula(u"Y = (a + b) * c", &builder));
  calling.builder = &builder;
  IFormulaValues* result = builder.GetResult();
  EXPECT_EQ(Show(result), "1x1: 12");
  EXPECT_EQ(calling.inside, "1x1: 12");
  result->Release();
}

}  // namespace
