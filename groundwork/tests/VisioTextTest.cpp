#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

#include "groundwork/EncodingUtil.h"
#include "groundwork/VisioImportInternal.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace {

using namespace groundwork;

const std::string kPlain =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil Tahoma;}}"
    "{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard\\sl240\\slmult1\\qc\\cf1\\f0\\fs16 ";
const std::string kBullet =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil Tahoma;}"
    "{\\f2\\fnil\\fcharset2 Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;}\\viewkind4\\uc1\\pard{\\pntext\\f2\\'B7\\tab}"
    "{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-360\\li360\\sl240\\slmult1\\cf1\\f0\\fs16 ";
const std::string kClosing = "\\f1\\par}";

// Shapes of one page in a drawing, and a diagram item to write into.
class Page {
 public:
  explicit Page(const std::string& shapes, const std::string& styles = "")
      : m_doc(ParseXML(("<VisioDocument xmlns='http://schemas.microsoft.com/visio/2003/core'><StyleSheets>" + styles +
                        "</StyleSheets><Pages><Page "
                        "ID='1'><PageSheet><PageProps><PageHeight>11</PageHeight></PageProps></PageSheet>"
                        "<Shapes>" +
                        shapes + "</Shapes></Page></Pages></VisioDocument>")
                           .c_str(),
                       -1)),
        m_index(m_doc.get()),
        m_items(NewXML("Diagram")) {
    EXPECT_TRUE(m_doc);
  }
  xmlNode* Shape(int n) const {
    xmlNode* page = m_index.Child(m_index.Child(xmlDocGetRootElement(m_doc.get()), "Pages"), "Page");
    xmlNode* shape = m_index.Child(m_index.Child(page, "Shapes"), "Shape");
    for (int i = 0; i < n && shape; ++i) shape = xmlNextElementSibling(shape);
    return shape;
  }
  const VisioIndex& Index() const { return m_index; }
  xmlNode* NewItem() const { return CreateNode(Diagram(), "Shape", nullptr); }
  xmlNode* Diagram() const { return xmlDocGetRootElement(m_items.get()); }

 private:
  XmlDocHandle m_doc;
  VisioIndex m_index;
  XmlDocHandle m_items;
};

std::string Child(xmlNode* node, const char* name) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
    if (GetNodeName(child) == name) return GetNodeValue(child);
  return "(missing)";
}

TEST(VisioText, EscapeKeepsOnlyBlanks) {
  EXPECT_EQ(EscapeRtfUnicode(u"A B\tC\r\n"), u"\\u65? \\u66?\t\\u67?\\u13?\n");
  EXPECT_EQ(EscapeRtfUnicode(u"\uFEFF{\\}"), u"\\u65279?\\u123?\\u92?\\u125?");
  EXPECT_EQ(EscapeRtfUnicode(u""), u"");
  EXPECT_EQ(StrToRTF(u" "), u"\\u32?");
}

