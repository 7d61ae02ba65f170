#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "groundwork/FileUtil.h"
#include "groundwork/VisioImport.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace visio_import_test {

using groundwork::ConvertVisioDrawing;
using namespace groundwork;

constexpr char kNs[] = "http://schemas.microsoft.com/visio/2003/core";

std::string Drawing(const std::string& pages) {
  return std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs + "'><Pages>" + pages +
         "</Pages></VisioDocument>";
}

// The text with every GUID (8-4-4-4-12 hex digits, as items and activities carry them) as
// "G": two conversions differ in nothing else.
std::string MaskGuids(const std::string& text) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  const auto guidAt = [&](std::size_t at) {
    for (int group = 0; group < 5; ++group) {
      for (int i = 0; i < kGroups[group]; ++i, ++at)
        if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at]))) return std::size_t(0);
      if (group < 4 && (at >= text.size() || text[at++] != '-')) return std::size_t(0);
    }
    return at;
  };
  std::string masked;
  masked.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t end = guidAt(at)) {
      masked += 'G';
      at = end;
    } else {
      masked += text[at++];
    }
  }
  return masked;
}

// Each page's project as text, in page order: read as a stream, or (whole) parsed whole
// and converted as a tree.
std::vector<std::string> Projects(const std::string& drawingText, const std::string& templateFile, bool whole) {
  std::vector<std::string> projects;
  const std::string templatePath = lvtest::DataFile(templateFile);
  const auto loadTemplate = [&] { return ::LoadXML(platform::FromUtf8(templatePath).c_str()); };
  if (whole) {
    xmlDoc* drawing = ::ParseXMLRecovering(drawingText, nullptr);
    ConvertVisioDrawing(drawing, loadTemplate, [&](xmlDoc* project) {
      projects.push_back(::GetXML(project));
      ::FreeXMLDoc(project);
    });
    ::FreeXMLDoc(drawing);
  } else {
    std::string text;
    VisioProjectOutput output;
    output.Write = [&](std::string_view piece) { text += piece; };
    output.End = [&] {
      projects.push_back(std::move(text));
      text.clear();
    };
    ConvertVisioText(drawingText, loadTemplate, output);
    EXPECT_TRUE(text.empty()) << "a project without its end";
  }
  return projects;
}

// The diagram text stored in each converted project, in the order the pages came out. The
// drawing is read as a stream, as the import reads it; each project must be the one that
// the whole tree gives, byte for byte but for the GUIDs.
std::vector<std::string> Convert(const std::string& drawingText,
                                 const std::string& templateFile = "visio-process-map.lvt") {
  const std::vector<std::string> streamed = Projects(drawingText, templateFile, false);
  const std::vector<std::string> whole = Projects(drawingText, templateFile, true);
  EXPECT_EQ(streamed.size(), whole.size());
  for (std::size_t i = 0; i < streamed.size() && i < whole.size(); ++i)
    EXPECT_TRUE(MaskGuids(streamed[i]) == MaskGuids(whole[i])) << "page " << i << "\n"
                                                               << streamed[i] << "\n"
                                                               << whole[i];
  std::vector<std::string> diagrams;
  for (const std::string& project : streamed) {
    xmlDoc* doc = ::ParseXML(project.c_str(), static_cast<int>(project.size()));
    xmlNode* data = ::DoXPath("//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data", doc);
    diagrams.push_back(data ? ::GetCDataValue(data) : std::string("(no data)"));
    ::FreeXMLDoc(doc);
  }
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

// A drawing read whole whose pages are all background pages has nothing to convert, and
// says so apart from a drawing that could not be read; a foreground page beside them
// converts as ever.
TEST(VisioImport, ADrawingOfOnlyBackgroundPagesIsToldApart) {
  const std::u16string templatePath = platform::FromUtf8(lvtest::DataFile("visio-process-map.lvt"));
  const struct {
    const char* name;
    std::string pages;
    EVisioImport outcome;
    std::size_t files;
  } cases[] = {
      {"one background page", "<Page ID='1' Background='1'><Shapes><Shape ID='1'/></Shapes></Page>",
       EVisioImport::kOnlyBackground, 0},
      {"two background pages", "<Page ID='1' Background='1'/><Page ID='2' Background='true'/>",
       EVisioImport::kOnlyBackground, 0},
      {"a foreground page behind one", "<Page ID='1' Background='1'/><Page ID='2' BackPage='1'/>",
       EVisioImport::kConverted, 1},
      {"no page at all", "", EVisioImport::kNothing, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = lvtest::FreshPath("background.vdx");
    lvtest::WriteAll(path, Drawing(c.pages));
    VisioImportResult result = ImportVisioDrawing(platform::FromUtf8(path), templatePath);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.files.size(), c.files);
    for (const std::u16string& file : result.files) groundwork::DeleteFile(file);
  }
  // Without a template nothing converts, and that is not a drawing of background pages.
  const std::string path = lvtest::FreshPath("foreground.vdx");
  lvtest::WriteAll(path, Drawing("<Page ID='1'/>"));
  EXPECT_EQ(ImportVisioDrawing(platform::FromUtf8(path), u"no-such-template.lvt").outcome, EVisioImport::kNothing);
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

// Drawings of many empty pages: up to the bound each page becomes a file, past it the
// drawing is refused before anything is written; the progress hears of every page and may
// stop the import, which then leaves no file behind.
TEST(VisioImport, PagesAreBoundedCountedAndCancellable) {
  const std::u16string templatePath = platform::FromUtf8(lvtest::DataFile("visio-process-map.lvt"));
  const auto pages = [](std::size_t count) {
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) text += "<Page ID='" + std::to_string(i) + "'/>";
    return Drawing(text);
  };
  const auto temporaryFiles = [] {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(platform::ToUtf8(groundwork::GetTempFileDir())))
      count += entry.is_regular_file() ? 1 : 0;
    return count;
  };
  const std::size_t before = temporaryFiles();
  const std::string over = lvtest::FreshPath("over.vdx");
  lvtest::WriteAll(over, pages(groundwork::kMaxVisioPages + 1));
  std::size_t told = 0;
  VisioImportResult refused = ImportVisioDrawing(platform::FromUtf8(over), templatePath, [&](std::size_t, std::size_t) {
    ++told;
    return true;
  });
  EXPECT_EQ(refused.outcome, EVisioImport::kTooManyPages);
  EXPECT_TRUE(refused.files.empty());
  EXPECT_EQ(told, 0u) << "refused before the first page";
  EXPECT_EQ(temporaryFiles(), before);

  const std::string three = lvtest::FreshPath("three.vdx");
  lvtest::WriteAll(three, pages(3));
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  VisioImportResult all =
      ImportVisioDrawing(platform::FromUtf8(three), templatePath, [&](std::size_t page, std::size_t of) {
        progress.emplace_back(page, of);
        return true;
      });
  EXPECT_EQ(all.outcome, EVisioImport::kConverted);
  EXPECT_EQ(all.files.size(), 3u);
  EXPECT_TRUE(all.unwritten.empty());
  EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
  for (const std::u16string& file : all.files) groundwork::DeleteFile(file);

  VisioImportResult stopped = ImportVisioDrawing(platform::FromUtf8(three), templatePath,
                                                 [](std::size_t page, std::size_t) { return page < 3; });
  EXPECT_EQ(stopped.outcome, EVisioImport::kCancelled);
  EXPECT_TRUE(stopped.files.empty());
  EXPECT_EQ(temporaryFiles(), before) << "the pages written before the cancel are gone";

  const std::string bound = lvtest::FreshPath("bound.vdx");
  lvtest::WriteAll(bound, pages(groundwork::kMaxVisioPages));
  VisioImportResult full = ImportVisioDrawing(platform::FromUtf8(bound), templatePath);
  EXPECT_EQ(full.files.size(), groundwork::kMaxVisioPages);
  for (const std::u16string& file : full.files) groundwork::DeleteFile(file);
}

// A page of `count` plain shapes, half of them inside one group.
std::string ManyShapes(std::size_t count) {
  std::string page = "<Page ID='0'><Shapes><Shape ID='1' Type='Group'><Shapes>";
  std::size_t id = 2;
  for (; id <= count / 2; ++id) page += "<Shape ID='" + std::to_string(id) + "'/>";
  page += "</Shapes></Shape>";
  for (; id <= count; ++id) page += "<Shape ID='" + std::to_string(id) + "'/>";
  return Drawing(page + "</Shapes></Page>");
}

// A drawing over the cap of shapes (groups' members counted) gives nothing, one at the cap
// converts.
TEST(VisioImport, DrawingsOverTheCapOfShapesGiveNothing) {
  EXPECT_TRUE(Convert(ManyShapes(kMaxVisioShapes + 1)).empty());
  EXPECT_EQ(Convert(ManyShapes(kMaxVisioShapes)).size(), 1u);
}

// The tree of a drawing from a file is bounded in nodes, counted on the text before any
// tree is made: a small drawing whose other parts make it too big is not read.
TEST(VisioImport, DrawingFilesOverTheCapOfNodesAreNotRead) {
  const auto load = [](std::size_t padding) {
    std::string text = std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs + "'><DocumentSheet>";
    for (std::size_t i = 0; i < padding; ++i) text += "<aaaaaa/>";  // within the reader's bytes per node
    text += "</DocumentSheet><Pages><Page ID='0'><Shapes><Shape ID='1'/></Shapes></Page></Pages></VisioDocument>";
    const std::string path = lvtest::FreshPath("padded.vdx");
    lvtest::WriteAll(path, text);
    xmlDoc* drawing = groundwork::LoadVisioDrawing(platform::FromUtf8(path));
    const bool read = drawing != nullptr;
    ::FreeXMLDoc(drawing);
    return read;
  };
  EXPECT_TRUE(load(1000));
  EXPECT_FALSE(load(kMaxVisioNodes));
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
        if (link->type == XML_ELEMENT_NODE)
          items += " " + ::GetNodeAttrib(link, "LinkID") + "/" + ::GetNodeAttrib(link, "Type");
      }
    }
    items += ";";
  }
  EXPECT_EQ(items, "Shape 5: 12/2 12/1;TextArea 7:;Shape 05:;Shape 9:;Connector 12:;");
  // The next id the diagram hands out lies past every item's id.
  EXPECT_EQ(::GetNodeAttrib(root, "NextID"), "12");
  ::FreeXMLDoc(doc);
}

