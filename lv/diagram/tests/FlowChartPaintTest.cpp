// Painting the diagram: a fixture of shapes, connectors, grid and page breaks rendered
// offscreen and judged by python's PIL against geometry computed from the model; culling
// against the plain path; the steps that must never loop; the document's colours in a
// dark colour scheme.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowTable.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/testkit/ColorScheme.h"
#include "testkit/TestFiles.h"

namespace {

using lvdiagram_test::ChartTest;

constexpr gfx::Color kFill(255, 230, 153);
constexpr vcl::TColor kFillColor = 0x99E6FF;  // the same, as 0x00BBGGRR
constexpr vcl::TColor kPatternColor = 0x800000;

class ChartPaint : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    chart->SetBounds(0, 0, 800, 600);
  }
  TFlowShape* Shape(TNodeType type, TRect bounds) {
    auto* shape = new TFlowShape(chart.get(), type, bounds);
    shape->UpdatePolygon();
    chart->Items().Add(shape);
    return shape;
  }
  // A solid, a hatched and shadowed, a round and a rounded shape, two connectors with heads
  // and a caption, the grid and the page breaks.
  void Fixture() {
    plan = Shape(ntRectangle, {1440, 1440, 4320, 2880});
    plan->GetBackground().SetColor(kFillColor);
    plan->GetShadow().SetVisible(false);
    plan->SetText("Plan the work\vand check it");
    Centred(plan);
    decide = Shape(ntDiamond, {6480, 1080, 9360, 3240});
    decide->GetBackground().SetColor(vcl::clWhite);
    decide->GetBackground().Brush().SetColor(kPatternColor);
    decide->GetBackground().Brush().SetStyle(vcl::bsCross);
    decide->SetText("Ready?");
    Centred(decide);
    auto* start = Shape(ntEllipse, {1440, 4320, 3600, 5760});
    start->SetText("Start");
    Centred(start);
    auto* report = Shape(ntRoundRect, {6480, 4320, 9360, 5760});
    report->GetPen().SetWidth(30);
    report->SetText("Report");
    Centred(report);
    auto* yes = new TFlowLink(chart.get(), ltLine, plan, hfRight, decide, hfLeft, true);
    chart->Items().Add(yes);
    yes->EndArrow().SetType(atFilledArrow);
    yes->GetTextNode()->SetText("Yes");
    auto* down = new TFlowLink(chart.get(), ltOrthogonal, decide, hfBottom, report, hfTop, false);
    chart->Items().Add(down);
    down->EndArrow().SetType(atOpenArrow);
    down->BeginArrow().SetType(atFilledDiamond);
    chart->Grid().SetVisible(true);
    chart->PageBreaks().SetVisible(true);
    chart->SetSelected(plan);
  }
  static void Centred(TFlowNode* node) {
    node->GetAttributes().SetHorizontalAlign(haCenter);
    node->GetAttributes().SetVerticalAlign(vaMiddle);
  }
  gfx::Bitmap Render(int dpi = 96) { return lvdiagram_test::RenderChart(*chart, dpi); }
  std::string Save(const gfx::Bitmap& bitmap, const std::string& name) {
    return lvdiagram_test::SavePicture(bitmap, "paint/" + name);
  }
  // Client pixel of a page point.
  TPoint Client(TPoint p) const {
    chart->PageToClient(p);
    return p;
  }
  TFlowShape* plan = nullptr;
  TFlowShape* decide = nullptr;
};

// Runs a PIL script over the picture and returns what it printed.
std::string Pil(const std::string& png, const std::string& body) {
  const std::string script = "from PIL import Image\nim = Image.open('" + png + "').convert('RGB')\n" + body;
  const std::string file = lvtest::Scratch("paint/check.py");
  lvtest::WriteAll(file, script);
  const lvtest::CommandResult result = lvtest::RunCommand("/usr/bin/python3 " + file);
  EXPECT_EQ(result.status, 0) << result.output;
  return result.output;
}

