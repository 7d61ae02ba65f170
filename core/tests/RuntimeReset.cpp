// After every test of core, whatever it did and however it ended, the runtime manager is
// back to what a new process has: idle (no pass, no fragment, no running objects or
// aliases), clean, and with no file version or format. No test depends on the tests that
// ran before it.

#include <gtest/gtest.h>

#include "core/model/RuntimeManager.h"

namespace {

class CRuntimeReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    CRuntimeManager& manager = CRuntimeManager::Instance();
    manager.Reset();
    manager.SetDirty(false);
    manager.SetFileVersionAndFormat("unknown", "unknown");
  }
};

// Registered before the test main runs; GoogleTest owns the listener.
struct CRuntimeResetRegistration {
  CRuntimeResetRegistration() { ::testing::UnitTest::GetInstance()->listeners().Append(new CRuntimeReset); }
} g_runtimeReset;

}  // namespace
