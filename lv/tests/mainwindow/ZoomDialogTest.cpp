// The zoom dialog through the modal driver: each preset, typing a percentage, the range
// error and the Help button's rule.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lv/mainwindow/ZoomDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Offers the desktop edition's dialog view model, which has help.
class CHelpConfiguration : public presenters::IConfigurationService {
 public:
  bool IsAvailable() override { return true; }
  void Initialize(presenters::ESKUType, presenters::IDependencyResolver*) override {}
  presenters::IApplicationViewModel* CreateApplicationViewModel() override { return nullptr; }
  // Of the factories here, this is the one that yields an object; the others return null or empty
  // text, which is enough for a dialog that asks about help.
  presenters::IGenericDialogViewModel* CreateGenericDialogViewModel() override {
    return new presenters::CTraditionalGenericDialogViewModel;
  }
  presenters::ISplashScreenViewModel* CreateSplashScreenViewModel(presenters::ESKUType) override { return nullptr; }
  std::u16string GetSharedSettingsLocation(presenters::ESKUType) override { return {}; }
  std::u16string GetLocalSettingsLocation(presenters::ESKUType) override { return {}; }
  const char* GetAppIconResourceId(presenters::ESKUType) override { return ""; }
  std::u16string GetInitialMainWindowCaption(presenters::ESKUType) override { return {}; }
};

// The text of each open balloon.
std::vector<std::u16string> OpenBalloons() {
  // Keeps those of the Screen's forms that are balloons, in the Screen's order; the result is
  // empty when no balloon is open.
  std::vector<std::u16string> open;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i)))
      open.push_back(balloon->lblMessage->DisplayText());
  return open;
}

class ZoomDialogTest : public VclTest {
 protected:
  // Takes the configuration service away after each test, so that the registration made by the
  // help test can't give a later test's dialog a Help button.
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  // Opens the dialog preset with (current, setting), runs `script` on it while shown and
  // returns the zoom it hands back on OK (0 when it was not closed with OK).
  static int Run(int current, int setting, const std::function<void(TZoomDialog&)>& script) {
    TZoomDialog dialog(Application);
    dialog.SetZoom(current, setting);
    // The script has to be queued before ShowModal, which does not return until the dialog closes.
    // It is handed the local dialog and not the form passed in, so it reaches the typed fields
    // without a cast.
    ExpectModal(u"ZoomDialog", [&](TCustomForm&) { script(dialog); });
    // Zero can't be mistaken for a zoom: the results are percentages from 10 to 400 or the
    // negative page settings.
    return dialog.ShowModal() == mrOk ? dialog.GetZoom() : 0;
  }
  static void ClickOk(TZoomDialog& dialog) { Click(*dialog.btnOk); }
};

