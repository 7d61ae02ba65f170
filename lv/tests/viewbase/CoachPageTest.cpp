// The coach page and the "Edit Coach" dialog: the save options that follow the typed
// location, the title it suggests, what OK writes and what a refusal leaves alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/CustomHelp.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CoachPage.h"
#include "lv/viewbase/CoachViewer.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Works the coach dialog as a user would and checks what reaches the coach object behind it. A
// test opens a dialog on the fixture's `coach`, changes the page's controls and, where the result
// matters, presses OK through ClickOk and compares title, location, stored copy and window flag.
// The coach can be given a stored copy beforehand, and pages come from files on disk or a local
// HTTP server. The coach is a fixture member because the dialogs are given its address and must
// not outlive it. Where the save options matter, the location timer's handler is called directly.
class CoachPageTest : public VclTest {
 protected:
  void TearDown() override {
    // Deleting a form takes it off Screen's list, so the walk runs from the end; counting up would
    // skip the form that moves into the freed place.
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(Screen->Forms(i))) delete balloon;
    VclTest::TearDown();
  }
  std::unique_ptr<TCoachDialog> Open(ECoachKind kind = ckTool) {
    auto dialog = std::make_unique<TCoachDialog>(Application);
    // Setup ties the dialog to the coach and the kind before it is shown. Show does not block, so
    // the test can go on to use the controls and read ModalResult.
    dialog->Setup(&coach, TCoachDialog::EEditable::kEditable, kind);
    dialog->Show();
    return dialog;
  }
  // A refusal leaves ModalResult at something other than mrOk, so false means that the dialog did
  // not accept its input.
  static bool ClickOk(TCoachDialog& dialog) {
    Click(*dialog.btnOK);
    return dialog.ModalResult() == mrOk;
  }
  static std::string File(const std::string& name, const std::string& text) {
    const std::string path = lvtest::FreshPath("coach/" + name);
    lvtest::WriteAll(path, text);
    return path;
  }
  // A stored copy of a page with the text, kept under the location.
  void Store(const std::u16string& location, const std::string& text) {
    coach.SetTitle(u"Intro");
    coach.SetLocation(location.c_str());
    coach.GetStorage()->SetBinary(reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int32_t>(text.size()));
  }
  std::string Stored() const { return StoredCoachArchive(&coach); }

  CCustomHelp coach;
};

TEST_F(CoachPageTest, AnAddressTypedWithWwwGetsHttpInFrontAndTheCaretStaysAfterIt) {
  auto dialog = Open();
  TypeText(*dialog->CoachPage->ebCoachFile, u"www.example.org");
  EXPECT_EQ(dialog->CoachPage->ebCoachFile->Text(), u"http://www.example.org");
  // The 7 characters put in front and the 15 typed make 22, so the caret is at the end and typing
  // goes on there.
  EXPECT_EQ(dialog->CoachPage->ebCoachFile->SelStart(), 22);
}

TEST_F(CoachPageTest, TheSaveOptionsFollowTheLocation) {
  lvtest::HttpTestServer server;
  server.SetHandler([](const lvtest::HttpTestServer::Request&) { return lvtest::HttpTestServer::Reply::Ok("<p/>"); });
  // A file on disk enables the options and preselects the copy; a page the server answers enables
  // them but preselects the link; an address on port 1, where nothing is expected to listen,
  // leaves them disabled with the link checked.
  struct Case {
    std::string location;
    bool enabled, saveInside;
  } const cases[] = {{File("page.htm", "<p>x</p>"), true, true},
                     {server.Url("/coach.htm"), true, false},
                     {"http://127.0.0.1:1/coach.htm", false, false}};
  for (const Case& c : cases) {
    // Each case gets a new dialog, so the options start disabled and nothing carries over from the
    // case before.
    auto dialog = Open();
    TCoachPage& page = *dialog->CoachPage;
    EXPECT_FALSE(page.pnlSaveOptions->Enabled()) << "no location yet";
    page.ebCoachFile->SetText(platform::FromUtf8(c.location));
    // Calling the handler directly runs the location check now, without waiting for the timer.
    page.OnTimerExpired(page.tTimer);
    EXPECT_EQ(page.pnlSaveOptions->Enabled(), c.enabled) << c.location;
    EXPECT_EQ(page.rbSaveInside->Enabled(), c.enabled) << c.location;
    EXPECT_EQ(page.rbSaveInside->Checked(), c.saveInside) << c.location;
    EXPECT_EQ(page.rbLinkToCoach->Checked(), !c.saveInside) << c.location;
  }
}

