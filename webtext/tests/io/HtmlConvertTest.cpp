// Pages converted for the clipboard and for saving beside their pictures: the two copy
// modes, picture files of charts, "zid" and "res" links, the private picture files, and
// names from the page that must not leave their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/io/HtmlConvert.h"
#include "webtext/tests/ClipboardBridge.h"

namespace {

using namespace webtexttest;

// Runs small pages through CHtmlConvertForCopy and CHtmlConvertForSaveAs and judges both the
// markup that comes out and the files left on disk. Pictures stands in as the data source that the
// converters ask for the bytes behind a "zid" link. The fixture points XDG_RUNTIME_DIR at a folder
// of its own before it asks for the private temporary folder, so the picture numbers a test
// expects start from an empty folder. The copy tests unwrap the clipboard block with Fragment
// before they search it, while the save test reads the page as written.
struct Pictures : IDataSource {
  std::map<std::u16string, std::string> data;
  // The answer is the full size of the picture even when the buffer is null or too short, so a
  // caller can ask for the size first and fetch the bytes with a second call. For "PNG-A" and a
  // size of 3 it copies "PNG" and still returns 5. An unknown reference gives 0, which an empty
  // picture would give as well.
  int GetData(const char16_t* reference, void* buffer, int size) override {
    auto found = data.find(reference);
    if (found == data.end()) return 0;
    if (buffer) std::memcpy(buffer, found->second.data(), std::min(size_t(size), found->second.size()));
    return int(found->second.size());
  }
};

// A file that can't be opened reads as an empty string, so a comparison with non-empty content
// also proves that the file exists.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The private temporary folder inside a runtime folder whose name has a blank, fresh for
// each test.
class HtmlConvertTest : public ClipboardTest {
 protected:
  void SetUp() override {
    ClipboardTest::SetUp();
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // An unset variable and an empty one are both kept as "", and TearDown unsets the variable in
    // either case.
    m_oldRuntime = old ? old : "";
    // The blanks in "run time " are there for the chart test, which needs a picture path that
    // falls apart when it isn't quoted.
    m_runtime = lvtest::HomeDir() + "run time " + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder has to exist before its mode can be set. Mode 0700 is what the XDG rules ask of a
    // runtime folder: access for the owner alone.
    std::filesystem::create_directories(m_runtime);
    ::chmod(m_runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    // Asked for after the variable is set, because the path is derived from it. It ends in a
    // slash, so the tests append file names directly.
    m_temp = platform::PrivateTempFolder();
    ASSERT_EQ(m_temp, m_runtime + "/lumivane/");
  }
  // The environment belongs to the whole process, so a value left behind would lead later tests
  // into this test's folder.
  void TearDown() override {
    if (m_oldRuntime.empty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
    ClipboardTest::TearDown();
  }
  // The extraction works on UTF-16 and the tests search UTF-8, hence the two conversions. Taking
  // the fragment out keeps the block's header away from the searches.
  std::string Fragment(const std::string& block) const {
    return platform::ToUtf8(ExtractHtmlFromClipFmtHtml(platform::FromUtf8(block)));
  }
  std::string m_oldRuntime, m_runtime, m_temp;
};

TEST_F(HtmlConvertTest, ResetIdsDetachesTheControlsAndKeepsTheirAttributes) {
  const std::string page = "<p><input id=old clv:control=text clv:controlname=Name value=v> <b clv:x=1>b</b></p>";
  CHtmlConvertForCopy convert(CHtmlConvertForCopy::cmResetIds, &page, nullptr);
  std::string out;
  convert.Convert(out);
  const std::string fragment = Fragment(out);
  // The control gets a fixed id, and its own id and name live on as clv:temp-id and
  // clv:temp-controlname. The clv:x attribute sits on an element that is no control and stays as
  // it was.
  EXPECT_NE(fragment.find("id=\"00000000-0000-0000-0000-000000000000\""), std::string::npos) << fragment;
  EXPECT_NE(fragment.find("clv:temp-controlname=\"Name\""), std::string::npos);
  EXPECT_NE(fragment.find("clv:temp-id=\"old\""), std::string::npos);
  EXPECT_NE(fragment.find("clv:x=\"1\""), std::string::npos);
}

TEST_F(HtmlConvertTest, ControlsToTextTurnsAChartIntoAQuotedPictureFile) {
  const std::string page =
      "<p><input clv:control=text value=typed> <span clv:x=1>s</span></p>"
      "<div clv:control=graph style='width:400px;height:50px;background:#00f'>chart</div>";
  CHtmlConvertForCopy convert(CHtmlConvertForCopy::cmControlsToText, &page, nullptr);
  std::string out;
  convert.Convert(out);
  const std::string fragment = Fragment(out);
  // In this mode no clv: attribute survives, not even the one on the plain span, and the input
  // gives way to its text.
  EXPECT_EQ(fragment.find("clv:"), std::string::npos) << fragment;
  EXPECT_EQ(fragment.find("<INPUT"), std::string::npos) << fragment;
  // The path has a blank: it stays whole in the quoted attribute.
  const std::string picture = m_temp + "image_1.bmp";
  EXPECT_NE(fragment.find("<IMG src=\"" + picture + "\">"), std::string::npos) << fragment;
  // The single quotes keep the path with its blank one shell argument. The check is for at least
  // 400 pixels, the chart's styled width, so a wider picture passes too.
  auto size = lvtest::RunCommand(
      "/usr/bin/python3 -c \"import PIL.Image,sys; print(PIL.Image.open(sys.argv[1]).size[0] >= 400)\" '" + picture +
      "'");
  EXPECT_EQ(size.output, "True\n");
}

TEST_F(HtmlConvertTest, PicturesGetOneFileEachInThePrivateFolder) {
  Pictures pictures;
  pictures.data = {{u"a.png", "PNG-A"}, {u"b.jpg", "JPG-B"}, {u"5", "FIVE"}};
  std::filesystem::create_directories(m_temp);
  // A file that already holds the first jpg name. The converter has to leave it alone and take the
  // next number, so b.jpg ends up in image_2.jpg.
  std::ofstream(m_temp + "image_1.jpg") << "someone else's";
  const std::string page =
      "<img id=1 src='zid://picture/a.png'><img id=2 src='zid://picture/a.png'><img id=3 src='zid://picture/b.jpg'>"
      "<img id=4 src='zid://5'><img id=5 src='zid://picture/missing.png'><img id=6 src='res://webtext/GIF'>"
      "<img id=7 src='res://webtext/GIF/NOSUCH.GIF'><img id=8 src='http://x/y.png'>";
  CHtmlConvertForCopy convert(CHtmlConvertForCopy::cmResetIds, &page, &pictures);
  std::string out;
  convert.Convert(out);
  const std::string fragment = Fragment(out);
  // Images 1 and 2 name the same reference and share one file. Numbers count per extension: the
  // first png is image_1 although a jpg with that number exists.
  const std::string a = "file://" + m_temp + "image_1.png";
  EXPECT_NE(fragment.find("id=\"1\" src=\"" + a + "\""), std::string::npos) << fragment;
  EXPECT_NE(fragment.find("id=\"2\" src=\"" + a + "\""), std::string::npos);
  EXPECT_NE(fragment.find("id=\"3\" src=\"file://" + m_temp + "image_2.jpg\""), std::string::npos);
  // The reference "5" has no dot, and the whole of it becomes the extension, which gives
  // image_1.5.
  EXPECT_NE(fragment.find("id=\"4\" src=\"file://" + m_temp + "image_1.5\""), std::string::npos);
  // Links that lead to no picture stay as written: a reference the source answers with 0, resource
  // links without a file name or with an unknown one, and a web address. The closing quote in the
  // second entry matters, because without it the longer NOSUCH.GIF link would satisfy the search
  // as well.
  for (const char* kept :
       {"zid://picture/missing.png", "res://webtext/GIF\"", "res://webtext/GIF/NOSUCH.GIF", "http://x/y.png"})
    EXPECT_NE(fragment.find(kept), std::string::npos) << kept;
  EXPECT_EQ(ReadAll(m_temp + "image_1.png"), "PNG-A");
  EXPECT_EQ(ReadAll(m_temp + "image_1.jpg"), "someone else's");  // never opened
  EXPECT_EQ(ReadAll(m_temp + "image_2.jpg"), "JPG-B");

  const std::string plain = "<img src='zid://picture/a.png'>";
  // With no data source there is nobody to ask for the bytes, so the link has to come through
  // unchanged.
  CHtmlConvertForCopy withoutSource(CHtmlConvertForCopy::cmResetIds, &plain, nullptr);
  out.clear();
  withoutSource.Convert(out);
  EXPECT_NE(Fragment(out).find("zid://picture/a.png"), std::string::npos);
}

TEST_F(HtmlConvertTest, PictureFilesAreRemovedWhenTheProgramEnds) {
  const std::string folder = m_temp;
  // The block runs in a child process. It must leave through std::exit, which runs the exit
  // handlers and static destructors; an abort would skip them and leave the file behind. The child
  // reports by its exit code whether the file had the expected name and was already created by
  // CreateTempFilePath.
  EXPECT_EXIT(
      {
        const std::u16string path = CHtmlConvertForCopy::CreateTempFilePath(u"png");
        std::exit(platform::ToUtf8(path) == folder + "image_1.png" && std::filesystem::exists(folder + "image_1.png")
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(folder + "image_1.png"));
}

TEST_F(HtmlConvertTest, SaveAsWritesThePicturesBesideThePageUnderSafeNames) {
  Pictures pictures;
  pictures.data = {{u"a.png", "A"}, {u"../../evil.png", "E"}, {u"x/../../up.png", "U"}, {u"..", "D"}};
  const std::string folder = lvtest::HomeDir() + "saved";
  std::filesystem::create_directories(folder + "/page_files");
  const std::string page =
      "<img id=1 src='zid://picture/a.png'><img id=2 src='zid://picture/../../evil.png'>"
      "<img id=3 src='zid://picture/x/../../up.png'><img id=4 src='zid://picture/..'><img id=5 src='other.png'>";
  CHtmlConvertForSaveAs convert(page, &pictures);
  std::string out;
  // The folder and the name of its subfolder are passed separately: files go to both joined
  // together, and the links carry the subfolder's name alone, relative to the page.
  convert.Convert(out, platform::FromUtf8(folder).c_str(), u"page_files");
  // The saved page opens with the UTF-8 byte order mark.
  EXPECT_EQ(out.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(out.find("id=\"1\" src=\"page_files/a.png\""), std::string::npos) << out;
  // What follows the last slash becomes the file name, so "../../evil.png" is saved as evil.png.
  // For ".." no usable name is left, and that link stays.
  EXPECT_NE(out.find("id=\"2\" src=\"page_files/evil.png\""), std::string::npos);
  EXPECT_NE(out.find("id=\"4\" src=\"zid://picture/..\""), std::string::npos);
  EXPECT_NE(out.find("src=\"other.png\""), std::string::npos);
  EXPECT_EQ(ReadAll(folder + "/page_files/a.png"), "A");
  EXPECT_EQ(ReadAll(folder + "/page_files/evil.png"), "E");
  EXPECT_EQ(ReadAll(folder + "/page_files/up.png"), "U");
  // This is where "../../evil.png" would land if it were joined unchanged to saved/page_files: two
  // levels up, in the home folder.
  EXPECT_FALSE(std::filesystem::exists(lvtest::HomeDir() + "evil.png"));
  EXPECT_FALSE(std::filesystem::exists(lvtest::HomeDir() + "up.png"));
}

}  // namespace
