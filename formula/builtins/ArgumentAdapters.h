#pragma once
// Argument adapters: a built-in function is written once as an element function over
// plain numbers, texts or lists of numbers, and its adapter turns the formula's argument
// matrices into calls of it and its results into the result matrix. Each adapter checks
// the number of arguments (212), combines the argument shapes (213), reads each element as
// a number or a text, calls the element function once per position (or per list), turns
// every failure into a missing value at that position and shapes the result.
//
// An element function reports a failure by storing a code with SetFunctionErrorCode and
// throwing a standard exception; the adapter appends a missing value with the current
// operation text (the upper-cased built-in name) and that code. Results that are not
// finite numbers are never stored: they become the missing value 501.

#include <string>
#include <utility>
#include <vector>

#include "formula/FormulaHost.h"
#include "formula/FormulaValueImp.h"

using BuiltinArguments = std::vector<IFormulaValues*>;
using NumberList = std::vector<double>;

using UnaryFunction = double (*)(double);
using BinaryFunction = double (*)(double, double);
using TernaryFunction = double (*)(double, double, double);
using TernaryFlagFunction = double (*)(double, double, double, bool);
using QuinaryFunction = double (*)(double, double, double, double, double);
using NumberListFunction = double (*)(const NumberList&);
using ListPairFunction = double (*)(const NumberList&, const NumberList&);
using ListTransformFunction = NumberList (*)(const NumberList&);
using GenerateListFunction = NumberList (*)(double count);
using TextNumberFunction = std::u16string (*)(const std::u16string&, double);
using TextTwoNumbersFunction = std::u16string (*)(const std::u16string&, double, double);
using TextMeasureFunction = double (*)(const std::u16string&);
using TwoTextsFunction = double (*)(const std::u16string&, const std::u16string&);
using TextJoinFunction = std::u16string (*)(const std::vector<std::u16string>&);
using TruthListFunction = bool (*)(const std::vector<bool>&);
using NullaryFunction = double (*)();

// Element-wise families. Unary and TextMeasure walk the single argument's values and keep
// its shape; the others walk the positions of the combined arguments. The codes are those
// given to an unusable element of argument 1, 2, ...
void ApplyUnary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, UnaryFunction fn);  // 201
void ApplyBinary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                 BinaryFunction fn);  // 202, 203
void ApplyTernary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                  TernaryFunction fn);  // 202, 203, 204
// The fourth number is passed as a flag, true when it is not 0; 201 for every argument.
void ApplyTernaryFlag(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, TernaryFlagFunction fn);
void ApplyQuinary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                  QuinaryFunction fn);  // 202 to 206
void ApplyTextNumber(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                     TextNumberFunction fn);  // 208, 203
void ApplyTextTwoNumbers(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                         TextTwoNumbersFunction fn);  // 208, 203, 204
void ApplyTextMeasure(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                      TextMeasureFunction fn);  // 207
void ApplyTwoTexts(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                   TwoTextsFunction fn);  // 207
// One or more texts; the first argument that is not a text gives its missing value (207).
void ApplyTextJoin(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, TextJoinFunction fn);
// One or more truth values: a number other than 0 is true, anything else false; 1 or 0.
void ApplyTruthList(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, TruthListFunction fn);
void ApplyNullary(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, NullaryFunction fn);

// List families. NumberList reduces one list per row, per column or in all, after the
// host's repeat; ListPair one pair of lists per pairing (unshaped); ListTransform maps the
// whole argument to a list in its shape; GenerateList makes a list from a count argument.
void ApplyNumberList(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, NumberListFunction fn);
void ApplyListPair(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host, ListPairFunction fn);
void ApplyListTransform(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                        ListTransformFunction fn);
void ApplyGenerateList(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                       GenerateListFunction fn);
// No argument; as many values as the host has output targets (0 counts as 1), as one row
// when it repeats per column, else as one column.
void ApplyOutputCount(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host,
                      GenerateListFunction fn);

// The built-ins that their adapter computes itself.
void ApplyChoice(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);      // IF
void ApplyCount(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);       // COUNT
void ApplyArrayBuild(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);  // ARRAY

// Supporting operations of the list families.

// vtString when the values hold texts and no number; otherwise the one type among vtInt,
// vtDouble and vtString that occurs (0 when several occur), vtMissing when only missing
// values occur, 0 when nothing does.
EFormulaValueType GetCommonValueType(IFormulaValues* values);
// One list per row (repeat 1), per column (repeat 2) or of all values, skipping whatever
// is not a number.
std::vector<NumberList> GatherNumericVectors(IFormulaValues* values, int repeat);
// The pairs of lists that two list arguments form (missing values as MISSING_NUMBER);
// false when their shapes do not pair.
bool PairNumericVectors(IFormulaValues* first, IFormulaValues* second,
                        std::vector<std::pair<NumberList, NumberList>>& pairs);
// Counts of the present values (numbers and texts): per row or per column of a matrix
// after the repeat, otherwise one count of all.
std::vector<int> CountValuesByRepeat(IFormulaValues* values, int repeat);
// A copy without the elements equal to MISSING_NUMBER.
NumberList RemoveMissingNumbers(const NumberList& numbers);

// The runner of a dispatch-table row: an adapter bound to its element function.
using BuiltinRunner = void (*)(const BuiltinArguments&, CFormulaValues*, IFormulaHost*);

template <UnaryFunction F>
void RunUnary(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyUnary(a, r, h, F);
}
template <BinaryFunction F>
void RunBinary(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyBinary(a, r, h, F);
}
template <TernaryFunction F>
void RunTernary(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTernary(a, r, h, F);
}
template <TernaryFlagFunction F>
void RunTernaryFlag(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTernaryFlag(a, r, h, F);
}
template <QuinaryFunction F>
void RunQuinary(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyQuinary(a, r, h, F);
}
template <NumberListFunction F>
void RunNumberList(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyNumberList(a, r, h, F);
}
template <ListPairFunction F>
void RunListPair(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyListPair(a, r, h, F);
}
template <ListTransformFunction F>
void RunListTransform(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyListTransform(a, r, h, F);
}
template <GenerateListFunction F>
void RunGenerateList(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyGenerateList(a, r, h, F);
}
template <GenerateListFunction F>
void RunOutputCount(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyOutputCount(a, r, h, F);
}
template <TextNumberFunction F>
void RunTextNumber(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTextNumber(a, r, h, F);
}
template <TextTwoNumbersFunction F>
void RunTextTwoNumbers(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTextTwoNumbers(a, r, h, F);
}
template <TextMeasureFunction F>
void RunTextMeasure(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTextMeasure(a, r, h, F);
}
template <TwoTextsFunction F>
void RunTwoTexts(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTwoTexts(a, r, h, F);
}
template <TextJoinFunction F>
void RunTextJoin(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTextJoin(a, r, h, F);
}
template <TruthListFunction F>
void RunTruthList(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyTruthList(a, r, h, F);
}
template <NullaryFunction F>
void RunNullary(const BuiltinArguments& a, CFormulaValues* r, IFormulaHost* h) {
  ApplyNullary(a, r, h, F);
}