TEST(VisioText, RichTextFramesAndParagraphs) {
  struct Case {
    std::string shape;
    std::string rich;
    std::string plain;
  };
  const std::vector<Case> cases = {
      {"<Shape ID='1'><Text>Hi</Text></Shape>", kPlain + "\\u72?\\u105?" + kClosing, "Hi"},
      {"<Shape ID='1'><Para><Bullet>1</Bullet></Para><Text>A\nB</Text></Shape>",
       kBullet + "\\u65?\\f1\\par\n\\f0{\\pntext\\f2\\'B7\\tab}\\u66?" + kClosing, "A\nB"},
      {"<Shape ID='1'><Para><Bullet>2</Bullet></Para><Text>A\n\n</Text></Shape>", kPlain + "\\u65?\\par\n" + kClosing,
       "A\n\n"},
      {"<Shape ID='1'><Text>A <cp IX='0'/>B\t}</Text></Shape>", kPlain + "\\u65? \\u66?\t\\u125?" + kClosing, "A B\t}"},
      {"<Shape ID='1'><Text/></Shape>", kPlain + kClosing, ""},
      {"<Shape ID='1' TextStyle='3'><Text>x</Text></Shape>", kBullet + "\\u120?" + kClosing, "x"},
  };
  for (const Case& c : cases) {
    const Page page(c.shape, "<StyleSheet ID='3'><Para><Bullet>1</Bullet></Para></StyleSheet>");
    xmlNode* text = AddVisioShapeText(page.NewItem(), page.Shape(0), page.Index(), false, "0");
    ASSERT_NE(text, nullptr) << c.shape;
    EXPECT_EQ(Child(text, "RichText"), c.rich) << c.shape;
    EXPECT_EQ(Child(text, "PlainText"), c.plain) << c.shape;
    EXPECT_EQ(GetNodeAttrib(text, "TextPaddingX"), "72");
    EXPECT_EQ(GetNodeAttrib(text, "TextAngle"), "0");
  }
  const Page none(
      "<Shape ID='1'/><Shape ID='2'><Shapes><Shape ID='3'><Text/></Shape><Shape ID='4'><Text>Title</Text>"
      "</Shape></Shapes><Text>own</Text></Shape>");
  xmlNode* item = none.NewItem();
  EXPECT_EQ(AddVisioShapeText(item, none.Shape(0), none.Index(), false, "0"), nullptr);
  EXPECT_EQ(item->children, nullptr);
  EXPECT_EQ(AddVisioShapeText(item, none.Shape(0), none.Index(), true, "0"), nullptr);
  // A title block's own text (a group's title) comes first, then its sub-shapes' texts.
  xmlNode* title = AddVisioShapeText(none.NewItem(), none.Shape(1), none.Index(), true, "90");
  EXPECT_EQ(Child(title, "PlainText"), "own\nTitle");
  EXPECT_EQ(GetNodeAttrib(title, "TextAngle"), "90");
}

// The "CustomProp" texts by name, in order.
std::string Props(xmlNode* props) {
  std::string text;
  for (xmlNode* prop = props ? props->children : nullptr; prop; prop = prop->next)
    text += GetNodeAttrib(prop, "Name") + "=" + GetNodeValue(prop) + ";";
  return text;
}

TEST(VisioText, ActivitiesAreNamedUniquelyOnThePage) {
  const Page page(
      "<Shape ID='4'><Text>Review</Text></Shape><Shape ID='9'><Text>Review</Text></Shape>"
      "<Shape ID='3'><Text>Shape12</Text></Shape><Shape ID='12'/><Shape ID='5'><Text>a\nb</Text></Shape>");
  XmlDocHandle templ(ParseXML("<Project><Flowchart><Document><Name>Map</Name></Document></Flowchart></Project>", -1));
  CDoXPath context(templ.get(), nullptr);
  VisioConverterState state;
  std::vector<ActivityData> activities;
  std::vector<std::string> props;
  for (const auto& [n, id] :
       std::vector<std::pair<int, std::string>>{{0, "4"}, {1, "9"}, {2, "3"}, {3, "12"}, {4, "5"}})
    props.push_back(
        Props(AddVisioActivityProps(page.NewItem(), page.Shape(n), page.Index(), &context, id, 8, state, activities)));
  EXPECT_EQ(props[0], "sequenceid=4;path=Map - Review;name=Review;units=0;processmap=Map;caption=Review;");
  EXPECT_EQ(props[1], "sequenceid=9;path=Map - Shape9;name=Shape9;units=0;processmap=Map;caption=Review;");
  EXPECT_EQ(props[3], "sequenceid=12;path=Map - Shape12;name=Shape12;units=0;processmap=Map;caption=;");
  EXPECT_EQ(props[4], "sequenceid=5;path=Map - a\nb;name=a\nb;units=0;processmap=Map;caption=a\nb;");
  ASSERT_EQ(activities.size(), 5u);
  EXPECT_EQ(state.UsedActivityNames, (std::vector<std::string>{"Review", "Shape9", "Shape12", "Shape12", "a\nb"}));
  EXPECT_EQ(activities[1].Name, "Shape9");
  EXPECT_EQ(activities[1].Caption, "Review");
  EXPECT_EQ(activities[1].ShapeId, "9");
  EXPECT_EQ(activities[1].NodeType, 8);

  // The next page starts afresh; a template without a map name gives an empty one.
  state.StartPage();
  XmlDocHandle bare(ParseXML("<Project/>", -1));
  CDoXPath bareContext(bare.get(), nullptr);
  EXPECT_EQ(Props(AddVisioActivityProps(page.NewItem(), page.Shape(0), page.Index(), &bareContext, "4", 1, state,
                                        activities)),
            "sequenceid=4;path= - Review;name=Review;units=0;processmap=;caption=Review;");
  xmlNode* markers = AddDefaultMarkers(page.NewItem());
  EXPECT_EQ(GetNodeAttrib(markers, "Marker5"), "-1");
  EXPECT_EQ(AddDefaultMarkers(nullptr), nullptr);
}

