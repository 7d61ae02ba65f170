// What the program writes for other programs, read by Debian's own readers as those
// programs would: one small project whose texts are the hard ones (accents, Chinese, a
// phone number with a hyphen, "<&>", a note of two lines), each file kind made through the
// program's own save path, then opened by its reader, its texts compared and, for pages
// and archives, Chromium's picture of it judged: drawn, and drawing its picture.
//
// The readers: Chromium headless (pages, archives), python3-docx (Word), python3-vobject
// (vCards), html5lib (clipboard HTML), PIL and pngcheck (pictures), LibreOffice headless
// (Word and PowerPoint files laid out as PDF, read by pdftotext); the PowerPoint file's
// parts also through the office tests' own reader. scripts/setup.sh installs them all.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/brainstormview/BrainstormSaveAs.h"
#include "lv/teamview/TeamSaveAs.h"
#include "lv/teamview/TeamView.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/htmlview/ChartsInBrowser.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "platform/base/Folders.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/OutsideBrowser.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using presenters::satAll;
using presenters::scInclude;
using presenters::scNone;

namespace {

// The hard texts, as UTF-8.
constexpr char kName[] = "Zoë Ødegård <&> 张伟";
constexpr char kPhone[] = "+49 30 1234-5";
constexpr char kQuestion[] = "Warum verspätet sich die Lieferung? <&>";
constexpr char kIdea[] = "Grüße an Zoë: +49 30 1234-5";
constexpr char kFirstLine[] = "Erste Zeile";
constexpr char kSecondLine[] = "zweite, Zeile";

std::u16string U(const std::string& text) { return platform::FromUtf8(text); }

// What a reader printed: its output, with the entities of a serialised DOM read back.
std::string Unescaped(std::string text) {
  for (const auto& [entity, plain] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", "\xC2\xA0"}, {"&amp;", "&"}})
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::string_view(entity).size(), plain);
  return text;
}

std::string ReadBack(const std::string& kind, const std::string& path, const std::string& more = "") {
  return lvtest::RunTool("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("interop/read_back.py")) + " " +
                         kind + " " + lvtest::ShellQuoted(path) +
                         (more.empty() ? "" : " " + lvtest::ShellQuoted(more)));
}

void ExpectHolds(const std::string& text, std::initializer_list<const char*> parts, const std::string& what) {
  for (const char* part : parts)
    EXPECT_NE(text.find(part), std::string::npos) << what << " lacks \"" << part << "\":\n" << text;
}

// The text of the office file as LibreOffice lays it out: converted headless to PDF (with a
// profile of its own in the test HOME), the PDF's text as pdftotext reads it.
std::string OfficeText(const std::string& path) {
  if (!lvtest::RequireTool("soffice") || !lvtest::RequireTool("pdftotext")) return {};
  const std::string out = std::filesystem::path(path).parent_path().string();
  lvtest::RunTool("timeout 180 soffice -env:UserInstallation=file://" + lvtest::HomeDir() +
                  "libreoffice-profile --headless --convert-to pdf --outdir " + lvtest::ShellQuoted(out) + " " +
                  lvtest::ShellQuoted(path));
  const std::string pdf = std::filesystem::path(path).replace_extension(".pdf").string();
  EXPECT_TRUE(std::filesystem::exists(pdf)) << "LibreOffice made no PDF of " << path;
  return lvtest::RunTool("pdftotext -enc UTF-8 " + lvtest::ShellQuoted(pdf) + " -");
}

// Chromium's picture of the page (or archive) is drawn, and draws the picture given
// (none: only drawn).
void ExpectBrowserShows(const std::string& page, const std::string& picture = "") {
  const std::string shot = page + ".shot.png";
  ASSERT_TRUE(lvtest::ChromiumScreenshot("file://" + page, shot, 1200, 900)) << page;
  const std::string drawn = ReadBack("picture", shot);
  EXPECT_GT(std::stoi(drawn.substr(drawn.find(' ') + 1)), 200) << page << ": a blank page";
  if (!picture.empty()) {
    EXPECT_EQ(ReadBack("shows", shot, picture).substr(0, 4), "True") << page << " without " << picture;
  }
}

class InteropTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    previousLauncher = platform::SetLauncherForTesting([](const std::vector<std::string>&) { return true; });
    auto* member = new CTeamMember();
    member->SetName(U(kName).c_str());
    member->SetEmail(u"zoe@example.org");
    member->SetBusinessPhone(U(kPhone).c_str());
    member->SetComments(U(std::string(kFirstLine) + "\r\n" + kSecondLine).c_str(), false);
    project.GetTeamDoc()->GetTeamMembers()->Add(member);
    team = vcl::New<TTeamView>(nullptr, nullptr, project.GetTeamDoc());
    team->InitView();
    shown->SetName(u"Lieferung");
    CIdea* question = Idea(U(kQuestion).c_str(), nullptr, CIdea::itCentralQuestion);
    CIdea* people = Idea(u"Menschen", question, CIdea::itAffinity);
    CIdea* idea = Idea(U(kIdea).c_str(), people);
    idea->SetComments(U(std::string(kFirstLine) + "\r\n" + kSecondLine).c_str());
    brainstorm = MakeBrainstormView();
    brainstorm->AddIdeaNode(nullptr, question, EPlace::kAfter, nullptr);
    brainstorm->LayoutDiagram();
    folder = lvtest::FreshFolder("interop");
  }

 public:  // to the table's rows
  void TearDown() override {
    delete team;
    platform::SetLauncherForTesting(previousLauncher);
    BrainstormViewTest::TearDown();
  }
  // Answers the export's options dialog with the title, the whole diagram and the comments.
  static void AcceptOptions(const char16_t* dialog) {
    vcltest::ExpectModal(dialog, [](TCustomForm& form) {
      for (const char16_t* name : {u"xbTitlePage", u"xbCQTitleSlide", u"xbEntireDiagram", u"xbComments", u"xbNotes"})
        if (auto* box = dynamic_cast<TCheckBox*>(form.FindComponent(name))) {
          Application->DoIdle();
          vcltest::Check(*box);
        }
      vcltest::Click(vcltest::Find<TButton>(form, u"btnOk"));
      EXPECT_TRUE(vcltest::TryCloseModal(form));
    });
  }
  // The export's file, moved from the documents folder into the test's.
  std::string Exported(const std::string& name) {
    const std::string written = platform::DocumentsFolder() + name, kept = folder + name;
    std::filesystem::rename(written, kept);
    return kept;
  }

  platform::Launcher previousLauncher;
  CProjectDocument project;
  TTeamView* team = nullptr;
  TBrainstormView* brainstorm = nullptr;
  std::string folder;
};

