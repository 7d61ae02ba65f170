// An asymptotic expansion of the lower tail of the noncentral t distribution for negative
// t (delta >= 0), used where the exact series loses its digits by cancellation.

#include <cmath>

#include "formula/stats/Distributions.h"

// Turns the tail into a normal integral in the variable sqrt(g), where g is an exponent taken at
// its minimum over q. Taylor coefficients in u are carried through q, s, g and sqrt(g), then
// inverted to give corrections of order 1/sqrt(nu) and 1/nu. PositiveDelta takes a result of 0 as
// final; otherwise it uses the value itself for large nu, or as the fallback of the series.
double t_ncdf_approx(double t, double nu, double delta) {
  constexpr double kSqrt2Pi = 2.5066282746310002;
  constexpr double kSqrt2 = 1.4142135623730951;
  const double sn = std::sqrt(nu);
  const double d = delta / sn;
  const double u = t / sn;
  const double u2 = u * u;
  const double w = 1.0 + u2;
  const double e = d * d + 4.0;
  const double R0 = std::sqrt(e * u2 + 4.0);
  const double R03 = R0 * R0 * R0;

  // The positive root of w q^2 - u d q - 1 = 0. For t = -1, nu = 1, delta = 0: w = 2, s = 0.5, g =
  // ln 2.
  const double sq = (std::sqrt(u2 * d * d + 4.0 * w) + u * d) / (2.0 * w);
  const double s = sq * sq;
  const double q = std::sqrt(s);
  // For t < 0 and delta >= 0, d - q * u is positive, so g > 0 and the divisions by rg and h1 are
  // defined.
  const double g = (d - q * u) * (d - q * u) + s - std::log(s) - 1.0;
  const double rg = std::sqrt(g);

  const double w2 = w * w, w3 = w2 * w, w4 = w3 * w;
  const double duR0 = d * u + R0;
  // A1, A2, A3 are q', q''/2 and q'''/6 in u, factorials included, so B, C, D and h1 to h3 are
  // plain series products.
  const double A1 = (e * u / R0 + d) / (2.0 * w) - u * duR0 / w2;
  const double A2 = e / (R03 * w) + (3.0 * u2 - 1.0) * duR0 / (2.0 * w3) - u * (d + e * u / R0) / w2;
  const double A3 = -2.0 * u * (u2 - 1.0) * duR0 / w4 + (3.0 * u2 - 1.0) * (e * u / R0 + d) / (2.0 * w3) -
                    2.0 * e * u / (R03 * w2) - e * e * u / (R03 * R0 * R0 * w);

  const double B = 2.0 * q * A1;
  const double C = A1 * A1 + 2.0 * q * A2;
  const double D = 2.0 * (q * A3 + A1 * A2);

  const double dq = d - u * q;
  const double uAq = u * A1 + q;
  const double h1 = -2.0 * dq * uAq + B - B / s;
  const double h2 = uAq * uAq - 2.0 * dq * (u * A2 + A1) + C - C / s + B * B / (2.0 * s * s);
  const double h3 =
      2.0 * (uAq * (A1 + u * A2) - dq * (A2 + u * A3)) + D - B * B * B / (3.0 * s * s * s) - D / s + B * C / (s * s);

  const double g2 = g * g, g3 = g2 * g;
  const double e1 = h1 / (2.0 * rg);
  const double e2 = rg * (h2 / (2.0 * g) - h1 * h1 / (8.0 * g2));
  const double e3 = rg * (h1 * h1 * h1 / (16.0 * g3) + h3 / (2.0 * g) - h1 * h2 / (4.0 * g2));

  // Series reversion: u in powers of the change in sqrt(g).
  const double m1 = 1.0 / e1;
  const double m2 = -e2 / (e1 * e1 * e1);
  const double m3 = (2.0 * e2 * e2 - e1 * e3) / std::pow(e1, 5);

  // Equals w * s + 1 by the equation for q, hence above 1 even for negative u.
  const double K = q * d * u + 2.0;
  const double N = uAq * d * m1;
  const double M = d * (uAq * m2 + (A1 + u * A2) * m1 * m1);
  const double V = m1 * B / (2.0 * s) - N / (2.0 * K);
  const double P = (4.0 * s * B * m2 + 4.0 * s * C * m1 * m1 - B * B * m1 * m1) / (8.0 * s * s) -
                   m1 * B * N / (4.0 * s * K) + (3.0 * N * N - 4.0 * K * M) / (8.0 * K * K);
  const double c1 = 2.0 * m2 / m1 + V;
  const double c2 = 2.0 * V * m2 / m1 + P + 3.0 * m3 / m1;

  const double W = sn * rg;
  double Phi, Q;
  normal_df(W, &Phi, &Q);
  const double phi = std::exp(-W * W / 2.0) / kSqrt2Pi;

  const double G = (kSqrt2 * nu / 2.0) / std::exp(stirling_rem(nu / 2.0));
  const double F0 = std::sqrt(2.0 * s / (q * d * u + 2.0)) * G * 2.0 * W;
  const double H = kSqrt2Pi * F0 / (nu * h1);
  const double Y = q * d * u;
  const double c3 = -(9.0 * Y + 8.0) / (12.0 * std::pow(Y + 2.0, 3));
  // The brackets integrate 1, z - W and (z - W)^2 against the normal density from W up.
  const double V0 = (Q + c1 / sn * (phi - W * Q) + (Q * (W * W + 1.0) - phi * W) * c2 / nu) * (1.0 + c3 / nu) * H;
  // h1 is negative for t < 0, which makes V0 negative; a NaN also fails the comparison and gives
  // 0.
  return -V0 > 0 ? -V0 : 0.0;
}