// A page's items are kept as text once written: the diagram comes out byte for byte as the
// whole tree's dump would, with the links bound after an item was written, its escaped and
// non-ASCII text, and an item kept as a tree between written ones.
TEST(VisioImport, ItemsWrittenAsTextGiveTheDiagramsOwnDump) {
  constexpr char kPage[] =
      "<Diagram Version='2' NextID='1'>"
      "<Shape ID='a' PageID='5' Tag='Pr\xC3\xBC' Top='&amp;1'><Pen Color='1'/><Text><RichText>{\\rtf1 x &lt; y}"
      "</RichText><PlainText>a &lt; \xC3\xBC</PlainText></Text><Markers/><Links/></Shape>"
      "<Department PageID='6' Top='3'><Nodes/></Department>"
      "<Connector PageID='7'><Begin X='1'/><Points><Point X='1'/></Points></Connector>"
      "<Shape PageID='8'><Links/></Shape>"
      "</Diagram>";
  xmlDoc* expected = ::ParseXML(kPage, -1);
  xmlDoc* written = ::ParseXML(kPage, -1);
  ASSERT_TRUE(expected && written);
  xmlNode* root = ::GetXMLRoot(written);
  VisioConverterState state;
  state.IndexesShapeItems = true;
  for (xmlNode* item = root->children; item; item = item->next) {
    if (::GetNodeName(item) == "Shape") state.ShapeItems.emplace(std::stoi(::GetNodeAttrib(item, "PageID")), item);
    if (::GetNodeName(item) != "Department") CompactVisioItem(item, state);
  }
  ASSERT_EQ(state.ItemTexts.Size(), 3u);
  EXPECT_EQ(::GetNodeAttrib(root->children, "Tag"), "");  // the tree lets the item go
  xmlNode* tree = ::GetXMLRoot(expected);
  EXPECT_TRUE(AddShapeLink(tree, 5, 1, "7"));
  EXPECT_TRUE(AddShapeLink(tree, 5, 2, "9"));
  UpdateNextId(tree);
  EXPECT_TRUE(AddShapeLink(root, state, 5, 1, "7"));
  EXPECT_TRUE(AddShapeLink(root, state, 5, 2, "9"));
  EXPECT_FALSE(AddShapeLink(root, state, 7, 1, "9"));  // not a "Shape"
  UpdateNextId(root, state);
  const std::string text = VisioDiagramText(written, state);
  EXPECT_EQ(text, ::GetXML(expected));
  EXPECT_NE(text.find("NextID=\"8\""), std::string::npos) << text;
  ::FreeXMLDoc(expected);
  ::FreeXMLDoc(written);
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
      std::string("<VisioDocument xmlns='") + kNs +
      "'><Masters><Master ID='1' NameU='Process'/>"
      "<Master ID='2' NameU='Flexi-arrow 1'/><Master ID='3' NameU='Title block contemporary'/></Masters>"
      "<StyleSheets><StyleSheet ID='5'><Fill><FillPattern>1</FillPattern></Fill></StyleSheet></StyleSheets>"
      "<Pages><Page ID='1'><PageSheet><PageProps><PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>"
      // clang-format off
      "<Shape ID='4' Type='Shape' Master='1' FillStyle='5'>" + xform + "<Line/><Text>Review</Text></Shape>"
      "<Shape ID='6' Type='Shape' Master='2'>" + xform + OneD(3, 1, 1, 2) + "</Shape>"
      "<Shape ID='7' Type='Shape' Master='2'>" + xform + OneD(1, 2, 3, 1) + "</Shape>"
      "<Shape ID='8' Type='Shape' Master='2'>" + xform + OneD(1, 2, 3, 2) + "</Shape>"
      "<Shape ID='9' Type='Shape' NameU='Text block 8pt'>" + xform + OneD(3, 1, 1, 2) + "<Text>note</Text></Shape>"
      "<Shape ID='10' Type='Shape' Master='3'>" + xform + "<Text>own</Text><Shapes><Shape ID='11' Type='Shape'>"
      // clang-format on
      "<Text/></Shape><Shape ID='12' Type='Shape'><Text>Title</Text></Shape></Shapes></Shape>"
      // An ellipse, a triangle and a line drawn without a master.
      "<Shape ID='13' Type='Shape'>" +
      xform +
      "<Geom IX='0'><Ellipse IX='1'><X>0.375</X><Y>0.125</Y></Ellipse></Geom>"
      "</Shape><Shape ID='14' Type='Shape'>" +
      xform +
      "<Geom IX='0'><MoveTo IX='1'><X>0</X><Y>0</Y></MoveTo>"
      "<LineTo IX='2'><X>0.75</X><Y>0</Y></LineTo><LineTo IX='3'><X>0.375</X><Y>0.25</Y></LineTo>"
      "<LineTo IX='4'><X>0</X><Y>0</Y></LineTo></Geom></Shape>"
      "<Shape ID='15' Type='Shape'>" +
      xform + OneD(1, 2, 3, 2) +
      "<Geom IX='0'><MoveTo IX='1'><X>0</X><Y>0</Y>"
      "</MoveTo><LineTo IX='2'><X>2</X><Y>0</Y></LineTo></Geom></Shape>"
      "</Shapes></Page></Pages></VisioDocument>";
  xmlDoc* parsed = ::ParseXML(drawing.c_str(), -1);
  ASSERT_NE(parsed, nullptr);
  std::vector<std::string> diagrams, activities;
  const std::string templatePath = lvtest::DataFile("visio-process-map.lvt");
  ConvertVisioDrawing(
      parsed, [&] { return ::LoadXML(platform::FromUtf8(templatePath).c_str()); },
      [&](xmlDoc* project) {
        diagrams.push_back(
            ::GetCDataValue(::DoXPath("//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data", project)));
        std::vector<xmlNode*> flows;
        ::DoXPath("//FlowActivity/Name", project, flows);
        for (xmlNode* flow : flows) activities.push_back(::GetNodeValue(flow));
        activities.push_back("AutoInc " + ::GetNodeValue(::DoXPath("//Flowchart/AutoInc", project)));
        ::FreeXMLDoc(project);
      });
  ::FreeXMLDoc(parsed);
  ASSERT_EQ(diagrams.size(), 1u);
  // Boxes of 1080 x 360 twips centred at (1, 1) inch; a flexi-arrow is raised by half its
  // height, and a turn keeps the centre. A title block's activity takes its own text, and
  // its text is its own followed by its sub-shapes'. Shapes of no known name take the
  // closest shape to their outline.
  EXPECT_EQ(Items(diagrams[0]),
            "Shape 4 1 900,1260,1080,360 0/0/0: CustomProps Pen Background Shadow Text Markers Links\n"
            "Shape 6 19 1260,720,360,1080 270/-1/-1: CustomProps Markers Links\n"
            "Shape 7 19 1260,720,360,1080 90/-1/0: CustomProps Markers Links\n"
            "Shape 8 19 900,1080,1080,360 0/0/0: CustomProps Markers Links\n"
            "TextArea 9 1 1440,1440,1080,360 0/0/0: Text Markers Links\n"
            "Shape 10 1 900,1260,1080,360 0/0/0: CustomProps Text Markers Links\n"
            "Shape 13 2 900,1260,1080,360 0/0/0: CustomProps Markers Links\n"
            "Shape 14 4 900,1260,1080,360 0/0/0: CustomProps Markers Links\n"
            "Connector 15 0 ,,, //: Begin End Points Caption\n");
  EXPECT_EQ(RootAttrib(diagrams[0], "NextID"), "15");
  EXPECT_NE(diagrams[0].find("<PlainText>own\nTitle</PlainText>"), std::string::npos);
  EXPECT_EQ(activities, (std::vector<std::string>{"Review", "Shape6", "Shape7", "Shape8", "own", "Shape13", "Shape14",
                                                  "AutoInc 15"}));
}

std::string User(const char* name, const char* value) {
  return std::string("<User NameU='") + name + "'><Value>" + value + "</Value></User>";
}

std::string Pin(double x, double y, double width, double height) {
  return "<XForm><PinX>" + std::to_string(x) + "</PinX><PinY>" + std::to_string(y) + "</PinY><Width>" +
         std::to_string(width) + "</Width><Height>" + std::to_string(height) + "</Height></XForm>";
}

// Converts the one page of the drawing whose shapes are given; the page is 8.5 inches high.
std::string ConvertPage(const std::string& shapes) {
  const std::vector<std::string> diagrams = Convert(std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs +
                                                    "'><Pages><Page ID='1'><PageSheet><PageProps><PageHeight>8.5"
                                                    "</PageHeight></PageProps></PageSheet><Shapes>" +
                                                    shapes + "</Shapes></Page></Pages></VisioDocument>");
  return diagrams.size() == 1 ? Items(diagrams[0]) : "(no page)";
}

// Masters as a drawing of other programs holds them: the instances carry a transform of
// their own and at most cells that differ, the outlines are the masters'.
std::string MasterOutline(const char* id, const char* name, const std::string& geometry) {
  return std::string("<Master ID='") + id + "' NameU='" + name + "'><Shapes><Shape ID='5' Type='Shape'>" + geometry +
         "</Shape></Shapes></Master>";
}

std::string Polygon(const std::vector<std::pair<double, double>>& corners) {
  std::string rows = "<Geom IX='0'><NoFill>0</NoFill>";
  for (std::size_t i = 0; i <= corners.size(); ++i) {
    const auto& [x, y] = corners[i % corners.size()];
    rows += std::string(i == 0 ? "<MoveTo" : "<LineTo") + " IX='" + std::to_string(i + 1) + "'><X>" +
            std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y>" + (i == 0 ? "</MoveTo>" : "</LineTo>");
  }
  return rows + "</Geom>";
}

// A star of `points` points on a circle about (0.5, 0.5): its outline through corners
// alternately on the circle and at `inner` of its radius, or with no inner corners each
// point joined to the one `step` points on (a pentagram for five points and step 2).
std::string Star(int points, double inner, int step = 1) {
  std::vector<std::pair<double, double>> corners;
  const int count = inner > 0 ? 2 * points : points;
  for (int i = 0; i < count; ++i) {
    const double turn = inner > 0 ? i * std::numbers::pi / points : i * step * 2 * std::numbers::pi / points;
    const double radius = inner > 0 && i % 2 == 1 ? 0.5 * inner : 0.5;
    corners.emplace_back(0.5 + radius * std::sin(turn), 0.5 + radius * std::cos(turn));
  }
  return Polygon(corners);
}

std::string Ellipse(int ix, double radius) {
  return "<Geom IX='" + std::to_string(ix) + "'><Ellipse IX='1'><X>0.5</X><Y>0.5</Y><A>" +
         std::to_string(0.5 + radius) + "</A><B>0.5</B><C>0.5</C><D>" + std::to_string(0.5 + radius) +
         "</D></Ellipse></Geom>";
}

