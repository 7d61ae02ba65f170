// The distribution routines against results recorded from the library before their
// evaluation was made faster: the same seeded arguments (the tails, probabilities near 0,
// 1/2 and 1, tiny and huge shapes and degrees of freedom) must give the same status code
// and values within 1e-12 relative. The table is formula/tests/data/distribution_values.txt,
// one line per call, the arguments, the results and the code:
//   N x | lower upper                   normal_df
//   Q p | z                             inv_normal_df
//   T p nu | t                          t_upper_qt
//   C t nu | lower upper                t_df
//   G x a | lower upper density         gamma_df
//   B x a b | lower upper density       beta_df
//   P p a b | x                         beta_lower_quant
//   F p n1 n2 | x                       F_upper_qt
// The table was written once, by the library before the change, with this system's C
// library; a changed library must match it, never rewrite it.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formula/stats/Distributions.h"
#include "testkit/TestFiles.h"

namespace {

constexpr double kTolerance = 1e-12;

struct Recorded {
  std::string kind;
  std::vector<double> numbers;  // the arguments, then the results; the code is last
};

std::vector<Recorded> ReadRecorded() {
  std::ifstream in(lvtest::DataFile("distribution_values.txt"));
  std::vector<Recorded> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Recorded row;
    fields >> row.kind;
    for (std::string field; fields >> field;) {
      double value = NAN;
      std::from_chars(field.data(), field.data() + field.size(), value);  // whatever the locale
      row.numbers.push_back(value);
    }
    rows.push_back(row);
  }
  return rows;
}

::testing::AssertionResult Same(double got, double recorded) {
  if (got == recorded || std::fabs(got - recorded) <= kTolerance * std::fabs(recorded))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", recorded " << recorded << ", relative change "
                                       << std::fabs(got - recorded) / std::fabs(recorded);
}

using Results = std::vector<double>;

Results NormalTails(const double* n) {
  double lower = 0, upper = 0;
  normal_df(n[0], &lower, &upper);
  return {lower, upper};
}
Results NormalQuantile(const double* n) {
  double z = 0;
  inv_normal_df(n[0], &z);
  return {z};
}
Results TQuantile(const double* n) {
  double t = 0;
  t_upper_qt(n[0], n[1], &t);
  return {t};
}
Results TTails(const double* n) {
  double lower = 0, upper = 0;
  t_df(n[0], n[1], &lower, &upper);
  return {lower, upper};
}
Results GammaTails(const double* n) {
  double lower = 0, upper = 0, density = -1;
  gamma_df(n[0], n[1], &lower, &upper, &density);
  return {lower, upper, density};
}
Results BetaTails(const double* n) {
  double lower = 0, upper = 0, density = -1;
  beta_df(n[0], n[1], n[2], &lower, &upper, &density);
  return {lower, upper, density};
}
Results BetaQuantile(const double* n) {
  double x = 0;
  beta_lower_quant(n[0], n[1], n[2], &x);
  return {x};
}
Results FQuantile(const double* n) {
  double x = 0;
  F_upper_qt(n[0], n[1], n[2], &x);
  return {x};
}

// A kind of recorded call: its letter, its argument count and the call.
struct Kind {
  const char* letter;
  size_t arguments;
  Results (*call)(const double* n);
};

constexpr Kind kKinds[] = {{"N", 1, NormalTails},  {"Q", 1, NormalQuantile}, {"T", 2, TQuantile},
                           {"C", 2, TTails},       {"G", 2, GammaTails},     {"B", 3, BetaTails},
                           {"P", 3, BetaQuantile}, {"F", 3, FQuantile}};

const Kind* KindOf(const std::string& letter) {
  for (const Kind& kind : kKinds) {
    if (letter == kind.letter) return &kind;
  }
  return nullptr;
}

}  // namespace

TEST(DistributionBaseline, ResultsMatchTheRecordedOnes) {
  const std::vector<Recorded> rows = ReadRecorded();
  ASSERT_GT(rows.size(), 15000u);
  std::map<std::string, int> counts;
  for (const Recorded& row : rows) {
    const Kind* kind = KindOf(row.kind);
    ASSERT_NE(kind, nullptr) << row.kind;
    const Results got = kind->call(row.numbers.data());
    const int code = dist_status.code;
    ASSERT_EQ(row.numbers.size(), kind->arguments + got.size() + 1);
    SCOPED_TRACE(::testing::Message() << row.kind << " " << row.numbers[0] << " " << row.numbers[1] << " "
                                      << row.numbers[2]);
    ASSERT_EQ(code, static_cast<int>(row.numbers.back()));
    if (code >= 2) continue;  // a failure's outputs carry no meaning
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], row.numbers[kind->arguments + i]));
    ++counts[row.kind];
  }
  // Every kind of call was checked on many arguments.
  for (const Kind& kind : kKinds) EXPECT_GT(counts[kind.letter], 900) << kind.letter;
}
