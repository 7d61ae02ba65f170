// Printing the diagram: pages across and down by the print settings, the part of the
// diagram on each page, settings from a file that would divide by nothing or overflow,
// and a printed PDF judged by pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "lv/diagram/FlowShape.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "testkit/TestFiles.h"

namespace {

using lvdiagram_test::ChartTest;

// A fake Letter printer whose jobs go to a PDF file, behind Printer() while it lives.
struct TPdfPrinter {
  explicit TPdfPrinter(const std::string& name) {
    vcltest::FakePrinterSpec spec;
    spec.name = u"Pdf";
    spec.marginMm = 0;
    spec.dpi = 300;
    spec.pdfPath = path = lvtest::FreshPath(name);
    system.Add(spec);
    previous = vcl::SetPrintSystem(&system);
  }
  ~TPdfPrinter() { vcl::SetPrintSystem(previous); }
  vcltest::FakePrintSystem system;
  std::string path;
  vcl::IPrintSystem* previous = nullptr;
};

class ChartPrint : public ChartTest {
 protected:
  // An item reaching (right, bottom) whose extent is exactly its box.
  TFlowShape* Reach(int right, int bottom, TPoint from = {0, 0}) {
    auto* shape = new TFlowShape(chart.get(), ntRectangle, {from.X, from.Y, right, bottom});
    shape->UpdatePolygon();
    shape->GetShadow().SetVisible(false);
    shape->GetPen().SetWidth(1);
    chart->Items().Add(shape);
    return shape;
  }
  struct TPages {
    int across, down;
    double scale;
  };
  TPages Init() {
    TPages p{};
    chart->PreviewPageInit(p.across, p.down, p.scale);
    return p;
  }
};

TEST_F(ChartPrint, PagesFollowTheScaling) {
  ASSERT_EQ(chart->PrintSettings().GetPrintAreaSize(), (TPoint{9360, 12960}));
  Reach(10000, 5000);
  TPages p = Init();
  EXPECT_EQ(p.across, 2);
  EXPECT_EQ(p.down, 1);
  EXPECT_EQ(chart->PreviewPageCount(), 2);
  chart->PrintSettings().Scaling = psFitTo;
  p = Init();
  EXPECT_EQ(p.across, 1);
  EXPECT_EQ(p.down, 1);
  EXPECT_DOUBLE_EQ(p.scale, 9360.0 / 10030);
  chart->PrintSettings().Scaling = psNone;
  EXPECT_EQ(chart->PreviewPageCount(), 2);
}

// The pages follow the default printer's paper: with an A4 printer as the default the
// print area is A4's, less the margins, where the machine without printers gives Letter's.
TEST_F(ChartPrint, ThePrintAreaFollowsTheDefaultPrintersPaper) {
  vcltest::FakePrintSystem system;
  vcltest::FakePrinterSpec a4;
  a4.name = u"A4";
  a4.papers = {*vcl::StandardPaper(vcl::DMPAPER_A4), *vcl::StandardPaper(vcl::DMPAPER_LETTER)};
  system.Add(a4);
  system.SetDefault(0);
  vcl::IPrintSystem* previous = vcl::SetPrintSystem(&system);
  const TPoint area = chart->PrintSettings().GetPrintAreaSize();
  vcl::SetPrintSystem(previous);
  // 210 x 297 mm is 11906 x 16838 twips; an inch of margin on each side.
  EXPECT_NEAR(area.X, 11906 - 2 * 1440, 10);
  EXPECT_NEAR(area.Y, 16838 - 2 * 1440, 10);
  EXPECT_EQ(chart->PrintSettings().GetPrintAreaSize(), (TPoint{9360, 12960})) << "Letter without the printer";
}

TEST_F(ChartPrint, ASmallDiagramIsNeverEnlarged) {
  Reach(1000, 1000);
  chart->PrintSettings().Scaling = psFitTo;
  EXPECT_DOUBLE_EQ(Init().scale, 1);
  EXPECT_EQ(chart->PreviewPageCount(), 1);
}

TEST_F(ChartPrint, PagesAreNumberedInTheirOrder) {
  Reach(3 * 9360 - 100, 2 * 12960 - 100);
  ASSERT_EQ(chart->PreviewPageCount(), 6);
  chart->PrintSettings().Ordering = poAcrossDown;
  EXPECT_EQ(chart->PreviewPageRect(4).Left, 0);  // column 0, row 1
  EXPECT_EQ(chart->PreviewPageRect(4).Top, 12960);
  chart->PrintSettings().Ordering = poDownAcross;
  EXPECT_EQ(chart->PreviewPageRect(4).Left, 9360);  // column 1, row 1
  EXPECT_EQ(chart->PreviewPageRect(4).Top, 12960);
  EXPECT_EQ(chart->PreviewPageRect(7), TRect());
  EXPECT_EQ(chart->PreviewPageRect(0), TRect());
}

TEST_F(ChartPrint, TheSelectionPrintsFromItsCorner) {
  TFlowShape* far = Reach(9000, 9000, {5000, 6000});
  Reach(1000, 1000);
  chart->SetSelected(far);
  chart->PrintSettings().Selection = true;
  const TRect r = chart->PreviewPageRect(1);
  EXPECT_EQ(r.Left, 5000 - 15);
  EXPECT_EQ(r.Top, 6000 - 15);
  chart->PrintSettings().Selection = false;
  EXPECT_EQ(chart->PreviewPageRect(1).Left, 0);
}

// Settings read from a project file: fit pages or a zoom of nothing, margins wider than
// the paper, items at the far end of the coordinates at zoom 400. The pages stay
// between 1 and 10,000 in each direction and no scale is 0.
TEST_F(ChartPrint, PageArithmeticHoldsAgainstHostileSettings) {
  Reach(kDiagramCoordinateLimit, kDiagramCoordinateLimit);
  TPrintSettings& settings = chart->PrintSettings();
  struct TCase {
    const char* what;
    TPrintScaling scaling;
    int fitX, fitY, zoom, margin;
  };
  const TCase cases[] = {
      {"fit to no pages", psFitTo, 0, 0, 100, 1440},        {"fit to negative pages", psFitTo, -3, -1, 100, 1440},
      {"zoom of nothing", psZoom, 1, 1, 0, 1440},           {"zoom 400 far out", psZoom, 1, 1, 400, 1440},
      {"margins past the paper", psZoom, 1, 1, 400, 20000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    settings.Scaling = c.scaling;
    settings.FitToPagesX = c.fitX;
    settings.FitToPagesY = c.fitY;
    settings.Zoom = c.zoom;
    settings.SetLeftMargin(c.margin);
    settings.SetRightMargin(c.margin);
    const TPages p = Init();
    EXPECT_GT(p.scale, 0);
    EXPECT_GE(p.across, 1);
    EXPECT_LE(p.across, 10000);
    EXPECT_GE(p.down, 1);
    EXPECT_LE(p.down, 10000);
    const TRect r = chart->PreviewPageRect(p.across * p.down);
    EXPECT_GE(r.Width(), 0);
    EXPECT_GE(r.Height(), 0);
  }
}

TEST_F(ChartPrint, AnEmptyPageDrawsNothingAndShownNumbersReachTheFooter) {
  Reach(1000, 1000);
  gfx::RecordingSurface page(gfx::DeviceInfo::Plain(2550, 3300, 300, 300));
  vcl::TCanvas canvas;
  canvas.Attach(page, 300);
  EXPECT_EQ(chart->PreviewPage(&canvas, 2, 0, 0), 0);
  EXPECT_TRUE(page.Commands().empty());
  chart->SetZoom(150);
  chart->SetScrollX(400);
  EXPECT_EQ(chart->PreviewPage(&canvas, 1, 3, 7), 1);
  EXPECT_EQ(chart->GetZoom(), 150);
  EXPECT_EQ(chart->ScrollX(), 400);
  EXPECT_EQ(chart->DrawTarget, dtScreen);
  EXPECT_FALSE(page.Commands().empty());
}

TEST_F(ChartPrint, APrintedDiagramCountsItsPagesInTheFooter) {
  TPdfPrinter printer("print/diagram.pdf");
  TFlowShape* left = Reach(4000, 3000, {1440, 1440});
  left->SetText("First page");
  TFlowShape* right = Reach(16000, 3000, {12000, 1440});
  right->SetText("Second page");
  chart->PrintSettings().Footer = u"&[c]Page &[page] of &[pages]";
  chart->PrintSettings().Header = u"&[l]Process map&[r]Lumivane";
  ASSERT_EQ(chart->PreviewPageCount(), 2);
  ASSERT_TRUE(chart->Print());
  const std::string info = lvtest::RunTool("pdfinfo '" + printer.path + "'");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), chart->PreviewPageCount()) << info;
  const std::string text = lvtest::RunTool("pdftotext -layout '" + printer.path + "' -");
  EXPECT_NE(text.find("Page 1 of 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 2 of 2"), std::string::npos) << text;
  EXPECT_NE(text.find("First page"), std::string::npos) << text;
  EXPECT_NE(text.find("Second page"), std::string::npos) << text;
  EXPECT_NE(text.find("Process map"), std::string::npos) << text;
  if (const char* folder = std::getenv("LV_PICTURES_DIR"))
    lvtest::RunCommand("pdftoppm -r 60 -png '" + printer.path + "' " + std::string(folder) + "/printed_page");
}

}  // namespace
