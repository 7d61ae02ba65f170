// The diagram view's picture layouts, connector label positions and exports: pictures,
// a web page of PNG slides and a single-file web archive.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "groundwork/DebugHelper.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlExport.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/Flowtimeline.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/PageExport.h"
#include "platform/base/AutoReset.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/DocumentColors.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

enum EPictureLayoutTag : int { plCenter = 1, plLeftTop = 2, plStretch = 3, plRemove = 4 };

bool HasOnlyBlanks(const std::u16string& text) { return text.find_first_not_of(u" \t\r\n") == std::u16string::npos; }

// A shape made only to hold its picture: no text, no border, no fill to speak of.
bool IsEmptyShape(TFlowNode& node) {
  const TFlowBackground& fill = node.GetBackground();
  const bool noFill = fill.Brush().Style() == bsClear || fill.GetTransparent() || fill.Color() == 0xFFFFFF;
  return HasOnlyBlanks(node.GetPlainText()) && node.GetPen().Style() == psClear && noFill;
}

void LayOutPicture(TFlowNode& node, int tag) {
  switch (tag) {
    case plCenter: node.SetPictureMode(pmCustomPercent), node.SetPictureX(50), node.SetPictureY(50); break;
    case plLeftTop: node.SetPictureMode(pmCustomTwip), node.SetPictureX(60), node.SetPictureY(60); break;
    case plStretch: node.SetPictureMode(pmStretch), node.SetPictureX(0), node.SetPictureY(0); break;
    default: break;
  }
}

}  // namespace

void TDiagramView::SetPictureLayout(TComponent* sender) {
  if (!sender) return;
  const int tag = static_cast<int>(sender->Tag());
  TFlowItems& selection = fcFlow->Selection();
  std::vector<TFlowNode*> nodes;
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(selection.GetItem(i))) nodes.push_back(node);
  for (TFlowNode* node : nodes) {
    if (tag != plRemove) {
      LayOutPicture(*node, tag);
      continue;
    }
    node->SetPicture(TPicture());
    if (node->AutoDelete() && IsEmptyShape(*node)) node->Delete();
  }
}

void TDiagramView::SetConnectorTextPosition(TComponent* sender) {
  if (!sender || sender->Tag() < 1 || sender->Tag() > 3) return;
  const auto position = static_cast<TLinkTextPosition>(sender->Tag() - 1);
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* link = dynamic_cast<TFlowLink*>(selection.GetItem(i)))
      if (TFlowLinkText* label = link->GetTextNode()) label->SetPosition(position);
}

namespace {

// Items draw through the chart's zoom and scroll position: both are held at 100 % and 0
// while they draw, with the chart's events quiet, and given back afterwards. They draw in
// the document's colours, as the view shows them, whatever the desktop's scheme.
class TUnzoomedChart {
 public:
  explicit TUnzoomedChart(TFlowChart& chart)
      : m_chart(chart),
        m_scrollEvent(chart.OnScrollChanged, nullptr),
        m_zoomEvent(chart.OnZoomChanged, nullptr),
        m_target(chart.DrawTarget, dtMetafile),
        m_zoom(chart.ZoomLevel()),
        m_x(chart.ScrollX()),
        m_y(chart.ScrollY()) {
    chart.SetZoom(100);
    chart.SetScrollX(0);
    chart.SetScrollY(0);
  }
  ~TUnzoomedChart() {
    m_chart.SetZoom(m_zoom);
    m_chart.SetScrollX(m_x);
    m_chart.SetScrollY(m_y);
  }
  TUnzoomedChart(const TUnzoomedChart&) = delete;
  TUnzoomedChart& operator=(const TUnzoomedChart&) = delete;

