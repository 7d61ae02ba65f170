// The diagram XML's text form: the writer's exact output, the reader's unescaping, lookups
// and typed values, its bounds and errors, and outside readers of what the writer writes;
// reading a document item by item, and the blocks a chart read from one keeps.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/HeapBlocks.h"
#include "testkit/TestFiles.h"

namespace {

using lvtest::HeapBlocksOf;
using lvtest::HeapBytesInUse;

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

// Read one item at a time, a document gives the items, names and start-tag integers the
// whole tree gives, and refuses what the whole parse refuses, with the same message,
// however deep in an item the fault lies.
TEST(DiagramItemReader, ReadsEachItemAsTheWholeTreeHoldsIt) {
  const std::string text =
      "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- by hand -->\n<Diagram NextID='12'>\n"
      " <Shape PageID='3' pageid='9' ID='a&amp;b'><Text><RichText>{\\rtf1 x}</RichText></Text>"
      "<Links><Link LinkID='4'/></Links></Shape>\n"
      " <Connector PAGEID = \"&#x35;\"/>\n"
      " <Note PageID='x'><![CDATA[<raw>]]> &lt;b&gt;<!-- gone --></Note>\n"
      " <Ink Other='1'>\n  <Points><Point X='1'/></Points>\n </Ink>\n"
      "</Diagram>\n";
  TDiagramElement whole;
  ASSERT_TRUE(ParseDiagramXml(text, whole));
  // The first PageID of a tag wins; a value that is no integer reads as -1; none, the default.
  const int pageIds[] = {3, 5, -1, 7};
  for (const EReadItems mode : {EReadItems::kOneByOne, EReadItems::kWhole}) {
    TDiagramItemReader reader;
    ASSERT_TRUE(reader.Open(text, mode));
    EXPECT_EQ(reader.Root().Name, "Diagram");
    EXPECT_EQ(reader.Root().GetInt("NextID", 0), 12);
    ASSERT_EQ(reader.Count(), whole.Children.size());
    for (size_t i = 0; i < reader.Count(); ++i) {
      const TDiagramElement& expected = *whole.Children[i];
      EXPECT_EQ(reader.Name(i), expected.Name) << i;
      EXPECT_EQ(reader.ItemInt(i, "PageID", 7), pageIds[i]) << i;
      EXPECT_EQ(reader.ItemInt(i, "PageID", 7), expected.GetInt("PageID", 7)) << i;
      EXPECT_EQ(WriteDiagramXml(reader.Item(i)), WriteDiagramXml(expected)) << i;
    }
    // Asked for again, out of order, an item reads the same.
    EXPECT_EQ(WriteDiagramXml(reader.Item(0)), WriteDiagramXml(*whole.Children[0]));
  }
}

TEST(DiagramItemReader, RefusesWhatTheWholeParseRefuses) {
  const std::string deep = [] {
    std::string s = "<d><item>";
    for (int i = 2; i <= kDiagramXmlMaxDepth; ++i) s += "<a>";
    for (int i = 2; i <= kDiagramXmlMaxDepth; ++i) s += "</a>";
    return s + "</item></d>";
  }();
  const std::string cases[] = {
      "",
      "<d>",
      "<d><a></b></d>",
      "<d><a><b><c></b></c></a></d>",
      "<d><a><b x='1/></b></a></d>",
      "<d><a><b><c x='<'/></b></a></d>",
      "<d><a/></d><e/>",
      "<d><a><![CDATA[x</a></d>",
      "<d><a><b y/></a></d>",
      deep,
  };
  for (const std::string& text : cases) {
    TDiagramElement whole;
    std::string expected, error;
    ASSERT_FALSE(ParseDiagramXml(text, whole, &expected)) << text;
    TDiagramItemReader reader;
    EXPECT_FALSE(reader.Open(text, EReadItems::kOneByOne, &error)) << text;
    EXPECT_EQ(error, expected) << text;
    EXPECT_EQ(reader.Count(), 0u) << text;
  }
}

class ChartLoad : public vcltest::VclTest {
 protected:
  // An idea map as one is stored: each shape with its rich text, properties and parts, each
  // joined to the first by a connector without a caption.
  static std::string IdeaMap(int ideas) {
    std::string text = "<Diagram Version=\"2\" NextID=\"" + std::to_string(2 * ideas) + "\">\r\n";
    for (int i = 1; i <= ideas; ++i) {
      const std::string id = std::to_string(i);
      text +=
          " <Shape ID=\"55C3B2FC-E22D-4E1D-9C82-E54751C67E6F\" PageID=\"" + id +
          "\" LayoutHint=\"1\" Tag=\"41\" Type=\"1\" Left=\"" + std::to_string(2000 * i) +
          "\" Top=\"979\" Width=\"1674\" Height=\"619\">\r\n"
          "  <CustomProps><CustomProp Name=\"Parent\">1</CustomProp></CustomProps>\r\n"
          "  <Pen Color=\"0\" Style=\"0\" Width=\"1\"/><Background Color=\"-2147483643\"><Image/></Background>\r\n"
          "  <Shadow Visible=\"-1\" Offset=\"120\"/>\r\n"
          "  <Text VerticalAlign=\"3\" AutoFitText=\"-1\" AutoFitMaxWidth=\"1440\" TextPaddingX=\"72\">\r\n"
          "   <RichText>{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}&#x0d;&#x0a;\\pard\\f0\\fs24 Cause number " +
          id + "\\par&#x0d;&#x0a;}</RichText>\r\n   <PlainText>Cause number " + id + "</PlainText>\r\n  </Text>\r\n";
      if (i > 1) text += "  <Links><Link LinkID=\"" + std::to_string(ideas + i) + "\" Type=\"2\"/></Links>\r\n";
      text += " </Shape>\r\n";
    }
    for (int i = 2; i <= ideas; ++i)
      text += " <Connector PageID=\"" + std::to_string(ideas + i) +
              "\" Type=\"3\"><Pen Color=\"0\" Width=\"1\"/><Begin X=\"0\" Y=\"0\" Site=\"10\"/>"
              "<End X=\"2000\" Y=\"615\" Site=\"9\"/><Points><Point X=\"1000\" Y=\"300\"/></Points></Connector>\r\n";
    return text + "</Diagram>\r\n";
  }
};

// The blocks a load of an idea map takes and gives back, and the bytes it keeps.
struct TLoadCost {
  long news = 0, deletes = 0, bytes = 0;
};
TLoadCost LoadIdeas(TFlowChart& chart, const std::string& text, int ideas) {
  TLoadCost cost;
  const long before = HeapBytesInUse();
  std::tie(cost.news, cost.deletes) = HeapBlocksOf([&] { EXPECT_TRUE(chart.Items().LoadFromXml(text, false)); });
  cost.bytes = HeapBytesInUse() - before;
  EXPECT_EQ(chart.Nodes().GetCount(), ideas);
  EXPECT_EQ(chart.Links().GetCount(), ideas - 1);
  return cost;
}

// A loaded idea keeps few blocks of its own: a connector's caption is made only when asked
// for, a shape's list of connectors is a plain row, its parts and a connector's heads live
// in them, its annotation lists are made only when asked for, the chart's lists know their
// items without a block for each, and the document's tree is gone; reading takes few
// blocks it gives back, the tree of each item built in the same room, the items found by
// their ids in a row and the connector ends listed without a tree, the words of a text
// measured in its font without copying the font's names for each. Fewer and smaller blocks
// are what keeps a large chart's open and close growing with its size; each idea kept 50
// blocks before, then 30, and took 120, then 94.
TEST_F(ChartLoad, AnIdeaKeepsFewHeapBlocks) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's own operators serve every block";
#endif
  constexpr int kIdeas = 400;
  auto chart = std::make_unique<TFlowChart>(nullptr);
  const auto [news, deletes, bytes] = LoadIdeas(*chart, IdeaMap(kIdeas), kIdeas);
  EXPECT_LT((news - deletes) / kIdeas, 20) << news << " " << deletes;
  EXPECT_LT(news / kIdeas, 85) << news;
  // A shape's text picture keeps no spare room and, for each line, only what a line of text
  // draws; a list of a shape's connectors holds only what it lists.
  EXPECT_LT(bytes / kIdeas, 5000) << bytes;
  const long kept = HeapBlocksOf([&] { chart.reset(); }).second;
  EXPECT_LT(kept / kIdeas, 20) << kept;
}

