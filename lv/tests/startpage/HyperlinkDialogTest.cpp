// The hyperlink dialog on its own: what OK stores for each kind of target, the checks that
// keep it open, the "www." completion, and Cancel giving the record back.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/InstructionsDialog.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

// Drives the dialog against one record, link, seeded with an older external target so that a test
// can tell a stored change from a record left alone. A test binds the record by pointer with
// SetHyperlink, fills the controls, calls the click handlers directly and then reads ModalResult
// and the record. The order matters: the record has to hold its starting values before the
// binding, because those are what closing without OK gives back. The derived fixture further down
// adds a settings store and a recording launcher for the tests that go to a web page.
class HyperlinkDialog : public vcltest::VclTest {
 protected:
  void SetUp() override {
    dialog.reset(vcl::New<THyperlinkDialog>(vcl::Application));
    link.SetType(CHyperlink::htExternal);
    link.SetDisplay(u"Old");
    link.SetLink(u"https://old.example/");
  }
  void TearDown() override {
    // Counts down from the last form, so a balloon that leaves the list on deletion cannot shift a
    // form still to be visited.
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
    // Without the reset the dialog would outlive the base class's TearDown, since members are
    // destroyed only with the fixture itself.
    dialog.reset();
    VclTest::TearDown();
  }
  // OK with the two fields typed as the user types them.
  void Ok(const std::u16string& display, const std::u16string& address) {
    // Binds again on each call, so one test can press OK several times and the dialog starts each
    // time from what the record holds then.
    dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
    dialog->ebDisplay->SetText(display);
    // Text set by code does not count as typed, so the flag is set by hand; an empty display text
    // stays unmodified, as if the user had never touched the field.
    dialog->ebDisplay->SetModified(!display.empty());
    dialog->ebLink->SetText(address);
    dialog->OnOkClick(dialog->btnOk);
  }
  std::unique_ptr<THyperlinkDialog> dialog;
  CHyperlink link;
};

TEST_F(HyperlinkDialog, ok_stores_a_file_a_web_page_a_display_only_or_a_cleared_link) {
  const std::string file = lvtest::FreshPath("startpage/notes.txt");
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before OK looks for it.
  std::ofstream(file) << "notes";
  const std::u16string path = platform::FromUtf8(file);
  // The scheme in capitals has to come back exactly as typed: the dialog recognises it but does
  // not rewrite it.
  struct Case {
    const char* what;
    std::u16string display, address, storedLink;
  } cases[] = {
      {"an existing file with its folder", u"Notes", path, path},
      {"an address with a scheme", u"Site", u"HTTPS://example.org/x", u"HTTPS://example.org/x"},
      {"a display text alone", u"Just text", u"", u""},
      {"both fields empty", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Planted anew for each row because the record is shared; only then does the empty name
    // expected below show that this OK cleared it.
    link.SetToolName(u"stale");
    Ok(c.display, c.address);
    EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
    EXPECT_EQ(link.GetType(), CHyperlink::htExternal);
    EXPECT_EQ(std::u16string(link.GetDisplay()), c.display);
    EXPECT_EQ(std::u16string(link.GetLink()), c.storedLink);
    EXPECT_EQ(std::u16string(link.GetToolName()), u"");
    // A leftover mrOk would let the next row pass its first check even if its OK did nothing.
    dialog->SetModalResult(vcl::mrNone);
  }
}

TEST_F(HyperlinkDialog, a_link_without_a_display_name_gets_a_balloon_and_the_dialog_stays) {
  Ok(u"", u"https://example.org/");
  // mrNone is what keeps a modal dialog open, and the button stays enabled so that OK can be
  // pressed again once a name is there.
  EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
  EXPECT_TRUE(dialog->btnOk->Enabled());
  EXPECT_EQ(std::u16string(link.GetLink()), u"https://old.example/");
}

// A name without a folder is no file, whether or not such a file lies in the working
// folder: it becomes a link only once the user confirms it.
TEST_F(HyperlinkDialog, a_target_that_names_nothing_is_confirmed_first) {
  std::u16string asked;
  // The answer has to be in place before OK, as the question comes up inside the click handler;
  // asked receives the question's text.
  lvtest::AnswerMessageBox(vcl::mrCancel, &asked);
  Ok(u"Notes", u"notes.txt");
  EXPECT_NE(asked.find(u"notes.txt"), std::u16string::npos) << platform::ToUtf8(asked);
  EXPECT_EQ(dialog->ModalResult(), vcl::mrNone);
  // Declining leaves the record as it was, so the old address is still there for the second
  // attempt.
  EXPECT_EQ(std::u16string(link.GetLink()), u"https://old.example/");
  lvtest::AnswerMessageBox(vcl::mrOk);
  Ok(u"Notes", u"notes.txt");
  EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
  // Once confirmed, the name is stored as typed, with no folder or scheme added.
  EXPECT_EQ(std::u16string(link.GetLink()), u"notes.txt");
}

TEST_F(HyperlinkDialog, typing_www_at_the_start_puts_the_scheme_in_front) {
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kAddress);
  // Case does not matter for the prefix, but the dot does: "wwwexample.org" stays as it is, and so
  // does an address that already has its scheme. For the first row 15 characters are typed and 7
  // are put in front, so the caret must end at 22.
  struct Case {
    std::u16string typed, shown;
  } cases[] = {
      {u"www.example.org", u"http://www.example.org"},
      {u"WwW.Example.org", u"http://WwW.Example.org"},
      {u"http://www.example.org", u"http://www.example.org"},
      {u"wwwexample.org", u"wwwexample.org"},
  };
  for (const Case& c : cases) {
    // Emptying the field first makes the next insertion land at the very start, where the
    // completion applies.
    dialog->ebLink->SetText(u"");
    dialog->ebLink->SetSelText(c.typed);
    EXPECT_EQ(dialog->ebLink->Text(), c.shown);
    EXPECT_EQ(dialog->ebLink->SelStart(), static_cast<int>(c.shown.size())) << "the caret stays after the text";
  }
}

