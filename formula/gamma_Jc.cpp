// The upper incomplete gamma ratio for 0 < a < 1: from the power series below 1, else from
// the continued fraction evaluated by two interleaved convergents that bracket it.

#include <cmath>

#include "formula/Distributions.h"

int gamma_Jc(double x, double a, double* J) {
  dist_check(0 < a && a < 1, "0 < a && a < 1");
  dist_check(0 < x, "0 < x");
  if (x < 1) {
    *J = std::exp(x) * std::pow(x, 1.0 - a) * gamma_ps(x, a);
    return 0;
  }
  double A = 1.0, B = 0.0, C = 1.0, D = 1.0;
  double v1 = 0.0, v2 = 1.0;
  for (int i = 1; i <= 80; ++i) {
    B = x * A + (i - a) * B;
    D = x * C + (i - a) * D;
    v2 = B / D;
    A = i * A + B;
    C = i * C + D;
    v1 = A / C;
    if ((v1 - v2) / v2 < TAMIS_EPSILON) break;
  }
  if (!dist_check((v1 - v2) / v2 < TAMIS_EPSILON, "(v1-v2)/v2 < TAMIS_EPSILON")) return 4;
  *J = (v1 + v2) / 2.0;
  return 0;
}
