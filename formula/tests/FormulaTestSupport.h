#pragma once
// Test doubles and helpers shared by the formula tests.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formula/FormulaHost.h"
#include "formula/FormulaValueImp.h"
#include "testkit/TestKit.h"

namespace formulatest {

// One value as a short text: "3", "'abc'", "#216:X" (missing: code and message), "-" (none).
inline std::string Show(IFormulaValues* values, int index) {
  switch (values->GetType(index)) {
    case vtInt: return std::to_string(values->GetInt(index));
    case vtDouble: {
      std::ostringstream out;
      out << values->GetDouble(index);
      return out.str();
    }
    case vtString: return "'" + lvtest::Utf8(values->GetString(index)) + "'";
    case vtMissing:
      return "#" + std::to_string(values->GetMissingCode(index)) + ":" + lvtest::Utf8(values->GetMissingMessage(index));
    default: return "-";
  }
}

// The whole matrix: "rows x cols: v1 v2 ..." ("1x1: 7" for a single value).
inline std::string Show(IFormulaValues* values) {
  if (values == nullptr) return "null";
  std::string text = std::to_string(values->GetRows()) + "x" + std::to_string(values->GetCols()) + ":";
  for (int i = 0; i < values->GetCount(); ++i) text += " " + Show(values, i);
  return text;
}

// A matrix built from a list of values: numbers, texts (u"..."), and missing values.
struct Value {
  Value(double number) : type(vtDouble), number(number) {}
  Value(int number) : type(vtInt), number(number) {}
  Value(const char16_t* text) : type(vtString), text(text) {}
  static Value Missing(const char16_t* message, int code) {
    Value value(0.0);
    value.type = vtMissing;
    value.text = message;
    value.code = code;
    return value;
  }
  EFormulaValueType type;
  double number = 0;
  std::u16string text;
  int code = 0;
};

inline CFormulaValues* Make(std::vector<Value> values, int rows = 1, int cols = 1) {
  auto* matrix = new CFormulaValues;
  for (const Value& value : values) {
    switch (value.type) {
      case vtInt: matrix->AddInt(static_cast<int>(value.number)); break;
      case vtDouble: matrix->AddDouble(value.number); break;
      case vtString: matrix->AddString(value.text.c_str()); break;
      default: matrix->AddMissing(value.text.c_str(), value.code); break;
    }
  }
  matrix->SetRows(rows);
  matrix->SetCols(cols);
  return matrix;
}

// Releases the matrices it is given when the test ends.
class Held {
 public:
  ~Held() {
    for (IFormulaValues* values : m_values) values->Release();
  }
  template <typename T>
  T* operator()(T* values) {
    m_values.push_back(values);
    return values;
  }

 private:
  std::vector<IFormulaValues*> m_values;
};

// A formula host whose variables are matrices given by the test.
class TestHost : public IFormulaHost {
 public:
  struct Variable {
    std::vector<Value> values;
    int rows = 1, cols = 1;
  };
  std::map<std::u16string, Variable> variables;
  std::map<std::u16string, Variable> data;
  std::vector<std::u16string> asked;
  int repeat = 0;
  int outputCount = 0;

  void GetVariable(const char16_t* name, IFormulaValues* values) override {
    asked.push_back(name);
    const auto found = variables.find(name);
    if (found == variables.end()) return;
    CFormulaValues* made = Make(found->second.values, found->second.rows, found->second.cols);
    values->Append(made);
    values->SetRows(found->second.rows);
    values->SetCols(found->second.cols);
    made->Release();
  }
  bool GetData(IFormulaValues* values, const char16_t* path) override {
    const auto found = data.find(path);
    if (found == data.end()) return false;
    CFormulaValues* made = Make(found->second.values);
    values->Append(made);
    made->Release();
    return true;
  }
  bool SetData(IFormulaValues*, const char16_t*) override { return true; }
  int GetOutputRepeat() override { return repeat; }
  int GetOutputCount() override { return outputCount; }
  virtual ~TestHost() = default;
};

}  // namespace formulatest
