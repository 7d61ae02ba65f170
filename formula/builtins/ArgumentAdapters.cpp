/*
 * Lets plain functions on numbers, texts and lists work on formula arguments. An adapter checks
 * the argument count, reads the values, calls the function and appends what it returns, setting a
 * shape afterwards where one applies. Failures do not leave as exceptions of the function: they
 * become missing values with a numeric code, so one bad element need not spoil the others. The
 * element-wise adapters combine argument shapes through WalkCombined, while the list adapters
 * first gather whole rows, columns or matrices with the supporting operations at the end.
 */
#include "formula/builtins/ArgumentAdapters.h"

#include <array>
#include <cmath>
#include <exception>

#include "formula/FormulaErrorContext.h"
#include "formula/FormulaValueImp.h"
#include "formula/ValueIndexer.h"
#include "formula/ValueReaders.h"
#include "formula/builtins/IndexSequence.h"
#include "groundwork/MathUtil.h"

namespace {

// A failure takes up a place in the result just as a value does, which keeps the later positions
// in line with the arguments.
void AddFailure(CFormulaValues* result, int code) { result->AddMissing(GetCurrentOperation(), code); }

// The failure report of an element function: its stored code, under the current name.
void AddReportedFailure(CFormulaValues* result) { AddFailure(result, GetFunctionErrorCode()); }

// Infinity and NaN stop here: both become a missing value with code 501.
void AddNumber(CFormulaValues* result, double value) {
  if (std::isfinite(value)) {
    result->AddDouble(value);
  } else {
    AddFailure(result, 501);
  }
}

// Runs an element function and appends its number, or the missing value of its failure.
template <typename Compute>
void AddComputed(CFormulaValues* result, Compute&& compute) {
  // Only the call of the function stands inside the try, so an exception thrown while appending
  // its value is not mistaken for a failure of the function.
  double value = 0.0;
  try {
    value = compute();
  } catch (const std::exception&) {
    AddReportedFailure(result);
    return;
  }
  AddNumber(result, value);
}

template <typename Compute>
void AddComputedText(CFormulaValues* result, Compute&& compute) {
  std::u16string text;
  try {
    text = compute();
  } catch (const std::exception&) {
    AddReportedFailure(result);
    return;
  }
  result->AddString(text.c_str());
}

// Hands `fits` back so that a caller can test and report in one condition. On false the missing
// value with code 212 is the whole result, and the caller must add nothing more.
bool CountIs(const BuiltinArguments& args, CFormulaValues* result, bool fits) {
  if (!fits) AddFailure(result, 212);
  return fits;
}

void SetShape(CFormulaValues* result, int rows, int cols) {
  result->SetRows(rows);
  result->SetCols(cols);
}

void CopyShape(CFormulaValues* result, IFormulaValues* from) { SetShape(result, from->GetRows(), from->GetCols()); }

// Walks the positions of the combined arguments, calling `element` with the position's
// index into each argument; 213 when the shapes do not combine.
template <typename Element>
void WalkCombined(const BuiltinArguments& args, CFormulaValues* result, Element&& element) {
  const CValueIndexer indexer(args);
  if (!indexer.m_bValid) {
    AddFailure(result, 213);
    return;
  }
  // One vector serves all positions, so `element` must not keep a reference to it beyond its call.
  std::vector<int> indices(args.size());
  for (int k = 0; k < indexer.m_iCount; ++k) {
    for (std::size_t i = 0; i < args.size(); ++i) indices[i] = indexer.GetIndex(static_cast<int>(i), k);
    element(indices);
  }
  // This shape is right only if `element` added exactly one value per call. A 1 x 3 and a 2 x 1
  // argument give six calls and a 2 x 3 result.
  SetShape(result, indexer.m_iRows, indexer.m_iCols);
}

// N number arguments at one position: all are read before any is tested; the first that
// is not a number gives its missing value with that argument's code.
template <std::size_t N, typename Call>
void ApplyNumbers(const BuiltinArguments& args, CFormulaValues* result, const std::array<int, N>& codes, Call&& call) {
  if (!CountIs(args, result, args.size() == N)) return;
  WalkCombined(args, result, [&](const std::vector<int>& at) {
    std::array<double, N> numbers{};
    std::array<bool, N> readable{};
    for (std::size_t i = 0; i < N; ++i)
      readable[i] = GetNumericValueAt(args[i], at[i], &numbers[i], /*bMissingAsNumber=*/false);
    for (std::size_t i = 0; i < N; ++i) {
      // The return leaves the lambda, not ApplyNumbers: an argument that is not a number costs
      // this one position, and the walk goes on with the next.
      if (!readable[i]) return AddNotNumeric(args[i], at[i], result, codes[i]);
    }
    AddComputed(result, [&] { return call(numbers); });
  });
}

// 1 asks for one result per row and 2 for one per column. Without a host it is 0, which the list
// adapters take as a single list of everything.
int RepeatOf(IFormulaHost* host) { return host ? host->GetOutputRepeat() : 0; }

// A list returned by an element function: the marks for missing and overflowed elements
// become missing values.
void AddList(CFormulaValues* result, const NumberList& list, int missingCode) {
  for (double value : list) {
    // The marks are looked for before AddNumber, which tests only whether a value is finite.
    // Whichever branch runs, one element adds one value, so the list's length is also the number
    // of values added.
    if (IsDoubleEqual(value, MISSING_NUMBER)) {
      AddFailure(result, missingCode);
    } else if (IsDoubleEqual(value, OVERFLOW_NUMBER)) {
      AddFailure(result, 501);
    } else {
      AddNumber(result, value);
    }
  }
}

// Runs an element function that returns a list and appends the list: its length, or -1
// after a failure (appended as one missing value).
template <typename Compute>
int AddComputedList(CFormulaValues* result, int missingCode, Compute&& compute) {
  NumberList list;
  try {
    list = compute();
  } catch (const std::exception&) {
    AddReportedFailure(result);
    return -1;
  }
  AddList(result, list, missingCode);
  // An empty list gives 0 and adds nothing, which callers can tell from the -1 of a failure.
  return static_cast<int>(list.size());
}

// A single row, a single column and a plain list are not matrices in this sense.
bool IsMatrix(IFormulaValues* values) { return values->GetRows() > 1 && values->GetCols() > 1; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Element-wise families

void ApplyUnary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, UnaryFunction fn) {
  if (!CountIs(args, result, args.size() == 1)) return;
  IFormulaValues* argument = args.front();
  const int count = argument->GetCount();
  for (int i = 0; i < count; ++i) {
    double x = 0.0;
    if (GetNumericValueAt(argument, i, &x, /*bMissingAsNumber=*/false)) {
      AddComputed(result, [&] { return fn(x); });
    } else {
      AddNotNumeric(argument, i, result, 201);
    }
  }
  // The loop added one value per element, so the argument's shape fits unchanged. It ran over
  // GetCount rather than rows times columns because a plain list holds several values in a 1 x 1
  // shape.
  CopyShape(result, argument);
}

void ApplyBinary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, BinaryFunction fn) {
  // The codes stand in argument order: a number followed by a text gives a missing value with code
  // 203 at that position.
  ApplyNumbers<2>(args, result, {202, 203}, [fn](const std::array<double, 2>& x) { return fn(x[0], x[1]); });
}

