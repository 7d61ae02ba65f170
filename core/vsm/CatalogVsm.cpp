/*
 * Describes the data fields of value stream shapes and of the map itself as constant rows, which
 * the two catalog constructors hand to the base class. Validation has two layers: the base class
 * checks a value first, and a value that passes may then meet a rule that needs the item, such as
 * a name against other names or a break against its shift. A refusal returns false, and the rules
 * here leave their message through SetValidateError. Item flags and unit lists are answered from
 * constants, and the two catalog items share no changing state.
 */
#include "core/vsm/CatalogVsm.h"

#include <array>
#include <string_view>

#include "core/catalog/BuiltInCatalogRows.h"
#include "groundwork/NumberUtil.h"

namespace {

using namespace builtin_rows;

// Percentages are held as fractions, so this lower limit is 0.000001 percent, the number quoted in
// the message of CCatalogVsmActivity::Validate. The two have to change together.
constexpr char16_t kPercentMin[] = u"0.00000001";

// clang-format off
constexpr CCatalogPropertyRow kShapeRows[] = {
    {u"path", u"Value Stream Map - Shape Name", u"Value Stream Map - Shape Name", S, kSingle, u"", u"", u"", u"1", u""},
    {u"name", u"Name", u"Name", S, kSingle, u"", u"", u"", u"", u""},
    {u"sequenceid", u"Sequence ID", u"Sequence ID", S, kSingle, u"", u"", u"", u"", u""},
    {u"caption", u"Caption", u"Caption", S, kSingle, u"", u"", u"", u"", u""},
    {u"comments", u"Comments", u"Comments", S, kMemo, u"", u"", u"", u"", u""},
    {u"cycletime", u"Cycle Time", u"Cycle Time", F, kSingle, u"0", u"", u"", u"", u""},
    {u"vact", u"VA CT", u"Value Added Cycle Time", F, kSingle, u"0", u"", u"", u"", u""},
    {u"nvact", u"NVA CT", u"Non Value Added Cycle Time", F, kSingle, u"0", u"", u"", u"", u""},
    {u"operatoravailabilitypct", u"Op Avail%", u"Operator Availability Percent", F, kSingle, kPercentMin, u"1", u"", u"", u"1"},
    {u"batchsize", u"Batch Size", u"Batch Size", F, kSingle, u"0", u"", u"", u"", u""},
    {u"bufferstocksize", u"Buffer Stock", u"Buffer Stock Size", F, kSingle, u"0", u"", u"", u"", u""},
    {u"changeovertime", u"Changeover", u"Time Per Changeover", F, kSingle, u"0", u"", u"", u"", u""},
    {u"distance", u"Distance", u"Distance", F, kSingle, u"0", u"", u"", u"", u""},
    {u"machineavailabilitypct", u"Mach Avail%", u"Machine Availability Percent", F, kSingle, kPercentMin, u"1", u"", u"", u"1"},
    {u"everypartevery", u"EPE", u"Every Part Every", F, kSingle, u"0", u"", u"", u"", u""},
    {u"firstpassyield", u"Yield.TP%", u"First Pass Yield", F, kSingle, kPercentMin, u"1", u"", u"", u"1"},
    {u"inventory", u"Inventory", u"Inventory", F, kSingle, u"0", u"", u"", u"", u""},
    {u"numberofkanbans", u"# of Kanbans", u"Number of Kanbans", F, kSingle, u"0", u"", u"", u"", u""},
    {u"quantityperkanban", u"# / Kanban", u"Quantity Per Kanban", F, kSingle, u"0", u"", u"", u"", u""},
    {u"machineruntime", u"Mach Run", u"Machine Run Time", F, kSingle, u"0", u"", u"", u"", u""},
    {u"operators", u"Operators", u"Operators", F, kSingle, u"1", u"", u"", u"", u"1"},
    {u"inventorytime", u"Inv Time", u"Inventory Time", F, kSingle, u"0", u"", u"", u"", u""},
    {u"safetystocksize", u"Safety Stock", u"Safety Stock Size", F, kSingle, u"0", u"", u"", u"", u""},
    {u"supermarketsize", u"Supermarket", u"Supermarket Size", F, kSingle, u"0", u"", u"", u"", u""},
    {u"uptimepct", u"Uptime %", u"Uptime Percent", F, kSingle, kPercentMin, u"1", u"", u"", u"1"},
    {u"defect", u"Defect %", u"Defect Percent", F, kSingle, u"0", u"0.99999", u"", u"", u"0"},
};

// Formula rows carry neither limits nor a default, as their values are computed. The demand starts
// just above zero because the takt time is divided by it. The defaults here repeat those of a new
// map record, such as 8 hours and 20 days.
constexpr CCatalogPropertyRow kMapRows[] = {
    {u"breakminutespershift", u"Break Min./Shift", u"Break Minutes per Shift", F, kSingle, u"0", u"", u"", u"", u"0"},
    {u"customerdemand", u"Customer Demand", u"Customer Demand", F, kSingle, u"0.000000001", u"", u"", u"", u""},
    {u"totaldistance", u"Total Distance", u"Total Distance", F, kFormula, u"", u"", u"", u"", u""},
    {u"dayspermonth", u"Days/Month", u"Days/Month", F, kSingle, u"1", u"31", u"", u"", u"20"},
    {u"daysperweek", u"Days/Week", u"Days/Week", F, kSingle, u"1", u"7", u"", u"", u"5"},
    {u"hourspershift", u"Hours/Shift", u"Hours/Shift", F, kSingle, u"1", u"24", u"", u"", u"8"},
    {u"hoursperday", u"Hours/Day", u"Hours/Day", F, kFormula, u"", u"", u"", u"", u""},
    {u"leadtime", u"Lead Time", u"Lead Time", F, kFormula, u"", u"", u"", u"", u""},
    {u"shiftsperday", u"Shifts/Day", u"Shifts/Day", F, kSingle, u"1", u"", u"", u"", u"1"},
    {u"takttime", u"Takt Time", u"Takt Time", F, kFormula, u"", u"", u"", u"", u""},
    {u"totalcycletime", u"Totol Cycle Time", u"Total Cycle Time", F, kFormula, u"", u"", u"", u"", u""},
    {u"wiptime", u"WIP Time", u"Work in Progress Time", F, kFormula, u"", u"", u"", u"", u""},
    {u"totalvatime", u"Totol VA Cycle Time", u"Total Value Added Cycle Time", F, kFormula, u"", u"", u"", u"", u""},
    {u"totalnvatime", u"Totol NVA Cycle Time", u"Total Non Value Added Cycle Time", F, kFormula, u"", u"", u"", u"", u""},
};
// clang-format on

// clang-format off
constexpr std::array<std::u16string_view, 7> kTimeUnitKeys = {u"cycletimeunits",      u"vactunits",
                                                              u"nvactunits",          u"changeovertimeunits",
                                                              u"everyparteveryunits", u"machineruntimeunits",
                                                              u"inventorytimeunits"};
// clang-format on
constexpr const char16_t* kTimeUnits[] = {u"sec", u"min", u"hr", u"days", u"wk", u"mo"};
// The fifth entry, between the imperial and the metric units, is the separator.
constexpr const char16_t* kDistanceUnits[] = {u"in", u"ft", u"yd", u"mi", u"", u"mm", u"cm", u"m", u"km"};

// These four share the range from kPercentMin to 1 and therefore one message. The key "defect" is
// left out because it may be 0 and ends at 0.99999.
constexpr std::array<std::u16string_view, 4> kFractionPercentKeys = {
    u"uptimepct", u"firstpassyield", u"operatoravailabilitypct", u"machineavailabilitypct"};

template <std::size_t N>
bool Contains(const std::array<std::u16string_view, N>& keys, std::u16string_view key) {
  // Matching is exact, including case. Callers turn a null key into an empty one, which matches
  // nothing as long as the array size equals the number of names listed; a spare element would be
  // an empty name.
  for (std::u16string_view k : keys)
    if (k == key) return true;
  return false;
}

// Flags 1 to 6 of the two value stream types; both are made by the maps, not by users.
std::u16string VsmItemFlag(int flag, const char16_t* type, const char16_t* collectionType, const char16_t* uiName) {
  switch (flag) {
    case IF_TYPE: return type;
    case IF_COLLECTIONTYPE: return collectionType;
    case IF_UINAME:
    case IF_UINAMEPLURAL: return uiName;
    case IF_CANCREATE:
    case IF_CANDELETE: return u"0";
    default: return {};
  }
}

}  // namespace

