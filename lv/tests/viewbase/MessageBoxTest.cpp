// The program's message box: captions, the buttons' order, growth and results, the
// message's ampersands and the link under it, with a configuration service registered as
// the main window registers it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "groundwork/TextExtent.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Answers only the generic dialog view model of the desktop edition.
class CDesktopConfiguration : public presenters::IConfigurationService {
 public:
  bool IsAvailable() override { return true; }
  void Initialize(presenters::ESKUType, presenters::IDependencyResolver*) override {}
  presenters::IApplicationViewModel* CreateApplicationViewModel() override { return nullptr; }
  presenters::IGenericDialogViewModel* CreateGenericDialogViewModel() override {
    // Counts the view models handed out, so a test can tell a caption fetched for each message
    // from one that was kept.
    ++created;
    return new presenters::CTraditionalGenericDialogViewModel;
  }
  presenters::ISplashScreenViewModel* CreateSplashScreenViewModel(presenters::ESKUType) override { return nullptr; }
  std::u16string GetSharedSettingsLocation(presenters::ESKUType) override { return {}; }
  std::u16string GetLocalSettingsLocation(presenters::ESKUType) override { return {}; }
  const char* GetAppIconResourceId(presenters::ESKUType) override { return ""; }
  std::u16string GetInitialMainWindowCaption(presenters::ESKUType) override { return {}; }
  int created = 0;
};

// Records what would be launched instead of launching it. The configuration service is not
// registered here but by the tests that want it, since one test depends on its absence.
class MessageBoxTest : public VclTest {
 protected:
  void SetUp() override {
    // The replacement reports success and starts nothing. It captures the fixture, so TearDown has
    // to take it out again before the fixture is gone.
    platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    // Runs after the tests that registered nothing as well.
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    platform::SetLauncherForTesting({});
    VclTest::TearDown();
  }
  CDesktopConfiguration& RegisterConfiguration() {
    // The broker gets the service as a plain pointer, and the caller a reference to the same
    // object, to be used only while the test runs.
    auto* service = new CServiceObject<CDesktopConfiguration>();
    GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, service);
    return *service;
  }
  std::vector<std::vector<std::string>> launched;
};

// What a shown message box looked like.
struct Shown {
  std::u16string caption, defaultButton, cancelButton;
  // Component names, not captions: a Yes button captioned "Replace" is still recorded as "Yes".
  std::vector<std::u16string> buttons;  // left to right
  TMsgDlgType type = mtCustom;
};

// The next message box is recorded into `shown`; then the button `click` is clicked, or
// Escape pressed (the close box used when there are no buttons).
void Answer(Shown& shown, std::u16string click = {}) {
  // This returns before any message box is up, so `click` is captured by copy, while `shown` is a
  // reference and must outlive the call that shows the box.
  ExpectModal(u"TMessageForm", [&shown, click](TCustomForm& form) {
    // The cast is unchecked and relies on the class name given to ExpectModal.
    auto& dialog = static_cast<TMessageForm&>(form);
    shown.caption = dialog.Caption();
    shown.type = dialog.DialogType();
    std::vector<TButton*> row;
    for (int i = 0; i < dialog.ControlCount(); ++i)
      if (auto* b = dynamic_cast<TButton*>(dialog.Controls(i))) row.push_back(b);
    // The order of the controls need not be the order on screen, so the row is sorted by left
    // edge.
    std::sort(row.begin(), row.end(), [](TButton* a, TButton* b) { return a->Left() < b->Left(); });
    for (TButton* b : row) {
      shown.buttons.push_back(b->Name());
      if (b->Default()) shown.defaultButton = b->Name();
      if (b->Cancel()) shown.cancelButton = b->Name();
    }
    // Three ways to end the box, in this order: the named button, the close box when the row is
    // empty, and otherwise Escape.
    if (!click.empty()) return Click(Find<TButton>(dialog, click));
    if (row.empty()) return dialog.Close();
    PressKey(VK_ESCAPE);
  });
}

}  // namespace