void ApplyTernary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, TernaryFunction fn) {
  ApplyNumbers<3>(args, result, {202, 203, 204}, [fn](const std::array<double, 3>& x) { return fn(x[0], x[1], x[2]); });
}

void ApplyTernaryFlag(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, TernaryFlagFunction fn) {
  // The fourth number serves as a flag, true for anything but zero. All four arguments share code
  // 201, so the code does not tell which of them was refused.
  ApplyNumbers<4>(args, result, {201, 201, 201, 201},
                  [fn](const std::array<double, 4>& x) { return fn(x[0], x[1], x[2], x[3] != 0); });
}

void ApplyQuinary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, QuinaryFunction fn) {
  ApplyNumbers<5>(args, result, {202, 203, 204, 205, 206},
                  [fn](const std::array<double, 5>& x) { return fn(x[0], x[1], x[2], x[3], x[4]); });
}

void ApplyTextNumber(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, TextNumberFunction fn) {
  if (!CountIs(args, result, args.size() == 2)) return;
  WalkCombined(args, result, [&](const std::vector<int>& at) {
    std::u16string text;
    double n = 0.0;
    // The arguments are tested in order and the first refusal ends the position, since it may add
    // only one value. If neither argument is usable, 208 is reported and 203 is not.
    if (!GetStringValueAt(args[0], at[0], text)) return AddNotNumeric(args[0], at[0], result, 208);
    if (!GetNumericValueAt(args[1], at[1], &n, /*bMissingAsNumber=*/false))
      return AddNotNumeric(args[1], at[1], result, 203);
    AddComputedText(result, [&] { return fn(text, n); });
  });
}

