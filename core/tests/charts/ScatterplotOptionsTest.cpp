// The scatterplot's options: its records and accessors, the option attributes and
// component groups it writes, and LoadOptions reading them back from stored charts,
// including hostile texts and the charts that older writers left.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/charts/ScatterplotProxy.h"
#include "core/tests/charts/ChartXmlTesting.h"
#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"

namespace scatterplot_options_test {

using SP = CScatterplotProxy;

// Both strings go into the markup raw, so a caller must pass attributes and elements that are
// already escaped and well-formed.
std::string Chart(const std::string& topAttributes, const std::string& inner) {
  return charttest::WrapDialog("<v:group " + topAttributes + ">" + inner + "</v:group>");
}

// Ends each recorded message with "|", so the result is empty exactly when no message was shown;
// used as failure text.
std::string Messages(const lvtest::ScopedMessageBoxAnswer& answer) {
  std::string all;
  for (const auto& shown : answer.shown()) all += lvtest::Utf8(shown.text) + "|";
  return all;
}

TEST(ScatterplotOptions, NewProxyAndSetters) {
  SP proxy;
  EXPECT_EQ(proxy.GetNumberOfSeries(), 0);
  EXPECT_EQ(proxy.GetNumberOfCalcLines(), 0);
  EXPECT_EQ(proxy.GetNumberOfRefLines(SP::rldX) + proxy.GetNumberOfRefLines(SP::rldY), 0);
  EXPECT_TRUE(proxy.GetShowDataLabelOnGraph());
  EXPECT_FALSE(proxy.GetConnectPoints() || proxy.GetPlotDateOnX() || proxy.GetPlotDateOnY() ||
               proxy.GetShowDataLabelWithTooltip());

  // The -7 marks outputs that were not written. Equal bounds (1, 1) and reversed bounds (5, 2) are
  // both refused, and a getter without a range returns false and leaves the caller's variables
  // alone.
  double lo = -7, hi = -7;
  proxy.SetXScaleRange(1, 1);
  proxy.SetYScaleRange(5, 2);
  EXPECT_FALSE(proxy.GetXScaleRange(&lo, &hi));
  EXPECT_FALSE(proxy.GetYScaleRange(&lo, &hi));
  EXPECT_EQ(lo, -7);
  proxy.SetXScaleRange(0, 10);
  // A refused range does not clear the one already set: 3..3 is ignored and 0..10 stays in force.
  proxy.SetXScaleRange(3, 3);
  ASSERT_TRUE(proxy.GetXScaleRange(&lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);

  proxy.SetDataSource("T");
  // Null means no change here, not an empty source.
  proxy.SetDataSource(nullptr);
  EXPECT_EQ(proxy.GetDataSource(), "T");

  SP::CSeriesData a{"a", "y", "x", "", "", ""};
  proxy.AddSeries(a);
  SP::CSeriesData out{"untouched", "", "", "", "", ""};
  // With one series stored, -1 and 1 are the nearest indexes outside the list on either side. Such
  // a read leaves the output record as it was, so callers must check the count rather than expect
  // a cleared record.
  for (int index : {-1, 1}) {
    proxy.GetSeries(index, out);
    EXPECT_EQ(out.name, "untouched") << index;
  }
  proxy.GetSeries(0, out);
  EXPECT_EQ(out.name, "a");

  // Direction 1 is X, every other value Y.
  SP::CRefLineData ref;
  ref.value = "v";
  ref.lineStyle = CVMLHelper::lsDash;
  ref.resolvedValues = {{1.5, "one"}};
  proxy.AddRefLine(SP::rldX, ref);
  // A value outside the enum must land in the Y list for writing and reading alike, which is why
  // the copy below is fetched with the same 5. Each list ends up with one line.
  proxy.AddRefLine(static_cast<SP::ERefLineDirection>(5), ref);
  EXPECT_EQ(proxy.GetNumberOfRefLines(SP::rldX), 1);
  EXPECT_EQ(proxy.GetNumberOfRefLines(SP::rldY), 1);
  SP::CRefLineData copy;
  proxy.GetRefLine(static_cast<SP::ERefLineDirection>(5), 0, copy);
  EXPECT_EQ(copy.lineStyle, CVMLHelper::lsDash);
  ASSERT_EQ(copy.resolvedValues.size(), 1u);
  EXPECT_EQ(copy.resolvedValues[0].second, "one");
}

TEST(ScatterplotOptions, MainOptionsExactly) {
  SP proxy;
  // The searched text fixes the order of the attributes, the defaults and the blank before ">".
  // Because the tag closes right after the tooltip flag, it also shows that an unset scale range
  // writes no attributes at all.
  const std::string fresh = proxy.CreateGraph(/*designMode=*/true, nullptr);
  EXPECT_NE(fresh.find("clv:xsecscale-ticklabel-angle=\"0\" clv:data-source=\"\" clv:connect-points=\"false\" "
                       "clv:plot-date-on-x=\"false\" clv:plot-date-on-y=\"false\" "
                       "clv:show-datalabel-on-graph=\"true\" clv:show-datalabel-with-tooltip=\"false\" >"),
            std::string::npos)
      << fresh;
  // Design mode writes no marker types ahead of the top group; a drawing does.
  EXPECT_EQ(fresh.rfind("<v:group ", 0), 0u);
  // rfind with position 0 can match only at the very start, so it serves as a "starts with" check.
  EXPECT_EQ(proxy.CreateGraph(false, nullptr).rfind(CVMLHelper::CreateShapeTypeList(), 0), 0u);

  // The two axes are written independently: with X alone set, no yscale attribute may appear. The
  // bounds take their shortest form, "0" and "10.25", without padding zeros.
  proxy.SetXScaleRange(0, 10.25);
  const std::string ranged = proxy.CreateGraph(/*designMode=*/true, nullptr);
  EXPECT_NE(ranged.find("clv:show-datalabel-with-tooltip=\"false\" clv:xscale-min=\"0\" clv:xscale-max=\"10.25\" >"),
            std::string::npos);
  EXPECT_EQ(ranged.find("yscale"), std::string::npos);
}

TEST(ScatterplotOptions, ComponentsInDesignMode) {
  SP proxy;
  proxy.AddSeries({"s", "Y", "X", "L", "Circle", "#00FF00"});
  SP::CCalcLineData calc;
  calc.label = "c";
  // The second point has no y. It must still be written, with an empty attribute, so that the
  // number and order of points survive.
  calc.points = {{"1", "2"}, {"3", ""}};
  proxy.AddCalcLine(calc);
  SP::CRefLineData ref;
  ref.value = "5";
  ref.label = "five";
  ref.color = "blue";
  proxy.AddRefLine(SP::rldX, ref);
  const std::string xml = proxy.CreateGraph(/*designMode=*/true, nullptr);
  // Series and calculated lines share one inner group, which closes before the reference lines
  // begin. Both reference groups are written even when a direction has no lines, as with Y here.
  // The line's type was left at its default, 0, which is written as "value".
  EXPECT_NE(xml.find("<v:group clv:component=\"series\" clv:name=\"s\" clv:yvariable=\"Y\" clv:xvariable=\"X\" "
                     "clv:label=\"L\" clv:symbol=\"Circle\" clv:color=\"#00FF00\" ></v:group>"
                     "<v:group clv:component=\"calc-line\" clv:label=\"c\" clv:show-calcline-name=\"false\" "
                     "clv:label-pos-specified=\"false\" clv:color=\"\" >"
                     "<v:shape clv:x-coordinate=\"1\" clv:y-coordinate=\"2\"></v:shape>"
                     "<v:shape clv:x-coordinate=\"3\" clv:y-coordinate=\"\"></v:shape></v:group></v:group>"
                     "<v:group clv:component=\"x-ref-line\">"
                     "<v:line clv:label=\"five\" clv:value=\"5\" clv:color=\"blue\" clv:type=\"value\" ></v:line>"
                     "</v:group><v:group clv:component=\"y-ref-line\"></v:group></v:group>"),
            std::string::npos)
      << xml;
}

// Every option set round-trips through a stored chart in either root, hostile texts
// included: every text holds & " < > and CR LF, which comes back as "<br/>".
TEST(ScatterplotOptions, RoundTripThroughChartXml) {
  const std::string nasty = "R&D \"q\" <x> a\r\nb";
  // Only the line break changes on the way through; quotes, ampersand and angle brackets must come
  // back as they were given.
  const std::string back = "R&D \"q\" <x> a<br/>b";
  // The flags are, in order: connect points, date on X, date on Y, label on graph, label with
  // tooltip. The first set repeats a new proxy's defaults and the second inverts all five, so a
  // flag that is not written or not read back shows up in one of them.
  struct OptionSet {
    bool flags[5];
    bool xRange, yRange;
    int series, calcLines, refLines;
    std::string text;
  } sets[] = {
      {{false, false, false, true, false}, false, false, 0, 0, 0, "plain"},
      {{true, true, true, false, true}, true, false, 1, 1, 1, nasty},
      {{true, false, true, true, true}, true, true, 3, 2, 2, nasty},
  };
  for (const OptionSet& set : sets) {
    SP proxy;
    proxy.SetTitle(set.text.c_str());
    proxy.SetXAxisLabel(set.text.c_str());
    proxy.SetDataSource(set.text.c_str());
    proxy.SetConnectPoints(set.flags[0]);
    proxy.SetPlotDateOnX(set.flags[1]);
    proxy.SetPlotDateOnY(set.flags[2]);
    proxy.SetShowDataLabelOnGraph(set.flags[3]);
    proxy.SetShowDataLabelWithTooltip(set.flags[4]);
    // All four bounds used here have short, exact decimal forms, so the check after loading can
    // use == instead of a tolerance.
    if (set.xRange) proxy.SetXScaleRange(-1.5, 2e6);
    if (set.yRange) proxy.SetYScaleRange(0.125, 3);
    // The index at the end of the name tells the series apart, so a changed order is noticed
    // although the other fields are alike.
    for (int i = 0; i < set.series; ++i)
      proxy.AddSeries({set.text + std::to_string(i), set.text, "x", set.text, "Circle", set.text});
    for (int i = 0; i < set.calcLines; ++i) {
      SP::CCalcLineData line;
      line.label = set.text;
      // Only the first line shows its name; the set with two lines therefore covers both values of
      // the flag.
      line.bShowName = i == 0;
      line.bLabelPosSpecified = true;
      // Label positions are kept as text, not as numbers, so even a hostile string has to come
      // back.
      line.labelPosX = set.text;
      line.labelPosY = "4";
      // The first point carries the text in y, the second carries it in x with y empty, so both
      // coordinates are tested for escaping and for staying empty.
      line.points = {{"1", set.text}, {set.text, ""}};
      line.color = set.text;
      proxy.AddCalcLine(line);
    }
    for (int i = 0; i < set.refLines; ++i)
      for (SP::ERefLineDirection direction : {SP::rldX, SP::rldY}) {
        SP::CRefLineData line;
        line.value = set.text;
        // The "L" keeps label and value different, so a loader that swapped the two would be
        // caught.
        line.label = set.text + "L";
        line.color = set.text;
        // Alternates between 0, a value line, and 1, a reference line.
        line.type = i % 2;
        proxy.AddRefLine(direction, line);
      }

    // A drawing carries marker types and graphics besides the options, and LoadOptions must find
    // the same options in it as in the design form.
    for (bool design : {true, false}) {
      const std::string xml = proxy.CreateGraph(design, nullptr);
      EXPECT_TRUE(charttest::PassesXmllint(xml, "scatter-roundtrip"));
      const std::string want = set.text == nasty ? back : set.text;
      // The temporary strings in the braced list live until the loop ends, so the reference is
      // valid in the body. With both modes, each option set is loaded four times, each time into a
      // new proxy because loading adds to the lists.
      for (const std::string& doc : {charttest::WrapDialog(xml), charttest::WrapForm(xml)}) {
        SP loaded;
        loaded.LoadOptions(doc.c_str());
        EXPECT_EQ(loaded.GetTitle(), want);
        EXPECT_EQ(loaded.GetXAxisLabel(), want);
        EXPECT_EQ(loaded.GetDataSource(), want);
        EXPECT_EQ(loaded.GetConnectPoints(), set.flags[0]);
        EXPECT_EQ(loaded.GetPlotDateOnX(), set.flags[1]);
        EXPECT_EQ(loaded.GetPlotDateOnY(), set.flags[2]);
        EXPECT_EQ(loaded.GetShowDataLabelOnGraph(), set.flags[3]);
        EXPECT_EQ(loaded.GetShowDataLabelWithTooltip(), set.flags[4]);
        double lo = 0, hi = 0;
        // The X bounds must be checked before the Y call below, which reuses lo and hi.
        EXPECT_EQ(loaded.GetXScaleRange(&lo, &hi), set.xRange);
        if (set.xRange) {
          EXPECT_TRUE(lo == -1.5 && hi == 2e6);
        }
        EXPECT_EQ(loaded.GetYScaleRange(&lo, &hi), set.yRange);
        if (set.yRange) {
          EXPECT_TRUE(lo == 0.125 && hi == 3);
        }

        // A wrong count has to stop the test here, since reading past the end leaves the record
        // unchanged and would only produce confusing follow-up failures.
        ASSERT_EQ(loaded.GetNumberOfSeries(), set.series);
        for (int i = 0; i < set.series; ++i) {
          SP::CSeriesData s;
          loaded.GetSeries(i, s);
          EXPECT_EQ(s.name, want + std::to_string(i));
          EXPECT_TRUE(s.yvariable == want && s.xvariable == "x" && s.label == want && s.symbol == "Circle" &&
                      s.color == want);
        }
        ASSERT_EQ(loaded.GetNumberOfCalcLines(), set.calcLines);
        for (int i = 0; i < set.calcLines; ++i) {
          SP::CCalcLineData c;
          loaded.GetCalcLine(i, c);
          EXPECT_TRUE(c.label == want && c.bShowName == (i == 0) && c.bLabelPosSpecified && c.labelPosX == want &&
                      c.labelPosY == "4" && c.color == want);
          // Comparing the whole vector covers the count, the order and the empty second coordinate
          // at once.
          const std::vector<std::pair<std::string, std::string>> points = {{"1", want}, {want, ""}};
          EXPECT_EQ(c.points, points);
        }
        for (SP::ERefLineDirection direction : {SP::rldX, SP::rldY}) {
          ASSERT_EQ(loaded.GetNumberOfRefLines(direction), set.refLines);
          for (int i = 0; i < set.refLines; ++i) {
            SP::CRefLineData r;
            loaded.GetRefLine(direction, i, r);
            EXPECT_TRUE(r.value == want && r.label == want + "L" && r.color == want && r.type == i % 2);
            // No line style was set above. A loaded line takes its style from its position in its
            // own direction's list, so the first X line and the first Y line both get style 0.
            EXPECT_EQ(r.lineStyle, CVMLHelper::GetLineStyle(i));
            EXPECT_TRUE(r.resolvedValues.empty());
          }
        }
      }
    }
  }
}

TEST(ScatterplotOptions, LoadOptionsRules) {
  struct Case {
    const char* top;
    bool connect, onGraph, xSet;
    double xMin, xMax;
  } cases[] = {
      {"clv:connect-points=\"True\"", false, false, false, 0, 0},
      {"clv:connect-points=\"true\" clv:show-datalabel-on-graph=\"true\" clv:xscale-min=\"5\"", true, true, false, 0,
       0},
      // A stored range is taken in whatever order it comes; an unreadable bound stays.
      {"clv:xscale-min=\"5\" clv:xscale-max=\"2\"", false, false, true, 5, 2},
      {"clv:xscale-min=\"abc\" clv:xscale-max=\"2\"", false, false, true, 0, 2},
      {"clv:xscale-min=\"\" clv:xscale-max=\"2\"", false, false, false, 0, 0},
  };
  // Flags are true only for the exact text "true"; "True" reads as false. A range needs both
  // attributes present and not empty: a lone minimum or an empty one sets nothing, while "abc"
  // counts as present but leaves its bound at 0, giving 0..2.
  for (const Case& c : cases) {
    SP proxy;
    proxy.LoadOptions(Chart(c.top, "").c_str());
    EXPECT_EQ(proxy.GetConnectPoints(), c.connect) << c.top;
    // A new proxy starts with this flag on, yet a chart without the attribute loads it as off. A
    // missing flag therefore overwrites the option instead of keeping the earlier value.
    EXPECT_EQ(proxy.GetShowDataLabelOnGraph(), c.onGraph) << c.top;
    // The zeros matter for rows without a range: the getter leaves them untouched, and those rows
    // expect 0 and 0.
    double lo = 0, hi = 0;
    EXPECT_EQ(proxy.GetXScaleRange(&lo, &hi), c.xSet) << c.top;
    EXPECT_TRUE(lo == c.xMin && hi == c.xMax) << c.top;
  }

  // Reference types: only the exact "value" makes a value line; a Y line without a type is
  // reported and still added as a reference line.
  const std::string lines =
      "<v:group clv:component=\"x-ref-line\"><v:line clv:type=\"Value\"/><v:line clv:type=\"value\"/></v:group>"
      "<v:group clv:component=\"y-ref-line\"><v:line clv:value=\"f\"/></v:group>"
      "<v:group><v:group clv:component=\"calc-line\"/>"
      "<v:group clv:component=\"calc-line\"><v:shape clv:x-coordinate=\"1\"/></v:group></v:group>";
  SP proxy;
  {
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    // Loads two X lines, one Y line and two calculated lines. The calculated lines sit inside a
    // group that has no component of its own, as in the written form.
    proxy.LoadOptions(Chart("", lines).c_str());
    EXPECT_TRUE(answer.shown().empty()) << "a line without its type is the chart's, no failed check";
  }
  SP::CRefLineData r;
  // The expected types run 1, 0, 1, so a read that left r unchanged from the previous one would
  // fail.
  proxy.GetRefLine(SP::rldX, 0, r);
  EXPECT_EQ(r.type, 1);
  proxy.GetRefLine(SP::rldX, 1, r);
  EXPECT_EQ(r.type, 0);
  proxy.GetRefLine(SP::rldY, 0, r);
  EXPECT_TRUE(r.type == 1 && r.value == "f");
  ASSERT_EQ(proxy.GetNumberOfCalcLines(), 2);
  SP::CCalcLineData c;
  proxy.GetCalcLine(0, c);
  EXPECT_TRUE(c.points.empty());
  // The single shape has no y attribute; the point is kept, with an empty second coordinate,
  // rather than dropped.
  proxy.GetCalcLine(1, c);
  ASSERT_EQ(c.points.size(), 1u);
  EXPECT_TRUE(c.points[0].first == "1" && c.points[0].second.empty());

  // Loading again adds to the lists.
  {
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    // LoadOptions does not clear the lists first: two X lines and two calculated lines become four
    // of each. To replace a chart's options, load into a new proxy.
    proxy.LoadOptions(Chart("", lines).c_str());
  }
  EXPECT_EQ(proxy.GetNumberOfRefLines(SP::rldX), 4);
  EXPECT_EQ(proxy.GetNumberOfCalcLines(), 4);
}

TEST(ScatterplotOptions, UnparsableChartChangesNothing) {
  SP proxy;
  proxy.SetTitle("kept");
  // True is the telling choice, because a missing flag loads as false: a load that went on after
  // the parse failed would switch it off.
  proxy.SetConnectPoints(true);
  // The cast is required: the element type of the braced list cannot be deduced from a string
  // literal together with a bare nullptr.
  for (const char* xml : {"<Graph><v:group", static_cast<const char*>(nullptr)}) {
    lvtest::ScopedMessageBoxAnswer answer(IDNO);
    proxy.LoadOptions(xml);
    EXPECT_TRUE(answer.shown().empty()) << Messages(answer);
  }
  EXPECT_EQ(proxy.GetTitle(), "kept");
  EXPECT_TRUE(proxy.GetConnectPoints());
}

TEST(ScatterplotOptions, SetDataOwnsItsSource) {
  SP proxy;
  // Each entry adds a series whose name also becomes its X variable, while the Y variable stays
  // empty. An entry without points, like "b", still counts.
  proxy.SetData({{"a", {{1, 2, ""}}}, {"b", {}}});
  ASSERT_EQ(proxy.GetNumberOfSeries(), 2);
  SP::CSeriesData s;
  proxy.GetSeries(1, s);
  EXPECT_TRUE(s.name == "b" && s.xvariable == "b" && s.yvariable.empty());
  // A second source releases the owned one (the sanitizer build sees a leak otherwise).
  proxy.SetData({{"c", {}}});
  // The proxy only borrows a source given through SetDataSrc. This one is on the stack and is
  // destroyed before the proxy, so the proxy must neither delete it nor touch it in its
  // destructor.
  CXYDataSrc own;
  proxy.SetDataSrc(&own);
  // Two series from the first SetData plus one from the second; neither a new source nor the empty
  // one removes earlier series.
  EXPECT_EQ(proxy.GetNumberOfSeries(), 3);
}

}  // namespace scatterplot_options_test

namespace scatterplot_options_test {

// Sets the axis ranges that the data fetch would settle.
class RangedProxy : public CScatterplotProxy {
 public:
  // Writes the members directly, so that ranges such as 3..3, which SetXScaleRange turns away, can
  // reach the percentile code.
  void SetAxes(double x0, double x1, double y0, double y1) { m_dXMin = x0, m_dXMax = x1, m_dYMin = y0, m_dYMax = y1; }
};

// A percentile is (value - min) / (max - min) * 100 and is not clamped: on 10..20 the value 25
// gives 150, and on -5..5 the value -10 gives -50.
TEST(ScatterplotValues, PercentilesAndEmptyRanges) {
  RangedProxy proxy;
  proxy.SetAxes(10, 20, -5, 5);
  EXPECT_DOUBLE_EQ(proxy.GetXPercentile(10), 0);
  EXPECT_DOUBLE_EQ(proxy.GetXPercentile(20), 100);
  EXPECT_DOUBLE_EQ(proxy.GetXPercentile(25), 150);
  EXPECT_DOUBLE_EQ(proxy.GetYPercentile(-10), -50);
  // Wide ranges of large values keep their resolution.
  proxy.SetAxes(1e15, 1e15 + 4, 0, 1);
  // Doubles near 1e15 are 0.125 apart, so both bounds and the value are exact and 1 / 4 gives 25.
  // Any step through a narrower type would collapse the range.
  EXPECT_DOUBLE_EQ(proxy.GetXPercentile(1e15 + 1), 25);

  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // None of these has a usable width: zero, infinite or not a number. The bounds of the last are
  // finite, but their difference, 3.4e308, overflows to infinity.
  const double empty[][2] = {{3, 3}, {0, inf}, {-inf, inf}, {nan, 1}, {-1.7e308, 1.7e308}};
  for (const auto& range : empty) {
    proxy.SetAxes(range[0], range[1], range[0], range[1]);
    // On 3..3 a plain division would give 0 / 0 for the value 3 and -3 / 0 for the value 0; the
    // results must be finite in both cases.
    for (double v : {0.0, 3.0, 1e300}) {
      const double x = proxy.GetXPercentile(v), y = proxy.GetYPercentile(v);
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << range[0] << ".." << range[1] << " at " << v;
    }
  }
  proxy.SetAxes(3, 3, 3, 3);
  EXPECT_EQ(proxy.GetXPercentile(3), 0);
}

TEST(ScatterplotValues, ConvertValues) {
  SP proxy;
  struct Case {
    const char* text;
    double value;
    bool ok;
  } numbers[] = {{"12.5", 12.5, true}, {"12,5", 0, false},  {"1,250", 0, false},
                 {"", 0, false},       {nullptr, 0, false}, {"x", 0, false}};
  // A comma is accepted neither as a decimal sign nor as a thousands separator, so "12,5" and
  // "1,250" both fail. A failed conversion returns 0, which only the flag tells apart from a real
  // zero.
  for (const Case& c : numbers) {
    // Starts as the opposite of the expected result, so a conversion that never writes the flag
    // fails.
    bool ok = !c.ok;
    EXPECT_EQ(proxy.ConvertXValue(c.text, &ok), c.value) << (c.text ? c.text : "null");
    EXPECT_EQ(ok, c.ok) << (c.text ? c.text : "null");
    // The flag pointer is optional.
    EXPECT_EQ(proxy.ConvertYValue(c.text, nullptr), c.value);
  }
  proxy.SetPlotDateOnX(true);
  bool ok = false;
  // Dates become day numbers; 2000-01-01 is 36526, so the next day is 36527.
  EXPECT_EQ(proxy.ConvertXValue("2000-01-02", &ok), 36527);
  EXPECT_TRUE(ok);
  // The user's own short date form reads too.
  std::u16string shortDate;
  // "ddddd" stands for the locale's short date, so the text differs between machines; going from
  // the day number to text and back works for all of them.
  ASSERT_TRUE(groundwork::ConvertDateToStr(36527, u"ddddd", shortDate, LOCALE_USER_DEFAULT));
  ok = false;
  EXPECT_EQ(proxy.ConvertXValue(groundwork::ToUtf8(shortDate).c_str(), &ok), 36527) << lvtest::Utf8(shortDate);
  EXPECT_TRUE(ok);
  EXPECT_EQ(proxy.ConvertXValue("no date", &ok), 0);
  EXPECT_FALSE(ok);
  // The Y axis still reads numbers.
  EXPECT_EQ(proxy.ConvertYValue("12.5", &ok), 12.5);
}

}  // namespace scatterplot_options_test

namespace scatterplot_options_test {

// Python's XML reader finds the components of a drawn chart with the values that were set.
TEST(ScatterplotOutside, PythonReadsTheComponents) {
  if (!lvtest::RequireTool("python3")) return;
  SP proxy;
  proxy.AddSeries({"R&D <1>", "y\"v\"", "x", "", "Circle", "#FF0000"});
  SP::CCalcLineData calc;
  calc.label = "a\r\nb";
  calc.points = {{"1", "2"}};
  proxy.AddCalcLine(calc);
  SP::CRefLineData ref;
  ref.value = "5";
  ref.label = "<five>";
  proxy.AddRefLine(SP::rldY, ref);
  const std::string script = lvtest::Scratch("chart_components.py");
  // ElementTree replaces prefixes by the namespace in braces, so C must match what WrapDialog
  // binds to clv. A missing attribute prints as None, which is what the calculated line shows for
  // its Y variable.
  lvtest::WriteAll(script,
                   "import sys, xml.etree.ElementTree as ET\n"
                   "C = '{corvanta-clv}'\n"
                   "for e in ET.parse(sys.argv[1]).iter():\n"
                   "    kind = e.get(C + 'component')\n"
                   "    if kind in ('series', 'calc-line'):\n"
                   "        print(kind, e.get(C + 'name') or e.get(C + 'label'), e.get(C + 'yvariable'))\n"
                   "    if kind == 'y-ref-line':\n"
                   "        for line in e:\n"
                   "            print(kind, line.get(C + 'label'), line.get(C + 'value'), line.get(C + 'type'))\n");
  // Both modes must print the same three lines, so a drawing may not contain extra elements marked
  // as these components.
  for (bool design : {true, false}) {
    const std::string path = lvtest::Scratch("chart_components.xml");
    lvtest::WriteAll(path, charttest::WrapDialog(proxy.CreateGraph(design, nullptr)));
    EXPECT_EQ(lvtest::RunTool("python3 " + script + " " + path),
              "series R&D <1> y\"v\"\ncalc-line a<br/>b None\ny-ref-line <five> 5 value\n");
  }
}

}  // namespace scatterplot_options_test