// A text of many fields looks each up among the shape's rows walked once: the rows read
// grow with the rows, not with the fields times the rows. Each field shows its own row's
// value, the shape's own before its master's.
TEST(VisioText, ManyFieldsReadTheirRowsOnce) {
  for (const int fields : {500, 2000}) {
    SCOPED_TRACE(fields);
    std::string rows, text;
    for (int i = 0; i < fields; ++i) {
      rows += "<Field IX='" + std::to_string(i) + "'><Value Unit='STR'>v" + std::to_string(i) + "</Value></Field>";
      text += "<fld IX='" + std::to_string(fields - 1 - i) + "'/>";
    }
    const Page page("<Shape ID='1'>" + rows + "<Field IX='0'><Value Unit='STR'>later</Value></Field><Text>" + text +
                    "<fld IX='none'/></Text></Shape>");
    const uint64_t before = VisioFieldRowsRead();
    std::string shown;
    ASSERT_TRUE(VisioShownText(page.Shape(0), page.Index(), shown));
    EXPECT_LE(VisioFieldRowsRead() - before, static_cast<uint64_t>(2 * fields + 4));
    EXPECT_EQ(shown.substr(0, 2 * std::to_string(fields - 1).size() + 2),
              "v" + std::to_string(fields - 1) + "v" + std::to_string(fields - 2));
    EXPECT_TRUE(shown.ends_with("v1v0")) << "the first row of an IX is the field's";
  }
}

struct Written {
  std::string autoInc, count;
  std::vector<xmlNode*> activities;
};

class Template {
 public:
  explicit Template(const std::string& body = "<AutoInc>1</AutoInc><FlowActivitys/>")
      : m_doc(ParseXML(("<Flowchart><Document><Name>M</Name></Document>" + body + "</Flowchart>").c_str(), -1)),
        m_context(m_doc.get(), nullptr) {}
  Written Write(std::vector<ActivityData> activities) {
    WritePageActivities(&m_context, std::move(activities));
    Written written;
    written.autoInc = GetNodeValue(m_context.DoXPath("//Flowchart/AutoInc"));
    written.count = GetNodeAttrib(m_context.DoXPath("//Flowchart/FlowActivitys"), "count");
    m_context.DoXPath("//FlowActivity", written.activities);
    return written;
  }

 private:
  XmlDocHandle m_doc;
  CDoXPath m_context;
};

