// The team view's save-as kinds and its two imports, judged where they can be by outside
// readers (zipfile, xmllint, PIL): the tool file's parts, the definitions file, the text
// file's encoding, the page and picture, and the undo groups of the imports.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lv/LvStrings.h"
#include "lv/teamview/TeamSaveAs.h"
#include "lv/teamview/VCardWriter.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/PageExport.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

using lvtest::ShellQuoted;
using TeamSaveAsTest = lvtest::TeamViewFixture;

std::string Python(const std::string& script, const std::string& path) {
  return lvtest::RunTool("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path));
}

std::u16string U(const std::string& path) { return platform::FromUtf8(path); }

std::vector<std::u16string> Names(vcl::TNextGrid& grid, TTeamView& view) {
  std::vector<std::u16string> names;
  for (int row = 0; row < grid.RowCount(); ++row) names.push_back(view.RowMember(row)->GetName());
  return names;
}

TEST_F(TeamSaveAsTest, TheToolFileHoldsTheSelectedMembersAsAWellFormedFragment) {
  Open();
  Grid().ClearSelection();
  Grid().SetSelected(1, true);
  const std::string path = lvtest::FreshPath("team");  // the extension is added
  view->SaveAs().SaveToolFile(U(path).c_str(), presenters::satSelection);
  ASSERT_TRUE(std::filesystem::exists(path + ".lvf"));
  if (!lvtest::RequireTool("python3") || !lvtest::RequireTool("xmllint")) return;
  // Without team definitions there is no definitions part.
  EXPECT_EQ(Python("import sys,zipfile; print(' '.join(zipfile.ZipFile(sys.argv[1]).namelist()))", path + ".lvf"),
            "Contents.xml\n");
  EXPECT_EQ(Python("import sys,zipfile; c=zipfile.ZipFile(sys.argv[1]).read('Contents.xml').decode();"
                   "print('Bob' in c, 'Ann' in c)",
                   path + ".lvf"),
            "True False\n");
  EXPECT_EQ(lvtest::RunCommand("unzip -p " + ShellQuoted(path + ".lvf") + " Contents.xml | xmllint --noout -").status,
            0);
}

// A tool file that cannot be written is said with its name, and nothing stands there.
TEST_F(TeamSaveAsTest, AToolFileThatCannotBeWrittenIsSaid) {
  Open();
  const std::u16string target = U(lvtest::FreshFolder("team-unwritable") + "missing/team");
  std::vector<std::u16string> shown;
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  view->SaveAs().SaveToolFile(target.c_str(), presenters::satAll);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(target + u".lvf"), std::u16string::npos) << platform::ToUtf8(shown[0]);
  EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(target + u".lvf")));
}

// Without a project there are no definitions: an existing file keeps what it holds.
TEST_F(TeamSaveAsTest, DefinitionsWithoutAProjectWriteNothing) {
  Open();
  const std::string path = lvtest::FreshPath("team.lvd");
  lvtest::WriteAll(path, "kept");
  view->SaveAs().SaveDataDefinitionsFile(U(path).c_str());
  EXPECT_EQ(lvtest::ReadAll(path), "kept");
}

TEST_F(TeamSaveAsTest, TheTextFileIsUtf16AfterItsByteOrderMarkWithoutAClosingZero) {
  ann->SetJobTitle(u"<Chef> & \u00e9");
  Open();
  const std::string path = lvtest::FreshPath("team.txt");
  view->SaveAs().SaveTextFile(U(path).c_str(), presenters::satAll);
  const std::string bytes = lvtest::ReadAll(path);
  ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  EXPECT_NE(text.find(u"<Chef> & \u00e9"), std::u16string::npos);
  EXPECT_NE(text.find(u"Bob"), std::u16string::npos);
  EXPECT_EQ(text.find(u'\0'), std::u16string::npos);
}

TEST_F(TeamSaveAsTest, PagesAreTheMemoLayoutAndKeepOrGetTheirExtension) {
  Open();
  const std::string typed = lvtest::FreshPath("team");
  view->SaveAs().SaveWebPage(U(typed).c_str(), presenters::satAll, presenters::scNone);
  EXPECT_EQ(lvtest::ReadAll(typed + ".htm"), view->BuildMarkup(TTeamView::ETeamRows::kAll, u"Memo", -1));
  const std::string html = lvtest::FreshPath("team.html");
  view->SaveAs().SaveWebPage(U(html).c_str(), presenters::satAll, presenters::scNone);
  EXPECT_TRUE(std::filesystem::exists(html));
  EXPECT_FALSE(std::filesystem::exists(html + ".htm"));
  const std::string picture = lvtest::FreshPath("team.png");
  view->SaveAs().SavePngPicture(U(picture).c_str(), presenters::satAll);
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(Python("import sys; from PIL import Image; print(Image.open(sys.argv[1]).size[0])", picture), "640\n");
}

// The archive is the Memo page as one multipart message; the page written on the way is
// gone afterwards.
TEST_F(TeamSaveAsTest, TheWebArchiveHoldsTheMemoPageAndLeavesNoTemporaryPage) {
  ann->SetJobTitle(u"Chef & <Boss>");
  Open();
  const std::string target = lvtest::FreshPath("team.final");
  view->SaveAs().SaveWebArchive(U(target).c_str(), presenters::satAll, presenters::scNone);
  ASSERT_TRUE(std::filesystem::exists(target + ".mht")) << "the extension is added";
  const std::u16string folder = GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER));
  EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(WebArchivePageName(folder, U(target + ".mht")))));
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(Python("import sys,email; m=email.message_from_binary_file(open(sys.argv[1],'rb'));"
                   "pages=[p for p in m.walk() if p.get_content_type()=='text/html'];"
                   "t=pages[0].get_payload(decode=True).decode('utf-8','replace') if pages else '';"
                   "print(len(pages), 'Bob' in t, 'Chef &amp; &lt;Boss&gt;' in t)",
                   target + ".mht"),
            "1 True True\n");
}

