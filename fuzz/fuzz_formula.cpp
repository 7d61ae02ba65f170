// Arbitrary UTF-16 formula text through the parse, the trace, the type check and the
// evaluation. Formulas come from project files, so none of this may crash, hang or grow
// without bound, whatever the text.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "formula/FormulaDependencies.h"
#include "formula/FormulaEngine.h"
#include "formula/SemActRecorder.h"

namespace {

// Every variable is a 2 x 2 matrix of numbers; every name exists and is a number.
class FuzzHost : public IFormulaHost, public IFormulaValidatorHost {
 public:
  void GetVariable(const char16_t* name, IFormulaValues* values) override {
    if (name[0] == u's') {
      values->AddString(name);
      return;
    }
    for (int i = 0; i < 4; ++i) values->AddDouble(i - 1.5);
    values->SetRows(2);
    values->SetCols(2);
  }
  bool GetData(IFormulaValues* values, const char16_t*) override {
    values->AddDouble(1);
    return true;
  }
  bool SetData(IFormulaValues*, const char16_t*) override { return true; }
  int GetOutputRepeat() override { return 1; }
  int GetOutputCount() override { return 3; }
  bool OnVariable(const char16_t* name) override { return name[0] != u'q'; }
  int OnVariableType(const char16_t* name) override { return name[0] == u's' ? vtString : vtDouble; }
  virtual ~FuzzHost() = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  // The engine reads up to the first NUL, as callers hand it C strings.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));

  FuzzHost host;
  IFormulaEngine* engine = CreateFormulaEngine();
  (void)RecordSemActions(text.c_str());
  std::u16string error;
  (void)engine->Validate(text.c_str(), nullptr, error);
  (void)engine->Validate(text.c_str(), &host, error);
  std::set<std::u16string> names;
  engine->GetVariables(text.c_str(), names);
  if (IFormulaValues* result = engine->Evaluate(text.c_str(), &host)) result->Release();
  engine->Release();

  IFormulaDependencies* dependencies = CreateFormulaDependencies();
  std::vector<int> levels;
  dependencies->ComputeLevels({text, u"A = " + text}, levels);
  dependencies->Release();
  return 0;
}
