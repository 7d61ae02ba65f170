// The upper beta ratio for 0 < a < 1: from the power series where b x < 1, else from the
// continued fraction evaluated by two interleaved convergents that bracket it.

#include <cmath>

#include "formula/stats/Distributions.h"

int beta_Jc(double a, double b, double x, double* J) {
  dist_check(0 < a && a < 1, "0 < a && a < 1");
  dist_check(0 < x && x < 1, "0 < x && x < 1");
  if (b * x < 1) {
    *J = beta_ps(x, a, b) / (std::pow(b, a - 1.0) * std::pow(x, a - 1.0) * std::pow(1.0 - x, b));
    return 0;
  }
  const double y = (1.0 - x) / x;
  // The convergents v2 = P1/Q1 (below) and v1 = P2/Q2 (above) are compared without dividing:
  // (v1 - v2)/v2 < TAMIS_EPSILON as P2 Q1 < (1 + TAMIS_EPSILON) P1 Q2, all four being positive.
  double P1 = 0.0, Q1 = 1.0, P2 = 1.0, Q2 = 1.0;
  bool converged = false;
  for (int i = 1; i <= 80 && !converged; ++i) {
    const double d1 = (i - a) * y * (b + i - 1.0) / ((b + 2.0 * i - 2.0) * (b + 2.0 * i - 1.0));
    P1 = d1 * P1 + P2;
    Q1 = d1 * Q1 + Q2;
    const double d2 = i * y * (a + b + i - 1.0) / ((b + 2.0 * i - 1.0) * (b + 2.0 * i));
    P2 = d2 * P2 + P1;
    Q2 = d2 * Q2 + Q1;
    if (Q2 > 1e100) {
      P1 /= Q2;
      Q1 /= Q2;
      P2 /= Q2;
      Q2 = 1.0;
    }
    converged = P2 * Q1 < (1.0 + TAMIS_EPSILON) * P1 * Q2;
  }
  if (!dist_check(converged, "(v1-v2)/v2 < TAMIS_EPSILON")) return 4;
  const double v1 = P2 / Q2, v2 = P1 / Q1;
  *J = (v1 + v2) / 2.0;
  return 0;
}
