#pragma once
// The single entry through which a formula runs a built-in function: the table of the 70
// built-ins, each with its argument adapter and element function.

#include <vector>

#include "formula/FormulaHost.h"
#include "formula/FormulaValueImp.h"

// Runs the built-in `name` (as written; matched in upper case) over `arguments` (borrowed,
// in formula order), appending its values to the empty `result`. Every outcome is values:
// an argument whose first value is an undefined variable (216) stops the call with that
// value, an unknown name gives one missing value (the upper-cased name, 215). `host` may
// be null.
void EvaluateBuiltin(const char16_t* name, const std::vector<IFormulaValues*>& arguments, CFormulaValues* result,
                     IFormulaHost* host);

// The adapter family of a built-in.
enum class EBuiltinAdapter {
  // clang-format off
  Unary, Binary, Ternary, TernaryFlag, Quinary, NumberList, ListPair, ListTransform, GenerateList, OutputCount,
  TextNumber, TextTwoNumbers, TextMeasure, TwoTexts, TextJoin, TruthList, Nullary, Choice, Count, ArrayBuild,
  // clang-format on
  Logarithm,  // LOG: Unary with the decimal logarithm for one argument, Binary otherwise
  Computed,   // the built-in computes everything itself
};

struct BuiltinRow {
  const char16_t* name;  // upper case
  EBuiltinAdapter adapter;
  // The adapter bound to the built-in's element function. A built-in whose computation is
  // not available answers as an unknown name does.
  void (*run)(const std::vector<IFormulaValues*>&, CFormulaValues*, IFormulaHost*);
};

// The 70 rows, in table order.
const std::vector<BuiltinRow>& GetBuiltinTable();
