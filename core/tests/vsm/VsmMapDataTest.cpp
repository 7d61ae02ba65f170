// The map data record of value stream maps: defaults, notices and recomputations, unit
// conversions and takt time, its keys, and its storage.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "core/tests/ContentsXml.h"
#include "core/vsm/VsmMapData.h"
#include "groundwork/NumberUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// The notices of both groups of observers in one sequence: "map:" for the record's own,
// "item:" for its data item's, each with the key ("#1" for kind 1).
class CMapLog : public CObserver<CVsmMapData>, public CObserver<CDataItem> {
 public:
  // The record is a subject for two groups, so the qualified names pick which group to join and
  // the casts pick the matching observer base. One log in both groups lets a single list show the
  // order between them.
  explicit CMapLog(CVsmMapData& record) {
    record.CSubject<CVsmMapData>::Attach(static_cast<CObserver<CVsmMapData>*>(this));
    record.CSubject<CDataItem>::Attach(static_cast<CObserver<CDataItem>*>(this));
  }
  // The prefixes differ in length, 4 characters for "map:" and 5 for "item:", and Keys() cuts them
  // off by those counts. A changed prefix needs a changed count there.
  void OnNotify(CVsmMapData*, int hint, std::intptr_t data) override { heard.push_back("map:" + Describe(hint, data)); }
  void OnNotify(CDataItem*, int hint, std::intptr_t data) override { heard.push_back("item:" + Describe(hint, data)); }

  // The keys heard by both groups in turn, checking that each reached the record's
  // observers first and then the data item's.
  std::vector<std::string> Keys() const {
    // Pairing works for changes reported one at a time, where the notices alternate map, item,
    // map, item. After an update bracket each group is told everything in one run, so the bracket
    // test compares heard directly.
    std::vector<std::string> keys;
    // Stopping at i + 1 keeps an unpaired last notice from reading past the end; the check of the
    // remainder after the loop reports it instead.
    for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
      EXPECT_EQ(heard[i].substr(4), heard[i + 1].substr(5)) << heard[i];
      keys.push_back(heard[i].substr(4));
    }
    EXPECT_EQ(heard.size() % 2, 0u);
    return keys;
  }

  std::vector<std::string> heard;

 private:
  static std::string Describe(int hint, std::intptr_t data) {
    // A nonzero hint is shown by its number and its data is not read. With hint 0 the data is
    // taken as a pointer to the UTF-16 text of the key.
    if (hint != 0) return "#" + std::to_string(hint);
    return data ? lvtest::Utf8(reinterpret_cast<const char16_t*>(data)) : "(none)";
  }
};

// Expected numbers go through the raw formatter because the record stores its results as text:
// Raw(15) has to equal the stored hours per day character for character.
std::u16string Raw(double value) { return groundwork::DoubleToStr(value, groundwork::eRawFormat); }

using Keys = std::vector<std::string>;

// Hours per day and takt time start empty although the default 8 hours and 1 shift would already
// give 8 hours per day. Computing waits until an input changes.
TEST(VsmMapDataTest, ANewRecordHoldsItsDefaultsAndComputesNothing) {
  CVsmMapData record;
  const struct {
    const char16_t* key;
    const char16_t* value;
  } defaults[] = {
      // clang-format off
      {u"breakminutespershift", u"0"}, {u"customerdemand", u""},    {u"dayspermonth", u"20"},
      {u"daysperweek", u"5"},          {u"totaldistance", u""},     {u"hourspershift", u"8"},
      {u"hoursperday", u""},           {u"leadtime", u""},          {u"shiftsperday", u"1"},
      {u"takttime", u""},              {u"totalcycletime", u""},    {u"wiptime", u""},
      {u"wiptimeunits", u"4"},         {u"customerdemandunits", u"2"}, {u"takttimeunits", u"1"},
      {u"totaldistanceunits", u"1"},   {u"leadtimeunits", u"3"},    {u"totalcycletimeunits", u"2"},
      {u"totalvatime", u""},           {u"totalnvatime", u""},      {u"totalvatimeunits", u"2"},
      {u"totalnvatimeunits", u"2"},
      // clang-format on
  };
  for (const auto& d : defaults) EXPECT_EQ(record.GetProperty(d.key), d.value) << lvtest::Utf8(d.key);
  EXPECT_EQ(std::u16string(record.GetItemType()), u"vsmmapdata");
  // The record can be held as either of its persistent bases, and both have to give the same
  // identity.
  EXPECT_EQ(record.GetGUID(), record.CPersist<CVsmMapData>::GetPersistID());
  EXPECT_EQ(record.GetGUID(), static_cast<CDataItem&>(record).GetPersistID());
  EXPECT_FALSE(record.IsDirty());
  EXPECT_EQ(record.GetVsmActivities(), nullptr);
}

