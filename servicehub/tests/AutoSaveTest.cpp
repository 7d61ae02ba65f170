#include <gtest/gtest.h>

#include <filesystem>

#include "servicehub/tests/ProjectFixture.h"

namespace {

using lvtest::U;

class AutoSaveTest : public lvtest::ProjectServiceFixture {
 protected:
  void SetUp() override {
    ProjectServiceFixture::SetUp();
    clock = std::make_shared<servicehub::CManualStepSleeper>();
    service->GetAutoSaveWatch()->SetSleeper(clock);
    const std::string path = lvtest::FreshPath("autosave/Plan.lvp");
    lvtest::WriteProject(path);
    ASSERT_NE(Open(path), nullptr);
  }
  void Seconds(int64_t seconds) { clock->Advance(seconds * 1000); }
  std::shared_ptr<servicehub::CManualStepSleeper> clock;
};

TEST_F(AutoSaveTest, OnlyDirtySecondsCountTowardsTheRequest) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  service->SetAutoSave(600);
  manager.SetDirty(true);
  Seconds(599);
  EXPECT_EQ(ui.autoSaveRequests, 0);
  Seconds(1);
  EXPECT_EQ(ui.autoSaveRequests, 1);
  Seconds(600);
  EXPECT_EQ(ui.autoSaveRequests, 2);

  // 300 dirty seconds, saved and clean for an hour: 300 more dirty seconds bring the next.
  Seconds(300);
  manager.SetDirty(false);
  Seconds(3600);
  manager.SetDirty(true);
  Seconds(299);
  EXPECT_EQ(ui.autoSaveRequests, 2);
  Seconds(1);
  EXPECT_EQ(ui.autoSaveRequests, 3);

  // A restart counts from zero; 0 switches it off.
  Seconds(500);
  service->SetAutoSave(600);
  Seconds(500);
  EXPECT_EQ(ui.autoSaveRequests, 3);
  service->SetAutoSave(0);
  EXPECT_EQ(service->GetAutoSaveWatch()->GetState(), 0);
}

TEST_F(AutoSaveTest, NoProjectMeansNoRequestAndNoRecoveryFile) {
  service->SetAutoSave(5);
  service->SetViewer(true);
  ASSERT_TRUE(service->CloseProject());
  EXPECT_EQ(service->GetAutoSaveWatch()->GetState(), 0);  // closing stops the watch

  // A watch left running without a project (as after a fatal save) asks nothing.
  service->SetAutoSave(5);
  CRuntimeManager::Instance().SetDirty(true);
  Seconds(20);
  EXPECT_EQ(ui.autoSaveRequests, 0);
  const std::string recovery = lvtest::FreshPath("autosave/Recovery.lvp");
  EXPECT_EQ(service->DoAutoSave(U(recovery).c_str(), {}), fsNotSaved);
  EXPECT_FALSE(std::filesystem::exists(recovery));
  service->SetAutoSave(0);
}

TEST(AutoSaveWatchTest, StopWakesTheRealSleeperAtOnce) {
  CAutoSaveWatch watch(nullptr);
  watch.Start(600);
  watch.Start(5);  // refused while running
  const auto start = std::chrono::steady_clock::now();
  watch.Stop();
  EXPECT_EQ(watch.GetState(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CAutoSaveWatch::kStepMs * 5));
  watch.Stop();    // idle: nothing
  watch.Start(0);  // ends at once by itself
  watch.Stop();
  EXPECT_EQ(watch.GetState(), 0);
}

}  // namespace