 private:
  TFlowChart& m_chart;
  platform::AutoReset<TFlowChart::TChartEvent> m_scrollEvent, m_zoomEvent;
  platform::AutoReset<int> m_target;
  vcl::TDocumentColors m_documentColors;
  int m_zoom, m_x, m_y;
};

bool Exported(TFlowItem& item, EExportItems items) { return items != eiSelection || item.GetSelected(); }

// The extent grown to hold the part, `by` larger on every side; a part without width and
// height adds nothing.
void Include(TRect& extent, const TRect& part, int by) {
  if (part.Width() <= 0 && part.Height() <= 0) return;
  extent = {std::min(extent.Left, part.Left - by), std::min(extent.Top, part.Top - by),
            std::max(extent.Right, part.Right + by), std::max(extent.Bottom, part.Bottom + by)};
}

// How far a border of width `pen` reaches beyond the outline's corners: half the width on
// straight runs, and at a sharp corner its mitre, half the width over the sine of half the
// corner's angle, which the drawing cuts off at twice the width.
int BorderReach(const TPolygon& outline, int pen) {
  const double half = pen / 2.0;
  double reach = half;
  const int n = outline.Count();
  for (int i = 0; i < n && n >= 3; ++i) {
    const TPoint& at = outline[i];
    const TPoint& before = outline[(i + n - 1) % n];
    const TPoint& after = outline[(i + 1) % n];
    const double ax = before.X - at.X, ay = before.Y - at.Y, bx = after.X - at.X, by = after.Y - at.Y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0) continue;
    const double angle = std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0));
    const double sine = std::sin(angle / 2);
    reach = std::max(reach, sine > 0 ? std::min(half / sine, 2.0 * pen) : 2.0 * pen);
  }
  return static_cast<int>(std::ceil(reach));
}

// What an item draws beyond its box: half its line on every side (a connector's heads half
// their length), a shape's shadow where it falls, its text, its markers and one pixel of
// smoothing.
void IncludeDrawnItem(TRect& extent, TFlowItem& item) {
  const int pixel = std::max(1, TwipsPerPixelX());
  const TRect box = item.GetBoundsRect();
  if (auto* node = dynamic_cast<TFlowNode*>(&item)) {
    const TRect extra = node->GetExtraSpace();
    Include(extent, {box.Left - extra.Left, box.Top - extra.Top, box.Right + extra.Right, box.Bottom + extra.Bottom},
            pixel);
    Include(extent, box, BorderReach(node->Polygon(), node->GetPen().Width()) + pixel);
    if (node->GetShadow().Visible()) {
      const TPoint by = node->GetShadow().Displacement();
      Include(extent, {box.Left + by.X, box.Top + by.Y, box.Right + by.X, box.Bottom + by.Y}, pixel);
    }
    Include(extent, node->TextBox(), pixel);
  } else if (auto* link = dynamic_cast<TFlowLink*>(&item)) {
    const int pen = link->Pen().Width();
    const int head = ArrowHeadLength(std::max(link->BeginArrow().Size(), link->EndArrow().Size()), pen);
    Include(extent, box, std::max(pen / 2, head / 2) + pixel);
  }
}

// The extent of the items' drawing: their boxes with what they draw beyond them, and the
// chart's own parts (timeline, data box) as the workspace counts them.
TRect DrawnExtent(TFlowChart& chart, EExportItems items) {
  TRect extent = chart.WorkspaceRect(items == eiSelection ? wrSelected : 0);
  if (items != eiSelection) {
    // Where the parts drew: the timeline from its line's start left of the first shape,
    // the data box above the shapes; their frames lie on their extents' edges and are
    // smoothed over a pixel on either side.
    const int frame = 2 * std::max(1, TwipsPerPixelX());
    const auto part = [](const auto& drawn) {
      return TRect{drawn.LeftExtent(), drawn.TopExtent(), drawn.RightExtent(), drawn.BottomExtent()};
    };
    if (chart.ShowTimeline) Include(extent, part(chart.Timeline()), frame);
    if (chart.ShowVsmDataBox) Include(extent, part(chart.DataBox()), frame);
  }
  TFlowItems& all = chart.Items();
  for (int i = 0; i < all.GetCount(); ++i) {
    TFlowItem* item = all.GetItem(i);
    if (item->GetVisible() && Exported(*item, items)) IncludeDrawnItem(extent, *item);
  }
  return extent;
}

void DrawItems(TFlowChart& chart, TCanvas& canvas, EExportItems items) {
  TFlowItems& all = chart.Items();
  for (int layer = -2; layer <= 0; ++layer)
    for (int i = 0; i < all.GetCount(); ++i) {
      TFlowItem* item = all.GetItem(i);
      if (item->Layer() != layer || !Exported(*item, items)) continue;
      item->Draw(&canvas, dmShadow);
      item->Draw(&canvas, dmNormal);
    }
}

