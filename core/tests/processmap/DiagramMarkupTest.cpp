// The markup of the diagram documents: colours rewritten, then the stylesheet.
#include <gtest/gtest.h>

#include <string>

#include "core/document/DataStorage.h"
#include "core/processmap/DiagramMarkup.h"
#include "testkit/TestFiles.h"

namespace {

// A stylesheet that copies its input.
const std::string kCopySheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
    "</xsl:template></xsl:stylesheet>";

// The stylesheet is handed over with its length, the diagram as a terminated string. Since the
// sheet copies its input, whatever differs in the result comes from the colour rewriting.
std::string Copy(const std::string& xml) {
  return TransformDiagramXml(xml.c_str(), kCopySheet.c_str(), static_cast<int>(kCopySheet.size()));
}

TEST(DiagramMarkupTest, ColourNumbersBecomeHtmlColoursAtAnyDepth) {
  // The number holds red in its lowest byte, while the HTML form writes red first. 65280 is
  // 0x00FF00 and stays green, but 16711680 is 0xFF0000 and becomes #0000ff, blue. A value that is
  // no number, such as red or #123456, passes through unchanged.
  struct CCase {
    const char* xml;
    const char* expected;  // found in the markup
  } cases[] = {
      {"<Diagram><Shape Color=\"255\"/></Diagram>", "Color=\"#ff0000\""},
      {"<Diagram><Shape Color=\"65280\"/></Diagram>", "Color=\"#00ff00\""},
      {"<Diagram><Shape Color=\"16711680\"/></Diagram>", "Color=\"#0000ff\""},
      {"<Diagram><Shape Color=\"0\"/></Diagram>", "Color=\"#000000\""},
      {"<Diagram><Shape PatternColor=\"#123456\"/></Diagram>", "PatternColor=\"#123456\""},
      {"<Diagram><Shape PatternColor=\"red\"/></Diagram>", "PatternColor=\"red\""},
      {"<Diagram><A><B><C Color=\"65280\"/></B></A></Diagram>", "<C Color=\"#00ff00\"/>"},
      {"<Diagram><S Color=\"255\" PatternColor=\"16711680\"/></Diagram>", "Color=\"#ff0000\" PatternColor=\"#0000ff\""},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_NE(Copy(c.xml).find(c.expected), std::string::npos) << Copy(c.xml);
  }
}

// Each failure, in the diagram or in the stylesheet, gives an empty string.
TEST(DiagramMarkupTest, NothingComesOfBrokenXmlOrAMissingStylesheet) {
  EXPECT_EQ(Copy(""), "");
  EXPECT_EQ(Copy("<Diagram><unclosed></Diagram>"), "");
  EXPECT_EQ(TransformDiagramXml("<Diagram/>", nullptr, 0), "");
  EXPECT_EQ(TransformDiagramXml("<Diagram/>", "not a stylesheet", 16), "");
  // The library ships no stylesheet: every drawing gives no markup.
  CDataStorage data;
  data.SetUTF8("<Diagram><Shape Color=\"255\"/></Diagram>");
  EXPECT_EQ(GetDiagramMarkup(&data), "");
  EXPECT_EQ(GetDiagramMarkup(nullptr), "");
  // The storage still holds the number 255: the rewriting does not reach back into the stored
  // diagram.
  EXPECT_EQ(std::string(data.GetUTF8()), "<Diagram><Shape Color=\"255\"/></Diagram>");
}

// The XSLT function document() loads a further file. The file named here exists and holds the word
// kept, so that word in the result would mean the stylesheet had read it.
TEST(DiagramMarkupTest, TheStylesheetReadsNothingBesidesTheDiagram) {
  const std::string secret = lvtest::FreshPath("secret.xml");
  lvtest::WriteAll(secret, "<secret>kept</secret>");
  const std::string sheet =
      "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
      "<xsl:template match=\"/\"><out><xsl:value-of select=\"document('" +
      secret +
      "')\"/></out></xsl:template>"
      "</xsl:stylesheet>";
  EXPECT_EQ(TransformDiagramXml("<Diagram/>", sheet.c_str(), static_cast<int>(sheet.size())).find("kept"),
            std::string::npos);
}

TEST(DiagramMarkupTest, TheMarkupIsWellFormedForXmllint) {
  // The escaped ampersand must come out escaped again; a bare one would make xmllint reject the
  // markup.
  const std::string markup =
      Copy("<Diagram><Shape Color=\"255\" Text=\"a &amp; b\"/><Line PatternColor=\"7\"/></Diagram>");
  ASSERT_FALSE(markup.empty());
  // Without the tool the test ends here, having checked only that there is some markup.
  if (!lvtest::RequireTool("xmllint")) return;
  const std::string path = lvtest::FreshPath("markup.html");
  lvtest::WriteAll(path, markup);
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout --nonet '" + path + "'").status, 0);
}

}  // namespace
