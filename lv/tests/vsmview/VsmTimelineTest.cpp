// The timeline's figures against an outside computation (a python script of the test data
// with its own decimal cut), and the unit walk and the data box texts by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <deque>
#include <optional>
#include <string>

#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmMapData.h"
#include "groundwork/NumberUtil.h"
#include "lv/vsmview/VsmTimeline.h"
#include "platform/base/Locale.h"
#include "testkit/TestFiles.h"

namespace {

const std::vector<std::u16string> kTimeUnits = {u"sec", u"min", u"hr", u"days", u"wk", u"mo"};
const std::vector<std::u16string> kDistanceUnits = {u"in", u"ft", u"yd", u"mi", u"", u"mm", u"cm", u"m", u"km"};

std::u16string U16(const QString& text) { return text.toStdU16String(); }

// The slots' shapes are tokens: the activity's own address stands for its shape and is
// never read as a shape.
const TFlowShape* ShapeOf(CVsmActivity& activity) { return reinterpret_cast<const TFlowShape*>(&activity); }
CVsmActivity* ActivityOf(const TFlowShape* shape) {
  return reinterpret_cast<CVsmActivity*>(const_cast<TFlowShape*>(shape));
}

// The text of [number, unit] in the user's form; empty for null.
std::u16string ExpectedText(const QJsonValue& value) {
  if (value.isNull()) return {};
  const QJsonArray pair = value.toArray();
  const std::u16string raw = U16(pair[0].toString()), unit = U16(pair[1].toString());
  const std::u16string number = groundwork::DoubleToStr(
      groundwork::StrToDouble(raw.c_str(), groundwork::eRawFormat, NAN), groundwork::eUserFormat);
  return unit.empty() ? number : number + u" " + unit;
}

double ExpectedStored(const QJsonValue& value) {
  if (value.isNull()) return NAN;
  return groundwork::StrToDouble(U16(value.toArray()[0].toString()).c_str(), groundwork::eRawFormat, NAN);
}

// One case of the script: the map, the activities and the slots it describes.
class TimelineCase {
 public:
  explicit TimelineCase(const QJsonObject& spec) {
    const QJsonObject map = spec["map"].toObject();
    // The takt time last: the other map values renew it.
    for (const QString& key : map.keys())
      if (key != "takttime") m_map.SetProperty(U16(key).c_str(), U16(map[key].toString()).c_str());
    m_map.SetTaktTime(U16(map["takttime"].toString()).c_str());
    for (const QJsonValue& slot : spec["processes"].toArray()) m_processes.emplace_back().shapes = Shapes(slot);
    for (const QJsonValue& slot : spec["inventories"].toArray()) {
      TInventorySlot& inventory = m_inventories.emplace_back();
      inventory.processIndex = slot.toObject()["next"].toInt();
      inventory.shapes = Shapes(slot.toObject()["shapes"]);
    }
  }
  void Run() {
    CVsmTimeline(m_map, kTimeUnits, kDistanceUnits, &ActivityOf).Update(m_processes, m_inventories, m_totals);
  }

  CVsmMapData m_map;
  std::vector<TProcessSlot> m_processes;
  std::vector<TInventorySlot> m_inventories;
  TSummaryBox m_totals;

 private:
  std::vector<TFlowShape*> Shapes(const QJsonValue& list) {
    std::vector<TFlowShape*> shapes;
    for (const QJsonValue& fields : list.toArray()) {
      CVsmActivity& activity = m_activities.emplace_back();
      const QJsonObject object = fields.toObject();
      for (const QString& key : object.keys())
        activity.SetProperty(U16(key).c_str(), U16(object[key].toString()).c_str());
      shapes.push_back(const_cast<TFlowShape*>(ShapeOf(activity)));
    }
    return shapes;
  }
  std::deque<CVsmActivity> m_activities;
};

}  // namespace

