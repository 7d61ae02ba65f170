/*
 * Turns a Document into the XML parts of a .docx package. WordPackage adds the styles, the
 * numbering and the pictures first, collecting a relationship id for each picture; DocumentXml
 * then walks paragraphs and runs, and a picture run finds its id by its index. Paragraphs name
 * their style by the ids in kStyles and their list by kListNumId, the same values the styles and
 * numbering parts are written from, so the references between the parts agree.
 */
#include "platform/office/WordWriter.h"

#include <algorithm>

#include "platform/office/Word.h"

namespace office {

namespace {

constexpr std::string_view kWordMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// Joins the two sides of the list: NumberingXml defines w:num under this number and ParagraphXml
// refers to it in w:numId.
constexpr int kListNumId = 1;

// RowOf uses the WordStyle value as the index into kStyles, so the rows must keep the order of the
// enum, and a new style needs its row at the same place.
struct StyleRow {
  WordStyle style;
  // What w:pStyle in the document part refers to; it has to be unique among the rows.
  const char* id;
  const char* name;
  // Ready-made XML, inserted without escaping. Sizes count half-points, so 56 is 28 points.
  const char* runProperties;
};

// clang-format off
const StyleRow kStyles[] = {
  {WordStyle::kNormal,   "Normal",   "Normal",    ""},
  {WordStyle::kTitle,    "Title",    "Title",     "<w:sz w:val=\"56\"/>"},
  {WordStyle::kSubtitle, "Subtitle", "Subtitle",  "<w:i/><w:sz w:val=\"32\"/>"},
  {WordStyle::kHeading1, "Heading1", "heading 1", "<w:b/><w:sz w:val=\"32\"/>"},
  {WordStyle::kHeading2, "Heading2", "heading 2", "<w:b/><w:sz w:val=\"28\"/>"},
  {WordStyle::kHeading3, "Heading3", "heading 3", "<w:b/><w:sz w:val=\"26\"/>"},
  {WordStyle::kHeading4, "Heading4", "heading 4", "<w:b/><w:sz w:val=\"24\"/>"},
  {WordStyle::kHeading5, "Heading5", "heading 5", "<w:b/><w:i/><w:sz w:val=\"24\"/>"},
  {WordStyle::kHeading6, "Heading6", "heading 6", "<w:b/><w:sz w:val=\"22\"/>"},
  {WordStyle::kHeading7, "Heading7", "heading 7", "<w:sz w:val=\"22\"/>"},
  {WordStyle::kHeading8, "Heading8", "heading 8", "<w:i/><w:sz w:val=\"22\"/>"},
  {WordStyle::kHeading9, "Heading9", "heading 9", "<w:i/><w:sz w:val=\"20\"/>"},
};
// clang-format on

const StyleRow& RowOf(WordStyle style) { return kStyles[static_cast<int>(style)]; }

std::string StylesXml() {
  std::string xml(kXmlDeclaration);
  xml += "<w:styles xmlns:w=\"" + std::string(kWordMain) + "\">";
  // Defaults for text whose style says nothing else: 11 points (22 half-points), with 8 points
  // (160 twips) after a paragraph.
  xml +=
      "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
      "<w:pPrDefault><w:pPr><w:spacing w:after=\"160\"/></w:pPr></w:pPrDefault></w:docDefaults>";
  for (const StyleRow& row : kStyles) {
    const bool normal = row.style == WordStyle::kNormal;
    xml += std::string("<w:style w:type=\"paragraph\" w:styleId=\"") + row.id + "\"" +
           (normal ? " w:default=\"1\"" : "") + "><w:name w:val=\"" + row.name + "\"/>";
    // The other styles inherit from Normal, and pressing Enter after one of them goes back to
    // Normal.
    if (!normal) xml += "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:qFormat/>";
    // Outline levels count from 0, so Heading 1 gets 0 and Heading 9 gets 8. The keepNext property
    // holds a heading on the same page as the paragraph after it.
    if (const int level = HeadingLevel(row.style))
      xml += "<w:pPr><w:keepNext/><w:outlineLvl w:val=\"" + std::to_string(level - 1) + "\"/></w:pPr>";
    xml += std::string("<w:rPr>") + row.runProperties + "</w:rPr></w:style>";
  }
  return xml + "</w:styles>";
}

std::string NumberingXml() {
  std::string xml(kXmlDeclaration);
  xml += "<w:numbering xmlns:w=\"" + std::string(kWordMain) +
         "\"><w:abstractNum w:abstractNumId=\"0\">"
         "<w:multiLevelType w:val=\"multilevel\"/>";
  // Grows by one place per level and is not reset: "%1", then "%1.%2", then "%1.%2.%3". Word puts
  // the current number of level n where %n stands, which gives "1", "1.1", "1.1.1".
  std::string text;
  for (int level = 0; level < 9; ++level) {
    text += (level ? ".%" : "%") + std::to_string(level + 1);
    // Used as both left and hanging indent, so the number starts at the margin and the heading
    // text after it. The room grows with the longer numbers, from 432 twips at level 0 to 1584 at
    // level 8.
    const std::string indent = std::to_string(432 + 144 * level);
    xml += "<w:lvl w:ilvl=\"" + std::to_string(level) +
           "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
           "<w:lvlText w:val=\"" +
           text + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"" + indent + "\" w:hanging=\"" + indent +
           "\"/></w:pPr></w:lvl>";
  }
  xml += "</w:abstractNum><w:num w:numId=\"" + std::to_string(kListNumId) +
         "\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
  return xml;
}

// Text with its line ends (CR LF, CR, LF) as line breaks and tabs as tab characters.
std::string TextContent(std::u16string_view text) {
  std::string xml;
  std::size_t start = 0;
  // Writes the text waiting between start and end, and nothing if there is none, as between two
  // line breaks. Without xml:space="preserve" leading and trailing spaces could be lost.
  const auto flush = [&](std::size_t end) {
    if (end > start) xml += "<w:t xml:space=\"preserve\">" + XmlText(text.substr(start, end - start)) + "</w:t>";
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n' && c != u'\t') continue;
    flush(i);
    xml += c == u'\t' ? "<w:tab/>" : "<w:br/>";
    // Takes CR LF as one break: in "a\r\nb" the CR at 1 writes the break, i moves on to the LF at
    // 2, and the next text starts at 3.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  flush(text.size());
  return xml;
}

// The page every document is laid out on: Letter with inch margins, in twips.
constexpr int kPageWidthTwips = 12240, kPageHeightTwips = 15840, kMarginTwips = 1440;
// What a picture may cover: the text column, and the height between the margins.
constexpr double kColumnWidthPoints = (kPageWidthTwips - 2 * kMarginTwips) / 20.0;
// A point is 20 twips, so the height is (15840 - 2880) / 20 = 648 points and the width above it
// 468.
constexpr double kColumnHeightPoints = (kPageHeightTwips - 2 * kMarginTwips) / 20.0;

// A picture wider or taller than the column is scaled down to it, keeping its shape: at
// its natural size its right part would lie off the page.
std::string PictureRun(const Picture& picture, const std::string& relationship, int number) {
  // The smallest factor wins and 1.0 prevents enlarging: a picture of 936 by 200 points gives
  // min(1, 0.5, 3.24) = 0.5 and is shown at 468 by 100.
  const double scale =
      std::min({1.0, kColumnWidthPoints / picture.widthPoints, kColumnHeightPoints / picture.heightPoints});
  // The same size goes into the inline frame and into the picture's own shape, so that the two
  // agree.
  const std::string extent =
      "cx=\"" + Emu(picture.widthPoints * scale) + "\" cy=\"" + Emu(picture.heightPoints * scale) + "\"";
  const std::string id = std::to_string(number);
  return "<w:r><w:drawing><wp:inline><wp:extent " + extent + "/><wp:docPr id=\"" + id + "\" name=\"Picture " + id +
         "\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
         "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" +
         id + "\" name=\"Picture " + id + "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
         relationship +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " +
         extent +
         "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

std::string RunXml(const WordRun& run, const std::vector<std::string>& pictureIds, const Document& document) {
  switch (run.kind) {
    case WordRun::Kind::kPageBreak: return "<w:r><w:br w:type=\"page\"/></w:r>";
    case WordRun::Kind::kPicture:
      // The run's index serves both lists, so pictureIds must hold one id per picture in the order
      // of Pictures(). Adding 1 makes the drawing ids start at 1, and they stay distinct because
      // AddPicture makes one run for each picture it stores.
      return PictureRun(document.Pictures()[static_cast<std::size_t>(run.picture)],
                        pictureIds[static_cast<std::size_t>(run.picture)], run.picture + 1);
    case WordRun::Kind::kText: break;
  }
  std::string properties;
  if (run.format.bold) properties += "<w:b/>";
  if (run.format.underline) properties += "<w:u w:val=\"single\"/>";
  // Plain text gets no w:rPr at all; when present it has to come first in the run, before the
  // text.
  if (!properties.empty()) properties = "<w:rPr>" + properties + "</w:rPr>";
  return "<w:r>" + properties + TextContent(run.text) + "</w:r>";
}

std::string ParagraphXml(const WordParagraph& paragraph, const std::vector<std::string>& pictureIds,
                         const Document& document) {
  std::string xml = "<w:p><w:pPr><w:pStyle w:val=\"" + std::string(RowOf(paragraph.style).id) + "\"/>";
  // List levels count from 0, so a listed Heading 2 gets ilvl 1. A listed paragraph that is no
  // heading has level 0 here and gets no number.
  if (const int level = HeadingLevel(paragraph.style); level && paragraph.listed)
    xml += "<w:numPr><w:ilvl w:val=\"" + std::to_string(level - 1) + "\"/><w:numId w:val=\"" +
           std::to_string(kListNumId) + "\"/></w:numPr>";
  // A page break before the paragraph's text starts the paragraph on the next page: as a
  // break inside it, readers showed an empty first line (a subtitle after a picture page).
  auto runs = paragraph.runs.begin();
  const auto isBreak = [](const WordRun& run) { return run.kind == WordRun::Kind::kPageBreak; };
  // Applies when something other than breaks follows. A paragraph of page breaks alone keeps them
  // as runs, and of break, break, text the first becomes the property while the second stays a
  // run. The test for an empty list comes first because runs + 1 needs an element.
  if (runs != paragraph.runs.end() && isBreak(*runs) &&
      std::any_of(runs + 1, paragraph.runs.end(), [&](const WordRun& run) { return !isBreak(run); })) {
    xml += "<w:pageBreakBefore/>";
    // The property has replaced this break; writing the run as well would give a second page
    // break.
    ++runs;
  }
  xml += "</w:pPr>";
  for (; runs != paragraph.runs.end(); ++runs) xml += RunXml(*runs, pictureIds, document);
  return xml + "</w:p>";
}

std::string DocumentXml(const Document& document, const std::vector<std::string>& pictureIds) {
  std::string xml(kXmlDeclaration);
  xml += "<w:document xmlns:w=\"" + std::string(kWordMain) +
         "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
         " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
         " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
         " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
  for (const WordParagraph& paragraph : document.Content()) xml += ParagraphXml(paragraph, pictureIds, document);
  // A Letter page with inch margins.
  const std::string margin = std::to_string(kMarginTwips);
  // The section properties must be the last child of the body, after the paragraphs. Header and
  // footer lie 720 twips, half an inch, from the page edge.
  xml += "<w:sectPr><w:pgSz w:w=\"" + std::to_string(kPageWidthTwips) + "\" w:h=\"" + std::to_string(kPageHeightTwips) +
         "\"/><w:pgMar w:top=\"" + margin + "\" w:right=\"" + margin + "\" w:bottom=\"" + margin + "\" w:left=\"" +
         margin + "\" w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>";
  return xml + "</w:body></w:document>";
}

}  // namespace

Package WordPackage(const Document& document) {
  Package package;
  const std::string main = "word/document.xml";
  package.Relate("", "officeDocument", main);
  package.AddXmlPart("word/styles.xml", "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml",
                     StylesXml());
  package.Relate(main, "styles", "word/styles.xml");
  package.AddXmlPart("word/numbering.xml",
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml", NumberingXml());
  package.Relate(main, "numbering", "word/numbering.xml");
  // Filled before DocumentXml is called, since the picture runs need the ids. Every stored picture
  // is added, even one whose run SetText has dropped, because leaving one out would shift the ids
  // after it.
  std::vector<std::string> pictureIds;
  for (const Picture& picture : document.Pictures())
    pictureIds.push_back(package.Relate(main, "image", package.AddMedia("word/media/", picture)));
  package.AddXmlPart(main, "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
                     DocumentXml(document, pictureIds));
  return package;
}

}  // namespace office