TEST(VsmMapDataTest, SettersNotifyTheirKeyAndRunTheirFollowUps) {
  // One change of the hours announces the takt time twice. The repetition is part of the
  // expectation, so merging the two recomputations into one would fail here.
  const Keys hoursThenTakt = {"hoursperday", "takttime", "takttime"};
  // A follow-up is announced even when its result stays the same: with no demand set, the takt
  // time is empty before and after a change of the shifts, yet its notices are still expected.
  const struct {
    const char16_t* key;
    Keys followUps;
  } cases[] = {
      // clang-format off
      {u"breakminutespershift", hoursThenTakt}, {u"customerdemand", {"takttime"}}, {u"dayspermonth", {"takttime"}},
      {u"daysperweek", {"takttime"}},           {u"totaldistance", {}},            {u"hourspershift", hoursThenTakt},
      {u"hoursperday", {}},                     {u"leadtime", {}},                 {u"shiftsperday", hoursThenTakt},
      {u"takttime", {}},                        {u"totalcycletime", {}},           {u"wiptime", {}},
      {u"wiptimeunits", {}},                    {u"customerdemandunits", {"takttime"}},
      {u"takttimeunits", {"takttime"}},         {u"totaldistanceunits", {}},       {u"leadtimeunits", {}},
      {u"totalcycletimeunits", {}},             {u"totalvatime", {}},              {u"totalnvatime", {}},
      {u"totalvatimeunits", {}},                {u"totalnvatimeunits", {}},
      // clang-format on
  };
  for (const auto& c : cases) {
    // Each key gets a fresh record, so that neither values nor notices from the previous key can
    // leak into its expected list.
    CVsmMapData record;
    CMapLog log(record);
    // No default is "7", so this first call is a real change for each key, including the keys that
    // start with a text.
    record.SetProperty(c.key, u"7");
    Keys expected = {lvtest::Utf8(c.key)};
    expected.insert(expected.end(), c.followUps.begin(), c.followUps.end());
    EXPECT_EQ(log.Keys(), expected) << lvtest::Utf8(c.key);
    EXPECT_EQ(record.GetProperty(c.key), u"7");
    EXPECT_TRUE(record.IsDirty());

    // The same text again: nothing at all.
    log.heard.clear();
    // Both traces of the first change are wiped, the log and the dirty flag, so that anything
    // found after the second call must come from that call.
    record.SetDirty(false);
    record.SetProperty(c.key, u"7");
    EXPECT_TRUE(log.heard.empty()) << lvtest::Utf8(c.key);
    EXPECT_FALSE(record.IsDirty());

    // Null empties the field, with the usual notices.
    record.SetProperty(c.key, nullptr);
    EXPECT_EQ(log.Keys(), expected) << lvtest::Utf8(c.key);
    EXPECT_EQ(record.GetProperty(c.key), u"");
  }
}