TEST(VsmTimeline, SlotTextsAndTotalsMatchTheOutsideComputation) {
  const lvtest::CommandResult script =
      lvtest::RunCommand("python3 " + lvtest::ShellQuoted(lvtest::DataFile("vsmview/timeline_cases.py")));
  ASSERT_EQ(script.status, 0);
  const QJsonArray cases = QJsonDocument::fromJson(QByteArray::fromStdString(script.output)).array();
  ASSERT_GE(cases.size(), 7);
  for (const QJsonValue& entry : cases) {
    const QJsonObject spec = entry.toObject();
    SCOPED_TRACE(spec["name"].toString().toStdString());
    TimelineCase timeline(spec);
    timeline.Run();
    const QJsonObject expected = spec["expected"].toObject();
    const QJsonArray processes = expected["processes"].toArray();
    ASSERT_EQ(timeline.m_processes.size(), static_cast<size_t>(processes.size()));
    for (qsizetype i = 0; i < processes.size(); ++i) {
      EXPECT_EQ(timeline.m_processes[i].upperText, ExpectedText(processes[i].toObject()["upper"])) << "process " << i;
      EXPECT_EQ(timeline.m_processes[i].lowerText, ExpectedText(processes[i].toObject()["lower"])) << "process " << i;
    }
    const QJsonArray inventories = expected["inventories"].toArray();
    for (qsizetype i = 0; i < inventories.size(); ++i)
      EXPECT_EQ(timeline.m_inventories[i].text, ExpectedText(inventories[i])) << "inventory " << i;
    const QJsonObject totals = expected["totals"].toObject();
    const TSummaryBox& box = timeline.m_totals;
    const std::pair<const char16_t*, const std::u16string*> shown[] = {
        {u"totalcycletime", &box.totalCycleTime},
        {u"totalvatime", &box.totalValueAddedCycleTime},
        {u"totalnvatime", &box.totalNonValueAddedCycleTime},
        {u"wiptime", &box.workInProcessTime},
        {u"totaldistance", &box.totalDistance},
        {u"leadtime", &box.leadTime}};
    for (const auto& [key, text] : shown) {
      const QJsonValue want = totals[QString::fromStdU16String(key)];
      EXPECT_EQ(*text, ExpectedText(want)) << QString::fromStdU16String(key).toStdString();
      // Stored raw, as the cut value; empty for no value.
      const std::u16string stored = timeline.m_map.GetProperty(key);
      if (want.isNull()) {
        EXPECT_EQ(stored, u"") << QString::fromStdU16String(key).toStdString();
      } else {
        EXPECT_DOUBLE_EQ(groundwork::StrToDouble(stored.c_str(), groundwork::eRawFormat, NAN), ExpectedStored(want))
            << QString::fromStdU16String(key).toStdString();
      }
    }
  }
}

// The slots' texts are in the user's number form at every update, also after the user's
// locale changed between two (the texts of the numbers are kept from one update to the
// next, so they must be formed anew then).
TEST(VsmTimeline, TheTextsFollowTheUsersNumberFormAfterALocaleChange) {
  const std::optional<std::string> before = platform::UserLocaleOverrideForTesting();
  CVsmMapData map;
  CVsmActivity activity(nullptr);
  activity.SetCycleTime(u"2.5");
  activity.SetCycleTimeUnits(u"1");
  const auto texts = [&] {
    std::vector<TProcessSlot> processes(1);
    processes[0].shapes.push_back(const_cast<TFlowShape*>(ShapeOf(activity)));
    std::vector<TInventorySlot> inventories;
    TSummaryBox totals;
    CVsmTimeline(map, kTimeUnits, kDistanceUnits, &ActivityOf).Update(processes, inventories, totals);
    return processes[0].upperText + processes[0].lowerText;
  };
  std::vector<std::u16string> numbers;
  for (const char* tag : {"en-US", "de-DE", "en-US"}) {
    platform::SetUserLocaleForTesting(tag);
    numbers.push_back(groundwork::DoubleToStr(2.5, groundwork::eUserFormat));
    EXPECT_EQ(texts(), numbers.back() + u" min") << tag;
  }
  platform::SetUserLocaleForTesting(before);
  EXPECT_NE(numbers[0], numbers[1]) << "the two locales write 2.5 differently";
}

TEST(VsmTimeline, NoSlotsStoreEmptyTotalsOverOldOnes) {
  CVsmMapData map;
  map.SetTotalCycleTime(u"12");
  map.SetLeadTime(u"3");
  std::vector<TProcessSlot> processes;
  std::vector<TInventorySlot> inventories;
  TSummaryBox totals;
  CVsmTimeline(map, kTimeUnits, kDistanceUnits, &ActivityOf).Update(processes, inventories, totals);
  EXPECT_EQ(totals.totalCycleTime, u"");
  EXPECT_EQ(std::u16string(map.GetTotalCycleTime()), u"");
  EXPECT_EQ(std::u16string(map.GetLeadTime()), u"");
}