void ApplyTextTwoNumbers(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*,
                         TextTwoNumbersFunction fn) {
  if (!CountIs(args, result, args.size() == 3)) return;
  WalkCombined(args, result, [&](const std::vector<int>& at) {
    std::u16string text;
    double n1 = 0.0, n2 = 0.0;
    if (!GetStringValueAt(args[0], at[0], text)) return AddNotNumeric(args[0], at[0], result, 208);
    if (!GetNumericValueAt(args[1], at[1], &n1, /*bMissingAsNumber=*/false))
      return AddNotNumeric(args[1], at[1], result, 203);
    if (!GetNumericValueAt(args[2], at[2], &n2, /*bMissingAsNumber=*/false))
      return AddNotNumeric(args[2], at[2], result, 204);
    AddComputedText(result, [&] { return fn(text, n1, n2); });
  });
}

void ApplyTextMeasure(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, TextMeasureFunction fn) {
  if (!CountIs(args, result, args.size() == 1)) return;
  IFormulaValues* argument = args.front();
  const int count = argument->GetCount();
  // Reused from element to element. It is read only after a successful GetStringValueAt, which has
  // then replaced its contents.
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (GetStringValueAt(argument, i, text)) {
      AddComputed(result, [&] { return fn(text); });
    } else {
      AddNotNumeric(argument, i, result, 207);
    }
  }
  CopyShape(result, argument);
}

void ApplyTwoTexts(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, TwoTextsFunction fn) {
  if (!CountIs(args, result, args.size() == 2)) return;
  WalkCombined(args, result, [&](const std::vector<int>& at) {
    std::u16string first, second;
    if (!GetStringValueAt(args[0], at[0], first)) return AddNotNumeric(args[0], at[0], result, 207);
    if (!GetStringValueAt(args[1], at[1], second)) return AddNotNumeric(args[1], at[1], result, 207);
    AddComputed(result, [&] { return fn(first, second); });
  });
}

void ApplyTextJoin(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, TextJoinFunction fn) {
  if (!CountIs(args, result, !args.empty())) return;
  // Shared by all positions. `fn` runs only after each entry has been overwritten for the current
  // position, so no text of an earlier position can reach it.
  std::vector<std::u16string> texts(args.size());
  WalkCombined(args, result, [&](const std::vector<int>& at) {
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!GetStringValueAt(args[i], at[i], texts[i])) return AddNotNumeric(args[i], at[i], result, 207);
    }
    AddComputedText(result, [&] { return fn(texts); });
  });
}

void ApplyTruthList(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, TruthListFunction fn) {
  if (!CountIs(args, result, !args.empty())) return;
  std::vector<bool> truths(args.size());
  WalkCombined(args, result, [&](const std::vector<int>& at) {
    for (std::size_t i = 0; i < args.size(); ++i) {
      double x = 0.0;
      // A text or a missing value counts as false instead of failing, so `fn` is called at every
      // position, unlike in ApplyNumbers.
      truths[i] = GetNumericValueAt(args[i], at[i], &x, /*bMissingAsNumber=*/false) && x != 0;
    }
    AddComputed(result, [&] { return fn(truths) ? 1.0 : 0.0; });
  });
}

void ApplyNullary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, NullaryFunction fn) {
  if (!CountIs(args, result, args.empty())) return;
  AddComputed(result, fn);
}

// ---------------------------------------------------------------------------------------
// List families

void ApplyNumberList(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, NumberListFunction fn) {
  if (!CountIs(args, result, args.size() == 1)) return;
  // This refuses an argument whose values are texts, with or without missing values among them. If
  // there are numbers too, it passes, and gathering skips the texts.
  if (GetCommonValueType(args.front()) == vtString) return AddFailure(result, 201);
  const int repeat = RepeatOf(host);
  const std::vector<NumberList> lists = GatherNumericVectors(args.front(), repeat);
  for (const NumberList& list : lists) AddComputed(result, [&] { return fn(list); });
  const int count = static_cast<int>(lists.size());
  // For a 2 x 3 argument, repeat 1 gives two lists of up to three numbers and a 2 x 1 result,
  // repeat 2 gives three lists and a 1 x 3 result, and any other repeat gives one list and a 1 x 1
  // result.
  SetShape(result, repeat == 1 ? count : 1, repeat == 2 ? count : 1);
}

