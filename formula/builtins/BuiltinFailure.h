#pragma once
// How an element function of a built-in reports a failure: it stores the missing-value
// code as the function error code and throws; the argument adapter catches the exception
// and appends a missing value with the built-in's name and that code.

#include <cmath>
#include <stdexcept>

#include "formula/FormulaErrorContext.h"
#include "groundwork/MathUtil.h"

// `routine` names the failing function in the exception's text (never shown to users).
[[noreturn]] inline void ReportBuiltinFailure(int code, const char* routine) {
  SetFunctionErrorCode(code);
  throw std::runtime_error(routine);
}

// The integer that a count, position or number of digits stands for once IsInteger has
// accepted it. IsInteger admits values a few units of 2^-52 either side of a whole number
// (0.3 / 0.1 is 2.9999999999999996), so the nearest integer is meant, never the truncation.
inline double WholeNumber(double x) { return std::round(x); }

// An element of a number list that marks a missing value.
inline bool IsMissingNumber(double x) { return IsDoubleEqual(x, MISSING_NUMBER); }