TEST(VisioActivities, WrittenAsFlowActivitiesWithTheCounterPastTheirIds) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> counters = {
      {{"5", "12", "7"}, "13"},        {{"1", "2"}, "3"}, {{"0", "0"}, "2"}, {{" +9x", "-4"}, "10"},
      {{"99999999999"}, "2147483647"}, {{"abc"}, "1"}};
  for (const auto& [ids, expected] : counters) {
    std::vector<ActivityData> activities;
    for (const std::string& id : ids) activities.emplace_back(1, "n", "c", id);
    Template templ;
    const Written written = templ.Write(activities);
    EXPECT_EQ(written.autoInc, expected) << ids.front();
    EXPECT_EQ(written.count, std::to_string(ids.size()));
  }

  Template templ;
  const Written written = templ.Write({ActivityData(8, "a & <b>", "cap", "x7"), ActivityData(18, "n", "", "3")});
  ASSERT_EQ(written.activities.size(), 2u);
  xmlNode* first = written.activities[0];
  EXPECT_EQ(GetNodeAttrib(first, "classtype"), "BDAAE724-D16C-4e4c-A723-E1F1ECCDFF87");
  EXPECT_EQ(GetNodeAttrib(first, "oid").size(), 38u);
  std::string children;
  for (xmlNode* child = xmlFirstElementChild(first); child; child = xmlNextElementSibling(child))
    children += GetNodeName(child) + "=" + GetNodeValue(child) + ";";
  EXPECT_EQ(children,
            "Tag=x7;Name=a & <b>;Caption=cap;Units=0;Comments=;Hyperlink=0{00000000-0000-0000-0000-000000000000};"
            "CycleTime=;StandardDeviation=;VAPercent=;BVAPercent=;NVAPercent=;VACT=;BVACT=;NVACT=;Cost=;FTE=;"
            "MaxQueue=;AvgQueue=;InventoryTurns=;DPMO=;Scrap=;TraditionalYield=;Rework=;Defect=;RightYield=;"
            "Shape=4;SequenceID=x7;AutoName=true;AttachedDataItem=;");
  EXPECT_EQ(GetNodeValue(xmlLastElementChild(written.activities[1])->prev->prev->prev), "0");  // Shape of type 18
  EXPECT_EQ(written.autoInc, "4");

  Template empty;
  const Written none = empty.Write({});
  EXPECT_EQ(none.autoInc, "1");
  EXPECT_EQ(none.count, "");
  Template bare("");
  EXPECT_TRUE(bare.Write({ActivityData(1, "n", "c", "2")}).activities.empty());
  WritePageActivities(nullptr, {ActivityData(1, "n", "c", "2")});
}

TEST(VisioItems, OneDimensionalShapesTurnAboutTheirCentre) {
  const Page page(
      "<Shape ID='3'><XForm1D><BeginX>1</BeginX><BeginY>1</BeginY><EndX>2</EndX><EndY>2</EndY></XForm1D>"
      "</Shape><Shape ID='4'><XForm1D><BeginX>1</BeginX><EndX>2</EndX><EndY>0.5</EndY></XForm1D></Shape>");
  XmlDocHandle templ(ParseXML("<Project/>", -1));
  CDoXPath context(templ.get(), nullptr);
  VisioConverterState state;
  std::vector<ActivityData> activities;
  const VisioPageWriting writing{page.Diagram(), &page.Index(), &context, 1, &state, &activities};
  const std::vector<std::pair<VisioBox, std::string>> cases = {{{"100", "200", "1000", "300"}, "450,-150,300,1000"},
                                                               {{"0", "0", "5", "3"}, "1,-1,3,5"}};
  for (const auto& [box, expected] : cases) {
    DispatchedShape shape;
    shape.Shape = page.Shape(0);
    shape.ShapeId = "3";
    shape.Box = box;
    xmlNode* item = WriteShapeItem(writing, shape);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(GetNodeAttrib(item, "Left") + "," + GetNodeAttrib(item, "Top") + "," + GetNodeAttrib(item, "Width") +
                  "," + GetNodeAttrib(item, "Height"),
              expected);
  }
  // A missing BeginY counts 0 against the end's downward y (10.5): the shape points down.
  DispatchedShape down;
  down.Shape = page.Shape(1);
  down.Box = {"0", "0", "5", "3"};
  xmlNode* item = WriteShapeItem(writing, down);
  EXPECT_EQ(GetNodeAttrib(item, "ShapeAngle"), "90");
  EXPECT_EQ(GetNodeAttrib(item, "FlipHorizontal"), "0");
  EXPECT_EQ(GetNodeAttrib(item, "Width"), "3");
  EXPECT_EQ(WriteShapeItem(VisioPageWriting{}, down), nullptr);
}

