// Logarithm of the beta density, computed from Stirling remainders so that the large
// terms cancel analytically rather than numerically.

#include <cmath>

#include "formula/stats/DistInternal.h"

namespace {

// What depends on the shapes alone.
struct ShapeTerms {
  double lnA, lnB, lnF;  // ln a, ln b, ln(a + b)
  double remainders;     // stirling_rem(a + b) - stirling_rem(a) - stirling_rem(b)
};

ShapeTerms ComputeTerms(double a, double b) {
  const double f = a + b;
  return {std::log(a), std::log(b), std::log(f), stirling_rem(f) - stirling_rem(a) - stirling_rem(b)};
}

thread_local dist_detail::RecentShapePairs<ShapeTerms> g_terms;

}  // namespace

void lnpbeta(double a, double b, double x, double* out) {
  dist_check(0 < x && x < 1, "0 < x && x < 1");
  dist_check(0 < a && a <= TAMIS_MAXINT, "0 < a && a <= TAMIS_MAXINT");
  dist_check(0 < b && b <= TAMIS_MAXINT, "0 < b && b <= TAMIS_MAXINT");
  const ShapeTerms& terms = g_terms.Get(a, b, ComputeTerms);
  const double f = a + b;
  const double D = x * f - a;
  double e;  // ln(x f / a)
  if (a > 1)
    e = D >= 0 ? logs(D / a) : -logs(-D / (x * f));
  else
    e = terms.lnF + std::log(x) - terms.lnA;
  double d;  // ln((1 - x) f / b)
  if (b > 1)
    d = D >= 0 ? -logs(D / (f * (1.0 - x))) : logs(-D / b);
  else
    d = terms.lnF + std::log(1.0 - x) - terms.lnB;
  *out = terms.remainders + a * e + b * d - e - d + terms.lnF;
}
