// The global data monitor's registry of forms, its timer and its runs.

#include <gtest/gtest.h>

#include <string>

#include "core/document/PropertyMap.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/tests/forms/FormDocKit.h"
#include "core/tests/forms/FormTestKit.h"
#include "groundwork/EncodingUtil.h"
#include "platform/base/ThreadTimers.h"
#include "testkit/TestKit.h"

using namespace formtest;

namespace {

class FormMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = kit.AddRecord(u"risk", u"owner", u"Ann");
    form = kit.AddForm();
  }
  void TearDown() override { monitor.EndMonitoring(); }

  const CGlobalDataMonitor::CFormDocInfo* Info(CFormDocument* f) {
    for (const auto& info : monitor.GetForms())
      if (info.m_pForm == f) return &info;
    return nullptr;
  }
  // The text box bound to /risk/owner, which a run fills from global data.
  std::string Owner(CFormDocument* f) { return GetNodeValue(Find(f->GetDataXmlDoc(), "//Field[@id='A1']")); }
  void Wait(uint32_t ms) {
    clock.Advance(ms);
    platform::RunDueThreadTimers();
  }

  CGlobalDataMonitor& monitor = CGlobalDataMonitor::Instance();
  lvtest::ScopedManualClock clock;
  FormProject kit;
  CCustomDataItem* record = nullptr;
  CFormDocument* form = nullptr;
};

TEST_F(FormMonitorTest, FormsRegisterOnceWithTheirDesignStateAndSharedDataUse) {
  ASSERT_NE(Info(form), nullptr);
  EXPECT_TRUE(Info(form)->m_bUsesSETDATA);
  EXPECT_TRUE(Info(form)->m_bAutoUpdate);  // no design-mode key: filled in
  const std::size_t count = monitor.GetForms().size();
  form->SetParent(&kit.project);
  monitor.Add(nullptr);
  EXPECT_EQ(monitor.GetForms().size(), count);

  // A form in design mode, whose only formula is a lower-case setdata with blanks before.
  std::string html = kFormHtml;
  groundwork::StringReplace(html, "SETDATA(", " \tsetdata(");
  auto* designed = new CFormDocument();
  designed->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  designed->GetPropertyMap()->SetValue(u"\\View\\DesignMode", u"-1");
  designed->SetParent(nullptr);  // registers also without a parent
  ASSERT_NE(Info(designed), nullptr);
  EXPECT_FALSE(Info(designed)->m_bAutoUpdate);
  EXPECT_TRUE(Info(designed)->m_bUsesSETDATA);
  monitor.Update(designed, /*autoUpdate=*/false);
  EXPECT_FALSE(Info(designed)->m_bUsesSETDATA);
  monitor.Update(designed, /*autoUpdate=*/true);
  EXPECT_TRUE(Info(designed)->m_bAutoUpdate);
  EXPECT_TRUE(Info(designed)->m_bUsesSETDATA);
  delete designed;
  EXPECT_EQ(Info(designed), nullptr);
  CFormDocument never;
  monitor.Update(&never, /*autoUpdate=*/true);  // never added: nothing
  EXPECT_EQ(Info(&never), nullptr);

  // A form without SETDATA.
  std::string plain = kFormHtml;
  groundwork::StringReplace(plain, "SETDATA(1.23456,&quot;/risk/cost&quot;)", "1+1");
  CFormDocument* other = kit.AddForm(plain.c_str());
  EXPECT_FALSE(Info(other)->m_bUsesSETDATA);
}

TEST_F(FormMonitorTest, ABurstOfChangesGivesOneRunAQuietDelayAfterTheLast) {
  monitor.StartMonitoring(&kit.project);
  ASSERT_TRUE(monitor.IsMonitoring());
  record->SetProperty(u"owner", u"Bob");
  EXPECT_TRUE(monitor.IsTimerPending());
  Wait(1000);
  record->SetProperty(u"owner", u"Cleo");  // pushes the run back
  Wait(1499);
  EXPECT_EQ(Owner(form), "");
  Wait(1);
  EXPECT_EQ(Owner(form), "Cleo") << GetXML(form->GetDataXmlDoc());
  // The run's formula wrote /risk/cost and took its lock: one more run follows, which
  // changes nothing.
  EXPECT_EQ(record->GetProperty(u"cost"), u"1.23456");
  EXPECT_TRUE(monitor.IsTimerPending());
  Wait(1500);
  EXPECT_FALSE(monitor.IsTimerPending());
  // Expiry without a pending timer does nothing.
  SetFieldText(form->GetDataXmlDoc(), "A1", "typed");
  monitor.TimerExpired();
  EXPECT_EQ(Owner(form), "typed");
}

