/*
 * Exercises a project's metrics record by key, by typed getter and through contents XML, with most
 * attention on the DPMO reduction. That value is a stored formula result: writing it is silent,
 * whereas writing the DPMO baseline or final value also announces the reduction to observers. The
 * fixture tests write the result by hand, and the last test lets the formula executor compute it.
 * There the executor must be given the project's store before the values change, and be released
 * from it before the project goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectMetrics.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/ProjectRecordTesting.h"
#include "groundwork/EncodingUtil.h"

namespace {

using Strings = std::vector<std::string>;

// The catalog item gives "percentdpmoreduce" its formula.
using ProjectMetricsTest = CProjectRecordTest<CProjectMetrics>;

// A key with the typed getter it reaches: the DPMO values are integers, the rest doubles.
struct ValueCase {
  // In each row exactly one of the two getters is set and the other is null; the loop picks
  // whichever is there.
  const char16_t* key;
  int (CProjectMetrics::*getInt)() const;
  double (CProjectMetrics::*getNumber)() const;
};

TEST_F(ProjectMetricsTest, EveryValueByKeyReachesItsGetterNotifiesAndMarksDirty) {
  using M = CProjectMetrics;
  const ValueCase cases[] = {
      {u"dpmo-baseline", &M::GetDPMOBaseline, nullptr},
      {u"dpmo-final", &M::GetDPMOFinal, nullptr},
      {u"dpmo-goal", &M::GetDPMOGoal, nullptr},
      {u"dpmo-stretchgoal", &M::GetDPMOStretchGoal, nullptr},
      {u"zbench-baseline", nullptr, &M::GetZbenchBaseline},
      {u"zbench-final", nullptr, &M::GetZbenchFinal},
      {u"zbench-goal", nullptr, &M::GetZbenchGoal},
      {u"zbench-stretchgoal", nullptr, &M::GetZbenchStretchGoal},
      {u"cpk-baseline", nullptr, &M::GetCpkBaseline},
      {u"cpk-final", nullptr, &M::GetCpkFinal},
      {u"cpk-goal", nullptr, &M::GetCpkGoal},
      {u"cpk-stretchgoal", nullptr, &M::GetCpkStretchGoal},
      {u"ppk-baseline", nullptr, &M::GetPpkBaseline},
      {u"ppk-final", nullptr, &M::GetPpkFinal},
      {u"ppk-goal", nullptr, &M::GetPpkGoal},
      {u"ppk-stretchgoal", nullptr, &M::GetPpkStretchGoal},
      {u"cp-baseline", nullptr, &M::GetCpBaseline},
      {u"cp-final", nullptr, &M::GetCpFinal},
      {u"cp-goal", nullptr, &M::GetCpGoal},
      {u"cp-stretchgoal", nullptr, &M::GetCpStretchGoal},
      {u"yrt-baseline", nullptr, &M::GetYRTBaseline},
      {u"yrt-final", nullptr, &M::GetYRTFinal},
      {u"yrt-goal", nullptr, &M::GetYRTGoal},
      {u"yrt-stretchgoal", nullptr, &M::GetYRTStretchGoal},
      {u"baselinedate", nullptr, &M::GetBaselineDate},
      {u"finaldate", nullptr, &M::GetFinalDate},
      {u"goaldate", nullptr, &M::GetGoalDate},
      {u"stretchgoaldate", nullptr, &M::GetStretchGoalDate},
  };
  for (const ValueCase& c : cases) {
    const std::string key = groundwork::ToUtf8(c.key);
    SCOPED_TRACE(key);
    // The reduction depends on the DPMO baseline and final values only.
    Strings expected{"own 0 -", "item 0 " + key};
    // The extra notice comes after the one for the written key, and the comparison is
    // order-sensitive.
    if (key == "dpmo-baseline" || key == "dpmo-final") expected.push_back("item 0 percentdpmoreduce");
    ExpectChangeOnlyOnce(c.key, u"39448", expected);
    // The integer result widens to double, so one comparison serves both kinds of getter. 39448 is
    // whole and fits an int, which makes it usable in every row.
    const double typed = c.getInt ? (record.*c.getInt)() : (record.*c.getNumber)();
    EXPECT_EQ(typed, 39448.0);
    // Dates come back by key as the raw day number too, not as a formatted date.
    EXPECT_EQ(record.GetProperty(c.key), u"39448");
  }
}

TEST_F(ProjectMetricsTest, ANewRecordReadsZerosAndEmptyDates) {
  EXPECT_EQ(record.GetProperty(u"zbench-baseline"), u"0");
  EXPECT_EQ(record.GetProperty(u"dpmo-baseline"), u"0");
  // A date of 0 means no date and reads as empty, unlike the other numbers, where 0 reads as "0".
  EXPECT_EQ(record.GetProperty(u"baselinedate"), u"");
  // Until a result has been stored the text is empty, yet the typed getter still returns 0.
  EXPECT_EQ(record.GetProperty(u"percentdpmoreduce"), u"");
  EXPECT_EQ(record.GetPercentDPMOReduction(), 0.0);
}

TEST_F(ProjectMetricsTest, WrittenTextsBecomeNumbersInTheRawFormOrZero) {
  struct Case {
    const char16_t* key;
    const char16_t* value;
    const char16_t* readBack;
  };
  const Case cases[] = {
      {u"dpmo-goal", u"12.7", u"12"},
      {u"dpmo-goal", u"1,000", u"0"},
      {u"dpmo-goal", u"abc", u"0"},
      {u"cpk-final", u"1.33", u"1.33"},
      {u"cpk-final", u"1,5", u"0"},
      {u"goaldate", u"39448.5", u"39448.5"},
      // A calendar date is no number: the date becomes 0 and reads as empty.
      {u"goaldate", u"1 January 2008", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.key) + " <- " + groundwork::ToUtf8(c.value));
    // Starting from 7 shows that the second write took effect: an ignored "1 January 2008" would
    // leave "7" behind instead of an empty text.
    record.SetProperty(c.key, u"7");
    record.SetProperty(c.key, c.value);
    EXPECT_EQ(record.GetProperty(c.key), c.readBack);
  }
  record.SetProperty(u"goaldate", u"39448.5");
  // The half day survives: dates are doubles and are not cut to whole days.
  EXPECT_EQ(record.GetGoalDate(), 39448.5);
}

TEST_F(ProjectMetricsTest, TheReductionTextIsKeptQuietlyAsItComes) {
  // A result is derived data, so storing it must not mark the record or the runtime manager dirty;
  // only changes to the inputs do that.
  record.SetProperty(u"percentdpmoreduce", u"0.25");
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(record.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(record.GetProperty(u"percentdpmoreduce"), u"0.25");
  EXPECT_EQ(record.GetPercentDPMOReduction(), 0.25);

  // A failed evaluation is stored as its error block: the value reads empty, the message
  // stays reachable, and the fraction is 0.
  record.SetProperty(u"percentdpmoreduce", u"Division by zero", CDataItem::paoFormulaMessage);
  EXPECT_EQ(record.GetProperty(u"percentdpmoreduce"), u"");
  // The same flag that stored the message is needed to read it back; without it the key yields the
  // empty value.
  EXPECT_EQ(record.GetProperty(u"percentdpmoreduce", CDataItem::paoFormulaMessage), u"Division by zero");
  EXPECT_EQ(record.GetPercentDPMOReduction(), 0.0);
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(ProjectMetricsTest, IdentityAndUnknownKeys) {
  const std::u16string id = record.GetProperty(u"dataid");
  EXPECT_EQ(id, groundwork::GUIDToString(record.GetPersistID(), false));
  // The near misses differ from real keys by capitals, a missing hyphen or a longer ending, and
  // none of them may reach a field.
  for (const char16_t* key : {u"dataid", u"DPMO-Baseline", u"DPMOBaseline", u"", u"percentdpmoreduction"}) {
    record.SetProperty(key, u"5");
  }
  record.SetProperty(nullptr, u"5");
  EXPECT_EQ(record.GetProperty(u"DPMO-Baseline"), u"");
  // Reading with a null key yields an empty text.
  EXPECT_EQ(record.GetProperty(nullptr), u"");
  EXPECT_EQ(record.GetProperty(u"dataid"), id);
  EXPECT_EQ(record.GetDPMOBaseline(), 0);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(record.IsDirty());
}

TEST_F(ProjectMetricsTest, RoundTripKeepsEveryFieldAndTheReductionText) {
  record.SetDPMOBaseline(4000);
  record.SetDPMOFinal(3000);
  record.SetCpkGoal(1.67);
  record.SetYRTStretchGoal(0.995);
  record.SetBaselineDate(39448.5);
  // Set by hand to what the two DPMO values imply: (4000 - 3000) / 4000 = 0.25.
  record.SetProperty(u"percentdpmoreduce", u"0.25");
  const std::string xml = SaveToContentsXml(record);

  const auto fields = SavedFields(xml);
  // Six measures with four stages each make 24 fields, then come four dates and the reduction: 24
  // + 4 + 1 = 29.
  ASSERT_EQ(fields.size(), 29u);
  EXPECT_EQ(fields[0], (std::pair<std::string, std::string>{"DPMOBaseline", "4000"}));
  EXPECT_EQ(fields[11].first, "CpkStretchGoal");
  // The stages run baseline, final, goal, stretch goal within each measure. Cpk is the third
  // measure and starts at 2 * 4 = 8, so its goal is at index 10 and its stretch goal at 11.
  EXPECT_EQ(fields[10], (std::pair<std::string, std::string>{"CpkGoal", "1.67"}));
  EXPECT_EQ(fields[24].first, "BaselineDate");
  EXPECT_EQ(fields[27].first, "StretchGoalDate");
  EXPECT_EQ(fields[28], (std::pair<std::string, std::string>{"PercentDPMOReduction", "0.25"}));

  std::unique_ptr<CProjectMetrics> loaded(dynamic_cast<CProjectMetrics*>(CProjectMetrics::CreateObject()));
  ASSERT_TRUE(loaded);
  CRecordLog<CProjectMetrics> loadLog(*loaded);
  ASSERT_TRUE(LoadFromContentsXml(*loaded, xml));
  EXPECT_TRUE(loadLog.entries.empty());
  EXPECT_EQ(loaded->GetDPMOBaseline(), 4000);
  EXPECT_EQ(loaded->GetDPMOFinal(), 3000);
  // Exact equality demands that the saved text parses back to the very same double, even for 1.67,
  // which has no exact binary form.
  EXPECT_EQ(loaded->GetCpkGoal(), 1.67);
  EXPECT_EQ(loaded->GetYRTStretchGoal(), 0.995);
  EXPECT_EQ(loaded->GetBaselineDate(), 39448.5);
  EXPECT_EQ(loaded->GetProperty(u"percentdpmoreduce"), u"0.25");
  EXPECT_EQ(loaded->GetProperty(u"dataid"), record.GetProperty(u"dataid"));
}

// The reduction is the formula field's result: a project's store handed to the formula
// executor keeps it up to date as the DPMO values change.
TEST(ProjectMetricsFormulaTest, TheReductionFollowsTheDpmoValues) {
  CProjectDocument project;
  CProjectMetrics* metrics = project.GetProjectMetrics();
  ASSERT_NE(metrics, nullptr);
  CCustomFormulaFieldExecutor& executor = CCustomFormulaFieldExecutor::Instance();
  // The executor is a single shared instance and has to know the store before the setters below
  // run, as their changes are what lead to a new result.
  executor.SetDataStore(project.GetDataStore());

  metrics->SetDPMOBaseline(4000);
  metrics->SetDPMOFinal(3000);
  EXPECT_EQ(metrics->GetProperty(u"percentdpmoreduce"), u"0.25");
  EXPECT_EQ(metrics->GetPercentDPMOReduction(), 0.25);
  // A write by key triggers the formula just as the typed setter does: (4000 - 1000) / 4000 =
  // 0.75.
  metrics->SetProperty(u"dpmo-final", u"1000");
  EXPECT_EQ(metrics->GetPercentDPMOReduction(), 0.75);

  // No baseline: the evaluation fails, its message is kept and the fraction reads 0.
  metrics->SetDPMOBaseline(0);
  EXPECT_EQ(metrics->GetProperty(u"percentdpmoreduce"), u"");
  EXPECT_NE(metrics->GetProperty(u"percentdpmoreduce", CDataItem::paoFormulaMessage), u"");
  EXPECT_EQ(metrics->GetPercentDPMOReduction(), 0.0);

  // The shared executor outlives this test's project, so it must let go of the store first. The
  // checks after the store was handed over are EXPECTs, which do not return early, so a failed one
  // still gets here.
  executor.SetDataStore(nullptr);
}

}  // namespace
