/*
 * Turns the shapes of a value stream map's slots into the times shown on its timeline and into the
 * totals kept with the map. An update runs in a fixed order: process slots first, because
 * inventory slots are valued by the figures of the process they link to, then the lead time and
 * work in process, which draw on both. Within a slot the shape with the longest time stands for
 * it, while distances add up over all its shapes. For the length of an update a frame remembers
 * converted units, parsed numbers and formed texts; the helpers also work without it, reading the
 * map afresh.
 */
#include "lv/vsmview/VsmTimeline.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmMapData.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Locale.h"

using groundwork::eRawFormat;
using groundwork::eUserFormat;

namespace {

constexpr int kSignificantDigits = 5;

// The mark is so small that it vanishes in rounding when an ordinary figure is added, so a sum
// needs no reset to 0 before its first figure. Adding 0 leaves a fresh sum at the mark.
void Add(double& sum, double figure) {
  if (HasValue(figure)) sum += figure;
}

// The raw number of the text, or the mark.
double Figure(const char16_t* text) {
  double value = kNoValue;
  return groundwork::StrToDouble(text, &value, eRawFormat) ? value : kNoValue;
}

int UnitCode(const char16_t* text) { return groundwork::BaseStrToInt(text, 0); }

// A usable factor: not 0, finite.
bool IsUsable(double factor) { return std::isfinite(factor) && factor != 0; }

std::u16string Joined(const std::u16string& number, const std::vector<std::u16string>& names, int code) {
  const bool named = code >= 0 && code < static_cast<int>(names.size()) && !names[code].empty();
  return named ? number + u" " + names[code] : number;
}

// The user's form of the cut numbers met so far: a map's timeline shows the same few
// hundred figures at every repaint, and forming a number in the user's form costs more than
// all the arithmetic of its slot. Kept per thread; emptied when the locale caches are reset
// (the user's number form may differ then) and when it grows past a bound.
std::atomic<unsigned> g_localeResets{0};

// The reference points into this thread's memo and holds until a later call empties it, so the
// caller copies the text at once.
const std::u16string& UserText(double cut) {
  struct TMemo {
    std::unordered_map<std::uint64_t, std::u16string> texts;
    unsigned resets = 0;
  };
  // Registers the callback once per process. It can't reach the memos of other threads, so it just
  // raises a counter that every thread compares with its own copy.
  static const bool registered = [] {
    platform::OnLocaleCacheReset([] { ++g_localeResets; });
    return true;
  }();
  (void)registered;
  constexpr std::size_t kMaxTexts = 4096;
  thread_local TMemo memo;
  if (memo.resets != g_localeResets.load() || memo.texts.size() >= kMaxTexts) {
    memo.texts.clear();
    // The counter is read before a text is formed, so a reset that arrives during the forming is
    // noticed at the next call.
    memo.resets = g_localeResets.load();
  }
  // Keyed by the bit pattern, which makes the comparison exact and keeps 0 and -0 apart.
  const auto [found, added] = memo.texts.try_emplace(std::bit_cast<std::uint64_t>(cut));
  if (added) found->second = groundwork::DoubleToStr(cut, eUserFormat);
  return found->second;
}

std::u16string CutText(double value, groundwork::ENumberFormat format) {
  // Cutting comes before the lookup, so values that differ only beyond the fifth digit share one
  // memo entry.
  const double cut = TruncateNumber(value, kSignificantDigits);
  return format == eUserFormat ? UserText(cut) : groundwork::DoubleToStr(cut, format);
}

// The demand's and the takt time's unit words, by code.
constexpr const char16_t* kDemandUnits[] = {u"second", u"minute", u"hour", u"day", u"week", u"month"};
constexpr const char16_t* kTaktUnits[] = {u"seconds", u"minutes", u"hours", u"days", u"weeks", u"months"};

// Code 3 gives "day" or "days". The bounds check matters because the code is text from the map
// data, and an index outside 0 to 5 would read past the array.
std::u16string UnitWord(const char16_t* const (&words)[6], const char16_t* code) {
  const int index = groundwork::BaseStrToInt(code, -1);
  return index >= 0 && index < 6 ? words[index] : u"";
}

std::u16string NumberText(const char16_t* text) {
  const double value = Figure(text);
  return HasValue(value) ? CutText(value, eUserFormat) : std::u16string();
}

}  // namespace

