// The diagram XML's text form: the writer's exact output, the reader's unescaping, lookups
// and typed values, its bounds and errors, and outside readers of what the writer writes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "testkit/HeapBlocks.h"
#include "testkit/TestFiles.h"

namespace {

using lvtest::HeapBlocksOf;

TEST(DiagramXml, WritesTheTextForm) {
  TDiagramElement root("Diagram");
  root.SetInt("Version", 2);
  root.SetInt("NextID", -3);
  TDiagramElement* shape = root.AddChild("Shape");
  shape->SetText("ID", u"a\"&'<>\u00e9");
  shape->AddChild("Comments")->Text = "x < y";
  shape->AddChild("Markers");
  EXPECT_EQ(WriteDiagramXml(root),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<Diagram Version=\"2\" NextID=\"-3\">\r\n"
            " <Shape ID=\"a&quot;&amp;&apos;&lt;&gt;&#xc3;&#xa9;\">\r\n"
            "  <Comments>x &lt; y</Comments>\r\n"
            "  <Markers/>\r\n"
            " </Shape>\r\n"
            "</Diagram>\r\n");
}

TEST(DiagramXml, Unescapes) {
  const struct {
    const char* raw;
    std::string bytes;
  } cases[] = {
      {"&AMP;&Lt;&gt;&QUOT;&apos;", "&<>\"'"},
      {"&#xc3;&#xA9;", "\xC3\xA9"},
      {"&#XC3;&#195;&#169;", "\xC3\xC3\xA9"},
      {"&#0;&#x0;", "&#0;&#x0;"},               // not above 0: literal
      {"a & b &#65", "a & b &#65"},             // no closing semicolon
      {"&#x41;&nbsp;&#xZZ;", "A&nbsp;&#xZZ;"},  // unknown names and bad digits stay
      {"&#x20AC;&#x110000;", "\xE2\x82\xAC&#x110000;"},
      {"&#xD800;", "&#xD800;"},
  };
  for (const auto& c : cases) EXPECT_EQ(UnescapeDiagramText(c.raw), c.bytes) << c.raw;
}

TEST(DiagramXml, ReadsHandWrittenDocuments) {
  // Names in any case, raw UTF-8, references, comments, CDATA, a doctype and unknown elements.
  const std::string text =
      "\xEF\xBB\xBF<?xml version='1.0'?>\n<!DOCTYPE d [<!ENTITY e 'x'>]>\n<!-- made by hand -->\n"
      "<diagram nextid = '7'>\n  <Unknown a='1'><deep/></Unknown>\n"
      "  <SHAPE id='caf\xC3\xA9' Title='&#195;&#169;'><comments><![CDATA[<raw>]]> &amp; more</comments></SHAPE>\n"
      "</diagram>\n";
  TDiagramElement root;
  std::string error;
  ASSERT_TRUE(ParseDiagramXml(text, root, &error)) << error;
  EXPECT_EQ(root.GetInt("NextID", 0), 7);
  ASSERT_EQ(root.Children.size(), 2u);
  const TDiagramElement* shape = root.Child("Shape");
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->GetText("ID"), u"caf\u00e9");
  EXPECT_EQ(shape->GetText("title"), u"\u00e9");
  EXPECT_EQ(shape->Child("Comments")->Text, "<raw> & more");
  EXPECT_TRUE(root.Children[0]->Text.empty());  // layout between children is no text
}

TEST(DiagramXml, RefusesMalformedDocuments) {
  const std::string deep = [] {
    std::string s;
    for (int i = 0; i <= kDiagramXmlMaxDepth; ++i) s += "<a>";
    for (int i = 0; i <= kDiagramXmlMaxDepth; ++i) s += "</a>";
    return s;
  }();
  const std::string cases[] = {
      // clang-format off
      "",          "   ",          "<a>",           "<a></b>",          "<a/><b/>",         "x<a/>",
      "<a b/>",    "<a b=c/>",     "<a b='1/>",     "<a b='<'/>",       "<a><!-- </a>",     "<a/ >",
      "<>",        "<a></a>tail",  "<a><![CDATA[x", deep,
      // clang-format on
  };
  for (const auto& text : cases) {
    TDiagramElement root("old");
    root.AddChild("kept");
    EXPECT_FALSE(ParseDiagramXml(text, root)) << text;
    EXPECT_TRUE(root.Name.empty() && root.Children.empty()) << text;
  }
  TDiagramElement root;
  EXPECT_TRUE(ParseDiagramXml(deep.substr(3, deep.size() - 7), root));  // exactly at the bound
  EXPECT_TRUE(ParseDiagramXml("<d><a/><a/></d>", root, nullptr, 3));
  std::string error;
  EXPECT_FALSE(ParseDiagramXml("<d><a/><a/><a/></d>", root, &error, 3));
  EXPECT_EQ(error, "too many elements");
}