void ApplyListPair(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, ListPairFunction fn) {
  if (!CountIs(args, result, args.size() == 2)) return;
  if (GetCommonValueType(args[0]) == vtString || GetCommonValueType(args[1]) == vtString) {
    return AddFailure(result, 201);
  }
  std::vector<std::pair<NumberList, NumberList>> pairs;
  if (!PairNumericVectors(args[0], args[1], pairs)) return AddFailure(result, 213);
  // One value per pair. No shape is set, so the results of several pairs form a plain list.
  for (const auto& pair : pairs) AddComputed(result, [&] { return fn(pair.first, pair.second); });
}

void ApplyListTransform(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, ListTransformFunction fn) {
  if (!CountIs(args, result, args.size() == 1)) return;
  IFormulaValues* argument = args.front();
  if (GetCommonValueType(argument) == vtString) return AddFailure(result, 200);
  NumberList numbers;
  // Missing values go in as MISSING_NUMBER instead of being skipped, so the numbers around them
  // keep their distance in the list. Marks in the returned list become missing values with code
  // 1008.
  GetAllNumericValues(argument, numbers, /*bMissingAsNumber=*/true);
  const int length = AddComputedList(result, 1008, [&] { return fn(numbers); });
  // Texts mixed into the argument are skipped, and the list is then shorter than the
  // argument's shape: it stays a plain list rather than break the shape.
  const long long cells = static_cast<long long>(argument->GetRows()) * argument->GetCols();
  // After a failure the length is -1 and matches no shape. A plain list of five values has one
  // cell, so its five results do not match either and stay a plain list.
  if (length == cells) CopyShape(result, argument);
}

void ApplyGenerateList(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*, GenerateListFunction fn) {
  if (!CountIs(args, result, args.size() == 1)) return;
  IFormulaValues* argument = args.front();
  if (argument->GetCount() != 1) return AddFailure(result, 200);
  double count = 0.0;
  if (!GetNumericValueAt(argument, 0, &count, /*bMissingAsNumber=*/false))
    return AddNotNumeric(argument, 0, result, 201);
  // Tested before the call, because `fn` builds its list from this count.
  if (count > kMaxGeneratedCount) return AddFailure(result, 212);
  const int length = AddComputedList(result, 211, [&] { return fn(count); });
  // The list becomes a column. After a failure or an empty list the shape is left alone.
  if (length > 0) SetShape(result, length, 1);
}

void ApplyOutputCount(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                      GenerateListFunction fn) {
  if (!CountIs(args, result, args.empty())) return;
  int count = host ? host->GetOutputCount() : 0;
  // A missing host and a host that reports 0 both lead to a request for one element.
  if (count == 0) count = 1;
  // The count comes from the host, which takes it from the document: bound it.
  if (count < 0 || count > kMaxGeneratedCount) return AddFailure(result, 212);
  const int n = AddComputedList(result, 211, [&] { return fn(count); });
  if (n < 0) return;
  // Repeat 2 lays the list out as one row; any other repeat makes it a column.
  if (RepeatOf(host) == 2) {
    SetShape(result, 1, n);
  } else {
    SetShape(result, n, 1);
  }
}

// ---------------------------------------------------------------------------------------
// Built-ins computed by their adapter

void ApplyChoice(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*) {
  if (!CountIs(args, result, args.size() == 2 || args.size() == 3)) return;
  WalkCombined(args, result, [&](const std::vector<int>& at) {
    FORMULA_VALUE ifTrue, ifFalse;
    // Both choices are read before the condition is looked at, but only the chosen one reaches the
    // result. With two arguments, a false condition gives 0.0.
    GetFormulaValue(args[1], at[1], ifTrue);
    if (args.size() == 3) {
      GetFormulaValue(args[2], at[2], ifFalse);
    } else {
      ifFalse.type = vtDouble;
      ifFalse.doubleValue = 0.0;
    }
    double condition = 0.0;
    if (!GetNumericValueAt(args[0], at[0], &condition, /*bMissingAsNumber=*/false))
      return AddNotNumeric(args[0], at[0], result, 201);
    // The chosen value is not tested for its type, so a text can be chosen as well as a number.
    AddFormulaValue(result, condition != 0 ? ifTrue : ifFalse);  // a NaN condition counts as true
  });
}