// The map is held by reference and must outlive this object; the lists and the callback are its
// own.
CVsmTimeline::CVsmTimeline(CVsmMapData& map, std::vector<std::u16string> timeUnits,
                           std::vector<std::u16string> distanceUnits, TActivityOf activityOf)
    : m_map(map),
      m_timeUnits(std::move(timeUnits)),
      m_distanceUnits(std::move(distanceUnits)),
      m_activityOf(std::move(activityOf)) {}

CVsmTimeline::TUnit CVsmTimeline::Converted(const char16_t* unit) const {
  TUnit converted;
  converted.text = unit ? unit : u"";
  converted.code = UnitCode(unit);
  // The conversion either leaves the verdict it is given or sets its own: asked with both,
  // it tells which.
  bool fromTrue = true, fromFalse = false;
  converted.seconds = m_map.GetTimeUnitToSeconds(unit, fromTrue);
  m_map.GetTimeUnitToSeconds(unit, fromFalse);
  // Worked through: a conversion that leaves the verdict alone yields true and false, which
  // differ, so setsOk is false. One that reports failure yields false twice, so setsOk is true and
  // ok is false.
  converted.setsOk = fromTrue == fromFalse;
  converted.ok = fromTrue;
  return converted;
}

// Needs an open frame. The reference points into a vector that may grow at the next new unit, so
// use it before asking for another. Null and empty text share one entry.
const CVsmTimeline::TUnit& CVsmTimeline::UnitOf(const char16_t* unit) const {
  const std::u16string_view text = unit ? unit : u"";
  for (const TUnit& known : m_frame->units)
    if (known.text == text) return known;
  return m_frame->units.emplace_back(Converted(unit));
}

const CVsmTimeline::TUnit& CVsmTimeline::UnitOf(int code) const {
  for (const TUnit& known : m_frame->codes)
    if (known.code == code) return known;
  TUnit converted = Converted(groundwork::BaseIntToStr(code, 10).c_str());
  // The number asked for is stored over the one parsed back from its text, so that the next lookup
  // by this number finds the entry.
  converted.code = code;
  return m_frame->codes.emplace_back(std::move(converted));
}

int CVsmTimeline::UnitCodeOf(const char16_t* unit) const { return m_frame ? UnitOf(unit).code : UnitCode(unit); }

// Replays the map's verdict from the frame as if the map had been asked: ok may be set, or left as
// the caller had it. An unusable factor then clears ok but is still returned, so check ok before
// dividing by it.
double CVsmTimeline::UnitSeconds(const char16_t* unit, bool& ok) const {
  double seconds;
  if (m_frame) {
    const TUnit& known = UnitOf(unit);
    if (known.setsOk) ok = known.ok;
    seconds = known.seconds;
  } else {
    seconds = m_map.GetTimeUnitToSeconds(unit, ok);
  }
  if (!IsUsable(seconds)) ok = false;
  return seconds;
}

double CVsmTimeline::UnitSeconds(int unit, bool& ok) const {
  if (!m_frame) return UnitSeconds(groundwork::BaseIntToStr(unit, 10).c_str(), ok);
  const TUnit& known = UnitOf(unit);
  if (known.setsOk) ok = known.ok;
  if (!IsUsable(known.seconds)) ok = false;
  return known.seconds;
}

// During an update the last four texts are kept in a ring and matched by exact value and unit.
std::u16string CVsmTimeline::TimeText(double value, int unit) const {
  if (!m_frame) return Joined(CutText(value, eUserFormat), m_timeUnits, unit);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (const TFormedText& formed : m_frame->formed)
    if (formed.unit == unit && std::bit_cast<std::uint64_t>(formed.value) == bits) return formed.text;
  // A slot forms two texts and its neighbour two more: the oldest of the four gives way.
  TFormedText& oldest = m_frame->formed[m_frame->nextFormed++ % std::size(m_frame->formed)];
  oldest.text = Joined(CutText(value, eUserFormat), m_timeUnits, unit);
  oldest.value = value;
  oldest.unit = unit;
  return oldest.text;
}

