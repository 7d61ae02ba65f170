/*
 * Every setter hands its field, key and follow-up to one helper, which compares, stores, notifies
 * and then starts the recomputation asked for. Access by property key goes through a table to the
 * same public setters and so has the same effects. Computed texts take a second route that skips
 * the comparison and the dirty flag. The calculations read their inputs back from the stored
 * texts, so the hours per day must be stored before the takt time is worked out.
 */
#include "core/vsm/VsmMapData.h"

#include <cmath>
#include <string_view>

#include "core/globaldata/RecordFields.h"
#include "groundwork/NumberUtil.h"

// clang-format off
BEGIN_PERSIST_MAP(CVsmMapData)
  PersistEntry<&CVsmMapData::m_breakMinutesPerShift>("BreakMinutesPerShift"),
  PersistEntry<&CVsmMapData::m_customerDemand>("CustomerDemand"),
  PersistEntry<&CVsmMapData::m_daysPerMonth>("DaysPerMonth"),
  PersistEntry<&CVsmMapData::m_daysPerWeek>("DaysPerWeek"),
  PersistEntry<&CVsmMapData::m_totalDistance>("TotalDistance"),
  PersistEntry<&CVsmMapData::m_hoursPerShift>("HoursPerShift"),
  PersistEntry<&CVsmMapData::m_hoursPerDay>("HoursPerDay"),
  PersistEntry<&CVsmMapData::m_leadTime>("LeadTime"),
  PersistEntry<&CVsmMapData::m_shiftsPerDay>("ShiftsPerDay"),
  PersistEntry<&CVsmMapData::m_taktTime>("TaktTime"),
  PersistEntry<&CVsmMapData::m_totalCycleTime>("TotalCycleTime"),
  PersistEntry<&CVsmMapData::m_totalVATime>("TotalVATime"),
  PersistEntry<&CVsmMapData::m_totalNVATime>("TotalNVATime"),
  PersistEntry<&CVsmMapData::m_wipTime>("WIPTime"),
  PersistEntry<&CVsmMapData::m_wipTimeUnits>("WIPTimeUnits"),
  PersistEntry<&CVsmMapData::m_customerDemandUnits>("CustomerDemandUnits"),
  PersistEntry<&CVsmMapData::m_taktTimeUnits>("TaktTimeUnits"),
  PersistEntry<&CVsmMapData::m_totalDistanceUnits>("TotalDistanceUnits"),
  PersistEntry<&CVsmMapData::m_leadTimeUnits>("LeadTimeUnits"),
  PersistEntry<&CVsmMapData::m_totalCycleTimeUnits>("TotalCycleTimeUnits"),
  PersistEntry<&CVsmMapData::m_totalVATimeUnits>("TotalVATimeUnits"),
  PersistEntry<&CVsmMapData::m_totalNVATimeUnits>("TotalNVATimeUnits"),
END_PERSIST_MAP()
// clang-format on