TEST_F(HyperlinkDialog, closing_without_ok_gives_back_the_record_also_after_a_clear) {
  link.SetType(CHyperlink::htInternal);
  link.SetToolName(u"Charter");
  link.SetToolViewHint(u"project");
  // The callback is registered first because ShowModal does not return until something sets a
  // modal result.
  vcltest::ExpectModal(u"HyperlinkDialog", [](vcl::TCustomForm& form) {
    auto& shown = static_cast<THyperlinkDialog&>(form);
    EXPECT_EQ(shown.ebLink->Text(), u"Charter") << "a tool link shows the tool's name";
    // Clear changes the bound record at once, not at OK, so Cancel has real work to do here.
    shown.OnClearClick(shown.btnClear);
    form.SetModalResult(vcl::mrCancel);
  });
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  EXPECT_EQ(dialog->ShowModal(), vcl::mrCancel);
  EXPECT_EQ(link.GetType(), CHyperlink::htInternal);
  EXPECT_EQ(std::u16string(link.GetDisplay()), u"Old");
  EXPECT_EQ(std::u16string(link.GetToolName()), u"Charter");
  EXPECT_EQ(std::u16string(link.GetToolViewHint()), u"project");
}

// The view class and hint of a tool link are two of the six values given back.
TEST_F(HyperlinkDialog, cancel_after_a_clear_gives_back_the_tool_view_class_too) {
  // The value itself is arbitrary; it only has to differ from the empty GUID that Clear leaves.
  const GUID view{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  link.SetType(CHyperlink::htInternal);
  link.SetToolName(u"Charter");
  link.SetToolViewGuid(view);
  link.SetToolViewHint(u"financial");
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  dialog->OnClearClick(dialog->btnClear);
  // Shows that the clear reached the record; otherwise the last two checks could pass simply
  // because nothing had changed.
  EXPECT_EQ(link.GetToolViewGuid(), GUID{});
  // Shown without a modal loop and closed without a button, so giving the values back must hang on
  // the closing itself.
  dialog->Show();
  dialog->Close();
  EXPECT_EQ(link.GetToolViewGuid(), view);
  EXPECT_EQ(std::u16string(link.GetToolViewHint()), u"financial");
}

// Adds the two things that going to a web page touches: the settings that remember "don't show
// again", and a launcher that notes each command line instead of starting a browser.
class HyperlinkWebPage : public HyperlinkDialog {
 protected:
  void SetUp() override {
    HyperlinkDialog::SetUp();
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("startpage/web-settings.xml")).c_str());
    // The dialog looks the store up through the broker, so the tests can read and preset its
    // values through the settings pointer.
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    // The former launcher is kept for TearDown to put back. The lambda captures this, so it must
    // not stay installed after the fixture is gone.
    previous = platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    platform::SetLauncherForTesting(std::move(previous));
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    HyperlinkDialog::TearDown();
  }
  CRegistryService* settings = nullptr;
  std::vector<std::vector<std::string>> launched;
  platform::Launcher previous;
};

