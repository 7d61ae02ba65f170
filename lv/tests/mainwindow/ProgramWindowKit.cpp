/*
 * Makes the user-interface module and the main window and, if the settings hold no user name, sets
 * up a script that fills in and accepts the name dialog.
 */
#include "lv/tests/mainwindow/ProgramWindowKit.h"

#include <gtest/gtest.h>

#include "lv/dialogs/UserInfoDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace lvtest {

void CreateProgramWindow(TUIModule*& module, TMainForm*& main, const char16_t* userName) {
  using namespace vcl;
  module = New<TUIModule>(Application);  // as the program makes it first
  main = New<TMainForm>(Application, EMainWindowSetup::kProgram);
  Application->SetMainForm(main);
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  ASSERT_NE(settings, nullptr);
  // An empty default comes back when no name is stored, so a zero first character means the dialog
  // is due.
  if (*settings->GetString(u"\\User", u"Name", u"")) return;
  // The script captures just the pointer, so the text of `userName` must live until the dialog
  // shows.
  vcltest::ExpectModal(u"TUserInfoDialog", [userName](TCustomForm& form) {
    auto& dialog = static_cast<TUserInfoDialog&>(form);
    dialog.ebName->SetText(userName);
    vcltest::Click(*dialog.btnOk);
  });
}

}  // namespace lvtest