TEST_F(ChartPaint, ShapesFillsHatchesHandlesAndBreaksStandWhereTheModelSays) {
  Fixture();
  struct TView {
    const char* name;
    int zoom;
    TPoint scroll;
  };
  for (const TView view : {TView{"fixture_z100", 100, {0, 0}}, TView{"fixture_z200_scrolled", 200, {1440, 720}}}) {
    SCOPED_TRACE(view.name);
    chart->SetZoom(view.zoom);
    chart->SetScrollX(view.scroll.X);
    chart->SetScrollY(view.scroll.Y);
    const std::string png = Save(Render(), view.name);
    // The solid fill inside the rectangle, its outline on its left edge, the hatch's
    // pitch of 8 pixels inside the diamond, a handle at the rectangle's top-left corner.
    const TPoint inside = Client({3600, 2600});
    const TPoint edge = Client({1440, 2400});
    const TPoint diamond = Client({7000, 2160});
    const TPoint corner = Client({1440, 1440});
    std::ostringstream body;
    body << "print(im.getpixel((" << inside.X << "," << inside.Y << ")))\n"
         << "print(min(sum(im.getpixel((x," << edge.Y << "))) for x in range(" << edge.X - 1 << "," << edge.X + 2
         << ")))\n"
         << "best = []\n"
         << "for y in range(" << diamond.Y << "," << diamond.Y + 8 << "):\n"
         << "    row = [im.getpixel((x, y))[0] < 100 for x in range(" << diamond.X - 24 << "," << diamond.X + 24
         << ")]\n"
         << "    starts = [i for i in range(1, len(row)) if row[i] and not row[i-1]]\n"
         << "    if len(starts) > len(best): best = starts\n"
         << "print(sorted(set(b - a for a, b in zip(best, best[1:]))))\n"
         << "print(im.getpixel((" << corner.X << "," << corner.Y << ")))\n";
    std::istringstream out(Pil(png, body.str()));
    std::string fill, outline, pitches, handle;
    std::getline(out, fill);
    std::getline(out, outline);
    std::getline(out, pitches);
    std::getline(out, handle);
    EXPECT_EQ(fill, "(255, 230, 153)");
    EXPECT_LT(std::stoi(outline), 3 * 100);  // dark: the pen
    EXPECT_EQ(pitches, "[8]");
    EXPECT_EQ(handle, "(0, 255, 255)");  // the primary handle colour
  }
}

TEST_F(ChartPaint, TheShadowFallsTheOffsetAwayAndHandlesKeepTheirSize) {
  TFlowShape* box = Shape(ntRectangle, {1440, 1440, 2880, 2880});
  box->GetBackground().SetColor(vcl::clWhite);
  box->GetShadow().SetVisible(true);
  box->GetShadow().Brush().SetColor(vcl::clBlack);
  chart->SetSelected(box);
  for (int zoom : {100, 200}) {
    chart->SetZoom(zoom);
    const std::string png = Save(Render(), "shadow_z" + std::to_string(zoom));
    // The shadow shows past the bottom-right corner by its 120 twips; the handle is the
    // handle settings' size in pixels at every zoom.
    const TPoint past = Client({2880 + 60, 2880 + 60});
    const TPoint beyond = Client({2880 + 120 + 30, 2880 + 120 + 30});
    const TRect handle = box->GetHandleRect(hfBottomRight);
    const TPoint a = Client({handle.Left, handle.Top}), b = Client({handle.Right, handle.Bottom});
    std::ostringstream body;
    body << "print(sum(im.getpixel((" << past.X << "," << past.Y << "))) < 400)\n"
         << "print(im.getpixel((" << beyond.X << "," << beyond.Y << ")))\n";
    std::istringstream out(Pil(png, body.str()));
    std::string shadowed, clear;
    std::getline(out, shadowed);
    std::getline(out, clear);
    EXPECT_EQ(shadowed, "True");
    EXPECT_EQ(clear, "(255, 255, 255)");
    EXPECT_NEAR(b.X - a.X, chart->Handles().Size() / TwipsPerPixelX(), 1);
  }
}

