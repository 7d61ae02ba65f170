/*
 * Defines the property tables of the three single records and the small classes that hand them
 * over. Each constructor passes its constant table to the inherited CreateProperties, and the
 * metrics constructor then sets one formula as well. The GetItemFlag overrides share one helper,
 * so they differ only in the type name and the two display names they pass. A project makes one
 * item of each class in InitCatalogItems, before it creates the records themselves, and adds them
 * to the catalog of its data store. The tables are read-only and hold no project's values.
 */
#include "core/project/CatalogProjectRecords.h"

#include "core/catalog/BuiltInCatalogRows.h"

namespace {

using namespace builtin_rows;

// clang-format off
constexpr CCatalogPropertyRow kSummaryRows[] = {
    {u"projecty", u"Project Y", u"Project Y", S, kSingle, u"", u"", u"", u"", u""},
    {u"organization", u"Organization", u"Organization", S, kSingle, u"", u"", u"", u"", u""},
    {u"location", u"Location", u"Location", S, kSingle, u"", u"", u"", u"", u""},
    {u"productservice", u"Product / Service", u"Product / Service", S, kSingle, u"", u"", u"", u"", u""},
    {u"financialanalyst", u"Financial Analyst", u"Financial Analyst", S, kSingle, u"", u"", u"", u"", u""},
    {u"processowner", u"Process Owner", u"Process Owner", S, kSingle, u"", u"", u"", u"", u""},
    {u"projectnumber", u"Project Number", u"Project Number", S, kSingle, u"", u"", u"", u"", u""},
    {u"projectleader", u"Project Leader", u"Project Leader", S, kSingle, u"", u"", u"", u"", u""},
    {u"champion", u"Champion", u"Champion", S, kSingle, u"", u"", u"", u"", u""},
    {u"metrics", u"Metrics", u"Metrics", S, kMemo, u"", u"", u"", u"", u""},
    {u"criticalto", u"Critical To", u"Critical To", S, kMemo, u"", u"", u"", u"", u""},
    {u"scope", u"Scope", u"Scope", S, kMemo, u"", u"", u"", u"", u""},
    {u"defectdefinition", u"Defect Definition", u"Defect Definition", S, kMemo, u"", u"", u"", u"", u""},
    {u"factoryfacility", u"Factory/Facility", u"Factory/Facility", S, kSingle, u"", u"", u"", u"", u""},
    {u"division", u"Division", u"Division", S, kSingle, u"", u"", u"", u"", u""},
    {u"factoryfacilitymanager", u"Factory/Facility Manager", u"Factory/Facility Manager", S, kSingle, u"", u"", u"", u"", u""},
    {u"generalmanager", u"General Manager", u"General Manager", S, kSingle, u"", u"", u"", u"", u""},
    {u"masterblackbelt", u"Master Black Belt", u"Master Black Belt", S, kSingle, u"", u"", u"", u"", u""},
    {u"externalapplicationvendor", u"External Application Vendor", u"External Application Vendor", S, kSingle, u"", u"", u"", u"", u""},
    {u"externalapplicationversion", u"External Application Version", u"External Application Version", S, kSingle, u"", u"", u"", u"", u""},
    {u"externalapplicationrefid", u"External Application Reference ID", u"External Application Reference ID", S, kSingle, u"", u"", u"", u"", u""},
};

// Hard savings, soft savings, implementation costs and cash flow each take two rows, with keys
// ending in "-estimate" and "-final"; a new figure that follows the pattern needs both. Only
// "trackingperiod" fills any of the last five columns, the eight amounts leave them empty.
constexpr CCatalogPropertyRow kFinancialRows[] = {
    {u"trackingperiod", u"Tracking Period", u"Tracking Period", I, kSingle, u"0", u"999", u"", u"", u"12"},
    {u"hardsavings-estimate", u"Hard Savings [Est]", u"Hard Savings [Estimate]", F, kSingle, u"", u"", u"", u"", u""},
    {u"softsavings-estimate", u"Soft Savings [Est]", u"Soft Savings [Estimate]", F, kSingle, u"", u"", u"", u"", u""},
    {u"implcosts-estimate", u"Implementation Costs [Est]", u"Implementation Costs [Estimate]", F, kSingle, u"", u"", u"", u"", u""},
    {u"hardsavings-final", u"Hard Savings [Final]", u"Hard Savings [Final]", F, kSingle, u"", u"", u"", u"", u""},
    {u"softsavings-final", u"Soft Savings [Final]", u"Soft Savings [Final]", F, kSingle, u"", u"", u"", u"", u""},
    {u"implcosts-final", u"Implementation Costs [Final]", u"Implementation Costs [Final]", F, kSingle, u"", u"", u"", u"", u""},
    {u"cashflow-estimate", u"Cash Flow [Est]", u"Cash Flow [Estimate]", F, kSingle, u"", u"", u"", u"", u""},
    {u"cashflow-final", u"Cash Flow [Final]", u"Cash Flow [Final]", F, kSingle, u"", u"", u"", u"", u""},
};

// Six measures come in four variants each, with the key endings "-baseline", "-final", "-goal" and
// "-stretchgoal"; the four date rows follow the same four variants. DPMO counts defects per
// million opportunities, so 0 and 1000000 are the ends of its scale; no other measure here has
// such figures. The last row is the one formula row, and its expression is not in the table: the
// constructor of the metrics item supplies it under the same key.
constexpr CCatalogPropertyRow kMetricsRows[] = {
    {u"dpmo-baseline", u"DPMO(LT) Baseline", u"DPMO Long Term Baseline", I, kSingle, u"0", u"1000000", u"", u"", u""},
    {u"dpmo-final", u"DPMO(LT) Final", u"DPMO Long Term Final", I, kSingle, u"0", u"1000000", u"", u"", u""},
    {u"dpmo-goal", u"DPMO(LT) Goal", u"DPMO Long Term Goal", I, kSingle, u"0", u"1000000", u"", u"", u""},
    {u"dpmo-stretchgoal", u"DPMO(LT) Stretch Goal", u"DPMO Long Term Stretch Goal", I, kSingle, u"0", u"1000000", u"", u"", u""},
    {u"zbench-baseline", u"Zbench(ST) Baseline", u"Z bench Short Term Baseline", F, kSingle, u"", u"", u"", u"", u""},
    {u"zbench-final", u"Zbench(ST) Final", u"Z bench Short Term Final", F, kSingle, u"", u"", u"", u"", u""},
    {u"zbench-goal", u"Zbench(ST) Goal", u"Z bench Short Term Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"zbench-stretchgoal", u"Zbench(ST) Stretch Goal", u"Z bench Short Term Stretch Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"cpk-baseline", u"Cpk Baseline", u"Cpk Baseline", F, kSingle, u"", u"", u"", u"", u""},
    {u"cpk-final", u"Cpk Final", u"Cpk Final", F, kSingle, u"", u"", u"", u"", u""},
    {u"cpk-goal", u"Cpk Goal", u"Cpk Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"cpk-stretchgoal", u"Cpk Stretch Goal", u"Cpk Stretch Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"ppk-baseline", u"Ppk Baseline", u"Ppk Baseline", F, kSingle, u"", u"", u"", u"", u""},
    {u"ppk-final", u"Ppk Final", u"Ppk Final", F, kSingle, u"", u"", u"", u"", u""},
    {u"ppk-goal", u"Ppk Goal", u"Ppk Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"ppk-stretchgoal", u"Ppk Stretch Goal", u"Ppk Stretch Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"cp-baseline", u"Cp Baseline", u"Cp Baseline", F, kSingle, u"", u"", u"", u"", u""},
    {u"cp-final", u"Cp Final", u"Cp Final", F, kSingle, u"", u"", u"", u"", u""},
    {u"cp-goal", u"Cp Goal", u"Cp Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"cp-stretchgoal", u"Cp Stretch Goal", u"Cp Stretch Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"yrt-baseline", u"YRT Baseline", u"Rolled Throughput Yield Baseline", F, kSingle, u"", u"", u"", u"", u""},
    {u"yrt-final", u"YRT Final", u"Rolled Throughput Yield Final", F, kSingle, u"", u"", u"", u"", u""},
    {u"yrt-goal", u"YRT Goal", u"Rolled Throughput Yield Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"yrt-stretchgoal", u"YRT Stretch Goal", u"Rolled Throughput Yield Stretch Goal", F, kSingle, u"", u"", u"", u"", u""},
    {u"baselinedate", u"Baseline Date", u"Baseline Date", D, kDate, u"", u"", u"", u"", u""},
    {u"finaldate", u"Final Date", u"Final Date", D, kDate, u"", u"", u"", u"", u""},
    {u"goaldate", u"Goal Date", u"Goal Date", D, kDate, u"", u"", u"", u"", u""},
    {u"stretchgoaldate", u"Stretch Goal Date", u"Stretch Goal Date", D, kDate, u"", u"", u"", u"", u""},
    {u"percentdpmoreduce", u"% DPMO Reduction", u"Percent DPMO Reduction", F, kFormula, u"", u"", u"", u"1", u""},
};
// clang-format on

// Item flags 1 to 4 of a single-record type; 5 and 6 are empty: users neither create nor
// delete such records.
std::u16string SingleRecordFlag(int flag, const char16_t* type, const char16_t* uiName, const char16_t* plural) {
  // The texts are copied into the returned string, so the caller may keep the result. The three
  // names must not be null, since a string is built from them directly; the callers here pass
  // literals.
  switch (flag) {
    case IF_TYPE: return type;
    // The same for all three records, which is why it is not a parameter.
    case IF_COLLECTIONTYPE: return u"2";
    case IF_UINAME: return uiName;
    case IF_UINAMEPLURAL: return plural;
    // Takes in every flag not listed above, not just 5 and 6: a flag added later also yields an
    // empty string here, without asking the base class.
    default: return {};
  }
}

}  // namespace

CCatalogProjectSummary::CCatalogProjectSummary() { CreateProperties(kSummaryRows); }

std::u16string CCatalogProjectSummary::GetItemFlag(int flag) const {
  return SingleRecordFlag(flag, u"projectsummary", u"Project Summary", u"Project Summaries");
}

CCatalogProjectFinancial::CCatalogProjectFinancial() { CreateProperties(kFinancialRows); }

std::u16string CCatalogProjectFinancial::GetItemFlag(int flag) const {
  // Singular and plural are the same text on purpose of the wording; the type name is the short
  // "financial", not the class name.
  return SingleRecordFlag(flag, u"financial", u"Financial Data", u"Financial Data");
}

// The table comes first, so that the property exists when the formula is set for it by key.
CCatalogProjectMetrics::CCatalogProjectMetrics() {
  CreateProperties(kMetricsRows);
  // The result is a fraction of the baseline, not a number out of 100: a baseline of 50000 and a
  // final value of 12500 give (50000 - 12500) / 50000 = 0.75. A final value above the baseline
  // gives a negative result, such as -0.2 for 60000. The paths are plain text that the compiler
  // cannot check, so a renamed DPMO key must be changed here as well as in the table.
  SetFormula(
      u"percentdpmoreduce",
      u"([/capabilitymetric/dpmo-baseline] - [/capabilitymetric/dpmo-final]) / [/capabilitymetric/dpmo-baseline]");
}

std::u16string CCatalogProjectMetrics::GetItemFlag(int flag) const {
  // The type name is also the first part of the paths in the reduction formula above; the two have
  // to stay the same.
  return SingleRecordFlag(flag, u"capabilitymetric", u"Capability Metrics", u"Capability Metrics");
}
