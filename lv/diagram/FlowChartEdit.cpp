// The chart's editing of the diagram as a whole: clearing, deleting with lanes, selecting
// all, grouping, pictures, the metafile picture of the diagram and the clipboard.
#include <algorithm>
#include <climits>
#include <cmath>
#include <ranges>
#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLayout.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/DocumentColors.h"
#include "platform/vcl/Graphics.h"

namespace {

// Room around a picture shape's picture, in pixels on each axis.
constexpr int kPictureMarginPixels = 4;

bool IsLaneOrPhase(const TFlowItem* item) {
  return dynamic_cast<const TFlowDepartment*>(item) || dynamic_cast<const TFlowPhase*>(item);
}

// The list holds a copy of the pointers, so callers such as DeleteSelection and GroupSelection can
// change the collection while they walk. It keeps no item alive: one deleted during the walk
// leaves its pointer behind in the list.
std::vector<TFlowItem*> ItemsOf(TFlowItems& items) {
  std::vector<TFlowItem*> list;
  for (int i = 0; i < items.GetCount(); ++i) list.push_back(items.GetItem(i));
  return list;
}

// A picture's size in twips with its margin; (0, 0) for a picture of no size. A metafile
// tells its size in hundredths of millimetres; any other picture becomes a PNG first.
TPoint PictureSize(vcl::TPicture& picture) {
  vcl::TGraphic* graphic = picture.Graphic();
  if (!graphic || graphic->Empty()) return {};
  long long w = 0, h = 0;
  if (auto* metafile = dynamic_cast<vcl::TMetafile*>(graphic)) {
    if (metafile->MMWidth() <= 0 || metafile->MMHeight() <= 0) return {};
    // 2540 units of a hundredth of a millimetre make an inch, about 1440 twips. The margin is
    // added in twips afterwards: at 15 twips a pixel it adds 4 * 15 = 60 to the width.
    w = static_cast<long long>(metafile->MMWidth() * (1440.0 / 2540.0)) + kPictureMarginPixels * TwipsPerPixelX();
    h = static_cast<long long>(metafile->MMHeight() * (1440.0 / 2540.0)) + kPictureMarginPixels * TwipsPerPixelY();
  } else {
    vcl::TPNGObject png;
    png.Assign(*graphic);
    // This changes the caller's picture, not just the measurement: InsertPicture later hands the
    // PNG, and no longer the original graphic, to the shape.
    picture.SetGraphic(&png);
    w = (static_cast<long long>(png.Width()) + kPictureMarginPixels) * TwipsPerPixelX();
    h = (static_cast<long long>(png.Height()) + kPictureMarginPixels) * TwipsPerPixelY();
  }
  // The cap also serves InsertPicture, which subtracts the size from kDiagramCoordinateLimit to
  // get the upper bound of a clamp; a larger size would make that bound negative.
  return {static_cast<int>(std::min<long long>(w, kDiagramCoordinateLimit)),
          static_cast<int>(std::min<long long>(h, kDiagramCoordinateLimit))};
}

// One clipboard transaction, closed on every way out.
class TClipboardBracket {
 public:
  // The bracket opens the shared clipboard and the destructor closes it, so an early return or an
  // exception between the two cannot leave it open. Copying is deleted because a second object
  // would close it twice.
  TClipboardBracket() : m_clipboard(vcl::Clipboard()) { m_clipboard.Open(); }
  ~TClipboardBracket() { m_clipboard.Close(); }
  TClipboardBracket(const TClipboardBracket&) = delete;
  TClipboardBracket& operator=(const TClipboardBracket&) = delete;
  vcl::TClipboard& operator*() const { return m_clipboard; }

