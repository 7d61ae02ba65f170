// The update of a form's chart controls: each kind regenerated from its stored options over
// a hand-made form data document (tests/data/charts/form_charts.xml), design mode, the
// names that are no kind, the size object and options that do not parse.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "core/charts/ScatterplotProxy.h"
#include "core/tests/charts/ChartXmlTesting.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestDateTime.h"
#include "testkit/TestFiles.h"

namespace graph_ctrl_test {

// Counts the writes of the settled size.
class Size : public CGraphSize {
 public:
  using CGraphSize::CGraphSize;
  void SetWidth(int w) override {
    CGraphSize::SetWidth(w);
    ++writes;
  }
  void SetHeight(int h) override {
    CGraphSize::SetHeight(h);
    ++writes;
  }
  int writes = 0;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The inner markup of a chart control as the designer stores it: the chart drawn in design
// mode by a model holding the control's options.
std::string BarOptions(CCategoryChartProxy& model) {
  model.SetTitle("Defects");
  model.SetDataSource("Defects");
  model.AddSeries("Count");
  model.SetXLabel("Kind");
  return model.CreateGraph(/*designMode=*/true, nullptr);
}

std::string StoredBar() {
  CBarChartProxy model;
  return BarOptions(model);
}

std::string StoredPareto() {
  CParetoChartProxy model;
  model.SetShowCumuPercent(true);
  return BarOptions(model);
}

std::string StoredScatter() {
  CScatterplotProxy model;
  model.SetDataSource("Trend");
  model.SetConnectPoints(true);
  model.AddSeries({"Before", "Before", "Week", "Tag", "", ""});
  model.AddSeries({"After", "After", "Week", "", "", ""});
  return model.CreateGraph(/*designMode=*/true, nullptr);
}

std::string StoredGantt() {
  CGanttChartProxy model;
  model.SetDataSource("Plan");
  model.SetBeginDate("Begin");
  model.SetEndDate("End");
  model.SetProgress("Done");
  model.SetLabel("Task");
  model.SetRefLineValue("Milestone");
  model.SetRefLineLabel("MilestoneName");
  model.SetLabelSortOrder(CGanttChartProxy::lsoAlphanumeric);
  return model.CreateGraph(/*designMode=*/true, nullptr);
}

struct Kind {
  const char* type;
  std::function<std::string()> stored;
  // Drawn from the form's data, never in design mode.
  std::vector<std::string> fromData;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"scatter-plot", StoredScatter, {"string=\"wk &lt;1&gt;\"", "string=\"wk 3\"", "v:polyline"}},
      {"bar-chart", StoredBar, {"string=\"Scratch\"", "string=\"Dent &lt;deep&gt;\"", "string=\"Nothing found\""}},
      {"pareto-chart", StoredPareto, {"string=\"Scratch\"", "string=\"Dent &lt;deep&gt;\"", "v:polyline"}},
      {"gantt-chart",
       StoredGantt,
       {"string=\"Measure\"", "string=\"Analyse\"", "string=\"Today\"", "string=\"Gate &amp; review\""}},
  };
  return kinds;
}

class GraphicControl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (lvtest::HaveTool("xmllint")) {
      EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::DataFile("charts/form_charts.xml")).status, 0);
    }
    s_doc = LoadXML(groundwork::FromUtf8(lvtest::DataFile("charts/form_charts.xml")).c_str());
    ASSERT_NE(s_doc, nullptr);
  }
  static void TearDownTestSuite() {
    FreeXMLDoc(s_doc);
    s_doc = nullptr;
  }

  static std::string Update(const std::string& inner, const char* type, bool design, _xmlDoc* doc = s_doc) {
    Size size(600, 400);
    const std::string options = charttest::FormOptionsDocument(inner);
    return UpdateGraphicControl(doc, options.c_str(), type, &size, design);
  }

  static _xmlDoc* s_doc;
  lvtest::ScopedLocalTime today{lvtest::MakeSystemTime(2026, 3, 10)};
};

_xmlDoc* GraphicControl::s_doc = nullptr;

TEST_F(GraphicControl, EachKindDrawsTheFormDataOutsideDesignMode) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.type);
    const std::string stored = kind.stored();
    const std::string drawn = Update(stored, kind.type, /*design=*/false);
    const std::string design = Update(stored, kind.type, /*design=*/true);
    ASSERT_FALSE(drawn.empty());
    ASSERT_FALSE(design.empty());
    for (const std::string& part : kind.fromData) {
      EXPECT_NE(drawn.find(part), std::string::npos) << part;
      EXPECT_EQ(design.find(part), std::string::npos) << part;
    }
    // The markup in the form view's options document is well-formed, and regenerating the
    // control from its own markup gives the same chart: no option is lost on the way.
    EXPECT_TRUE(charttest::PassesXmllint(drawn, std::string("control_") + kind.type));
    EXPECT_TRUE(charttest::PassesXmllint(design, std::string("control_design_") + kind.type));
    EXPECT_EQ(Update(drawn, kind.type, false), drawn);
    EXPECT_EQ(Update(design, kind.type, true), design);
    // The stored markup is the designer's own in design mode.
    EXPECT_EQ(design, stored);
  }
}