double CVsmTimeline::Number(EField field, const char16_t* text, double absent) const {
  double value = 0;
  if (!m_frame) return groundwork::StrToDouble(text, &value, eRawFormat) ? value : absent;
  TReadText& last = m_frame->read[static_cast<int>(field)];
  const std::u16string_view view = text ? text : u"";
  // The read flag tells a field not yet read from one whose last text was empty, since both hold
  // an empty string.
  if (!last.read || last.text != view) {
    last.read = true;
    last.text.assign(view);
    last.ok = groundwork::StrToDouble(text, &last.value, eRawFormat);
    ++m_frame->parsed;
  }
  // The default is applied here and not remembered, so the stored result doesn't depend on what a
  // caller passes as absent.
  return last.ok ? last.value : absent;
}

// The steps from seconds up to months, each the count of the smaller unit in the next. The last is
// weeks per month: 20 days per month and 5 per week give 4. A step without a value carries the
// mark.
void CVsmTimeline::Divisors(double (&divisors)[5]) const {
  const double hoursPerDay = Figure(m_map.GetHoursPerDay());
  const double daysPerWeek = Figure(m_map.GetDaysPerWeek());
  const double daysPerMonth = Figure(m_map.GetDaysPerMonth());
  const bool weekly = HasValue(daysPerWeek) && IsUsable(daysPerWeek);
  const double each[] = {60, 60, hoursPerDay, daysPerWeek,
                         HasValue(daysPerMonth) && weekly ? daysPerMonth / daysPerWeek : kNoValue};
  std::copy(std::begin(each), std::end(each), divisors);
}

// The count of steps taken is the unit's code. 7200 seconds become 120 minutes, then 2 hours, and
// stop there with 8 hours per day because 0.25 is below 2: code 2. 5400 seconds stay at 90
// minutes, as 1.5 hours is too small.
int CVsmTimeline::ChooseTimeUnit(double& value) const {
  double read[5];
  if (!m_frame) Divisors(read);
  const double(&divisors)[5] = m_frame ? m_frame->divisors : read;
  int unit = 0;
  for (double divisor : divisors) {
    // Both tests are needed: the mark is finite and not 0, so IsUsable alone would accept it. A
    // missing step also closes the way to the larger units above it.
    if (!HasValue(divisor) || !IsUsable(divisor)) break;
    const double next = value / divisor;
    // Written as a negation so that NaN ends the loop too.
    if (!(next >= 2)) break;
    value = next;
    ++unit;
  }
  return unit;
}

void CVsmTimeline::AddDistance(const CVsmActivity& activity, TTimelineSums& sums) const {
  const double distance = Number(EField::kDistance, activity.GetDistance(), kNoValue);
  // Without this return the mark would be multiplied by the ratio, would no longer equal the mark
  // and would count as a figure.
  if (!HasValue(distance)) return;
  Add(sums.distance,
      distance * m_map.GetTotalDistanceRatio(activity.GetDistanceUnits(), m_map.GetTotalDistanceUnits()));
}

void CVsmTimeline::Update(std::vector<TProcessSlot>& processes, std::vector<TInventorySlot>& inventories,
                          TSummaryBox& totals) {
  m_frame.emplace();
  Divisors(m_frame->divisors);
  m_textsParsed = 0;
  // Closes the frame on return and on an exception alike, so that later calls don't see figures of
  // a finished update.
  struct TFrameEnd {
    std::optional<TUpdateFrame>& frame;
    ~TFrameEnd() { frame.reset(); }
  } frameEnd{m_frame};
  TTimelineSums sums;
  std::vector<TProcessFigures> figures(processes.size());
  for (size_t i = 0; i < processes.size(); ++i) ComputeProcessSlot(processes[i], figures[i], sums);
  // Must follow the loop: ComputeProcessSlot replaces the whole record when it picks a shape,
  // which would clear the flag.
  if (!figures.empty()) figures.back().isLast = true;
  // Lead time is all process cycles plus all inventory times; the loop below adds the latter.
  double lead = sums.cycle;
  totals.totalCycleTime = StoreTotal(sums.cycle, m_map.GetTotalCycleTimeUnits(), &CVsmMapData::SetTotalCycleTime);
  totals.totalValueAddedCycleTime = StoreTotal(sums.va, m_map.GetTotalVATimeUnits(), &CVsmMapData::SetTotalVATime);
  totals.totalNonValueAddedCycleTime =
      StoreTotal(sums.nva, m_map.GetTotalNVATimeUnits(), &CVsmMapData::SetTotalNVATime);
  std::vector<TInventoryFigures> stocks(inventories.size());
  for (size_t i = 0; i < inventories.size(); ++i) {
    const int next = inventories[i].processIndex;
    const bool linked = next >= 0 && next < static_cast<int>(figures.size());
    // Set before the slot is computed, since both the work in process rule and the takt time rule
    // read it.
    stocks[i].isLast = i + 1 == inventories.size();
    // An inventory without a valid process index gets empty figures, which have no effective
    // cycle.
    ComputeInventorySlot(inventories[i], stocks[i], linked ? figures[next] : TProcessFigures{}, sums);
    Add(lead, stocks[i].seconds);
  }
  for (const TInventoryFigures& stock : stocks)
    if (stock.countsInWip) Add(sums.wip, stock.seconds);
  // A process without a usable cycle holds 0 here and changes nothing.
  for (const TProcessFigures& process : figures) Add(sums.wip, process.cycleSeconds);
  totals.workInProcessTime = StoreTotal(sums.wip, m_map.GetWIPTimeUnits(), &CVsmMapData::SetWIPTime);
  totals.totalDistance = StoreDistance(sums.distance);
  totals.leadTime = StoreTotal(lead, m_map.GetLeadTimeUnits(), &CVsmMapData::SetLeadTime);
  // Taken before the frame closes, since the count lives in it.
  m_textsParsed = m_frame->parsed;
}