TEST_F(FormMonitorTest, ASkipHoldsForOneRunAndDesignedFormsAreLeftOut) {
  std::string plain = kFormHtml;
  groundwork::StringReplace(plain, "SETDATA(1.23456,&quot;/risk/cost&quot;)", "1+1");
  CFormDocument* reading = kit.AddForm(plain.c_str());  // shares no data: never run
  CFormDocument* designed = kit.AddForm();
  monitor.Update(designed, /*autoUpdate=*/false);
  monitor.StartMonitoring(&kit.project);
  monitor.SkipAutoUpdate(form);
  monitor.SkipAutoUpdate(form);
  record->SetProperty(u"owner", u"Bob");
  Wait(1500);
  EXPECT_EQ(Owner(form), "");
  record->SetProperty(u"owner", u"Cleo");
  Wait(1500);
  EXPECT_EQ(Owner(form), "Cleo");
  EXPECT_EQ(Owner(reading), "");
  EXPECT_EQ(Owner(designed), "");
  // A run itself may be started by hand.
  monitor.Update(designed, /*autoUpdate=*/true);
  monitor.ExecuteDataSharingAndFormula();
  EXPECT_EQ(Owner(designed), "Cleo");
}

TEST_F(FormMonitorTest, NoRunOutlivesMonitoring) {
  monitor.StartMonitoring(&kit.project);
  record->SetProperty(u"owner", u"Bob");
  ASSERT_TRUE(monitor.IsTimerPending());
  monitor.EndMonitoring();  // a project starts to load
  EXPECT_FALSE(monitor.IsTimerPending());
  Wait(5000);
  EXPECT_EQ(Owner(form), "");
  // A countdown started while not monitoring runs nothing either.
  monitor.StartTimer();
  Wait(1500);
  EXPECT_EQ(Owner(form), "");
  EXPECT_EQ(platform::PendingThreadTimerCount(), 0u);
}

TEST_F(FormMonitorTest, RemovingTheLastFormEndsMonitoringAndForgetsItsSkip) {
  // Another project's forms must not keep monitoring going: this test's project holds the
  // only registered forms.
  monitor.StartMonitoring(&kit.project);
  monitor.SkipAutoUpdate(form);
  kit.project.GetDocs()->Remove(form);
  EXPECT_FALSE(monitor.IsMonitoring());
  record->SetProperty(u"owner", u"Bob");
  EXPECT_FALSE(monitor.IsTimerPending());

  // A new form may take the old one's address: it is not skipped.
  form = kit.AddForm();
  monitor.StartMonitoring(&kit.project);
  record->SetProperty(u"owner", u"Cleo");
  Wait(1500);
  EXPECT_EQ(Owner(form), "Cleo");
}

TEST_F(FormMonitorTest, StartingRestoresTheLockStatesOnceEvenWithoutAProject) {
  const std::u16string lockId = groundwork::GUIDToString(form->GetPersistID(), /*withoutBraces=*/false) + u" - Total";
  form->AddLockedDataItem(record->GetGUID(), u"cost", lockId.c_str(), u"ui");
  form->SaveDataItemLockState();
  form->UnlockDataItems();  // nothing was locked on the item: the list empties
  ASSERT_TRUE(form->GetLockedDataItems().empty());
  monitor.StartMonitoring(nullptr);
  EXPECT_FALSE(monitor.IsMonitoring());
  EXPECT_TRUE(record->IsLocked(u"cost"));
  EXPECT_EQ(form->GetLockedDataItems().size(), 1u);

  monitor.StartMonitoring(&kit.project);
  form->UnlockDataItems();
  monitor.StartMonitoring(&kit.project);  // already monitoring: no restore
  EXPECT_FALSE(record->IsLocked(u"cost"));
}

// A shared-data value that changes on every run restarts the timer for three runs in a
// row at most; a change from outside starts the count again.
TEST_F(FormMonitorTest, SelfFeedingRunsStopAfterThreeRestarts) {
  std::string feeding = kFormHtml;
  groundwork::StringReplace(feeding, "SETDATA(1.23456,&quot;/risk/cost&quot;)",
                            "SETDATA(RAND(),&quot;/risk/cost&quot;)");
  kit.project.GetDocs()->Remove(form);
  form = kit.AddForm(feeding.c_str());
  monitor.StartMonitoring(&kit.project);
  int changes = 0;
  for (int round = 0; round < 2; ++round) {
    record->SetProperty(u"owner", round == 0 ? u"Bob" : u"Cleo");
    std::u16string last = record->GetProperty(u"cost");
    for (int i = 0; i < 10 && monitor.IsTimerPending(); ++i) {
      Wait(1500);
      if (record->GetProperty(u"cost") != last) ++changes;
      last = record->GetProperty(u"cost");
    }
    EXPECT_FALSE(monitor.IsTimerPending());
    EXPECT_EQ(changes, 4 * (round + 1));  // the run of the change, then three more
  }
}

}  // namespace
