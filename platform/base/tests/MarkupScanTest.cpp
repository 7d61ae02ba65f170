/*
 * Feeds generated markup to the scanner and compares its verdict, its counts and its message with
 * fixed expectations. One table drives the depth and attribute rules with the default limits,
 * taking HTML and XML by turns, because the same text may nest in one and not in the other. Later
 * checks pass small limits of their own, so that short texts reach them. Each scan stands alone,
 * and no state passes between the tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/MarkupScan.h"

using platform::CMarkupLimits;
using platform::EMarkupKind;
using platform::EMarkupVerdict;
using platform::ScanMarkup;

namespace {

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Gives each attribute a name of its own, a0, a1 and so on, so the count does not depend on how
// repeated names are treated. The leading space lets the result follow a tag name directly.
std::string Attributes(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"v\"";
  return out;
}

}  // namespace

// What nests and what does not, as the parsers behind the pass build their trees; the
// limits are 1000 levels and 1000 attributes.
TEST(MarkupScan, DepthAndAttributesAgainstTheLimits) {
  struct Case {
    const char* name;
    EMarkupKind kind;
    std::string text;
    EMarkupVerdict verdict;
  };
  const auto html = EMarkupKind::eHtml;
  const auto xml = EMarkupKind::eXml;
  const auto ok = EMarkupVerdict::eWithinLimits;
  const auto deep = EMarkupVerdict::eTooDeep;
  const auto many = EMarkupVerdict::eTooManyAttributes;
  // Most texts sit just beside a limit or far beyond it, so a wrong rule flips the verdict. The
  // stray end tags open 2 x 600 = 1200 divs, and </x> closes none of them. The HTML CDATA case
  // repeats 1002 times because the first ">" ends the bogus comment: one <a> is swallowed and 1001
  // remain, one too many. The five elements with 900 attributes hold 4500 together and still pass,
  // since that limit is for a single element.
  const Case cases[] = {
      {"1000 levels", html, Repeat("<div>", 1000) + Repeat("</div>", 1000), ok},
      {"1001 levels", html, Repeat("<div>", 1001), deep},
      {"closed as they come", html, Repeat("<div><b>x</b></div>", 5000), ok},
      {"an end tag closes what it holds", html, Repeat("<div><span><i></div>", 2000), ok},
      {"stray end tags hide nothing", html, Repeat("<div><div></x>", 600), deep},
      {"elements HTML closes itself", html, Repeat("<p>a<li>b<br><td>c<option>d<img src=x>", 3000), ok},
      {"\"/>\" does not close an HTML element", html, Repeat("<div/>", 1001), deep},
      {"but a prefixed one", html, Repeat("<v:line/>", 3000), ok},
      {"and in SVG", html, "<svg>" + Repeat("<path d=\"M0\"/>", 3000) + "</svg><div></div>", ok},
      {"\"/>\" closes in XML", xml, "<r>" + Repeat("<a/>", 3000) + "</r>", ok},
      {"XML nests what is open", xml, Repeat("<p>", 1001), deep},
      {"script content is text", html, "<script>" + Repeat("<div>", 3000) + "</SCRIPT>", ok},
      {"in XML it is not", xml, "<script>" + Repeat("<div>", 3000) + "</script>", deep},
      {"comments hold nothing", html, "<!--" + Repeat("<div>", 3000) + "-->", ok},
      {"a comment ends at --!>", html, "<!-- --!>" + Repeat("<div>", 1001) + "-->", deep},
      {"CDATA holds nothing in XML", xml, "<r><![CDATA[" + Repeat("<a>", 3000) + "]]></r>", ok},
      {"but is a bogus comment in HTML", html, "<![CDATA[" + Repeat("<a>", 1002) + "]]>", deep},
      {"declarations hold nothing", xml, "<!DOCTYPE r><?pi " + Repeat("x", 10) + "?><r/>", ok},
      {"a \"<\" in a tag starts a tag", html, Repeat("<div x", 1001) + ">", deep},
      {"quoted HTML values are text", html, "<a title=\"" + Repeat("<div>", 3000) + "\">", ok},
      {"quoted XML values end at \"<\"", xml, "<a t=\"" + Repeat("<b>", 1001) + "\"/>", deep},
      {"1000 attributes", html, "<div" + Attributes(1000) + ">", ok},
      {"1001 attributes", html, "<div" + Attributes(1001) + ">", many},
      {"valueless attributes count", xml, "<x" + Repeat(" a", 1001) + "/>", many},
      {"attributes per element", xml, "<r>" + Repeat("<x" + Attributes(900) + "/>", 5) + "</r>", ok},
      {"unclosed markup at the end", html, "<div a=\"", ok},
  };
  for (const Case& c : cases) {
    // Puts the case name into the failure output, which would otherwise show only two verdicts.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScanMarkup(c.text, c.kind).verdict, c.verdict);
  }
  // Eleven open elements against a limit of 10 levels, the smallest count that passes it.
  EXPECT_EQ(ScanMarkup(Repeat("<b>", 11), EMarkupKind::eHtml, CMarkupLimits{10, 2}).verdict, EMarkupVerdict::eTooDeep);
  EXPECT_EQ(ScanMarkup("<b x y z>", EMarkupKind::eHtml, CMarkupLimits{10, 2}).verdict,
            EMarkupVerdict::eTooManyAttributes);
  // Nodes are counted as a tree would hold them: elements, attributes, text, comments.
  const std::string five = "<r a='1'>t<!--c--><x/></r>";
  // The root, its attribute, the text, the comment and <x/> make 5 nodes. Reaching the limit
  // exactly is still within it.
  EXPECT_EQ(ScanMarkup(five, EMarkupKind::eXml, CMarkupLimits{10, 10, 5}).verdict, EMarkupVerdict::eWithinLimits);
  // The added <y/> is the sixth node and the first one over the limit.
  const auto stopped = ScanMarkup(five + "<y/>", EMarkupKind::eXml, CMarkupLimits{10, 10, 5});
  EXPECT_EQ(stopped.verdict, EMarkupVerdict::eTooManyNodes);
  EXPECT_EQ(stopped.nodes, 6u) << "the walk stops at the first limit passed";
}

TEST(MarkupScan, CountsWhatATreeHolds) {
  // The line breaks and the indentation between the tags are not counted as text nodes; only
  // "text" inside <x> is, which keeps the total at 1 + 3 + 2 + 1 + 1 = 8.
  const auto scan =
      ScanMarkup("<?xml version=\"1.0\"?>\n<r a=\"1\" b='2'>\n  <x>text</x><!-- c --><y/>\n</r>", EMarkupKind::eXml);
  EXPECT_TRUE(scan.WithinLimits());
  EXPECT_EQ(scan.elements, 3u);
  EXPECT_EQ(scan.attributes, 2u);
  EXPECT_EQ(scan.nodes, 8u);  // the declaration, three elements, two attributes, a text, a comment
}

TEST(MarkupScan, MessagesNameTheLimit) {
  // A scan within the limits has no message, even though <a> is never closed.
  EXPECT_EQ(platform::MarkupScanMessage(ScanMarkup("<a>", EMarkupKind::eHtml)), "");
  EXPECT_EQ(platform::MarkupScanMessage(ScanMarkup(Repeat("<a>", 1001), EMarkupKind::eHtml)),
            "The markup nests deeper than 1000 levels.");
  // The same limits go to the scan and to the message, so the number in the text is the one the
  // scan was held to.
  const CMarkupLimits small{10, 2};
  EXPECT_EQ(platform::MarkupScanMessage(ScanMarkup("<a x y z>", EMarkupKind::eHtml, small), small),
            "An element of the markup carries more than 2 attributes.");
  const CMarkupLimits few{10, 10, 1};
  EXPECT_EQ(platform::MarkupScanMessage(ScanMarkup("<a/><b/>", EMarkupKind::eXml, few), few),
            "The markup holds more than 1 nodes.");
}