namespace {

using groundwork::eRawFormat;

// One property key with its accessors. The accessors are virtual, so a call through these pointers
// still reaches an override in a derived class.
struct CMapKey {
  const char16_t* key;
  const char16_t* (CVsmMapData::*get)() const;
  void (CVsmMapData::*set)(const char16_t*);
};

// Each key is the same lower-case text that its setter announces to observers, while the persist
// map above spells the names in mixed case. A new field needs a persist entry, a row here and a
// setter using the same key.
constexpr CMapKey kKeys[] = {
    {u"breakminutespershift", &CVsmMapData::GetBreakMinutesPerShift, &CVsmMapData::SetBreakMinutesPerShift},
    {u"customerdemand", &CVsmMapData::GetCustomerDemand, &CVsmMapData::SetCustomerDemand},
    {u"dayspermonth", &CVsmMapData::GetDaysPerMonth, &CVsmMapData::SetDaysPerMonth},
    {u"daysperweek", &CVsmMapData::GetDaysPerWeek, &CVsmMapData::SetDaysPerWeek},
    {u"totaldistance", &CVsmMapData::GetTotalDistance, &CVsmMapData::SetTotalDistance},
    {u"hourspershift", &CVsmMapData::GetHoursPerShift, &CVsmMapData::SetHoursPerShift},
    {u"hoursperday", &CVsmMapData::GetHoursPerDay, &CVsmMapData::SetHoursPerDay},
    {u"leadtime", &CVsmMapData::GetLeadTime, &CVsmMapData::SetLeadTime},
    {u"shiftsperday", &CVsmMapData::GetShiftsPerDay, &CVsmMapData::SetShiftsPerDay},
    {u"takttime", &CVsmMapData::GetTaktTime, &CVsmMapData::SetTaktTime},
    {u"totalcycletime", &CVsmMapData::GetTotalCycleTime, &CVsmMapData::SetTotalCycleTime},
    {u"wiptime", &CVsmMapData::GetWIPTime, &CVsmMapData::SetWIPTime},
    {u"wiptimeunits", &CVsmMapData::GetWIPTimeUnits, &CVsmMapData::SetWIPTimeUnits},
    {u"customerdemandunits", &CVsmMapData::GetCustomerDemandUnits, &CVsmMapData::SetCustomerDemandUnits},
    {u"takttimeunits", &CVsmMapData::GetTaktTimeUnits, &CVsmMapData::SetTaktTimeUnits},
    {u"totaldistanceunits", &CVsmMapData::GetTotalDistanceUnits, &CVsmMapData::SetTotalDistanceUnits},
    {u"leadtimeunits", &CVsmMapData::GetLeadTimeUnits, &CVsmMapData::SetLeadTimeUnits},
    {u"totalcycletimeunits", &CVsmMapData::GetTotalCycleTimeUnits, &CVsmMapData::SetTotalCycleTimeUnits},
    {u"totalvatime", &CVsmMapData::GetTotalVATime, &CVsmMapData::SetTotalVATime},
    {u"totalnvatime", &CVsmMapData::GetTotalNVATime, &CVsmMapData::SetTotalNVATime},
    {u"totalvatimeunits", &CVsmMapData::GetTotalVATimeUnits, &CVsmMapData::SetTotalVATimeUnits},
    {u"totalnvatimeunits", &CVsmMapData::GetTotalNVATimeUnits, &CVsmMapData::SetTotalNVATimeUnits},
};

// The comparison is exact, so "takttime" is found and "TaktTime" is not. Callers must handle the
// null result for an unknown key.
const CMapKey* FindKey(const char16_t* key) {
  const std::u16string_view k = RecordText(key);
  for (const CMapKey& entry : kKeys)
    if (k == entry.key) return &entry;
  return nullptr;
}

// Feet per unit of the distance codes 0 to 8.
constexpr double kFeetPerUnit[] = {1.0 / 12, 1, 3, 5280, 0.0032808399, 0.0032808399, 0.032808399, 3.2808399, 3280.8399};

int UnitCode(const char16_t* text) { return groundwork::BaseStrToInt(text, 0); }

// The text can hold any integer, so both ends of the table are checked. Falling back to 1.0 also
// keeps the result usable as a divisor.
double FeetPerUnit(const char16_t* code) {
  const int index = UnitCode(code);
  return index >= 0 && index < static_cast<int>(std::size(kFeetPerUnit)) ? kFeetPerUnit[index] : 1.0;
}

// The return value tells a real zero from a text that is no number; callers need it because their
// variables start at 0.
bool ReadNumber(const std::u16string& text, double& value) {
  return groundwork::StrToDouble(text.c_str(), &value, eRawFormat);
}

}  // namespace

// The fields are filled directly, so no observer is called and nothing is computed. Hours per day,
// takt time and customer demand start empty; the first UpdateHoursPerDay on these defaults works
// out 8 * 1 - 0 * 1 / 60 = 8 hours.
CVsmMapData::CVsmMapData()
    : m_breakMinutesPerShift(u"0"),
      m_daysPerMonth(u"20"),
      m_daysPerWeek(u"5"),
      m_hoursPerShift(u"8"),
      m_shiftsPerDay(u"1"),
      m_wipTimeUnits(u"4"),
      m_customerDemandUnits(u"2"),
      m_taktTimeUnits(u"1"),
      m_totalDistanceUnits(u"1"),
      m_leadTimeUnits(u"3"),
      m_totalCycleTimeUnits(u"2"),
      m_totalVATimeUnits(u"2"),
      m_totalNVATimeUnits(u"2") {}

