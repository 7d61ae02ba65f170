#include "formula/builtins/BuiltinLogic.h"

#include <string>

#include "formula/FormulaErrorContext.h"
#include "formula/ValueIndexer.h"
#include "formula/ValueReaders.h"
#include "formula/builtins/IndexSequence.h"
#include "groundwork/MathUtil.h"
#include "platform/base/ComPtr.h"

namespace {

void AddFailure(CFormulaValues* result, int code) { result->AddMissing(GetCurrentOperation(), code); }

bool HasArguments(const BuiltinArguments& args, CFormulaValues* result, std::size_t count) {
  if (args.size() == count) return true;
  AddFailure(result, 212);
  return false;
}

void CopyShape(CFormulaValues* result, IFormulaValues* from) {
  result->SetRows(from->GetRows());
  result->SetCols(from->GetCols());
}

// A number other than 0 (a text, a missing or an empty value is false).
bool IsTrue(IFormulaValues* values, int index) {
  double x = 0.0;
  return GetNumericValueAt(values, index, &x, /*bMissingAsNumber=*/false) && !IsDoubleEqual(x, 0.0);
}

// 1 or 0 for each value of the single argument, in its shape.
template <typename Test>
void TestEachValue(const BuiltinArguments& args, CFormulaValues* result, Test&& test) {
  if (!HasArguments(args, result, 1)) return;
  IFormulaValues* argument = args.front();
  const int count = argument->GetCount();
  for (int i = 0; i < count; ++i) result->AddDouble(test(argument, i) ? 1.0 : 0.0);
  CopyShape(result, argument);
}

}  // namespace

void BuiltinError(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*) {
  if (!HasArguments(args, result, 1)) return;
  IFormulaValues* argument = args.front();
  const int count = argument->GetCount();
  for (int i = 0; i < count; ++i) {
    const char16_t* text = argument->GetType(i) == vtString ? argument->GetString(i) : nullptr;
    if (text) {
      result->AddMissing(text, 102);
    } else {
      AddFailure(result, 207);
    }
  }
  // In the argument's shape, so that the errors stand where their texts stood.
  CopyShape(result, argument);
}

void BuiltinIsMissing(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*) {
  TestEachValue(args, result, [](IFormulaValues* values, int i) { return values->GetType(i) == vtMissing; });
}

void BuiltinNot(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*) {
  TestEachValue(args, result, [](IFormulaValues* values, int i) { return !IsTrue(values, i); });
}

void BuiltinArrayIf(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*) {
  if (!HasArguments(args, result, 2)) return;
  IFormulaValues* values = args[0];
  IFormulaValues* conditions = args[1];
  const int count = values->GetCount();
  if (conditions->GetCount() != count) return AddFailure(result, 213);
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (!IsTrue(conditions, i)) continue;
    double number = 0.0;
    std::u16string text;
    if (GetNumericValueAt(values, i, &number, /*bMissingAsNumber=*/false)) {
      result->AddDouble(number);
    } else if (GetStringValueAt(values, i, text)) {
      result->AddString(text.c_str());
    } else {
      // A missing value passes on; an empty one becomes "data is missing" (211).
      AddNotNumeric(values, i, result, 211);
    }
    ++kept;
  }
  result->SetRows(kept);  // nothing kept leaves an empty 1 x 1 list
  result->SetCols(1);
}

void BuiltinSequence(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host) {
  if (!HasArguments(args, result, 2)) return;
  if (args[0]->GetCount() != 1 || args[1]->GetCount() != 1) return AddFailure(result, 214);
  double value = 0.0, step = 0.0;
  if (!GetNumericValueAt(args[0], 0, &value, /*bMissingAsNumber=*/false)) return AddNotNumeric(args[0], 0, result, 200);
  if (!GetNumericValueAt(args[1], 0, &step, /*bMissingAsNumber=*/false)) return AddNotNumeric(args[1], 0, result, 200);
  int count = host ? host->GetOutputCount() : 0;
  if (count == 0) count = 1;
  // The count comes from the host, which takes it from the document: bound it.
  if (count < 0 || count > kMaxGeneratedCount) return AddFailure(result, 212);
  bool overflowed = false;
  for (int i = 0; i < count; ++i) {
    if (overflowed) {
      AddFailure(result, 501);
      continue;
    }
    result->AddDouble(value);
    if (CanAdd(value, step)) {
      value += step;
    } else {
      overflowed = true;
    }
  }
  const bool perColumn = host && host->GetOutputRepeat() == 2;
  result->SetRows(perColumn ? 1 : count);
  result->SetCols(perColumn ? count : 1);
}

void BuiltinGetData(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host) {
  if (!HasArguments(args, result, 1)) return;
  IFormulaValues* paths = args.front();
  const int count = paths->GetCount();
  for (int i = 0; i < count; ++i) {
    std::u16string path;
    GetStringValueAt(paths, i, path);
    if (!host) {
      AddFailure(result, 217);
    } else if (path.empty()) {
      AddFailure(result, 1200);
    } else {
      // The host shapes what it fills: each path gets a matrix of its own, and the result
      // takes its shape once all are in.
      const auto found = platform::ComPtr<CFormulaValues>::Adopt(new CFormulaValues);
      if (host->GetData(found.get(), path.c_str())) {
        result->Append(found.get());
      } else {
        AddFailure(result, 1202);
      }
    }
  }
  result->SetRows(result->GetCount());
  result->SetCols(1);
}

void BuiltinSetData(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host) {
  if (!HasArguments(args, result, 2)) return;
  if (!CValueIndexer(args).m_bValid) return AddFailure(result, 213);
  IFormulaValues* values = args[0];
  std::u16string path;
  GetStringValueAt(args[1], 0, path);
  if (host && !path.empty()) host->SetData(values, path.c_str());
  result->Append(values);
  // The values written, in the shape they were given in.
  CopyShape(result, values);
}