TEST_F(TeamSaveAsTest, TheVCardFileHoldsTheChosenRows) {
  Open();
  Grid().ClearSelection();
  Grid().SetSelected(0, true);
  const std::string path = lvtest::FreshPath("team");
  view->SaveAs().SaveVCardFile(U(path).c_str(), presenters::satSelection);
  EXPECT_EQ(lvtest::ReadAll(path + ".vcf"), WriteVCards({ann}, u""));
}

// A card of a member already in the team (the same name and e-mail) updates that member,
// so a role only one may hold stays with that one; other named cards are added, a card
// without a name and a group's card are left out and said so, and the whole import is one
// undo group.
TEST_F(TeamSaveAsTest, AVCardImportAddsNewCardsAndUpdatesMembersAsOneUndoGroup) {
  ann->SetRole(u"Project Leader");
  Open();
  const std::string path = lvtest::FreshPath("people.vcf");
  lvtest::WriteAll(path,
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nTITLE:Second Ann\r\nROLE:Project Leader\r\n"
                   "EMAIL;TYPE=PREF:ann@example.org\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:nobody@example.org\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Everyone\r\nMEMBER:mailto:ann@example.org\r\n"
                   "END:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Cy;Dee\r\nROLE:Lead\r\nEND:VCARD\r\n");
  std::vector<std::u16string> shown;
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  view->AddFromVCard(U(path));
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Cards without a name and group cards were left out: 2."});
  EXPECT_EQ(Names(Grid(), *view), (std::vector<std::u16string>{u"Ann", u"Bob", u"Dee Cy"}));
  EXPECT_EQ(std::u16string(ann->GetJobTitle()), u"Second Ann");
  EXPECT_EQ(std::u16string(ann->GetRole()), u"Project Leader");
  EXPECT_EQ(std::u16string(RowMember(2)->GetRole()), u"Lead");
  view->OnEditUndoClick();
  EXPECT_EQ(Names(Grid(), *view), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  EXPECT_EQ(std::u16string(ann->GetJobTitle()), u"");
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

// A file that gives nobody says why: no card in it, or none to be read.
TEST_F(TeamSaveAsTest, AVCardFileThatGivesNobodySaysWhy) {
  Open();
  const std::string empty = lvtest::FreshPath("empty.vcf");
  lvtest::WriteAll(empty, "FN:Outside a card\r\n");
  const std::string missing = lvtest::FreshPath("missing.vcf");
  std::vector<std::u16string> shown;
  for (const std::string& path : {empty, missing}) {
    lvtest::AnswerMessageBox(vcl::mrOk, shown);
    view->AddFromVCard(U(path));
  }
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find(u"holds no vCard"), std::u16string::npos);
  EXPECT_NE(shown[1].find(u"could not be read"), std::u16string::npos);
  EXPECT_EQ(Grid().RowCount(), 2);
}

TEST_F(TeamSaveAsTest, AToolFileOfAnotherKindIsRefusedAndNothingIsRecorded) {
  Open();
  const std::string other = lvtest::FreshPath("other.lvf");
  lvtest::WriteAll(other, "not a package");
  const std::string missing = lvtest::FreshPath("missing.lvf");
  std::vector<std::u16string> shown;
  for (const std::string& path : {other, missing}) {
    lvtest::AnswerMessageBox(vcl::mrOk, shown);
    view->AddFromToolFile(U(path));
  }
  EXPECT_EQ(shown, std::vector<std::u16string>(2, u"This .lvf file is not a Team Members list."));
  EXPECT_FALSE(view->IsRecording());
  EXPECT_FALSE(view->UndoManager().CanUndo());
  EXPECT_EQ(Grid().RowCount(), 2);
}

// A saved team file added back through the project service: whatever it adds is one step.
TEST(TeamToolFileRoundTripTest, ASavedTeamFileAddedBackIsOneUndoGroup) {
  const lvtest::CServicesProject services(lvtest::FreshPath("team-settings.xml"));
  ASSERT_NE(services.Project(), nullptr);
  CTeamDocument* team = services.Project()->GetTeamDoc();
  for (const char16_t* name : {u"Ann", u"Bob"}) {
    auto* member = new CTeamMember();
    member->SetName(name);
    team->GetTeamMembers()->Add(member);
  }
  auto* view = vcl::New<TTeamView>(nullptr, nullptr, team);
  view->InitView();
  const std::string path = lvtest::FreshPath("round.lvf");
  view->SaveAs().SaveToolFile(U(path).c_str(), presenters::satAll);
  const int before = view->Grid()->RowCount();
  view->AddFromToolFile(U(path));
  const int after = view->Grid()->RowCount();
  EXPECT_FALSE(view->IsRecording());
  EXPECT_GT(after, before);
  view->OnEditUndoClick();
  EXPECT_EQ(view->Grid()->RowCount(), before);
  EXPECT_FALSE(view->UndoManager().CanUndo());
  delete view;
  CEventHandler::Instance().ClearForTesting();
}

}  // namespace