TEST(VsmMapDataTest, RecomputationsLeaveTheDirtyFlagsAloneAndUnitsLeaveTheirValues) {
  CVsmMapData record;
  // Tracking is off while the fields are prepared and is switched on again before the part under
  // test; otherwise the clean flags further down would prove nothing.
  record.SetTrackChanges(false);
  record.SetTotalCycleTime(u"12");
  // Changing the unit does not convert the amount: 12 stays "12" and is merely read in another
  // unit.
  record.SetTotalCycleTimeUnits(u"1");
  EXPECT_EQ(std::u16string(record.GetTotalCycleTime()), u"12");
  record.SetDirty(false);
  // The runtime manager is a single instance shared by the whole process, so other tests may have
  // left it dirty.
  CRuntimeManager::Instance().SetDirty(false);
  record.SetTrackChanges(true);

  CMapLog log(record);
  // Called directly, the two updates still notify like a setter, but a result that can be derived
  // again does not count as an edit of the record or of the runtime manager.
  record.UpdateHoursPerDay();
  record.UpdateActivityBasedFormulas();
  EXPECT_EQ(log.Keys(), (Keys{"hoursperday", "takttime", "takttime"}));
  EXPECT_FALSE(record.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  // Hours and takt time set directly are stored as given, without recomputation.
  log.heard.clear();
  // The setter takes text that is no number, and the single notice shows that nothing is
  // recomputed over it. Unlike the updates above, this counts as an edit.
  record.SetTaktTime(u"soon");
  EXPECT_EQ(log.Keys(), Keys{"takttime"});
  EXPECT_EQ(std::u16string(record.GetTaktTime()), u"soon");
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

TEST(VsmMapDataTest, UpdateBracketsHoldBothGroupsUntilTheOutermostEnd) {
  CVsmMapData record;
  CMapLog log(record);
  // An end without a begin must not upset the nesting count, or the brackets opened next would
  // close one step too early or too late.
  record.EndUpdate();  // without a bracket: nothing
  record.BeginUpdate();
  // Both subjects share one nesting depth. The bracket opened here through one subject and the one
  // above through the record are closed in the opposite manner below.
  static_cast<CSubject<CDataItem>&>(record).BeginUpdate();  // nested, through either subject
  // Two changes of the same key within a bracket are reported once, at the place of the first:
  // lead time, then WIP time.
  record.SetLeadTime(u"1");
  record.SetLeadTime(u"2");
  record.SetWIPTime(u"3");
  record.EndUpdate();
  // Only the inner bracket has ended, so the notices are still held back. The dirty flag does not
  // wait for them and is already set.
  EXPECT_TRUE(log.heard.empty());
  EXPECT_TRUE(record.IsDirty());
  // The outermost end releases the notices group by group, all of the record's own first, and not
  // key by key as outside a bracket.
  static_cast<CSubject<CVsmMapData>&>(record).EndUpdate();
  EXPECT_EQ(log.heard, (std::vector<std::string>{"map:leadtime", "map:wiptime", "item:leadtime", "item:wiptime"}));
}

TEST(VsmMapDataTest, DestructionIsAnnouncedToBothGroups) {
  // The record lives on the heap so that it can be destroyed while the log still exists to hear
  // about it.
  auto* record = new CVsmMapData();
  CMapLog log(*record);
  delete record;
  EXPECT_EQ(log.heard, (std::vector<std::string>{"map:#1", "item:#1"}));
}

// Sets the fields in order through their keys, each to its text.
void Fill(CVsmMapData& record, std::initializer_list<std::pair<const char16_t*, const char16_t*>> values) {
  // Order matters, as each call may recompute at once and overwrite hours per day or takt time. A
  // case that wants its own hours per day has to set them after the shifts, the shift hours and
  // the break.
  for (const auto& [key, value] : values) record.SetProperty(key, value);
}

// Hours per day are shifts * hours per shift - shifts * break / 60, so 2 shifts of 8 hours with 30
// minute breaks give 16 - 1 = 15. Takt time is the day in takt units divided by the demand per
// day: with 900 a day, 15 * 3600 / 900 = 60 seconds, or 1 minute.
TEST(VsmMapDataTest, HoursPerDayAndTaktTime) {
  // Many cases set the shift to "9" or "8.0" because an unchanged text triggers nothing: with the
  // default "8" the hours per day would stay empty and no takt time could follow. A weekly demand
  // of 90 shows the period at work: 90 / 5 = 18 a day, and 9 hours / 18 = 0.5 hours.
  const struct {
    const char* what;
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> inputs;
    std::u16string hours;
    std::u16string takt;
  } cases[] = {
      {"two shifts with a break", {{u"shiftsperday", u"2"}, {u"breakminutespershift", u"30"}}, Raw(15), u""},
      {"per day in seconds",
       {{u"shiftsperday", u"2"},
        {u"breakminutespershift", u"30"},
        {u"customerdemand", u"900"},
        {u"customerdemandunits", u"3"},
        {u"takttimeunits", u"0"}},
       Raw(15),
       Raw(60)},
      {"per day in minutes",
       {{u"shiftsperday", u"2"},
        {u"breakminutespershift", u"30"},
        {u"customerdemand", u"900"},
        {u"customerdemandunits", u"3"}},
       Raw(15),
       Raw(1)},
      {"the demand alone computes nothing", {{u"customerdemand", u"460"}}, u"", u""},
      {"the same hours written another way",
       {{u"customerdemand", u"460"}, {u"hourspershift", u"8.0"}},
       Raw(8),
       Raw(480.0 / 3680)},
      {"hours that are no number", {{u"customerdemand", u"460"}, {u"hourspershift", u"abc"}}, u"", u""},
      {"no demand", {{u"hourspershift", u"9"}, {u"customerdemand", u""}}, Raw(9), u""},
      {"monthly demand without days",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"10"}, {u"customerdemandunits", u"5"}, {u"dayspermonth", u""}},
       Raw(9),
       u""},
      {"weekly demand in hours",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"90"}, {u"customerdemandunits", u"4"}, {u"takttimeunits", u"2"}},
       Raw(9),
       Raw(0.5)},
      {"shifts that are no number",
       {{u"customerdemand", u"10"}, {u"hoursperday", u"8"}, {u"shiftsperday", u"x"}, {u"hoursperday", u"8"}},
       Raw(8),
       u""},
      {"a break longer than the shift", {{u"breakminutespershift", u"600"}}, Raw(-2), u""},
      {"a negative demand",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"-9"}, {u"customerdemandunits", u"3"}, {u"takttimeunits", u"2"}},
       Raw(9),
       Raw(-1)},
      {"a unit with a fraction counts by its whole part",
       {{u"hourspershift", u"9"},
        {u"customerdemand", u"9"},
        {u"customerdemandunits", u"3.9"},
        {u"takttimeunits", u"2.5"}},
       Raw(9),
       Raw(1)},
      {"a unit that is no number counts as 0",
       {{u"hourspershift", u"9"},
        {u"customerdemand", u"9"},
        {u"customerdemandunits", u"day"},
        {u"takttimeunits", u"2"}},
       Raw(9),
       Raw(1.0 / 32400)},
      // Takt units 3 to 5: days, weeks and months of the map.
      {"takt in days",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"customerdemandunits", u"3"}, {u"takttimeunits", u"3"}},
       Raw(9),
       Raw(0.25)},
      {"takt in weeks",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"customerdemandunits", u"3"}, {u"takttimeunits", u"4"}},
       Raw(9),
       Raw(0.05)},
      {"takt in months",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"customerdemandunits", u"3"}, {u"takttimeunits", u"5"}},
       Raw(9),
       Raw(0.0125)},
      {"takt in weeks without days",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"takttimeunits", u"4"}, {u"daysperweek", u"few"}},
       Raw(9),
       u""},
      // Units outside the lists: no takt time.
      {"an unknown takt unit",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"takttimeunits", u"6"}},
       Raw(9),
       u""},
      {"a negative takt unit",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"takttimeunits", u"-1"}},
       Raw(9),
       u""},
      {"an unknown demand period",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"customerdemandunits", u"9"}},
       Raw(9),
       u""},
      // What would divide by zero or leave the range of a double is no number either.
      {"a zero demand", {{u"hourspershift", u"9"}, {u"customerdemand", u"0"}}, Raw(9), u""},
      {"no working days in a week",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"customerdemandunits", u"4"}, {u"daysperweek", u"0"}},
       Raw(9),
       u""},
      {"no working days in a month",
       {{u"hourspershift", u"9"}, {u"customerdemand", u"4"}, {u"customerdemandunits", u"5"}, {u"dayspermonth", u"0"}},
       Raw(9),
       u""},
      {"hours beyond a double",
       {{u"customerdemand", u"4"}, {u"shiftsperday", u"10"}, {u"hourspershift", u"1e308"}},
       u"",
       u""},
      {"hours per day set beyond a double",
       {{u"shiftsperday", u"3"}, {u"takttimeunits", u"0"}, {u"hoursperday", u"1e308"}, {u"customerdemand", u"4"}},
       u"1e308",
       u""},
      {"inf and nan are no numbers", {{u"hourspershift", u"inf"}, {u"customerdemand", u"nan"}}, u"", u""},
  };
  for (const auto& c : cases) {
    CVsmMapData record;
    Fill(record, c.inputs);
    // An input that cannot be used leaves an empty text, not "0" and not an older result. Negative
    // results are kept, as in 8 - 600 / 60 = -2 hours.
    EXPECT_EQ(std::u16string(record.GetHoursPerDay()), c.hours) << c.what;
    EXPECT_EQ(std::u16string(record.GetTaktTime()), c.takt) << c.what;
  }
}