TEST_F(HyperlinkWebPage, go_opens_the_typed_web_address_and_the_next_activation_takes_the_copied_one) {
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kAddress);
  dialog->ebDisplay->SetText(u"");
  // Differs from the record's address, which shows that the field's current text is opened, not
  // the stored link.
  dialog->ebLink->SetText(u"https://start.example/");
  bool instructionsShown = false;
  vcltest::ExpectModal(u"InstructionsDialog", [&](vcl::TCustomForm& form) {
    auto& instructions = static_cast<TInstructionsDialog&>(form);
    instructionsShown = true;
    EXPECT_EQ(instructions.Kind(), EInstructionKind::kHyperlink);
    // The tick is saved under General\DontShow, which is why the second click further down expects
    // no instructions.
    instructions.xbDontShow->SetChecked(true);
    form.SetModalResult(vcl::mrOk);
  });
  dialog->OnWebPageClick(dialog->btnWebPage);
  EXPECT_TRUE(instructionsShown);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://start.example/"}));
  EXPECT_TRUE(dialog->IsAwaitingWebPage());
  EXPECT_TRUE(settings->GetBool(u"General\\DontShow", u"Hyperlink", false));

  // The spaces and the line break around the address must be trimmed. As the display field is
  // empty, it takes the last part of the path, "guide.htm".
  vcl::Clipboard().SetAsText(u"  https://copied.example/docs/guide.htm \n");
  dialog->OnAppActivate(nullptr);
  EXPECT_EQ(dialog->ebLink->Text(), u"https://copied.example/docs/guide.htm");
  EXPECT_EQ(dialog->ebDisplay->Text(), u"guide.htm");
  EXPECT_FALSE(dialog->IsAwaitingWebPage());

  // Once per start; and the instructions are not shown again.
  vcl::Clipboard().SetAsText(u"https://later.example/");
  // The wait ended with the first address taken, so this activation must leave the newer clipboard
  // text alone.
  dialog->OnAppActivate(nullptr);
  EXPECT_EQ(dialog->ebLink->Text(), u"https://copied.example/docs/guide.htm");
  dialog->OnWebPageClick(dialog->btnWebPage);
  EXPECT_EQ(launched.size(), 2u);
}

TEST_F(HyperlinkWebPage, cancelled_instructions_or_copied_text_that_is_no_web_address_change_nothing) {
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kAddress);
  // Cancel here has to stop the whole action: no launch, and no wait that would later pick up the
  // clipboard.
  vcltest::ExpectModalResult(u"InstructionsDialog", vcl::mrCancel);
  dialog->OnWebPageClick(dialog->btnWebPage);
  EXPECT_TRUE(launched.empty());
  EXPECT_FALSE(dialog->IsAwaitingWebPage());

  settings->SetBool(u"General\\DontShow", u"Hyperlink", true);  // Go at once
  dialog->OnWebPageClick(dialog->btnWebPage);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0][1], "https://old.example/");
  // A scheme that is not for the web, plain text and an empty clipboard must each leave the
  // address field untouched.
  for (const char16_t* copied : {u"file:///etc/passwd", u"rm -rf /", u""}) {
    vcl::Clipboard().SetAsText(copied);
    dialog->OnAppActivate(nullptr);
    EXPECT_EQ(dialog->ebLink->Text(), u"https://old.example/");
  }
}

TEST_F(HyperlinkDialog, a_read_only_record_hides_ok_and_offers_close) {
  dialog->SetHyperlink(&link, EHyperlinkEdit::kReadOnly, EHyperlinkFocus::kDisplay);
  // With nothing to store, one button remains, and its caption changes since there is nothing to
  // cancel.
  EXPECT_FALSE(dialog->btnOk->Visible());
  EXPECT_EQ(dialog->btnCancel->Caption(), u"Close");
  EXPECT_FALSE(dialog->ebLink->Enabled());
  EXPECT_EQ(dialog->ebDisplay->Text(), u"Old");
}

TEST_F(HyperlinkDialog, a_suggested_name_is_the_file_part_unless_the_user_typed_one) {
  // A null record is allowed: the dialog then works on its fields alone.
  dialog->SetHyperlink(nullptr, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  dialog->SuggestDisplayName(u"/home/ann/plan.lvf");
  EXPECT_EQ(dialog->ebDisplay->Text(), u"plan.lvf");
  // The first suggestion left the field unmodified, so a second may replace it; only the modified
  // flag set below protects a name.
  dialog->SuggestDisplayName(u"/home/ann/report.pdf");
  EXPECT_EQ(dialog->ebDisplay->Text(), u"report.pdf") << "a name offered before stays the program's";
  dialog->ebDisplay->SetText(u"Mine");
  dialog->ebDisplay->SetModified(true);
  dialog->SuggestDisplayName(u"/home/ann/other.lvf");
  EXPECT_EQ(dialog->ebDisplay->Text(), u"Mine");
}

// Holds no expectation; it shows the dialog with the seeded record and writes the picture.
TEST_F(HyperlinkDialog, screenshot) {
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  dialog->Show();
  vcltest::SaveScreenshot(*dialog, "hyperlink_dialog.png");
}

}  // namespace