TEST(DiagramXml, TypedValues) {
  TDiagramElement e;
  e.Attributes = {{"Int", " -12 "}, {"Bad", "12x"},   {"Huge", "2147483648"}, {"Min", "-2147483648"},
                  {"Empty", ""},    {"Word", "TRUE"}, {"No", "false"},        {"Yes", "yes"},
                  {"One", "1"},     {"Neg", "-1"},    {"Zero", "0"}};
  EXPECT_EQ(e.GetInt("int", 5), -12);
  EXPECT_EQ(e.GetInt("Bad", 5), -1);
  EXPECT_EQ(e.GetInt("Huge", 5), -1);
  EXPECT_EQ(e.GetInt("Min", 5), INT32_MIN);
  EXPECT_EQ(e.GetInt("Absent", 5), 5);
  EXPECT_EQ(e.GetInt("Empty", 5), -1);
  EXPECT_EQ(e.GetOrdinal("Int", 2, 3), 2);
  EXPECT_EQ(e.GetOrdinal("One", 2, 3), 1);
  EXPECT_EQ(e.GetOrdinal("Bad", 2, 3), 2);
  const struct {
    const char* name;
    bool fallback, expected;
  } bools[] = {{"Empty", true, true}, {"Absent", true, true}, {"Word", false, true}, {"No", true, false},
               {"Yes", true, false},  {"One", false, true},   {"Neg", false, true},  {"Zero", true, false}};
  for (const auto& b : bools) EXPECT_EQ(e.GetBool(b.name, b.fallback), b.expected) << b.name;
}

TEST(DiagramXml, PictureHexAndOldNarrowText) {
  const std::string bytes("\x00\x7F\x80\xFF\xAB", 5);
  EXPECT_EQ(BytesToHex(bytes), "007F80FFAB");
  std::string back;
  EXPECT_TRUE(HexToBytes("007f80FFaB", back));
  EXPECT_EQ(back, bytes);
  EXPECT_FALSE(HexToBytes("ABC", back));
  EXPECT_FALSE(HexToBytes("0G", back));
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(NarrowFromFile("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(NarrowFromFile("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");  // Windows-1252
}

// Random texts: markup characters, line breaks, tabs, characters beyond the BMP.
std::u16string RandomText(std::mt19937& random) {
  // clang-format off
  static const std::u16string pool[] = {u"\"", u"&", u"'", u"<", u">", u"]]>", u"\r\n", u"\t",   u"a",
                                        u"Z",  u" ", u"\u00e9", u"\u20ac", u"\u4e2d", u"\U0001F600", u"\u00ff"};
  // clang-format on
  std::u16string out;
  const int length = static_cast<int>(random() % 12);
  for (int i = 0; i < length; ++i) out += pool[random() % std::size(pool)];
  return out;
}

TEST(DiagramXml, RoundTripsRandomTextsAndOutsideReadersAgree) {
  std::mt19937 random(55);
  TDiagramElement root("Diagram");
  std::vector<std::u16string> texts;
  for (int i = 0; i < 40; ++i) {
    TDiagramElement* child = root.AddChild("Item");
    texts.push_back(RandomText(random));
    child->SetText("Value", texts.back());
    texts.push_back(RandomText(random));
    child->AddChild("Text")->Text = platform::ToUtf8(texts.back());
  }
  const std::string written = WriteDiagramXml(root);
  TDiagramElement back;
  ASSERT_TRUE(ParseDiagramXml(written, back));
  ASSERT_EQ(back.Children.size(), root.Children.size());
  for (size_t i = 0; i < back.Children.size(); ++i) {
    EXPECT_EQ(back.Children[i]->GetText("Value"), texts[2 * i]);
    EXPECT_EQ(platform::FromUtf8(back.Children[i]->Child("Text")->Text), texts[2 * i + 1]);
  }
  const std::string file = lvtest::FreshPath("diagram-random.xml");
  lvtest::WriteAll(file, written);
  if (lvtest::RequireTool("xmllint")) {
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + file).status, 0);
  }
  if (lvtest::RequireTool("python3")) {
    // Each reference stands for one byte: the texts, taken as Latin-1, are the UTF-8 bytes
    // set, printed here in hexadecimal.
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "for c in E.parse(sys.argv[1]).getroot():\n"
        "  print(c.get('Value').encode('latin-1').hex()); print((c.find('Text').text or '').encode('latin-1').hex())\n";
    const std::string out = lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + file);
    std::string expected;
    for (const auto& text : texts) expected += platform::AsciiLower(BytesToHex(platform::ToUtf8(text))) + "\n";
    EXPECT_EQ(out, expected);
  }
}