CCatalogVsmActivity::CCatalogVsmActivity() { CreateProperties(kShapeRows); }

std::u16string CCatalogVsmActivity::GetItemFlag(int flag) const {
  // The collection type tells the two kinds apart, "1" for shapes and "2" for the map data.
  // Creating and deleting are "0" for both, and an unknown flag gives an empty text.
  return VsmItemFlag(flag, u"vsmshapedata", u"1", u"VSM Shape Data");
}

CListValues CCatalogVsmActivity::GetListValuesImpl(const char16_t* key) {
  const std::u16string_view k = key ? key : u"";
  CListValues list;
  // Taking the names by reference keeps their array type, so std::size works for both lists
  // despite their different lengths.
  auto fill = [&list](const auto& names) {
    // The position of a name becomes its stored value, so "wk" gets "4". The empty separator is
    // counted too, which gives "mm" the value "5"; removing or moving an entry would change the
    // meaning of values already stored.
    for (std::size_t i = 0; i < std::size(names); ++i)
      list.emplace_back(names[i], groundwork::BaseIntToStr(static_cast<int>(i), 10));
  };
  if (Contains(kTimeUnitKeys, k))
    fill(kTimeUnits);
  else if (k == u"distanceunits")
    fill(kDistanceUnits);
  // A key without units, or a null one, gets an empty list.
  return list;
}

