// The modified false-position root finder.

#include "formula/stats/RootFinder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Evaluates both bracket ends, then replaces one end per pass with the point where the secant
// crosses zero, keeping opposite signs at the ends. The two tolerance tests decide when that point
// is returned.
bool CRealFunction::IsBracketSmall(double a, double b) {
  const double w = std::fabs(a - b);
  if (w < GetXAbsTolerance()) return true;
  return w < GetXRelTolerance() * std::max(std::fabs(a), std::fabs(b));
}

bool CRealFunction::IsValueZero(double v) {
  if (std::fabs(v) <= m_dFAbsTolerance) return true;
  return std::fabs(v) <= std::fabs(m_dTarget) * m_dFRelTolerance;
}

double RootFinder(double dXL, double dXR, CRealFunction& f) {
  if (!(dXL < dXR)) throw std::runtime_error("An error in RootFinder - dXL < dXR not true");
  double fL = f.Value(dXL);
  double fR = f.Value(dXR);
  // An end value of exactly 0 also enters here, since both sign tests are strict, and that end is
  // returned as the zero.
  if (!((fL < 0 && 0 < fR) || (fL > 0 && 0 > fR))) {
    if (f.IsValueZero(fL)) return dXL;
    if (f.IsValueZero(fR)) return dXR;
    throw std::runtime_error("An error in RootFinder - out of bounds");
  }
  for (int32_t iteration = 0; iteration < kRootFinderMaxIterations; ++iteration) {
    const double x = dXL - fL * (dXR - dXL) / (fR - fL);
    const double fx = f.Value(x);
    if (f.IsValueZero(fx) || f.IsBracketSmall(dXL, dXR)) return x;
    // The signs are compared directly: the product of two tiny values underflows to 0.
    if ((fL > 0 && fx > 0) || (fL < 0 && fx < 0)) {
      dXL = x;
      fL = fx;
      // Halving the stale value pulls the next point towards the end that stays. On [0, 1] with
      // values -1 and 3, x is 0.25; if fx is -0.5, fR becomes 1.5 and the next x is 0.4375 instead
      // of about 0.357.
      fR /= 2.0;
    } else if ((fL > 0 && fx < 0) || (fL < 0 && fx > 0)) {
      dXR = x;
      fR = fx;
      fL /= 2.0;
    } else {
      throw std::runtime_error("An error in mRootFinder");
    }
  }
  throw std::runtime_error("An error in RootFinder - no convergence");
}