// Observers are told in the destructor body, while the fields still exist; by the time the base
// class destructors run, the texts are gone.
CVsmMapData::~CVsmMapData() {
  CSubject<CVsmMapData>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
}

// clang-format off
void CVsmMapData::SetBreakMinutesPerShift(const char16_t* value) { Assign(m_breakMinutesPerShift, value, u"breakminutespershift", EFollowUp::kHoursPerDay); }
void CVsmMapData::SetCustomerDemand(const char16_t* value) { Assign(m_customerDemand, value, u"customerdemand", EFollowUp::kTaktTime); }
// The days per month enter the takt time only when the demand period or the takt unit is code 5,
// but the renewal runs for any change.
void CVsmMapData::SetDaysPerMonth(const char16_t* value) { Assign(m_daysPerMonth, value, u"dayspermonth", EFollowUp::kTaktTime); }
void CVsmMapData::SetDaysPerWeek(const char16_t* value) { Assign(m_daysPerWeek, value, u"daysperweek", EFollowUp::kTaktTime); }
void CVsmMapData::SetTotalDistance(const char16_t* value) { Assign(m_totalDistance, value, u"totaldistance", EFollowUp::kNone); }
void CVsmMapData::SetHoursPerShift(const char16_t* value) { Assign(m_hoursPerShift, value, u"hourspershift", EFollowUp::kHoursPerDay); }
// A value set here stands until the break minutes, hours per shift or shifts per day change, which
// compute it anew.
void CVsmMapData::SetHoursPerDay(const char16_t* value) { Assign(m_hoursPerDay, value, u"hoursperday", EFollowUp::kNone); }
// clang-format on
void CVsmMapData::SetLeadTime(const char16_t* value) { Assign(m_leadTime, value, u"leadtime", EFollowUp::kNone); }
void CVsmMapData::SetShiftsPerDay(const char16_t* value) {
  Assign(m_shiftsPerDay, value, u"shiftsperday", EFollowUp::kHoursPerDay);
}
// A value set here is replaced at the next renewal of the takt time.
void CVsmMapData::SetTaktTime(const char16_t* value) { Assign(m_taktTime, value, u"takttime", EFollowUp::kNone); }
void CVsmMapData::SetTotalCycleTime(const char16_t* value) {
  Assign(m_totalCycleTime, value, u"totalcycletime", EFollowUp::kNone);
}
void CVsmMapData::SetWIPTime(const char16_t* value) { Assign(m_wipTime, value, u"wiptime", EFollowUp::kNone); }
// clang-format off
void CVsmMapData::SetWIPTimeUnits(const char16_t* value) { Assign(m_wipTimeUnits, value, u"wiptimeunits", EFollowUp::kNone); }
// The takt time is worked out afresh in the new unit, not converted from the old text, so no
// rounding builds up over several changes of unit.
void CVsmMapData::SetTaktTimeUnits(const char16_t* value) { Assign(m_taktTimeUnits, value, u"takttimeunits", EFollowUp::kTaktTime); }
// The demand figure keeps its text and is merely read per another period, which changes the takt
// time.
void CVsmMapData::SetCustomerDemandUnits(const char16_t* value) { Assign(m_customerDemandUnits, value, u"customerdemandunits", EFollowUp::kTaktTime); }
// For this and the other unit setters without a follow-up, only the unit text changes; the total
// beside it is not rescaled here.
void CVsmMapData::SetTotalDistanceUnits(const char16_t* value) { Assign(m_totalDistanceUnits, value, u"totaldistanceunits", EFollowUp::kNone); }
void CVsmMapData::SetLeadTimeUnits(const char16_t* value) { Assign(m_leadTimeUnits, value, u"leadtimeunits", EFollowUp::kNone); }
void CVsmMapData::SetTotalCycleTimeUnits(const char16_t* value) { Assign(m_totalCycleTimeUnits, value, u"totalcycletimeunits", EFollowUp::kNone); }
void CVsmMapData::SetTotalVATimeUnits(const char16_t* value) { Assign(m_totalVATimeUnits, value, u"totalvatimeunits", EFollowUp::kNone); }
void CVsmMapData::SetTotalNVATimeUnits(const char16_t* value) { Assign(m_totalNVATimeUnits, value, u"totalnvatimeunits", EFollowUp::kNone); }
void CVsmMapData::SetTotalVATime(const char16_t* value) { Assign(m_totalVATime, value, u"totalvatime", EFollowUp::kNone); }
void CVsmMapData::SetTotalNVATime(const char16_t* value) { Assign(m_totalNVATime, value, u"totalnvatime", EFollowUp::kNone); }
// clang-format on