TEST(VsmMapDataTest, TimeUnitsInSeconds) {
  CVsmMapData record;
  // Codes 0 to 2 are fixed lengths and need no map data. Days need the hours per day, weeks also
  // the days per week: 8 * 3600 = 28800 seconds a day, * 5 = 144000 a week, and with the default
  // 20 days 576000 a month. Other codes and texts that are no number count as seconds.
  const struct {
    const char16_t* hoursPerDay;
    const char16_t* daysPerWeek;
    const char16_t* unit;
    double seconds;
    int ok;  // -1: left as it was
  } cases[] = {
      // clang-format off
      {u"", u"5", u"0", 1, -1},        {u"", u"5", u"1", 60, -1},       {u"", u"5", u"2", 3600, -1},
      {u"", u"5", u"", 1, -1},         {u"", u"5", u"9", 1, -1},        {u"", u"5", u"-2", 1, -1},
      {u"", u"5", u"hr", 1, -1},       {u"", u"5", u"3", 0, 0},         {u"8", u"5", u"3", 28800, 1},
      {u"8", u"5", u"4", 144000, 1},   {u"8", u"", u"4", 0, 0},         {u"", u"5", u"4", 0, 0},
      {u"8", u"5", u"5", 576000, 1},   {u"8", u"5", u"5.7", 576000, 1},
      // clang-format on
  };
  for (const auto& c : cases) {
    // All rows share one record, so each sets both fields, the empty ones too, to clear what the
    // row before left behind.
    record.SetHoursPerDay(c.hoursPerDay);
    record.SetDaysPerWeek(c.daysPerWeek);
    // Running each row with both starting values tells a flag that was left alone from one that
    // was set: a fixed unit has to return true for true and false for false.
    for (const bool preset : {true, false}) {
      bool ok = preset;
      const double seconds = record.GetTimeUnitToSeconds(c.unit, ok);
      EXPECT_EQ(ok, c.ok < 0 ? preset : c.ok == 1) << lvtest::Utf8(c.unit);
      // After a failed conversion the returned number has no meaning, so it is not compared.
      if (c.ok != 0) {
        EXPECT_DOUBLE_EQ(seconds, c.seconds) << lvtest::Utf8(c.unit);
      }
    }
  }
}

