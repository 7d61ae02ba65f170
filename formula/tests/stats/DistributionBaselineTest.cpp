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

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formula/stats/Distributions.h"

namespace {

constexpr double kTolerance = 1e-12;

struct Recorded {
  std::string kind;
  std::vector<double> numbers;  // the arguments, then the results; the code is last
};

std::vector<Recorded> ReadRecorded() {
  std::ifstream in(LV_TEST_DATA_DIR "distribution_values.txt");
  std::vector<Recorded> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Recorded row;
    fields >> row.kind;
    for (std::string field; fields >> field;) row.numbers.push_back(std::stod(field));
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

// A kind of recorded call: its argument count and the call, which gives the results.
struct Kind {
  int arguments;
  std::vector<double> (*call)(const double* n);
};

const std::map<std::string, Kind>& Kinds() {
  static const std::map<std::string, Kind> kinds = {
      {"N", {1, [](const double* n) {
               double lower = 0, upper = 0;
               normal_df(n[0], &lower, &upper);
               return std::vector<double>{lower, upper};
             }}},
      {"Q", {1, [](const double* n) {
               double z = 0;
               inv_normal_df(n[0], &z);
               return std::vector<double>{z};
             }}},
      {"T", {2, [](const double* n) {
               double t = 0;
               t_upper_qt(n[0], n[1], &t);
               return std::vector<double>{t};
             }}},
      {"C", {2, [](const double* n) {
               double lower = 0, upper = 0;
               t_df(n[0], n[1], &lower, &upper);
               return std::vector<double>{lower, upper};
             }}},
      {"G", {2, [](const double* n) {
               double lower = 0, upper = 0, density = -1;
               gamma_df(n[0], n[1], &lower, &upper, &density);
               return std::vector<double>{lower, upper, density};
             }}},
      {"B", {3, [](const double* n) {
               double lower = 0, upper = 0, density = -1;
               beta_df(n[0], n[1], n[2], &lower, &upper, &density);
               return std::vector<double>{lower, upper, density};
             }}},
      {"P", {3, [](const double* n) {
               double x = 0;
               beta_lower_quant(n[0], n[1], n[2], &x);
               return std::vector<double>{x};
             }}},
      {"F", {3, [](const double* n) {
               double x = 0;
               F_upper_qt(n[0], n[1], n[2], &x);
               return std::vector<double>{x};
             }}},
  };
  return kinds;
}

}  // namespace

TEST(DistributionBaseline, ResultsMatchTheRecordedOnes) {
  const std::vector<Recorded> rows = ReadRecorded();
  ASSERT_GT(rows.size(), 15000u);
  std::map<std::string, int> counts;
  for (const Recorded& row : rows) {
    ASSERT_EQ(Kinds().count(row.kind), 1u) << row.kind;
    const Kind& kind = Kinds().at(row.kind);
    const std::vector<double> got = kind.call(row.numbers.data());
    const int code = dist_status.code;
    ASSERT_EQ(row.numbers.size(), kind.arguments + got.size() + 1);
    SCOPED_TRACE(::testing::Message() << row.kind << " " << row.numbers[0] << " " << row.numbers[1] << " "
                                      << row.numbers[2]);
    ASSERT_EQ(code, static_cast<int>(row.numbers.back()));
    if (code >= 2) continue;  // a failure's outputs carry no meaning
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], row.numbers[kind.arguments + i]));
    ++counts[row.kind];
  }
  // Every kind of call was checked on many arguments.
  for (const auto& [name, kind] : Kinds()) EXPECT_GT(counts[name], 900) << name;
}
