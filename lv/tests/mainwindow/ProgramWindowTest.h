#pragma once
// A fixture with the program's main window, made without a splash and not started: its
// services, menus and command table are there, no view model is bound yet.

#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"

class ProgramWindowTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    SetProgramCommandLine(u"lv -nosplash");
    main = vcl::New<TMainForm>(vcl::Application, EMainWindowSetup::kProgram);
    vcl::Application->SetMainForm(main);
  }
  void TearDown() override {
    delete main;
    SetProgramCommandLine(u"");
    vcl::Application->SetMainForm(nullptr);
    vcltest::VclTest::TearDown();
  }
  TMainForm* main = nullptr;
};
