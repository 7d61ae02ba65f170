// The VML writer: exact markup of each element, the style tables and their wrapping, and
// an outside check that hostile user texts, escaped by the writer's helper, give markup
// that xmllint accepts and that an XML reader gives back as the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/charts/VMLHelper.h"
#include "testkit/TestFiles.h"

namespace {

using R = Corvanta::Rect<int>;

TEST(VMLHelper, TablesAndTheirWrapping) {
  // The first use of the writer may be a list accessor.
  const std::vector<std::string>& types = CVMLHelper::GetMarkerTypes();
  // Stops the test before types[9] could read past a shorter table.
  ASSERT_EQ(types.size(), 10u);
  EXPECT_EQ(types[9], "TriangleRight");
  EXPECT_EQ(CVMLHelper::GetMarkerColors().size(), 10u);
  EXPECT_EQ(CVMLHelper::GetBarColors().size(), 10u);
  ASSERT_EQ(CVMLHelper::GetLineStyles().size(), 11u);
  EXPECT_EQ(CVMLHelper::GetLineStyles()[10], CVMLHelper::lsLongDashDotDot);

  struct {
    int index;
    const char* markerColor;
    const char* markerType;
  } markers[] = {{0, "#0000FF", "TriangleUp"},
                 {10, "#008000", "TriangleUp"},
                 {11, "#FF0000", "TriangleDown"},
                 {19, "#0000FF", "TriangleRight"},
                 {20, "#FF0000", "TriangleUp"}};
  // The type is index % 10, and the colour moves on one extra step with every full round of types:
  // (index % 10 + index / 10) % 10. Index 11 gives type 1 with colour 2, and index 19 gives type 9
  // with colour 0.
  for (const auto& m : markers) {
    EXPECT_EQ(CVMLHelper::GetMarkerColor(m.index), m.markerColor) << m.index;
    EXPECT_EQ(CVMLHelper::GetMarkerType(m.index), m.markerType) << m.index;
  }
  EXPECT_EQ(CVMLHelper::GetBarColor(12), "#FF7F50");
  // Indexes reduce as unsigned numbers, line styles modulo 11.
  EXPECT_EQ(CVMLHelper::GetMarkerType(-1), CVMLHelper::GetMarkerType(static_cast<int>(4294967295u % 10)));
  // The negative index above becomes 4294967295 and so lands in slot 5, not in the last slot, 9.
  // Here 25 % 11 is 3, the same style as index 3.
  EXPECT_EQ(CVMLHelper::GetLineStyle(3), CVMLHelper::lsShortDashDot);
  EXPECT_EQ(CVMLHelper::GetLineStyle(11), CVMLHelper::lsSolid);
  EXPECT_EQ(CVMLHelper::GetLineStyle(25), CVMLHelper::lsShortDashDot);

  // Series 0 to 99 all differ in marker or colour.
  std::vector<std::string> looks;
  // Ten types and ten colours make 100 pairs, so this is the longest run that can be free of
  // repeats.
  for (int i = 0; i < 100; ++i) looks.push_back(CVMLHelper::GetMarkerType(i) + CVMLHelper::GetMarkerColor(i));
  // std::unique drops only neighbouring duplicates, hence the sort; an unchanged end means that
  // there were none.
  std::sort(looks.begin(), looks.end());
  EXPECT_EQ(std::unique(looks.begin(), looks.end()), looks.end());
}

TEST(VMLHelper, TextLengthensShortBaselines) {
  // R takes x1, x2, y1, y2. This baseline has no length and counts as vertical: centred text gains
  // 100 at each end, from y 150 up to -50, and the start moves one unit sideways, to 101.
  EXPECT_EQ(CVMLHelper::CreateText("Hi", 10, "Tahoma", "#000000", R(100, 100, 50, 50), CVMLHelper::taCenter, nullptr),
            "<v:line from=\"101,150\" to=\"100,-50\" filled=\"t\" fillcolor=\"black\" stroked=\"f\">"
            "<v:fill color=\"#000000\"></v:fill><v:stroke></v:stroke><v:path textpathok=\"t\"></v:path>"
            "<v:textpath style=\"font: 10pt Tahoma; v-text-align:center\" on=\"t\" string=\"Hi\"></v:textpath>"
            "</v:line>");
  // A short baseline grows by 200 on the side the text may run into: left-aligned 10..60 becomes
  // 10..260, right-aligned -190..60, centred -90..160. Those of length 300 and 250 stay as they
  // are. A horizontal line always ends one unit lower, even with the unknown alignment 7, which
  // adds no length.
  struct Case {
    R baseline;
    CVMLHelper::ETextAlign align;
    const char* fromTo;
  } cases[] = {
      {R(0, 300, 20, 20), CVMLHelper::taLeft, "from=\"0,20\" to=\"300,21\""},
      {R(10, 60, 20, 20), CVMLHelper::taLeft, "from=\"10,20\" to=\"260,21\""},
      {R(10, 60, 20, 20), CVMLHelper::taRight, "from=\"-190,20\" to=\"60,21\""},
      {R(10, 60, 20, 20), CVMLHelper::taCenter, "from=\"-90,20\" to=\"160,21\""},
      {R(40, 40, 300, 250), CVMLHelper::taLeft, "from=\"41,300\" to=\"40,50\""},  // upward text
      {R(10, 60, 20, 20), static_cast<CVMLHelper::ETextAlign>(7), "from=\"10,20\" to=\"60,21\""},
  };
  for (const Case& c : cases) {
    // The extra attributes go in verbatim at the end of the line's own start tag.
    const std::string vml = CVMLHelper::CreateText("t", 8, "Tahoma", "red", c.baseline, c.align, "clv:x=\"1\"");
    EXPECT_NE(
        vml.find(std::string("<v:line ") + c.fromTo + " filled=\"t\" fillcolor=\"black\" stroked=\"f\" clv:x=\"1\">"),
        std::string::npos)
        << vml;
  }
  // The quote directly after the colon shows that an unknown alignment is written as an empty
  // value.
  EXPECT_NE(CVMLHelper::CreateText("t", 8, "Tahoma", "red", R(), static_cast<CVMLHelper::ETextAlign>(7), nullptr)
                .find("v-text-align:\""),
            std::string::npos);
}

TEST(VMLHelper, LinesPolylinesShapesAndRects) {
  EXPECT_EQ(CVMLHelper::CreateLine(R(1, -2, 3, 4), 2, "#FF0000", CVMLHelper::lsDash, 50),
            "<v:line from=\"1,3\" to=\"-2,4\"><v:stroke weight=\"2\" color=\"#FF0000\" dashstyle=\"dash\" "
            "opacity=\"50%\"></v:stroke><v:fill on=\"false\"></v:fill></v:line>");
  // 11 is one past the last style. Here it gives an empty dashstyle, whereas GetLineStyle(11)
  // wraps round to solid.
  EXPECT_NE(CVMLHelper::CreateLine(R(), 1, "red", static_cast<CVMLHelper::ELineStyles>(11), 100).find("dashstyle=\"\""),
            std::string::npos);
  // The first 26 characters reach just past the start tag, so they show that a single point has no
  // trailing comma and that no other attribute follows.
  EXPECT_EQ(CVMLHelper::CreatePolyline({{5, 6}}, 1, "red", CVMLHelper::lsSolid, 100).substr(0, 26),
            "<v:polyline points=\"5,6\"><");
  EXPECT_NE(
      CVMLHelper::CreatePolyline({{1, 2}, {-3, 4}}, 1, "red", CVMLHelper::lsSolid, 100).find("points=\"1,2,-3,4\""),
      std::string::npos);
  EXPECT_NE(CVMLHelper::CreatePolyline({}, 1, "red", CVMLHelper::lsSolid, 100).find("points=\"\""), std::string::npos);

  // The marker is centred with integer division: size 7 moves it by 3, from 10 to 7 and from 20 to
  // 17.
  EXPECT_EQ(CVMLHelper::CreateShape(10, 20, "Circle", "#00FF00", 7, "clv:data=\"a\""),
            "<v:shape style=\"left:7; width:7; top:17; height:7\" type=\"#Circle\" fillcolor=\"#00FF00\" "
            "strokecolor=\"#00FF00\" clv:data=\"a\"></v:shape>");
  // 5 / 2 is 2, so -1 becomes -3; negative positions are not clamped.
  EXPECT_NE(CVMLHelper::CreateShape(-1, -1, "Square", "red", 5, nullptr).find("left:-3; width:5; top:-3"),
            std::string::npos);

  // Both edges belong to the rectangle, so 0..10 is 11 wide and 0..0 is 1 high. A null colour
  // turns the stroke or the fill off, and a null tip leaves out the title.
  EXPECT_EQ(CVMLHelper::CreateRect(R(0, 10, 0, 0), 1, nullptr, nullptr, nullptr),
            "<v:rect style=\"left:0; width:11; top:0; height:1\"><v:stroke on=\"false\"></v:stroke>"
            "<v:fill on=\"false\"></v:fill></v:rect>");
  EXPECT_EQ(CVMLHelper::CreateRect(R(5, 9, 2, 7), 3, "black", "#FFFFFF", "Tip"),
            "<v:rect style=\"left:5; width:5; top:2; height:6\" title=\"Tip\"><v:stroke weight=\"3\" "
            "color=\"black\"></v:stroke><v:fill color=\"#FFFFFF\"></v:fill></v:rect>");

  // CreateShape refers to these ids through type="#...", so renaming one here would leave its
  // markers without a shape. The mix of comma and blank in coordsize is part of the exact output.
  const std::string types = CVMLHelper::CreateShapeTypeList();
  EXPECT_EQ(types.rfind("<v:shapetype id=\"TriangleUp\" coordsize=\"100,100\" path=\"m 0,75 l 50,0 l 100,75 xe\">"
                        "</v:shapetype><v:shapetype id=\"TriangleDown\" coordsize=\"100 100\"",
                        0),
            0u);
  EXPECT_NE(types.find("<v:shapetype id=\"TriangleRight\" coordsize=\"100 100\" path=\"m 0,12 l 80,50 l 0,87 xe\"/>"),
            std::string::npos);
  EXPECT_NE(types.find("coordsize=\"10000 10000\" path=\"m 9000,4500 l 8847,3335"), std::string::npos);
}

TEST(VMLHelper, EscapeAttributeKeepsMarkupOut) {
  struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c'"},
      {"one\r\ntwo", "one&lt;br/&gt;two"},
      {"lone\rcr\nlf\ttab", "lone&#13;cr&#10;lf&#9;tab"},
      {"bell\x07!", "bell!"},
      {"bad\xff", "bad\xEF\xBF\xBD"},
      {"Größe", "Größe"},
  };
  // CR LF turns into an escaped "<br/>", while a lone CR, LF or tab becomes a character reference,
  // because an XML parser would turn the raw character into a blank inside an attribute. Other
  // control characters are dropped, since XML 1.0 cannot hold them, and a broken UTF-8 byte
  // becomes U+FFFD. The apostrophe may stay, as the writer quotes with double quotes.
  for (const auto& c : cases) EXPECT_EQ(CVMLHelper::EscapeAttribute(c.text), c.escaped) << c.text;
  EXPECT_EQ(CVMLHelper::EscapeAttribute(nullptr), "");
}

