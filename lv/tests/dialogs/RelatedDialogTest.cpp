// The related document dialog: the link and its save options, the stored copy of a file
// and of a web page, and the names it gives.

#include <dirent.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/RelatedDocument.h"
#include "lv/dialogs/RelatedDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/base/Folders.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The names in the folder.
std::vector<std::string> FilesIn(const std::string& folder) {
  // A folder that cannot be opened gives an empty list, the same as an empty folder.
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    // Names that begin with a dot are left out, among them the entries "." and ".." that a folder
    // lists for itself. The order is the one readdir gives, not sorted.
    while (const dirent* entry = ::readdir(dir))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    ::closedir(dir);
  }
  return names;
}

class RelatedDialogTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    // From here on no program is started: the command line is recorded and reported as a success.
    // The function holds a pointer to the fixture, so TearDown must put the previous launcher back
    // before the fixture is gone.
    previous = platform::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
    document = new CRelatedDocument(project);
    // The document joins the project's list, where names are compared; the fixture keeps a bare
    // pointer to it and does not delete it.
    project->GetDocs()->Add(document);
  }
  void TearDown() override {
    platform::SetLauncherForTesting(previous);
    lvtest::DataDialogTest::TearDown();
  }
  std::unique_ptr<TRelatedDialog> Open(ERelatedFocus focus = ERelatedFocus::Name) {
    auto dialog = std::make_unique<TRelatedDialog>(Application);
    dialog->SetDocument(document, ERelatedEditing::Editable, focus);
    // Shown without a modal loop, so the test keeps control and can call the dialog's handlers
    // directly.
    dialog->Show();
    return dialog;
  }
  static bool ClickOk(TRelatedDialog& dialog) {
    Click(*dialog.btnOk);
    // A refused OK leaves another result than mrOk, and the dialog can then be used further.
    return dialog.ModalResult() == mrOk;
  }
  // A file of the test HOME with the text.
  static std::string File(const std::string& name, const std::string& text) {
    const std::string path = lvtest::FreshPath("dialogs/" + name);
    lvtest::WriteAll(path, text);
    return path;
  }

  CRelatedDocument* document = nullptr;
  platform::Launcher previous;
  std::vector<std::vector<std::string>> launched;
};

TEST_F(RelatedDialogTest, AnAddressTypedWithWwwGetsHttpInFront) {
  // Two spellings, because the prefix is recognised without regard to case while the typed letters
  // stay as they are.
  for (const char16_t* typed : {u"www.example.org", u"WWW.example.org"}) {
    auto dialog = Open();
    TypeText(*dialog->ebRelatedDocument, typed);
    EXPECT_EQ(dialog->ebRelatedDocument->Text(), std::u16string(u"http://") + typed);
    EXPECT_EQ(dialog->ebRelatedDocument->SelStart(), static_cast<int>(dialog->ebRelatedDocument->Text().size()));
  }
}

TEST_F(RelatedDialogTest, AFileIsLinkedOrStoredAndNamedUniquely) {
  const std::string file = File("Charter.doc", "the charter");
  // A second document that already holds the name which this test is going to ask for.
  auto* other = new CRelatedDocument(project);
  other->SetName(u"Charter");
  project->GetDocs()->Add(other);
  auto dialog = Open();
  EXPECT_FALSE(dialog->pnlOptions->Enabled()) << "no link yet";
  dialog->ebRelatedDocument->SetText(platform::FromUtf8(file));
  // The options follow the link when the timer fires. Calling its handler saves waiting for it.
  dialog->OnTimer(dialog->tmUpdate);
  EXPECT_TRUE(dialog->pnlOptions->Enabled());
  EXPECT_EQ(dialog->rbSaveInside->Caption(), u"&Save copy of document in the project");
  dialog->ebDisplay->SetText(u"Charter");
  dialog->rbSaveInside->SetChecked(true);
  ASSERT_TRUE(ClickOk(*dialog));
  // "Charter" is taken by the other document, so a number is added to the name.
  EXPECT_EQ(std::u16string(document->GetName()), u"Charter 1");
  EXPECT_TRUE(document->GetInternalStorage());
  EXPECT_EQ(lvtest::ReadAll(std::u16string_view(document->GetStoragePath())), "the charter");

  // Stored with a local link: the dialog shows the file name, and OK keeps the copy when
  // the file has gone.
  other->SetName(u"Charter 1");
  document->SetName(u"Charter");
  // With the original gone, the copy inside the project is the one source left for the next OK.
  std::remove(file.c_str());
  auto again = Open();
  // The folder is left out, since the text now names the stored copy and not a place on the disk.
  EXPECT_EQ(again->ebRelatedDocument->Text(), u"Charter.doc");
  again->rbSaveInside->SetChecked(true);
  ASSERT_TRUE(ClickOk(*again));
  EXPECT_EQ(std::u16string(document->GetName()), u"Charter") << "only another document's name counts";
  EXPECT_TRUE(document->GetInternalStorage());
}