void CVsmMapData::NotifyKey(const char16_t* key) {
  CSubject<CVsmMapData>::NotifyText(this, kNotifyChanged, key);
  CSubject<CDataItem>::NotifyText(this, kNotifyChanged, key);
}

// The field is stored before the notification, so observers read the new value, but the values
// derived from it are still the old ones at that moment. A change of the shift pattern announces
// its own key, then "hoursperday", then "takttime" twice.
void CVsmMapData::Assign(std::u16string& field, const char16_t* value, const char16_t* key, EFollowUp followUp) {
  const std::u16string_view text = RecordText(value);
  // Texts are compared, not numbers: "8" replaced by "8.0" is a change. Returning here also ends
  // the loop when an observer writes the same text back.
  if (field == text) return;
  field.assign(text);
  NotifyKey(key);
  // The hours per day renew the takt time themselves, and the setter does it once more.
  if (followUp == EFollowUp::kHoursPerDay) UpdateHoursPerDay();
  if (followUp != EFollowUp::kNone) UpdateTaktTime();
  CPersist<CVsmMapData>::SetDirty(true);
}

// Writes the field directly and not through Assign, so storing a result can't start another
// recomputation.
void CVsmMapData::StoreComputed(std::u16string& field, double value, bool defined, const char16_t* key) {
  // Both tests are needed. Inputs that are no number may have been taken as 0 and give a finite
  // but meaningless result, which only the flag catches; a zero demand passes the flag but divides
  // to infinity, which only the finite test catches.
  if (defined && std::isfinite(value))
    field = groundwork::DoubleToStr(value, eRawFormat);
  else
    field.clear();
  NotifyKey(key);
}

// Calls must be paired with EndUpdate. Both base subjects have their own function of this name, so
// one override has to forward to each.
void CVsmMapData::BeginUpdate() {
  CSubject<CVsmMapData>::BeginUpdate();
  CSubject<CDataItem>::BeginUpdate();
}

void CVsmMapData::EndUpdate() {
  CSubject<CVsmMapData>::EndUpdate();
  CSubject<CDataItem>::EndUpdate();
}

void CVsmMapData::UpdateActivityBasedFormulas() { UpdateTaktTime(); }

void CVsmMapData::UpdateHoursPerDay() {
  double hoursPerShift = 0, shifts = 0, breakMinutes = 0;
  // Reading stops at the first text that is no number and leaves the rest at 0. That does no harm,
  // as the flag then clears the stored result.
  const bool numbers = ReadNumber(m_hoursPerShift, hoursPerShift) && ReadNumber(m_shiftsPerDay, shifts) &&
                       ReadNumber(m_breakMinutesPerShift, breakMinutes);
  // The break is given per shift, so it is multiplied by the shifts before minutes become hours.
  // With 8 hours, 2 shifts and 30 minutes: 16 - 60 / 60 = 15.
  StoreComputed(m_hoursPerDay, hoursPerShift * shifts - breakMinutes * shifts / 60, numbers, u"hoursperday");
  // Must follow the store above, because the takt time reads the hours per day from its text.
  UpdateTaktTime();
}

// With 8 hours per day, a demand of 100 per day (code 3) and a takt unit of minutes (code 1), the
// available time is 480 and the takt time 480 / (1 * 100) = 4.8. If the demand is per hour (code
// 2), it becomes 800 per day and the takt time 0.6.
void CVsmMapData::UpdateTaktTime() {
  double demand = 0, taktTime = 0;
  const bool isNumber = ReadNumber(m_customerDemand, demand);
  bool demandOk = true, taktOk = true;
  if (isNumber) {
    // Zero days per week make this ratio infinite for a weekly demand. Dividing by it would give a
    // takt time of 0, which looks like a valid number, so the finite test below turns the result
    // into NAN and the text is left empty.
    const double perDay = GetDemandRatio(UnitCode(m_customerDemandUnits.c_str()), demandOk);
    const double available = GetTaktTimeRatio(UnitCode(m_taktTimeUnits.c_str()), taktOk);
    // A ratio that is no finite number (no working days) gives no takt time either.
    taktTime = std::isfinite(perDay) && std::isfinite(available) ? available / (perDay * demand) : NAN;
  }
  StoreComputed(m_taktTime, taktTime, isNumber && demandOk && taktOk, u"takttime");
}