// Divides the sum of seconds by the seconds of the total's own unit: 5400 in hours gives 1.5.
// Without a value, a convertible unit or a finite result it stores an empty text, so no earlier
// total stays in the map.
std::u16string CVsmTimeline::StoreTotal(double sum, const char16_t* unit,
                                        void (CVsmMapData::*setter)(const char16_t*)) {
  bool ok = true;
  const double seconds = HasValue(sum) ? UnitSeconds(unit, ok) : 0;
  const double value = HasValue(sum) && ok ? TruncateNumber(sum / seconds, kSignificantDigits) : kNoValue;
  if (!HasValue(value) || !std::isfinite(value)) {
    (m_map.*setter)(u"");
    return {};
  }
  (m_map.*setter)(groundwork::DoubleToStr(value, eRawFormat).c_str());
  // The unit text is read again after the setter has run, so a setter must leave that text in
  // place.
  return TimeText(value, UnitCodeOf(unit));
}

// No unit conversion here: AddDistance has already brought the distances to the map's total unit.
std::u16string CVsmTimeline::StoreDistance(double sum) {
  const double value = HasValue(sum) ? TruncateNumber(sum, kSignificantDigits) : kNoValue;
  if (!HasValue(value) || !std::isfinite(value)) {
    m_map.SetTotalDistance(u"");
    return {};
  }
  m_map.SetTotalDistance(groundwork::DoubleToStr(value, eRawFormat).c_str());
  return Joined(groundwork::DoubleToStr(value, eUserFormat), m_distanceUnits, UnitCode(m_map.GetTotalDistanceUnits()));
}