bool CCatalogVsmActivity::IsPropertyPercent(const char16_t* key) const {
  const std::u16string_view k = key ? key : u"";
  // The key "defect" counts as a percentage here, although its range and message differ from the
  // other four.
  return k == u"defect" || Contains(kFractionPercentKeys, k);
}

bool CCatalogVsmActivity::Validate(CDataItem* item, const char16_t* key, const char16_t* value,
                                   EValidateOption option) {
  const std::u16string_view k = key ? key : u"";
  // The base class compares fractions, while these messages speak in percent: the upper limit
  // 0.99999 of "defect" is shown as 99.999. Testing "defect" first matters, since
  // IsPropertyPercent accepts it as well and would give it the wrong range. Other keys get no
  // message from here.
  if (!CCatalogItem::Validate(item, key, value, option)) {
    if (k == u"defect")
      SetValidateError(u"The number must be between 0 and 99.999.");
    else if (IsPropertyPercent(key))
      SetValidateError(u"The number must be between 0.000001 and 100.");
    return false;
  }
  // Only the name has a rule beyond the base check, so all other keys are accepted at this point.
  if (k != u"name") return true;
  const char16_t* error = ActivityNameError<CVsmActivity>(item, value, u"Name cannot be blank.",
                                                          u"Name already exists in this Value Steam Map.");
  // A null result means that the name is acceptable; otherwise it is the text to show, one of the
  // two passed in above.
  if (!error) return true;
  SetValidateError(error);
  return false;
}

CCatalogVSMMapData::CCatalogVSMMapData() { CreateProperties(kMapRows); }

std::u16string CCatalogVSMMapData::GetItemFlag(int flag) const {
  // The type text has to equal what a map record returns from GetItemType, "vsmmapdata".
  return VsmItemFlag(flag, u"vsmmapdata", u"2", u"VSM Map Data");
}

// No key of the map data offers a list, so the key is not even looked at.
CListValues CCatalogVSMMapData::GetListValuesImpl(const char16_t*) { return {}; }

bool CCatalogVSMMapData::Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) {
  if (!CCatalogItem::Validate(item, key, value, option)) return false;
  // Without a record there are no hours per shift to compare with.
  if (!item || std::u16string_view(key ? key : u"") != u"breakminutespershift") return true;
  double breakMinutes = 0, hoursPerShift = 0;
  // The hours come from the record as it stands, while the break is the new value that has not
  // been stored yet.
  const std::u16string hours = item->GetProperty(u"hourspershift", CDataItem::paoDefault);
  // If either text is no number there is nothing to compare, and the value passes this rule. The
  // hours may well be empty, for instance.
  if (!groundwork::StrToDouble(value, &breakMinutes, groundwork::eRawFormat) ||
      !groundwork::StrToDouble(hours.c_str(), &hoursPerShift, groundwork::eRawFormat))
    return true;
  // The break is in minutes and the shift in hours, hence the factor 60. The comparison is strict:
  // for a shift of 8 hours, 479 is accepted and 480 refused, so some working time remains.
  if (breakMinutes < hoursPerShift * 60) return true;
  SetValidateError(u"Break Minutes per Shift must be less than Hours per Shift.");
  return false;
}
