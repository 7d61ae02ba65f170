/*
 * Checks that the global data monitor passes on the changes of a project's data items and of their
 * collection to its own observers. The monitor is one shared instance, so each test attaches a
 * log, starts the watch on the fixture's project, makes changes and counts what the log heard. The
 * watch has to follow items as they come and go, and it must end by itself when the project is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/globaldata/DataStore.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"

namespace {

struct Relayed {
  int hint;
  const void* source;
  int sourceHint;
  std::intptr_t data;
};

class MonitorLog : public CObserver<CGlobalDataMonitor> {
 public:
  void OnNotify(CGlobalDataMonitor*, int hint, std::intptr_t data) override {
    // The data is a pointer to the sender's struct, so its fields are copied during the call and
    // the log does not depend on how long that struct lives.
    const auto* info = reinterpret_cast<const CGlobalDataNotifyInfo*>(data);
    heard.push_back({hint, info->m_pSource, info->m_nHint, info->m_lData});
  }
  std::vector<Relayed> heard;
};

class GlobalDataMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The monitor outlives each test; a watch left over from an earlier one would falsify the
    // counts.
    ASSERT_FALSE(monitor.IsMonitoring());
    monitor.Attach(&log);
  }
  void TearDown() override {
    monitor.EndMonitoring();
    // The log is a member of the fixture and would otherwise stay attached to the shared monitor
    // after its destruction.
    monitor.Detach(&log);
  }
  CDataItems* Items() { return project.GetDataStore()->GetDataItems(); }

  CGlobalDataMonitor& monitor = CGlobalDataMonitor::Instance();
  CProjectDocument project;
  MonitorLog log;
};

TEST_F(GlobalDataMonitorTest, RelaysChangesOfEveryItemAndOfTheCollection) {
  CTestDataItem before;
  Items()->Add(&before);
  monitor.StartMonitoring(&project);
  ASSERT_TRUE(monitor.IsMonitoring());

  before.SetProperty(u"size", u"3");
  ASSERT_EQ(log.heard.size(), 1u);
  EXPECT_EQ(log.heard[0].hint, 0);
  // The source is compared as a plain address, so the item is first converted to the base class
  // pointer that the monitor reports.
  EXPECT_EQ(log.heard[0].source, static_cast<CDataItem*>(&before));
  EXPECT_EQ(log.heard[0].sourceHint, 0);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(log.heard[0].data)), u"size");

  // An item added later is followed; one removed is not.
  CTestDataItem later;
  Items()->Add(&later);
  ASSERT_EQ(log.heard.size(), 2u);
  // Hint 1 marks a change of the collection and 0 one of an item. For the collection the source
  // hint is 2 for an added item and 3 for one that left.
  EXPECT_EQ(log.heard[1].hint, 1);
  EXPECT_EQ(log.heard[1].source, Items());
  EXPECT_EQ(log.heard[1].sourceHint, 2);
  EXPECT_EQ(log.heard[1].data, reinterpret_cast<std::intptr_t>(static_cast<CDataItem*>(&later)));
  later.SetProperty(u"size", u"4");
  EXPECT_EQ(log.heard.size(), 3u);
  Items()->Extract(&before);
  EXPECT_EQ(log.heard.back().sourceHint, 3);
  const std::size_t count = log.heard.size();
  before.SetProperty(u"size", u"5");
  EXPECT_EQ(log.heard.size(), count);

  // A watched item that is destroyed leaves the store first, which the relay reports,
  // and is forgotten.
  {
    CTestDataItem brief;
    Items()->Add(&brief);
    // Clearing after the add leaves only the notice sent when the item is destroyed at the end of
    // the block.
    log.heard.clear();
  }
  ASSERT_EQ(log.heard.size(), 1u);
  EXPECT_EQ(log.heard[0].hint, 1);
  EXPECT_EQ(log.heard[0].sourceHint, 3);
  Items()->Extract(&later);
}

TEST_F(GlobalDataMonitorTest, StartTwiceIsOnceAndEndStopsTheRelay) {
  CTestDataItem item;
  Items()->Add(&item);
  monitor.StartMonitoring(&project);
  // A second start must not attach again, or the single change below would be heard twice.
  monitor.StartMonitoring(&project);
  item.SetProperty(u"size", u"1");
  EXPECT_EQ(log.heard.size(), 1u);  // observed once, heard once
  monitor.EndMonitoring();
  EXPECT_FALSE(monitor.IsMonitoring());
  item.SetProperty(u"size", u"2");
  CTestDataItem other;
  Items()->Add(&other);
  EXPECT_EQ(log.heard.size(), 1u);
  monitor.EndMonitoring();  // not monitoring: nothing
  Items()->Extract(&item);
  Items()->Extract(&other);
}

TEST_F(GlobalDataMonitorTest, NoProjectNoMonitoring) {
  monitor.StartMonitoring(nullptr);
  EXPECT_FALSE(monitor.IsMonitoring());
}

TEST_F(GlobalDataMonitorTest, AProjectClosedWhileWatchedEndsTheWatch) {
  // On the heap, so that it can be destroyed in the middle of the watch.
  auto* brief = new CProjectDocument();
  monitor.StartMonitoring(brief);
  ASSERT_TRUE(monitor.IsMonitoring());
  delete brief;
  EXPECT_FALSE(monitor.IsMonitoring());
  monitor.StartMonitoring(&project);  // and the next project can be watched
  EXPECT_TRUE(monitor.IsMonitoring());
}

}  // namespace