TEST_F(CoachPageTest, AFileIsStoredAsAnArchiveWithTheSuggestedTitle) {
  const std::string file = File("Kick-off steps.htm", "<html><body><p>Agenda</p></body></html>");
  auto dialog = Open(ckProject);
  EXPECT_EQ(dialog->Caption(), u"Add a Coach");
  TCoachPage& page = *dialog->CoachPage;
  EXPECT_EQ(page.rbSaveInside->Caption(), u"&Save copy of coach in the project");
  page.ebCoachFile->SetText(platform::FromUtf8(file));
  // For a file path the suggestion is the last part, extension included.
  page.SuggestTitle(platform::FromUtf8(file));
  EXPECT_EQ(page.ebTitle->Text(), u"Kick-off steps.htm");
  // This has to come before OK: it makes the save options follow the file, so that the copy is the
  // checked choice when the coach is written.
  page.OnTimerExpired(page.tTimer);
  page.xbSeparateWindow->SetChecked(true);
  EXPECT_TRUE(page.rbSaveInside->Checked());
  ASSERT_TRUE(ClickOk(*dialog));
  EXPECT_TRUE(coach.GetInternalStorage());
  EXPECT_EQ(std::u16string(coach.GetTitle()), u"Kick-off steps.htm");
  EXPECT_EQ(std::u16string(coach.GetLocation()), platform::FromUtf8(file));
  EXPECT_TRUE(coach.GetSeparateWindow());
  EXPECT_NE(Stored().find("Agenda"), std::string::npos);
  // The same coach now has a page, and that changes the caption from adding to editing.
  EXPECT_EQ(Open()->Caption(), u"Edit Coach");
}

TEST_F(CoachPageTest, ATitleTheUserTypedIsKeptAndASuggestedOneIsCut) {
  auto dialog = Open();
  TCoachPage& page = *dialog->CoachPage;
  // The last part of the path has 304 characters, 300 and the extension, and is cut to 255.
  page.SuggestTitle(u"/guides/" + std::u16string(300, u'n') + u".htm");
  EXPECT_EQ(page.ebTitle->Text().size(), 255u);
  // Nothing follows the scheme here, so the text is kept whole instead of giving an empty title.
  page.SuggestTitle(u"http://");
  EXPECT_EQ(page.ebTitle->Text(), u"http://");
  // A web address loses its scheme but keeps host and path, where a file path is reduced to its
  // name.
  page.SuggestTitle(u"http://www.example.org/a.htm");
  EXPECT_EQ(page.ebTitle->Text(), u"www.example.org/a.htm");
  page.ebTitle->SetText(u"");
  // Typed, not set, so that the title counts as the user's own and the next suggestion leaves it
  // alone.
  TypeText(*page.ebTitle, u"Mine");
  page.SuggestTitle(u"/guides/other.htm");
  EXPECT_EQ(page.ebTitle->Text(), u"Mine");
}

// The field shows the file name of a stored copy; OK without a change keeps the copy and
// the full location although the file has gone.
TEST_F(CoachPageTest, AnUnchangedStoredCopyStaysWhenItsFileHasGone) {
  Store(u"/gone/guides/intro.htm", "archived intro");
  auto dialog = Open();
  EXPECT_EQ(dialog->CoachPage->ebCoachFile->Text(), u"intro.htm");
  EXPECT_TRUE(dialog->CoachPage->rbSaveInside->Checked());
  // The field holds only the short name; if OK took that as a new location, the coach would lose
  // the folder.
  ASSERT_TRUE(ClickOk(*dialog));
  EXPECT_EQ(std::u16string(coach.GetLocation()), u"/gone/guides/intro.htm");
  EXPECT_EQ(Stored(), "archived intro");
}

