#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "formula/builtins/BuiltinDispatch.h"
#include "formula/builtins/BuiltinLogic.h"
#include "formula/tests/BuiltinTestSupport.h"

using namespace formulatest;

namespace {

// A host that keeps what SETDATA stores and, as the application's hosts do, shapes what
// GETDATA asks it for: one row per value.
class DataHost : public TestHost {
 public:
  std::vector<std::pair<std::u16string, std::string>> stored;

  bool GetData(IFormulaValues* values, const char16_t* path) override {
    if (!TestHost::GetData(values, path)) return false;
    values->SetRows(values->GetCount());
    return true;
  }
  bool SetData(IFormulaValues* values, const char16_t* path) override {
    stored.emplace_back(path, Show(values));
    return true;
  }
};

class LogicTest : public BuiltinTest {
 protected:
  std::string EvalData(const char16_t* formula) { return Eval(formula, &data); }
  DataHost data;
};

TEST_F(LogicTest, ErrorIsMissingNot) {
  ExpectAll({
      {u"Y = ERROR('Too large')", "1x1: #102:Too large"},
      {u"Y = ERROR(5)", "1x1: #207:ERROR"},
      // The errors keep the shape of their texts, so they combine as a column.
      {u"Y = ERROR(ARRAY('a', 'b'))", "2x1: #102:a #102:b"},
      {u"Y = ERROR(ARRAY('a', 'b')) + ARRAY(1, 2)", "2x1: #102:a #102:b"},
      {u"Y = ISMISSING(ARRAY(ERROR('m'), 5))", "2x1: 1 0"},
      {u"Y = ISMISSING('a')", "1x1: 0"},
      {u"Y = NOT(ARRAY(0, 3, 'a'))", "3x1: 1 0 1"},
      {u"Y = NOT(ERROR('m'))", "1x1: 1"},
      {u"Y = NOT(1, 2)", "1x1: #212:NOT"},
      {u"Y = ERROR()", "1x1: #212:ERROR"},
  });
}

TEST_F(LogicTest, ArrayIf) {
  host.variables[u"TextFirst"] = {{u"x", 1}, 2, 1};
  ExpectAll({
      {u"Y = ARRAYIF(ARRAY(10, 20, 30), ARRAY(1, 0, 2))", "2x1: 10 30"},
      {u"Y = ARRAYIF(ARRAY(10, 20, 30), ARRAY(1, 0))", "1x1: #213:ARRAYIF"},
      {u"Y = ARRAYIF(ARRAY(10, 20), ARRAY(0, 0))", "1x1:"},
      {u"Y = ARRAYIF(ARRAY('a', 'b'), TextFirst)", "1x1: 'b'"},
      {u"Y = ARRAYIF(ERROR(ARRAY('a', 'b')), ARRAY(1, 1))", "2x1: #102:a #102:b"},
      {u"Y = ARRAYIF(1)", "1x1: #212:ARRAYIF"},
  });
}

TEST_F(LogicTest, SequenceAndIndexNumberTheOutputs) {
  ExpectAll({
      {u"Y = SEQUENCE(1, 2)", "1x1: 1"},  // no output target: one value
      {u"Y = INDEX()", "1x1: 1"},
      {u"Y = SEQUENCE(ARRAY(1, 2), 2)", "1x1: #214:SEQUENCE"},
      {u"Y = SEQUENCE('a', 2)", "1x1: #200:SEQUENCE"},
      {u"Y = SEQUENCE(1, ERROR('m'))", "1x1: #102:m"},
      {u"Y = SEQUENCE(1)", "1x1: #212:SEQUENCE"},
      {u"Y = INDEX(1)", "1x1: #212:INDEX"},
  });
  host.outputCount = 4;
  EXPECT_EQ(Eval(u"Y = SEQUENCE(1, 2)"), "4x1: 1 3 5 7");
  EXPECT_EQ(Eval(u"Y = INDEX()"), "4x1: 1 2 3 4");
  EXPECT_EQ(Eval(u"Y = SEQUENCE(1e308, 1e308)"), "4x1: 1e+308 #501:SEQUENCE #501:SEQUENCE #501:SEQUENCE");
  host.repeat = 2;
  EXPECT_EQ(Eval(u"Y = SEQUENCE(1, 2)"), "1x4: 1 3 5 7");
  EXPECT_EQ(Eval(u"Y = INDEX()"), "1x4: 1 2 3 4");
  // A count from the host is bounded before anything is allocated.
  for (int count : {-1, 2000000}) {
    host.outputCount = count;
    EXPECT_EQ(Eval(u"Y = SEQUENCE(1, 1)"), "1x1: #212:SEQUENCE") << count;
    EXPECT_EQ(Eval(u"Y = INDEX()"), "1x1: #212:INDEX") << count;
  }
}

TEST_F(LogicTest, GetData) {
  data.data[u"/Item/One"] = {{1, 2}};
  data.data[u"/Item/Two"] = {{3}};
  EXPECT_EQ(EvalData(u"Y = GETDATA('/Item/One')"), "2x1: 1 2");
  // Several paths, and a failing path among good ones: one column of all their values.
  EXPECT_EQ(EvalData(u"Y = GETDATA(ARRAY('/Item/One', '/Item/Two'))"), "3x1: 1 2 3");
  EXPECT_EQ(EvalData(u"Y = GETDATA(ARRAY('/Item/One', '/None', '/Item/One'))"), "5x1: 1 2 #1202:GETDATA 1 2");
  EXPECT_EQ(EvalData(u"Y = GETDATA(ARRAY('/Item/One', '/Item/Two')) * 2"), "3x1: 2 4 6");
  EXPECT_EQ(EvalData(u"Y = GETDATA(5)"), "1x1: #1200:GETDATA");
  EXPECT_EQ(EvalData(u"Y = GETDATA()"), "1x1: #212:GETDATA");

  // Without a host (the engine never evaluates without one).
  CFormulaValues* path = Make({u"/Item/One"});
  CFormulaValues* result = new CFormulaValues;
  EvaluateBuiltin(u"getdata", {path}, result, nullptr);
  EXPECT_EQ(Show(result), "1x1: #217:GETDATA");
  result->Release();
  path->Release();
}

TEST_F(LogicTest, SetData) {
  EXPECT_EQ(EvalData(u"Y = SETDATA(5, '/Item/Value')"), "1x1: 5");
  EXPECT_EQ(data.stored, (std::vector<std::pair<std::u16string, std::string>>{{u"/Item/Value", "1x1: 5"}}));
  // The values keep their shape under an operator: every one of them is used.
  EXPECT_EQ(EvalData(u"Y = SETDATA(ARRAY(1, 2, 3), '/Item/Value') * 2"), "3x1: 2 4 6");
  data.stored.clear();
  // No path: the values are given back but not stored.
  EXPECT_EQ(EvalData(u"Y = SETDATA(ARRAY(1, 2), 3)"), "2x1: 1 2");
  EXPECT_TRUE(data.stored.empty());
  EXPECT_EQ(EvalData(u"Y = SETDATA(ARRAY(1, 2), ARRAY('/a', '/b', '/c'))"), "1x1: #213:SETDATA");
  EXPECT_EQ(EvalData(u"Y = SETDATA(1)"), "1x1: #212:SETDATA");
  EXPECT_TRUE(data.stored.empty());
}

}  // namespace
