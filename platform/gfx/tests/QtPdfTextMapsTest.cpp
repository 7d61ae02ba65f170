// The text maps of a PDF file written again: presentation forms become the characters
// typed, every other part of the file stays, and the cross-reference table points at each
// object where it now stands.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/QtPdfTextMaps.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace gfx {
namespace {

// A file laid out as Qt's writer lays one out: the objects, one table, the trailer.
std::string FileOf(const std::vector<std::string>& objects, const std::string& trailerExtra = "") {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t table = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<<\n/Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" + trailerExtra + "\n>>\n";
  return pdf + "startxref\n" + std::to_string(table) + "\n%%EOF\n";
}

std::string Stream(const std::string& content) {
  return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

std::string Map(const std::string& entries) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\n"
         "endcodespacerange\n" +
         entries + "endcmap\nend\nend\n";
}

// Each object the table names starts where the table says, and the table where the
// trailer says.
void ExpectTablePointsAtObjects(const std::string& pdf, size_t objects) {
  const size_t start = std::stoul(pdf.substr(pdf.rfind("startxref") + 10));
  std::istringstream table(pdf.substr(start));
  std::string keyword, kind;
  size_t first = 0, count = 0, offset = 0, generation = 0;
  table >> keyword >> first >> count;
  ASSERT_EQ(keyword, "xref");
  ASSERT_EQ(count, objects + 1);
  table >> offset >> generation >> kind;
  for (size_t i = 1; i <= objects; ++i) {
    table >> offset >> generation >> kind;
    EXPECT_EQ(pdf.compare(offset, std::to_string(i).size() + 6, std::to_string(i) + " 0 obj"), 0) << i;
  }
}

TEST(QtPdfTextMaps, PresentationFormsBecomeTheCharactersTypedAndTheTablePointsAtEachObject) {
  const std::string font = "<< /Type /Font /Subtype /Type0 /ToUnicode 3 0 R >>";
  const std::string map =
      Map("3 beginbfrange\n"
          "<0000> <0000> <0000>\n"
          "<0001> <0003> [<0041> <FEE3> <FEFB> ]\n"  // A, meem initial, lam-alef
          "<0004> <0005> <FE8E>\n"                   // alef final, then the next form, beh isolated
          "endbfrange\n"
          "1 beginbfchar\n<0006> <FB01>\n"  // the ligature fi
          "endbfchar\n");
  const std::string content = Stream("BT /F1 12 Tf <0001> Tj ET");
  const std::string before = FileOf({"<< /Type /Catalog >>", font, Stream(map), content});
  const std::optional<std::string> after = WithTypedCharactersInTextMaps(before);
  ASSERT_TRUE(after);
  ExpectTablePointsAtObjects(*after, 4);
  for (const char* entry : {"<0000> <0000>", "<0001> <0041>", "<0002> <0645>", "<0003> <06270644>", "<0004> <0627>",
                            "<0005> <0628>", "<0006> <00660069>"})
    EXPECT_NE(after->find(entry), std::string::npos) << entry << " in\n" << *after;
  EXPECT_NE(after->find(content), std::string::npos) << "the page stays as it was";
  EXPECT_NE(after->find(font), std::string::npos);
  EXPECT_EQ(after->find("FE"), std::string::npos) << *after;
  // The map's new length is its stream's.
  const size_t length = after->find("/Length ", after->find("3 0 obj")) + 8;
  const size_t stream = after->find("stream\n", length) + 7;
  EXPECT_EQ(after->compare(stream + std::stoul(after->substr(length)), 10, "\nendstream"), 0);
}

// Files with nothing to mend, or not laid out as the writer lays them out, stay as they are.
TEST(QtPdfTextMaps, OtherFilesStayAsTheyAre) {
  const std::string latin = Map("1 beginbfchar\n<0001> <0041>\nendbfchar\n");
  const std::string arabic = Map("1 beginbfchar\n<0001> <FEE3>\nendbfchar\n");
  const std::string font = "<< /Type /Font /ToUnicode 2 0 R >>";
  const struct {
    const char* what;
    std::string pdf;
  } cases[] = {
      {"no presentation form", FileOf({font, Stream(latin)})},
      {"no text map", FileOf({"<< /Type /Catalog >>"})},
      {"an update of an older file", FileOf({font, Stream(arabic)}, " /Prev 9")},
      {"a compressed map", FileOf({font, "<< /Length 4 /Filter /FlateDecode >>\nstream\nxxxx\nendstream"})},
      {"a length of its own object", FileOf({font, "<< /Length 3 0 R >>\nstream\n" + arabic + "\nendstream"})},
      {"no table", Stream(arabic)},
  };
  for (const auto& c : cases) EXPECT_FALSE(WithTypedCharactersInTextMaps(c.pdf)) << c.what;
}

// Qt's writer leaves the glyph of a character beyond U+FFFF out of its font's map; the map
// written again gives it its two units, found by the glyph's outline in the installed font.
std::string QtPdfOf(const QString& text, bool bold = false) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(200);
    font.setBold(bold);
    painter.setFont(font);
    painter.drawText(QRectF(100, 100, 9000, 12000), Qt::TextWordWrap, text);
  }
  return buffer.data().toStdString();
}

TEST(QtPdfTextMaps, AGlyphBeyondTheBmpGetsItsTwoUnits) {
  const std::string pdf = QtPdfOf(QString::fromUtf16(u"Go \U0001F600 \U0001F603"));
  ASSERT_EQ(pdf.find("D83DDE00"), std::string::npos) << "the writer now maps the glyph itself";
  const std::optional<std::string> after = WithTypedCharactersInTextMaps(pdf);
  ASSERT_TRUE(after);
  EXPECT_NE(after->find("<D83DDE00>"), std::string::npos);
  EXPECT_NE(after->find("<D83DDE03>"), std::string::npos);
  EXPECT_NE(after->find("<0047>"), std::string::npos) << "the other entries stay";
}

// Letters of the mathematical alphabets, whose glyphs the fallback font draws alike for a
// Latin and a Greek capital (bold E and Epsilon, italic I and Iota), read back as typed by
// a real reader; the installed font's outlines are read once for the file, not once for
// each glyph the map left out.
TEST(QtPdfTextMaps, MathematicalLettersReadBackAsTypedAndEachOutlineIsReadOnce) {
  if (!lvtest::RequireTool("pdftotext")) return;
  const QString typed = QString::fromUtf16(u"\U0001D404\U0001D408 \U0001D43C\U0001D438");  // bold E I, italic I E
  QString many;
  for (char32_t c = 0x1D400; c < 0x1D400 + 200; ++c) many += QString::fromUcs4(&c, 1);
  uint64_t reads[2] = {};
  for (const bool more : {false, true}) {
    const uint64_t before = InstalledOutlinesRead();
    const std::optional<std::string> after =
        WithTypedCharactersInTextMaps(QtPdfOf(typed + (more ? u" "_qs + many : u""_qs), true));
    ASSERT_TRUE(after);
    reads[more] = InstalledOutlinesRead() - before;
    const std::string path = lvtest::HomeDir() + "letters.pdf";
    lvtest::WriteAll(path, *after);
    const lvtest::CommandResult text = lvtest::RunCommand("pdftotext -enc UTF-8 " + lvtest::ShellQuoted(path) + " -");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.output.find(typed.toStdString()), std::string::npos) << text.output;
  }
  EXPECT_GT(reads[0], 0u);
  EXPECT_EQ(reads[1], reads[0]) << "the outlines read grow with the glyphs left out";
}

}  // namespace
}  // namespace gfx
