#pragma once
// Element functions of the statistics and array built-ins: reductions of one number list,
// the sum of products of two lists, running sums and products, and the truth-list
// reductions. Elements equal to MISSING_NUMBER are left out (the running results mark
// them missing in place); failures are reported through ReportBuiltinFailure.

#include <vector>

#include "formula/builtins/ArgumentAdapters.h"

double BuiltinProduct(const NumberList& numbers);  // PRODUCT: 1010 for an empty list
// SUMPRODUCT: pairs with a missing element are skipped; 1007 for lists of different
// lengths, 1011 for an empty list or no pair used, 501 when a product would overflow.
double BuiltinSumProduct(const NumberList& x, const NumberList& y);
// PARS, PARP: one element per input element, MISSING_NUMBER where the input is missing;
// PARP marks the first product that would overflow, and every later one, OVERFLOW_NUMBER.
NumberList BuiltinPars(const NumberList& numbers);
NumberList BuiltinParp(const NumberList& numbers);
double BuiltinStdev(const NumberList& numbers);    // STDEV, the sample deviation: 1013 below two numbers
double BuiltinMedian(const NumberList& numbers);   // MEDIAN: 1014 for an empty list
double BuiltinMin(const NumberList& numbers);      // MIN: 1015 for an empty list
double BuiltinMax(const NumberList& numbers);      // MAX: 1016 for an empty list
double BuiltinRange(const NumberList& numbers);    // RANGE, largest minus smallest: 1017 for an empty list
double BuiltinCountIf(const NumberList& numbers);  // COUNTIF: the numbers not equal to 0
bool BuiltinAnd(const std::vector<bool>& truths);  // AND: true for no element
bool BuiltinOr(const std::vector<bool>& truths);   // OR: false for no element
