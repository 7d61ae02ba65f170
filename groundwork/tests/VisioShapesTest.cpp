/*
 * Checks the conversion of Visio XML into map formats by building tiny drawings from strings and
 * comparing the results with written-out values. Drawing serves the tests that look shapes up by
 * ID, while OneShape also supplies an empty output node for the pen, fill and shadow writers to
 * append to. Both parse first and then build a VisioIndex over the parsed tree, so document and
 * index must live together. The transform tests pin down the inch-to-twip arithmetic, which the
 * dispatch tests then rely on for their expected positions. Those run a whole page through
 * Dispatch, which turns the callbacks into text lines, and then inspect the converter state left
 * behind.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <string>
#include <utility>
#include <vector>

#include "groundwork/VisioImportInternal.h"
#include "groundwork/XmlUtil.h"

namespace visio_shapes_test {

using namespace groundwork;

// Both fixtures declare this as the default namespace on the root, so the unprefixed elements that
// the tests splice in belong to it too.
constexpr char kNs[] = "http://schemas.microsoft.com/visio/2003/core";

// A drawing with the masters, style sheets and pages given as their inner XML.
class Drawing {
 public:
  Drawing(const std::string& masters, const std::string& styles, const std::string& pages)
      : m_doc(
            ParseXML((std::string("<VisioDocument xmlns='") + kNs + "' xmlns:o='urn:other'><Masters>" + masters +
                      "</Masters><StyleSheets>" + styles + "</StyleSheets><Pages>" + pages + "</Pages></VisioDocument>")
                         .c_str(),
                     -1)),
        m_index(m_doc.get()) {
    // A fatal ASSERT cannot be used in a constructor, so a parse failure, for example from an
    // unbalanced tag in a spliced string, is recorded here and the test runs on. The index has
    // already been built from the pointer by then.
    EXPECT_TRUE(m_doc);
  }
  const VisioIndex& Index() const { return m_index; }
  // The first element of that name with that "ID" among the pages.
  xmlNode* Element(const char* name, const std::string& id) const {
    // The search starts below Pages because masters reuse the same shape IDs. In the first test
    // Shape 1 exists in three masters as well as on the page, and the page's one is wanted.
    xmlNode* pages = m_index.Child(xmlDocGetRootElement(m_doc.get()), "Pages");
    return pages ? Find(pages->children, name, id) : nullptr;
  }

 private:
  // Walks depth first in document order, so a group's members are found before the group's later
  // siblings. Name and ID must both match, because a Page and a Shape may both have ID 1.
  static xmlNode* Find(xmlNode* node, const char* name, const std::string& id) {
    for (; node; node = node->next) {
      if (node->type == XML_ELEMENT_NODE && GetNodeName(node) == name && VisioAttribute(node, "ID") == id) return node;
      if (xmlNode* found = Find(node->children, name, id)) return found;
    }
    return nullptr;
  }
  // Members are initialised in the order of declaration, and m_index is built from m_doc.get().
  // Swapping these two would hand the index a handle that has not been constructed yet.
  XmlDocHandle m_doc;
  VisioIndex m_index;
};

// Section contents are told apart by a marker cell.
std::string Fill(const std::string& marker) { return "<Fill><FillForegnd>" + marker + "</FillForegnd></Fill>"; }

// Gives "(none)" both for a null section and for one without children, so a caller that must tell
// the two apart has to check the pointer as well.
std::string SectionMarker(xmlNode* section) {
  return section && section->children ? GetNodeValue(section->children) : "(none)";
}

// Covers the lookup order for a Fill section: the shape itself, its style sheet, that sheet's
// parent, then the same steps on the master's shape. Two sheets share ID 10 and carry different
// markers, so the result "style 10" also shows that the first one wins.
TEST(VisioSections, OwnThenStyleChainThenMaster) {
  const Drawing drawing("<Master ID='1' NameU='Process'><Shapes><Shape ID='1' FillStyle='10'>" + Fill("master own") +
                            "</Shape></Shapes></Master>"
                            "<Master ID='2' NameU='Plain'><Shapes><Shape ID='1'>" +
                            Fill("master 2 own") +
                            "</Shape></Shapes></Master>"
                            "<Master ID='3'><Shapes><Shape ID='1' FillStyle='11'/></Shapes></Master>"
                            "<Master ID='it&apos;s' NameU='Quoted'/>",
                        "<StyleSheet ID='10'>" + Fill("style 10") +
                            "</StyleSheet>"
                            "<StyleSheet ID='11' FillStyle='10'/>"
                            "<StyleSheet ID='12' FillStyle='11'/>"
                            "<StyleSheet ID='13' FillStyle='13'/>"
                            "<StyleSheet ID='10'>" +
                            Fill("second with the same ID") + "</StyleSheet>",
                        "<Page ID='1'><Shapes>"
                        "<Shape ID='1' FillStyle='10' Master='2'><Fill/></Shape>"  // own, although empty
                        "<Shape ID='2' FillStyle='11'/>"                           // the parent style's
                        "<Shape ID='3' FillStyle='12' Master='1'/>"  // grandparent only: the master's chain
                        "<Shape ID='4' FillStyle='12' Master='2'/>"  // the master shape's own section
                        "<Shape ID='5' FillStyle='13'/>"             // names itself: stops
                        "<Shape ID='6' Master='9'/>"
                        "<Shape ID='7' Master='3'/>"  // the master's style chain
                        "</Shapes></Page>");
  // Shape 3 names style 12, whose parent 11 has no Fill either. The search stops there without
  // reaching style 10 and goes on to master 1, giving "master own". Shape 7 gets to style 10
  // because its master's shape names style 11, whose direct parent is 10.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "(none)"}, {"2", "style 10"}, {"3", "master own"}, {"4", "master 2 own"},
      {"5", "(none)"}, {"6", "(none)"},   {"7", "style 10"}};
  for (const auto& [id, expected] : cases) {
    xmlNode* section = ResolveSection(drawing.Element("Shape", id), drawing.Index(), VisioSection::Fill);
    EXPECT_EQ(SectionMarker(section), expected) << "shape " << id;
    // The marker reads "(none)" for an empty section and for no section at all. This shows that
    // the empty Fill of shape 1 was really returned and hid both style 10 and master 2.
    if (id == "1") {
      EXPECT_NE(section, nullptr);
    }
  }
  EXPECT_EQ(GetMasterNameU(drawing.Index(), "1"), "Process");
  EXPECT_EQ(GetMasterNameU(drawing.Index(), "it's"), "Quoted");  // no XPath made of the ID
  // An ID that no master has gives an empty name, not an error.
  EXPECT_EQ(GetMasterNameU(drawing.Index(), "7"), "");
  EXPECT_EQ(ResolveSection(nullptr, drawing.Index(), VisioSection::Line), nullptr);
}

TEST(VisioSections, ArrowheadsOfTheResolvedLineSection) {
  // The pairs sit on the edges of the mapping: 22 gives 5 but 23 gives 0, and 45 gives 3 but 46
  // gives 0. Zero and negative numbers give 0 too.
  const std::vector<std::pair<int, int>> table = {{13, 2}, {14, 3}, {22, 5}, {23, 0}, {28, 0}, {45, 3}, {46, 0},
                                                  {1, 1},  {10, 6}, {20, 7}, {0, 0},  {-3, 0}, {39, 2}, {42, 6}};
  for (const auto& [visio, type] : table) EXPECT_EQ(ArrowTypeOf(visio), type) << visio;

  const Drawing drawing("", "<StyleSheet ID='1'><Line><EndArrow>4</EndArrow></Line></StyleSheet>",
                        "<Page ID='1'><Shapes>"
                        "<Shape ID='1' LineStyle='1'><Line><BeginArrow>13</BeginArrow></Line></Shape>"
                        "<Shape ID='2' LineStyle='1'/>"
                        "<Shape ID='3'><Line><EndArrow>x</EndArrow></Line></Shape>"
                        "</Shapes></Page>");
  // The last argument picks the end: true reads BeginArrow, here 13, which the table above maps to
  // 2, and false reads EndArrow.
  EXPECT_EQ(GetArrowType(drawing.Element("Shape", "1"), drawing.Index(), true), 2);
  EXPECT_EQ(GetArrowType(drawing.Element("Shape", "1"), drawing.Index(), false), 0);  // own section lacks it
  // Shape 2 has no Line section, so the one of style 1 is used as a whole, and its EndArrow 4
  // gives 2. Shape 1 got 0 from the same style because sections are not merged cell by cell.
  EXPECT_EQ(GetArrowType(drawing.Element("Shape", "2"), drawing.Index(), false), 2);
  // A cell that is not a number counts as no arrowhead.
  EXPECT_EQ(GetArrowType(drawing.Element("Shape", "3"), drawing.Index(), false), 0);
}

TEST(VisioFormat, Colors) {
  const Drawing drawing("<Master ID='1'/>", "", "");
  // The value holds red in the lowest byte: "#0080FF" is 0 + 128 * 256 + 255 * 65536 = 16744448.
  // Text before the "#" is skipped, and fewer than six digits give 0, so "#FFF" is not widened to
  // white.
  for (const auto& [text, value] : std::vector<std::pair<std::string, int>>{{"#FF0000", 255},
                                                                            {"#0000FF", 16711680},
                                                                            {"#808080", 8421504},
                                                                            {"#0080FF", 16744448},
                                                                            {"#FFF", 0},
                                                                            {"#", 0},
                                                                            {"", 0},
                                                                            {"x#00FF00", 65280}})
    EXPECT_EQ(VisioColorValue(text), value) << text;
  EXPECT_EQ(VisioRgbToBgr("#123456"), "#563412");
}

// Lists the attributes in the order they were added, each followed by a blank. The expected
// strings therefore fix the writing order too and need their trailing blank. A null node gives an
// empty string.
std::string Attributes(xmlNode* node) {
  std::string text;
  for (xmlAttr* attribute = node ? node->properties : nullptr; attribute; attribute = attribute->next)
    text += std::string(FromXmlChar(attribute->name)) + "=" + VisioAttribute(node, FromXmlChar(attribute->name)) + " ";
  return text;
}

// The drawing of one shape with a colour table entry IX 4 (#00FF00).
class OneShape {
 public:
  // The second entry with IX 4 shows that the first one counts, and entry 5 has a colour too short
  // to read. The Shape tag carries just its ID, so a test that needs a style reference sets that
  // attribute afterwards.
  explicit OneShape(const std::string& inner, const std::string& styles = "")
      : m_doc(ParseXML((std::string("<VisioDocument xmlns='") + kNs +
                        "'><Colors><ColorEntry IX='4' RGB='#00FF00'/><ColorEntry IX='4' RGB='#FF0000'/>"
                        "<ColorEntry IX='5' RGB='#12'/></Colors><StyleSheets>" +
                        styles + "</StyleSheets><Pages><Page ID='1'><Shapes><Shape ID='1'>" + inner +
                        "</Shape></Shapes></Page></Pages></VisioDocument>")
                           .c_str(),
                       -1)),
        m_index(m_doc.get()),
        m_item(NewXML("Shape")) {}
  xmlNode* Shape() const {
    xmlNode* pages = m_index.Child(xmlDocGetRootElement(m_doc.get()), "Pages");
    return m_index.Child(m_index.Child(m_index.Child(pages, "Page"), "Shapes"), "Shape");
  }
  xmlNode* Section(const char* name) const { return m_index.Child(Shape(), name); }
  const VisioIndex& Index() const { return m_index; }
  // Root of a separate document that receives the written nodes, so the output does not mix with
  // the drawing being read. The fixture owns it, and the nodes returned by the writers live as
  // long as the fixture.
  xmlNode* Item() const { return xmlDocGetRootElement(m_item.get()); }

 private:
  // The index is built from m_doc and must stay declared after it.
  XmlDocHandle m_doc;
  VisioIndex m_index;
  XmlDocHandle m_item;
};

TEST(VisioFormat, Pens) {
  // Weights are inches cut to whole twips: 0.01 * 1440 = 14.4 gives 14, and 0.05 gives 72. Colour
  // 4 comes from the table, while index 7, which the table lacks, and the unreadable entry 5 both
  // give 0. A pattern that is not a number is treated like pattern 0 and gives style 5, but an
  // unknown one such as 24 or -3 gives style 0.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<Line><LineColor>4</LineColor></Line>", "Color=65280 Style=0 Width=0 "},
      {"<Line><LineColor>7</LineColor><LinePattern>0</LinePattern></Line>", "Color=0 Style=5 Width=0 "},
      {"<Line><LineColor>5</LineColor><LinePattern>10</LinePattern><LineWeight>0.01</LineWeight></Line>",
       "Color=0 Style=2 Width=14 "},
      {"<Line><LineColor>#FF0000</LineColor><LinePattern>2</LinePattern><LineWeight>0.05</LineWeight></Line>",
       "Color=255 Style=1 Width=72 "},
      {"<Line><LinePattern>24</LinePattern></Line>", "Color=0 Style=0 Width=0 "},
      {"<Line><LinePattern>23</LinePattern></Line>", "Color=0 Style=2 Width=0 "},
      {"<Line><LinePattern>-3</LinePattern></Line>", "Color=0 Style=0 Width=0 "},
      {"<Line><LinePattern>x</LinePattern></Line>", "Color=0 Style=5 Width=0 "},
  };
  for (const auto& [line, expected] : cases) {
    const OneShape shape(line);
    EXPECT_EQ(Attributes(AddVisioLineFormat(shape.Item(), shape.Shape(), shape.Index(), false)), expected) << line;
  }
  // With the last argument true, the shape's red colour and one-inch weight are ignored and a
  // fixed white pen of width 0 is written.
  const OneShape caption("<Line><LineColor>#FF0000</LineColor><LineWeight>1</LineWeight></Line>");
  EXPECT_EQ(Attributes(AddVisioLineFormat(caption.Item(), caption.Shape(), caption.Index(), true)),
            "Color=16777215 Style=0 Width=0 ");
  const OneShape styled("", "<StyleSheet ID='3'><Line><LineWeight>0.05</LineWeight></Line></StyleSheet>");
  // The style sheet exists but the shape does not refer to it, so no Line section is found and no
  // node is written.
  EXPECT_EQ(AddVisioLineFormat(styled.Item(), styled.Shape(), styled.Index(), true), nullptr);
  const OneShape viaStyle("<Fill/>", "<StyleSheet ID='3'><Line><LineWeight>0.05</LineWeight></Line></StyleSheet>");
  // Set after the index was built, and still seen below: the style reference is read from the
  // shape when the section is resolved. The style's weight of 0.05 then gives the width 72.
  xmlSetProp(viaStyle.Shape(), ToXmlChar("LineStyle"), ToXmlChar("3"));
  EXPECT_EQ(Attributes(AddVisioLineFormat(viaStyle.Item(), viaStyle.Shape(), viaStyle.Index(), false)),
            "Color=0 Style=0 Width=72 ");
}

TEST(VisioFormat, BackgroundsAndShadows) {
  // Pattern 1 is solid and puts the foreground into Color. Higher patterns put the foreground into
  // PatternColor and the background into Color, as in pattern 9, where foreground 4 becomes
  // PatternColor 65280 over white. Index 9 is not in the colour table and stays 9 here, unlike a
  // pen's colour, which becomes 0. A transparency of 0.2 leaves a colour as it is, while 0.75
  // already counts as clear, and a solid fill ignores the background's transparency.
  const std::vector<std::pair<std::string, std::string>> fills = {
      {"", "Color=536870911 PatternColor=16777215 PatternStyle=1 "},
      {"<FillPattern>0</FillPattern>", "Color=536870911 PatternColor=16777215 PatternStyle=1 "},
      {"<FillPattern>1</FillPattern><FillForegnd>#FF0000</FillForegnd>",
       "Color=255 PatternColor=16777215 PatternStyle=0 "},
      {"<FillPattern>9</FillPattern><FillForegnd>4</FillForegnd>", "Color=16777215 PatternColor=65280 PatternStyle=7 "},
      {"<FillPattern>2</FillPattern><FillBkgnd>9</FillBkgnd>", "Color=9 PatternColor=0 PatternStyle=5 "},
      {"<FillPattern>6</FillPattern>", "Color=16777215 PatternColor=0 PatternStyle=2 "},
      {"<FillPattern>7</FillPattern>", "Color=16777215 PatternColor=0 PatternStyle=3 "},
      // Transparent colours: a clear solid fill, or a pattern on two clear colours, is none.
      {"<FillPattern>1</FillPattern><FillForegnd>#ffffff</FillForegnd><FillForegndTrans>1</FillForegndTrans>",
       "Color=536870911 PatternColor=16777215 PatternStyle=1 "},
      {"<FillPattern>1</FillPattern><FillForegnd>#FF0000</FillForegnd><FillForegndTrans>0.2</FillForegndTrans>",
       "Color=255 PatternColor=16777215 PatternStyle=0 "},
      {"<FillPattern>1</FillPattern><FillForegnd>#FF0000</FillForegnd><FillBkgndTrans>1</FillBkgndTrans>",
       "Color=255 PatternColor=16777215 PatternStyle=0 "},
      {"<FillPattern>2</FillPattern><FillBkgnd>9</FillBkgnd><FillBkgndTrans>1</FillBkgndTrans>",
       "Color=536870911 PatternColor=0 PatternStyle=5 "},
      {"<FillPattern>2</FillPattern><FillBkgndTrans>0.75</FillBkgndTrans><FillForegndTrans>1</FillForegndTrans>",
       "Color=536870911 PatternColor=16777215 PatternStyle=1 "},
  };
  for (const auto& [cells, expected] : fills) {
    const OneShape shape("<Fill>" + cells + "</Fill>");
    xmlNode* background = AddVisioFillFormat(shape.Item(), shape.Section("Fill"), shape.Shape(), shape.Index());
    EXPECT_EQ(Attributes(background), expected) << cells;
    // Fatal on purpose: the next check follows a pointer in the node. The comparison before it
    // copes with null because Attributes does.
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(GetNodeName(background->children), "Image");
  }
  // The signs of the offsets choose the placement: left and up is 0, right and up 1, right and
  // down 2, left and down 3. The size is in twips, so -0.1 and 0.05 give 0.1 * 1440 = 144. Without
  // offsets it is 120 at placement 2. Pattern 1 takes the shadow's foreground colour and pattern 2
  // its background, and without a pattern the shadow is written with Visible=0.
  const std::vector<std::pair<std::string, std::string>> shadows = {
      {"<ShdwPattern>1</ShdwPattern><ShapeShdwOffsetX>0.05</ShapeShdwOffsetX><ShapeShdwOffsetY>-0.05</ShapeShdwOffsetY>"
       "<ShdwForegnd>#808080</ShdwForegnd>",
       "Visible=-1 Offset=72 Placement=2 Color=8421504 Style=0 "},
      {"<ShdwPattern>1</ShdwPattern>", "Visible=-1 Offset=120 Placement=2 Color=536870911 Style=0 "},
      {"", "Visible=0 Offset=120 Placement=2 Color=536870911 Style=0 "},
      {"<ShdwPattern>2</ShdwPattern><ShapeShdwOffsetX>-0.1</ShapeShdwOffsetX><ShapeShdwOffsetY>0.05</ShapeShdwOffsetY>"
       "<ShdwForegnd>#808080</ShdwForegnd><ShdwBkgnd>#FF0000</ShdwBkgnd>",
       "Visible=-1 Offset=144 Placement=0 Color=255 Style=0 "},
      {"<ShapeShdwOffsetX>-1</ShapeShdwOffsetX><ShapeShdwOffsetY>-1</ShapeShdwOffsetY><ShdwBkgnd>8</ShdwBkgnd>",
       "Visible=0 Offset=1440 Placement=3 Color=536870911 Style=0 "},
      {"<ShapeShdwOffsetX>1</ShapeShdwOffsetX><ShapeShdwOffsetY>1</ShapeShdwOffsetY>",
       "Visible=0 Offset=1440 Placement=1 Color=536870911 Style=0 "},
  };
  for (const auto& [cells, expected] : shadows) {
    const OneShape shape("<Fill>" + cells + "</Fill>");
    EXPECT_EQ(Attributes(AddVisioShadowFormat(shape.Item(), shape.Section("Fill"), shape.Shape(), shape.Index())),
              expected)
        << cells;
  }
  const OneShape bare("");
  // The section is passed in by the caller, and null means that there is nothing to write, even
  // with a valid shape and index.
  EXPECT_EQ(AddVisioFillFormat(bare.Item(), nullptr, bare.Shape(), bare.Index()), nullptr);
  EXPECT_EQ(AddVisioShadowFormat(bare.Item(), nullptr, bare.Shape(), bare.Index()), nullptr);
}

std::string XForm(const std::string& cells) { return "<XForm>" + cells + "</XForm>"; }

// Takes inches and writes them with the six fixed decimals of std::to_string. The pin is the point
// the box is centred on, with y counted upwards from the bottom of the page or group.
std::string Cells(double pinX, double pinY, double width, double height) {
  return "<PinX>" + std::to_string(pinX) + "</PinX><PinY>" + std::to_string(pinY) + "</PinY><Width>" +
         std::to_string(width) + "</Width><Height>" + std::to_string(height) + "</Height>";
}

// The height is taken as text so that a test can also pass something that is not a length.
std::string Page(const std::string& id, const std::string& height, const std::string& shapes) {
  return "<Page ID='" + id + "'><PageSheet><PageProps><PageHeight>" + height +
         "</PageHeight></PageProps></PageSheet>"
         "<Shapes>" +
         shapes + "</Shapes></Page>";
}

// Boxes come out as twips, 1440 to the inch, with y counted downwards. The top level case has its
// left edge at 3 - 1 = 2 inches, or 2880, and its top at 11 - 4 - 1 = 6 inches, or 8640.
TEST(VisioTransform, BoxesInTwipsFromTheTopLeft) {
  struct Case {
    const char* what;
    std::string xform;
    bool inGroup;
    bool band;
    std::string name;
    int topShift;
    VisioBox expected;
  };
  // The group member adds the origin (1, 9): left 1 + 2 = 3 inches, top 9 - 4 - 1 = 4. Above the
  // page, the pin is first held at 0 and then half the height comes off, giving -1440 and not
  // -2880. The flexi-arrow keeps its pin as the left edge but is centred vertically by half of its
  // whole twips: 8640 - 901 / 2 = 8190. A height that is absent or is cut to 0 becomes 900.
  const std::vector<Case> cases = {
      {"top level", XForm(Cells(3, 4, 2, 2)), false, false, "Process", 0, {"2880", "8640", "2880", "2880"}},
      {"group member", XForm(Cells(3, 4, 2, 2)), true, false, "Process", 0, {"4320", "5760", "2880", "2880"}},
      // clang-format off
      {"band, not centred", XForm("<PinX>0.25</PinX><PinY>3.5</PinY><Width>8</Width><Height>1.5</Height>"), false,
       true, "Functional band", 0, {"360", "10800", "11520", "2160"}},
      {"cut toward zero", XForm("<PinX>1.15</PinX><PinY>10</PinY><Width>2.3</Width><Height>0.0003</Height>"), false,
       false, "", 0, {"0", "1439", "3311", "900"}},
      // clang-format on
      {"missing cells", XForm("<PinX>-0.0002</PinX>"), false, true, "", 0, {"0", "0", "1440", "900"}},
      {"above the page", XForm(Cells(1, 12, 2, 2)), false, false, "", 0, {"0", "-1440", "2880", "2880"}},
      {"flexi-arrow",
       XForm("<PinX>1</PinX><PinY>5</PinY><Width>1</Width><Height>0.6257</Height>"),
       false,
       true,
       "Flexi-arrow 1",
       0,
       {"1440", "8190", "1440", "901"}},
      {"lane shift", XForm(Cells(3, 4, 2, 2)), false, false, "", 1000, {"2880", "7640", "2880", "2880"}},
      {"huge",
       XForm("<PinX>1e300</PinX><PinY>-1e300</PinY><Width>1e300</Width>"),
       false,
       true,
       "",
       0,
       {"2147483647", "2147483647", "2147483647", "900"}},
  };
  for (const Case& c : cases) {
    const Drawing drawing("", "", Page("1", "11", "<Shape ID='1' Type='Shape'>" + c.xform + "</Shape>"));
    VisioBox box;
    // The origin 1, 9 is passed in every case, but the expected values show that it counts just
    // when inGroup is set.
    ASSERT_TRUE(GetShapeRect(drawing.Element("Shape", "1"), drawing.Index(), c.inGroup, 1, 9, 1, false, c.band, c.name,
                             c.topShift, box))
        << c.what;
    EXPECT_EQ(box.Left, c.expected.Left) << c.what;
    EXPECT_EQ(box.Top, c.expected.Top) << c.what;
    EXPECT_EQ(box.Width, c.expected.Width) << c.what;
    EXPECT_EQ(box.Height, c.expected.Height) << c.what;
  }
  const Drawing bare("", "", Page("1", "11", "<Shape ID='1' Type='Shape'/>"));
  VisioBox untouched{"a", "b", "c", "d"};
  // A shape without a transform gives false and leaves the box as the caller filled it, so the
  // result must be checked before the box is used.
  EXPECT_FALSE(GetShapeRect(bare.Element("Shape", "1"), bare.Index(), false, 0, 0, 1, false, false, "", 0, untouched));
  EXPECT_EQ(untouched.Left, "a");
}

TEST(VisioTransform, PageFlipAndGroupExtent) {
  const Drawing drawing("", "", Page("1", "11", "") + Page("2", "x", "") + "<Page ID='3'/>");
  // A page without a height that is a length, without a sheet or not in the drawing is a
  // new drawing's page, 11 inches high.
  const std::vector<std::pair<std::pair<int, double>, double>> flips = {{{1, 2.5}, 8.5}, {{1, 11}, 0}, {{1, 12}, 0},
                                                                        {{2, 1}, 10},    {{3, 1}, 10}, {{9, 1}, 10}};
  // On page 1, 2.5 becomes 11 - 2.5 = 8.5. A y above the upper edge, such as 12, is held at 0 and
  // does not turn negative.
  for (const auto& [input, expected] : flips)
    EXPECT_DOUBLE_EQ(FlipVisioPageY(drawing.Index(), input.first, input.second), expected)
        << input.first << " " << input.second;

  const Drawing groups("", "",
                       Page("1", "11",
                            "<Shape ID='1' Type='Group'>" + XForm(Cells(3, 4, 2, 1)) +
                                "</Shape>"
                                "<Shape ID='2' Type='Group'>" +
                                XForm("<PinX>1</PinX>") +
                                "</Shape>"
                                "<Shape ID='3' Type='Group'/>"));
  VisioExtent top;
  // The extent stays in inches, with Bottom measured down from the top of the page: 11 - 4 + 0.5 =
  // 7.5. The origin 5, 5 is ignored because the group is at top level.
  GetGroupExtent(groups.Element("Shape", "1"), groups.Index(), false, 5, 5, 1, top);
  EXPECT_DOUBLE_EQ(top.Left, 2);
  EXPECT_DOUBLE_EQ(top.Bottom, 7.5);
  EXPECT_DOUBLE_EQ(top.Width, 2);
  VisioExtent nested;
  // The same group inside a parent whose left is 1 and bottom is 9: left is 1 + 3 - 1 = 3, bottom
  // is 9 - 4 + 0.5 = 5.5.
  GetGroupExtent(groups.Element("Shape", "1"), groups.Index(), true, 1, 9, 1, nested);
  EXPECT_DOUBLE_EQ(nested.Left, 3);
  EXPECT_DOUBLE_EQ(nested.Bottom, 5.5);
  // The extent is also an input, since cells the group lacks keep the caller's values. With PinX 1
  // and the kept width 4, left is 1 - 2 = -1, and half of the kept height 4 gives the bottom 2.
  VisioExtent partial{0, 0, 4, 4};
  GetGroupExtent(groups.Element("Shape", "2"), groups.Index(), false, 0, 0, 1, partial);
  EXPECT_DOUBLE_EQ(partial.Left, -1);  // width kept from the caller
  EXPECT_DOUBLE_EQ(partial.Bottom, 2);
  VisioExtent none{1, 2, 3, 4};
  GetGroupExtent(groups.Element("Shape", "3"), groups.Index(), false, 0, 0, 1, none);
  EXPECT_DOUBLE_EQ(none.Left, 1);
}

// What the dispatch handed to the writer, one line per shape.
std::vector<std::string> Dispatch(const Drawing& drawing, VisioConverterState& state) {
  MasterNameTable table;
  FillMasterNameTable(table);
  std::vector<std::string> seen;
  ConvertVisioShapes(state, drawing.Index(), drawing.Element("Page", "1"), false, table, 1,
                     [&](const DispatchedShape& shape) -> xmlNode* {
                       // Must be an EXPECT: a fatal ASSERT needs a function returning void, and
                       // this lambda returns a node.
                       EXPECT_EQ(shape.ItemId.size(), 36u);
                       // Reads "kind id type left,top". Connectors and group ends have empty box
                       // strings, which leaves a lone comma.
                       std::string line = std::to_string(static_cast<int>(shape.Kind)) + " " + shape.ShapeId + " " +
                                          std::to_string(shape.NodeType) + " " + shape.Box.Left + "," + shape.Box.Top;
                       if (shape.Kind == VisioShapeKind::GroupEnd) {
                         line += " members";
                         for (const std::string& id : shape.MemberIds) line += " " + id;
                       }
                       seen.push_back(line);
                       return nullptr;
                     });
  return seen;
}

// The default transform is a 2 by 2 inch box with its pin at (2, 10). On an 11-inch page it starts
// at left 1, top 0, which prints as "1440,0". An empty inner leaves the shape without a transform.
std::string Shape(const std::string& id, const std::string& attributes,
                  const std::string& inner = XForm(Cells(2, 10, 2, 2))) {
  return "<Shape ID='" + id + "' Type='Shape' " + attributes + ">" + inner + "</Shape>";
}

TEST(VisioDispatch, ShapesAreClassifiedByTheirName) {
  // The name comes from the shape or from its master, and a trailing number is dropped:
  // "Decision.15" counts as Decision. Case matters, so "terminator" ends up as the plain type 1
  // and not as 10. Group 16 takes the name Process from its master, is written as one shape, and
  // its member 17 is not visited.
  const Drawing drawing(
      "<Master ID='1' NameU='Terminator'/><Master ID='2' NameU='Preparation'/><Master ID='3' NameU='Decision'/>"
      "<Master ID='4' NameU='Process'/><Master ID='5' NameU='Dynamic connector'/>",
      "",
      Page("1", "11",
           Shape("1", "Master='1'") + Shape("2", "Master='2'") + Shape("3", "NameU='Decision.15'") +
               Shape("4", "Master='3'") + Shape("5", "NameU='Dynamic connector.23'") + Shape("6", "NameU='Result'") +
               Shape("7", "NameU='Title block classic'") + Shape("8", "NameU='Text block 8pt'") +
               Shape("9", "NameU='Text block 10pt'") + Shape("10", "NameU='Functional band'") +
               Shape("11", "NameU='Separator'") + Shape("12", "NameU='Horizontal holder'") +
               Shape("13", "NameU='terminator'") + Shape("14", "NameU='Process'", "") +
               "<Shape ID='15' Type='Guide' NameU='Process'>" + XForm(Cells(1, 1, 1, 1)) + "</Shape>" +
               "<Shape ID='16' Type='Group' Master='4'>" + XForm(Cells(2, 10, 2, 2)) + "<Shapes>" +
               Shape("17", "NameU='Process'") + "</Shapes></Shape>"));
  VisioConverterState state;
  // Centred boxes at (1, 0) inches, the text block and the band by their corner at (2, 1).
  // A terminator comes in as the map's type 10 and a preparation as its type 12.
  // clang-format off
  const std::vector<std::string> expected = {
      "0 1 10 1440,0", "0 2 12 1440,0",   "0 3 8 1440,0", "0 4 8 1440,0",      "1 5 0 ,",
      "1 6 0 ,",       "3 7 1 1440,0",    "2 8 1 2880,1440", "0 9 1 1440,0",   "4 10 1 2880,1440",
      "5 11 1 1440,0", "0 13 1 1440,0", "0 16 1 1440,0"};
  // clang-format on
  EXPECT_EQ(Dispatch(drawing, state), expected);
  // Shape 15 (a guide) is neither visited nor registered; shape 14 has no transform.
  EXPECT_EQ(state.ShapeRegistry.count(15), 0u);
  // Registering does not depend on being written: shape 14 gives no line above and is in the
  // registry all the same.
  EXPECT_EQ(state.ShapeRegistry.count(14), 1u);
  // The name is the master's name, a dot and the shape's own ID. Shape 3 has a name but no master
  // and is registered with an empty one.
  EXPECT_EQ(state.ShapeRegistry.find(4)->second, "Decision.4");
  EXPECT_EQ(state.ShapeRegistry.find(3)->second, "");
}

// A geometry section of the rows given: "M x y" moves, "L x y" draws a line, "E" an ellipse.
std::string Geom(const std::string& rows, const std::string& cells = "") {
  std::string xml = "<Geom IX='0'>" + cells;
  int ix = 1;
  for (std::size_t at = 0; at < rows.size();) {
    // For the last row find gives npos, which min cuts to the string's length. Setting at to end +
    // 1 then ends the loop.
    const std::size_t end = std::min(rows.find(';', at), rows.size());
    const std::string row = rows.substr(at, end - at);
    at = end + 1;
    const std::string n = std::to_string(ix++);
    if (row == "E") {
      xml += "<Ellipse IX='" + n + "'><X>1</X><Y>0.5</Y><A>2</A><B>0.5</B><C>1</C><D>1</D></Ellipse>";
      continue;
    }
    const std::string tag = row[0] == 'M' ? "MoveTo" : row[0] == 'L' ? "LineTo" : "ArcTo";
    if (row.size() == 1) {  // every cell left to the master
      xml += "<" + tag + " IX='" + n + "'/>";
      continue;
    }
    // The search starts at 2, behind the letter and its blank, and so finds the blank between the
    // numbers: "L 1.6 0" gives X "1.6" and Y "0".
    const std::size_t blank = row.find(' ', 2);
    xml += "<" + tag + " IX='" + n + "'><X>" + row.substr(2, blank - 2) + "</X><Y>" + row.substr(blank + 1) + "</Y></" +
           tag + ">";
  }
  return xml + "</Geom>";
}

// A shape that the dispatch does not know by its name takes the map's shape closest to
// what its geometry draws: its own section, else its master's, the master's cells standing
// in for those the shape leaves out.
TEST(VisioDispatch, OtherShapesTakeTheClosestShapeOfTheirOutline) {
  const std::string box = XForm(Cells(2, 10, 2, 2));
  const std::string oneD = "<XForm1D><BeginX>1</BeginX><BeginY>10</BeginY><EndX>3</EndX><EndY>10</EndY></XForm1D>";
  struct Case {
    std::string attributes;
    std::string inner;
    const char* seen;  // kind, node type
  };
  // The triangles become 4 to 7 by the side their tip points to, and FlipY turns 4 into 5. With
  // rows 2 and 3 taken from master 1, "M 0 2;L;L;L 0 2" runs through (0, 2), (2, 0) and (1, 2): a
  // flat top with the tip below, so 5. Two ellipses are one only about the same centre. Six
  // corners are not enough for type 10, as the L shape gives 1, and a known name such as Process
  // beats the outline.
  const Case cases[] = {
      {"", Geom("M 0 0;L 2 0;L 2 2;L 0 2;L 0 0"), "0 1"},
      {"", Geom("E"), "0 2"},
      {"NameU='Circle'", Geom("E"), "0 2"},
      {"", Geom("M 0 0;L 2 0;L 1 2;L 0 0"), "0 4"},
      {"", Geom("M 0 2;L 2 2;L 1 0;L 0 2"), "0 5"},
      {"", Geom("M 2 0;L 2 2;L 0 1;L 2 0"), "0 6"},
      {"", Geom("M 0 0;L 0 2;L 2 1;L 0 0"), "0 7"},
      {"", XForm(Cells(2, 10, 2, 2) + "<FlipY>1</FlipY>") + Geom("M 0 0;L 2 0;L 1 2;L 0 0"), "0 5"},
      {"Master='1'", "", "0 4"},
      {"Master='1'", Geom("M 0 2;L;L;L 0 2"), "0 5"},
      {"", Geom("M 0 0;L 2 0;L 1 2;L 0 0", "<NoShow>1</NoShow>") + Geom("E"), "0 2"},
      {"", Geom("E") + Geom("E"), "0 2"},  // about one centre
      {"", Geom("E") + "<Geom IX='1'><Ellipse IX='1'><X>3</X><Y>0.5</Y><A>4</A><B>0.5</B></Ellipse></Geom>", "0 1"},
      {"",
       "<Geom IX='0'><MoveTo IX='1'><X>0</X><Y>1</Y></MoveTo><EllipticalArcTo IX='2'><X>2</X><Y>1</Y>"
       "</EllipticalArcTo><EllipticalArcTo IX='3'><X>0</X><Y>1</Y></EllipticalArcTo></Geom>",
       "0 2"},
      {"", Geom("M 1 0;L 2 1;L 1 2;L 0 1;L 1 0"), "0 8"},
      {"", Geom("M 0 1;L 1 2;L 2 1;L 1.6 0;L 0.4 0;L 0 1"), "0 9"},
      {"", Geom("M 0 1;L 0.5 2;L 1.5 2;L 2 1;L 1.5 0;L 0.5 0;L 0 1"), "0 10"},
      {"", Geom("M 0 0;L 2 0;L 2 2;L 1 2;L 1 1;L 0 1;L 0 0"), "0 1"},  // an L of six corners
      {"", Geom("M 0 0.6;L 0.6 0;L 1.4 0;L 2 0.6;L 2 1.4;L 1.4 2;L 0.6 2;L 0 1.4;L 0 0.6"), "0 11"},
      {"", Geom("E;L 1 1"), "0 1"},
      {"", Geom("M 0 0;A 2 0;L 0 0"), "0 1"},
      {"", oneD + Geom("M 0 0;L 2 0"), "1 0"},
      {"", oneD + Geom("M 0 0;L 1 0;L 1 1;L 2 1"), "1 0"},
      {"", Geom("M 0 0;L 2 0"), "0 1"},
      {"Master='2'", oneD, "0 1"},
      {"NameU='Process'", Geom("E"), "0 1"},
  };
  for (const Case& c : cases) {
    // The default box is put in front unless the case brings its own transform. The search text
    // "<XForm>" includes the closing bracket, so the one-dimensional cases with "<XForm1D>" still
    // get the box.
    const Drawing drawing(
        "<Master ID='1' NameU='Triangle'><Shapes><Shape ID='5'>" + Geom("M 0 0;L 2 0;L 1 2;L 0 0") +
            "</Shape></Shapes></Master><Master ID='2' NameU='Line'><Shapes><Shape ID='5'>" + Geom("M 0 0;L 2 0") +
            "</Shape></Shapes></Master>",
        "",
        Page("1", "11", Shape("7", c.attributes, (c.inner.find("<XForm>") == std::string::npos ? box : "") + c.inner)));
    VisioConverterState state;
    const std::vector<std::string> seen = Dispatch(drawing, state);
    // Fatal, because the lines below read seen[0].
    ASSERT_EQ(seen.size(), 1u) << c.inner;
    // "kind id type box" as kind and type.
    const std::size_t id = seen[0].find(' '), type = seen[0].find(' ', id + 1);
    // For "0 7 4 1440,0" the first part is "0" and the second is " 4" with its leading blank,
    // which together give "0 4".
    EXPECT_EQ(seen[0].substr(0, id) + seen[0].substr(type, seen[0].find(' ', type + 1) - type), c.seen)
        << c.attributes << c.inner;
  }
}

TEST(VisioDispatch, GroupsAreEnteredWithTheirOrigins) {
  // Group 1 (extent left 1, bottom 9 on an 11-inch page) holds group 2 (left 3, bottom 9)
  // and, after it, group 3, placed inside group 1 (left 2, bottom 8), not inside the
  // closed group 2.
  const std::string member = XForm(Cells(1, 1, 2, 2));
  // Shape 4 lies in group 2: left 3 + 1 - 1 = 3 inches, or 4320, and top 9 - 1 - 1 = 7 inches, or
  // 10080. Shape 5 uses the origin of group 3: left 2, top 8 - 2 = 6, so "2880,8640". Shape 12
  // follows the groups and is placed from the page again.
  const Drawing drawing(
      "", "",
      Page("1", "11",
           "<Shape ID='1' Type='Group'>" + XForm(Cells(2, 3, 2, 2)) +
               "<Shapes>"
               "<Shape ID='2' Type='Group'>" +
               XForm(Cells(3, 1, 2, 2)) + "<Shapes>" + Shape("4", "NameU='Process.3' Master='9'", member) +
               "</Shapes></Shape>"
               "<Shape ID='3' Type='Group'>" +
               XForm(Cells(2, 2, 2, 2)) + "<Shapes>" + Shape("5", "", member) +
               "</Shapes></Shape>"
               "</Shapes></Shape>" +
               Shape("12", "")));
  VisioConverterState state;
  // A group's line comes after those of its members, so inner groups close before outer ones. It
  // lists the direct members: group 1 names 2 and 3, but not 4 or 5.
  const std::vector<std::string> expected = {"0 4 1 4320,10080",  "6 2 0 , members 4",   "0 5 1 2880,8640",
                                             "6 3 0 , members 5", "6 1 0 , members 2 3", "0 12 1 1440,0"};
  EXPECT_EQ(Dispatch(drawing, state), expected);
  // Each group that was entered has to take its origin off the stack again, or later shapes would
  // be placed relative to a closed group.
  EXPECT_EQ(state.GroupDepth, 0);
  EXPECT_TRUE(state.GroupOrigins.empty());
  // A member is registered as "Sheet." + ID and by its sheet name; a top-level shape with
  // neither name nor master as "." + ID.
  const auto four = state.ShapeRegistry.equal_range(4);
  // Fatal, because both entries are read through the iterators below, and the second exists only
  // if the count is 2.
  ASSERT_EQ(std::distance(four.first, four.second), 2);
  EXPECT_EQ(four.first->second, "Sheet.4");
  EXPECT_EQ(std::next(four.first)->second, "");
  EXPECT_EQ(state.ShapeRegistry.find(12)->second, ".12");
}

}  // namespace visio_shapes_test
