// The Student t distribution: the central distribution function through the beta
// distribution (T^2/(nu + T^2) is Beta(1/2, nu/2)), the noncentral one through the exact
// series or the asymptotic approximation, and the central quantiles.

#include <cfloat>
#include <cmath>
#include <utility>

#include "formula/stats/DistInternal.h"

namespace {

// The largest noncentrality for which the lower tail at negative t is not 0.
constexpr double kDeltaLowerTailZero = 36.27214;
// From this many degrees of freedom on the approximation alone serves negative t.
constexpr double kApproximationDf = 1000;

bool InQuantileDomain(double p, double nu) { return p >= PMIN && p <= PMAX && nu >= 0.002 && nu <= TAMIS_MAXDF; }

bool RangeTooWide(double nu, double lambda) { return lambda + nu / 2.0 + 6.1738 * std::sqrt(lambda) > TAMIS_MAXINT; }

// The noncentral t for delta > 0.
void PositiveDelta(double t, double nu, double delta, double* lower, double* upper) {
  if (t >= 0) {
    t_ncdf_series(t, nu, delta, lower, upper, 0.0);
    return;
  }
  if (delta > kDeltaLowerTailZero) {
    *lower = 0.0;
    *upper = 1.0;
    dist_report("t_ncdf", 0, DistMode::F);
    return;
  }
  const double A = t_ncdf_approx(t, nu, delta);
  if (A == 0) {
    *lower = 0.0;
    *upper = 1.0;
  } else if (nu >= kApproximationDf) {
    *lower = A;
    *upper = 1.0 - A;
  } else {
    t_ncdf_series(t, nu, delta, lower, upper, A);
  }
}

// Reflects a negative delta: P(T <= t | delta) = P(T >= -t | -delta).
template <class Compute>
void Reflected(double t, double delta, double* lower, double* upper, Compute compute) {
  if (delta < 0)
    compute(-t, -delta, upper, lower);
  else
    compute(t, delta, lower, upper);
}

}  // namespace

void t_df(double t, double nu, double* lower, double* upper) {
  dist_begin("t_df");
  if (!(nu >= 0 && nu <= TAMIS_MAXDF)) {
    dist_report("t_df", 2, DistMode::F);
    return;
  }
  const double s = t * t;
  double inner, outer, spare;  // P(|T| <= |t|), P(|T| > |t|)
  if (s <= nu)
    beta_df(s / (nu + s), 0.5, nu / 2.0, &inner, &outer, &spare);
  else
    beta_df(nu / (nu + s), nu / 2.0, 0.5, &outer, &inner, &spare);
  if (dist_status.code >= 2) return;
  if (t < 0) {
    *lower = outer / 2.0;
    *upper = 1.0 - *lower;
  } else {
    *upper = outer / 2.0;
    *lower = 1.0 - *upper;
  }
  dist_report("t_df", 0, DistMode::N);
}

void t_ncdf(double t, double nu, double delta, double* lower, double* upper) {
  dist_begin("t_ncdf");
  const double lambda = delta * delta / 2.0;
  if (!(nu > 0 && nu <= TAMIS_MAXDF) || std::isnan(delta)) {
    dist_report("t_ncdf", 2, DistMode::F);
    return;
  }
  if (RangeTooWide(nu, lambda)) {
    dist_report("t_ncdf", 3, DistMode::F);
    return;
  }
  if (delta == 0) {
    t_df(t, nu, lower, upper);
    dist_report("t_ncdf", 0, DistMode::N);
    return;
  }
  double lo = 0.0, up = 0.0;
  Reflected(t, delta, &lo, &up, [nu](double tt, double d, double* l, double* u) { PositiveDelta(tt, nu, d, l, u); });
  if (dist_status.code >= 2) return;
  *lower = lo;
  *upper = up;
  dist_report("t_ncdf", 0, DistMode::N);
}

void t_ncapp(double t, double nu, double delta, double* lower, double* upper) {
  dist_begin("t_ncapp");
  if (delta == 0) {
    // The central distribution needs no approximation.
    t_df(t, nu, lower, upper);
    dist_report("t_ncapp", 0, DistMode::F);
    return;
  }
  Reflected(t, delta, lower, upper, [nu](double tt, double d, double* l, double* u) {
    *l = t_ncdf_approx(tt, nu, d);
    *u = 1.0 - *l;
  });
  dist_report("t_ncapp", 0, DistMode::F);
}

void t_ncexa(double t, double nu, double delta, double* lower, double* upper) {
  dist_begin("t_ncexa");
  if (delta == 0) {
    t_df(t, nu, lower, upper);
  } else {
    Reflected(t, delta, lower, upper,
              [nu](double tt, double d, double* l, double* u) { t_ncdf_series(tt, nu, d, l, u, 0.0); });
  }
  dist_report("t_ncexa", 0, DistMode::N);
}

void t_upper_qt(double p, double nu, double* t) {
  if (!dist_detail::BeginQuantile("t_upper_qt", InQuantileDomain(p, nu), t)) return;
  if (1.0 - 2.0 * p < 1e-12) {
    *t = 0.0;
    dist_report("t_upper_qt", 0, DistMode::N);
    return;
  }
  double x, y;  // t^2/(nu + t^2) and its complement
  if (p > 0.25)
    beta_qt(1.0 - 2.0 * p, 0.5, nu / 2.0, &x, &y);
  else
    beta_qt(2.0 * p, nu / 2.0, 0.5, &y, &x);
  if (y == 0) {
    dist_report("t_upper_qt", 4, DistMode::F);
    return;
  }
  *t = std::sqrt(x * (nu / 2.0) / (y * 0.5));
  dist_report("t_upper_qt", 0, DistMode::N);
}

void t_lower_qt(double p, double nu, double* t) {
  if (!dist_detail::BeginQuantile("t_lower_qt", InQuantileDomain(p, nu), t)) return;
  t_upper_qt(p, nu, t);
  *t = -*t;
  dist_report("t_lower_qt", 0, DistMode::N);
}
