/*
 * Checks the repair of loose HTML and XML into well-formed text, from the removal of language
 * attributes to the limits on nesting and attributes. ConvertHtmlToXHtml returns its result, while
 * FixXml returns success and fills an output string; both can put messages into a report. One test
 * compares the conversion with the output of the tidy program, and another follows refused markup
 * into the reading of a server reply.
 */
#include <gtest/gtest.h>

#include <string>

#include "groundwork/HtmlRepair.h"
#include "groundwork/WssReply.h"
#include "testkit/TestFiles.h"

// The pass works on text, not on a parsed tree. An unquoted value goes together with its name, but
// before a quoted value just `lang=` is removed, so `lang="en"` leaves `"en"` behind. The blank
// before the attribute stays. A colon counts as the start of a name and a hyphen does not:
// `xml:lang=de` becomes `xml:`, while `data-lang=x` is kept. A tag that never closes is left as it
// is.
TEST(HtmlRepair, LanguagePrePass) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"<p lang=EN-US>text</p>", "<p >text</p>"},
      {"<p lang=\"en\">x</p>", "<p \"en\">x</p>"},
      {"lang=x outside", "lang=x outside"},
      {"<span lang=EN>a</span>lang=b", "<span >a</span>lang=b"},
      {"<P LANG=de-DE>", "<P >"},
      {"<p xml:lang=de id=a>", "<p xml: id=a>"},
      {"<p\nlang=fr>", "<p\n>"},
      {"<p lang=", "<p lang="},
      // Only where an attribute name starts, and never inside a quoted value.
      {"<a href=\"p.htm?lang=en-US\">", "<a href=\"p.htm?lang=en-US\">"},
      {"<a href='x' title= 'a lang=b'>", "<a href='x' title= 'a lang=b'>"},
      {"<p data-lang=x>", "<p data-lang=x>"},
      {"<script>if(a<b) s='LANG=en'</script>", "<script>if(a<b) s='LANG=en'</script>"},
      {"<a title=\"x>y\" lang=en>t", "<a title=\"x>y\" >t"},
      {"<p lang=\"a lang=b\">", "<p \"a lang=b\">"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groundwork::RemoveLanguageAttributes(c.input), c.expected) << c.input;
  }
}

TEST(HtmlRepair, XhtmlFormOfAPage) {
  std::string report;
  // The page carries its flaws on purpose: an unquoted language attribute, paragraphs and a bold
  // element without end tags, and a word of 300 letters that would show any wrapping of lines.
  const std::string page =
      "<html><head><title>t</title><style type=\"text/css\">p { color: red }</style></head>"
      "<body><p lang=EN-US>text<p>" +
      std::string(300, 'w') + " <b>end</body></html>";
  const std::string xhtml = ConvertHtmlToXHtml(page.c_str(), &report);
  ASSERT_FALSE(xhtml.empty());
  // Style rules alone between the tags; lines end in CR LF.
  EXPECT_NE(xhtml.find("<style type=\"text/css\">\r\np { color: red }\r\n</style>"), std::string::npos) << xhtml;
  EXPECT_EQ(xhtml.find("CDATA"), std::string::npos);
  EXPECT_NE(xhtml.find("<p>text</p>"), std::string::npos);
  EXPECT_EQ(xhtml.find("lang"), std::string::npos);
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test.
  EXPECT_EQ(xhtml.rfind("<html xmlns=\"http://www.w3.org/1999/xhtml\">", 0), 0u) << "no doctype first";
  EXPECT_EQ(xhtml.find("generator"), std::string::npos);
  EXPECT_NE(xhtml.find(std::string(300, 'w') + " <b>end</b>"), std::string::npos) << "long lines are not wrapped";
  EXPECT_NE(report.find("Warning"), std::string::npos) << "the missing end tag is reported";
}

