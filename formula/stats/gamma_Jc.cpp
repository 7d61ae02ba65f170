// The upper incomplete gamma ratio for 0 < a < 1: from the power series below 1, else from
// the continued fraction evaluated by two interleaved convergents that bracket it.

#include <cmath>

#include "formula/stats/Distributions.h"

int gamma_Jc(double x, double a, double* J) {
  dist_check(0 < a && a < 1, "0 < a && a < 1");
  dist_check(0 < x, "0 < x");
  if (x < 1) {
    *J = std::exp(x) * std::pow(x, 1.0 - a) * gamma_ps(x, a);
    return 0;
  }
  // The convergents v2 = B/D (below) and v1 = A/C (above) are compared without dividing:
  // (v1 - v2)/v2 < TAMIS_EPSILON as A D < (1 + TAMIS_EPSILON) B C, all four being positive.
  // They grow by about x + i per step; a rescale keeps the products finite. A step is
  //   B' = x A + (i - a) B,  A' = i A + B' = (x + i) A + (i - a) B,
  // and likewise for D and C, each new value formed from the old ones alone.
  double A = 1.0, B = 0.0, C = 1.0, D = 1.0;
  bool converged = false;
  for (int i = 1; i <= 80 && !converged; ++i) {
    const double k = i - a, xi = x + i;
    const double nextA = xi * A + k * B, nextC = xi * C + k * D;
    B = x * A + k * B;
    D = x * C + k * D;
    A = nextA;
    C = nextC;
    if (C > 1e100) {
      A /= C;
      B /= C;
      D /= C;
      C = 1.0;
    }
    converged = A * D < (1.0 + TAMIS_EPSILON) * B * C;
  }
  if (!dist_check(converged, "(v1-v2)/v2 < TAMIS_EPSILON")) return 4;
  const double v1 = A / C, v2 = B / D;
  *J = (v1 + v2) / 2.0;
  return 0;
}
