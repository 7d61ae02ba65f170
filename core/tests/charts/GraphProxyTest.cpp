// The chart frame every kind shares: the top group and its common options, the text parts,
// the data-region group, the order of the content hooks, the size write-back, and reading
// the common options back from either of the two roots that hold a stored chart.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/charts/GraphProxy.h"
#include "core/tests/charts/ChartXmlTesting.h"

namespace {

// A kind that marks where each hook lands and reads only the common options.
class MarkerProxy : public CGraphProxy {
 public:
  // The doc handle stays in scope across the call, because LoadOptionsBase receives only the raw
  // pointer from get().
  void LoadOptions(const char* xml) override {
    groundwork::XmlDocHandle doc = charttest::Parse(xml);
    LoadOptionsBase(doc.get());
  }
  // Starts as true so that a first pass with design off proves the hook really ran: only
  // OnGraphCreate can turn it false.
  bool lastDesignMode = true;
  int created = 0;

 protected:
  // The comma makes both steps one statement: the call is counted, then the mode it was given is
  // recorded.
  void OnGraphCreate(bool design) override { ++created, lastDesignMode = design; }
  std::string CreatePreMainData() override { return "<pre/>"; }
  std::string CreateMainOptions() override { return OptionAttribute("clv:kind", "m"); }
  // This hook gets no argument and reads the inherited designMode, so its output shows whether the
  // base had updated that flag before asking for the data region.
  std::string CreateDataRegionData() override { return designMode ? "<design/>" : "<data/>"; }
  std::string CreateAdditionalData() override { return "<extra/>"; }
};

// Overrides nothing but the loader, so the frames it produces show what the base writes when no
// kind adds content.
class BareProxy : public CGraphProxy {
 public:
  void LoadOptions(const char*) override {}
};

// The setters log their calls and leave width and height alone. The getters therefore keep
// reporting the starting size, and a test can see both whether a write-back happened and in which
// order.
class RecordingSize : public IGraphSizeInfo {
 public:
  RecordingSize(int w, int h) : width(w), height(h) {}
  int GetWidth() override { return width; }
  int GetHeight() override { return height; }
  void SetWidth(int w) override { calls.emplace_back('w', w); }
  void SetHeight(int h) override { calls.emplace_back('h', h); }
  int width, height;
  std::vector<std::pair<char, int>> calls;
};

TEST(GraphProxy, DefaultFrame) {
  BareProxy proxy;
  EXPECT_EQ(proxy.GetLegendTitleText(), "Variable");
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  const std::string top =
      "<v:group style=\"width: 100%; height: 100%;\" coordsize=\"600,400\" clv:legend-position=\"right\" "
      "clv:xprimescale-ticklabel-angle=\"0\" clv:xsecscale-ticklabel-angle=\"0\" >";
  // rfind with position 0 can match only at the very start, so this is a prefix test. It is an
  // ASSERT because the next check uses the length of top as a position in the text.
  ASSERT_EQ(xml.rfind(top, 0), 0u) << xml;
  // A hit exactly at top.size() means the rectangle follows the start tag with nothing in between.
  EXPECT_EQ(xml.find("<v:rect", top.size()), top.size());
  // All three text parts are written even when their text is empty.
  for (const char* component : {"title", "y-axis-label", "x-axis-label"})
    EXPECT_NE(xml.find(std::string("clv:component=\"") + component + "\" clv:text=\"\" "), std::string::npos)
        << component;

  Corvanta::Rect<int> data;
  // The rectangle is read after CreateGraph, so the expected group is built from the layout's own
  // numbers rather than fixed ones.
  proxy.GetLayoutManager()->GetDataRect(data);
  const int w = data.right - data.left, h = data.bottom - data.top;
  // The match is exact down to the spacing: only the last length carries px, and coordsize has
  // spaces around its equals sign here, unlike in the top group.
  const std::string dataGroup = "<v:group style=\"left: " + std::to_string(data.left) +
                                "; width: " + std::to_string(w) + "; top: " + std::to_string(data.top) +
                                "; height: " + std::to_string(h) + "px\" coordsize = \"" + std::to_string(w) + ',' +
                                std::to_string(h) + "\">";
  EXPECT_NE(xml.find(dataGroup), std::string::npos) << xml;
  // Each closing tag is 10 characters, hence 20. The two are adjacent because BareProxy puts
  // nothing after the data region.
  EXPECT_EQ(xml.substr(xml.size() - 20), "</v:group></v:group>");
  EXPECT_TRUE(charttest::PassesXmllint(xml, "default-frame"));
}

TEST(GraphProxy, HooksInOrderAndDesignModeReachesThem) {
  MarkerProxy proxy;
  // One proxy serves both passes, so the second shows that the mode is taken anew from each call,
  // and the counter ends at 2.
  for (bool design : {false, true}) {
    const std::string xml = proxy.CreateGraph(design, nullptr);
    EXPECT_EQ(proxy.lastDesignMode, design);
    // The pre-main data lands outside the top group, ahead of its start tag.
    EXPECT_EQ(xml.rfind("<pre/><v:group ", 0), 0u);
    // The kind's own options come last inside the start tag, after the common attributes.
    EXPECT_NE(xml.find("clv:xsecscale-ticklabel-angle=\"0\" clv:kind=\"m\" >"), std::string::npos);
    const std::string region = design ? "<design/>" : "<data/>";
    // Region data sits directly after the filled rectangle inside the data group. The additional
    // data follows once that group has closed, but still inside the top group.
    EXPECT_NE(xml.find("\"></v:fill></v:rect>" + region + "</v:group><extra/></v:group>"), std::string::npos) << xml;
  }
  EXPECT_EQ(proxy.created, 2);
}

TEST(GraphProxy, SettersIgnoreOutOfRangeValues) {
  BareProxy proxy;
  proxy.SetXScaleTickLabelAngle(/*primary=*/true, 45);
  // Rejected angles are dropped, not clamped: 91 does not become 90 and -1 does not become 0, so
  // 45 stays. The 90 accepted below shows that the upper limit is inclusive.
  for (int angle : {91, -1}) proxy.SetXScaleTickLabelAngle(/*primary=*/true, angle);
  EXPECT_EQ(proxy.GetXScaleTickLabelAngle(true), 45);
  proxy.SetXScaleTickLabelAngle(/*primary=*/false, 90);
  EXPECT_EQ(proxy.GetXScaleTickLabelAngle(false), 90);

  proxy.SetTitle("T");
  // Null leaves the stored text as it was, while an empty string is a real value and replaces it,
  // as the legend title shows further down.
  proxy.SetTitle(nullptr);
  proxy.SetLegendTitleText(nullptr);
  EXPECT_EQ(proxy.GetTitle(), "T");
  EXPECT_EQ(proxy.GetLegendTitleText(), "Variable");
  proxy.SetLegendTitleText("");
  EXPECT_EQ(proxy.GetLegendTitleText(), "");

  // The title's drawn size comes from the layout, not from this setting.
  const std::string before = proxy.CreateGraph(/*designMode=*/false, nullptr);
  proxy.SetTitleFontSize(12);
  EXPECT_EQ(proxy.GetTitleFontSize(), 12);
  EXPECT_EQ(proxy.CreateGraph(false, nullptr), before);
  // Zero is refused and the earlier 12 survives.
  proxy.SetTitleFontSize(0);
  EXPECT_EQ(proxy.GetTitleFontSize(), 12);
}

TEST(GraphProxy, HostileTextsEscapedAndReadBackFromBothRoots) {
  const std::string hostile = "R&D \"q\" <b>\r\nnext";
  MarkerProxy proxy;
  proxy.SetTitle(hostile.c_str());
  proxy.SetYAxisLabel("y & <y>");
  proxy.SetXAxisLabel("x \"x\"");
  proxy.SetXScaleTickLabelAngle(/*primary=*/true, 30);
  proxy.SetXScaleTickLabelAngle(/*primary=*/false, 60);
  proxy.SetShowLegendBelowGraph(true);
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, nullptr);
  // The CR LF pair turns into a single br tag before escaping, so the tag itself appears escaped
  // in the attribute.
  EXPECT_NE(xml.find("clv:text=\"R&amp;D &quot;q&quot; &lt;b&gt;&lt;br/&gt;next\" "), std::string::npos) << xml;
  EXPECT_NE(xml.find("string=\"R&amp;D"), std::string::npos);
  EXPECT_TRUE(charttest::PassesXmllint(xml, "hostile-frame"));

