/*
 * Compares the text that CoreString returns for each listed id with the expected wording, then
 * checks the span of the role ids, on which the loop of IsSharedRole depends.
 */
#include <gtest/gtest.h>

#include "core/CoreStrings.h"
#include "testkit/TestKit.h"

// Each named id reads the text it stands for from the compiled table, so that the names
// and the table cannot drift apart.
TEST(CoreStringsTest, NamedIdsReadTheirTexts) {
  // Only the ids listed here are checked, so a new named id needs its own row. The texts are
  // compared unformatted: each %s stands as it is, and the double space in "%s is an invalid
  // format.  %s" counts.
  const struct {
    unsigned int id;
    const char16_t* text;
  } cases[] = {
      {IDS_TEAM_MEMBERS, u"Team Members"},
      {IDS_TASKS, u"Tasks"},
      {IDS_Y_METRICS, u"Y Metrics"},
      {IDS_PROCESS_MAP_DATA, u"Process Map Data"},
      {IDS_PROJECT_TODAY, u"Project Today"},
      {IDS_DATA_STORE, u"Data Store"},
      {IDS_CHART_OTHERS, u"Others"},
      {IDS_CHART_CUM_PERCENT, u"Cum %"},
      {IDS_INVALID_FORMAT, u"%s is an invalid format.  %s"},
      {IDS_INVALID_DATE_FORMAT, u"%s is an invalid date format, use format: %s."},
      {IDS_USE_DATE_FORMAT, u"Use format: %s."},
      {IDS_FORMULA_COUNT_MISMATCH, u"The number of calculated values does not match the number of formula outputs"},
      {IDS_FORMULA_CIRCULAR, u"Circular dependencies"},
      {IDS_FORMULA_TYPE_MISMATCH, u"Data type mismatch"},
      {IDS_START_AFTER_DUE, u"The start date cannot occur after the due date."},
      {IDS_DUE_BEFORE_START, u"The due date cannot occur before the start date."},
      {IDS_ACTUAL_START_AFTER_COMPLETION, u"The actual start date cannot occur after the completion date."},
      {IDS_COMPLETION_BEFORE_ACTUAL_START, u"The completion date cannot occur before the actual start date."},
      {IDS_ROLE_FIRST, u"Project Leader"},
      {IDS_ROLE_PROCESS_OWNER, u"Process Owner"},
      {IDS_ROLE_FINANCIAL_ANALYST, u"Financial Analyst"},
      {IDS_ROLE_CHAMPION, u"Champion"},
      {IDS_ROLE_MASTER_BLACK_BELT, u"Master Black Belt"},
      {IDS_ROLE_GENERAL_MANAGER, u"General Manager"},
      {IDS_ROLE_LAST, u"Factory/Facility Manager"},
      {IDS_OPTIONAL_SECTION, u"Optional Section"},
      {IDS_ENTER_INTEGER, u"Enter an integer value."},
      {IDS_VALUE_AT_MOST, u"Enter a value less than or equal to %s."},
      {IDS_GO_TO, u"Go to:"},
      {IDS_CONSENSUS_CANDIDATE, u"Candidate"},
      {IDS_CONSENSUS_VOTE_DISTRIBUTION, u"Vote Distribution [%s/%s]"},
      {IDS_CONSENSUS_WEIGHTED, u"Weighted"},
      {IDS_PROJECT_DATA, u"Project Data"},
      {IDS_FINANCIAL_DATA, u"Financial Data"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run shows all the wrong rows, each with
  // its id number.
  for (const auto& c : cases) EXPECT_EQ(CoreString(c.id), c.text) << c.id;
  // Seven consecutive ids lie 6 apart from first to last. An id added between them would make the
  // difference 7 and fail here, before IsSharedRole silently accepts one more text as a shared
  // role.
  EXPECT_EQ(IDS_ROLE_LAST - IDS_ROLE_FIRST, 6u) << "seven shared roles";
}
