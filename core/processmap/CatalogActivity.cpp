/*
 * Describes process-map activities to the catalog from constant tables: the constructor turns the
 * rows into properties and then attaches the formulas to some of them. The other tables drive the
 * answers given later, namely which keys are percentages, which are locked for a shape, and how a
 * units code maps to its name. Validation runs the base's checks first and adds the name rules
 * after them. Apart from the units list, which is built once and shared by all instances, the code
 * here adds no state of its own.
 */
#include "core/processmap/CatalogActivity.h"

#include <array>
#include <string_view>

#include "core/catalog/BuiltInCatalogRows.h"
#include "groundwork/NumberUtil.h"

namespace {

using namespace builtin_rows;

constexpr char16_t kProcess[] = u"process";
constexpr char16_t kLean[] = u"lean";

// clang-format off
constexpr CCatalogPropertyRow kRows[] = {
    {u"sequenceid", u"Sequence ID", u"Sequence ID", S, kSingle, u"", u"", kProcess, u"", u""},
    {u"path", u"Process Map - Activity", u"Process Map - Activity", S, kSingle, u"", u"", u"", kRO, u""},
    {u"name", u"Name", u"Name", S, kSingle, u"", u"", u"", u"", u""},
    {u"caption", u"Caption", u"Caption", S, kSingle, u"", u"", u"", u"", u""},
    {u"units", u"CT Units", u"CT Units", I, kList, u"", u"", kLean, u"", u""},
    {u"comments", u"Comments", u"Comments", S, kMemo, u"", u"", u"", u"", u""},
    {u"cycletime", u"Cycle Time", u"Cycle Time", F, kSingle, u"0", u"", kLean, u"", u""},
    {u"cycletimestdev", u"StDev", u"Standard Deviation", F, kSingle, u"0", u"", kLean, u"", u""},
    {u"vapct", u"VA %", u"Percent Value Added", F, kSingle, u"0", u"1", kLean, u"", u""},
    {u"bvapct", u"BVA %", u"Percent Business Value Added", F, kSingle, u"0", u"1", kLean, u"", u""},
    {u"nvapct", u"NVA %", u"Percent Non Value Added", F, kSingle, u"0", u"1", kLean, u"", u""},
    {u"vact", u"VA CT", u"Value Added Cycle Time", F, kFormula, u"", u"", kLean, kRO, u""},
    {u"bvact", u"BVA CT", u"Business Value Added Cycle Time", F, kFormula, u"", u"", kLean, kRO, u""},
    {u"nvact", u"NVA CT", u"Non Value Added Cycle Time", F, kFormula, u"", u"", kLean, kRO, u""},
    {u"cost", u"Cost Per Unit", u"Cost Per Unit", F, kSingle, u"0", u"", kLean, u"", u""},
    {u"fte", u"FTE", u"Full Time Equivalent", F, kSingle, u"0", u"", kLean, u"", u""},
    {u"maxqueue", u"Max Queue", u"Maximum Queue", F, kSingle, u"0", u"", kLean, u"", u""},
    {u"avgqueue", u"Avg Queue", u"Average Queue", F, kSingle, u"0", u"", kLean, u"", u""},
    {u"inventory", u"# Inventory Turns", u"Number of Inventory Turns", F, kSingle, u"0", u"", kLean, u"", u""},
    {u"dpmo", u"DPMO", u"Defects Per Million Opportunities", F, kSingle, u"0", u"1000000", kProcess, u"", u""},
    {u"scrap", u"Scrap %", u"Percent Scrap", F, kSingle, u"0", u"1", kProcess, u"", u""},
    {u"yieldtraditional", u"Yield(TRAD) %", u"Percent Traditional Yield", F, kFormula, u"", u"", kProcess, kRO, u""},
    {u"rework", u"Rework %", u"Percent Rework", F, kSingle, u"0", u"1", kProcess, u"", u""},
    {u"defect", u"Defect %", u"Percent Defect", F, kFormula, u"", u"", kProcess, kRO, u""},
    {u"yieldthroughput", u"Yield(TP) %", u"Percent Throughput Yield", F, kFormula, u"", u"", kProcess, kRO, u""},
    {u"processmap", u"Process Map", u"Process Map", S, kSingle, u"", u"", kProcess, kRO, u""},
};
// clang-format on

constexpr std::pair<const char16_t*, const char16_t*> kFormulas[] = {
    {u"vact", u"[/activity/cycletime] * [/activity/vapct]"},
    {u"bvact", u"[/activity/cycletime] * [/activity/bvapct]"},
    {u"nvact", u"[/activity/cycletime] * [/activity/nvapct]"},
    {u"yieldtraditional", u"1.0 - [/activity/scrap]"},
    {u"defect", u"[/activity/scrap] + [/activity/rework]"},
    {u"yieldthroughput", u"1.0 - [/activity/scrap] - [/activity/rework]"},
};

// Five of these keys are entered with a maximum of 1 and three are computed by formulas from such
// fractions. With scrap 0.05 and rework 0.10, "defect" is 0.15 and "yieldthroughput" is 0.85,
// which means 85 percent.
constexpr std::array<std::u16string_view, 8> kPercentKeys = {
    u"vapct", u"bvapct", u"nvapct", u"scrap", u"rework", u"yieldtraditional", u"defect", u"yieldthroughput"};

// The position in this array is the units code, so "hours" is 3. A new unit belongs at the end:
// inserting one earlier would change the meaning of the codes that activities already hold.
constexpr const char16_t* kUnitNames[] = {u"", u"sec", u"min", u"hours", u"days", u"weeks", u"months"};

// The keys that a delay shape (7) and a downward triangle (6) answer "0" for flag 8.
// clang-format off
constexpr std::array<std::u16string_view, 10> kDelayKeys = {u"avgqueue",         u"dpmo",   u"scrap",
                                                            u"yieldtraditional", u"rework", u"defect",
                                                            u"yieldthroughput",  u"fte",    u"inventory",
                                                            u"maxqueue"};
// clang-format on
constexpr std::array<std::u16string_view, 2> kTriangleKeys = {u"maxqueue", u"avgqueue"};

// A linear search is enough here, since the longest key table has ten entries. The comparison is
// exact, including letter case.
template <std::size_t N>
bool Contains(const std::array<std::u16string_view, N>& keys, std::u16string_view key) {
  for (std::u16string_view k : keys)
    if (k == key) return true;
  return false;
}

}  // namespace