// A shape without geometry of its own takes its master's outline, the instance's cells
// before the master's; a quarter turn (either way, within a small tolerance) is kept as the
// map shape's turn with the box of the turned shape, any other angle is not.
TEST(VisioImport, OutlinesOfMastersAndQuarterTurnsComeInAsTheClosestMapShape) {
  const std::string masters =
      MasterOutline("1", "Ellipse", Ellipse(0, 0.5)) +
      MasterOutline("2", "Hexagon", Polygon({{0, 0.5}, {0.25, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.25, 1}})) +
      MasterOutline("3", "Initial state", Ellipse(0, 0.5)) +
      MasterOutline("4", "Final state", Ellipse(0, 0.5) + Ellipse(1, 0.3)) +
      MasterOutline("5", "Decision node", Polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}})) +
      MasterOutline("6", "Box", Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})) +
      MasterOutline("7", "Arrow", Polygon({{0, 0.5}, {0.6, 0}, {0.6, 0.3}, {1, 0.3}, {1, 0.7}, {0.6, 0.7}, {0.6, 1}})) +
      MasterOutline("9", "5-point star", Star(5, 0.4)) + MasterOutline("10", "Pentagram", Star(5, 0, 2)) +
      MasterOutline("11", "8-point star", Star(8, 0.5)) + MasterOutline("13", "Star 7", Star(7, 0.5)) +
      MasterOutline("14", "Star 16", Star(16, 0.8)) +
      // A path that crosses itself, turning both ways, is no polygon of the map.
      MasterOutline("12", "Bow tie", Polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.5, 0.4}, {0.2, 0.1}})) +
      // A group master whose member shapes draw it: a member of an instance names its
      // master shape, and the group's master is found on the enclosing instance.
      "<Master ID='8'><Shapes><Shape ID='1' Type='Group'><Shapes><Shape ID='2' Type='Shape'>" +
      Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}) + "</Shape><Shape ID='3' Type='Shape'>" + Ellipse(0, 0.5) +
      "</Shape></Shapes></Shape></Shapes></Master>";
  const auto placed = [](const char* id, const char* master, const std::string& extra) {
    return std::string("<Shape ID='") + id + "' Type='Shape' Master='" + master + "'>" + Pin(2, 6, 1, 0.5) + extra +
           "</Shape>";
  };
  const auto turned = [](const char* id, const char* master, const char* angle) {
    return std::string("<Shape ID='") + id + "' Type='Shape' Master='" + master +
           "'><XForm><PinX>2</PinX><PinY>6</PinY><Width>1</Width><Height>0.5</Height><Angle>" + angle +
           "</Angle></XForm></Shape>";
  };
  const std::string shapes =
      placed("1", "1", "") + placed("2", "2", "") + placed("3", "3", "") + placed("4", "4", "") + placed("5", "5", "") +
      // The instance's own section of the master's IX that changes only a cell, and one
      // that deletes the master's inner ellipse.
      placed("6", "1", "<Geom IX='0'><NoFill>1</NoFill></Geom>") + placed("7", "4", "<Geom IX='1' Del='1'/>") +
      // A box stays one, a hidden section leaves no outline, an arrow has no close map shape.
      placed("8", "6", "") + placed("9", "1", "<Geom IX='0'><NoShow>1</NoShow></Geom>") + placed("10", "7", "") +
      turned("11", "6", "1.5708") + turned("12", "1", "-1.5707963267949") + turned("13", "5", "3.14159") +
      turned("14", "2", "0.7854") + turned("15", "6", "6.2832") + placed("22", "9", "") + placed("23", "10", "") +
      placed("24", "11", "") + placed("25", "12", "") + placed("26", "13", "<Text>Star text.</Text>") +
      placed("27", "14", "") + "<Shape ID='28' Type='Shape'>" + Pin(2, 6, 1, 0.5) + Star(7, 0.5) + "</Shape>" +
      "<Shape ID='16' Type='Group' Master='8'>" + Pin(2, 6, 1, 0.5) +
      "<Shapes><Shape ID='17' Type='Shape' MasterShape='3'>" + Pin(0.5, 0.25, 1, 0.5) +
      "</Shape><Shape ID='18' Type='Shape' MasterShape='2'>" + Pin(0.5, 0.25, 1, 0.5) + "</Shape></Shapes></Shape>";
  const std::vector<std::string> diagrams =
      Convert(std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs + "'><Masters>" + masters +
              "</Masters><Pages><Page ID='1'><PageSheet><PageProps><PageHeight>8.5</PageHeight></PageProps>"
              "</PageSheet><Shapes><Shape ID='20' Type='Group'>" +
              Pin(4, 4, 2, 2) + "<Shapes>" + "<Shape ID='21' Type='Shape' MasterShape='3'>" + Pin(1, 1, 1, 1) +
              "</Shape></Shapes></Shape>" + shapes + "</Shapes></Page></Pages></VisioDocument>");
  ASSERT_EQ(diagrams.size(), 1u);
  std::map<std::string, std::string> types;
  std::istringstream lines(Items(diagrams[0]));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string element, id, type, box, turn;
    words >> element >> id >> type >> box >> turn;
    types[id] = element + " " + type + " " + box + " " + turn.substr(0, turn.find('/'));
  }
  // Boxes of 1440 x 720 twips centred at (2, 2.5) inches; a quarter turn swaps the extents.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"1", "Shape 2 2160,3240,1440,720 0"},    // the master's ellipse
      {"2", "Shape 10 2160,3240,1440,720 0"},   // its hexagon
      {"3", "Shape 2 2160,3240,1440,720 0"},    // a start: a filled circle
      {"4", "Shape 2 2160,3240,1440,720 0"},    // an end: a ring about a dot
      {"5", "Shape 8 2160,3240,1440,720 0"},    // a decision: a diamond
      {"6", "Shape 2 2160,3240,1440,720 0"},    // a cell of its own, the rows the master's
      {"7", "Shape 2 2160,3240,1440,720 0"},    // the inner ellipse deleted
      {"8", "Shape 1 2160,3240,1440,720 0"},    // a box stays a box
      {"9", "Shape 1 2160,3240,1440,720 0"},    // nothing shown
      {"10", "Shape 1 2160,3240,1440,720 0"},   // no map shape is close: a box
      {"11", "Shape 1 2520,2880,720,1440 90"},  // a quarter turn
      {"12", "Shape 2 2520,2880,720,1440 270"},
      {"13", "Shape 8 2160,3240,1440,720 180"},
      {"14", "Shape 10 2160,3240,1440,720 0"},  // an eighth is not one
      {"15", "Shape 1 2160,3240,1440,720 0"},   // a whole turn
      {"16", "Group 1 2160,3240,1440,720 0"},   // a group of a master without a name: its members
      {"17", "Shape 2 2160,3240,1440,720 0"},   // each the master shape it names
      {"18", "Shape 1 2160,3240,1440,720 0"},
      {"22", "Shape 9 2160,3240,1440,720 0"},   // a star of five points: the pentagon
      {"23", "Shape 9 2160,3240,1440,720 0"},   // a pentagram drawn corner to corner too
      {"24", "Shape 11 2160,3240,1440,720 0"},  // one of eight points: the octagon
      {"25", "Shape 1 2160,3240,1440,720 0"},
      {"26", "Shape 11 2160,3240,1440,720 0"},  // seven points of its master: the map has no
      {"27", "Shape 11 2160,3240,1440,720 0"},  // heptagon, nor a polygon of sixteen
      {"28", "Shape 11 2160,3240,1440,720 0"},  // seven of its own, as of its master
  };
  for (const auto& [id, item] : expected) EXPECT_EQ(types[id], item) << "shape " << id;
  // A member of a group of no master names a master shape of nothing.
  EXPECT_EQ(types["21"].substr(0, 8), "Shape 1 ");
}

// A group's own text, a title over its members, comes in as a text area over the group's
// box, written before the group, without a line, a fill or a shadow (not the group's, nor
// the map's framed box); its members and the group are as they were.
TEST(VisioImport, AGroupsTextComesInWithTheGroup) {
  const std::string group = "<Shape ID='1' Type='Group'>" + Pin(3, 6, 4, 2) +
                            "<Line><LinePattern>1</LinePattern></Line><Fill><FillPattern>1</FillPattern></Fill>"
                            "<Shapes><Shape ID='2' Type='Shape' NameU='Process'>" +
                            Pin(1, 1, 1, 1) + "<Text>Pick</Text></Shape></Shapes>" +
                            "<Text>Distribution Resources Flowchart</Text></Shape>";
  const std::string items = ConvertPage(group);
  const std::vector<std::string> diagrams =
      Convert(std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs + "'><Pages><Page ID='1'><Shapes>" +
              group + "</Shapes></Page></Pages></VisioDocument>");
  ASSERT_EQ(diagrams.size(), 1u);
  EXPECT_NE(diagrams[0].find("<TextArea ID="), std::string::npos);
  const std::string area = diagrams[0].substr(diagrams[0].find("<TextArea ID="));
  EXPECT_NE(area.find("<Pen Color=\"0\" Style=\"5\" Width=\"0\"/>"), std::string::npos) << area;
  EXPECT_NE(area.find("<Shadow Visible=\"0\""), std::string::npos) << area;
  EXPECT_EQ(items,
            "Shape 2 1 2160,2880,1440,1440 0/0/0: CustomProps Text Markers Links\n"
            "TextArea 0 1 1440,2160,5760,2880 0/0/0: Pen Background Shadow Text Markers Links\n"
            "Group 1 1 1440,2160,5760,2880 0/0/0: Pen Background Shadow Text Markers Nodes\n");
  // Without a text of its own the group writes no text area.
  EXPECT_EQ(ConvertPage("<Shape ID='1' Type='Group'>" + Pin(3, 6, 4, 2) + "<Shapes><Shape ID='2' Type='Shape'>" +
                        Pin(1, 1, 1, 1) + "</Shape></Shapes><Text></Text></Shape>")
                .find("TextArea"),
            std::string::npos);
}

// The text of each item of the diagram that has one, by its PageID: its plain text, then
// " / " and the caption of its activity.
std::map<std::string, std::string> ItemTexts(const std::string& diagramXml) {
  std::map<std::string, std::string> texts;
  xmlDoc* doc = ::ParseXML(diagramXml.c_str(), -1);
  for (xmlNode* item = doc ? xmlFirstElementChild(::GetXMLRoot(doc)) : nullptr; item;
       item = xmlNextElementSibling(item)) {
    std::string plain, caption;
    for (xmlNode* child = xmlFirstElementChild(item); child; child = xmlNextElementSibling(child)) {
      for (xmlNode* part = xmlFirstElementChild(child); part; part = xmlNextElementSibling(part)) {
        if (::GetNodeName(part) == "PlainText") plain = ::GetNodeValue(part);
        if (::GetNodeName(part) == "CustomProp" && ::GetNodeAttrib(part, "Name") == "caption")
          caption = ::GetNodeValue(part);
      }
    }
    if (!plain.empty() || !caption.empty()) texts[::GetNodeAttrib(item, "PageID")] = plain + " / " + caption;
  }
  ::FreeXMLDoc(doc);
  return texts;
}

