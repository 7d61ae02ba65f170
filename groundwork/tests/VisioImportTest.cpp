#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "groundwork/VisioImport.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

using groundwork::ConvertVisioDrawing;
using namespace groundwork;

constexpr char kNs[] = "http://schemas.microsoft.com/visio/2003/core";

std::string Drawing(const std::string& pages) {
  return std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs + "'><Pages>" + pages +
         "</Pages></VisioDocument>";
}

// The diagram text stored in each converted project, in the order the pages came out.
std::vector<std::string> Convert(const std::string& drawingText, const std::string& templateFile = "visio-process-map.lvt") {
  xmlDoc* drawing = ::ParseXMLRecovering(drawingText, nullptr);
  std::vector<std::string> diagrams;
  const std::string templatePath = lvtest::DataFile(templateFile);
  ConvertVisioDrawing(
      drawing, [&] { return ::LoadXML(platform::FromUtf8(templatePath).c_str()); },
      [&](xmlDoc* project) {
        xmlNode* data = ::DoXPath("//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data", project);
        diagrams.push_back(data ? ::GetCDataValue(data) : std::string("(no data)"));
        ::FreeXMLDoc(project);
      });
  ::FreeXMLDoc(drawing);
  return diagrams;
}

std::string RootAttrib(const std::string& diagramXml, const char* name) {
  xmlDoc* doc = ::ParseXML(diagramXml.c_str(), -1);
  if (!doc) return "(unparsable)";
  xmlNode* root = ::GetXMLRoot(doc);
  std::string value = root && ::GetNodeName(root) == "Diagram" ? ::GetNodeAttrib(root, name) : "(no Diagram)";
  ::FreeXMLDoc(doc);
  return value;
}

TEST(VisioImport, EveryPageBecomesOneProjectInPageOrder) {
  const std::vector<std::string> diagrams =
      Convert(Drawing("<Page ID='0'><Shapes/></Page><Page ID='4'/><Page ID='x'><Shapes/></Page>"));
  ASSERT_EQ(diagrams.size(), 3u);
  for (const std::string& diagram : diagrams) {
    EXPECT_EQ(RootAttrib(diagram, "Version"), "2") << diagram;
    EXPECT_EQ(RootAttrib(diagram, "NextID"), "1") << diagram;
  }
}

TEST(VisioImport, DrawingsWithoutPagesOrRootGiveNothing) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no pages", Drawing("")},
      {"pages outside the Visio namespace", "<VisioDocument><Pages><Page ID='1'/></Pages></VisioDocument>"},
      {"pages in the wrong place", Drawing("<Shapes><Page ID='1'/></Shapes>")},
      {"not XML", "garbage \x01\x02 <<<"},
      {"empty", ""},
  };
  for (const auto& c : cases) EXPECT_TRUE(Convert(c.text).empty()) << c.name;
}

TEST(VisioImport, PagesWithoutUsableTemplateAreLeftOut) {
  // A template that cannot be read, and one without the diagram's storage.
  EXPECT_TRUE(Convert(Drawing("<Page ID='1'/>"), "no-such-template.lvt").empty());
  EXPECT_TRUE(Convert(Drawing("<Page ID='1'/>"), "project.xml").empty());
}

TEST(VisioImport, PublicEntryReadsNothingFromUnreadableFiles) {
  EXPECT_TRUE(groundwork::ConvertVisioToProcessMap(u"/nonexistent/drawing.vdx").empty());
  const std::string empty = lvtest::FreshPath("empty.vdx");
  lvtest::WriteAll(empty, "");
  EXPECT_TRUE(groundwork::ConvertVisioToProcessMap(platform::FromUtf8(empty)).empty());
  const std::string junk = lvtest::FreshPath("junk.vdx");
  lvtest::WriteAll(junk, "\x89PNG not a drawing");
  EXPECT_TRUE(groundwork::ConvertVisioToProcessMap(platform::FromUtf8(junk)).empty());
}

// A diagram with a shape 5, a second shape 5 later (only the first is bound), a text area 7
// and a shape 9 without a "Links" list.
constexpr char kItems[] =
    "<Diagram Version='2' NextID='1'>"
    "<Shape PageID='5'><Links/></Shape>"
    "<TextArea PageID='7'><Links/></TextArea>"
    "<Shape PageID='05'><Links/></Shape>"
    "<Shape PageID='9'/>"
    "<Connector ID='' PageID='12'/>"
    "</Diagram>";

TEST(VisioImport, PendingLinksAreBoundToTheFirstShapeWithThatId) {
  xmlDoc* doc = ::ParseXML(kItems, -1);
  ASSERT_NE(doc, nullptr);
  xmlNode* root = ::GetXMLRoot(doc);
  groundwork::VisioConverterState state;
  state.PendingLinks = {{5, 2, "12"}, {5, 1, "12"}, {7, 1, "12"}, {9, 2, "12"}, {44, 1, "12"}};
  groundwork::BindPendingLinks(root, state);
  groundwork::UpdateNextId(root);
  // Each item as its name, PageID and the "LinkID/Type" of its links.
  std::string items;
  for (xmlNode* item = root->children; item; item = item->next) {
    if (item->type != XML_ELEMENT_NODE) continue;
    items += ::GetNodeName(item) + " " + ::GetNodeAttrib(item, "PageID") + ":";
    for (xmlNode* links = item->children; links; links = links->next) {
      for (xmlNode* link = links->children; link; link = link->next) {
        if (link->type == XML_ELEMENT_NODE) items += " " + ::GetNodeAttrib(link, "LinkID") + "/" + ::GetNodeAttrib(link, "Type");
      }
    }
    items += ";";
  }
  EXPECT_EQ(items, "Shape 5: 12/2 12/1;TextArea 7:;Shape 05:;Shape 9:;Connector 12:;");
  // The next id the diagram hands out lies past every item's id.
  EXPECT_EQ(::GetNodeAttrib(root, "NextID"), "12");
  ::FreeXMLDoc(doc);
}

TEST(VisioImport, NextIdIsTheLargestItemIdAndAtLeastOne) {
  const struct {
    const char* xml;
    const char* nextId;
  } cases[] = {
      {"<Diagram/>", "1"},
      {"<Diagram><Shape PageID='-4'/><Shape PageID='x'/></Diagram>", "1"},
      {"<Diagram><Shape PageID='99999999999999'/></Diagram>", "2147483647"},  // saturates
  };
  for (const auto& c : cases) {
    xmlDoc* doc = ::ParseXML(c.xml, -1);
    ASSERT_NE(doc, nullptr);
    groundwork::UpdateNextId(::GetXMLRoot(doc));
    EXPECT_EQ(::GetNodeAttrib(::GetXMLRoot(doc), "NextID"), c.nextId) << c.xml;
    ::FreeXMLDoc(doc);
  }
}

}  // namespace