// One row a file kind: how the program makes it (into the path given) and how its reader
// judges it.
struct TFileKind {
  const char* name;
  std::function<std::string(InteropTest&, const std::string& folder)> make;  // the file written
  std::function<void(const std::string& path)> check;
};

TEST_F(InteropTest, EveryFileKindOpensInItsReaderWithItsTextsAndPictures) {
  if (!lvtest::HaveChromium() || !lvtest::RequireTool("python3") || !lvtest::RequireTool("pngcheck")) return;
  const TFileKind kinds[] = {
      {"team web page",
       [](InteropTest& t, const std::string& at) {
         t.team->SaveAs().SaveWebPage(U(at + "team.htm").c_str(), satAll, scNone);
         return at + "team.htm";
       },
       [](const std::string& path) {
         ExpectHolds(Unescaped(lvtest::ChromiumProbe(path, "document.body.innerText")), {kName, kPhone}, path);
         ExpectBrowserShows(path);
       }},
      {"team web archive",
       [](InteropTest& t, const std::string& at) {
         t.team->SaveAs().SaveWebArchive(U(at + "team.mht").c_str(), satAll, scNone);
         return at + "team.mht";
       },
       [](const std::string& path) {
         ExpectHolds(Unescaped(lvtest::ChromiumDom("file://" + path)), {kName, kPhone}, path);
         ExpectBrowserShows(path);
       }},
      {"team vCards",
       [](InteropTest& t, const std::string& at) {
         t.team->Grid()->SetSelected(0, true);
         t.team->SaveAs().SaveVCardFile(U(at + "team.vcf").c_str(), satAll);
         return at + "team.vcf";
       },
       [](const std::string& path) {
         const lvtest::CommandResult read = lvtest::RunCommand(
             "/usr/bin/python3 -c " +
             lvtest::ShellQuoted("import sys, vobject\n"
                                 "for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
                                 "  print(c.fn.value); print(c.tel.value); print(c.note.value)\n") +
             " " + lvtest::ShellQuoted(path));
         EXPECT_EQ(read.status, 0) << read.output;
         ExpectHolds(read.output, {kName, kPhone, "Erste Zeile\nzweite, Zeile"}, path);
       }},
      {"team copied table",
       [](InteropTest& t, const std::string& at) {
         t.team->Grid()->SetSelected(0, true);
         t.team->OnEditCopyClick();
         const auto html = Clipboard().GetBuffer(RegisterClipboardFormat(u"HTML Format"));
         lvtest::WriteAll(at + "copied.html", html ? std::string(html->begin(), html->end()) : std::string());
         return at + "copied.html";
       },
       [](const std::string& path) {
         ExpectHolds(ReadBack("clipboard", path), {kName, kPhone}, path);
       }},
      {"brainstorm web page and its picture",
       [](InteropTest& t, const std::string& at) {
         t.brainstorm->SaveAs().SaveWebPage(U(at + "ideas.htm").c_str(), satAll, scInclude);
         return at + "ideas.htm";
       },
       [](const std::string& path) {
         const std::string picture = std::filesystem::path(path).replace_extension().string() + "_files/Slide1.png";
         EXPECT_EQ(lvtest::RunCommand("pngcheck -q " + lvtest::ShellQuoted(picture)).status, 0) << picture;
         EXPECT_EQ(lvtest::ChromiumProbe(path, "Array.from(document.images).map(function(i){return i.naturalWidth>0})"),
                   "true");
         ExpectBrowserShows(path, picture);
       }},
      {"brainstorm web archive",
       [](InteropTest& t, const std::string& at) {
         t.brainstorm->SaveAs().SaveWebArchive(U(at + "ideas.mht").c_str(), satAll, scInclude);
         t.brainstorm->SaveAs().SavePngPicture(U(at + "ideas-alone.png").c_str(), satAll);
         return at + "ideas.mht";
       },
       [](const std::string& path) {
         ExpectBrowserShows(path, std::filesystem::path(path).parent_path().string() + "/ideas-alone.png");
       }},
      {"brainstorm PNG picture",
       [](InteropTest& t, const std::string& at) {
         t.brainstorm->SaveAs().SavePngPicture(U(at + "ideas.png").c_str(), satAll);
         return at + "ideas.png";
       },
       [](const std::string& path) {
         EXPECT_EQ(lvtest::RunCommand("pngcheck -q " + lvtest::ShellQuoted(path)).status, 0);
         const std::string drawn = ReadBack("picture", path);
         EXPECT_GT(std::stoi(drawn.substr(drawn.find(' ') + 1)), 200) << path << ": " << drawn;
       }},
      {"brainstorm metafile",
       [](InteropTest& t, const std::string& at) {
         t.brainstorm->SaveAs().SaveMetafilePicture(U(at + "ideas").c_str(), satAll);
         return at + "ideas.wmf";
       },
       [](const std::string& path) {
         // libwmf reads it; the script decodes each text record by its font's character set.
         EXPECT_EQ(lvtest::RunCommand("wmf2svg -o /dev/null " + lvtest::ShellQuoted(path)).status, 0) << path;
         const std::string script = lvtest::SourceFile("platform/gfx/tests/data/wmf_text.py");
         ExpectHolds(lvtest::RunTool("python3 " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path)),
                     {"verspätet", "Grüße", "1234-5"}, path);
       }},
      {"brainstorm text",
       [](InteropTest& t, const std::string& at) {
         t.brainstorm->SaveAs().SaveTextFile(U(at + "ideas.txt").c_str(), satAll);
         return at + "ideas.txt";
       },
       [](const std::string& path) {
         ExpectHolds(ReadBack("text", path), {kQuestion, kIdea}, path);
       }},
      {"brainstorm Word document",
       [](InteropTest& t, const std::string&) {
         AcceptOptions(u"ExportToWordDialog");
         t.brainstorm->OnExportToWordClick(nullptr);
         return t.Exported("Lieferung.docx");
       },
       [](const std::string& path) {
         ExpectHolds(ReadBack("docx", path), {kQuestion, kIdea, kFirstLine, kSecondLine}, path);
         ExpectHolds(OfficeText(path), {kQuestion, kIdea, kSecondLine}, path + " in LibreOffice");
       }},
      {"brainstorm PowerPoint slides",
       [](InteropTest& t, const std::string&) {
         AcceptOptions(u"ExportToPowerPointDialog");
         t.brainstorm->OnExportToPowerPointClick(nullptr);
         return t.Exported("Lieferung.pptx");
       },
       [](const std::string& path) {
         const std::string reader = lvtest::SourceFile("platform/office/tests/data/office_reader.py");
         EXPECT_EQ(lvtest::RunTool("python3 " + reader + " check " + lvtest::ShellQuoted(path)), "ok\n");
         ExpectHolds(lvtest::RunTool("python3 " + reader + " slides " + lvtest::ShellQuoted(path)), {kQuestion, kIdea},
                     path);
         // The title wraps before its last word.
         ExpectHolds(OfficeText(path), {"Warum verspätet sich die Lieferung?", "<&>"}, path + " in LibreOffice");
       }},
  };
  for (const TFileKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string path = kind.make(*this, folder);
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    kind.check(path);
  }
}