TEST(HtmlRepair, KeepsChartMarkupAndMatchesTheTidyProgram) {
  const std::string html = lvtest::ReadAll(lvtest::DataFile("form-page.htm"));
  const std::string xhtml = ConvertHtmlToXHtml(html.c_str(), nullptr);
  for (const char* kept :
       {"<v:shape id=\"s1\"", "<v:fill color=\"red\"", "<clv:conditions>", "<clv:format name=\"x\""}) {
    EXPECT_NE(xhtml.find(kept), std::string::npos) << kept << "\n" << xhtml;
  }
  // The checks above need no outside program; the comparison below, byte for byte, runs where tidy
  // is installed.
  if (!lvtest::RequireTool("tidy")) return;
  const std::string program = lvtest::RunTool("tidy -q -config " + lvtest::DataFile("tidy-xhtml.cfg") + " " +
                                              lvtest::DataFile("form-page.htm"));
  EXPECT_EQ(xhtml, program);
}

TEST(HtmlRepair, FixXmlClosesElements) {
  std::string output;
  std::string report = "untouched";
  // Neither `c` nor `a` is closed in the input. Both end tags are added, and the result puts the
  // children on lines of their own.
  EXPECT_TRUE(FixXml("<a><b>x</b><c>y", output, &report));
  EXPECT_EQ(output, "<a>\r\n<b>x</b>\r\n<c>y</c>\r\n</a>\r\n");
  EXPECT_EQ(report, "untouched") << "no message, so the report stays as given";

  // An end tag that closes the wrong element is an error: nothing is written.
  output.clear();
  // Here the end tag of `a` arrives while `b` is still open. The output was cleared first because
  // it still held the earlier result and is now expected to be empty.
  EXPECT_FALSE(FixXml("<a><b>x</a>", output, &report));
  EXPECT_TRUE(output.empty());
  EXPECT_NE(report.find("Error"), std::string::npos);
}

// Markup beyond the limits of the pre-scan (1000 levels, 1000 attributes on an element)
// never reaches the library, which would follow its nesting down the stack: the repair
// fails with a report that names the limit, and a server reply of it is no answer.
TEST(HtmlRepair, MarkupBeyondTheLimitsIsRefused) {
  auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  std::string attributes;
  // The names run from a0 to a1000, all different, which makes 1001 attributes: one more than the
  // limit.
  for (int i = 0; i < 1001; ++i) attributes += " a" + std::to_string(i) + "=x";
  struct Case {
    std::string markup;
    const char* message;
  };
  const Case cases[] = {
      {repeat("<div>", 1001) + repeat("</div>", 1001), "The markup nests deeper than 1000 levels."},
      {"<p" + attributes + ">t</p>", "An element of the markup carries more than 1000 attributes."},
  };
  for (const Case& c : cases) {
    std::string report;
    EXPECT_EQ(ConvertHtmlToXHtml(c.markup.c_str(), &report), "");
    EXPECT_EQ(report, c.message);
    std::string output;
    // Emptied between the two calls, so the message checked below must come from FixXml and not
    // from the conversion before it.
    report.clear();
    EXPECT_FALSE(FixXml(c.markup.c_str(), output, &report));
    EXPECT_EQ(output, "");
    EXPECT_EQ(report, c.message);
  }
  // Exactly 1000 levels still pass, which pins the limit from below; the 1001 levels above pin it
  // from the other side.
  const std::string within = repeat("<div>", 1000) + "t" + repeat("</div>", 1000);
  EXPECT_NE(ConvertHtmlToXHtml(within.c_str(), nullptr).find(">t</div>"), std::string::npos);

  const std::string answer = "<html><body><p>method=put document</p></body></html>";
  groundwork::CWssErrorInfo info;
  EXPECT_EQ(groundwork::WssReadServerReply(answer.c_str(), &info), groundwork::EWssReply::eSuccess);
  // The same answer that was just read as a success is now preceded by 1001 open tags. They are
  // never closed, so start tags alone are enough to reach the limit.
  const std::string deep = repeat("<div>", 1001) + answer;
  EXPECT_EQ(groundwork::WssReadServerReply(deep.c_str(), &info), groundwork::EWssReply::eNoAnswer);
}
