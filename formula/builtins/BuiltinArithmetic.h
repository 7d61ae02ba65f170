#pragma once
// Element functions of the arithmetic, rounding and aggregate built-ins. Each checks its
// own domain and reports a failure code through ReportBuiltinFailure; "equal to 0" means
// IsDoubleEqual with 0 and "an integer" means IsInteger.

#include "formula/builtins/ArgumentAdapters.h"

double BuiltinSqrt(double x);                       // SQRT: 1000 below 0
double BuiltinAbs(double x);                        // ABS
double BuiltinExp(double x);                        // EXP: 1031 above 709
double BuiltinLn(double x);                         // LN: 1001 unless above 0
double BuiltinLogTen(double x);                     // LOGTEN, LOG of one argument: 1002 unless above 0
double BuiltinLog(double value, double base);       // LOG: 1003 for the value, 1004 for the base
double BuiltinPower(double base, double exponent);  // POWER: 1005, 501, 1006
double BuiltinFact(double x);                       // FACT, FACTORIAL: 1032, 1037, 501 above 170
double BuiltinInv(double x);                        // INV: 1033 for 0
// DIV: the quotient truncated toward zero after a nudge of one part in 2^52 (0.3 / 0.1 is
// 3); 1034 for a divisor of 0, 501 when the quotient overflows.
double BuiltinDiv(double a, double b);
// MOD: a - DIV(a, b) * b, with the sign of a; 1035 for a divisor of 0, 1036 when the
// dividend exceeds the divisor by 15 or more decimal orders of magnitude.
double BuiltinMod(double a, double b);
// ROUND: half away from zero to `digits` decimals (negative: tens, hundreds, ...); 1038
// when digits is not an integer.
double BuiltinRound(double x, double digits);

double BuiltinSum(const NumberList& numbers);   // SUM: 1009 for an empty list
double BuiltinMean(const NumberList& numbers);  // MEAN: 1012 for an empty list, 1009 with no number left

// The runner of LOG: the decimal logarithm for exactly one argument, otherwise the
// logarithm to a base (which answers 212 unless there are two).
void RunLogarithm(const BuiltinArguments& args, CFormulaValues* result, IFormulaHost* host);
