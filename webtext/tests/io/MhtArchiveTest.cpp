// Web archives: the writer's bytes for a page of every resource kind (whole archives
// compared, python's email package as outside reader), the boundary rule, web pages and
// their resources, and the reader's files (html5lib parses the unpacked page, every
// reference resolves inside its folder), with names that try to leave the folder.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "groundwork/DateUtil.h"
#include "platform/base/DateTime.h"
#include "platform/base/Http.h"
#include "platform/base/Utf.h"
#include "testkit/OutsideBrowser.h"
#include "testkit/TestFiles.h"
#include "webtext/io/MhtCreator.h"
#include "webtext/tests/OutsideTools.h"

namespace {

using namespace webtexttest;

// A file that cannot be opened also reads as "", so a test that expects an empty file has to check
// separately that it exists. Binary mode keeps CR LF as it stands on disk.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parent folders are made on the way. The stream is a temporary that closes at the end of its
// statement, so the bytes are written before the next step reads them.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// 200 bytes, so the base64 body has several lines.
std::string PictureBytes(char seed) {
  // The values wrap around past 255: from 'a', which is 97, the byte at index 159 is zero. The
  // picture thus holds zeros and bytes above ASCII, which only a binary encoding carries
  // unchanged. In base64, 200 bytes make 268 characters.
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes.push_back(char(seed + i));
  return bytes;
}

// Holds what the archive tests share: a clock that stands still, a folder per test, and helpers
// that run the writer and build the header it is expected to give.
class MhtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock stands still so that the writer's Date line and the one DateLine builds afterwards
    // agree, even if a second passes in between. In SYSTEMTIME the third field is the day of the
    // week and the fourth the day of the month.
    m_previousClock = platform::SetLocalTimeSourceForTesting([] { return SYSTEMTIME{2026, 3, 0, 5, 14, 7, 9, 0}; });
    // The test's name in the path keeps the tests out of each other's files. The slash at the end
    // is needed because the tests append file names directly. TearDown leaves the folder in place.
    m_folder = lvtest::HomeDir() + "mht-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::create_directories(m_folder);
  }
  void TearDown() override {
    // Both settings outlast a single test. A wire source may hold references to a test's local
    // variables, so it has to be gone before another test makes a request.
    platform::SetLocalTimeSourceForTesting(m_previousClock);
    platform::SetHttpWireSource({});
  }
  // Runs the writer over the page path; the archive, with the result in *hr.
  static std::string Archive(const std::u16string& page, int flags, HRESULT* hr) {
    // The creator counts its references and starts with the one held here.
    auto* creator = new CMhtCreator;
    *hr = creator->Init(page.c_str(), u"Lumivane", flags);
    // Run follows only a successful Init, so *hr keeps the first failure. The text is fetched in
    // either case, which lets a test look at the archive of a failed run.
    if (SUCCEEDED(*hr)) *hr = creator->Run();
    // The text is copied out before Term and Release, so it does not depend on the creator any
    // more.
    std::string mht = creator->Get_Mht();
    creator->Term();
    // A count of zero shows that neither the run nor Term left a reference behind.
    EXPECT_EQ(creator->Release(), 0u);
    return mht;
  }
  // Uses the pinned clock and the user's locale, so the names of day and month come out in the
  // form the writer gives them.
  static std::string DateLine() {
    std::u16string date, time;
    const double now = groundwork::GetTickCount();
    groundwork::ConvertDateToStr(now, u"ddd, d MMM yyyy", date, LOCALE_USER_DEFAULT);
    groundwork::ConvertTimeToStr(now, u"HH:mm:ss", time, LOCALE_USER_DEFAULT);
    return "Date: " + platform::ToUtf8(date) + " " + platform::ToUtf8(time) + "\r\n";
  }
  // The header as it stands without kWriteBaseLocation. It stops after the Content-Type line
  // without the blank line that ends a header, so the caller adds that itself.
  static std::string Header(const std::string& boundary = "boundary-example") {
    return "From: <Saved by Lumivane>\r\nSubject: Test File\r\n" + DateLine() +
           "MIME-Version: 1.0\r\nContent-Type: multipart/related;boundary=\"" + boundary + "\";type=\"text/html\"\r\n";
  }
  platform::LocalTimeSource m_previousClock;
  std::string m_folder;
};

