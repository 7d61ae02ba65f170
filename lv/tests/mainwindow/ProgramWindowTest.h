#pragma once
// A fixture with the program's main window, made without a splash and not started: its
// services, menus and command table are there, no view model is bound yet. The page views'
// servers are bound as the program binds them before its window, so that each test runs
// alone as in the whole suite, and unbound after it.

#include <gtest/gtest.h>

#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

class ProgramWindowTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    BindInprocServers();
    SetProgramCommandLine(u"lv -nosplash");
    main = vcl::New<TMainForm>(vcl::Application, EMainWindowSetup::kProgram);
    vcl::Application->SetMainForm(main);
  }
  void TearDown() override {
    // The toolbar positions a test's window leaves go with it.
    if (auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid))
      settings->DeleteKey(u"\\General\\Toolbars");
    delete main;
    SetProgramCommandLine(u"");
    vcl::Application->SetMainForm(nullptr);
    UnbindInprocServers();
    vcltest::VclTest::TearDown();
  }
  // Shows the window and runs its start-up timer, as a user who has given a name already.
  void Start() {
    auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
    ASSERT_NE(settings, nullptr);
    settings->SetString(u"\\User", u"Name", u"Ann Lee");
    main->Show();
    vcltest::Advance(300);
    ASSERT_TRUE(main->IsStarted());
  }
  TMainForm* main = nullptr;
};