// Every text a drawing shows comes in with its shape: a box drawn as a group of a text
// shape and two lines is one node with its member's text, and a field shows its value (its
// own text, else its shape's Field row of its IX, the master's when the shape has none; a
// date as a day number or a date and time), a shape without text of its own its master's.
TEST(VisioImport, TextsOfGroupMembersAndFieldsComeInWithTheirShapes) {
  const std::string line =
      "<Geom IX='0'><MoveTo IX='1'><X>0</X><Y>0</Y></MoveTo><LineTo IX='2'><X>1</X><Y>0</Y>"
      "</LineTo></Geom>";
  const std::string masters =
      "<Master ID='1' NameU='Milestone'><Shapes><Shape ID='5' Type='Shape'><Field IX='0'><Value Unit='STR'>"
      "Description</Value></Field><Field IX='1'><Value Unit='DATE'>2021-03-04T00:00:00</Value></Field>"
      "<Text><cp IX='0'/><fld IX='0'>Description</fld> on <fld IX='1'/></Text></Shape></Shapes></Master>";
  const std::string shapes =
      "<Shape ID='1' Type='Group' NameU='Box'>" + Pin(2, 6, 2, 1) + "<Shapes><Shape ID='2' Type='Shape'>" +
      Pin(1, 0.5, 2, 1) + "<Text><cp IX='0'/>Realistic?\n</Text></Shape><Shape ID='3' Type='Shape'>" + Pin(1, 0, 2, 0) +
      OneD(0, 0, 2, 0) + line + "</Shape><Shape ID='4' Type='Shape'>" + Pin(1, 1, 2, 0) + OneD(0, 1, 2, 1) + line +
      "</Shape></Shapes></Shape>" + "<Shape ID='5' Type='Shape'>" + Pin(5, 6, 1, 1) +
      "<Field IX='0'><Value Unit='DATE'>43831</Value></Field><Text>Due <fld IX='0'/></Text></Shape>" +
      // A milestone's text and fields are its master's; the second instance has a Field row
      // of its own, and a field's own text stands before any row.
      "<Shape ID='6' Type='Shape' Master='1'>" + Pin(5, 4, 1, 1) + "</Shape><Shape ID='7' Type='Shape' Master='1'>" +
      Pin(5, 2, 1, 1) + "<Field IX='1'><Value Unit='DATE'>43832</Value></Field></Shape>" +
      "<Shape ID='8' Type='Shape'>" + Pin(7, 2, 1, 1) + "<Text>By <fld IX='0'>Ann</fld><fld IX='9'/></Text></Shape>";
  const std::vector<std::string> diagrams =
      Convert(std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs + "'><Masters>" + masters +
              "</Masters><Pages><Page ID='1'><Shapes>" + shapes + "</Shapes></Page></Pages></VisioDocument>");
  ASSERT_EQ(diagrams.size(), 1u);
  const std::map<std::string, std::string> expected = {{"1", "Realistic? / Realistic?"},
                                                       {"5", "Due 2020-01-01 / Due 2020-01-01"},
                                                       {"6", "Description on 2021-03-04 / Description on 2021-03-04"},
                                                       {"7", "Description on 2020-01-02 / Description on 2020-01-02"},
                                                       {"8", "By Ann / By Ann"}};
  EXPECT_EQ(ItemTexts(diagrams[0]), expected);
  // The box is one node: its members are not items of their own.
  EXPECT_EQ(Items(diagrams[0]).find("Shape 2 "), std::string::npos) << Items(diagrams[0]);
}

// A timeline drawn as a group: its bar's dates and its months' labels are members of their
// own, each at its place along the bar, as is a milestone's date and description under its
// small marker. Each comes in as a text area at its member's place, wide enough for its
// text on one line; the bar and the marker show none of them.
TEST(VisioImport, TimelineTextsStandAtTheirMembersPlaces) {
  const auto text = [](int id, double x, double y, double width, const std::string& words) {
    return "<Shape ID='" + std::to_string(id) + "' Type='Shape'>" + Pin(x, y, width, 0.25) + "<Text>" + words +
           "</Text></Shape>";
  };
  const std::string timeline =
      "<Shape ID='1' Type='Group' NameU='Timeline'>" + Pin(4, 6, 6, 0.5) + "<Shapes><Shape ID='2' Type='Shape'>" +
      Pin(3, 0.25, 6, 0.5) + "</Shape>" + text(3, 0, -0.2, 1, "4/7/2015") + text(4, 6, -0.2, 1, "10/6/2015") +
      text(5, 1, 0.25, 0.1, "5/1/2015") + text(6, 2, 0.25, 0.1, "6/1/2015") + "</Shapes></Shape>";
  const std::string milestone = "<Shape ID='7' Type='Group' NameU='Milestone'>" + Pin(5, 5, 0.2, 0.2) +
                                "<Shapes><Shape ID='8' Type='Shape'>" + Pin(0.1, 0.1, 0.2, 0.2) + "</Shape>" +
                                text(9, 0.1, -0.3, 0.2, "5/15/2015") +
                                text(10, 0.1, -0.6, 0.2, "Milestone Description") + "</Shapes></Shape>";
  const std::vector<std::string> diagrams = Convert(
      std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs +
      "'><Pages><Page ID='1'><PageSheet><PageProps><PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>" +
      timeline + milestone + "</Shapes></Page></Pages></VisioDocument>");
  ASSERT_EQ(diagrams.size(), 1u);
  struct Placed {
    long long centreX = 0, centreY = 0, width = 0;
  };
  std::map<std::string, Placed> areas;
  std::vector<std::string> nodeTexts;
  xmlDoc* doc = ::ParseXML(diagrams[0].c_str(), -1);
  ASSERT_TRUE(doc);
  for (xmlNode* item = xmlFirstElementChild(::GetXMLRoot(doc)); item; item = xmlNextElementSibling(item)) {
    std::string plain;
    for (xmlNode* child = xmlFirstElementChild(item); child; child = xmlNextElementSibling(child))
      for (xmlNode* part = xmlFirstElementChild(child); part; part = xmlNextElementSibling(part))
        if (::GetNodeName(part) == "PlainText") plain = ::GetNodeValue(part);
    const auto number = [&](const char* name) { return std::stoll(::GetNodeAttrib(item, name)); };
    if (::GetNodeName(item) == "TextArea")
      areas[plain] = {number("Left") + number("Width") / 2, number("Top") + number("Height") / 2, number("Width")};
    else if (!plain.empty())
      nodeTexts.push_back(plain);
  }
  ::FreeXMLDoc(doc);
  EXPECT_TRUE(nodeTexts.empty()) << nodeTexts.front();
  ASSERT_EQ(areas.size(), 6u);
  // The bar runs from 1 to 7 inches: the start date at its left end, the end date at its
  // right, the months at their ticks (on the bar), the dates below it.
  const std::pair<const char*, double> along[] = {
      {"4/7/2015", 1}, {"10/6/2015", 7}, {"5/1/2015", 2}, {"6/1/2015", 3}, {"5/15/2015", 5}};
  for (const auto& [words, inches] : along) {
    SCOPED_TRACE(words);
    ASSERT_TRUE(areas.count(words));
    EXPECT_NEAR(areas[words].centreX, inches * 1440, 10);
  }
  EXPECT_GT(areas["4/7/2015"].centreY, areas["5/1/2015"].centreY) << "a date below the bar stands below it";
  EXPECT_LT(areas["5/15/2015"].centreY, areas["Milestone Description"].centreY);
  // On one line each: as wide as its letters take, not the marker's fifth of an inch.
  for (const auto& [words, placed] : areas)
    EXPECT_GE(placed.width, static_cast<long long>(std::string(words).size()) * 80) << words;
}

// The "Type", the "Background" colour and the "Pen" colour of the item with that PageID
// ("(none)" when there is no such item, an empty colour when it has no such child).
std::string ItemLook(const std::string& diagramXml, const std::string& pageId) {
  xmlDoc* doc = ::ParseXML(diagramXml.c_str(), -1);
  std::string look = "(none)";
  for (xmlNode* item = doc ? xmlFirstElementChild(::GetXMLRoot(doc)) : nullptr; item;
       item = xmlNextElementSibling(item)) {
    if (::GetNodeAttrib(item, "PageID") != pageId || ::GetNodeName(item) != "Shape") continue;
    std::string fill, pen;
    for (xmlNode* child = xmlFirstElementChild(item); child; child = xmlNextElementSibling(child)) {
      if (::GetNodeName(child) == "Background") fill = ::GetNodeAttrib(child, "Color");
      if (::GetNodeName(child) == "Pen") pen = ::GetNodeAttrib(child, "Color");
    }
    look = ::GetNodeAttrib(item, "Type") + " fill " + fill + " pen " + pen;
    break;
  }
  ::FreeXMLDoc(doc);
  return look;
}

// A group that draws nothing itself (a timeline's bar, a milestone's marker) comes in as the
// member that draws its body: the map's shape of that member's outline, with its line and
// its fill (its own, its style's or, for a member of an instanced group, its master's). A
// member that draws nothing is not the body, however large; a group that draws its own
// outline keeps its own look.
TEST(VisioImport, AGroupThatDrawsNothingItselfLooksAsTheMemberThatDrawsItsBody) {
  const std::string diamond = Polygon({{0.1, 0}, {0.2, 0.1}, {0.1, 0.2}, {0, 0.1}});
  const auto solid = [](const char* color) {
    return std::string("<Fill><FillForegnd>") + color + "</FillForegnd><FillPattern>1</FillPattern></Fill>";
  };
  const std::string label =
      "<Shape ID='9' Type='Shape'>" + Pin(0.1, -0.3, 0.6, 0.25) + "<Text>5/15/2015</Text></Shape>";
  const std::string masters =
      "<Master ID='1' NameU='Milestone'><Shapes><Shape ID='5' Type='Group'><Shapes><Shape ID='6' Type='Shape'>" +
      diamond + solid("#0000FF") + "</Shape></Shapes></Shape></Shapes></Master>";
  const std::string styles =
      "<StyleSheet ID='3'><Fill><FillForegnd>#4F81BD</FillForegnd><FillPattern>1</FillPattern></Fill></StyleSheet>";
  struct Case {
    const char* what;
    std::string group;
    const char* look;
  };
  const Case cases[] = {
      {"a milestone: its marker's diamond, line and fill",
       "<Shape ID='1' Type='Group' NameU='Milestone'>" + Pin(5, 5, 0.2, 0.2) + "<Shapes><Shape ID='8' Type='Shape'>" +
           Pin(0.1, 0.1, 0.2, 0.2) + diamond + solid("#FF0000") +
           "<Line><LineColor>#00FF00</LineColor></Line></Shape>" + label + "</Shapes></Shape>",
       "8 fill 255 pen 65280"},
      {"a timeline: its bar's box and its style's fill, not a larger member that draws nothing",
       "<Shape ID='1' Type='Group' NameU='Timeline'>" + Pin(4, 6, 6, 0.5) + "<Shapes><Shape ID='7' Type='Shape'>" +
           Pin(3, 0.25, 7, 1) + solid("#00FF00") + "</Shape><Shape ID='8' Type='Shape' FillStyle='3'>" +
           Pin(3, 0.25, 6, 0.5) + Polygon({{0, 0}, {6, 0}, {6, 0.5}, {0, 0.5}}) + "</Shape>" + label +
           "</Shapes></Shape>",
       "1 fill 12419407 pen "},
      {"an instance of a milestone master: the outline and fill of its member's master shape",
       "<Shape ID='1' Type='Group' Master='1'>" + Pin(5, 5, 0.2, 0.2) +
           "<Shapes><Shape ID='8' Type='Shape' MasterShape='6'>" + Pin(0.1, 0.1, 0.2, 0.2) + "</Shape>" + label +
           "</Shapes></Shape>",
       "8 fill 16711680 pen "},
      {"a group that draws its own circle",
       "<Shape ID='1' Type='Group' NameU='Badge'>" + Pin(5, 5, 1, 1) + Ellipse(0, 0.5) + solid("#FF0000") +
           "<Shapes><Shape ID='8' Type='Shape'>" + Pin(0.5, 0.5, 1, 1) + diamond + solid("#0000FF") + "</Shape>" +
           label + "</Shapes></Shape>",
       "2 fill 255 pen "},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> diagrams =
        Convert(std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs + "'><Masters>" + masters +
                "</Masters><StyleSheets>" + styles +
                "</StyleSheets><Pages><Page ID='1'><PageSheet><PageProps><PageHeight>11</PageHeight></PageProps>"
                "</PageSheet><Shapes>" +
                c.group + "</Shapes></Page></Pages></VisioDocument>");
    ASSERT_EQ(diagrams.size(), 1u) << c.what;
    EXPECT_EQ(ItemLook(diagrams[0], "1"), c.look) << c.what;
  }
}