TEST_F(GraphicControl, KindSpecificSteps) {
  // The scatterplot's legend title is the form's "Series", not the model's default.
  const std::string scatter = Update(StoredScatter(), "scatter-plot", /*design=*/false);
  EXPECT_NE(scatter.find("string=\"Series\""), std::string::npos);
  EXPECT_EQ(scatter.find("string=\"Variable\""), std::string::npos);

  // The Pareto chart reads the same table as the bar chart, without the kind that has no
  // defects; the bar chart keeps it.
  const std::string bar = Update(StoredPareto(), "bar-chart", /*design=*/false);
  const std::string pareto = Update(StoredPareto(), "pareto-chart", /*design=*/false);
  EXPECT_NE(bar.find("string=\"Nothing found\""), std::string::npos);
  EXPECT_EQ(pareto.find("string=\"Nothing found\""), std::string::npos);

  // In design mode a Gantt chart draws no task bars, reference lines or today line: its bar
  // colour shows only in its options.
  const std::string gantt = Update(StoredGantt(), "gantt-chart", /*design=*/false);
  const std::string design = Update(StoredGantt(), "gantt-chart", /*design=*/true);
  EXPECT_GT(Count(gantt, "#8080ff"), 1);
  EXPECT_EQ(Count(design, "#8080ff"), 1);
  EXPECT_EQ(Count(design, "longdash"), 0);
  EXPECT_GT(Count(gantt, "v:line"), Count(design, "v:line"));
}

TEST_F(GraphicControl, NamesThatAreNoKindGiveNothing) {
  const std::string stored = StoredBar();
  for (const char* type : {"Bar-chart", "bar-chart ", " bar-chart", "bar", "", "pie-chart", "scatterplot"}) {
    EXPECT_EQ(Update(stored, type, false), "") << '"' << type << '"';
  }
  Size size(600, 400);
  EXPECT_EQ(UpdateGraphicControl(s_doc, stored.c_str(), nullptr, &size, false), "");
  EXPECT_EQ(size.writes, 0);
}

TEST_F(GraphicControl, SizeObject) {
  const std::string options = charttest::FormOptionsDocument(StoredBar());
  {
    // No size object: one assertion and no markup, whatever the answer.
    for (int answer : {IDNO, IDCANCEL}) {
      lvtest::ScopedMessageBoxAnswer box(answer);
      EXPECT_EQ(UpdateGraphicControl(s_doc, options.c_str(), "bar-chart", nullptr, false), "");
      ASSERT_EQ(box.shown().size(), 1u);
      const std::string text = lvtest::Utf8(box.shown()[0].text);
      EXPECT_NE(text.find("Invalid Graph Size Pointer."), std::string::npos) << text;
      EXPECT_NE(text.find("GraphCtrl"), std::string::npos) << text;
    }
  }
  // A size the chart fits keeps it; one too small for the regions receives the size the
  // layout settled on, which the markup has.
  Size fits(600, 400);
  const std::string drawn = UpdateGraphicControl(s_doc, options.c_str(), "bar-chart", &fits, /*designMode=*/false);
  EXPECT_EQ(fits.writes, 0);
  EXPECT_NE(drawn.find("coordsize=\"600,400\""), std::string::npos);
  Size small(20, 10);
  const std::string grown = UpdateGraphicControl(s_doc, options.c_str(), "bar-chart", &small, /*designMode=*/false);
  EXPECT_GT(small.writes, 0);
  EXPECT_GT(small.GetWidth(), 20);
  EXPECT_GT(small.GetHeight(), 10);
  const std::string settled =
      "coordsize=\"" + std::to_string(small.GetWidth()) + "," + std::to_string(small.GetHeight()) + "\"";
  EXPECT_NE(grown.find(settled), std::string::npos) << grown.substr(0, 300);

  // Sizes that a damaged form gives are taken within bounds, and the control learns them.
  for (const auto& [w, h] : {std::pair{INT_MAX, -7}, std::pair{INT_MIN, 1000000000}}) {
    Size odd(w, h);
    const std::string bounded = UpdateGraphicControl(s_doc, options.c_str(), "gantt-chart", &odd, /*designMode=*/false);
    EXPECT_TRUE(odd.GetWidth() >= 1 && odd.GetWidth() <= CGraphProxy::kMaxGraphSide) << odd.GetWidth();
    EXPECT_TRUE(odd.GetHeight() >= 1 && odd.GetHeight() <= CGraphProxy::kMaxGraphSide) << odd.GetHeight();
    EXPECT_NE(
        bounded.find("coordsize=\"" + std::to_string(odd.GetWidth()) + "," + std::to_string(odd.GetHeight()) + "\""),
        std::string::npos);
  }
}

TEST_F(GraphicControl, OptionsThatDoNotParseDrawTheDefaults) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.type);
    lvtest::ScopedMessageBoxAnswer box(IDNO);
    Size size(600, 400);
    const std::string drawn = UpdateGraphicControl(s_doc, "<Graph><v:group", kind.type, &size, /*designMode=*/false);
    EXPECT_TRUE(box.shown().empty()) << "a damaged stored chart is no failed check";
    EXPECT_FALSE(drawn.empty());
    EXPECT_TRUE(charttest::PassesXmllint(drawn, std::string("defaults_") + kind.type));
    // Without a form document (and so without data) the chart is drawn all the same.
    const std::string empty = Update(kind.stored(), kind.type, /*design=*/false, nullptr);
    EXPECT_FALSE(empty.empty());
    for (const std::string& part : kind.fromData) {
      if (part == "string=\"Today\"") continue;  // not from the data
      EXPECT_EQ(empty.find(part), std::string::npos) << part;
    }
  }
}

}  // namespace graph_ctrl_test
