#include <gtest/gtest.h>

#include <stdexcept>

#include "formula/CalcBuilder.h"
#include "formula/CalcUnit.h"
#include "formula/FormulaEngine.h"
#include "formula/FormulaErrorContext.h"
#include "formula/LVFormulaGrammer.h"
#include "formula/tests/FormulaTestSupport.h"

using namespace formulatest;

namespace {

class CalcUnitTest : public ::testing::Test {
 public:
  CalcUnitTest() : m_engine(CreateFormulaEngine()) {
    host.variables[u"row"] = {{1.0, 2.0, 3.0}, 1, 3};
    host.variables[u"col"] = {{10.0, 20.0}, 2, 1};
    host.variables[u"m23"] = {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 2, 3};
    host.variables[u"m32"] = {{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}, 3, 2};
    host.variables[u"divisors"] = {{1.0, 0.0, 4.0}, 1, 3};
    host.variables[u"a"] = {{u"a"}};
    host.variables[u"A"] = {{u"A"}};
    host.variables[u"one"] = {{u"1"}};
    host.variables[u"lost"] = {{Value::Missing(u"X", 216)}};
    host.variables[u"blank"] = {{Value::Missing(u"M", 0)}};
    host.variables[u"n"] = {{5}};
  }
  ~CalcUnitTest() override { m_engine->Release(); }

  std::string Eval(const char16_t* formula) {
    IFormulaValues* result = m_engine->Evaluate(formula, &host);
    std::string text = Show(result);
    if (result) result->Release();
    return text;
  }

  TestHost host;
  IFormulaEngine* m_engine;
};

struct Case {
  const char16_t* formula;
  const char* expected;
};

void Check(CalcUnitTest& test, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(test.Eval(c.formula), c.expected) << lvtest::Utf8(c.formula);
}

TEST_F(CalcUnitTest, PrecedenceAndGrouping) {
  Check(*this, {
                   {u"Y = 1+2*3", "1x1: 7"},
                   {u"Y = 2^3^2", "1x1: 64"},  // operators of one pass group from the left
                   {u"Y = 10-4-3", "1x1: 3"},
                   {u"Y = 8/2*4", "1x1: 16"},
                   {u"Y = 1+2=3&4>3", "1x1: 1"},
                   {u"Y = 1|0&0", "1x1: 0"},  // "&" and "|" bind equally
                   {u"Y = 3>2>1", "1x1: 0"},
                   {u"Y = 1<2<3", "1x1: 1"},
                   {u"Y = 0.1+0.2=0.3", "1x1: 1"},  // "=" has a tolerance...
                   {u"Y = 0.1+0.2>0.3", "1x1: 1"},  // ...the orderings have none
                   {u"Y = 2 ** 3", "1x1: 8"},
                   {u"Y = 2*(1+3)", "1x1: 8"},
                   {u"Y = n + (n)", "1x1: 10"},
                   {u"Y = ((((7))))", "1x1: 7"},
                   {u"Y = 1 <> 2", "1x1: 1"},
                   {u"Y = 2 >= 2", "1x1: 1"},
                   {u"Y = 2 <= 1", "1x1: 0"},
                   {u"Y = 0 | 0", "1x1: 0"},
               });
}

TEST_F(CalcUnitTest, Broadcasting) {
  Check(*this, {
                   {u"Y = row + col", "2x3: 11 12 13 21 22 23"},
                   {u"Y = m23 * 2", "2x3: 2 4 6 8 10 12"},
                   {u"Y = m23 - row", "2x3: 0 0 0 3 3 3"},
                   {u"Y = m23 + m32", "1x1: #213:"},
                   {u"Y = 12 / divisors", "1x3: 12 #500:DIVISION 3"},  // each element fails by itself
               });
}

TEST_F(CalcUnitTest, FailuresBecomeMissingValues) {
  Check(*this, {
                   {u"Y = 1e308 * 10", "1x1: #501:MULTIPLICATION"},
                   {u"Y = 1e308 + 1e308", "1x1: #501:ADDITION"},
                   {u"Y = 1 + a", "1x1: #201:'+'"},
                   {u"Y = a < a", "1x1: #201:'<'"},
                   {u"Y = a = a", "1x1: 1"},
                   {u"Y = a = A", "1x1: 0"},  // case counts
                   {u"Y = one = 1", "1x1: #502:EQUAL"},
                   {u"Y = one <> 1", "1x1: #502:EQUAL"},
                   {u"Y = lost * 2", "1x1: #216:X"},
                   {u"Y = 2 = lost", "1x1: #216:X"},
                   {u"Y = blank + 1", "1x1: #211:'+'"},
                   {u"Y = blank = 1", "1x1: #211:M"},
                   {u"Y = unknown", "1x1: #216:unknown"},
                   {u"Y = [a] & 'x'", "1x1: #201:'&'"},
               });
}

// Results that are not finite numbers are never stored: "-" and "^" included, and a
// literal beyond the range of a double.
TEST_F(CalcUnitTest, NonFiniteResultsAreOverflows) {
  Check(*this, {
                   {u"Y = 1e308 - -1e308", "1x1: #501:'-'"},
                   {u"Y = 1e300 / 1e-300", "1x1: #501:'/'"},
                   {u"Y = 10 ^ 300", "1x1: 1e+300"},
                   {u"Y = 10 ^ 301", "1x1: #501:'^'"},
                   {u"Y = 0.5 ^ -2000", "1x1: #501:'^'"},
                   {u"Y = -8 ^ (1/3)", "1x1: #1005:'^'"},
                   {u"Y = -2 ^ 3", "1x1: -8"},
                   {u"Y = 0 ^ 0", "1x1: #1006:'^'"},
                   {u"Y = 0 ^ -1", "1x1: #1006:'^'"},
                   {u"Y = 0 ^ 2", "1x1: 0"},
                   {u"Y = 1e400", "1x1: #501:"},
                   {u"Y = 1e400 * 0", "1x1: #501:"},
                   {u"Y = 1e-400", "1x1: 0"},
               });
}

TEST_F(CalcUnitTest, VariablesWithoutHost) {
  CalcBuilder builder;  // no host given
  ASSERT_TRUE(ParseWholeFormula(u"Y = x + 1", &builder));
  IFormulaValues* result = builder.GetResult();
  EXPECT_EQ(Show(result), "1x1: #217:SYSTEM");
  result->Release();
}

TEST_F(CalcUnitTest, CurrentOperationFollowsTheLastOperator) {
  Eval(u"Y = 1 * 2 - 3");
  EXPECT_EQ(std::u16string(GetCurrentOperation()), u"'-'");
}

TEST(CalcUnitOperators, Tables) {
  EXPECT_EQ(StringToOperator(u"**"), clvformula::opNone);
  EXPECT_EQ(StringToOperator(u"<>"), clvformula::opNotEqual);
  EXPECT_EQ(StringToOperator(u" +"), clvformula::opNone);
  EXPECT_EQ(OperatorToString(3), u"");
  EXPECT_EQ(OperatorToString(0x1000), u"|");
  for (int code = 1; code <= 0x1000; code <<= 1) EXPECT_EQ(StringToOperator(OperatorToString(code).c_str()), code);
}

// The tree's shape: a call's empty parentheses give no argument, and a comma after an
// inner call opens the outer call's next argument.
TEST(CalcBuilderTree, ShapeOfCalls) {
  {
    CalcBuilder builder;
    ASSERT_TRUE(ParseWholeFormula(u"Y = f()", &builder));
    ASSERT_EQ(builder.GetRoot()->GetOperandCount(), 1);
  }
  // f(g(x), y) reaches the dispatcher with two arguments: an unknown function then
  // reports its upper-cased name, which shows that the outer call was evaluated.
  TestHost host;
  host.variables[u"x"] = {{1.0}};
  host.variables[u"y"] = {{2.0}};
  IFormulaEngine* engine = CreateFormulaEngine();
  IFormulaValues* result = engine->Evaluate(u"Y = f(g(x), y)", &host);
  EXPECT_EQ(Show(result), "1x1: #215:F");
  EXPECT_EQ(host.asked, (std::vector<std::u16string>{u"x", u"y"}));
  result->Release();
  engine->Release();
}

}  // namespace

