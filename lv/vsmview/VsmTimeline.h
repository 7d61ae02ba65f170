#pragma once
// The figures of a value stream map's timeline: the times of the process and inventory
// slots that the diagram control forms, the six totals, and the texts of the
// customer-demand box. Pure arithmetic over the slot records and the activities behind
// their shapes; the chart, the view and the paint stay outside.
//
// A figure without a value carries the mark kNoValue (DBL_MIN). Sums start at the mark and
// skip the mark when they add, so a sum that met no value is still the mark at the end.
// A figure read from an activity is its raw number; a text that is empty or no number has
// no value.
//
// Zero or non-finite factors: a unit of a day, week or month whose map values make it 0
// (hours per day "0") or no finite number counts as a conversion that failed; a divisor
// of the effective cycle time (operators, yield, uptime, availability) that makes it 0
// leaves the cycle without an effective value. So no infinite or NaN figure is shown or
// stored.
//
// Texts are in the user's number form, the values stored into the map data in the raw
// form, both cut to five significant digits. A unit code outside the catalog lists has no
// unit word: the text is the number alone.

#include <cfloat>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lv/diagram/Flowtimeline.h"

class CVsmActivity;
class CVsmMapData;

inline constexpr double kNoValue = DBL_MIN;
inline bool HasValue(double figure) { return figure != kNoValue; }

// The working figures of one process slot during one update.
struct TProcessFigures {
  double cycleValue = kNoValue;
  double vaValue = kNoValue;
  double nvaValue = kNoValue;
  int cycleUnit = -1;  // -1: seconds that ChooseTimeUnit re-expresses
  int vaUnit = -1;
  int nvaUnit = -1;
  double effectiveCycle = kNoValue;
  double cycleSeconds = 0;
  double vaSeconds = kNoValue;
  bool isLast = false;
};

// The working figures of one inventory slot during one update.
struct TInventoryFigures {
  double value = kNoValue;
  int unit = -1;
  double seconds = kNoValue;
  bool countsInWip = false;
  bool isLast = false;
};

// The running sums of one update, in seconds (distance: in the map's distance unit).
struct TTimelineSums {
  double cycle = kNoValue;
  double va = kNoValue;
  double nva = kNoValue;
  double wip = kNoValue;
  double distance = kNoValue;
};

class CVsmTimeline {
 public:
  // The activity behind a slot's shape, or null.
  using TActivityOf = std::function<CVsmActivity*(const TFlowShape*)>;

  // timeUnits and distanceUnits: the names of the catalog's "cycletimeunits" and
  // "distanceunits" lists, by code.
  CVsmTimeline(CVsmMapData& map, std::vector<std::u16string> timeUnits, std::vector<std::u16string> distanceUnits,
               TActivityOf activityOf);

  // Fills the slots' texts and the totals, and writes the six totals into the map data.
  void Update(std::vector<TProcessSlot>& processes, std::vector<TInventorySlot>& inventories, TSummaryBox& totals);
  // How many texts the last update parsed as numbers, for the tests that count its work: a
  // text the same field held in the slot before is not parsed again.
  int TextsParsed() const { return m_textsParsed; }

  void ComputeProcessSlot(TProcessSlot& slot, TProcessFigures& figures, TTimelineSums& sums) const;
  void ComputeInventorySlot(TInventorySlot& slot, TInventoryFigures& figures, const TProcessFigures& linked,
                            TTimelineSums& sums) const;
  // Re-expresses seconds in the largest unit of which the value is still at least 2;
  // returns that unit's code.
  int ChooseTimeUnit(double& value) const;

  // The number cut to five digits in the user's form, a blank and the unit's name.
  std::u16string TimeText(double value, int unit) const;

 private:
  // The fields read as numbers, each remembering its last text during an update.
  enum class EField {
    kCycle,
    kVa,
    kNva,
    kDistance,
    kFirstPassYield,
    kDefect,
    kMachineAvailability,
    kOperatorAvailability,
    kOperators,
    kUptime,
    kInventoryTime,
    kInventory,
    kTakt,
    kCount
  };
  // The field's text as a raw number, or `absent` when it is empty or no number.
  double Number(EField field, const char16_t* text, double absent) const;

  // The seconds of one unit; ok false when the unit cannot be converted (a map value no
  // number, or a factor that is 0 or not finite).
  double UnitSeconds(int unit, bool& ok) const;
  double UnitSeconds(const char16_t* unit, bool& ok) const;
  void AddDistance(const CVsmActivity& activity, TTimelineSums& sums) const;
  void TakeRepresentative(const CVsmActivity& activity, TProcessFigures& figures, bool& vaOk) const;
  double InventorySeconds(const CVsmActivity& activity, const TInventoryFigures& figures, const TProcessFigures& linked,
                          const TInventorySlot& slot, bool& ok, double& entered, int& unit) const;
  // The total's text, with the cut value (raw) or an empty text stored by the setter.
  std::u16string StoreTotal(double sum, const char16_t* unit, void (CVsmMapData::*setter)(const char16_t*));
  std::u16string StoreDistance(double sum);

  // A unit text's code and its seconds as the map converts it (`setsOk`: whether the
  // conversion gives its own verdict, `ok`, rather than leaving the caller's).
  struct TUnit {
    std::u16string text;
    int code = 0;
    double seconds = 1;
    bool setsOk = false;
    bool ok = true;
  };
  // A field's last text and what it read as; a map's slots mostly repeat their neighbours'
  // factors (one operator, no defects, full uptime) and often their times, and a parse costs
  // more than all the arithmetic of a slot.
  struct TReadText {
    bool read = false;
    std::u16string text;
    bool ok = false;
    double value = 0;
  };
  // A time text formed lately, for the same reason.
  struct TFormedText {
    double value = kNoValue;
    int unit = -2;
    std::u16string text;
  };
  // What one update reads for every slot, read once for it: the divisors of ChooseTimeUnit,
  // the units met so far, and the last texts read and formed. The map's day, week and month
  // stay as they are during an update (it writes only the totals); outside one, each call
  // reads them afresh.
  struct TUpdateFrame {
    double divisors[5] = {};
    std::vector<TUnit> units;
    std::vector<TUnit> codes;  // by number, as UnitSeconds(int) names them
    TReadText read[static_cast<int>(EField::kCount)];
    TFormedText formed[4];
    unsigned nextFormed = 0;
    int parsed = 0;
  };
  void Divisors(double (&divisors)[5]) const;
  TUnit Converted(const char16_t* unit) const;
  const TUnit& UnitOf(const char16_t* unit) const;
  const TUnit& UnitOf(int code) const;
  int UnitCodeOf(const char16_t* unit) const;

  CVsmMapData& m_map;
  mutable std::optional<TUpdateFrame> m_frame;
  std::vector<std::u16string> m_timeUnits;
  std::vector<std::u16string> m_distanceUnits;
  TActivityOf m_activityOf;
  int m_textsParsed = 0;
};

// The customer-demand box: "<demand> pieces per <unit>" and "(Takt Time <takt> <units>)".
void FillDataBox(const CVsmMapData& map, TVsmDataBox& box);