void ApplyCount(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host) {
  if (!CountIs(args, result, args.size() == 1)) return;
  const int repeat = RepeatOf(host);
  // A 2 x 3 argument gives two counts for repeat 1 and three for repeat 2. A single row or column
  // gives one count whatever the repeat is, and the shape is then 1 x 1.
  const std::vector<int> counts = CountValuesByRepeat(args.front(), repeat);
  for (int count : counts) result->AddDouble(count);
  const int n = static_cast<int>(counts.size());
  if (repeat == 1) SetShape(result, n, 1);
  if (repeat == 2) SetShape(result, 1, n);
}

void ApplyArrayBuild(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost*) {
  if (!CountIs(args, result, args.size() >= 2)) return;
  // The first value of the first argument decides what the others must be: numbers after a number,
  // texts after a text.
  const EFormulaValueType kind = args.front()->GetType(0);
  for (IFormulaValues* argument : args) {
    if (argument->GetCount() != 1) {
      AddFailure(result, 214);
      // The loop goes on after a refusal, because each argument must add exactly one value for the
      // column shape set at the end to hold.
      continue;
    }
    double number = 0.0;
    std::u16string text;
    if (kind == vtInt || kind == vtDouble) {
      if (GetNumericValueAt(argument, 0, &number, /*bMissingAsNumber=*/false)) {
        // vtInt and vtDouble may be mixed freely; both are stored as doubles, so integers do not
        // keep their type.
        AddNumber(result, number);
      } else {
        AddNotNumeric(argument, 0, result, 200);
      }
    } else if (kind == vtString) {
      if (GetStringValueAt(argument, 0, text)) {
        result->AddString(text.c_str());
      } else {
        AddNotNumeric(argument, 0, result, 200);
      }
    } else {
      // No kind when the first value is missing: every value passes as it is.
      FORMULA_VALUE value;
      GetFormulaValue(argument, 0, value);
      if (value.type == vtNone) {
        AddFailure(result, 200);
      } else {
        AddFormulaValue(result, value);
      }
    }
  }
  SetShape(result, static_cast<int>(args.size()), 1);
}

// ---------------------------------------------------------------------------------------
// Supporting operations

EFormulaValueType GetCommonValueType(IFormulaValues* values) {
  if (auto* matrix = dynamic_cast<CFormulaValues*>(values); matrix && matrix->GetDoublesIfAllDoubles()) return vtDouble;
  // Indexed by the type itself, which requires type values from 0 to 4.
  bool seen[5] = {};
  const int count = values->GetCount();
  for (int i = 0; i < count; ++i) seen[values->GetType(i)] = true;
  const int typed = int(seen[vtInt]) + int(seen[vtDouble]) + int(seen[vtString]);
  // Missing values do not disturb the common type: texts with gaps are still vtString, and
  // integers with gaps vtInt. Integers together with doubles make `typed` 2 and end at vtNone, as
  // does a matrix without values.
  if (seen[vtString] && !seen[vtInt] && !seen[vtDouble]) return vtString;
  if (typed == 1) return seen[vtInt] ? vtInt : vtDouble;
  if (typed == 0 && seen[vtMissing]) return vtMissing;
  return vtNone;
}

std::vector<NumberList> GatherNumericVectors(IFormulaValues* values, int repeat) {
  std::vector<NumberList> lists;
  if (repeat == 1) {
    // A row without numbers still gets its list, an empty one, so list r belongs to row r and the
    // number of lists matches the shape ApplyNumberList sets. Skipped texts and missing values can
    // make the lists differ in length.
    lists.resize(static_cast<std::size_t>(values->GetRows()));
    for (std::size_t r = 0; r < lists.size(); ++r)
      GetNumericValuesAtRow(values, static_cast<int>(r), lists[r], /*bMissingAsNumber=*/false);
  } else if (repeat == 2) {
    lists.resize(static_cast<std::size_t>(values->GetCols()));
    for (std::size_t c = 0; c < lists.size(); ++c)
      GetNumericValuesAtCol(values, static_cast<int>(c), lists[c], /*bMissingAsNumber=*/false);
  } else {
    lists.resize(1);
    GetAllNumericValues(values, lists.front(), /*bMissingAsNumber=*/false);
  }
  return lists;
}