  // The same markup is loaded through each wrapper into a fresh proxy, so nothing can carry over
  // from the first root to the second.
  for (const std::string& doc : {charttest::WrapDialog(xml), charttest::WrapForm(xml)}) {
    MarkerProxy loaded;
    loaded.LoadOptions(doc.c_str());
    // Reading undoes the escaping but not the line break conversion: the text comes back with the
    // br tag instead of CR LF.
    EXPECT_EQ(loaded.GetTitle(), "R&D \"q\" <b><br/>next");
    EXPECT_EQ(loaded.GetYAxisLabel(), "y & <y>");
    EXPECT_EQ(loaded.GetXAxisLabel(), "x \"x\"");
    // The two angles differ so that mixing up the primary and secondary scale would fail.
    EXPECT_EQ(loaded.GetXScaleTickLabelAngle(true), 30);
    EXPECT_EQ(loaded.GetXScaleTickLabelAngle(false), 60);
    EXPECT_TRUE(loaded.GetShowLegendBelowGraph());
  }
}

TEST(GraphProxy, LoadOptionsBaseRules) {
  struct Case {
    const char* topAttributes;
    const char* lines;
    int prime, sec;
    bool below;
    const char* title;
  } cases[] = {
      // Legend position compares exactly; angles read their leading number, unchecked.
      {"clv:legend-position=\"Bottom\" clv:xprimescale-ticklabel-angle=\" -5abc\" clv:xsecscale-ticklabel-angle=\"x\"",
       "<v:line clv:component=\"title\" clv:text=\"A\"/>", -5, 0, false, "A"},
      {"clv:legend-position=\"bottom\" clv:xprimescale-ticklabel-angle=\"120\"", "<v:line clv:component=\"title\"/>",
       120, 0, true, ""},
      // No title part: the title stays as it was.
      {"", "<v:line clv:component=\"other\" clv:text=\"B\"/>", 0, 0, false, "kept"},
  };
  for (const Case& c : cases) {
    MarkerProxy proxy;
    // The preset title separates three outcomes: a title line with text replaces it with A, one
    // without a text attribute empties it, and no title line leaves it.
    proxy.SetTitle("kept");
    // Every case expects 0 here despite the preset 7: once a top group is found, an unreadable
    // value such as x and a missing attribute both reset the angle.
    proxy.SetXScaleTickLabelAngle(/*primary=*/false, 7);
    const std::string chart = std::string("<v:group ") + c.topAttributes + ">" + c.lines + "</v:group>";
    proxy.LoadOptions(charttest::WrapForm(chart).c_str());
    EXPECT_EQ(proxy.GetXScaleTickLabelAngle(true), c.prime) << chart;
    EXPECT_EQ(proxy.GetXScaleTickLabelAngle(false), c.sec) << chart;
    EXPECT_EQ(proxy.GetShowLegendBelowGraph(), c.below) << chart;
    EXPECT_EQ(proxy.GetTitle(), c.title) << chart;
  }

  // Without the prefixes bound, or without a top group, nothing is read.
  for (const char* doc : {"<Graph><v:group clv:legend-position=\"bottom\"/></Graph>",
                          "<Graph xmlns:v=\"microsoft-vml\" xmlns:clv=\"corvanta-clv\"><other/></Graph>"}) {
    MarkerProxy proxy;
    proxy.SetShowLegendBelowGraph(false);
    // The 9 must survive, in contrast to the cases above: a missing attribute resets the angle
    // only when the top group itself was found.
    proxy.SetXScaleTickLabelAngle(/*primary=*/true, 9);
    proxy.LoadOptions(doc);
    EXPECT_FALSE(proxy.GetShowLegendBelowGraph()) << doc;
    EXPECT_EQ(proxy.GetXScaleTickLabelAngle(true), 9) << doc;
  }
  BareProxy bare;
  // There is nothing to compare; the test passes if a null document is tolerated.
  bare.LoadOptionsBase(nullptr);
}

