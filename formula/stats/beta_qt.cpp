// Beta quantiles: a start value chosen by the shape of the density, refined by Newton's
// method on the tail that keeps the iteration monotone.

#include "formula/stats/DistInternal.h"

namespace {

double Lower(double z, double a, double b) {
  double P = 0.0, Q, f;
  beta_df(z, a, b, &P, &Q, &f);
  return P;
}

double Upper(double z, double a, double b) {
  double P, Q = 0.0, f;
  beta_df(z, a, b, &P, &Q, &f);
  return Q;
}

// Whether I_x(a, b) at x = DIST_TINY is certainly below PMIN, the smallest probability a
// quantile is asked for, so that the routines need not evaluate it. Near 0 the integrand is
// t^(a-1) (1-t)^(b-1)/B(a, b) with (1-t)^(b-1) at most 1 + DIST_TINY, and for a <= 1
// 1/(a B(a, b)) = Gamma(a+b)/(Gamma(a+1) Gamma(b)) is at most 1.28 max(b, 1)^a (Wendel's
// inequality, and Gamma above 0.88 on [1, 2]); with b below TAMIS_MAXINT the bound
// 1.28 (b DIST_TINY)^a falls below 1e-12 from a = 0.044 on.
bool TinyLowerTailNegligible(double a) { return a >= 0.05 && a <= 1; }

// The start near 0 (option -1), lowered to 0.5 when larger.
double StartNearZeroAtMostHalf(double p, double a, double b) {
  double first, second;
  beta_qt0(p, a, b, -1, &first, &second);
  return second > 0.5 ? 0.5 : second;
}

// Both shapes below 1 and the quantile left of the point of least density.
void SmallShapesLeft(double p, double a, double b, double* x) {
  if (!TinyLowerTailNegligible(a) && p < Lower(DIST_TINY, a, b)) {
    *x = 0.0;
    return;
  }
  double first, second;
  beta_qt0(p, a, b, -1, &first, &second);
  *x = second >= 0.001 ? first : second;
  beta_newton(p, a, b, x, DistTail::L);
}

bool InDomain(double p, double a, double b) {
  return p >= PMIN && p <= PMAX && a >= AMIN && a < TAMIS_MAXINT && b >= AMIN && b < TAMIS_MAXINT;
}

}  // namespace

void beta_qt_upper(double p, double a, double b, double* y) {
  dist_check((a <= 1.0 && b >= 1.0) || (a <= b && b <= 1), "a <= 1.0 && b >= 1.0 || a <= b && b <= 1");
  if (!TinyLowerTailNegligible(a) && Upper(DIST_TINY, a, b) < p) {
    *y = 0.0;
    return;
  }
  double first, second;
  beta_qt0(p, a, b, +1, &first, &second);
  if (a <= 1 && b >= 1)
    *y = second;
  else
    *y = second < 0.001 ? second : first;
  beta_newton(p, a, b, y, DistTail::U);
}

void beta_qt(double p, double a, double b, double* x, double* y) {
  dist_check(AMIN <= a && a <= TAMIS_MAXINT, "AMIN <= a && a <= TAMIS_MAXINT");
  dist_check(AMIN <= b && b <= TAMIS_MAXINT, "AMIN <= b && b <= TAMIS_MAXINT");
  dist_check(PMIN <= p && p <= PMAX, "PMIN <= p && p <= PMAX");
  bool foundY = false;  // whether the complement y was found rather than x
  if (a <= 1 && 1 <= b) {
    if (!TinyLowerTailNegligible(a) && p < Lower(DIST_TINY, a, b)) {
      *x = 0.0;
    } else {
      double first;
      beta_qt0(p, a, b, -1, &first, x);
      beta_newton(p, a, b, x, DistTail::L);
    }
  } else if (b <= 1 && 1 <= a) {
    if (Lower(0.5, a, b) < p) {
      beta_qt_upper(p, b, a, y);
      foundY = true;
    } else {
      *x = StartNearZeroAtMostHalf(p, a, b);
      beta_newton(p, a, b, x, DistTail::L);
    }
  } else if (a <= b && b < 1) {
    SmallShapesLeft(p, a, b, x);
  } else if (b < a && a < 1) {
    if (Lower(0.5, a, b) < p) {
      beta_qt_upper(p, b, a, y);
      foundY = true;
    } else if (Lower((a - 1.0) / (a + b - 2.0), a, b) >= p) {
      SmallShapesLeft(p, a, b, x);
    } else {
      *x = StartNearZeroAtMostHalf(p, a, b);
      beta_newton(p, a, b, x, DistTail::L);
    }
  } else {
    // a > 1 and b > 1.
    const double u = a * b / (a + b);
    double unused;
    if (u > 20000) {
      // The normal approximation is final.
      if (a <= b) {
        beta_qt0(p, a, b, -2, x, &unused);
      } else {
        beta_qt0(p, b, a, +2, y, &unused);
        foundY = true;
      }
    } else if (u >= 10) {
      beta_qt0(p, a, b, -2, x, &unused);
      if (!(a <= b || *x <= 0.5)) {
        beta_qt0(p, b, a, +2, y, &unused);
        beta_newton(p, b, a, y, DistTail::U);
        foundY = true;
      } else {
        beta_newton(p, a, b, x, DistTail::L);
      }
    } else if (a <= b || p <= Lower(0.5, a, b)) {
      *x = (a - 1.0) / (a + b - 2.0);
      beta_newton(p, a, b, x, DistTail::L);
    } else {
      *y = (b - 1.0) / (a + b - 2.0);
      beta_newton(p, b, a, y, DistTail::U);
      foundY = true;
    }
  }
  if (foundY)
    *x = 1.0 - *y;
  else
    *y = 1.0 - *x;
}

void beta_lower_quant(double p, double a, double b, double* x) {
  if (!dist_detail::BeginQuantile("beta_lower_quant", InDomain(p, a, b), x)) return;
  double spare;
  beta_qt(p, a, b, x, &spare);
  dist_report("beta_lower_quant", 0, DistMode::N);
}

void beta_upper_quant(double p, double a, double b, double* x) {
  if (!dist_detail::BeginQuantile("beta_upper_quant", InDomain(p, a, b), x)) return;
  double spare;
  beta_qt(p, b, a, &spare, x);
  dist_report("beta_upper_quant", 0, DistMode::N);
}