bool PairNumericVectors(IFormulaValues* first, IFormulaValues* second,
                        std::vector<std::pair<NumberList, NumberList>>& pairs) {
  auto all = [](IFormulaValues* values) {
    NumberList list;
    // Missing values are kept as marks, because dropping one from only one side would shift the
    // numbers after it against their partners.
    GetAllNumericValues(values, list, /*bMissingAsNumber=*/true);
    return list;
  };
  const bool firstMatrix = IsMatrix(first);
  const bool secondMatrix = IsMatrix(second);
  if (firstMatrix && secondMatrix) {
    // Two matrices need only the same number of rows. A 3 x 2 and a 3 x 4 matrix make one pair
    // with lists of up to 6 and 12 numbers, so a function on pairs cannot count on equal lengths.
    if (first->GetRows() != second->GetRows()) return false;
    pairs.emplace_back(all(first), all(second));
    return true;
  }
  if (firstMatrix || secondMatrix) {
    IFormulaValues* matrix = firstMatrix ? first : second;
    IFormulaValues* vector = firstMatrix ? second : first;
    // Puts the lists back in argument order: whichever argument is the matrix, the function
    // receives the first argument's numbers first.
    auto add = [&](NumberList fromMatrix, NumberList fromVector) {
      if (firstMatrix) {
        pairs.emplace_back(std::move(fromMatrix), std::move(fromVector));
      } else {
        pairs.emplace_back(std::move(fromVector), std::move(fromMatrix));
      }
    };
    // Each row or column of the matrix against the vector's only row or column.
    using LineReader = void (*)(IFormulaValues*, int, std::vector<double>&, bool);
    auto pairLines = [&](LineReader read, int lines) {
      NumberList fixed;
      // The vector is read once, and its list is copied into every pair.
      read(vector, 0, fixed, true);
      for (int line = 0; line < lines; ++line) {
        NumberList part;
        read(matrix, line, part, true);
        add(std::move(part), fixed);
      }
      return true;
    };
    // The vector's direction selects the lines. A 3 x 1 column goes with each column of a 3 x 2
    // matrix and makes two pairs; a 1 x 2 row goes with each of its rows and makes three.
    if (vector->GetRows() > 1) return pairLines(GetNumericValuesAtCol, matrix->GetCols());
    if (vector->GetCols() > 1) return pairLines(GetNumericValuesAtRow, matrix->GetRows());
    // A single value or plain list has no direction and cannot be paired with a matrix;
    // ApplyListPair then reports 213.
    return false;
  }
  // With no matrix involved only the number of values matters, so a 1 x 4 row pairs with a 4 x 1
  // column.
  if (first->GetCount() != second->GetCount()) return false;
  pairs.emplace_back(all(first), all(second));
  return true;
}

std::vector<int> CountValuesByRepeat(IFormulaValues* values, int repeat) {
  // Texts are counted like numbers; missing values are not.
  auto present = [values](int index) {
    const EFormulaValueType type = values->GetType(index);
    return type == vtInt || type == vtDouble || type == vtString;
  };
  std::vector<int> counts;
  const int rows = values->GetRows();
  const int cols = values->GetCols();
  // Only a true matrix is split. All else falls through to one total over GetCount, which also
  // covers plain lists.
  if (rows > 1 && cols > 1 && (repeat == 1 || repeat == 2)) {
    const int lists = repeat == 1 ? rows : cols;
    const int length = repeat == 1 ? cols : rows;
    counts.assign(static_cast<std::size_t>(lists), 0);
    for (int l = 0; l < lists; ++l) {
      // Repeat 1 steps along a row, repeat 2 down a column: in a 2 x 3 matrix with repeat 2, list
      // 1 looks at indices 1 and 4.
      for (int j = 0; j < length; ++j)
        counts[static_cast<std::size_t>(l)] += present(repeat == 1 ? l * cols + j : j * cols + l);
    }
    return counts;
  }
  int count = 0;
  for (int i = 0; i < values->GetCount(); ++i) count += present(i);
  counts.push_back(count);
  return counts;
}

// For lists gathered with missing values as marks. The order of the remaining numbers is kept, and
// a list of marks alone comes back empty.
NumberList RemoveMissingNumbers(const NumberList& numbers) {
  NumberList kept;
  kept.reserve(numbers.size());
  for (double value : numbers) {
    if (!IsDoubleEqual(value, MISSING_NUMBER)) kept.push_back(value);
  }
  return kept;
}
