#pragma once
// A root finder for real functions of one real variable: a modified false-position
// method (regula falsi that halves the function value kept for the end that stays).

#include <cstdint>

// A real function whose zero the root finder seeks, with its tolerances.
class CRealFunction {
 public:
  virtual ~CRealFunction() = default;
  virtual double Value(double x) = 0;
  virtual double GetXAbsTolerance() { return m_dXAbsTolerance; }
  virtual double GetXRelTolerance() { return m_dXRelTolerance; }
  virtual double GetFAbsTolerance() { return m_dFAbsTolerance; }
  virtual double GetFRelTolerance() { return m_dFRelTolerance; }
  // Whether the bracket [a, b] is narrow enough, absolutely or relative to its ends.
  virtual bool IsBracketSmall(double a, double b);
  // Whether a function value counts as zero, absolutely or relative to the target.
  virtual bool IsValueZero(double v);

  double m_dTarget = 0.0;  // the value whose preimage is sought; the relative value scale
  double m_dXAbsTolerance = 1e-30;
  double m_dXRelTolerance = 1e-12;
  double m_dFAbsTolerance = 1e-30;
  double m_dFRelTolerance = 1e-12;
};

// The iteration limit of RootFinder. NORMSINV's bracket [-36, 0] needs up to about 960
// iterations at the bottom of its range, Phi(-36) = 4.2e-284.
inline constexpr int32_t kRootFinderMaxIterations = 1000;

// A zero of f in the bracket [dXL, dXR]. Throws std::runtime_error unless dXL < dXR, when
// the values at the ends have one sign and neither counts as zero, when an iterate's value
// is not a number, and after kRootFinderMaxIterations iterations without convergence.
// Exceptions of f.Value pass through.
double RootFinder(double dXL, double dXR, CRealFunction& f);