// Cards as address books write them come into the team whole and go out whole: a 4.0
// card folded at 75 octets inside a character (beside cards with other non-ASCII text), a
// labelled phone number without a type, and a note with an em dash beside a hyphen. The
// program's own members and python3-vobject's reading of the next export show the same.
TEST_F(InteropTest, AddressBookCardsComeInWholeAndGoOutWhole) {
  if (!lvtest::RequireTool("python3")) return;
  const std::string title =
      "Quality Assurance and Measuring Equipment Lead, North Plant, Hall B \xE9\x96\x80\xE5\xB8\x82";
  std::string titleLine = "TITLE:" + title;
  ASSERT_EQ(static_cast<unsigned char>(titleLine[75]) & 0xC0, 0x80) << "the fold must cut a character";
  titleLine.insert(75, "\r\n ");
  const std::string note =
      "Plan 2019\xE2\x80\x94"
      "2021 - on hold";
  lvtest::WriteAll(folder + "book.vcf",
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Zo\xC3\xAB \xC3\x98"
                   "deg\xC3\xA5rd\r\n" +
                       titleLine +
                       "\r\nORG:Acme;Qualit\xC3\xA4t\r\nADR;TYPE=work:;;Stra\xC3\x9F"
                       "e 5;Berlin;;10115;\r\n"
                       "END:VCARD\r\n"
                       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kaya;Ada;;;\r\nFN:Ada Kaya\r\n"
                       "item1.TEL;type=pref:+90 212 555-0101\r\nitem1.X-ABLabel:_$!<Main>!$_\r\n"
                       "TEL;type=CELL;type=VOICE:+90 532 555-0102\r\nNOTE:" +
                       note + "\r\nEND:VCARD\r\n");
  team->AddFromVCard(U(folder + "book.vcf"));

  CTeamMembers* members = project.GetTeamDoc()->GetTeamMembers();
  ASSERT_EQ(members->GetCount(), 3);
  CTeamMember* zoe = members->GetAt(1);
  CTeamMember* ada = members->GetAt(2);
  EXPECT_EQ(platform::ToUtf8(zoe->GetName()),
            "Zo\xC3\xAB \xC3\x98"
            "deg\xC3\xA5rd");
  EXPECT_EQ(platform::ToUtf8(zoe->GetJobTitle()), title);
  EXPECT_EQ(platform::ToUtf8(zoe->GetDepartment()), "Qualit\xC3\xA4t");
  EXPECT_EQ(platform::ToUtf8(ada->GetBusinessPhone()), "+90 212 555-0101");
  EXPECT_EQ(platform::ToUtf8(ada->GetComments(/*rich=*/false)), note);

  team->SaveAs().SaveVCardFile(U(folder + "team.vcf").c_str(), satAll);
  const lvtest::CommandResult read = lvtest::RunCommand(
      "/usr/bin/python3 -c " +
      lvtest::ShellQuoted(
          "import sys, vobject\n"
          "for c in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read()):\n"
          "  v = lambda k: c.contents[k][0].value if k in c.contents else ''\n"
          "  tels = ','.join(t.value for t in c.contents.get('tel', []))\n"
          "  street = v('adr').street if 'adr' in c.contents else ''\n"
          "  print('|'.join([v('fn'), v('title'), ';'.join(v('org') or []), tels, street, v('note')]))\n") +
      " " + lvtest::ShellQuoted(folder + "team.vcf"));
  ASSERT_EQ(read.status, 0) << read.output;
  ExpectHolds(read.output,
              {"\nZo\xC3\xAB \xC3\x98"
               "deg\xC3\xA5rd|Quality Assurance and Measuring Equipment Lead, North Plant, Hall "
               "B \xE9\x96\x80\xE5\xB8\x82|;Qualit\xC3\xA4t||Stra\xC3\x9F"
               "e 5|\n",
               "\nAda Kaya|||+90 212 555-0101,+90 532 555-0102||Plan 2019\xE2\x80\x94"
               "2021 - on hold\n"},
              "the export of the imported cards");
}