TEST_F(MessageBoxTest, TheCaptionIsTheProductNameFetchedForEveryMessage) {
  CDesktopConfiguration& config = RegisterConfiguration();
  Shown shown;
  ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
    shown.caption = form.Caption();
    PressKey(VK_ESCAPE);
  });
  // The row has a Cancel button, so Escape answers mrCancel.
  EXPECT_EQ(ShowMessageBox(u"Delete?", mtConfirmation, MsgDlgSet({mbOK, mbCancel})), mrCancel);
  EXPECT_EQ(shown.caption, u"Lumivane");
  ExpectModalResult(u"TMessageForm", mrOk);
  EXPECT_EQ(ShowProductMessageBox(u"Failed", mikError, mbkOk), mrOk);
  // Two messages, one from each function, made two view models: the product name is not kept from
  // the first.
  EXPECT_EQ(config.created, 2);
}

TEST_F(MessageBoxTest, WithoutTheConfigurationServiceTheCaptionIsEmpty) {
  Shown shown;
  ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
    shown.caption = form.Caption();
    form.SetModalResult(mrOk);
  });
  EXPECT_EQ(ShowMessageBox(u"Saved", mtInformation, MsgDlgSet({mbOK})), mrOk);
  EXPECT_EQ(shown.caption, u"");
}

TEST_F(MessageBoxTest, KindsChooseTheIconAndTheButtonsAndEscapeAnswersAsTheRowSays) {
  struct Case {
    int icon, buttons;
    TMsgDlgType type;
    std::vector<std::u16string> row;
    std::u16string defaultButton;
    int escape;
  };
  // Escape answers with Cancel where the row has it, with No for Yes and No, and with OK where
  // that is the only button. The icon values 7 and -1 both end as a warning, and the button values
  // 2 and 5 give an empty row, which still answers mrCancel.
  const Case cases[] = {
      {mikWarning, mbkOk, mtWarning, {u"OK"}, u"OK", mrOk},
      {mikError, mbkOkCancel, mtError, {u"OK", u"Cancel"}, u"OK", mrCancel},
      {mikInformation, mbkYesNoCancel, mtInformation, {u"Yes", u"No", u"Cancel"}, u"Yes", mrCancel},
      {7, mbkYesNo, mtWarning, {u"Yes", u"No"}, u"Yes", mrNo},
      {-1, 2, mtWarning, {}, u"", mrCancel},  // no buttons: only the close box ends it
      {mikConfirmation, 5, mtConfirmation, {}, u"", mrCancel},
  };
  for (const Case& c : cases) {
    Shown shown;
    Answer(shown);
    EXPECT_EQ(ShowMessageBoxWithCaption(u"Text", u"Repository", c.icon, c.buttons), c.escape) << c.icon;
    EXPECT_EQ(shown.caption, u"Repository");
    EXPECT_EQ(shown.type, c.type);
    EXPECT_EQ(shown.buttons, c.row);
    EXPECT_EQ(shown.defaultButton, c.defaultButton);
  }
}

TEST_F(MessageBoxTest, AnAmpersandShowsAsItselfAndMarksNoMnemonic) {
  std::u16string shownText;
  bool marks = true;
  ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
    // With ShowAccelChar on, a VCL label takes an ampersand as the mark of an underlined letter
    // and does not draw it. Both the drawn text and the flag are checked.
    auto& label = Find<TLabel>(form, u"Message");
    shownText = label.DisplayText();
    marks = label.ShowAccelChar();
    PressKey(VK_ESCAPE);
  });
  ShowMessageBox(u"Save & close?", mtConfirmation, MsgDlgSet({mbYes, mbNo}));
  EXPECT_EQ(shownText, u"Save & close?");
  EXPECT_FALSE(marks);
}