 private:
  vcl::TClipboard& m_clipboard;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Clearing, deleting, selecting all

void TFlowChart::Clear() {
  // Editing ends while the edited item still exists. The raw pointers to items are then dropped
  // before the list is cleared, since they would dangle afterwards. m_created is reset on its own,
  // because an item still being drawn is not in m_items yet.
  EndEdit();
  m_mode = mmSelect;
  m_dragMode = TDragMode::kNone;
  m_trackedHandle = hfNone;
  m_tracked = nullptr;
  m_linkTarget = nullptr;
  m_pendingMember = nullptr;
  m_created.reset();
  m_current = nullptr;
  m_items->Clear();
  Invalidate();
}

// Deletes in two passes. Lanes wait until the other items are gone, since removing a lane also
// resizes its neighbour. A call during a mouse press does nothing, because a drag may hold
// pointers to the selected items.
void TFlowChart::DeleteSelection() {
  if (m_buttonDown) return;
  EndEdit();
  // Items first, from the last selected; lanes stay for the second pass.
  for (TFlowItem* item : ItemsOf(*m_selection) | std::views::reverse)
    if (!dynamic_cast<TFlowDepartment*>(item) && m_selection->Contains(item)) item->Delete();
  // The loop takes the first selected item again each time, so it relies on Delete taking the lane
  // out of the selection. It ends at an empty selection or at a first item that is no lane.
  while (auto* lane = dynamic_cast<TFlowDepartment*>(m_selection->GetItem(0))) {
    const TRect b = lane->GetBoundsRect();
    // The lane just below takes over the freed space. If the deleted lane has top 1000 and height
    // 500 and the one below has height 800, the latter moves to top 1000 and grows to 1300, so the
    // lanes further down stay where they are.
    if (TFlowDepartment* below = m_crossFunction->DepartmentAtPoint({0, b.Bottom + 1}); below && below != lane) {
      // The height is read before SetTop, so the sum does not depend on what moving the top does
      // to the bounds.
      const int height = below->GetBoundsRect().Height();
      below->SetTop(b.Top);
      below->SetHeight(height + b.Height());
    }
    lane->Delete();
  }
  m_selection->Clear();
  m_current = nullptr;
  // The lanes that remain may have moved or grown, so their members are passed through
  // DoItemChanged again. Both lists are copied first, because that call may change them.
  for (TFlowItem* lane : ItemsOf(m_crossFunction->Departments()))
    for (TFlowItem* member : ItemsOf(static_cast<TFlowLane*>(lane)->Members())) m_crossFunction->DoItemChanged(member);
  SetCursor(vcl::crDefault);
  Invalidate();
}

void TFlowChart::SelectAll(TSelectScope scope) {
  if (m_buttonDown) return;
  EndEdit();
  m_selection->Clear();
  // Members of a group are left out, since their group stands for them in the selection. Hidden
  // items come in only with kEveryItem.
  for (TFlowItem* item : ItemsOf(*m_items))
    if (!item->Group() && (scope == TSelectScope::kEveryItem || item->GetVisible())) m_selection->Add(item);
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Groups

bool TFlowChart::GetCanGroup() const {
  // One lane or phase in the selection forbids grouping. An empty selection answers true;
  // GroupSelection makes its own test for at least two items.
  for (int i = 0; i < m_selection->GetCount(); ++i)
    if (IsLaneOrPhase(m_selection->GetItem(i))) return false;
  return true;
}

void TFlowChart::GroupSelection() {
  if (m_buttonDown || m_selection->GetCount() < 2) return;
  EndEdit();
  if (!GetCanGroup()) return;
  auto* group = new TFlowGroup(this);
  // The members join the group before the group enters m_items, so the chart receives it already
  // filled. The walk uses a copy because joining a group may alter the selection.
  for (TFlowItem* item : ItemsOf(*m_selection)) group->Members().Add(item);
  m_items->Add(group);
  m_selection->Clear();
  m_selection->Add(group);
  Invalidate();
}

void TFlowChart::UngroupSelection() {
  if (m_buttonDown) return;
  EndEdit();
  // The groups are collected first, because the loop below adds members to the selection. A member
  // that is itself a group is therefore not dissolved in the same call: only one level opens.
  std::vector<TFlowGroup*> groups;
  for (TFlowItem* item : ItemsOf(*m_selection))
    if (auto* group = dynamic_cast<TFlowGroup*>(item)) groups.push_back(group);
  for (TFlowGroup* group : groups) {
    // The empty group deletes itself as its bracket closes.
    group->BeginUpdate();
    while (TFlowItem* member = group->Members().GetItem(0)) {
      m_selection->Add(member);
      // The member moves up to the group that encloses this one, or to no group when there is
      // none. The loop reads member 0 each time and ends only because SetGroup takes the member
      // out of this group's list.
      member->SetGroup(group->Group());
    }
    group->EndUpdate();
  }
  Invalidate();
}

// ---------------------------------------------------------------------------------------
// Pictures and the metafile picture of the diagram

TFlowShape* TFlowChart::InsertPicture(int x, int y, vcl::TPicture* picture) {
  if (!picture) return nullptr;
  // PictureSize may replace the graphic in the picture, so it has to run before the shape receives
  // the picture below.
  const TPoint size = PictureSize(*picture);
  if (size.X <= 0 || size.Y <= 0) return nullptr;
  // The value -1 asks for the middle of the view on that axis. With a scroll of 1000, a view of
  // 9000 and a picture of 3000, x becomes 1000 + 6000 / 2 = 4000.
  if (x == -1) x = m_scrollX + (ViewWidth() - size.X) / 2;
  if (y == -1) y = m_scrollY + (ViewHeight() - size.Y) / 2;
  // The upper bound cannot fall below 0, because PictureSize caps the size at the limit;
  // std::clamp requires its bounds in that order. A picture wider than the view may get a negative
  // x above, which becomes 0 here.
  x = std::clamp(x, 0, kDiagramCoordinateLimit - size.X);
  y = std::clamp(y, 0, kDiagramCoordinateLimit - size.Y);
  auto* shape = new TFlowShape(this, ntRectangle, {x, y, x + size.X - 1, y + size.Y - 1});
  shape->SetWidth(size.X);
  shape->SetHeight(size.Y);
  shape->GetPen().SetStyle(vcl::psClear);
  shape->GetBackground().SetTransparent(true);
  shape->GetShadow().SetVisible(false);
  shape->SetPicture(*picture);
  // The batch spans the selection change and the insertion, so the shape's updates end only once
  // it is in the list and selected. m_current is set before the add, so code that runs during the
  // add already finds the new shape there.
  shape->BeginUpdate();
  m_selection->Clear();
  m_current = shape;
  m_items->Add(shape);
  m_selection->Add(shape);
  shape->EndUpdate();
  return shape;
}

namespace {

// Twips on the metafile's reference device, from `origin` at its corner.
void MapTwips(vcl::TCanvas& canvas, TPoint origin) {
  gfx::DeviceContext& dc = *canvas.Handle();
  const gfx::DeviceInfo& info = dc.GetSurface().Info();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  // 1440 logical units cover one inch of the device, so one unit is a twip. At 96 dpi, 1440 units
  // map to 96 pixels, or 15 units a pixel.
  dc.SetWindowExtEx(1440, 1440);
  dc.SetViewportExtEx(info.dpiX, info.dpiY);
  dc.SetWindowOrgEx(origin.X, origin.Y);
}

}  // namespace

void TFlowChart::DrawTimelineAndDataBox(vcl::TCanvas& canvas) {
  m_timeline->Draw(this, m_vsmDataUpdater, &canvas, ShowTimeline ? TTimelineShow::kShown : TTimelineShow::kHidden);
  if (ShowVsmDataBox) m_dataBox->Draw(this, m_vsmDataUpdater, &canvas);
}

void TFlowChart::PlaceTimelineAndDataBox() {
  if (!ShowTimeline && !ShowVsmDataBox) return;
  // Their extents are those of their last drawing: one on a metafile of the same reference
  // device that is thrown away places them as the copy will.
  vcl::TMetafile scratch;
  // One pixel by one is enough, because this drawing is made for the extents it leaves in the
  // timeline and the data box, not for its image.
  scratch.SetWidth(1);
  scratch.SetHeight(1);
  vcl::TMetafileCanvas canvas(scratch, nullptr);
  const TCanvasDCReset mapping(&canvas);
  MapTwips(canvas, {0, 0});
  DrawTimelineAndDataBox(canvas);
}

void TFlowChart::CopyToMetafile(vcl::TMetafile* metafile, TCopyScope scope) {
  if (!metafile) return;
  const bool selection = scope == TCopyScope::kSelection;
  // Every change is undone on the way out, also when drawing fails.
  const platform::AutoReset<int> scrollX(m_scrollX, 0), scrollY(m_scrollY, 0);
  // The picture is measured and drawn unscrolled at 100 percent. These values must be in place
  // before the extents and the twips per pixel are read below, and they go back to the user's view
  // on return.
  const platform::AutoReset<int> zoomLevel(m_zoomLevel, 100), effective(m_effectiveZoom, 100);
  const platform::AutoReset<int> drawTarget(DrawTarget, dtMetafile);
  const vcl::TDocumentColors documentColors;
  // This has to precede WorkspaceRect, which would otherwise measure the timeline and the data box
  // by the extents of an earlier drawing.
  if (!selection) PlaceTimelineAndDataBox();
  TRect r = WorkspaceRect(selection ? (wrSelected | wrExtraSpace | wrText) : (wrExtraSpace | wrFromOrigin | wrText));
  // The layout's own drawing (a fishbone's spine) lies in the picture too.
  if (const TRect drawn = m_layout ? m_layout->PaintedExtent(selection) : TRect{};
      drawn.Width() > 0 || drawn.Height() > 0)
    r = {std::min(r.Left, drawn.Left), std::min(r.Top, drawn.Top), std::max(r.Right, drawn.Right),
         std::max(r.Bottom, drawn.Bottom)};
  const int px = TwipsPerPixelX(), py = TwipsPerPixelY();
  const int mx = kPictureMarginPixels * px, my = kPictureMarginPixels * py;
  r = {r.Left - mx, r.Top - my, r.Right + mx, r.Bottom + my};
  // The size is rounded up to whole pixels so that the last partial pixel is not cut off: 100
  // twips at 15 a pixel give (100 + 14) / 15 = 7. The sum is 64-bit because r may lie close to the
  // coordinate limit.
  metafile->SetWidth(static_cast<int>((static_cast<long long>(r.Width()) + px - 1) / px));
  metafile->SetHeight(static_cast<int>((static_cast<long long>(r.Height()) + py - 1) / py));
  vcl::TMetafileCanvas canvas(*metafile, nullptr);
  // Declared after the canvas, the reset is destroyed before it, while the canvas still exists.
  const TCanvasDCReset mapping(&canvas);
  MapTwips(canvas, {r.Left, r.Top});
  LayoutPrePaint(&canvas, selection);
  DrawLayers(canvas, selection, nullptr);
  if (!selection) DrawTimelineAndDataBox(canvas);
  LayoutPostPaint(&canvas, selection);
}

// ---------------------------------------------------------------------------------------
// The clipboard

void TFlowChart::CopyToClipboard(TCopyScope scope) {
  const bool selection = scope == TCopyScope::kSelection && m_selection->GetCount() > 0;
  std::string xml;
  (selection ? *m_selection : *m_items).SaveToXml(xml, /*reset=*/true);
  // With nothing to write, the method leaves before it opens the clipboard, so the earlier
  // contents stay.
  if (xml.empty()) return;
  // The chart's own format and both metafiles go into one transaction, which closes when the
  // method returns.
  const TClipboardBracket bracket;
  vcl::TClipboard& clipboard = *bracket;
  clipboard.SetBuffer(m_clipboardFormat, std::vector<std::uint8_t>(xml.begin(), xml.end()));
  // Each metafile brings its picture as the bitmap; the enhanced one, assigned last, stays.
  for (const bool enhanced : {false, true}) {
    vcl::TMetafile metafile;
    metafile.SetEnhanced(enhanced);
    CopyToMetafile(&metafile, scope);
    clipboard.Assign(metafile);
  }
}

void TFlowChart::PasteFromClipboard() {
  const TClipboardBracket bracket;
  vcl::TClipboard& clipboard = *bracket;
  // The chart's own format goes first, since it restores real items; a picture of the same copy
  // would come in as a single shape. If the block cannot be read, the paste ends without trying
  // the pictures.
  if (clipboard.HasFormat(m_clipboardFormat)) {
    const std::optional<std::vector<std::uint8_t>> block = clipboard.GetBuffer(m_clipboardFormat);
    if (!block) return;
    m_selection->Clear();
    // Both flags hold only while the XML loads and are restored even when loading throws. The view
    // passed to LoadFromXml points into block, which outlives the call.
    const platform::AutoReset<bool> pasting(m_pasting, true), select(m_selectPasted, true);
    m_items->LoadFromXml(std::string_view(reinterpret_cast<const char*>(block->data()), block->size()), true);
    Invalidate();
    return;
  }
  vcl::TPicture picture;
  if (vcl::TMetafile metafile; clipboard.GetMetafile(metafile)) {
    picture.SetGraphic(&metafile);
  } else if (std::optional<gfx::Bitmap> bitmap = clipboard.GetBitmap()) {
    // A bitmap reaches the PNG by way of an icon, which takes its pixels through SetImageFrom. The
    // metafile is tried before it, as it keeps the drawing scalable.
    vcl::TIcon pixels;
    pixels.SetImageFrom(*bitmap);
    vcl::TPNGObject png;
    png.Assign(pixels);
    picture.SetGraphic(&png);
  } else {
    return;
  }
  InsertPicture(-1, -1, &picture);
}

bool TFlowChart::GetCanCutCopy() const { return m_selection->GetCount() > 0; }
bool TFlowChart::GetCanDelete() const { return m_selection->GetCount() > 0; }

bool TFlowChart::GetCanPaste() const {
  const vcl::TClipboard& clipboard = vcl::Clipboard();
  // These are the formats PasteFromClipboard looks for. The test asks only whether a format is
  // present, so a paste can still insert nothing when the data turns out unreadable or has no
  // size.
  return clipboard.HasFormat(m_clipboardFormat) || clipboard.HasFormat(vcl::CF_BITMAP) ||
         clipboard.HasFormat(vcl::CF_ENHMETAFILE) || clipboard.HasFormat(vcl::CF_METAFILEPICT);
}