// Cards of old phones and other address books come in with their names and addresses and go
// out to python3-vobject field by field: a 2.1 card with N only, a quoted-printable Shift_JIS
// name, Apple's, Google's and an untyped address, and a name holding a tab. Importing the
// export again updates the same members, and the next export is the same.
TEST_F(InteropTest, ForeignCardsComeInWithNamesAndAddressesAndGoOutFieldByField) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import vobject'").status != 0)
    return lvtest::ReportMissingTool("python3 with vobject (python3-vobject)");
  lvtest::WriteAll(
      folder + "foreign.vcf",
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Virtanen;Aino\r\nTEL;CELL:+358 40 1\r\nTEL:+358 9 2\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=93=FA=96{=20=95\\=8E=A6\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Tim Apple\r\n"
      "item4.ADR;type=pref:;;1 Infinite Loop;Cupertino;CA;95014;USA\r\nitem4.X-ABLabel:_$!<Work>!$_\r\n"
      "END:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eleni Pappa\r\nitem1.ADR:;;Ermou 5;Athens;;115 26;Greece\r\n"
      "item1.X-ABLabel:Office\r\nEND:VCARD\r\n"
      "begin:vcard\r\nversion:2.1\r\nfn:Pat\tLee\r\nadr:;Suite 2;5 Main St;Springfield;IL;62704;USA\r\n"
      "end:vcard\r\n");
  team->AddFromVCard(U(folder + "foreign.vcf"));
  ASSERT_EQ(project.GetTeamDoc()->GetTeamMembers()->GetCount(), 6);
  const auto exported = [&](const std::string& name) {
    team->SaveAs().SaveVCardFile(U(folder + name).c_str(), satAll);
    return lvtest::ReadAll(folder + name);
  };
  const std::string once = exported("once.vcf");
  const lvtest::CommandResult read =
      lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("teamview/read_vcard_fields.py")) +
                         " " + lvtest::ShellQuoted(folder + "once.vcf"));
  ASSERT_EQ(read.status, 0) << read.output;
  ExpectHolds(
      read.output,
      {"{\"fn\": \"Aino Virtanen\", \"n\": [\"Aino\", \"Virtanen\"], \"adr\": [], \"note\": \"\", \"email\": \"\"}",
       "{\"fn\": \"\xE6\x97\xA5\xE6\x9C\xAC \xE8\xA1\xA8\xE7\xA4\xBA\"",
       "\"adr\": [\"\", \"\", \"1 Infinite Loop\", \"Cupertino\", \"CA\", \"95014\", \"USA\"]",
       "\"adr\": [\"\", \"\", \"Ermou 5\", \"Athens\", \"\", \"115 26\", \"Greece\"]",
       "{\"fn\": \"Pat Lee\", \"n\": [\"Pat\", \"Lee\"], "
       "\"adr\": [\"\", \"\", \"Suite 2\\n5 Main St\", \"Springfield\", \"IL\", \"62704\", \"USA\"]"},
      "the export of the imported cards");

  team->AddFromVCard(U(folder + "once.vcf"));
  EXPECT_EQ(project.GetTeamDoc()->GetTeamMembers()->GetCount(), 6);
  EXPECT_EQ(exported("twice.vcf"), once);
}

