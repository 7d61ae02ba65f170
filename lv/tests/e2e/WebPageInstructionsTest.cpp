// "Web Page..." of the related-document dialog and of the coach dialog: the instructions of
// their kind first, then the browser; the address the user copies there is in the dialog's
// field when the program is active again. With the clipboard holding no address the browser
// still starts and the field keeps what it had.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <string>
#include <vector>

#include "lv/dialogs/RelatedDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/CoachPage.h"
#include "lv/viewbase/InstructionsDialog.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using e2e::Utf8;

// Runs the "Web Page..." buttons with an in-memory clipboard and a launcher that only records, so
// no browser starts and the desktop's clipboard stays untouched. Each test registers a handler for
// the outer dialog, then opens it from the tree menu. Inside that handler the order is fixed:
// expect the instructions, click the button, come back from the browser, read the field. What the
// handlers see is kept in the fixture or in the test's locals and checked once the menu click has
// returned.
class WebPageInstructions : public e2e::E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    previousStore = vcl::SetClipboardStore(&clipboard);
    previousLauncher = platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      // Keeps just the last argument, the address handed to the browser, so argv must not be
      // empty. Returning true reports a successful start.
      started.push_back(argv.back());
      return true;
    });
  }
  void TearDown() override {
    // The base class tears down while both replacements are still in place. They must then be
    // taken out before the fixture goes, since the launcher captures this and the store is a
    // member.
    E2eTest::TearDown();
    platform::SetLauncherForTesting(std::move(previousLauncher));
    vcl::SetClipboardStore(previousStore);
  }
  void Click(vcl::TControl& control) { ClickAt(control, {control.Width() / 2, control.Height() / 2}); }
  // The next instructions: what they say is kept, then Go.
  void ExpectInstructions() {
    // This only registers the handler, so it must come before the click that opens the
    // instructions.
    vcltest::ExpectModal(u"InstructionsDialog", [this](vcl::TCustomForm& form) {
      auto& instructions = static_cast<TInstructionsDialog&>(form);
      titles.push_back(instructions.lblTitle->Caption());
      texts.push_back(instructions.reInstructions->Text());
      // The title is already added, so the screenshots number from 1.
      vcltest::SaveScreenshot(form, "e2e-WebPageInstructions-" + std::to_string(titles.size()) + ".png");
      Click(*instructions.btnOk);
    });
  }
  // The user goes to the browser, copies `copied` there and comes back.
  void BackFromTheBrowser(std::u16string_view copied) {
    // The text must be on the clipboard before the program turns active, the moment the dialog
    // looks for an address.
    vcl::Clipboard().SetAsText(std::u16string(copied));
    // No real window loses focus here, so both state changes are emitted by hand, inactive first
    // to make a full round trip.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    Pump();
  }

  vcl::TMemoryClipboardStore clipboard;
  vcl::IClipboardStore* previousStore = nullptr;
  platform::Launcher previousLauncher;
  std::vector<std::string> started;
  std::vector<std::u16string> titles, texts;
};

TEST_F(WebPageInstructions, ARelatedDocumentsWebPageShowsItsInstructionsAndTakesTheCopiedAddress) {
  Start();
  std::u16string link, name;
  vcltest::ExpectModal(u"TRelatedDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TRelatedDialog&>(form);
    ExpectInstructions();
    Click(*dialog.btnWebPage);
    BackFromTheBrowser(u"https://example.org/charter.htm");
    // Copied out while the dialog is still open, as the checks run after it has closed.
    link = dialog.ebRelatedDocument->Text();
    name = dialog.ebDisplay->Text();
    Click(*dialog.btnCancel);
  });
  ClickTreeMenu(u"Current Process", {u"New", u"Related Document..."});
  ASSERT_EQ(titles.size(), 1u) << "the instructions come before the browser";
  EXPECT_EQ(titles[0], u"To add a web page related document, follow these instructions:");
  EXPECT_NE(texts[0].find(u"copy its address"), std::u16string::npos) << Utf8(texts[0]);
  EXPECT_EQ(started, std::vector<std::string>{"about:blank"});
  EXPECT_EQ(link, u"https://example.org/charter.htm");
  // The display name is the last part of the address, after its final slash.
  EXPECT_EQ(name, u"charter.htm");
}

TEST_F(WebPageInstructions, TheCoachsWebPageShowsItsInstructionsAndStartsTheBrowserWhateverTheClipboardHolds) {
  Start();
  std::u16string withText, withAddress;
  vcltest::ExpectModal(u"TCoachDialog", [&](vcl::TCustomForm& form) {
    TCoachPage& page = *static_cast<TCoachDialog&>(form).CoachPage;
    ExpectInstructions();
    Click(*page.btnWebPage);
    BackFromTheBrowser(u"not an address");
    withText = page.ebCoachFile->Text();
    // The second round needs its own expectation, as the first was used up by the earlier click.
    ExpectInstructions();
    Click(*page.btnWebPage);
    BackFromTheBrowser(u"https://example.org/coach/intro.htm");
    withAddress = page.ebCoachFile->Text();
    form.SetModalResult(vcl::mrCancel);
  });
  ClickTreeMenu(u"Current Process", {u"Add Coach"});
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], u"To add a web page coach, follow these instructions:");
  EXPECT_NE(texts[0].find(u"copy its address"), std::u16string::npos) << Utf8(texts[0]);
  EXPECT_EQ(started, (std::vector<std::string>{"about:blank", "about:blank"})) << "each Go starts the browser";
  EXPECT_EQ(withText, u"") << "no address copied: the field stays as it was";
  EXPECT_EQ(withAddress, u"https://example.org/coach/intro.htm");
}

}  // namespace
