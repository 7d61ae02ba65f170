// The metrics view's save-as and picture, judged by outside programs where they can read
// the result: the proposed name, the text file's encoding, the web archive and its
// temporary page, and the pictures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lv/LvStrings.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/tests/htmlview/ChartsInBrowser.h"
#include "lv/tests/metricsview/MetricsViewFixture.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/PageExport.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using lvtest::ShellQuoted;

std::string Python(const std::string& script, const std::string& path) {
  return lvtest::RunTool("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path));
}

// The view's chart in a window of its own, shown, as a double click on the chart opens it;
// null when the page has no chart.
TGraphViewer* OpenChartWindow(TMetricsView& view) {
  IHTMLElement* raw = nullptr;
  if (!FindElementByID(u"MetricGraph", view.wbBrowser, &raw)) return nullptr;
  const auto chart = platform::ComPtr<IHTMLElement>::Adopt(raw);
  ATL::CComBSTR outer;
  chart->get_outerHTML(&outer.m_str);
  auto* viewer = new TGraphViewer(&view);
  if (!viewer->SetGraphManager(&view.ChartWindows(), u"MetricGraph")) {
    delete viewer;
    return nullptr;
  }
  viewer->SetGraphHtml(webtext::BstrText(outer));
  viewer->Show();
  vcl::Application->ProcessMessages();
  return viewer;
}

TEST_F(MetricsViewTest, TheProposedNameIsTheProjectsMadeValid) {
  Fill(metricstest::MetricXml(2));
  TMetricsView* view = OpenView();
  project.SetName(u"Plant A/B");
  EXPECT_EQ(view->DefaultExportName(), u"Plant A B - Y Metrics");
  project.SetName(u"");
  EXPECT_EQ(view->DefaultExportName(), u"Y Metrics");
  delete view;
}

TEST_F(MetricsViewTest, TheTextFileIsUtf16AfterItsMarkWithoutATrailingZero) {
  Fill(metricstest::MetricXml(2));
  TMetricsView* view = OpenView();
  const std::string path = lvtest::FreshPath("report");
  std::string page;
  view->SaveDocumentToStream(page, /*terminate=*/false);
  ASSERT_TRUE(view->ExportPage(page, 6, platform::FromUtf8(path)));
  const std::string bytes = lvtest::ReadAll(path + ".txt");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  const std::u16string text(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  EXPECT_NE(text.find(u"Defects"), std::u16string::npos);
  EXPECT_EQ(text.find(u'\0'), std::u16string::npos);
  delete view;
}

TEST_F(MetricsViewTest, TheWebArchiveHoldsThePageAndLeavesNoTemporaryPage) {
  Fill(metricstest::MetricXml(2));
  TMetricsView* view = OpenView();
  const std::string target = lvtest::FreshPath("out.final.mht");
  std::string page;
  view->SaveDocumentToStream(page, /*terminate=*/false);
  ASSERT_TRUE(view->ExportPage(page, 2, platform::FromUtf8(target)));
  const std::u16string folder = GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER));
  EXPECT_TRUE(WebArchivePageName(folder, platform::FromUtf8(target)).ends_with(u"/out.htm"));
  EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(WebArchivePageName(folder, platform::FromUtf8(target)))));
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(Python("import sys,email; m=email.message_from_binary_file(open(sys.argv[1],'rb'));"
                   "print(any(b'Defects' in (p.get_payload(decode=True) or b'') for p in m.walk()"
                   " if not p.is_multipart()))",
                   target),
            "True\n");
  delete view;
}

// Browsers draw no VML: the saved page and archive carry the chart as a PNG picture in the
// page's parts folder, which Chromium draws; the view's own page keeps its VML.
TEST_F(MetricsViewTest, TheSavedPageAndArchiveShowTheChartAsAPictureInABrowser) {
  Fill(metricstest::MetricXml(3));
  TMetricsView* view = OpenView();
  std::string page;
  view->SaveDocumentToStream(page, /*terminate=*/false);
  ASSERT_NE(page.find("v:group"), std::string::npos) << "the view's page draws its chart in VML";
  const std::string folder = lvtest::FreshFolder("metrics-chart");
  ASSERT_TRUE(view->ExportPage(page, 1, platform::FromUtf8(folder + "Plant.htm")));
  ASSERT_TRUE(view->ExportPage(page, 2, platform::FromUtf8(folder + "Plant.mht")));
  const std::string chart = folder + "Plant_files/Chart1.png";
  ASSERT_TRUE(std::filesystem::exists(chart));
  const std::string saved = lvtest::ReadAll(folder + "Plant.htm");
  EXPECT_NE(saved.find("src=\"Plant_files/Chart1.png\""), std::string::npos);
  EXPECT_EQ(saved.find("<v:group"), std::string::npos);
  EXPECT_NE(saved.find("Defects"), std::string::npos);
  EXPECT_NE(saved.find("<TITLE>Form</TITLE>"), std::string::npos) << "the starter page keeps its own title";
  std::string shown;
  view->SaveDocumentToStream(shown, /*terminate=*/false);
  EXPECT_NE(shown.find("v:group"), std::string::npos) << "the program's own page keeps its VML";
  lvtest::ExpectBrowserDrawsChart("file://" + folder + "Plant.htm", chart);
  lvtest::ExpectBrowserDrawsChart("file://" + folder + "Plant.mht", chart);
  delete view;
}