// Picks the shape with the longest effective cycle, fills in whichever of its times follow from
// the others, then writes the slot's texts and adds to the sums. A slot without a usable figure
// keeps the texts it came with.
void CVsmTimeline::ComputeProcessSlot(TProcessSlot& slot, TProcessFigures& figures, TTimelineSums& sums) const {
  bool cycleOk = true, vaOk = true, nvaOk = true;
  for (const TFlowShape* shape : slot.shapes) {
    const CVsmActivity* activity = m_activityOf(shape);
    if (!activity) continue;
    AddDistance(*activity, sums);
    const double cycle = Number(EField::kCycle, activity->GetCycleTime(), kNoValue);
    const double va = Number(EField::kVa, activity->GetVACT(), kNoValue);
    const double nva = Number(EField::kNva, activity->GetNVACT(), kNoValue);
    if (!HasValue(cycle) && !HasValue(va) && !HasValue(nva)) continue;
    // First pass yield and defects describe the same loss, so the worse one counts, not their
    // product: a yield of 0.95 with defects of 0.1 gives 0.9. An empty field counts as no loss.
    const double yield = std::min(Number(EField::kFirstPassYield, activity->GetFirstPassYield(), 1),
                                  1 - Number(EField::kDefect, activity->GetDefectPercent(), 0));
    const double availability =
        std::min(Number(EField::kMachineAvailability, activity->GetMachineAvailabilityPercent(), 1),
                 Number(EField::kOperatorAvailability, activity->GetOperatorAvailability(), 1));
    // Operators shorten the effective cycle and losses lengthen it: 60 seconds with 2 operators
    // and a yield of 0.9 divide by 1.8, giving about 33.3.
    const double divisor = Number(EField::kOperators, activity->GetOperators(), 1) * yield *
                           Number(EField::kUptime, activity->GetUptimePercent(), 1) * availability;
    TProcessFigures own;
    own.cycleUnit = UnitCodeOf(activity->GetCycleTimeUnits());
    own.cycleSeconds = HasValue(cycle) ? cycle * UnitSeconds(activity->GetCycleTimeUnits(), cycleOk) : kNoValue;
    own.vaSeconds = HasValue(va) ? va * UnitSeconds(activity->GetVACTUnits(), vaOk) : kNoValue;
    const double nvaSeconds = HasValue(nva) ? nva * UnitSeconds(activity->GetNVACTUnits(), nvaOk) : kNoValue;
    const double parts = (HasValue(own.vaSeconds) ? own.vaSeconds : 0) + (HasValue(nvaSeconds) ? nvaSeconds : 0);
    own.cycleValue = cycle;
    // A cycle shorter than its parts gives way to their sum: 30 seconds with 40 value-added and 10
    // not becomes 50. A missing cycle takes the same path, because the mark is below any ordinary
    // positive sum. The cycle's own conversion no longer matters then.
    if (own.cycleSeconds < parts && vaOk && nvaOk) {
      own.cycleSeconds = own.cycleValue = parts;
      own.cycleUnit = -1;
      cycleOk = true;
    }
    own.effectiveCycle = HasValue(own.cycleSeconds) && IsUsable(divisor) ? own.cycleSeconds / divisor : kNoValue;
    if (!std::isfinite(own.effectiveCycle)) own.effectiveCycle = kNoValue;
    // On a tie the earlier shape stays. A shape without an effective cycle can't win, since the
    // mark isn't greater than the mark.
    if (!(own.effectiveCycle > figures.effectiveCycle && cycleOk)) continue;
    own.vaValue = va;
    own.vaUnit = UnitCodeOf(activity->GetVACTUnits());
    own.nvaValue = nva;
    own.nvaUnit = UnitCodeOf(activity->GetNVACTUnits());
    const double nvaRest = HasValue(nvaSeconds) ? nvaSeconds : 0;
    // The cycle is fully covered by non-value-added time, so the missing value-added time comes
    // out as 0.
    if (own.cycleSeconds <= parts && !HasValue(own.vaSeconds)) {
      own.vaSeconds = own.vaValue = own.cycleSeconds - nvaRest;
      own.vaUnit = -1;
    } else if (own.cycleSeconds > parts && HasValue(own.vaSeconds)) {
      // The rest of the cycle counts as non-value-added, even over an entered figure: a cycle of
      // 60 with 40 value-added and 10 not gives 20.
      own.nvaValue = own.cycleSeconds - own.vaSeconds;
      own.nvaUnit = -1;
    } else if (own.cycleSeconds > parts) {
      // With no value-added time entered, it is what the cycle leaves: 60 less 10 gives 50. The
      // figure comes from the cycle, so the verdict on the value-added unit is set back to true.
      own.vaSeconds = own.vaValue = own.cycleSeconds - nvaRest;
      own.vaUnit = -1;
      vaOk = true;
    }
    figures = own;
  }
  // A representative whose cycle could not be converted counts for nothing.
  if (!cycleOk) figures.cycleSeconds = 0;
  if (HasValue(figures.vaValue)) {
    // Derived figures are in seconds and are turned into a readable unit here; entered ones keep
    // the unit they were entered in.
    if (figures.vaUnit == -1) figures.vaUnit = ChooseTimeUnit(figures.vaValue);
    if (vaOk) {
      slot.lowerText = TimeText(figures.vaValue, figures.vaUnit);
      const double seconds = figures.vaValue * UnitSeconds(figures.vaUnit, vaOk);
      if (vaOk) Add(sums.va, seconds);
    }
  }
  if (HasValue(figures.cycleValue)) {
    if (figures.cycleUnit == -1) figures.cycleUnit = ChooseTimeUnit(figures.cycleValue);
    if (cycleOk) {
      Add(sums.cycle, figures.cycleSeconds);
      // When the whole cycle is value-added, its text replaces the lower one, and the upper line
      // gets none.
      const std::u16string text = TimeText(figures.cycleValue, figures.cycleUnit);
      (IsDoubleEqual(figures.cycleSeconds, figures.vaSeconds) ? slot.lowerText : slot.upperText) = text;
    }
  }
  if (HasValue(figures.nvaValue)) {
    // This figure is summed but not shown, so derived seconds need no readable unit and count by a
    // factor of 1.
    const double seconds = figures.nvaValue * (figures.nvaUnit == -1 ? 1 : UnitSeconds(figures.nvaUnit, nvaOk));
    if (nvaOk) Add(sums.nva, seconds);
  }
}

