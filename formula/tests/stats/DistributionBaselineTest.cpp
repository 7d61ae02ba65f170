// The normal and t routines against results recorded from the library before their
// evaluation was made faster: the same seeded arguments (the tails, probabilities near 0,
// 1/2 and 1, tiny and huge degrees of freedom) must give the same status code and values
// within 1e-12 relative. The table is formula/tests/data/distribution_values.txt, one line
// per call:
//   N x lower upper code          normal_df
//   Q p z code                    inv_normal_df
//   T p nu t code                 t_upper_qt
//   C t nu lower upper code       t_df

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

// Runs one recorded call; the results in the order they were recorded.
std::vector<double> Call(const Recorded& row) {
  const std::vector<double>& n = row.numbers;
  double first = 0.0, second = 0.0;
  if (row.kind == "N") {
    normal_df(n[0], &first, &second);
    return {first, second};
  }
  if (row.kind == "Q") {
    inv_normal_df(n[0], &first);
    return {first};
  }
  if (row.kind == "T") {
    t_upper_qt(n[0], n[1], &first);
    return {first};
  }
  t_df(n[0], n[1], &first, &second);
  return {first, second};
}

}  // namespace

TEST(DistributionBaseline, NormalAndTResultsMatchTheRecordedOnes) {
  const std::vector<Recorded> rows = ReadRecorded();
  ASSERT_GT(rows.size(), 9000u);
  std::map<std::string, int> counts;
  for (const Recorded& row : rows) {
    const std::vector<double> got = Call(row);
    const int code = dist_status.code;
    const size_t argumentCount = row.numbers.size() - got.size() - 1;
    SCOPED_TRACE(::testing::Message() << row.kind << " " << row.numbers[0] << " "
                                      << (argumentCount > 1 ? row.numbers[1] : 0.0));
    ASSERT_EQ(code, static_cast<int>(row.numbers.back()));
    if (code >= 2) continue;  // a failure's outputs carry no meaning
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], row.numbers[argumentCount + i]));
    ++counts[row.kind];
  }
  // Every kind of call was checked on many arguments.
  for (const char* kind : {"N", "Q", "T", "C"}) EXPECT_GT(counts[kind], 1500) << kind;
}