// The chart's own window saves its page and archive for browsers as the view does: the chart
// as a picture that Chromium draws.
TEST_F(MetricsViewTest, TheChartWindowsSavedPageAndArchiveShowTheChartInABrowser) {
  Fill(metricstest::MetricXml(3));
  TMetricsView* view = OpenView();
  TGraphViewer* viewer = OpenChartWindow(*view);
  ASSERT_NE(viewer, nullptr);
  const std::string folder = lvtest::FreshFolder("chart-window");
  ASSERT_TRUE(viewer->SaveAs(kSaveGraphPage, platform::FromUtf8(folder + "Chart.htm")));
  ASSERT_TRUE(viewer->SaveAs(kSaveGraphArchive, platform::FromUtf8(folder + "Chart.mht")));
  const std::string chart = folder + "Chart_files/Chart1.png";
  ASSERT_TRUE(std::filesystem::exists(chart));
  EXPECT_NE(lvtest::ReadAll(folder + "Chart.htm").find("src=\"Chart_files/Chart1.png\""), std::string::npos);
  lvtest::ExpectBrowserDrawsChart("file://" + folder + "Chart.htm", chart);
  lvtest::ExpectBrowserDrawsChart("file://" + folder + "Chart.mht", chart);
  viewer->Close();
  vcl::Application->ProcessMessages();
  delete view;
}

// The chart window fills itself with the chart, but its pictures lay the chart out at the
// size the view made it for: stretched to the window, the drawing would scale while the
// title kept its size and ran off both edges. Read by PIL: the title's ink lies inside the
// picture, in the PNG, the JPEG and the saved page's picture of the chart, and the window
// shows the chart stretched again.
TEST_F(MetricsViewTest, TheChartWindowsPicturesHoldALongTitleWhole) {
  std::string xml = metricstest::MetricXml(3);
  xml.replace(xml.find("name='DPMO'"), 11,
              "name='Defects per million opportunities of the east wing assembly line in the second shift'");
  Fill(xml);
  TMetricsView* view = OpenView();
  TGraphViewer* viewer = OpenChartWindow(*view);
  ASSERT_NE(viewer, nullptr);
  const std::string folder = lvtest::FreshFolder("chart-window-pictures");
  ASSERT_TRUE(viewer->SaveAs(kSaveGraphPng, platform::FromUtf8(folder + "Chart.png")));
  ASSERT_TRUE(viewer->SaveAs(kSaveGraphJpeg, platform::FromUtf8(folder + "Chart.jpg")));
  ASSERT_TRUE(viewer->SaveAs(kSaveGraphPage, platform::FromUtf8(folder + "Chart.htm")));
  const auto stretched = [&] {
    IHTMLElement* shown = nullptr;
    FindElementByID(u"MetricGraph", viewer->wbGraph->Document(), &shown);
    const auto chart = platform::ComPtr<IHTMLElement>::Adopt(shown);
    IHTMLStyle* style = nullptr;
    if (chart) chart->get_style(&style);
    const auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
    VARIANT width{};
    if (held) held->get_width(&width);
    const bool full = width.vt == VT_BSTR && width.bstrVal && std::u16string(width.bstrVal) == u"100%";
    platform::VariantClear(&width);
    return full;
  };
  EXPECT_TRUE(stretched());
  viewer->Close();
  vcl::Application->ProcessMessages();
  delete view;
  for (const char* picture : {"Chart.png", "Chart.jpg", "Chart_files/Chart1.png"})
    lvtest::ExpectTitleInsidePicture(folder + picture, 600);
}

TEST_F(MetricsViewTest, PicturesOpenAndTheViewRendersItself) {
  Fill(metricstest::MetricXml(3));
  TMetricsView* view = OpenView();
  std::string page;
  view->SaveDocumentToStream(page, /*terminate=*/false);
  const std::string png = lvtest::FreshPath("chart");
  ASSERT_TRUE(view->ExportPage(page, 4, platform::FromUtf8(png)));
  const std::string jpeg = lvtest::FreshPath("chart.jpeg");
  ASSERT_TRUE(view->ExportPage(page, 3, platform::FromUtf8(jpeg)));
  EXPECT_FALSE(std::filesystem::exists(jpeg + ".jpg"));
  vcl::TPicture picture;
  int state = 0;
  EXPECT_TRUE(view->RenderToPicture(&picture, &state));
  EXPECT_EQ(state, -1);
  EXPECT_GE(picture.Bitmap().Width(), 640);
  EXPECT_FALSE(view->RenderToPicture(nullptr, &state));
  EXPECT_EQ(view->GetRenderFlags(), THtmlView::kRenderSelectionPicture);
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(Python("import sys; from PIL import Image; print(Image.open(sys.argv[1]).format)", png + ".png"), "PNG\n");
  EXPECT_EQ(Python("import sys; from PIL import Image; print(Image.open(sys.argv[1]).format)", jpeg), "JPEG\n");
  delete view;
}

}  // namespace
