#pragma once
// The statistics distribution library: distribution functions (both tails, and where useful
// the density or point probability), quantiles and noncentral variants of the beta, gamma,
// normal, Poisson, t and F distributions.
//
// Calling convention: inputs by value, results through pointers, no return value. After a
// call the caller reads dist_status.code: 0 (no error) and 1 (a tail underflowed and was
// set to 0, or digits were lost) mean success; 2, 3 and 4 mean failure, and the outputs
// must not be used. Every public routine starts by resetting the status (dist_begin), so a
// routine calling another one finds the status reset by it; after a nested call
// dist_status.routine names the innermost routine that reported last.
//
// The library keeps one process-wide status record and is not re-entrant.

#include <cstdint>
#include <cstring>
#include <string>

// ---------------------------------------------------------------------------------------
// Limits and tolerances (one set for all routines)

// Tolerance of series terms, of the relative difference of continued-fraction convergents
// and of Newton steps.
inline constexpr double TAMIS_EPSILON = 1e-9;
// Largest admissible shape parameter, Poisson mean and Poisson count (the integer part of
// the square root of 2^53). Twice this bounds the degrees of freedom of t and F.
inline constexpr double TAMIS_MAXINT = 94906265.0;
inline constexpr double TAMIS_MAXDF = 2.0 * TAMIS_MAXINT;
// Arguments below it count as 0 (the smallest normal double times 1e20).
inline constexpr double DIST_TINY = 2.2250738585072014e-288;
// A logarithm below it is an underflow (the logarithm of DIST_TINY).
inline constexpr double PREC_MIN_E_EXP = -662.34472;
// The largest exponent whose exponential is representable.
inline constexpr double PREC_MAX_E_EXP = 709.78271;
// Admissible range of the tail probability given to the quantile routines.
inline constexpr double PMIN = 1e-12;
inline constexpr double PMAX = 0.5;
// Smallest shape parameter admitted by the beta quantile.
inline constexpr double AMIN = 0.001;
// Iteration limits of the beta and gamma series and step limit of the Poisson ratio sums.
inline constexpr int32_t BETA_MAXIT = 1000000;
inline constexpr int32_t GAMMA_MAXIT = 1000000;
inline constexpr int64_t POISSON_MAXIT = 94906265;

// ---------------------------------------------------------------------------------------
// Status record

struct DistStatusRecord {
  int32_t code;      // 0 to 4, see dist_message
  char routine[32];  // the routine that set the code
};
extern DistStatusRecord dist_status;

// How dist_report treats the current code: F (forced) sets code and routine
// unconditionally, N (raise) only when the new code is greater than the current one.
enum class DistMode { F, N };

namespace dist_detail {
// Sets code and routine. Inline, so that the length of a literal name is known where it is
// written: every evaluation of a distribution function writes the record two or three times.
inline void SetStatus(const char* routine, int32_t code) {
  dist_status.code = code;
  size_t length = std::char_traits<char>::length(routine);
  if (length >= sizeof(dist_status.routine)) length = sizeof(dist_status.routine) - 1;
  std::memcpy(dist_status.routine, routine, length);
  dist_status.routine[length] = '\0';
}
}  // namespace dist_detail

inline void dist_begin(const char* routine) { dist_detail::SetStatus(routine, 0); }
inline void dist_report(const char* routine, int32_t code, DistMode mode) {
  if (mode == DistMode::F || code > dist_status.code) dist_detail::SetStatus(routine, code);
}
// Writes "<text>: <message> (issued from: <routine>)" or, without a text,
// "<message> (issued from: <routine>)" as one line to the standard error stream.
void dist_print_status(const char* text = nullptr);
// The message text of a status code.
const char* dist_message(int32_t code);
// An internal consistency check: on failure writes "dist check failed: <condition>" to the
// debugger output (never asks the user, never ends the process). Returns the condition.
void dist_check_failed(const char* conditionText);
inline bool dist_check(bool condition, const char* conditionText) {
  if (!condition) dist_check_failed(conditionText);
  return condition;
}

// ---------------------------------------------------------------------------------------
// Elementary functions. Domain failures set errno (EDOM, ERANGE) and return a sentinel;
// they do not touch dist_status.

