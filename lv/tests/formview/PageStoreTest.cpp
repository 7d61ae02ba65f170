// Storing a form page: placeholders in elements that must not be dropped, and the charts
// document judged by xmllint and python's XML reader.

#include <gtest/gtest.h>

#include <fstream>

#include "core/forms/FormDataXml.h"
#include "lv/formview/PageStore.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "testkit/TestFiles.h"

namespace {

using formviewtest::N;
using formviewtest::Page;
using formviewtest::TextOf;
using formviewtest::Walk;

TEST(CTidyWorkAround, EmptyElementsHoldThePlaceholderOnlyWhileStored) {
  Page page(
      "<div id=body clv:control=optionalsectionbody></div><span id=rot clv:control=rotatedtext></span>"
      "<select clv:control=list><option id=empty></option><option id=full>Kept</option></select>"
      "<select><option id=plain></option></select>");
  CTidyWorkAround tidy;
  tidy.SetMode(CTidyWorkAround::kFillPlaceholders);
  Walk(page, tidy);
  for (const char16_t* id : {u"body", u"rot", u"empty"}) EXPECT_EQ(TextOf(page, id), kFormOptionalSectionMarker);
  EXPECT_EQ(TextOf(page, u"full"), "Kept");
  EXPECT_EQ(TextOf(page, u"plain"), "");  // not an option of a list control
  tidy.SetMode(CTidyWorkAround::kRemovePlaceholders);
  Walk(page, tidy);
  for (const char16_t* id : {u"body", u"rot", u"empty"}) EXPECT_EQ(TextOf(page, id), "");
  EXPECT_EQ(TextOf(page, u"full"), "Kept");
}

TEST(GetGraphsXml, ChartsInPageOrderWithIdsEscaped) {
  Page page(
      "<div id='a\"b&amp;c' clv:control=graph><?xml:namespace prefix = v /><v:group><v:rect></v:rect></v:group></div>"
      "<div id=second clv:control=graph><v:group></v:group></div><div id=other>no chart</div>");
  CHtmlSaveOffGraphContents graphs;
  Walk(page, graphs);
  std::string xml;
  GetGraphsXml(xml, graphs);
  EXPECT_EQ(xml.find("<?xml:namespace"), std::string::npos) << xml;
  const std::string file = lvtest::Scratch("graphs.xml");
  std::ofstream(file) << xml;
  if (lvtest::HaveTool("xmllint")) {
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(file)).status, 0) << xml;
  } else {
    lvtest::ReportMissingTool("xmllint");
  }
  const std::string ids = lvtest::RunTool(
      "/usr/bin/python3 -c 'import sys, xml.etree.ElementTree as E; "
      "print(\"|\".join(g.get(\"id\") for g in E.parse(sys.argv[1]).getroot()))' " +
      lvtest::ShellQuoted(file));
  EXPECT_EQ(ids, "a\"b&c|second\n");

  Page empty("<p>no charts</p>");
  CHtmlSaveOffGraphContents none;
  Walk(empty, none);
  GetGraphsXml(xml, none);
  EXPECT_NE(xml.find("Graphs"), std::string::npos);
  EXPECT_EQ(xml.find("<Graph "), std::string::npos);
}

}  // namespace
