// (1 - Gamma(1 + a))/a on [0, 1], with a series where the quotient would cancel.

#include <cerrno>
#include <cfloat>

#include "formula/stats/Distributions.h"

double gammod(double a) {
  errno = 0;
  dist_check(0 < a && a <= 1, "0 < a && a <= 1");
  if (a < 0 || a > 1) {
    errno = EDOM;
    return DBL_MAX;
  }
  if (a > 0.0001) return (1.0 - Gamma(1.0 + a)) / a;
  // Euler's constant, gamma^2 + pi^2/6 and gamma^3 + gamma pi^2/2 + 2 zeta(3).
  return 0.5772156649015329 - 0.5 * a * 1.978111990655945 + a * a * 5.4448744564853175 / 6.0;
}