// A milestone's one text stands where the drawing places it: a date under the marker is a
// text area below the marker's node, about the marker's centre, and the node shows no text;
// a text laid over the marker, or the marker's own, stays the node's.
TEST(VisioImport, AMilestoneDateStandsBelowItsMarker) {
  const std::string diamond = Polygon({{0.2, 0}, {0.4, 0.2}, {0.2, 0.4}, {0, 0.2}});
  const auto milestone = [&](const std::string& markerText, const std::string& members) {
    return "<Shape ID='7' Type='Group' NameU='Milestone'>" + Pin(5, 5, 0.4, 0.4) +
           "<Shapes><Shape ID='8' Type='Shape'>" + Pin(0.2, 0.2, 0.4, 0.4) + diamond + markerText + "</Shape>" +
           members + "</Shapes></Shape>";
  };
  const auto label = [](double y) {
    return "<Shape ID='9' Type='Shape'>" + Pin(0.2, y, 1.2, 0.25) + "<Text>5/15/2015</Text></Shape>";
  };
  struct Case {
    const char* what;
    std::string group;
    bool apart;  // a text area of its own rather than the node's text
  } cases[] = {
      {"a date under the marker", milestone("", label(-0.3)), true},
      {"a date laid over the marker", milestone("", label(0.2)), false},
      {"the marker's own date", milestone("<Text>5/15/2015</Text>", ""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> diagrams = Convert(
        std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs +
        "'><Pages><Page ID='1'><PageSheet><PageProps><PageHeight>11</PageHeight></PageProps></PageSheet><Shapes>" +
        c.group + "</Shapes></Page></Pages></VisioDocument>");
    ASSERT_EQ(diagrams.size(), 1u);
    xmlDoc* doc = ::ParseXML(diagrams[0].c_str(), -1);
    ASSERT_TRUE(doc);
    std::map<std::string, std::array<long long, 4>> boxes;  // by element: left, top, width, height
    std::map<std::string, std::string> texts;
    for (xmlNode* item = xmlFirstElementChild(::GetXMLRoot(doc)); item; item = xmlNextElementSibling(item)) {
      const std::string element = ::GetNodeName(item);
      if (element != "Shape" && element != "TextArea") continue;
      const auto number = [&](const char* name) { return std::stoll(::GetNodeAttrib(item, name)); };
      boxes[element] = {number("Left"), number("Top"), number("Width"), number("Height")};
      for (xmlNode* child = xmlFirstElementChild(item); child; child = xmlNextElementSibling(child))
        for (xmlNode* part = xmlFirstElementChild(child); part; part = xmlNextElementSibling(part))
          if (::GetNodeName(part) == "PlainText") texts[element] = ::GetNodeValue(part);
    }
    ::FreeXMLDoc(doc);
    ASSERT_TRUE(boxes.count("Shape"));
    const auto& marker = boxes["Shape"];
    if (!c.apart) {
      EXPECT_EQ(texts["Shape"], "5/15/2015");
      EXPECT_FALSE(boxes.count("TextArea"));
      continue;
    }
    EXPECT_EQ(texts["Shape"], "") << "the marker shows no text";
    ASSERT_TRUE(boxes.count("TextArea"));
    EXPECT_EQ(texts["TextArea"], "5/15/2015");
    const auto& date = boxes["TextArea"];
    EXPECT_GE(date[1], marker[1] + marker[3]) << "below the marker";
    EXPECT_NEAR(date[0] + date[2] / 2, marker[0] + marker[2] / 2, 1) << "about the marker's centre";
  }
}

TEST(VisioImport, LanesAndPhasesOfACrossFunctionalChart) {
  const std::string holder = "<Shape ID='2' Type='Shape' NameU='Horizontal holder'>" + User("Lwidth", "1.25") +
                             User("RY", "7.5") + "<Shapes><Shape ID='20' Type='Shape' MasterShape='17'>" +
                             Pin(0, 0, 1, 0.5) +
                             "</Shape>"
                             "<Shape ID='21' Type='Shape' MasterShape='15'>" +
                             Pin(0, 0, 1, 6) + "<Fill><FillPattern>1</FillPattern></Fill></Shape></Shapes></Shape>";
  const std::string bands = "<Shape ID='3' Type='Shape' NameU='Functional band'>" + Pin(0.25, 6, 8, 1.5) +
                            User("Blength", "10") + User("Lwidth", "1.25") +
                            "<Text>Sales</Text></Shape>"
                            "<Shape ID='4' Type='Shape' NameU='Functional band'>" +
                            Pin(0.25, 7.5, 8, 1.5) + User("Lvert", "1") + "<Text>Support</Text></Shape>";
  const std::string separators = "<Shape ID='5' Type='Shape' NameU='Separator'>" + Pin(3, 4, 0, 6) + User("RX", "3") +
                                 User("Length", "6") +
                                 "</Shape>"
                                 "<Shape ID='6' Type='Shape' NameU='Separator'>" +
                                 Pin(5, 4, 0, 6) + User("RX", "5") + "</Shape>";
  const std::string process = "<Shape ID='7' Type='Shape' NameU='Process'>" + Pin(4, 4, 1, 1) + "</Shape>";
  // Every item is moved up by the holder's top (1440 twips), so that the phases' header
  // row is the map's top; the departments are their label column (1.25 inches, the band's
  // own or the holder's) and the phases their header row (the holder's 0.5 inches), as the
  // map's lanes are; the departments are ordered by their Top, and the phases follow the
  // department made last, the last phase first, each starting where the one before ended.
  EXPECT_EQ(ConvertPage(holder + bands + separators + process),
            "Department 4 1 360,0,1800,2160 0/0/0: Text Markers Nodes\n"
            "Phase 6 1 4320,0,2880,720 0/0/0: Background Shadow Markers Nodes\n"
            "Phase 5 1 1800,0,2520,720 0/0/0: Background Shadow Markers Nodes\n"
            "Department 3 1 360,2160,1800,2160 0/0/0: Text Markers Nodes\n"
            "Shape 7 1 5040,4320,1440,1440 0/0/0: CustomProps Markers Links\n");
  // Without a holder: phases start at 0 with no height, and items stay where they are.
  EXPECT_EQ(ConvertPage(separators + process),
            "Phase 5 1 0,0,4320,0 0/0/0: Markers Nodes\n"
            "Phase 6 1 4320,0,2880,0 0/0/0: Markers Nodes\n"
            "Shape 7 1 5040,5760,1440,1440 0/0/0: CustomProps Markers Links\n");
}

// The label width read on one page starts the first phase of the next page of the same
// drawing; a new conversion starts from 0 (nothing lives beyond one call).
TEST(VisioImport, LaneStateLastsOneDrawing) {
  const std::string holder = "<Shape ID='2' Type='Shape' NameU='Horizontal holder'>" + User("Lwidth", "1") + "</Shape>";
  const std::string separator =
      "<Shape ID='5' Type='Shape' NameU='Separator'>" + Pin(3, 4, 0, 6) + User("RX", "3") + "</Shape>";
  auto page = [](const char* id, const std::string& shapes) {
    return std::string("<Page ID='") + id + "'><Shapes>" + shapes + "</Shapes></Page>";
  };
  const std::vector<std::string> first = Convert(Drawing(page("1", holder) + page("2", separator)));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(Items(first[1]), "Phase 5 1 1440,0,2880,0 0/0/0: Markers Nodes\n");
  const std::vector<std::string> second = Convert(Drawing(page("2", separator)));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(Items(second[0]), "Phase 5 1 0,0,4320,0 0/0/0: Markers Nodes\n");
}

TEST(VisioImport, DepartmentsSortAsOneRunInPlace) {
  xmlDoc* doc =
      ::ParseXML("<Diagram><X/><D Top='2000'/><D Top='500'/><Y/><D Top='1000'/><D Top='500'/><Z/></Diagram>", -1);
  ASSERT_NE(doc, nullptr);
  std::vector<xmlNode*> departments;
  for (xmlNode* node = xmlFirstElementChild(::GetXMLRoot(doc)); node; node = xmlNextElementSibling(node))
    if (::GetNodeName(node) == "D") departments.push_back(node);
  xmlSetProp(departments[3], ToXmlChar("n"), ToXmlChar("second"));
  groundwork::SortDepartmentsByTop(departments);
  std::string order;
  for (xmlNode* node = xmlFirstElementChild(::GetXMLRoot(doc)); node; node = xmlNextElementSibling(node))
    order += ::GetNodeName(node) + ::GetNodeAttrib(node, "Top") + ::GetNodeAttrib(node, "n") + " ";
  EXPECT_EQ(order, "X D500 D500second D1000 D2000 Y Z ");
  groundwork::MoveItemsAfter({xmlFirstElementChild(::GetXMLRoot(doc)), xmlLastElementChild(::GetXMLRoot(doc))},
                             departments[0]);
  order.clear();
  for (xmlNode* node = xmlFirstElementChild(::GetXMLRoot(doc)); node; node = xmlNextElementSibling(node))
    order += ::GetNodeName(node) + " ";
  EXPECT_EQ(order, "D D D D Z X Y ");
  ::FreeXMLDoc(doc);
}

TEST(VisioImport, GlueSheetNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"PAR(PNT(Process.2!Connections.X1,Connections.Y1))", "Process.2"},
      {"x!Connections PAR(PNT(Sheet.4", "Sheet.4"},
      {"PAR(PNT(Sheet.9)", "Sheet.9)"},
      {"Sheet.5!Connections.X2", "Sheet.5"},
      {"_WALKGLUE(BegTrigger,EndTrigger,WalkPreference)", ""},
      {"", ""}};
  for (const auto& [formula, sheet] : cases) EXPECT_EQ(groundwork::GetGlueSheetName(formula), sheet) << formula;
}