// The chart's own parts under the map, as the view shows them: the value stream map's
// timeline and its totals box.
void DrawChartParts(TFlowChart& chart, TCanvas& canvas) {
  chart.Timeline().Draw(&chart, chart.VsmDataUpdater(), &canvas,
                        chart.ShowTimeline ? TTimelineShow::kShown : TTimelineShow::kHidden);
  if (chart.ShowVsmDataBox) chart.DataBox().Draw(&chart, chart.VsmDataUpdater(), &canvas);
}

// The parts take their places (and with them their extents) as they are drawn: once on a
// picture that is thrown away, in the picture's own mapping, before the extent is known.
void PlaceChartParts(TFlowChart& chart, int twipsX, int twipsY) {
  if (!chart.ShowTimeline && !chart.ShowVsmDataBox) return;
  TMetafile scratch;
  scratch.SetWidth(1);
  scratch.SetHeight(1);
  TMetafileCanvas canvas(scratch, nullptr);
  gfx::DeviceContext& dc = *canvas.Handle();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExtEx(twipsX, twipsY);
  dc.SetViewportExtEx(1, 1);
  DrawChartParts(chart, canvas);
}

}  // namespace

std::unique_ptr<TMetafile> TDiagramView::CreateMetafile(EExportItems items) {
  auto metafile = std::make_unique<TMetafile>();
  const int tx = std::max(1, TwipsPerPixelX()), ty = std::max(1, TwipsPerPixelY());
  const TUnzoomedChart unzoomed(*fcFlow);
  if (items != eiSelection) PlaceChartParts(*fcFlow, tx, ty);
  // What is drawn, with a margin all round: no outer line lies on the picture's edge.
  const TRect drawn = DrawnExtent(*fcFlow, items);
  const int mx = TFlowChart::kPictureMarginPixels * tx, my = TFlowChart::kPictureMarginPixels * ty;
  const TRect extent{drawn.Left - mx, drawn.Top - my, drawn.Right + mx, drawn.Bottom + my};
  // Whole pixels, the last one partly covered kept.
  metafile->SetWidth(std::max(1, (extent.Width() + tx - 1) / tx));
  metafile->SetHeight(std::max(1, (extent.Height() + ty - 1) / ty));
  TMetafileCanvas canvas(*metafile, nullptr);
  gfx::DeviceContext& dc = *canvas.Handle();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExtEx(tx, ty);
  dc.SetViewportExtEx(1, 1);
  dc.SetWindowOrgEx(extent.Left, extent.Top);
  DrawItems(*fcFlow, canvas, items);
  if (items != eiSelection) DrawChartParts(*fcFlow, canvas);
  return metafile;
}

std::unique_ptr<TBitmap> TDiagramView::GraphicToBitmap(TGraphic& graphic) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(TPixelFormat::pf16bit);
  bitmap->SetSize(graphic.Width(), graphic.Height());
  bitmap->Canvas().Draw(0, 0, graphic);
  return bitmap;
}

bool TDiagramView::SaveAsWebPage(const std::u16string& pagePath, EExportItems items, int option) {
  const std::u16string thicket = groundwork::CreateHtmlThicket(pagePath.c_str());
  TMetafiles metafiles;
  std::vector<std::u16string> names;
  GetExportMetafiles(metafiles, names, items);
  if (metafiles.size() != names.size()) {
    DebugHlpr_MASSERT("vpMetafiles.size() == vsNames.size()", "DiagramView\\DiagramVw", __LINE__);
    names.resize(metafiles.size());
  }
  const std::size_t slash = pagePath.find_last_of(u"/\\");
  const std::u16string folder = slash == std::u16string::npos ? u"" : pagePath.substr(0, slash + 1);
  for (std::size_t i = 0; i < metafiles.size(); ++i) {
    std::unique_ptr<TBitmap> bitmap = GraphicToBitmap(*metafiles[i]);
    TPNGObject png;
    png.Assign(*bitmap);
    png.SaveToFile(folder + thicket + u"/Slide" + platform::FromUtf8(std::to_string(i + 1)) + u".png");
    metafiles[i].reset();
  }
  return WriteExportPage(names, pagePath, option, items);
}

// Page and pictures go into a folder of this export's own, which goes with them.
bool TDiagramView::SaveAsWebArchive(const std::u16string& archivePath, EExportItems items, int option) {
  return WriteWebArchive(archivePath, [&](const std::u16string& page) { return SaveAsWebPage(page, items, option); });
}