// Cards of other address books come in by the rules of their kinds: a work e-mail after a
// home one is the member's, a group card (4.0 KIND:group with MEMBER lines) is no member and
// is counted among the cards left out, the several given names of a 4.0 N without FN are
// one name; the export keeps an address's two street lines in the street. python3-vobject
// reads the export.
TEST_F(InteropTest, CardsComeInByTheirKindsAndGoOutWithTheirStreetLines) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import vobject'").status != 0)
    return lvtest::ReportMissingTool("python3 with vobject (python3-vobject)");
  lvtest::WriteAll(folder + "kinds.vcf",
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lia Rossi\r\nEMAIL;TYPE=INTERNET;TYPE=HOME:lia@home.example\r\n"
                   "EMAIL;TYPE=INTERNET;TYPE=WORK:lia@work.example\r\n"
                   "ADR;TYPE=WORK:;;Via Roma 1\\nScala B\\, interno 4;Roma;RM;00184;Italia\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:The Doe family\r\n"
                   "MEMBER:urn:uuid:03a0e51f-d1aa-4385-8a53-e29025acd8af\r\nMEMBER:mailto:jane@example.com\r\n"
                   "END:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Garc\xC3\xAD"
                   "a M\xC3\xA1rquez;Jos\xC3\xA9,Mar\xC3\xAD"
                   "a;;;Jr.\r\n"
                   "END:VCARD\r\n");
  std::vector<std::u16string> shown;
  lvtest::AnswerMessageBox(vcl::mrOk, shown);
  team->AddFromVCard(U(folder + "kinds.vcf"));
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Cards without a name and group cards were left out: 1."});
  ASSERT_EQ(project.GetTeamDoc()->GetTeamMembers()->GetCount(), 3);

  team->SaveAs().SaveVCardFile(U(folder + "kinds-out.vcf").c_str(), satAll);
  const lvtest::CommandResult read =
      lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("teamview/read_vcard_fields.py")) +
                         " " + lvtest::ShellQuoted(folder + "kinds-out.vcf"));
  ASSERT_EQ(read.status, 0) << read.output;
  ExpectHolds(read.output,
              {"{\"fn\": \"Lia Rossi\", \"n\": [\"Lia\", \"Rossi\"], \"adr\": [\"\", \"\", "
               "\"Via Roma 1\\nScala B, interno 4\", \"Roma\", \"RM\", \"00184\", \"Italia\"], \"note\": \"\", "
               "\"email\": \"lia@work.example\"}",
               "{\"fn\": \"Jos\xC3\xA9 Mar\xC3\xAD"
               "a Garc\xC3\xAD"
               "a M\xC3\xA1rquez\""},
              "the export of the imported cards");
  EXPECT_EQ(read.output.find("Doe family"), std::string::npos) << read.output;
}

}  // namespace