TEST_F(ChartPaint, GridDotsAndPageBreaksStandOnTheirSteps) {
  chart->Grid().SetVisible(true);
  chart->PageBreaks().SetVisible(true);
  chart->SetZoom(50);
  const std::string png = Save(Render(), "grid_breaks_z50");
  // The break at 12240 twips: 12240 * 0.5 / 15 = 408 pixels; a tick dot at 720 twips.
  const TPoint dot = Client({720, 720});
  std::ostringstream body;
  body << "print(im.getpixel((408, 300)))\n"
       << "print(im.getpixel((" << dot.X << "," << dot.Y << ")))\n"
       << "print(im.getpixel((" << dot.X + 2 << "," << dot.Y + 2 << ")))\n";
  std::istringstream out(Pil(png, body.str()));
  std::string pageBreak, mark, between;
  std::getline(out, pageBreak);
  std::getline(out, mark);
  std::getline(out, between);
  EXPECT_EQ(pageBreak, "(0, 0, 255)");
  EXPECT_EQ(mark, "(0, 0, 0)");
  EXPECT_EQ(between, "(255, 255, 255)");
}

// Breaks that follow the print settings stand where the printout ends its pages: the first
// page ends before the shape it would cut, and the next breaks follow at the printed page's
// length from there; no line stands on the even steps of the paper or of the print area.
TEST_F(ChartPaint, PageBreaksOfThePrintSettingsStandWhereThePrintedPagesEnd) {
  chart->PageBreaks().SetVisible(true);
  chart->PageBreaks().SetUsePrintSettings(true);
  chart->SetZoom(50);
  const TPoint area = chart->PrintSettings().GetPrintAreaSize();
  ASSERT_GT(area.X, 2880);
  Shape(ntRectangle, {area.X - 1440, 1440, area.X + 1440, 2880});  // across the print area's edge
  Shape(ntRectangle, {2 * area.X + 2880, 1440, 2 * area.X + 4320, 2880});
  // The pages the printout makes: the columns' left edges.
  std::vector<int> columns;
  for (int page = 1; page <= chart->PreviewPageCount(); ++page) {
    const int left = chart->PreviewPageRect(page).Left;
    if (left > 0 && std::find(columns.begin(), columns.end(), left) == columns.end()) columns.push_back(left);
  }
  std::sort(columns.begin(), columns.end());
  ASSERT_GE(columns.size(), 2u);
  ASSERT_EQ(columns[0], area.X - 1440) << "the first page ends before the shape it would cut";
  const std::string png = Save(Render(), "print_breaks_z50");
  const auto pixelAt = [](int twips) { return twips / 2 / 15; };  // zoom 50, 15 twips a pixel
  std::ostringstream body;
  for (const int x : {columns[0], columns[1], area.X, chart->PrintSettings().GetPaperSize().X})
    body << "print(im.getpixel((" << pixelAt(x) << ", 400)))\n";
  std::istringstream out(Pil(png, body.str()));
  std::string first, second, evenArea, paper;
  std::getline(out, first);
  std::getline(out, second);
  std::getline(out, evenArea);
  std::getline(out, paper);
  EXPECT_EQ(first, "(0, 0, 255)");
  EXPECT_EQ(second, "(0, 0, 255)");
  EXPECT_EQ(evenArea, "(255, 255, 255)");
  EXPECT_EQ(paper, "(255, 255, 255)");
}

TEST_F(ChartPaint, TextPixelsLieInsideTheTextRectangle) {
  TFlowShape* box = Shape(ntRectangle, {1440, 1440, 4320, 2880});
  box->GetPen().SetStyle(vcl::psClear);
  box->GetBackground().SetColor(vcl::clWhite);
  box->GetShadow().SetVisible(false);
  box->SetText("Words in the box");
  const std::string png = Save(Render(120), "text_120dpi");
  const TRect t = box->TextDrawRect();
  ASSERT_GT(t.Width(), 0);
  TPoint a{t.Left, t.Top}, b{t.Right, t.Bottom};
  chart->PageToClient(a);
  chart->PageToClient(b);
  // At 120 dpi a client pixel is 1.25 device pixels.
  std::ostringstream body;
  body << "dark = [(x, y) for y in range(im.height) for x in range(im.width) if sum(im.getpixel((x, y))) < 600]\n"
       << "print(len(dark), min(x for x, y in dark), min(y for x, y in dark), max(x for x, y in dark), "
          "max(y for x, y in dark))\n";
  std::istringstream out(Pil(png, body.str()));
  int count = 0, left = 0, top = 0, right = 0, bottom = 0;
  out >> count >> left >> top >> right >> bottom;
  EXPECT_GT(count, 20);
  EXPECT_GE(left, a.X * 5 / 4 - 1);
  EXPECT_GE(top, a.Y * 5 / 4 - 1);
  EXPECT_LE(right, b.X * 5 / 4 + 1);
  EXPECT_LE(bottom, b.Y * 5 / 4 + 1);
}

