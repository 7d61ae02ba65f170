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

// A text evaluated again reuses its tree: every evaluation still reads its own host, and
// results and failures are those of the first evaluation.
TEST_F(EngineTest, TextEvaluatedAgain) {
  TestHost other;
  host.variables[u"A"] = {{2.0}};
  host.variables[u"B"] = {{1.0, 2.0}, 1, 2};
  other.variables[u"A"] = {{0.0}};
  const char16_t* formula = u"Y = SUM(B) / A + A";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(Eval(formula, &host), "1x1: 3.5");
    EXPECT_EQ(Eval(formula, &other), "1x1: #216:B");
    other.variables[u"B"] = {{4.0}};
    EXPECT_EQ(Eval(formula, &other), "1x1: #500:DIVISION");
    other.variables.erase(u"B");
    EXPECT_EQ(Eval(u"Y = (1, 2) + A", &host), "1x1: #100:");
    EXPECT_EQ(Eval(u"Y = 1e400 + A", &host), "1x1: #501:");
  }
  EXPECT_EQ(host.asked.size(), 2u * (3u + 1u));  // values are read every time

  // Far more texts than are kept, then the first one again; and a text too long to keep.
  for (int k = 0; k < 1200; ++k) {
    const std::u16string text = u"Y = A + " + std::u16string(1, static_cast<char16_t>(u'0' + k % 10)) + u" + " +
                                std::u16string(static_cast<std::size_t>(k / 10 + 1), u'1');
    ASSERT_EQ(Eval(text.c_str(), &host).substr(0, 5), "1x1: ") << k;
  }
  EXPECT_EQ(Eval(formula, &host), "1x1: 3.5");
  std::u16string longText = u"Y = A";
  for (int k = 0; k < 700; ++k) longText += u" + 1";
  EXPECT_EQ(Eval(longText.c_str(), &host), "1x1: 702");
  EXPECT_EQ(Eval(longText.c_str(), &other), "1x1: 700");
}

// A host that, against its contract, evaluates formulas itself: the inner evaluation of
// the same text builds its own tree and leaves the outer one intact.
TEST_F(EngineTest, HostEvaluatingTheSameText) {
  struct Reentrant : TestHost {
    IFormulaEngine* engine = nullptr;
    TestHost inner;
    void GetVariable(const char16_t* name, IFormulaValues* values) override {
      IFormulaValues* nested = engine->Evaluate(u"Y = A * 10", &inner);
      values->AddDouble(nested->GetDouble(0) + (name[0] == u'A' ? 1.0 : 0.0));
      nested->Release();
    }
  } outer;
  outer.engine = engine;
  outer.inner.variables[u"A"] = {{3.0}};
  EXPECT_EQ(Eval(u"Y = A * 10", &outer), "1x1: 310");
  EXPECT_EQ(Eval(u"Y = A * 10", &outer), "1x1: 310");
  EXPECT_EQ(Eval(u"Y = A * 10", &outer.inner), "1x1: 30");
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
