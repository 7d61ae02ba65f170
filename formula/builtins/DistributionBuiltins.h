#pragma once
// The element functions of the probability built-ins NORMDIST, NORMSDIST, NORMSINV,
// GAMMADIST, FDIST, FINV, TDIST and TINV. Each takes one element of each argument as a
// double and returns the result; on failure it throws CDistBuiltinError, whose text is the
// built-in's name and whose Code() is the missing-value code the failure gets. The element
// forms below store that code as the function error code for the argument adapters.
//
// Flags ("cumulative") are doubles: non-zero means true.

#include <cstdint>
#include <stdexcept>

#include "formula/stats/RootFinder.h"

// The failure of a probability built-in: what() is the built-in's name ("NORMDIST", ...),
// Code() the missing-value code (1018 and on).
class CDistBuiltinError : public std::runtime_error {
 public:
  CDistBuiltinError(const char* builtin, int32_t code) : std::runtime_error(builtin), m_code(code) {}
  int32_t Code() const { return m_code; }

 private:
  int32_t m_code;
};

// Missing-value codes of the probability built-ins.
enum EDistBuiltinCode : int32_t {
  kDistNormalFailed = 1018,        // "Computation failed"
  kDistStdDevInvalid = 1019,       // "StDev value is invalid"
  kDistProbabilityInvalid = 1020,  // "Probability value is invalid"
  kDistDegreesOfFreedom = 1040,    // "Degrees of freedom must be a positive integer"
  kDistXNegative = 1041,           // "X must be positive"
  kDistAlphaInvalid = 1042,        // "Alpha must be positive"
  kDistBetaInvalid = 1043,         // "Beta must be positive"
  kDistTFailed = 1044,             // "Computation failed"
  kDistGammaFailed = 1045,         // "Computation failed"
  kDistFFailed = 1046,             // "Computation failed"
};

// Reads the code of the distribution library's status, resets it to 0, and answers true
// when it was neither 0 (no error) nor 1 (partial loss of significance).
bool DistStatusFailed();

// NORMDIST(x, mean, sd, cumulative): P(X <= x) for X ~ N(mean, sd^2), or the density.
double NormDist(double x, double mean, double sd, double cumulative);
// NORMSDIST(x) = NORMDIST(x, 0, 1, 1).
double NormSDist(double x);
// NORMSINV(p): the standard normal quantile, 0 < p < 1.
double NormSInv(double p);
// GAMMADIST(x, alpha, beta, cumulative): P(X <= x) for X ~ Gamma(alpha, scale beta), or
// the density.
double GammaDist(double x, double alpha, double beta, double cumulative);
// FDIST(x, df1, df2) = P(F <= x); FINV(p, df1, df2): x with P(F <= x) = p.
double FDist(double x, double df1, double df2);
double FInv(double p, double df1, double df2);
// TDIST(t, df) = P(T <= t); TINV(p, df): t with P(T <= t) = p.
double TDist(double t, double df);
double TInv(double p, double df);

// The same built-ins as element functions of the argument adapters (RunUnary,
// RunTernaryFlag, ...): a failure stores its code with SetFunctionErrorCode, then throws
// the CDistBuiltinError on.
double NormDistElement(double x, double mean, double sd, bool cumulative);
double NormSDistElement(double x);
double NormSInvElement(double p);
double GammaDistElement(double x, double alpha, double beta, bool cumulative);
double FDistElement(double x, double df1, double df2);
double FInvElement(double p, double df1, double df2);
double TDistElement(double t, double df);
double TInvElement(double p, double df);

// The standard normal distribution function minus the target, whose zero NORMSINV seeks
// where the inverse normal function cannot serve.
class CStandardNormalCdf : public CRealFunction {
 public:
  double Value(double x) override { return NormSDist(x) - m_dTarget; }
};