TEST_F(CoachPageTest, ClearingTheCoachRemovesTitleLocationAndCopy) {
  Store(u"/gone/guides/intro.htm", "archived intro");
  // Set beforehand so that the false checked at the end shows a flag that was really cleared.
  coach.SetSeparateWindow(true);
  auto dialog = Open();
  Click(*dialog->CoachPage->btnClear);
  EXPECT_FALSE(dialog->CoachPage->rbSaveInside->Enabled());
  EXPECT_TRUE(dialog->CoachPage->rbLinkToCoach->Checked());
  ASSERT_TRUE(ClickOk(*dialog));
  EXPECT_EQ(std::u16string(coach.GetTitle()), u"");
  EXPECT_EQ(std::u16string(coach.GetLocation()), u"");
  EXPECT_FALSE(coach.GetInternalStorage());
  EXPECT_FALSE(coach.GetSeparateWindow());
}

TEST_F(CoachPageTest, APhasesCoachAlwaysOpensInAWindow) {
  auto dialog = Open(ckPhase);
  // The box is hidden yet checked, so the user cannot choose otherwise while OK can still read the
  // setting.
  EXPECT_FALSE(dialog->CoachPage->xbSeparateWindow->Visible());
  EXPECT_TRUE(dialog->CoachPage->xbSeparateWindow->Checked());
  EXPECT_EQ(dialog->CoachPage->rbSaveInside->Caption(), u"&Save copy of coach in the phase");
}

// Every refusal keeps the dialog open and leaves the coach with what it had: a missing
// title, a location that is no page, a typed file that does not exist and a copy that
// cannot be archived.
TEST_F(CoachPageTest, ARefusalWritesNothing) {
  lvtest::HttpTestServer server;
  server.SetHandler([](const lvtest::HttpTestServer::Request&) { return lvtest::HttpTestServer::Reply::Status(404); });
  Store(u"/gone/guides/intro.htm", "archived intro");
  // The message is a part of the text to look for, and an empty one means that no message box is
  // expected. The path of the missing file stands between U+2068 and U+2069, which isolate its
  // text direction from the rest.
  struct Case {
    const char* what;
    std::u16string location, title, message;
  } const cases[] = {
      {"no title", u"/guides/a.htm", u"", u""},
      {"no page", u"/guides/a.doc", u"New", u"Invalid coach document type"},
      {"typed file missing", u"/guides/absent.htm", u"New", u"File does not exist:\n\u2068/guides/absent.htm\u2069"},
      {"archive fails", platform::FromUtf8(server.Url("/missing.htm")), u"New", u"cannot be saved"},
  };
  for (const Case& c : cases) {
    auto dialog = Open();
    TCoachPage& page = *dialog->CoachPage;
    page.ebTitle->SetText(c.title);
    // Typing changes the field, so the location is judged anew and the stored copy is not simply
    // kept as it would be for an untouched field.
    TypeText(*page.ebCoachFile, c.location);
    // The coach's flag is false, so a refusal that wrote anything of the page would show up here.
    page.xbSeparateWindow->SetChecked(true);
    // The timer handler is not called in this test, so the option is enabled by hand; the last
    // case needs the copy checked to get as far as archiving.
    page.rbSaveInside->SetEnabled(true);
    page.rbSaveInside->SetChecked(true);
    std::u16string asked;
    // The answer is set up before the click, because the box opens while OK is being handled.
    if (!c.message.empty()) lvtest::AnswerMessageBox(mrOk, &asked);
    EXPECT_FALSE(ClickOk(*dialog)) << c.what;
    // With no message expected both strings are empty and find returns 0, so this passes and the
    // refusal itself is what the first case tests.
    EXPECT_NE(asked.find(c.message), std::u16string::npos) << c.what << ": " << platform::ToUtf8(asked);
    EXPECT_TRUE(dialog->btnOK->Enabled()) << c.what;
    EXPECT_EQ(std::u16string(coach.GetTitle()), u"Intro") << c.what;
    EXPECT_EQ(std::u16string(coach.GetLocation()), u"/gone/guides/intro.htm") << c.what;
    EXPECT_FALSE(coach.GetSeparateWindow()) << c.what;
    EXPECT_EQ(Stored(), "archived intro") << c.what;
  }
}

}  // namespace

namespace {

TEST_F(CoachPageTest, PicturesTheCoachDialog) {
  // A stored coach makes the picture show a filled location field and the copy option checked.
  Store(u"/guides/intro.htm", "archived intro");
  auto dialog = Open(ckTool);
  EXPECT_FALSE(vcltest::SaveScreenshot(*dialog, "coach-dialog.png").empty());
}

}  // namespace