namespace {

// The longest formula folds its operators in one sweep per pass, and each element of the
// result is exact.
TEST(CalcUnitLongFormula, LongestSumEvaluates) {
  std::u16string formula = u"Y = 1";
  while (formula.size() + 4 <= kMaxFormulaLength) formula += u"+1*1";
  TestHost host;
  IFormulaEngine* engine = CreateFormulaEngine();
  IFormulaValues* result = engine->Evaluate(formula.c_str(), &host);
  EXPECT_EQ(result->GetDouble(0), static_cast<double>((formula.size() - 5) / 4 + 1));
  result->Release();
  engine->Release();
}

// A host that fails by throwing fails the formula as a whole (code 100), wherever the
// throw comes: every matrix made so far is released once on the way out, which the
// sanitizer build checks.
TEST(CalcUnitThrowingHost, FailsTheWholeFormula) {
  class Host : public TestHost {
   public:
    void GetVariable(const char16_t* name, IFormulaValues* values) override {
      if (std::u16string_view(name) == u"boom") throw std::runtime_error("host failed");
      TestHost::GetVariable(name, values);
    }
    bool GetData(IFormulaValues* values, const char16_t* path) override {
      if (std::u16string_view(path) == u"boom") throw std::runtime_error("host failed");
      return TestHost::GetData(values, path);
    }
  } host;
  host.variables[u"row"] = {{1.0, 2.0, 3.0}, 1, 3};
  IFormulaEngine* engine = CreateFormulaEngine();
  for (const char16_t* formula : {u"Y = boom", u"Y = row + 2 * boom", u"Y = boom + row - 1", u"Y = row * (1 + boom)",
                                  u"Y = SUM(row, boom)", u"Y = 1 + GETDATA('boom')"}) {
    IFormulaValues* result = engine->Evaluate(formula, &host);
    EXPECT_EQ(Show(result), "1x1: #100:") << lvtest::Utf8(formula);
    if (result) result->Release();
  }
  engine->Release();
}

}  // namespace