std::string Connector(const std::string& id, double bx, double by, double ex, double ey, const std::string& route,
                      const std::string& extra = "") {
  auto cell = [](const char* name, double value, const std::string& formula) {
    return std::string("<") + name + (formula.empty() ? "" : " F='" + formula + "'") + ">" + std::to_string(value) +
           "</" + name + ">";
  };
  return "<Shape ID='" + id + "' Type='Shape' NameU='Dynamic connector." + id + "'><XForm1D>" +
         cell("BeginX", bx, "PAR(PNT(Process.1!Connections.X1))") + cell("BeginY", by, "") +
         cell("EndX", ex, "PAR(PNT(Process.2!Connections.X1))") + cell("EndY", ey, "") + "</XForm1D>" + extra +
         "<Geom><MoveTo><X>0</X><Y>0</Y></MoveTo>" + route + "</Geom></Shape>";
}

TEST(VisioImport, ConnectorsWithTheirEndsRouteAndCaption) {
  const std::string process = [] {
    std::string shapes;
    for (const char* id : {"1", "2"})
      shapes +=
          std::string("<Shape ID='") + id + "' Type='Shape' NameU='Process." + id + "'>" + Pin(1, 1, 1, 1) + "</Shape>";
    return shapes;
  }();
  // Connector 3 (straight, right to left) comes before the shapes it joins: its ends are
  // bound after the page. Connector 4 runs down and right through two bends after them,
  // with a caption; connector 5 has no geometry.
  const std::string connects =
      "<Connects><Connect FromSheet='3' FromCell='BeginX' ToSheet='1'/><Connect FromSheet='3' FromCell='EndX' "
      "ToSheet='2'/><Connect FromSheet='4' FromCell='BeginX' ToSheet='1'/><Connect FromSheet='4' FromCell='EndX' "
      "ToSheet='2'/><Connect FromSheet='5' FromCell='BeginX' ToSheet='2'/></Connects>";
  const std::string routed = Connector(
      "4", 1, 8, 3, 6,
      "<LineTo><X>0</X><Y>-1</Y></LineTo><LineTo><X>2</X><Y>-1</Y></LineTo><LineTo><X>2</X></LineTo>"
      "<LineTo><X>2</X><Y>-2</Y></LineTo>",
      "<Line><EndArrow>13</EndArrow></Line><TextXForm><TxtPinX>0.5</TxtPinX><TxtPinY>0.25</TxtPinY>"
      "<TxtWidth>1</TxtWidth><TxtHeight>0.5</TxtHeight></TextXForm><TextBlock><TextBkgnd>0</TextBkgnd></TextBlock>"
      "<Text>yes</Text>");
  const std::string drawing = std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs +
                              "'><Pages><Page ID='1'><PageSheet><PageProps><PageHeight>8.5</PageHeight></PageProps>"
                              "</PageSheet><Shapes>" +
                              Connector("3", 3, 4, 1, 4, "<LineTo><X>-2</X><Y>0</Y></LineTo>") + process + routed +
                              "<Shape ID='5' Type='Shape' NameU='Line connector'><XForm1D/></Shape>" +
                              Connector("6", 1, 8, 3, 8, "<LineTo><X>2</X><Y>0</Y></LineTo>", "<Text>no</Text>") +
                              "</Shapes>" + connects + "</Page></Pages></VisioDocument>";
  const std::vector<std::string> diagrams = Convert(drawing);
  ASSERT_EQ(diagrams.size(), 1u);
  xmlDoc* doc = ::ParseXML(diagrams[0].c_str(), -1);
  ASSERT_NE(doc, nullptr);
  auto attributes = [&](const char* xpath) {
    std::string text;
    xmlNode* node = ::DoXPath(xpath, doc);
    for (xmlAttr* attribute = node ? node->properties : nullptr; attribute; attribute = attribute->next)
      text +=
          std::string(FromXmlChar(attribute->name)) + "=" + ::GetNodeAttrib(node, FromXmlChar(attribute->name)) + " ";
    return text;
  };
  auto count = [&](const char* xpath) {
    std::vector<xmlNode*> nodes;
    ::DoXPath(xpath, doc, nodes);
    return nodes.size();
  };
  EXPECT_EQ(attributes("//Connector[@PageID='3']"),
            "ID= PageID=3 ZOrder=1 Visible=-1 Selectable=-1 Moveable=-1 SizeableX=-1 SizeableY=-1 Preview=0 "
            "LayoutHint=0 Style=Connector Tag=0 Type=0 Aspect=1 TrackVisibility=0 ");
  EXPECT_EQ(attributes("//Connector[@PageID='3']/Begin"), "X=4320 Y=6480 Site=10 Type=0 Size=2 Aspect=1 ");
  EXPECT_EQ(attributes("//Connector[@PageID='3']/End"), "X=1440 Y=6480 Site=8 Type=0 Size=2 Aspect=1 ");
  EXPECT_EQ(count("//Connector[@PageID='3']/Points/Point"), 0u);
  EXPECT_EQ(attributes("//Connector[@PageID='4']"),
            "ID= PageID=4 ZOrder=1 Visible=-1 Selectable=-1 Moveable=-1 SizeableX=-1 SizeableY=-1 Preview=0 "
            "LayoutHint=0 Style=Connector Tag=0 Type=2 Aspect=1 TrackVisibility=0 ");
  EXPECT_EQ(attributes("//Connector[@PageID='4']/Begin"), "X=1440 Y=720 Site=9 Type=0 Size=2 Aspect=0 ");
  EXPECT_EQ(attributes("//Connector[@PageID='4']/End"), "X=4320 Y=3600 Site=7 Type=2 Size=2 Aspect=0 ");
  EXPECT_EQ(attributes("//Connector[@PageID='4']/Points/Point[1]"), "X=1440 Y=2160 ");
  EXPECT_EQ(attributes("//Connector[@PageID='4']/Points/Point[2]"), "X=4320 Y=2160 ");
  EXPECT_EQ(count("//Connector[@PageID='4']/Points/Point"), 2u);
  EXPECT_EQ(attributes("//Connector[@PageID='4']/Caption"),
            "ID= PageID=0 ZOrder=9999 Visible=-1 Selectable=0 Moveable=0 SizeableX=0 SizeableY=0 Preview=0 "
            "LayoutHint=0 Style=Connector Tag=0 Type=1 Left=1440 Top=0 Width=1440 Height=720 Linkable=-1 "
            "IsExpanded=-1 ShapeAngle=0 FlipVertical=0 FlipHorizontal=0 TextPosition=0 ");
  // Its text has no background (0): the label is drawn clear, without a white box or outline.
  EXPECT_EQ(attributes("//Connector[@PageID='4']/Caption/Pen"), "Color=16777215 Style=5 Width=0 ");
  EXPECT_EQ(attributes("//Connector[@PageID='4']/Caption/Background"),
            "Color=536870911 PatternColor=16777215 PatternStyle=1 ");
  EXPECT_EQ(count("//Connector[@PageID='4']/Caption/Text"), 1u);
  EXPECT_EQ(count("//Connector[@PageID='3']/Caption/@*"), 0u);
  // Connector 6 has text but no text transform: its text is kept, in a box of its own at
  // its begin point.
  EXPECT_EQ(attributes("//Connector[@PageID='6']/Caption"),
            "ID= PageID=0 ZOrder=9999 Visible=-1 Selectable=0 Moveable=0 SizeableX=0 SizeableY=0 Preview=0 "
            "LayoutHint=0 Style=Connector Tag=0 Type=1 Left=720 Top=576 Width=1440 Height=288 Linkable=-1 "
            "IsExpanded=-1 ShapeAngle=0 FlipVertical=0 FlipHorizontal=0 TextPosition=0 ");
  EXPECT_EQ(::GetNodeValue(::DoXPath("//Connector[@PageID='6']/Caption/Text/PlainText", doc)), "no");
  EXPECT_EQ(count("//Connector[@PageID='5']"), 0u);
  // Every glued end is recorded on its shape. Connectors 3 and 4 name sheets that the
  // registry does not hold under those IDs ("Process.1" has no master, so its sheet name
  // is empty): they are bound after the page. Connector 5's end without a formula names
  // the empty sheet and is bound at once, although the connector makes no item.
  std::string links;
  for (const char* id : {"1", "2"}) {
    std::vector<xmlNode*> nodes;
    ::DoXPath((std::string("//Shape[@PageID='") + id + "']/Links/Link").c_str(), doc, nodes);
    links += std::string(id) + ":";
    for (xmlNode* link : nodes) links += " " + ::GetNodeAttrib(link, "LinkID") + "/" + ::GetNodeAttrib(link, "Type");
    links += ";";
  }
  EXPECT_EQ(links, "1: 3/1 4/1;2: 5/1 3/2 4/2;");
  ::FreeXMLDoc(doc);
}

// A label's text background decides its box: a colour is a solid box, no background (0) or a
// transparent colour is clear, with no white outline to cut what the label stands on.
TEST(VisioImport, ConnectorLabelBackgrounds) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<TextBkgnd>#FF0000</TextBkgnd>", "255 0 0 / 0"},
      {"", "16777215 0 0 / 0"},
      {"<TextBkgnd>0</TextBkgnd>", "536870911 16777215 1 / 5"},
      {"<TextBkgnd>#FFFFFF</TextBkgnd><TextBkgndTrans>1</TextBkgndTrans>", "536870911 16777215 1 / 5"},
      {"<TextBkgnd>#FFFFFF</TextBkgnd><TextBkgndTrans>0.1</TextBkgndTrans>", "16777215 0 0 / 0"},
  };
  for (const auto& [cells, expected] : cases) {
    const std::string drawing =
        std::string("<?xml version='1.0'?><VisioDocument xmlns='") + kNs +
        "'><Pages><Page ID='1'><PageSheet><PageProps><PageHeight>8.5</PageHeight></PageProps></PageSheet><Shapes>" +
        Connector("3", 1, 8, 3, 8, "<LineTo><X>2</X><Y>0</Y></LineTo>",
                  "<Line/><TextXForm><TxtWidth>1</TxtWidth><TxtHeight>0.5</TxtHeight></TextXForm><TextBlock>" + cells +
                      "</TextBlock><Text>yes</Text>") +
        "</Shapes></Page></Pages></VisioDocument>";
    const std::vector<std::string> diagrams = Convert(drawing);
    ASSERT_EQ(diagrams.size(), 1u) << cells;
    xmlDoc* doc = ::ParseXML(diagrams[0].c_str(), -1);
    ASSERT_NE(doc, nullptr);
    xmlNode* background = ::DoXPath("//Connector/Caption/Background", doc);
    xmlNode* pen = ::DoXPath("//Connector/Caption/Pen", doc);
    EXPECT_EQ(::GetNodeAttrib(background, "Color") + " " + ::GetNodeAttrib(background, "PatternColor") + " " +
                  ::GetNodeAttrib(background, "PatternStyle") + " / " + ::GetNodeAttrib(pen, "Style"),
              expected)
        << cells;
    ::FreeXMLDoc(doc);
  }
}