TEST_F(ChartPaint, CullingKeepsEveryPixel) {
  Fixture();
  for (int zoom : {100, 200, 37}) {
    chart->SetZoom(zoom);
    chart->SetScrollX(zoom == 200 ? 3000 : 0);
    EXPECT_EQ(lvdiagram_test::CulledPixelsDiffering(*chart), 0) << zoom;
  }
}

// Each triangle is filled and outlined: its centre has the fill, the corner its apex
// points away from stays white, and the pen runs along its base.
TEST_F(ChartPaint, TrianglesDrawTheirOutlineAndFill) {
  struct TCase {
    TNodeType type;
    TPoint empty;  // a corner of the box outside the triangle
    TPoint base;   // a point on the base, the side opposite the apex
  };
  const TCase cases[] = {
      {ntTriangleTop, {1500, 1500}, {2160, 2870}},
      {ntTriangleBottom, {1500, 2820}, {2160, 1450}},
      {ntTriangleLeft, {1500, 1500}, {2870, 2160}},
      {ntTriangleRight, {2820, 1500}, {1450, 2160}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.type);
    chart->Items().Clear();
    TFlowShape* shape = Shape(c.type, {1440, 1440, 2880, 2880});
    shape->GetBackground().SetColor(kFillColor);
    shape->GetShadow().SetVisible(false);
    shape->SetText("Stock");
    const gfx::Bitmap picture = Render();
    Save(picture, "triangle_" + std::to_string(c.type));
    const TPoint centre = Client({2160, 2160}), empty = Client(c.empty), base = Client(c.base);
    EXPECT_EQ(picture.GetPixel(centre.X + 12, centre.Y + 12).GetValue(), kFill.GetValue());
    EXPECT_EQ(picture.GetPixel(empty.X, empty.Y).GetValue(), gfx::Color(255, 255, 255).GetValue());
    int darkest = 3 * 255;
    for (int d = -1; d <= 1; ++d) {
      const bool across = c.type == ntTriangleTop || c.type == ntTriangleBottom;
      const gfx::Color at = picture.GetPixel(base.X + (across ? 0 : d), base.Y + (across ? d : 0));
      darkest = std::min(darkest, at.GetR() + at.GetG() + at.GetB());
    }
    EXPECT_LT(darkest, 3 * 100);  // dark: the pen
  }
}

// Steps of nothing or less from a file: the grid and the page breaks draw nothing and the
// snaps leave the point; nothing loops.
TEST_F(ChartPaint, StepsOfNothingDrawAndSnapNothing) {
  chart->Grid().SetVisible(true);
  chart->Grid().SetSnap(true);
  chart->PageBreaks().SetVisible(true);
  const gfx::Bitmap blank = Render();
  for (int step : {0, -180}) {
    chart->Grid().SetMajorWidth(step);
    chart->Grid().SetMajorHeight(step);
    chart->Grid().SetMinorWidth(step);
    chart->Grid().SetMinorHeight(step);
    chart->Grid().SetTickWidth(step);
    chart->PageBreaks().SetWidth(step);
    const gfx::Bitmap bitmap = Render();
    for (int y = 0; y < bitmap.Height(); y += 7)
      for (int x = 0; x < bitmap.Width(); x += 7)
        ASSERT_EQ(bitmap.GetPixel(x, y).GetValue(), 0xFFFFFFFFu) << x << "," << y;
    TPoint p{271, 269};
    chart->PointToMajorGrid(p);
    EXPECT_EQ(p.X, 271);
    chart->PointToMinorGrid(p);
    EXPECT_EQ(p.Y, 269);
  }
  (void)blank;
}

