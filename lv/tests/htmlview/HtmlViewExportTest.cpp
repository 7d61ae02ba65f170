/*
 * Checks the export of a view's page from both ends: the data source that answers storage and
 * picture names, and the single archive file made from the page and its pictures. The fixture puts
 * one storage and one item with a picture into the project, and the tests read them back through
 * CDataSourceAdapter or hand that adapter to ExportHtmlAsMht. A Python script unpacks the archive
 * and reports what it holds. The export tests also compare the private temp folder before and
 * after, so nothing else may write there meanwhile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/EncodingUtil.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/base/Folders.h"
#include "testkit/TestFiles.h"

namespace {

// Lists one level of the folder, sorted because directory order is unspecified and the lists are
// compared whole. A folder that can't be opened yields an empty list through ec instead of an
// exception.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

class HtmlViewExportTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    std::u16string thousand;
    for (int i = 0; i < 250; ++i) thousand += u"QUFB";  // 750 bytes
    for (int i = 0; i < 83; ++i) thousand += u"QUFB";   // 999 bytes
    thousand += u"QQ==";                                // 1000 bytes
    // An entry is the picture's GUID followed by base64 text: 333 groups of four characters give
    // 999 bytes, and the padded last group gives one more. Counting the padding as data would give
    // 1002, so the expected 1000 also checks the padding.
    item.pictures = u"{A0000000-0000-0000-0000-00000000000A}" + thousand;
    project.GetDataStore()->GetDataItems()->Add(&item);
    auto* notes = new CDataStorage();
    notes->SetName(u"{notes}");
    notes->SetText(u"Grüße");
    project.GetStorages()->Add(notes);
  }
  void TearDown() override {
    // The project was given the address of a fixture member, and that member is destroyed before
    // the base class's project, so it has to be taken out here first.
    project.GetDataStore()->GetDataItems()->Remove(&item);
    HtmlViewTest::TearDown();
  }
  TPictureItem item;
};

TEST_F(HtmlViewExportTest, TheDataSourceAnswersStoragesAndPicturesByTheirSize) {
  CDataSourceAdapter source(&project);
  EXPECT_EQ(source.GetData(u"zid://storage/{notes}", nullptr, 0), 7) << "the UTF-8 text's length";
  // There is no room for a terminator: the text is exactly seven bytes, as ü and ß take two each
  // in UTF-8. That is why the string below is built with an explicit length.
  char text[7] = {};
  EXPECT_EQ(source.GetData(u"{notes}", text, sizeof text), 7);
  EXPECT_EQ(std::string(text, 7), "Grüße");

  // A picture is named by three parts run together: its own GUID, the item's GUID and the
  // property. The fixture's item hands out its list for "Notes" alone, and just when asked with
  // the image-data option.
  const std::u16string picture =
      u"{A0000000-0000-0000-0000-00000000000A}" + groundwork::GUIDToString(TPictureItem::kId, false) + u"Notes";
  std::vector<unsigned char> buffer(100, 0);
  EXPECT_EQ(source.GetData(picture.c_str(), buffer.data(), 100), 1000) << "the whole size, 100 copied";
  EXPECT_EQ(buffer[99], 'A');

  EXPECT_EQ(source.GetData(u"{missing}", nullptr, 0), 0);
  EXPECT_EQ(source.GetData(u"{a}{b}{c}", nullptr, 0), 0);
  EXPECT_EQ(source.GetData(nullptr, nullptr, 0), 0);
  EXPECT_EQ(CDataSourceAdapter(nullptr).GetData(u"{notes}", nullptr, 0), 0);
}

TEST_F(HtmlViewExportTest, TheArchiveHoldsThePageAndAPictureOfEachShownRotatedText) {
  if (!lvtest::RequireTool("python3") || !lvtest::RequireTool("pngcheck")) return;
  const std::string field =
      "style=\"width: 40px; height: 120px; font-size: 10pt; font-family: Arial; color: #0000ff; "
      "background-color: #ffffe0\"";
  // The middle text is empty and gets no picture. The numbering counts the shown texts alone, so
  // "Third" ends up as Text2.png.
  const std::string html =
      "<html><head><title>Report</title></head><body><p>Report</p>"
      "<div clv:control=\"rotatedtext\" display-value=\"First\" " +
      field +
      "></div>"
      "<div clv:control=\"rotatedtext\" display-value=\"\" " +
      field +
      "></div>"
      "<div clv:control=\"rotatedtext\" display-value=\"Third\" " +
      field +
      "></div>"
      "</body></html>";
  const std::string target = lvtest::FreshPath("export/report.v2.mht");
  const std::vector<std::string> before = FilesIn(platform::PrivateTempFolder());
  CDataSourceAdapter source(&project);
  ASSERT_TRUE(ExportHtmlAsMht(platform::FromUtf8(target), u"about:blank", &source, html));
  EXPECT_EQ(FilesIn(platform::PrivateTempFolder()), before) << "the export's folder is gone with its parts";

  // The parts folder is named after the page, the target's name up to its first dot.
  const std::string program = lvtest::FreshPath("export/mht.py");
  // Prints the archive's type, then each part's type and file name. For the page it adds whether
  // the HTML refers to report_files/Text1.png, and for a picture the exit code of pngcheck, 0 when
  // the file is well formed. The output is compared as one string, so the order of the parts
  // counts too.
  lvtest::WriteAll(program,
                   "import sys, email, subprocess, tempfile, os\n"
                   "m = email.message_from_bytes(open(sys.argv[1], 'rb').read())\n"
                   "print(m.get_content_type())\n"
                   "for p in m.get_payload():\n"
                   "    print(p.get_content_type(), os.path.basename(p.get('Content-Location', '')))\n"
                   "    if p.get_content_type() == 'text/html':\n"
                   "        print('report_files/Text1.png' in p.get_payload(decode=True).decode())\n"
                   "    if p.get_content_type() == 'image/png':\n"
                   "        f = tempfile.NamedTemporaryFile(suffix='.png', delete=False)\n"
                   "        f.write(p.get_payload(decode=True)); f.close()\n"
                   "        r = subprocess.run(['pngcheck', '-q', f.name])\n"
                   "        print('pngcheck', r.returncode)\n");
  EXPECT_EQ(lvtest::RunTool("python3 " + program + " " + lvtest::ShellQuoted(target)),
            "multipart/related\n"
            "text/html report.htm\nTrue\n"
            "image/png Text1.png\npngcheck 0\n"
            "image/png Text2.png\npngcheck 0\n");
}

TEST_F(HtmlViewExportTest, AFailedExportLeavesTheTargetAndNoTemporaryFiles) {
  const std::string target = lvtest::FreshFolder("export") + "missing/none.mht";
  const std::vector<std::string> before = FilesIn(platform::PrivateTempFolder());
  CDataSourceAdapter source(&project);
  EXPECT_FALSE(ExportHtmlAsMht(platform::FromUtf8(target), u"about:blank", &source, "<html><body>x</body></html>"))
      << "the target's folder is missing";
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(FilesIn(platform::PrivateTempFolder()), before);
}

}  // namespace