TEST(DiagramXml, TextOfNulBytesOnlyWritesAsAnEmptyElement) {
  TDiagramElement root("Diagram");
  root.Text = std::string(3, '\0');
  const std::string written = WriteDiagramXml(root);
  EXPECT_NE(written.find("<Diagram/>"), std::string::npos);
  TDiagramElement again;
  ASSERT_TRUE(ParseDiagramXml(written, again));
  EXPECT_EQ(WriteDiagramXml(again), written);
}

// A parsed diagram is read into a few blocks and freed as them: a map of thousands of shapes
// no longer leaves tens of thousands of small frees for the heap to merge on the next
// large allocation (a third of a large map's open was that).
TEST(DiagramXml, ParsedTreeTakesAndFreesFewHeapBlocks) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's own operators serve every block";
#endif
  constexpr int kItems = 2000, kElementsPerItem = 6;
  std::string text = "<Diagram Version=\"2\" NextID=\"9\">";
  for (int i = 0; i < kItems; ++i)
    text += "<Item Type=\"Shape\" PageID=\"" + std::to_string(i) +
            "\"><Shape Left=\"1\" Top=\"2\"/><TextArea A=\"1\"><Font Name=\"Arial\"/></TextArea>"
            "<Points><Point X=\"1\" Y=\"2\"/></Points></Item>";
  text += "</Diagram>";
  constexpr long kElements = kItems * kElementsPerItem;
  auto root = std::make_unique<TDiagramElement>();
  const long parseNews = HeapBlocksOf([&] { ASSERT_TRUE(ParseDiagramXml(text, *root)); }).first;
  ASSERT_EQ(root->Children.size(), static_cast<size_t>(kItems));
  EXPECT_EQ(root->Children[7]->GetInt("PageID", 0), 7);
  EXPECT_EQ(root->Children[7]->Child("TextArea")->Child("Font")->GetText("Name"), u"Arial");
  EXPECT_LT(parseNews, kElements / 50);
  const auto [freeNews, freeDeletes] = HeapBlocksOf([&] { root.reset(); });
  EXPECT_EQ(freeNews, 0);
  EXPECT_LT(freeDeletes, kElements / 50);
}

// Clearing a root gives its arena back and leaves it ready for another document.
TEST(DiagramXml, ClearedRootReadsAgain) {
  TDiagramElement root;
  ASSERT_TRUE(ParseDiagramXml("<A x='1'><B/><C>t</C></A>", root));
  ASSERT_TRUE(ParseDiagramXml("<D y='2'><E/></D>", root));
  EXPECT_EQ(WriteDiagramXml(root), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<D y=\"2\">\r\n <E/>\r\n</D>\r\n");
  EXPECT_FALSE(ParseDiagramXml("<F><G></F>", root));
  EXPECT_TRUE(root.Name.empty());
  EXPECT_TRUE(root.Children.empty());
  EXPECT_TRUE(root.Attributes.empty());
}

}  // namespace
