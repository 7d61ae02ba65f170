// Charts of a form page drawn again from the form data: hashes that spare unchanged charts,
// blank charts, design mode, the markup repair, and viewer windows that are refreshed
// without taking the focus.

#include <gtest/gtest.h>

#include <string>

#include "core/charts/GraphCtrl.h"
#include "groundwork/XmlUtil.h"
#include "lv/htmlview/Charts.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace charts_test {

using formviewtest::AttrOf;
using formviewtest::N;
using formviewtest::Page;
using formviewtest::W;
using Mode = CHtmlUpdateGraphs::EMode;

// Records what the form asks of the viewer windows; one viewer shows chart "G1".
class FakeViewers final : public IGraphViewers {
 public:
  explicit FakeViewers(const Page& page) : m_page(page) {}
  bool HasViewer(const std::u16string& id) override { return id == u"G1"; }
  IHTMLDocument3* GetViewerPage(const std::u16string&) override { return m_page.doc3.get(); }
  void ShowViewer(const std::u16string& id) override { calls += "show " + N(id) + ";"; }
  void RaiseViewer(const std::u16string& id) override { calls += "raise " + N(id) + ";"; }
  void ActivateViewer(const std::u16string& id) override { calls += "activate " + N(id) + ";"; }
  void HideViewer(const std::u16string& id) override { calls += "hide " + N(id) + ";"; }
  void CloseViewers() override { calls += "close;"; }
  std::string calls;

 private:
  const Page& m_page;
};

std::string StoredBar() {
  CBarChartProxy model;
  model.SetTitle("Defects");
  model.SetDataSource("Defects");
  model.AddSeries("Count");
  model.SetXLabel("Kind");
  return model.CreateGraph(/*designMode=*/true, nullptr);
}

std::string ChartPage(const std::string& id, const std::string& inner) {
  return "<div id=" + id + " clv:control=graph clv:graphtype=bar-chart style='width:300px;height:200px'>" + inner +
         "</div>";
}

constexpr const char* kBlank = "<v:group><v:rect style='width:300px'></v:rect></v:group>";

class ChartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.reset(LoadXML(W(lvtest::SourceFile("core/tests/data/charts/form_charts.xml")).c_str()));
    ASSERT_NE(data, nullptr);
  }
  void Run(const Page& page, Mode mode, IGraphViewers* viewers) {
    CHtmlUpdateGraphs graphs(data.get(), mode);
    formviewtest::Walk(page, graphs);
    graphs.SetGraphManager(viewers);
    graphs.ApplyGraphUpdates();
  }
  groundwork::XmlDocHandle data;
};

TEST_F(ChartsTest, ChangedChartsAreWrittenOnceAndTheirViewerIsRaisedWithoutFocus) {
  Page page(ChartPage("G1", StoredBar()) + ChartPage("G2", StoredBar()));
  Page viewer("<div id=G1>old</div>");
  FakeViewers viewers(viewer);
  Run(page, Mode::kFillOut, &viewers);
  const std::string hash = AttrOf(page, u"G1", u"clv:graph-hash");
  EXPECT_EQ(hash.size(), 32u);
  const std::string drawn = N(formviewtest::Outer(page.ById(u"G1").get()));
  EXPECT_NE(drawn.find("Defects"), std::string::npos);
  EXPECT_EQ(N(formviewtest::Outer(viewer.ById(u"G1").get())), drawn);
  EXPECT_EQ(viewers.calls, "raise G1;show G1;");  // never "activate": the form keeps the focus

  // Nothing changed: nothing is written, no viewer is touched.
  SetHTMLNodeAttribute(page.ById(u"G1").get(), u"clv:marker", u"kept");
  viewers.calls.clear();
  Run(page, Mode::kFillOut, &viewers);
  EXPECT_EQ(AttrOf(page, u"G1", u"clv:graph-hash"), hash);
  EXPECT_EQ(viewers.calls, "");
  EXPECT_EQ(N(formviewtest::Outer(viewer.ById(u"G1").get())), drawn);
}

TEST_F(ChartsTest, BlankChartsAreDrawnAlsoInDesignModeAndUnderAnUnchangedHash) {
  Page page(ChartPage("B", kBlank) + ChartPage("D", StoredBar()));
  const std::string stored = N(formviewtest::Outer(page.ById(u"D").get()));
  Run(page, Mode::kDesign, nullptr);
  EXPECT_NE(AttrOf(page, u"B", u"clv:graph-hash"), "<absent>");
  EXPECT_EQ(N(formviewtest::Outer(page.ById(u"D").get())), stored);  // drawn charts stay in design mode

  // Blank again under the hash of what it will be drawn as: it is drawn all the same.
  const std::string hash = AttrOf(page, u"B", u"clv:graph-hash");
  const std::u16string drawn = formviewtest::Outer(page.ById(u"B").get());
  page.ById(u"B")->put_innerHTML(ATL::CComBSTR(W(kBlank).c_str()));
  Run(page, Mode::kDesign, nullptr);
  EXPECT_EQ(AttrOf(page, u"B", u"clv:graph-hash"), hash);
  EXPECT_EQ(formviewtest::Outer(page.ById(u"B").get()), drawn);
}

TEST(FixGraphXml, NamespaceDeclarationsOfTheBrowserAreDropped) {
  const std::string plain = GraphXmlOf(u"<v:group><v:rect fillcolor=red></v:rect></v:group>");
  EXPECT_FALSE(plain.empty());
  EXPECT_EQ(GraphXmlOf(u"<?xml:namespace prefix = v ns = \"urn:schemas-microsoft-com:vml\" />"
                       u"<v:group><v:rect fillcolor=red></v:rect></v:group>"),
            plain);
  EXPECT_EQ(GraphXmlOf(u"<v:group><?xml:namespace prefix = v /><v:rect fillcolor=red></v:rect></v:group>"), plain);
  EXPECT_FALSE(IsGraphBlank(plain.c_str()));
  // The chart models fill the background through a child.
  EXPECT_FALSE(IsGraphBlank(GraphXmlOf(W(StoredBar())).c_str()));
  EXPECT_TRUE(IsGraphBlank(GraphXmlOf(u"<v:group><v:rect><v:fill color=''></v:fill></v:rect></v:group>").c_str()));
  EXPECT_TRUE(IsGraphBlank(GraphXmlOf(u"<v:group><v:rect fillcolor=''></v:rect></v:group>").c_str()));
  EXPECT_FALSE(IsGraphBlank(GraphXmlOf(u"<v:group></v:group>").c_str()));
  EXPECT_FALSE(IsGraphBlank("<not xml"));
}

}  // namespace charts_test