CCatalogActivity::CCatalogActivity() {
  CreateProperties(kRows);
  // The formulas come after the rows because each one is set on a key that a row creates. For
  // example, a "cycletime" of 10 and a "vapct" of 0.3 give a "vact" of 3.
  for (const auto& [key, formula] : kFormulas) SetFormula(key, formula);
}

std::u16string CCatalogActivity::GetItemFlag(int flag) const {
  switch (flag) {
    case IF_TYPE: return u"activity";
    case IF_COLLECTIONTYPE: return u"1";
    case IF_UINAME: return u"Activity";
    case IF_UINAMEPLURAL: return u"Activities";
    case IF_CANCREATE:
    case IF_CANDELETE: return u"0";
    default: return {};
  }
}

// Other flags, and calls without an item, go to the base. For the read-only flag of an item the
// base is not asked: the answer depends on shape and key alone, "0" for a locked key and empty
// text otherwise.
std::u16string CCatalogActivity::GetPropertyFlag(const char16_t* key, int flag, CDataItem* item) {
  if (!item || flag != PF_READONLY) return CCatalogItem::GetPropertyFlag(key, flag, item);
  const std::u16string_view k = key ? key : u"";
  const int shape = groundwork::BaseStrToInt(item->GetProperty(u"shape", CDataItem::paoDefault).c_str(), 0);
  // Shapes 7 and 6 lock the keys of their tables, while shape 13 works the other way round and
  // locks everything except "name" and "caption". So "cost" answers "0" for shape 13 and empty
  // text for shape 7. A shape not tested here locks nothing.
  bool locked = false;
  if (shape == 7)
    locked = Contains(kDelayKeys, k);
  else if (shape == 6)
    locked = Contains(kTriangleKeys, k);
  else if (shape == 13)
    locked = k != u"name" && k != u"caption";
  return locked ? u"0" : u"";
}

CListValues CCatalogActivity::GetListValuesImpl(const char16_t* key) {
  if (std::u16string_view(key ? key : u"") != u"units") return {};
  // Made once: every activity's units are read through this list, shape by shape on an open.
  static const CListValues kUnits = [] {
    // Each entry pairs a name with its array position as decimal text, such as "hours" with "3".
    // UnitsPosition relies on this match between position and value.
    CListValues list;
    list.reserve(std::size(kUnitNames));
    for (int code = 0; code < static_cast<int>(std::size(kUnitNames)); ++code)
      list.emplace_back(kUnitNames[code], groundwork::BaseIntToStr(code, 10));
    return list;
  }();
  return kUnits;
}

// No search is needed, because the list holds the codes "0" to "6" in order. Code 6 gives 6, while
// 7 and -1 both give -1.
int CCatalogActivity::UnitsPosition(int code) {
  return code >= 0 && code < static_cast<int>(std::size(kUnitNames)) ? code : -1;
}

bool CCatalogActivity::IsPropertyPercent(const char16_t* key) const { return Contains(kPercentKeys, key ? key : u""); }

bool CCatalogActivity::Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) {
  if (!CCatalogItem::Validate(item, key, value, option)) {
    // The base checks the fraction against limits of 0 and 1, but users think in percent, so the
    // message is replaced. This applies to every refusal by the base for such a key, whatever its
    // cause.
    if (IsPropertyPercent(key)) SetValidateError(u"The number must be between 0 and 100.");
    return false;
  }
  if (std::u16string_view(key ? key : u"") != u"name") return true;
  // A null result means that the name is acceptable; otherwise it is the one of the two texts to
  // report.
  const char16_t* error =
      ActivityNameError<CFlowActivity>(item, value, u"Name cannot be blank.", u"Name already exists in Process Map.");
  if (!error) return true;
  SetValidateError(error);
  return false;
}