// Tries three sources in order: the entered time, the quantity times the linked process's
// effective cycle, and the quantity times takt time. 100 pieces at an effective 30 seconds make
// 3000 seconds. For a derived time, entered stays at the mark and unit at -1, which tells the
// caller the result is in seconds.
double CVsmTimeline::InventorySeconds(const CVsmActivity& activity, const TInventoryFigures& figures,
                                      const TProcessFigures& linked, const TInventorySlot& slot, bool& ok,
                                      double& entered, int& unit) const {
  entered = Number(EField::kInventoryTime, activity.GetInventoryTime(), kNoValue);
  unit = -1;
  if (HasValue(entered)) {
    unit = UnitCodeOf(activity.GetInventoryTimeUnits());
    return entered * UnitSeconds(activity.GetInventoryTimeUnits(), ok);
  }
  const double quantity = Number(EField::kInventory, activity.GetInventory(), kNoValue);
  if (!HasValue(quantity)) return kNoValue;
  if (slot.processIndex != -1 && HasValue(linked.effectiveCycle)) return quantity * linked.effectiveCycle;
  const double takt = Number(EField::kTakt, m_map.GetTaktTime(), kNoValue);
  // Finished goods are valued in takt time.
  const bool finished = (figures.isLast && linked.isLast) || slot.processIndex == -1;
  if (!finished || !HasValue(takt)) return kNoValue;
  return takt * quantity * UnitSeconds(m_map.GetTaktTimeUnits(), ok);
}

// The longest inventory time among the shapes stands for the slot. The caller sets isLast
// beforehand; the other figures are set here.
void CVsmTimeline::ComputeInventorySlot(TInventorySlot& slot, TInventoryFigures& figures, const TProcessFigures& linked,
                                        TTimelineSums& sums) const {
  figures.value = figures.seconds = kNoValue;
  figures.unit = -1;
  // Stock ahead of the first process, stock without a process, and last stock whose process has no
  // effective cycle stay out of work in process. Their time still counts in the lead time.
  figures.countsInWip =
      !(slot.processIndex == 0 || slot.processIndex == -1 || (figures.isLast && !HasValue(linked.effectiveCycle)));
  bool ok = true;
  for (const TFlowShape* shape : slot.shapes) {
    const CVsmActivity* activity = m_activityOf(shape);
    if (!activity) continue;
    AddDistance(*activity, sums);
    double entered = kNoValue;
    int unit = -1;
    double seconds = InventorySeconds(*activity, figures, linked, slot, ok, entered, unit);
    if (!std::isfinite(seconds)) seconds = kNoValue;
    // The mark is the starting point, so a time of 0 doesn't win and such a slot shows no text.
    if (!(seconds > figures.seconds)) continue;
    if (ok) {
      // An entered time is shown as entered; a derived one is in seconds until ChooseTimeUnit
      // picks its unit.
      figures.value = HasValue(entered) ? entered : seconds;
      figures.seconds = seconds;
    }
    figures.unit = unit;
  }
  if (HasValue(figures.value)) {
    if (figures.unit == -1) figures.unit = ChooseTimeUnit(figures.value);
    if (ok) slot.text = TimeText(figures.value, figures.unit);
  }
  // A failed conversion takes the slot out of both the lead time and work in process.
  if (!ok) figures.seconds = kNoValue;
}

// A demand of 460 with unit code 3 reads "460 pieces per day". A missing number or unit leaves its
// place empty while the fixed words stay.
void FillDataBox(const CVsmMapData& map, TVsmDataBox& box) {
  box.demand =
      NumberText(map.GetCustomerDemand()) + u" pieces per " + UnitWord(kDemandUnits, map.GetCustomerDemandUnits());
  box.taktTime =
      u"(Takt Time " + NumberText(map.GetTaktTime()) + u" " + UnitWord(kTaktUnits, map.GetTaktTimeUnits()) + u")";
}