TEST_F(MessageBoxTest, AWideCaptionGrowsItsButtonAndPushesTheRowAndTheDialog) {
  struct Geometry {
    int okWidth = 0, cancelLeft = 0, width = 0;
  };
  // Only queues the script: the geometry is filled in when the next message box is shown, so `g`
  // must still exist then.
  auto measure = [](Geometry& g) {
    ExpectModal(u"TMessageForm", [&g](TCustomForm& form) {
      g.okWidth = Find<TButton>(form, u"OK").Width();
      g.cancelLeft = Find<TButton>(form, u"Cancel").Left();
      g.width = form.Width();
      Click(Find<TButton>(form, u"OK"));
    });
  };
  Geometry plain, wide, narrow;
  measure(plain);
  EXPECT_EQ(ShowMessageBox(u"Go on?", mtConfirmation, MsgDlgSet({mbOK, mbCancel})), mrOk);

  Corvanta::MessageBoxButtonNames names;
  names.OK = u"Continue with the upload of every file";
  // The box has no such button, so this caption must not affect the widths; the sums below allow
  // for the OK button alone.
  names.YesToAll = u"A caption for a button that is not there";
  SIZE size{};
  // Measures the caption in the font the expected width is based on; the button is to be 20 wider
  // than the text.
  groundwork::GetTextExtent(names.OK.c_str(), 8, u"Tahoma", &size);
  measure(wide);
  EXPECT_EQ(ShowMessageBoxEx(u"", u"Go on?", mtConfirmation, MsgDlgSet({mbOK, mbCancel}), names, 0, nullptr), mrOk);
  // If the text were 200 wide and the plain button 75, growth would be 200 + 20 - 75 = 145, and
  // both Cancel's left edge and the dialog's width would have to rise by 145.
  const int growth = size.cx + 20 - plain.okWidth;
  // Were the caption to fit the plain button, the checks that follow would say nothing about
  // growth, so the test stops here.
  ASSERT_GT(growth, 0);
  EXPECT_EQ(wide.okWidth, size.cx + 20);
  EXPECT_EQ(wide.cancelLeft, plain.cancelLeft + growth);
  EXPECT_EQ(wide.width, plain.width + growth);

  names.OK = u"Go";  // narrower than the button: nothing moves
  measure(narrow);
  EXPECT_EQ(ShowMessageBoxEx(u"", u"Go on?", mtConfirmation, MsgDlgSet({mbOK, mbCancel}), names, 0, nullptr), mrOk);
  EXPECT_EQ(narrow.okWidth, plain.okWidth);
  EXPECT_EQ(narrow.cancelLeft, plain.cancelLeft);
  EXPECT_EQ(narrow.width, plain.width);
}

TEST_F(MessageBoxTest, CustomCaptionsFollowTheProgramsOrder) {
  Shown shown;
  // The button is found by its name, although its caption is "Replace all".
  Answer(shown, u"YesToAll");
  Corvanta::MessageBoxButtonNames names;
  names.Yes = u"Replace";
  names.YesToAll = u"Replace all";
  EXPECT_EQ(ShowMessageBoxEx(u"", u"Replace the file?", mtConfirmation, MsgDlgSet({mbYes, mbNo, mbYesToAll, mbNoToAll}),
                             names, 0, nullptr),
            mrYesToAll);
  // The row keeps each "to all" button beside its single one, whatever order the set was written
  // in.
  EXPECT_EQ(shown.buttons, (std::vector<std::u16string>{u"Yes", u"YesToAll", u"No", u"NoToAll"}));
}

TEST_F(MessageBoxTest, TheLinkShowsUnderTheMessageAndOpensAWebAddressWithoutClosing) {
  const std::u16string url = u"https://example.org/help";
  TRect message, link;
  TColor colour = clNone;
  ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
    message = Find<TLabel>(form, u"Message").BoundsRect();
    auto& label = Find<TLabel>(form, u"Link");
    // The link is clicked before the result is read, so mrNone shows that the box stayed open; OK
    // then ends it.
    Click(label);
    link = label.BoundsRect();
    colour = label.Font().Color();
    EXPECT_EQ(form.ModalResult(), mrNone);
    EXPECT_LE(link.Bottom, Find<TButton>(form, u"OK").Top());
    Click(Find<TButton>(form, u"OK"));
  });
  EXPECT_EQ(ShowMessageBox(u"See the help.", mtInformation, MsgDlgSet({mbOK}), 0, &url), mrOk);
  // The link is placed from the message label: with a message ending at 40, the link starts at 48,
  // indented by 20.
  EXPECT_EQ(link.Top, message.Bottom + 8);
  EXPECT_EQ(link.Left, message.Left + 20);
  EXPECT_EQ(colour, clPurple);
  // One launch, with the address as an argument of its own.
  EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", "https://example.org/help"}}));
}