double exps(double x);     // e^x - 1
double logs(double x);     // ln(1 + x)
double Gamma(double x);    // the gamma function
double lnGamma(double x);  // its logarithm
double digamma(double x);
double trigamma(double x);
double tetragamma(double x);
double stirling_rem(double x);  // lnGamma(x + 1) - x ln x + x
double gammod(double a);        // (1 - Gamma(1 + a)) / a for 0 <= a <= 1
// Logarithm of the beta density x^(a-1)(1-x)^(b-1)/B(a,b), without cancellation.
void lnpbeta(double a, double b, double x, double* out);
// Logarithm of the gamma density x^(a-1)e^(-x)/Gamma(a).
void lnpgamma(double a, double x, double* out);
// Logarithm of the Poisson probability lambda^k e^(-lambda)/k!.
void lnppoiss(uint32_t k, double lambda, double* out);

// ---------------------------------------------------------------------------------------
// Gamma distribution (shape a, scale 1)

// lower = P(a, x), upper = Q(a, x), density = f(x). Domain a > 0, x >= 0, a <= TAMIS_MAXINT.
// Below DIST_TINY and above TAMIS_MAXDF the density is not written.
void gamma_df(double x, double a, double* lower, double* upper, double* density);
// Which tail gamma_newton and beta_newton match: L the lower, U the upper.
enum class DistTail { L, U };
// Refines x in place so that P(a, x) = p (kind L) or Q(a, x) = p (kind U).
void gamma_newton(double p, double a, double* x, DistTail kind);

// Internal routines of the gamma distribution.
double gamma_median(double a);
void gamma_df_lower(double x, double a, double* lower, double* upper, double density, double L);
void gamma_df_upper(double x, double a, double* lower, double* upper, double density, double L);
int gamma_Iax(double a, double x, double* S);  // P(a, x) = f(x)(x/a) S
int gamma_Jax(double a, double x, double* J);  // Q(a, x) = f(x) J
int gamma_Jc(double x, double a, double* J);   // gamma_Jax for 0 < a < 1
double gamma_ps(double x, double a);           // Gamma(a) Q(a, x), 0 < a < 1, 0 < x < 1

// ---------------------------------------------------------------------------------------
// Normal distribution

// lower = Phi(x), upper = 1 - Phi(x), the smaller tail computed directly. Any real x.
void normal_df(double x, double* lower, double* upper);
// z = Phi^-1(p) for 1e-12 <= p <= 0.999999999999.
void inv_normal_df(double p, double* z);
// z >= 0 with 1 - Phi(z) = p, and z <= 0 with Phi(z) = p; 1e-12 <= p <= 0.5.
void normal_upper_quant(double p, double* z);
void normal_lower_quant(double p, double* z);

// Internal routines of the normal distribution.
double normal_erfc(double z);
void norm_qt0(double p, double* z);  // start value (rational approximation)

// ---------------------------------------------------------------------------------------
// Beta distribution

// lower = I_x(a, b), upper = 1 - I_x(a, b), density = f(x) or -1 where not computed.
// Domain 0 <= x <= 1, 0 <= a, b <= TAMIS_MAXINT.
void beta_df(double x, double a, double b, double* lower, double* upper, double* density);
// The ratio series: I_x(a, b) = f(x) J and 1 - I_x(a, b) = f(x) (1 - x)/b J; 0 < x < 1.
// Return 0 on success, 4 on failure.
int beta_Iabx(double a, double b, double x, double* J);
int beta_Jabx(double a, double b, double x, double* J);

// Internal routines of the beta distribution.
double beta_median(double a, double b);
void beta_df_lower(double x, double a, double b, double* lower, double* upper, double density, double L);
void beta_df_upper(double x, double a, double b, double* lower, double* upper, double density, double L);
int beta_Jc(double a, double b, double x, double* J);  // beta_Jabx for 0 < a < 1
double beta_ps(double x, double a, double b);          // the power series for a small a
double beta_lnratio(double a, double b);               // ln(b^a Gamma(b)/Gamma(a + b))

// ---------------------------------------------------------------------------------------
// Beta quantiles

// x with P(X <= x) = p, and x with P(X > x) = p, for X ~ Beta(a, b).
// Domain 1e-12 <= p <= 0.5, 0.001 <= a, b < TAMIS_MAXINT.
void beta_lower_quant(double p, double a, double b, double* x);
void beta_upper_quant(double p, double a, double b, double* x);
// x with I_x(a, b) = p and y = 1 - x (no status of its own).
void beta_qt(double p, double a, double b, double* x, double* y);
// y with P(Y > y) = p for Y ~ Beta(a, b), for the shapes a <= 1 <= b and a <= b <= 1.
void beta_qt_upper(double p, double a, double b, double* y);
// Start values: option -1/+1 near 0 (for p and for 1 - p), -2/+2 the normal approximation
// (only `first` is written); 0 does nothing.
void beta_qt0(double p, double a, double b, int option, double* first, double* second);
// Refines x in place so that I_x(a, b) = p (kind L) or 1 - I_x(a, b) = p (kind U).
void beta_newton(double p, double a, double b, double* x, DistTail kind);