// Since several codes don't touch ok, the caller has to set it to true beforehand.
double CVsmMapData::GetTimeUnitToSeconds(const char16_t* unit, bool& ok) const {
  const double hours = groundwork::StrToDouble(m_hoursPerDay.c_str(), eRawFormat, 0.0);
  switch (UnitCode(unit)) {
    case 0: return 1;
    case 1: return 60;
    case 2: return 3600;
    case 3: ok = groundwork::IsNumber(m_hoursPerDay.c_str(), eRawFormat); return hours * 3600;
    // With 8 hours per day and 5 days per week, a week is 5 * 3600 * 8 = 144000 seconds.
    case 4:
      ok = groundwork::IsNumber(m_hoursPerDay.c_str(), eRawFormat) &&
           groundwork::IsNumber(m_daysPerWeek.c_str(), eRawFormat);
      return groundwork::StrToDouble(m_daysPerWeek.c_str(), eRawFormat, 0.0) * 3600 * hours;
    case 5:
      ok = groundwork::IsNumber(m_hoursPerDay.c_str(), eRawFormat) &&
           groundwork::IsNumber(m_daysPerMonth.c_str(), eRawFormat);
      return groundwork::StrToDouble(m_daysPerMonth.c_str(), eRawFormat, 0.0) * 3600 * hours;
    default: return 1;
  }
}

// Both codes are brought to feet, so one table serves every pair: yards to inches is 3 / (1 / 12)
// = 36.
double CVsmMapData::GetTotalDistanceRatio(const char16_t* from, const char16_t* to) const {
  return FeetPerUnit(from) / FeetPerUnit(to);
}

double CVsmMapData::GetTaktTimeRatio(int unit, bool& ok) const {
  double hours = 0, days = 0;
  // The shifts per day don't enter the result, but a text there that is no number still makes it
  // undefined.
  ok = ReadNumber(m_hoursPerDay, hours) && groundwork::IsNumber(m_shiftsPerDay.c_str(), eRawFormat);
  switch (unit) {
    case 0: return hours * 3600;
    case 1: return hours * 60;
    case 2: return hours;
    case 3: return 1;
    // One working day as a part of the week: 1 / 5 = 0.2. Zero days give infinity with ok still
    // true, so the caller has to test the result as well.
    case 4: ok = ok && ReadNumber(m_daysPerWeek, days); return 1 / days;
    case 5: ok = ok && ReadNumber(m_daysPerMonth, days); return 1 / days;
    default: ok = false; return 0;
  }
}

double CVsmMapData::GetDemandRatio(int period, bool& ok) const {
  double hours = 0, days = 0;
  ok = ReadNumber(m_hoursPerDay, hours) && groundwork::IsNumber(m_shiftsPerDay.c_str(), eRawFormat);
  switch (period) {
    case 0: return hours * 3600;
    case 1: return hours * 60;
    case 2: return hours;
    case 3: return 1;
    // A demand of 500 per week over 5 days is 500 * 0.2 = 100 per day. The flag is replaced here,
    // not combined, since the hours play no part; the takt time still needs them through
    // GetTaktTimeRatio.
    case 4: ok = ReadNumber(m_daysPerWeek, days); return 1 / days;
    case 5: ok = ReadNumber(m_daysPerMonth, days); return 1 / days;
    default: ok = false; return 0;
  }
}

std::u16string CVsmMapData::GetPropertyImpl(const char16_t* key, EPropertyAccessOption) {
  const CMapKey* entry = FindKey(key);
  // An unknown key and an empty field look the same to the caller.
  return entry ? std::u16string((this->*entry->get)()) : std::u16string();
}

void CVsmMapData::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) {
  // The setter takes a terminated pointer, so the view is copied into a string that lives until
  // the call ends. Going through the setter keeps the notification, recomputation and dirty flag.
  if (const CMapKey* entry = FindKey(key)) (this->*entry->set)(std::u16string(RecordText(value)).c_str());
}
