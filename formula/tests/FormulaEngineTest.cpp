#include <gtest/gtest.h>

#include <set>

#include "formula/FormulaEngine.h"
#include "formula/tests/FormulaTestSupport.h"

using namespace formulatest;

namespace {

struct EngineTest : ::testing::Test {
  EngineTest() : engine(CreateFormulaEngine()) {}
  ~EngineTest() override { engine->Release(); }
  std::string Eval(const char16_t* formula, IFormulaHost* with) {
    IFormulaValues* result = engine->Evaluate(formula, with);
    std::string text = Show(result);
    if (result) result->Release();
    return text;
  }
  IFormulaEngine* engine;
  TestHost host;
};

TEST_F(EngineTest, EvaluateOutcomes) {
  EXPECT_EQ(Eval(nullptr, &host), "null");
  EXPECT_EQ(Eval(u"", nullptr), "null");
  EXPECT_EQ(Eval(u"Y = 1", nullptr), "null");
  EXPECT_EQ(Eval(u"", &host), "1x1: #101:");
  EXPECT_EQ(Eval(u"   ", &host), "1x1: #100:");  // only the empty text counts as empty
  EXPECT_EQ(Eval(u"1 +", &host), "1x1: #100:");
  EXPECT_EQ(Eval(u"Y = f(g(1, 2), (3", &host), "1x1: #100:");  // the half-built tree is freed
  EXPECT_EQ(Eval(u" DummyOutput =  1 + 2 ", &host), "1x1: 3");
  // A group holding two values fails as a whole: one missing value, never null.
  EXPECT_EQ(Eval(u"Y = (1, 2)", &host), "1x1: #100:");
  EXPECT_EQ(Eval(u"Y = 3 * (1, 2)", &host), "1x1: #100:");
  // Nesting beyond the bound does not parse.
  const std::u16string deep = u"Y = " + std::u16string(5000, u'(') + u"1" + std::u16string(5000, u')');
  EXPECT_EQ(Eval(deep.c_str(), &host), "1x1: #100:");
}

TEST_F(EngineTest, GetVariables) {
  std::set<std::u16string> names{u"stale"};
  engine->GetVariables(u"Y = A + b * [Total]", names);
  EXPECT_EQ(names, (std::set<std::u16string>{u"A", u"Total", u"b"}));
  engine->GetVariables(u"Y = (", names);
  EXPECT_EQ(names, (std::set<std::u16string>{u"A", u"Total", u"b"}));
  engine->GetVariables(u"Y = a + A + [a] + SUM(c) + 'text'", names);
  EXPECT_EQ(names, (std::set<std::u16string>{u"A", u"a", u"c"}));
  engine->GetVariables(u"X = X + 1", names);
  EXPECT_EQ(names, (std::set<std::u16string>{u"X"}));
  engine->GetVariables(u"Y = [Unit cost] * 2", names);
  EXPECT_EQ(names, (std::set<std::u16string>{u"Unit cost"}));
}

}  // namespace
