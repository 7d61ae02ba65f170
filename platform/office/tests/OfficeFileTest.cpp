// Where finished documents go: their names, the folder, the opener, and what is left
// behind when a step fails.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/base/Folders.h"
#include "platform/base/Launch.h"
#include "platform/office/OfficeFile.h"
#include "platform/office/PowerPoint.h"
#include "platform/office/Word.h"
#include "platform/office/tests/OfficeTestSupport.h"

namespace fs = std::filesystem;

namespace {

using Argv = std::vector<std::string>;

// No test of this binary starts a real program: the launcher records what it is asked.
class FakeLauncher : public ::testing::Environment {
 public:
  void SetUp() override {
    platform::SetLauncherForTesting([](const Argv& argv) {
      // Recorded before the answer is given, so a launch that is told to fail is counted too.
      Calls().push_back(argv);
      return Answer();
    });
  }
  void TearDown() override { platform::SetLauncherForTesting(nullptr); }
  static std::vector<Argv>& Calls() {
    // A static inside the function exists from its first use, whatever the order in which globals
    // are set up. It lives through the whole run, so the fixture clears it before each test.
    static std::vector<Argv> calls;
    return calls;
  }
  static bool& Answer() {
    static bool answer = true;
    return answer;
  }
};
::testing::Environment* const kLauncher = ::testing::AddGlobalTestEnvironment(new FakeLauncher);

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  // The error_code form gives an empty list for a folder that cannot be read instead of throwing.
  // Directory order is unspecified, hence the sort before comparing.
  for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class OfficeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Calls and answer are shared by the whole binary; without this reset a test would see the
    // launches, or the failing answer, of the one before it.
    FakeLauncher::Calls().clear();
    FakeLauncher::Answer() = true;
    m_folder = lvtest::FreshFolder("exports");
  }
  std::string m_folder;
};

// Repeats whole strings, which a character outside the BMP needs: it takes two char16_t units, and
// the fill constructor of u16string repeats a single unit.
std::u16string Repeated(std::u16string_view text, int times) {
  std::u16string out;
  while (times-- > 0) out += text;
  return out;
}

// Two limits show in the long rows: 100 characters and 243 bytes of UTF-8. 81 characters of three
// bytes are exactly 243; with an "a" in front 80 fit, making 241; of the four-byte ones 60 fit,
// making 240, as one more would be 244.
TEST(SafeBaseName, SuggestionsBecomeNamesThatStayInTheirFolder) {
  struct Row {
    std::u16string suggestion;
    std::u16string expected;
  };
  // Separators and control characters become "_", while dots and spaces at the ends go:
  // "../../etc/passwd" turns into ".._.._etc_passwd" and then loses its leading dots. A name with
  // nothing left becomes "Document".
  const Row rows[] = {
      {u"Brainstorm", u"Brainstorm"},
      {u"../../etc/passwd", u"_.._etc_passwd"},
      {u"..", u"Document"},
      {u".hidden", u"hidden"},
      {u"a\\b:c*d?", u"a_b_c_d_"},
      {u"tab\there\x7F\x85 end. . ", u"tab_here__ end"},
      {u"   ", u"Document"},
      {u"", u"Document"},
      {std::u16string(150, u'x'), std::u16string(100, u'x')},
      // A pair of surrogates at the cut stays whole.
      {std::u16string(99, u'x') + u"\U0001F600y", std::u16string(99, u'x') + u"\U0001F600"},
      // Three bytes of UTF-8 a character: the name stops at a character before 243 bytes.
      {std::u16string(100, u'\u8A08'), std::u16string(81, u'\u8A08')},
      {u"a" + std::u16string(90, u'\u8A08'), u"a" + std::u16string(80, u'\u8A08')},
      {Repeated(u"\U0001F600", 70), Repeated(u"\U0001F600", 60)},
  };
  for (const Row& row : rows)
    EXPECT_EQ(office::SafeBaseName(row.suggestion), row.expected) << lvtest::Utf8(row.suggestion);
}

TEST_F(OfficeFileTest, ReleaseWritesNewNamesIntoTheDocumentsFolderAndOpensEach) {
  const std::string home = platform::DocumentsFolder();
  // Stops the test unless the documents folder is the test's own home, because the next lines
  // delete and write files there.
  ASSERT_EQ(home, lvtest::HomeDir());
  for (const char* name : {"Ideas.pptx", "Ideas (2).pptx"}) fs::remove(home + name);
  // Takes the plain name, so the release has to choose "Ideas (2).pptx" and leave this content as
  // it is.
  lvtest::WriteAll(home + "Ideas.pptx", "the user's own");
  std::vector<office::SavedFile> saved;
  {
    office::PowerPointApplication application(u"Ideas");
    application.SetVisible(office::msoTrue);
    application.GetPresentations()->Add(office::msoTrue)->GetSlides()->Add(1, office::ppLayoutTitle);
    // A copy, since the application is gone when the results are checked below.
    saved = application.Release();
    EXPECT_EQ(application.Release().size(), 1u);  // once only
  }
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].path, home + "Ideas (2).pptx");
  EXPECT_TRUE(saved[0].written);
  EXPECT_TRUE(saved[0].openerStarted);
  EXPECT_EQ(lvtest::ReadAll(home + "Ideas.pptx"), "the user's own");
  officetest::ExpectSoundPackage(saved[0].path);
  // One launch in all, although Release was called twice and the application was then destroyed.
  EXPECT_EQ(FakeLauncher::Calls(), (std::vector<Argv>{{"xdg-open", home + "Ideas (2).pptx"}}));
}