// Every writer output holding escaped hostile texts, in a root binding both prefixes, is
// well-formed for xmllint, and Python's reader gives every text back (CR LF as "<br/>").
TEST(VMLHelperOutside, HostileTextsGiveWellFormedMarkup) {
  if (!lvtest::RequireTool("xmllint") || !lvtest::RequireTool("python3")) return;
  const std::vector<std::string> hostile = {"a\" onload=\"x", "<script>alert(1)</script>",
                                            "line1\r\nline2", "&amp; &#65; &bogus;",
                                            "]]> <!-- -->",   "tab\there\nand\rthere",
                                            "ctl\x01\x1f",    "quote ' apostrophe",
                                            "bad utf8 \xc3(", "ünïcödé €"};
  // The same fragment is read under two pairs of namespaces, so the markup may depend only on the
  // prefixes v and clv.
  for (const char* root : {"<Graph xmlns:v=\"microsoft-vml\" xmlns:clv=\"corvanta-clv\">",
                           "<Graph xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:clv=\"urn:lumivane:clv\">"}) {
    std::string fragment;
    for (const std::string& text : hostile) {
      // The writer's functions insert texts as given, so the caller must escape, and only once: a
      // second pass would show up as "&amp;" in the text read back.
      const std::string e = CVMLHelper::EscapeAttribute(text.c_str());
      const std::string extra = "clv:data-value=\"" + e + "\"";
      // This must be the first element of the fragment, because the script learns the attribute's
      // namespace from the root's first child.
      fragment += CVMLHelper::CreateText(e.c_str(), 10, "Tahoma", "#000000", R(0, 100, 5, 5), CVMLHelper::taLeft,
                                         extra.c_str());
      fragment += CVMLHelper::CreateShape(1, 2, "Circle", "red", 4, extra.c_str());
      fragment += CVMLHelper::CreateRect(R(0, 1, 0, 1), 1, "black", "white", e.c_str());
    }
    // These pieces hold no user text and add nothing to the expected output; they are here for the
    // check by xmllint.
    fragment += CVMLHelper::CreateLine(R(0, 1, 2, 3), 1, "red", CVMLHelper::lsDot, 50);
    fragment += CVMLHelper::CreatePolyline({{0, 0}, {1, 1}}, 1, "red", CVMLHelper::lsDot, 50);
    fragment += CVMLHelper::CreateShapeTypeList();
    const std::string path = lvtest::Scratch("vml_hostile.xml");
    lvtest::WriteAll(path, std::string(root) + fragment + "</Graph>");
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + path).status, 0) << fragment;

    // The reader's texts, one per line with CR, LF and tab shown as escapes, against the
    // given texts after the line-break rule (and the dropped control characters).
    std::string want;
    for (std::string text : hostile) {
      std::string cleaned;
      for (size_t i = 0; i < text.size(); ++i) {
        // Without unsigned char, bytes of UTF-8 sequences could be negative and would be dropped
        // by the 0x20 test below.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The pair has to be tested before the lone CR, and the length check keeps a CR at the
        // very end from reading past the text.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
          cleaned += "<br/>";
          ++i;
        } else if (c == '\r') {
          cleaned += "\\r";
        } else if (c == '\n') {
          cleaned += "\\n";
        } else if (c == '\t') {
          cleaned += "\\t";
        } else if (c >= 0x20) {
          cleaned.push_back(static_cast<char>(c));
        }
      }
      // 0xC3 opens a two-byte sequence, but "(" cannot continue it. Only the bad byte is replaced,
      // and the bracket stays.
      if (cleaned == "bad utf8 \xc3(") cleaned = "bad utf8 \xEF\xBF\xBD(";
      for (int k = 0; k < 4; ++k) want += cleaned + "\n";  // string, two data-values, title
    }
    // CR, LF and tab are printed as visible escapes so that each value stays on one line. The
    // output is written as UTF-8 bytes, which keeps the console's encoding from altering it.
    const std::string script =
        "import sys,xml.etree.ElementTree as E\n"
        "r=E.parse(sys.argv[1]).getroot()\n"
        "V='{%s}'%r[0].tag[1:].split('}')[0]\n"
        "C=[k for k in r[0].attrib if k.endswith('}data-value')][0]\n"
        "o=[]\n"
        "for e in r.iter():\n"
        "  for k in (C,'string','title'):\n"
        "    if k in e.attrib: "
        "o.append(e.attrib[k].replace('\\r','\\\\r').replace('\\n','\\\\n').replace('\\t','\\\\t'))\n"
        "sys.stdout.buffer.write(('\\n'.join(o)+'\\n').encode('utf-8'))\n";
    const std::string scriptPath = lvtest::Scratch("vml_read.py");
    lvtest::WriteAll(scriptPath, script);
    const std::string read = lvtest::RunTool("python3 " + scriptPath + " " + path);
    EXPECT_EQ(read, want);
  }
}

}  // namespace