TEST_F(MhtTest, APageWithoutResourcesIsHeaderPageAndClosing) {
  // The file has lower-case tags and no head, while the archive below has upper-case tags and an
  // empty HEAD: the page part is the page as the engine writes it, not the bytes of the file.
  WriteFile(m_folder + "plain.htm", "<html><body><p>only text</p></body></html>");
  HRESULT hr = E_FAIL;
  const std::string mht = Archive(platform::FromUtf8(m_folder + "plain.htm"), 0, &hr);
  ASSERT_EQ(hr, S_OK);
  // Every line ends in CR LF; the page part is located, by its file name only.
  EXPECT_EQ(mht, Header() +
                     "\r\n--boundary-example\r\nContent-Type: text/html\r\n"
                     "Content-Location: http://localhost/plain.htm\r\n\r\n"
                     "<HTML><HEAD></HEAD><BODY><P>only text</P></BODY></HTML>\r\n\r\n\r\n--boundary-example--\r\n");
  // With flag bit 0, the base the locations resolve against, never the page's folder.
  const std::string located = Archive(platform::FromUtf8(m_folder + "plain.htm"), CMhtCreator::kWriteBaseLocation, &hr);
  // The base stands as one more header line, between the Content-Type line and the blank line.
  EXPECT_NE(located.find("type=\"text/html\"\r\nContent-Location: http://localhost/\r\n\r\n--boundary-example\r\n"),
            std::string::npos)
      << located;
  EXPECT_EQ(located.find(m_folder), std::string::npos);
}

TEST_F(MhtTest, EveryResourceKindBecomesOnePartJudgedByPythonsEmail) {
  WriteFile(m_folder + "images/a.png", PictureBytes('a'));
  // Without an extension there is nothing to take a content type from, which the check for this
  // part below relies on.
  WriteFile(m_folder + "pic", "P");
  WriteFile(m_folder + "m.wmf", "W");
  WriteFile(m_folder + "s.css", "p {}\r\nb {}\r\n");
  WriteFile(m_folder + "j.js", "f();\n");
  WriteFile(m_folder + "bg.gif", PictureBytes('g'));
  // The page names images/a.png twice, to show that a repeated reference gives a single part. Its
  // second link has "stylesheet" as only one of two words in rel, and x.css is not on disk, so an
  // attempt to fetch it could not find a file.
  WriteFile(m_folder + "page.htm",
            "<html><head><link rel=STYLESHEET href=s.css><link rel='stylesheet alternate' href=x.css>"
            "<script src=j.js></script></head><body background=bg.gif><img src=images/a.png>"
            "<img src=images/a.png><img src=pic><img src=m.wmf></body></html>");
  HRESULT hr = E_FAIL;
  const std::string mht = Archive(platform::FromUtf8(m_folder + "page.htm"), 0, &hr);
  ASSERT_EQ(hr, S_OK);
  // Style sheets and scripts go in as text under 8bit. The sheet already has CR LF; the script
  // below ends in a bare LF on disk and in CR LF in the archive.
  EXPECT_NE(mht.find("\r\n\r\n--boundary-example\r\nContent-Type: text/css\r\nContent-Transfer-Encoding: 8bit\r\n"
                     "Content-Location: http://localhost/s.css\r\n\r\np {}\r\nb {}\r\n"),
            std::string::npos);
  EXPECT_NE(mht.find("Content-Type: text/html\r\nContent-Transfer-Encoding: 8bit\r\n"
                     "Content-Location: http://localhost/j.js\r\n\r\nf();\r\n"),
            std::string::npos);
  // The type stays empty here, and the outside reader then reports its own default, text/plain, in
  // the list below.
  EXPECT_NE(
      mht.find("Content-Type: \r\nContent-Transfer-Encoding: BASE64\r\nContent-Location: http://localhost/pic\r\n"),
      std::string::npos);
  // The first and the last place found are the same, so the name occurs once and has no part of
  // its own.
  EXPECT_EQ(mht.find("x.css"), mht.rfind("x.css"));  // only in the page
  const std::string path = m_folder + "page.mht";
  WriteFile(path, mht);
  // Each argument after the archive pairs a part's location with the file it came from, which
  // gives the script the original bytes to compare with.
  auto result = lvtest::RunCommand("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("mht_check.py")) + " " +
                                   lvtest::ShellQuoted(path) +
                                   " http://localhost/images/a.png=" + lvtest::ShellQuoted(m_folder + "images/a.png") +
                                   " http://localhost/bg.gif=" + lvtest::ShellQuoted(m_folder + "bg.gif") +
                                   " http://localhost/pic=" + lvtest::ShellQuoted(m_folder + "pic") +
                                   " http://localhost/m.wmf=" + lvtest::ShellQuoted(m_folder + "m.wmf"));
  ASSERT_EQ(result.status, 0) << result.output;
  // The parts come as page, style sheet, script, background, then the images in page order. The
  // picture named twice is listed once.
  EXPECT_EQ(result.output,
            "multipart True multipart/related text/html\n"
            "text/html http://localhost/page.htm\n"
            "text/css http://localhost/s.css\n"
            "text/html http://localhost/j.js\n"
            "image/gif http://localhost/bg.gif decodes\n"
            "image/png http://localhost/images/a.png decodes\n"
            "text/plain http://localhost/pic decodes\n"
            "image/bmp http://localhost/m.wmf decodes\n"
            "every line CR LF True\n");
}