TEST_F(MessageBoxTest, ALinkToAFileOpensOnlyAfterAQuestionAndAProgramNever) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const auto folder = std::filesystem::temp_directory_path() / ("lv-link-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string report = (folder / "report.txt").string(), script = (folder / "run.sh").string();
  std::ofstream(report) << "text";
  std::ofstream(script) << "#!/bin/sh\n";
  // Queues a box whose link is clicked and which then closes. Here mrNone means that no question
  // is expected, so none is scripted.
  auto clickLink = [](TModalResult questionAnswer) {
    ExpectModal(u"TMessageForm", [questionAnswer](TCustomForm& form) {
      // The question comes up inside the click, while the first box is still open, so its answer
      // must be queued just before the click.
      if (questionAnswer != mrNone) ExpectModalResult(u"TMessageForm", questionAnswer);
      Click(Find<TLabel>(form, u"Link"));
      form.SetModalResult(mrOk);
    });
  };
  const std::u16string reportLink = platform::FromUtf8(report), scriptLink = platform::FromUtf8(script);
  // An existing script, two addresses with other schemes and a path that names no file: each is
  // turned down without a question.
  const std::u16string refused[] = {scriptLink, u"javascript:alert(1)", u"file:///etc/passwd", u"no such file"};
  for (const std::u16string& text : refused) {
    clickLink(mrNone);
    ShowMessageBox(u"See", mtInformation, MsgDlgSet({mbOK}), 0, &text);
  }
  EXPECT_TRUE(launched.empty());
  clickLink(mrNo);
  ShowMessageBox(u"See", mtInformation, MsgDlgSet({mbOK}), 0, &reportLink);
  // The report does raise the question, and No leaves it unopened.
  EXPECT_TRUE(launched.empty());
  clickLink(mrYes);
  ShowMessageBox(u"See", mtInformation, MsgDlgSet({mbOK}), 0, &reportLink);
  ASSERT_EQ(launched.size(), 1u);
  // Checks just the last argument, the file itself, and not the program that opens it.
  EXPECT_EQ(launched[0].back(), report);
  std::filesystem::remove_all(folder);
}

TEST_F(MessageBoxTest, WithoutALinkTextNoLinkLabelIsAdded) {
  bool hasLink = true;
  ExpectModal(u"TMessageForm", [&](TCustomForm& form) {
    // The label is looked up by name, so this shows it was not created at all, rather than hidden.
    hasLink = form.FindComponent(u"Link") != nullptr;
    form.SetModalResult(mrOk);
  });
  ShowMessageBox(u"Plain", mtWarning, MsgDlgSet({mbOK}));
  EXPECT_FALSE(hasLink);
}

TEST_F(MessageBoxTest, PicturesOfTheMessageBox) {
  // GetProductName below needs the service for the caption in the picture.
  RegisterConfiguration();
  const std::u16string url = u"https://example.org/help";
  ExpectModal(u"TMessageForm", [](TCustomForm& form) {
    EXPECT_NE(SaveScreenshot(form, "message-box-link.png"), "");
    form.SetModalResult(mrOk);
  });
  Corvanta::MessageBoxButtonNames names;
  names.OK = u"Continue with the upload";
  // One picture covers a wide button in a row of three, a message of two lines with quotes and an
  // ampersand, and the link.
  ShowMessageBoxEx(GetProductName(), u"The file \"Q3 & Q4.lvf\" is checked out by another user.\nUpload it anyway?",
                   mtConfirmation, MsgDlgSet({mbOK, mbCancel, mbHelp}), names, 0, &url);
}