TEST_F(OfficeFileTest, AHostileNameStaysInTheFolderAndAFailedOpenerKeepsTheFile) {
  FakeLauncher::Answer() = false;
  office::WordApplication application(u"../../escape", {m_folder, office::OpenAfterWriting::kOpen});
  application.SetVisible(-1);
  application.GetDocuments()->Add();
  application.GetDocuments()->Add();
  const std::vector<office::SavedFile>& saved = application.Release();
  ASSERT_EQ(saved.size(), 2u);
  // Sorted by name, not by document: a space comes before a dot, so the second document's file is
  // listed first.
  EXPECT_EQ(Entries(m_folder), (std::vector<std::string>{"_.._escape (2).docx", "_.._escape.docx"}));
  EXPECT_EQ(saved[0].path, m_folder + "_.._escape.docx");
  EXPECT_TRUE(saved[0].written);
  EXPECT_FALSE(saved[0].openerStarted);
  // The failed launch of the first file does not keep the second from being tried.
  EXPECT_EQ(FakeLauncher::Calls().size(), 2u);
}

TEST_F(OfficeFileTest, NothingIsWrittenUnlessVisibleNorLeftWhenTheFolderRefuses) {
  {
    // The end of this block is the release: the destructor calls Release, and as SetVisible was
    // not called no file may appear.
    office::WordApplication hidden(u"Hidden", {m_folder, office::OpenAfterWriting::kOpen});
    hidden.GetDocuments()->Add();
  }
  EXPECT_TRUE(Entries(m_folder).empty());

  const std::string missing = m_folder + "missing/";
  office::WordApplication nowhere(u"Nowhere", {missing, office::OpenAfterWriting::kOpen});
  nowhere.SetVisible(-1);
  nowhere.GetDocuments()->Add();
  // A document that could not be written still has its entry, with an empty path and written
  // false.
  ASSERT_EQ(nowhere.Release().size(), 1u);
  EXPECT_EQ(nowhere.Release()[0].path, "");
  EXPECT_FALSE(nowhere.Release()[0].written);
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_TRUE(FakeLauncher::Calls().empty());

  // Permission bits do not hold back the superuser, so the read-only folder below would prove
  // nothing. The checks above have run by then.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into any folder";
  ::chmod(m_folder.c_str(), 0500);
  office::PowerPointApplication refused(u"Refused", {m_folder, office::OpenAfterWriting::kOpen});
  refused.SetVisible(office::msoTrue);
  refused.GetPresentations()->Add(office::msoTrue);
  // Release has to run while the folder is still at mode 0500, which allows listing but no new
  // files.
  EXPECT_FALSE(refused.Release()[0].written);
  ::chmod(m_folder.c_str(), 0700);
  EXPECT_TRUE(Entries(m_folder).empty());
}

TEST_F(OfficeFileTest, PicturesGoStraightIntoThePackageWithoutTemporaryFiles) {
  const std::string temp = platform::PrivateTempFolder();
  // A snapshot to compare with afterwards, so files that were in the folder already do not matter.
  const std::vector<std::string> before = Entries(temp);
  office::PowerPointApplication application(u"Pictures", {m_folder, office::OpenAfterWriting::kLeaveClosed});
  application.SetVisible(office::msoTrue);
  office::Slide* slide =
      application.GetPresentations()->Add(office::msoTrue)->GetSlides()->Add(1, office::ppLayoutObject);
  ASSERT_NE(slide->GetShapes()->AddPicture(officetest::TestPicture(100, 80), 0, -1, 40, 130, 100, 80), nullptr);
  const office::SavedFile saved = application.Release()[0];
  ASSERT_TRUE(saved.written);
  EXPECT_FALSE(saved.openerStarted);
  EXPECT_EQ(Entries(temp), before);
  EXPECT_EQ(Entries(m_folder), std::vector<std::string>{"Pictures.pptx"});
  officetest::ExpectSoundPackage(saved.path);
  // The stored picture must match byte for byte. TestPicture(0, 0) serves for comparison because
  // its bytes do not depend on the size asked for.
  EXPECT_EQ(lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(saved.path) + " ppt/media/image1.png"),
            officetest::TestPicture(0, 0).bytes);
}

}  // namespace