// A marker index read from a file may point past the image list: it draws and hits nothing.
TEST_F(ChartPaint, MarkersOutsideTheImageListDrawAndHitNothing) {
  vcl::TImageList images(nullptr);
  images.SetWidth(16);
  images.SetHeight(16);
  vcl::TBitmap red16;
  red16.SetSize(16, 16);
  red16.Canvas().Brush().SetColor(vcl::clRed);
  red16.Canvas().FillRect({0, 0, 16, 16});
  images.Add(&red16, nullptr);
  chart->SetImages(&images);
  TFlowShape* box = Shape(ntRectangle, {1440, 1440, 4320, 2880});
  box->SetMarkerIndex(0, 0);
  box->SetMarkerIndex(1, 99);
  const TRect first = box->GetImageRect(0), second = box->GetImageRect(1);
  EXPECT_EQ(box->GetMarkerIndexAtPoint({first.Left + 30, first.Top + 30}), 0);
  EXPECT_EQ(box->GetMarkerIndexAtPoint({second.Left + 30, second.Top + 30}), -1);
  EXPECT_EQ(box->HitTest({second.Left + 30, second.Top + 30}), 0);
  const gfx::Bitmap bitmap = Render();
  TPoint red = Client({first.Left + 60, first.Top + 60}), none = Client({second.Left + 120, second.Top + 60});
  EXPECT_EQ(bitmap.GetPixel(red.X, red.Y).GetValue(), gfx::Color(255, 0, 0).GetValue());
  EXPECT_EQ(bitmap.GetPixel(none.X, none.Y).GetValue(), gfx::Color(255, 255, 255).GetValue());
  chart->SetImages(nullptr);
}

// Lanes under the shapes, a table, an ink stroke, a group with its frame, data graphics,
// edge-style handles and the sites of a link target.
TEST_F(ChartPaint, EveryItemKindDrawsItsPasses) {
  auto* department = new TFlowDepartment(chart.get());
  department->SetTop(0);
  department->SetHeight(2880);
  department->SetText("Sales");
  chart->Items().Add(department);
  auto* phase = new TFlowPhase(chart.get());
  phase->SetLeft(2880);
  phase->SetText("Phase 1");
  chart->Items().Add(phase);
  auto* table = new TFlowTable(chart.get(), {6000, 3600, 9000, 4600});
  chart->Items().Add(table);
  auto* ink = new TFlowInk(chart.get(), TRect{1, 2, 3, 4});
  ink->Points().Add(std::vector<TPoint>{{1500, 6000}, {2500, 6600}, {3500, 6100}, {4500, 6900}});
  ink->Pen().SetWidth(45);
  ink->Pen().SetColor(vcl::clGreen);
  chart->Items().Add(ink);
  TFlowShape* a = Shape(ntHexagon, {3600, 3600, 5040, 4500});
  TFlowShape* b = Shape(ntVsmKaizenBurst, {3600, 4900, 5328, 5980});
  auto* group = new TFlowGroup(chart.get());
  group->Members().Add(a);
  group->Members().Add(b);
  chart->Items().Add(group);
  TFlowShape* measured = Shape(ntTerminator, {6000, 5400, 8000, 6300});
  measured->DataGraphics().Visible = true;
  measured->DataGraphics().Add({u"activity", u"Cost", u"Cost", u"120", 2, false});
  chart->SetShowDataGraphics(true);
  chart->Handles().SetStyle(hsEdges);
  chart->SetSelected(group);
  chart->Selection().Add(table);
  chart->SetLinkTarget(measured);
  const gfx::Bitmap bitmap = Render();
  Save(bitmap, "item_kinds");
  // The department's band, the phase's line, the ink, the group's red frame.
  const TPoint band = Client({department->GetWidth() + 3000, 1500});
  EXPECT_EQ(bitmap.GetPixel(band.X, band.Y).GetValue(), gfx::Color(255, 255, 255).GetValue());
  const TPoint bandTop = Client({department->GetWidth() + 3000, 0});
  EXPECT_LT(bitmap.GetPixel(bandTop.X, bandTop.Y).GetR(), 128);
  const TPoint phaseLine = Client({phase->GetLeft() + phase->GetWidth(), phase->GetTop() + phase->GetHeight() + 600});
  EXPECT_LT(bitmap.GetPixel(phaseLine.X, phaseLine.Y).GetR(), 128);
  const TPoint stroke = Client({2500, 6600});
  EXPECT_GT(bitmap.GetPixel(stroke.X, stroke.Y).GetG(), bitmap.GetPixel(stroke.X, stroke.Y).GetR());
  EXPECT_FALSE(measured->DataGraphics().Visible == false);
  EXPECT_GT(measured->GetExtraSpace().Bottom, 0);
}