// What each converted page's project says: its map's name, the first shape's top and the
// "processmap" its activities name, one line per project (streamed and whole tree alike).
std::vector<std::string> PageSummaries(const std::string& drawingText) {
  std::vector<std::string> summaries;
  Convert(drawingText);  // the stream and the tree agree
  for (const std::string& project : Projects(drawingText, "visio-process-map.lvt", false)) {
    xmlDoc* doc = ::ParseXML(project.c_str(), static_cast<int>(project.size()));
    std::string summary = ::GetNodeValue(::DoXPath("//Flowchart/Document/Name", doc));
    xmlNode* data = ::DoXPath("//Flowchart/Document/Storages/Storage[Name='diagram-xml']/Data", doc);
    xmlDoc* diagram = nullptr;
    if (data) {
      const std::string text = ::GetCDataValue(data);
      diagram = ::ParseXML(text.c_str(), static_cast<int>(text.size()));
    }
    if (xmlNode* shape = diagram ? ::DoXPath("/Diagram/Shape", diagram) : nullptr)
      summary += " top " + ::GetNodeAttrib(shape, "Top") + " of " +
                 ::GetNodeValue(::DoXPath("CustomProps/CustomProp[@Name='processmap']", shape));
    ::FreeXMLDoc(diagram);
    ::FreeXMLDoc(doc);
    summaries.push_back(summary);
  }
  return summaries;
}

// A background page becomes no map; each map is named after its page (its Name, else its
// NameU, trimmed and no longer than a tool's name; the template's name when it has none);
// a page that gives no height is a new drawing's page, 11 inches high, so that its shapes
// lie on the canvas and not above it.
TEST(VisioImport, PagesBecomeMapsNamedAfterThemAndBackgroundPagesBecomeNone) {
  const auto page = [](const std::string& attributes, const std::string& sheet) {
    return "<Page " + attributes + ">" + sheet + "<Shapes><Shape ID='1' Type='Shape' NameU='Process'>" +
           Pin(2, 10, 1, 1) + "<Text>Step</Text></Shape></Shapes></Page>";
  };
  const auto height = [](const char* inches) {
    return std::string("<PageSheet><PageProps><PageHeight>") + inches + "</PageHeight></PageProps></PageSheet>";
  };
  const std::string longName(300, 'n');
  const struct Case {
    const char* what;
    std::string pages;
    std::vector<std::string> expected;
  } cases[] = {
      {"named pages and a background page",
       page("ID='0' NameU='Flow 1' Name='Flow 1' BackPage='3'", height("11")) +
           page("ID='3' NameU='Background-1' Name='Background-1' Background='1'", height("11")) +
           page("ID='4' NameU='Flow 2' Name='Ablauf 2' BackPage='3'", height("11")),
       {"Flow 1 top 720 of Flow 1", "Ablauf 2 top 720 of Ablauf 2"}},
      {"a universal name only, trimmed",
       page("ID='0' NameU='  Returns '", height("11")),
       {"Returns top 720 of Returns"}},
      {"no name",
       page("ID='0'", height("11")) + page("ID='1' Name=' '", height("11")),
       {"Process Map top 720 of Process Map", "Process Map top 720 of Process Map"}},
      {"a name longer than a tool's",
       page("ID='0' Name='" + longName + "'", height("11")),
       {std::string(256, 'n') + " top 720 of " + std::string(256, 'n')}},
      {"background written as a word",
       page("ID='0' Name='B' Background='true'", "") + page("ID='1' Name='F'", ""),
       {"F top 720 of F"}},
      {"no page sheet", page("ID='0' Name='F'", ""), {"F top 720 of F"}},
      {"no page height", page("ID='0' Name='F'", "<PageSheet><PageProps/></PageSheet>"), {"F top 720 of F"}},
      {"a height that is no length", page("ID='0' Name='F'", height("0")), {"F top 720 of F"}},
      {"a short page keeps its height", page("ID='0' Name='F'", height("10.5")), {"F top 0 of F"}},
      {"only a background page", page("ID='0' Name='B' Background='1'", height("11")), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PageSummaries(Drawing(c.pages)), c.expected) << c.what;
}

// A cross-functional chart with groups, connectors and formatting, converted and checked by
// outside tools: xmllint on the drawing and the project, python's xml.etree on the diagram.
// A page of `count` shapes and connectors in turn, each connector glued to the shape
// before it and the one after it (bound once the page's shapes are written).
std::string ShapeChain(std::size_t count) {
  std::string shapes, connects;
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string id = std::to_string(i), before = std::to_string(i - 1), after = std::to_string(i + 1);
    const double x = static_cast<double>(i % 40), y = static_cast<double>(i % 8);
    if (i % 2 == 1) {
      shapes += "<Shape ID='" + id + "' Type='Shape' NameU='Process." + id + "'>" + Pin(x, y, 0.5, 0.5) +
                "<Text>Step " + id + "</Text></Shape>";
      continue;
    }
    shapes += "<Shape ID='" + id + "' Type='Shape' NameU='Dynamic connector." + id + "'><XForm1D><BeginX F='PAR(PNT(" +
              "Process." + before + "!Connections.X1))'>" + std::to_string(x) + "</BeginX><BeginY>1</BeginY><EndX F='" +
              "PAR(PNT(Process." + after + "!Connections.X1))'>" + std::to_string(x + 1) +
              "</EndX><EndY>1</EndY></XForm1D><Geom><MoveTo><X>0</X><Y>0</Y></MoveTo><LineTo><X>1</X><Y>0</Y>"
              "</LineTo></Geom></Shape>";
    connects += "<Connect FromSheet='" + id + "' FromCell='BeginX' ToSheet='" + before + "'/><Connect FromSheet='" +
                id + "' FromCell='EndX' ToSheet='" + after + "'/>";
  }
  return Drawing("<Page ID='0'><PageSheet><PageProps><PageHeight>8.5</PageHeight></PageProps></PageSheet><Shapes>" +
                 shapes + "</Shapes><Connects>" + connects + "</Connects></Page>");
}

// A drawing at the cap converts whole, every item and every link of it (the items are
// written as text as the page goes, the links bound to them after); one shape more gives
// nothing.
TEST(VisioImport, ALinkedDrawingAtTheCapConvertsWhole) {
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
  };
  const std::vector<std::string> diagrams = Convert(ShapeChain(kMaxVisioShapes));
  ASSERT_EQ(diagrams.size(), 1u);
  EXPECT_EQ(count(diagrams[0], "<Shape "), kMaxVisioShapes / 2);
  EXPECT_EQ(count(diagrams[0], "<Connector "), kMaxVisioShapes / 2);
  EXPECT_EQ(count(diagrams[0], "<Link "), kMaxVisioShapes - 1);  // the last connector's end is glued to nothing
  EXPECT_EQ(count(diagrams[0], "<PlainText>Step "), kMaxVisioShapes / 2);
  EXPECT_EQ(RootAttrib(diagrams[0], "NextID"), std::to_string(kMaxVisioShapes));
  EXPECT_TRUE(Convert(ShapeChain(kMaxVisioShapes + 1)).empty());
}

// A page's connect records are let go once no page still to come looks them up: a later
// page of the same ID, or of one that reads as the same number, still links its
// connectors through the first one's records, and a page of another number never did.
TEST(VisioImport, PagesOfOneIdShareTheFirstPagesConnects) {
  const std::string chain = ShapeChain(6);
  const std::size_t start = chain.find("<Page "), end = chain.rfind("</Pages>");
  const std::string page = chain.substr(start, end - start);
  const auto bare = [&](const std::string& id) {
    std::string text = page.substr(0, page.find("<Connects>")) + "</Page>";
    return text.replace(text.find("ID='0'"), 6, "ID='" + id + "'");
  };
  const std::vector<std::string> diagrams = Convert(Drawing(page + bare("0") + bare("7") + bare("00")));
  ASSERT_EQ(diagrams.size(), 4u);
  const auto links = [](const std::string& diagram) {
    std::string found;
    for (std::size_t at = diagram.find("<Link "); at != std::string::npos; at = diagram.find("<Link ", at + 1))
      found += diagram.substr(at, diagram.find('>', at) - at) + ";";
    return found;
  };
  EXPECT_EQ(links(diagrams[0]),
            "<Link LinkID=\"2\" Type=\"1\"/;<Link LinkID=\"2\" Type=\"2\"/;<Link LinkID=\"4\" Type=\"1\"/;"
            "<Link LinkID=\"4\" Type=\"2\"/;<Link LinkID=\"6\" Type=\"1\"/;");
  EXPECT_EQ(links(diagrams[1]), links(diagrams[0]));
  EXPECT_EQ(links(diagrams[2]), "");
  EXPECT_EQ(links(diagrams[3]), links(diagrams[0]));
}

// The import reads its drawing compact (short texts inside their nodes): the chart, with
// its groups, lanes, phases, formats and connectors, converts to the same diagram and
// activities as from the whole tree, but for the new items' GUIDs.
TEST(VisioImport, ACompactDrawingConvertsAsTheWholeTree) {
  const std::string fixture = lvtest::DataFile("visio-chart.vdx");
  const std::string templatePath = lvtest::DataFile("visio-process-map.lvt");
  const auto convert = [&](bool compact) {
    xmlDoc* drawing = ::LoadXML(platform::FromUtf8(fixture).c_str(), nullptr, SIZE_MAX, compact);
    std::string text;
    ConvertVisioDrawing(
        drawing, [&] { return ::LoadXML(platform::FromUtf8(templatePath).c_str()); },
        [&](xmlDoc* project) {
          text += ::GetXML(project);
          ::FreeXMLDoc(project);
        });
    ::FreeXMLDoc(drawing);
    // GUIDs as the items and activities carry them, braced or bare.
    static const std::regex kGuid("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}");
    return std::regex_replace(text, kGuid, "G");
  };
  const std::string whole = convert(false);
  EXPECT_NE(whole.find("FlowActivity"), std::string::npos);
  EXPECT_EQ(convert(true), whole);
}