TEST_F(MhtTest, AnotherSchemeFailsTheWalkWithoutClosingLine) {
  WriteFile(m_folder + "zid.htm", "<html><body><img src='zid://picture/1.png'></body></html>");
  // Starts as S_OK so that the failure seen below must have come from the run.
  HRESULT hr = S_OK;
  const std::string mht = Archive(platform::FromUtf8(m_folder + "zid.htm"), 0, &hr);
  EXPECT_EQ(hr, E_UNEXPECTED);
  EXPECT_EQ(mht.find("--boundary-example--"), std::string::npos);
  // The last 9 characters are the 7 of "</HTML>" and CR LF: the page was already written when the
  // walk failed, and nothing follows it.
  EXPECT_EQ(mht.substr(mht.size() - 9), "</HTML>\r\n");
  // A page that cannot be opened, or an address that is no page at all, fails with another code
  // than a resource that cannot be taken.
  Archive(platform::FromUtf8(m_folder + "missing.htm"), 0, &hr);
  EXPECT_EQ(hr, E_FAIL);
  Archive(u"mailto:someone@example.com", 0, &hr);
  EXPECT_EQ(hr, E_FAIL);
}

TEST_F(MhtTest, APageHoldingTheBoundaryGetsASuffixedOneThatTheReaderFollows) {
  WriteFile(m_folder + "a.png", "A");
  // The paragraph holds the very line that would separate the parts under the usual boundary.
  WriteFile(m_folder + "clash.htm", "<html><body><p>--boundary-example</p><img src=a.png></body></html>");
  HRESULT hr = E_FAIL;
  const std::string mht = Archive(platform::FromUtf8(m_folder + "clash.htm"), 0, &hr);
  ASSERT_EQ(hr, S_OK);
  std::string boundary;
  ASSERT_TRUE(CMhtDecoder::GetBoundaryName(mht, boundary));
  // A result of 0 from rfind with start 0 means "begins with". The suffix is checked by its length
  // of 8 only, not by its characters.
  EXPECT_EQ(boundary.rfind("boundary-example-", 0), 0u);
  EXPECT_EQ(boundary.size(), std::string("boundary-example-").size() + 8);
  // The reader does not make the folder its target lies in, so it has to be there first.
  std::filesystem::create_directories(m_folder + "out");
  CMhtDecoder decoder;
  decoder.Init(platform::FromUtf8(m_folder + "out/clash.html").c_str(), mht);
  // The target was given as .html and is written as .htm. The paragraph with the usual boundary
  // comes through whole, because the reader splits at the boundary the header declares.
  EXPECT_EQ(ReadAll(m_folder + "out/clash.htm"),
            "<HTML><HEAD></HEAD><BODY><P>--boundary-example</P><IMG src=\"clash_files/a.png\"></BODY></HTML>");
  EXPECT_EQ(ReadAll(m_folder + "out/clash_files/a.png"), "A");
}

