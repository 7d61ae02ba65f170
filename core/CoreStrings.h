#pragma once
// The texts of core's string table (core/core.strings), registered under the module name
// "core.dll". A text the table lacks reads as empty. The ids that the code names are
// declared here, and only here, beside the table.

#include <string>

#include "groundwork/ResourceUtil.h"

inline constexpr const char* kCoreModule = "core.dll";

enum CoreStringId : unsigned int {
  // The names of the tools that links show.
  IDS_TEAM_MEMBERS = 1001,
  IDS_TASKS = 1002,
  IDS_Y_METRICS = 1003,
  IDS_PROCESS_MAP_DATA = 1004,
  IDS_PROJECT_TODAY = 1005,
  IDS_DATA_STORE = 1009,
  // A stored form value that its field's data type rejects: the value, then the hint.
  IDS_INVALID_FORMAT = 1007,
  // The hint of a rejected date: today's date in the user's short date format.
  IDS_USE_DATE_FORMAT = 1008,
  // Formula-field failures (the formula library's messages are 2001 to 2057, mapped from
  // their failure codes by FormulaErrorMessage.cpp).
  IDS_FORMULA_COUNT_MISMATCH = 2014,
  IDS_FORMULA_CIRCULAR = 2034,
  IDS_FORMULA_TYPE_MISMATCH = 2036,
  // Date checks of projects and tasks.
  IDS_START_AFTER_DUE = 4001,
  IDS_DUE_BEFORE_START = 4002,
  IDS_ACTUAL_START_AFTER_COMPLETION = 4004,
  IDS_COMPLETION_BEFORE_ACTUAL_START = 4005,
  // The shared roles of the team, first to last.
  IDS_ROLE_PROJECT_LEADER = 5001,
  IDS_ROLE_PROCESS_OWNER = 5002,
  IDS_ROLE_FINANCIAL_ANALYST = 5003,
  IDS_ROLE_CHAMPION = 5004,
  IDS_ROLE_MASTER_BLACK_BELT = 5005,
  IDS_ROLE_GENERAL_MANAGER = 5006,
  IDS_ROLE_FACTORY_FACILITY_MANAGER = 5007,
  IDS_ROLE_FIRST = IDS_ROLE_PROJECT_LEADER,
  IDS_ROLE_LAST = IDS_ROLE_FACTORY_FACILITY_MANAGER,

  // Form controls: the optional section's name, the validation messages, the link title.
  IDS_OPTIONAL_SECTION = 2220,
  IDS_ENTER_INTEGER = 2221,
  IDS_ENTER_NUMBER = 2222,
  IDS_INTEGER_BETWEEN = 2223,
  IDS_VALUE_BETWEEN = 2224,
  IDS_INTEGER_AT_LEAST = 2225,
  IDS_VALUE_AT_LEAST = 2226,
  IDS_INTEGER_AT_MOST = 2227,
  IDS_VALUE_AT_MOST = 2228,
  IDS_GO_TO = 2230,

  // The names of the project-wide entries of a task's tool list.
  IDS_PROJECT_DATA = 1010,
  IDS_FINANCIAL_DATA = 1011,

  // A pasted metric date that the locale cannot read: the text, then today's date in the
  // user's short date format.
  IDS_INVALID_DATE_FORMAT = 1006,
  // Formula validation, one message per failure code of the validator (1 to 9).
  IDS_VALIDATE_SYNTAX = 2058,
  IDS_VALIDATE_SELF_REFERENCE = 2059,
  IDS_VALIDATE_FUNCTION_NAME = 2060,
  IDS_VALIDATE_ARGUMENT_COUNT = 2061,
  IDS_VALIDATE_ARGUMENT_TYPE = 2062,
  IDS_VALIDATE_TEXT_OPERATOR = 2063,
  IDS_VALIDATE_MIXED_OPERATOR = 2064,
  IDS_VALIDATE_VARIABLE = 2065,
  IDS_VALIDATE_RESULT_TYPE = 2066,

  // Consensus ballots: the titles and axis labels of the result graphs, and the column
  // headers that size the columns of the ballot and results pages.
  IDS_CONSENSUS_SUMMARY_RESULTS = 3001,
  IDS_CONSENSUS_OVERALL_RESULTS = 3002,
  IDS_CONSENSUS_AVERAGE = 3003,
  IDS_CONSENSUS_CANDIDATE = 3004,
  IDS_CONSENSUS_CRITERIA = 3005,
  IDS_CONSENSUS_PERCENT = 3006,
  IDS_CONSENSUS_NUMBER_OF_VOTES = 3007,
  IDS_CONSENSUS_WEIGHTED_AVERAGE = 3008,
  IDS_CONSENSUS_CRITERIA_WEIGHTINGS = 3009,
  IDS_CONSENSUS_WEIGHT_VALUE = 3010,
  // The criterion's caption.
  IDS_CONSENSUS_WEIGHT_DISTRIBUTION = 3011,
  // The candidate's caption, then the criterion's.
  IDS_CONSENSUS_VOTE_DISTRIBUTION = 3012,
  IDS_CONSENSUS_VOTING_SCALE = 3013,
  IDS_CONSENSUS_CLICK_A_CELL = 3014,
  IDS_CONSENSUS_CRITERION = 3015,
  IDS_CONSENSUS_WEIGHTED = 3016,

  // The default legend titles of charts: by variable, by series.
  IDS_CHART_VARIABLE = 2214,
  IDS_CHART_SERIES = 2229,
  IDS_CHART_OTHERS = 2215,
  IDS_CHART_DATA_VALUES = 2216,
  IDS_CHART_PERCENT = 2217,
  IDS_CHART_CUM_PERCENT = 2218,
};

inline std::u16string CoreString(unsigned int id) { return groundwork::GetResourceString(id, kCoreModule); }

// A text of the table with its first "%s", and then the next one after it, replaced by the
// values in that order. The values are data and the text is never used as a format, so a
// translation with fewer or more "%s" only loses or keeps placeholders.
inline std::u16string CoreStringWith(unsigned int id, const std::u16string& first, const std::u16string& second) {
  std::u16string text = CoreString(id);
  std::size_t at = text.find(u"%s");
  if (at == std::u16string::npos) return text;
  text.replace(at, 2, first);
  at = text.find(u"%s", at + first.size());
  if (at != std::u16string::npos) text.replace(at, 2, second);
  return text;
}
