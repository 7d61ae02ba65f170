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

// Every item of a diagram as "Name PageID Type Left,Top,Width,Height angle/flipV/flipH:
// children", one per line.
std::string Items(const std::string& diagramXml) {
  xmlDoc* doc = ::ParseXML(diagramXml.c_str(), -1);
  if (!doc) return "(unparsable)";
  std::string items;
  for (xmlNode* item = xmlFirstElementChild(::GetXMLRoot(doc)); item; item = xmlNextElementSibling(item)) {
    items += ::GetNodeName(item) + " " + ::GetNodeAttrib(item, "PageID") + " " + ::GetNodeAttrib(item, "Type") + " " +
             ::GetNodeAttrib(item, "Left") + "," + ::GetNodeAttrib(item, "Top") + "," + ::GetNodeAttrib(item, "Width") +
             "," + ::GetNodeAttrib(item, "Height") + " " + ::GetNodeAttrib(item, "ShapeAngle") + "/" +
             ::GetNodeAttrib(item, "FlipVertical") + "/" + ::GetNodeAttrib(item, "FlipHorizontal") + ":";
    for (xmlNode* child = xmlFirstElementChild(item); child; child = xmlNextElementSibling(child))
      items += " " + ::GetNodeName(child);
    items += "\n";
  }
  ::FreeXMLDoc(doc);
  return items;
}

std::string OneD(double beginX, double beginY, double endX, double endY) {
  return "<XForm1D><BeginX>" + std::to_string(beginX) + "</BeginX><BeginY>" + std::to_string(beginY) +
         "</BeginY><EndX>" + std::to_string(endX) + "</EndX><EndY>" + std::to_string(endY) + "</EndY></XForm1D>";
}

TEST(VisioImport, ShapesBecomeNodesTextAreasAndTitleBlocks) {
  const std::string xform = "<XForm><PinX>1</PinX><PinY>10</PinY><Width>0.75</Width><Height>0.25</Height></XForm>";
  const std::string drawing =
      std::string("<VisioDocument xmlns='") + kNs + "'><Masters><Master ID='1' NameU='Process'/>"
      "<Master ID='2' NameU='Flexi-arrow 1'/><Master ID='3' NameU='Title block contemporary'/></Masters>"
      "<StyleSheets><StyleSheet ID='5'><Fill><FillPattern>1</FillPattern></Fill></StyleSheet></StyleSheets>"
      "<Pages><Page ID='1'><PageSheet><PageProps><PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>"
      "<Shape ID='4' Type='Shape' Master='1' FillStyle='5'>" + xform + "<Line/><Text>Review</Text></Shape>"
      "<Shape ID='6' Type='Shape' Master='2'>" + xform + OneD(3, 1, 1, 2) + "</Shape>"
      "<Shape ID='7' Type='Shape' Master='2'>" + xform + OneD(1, 2, 3, 1) + "</Shape>"
      "<Shape ID='8' Type='Shape' Master='2'>" + xform + OneD(1, 2, 3, 2) + "</Shape>"
      "<Shape ID='9' Type='Shape' NameU='Text block 8pt'>" + xform + OneD(3, 1, 1, 2) + "<Text>note</Text></Shape>"
      "<Shape ID='10' Type='Shape' Master='3'>" + xform + "<Text>own</Text><Shapes><Shape ID='11' Type='Shape'>"
      "<Text/></Shape><Shape ID='12' Type='Shape'><Text>Title</Text></Shape></Shapes></Shape>"
      "</Shapes></Page></Pages></VisioDocument>";
  xmlDoc* parsed = ::ParseXML(drawing.c_str(), -1);
  ASSERT_NE(parsed, nullptr);
  std::vector<std::string> diagrams, activities;
  const std::string templatePath = lvtest::DataFile("visio-process-map.lvt");
  ConvertVisioDrawing(
      parsed, [&] { return ::LoadXML(platform::FromUtf8(templatePath).c_str()); },
      [&](xmlDoc* project) {
        diagrams.push_back(::GetCDataValue(::DoXPath("//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data", project)));
        std::vector<xmlNode*> flows;
        ::DoXPath("//FlowActivity/Name", project, flows);
        for (xmlNode* flow : flows) activities.push_back(::GetNodeValue(flow));
        activities.push_back("AutoInc " + ::GetNodeValue(::DoXPath("//Flowchart/AutoInc", project)));
        ::FreeXMLDoc(project);
      });
  ::FreeXMLDoc(parsed);
  ASSERT_EQ(diagrams.size(), 1u);
  // Boxes of 1080 x 360 twips centred at (1, 1) inch; a flexi-arrow is raised by half its
  // height, and a turn keeps the centre. A title block's activity takes its own text.
  EXPECT_EQ(Items(diagrams[0]),
            "Shape 4 1 900,1260,1080,360 0/0/0: CustomProps Pen Background Shadow Text Markers Links\n"
            "Shape 6 19 1260,720,360,1080 270/-1/-1: CustomProps Markers Links\n"
            "Shape 7 19 1260,720,360,1080 90/-1/0: CustomProps Markers Links\n"
            "Shape 8 19 900,1080,1080,360 0/0/0: CustomProps Markers Links\n"
            "TextArea 9 1 1440,1440,1080,360 0/0/0: Text Markers Links\n"
            "Shape 10 1 900,1260,1080,360 0/0/0: CustomProps Text Markers Links\n");
  EXPECT_EQ(RootAttrib(diagrams[0], "NextID"), "10");
  EXPECT_NE(diagrams[0].find("<PlainText>Title</PlainText>"), std::string::npos);
  EXPECT_EQ(activities, (std::vector<std::string>{"Review", "Shape6", "Shape7", "Shape8", "own", "AutoInc 11"}));
}

}  // namespace
