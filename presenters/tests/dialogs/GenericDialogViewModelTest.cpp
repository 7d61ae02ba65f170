// The generic dialog and splash-screen view models of both editions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenters/dialogs/GenericDialogViewModel.h"
#include "presenters/dialogs/SplashScreenViewModel.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters {
namespace {

using test::U8;

// Checks what differs between the two editions' view models and what they share. Both pairs are
// held through their interfaces, so each answer comes by virtual dispatch, as a caller would get
// it. For the splash screen a recorder stands in for the window and turns every call into one line
// with its argument, so comparing the whole vector checks values, order and the absence of extra
// calls together.
TEST(GenericDialogViewModelTest, DesktopOffersHelpAndTheServerNone) {
  std::unique_ptr<IGenericDialogViewModel> desktop = std::make_unique<CTraditionalGenericDialogViewModel>();
  std::unique_ptr<IGenericDialogViewModel> server = std::make_unique<CTessarinGenericDialogViewModel>();
  EXPECT_TRUE(desktop->IsHelpAvailable());
  EXPECT_FALSE(server->IsHelpAvailable());
  EXPECT_EQ(std::u16string(desktop->GetProductNameProvider()->GetProductName()), u"Lumivane");
  EXPECT_EQ(std::u16string(server->GetProductNameProvider()->GetProductName()), u"Tessarin Tools");
}

struct RecordingSplash : ISplashScreenDialog {
  void SetCaption(const char16_t* caption) override { calls.push_back("SetCaption(" + U8(caption) + ")"); }
  void ShowStandardImage() override { calls.push_back("ShowStandardImage"); }
  void ShowTessarinImage() override { calls.push_back("ShowTessarinImage"); }
  void SetMinimumDisplayTime(int ms) override { calls.push_back("SetMinimumDisplayTime(" + std::to_string(ms) + ")"); }
  void SetHeight(int pixels) override { calls.push_back("SetHeight(" + std::to_string(pixels) + ")"); }
  void SetWidth(int pixels) override { calls.push_back("SetWidth(" + std::to_string(pixels) + ")"); }
  void SetCopyrightText(const char16_t* text) override { calls.push_back("SetCopyrightText(" + U8(text) + ")"); }
  std::vector<std::string> calls;
};

TEST(SplashScreenViewModelTest, ConfiguresTheWindowInOrderWithTheEditionsPictureAndNotice) {
  const struct {
    std::unique_ptr<ISplashScreenViewModel> viewModel;
    std::string caption, picture, notice;
  } cases[] = {
      {std::make_unique<CTraditionalSplashScreenViewModel>(), "Lumivane", "ShowStandardImage",
       "Lumivane. Copyright © Corvanta. All rights reserved."},
      {std::make_unique<CTessarinSplashScreenViewModel>(), "Tessarin Tools", "ShowTessarinImage",
       "Tessarin Tools. Copyright © Corvanta. All rights reserved."},
  };
  // The unique_ptr member makes a case uncopyable, hence the reference. Its const covers the
  // pointer, not the view model behind it, so a non-const ConfigureSplashScreen can still be
  // called.
  for (const auto& c : cases) {
    // A new recorder for each case; otherwise the first edition's six calls would precede the
    // second's.
    RecordingSplash splash;
    c.viewModel->ConfigureSplashScreen(&splash);
    // Caption, picture and notice vary by edition; the 2000 ms and the 358 by 500 pixels are
    // common to both.
    EXPECT_EQ(splash.calls,
              (std::vector<std::string>{"SetCaption(" + c.caption + ")", c.picture, "SetMinimumDisplayTime(2000)",
                                        "SetHeight(358)", "SetWidth(500)", "SetCopyrightText(" + c.notice + ")"}));
  }
}

}  // namespace
}  // namespace presenters