TEST(VsmMapDataTest, DistanceRatios) {
  CVsmMapData record;
  // Feet per unit, indexed by distance code. Code 4 is the separator in the catalog's unit list
  // and counts the same as code 5, millimetres.
  const double feet[] = {1.0 / 12, 1, 3, 5280, 0.0032808399, 0.0032808399, 0.032808399, 3.2808399, 3280.8399};
  const char16_t* codes[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"};
  // A ratio turns an amount in the first unit into the second: from yards to inches it is 3 / (1 /
  // 12) = 36. All 81 pairs are tried, including each unit against itself.
  for (int from = 0; from < 9; ++from)
    for (int to = 0; to < 9; ++to)
      EXPECT_DOUBLE_EQ(record.GetTotalDistanceRatio(codes[from], codes[to]), feet[from] / feet[to]) << from << to;
  EXPECT_EQ(record.GetTotalDistanceRatio(u"3", u"1"), 5280);
  EXPECT_EQ(record.GetTotalDistanceRatio(u"7", u"1"), 3.2808399);
  EXPECT_DOUBLE_EQ(record.GetTotalDistanceRatio(u"1", u"2"), 1.0 / 3);
  // 3280.8399 / 3.2808399 need not come out as exactly 1000 in binary, hence the tolerance.
  EXPECT_NEAR(record.GetTotalDistanceRatio(u"8", u"7"), 1000, 1e-12);
  // Codes outside the list count as one foot a unit; a text that is no number is inches.
  EXPECT_EQ(record.GetTotalDistanceRatio(u"9", u"1"), 1);
  // Unknown codes are tried on both sides of the valid range, up to the largest 32-bit number,
  // since a code used unchecked as an index would read outside the table.
  EXPECT_EQ(record.GetTotalDistanceRatio(u"-1", u"3"), 1.0 / 5280);
  EXPECT_EQ(record.GetTotalDistanceRatio(u"2147483647", u"2"), 1.0 / 3);
  EXPECT_DOUBLE_EQ(record.GetTotalDistanceRatio(u"feet", u"1"), 1.0 / 12);
}

TEST(VsmMapDataTest, DemandAndTaktRatios) {
  CVsmMapData record;
  bool ok = false;
  // Weekly and monthly periods need only their days.
  EXPECT_DOUBLE_EQ(record.GetDemandRatio(4, ok), 0.2);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(record.GetDemandRatio(5, ok), 0.05);
  EXPECT_TRUE(ok);
  // Hours per day are still empty here, so an hourly demand cannot be converted to a day, and the
  // flag has to drop from true to false.
  record.GetDemandRatio(2, ok);
  EXPECT_FALSE(ok);
  // Takt in days gives a ratio of 1 once the hours are known, but without them it must not be
  // reported as usable.
  record.GetTaktTimeRatio(3, ok);
  EXPECT_FALSE(ok);

  // The 8 hours are set directly because the defaults alone compute none. They are the base of the
  // first three rows: 8 * 3600 = 28800 seconds, 8 * 60 = 480 minutes, 8 hours.
  record.SetHoursPerDay(u"8");
  const struct {
    int index;
    double demand, takt;
  } cases[] = {{0, 28800, 28800}, {1, 480, 480}, {2, 8, 8}, {3, 1, 1}, {4, 0.2, 0.2}, {5, 0.05, 0.05}};
  for (const auto& c : cases) {
    // The flags start false here and true in the loop below, so that a call which never touches
    // its flag fails in one of the two.
    bool demandOk = false, taktOk = false;
    EXPECT_DOUBLE_EQ(record.GetDemandRatio(c.index, demandOk), c.demand) << c.index;
    EXPECT_DOUBLE_EQ(record.GetTaktTimeRatio(c.index, taktOk), c.takt) << c.index;
    EXPECT_TRUE(demandOk && taktOk) << c.index;
  }
  for (int outside : {-1, 6, 100}) {
    bool demandOk = true, taktOk = true;
    record.GetDemandRatio(outside, demandOk);
    record.GetTaktTimeRatio(outside, taktOk);
    EXPECT_FALSE(demandOk || taktOk) << outside;
  }
}

// The takt time and hours per day of a table of shift patterns, demands and units, against
// an independent computation in Python written with 15 significant digits. The raw number
// text rounds at 15 significant digits or, where that rounding goes up, at 14, and writes
// no digit below 10^-15; the texts are compared as numbers within what that allows.
TEST(VsmMapDataTest, TheNumbersAgreeWithAnOutsideComputation) {
  // Without python3 the test ends here, before it writes a file.
  if (!lvtest::RequireTool("python3")) return;
  // In each row the shift hours, the shifts or the break differ in text from the defaults "8", "1"
  // and "0". Otherwise no hours would be computed, and the line would lack a field that the script
  // expects. The takt units stay within 0 to 2, the ones the script knows.
  const struct {
    const char16_t *hours, *shifts, *breakMinutes, *demand, *period, *taktUnit;
  } inputs[] = {
      // clang-format off
      {u"8", u"2", u"30", u"900", u"3", u"0"},     {u"8.0", u"1", u"0", u"460", u"2", u"1"},
      {u"7.5", u"3", u"45", u"1234", u"4", u"1"},  {u"10", u"2", u"20", u"77", u"5", u"2"},
      {u"8", u"1", u"15", u"3.3", u"1", u"0"},     {u"12", u"2", u"60", u"0.25", u"0", u"2"},
      {u"9.25", u"1", u"7", u"5000", u"5", u"0"},  {u"6", u"4", u"10", u"333", u"3", u"1"},
      {u"1e-3", u"1", u"0", u"7", u"2", u"0"},     {u"24", u"1", u"1439", u"100", u"4", u"2"},
      {u"8", u"3", u"35.5", u"2e4", u"5", u"1"},   {u"0.5", u"7", u"1", u"1", u"0", u"0"},
      // clang-format on
  };
  const std::string folder = lvtest::ScratchFolder("vsm-numbers");
  std::string table;
  for (const auto& in : inputs) {
    CVsmMapData record;
    Fill(record, {{u"hourspershift", in.hours},
                  {u"shiftsperday", in.shifts},
                  {u"breakminutespershift", in.breakMinutes},
                  {u"customerdemand", in.demand},
                  {u"customerdemandunits", in.period},
                  {u"takttimeunits", in.taktUnit}});
    // The six inputs come first, then the two results, in the order in which the script unpacks
    // them. Blanks separate the fields, so none of the texts may be empty or contain one.
    for (const char16_t* text : {in.hours, in.shifts, in.breakMinutes, in.demand, in.period, in.taktUnit,
                                 record.GetHoursPerDay(), record.GetTaktTime()})
      table += lvtest::Utf8(text) + " ";
    table += "\n";
  }
  lvtest::WriteAll(folder + "inputs.txt", table);
  // The script's 1 / 5 and 1 / 20 are the default days per week and per month, which no row
  // changes. For the first row it computes 8 * 2 - 30 * 2 / 60 = 15 hours and 15 * 3600 / (1 *
  // 900) = 60 seconds.
  lvtest::WriteAll(folder + "takt.py",
                   "import sys\n"
                   "def same(text, value):\n"
                   "    return abs(float(text) - float('%.15g' % value)) <= 1e-13 * abs(value) + 1e-15\n"
                   "for line in open(sys.argv[1]):\n"
                   "    h, s, b, d, p, u, hours_text, takt_text = line.split()\n"
                   "    h, s, b, d = float(h), float(s), float(b), float(d)\n"
                   "    hours = h * s - b * s / 60\n"
                   "    per_day = [hours * 3600, hours * 60, hours, 1, 1 / 5, 1 / 20][int(p)]\n"
                   "    takt = [hours * 3600, hours * 60, hours][int(u)] / (per_day * d)\n"
                   "    print('ok' if same(hours_text, hours) and same(takt_text, takt) else\n"
                   "          'mismatch: %.15g %.15g for %s' % (hours, takt, line.strip()))\n");
  std::string expected;
  // One "ok" is expected for each row, so a mismatch fails the comparison and shows its numbers,
  // and output that stops early fails as well.
  for (std::size_t i = 0; i < std::size(inputs); ++i) expected += "ok\n";
  EXPECT_EQ(lvtest::RunTool("python3 '" + folder + "takt.py' '" + folder + "inputs.txt'"), expected);
}

TEST(VsmMapDataTest, KeysMatchExactlyAndIgnoreTheAccessOption) {
  CVsmMapData record;
  // The unit goes first because changing it recomputes the takt time, which would replace the
  // "42". The two keys also share their beginning, so matching by prefix would mix them up.
  record.SetTaktTimeUnits(u"0");
  record.SetTaktTime(u"42");
  EXPECT_EQ(record.GetProperty(u"takttimeunits"), u"0");
  EXPECT_EQ(record.GetProperty(u"takttime"), u"42");
  record.SetDirty(false);
  CMapLog log(record);
  // Wrong case, blanks at either end and a mere beginning of a key all count as unknown: reading
  // gives an empty text, and writing changes and announces nothing.
  for (const char16_t* stranger : {u"TaktTime", u" takttime", u"takttime ", u"", u"dataid", u"takt"}) {
    EXPECT_EQ(record.GetProperty(stranger), u"") << lvtest::Utf8(stranger);
    record.SetProperty(stranger, u"1");
  }
  EXPECT_EQ(record.GetProperty(nullptr), u"");
  record.SetProperty(nullptr, u"1");
  EXPECT_TRUE(log.heard.empty());
  EXPECT_FALSE(record.IsDirty());
  for (auto option :
       {CDataItem::paoPlainText, CDataItem::paoListValue, CDataItem::paoImageData, CDataItem::paoFormulaMessage}) {
    EXPECT_EQ(record.GetProperty(u"takttime", option), u"42");
    // Markup is kept as it is under each option; nothing is stripped or turned into plain text on
    // the way in.
    record.SetProperty(u"leadtime", u"<b>3</b>", option);
    EXPECT_EQ(std::u16string(record.GetLeadTime()), u"<b>3</b>");
  }
}

TEST(VsmMapDataTest, ARecordReadsBackItsTextsInPersistMapOrder) {
  CVsmMapData original;
  // The order of setting has an effect: the shifts come after the hours per day and the units
  // after the takt time, and with texts that are no numbers both computed fields end up empty.
  const char16_t* keys[] = {u"breakminutespershift", u"customerdemand",
                            u"dayspermonth",         u"daysperweek",
                            u"totaldistance",        u"hourspershift",
                            u"hoursperday",          u"leadtime",
                            u"shiftsperday",         u"takttime",
                            u"totalcycletime",       u"wiptime",
                            u"wiptimeunits",         u"customerdemandunits",
                            u"takttimeunits",        u"totaldistanceunits",
                            u"leadtimeunits",        u"totalcycletimeunits",
                            u"totalvatime",          u"totalnvatime",
                            u"totalvatimeunits",     u"totalnvatimeunits"};
  int n = 0;
  // The number makes each text distinct, so swapped fields would be noticed. The ampersand and the
  // angle brackets have to be escaped to survive the trip through XML.
  for (const char16_t* key : keys) original.SetProperty(key, (u"v" + Raw(++n) + u" & <x>").c_str());
  const std::string text = SaveToContentsXml(original);
  std::string order;
  const std::string body = ElementBody(text, "VsmMapData");
  // The pattern finds opening tags only, since a closing tag has a slash before its name. An "<x>"
  // written without escaping would appear in the order as "x".
  const std::regex child("<([A-Za-z]+)[ >/]");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), child); it != std::sregex_iterator(); ++it)
    order += (*it)[1].str() + " ";
  // The file has its own order: the two value added totals stand before the WIP time here, but
  // after the units in the list of keys above. Empty fields are written too, as HoursPerDay and
  // TaktTime show.
  EXPECT_EQ(order,
            "BreakMinutesPerShift CustomerDemand DaysPerMonth DaysPerWeek TotalDistance HoursPerShift HoursPerDay "
            "LeadTime ShiftsPerDay TaktTime TotalCycleTime TotalVATime TotalNVATime WIPTime WIPTimeUnits "
            "CustomerDemandUnits TaktTimeUnits TotalDistanceUnits LeadTimeUnits TotalCycleTimeUnits TotalVATimeUnits "
            "TotalNVATimeUnits ");
  EXPECT_NE(text.find("classtype=\"0C7DB804-CA17-4e41-8370-69E52169311C\""), std::string::npos);

  CVsmMapData loaded;
  // The log is attached before loading, so that the final check can show that reading a record
  // back announces nothing.
  CMapLog log(loaded);
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  // The comparison is with what the original holds now and not with the texts given to it, because
  // its recomputations have replaced two of them.
  for (const char16_t* key : keys) EXPECT_EQ(loaded.GetProperty(key), original.GetProperty(key)) << lvtest::Utf8(key);
  EXPECT_EQ(loaded.GetGUID(), original.GetGUID());
  EXPECT_TRUE(log.heard.empty());
}

}  // namespace