TEST(GraphProxy, GrownSizeWrittenBackHeightFirst) {
  BareProxy proxy;
  proxy.SetTitle("A title");
  proxy.SetXAxisLabel("X");
  // Far too small for a title and an axis label, which forces the layout to grow in both
  // directions.
  RecordingSize small(20, 10);
  const std::string xml = proxy.CreateGraph(/*designMode=*/false, &small);
  int w = 0, h = 0;
  proxy.GetLayoutManager()->GetGraphSize(w, h);
  // Without growth in both directions the two expected setter calls below would make no sense, so
  // the test stops here.
  ASSERT_TRUE(w > 20 && h > 10);
  const std::vector<std::pair<char, int>> expected = {{'h', h}, {'w', w}};
  EXPECT_EQ(small.calls, expected);
  EXPECT_NE(xml.find("coordsize=\"" + std::to_string(w) + ',' + std::to_string(h) + "\""), std::string::npos);

  RecordingSize large(800, 500);
  // A size that already fits is used as given, and neither setter is called.
  EXPECT_NE(proxy.CreateGraph(false, &large).find("coordsize=\"800,500\""), std::string::npos);
  EXPECT_TRUE(large.calls.empty());
}

TEST(GraphProxy, EmptyTitleHidesItsRegionInDesignModeToo) {
  BareProxy untitled;
  untitled.CreateGraph(/*designMode=*/true, nullptr);
  Corvanta::Rect<int> plain;
  untitled.GetLayoutManager()->GetDataRect(plain);

  BareProxy proxy;
  proxy.SetTitle("Title");
  proxy.CreateGraph(/*designMode=*/true, nullptr);
  Corvanta::Rect<int> titled;
  proxy.GetLayoutManager()->GetDataRect(titled);
  // A larger top means the data area starts lower, so the title has taken space above it.
  EXPECT_GT(titled.top, plain.top);

  // Clearing the title on the proxy that was just drawn with one also shows that no title space
  // lingers from the earlier layout.
  proxy.SetTitle("");
  proxy.CreateGraph(/*designMode=*/true, nullptr);
  Corvanta::Rect<int> cleared;
  proxy.GetLayoutManager()->GetDataRect(cleared);
  EXPECT_EQ(cleared, plain);
}

// Leading blanks and one sign are accepted, then digits up to the first other character. In "- 3"
// the blank after the sign ends the number, giving 0. Values too large saturate at the int limits.
// The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
TEST(GraphProxy, ReadOptionInt) {
  // clang-format off
  const std::pair<const char*, int> cases[] = {{"", 0},       {"  42px", 42},          {"+7", 7},
                                               {"-0", 0},     {"abc", 0},              {"- 3", 0},
                                               {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
  // clang-format on
  for (const auto& [text, value] : cases) EXPECT_EQ(CGraphProxy::ReadOptionInt(text), value) << text;
}

}  // namespace