TEST_F(ZoomDialogTest, EachPresetChecksItsButtonAndReturnsItsValue) {
  struct Case {
    int setting;
    const char16_t* checked;
    int result;
    const char16_t* shown;  // the text in place of the spin box
    bool spinShows;
  };
  // 120 has no button of its own, so it falls to rbPercentage and stays 120; 500 is above the
  // largest preset and comes back as 400. The page settings are negative, so they can't collide
  // with a percentage, and they show a word in a plain box in place of the spin box.
  const Case cases[] = {
      {100, u"rbZoom100", 100, u"100%", true},
      {50, u"rbZoom50", 50, u"50%", true},
      {120, u"rbPercentage", 120, u"120%", true},
      {500, u"rbZoom400", 400, u"400%", true},
      {TZoomDialog::kZoomPageWidth, u"rbZoomPageWidth", -2, u"Width", false},
      {TZoomDialog::kZoomWholePage, u"rbZoomWholePage", -3, u"Page", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::u16string checked, shown;
    bool spinShows = false;
    const int result = Run(c.setting, c.setting, [&](TZoomDialog& dialog) {
      // The names of all checked buttons are joined, so the comparison below fails when none is
      // checked and also when two are, as in "rbZoom100rbZoom50".
      for (TRadioButton* r : {dialog.rbZoom400, dialog.rbZoom200, dialog.rbZoom150, dialog.rbZoom100, dialog.rbZoom75,
                              dialog.rbZoom50, dialog.rbZoomPageWidth, dialog.rbZoomWholePage, dialog.rbPercentage})
        if (r->Checked()) checked += r->Name();
      spinShows = dialog.seZoomPercent->Visible();
      shown = spinShows ? dialog.seZoomPercent->Text() : dialog.ebZoomPercent->Text();
      ClickOk(dialog);
    });
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(spinShows, c.spinShows);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(result, c.result);
  }
}

TEST_F(ZoomDialogTest, ClickingAPresetOrPercentageChangesTheResult) {
  EXPECT_EQ(Run(100, 100,
                [](TZoomDialog& dialog) {
                  Check(*dialog.rbZoomWholePage);
                  EXPECT_EQ(dialog.ebZoomPercent->Text(), u"Page");
                  ClickOk(dialog);
                }),
            TZoomDialog::kZoomWholePage);
  // The current zoom is 75 while the setting is page width (-2), so switching to the percentage
  // has to fall back on the current zoom.
  EXPECT_EQ(Run(75, -2,
                [](TZoomDialog& dialog) {
                  Check(*dialog.rbPercentage);
                  EXPECT_EQ(Screen->ActiveControl(), dialog.seZoomPercent);
                  EXPECT_TRUE(dialog.seZoomPercent->Visible());
                  ClickOk(dialog);
                }),
            75);
  EXPECT_EQ(Run(100, 100,
                [](TZoomDialog& dialog) {
                  // The selection makes the typed digits replace the 100% already there. Typing
                  // alone must then move the check from rbZoom100 to rbPercentage.
                  dialog.seZoomPercent->SelectAll();
                  TypeText(*dialog.seZoomPercent, u"250");
                  EXPECT_TRUE(dialog.rbPercentage->Checked());
                  ClickOk(dialog);
                }),
            250);
}

TEST_F(ZoomDialogTest, AnOutOfRangePercentageKeepsTheDialogOpenWithABalloon) {
  // Current zoom and setting differ on purpose: the text that returns after the refused 5 is 150%,
  // which shows that the setting is restored and not the current 100.
  const int result = Run(100, 150, [](TZoomDialog& dialog) {
    dialog.seZoomPercent->SelectAll();
    TypeText(*dialog.seZoomPercent, u"5");
    ClickOk(dialog);
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    EXPECT_EQ(OpenBalloons(), std::vector<std::u16string>{u"Zoom value must be between 10% and 400%"});
    EXPECT_EQ(dialog.seZoomPercent->Text(), u"150%");
    EXPECT_EQ(Screen->ActiveControl(), dialog.seZoomPercent);
    // If Escape cancelled the dialog as well, Run would return 0 and not 150.
    PressKey(VK_ESCAPE);  // closes the balloon
    ClickOk(dialog);
  });
  EXPECT_EQ(result, 150);
}

TEST_F(ZoomDialogTest, HelpShowsOnlyWhenTheEditionOffersIt) {
  {
    // The button is checked without showing the dialog, so its state must be settled during
    // construction. That is why the second dialog is built only after the service is registered.
    TZoomDialog dialog(Application);
    EXPECT_FALSE(dialog.btnHelp->Visible());
    EXPECT_FALSE(dialog.btnHelp->Enabled());
    // Starts as true so that the false below proves CancelHelp cleared it.
    bool callHelp = true;
    EXPECT_TRUE(dialog.CancelHelp(0, 0, callHelp));
    EXPECT_FALSE(callHelp);
  }
  GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, new CServiceObject<CHelpConfiguration>());
  TZoomDialog dialog(Application);
  EXPECT_TRUE(dialog.btnHelp->Visible());
  EXPECT_TRUE(dialog.btnHelp->Enabled());
  EXPECT_EQ(dialog.HelpContext(), TZoomDialog::kHelpContext);
  int asked = 0;
  Application->OnHelp = [&](WORD, std::intptr_t data, bool&) {
    asked = static_cast<int>(data);
    return true;
  };
  dialog.OnHelpClick(nullptr);
  EXPECT_EQ(asked, TZoomDialog::kHelpContext);
}

TEST_F(ZoomDialogTest, PictureOfTheDialog) {
  // The picture has to be taken inside the script, while the dialog is up; the OK click then lets
  // ShowModal return.
  Run(120, 120, [](TZoomDialog& dialog) {
    EXPECT_NE(SaveScreenshot(dialog, "zoom-dialog.png"), "");
    ClickOk(dialog);
  });
}

}  // namespace