TEST(VsmTimeline, ChooseTimeUnitClimbsWhileAtLeastTwoOfTheNextUnit) {
  CVsmMapData map;
  map.SetHoursPerDay(u"8");
  map.SetDaysPerWeek(u"5");
  map.SetDaysPerMonth(u"20");
  CVsmTimeline timeline(map, kTimeUnits, kDistanceUnits, &ActivityOf);
  struct Row {
    double seconds;
    int unit;
    double value;
  };
  const Row rows[] = {
      {119, 0, 119}, {120, 1, 2},    {7199, 1, 7199 / 60.0}, {7200, 2, 2},
      {57600, 3, 2}, {288000, 4, 2}, {1152000, 5, 2},        {1e12, 5, 1e12 / 576000.0},
  };
  for (const Row& row : rows) {
    double value = row.seconds;
    EXPECT_EQ(timeline.ChooseTimeUnit(value), row.unit) << row.seconds;
    EXPECT_DOUBLE_EQ(value, row.value) << row.seconds;
  }
  // A day of no hours, or hours that are no number, stop the walk at hours.
  for (const char16_t* hours : {u"0", u"x"}) {
    map.SetHoursPerDay(hours);
    double value = 1e9;
    EXPECT_EQ(timeline.ChooseTimeUnit(value), 2);
    EXPECT_TRUE(std::isfinite(value));
  }
}

TEST(VsmTimeline, DataBoxTexts) {
  struct Row {
    const char16_t *demand, *demandUnit, *takt, *taktUnit;
    std::u16string demandText, taktText;
  };
  const Row rows[] = {
      {u"460", u"3", u"60", u"0", u"460 pieces per day", u"(Takt Time 60 seconds)"},
      {u"", u"2", u"", u"1", u" pieces per hour", u"(Takt Time  minutes)"},
      {u"x", u"9", u"1.234567", u"-1", u" pieces per ",
       u"(Takt Time " + groundwork::DoubleToStr(1.2346, groundwork::eUserFormat) + u" )"},
  };
  for (const Row& row : rows) {
    CVsmMapData map;
    map.SetCustomerDemand(row.demand);
    map.SetCustomerDemandUnits(row.demandUnit);
    map.SetTaktTimeUnits(row.taktUnit);
    map.SetTaktTime(row.takt);
    TVsmDataBox box;
    FillDataBox(map, box);
    EXPECT_EQ(box.demand, row.demandText);
    EXPECT_EQ(box.taktTime, row.taktText);
  }
}

// A large map's slots repeat their neighbours' factors and often their times: each such
// text is parsed once for the run of slots that holds it, not once a slot, and the texts
// shown are those of every slot's own figures.
TEST(VsmTimeline, TextsRepeatedByNeighbouringSlotsAreParsedOnce) {
  constexpr int kProcesses = 200;
  CVsmMapData map;
  std::deque<CVsmActivity> activities;
  std::vector<TProcessSlot> processes(kProcesses);
  std::vector<TInventorySlot> inventories(kProcesses);
  for (int i = 0; i < kProcesses; ++i) {
    CVsmActivity& process = activities.emplace_back(nullptr);
    process.SetCycleTime(groundwork::BaseIntToStr(100 + i, 10).c_str());  // a time of its own
    process.SetVACT(u"30");
    process.SetCycleTimeUnits(u"0");
    process.SetVACTUnits(u"0");
    processes[i].shapes.push_back(const_cast<TFlowShape*>(ShapeOf(process)));
    CVsmActivity& stock = activities.emplace_back(nullptr);
    stock.SetInventory(u"15");
    inventories[i].processIndex = i;
    inventories[i].shapes.push_back(const_cast<TFlowShape*>(ShapeOf(stock)));
  }
  TSummaryBox totals;
  CVsmTimeline timeline(map, kTimeUnits, kDistanceUnits, &ActivityOf);
  timeline.Update(processes, inventories, totals);
  // The cycle times, one a slot, and a few texts for all the rest (a plain read parses ten
  // texts a process and three an inventory).
  EXPECT_LE(timeline.TextsParsed(), kProcesses + 20);
  for (int i = 0; i < kProcesses; ++i) {
    const std::u16string cycle = groundwork::DoubleToStr(100 + i, groundwork::eUserFormat) + u" sec";
    ASSERT_EQ(processes[i].upperText, cycle) << i;
    ASSERT_EQ(processes[i].lowerText, u"30 sec") << i;
    // Fifteen pieces before the process, at its cycle.
    ASSERT_EQ(inventories[i].text, groundwork::DoubleToStr((100 + i) / 4.0, groundwork::eUserFormat) + u" min") << i;
  }
}