TEST_F(MhtTest, AWebPageFetchesOnlyWebResources) {
  WriteFile(m_folder + "secret.txt", "SECRET");
  // One reference of each kind: a relative style sheet, a local file, a TLS address and a relative
  // picture. Only the relative ones resolve to the page's own host.
  const std::string page = "<html><head><link rel=stylesheet href=s.css></head><body><img src='file://" + m_folder +
                           "secret.txt'><img src='https://host/t.png'><img src='p.png'></body></html>";
  std::vector<std::string> asked;
  // Records every request in order and answers each one; an address that is neither the page nor
  // the sheet gets "PNG". A request for the local file or the TLS address would therefore show up
  // in the list.
  platform::SetHttpWireSource([&](const platform::HttpRequest& request) {
    asked.emplace_back(request.url);
    const std::string body = request.url == "http://host/dir/page.htm" ? page
                             : request.url == "http://host/dir/s.css"  ? "css"
                                                                       : "PNG";
    // Content-Length is taken from the body actually sent, as the client needs it to know where
    // the answer ends.
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  });
  HRESULT hr = E_FAIL;
  const std::string mht = Archive(u"http://host/dir/page.htm", 0, &hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"http://host/dir/page.htm", "http://host/dir/s.css", "http://host/dir/p.png"}));
  EXPECT_EQ(mht.find("SECRET"), std::string::npos);
  // The 6 bytes of "SECRET" make exactly 8 base64 characters without padding, so a part that began
  // with them would hold this string.
  EXPECT_EQ(mht.find(platform::ToUtf8(u"U0VDUkVU")), std::string::npos);  // nor in base64
  // The first blank line ends the part's header and the next line is empty too: the part stays in
  // the archive, with its location but without content.
  EXPECT_NE(mht.find("Content-Location: file://" + m_folder + "secret.txt\r\n\r\n\r\n"),
            std::string::npos);                                                                // empty body
  EXPECT_NE(mht.find("Content-Location: https://host/t.png\r\n\r\n\r\n"), std::string::npos);  // no TLS server: empty
  EXPECT_NE(mht.find("Content-Location: http://localhost/s.css\r\n\r\ncss"), std::string::npos);
  // "UE5H" is "PNG" in base64, while the sheet above stands as plain text.
  EXPECT_NE(mht.find("Content-Location: http://localhost/p.png\r\n\r\nUE5H"), std::string::npos);
}