TEST(VisioItems, GroupsNameTheirMembers) {
  const Page page("<Shape ID='30' Type='Group'/>");
  VisioConverterState state;
  std::vector<ActivityData> activities;
  const VisioPageWriting writing{page.Diagram(), &page.Index(), nullptr, 1, &state, &activities};
  DispatchedShape group;
  group.Kind = VisioShapeKind::GroupEnd;
  group.ItemId = "0A0B0C0D-0000-0000-0000-000000000001";
  group.Shape = page.Shape(0);
  group.GroupExtent = {1, 4, 2, 3};
  group.MemberIds = {"12", "13", "17"};
  xmlNode* item = PageItemWriter(writing)(group);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(GetNodeName(item), "Group");
  std::string box;
  for (const char* name : {"ID", "PageID", "Tag", "ZOrder", "Style", "Left", "Top", "Width", "Height"})
    box += GetNodeAttrib(item, name) + ";";
  EXPECT_EQ(box, "0A0B0C0D-0000-0000-0000-000000000001;30;30;9999;;1440;1440;2880;4320;");
  std::string children;
  for (xmlNode* child = xmlFirstElementChild(item); child; child = xmlNextElementSibling(child))
    children += GetNodeName(child) + " ";
  EXPECT_EQ(children, "Pen Background Shadow Text Markers Nodes ");
  std::string members;
  for (xmlNode* node = xmlFirstElementChild(xmlLastElementChild(item)); node; node = xmlNextElementSibling(node))
    members += GetNodeAttrib(node, "NodeID") + " ";
  EXPECT_EQ(members, "12 13 17 ");

  state.TopAdjust = 100;
  group.GroupExtent = {0, 0, 0, 0};
  xmlNode* empty = CreateGroupItem(writing, group);
  EXPECT_EQ(GetNodeAttrib(empty, "Width") + "," + GetNodeAttrib(empty, "Height") + "," + GetNodeAttrib(empty, "Top"),
            "1440,900,-100");
}

TEST(VisioConnectors, EndSidesFollowTheirSegments) {
  const Page page("<Shape ID='1'/>");
  struct Case {
    const char* what;
    VisioConnectorPath path;
    std::string begin, end;  // Site/Aspect
  };
  const double twip = 1.0 / 1440;
  const std::vector<Case> cases = {
      {"straight, 14 twips apart", {1, 1, 1 + 14.5 * twip, 2, {}}, "9/0", "7/0"},
      {"straight, 15 twips apart", {1, 1, 1 + 15.5 * twip, 1, {}}, "8/1", "10/1"},
      {"vertical, same height", {1, 1, 1, 1, {}}, "7/0", "9/0"},
      {"right to left", {3, 1, 1, 1, {{-2, 0}}}, "10/1", "8/1"},
      {"routed, first bend 2 twips aside", {1, 1, 2, 2, {{2.5 * twip, 1}, {1, 1}}}, "7/0", "10/1"},
      {"routed, first bend 3 twips aside", {1, 1, 2, 2, {{3.5 * twip, -1}, {3.5 * twip, -2}}}, "8/1", "7/0"},
  };
  for (const Case& c : cases) {
    xmlNode* item = page.NewItem();
    xmlNode* begin = WriteLinkBegin(item, page.Shape(0), page.Index(), c.path, 0);
    xmlNode* end = WriteLinkEnd(item, page.Shape(0), page.Index(), c.path, 0);
    EXPECT_EQ(GetNodeAttrib(begin, "Site") + "/" + GetNodeAttrib(begin, "Aspect"), c.begin) << c.what;
    EXPECT_EQ(GetNodeAttrib(end, "Site") + "/" + GetNodeAttrib(end, "Aspect"), c.end) << c.what;
  }
  // Truncation and the lane shift.
  const VisioConnectorPath path{0.99999, -0.0002, 2, 2, {{1, -1}, {2, -2}, {3, -3}}};
  xmlNode* item = page.NewItem();
  xmlNode* begin = WriteLinkBegin(item, page.Shape(0), page.Index(), path, 100);
  EXPECT_EQ(GetNodeAttrib(begin, "X") + "," + GetNodeAttrib(begin, "Y"), "1439,-100");
  xmlNode* points = WriteLinkPoints(item, path, 100);
  std::string written;
  for (xmlNode* point = xmlFirstElementChild(points); point; point = xmlNextElementSibling(point))
    written += GetNodeAttrib(point, "X") + "," + GetNodeAttrib(point, "Y") + " ";
  EXPECT_EQ(written, "2879,1340 4319,2780 ");
}

}  // namespace