// ---------------------------------------------------------------------------------------
// Poisson distribution

// le = P(X <= k), gt = P(X > k), eq = P(X = k). Domain 0 <= lambda <= TAMIS_MAXINT,
// k <= 94906265.
void poisson_df(uint32_t k, double lambda, double* le, double* gt, double* eq);
// The smallest k with P(X <= k) > p, frac = (p - P(X <= k - 1))/P(X = k).
void poisson_lower_quant(double p, double lambda, uint32_t* k, double* frac);
// The smallest k with P(X > k) <= p, frac = (p - P(X > k))/P(X = k).
void poisson_upper_quant(double p, double lambda, uint32_t* k, double* frac);
// Ratio sums S = sum(m > k) P(m)/P(k) and S = sum(m <= k) P(m)/P(k); return 0 or 4.
int poisson_Ik(uint32_t k, double lambda, double* S);
int poisson_Jk(uint32_t k, double lambda, double* S);

// ---------------------------------------------------------------------------------------
// Noncentral beta distribution (Poisson mixtures with mean lambda)

// First kind (noncentrality on a) and second kind (on b): lower = P(X <= x), upper = P(X > x).
void beta_ncdf(double x, double a, double b, double lambda, double* lower, double* upper);
void beta_ncdf2(double x, double a, double b, double lambda, double* lower, double* upper);
// The mixture sums: the tail, -1 when the initial ratio series failed, -2 at the index limit.
double beta_ncdf_lower(double x, double a, double b, double lambda);
double beta_ncdf_upper(double x, double a, double b, double lambda);
double beta_ncdf2_lower(double x, double a, double b, double lambda);
double beta_ncdf2_upper(double x, double a, double b, double lambda);

// ---------------------------------------------------------------------------------------
// Noncentral t: exact series and asymptotic approximation (delta >= 0)

void t_ncdf_series(double t, double nu, double delta, double* lower, double* upper, double fallback);
double t_ncdf_approx(double t, double nu, double delta);
// The odd sums of the series, in the variable x = t^2/(nu + t^2) or y = 1 - x: the full sum,
// -1 when the initial ratio series failed, -2 at the index limit.
double t_odd_lower(double x, double h, double lambda, double r);
double t_odd_upper(double x, double h, double lambda, double r);
double t_odd_lower_y(double y, double h, double lambda, double r);
double t_odd_upper_y(double y, double h, double lambda, double r);

// ---------------------------------------------------------------------------------------
// t distribution

// lower = P(T <= t), upper = P(T > t). Domain 0 <= nu <= TAMIS_MAXDF.
void t_df(double t, double nu, double* lower, double* upper);
// The noncentral t with noncentrality delta. Domain 0 < nu <= TAMIS_MAXDF and
// delta^2/2 + nu/2 + 6.1738 |delta|/sqrt(2) <= TAMIS_MAXINT.
void t_ncdf(double t, double nu, double delta, double* lower, double* upper);
// By the approximation alone and by the exact series alone (no argument checks).
void t_ncapp(double t, double nu, double delta, double* lower, double* upper);
void t_ncexa(double t, double nu, double delta, double* lower, double* upper);
// t with P(T > t) = p, and t with P(T <= t) = p; 1e-12 <= p <= 0.5, 0.002 <= nu <= TAMIS_MAXDF.
void t_upper_qt(double p, double nu, double* t);
void t_lower_qt(double p, double nu, double* t);

// ---------------------------------------------------------------------------------------
// F distribution

// lower = P(F <= x), upper = P(F > x) with n1, n2 degrees of freedom and noncentrality ncp.
// Domain x >= 0, 0 <= n1, n2 <= TAMIS_MAXDF, ncp >= 0.
void F_ncdf(double x, double n1, double n2, double ncp, double* lower, double* upper);
// x with P(F > x) = p, and x with P(F <= x) = p; 1e-12 <= p <= 0.5, 0.002 <= n1, n2 <= TAMIS_MAXDF.
void F_upper_qt(double p, double n1, double n2, double* x);
void F_lower_qt(double p, double n1, double n2, double* x);