TEST(VisioImport, ConvertedChartPassesOutsideChecks) {
  if (!lvtest::RequireTool("xmllint") || !lvtest::RequireTool("python3")) return;
  const std::string fixture = lvtest::DataFile("visio-chart.vdx");
  ASSERT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(fixture)).status, 0);
  xmlDoc* drawing = ::LoadXML(platform::FromUtf8(fixture).c_str());
  ASSERT_NE(drawing, nullptr);
  const std::string templatePath = lvtest::DataFile("visio-process-map.lvt");
  std::vector<std::string> projects;
  ConvertVisioDrawing(
      drawing, [&] { return ::LoadXML(platform::FromUtf8(templatePath).c_str()); },
      [&](xmlDoc* project) {
        const std::string path = lvtest::FreshPath("visio-chart-" + std::to_string(projects.size()) + ".lvt");
        EXPECT_TRUE(::SaveXML(platform::FromUtf8(path).c_str(), project));
        projects.push_back(path);
        ::FreeXMLDoc(project);
      });
  ::FreeXMLDoc(drawing);
  ASSERT_EQ(projects.size(), 1u);
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(projects[0])).status, 0);
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "p = E.parse(sys.argv[1]).getroot()\n"
      "d = E.fromstring(p.find('.//Storage/Data').text.encode())\n"
      "items = list(d)\n"
      "ids = [int(i.get('PageID')) for i in items]\n"
      "links = sorted(l.get('LinkID') + '/' + l.get('Type') + '@' + i.get('PageID')\n"
      "               for i in items if i.tag == 'Shape' for l in i.findall('Links/Link'))\n"
      "print(d.tag, d.get('Version'), d.get('NextID') == str(max(ids)))\n"
      "print(' '.join(i.tag + i.get('PageID') for i in items))\n"
      "print(' '.join(links))\n"
      "print(len(p.findall('.//FlowActivity')), p.find('.//FlowActivitys').get('count'), p.find('.//AutoInc').text)\n";
  lvtest::WriteAll(lvtest::Scratch("visio-check.py"), script);
  EXPECT_EQ(lvtest::RunTool("python3 " + lvtest::ShellQuoted(lvtest::Scratch("visio-check.py")) + " " +
                            lvtest::ShellQuoted(projects[0])),
            "Diagram 2 True\n"
            "Department3 Phase5 Connector9 Shape7 Shape8 Shape11 Group10 Shape12\n"
            "9/1@7 9/2@8\n"
            "4 4 13\n");
}

}  // namespace visio_import_test

namespace visio_import_test {

using groundwork::ActivityData;

// The pieces joined.
std::string Joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

// A page's project written a piece at a time is the filled template's own dump: the
// diagram as the Data's CDATA and the activities in their collection, also where a CDATA
// end has to be split (in a piece, across pieces, several, among more "]") and where the
// template has no collection.
TEST(VisioProjectWriting, PiecesGiveTheFilledTemplatesOwnDump) {
  constexpr char kWithCollection[] =
      "<?xml version='1.0' encoding='UTF-8'?><Project><Flowchart><Document><Name>Map</Name><Storages><Storage>"
      "<Name>diagram-xml</Name><Data/></Storage></Storages></Document><AutoInc>1</AutoInc><FlowActivitys/>"
      "</Flowchart></Project>";
  constexpr char kWithout[] =
      "<Flowchart><Document><Storages><Storage><Name>diagram-xml</Name><Data/></Storage></Storages></Document>"
      "</Flowchart>";
  const std::vector<ActivityData> two = {{1, "A & <b>", "\xC3\xBC", "4"}, {3, "Shape6", "", "6"}};
  const struct {
    const char* name;
    const char* templ;
    std::vector<std::string> diagram;
    std::vector<ActivityData> activities;
  } cases[] = {
      {"diagram and activities", kWithCollection, {"<?xml?>\n<Diagram>\n", "  <Shape/>\n", "</Diagram>\n"}, two},
      {"no activities", kWithCollection, {"<Diagram/>\n"}, {}},
      {"an empty diagram", kWithCollection, {}, two},
      {"a CDATA end in a piece", kWithCollection, {"<a>]]></a>\n"}, two},
      {"a CDATA end across pieces", kWithCollection, {"<a>]", "]", "></a>\n"}, two},
      {"ends among more brackets", kWithCollection, {"]]]>]]>", "]]", "]", "]>", "]]>", ">]]"}, two},
      {"brackets without an end", kWithCollection, {"]", "]x]", "]", "", "]"}, {}},
      {"a diagram that is only an end", kWithCollection, {"]]>"}, {}},
      {"no collection", kWithout, {"<Diagram/>\n"}, two},
  };
  constexpr char kData[] = "//Storage[Name='diagram-xml']/Data";
  for (const auto& c : cases) {
    XmlDocHandle expected(::ParseXML(c.templ, -1)), written(::ParseXML(c.templ, -1));
    ASSERT_TRUE(expected && written) << c.name;
    {
      CDoXPath templ(expected.get(), nullptr);
      ::SetCDataValue(templ.DoXPath(kData), Joined(c.diagram).c_str());
      WritePageActivities(&templ, c.activities);
    }
    CDoXPath templ(written.get(), nullptr);
    std::string text;
    int diagramWrites = 0;
    WriteVisioProject(
        written.get(), &templ, templ.DoXPath(kData),
        [&](const VisioTextSink& out) {
          ++diagramWrites;
          for (const std::string& piece : c.diagram) out(piece);
        },
        c.activities, [&text](std::string_view piece) { text += piece; });
    EXPECT_EQ(diagramWrites, 1) << c.name;
    EXPECT_EQ(MaskGuids(text), MaskGuids(::GetXML(expected.get()))) << c.name;
  }
}

// Items' texts come back as they were kept, with their links between head and tail, also
// across many blocks of the deflated stream and when asked out of the order they came.
TEST(VisioItemTexts, TextsComeBackInAnyOrder) {
  VisioItemTexts texts;
  std::vector<std::pair<std::string, std::string>> kept;
  std::uint32_t seed = 7;
  for (int i = 0; i < 3000; ++i) {
    std::string head = "<Shape ID=\"" + std::to_string(i) + "\">", tail;
    for (int n = 0; n < 4; ++n) head += std::to_string(seed = seed * 1103515245u + 12345u);
    if (i % 3 != 0) tail = "</Shape>" + std::to_string(i);
    kept.emplace_back(head, tail);
    ASSERT_EQ(texts.Add(head, tail, i, /*hasLinks=*/i % 2 == 0), static_cast<std::size_t>(i + 1));
  }
  EXPECT_EQ(texts.At(3001), nullptr);
  ASSERT_NE(texts.At(3000), nullptr);
  EXPECT_EQ(texts.At(3000)->PageId, 2999);
  std::vector<std::size_t> places{1, 2, 1500, 3000, 2999, 1, 3000};
  for (std::size_t place = 3000; place > 7; place -= 7) places.push_back(place);  // backwards, over restart points
  for (const std::size_t place : places) {
    std::string text;
    const VisioTextSink out = [&text](std::string_view piece) { text += piece; };
    ASSERT_TRUE(texts.Write(place, out, [&] { text += "|"; })) << place;
    ASSERT_EQ(text, kept[place - 1].first + "|" + kept[place - 1].second) << place;
  }
  EXPECT_EQ(texts.Add("late", "", 1, false), 0u);  // nothing is kept once reading began
  EXPECT_FALSE(texts.Write(0, [](std::string_view) {}, {}));
  texts.Clear();
  EXPECT_EQ(texts.Size(), 0u);
  EXPECT_EQ(texts.Add("again", "", 1, false), 1u);
}

// A drawing that cannot be read as a stream is read whole, as a file always was: one that
// is not well-formed is recovered, and a document type that declares entities is refused.
TEST(VisioImport, DrawingsThatCannotBeStreamedAreReadWhole) {
  const std::string page = "<Page ID='1'><Shapes><Shape ID='1' Type='Shape' NameU='Process'>" + Pin(1, 1, 1, 1) +
                           "<Text>Step</Text></Shape></Shapes></Page>";
  const std::string broken = Drawing(page).substr(0, Drawing(page).size() - 9);  // the root's end cut off
  const std::vector<std::string> recovered = Convert(broken);
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_NE(recovered[0].find("<PlainText>Step</PlainText>"), std::string::npos);
  const std::string declared = "<?xml version='1.0'?><!DOCTYPE VisioDocument [<!ENTITY e 'x'>]>" +
                               Drawing(page).substr(std::string("<?xml version='1.0'?>").size());
  EXPECT_TRUE(Convert(declared).empty());
  const std::string plain = "<?xml version='1.0'?><!DOCTYPE VisioDocument>" +
                            Drawing(page).substr(std::string("<?xml version='1.0'?>").size());
  EXPECT_EQ(Convert(plain).size(), 1u);
}

// The chart, with its groups, lanes, phases, formats and connectors, read as a stream
// gives the project of the whole tree.
TEST(VisioImport, AStreamedChartGivesTheProjectOfTheWholeTree) {
  const std::string text = lvtest::ReadAll(lvtest::DataFile("visio-chart.vdx"));
  const std::vector<std::string> whole = Projects(text, "visio-process-map.lvt", true);
  const std::vector<std::string> streamed = Projects(text, "visio-process-map.lvt", false);
  ASSERT_EQ(whole.size(), 1u);
  ASSERT_EQ(streamed.size(), 1u);
  EXPECT_EQ(MaskGuids(streamed[0]), MaskGuids(whole[0]));
}

// Bytes that are not UTF-8 in a shape's text, its name or a cell, overlong forms among them:
// the streamed project is XML and the one the whole tree gives, each bad byte read as U+FFFD.
TEST(VisioImport, BytesThatAreNotUtf8ReadAsTheTreeReadsThem) {
  const auto shape = [](const std::string& name, const std::string& pin, const std::string& text) {
    return "<Page ID='1'><Shapes><Shape ID='1' Type='Shape' NameU='" + name + "'>" + pin + "<Text>" + text +
           "</Text></Shape></Shapes></Page>";
  };
  const struct Case {
    const char* what;
    std::string page;
  } cases[] = {
      {"text", shape("Process", Pin(1, 1, 1, 1), "Start\xff\xff")},
      {"text, one byte", shape("Process", Pin(1, 1, 1, 1), "St\x9c")},
      {"name", shape(std::string("Pro\xb4") + "cess", Pin(1, 1, 1, 1), "Step")},
      {"cell", shape("Process", "<XForm><PinX>1\x9c</PinX><PinY>1</PinY></XForm>", "Step")},
      // Overlong forms, which libxml2's own check lets pass.
      {"text, overlong NUL", shape("Process", Pin(1, 1, 1, 1),
                                   "St\xC0\x80"
                                   "ep")},
      {"text, overlong letter", shape("Process", Pin(1, 1, 1, 1),
                                      "St\xC1\x85"
                                      "ep")},
      {"text, overlong slash", shape("Process", Pin(1, 1, 1, 1),
                                     "St\xE0\x80\xAF"
                                     "ep")},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> diagrams = Convert(Drawing(c.page));  // compares with the tree
    ASSERT_EQ(diagrams.size(), 1u) << c.what;
    EXPECT_NE(diagrams[0], "(no data)") << c.what << ": the streamed project is not XML";
    EXPECT_EQ(diagrams[0].find_first_of("\x9c\xb4\xff\xC0\xC1\xE0"), std::string::npos) << c.what;
  }
  const std::vector<std::string> text = Convert(Drawing(cases[0].page));
  ASSERT_EQ(text.size(), 1u);
  EXPECT_NE(text[0].find("Start\xEF\xBF\xBD\xEF\xBF\xBD"), std::string::npos) << text[0];
}

}  // namespace visio_import_test