TEST_F(RelatedDialogTest, RefusalsKeepTheDialogOpen) {
  auto dialog = Open();
  TypeText(*dialog->ebRelatedDocument, u"/no/such/file.doc");
  // Two things are wrong here, the missing name and the missing file. The name is checked first,
  // so this click brings the balloon and no question about the file.
  EXPECT_FALSE(ClickOk(*dialog));
  EXPECT_EQ(Balloons(), std::vector<std::u16string>{u"Please enter a name."});
  // OK must be usable again after a refusal, or the dialog could not be finished.
  EXPECT_TRUE(dialog->btnOk->Enabled());
  dialog->ebDisplay->SetText(u"Plan");
  dialog->rbSaveInside->SetChecked(true);
  std::u16string asked;
  // The answer is prepared before the click, because the message appears during it; its text is
  // kept for the check below.
  Answer(mrOk, &asked);
  EXPECT_FALSE(ClickOk(*dialog));
  // U+2068 and U+2069 are the Unicode isolates: they keep the writing direction of the path from
  // affecting the rest of the message.
  EXPECT_EQ(asked, u"File does not exist:\n\u2068/no/such/file.doc\u2069");
}

TEST_F(RelatedDialogTest, AStoredWebPageIsAWebArchiveMadeInThePrivateTemporaryFolder) {
  // A local server, so that the test depends on no outside site.
  lvtest::HttpTestServer server;
  server.SetHandler([](const lvtest::HttpTestServer::Request&) {
    lvtest::HttpTestServer::Reply reply =
        lvtest::HttpTestServer::Reply::Ok("<html><head><title>Gemba</title></head><body><p>Walk</p></body></html>");
    reply.headers.emplace_back("Content-Type", "text/html");
    return reply;
  });
  const std::u16string page = platform::FromUtf8(server.Url("/gemba.html"));
  // Listed before the page is saved, so that the comparison afterwards shows what the saving left
  // behind.
  const std::vector<std::string> before = FilesIn(platform::PrivateTempFolder());
  auto dialog = Open();
  dialog->ebDisplay->SetText(u"Gemba");
  dialog->ebRelatedDocument->SetText(page);
  dialog->OnTimer(dialog->tmUpdate);
  EXPECT_EQ(dialog->rbSaveInside->Caption(), u"&Save copy of web page in the project");
  dialog->rbSaveInside->SetChecked(true);
  ASSERT_TRUE(ClickOk(*dialog));
  EXPECT_EQ(FilesIn(platform::PrivateTempFolder()), before) << "the temporary archive is gone";

  // A web archive is a MIME message, so Python's email module can read it independently of the
  // program. The page uses no pictures or styles, so a single text/html part is expected.
  const std::string archive = lvtest::ReadAll(std::u16string_view(document->GetStoragePath()));
  const std::string program = lvtest::FreshPath("dialogs/mht.py");
  lvtest::WriteAll(program,
                   "import sys, email\n"
                   "m = email.message_from_bytes(open(sys.argv[1], 'rb').read())\n"
                   "print(m.get_content_type(), [p.get_content_type() for p in m.get_payload()])\n");
  const std::string copy = File("stored.mht", archive);
  EXPECT_EQ(lvtest::RunTool("python3 " + program + " " + lvtest::ShellQuoted(copy)),
            "multipart/related ['text/html']\n");
}

TEST_F(RelatedDialogTest, TheBrowsersAddressComesBackThroughTheClipboard) {
  auto dialog = Open();
  // The instructions open during the click, so the answer has to be waiting before it. Cancelling
  // them comes first, while the list of launches is still empty.
  ExpectModalResult(u"InstructionsDialog", mrCancel);
  Click(*dialog->btnWebPage);
  EXPECT_TRUE(launched.empty()) << "the instructions cancelled start no browser";
  ExpectModalResult(u"InstructionsDialog", mrOk);
  Click(*dialog->btnWebPage);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0][0], "xdg-open");
  // Plays the user's part: the address is copied in the browser, then the program is activated
  // again and the dialog fetches it from the clipboard.
  Clipboard().SetAsText(u"https://example.org/reports/q3.html");
  dialog->OnApplicationActivate(nullptr);
  EXPECT_EQ(dialog->ebRelatedDocument->Text(), u"https://example.org/reports/q3.html");
  // The display name is taken from the last part of the address.
  EXPECT_EQ(dialog->ebDisplay->Text(), u"q3.html");
  // A different text on the clipboard shows that the first return ended the waiting. Without that,
  // whatever is copied later would replace the link.
  Clipboard().SetAsText(u"two words http://a.example");
  dialog->OnApplicationActivate(nullptr);  // no longer waiting
  EXPECT_EQ(dialog->ebRelatedDocument->Text(), u"https://example.org/reports/q3.html");
  EXPECT_FALSE(SaveScreenshot(*dialog, "related.png").empty());
}

// The help link keeps clear of the buttons and inside the dialog, wrapped when it must.
TEST_F(RelatedDialogTest, TheHelpLinkIsNotCoveredByTheButtons) {
  auto dialog = Open();
  TLabel& link = *dialog->lblLearnMore;
  // Ending left of OK is what makes the label narrow and its text wrap. The checks after it see
  // that the wrapped text has its full height and still fits in the dialog.
  EXPECT_LE(link.Left() + link.Width(), dialog->btnOk->Left());
  EXPECT_GE(link.Height(), 2 * link.Canvas().TextHeight(u"")) << "the whole text, on two lines";
  EXPECT_LE(link.Top() + link.Height(), dialog->ClientHeight());
}

}  // namespace