// A browser opens the archive as the page it holds, with its picture: every line ends in
// CR LF and the parts' locations resolve against the page's.
TEST_F(MhtTest, ABrowserShowsTheArchivedPageWithItsPicture) {
  if (!lvtest::HaveChromium()) return;
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import PIL'").status != 0)
    return lvtest::ReportMissingTool("python3 with PIL (python3-pil)");
  const std::string picture = m_folder + "pics/red.png";
  std::filesystem::create_directories(m_folder + "pics");
  // The picture is a plain red square of 40 by 40, so a single pixel is enough to recognise it.
  ASSERT_EQ(lvtest::RunCommand("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (40, 40), (255, 0, 0))"
                               ".save('" +
                               picture + "')\"")
                .status,
            0);
  // The literal is split after \x9F because a hex escape takes every hex digit that follows, and
  // the "e" of the word would be read as part of it.
  WriteFile(m_folder + "shown.htm",
            "<html><head><meta charset=utf-8></head><body style='margin:0;background:#fff'>"
            "<img src='pics/red.png' width=40 height=40><p id=t>Gr\xC3\xBC\xC3\x9F"
            "e &lt;ok&gt;</p></body></html>");
  HRESULT hr = E_FAIL;
  const std::string mht = Archive(platform::FromUtf8(m_folder + "shown.htm"), CMhtCreator::kWriteBaseLocation, &hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(mht.find(m_folder), std::string::npos) << "no folder of the machine in the archive";
  // The archive lies in another folder than the page did. From out/, "pics/red.png" would lead to
  // out/pics/red.png, which does not exist, so the picture can only come from the archive.
  const std::string path = m_folder + "out/shown.mht";
  WriteFile(path, mht);
  const std::string dom = lvtest::ChromiumDom("file://" + path);
  EXPECT_NE(dom.find("Gr\xC3\xBC\xC3\x9F"
                     "e &lt;ok&gt;"),
            std::string::npos)
      << dom;
  const std::string shot = m_folder + "out/shown.png";
  ASSERT_TRUE(lvtest::ChromiumScreenshot("file://" + path, shot, 200, 120));
  // The body has no margin, so the picture covers 0 to 39 both ways and (20, 20) lies in its
  // middle. Without the picture the white background would be read there.
  const auto pixel = lvtest::RunCommand("/usr/bin/python3 -c \"from PIL import Image; print(Image.open('" + shot +
                                        "').convert('RGB').getpixel((20, 20)))\"");
  EXPECT_EQ(pixel.output, "(255, 0, 0)\n") << "the picture is drawn from the archive";
}

// An archive of the writer's layout, written by hand for the reader's cases.
std::string HandArchive(const std::string& page, const std::vector<std::array<std::string, 3>>& parts,
                        const std::string& boundaryParameter = "boundary=\"boundary-example\"") {
  // The lines end in a bare LF, unlike the writer's, so the reader is also tried on that form. The
  // boundary parameter is passed as a whole, which lets a test leave out the quotes.
  std::string mht = "From: <Saved by x>\nContent-Type: multipart/related;" + boundaryParameter +
                    ";type=\"text/html\"\n\n--boundary-example\nContent-Type: text/html\n\n" + page + "\n";
  // Each triple is encoding, location and body. The type is IMAGE/PNG for all of them, even for a
  // style sheet, so the decoding seen in these tests depends on the encoding alone.
  for (const auto& [encoding, location, body] : parts)
    mht += "\n\n--boundary-example\nContent-Type: IMAGE/PNG\nContent-Transfer-Encoding: " + encoding +
           "\nContent-Location: " + location + "\n\n" + body;
  // With an empty list of parts this closing line is what ends the page.
  return mht + "\n\n--boundary-example--\n";
}

TEST_F(MhtTest, TheReaderWritesThePageAndItsFilesAndRewritesTheReferences) {
  const std::string page =
      "<HTML><BODY><IMG src=\"images/a.png\"><IMG src=\"one/b.png\"><IMG src=\"two/b.png\">"
      "<LINK href=\"s.css\">images/a.png <IMG src=\"\xC3\xA9t\xC3\xA9.png\"></BODY></HTML>";
  // "QUJD" is ABC and "REVG" is DEF, so the first body is decoded across its line break. "T05F" is
  // ONE and "VFdP" is TWO: both parts are called b.png once their folders are dropped, so they
  // meet in one file.
  const std::string mht = HandArchive(page, {{"BASE64", "images/a.png", "QUJD\r\nREVG"},
                                             {"BASE64", "one/b.png", "T05F"},
                                             {"BASE64", "two/b.png", "VFdP"},
                                             {"8bit", "s.css", "p {}\nb {}"},
                                             {"base64", "\xC3\xA9t\xC3\xA9.png", "QUJD"}});
  CMhtDecoder decoder;
  decoder.Init(platform::FromUtf8(m_folder + "coach.html").c_str(), mht);
  // The page takes the extension .htm, and the folder takes its name from the target without the
  // extension.
  EXPECT_EQ(decoder.PagePath(), platform::FromUtf8(m_folder + "coach.htm"));
  EXPECT_EQ(decoder.FolderName(), u"coach_files");
  const std::string unpacked = ReadAll(m_folder + "coach.htm");
  // References are replaced as text wherever the location stands. The words images/a.png between
  // the tags, which are no attribute, change as well.
  EXPECT_EQ(unpacked,
            "<HTML><BODY><IMG src=\"coach_files/a.png\"><IMG src=\"coach_files/b.png\"><IMG src=\"coach_files/b.png\">"
            "<LINK href=\"coach_files/s.css\">coach_files/a.png <IMG "
            "src=\"coach_files/\xC3\xA9t\xC3\xA9.png\"></BODY></HTML>");
  EXPECT_EQ(ReadAll(m_folder + "coach_files/a.png"), "ABCDEF");
  EXPECT_EQ(ReadAll(m_folder + "coach_files/b.png"), "TWO");                   // the later part wins
  EXPECT_EQ(ReadAll(m_folder + "coach_files/s.css"), "p {}\nb {}");            // a text body keeps its lines
  EXPECT_EQ(ReadAll(m_folder + "coach_files/\xC3\xA9t\xC3\xA9.png"), "QUJD");  // lower case is not decoded
  if (!HaveHtml5lib()) return;
  auto result = RunHtml5lib("html5lib_check.py", {unpacked});
  EXPECT_EQ(result.status, 0) << result.output;
}

// The page part is read whole up to its boundary, with its line breaks: a line holding
// "/HTML" (a link into a folder of that name) does not end it, and what follows it, its
// picture and its closing tags stay; the writer's own archive comes back as it went in.
TEST_F(MhtTest, ThePagePartIsReadWholeWithItsLineBreaks) {
  const std::string page =
      "<HTML><BODY><P>Define\nthe scope</P>\n<PRE>line one\n\nline three</PRE>\n"
      "<A href=\"docs/HTML/guide.htm\">guide</A>\n<IMG src=\"a.png\">\n</BODY></HTML>";
  CMhtDecoder decoder;
  // The picture stands after the line with "/HTML", so its rewritten reference shows that the page
  // was read beyond that line.
  decoder.Init(platform::FromUtf8(m_folder + "coach.htm").c_str(), HandArchive(page, {{"BASE64", "a.png", "QUJD"}}));
  EXPECT_EQ(ReadAll(m_folder + "coach.htm"),
            "<HTML><BODY><P>Define\nthe scope</P>\n<PRE>line one\n\nline three</PRE>\n"
            "<A href=\"docs/HTML/guide.htm\">guide</A>\n<IMG src=\"coach_files/a.png\">\n</BODY></HTML>");
  EXPECT_EQ(ReadAll(m_folder + "coach_files/a.png"), "ABC");

  // The second half sends the writer's own output through the reader, with CR LF lines, full
  // locations and a body of several base64 lines.
  WriteFile(m_folder + "pics/b.png", PictureBytes('b'));
  WriteFile(m_folder + "written.htm",
            "<html><body><pre>first\nsecond</pre><a href=\"docs/HTML/guide.htm\">g</a>\n"
            "<p>after the link</p><img src=\"pics/b.png\"></body></html>");
  HRESULT hr = E_FAIL;
  const std::string mht = Archive(platform::FromUtf8(m_folder + "written.htm"), 0, &hr);
  ASSERT_EQ(hr, S_OK);
  std::filesystem::create_directories(m_folder + "back");
  CMhtDecoder back;
  back.Init(platform::FromUtf8(m_folder + "back/written.htm").c_str(), mht);
  const std::string unpacked = ReadAll(m_folder + "back/written.htm");
  EXPECT_NE(unpacked.find("first\nsecond"), std::string::npos) << unpacked;
  EXPECT_NE(unpacked.find("after the link"), std::string::npos) << unpacked;
  EXPECT_NE(unpacked.find("written_files/b.png"), std::string::npos) << unpacked;
  // The empty lines the writer puts between the page and the next boundary do not become part of
  // the page.
  EXPECT_TRUE(unpacked.ends_with("</HTML>")) << unpacked;
  // All 200 bytes come back, zero bytes included.
  EXPECT_EQ(ReadAll(m_folder + "back/written_files/b.png"), PictureBytes('b'));
}

// A "<name>_files" that stands beside the target beforehand is used only when it is the
// user's own real folder: through a symlink nothing is written, and a file of that name
// stays; the parts go to the next free name, which the page then refers to.
TEST_F(MhtTest, TheResourceFolderIsNeverALinkOrAFile) {
  const std::string outside = m_folder + "outside/";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(m_folder + "t");
  // The first two names the reader would try are both taken, one by a link and one by a file, so
  // the third, with (2), is the one expected.
  std::filesystem::create_directory_symlink(outside, m_folder + "t/coach_files");
  WriteFile(m_folder + "t/coach_files(1)", "a file of the user");
  const std::string page = "<HTML><BODY><IMG src=\"a.png\"></BODY></HTML>";
  CMhtDecoder decoder;
  decoder.Init(platform::FromUtf8(m_folder + "t/coach.htm").c_str(), HandArchive(page, {{"8bit", "a.png", "A"}}));
  // A part written through the link would have landed in this folder.
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  EXPECT_EQ(ReadAll(m_folder + "t/coach_files(1)"), "a file of the user");
  EXPECT_EQ(decoder.FolderName(), u"coach_files(2)");
  EXPECT_EQ(ReadAll(m_folder + "t/coach_files(2)/a.png"), "A");
  EXPECT_EQ(ReadAll(m_folder + "t/coach.htm"), "<HTML><BODY><IMG src=\"coach_files(2)/a.png\"></BODY></HTML>");

  // Inside the user's own folder a part's name that is a link is replaced, not followed.
  std::filesystem::create_directories(m_folder + "u/coach_files");
  // The link's target does not exist yet. Writing through the link would create it, which makes
  // its absence below the proof that the link was not followed.
  std::filesystem::create_symlink(outside + "target", m_folder + "u/coach_files/a.png");
  CMhtDecoder again;
  again.Init(platform::FromUtf8(m_folder + "u/coach.htm").c_str(), HandArchive(page, {{"8bit", "a.png", "B"}}));
  EXPECT_FALSE(std::filesystem::exists(outside + "target"));
  EXPECT_FALSE(std::filesystem::is_symlink(m_folder + "u/coach_files/a.png"));
  EXPECT_EQ(ReadAll(m_folder + "u/coach_files/a.png"), "B");
}

// With every one of the 101 names planted as a link in a shared folder, no part is written,
// the page keeps its references as they were, and the reader says so.
TEST_F(MhtTest, WhenEveryFolderNameIsTakenNoPartIsWrittenAndThePageKeepsItsReferences) {
  const std::string outside = m_folder + "planted/";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(m_folder + "shared");
  // The loop includes kMaxFolderTries itself: n = 0 is the plain name and the others carry their
  // number in brackets, as in coach_files(1).
  for (int n = 0; n <= CMhtDecoder::kMaxFolderTries; ++n)
    std::filesystem::create_directory_symlink(
        outside, m_folder + "shared/coach_files" + (n == 0 ? "" : "(" + std::to_string(n) + ")"));
  const std::string page = "<HTML><BODY><IMG src=\"a.png\"></BODY></HTML>";
  CMhtDecoder decoder;
  // The result tells a page written without its parts from one that is whole and from one that was
  // not written. The page itself is still on disk here.
  EXPECT_EQ(decoder.Init(platform::FromUtf8(m_folder + "shared/coach.htm").c_str(),
                         HandArchive(page, {{"8bit", "a.png", "A"}})),
            CMhtDecoder::EUnpacked::kWithoutParts);
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  EXPECT_EQ(decoder.FolderPath(), u"");
  // With no folder to point to, a rewritten reference would lead nowhere, so the page is the same
  // as in the archive.
  EXPECT_EQ(ReadAll(m_folder + "shared/coach.htm"), page);

  // A page without parts needs no folder; one that cannot be written says so.
  EXPECT_EQ(CMhtDecoder().Init(platform::FromUtf8(m_folder + "shared/coach.htm").c_str(), HandArchive(page, {})),
            CMhtDecoder::EUnpacked::kWhole);
  // The folders above the target do not exist and are not created, so there is nowhere to put the
  // page.
  EXPECT_EQ(
      CMhtDecoder().Init(platform::FromUtf8(m_folder + "no/such/folder/coach.htm").c_str(), HandArchive(page, {})),
      CMhtDecoder::EUnpacked::kNotWritten);
}

// A location that comes again is rewritten once: the page's references, which hold the
// location inside the folder's path, are not rewritten into the folder twice, and the part
// written last is the file.
TEST_F(MhtTest, ALocationThatComesAgainIsRewrittenOnce) {
  const std::string page = "<HTML><BODY><IMG src=\"a.png\"><IMG src=\"a.png\"></BODY></HTML>";
  CMhtDecoder decoder;
  // A second replacement would find "a.png" inside "again_files/a.png" and make
  // "again_files/again_files/a.png" of it.
  EXPECT_EQ(decoder.Init(platform::FromUtf8(m_folder + "again.htm").c_str(),
                         HandArchive(page, {{"8bit", "a.png", "first"}, {"8bit", "a.png", "second"}})),
            CMhtDecoder::EUnpacked::kWhole);
  EXPECT_EQ(ReadAll(m_folder + "again.htm"),
            "<HTML><BODY><IMG src=\"again_files/a.png\"><IMG src=\"again_files/a.png\"></BODY></HTML>");
  EXPECT_EQ(ReadAll(m_folder + "again_files/a.png"), "second");
}

TEST_F(MhtTest, NamesFromTheArchiveStayInsideTheFolder) {
  const std::string page =
      "<HTML><BODY><IMG src=\"../../evil.png\"><IMG src=\"a/../../x.png\"><IMG src=\"..\"></BODY></HTML>";
  // Only the last piece of a location becomes the file name: "../../evil.png" gives evil.png and
  // "a/../../x.png" gives x.png. The location ".." and the empty one leave no usable name, so
  // their parts are not written.
  const std::string mht = HandArchive(
      page, {{"8bit", "../../evil.png", "E"}, {"8bit", "a/../../x.png", "X"}, {"8bit", "..", "D"}, {"8bit", "", "N"}});
  // The target lies two folders deep, so that a path followed upwards still ends inside the test's
  // folder. From page_files, "../../evil.png" would arrive at deep/evil.png.
  const std::string target = m_folder + "deep/er/page.htm";
  std::filesystem::create_directories(m_folder + "deep/er");
  CMhtDecoder decoder;
  decoder.Init(platform::FromUtf8(target).c_str(), mht);
  EXPECT_EQ(ReadAll(m_folder + "deep/er/page_files/evil.png"), "E");
  EXPECT_EQ(ReadAll(m_folder + "deep/er/page_files/x.png"), "X");
  EXPECT_FALSE(std::filesystem::exists(m_folder + "deep/evil.png"));
  EXPECT_FALSE(std::filesystem::exists(m_folder + "x.png"));
  std::size_t files = 0;
  // Counts the files of the whole test folder, which also covers places not named above:
  // "a/../../x.png", if followed, would land beside the page. The count needs the folder to hold
  // nothing else.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder)) files += entry.is_regular_file();
  EXPECT_EQ(files, 3u);  // the page and two pictures
  // The reference ".." stays as it was, because its part got no file.
  EXPECT_EQ(
      ReadAll(target),
      "<HTML><BODY><IMG src=\"page_files/evil.png\"><IMG src=\"page_files/x.png\"><IMG src=\"..\"></BODY></HTML>");
}

TEST_F(MhtTest, AnUnquotedBoundaryLeavesAnEmptyPage) {
  // The boundary lines inside the archive are the usual ones; only the quotes around the name in
  // the header are left out.
  const std::string mht = HandArchive("<HTML></HTML>", {}, "boundary=boundary-example");
  CMhtDecoder decoder;
  decoder.Init(platform::FromUtf8(m_folder + "p.htm").c_str(), mht);
  // Existence is checked first because ReadAll gives "" for a missing file as well.
  EXPECT_TRUE(std::filesystem::exists(m_folder + "p.htm"));
  EXPECT_EQ(ReadAll(m_folder + "p.htm"), "");
  // The folder is made even though no part was found to go into it.
  EXPECT_TRUE(std::filesystem::is_directory(m_folder + "p_files"));
}

}  // namespace