// Every add and removal of an item asks each of the chart's lists whether it holds the item.
// With thousands of items the question takes a slot or two, however large the chart: the
// lists' tables crowded a large chart's items into runs that grew with it (a look-up in the
// list of all 8,000 items of a 4,000-idea map walked five slots, against three at 2,000).
TEST_F(ChartLoad, ListsFindTheirItemsInASlotOrTwo) {
  for (int ideas : {500, 4000}) {
    TFlowChart chart(nullptr);
    ASSERT_TRUE(chart.Items().LoadFromXml(IdeaMap(ideas), false));
    for (TFlowItems* list : {&chart.Items(), &chart.Nodes(), &chart.Links()}) {
      const double steps = static_cast<double>(list->LookUpSteps()) / list->GetCount();
      EXPECT_LT(steps, 1.0) << ideas << " ideas, a list of " << list->GetCount();
    }
  }
}

// What an idea keeps beside its text: its shape and connector with their parts and lists.
// A shape's list of connectors was a whole item collection with its hash sets and index
// (about 600 bytes), its background, shadow, attributes and picture blocks of their own,
// and each list of the chart a block for every item; an idea without text kept 19 blocks
// and 4 KB.
TEST_F(ChartLoad, AnIdeaWithoutTextKeepsFewBytes) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's own operators serve every block";
#endif
  constexpr int kIdeas = 400;
  std::string text = IdeaMap(kIdeas);
  for (size_t at; (at = text.find("  <Text ")) != std::string::npos;)
    text.erase(at, text.find("</Text>\r\n", at) + 9 - at);
  TFlowChart chart(nullptr);
  const auto [news, deletes, bytes] = LoadIdeas(chart, text, kIdeas);
  EXPECT_LT((news - deletes) / kIdeas, 9) << news << " " << deletes;
  EXPECT_LT(bytes / kIdeas, 3200) << bytes;
}