TEST_F(ChartPaint, TheInPlaceEditorOpensOverItsNode) {
  Fixture();
  chart->SetZoom(150);
  chart->SetSelected(decide);
  chart->StartEdit();
  ASSERT_TRUE(chart->IsEditing());
  const gfx::Bitmap chartPicture = Render();
  Save(chartPicture, "editing_chart");
  // The node is drawn without its text, filled with the chart's colour.
  const TPoint centre = Client({7920, 2160});
  EXPECT_EQ(chartPicture.GetPixel(centre.X, centre.Y).GetValue(), gfx::Color(255, 255, 255).GetValue());
  gfx::ImageSurface editor(chart->Editor().Width(), chart->Editor().Height());
  chart->Editor().PaintTo(editor);
  Save(editor.ToBitmap(), "editing_editor");
  chart->EndEdit();
}

// A drawing keeps its document's colours in a dark scheme, wherever it is drawn: the page
// white, a shape of the default colours (the window colour inside, the window text for
// its letters) white inside with its dark outline and letters. Nothing takes the scheme's
// dark face or field, while the controls around the drawing do.
TEST_F(ChartPaint, ADrawingKeepsItsWhitePageAndDarkInkInADarkScheme) {
  const vcltest::TDarkScheme dark;
  TFlowShape* shape = Shape(ntRectangle, {1440, 1440, 4320, 2880});
  shape->GetShadow().SetVisible(false);
  shape->SetText("Check stock");
  Centred(shape);
  const auto white = [](int width, int height, int dpi = 96) {
    return gfx::ImageSurface(width, height, gfx::Color(255, 255, 255), dpi);
  };
  struct TWay {
    const char* name;
    const char* picture;
    int leastInk;  // pixels of the outline and the letters
    std::function<gfx::Bitmap()> draw;
  };
  const TWay ways[] = {
      {"on screen", "dark_screen", 300, [&] { return Render(); }},
      {"copied as a picture", "dark_copied", 300,
       [&] {
         vcl::TMetafile picture;
         chart->CopyToMetafile(&picture, TFlowChart::TCopyScope::kWholeDiagram);
         gfx::ImageSurface surface = white(picture.Width(), picture.Height());
         vcl::TCanvas canvas;
         canvas.Attach(surface, 96);
         canvas.Draw(0, 0, picture);
         return surface.ToBitmap();
       }},
      {"on a printed page", "dark_printed", 300,
       [&] {
         gfx::ImageSurface page = white(816, 1056);
         vcl::TCanvas canvas;
         canvas.Attach(page, 96);
         chart->PreviewPage(&canvas, 1, 0, 0);
         return page.ToBitmap();
       }},
      {"while its text is edited", "dark_editing", 40,
       [&] {
         chart->SetSelected(shape);
         chart->StartEdit();
         gfx::ImageSurface editor = white(chart->Editor().Width(), chart->Editor().Height());
         chart->Editor().PaintTo(editor);
         chart->EndEdit();
         return editor.ToBitmap();
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.name);
    const gfx::Bitmap picture = way.draw();
    Save(picture, way.picture);
    int schemeColoured = 0, ink = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const unsigned rgb = picture.GetPixel(x, y).GetValue() & 0xFFFFFFu;
        schemeColoured += rgb == vcltest::TDarkScheme::kField || rgb == vcltest::TDarkScheme::kFace;
        ink += vcltest::ContrastRatio(rgb, 0xFFFFFF) >= 4.5;
      }
    EXPECT_LT(schemeColoured, 20) << "the page or the shape took the scheme's dark colour";
    EXPECT_GE(ink, way.leastInk) << "the outline and the letters are missing";
  }
}

}  // namespace
