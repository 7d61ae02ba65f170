/*
 * Shows a miniature picture with a rectangle over it and turns mouse input on it into pan
 * requests. The owner pushes data in through SetPicture and SetRects, and the window answers only
 * through its callbacks. Coordinates pass through two conversions: SetRects scales diagram twips
 * down to the displayed picture, and ImageToDiagram takes a mouse point back to diagram pixels;
 * both rely on DisplayedSize. A press, its moves and its release share the drag flags, which tell
 * a click from a drag. Placement and the flag for showing the window again live in a property map
 * that the caller passes in.
 */
#include "lv/viewbase/BirdsEyeView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// An inch has 1440 twips, so 96 pixels per inch give 15 and 144 give 10. The lower bound of 1
// keeps a zero resolution from dividing by zero.
int ScreenTwipsPerPixel(int pixelsPerInch) {
  return static_cast<int>(std::lround(1440.0 / std::max(1, pixelsPerInch)));
}

// The stored integer, 0 when the key is missing or its value does not parse.
int ReadInt(const CPropertyMap& map, const char16_t* key) { return groundwork::BaseStrToInt(map.FindValue(key), 0); }

void WriteInt(CPropertyMap& map, const char16_t* key, int value) {
  map.SetValue(key, groundwork::BaseIntToStr(value, 10).c_str());
}

}  // namespace

TBirdsEyeView::TBirdsEyeView(TComponent* owner) : TForm(owner) {
  SetName(u"BirdsEyeView");
  SetCaption(u"Pan Window");
  SetBorderStyle(bsSizeToolWin);
  SetClientWidth(kClientSize);
  SetClientHeight(kClientSize);
  SetColor(clWindow);
  // Lets the form see Escape before its child controls do; OnFormKeyDown depends on it.
  SetKeyPreview(true);
  const int ppi = Screen ? Screen->PixelsPerInch() : 96;
  m_twipsPerPixelX = ScreenTwipsPerPixel(ppi);
  m_twipsPerPixelY = ScreenTwipsPerPixel(ppi);
  imgView = new TImage(this);
  imgView->SetName(u"imgView");
  imgView->SetParent(this);
  imgView->SetAlign(alClient);
  imgView->SetProportional(true);
  // The paint box covers the same client area as the image, so its mouse coordinates are also
  // image coordinates and need no offset.
  pbSelector = new TPaintBox(this);
  pbSelector->SetName(u"pbSelector");
  pbSelector->SetParent(this);
  pbSelector->SetAlign(alClient);
  pbSelector->OnPaint = [this](TObject* sender) { OnSelectorPaint(sender); };
  pbSelector->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnFormMouseDown(s, b, sh, x, y);
  };
  pbSelector->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { OnFormMouseMove(s, sh, x, y); };
  pbSelector->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnFormMouseUp(s, b, sh, x, y);
  };
  OnClose = [this](TObject* sender, TCloseAction& action) { OnFormClose(sender, action); };
  OnHide = [this](TObject* sender) { OnFormHide(sender); };
  OnShow = [this](TObject* sender) { OnFormShow(sender); };
  OnDeactivate = [this](TObject* sender) { OnFormDeactivate(sender); };
  // Set only now, when both controls exist: the handler measures imgView and invalidates
  // pbSelector, which the SetClientWidth and SetClientHeight calls above would have reached too
  // early.
  OnResize = [this](TObject* sender) { OnFormResize(sender); };
  OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { OnFormKeyDown(sender, key, shift); };
}

// Freed without closing (its owner goes first): its view forgets it all the same.
TBirdsEyeView::~TBirdsEyeView() {
  // m_closed keeps OnClosed from running a second time when the destructor follows an ordinary
  // close.
  if (!m_closed && OnClosed) OnClosed();
}

void TBirdsEyeView::SetPicture(const TMetafile* metafile) {
  if (metafile) imgView->Picture().SetGraphic(metafile);
}

// A picture that fits is shown at its own size and never enlarged; a larger one shrinks by the
// tighter of the two ratios. In a 192 x 192 area a 384 x 192 picture has the ratios 0.5 and 1, so
// it shows as 192 x 96. An empty picture gives 0 x 0, which callers must not divide by.
TPoint TBirdsEyeView::DisplayedSize() const {
  const int pw = imgView->Picture().Width(), ph = imgView->Picture().Height();
  const int aw = imgView->Width(), ah = imgView->Height();
  if (pw <= 0 || ph <= 0) return {0, 0};
  if (aw >= pw && ah >= ph) return {pw, ph};
  const double scale = std::min(static_cast<double>(aw) / pw, static_cast<double>(ah) / ph);
  return {static_cast<int>(pw * scale), static_cast<int>(ph * scale)};
}

void TBirdsEyeView::SetRects(const TRect& workspace, const TRect& visible) {
  m_workspace = workspace;
  m_visibleRect = visible;
  // The selector stays where the user drags it.
  if (m_panning) return;
  // The rectangles above are stored even during a pan, so a later resize works from the newest
  // ones. With a workspace 20000 wide, a visible part from 5000 to 10000 and a picture shown 192
  // wide, the selector spans 48 to 96. A zero extent counts as 1 to avoid dividing by zero.
  const TPoint shown = DisplayedSize();
  const double right = workspace.Right != 0 ? workspace.Right : 1,
               bottom = workspace.Bottom != 0 ? workspace.Bottom : 1;
  m_selector = {static_cast<int>(visible.Left / right * shown.X), static_cast<int>(visible.Top / bottom * shown.Y),
                static_cast<int>(visible.Right / right * shown.X), static_cast<int>(visible.Bottom / bottom * shown.Y)};
  pbSelector->Invalidate();
}

void TBirdsEyeView::OnSelectorPaint(TObject*) {
  TCanvas& canvas = pbSelector->Canvas();
  canvas.Pen().SetColor(clRed);
  canvas.Pen().SetWidth(2);
  // A clear brush leaves the miniature visible inside the rectangle.
  canvas.Brush().SetStyle(bsClear);
  canvas.Rectangle(m_selector);
}

// Centres the selector on the point without changing its size, stopping at the left and top edges:
// a 40 x 20 selector moved to (10, 50) becomes (0, 40, 40, 60).
void TBirdsEyeView::MoveSelector(int x, int y) {
  const int w = m_selector.Width(), h = m_selector.Height();
  const int left = std::max(0, x - w / 2), top = std::max(0, y - h / 2);
  m_selector = {left, top, left + w, top + h};
  pbSelector->Invalidate();
}

TPoint TBirdsEyeView::ImageToDiagram(TPoint point) const {
  const TPoint shown = DisplayedSize();
  const int pw = imgView->Picture().Width(), ph = imgView->Picture().Height();
  if (shown.X <= 0 || shown.Y <= 0) return point;
  if (shown.X == pw && shown.Y == ph) {
    // At its own size the picture stands for the workspace's extent.
    const double wx = m_workspace.Right / static_cast<double>(m_twipsPerPixelX);
    // With 15 twips per pixel, a workspace of 4500 twips is 300 pixels; if the picture is 150
    // wide, image point 50 becomes 100.
    const double wy = m_workspace.Bottom / static_cast<double>(m_twipsPerPixelY);
    return {static_cast<int>(point.X * (wx / pw)), static_cast<int>(point.Y * (wy / ph))};
  }
  // A shrunken picture is only scaled back to its full size: point 96 of a 384-wide picture shown
  // 192 wide becomes 192.
  return {static_cast<int>(static_cast<double>(point.X) / shown.X * pw),
          static_cast<int>(static_cast<double>(point.Y) / shown.Y * ph)};
}

void TBirdsEyeView::PanTo(TPoint point) {
  if (!OnPanTo) return;
  const TPoint target = ImageToDiagram(point);
  // The handler may call SetRects while it scrolls; the flag makes that call leave the selector
  // where the mouse put it.
  m_panning = true;
  OnPanTo(target.X, target.Y);
  m_panning = false;
}

void TBirdsEyeView::OnFormMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  m_dragging = true;
  m_dragStart = {x, y};
  m_moved = false;
}

void TBirdsEyeView::OnFormMouseMove(TObject*, TShiftState, int x, int y) {
  if (!m_dragging) return;
  const int dx = x - m_dragStart.X, dy = y - m_dragStart.Y;
  // Both axes must exceed neither limit for the press to remain a click. m_dragStart is left alone
  // here, so slow one-pixel moves add up until they pass the threshold.
  if (std::abs(dx) <= kDragThreshold && std::abs(dy) <= kDragThreshold) return;
  m_moved = true;
  const TPoint centre{(m_selector.Left + m_selector.Right) / 2 + dx, (m_selector.Top + m_selector.Bottom) / 2 + dy};
  // The next move is measured from here, because the selector has already taken this one.
  m_dragStart = {x, y};
  MoveSelector(centre.X, centre.Y);
  PanTo(centre);
}

void TBirdsEyeView::OnFormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
  if (!m_dragging) return;
  m_dragging = false;
  // A drag has already panned on its last move; only a press that never became one jumps to the
  // point.
  if (m_moved) return;
  MoveSelector(x, y);
  PanTo({x, y});
}

// Returns true only when something was written. A window still at its default placement stores
// nothing, so the next RestorePlacement can again place it by the view's corner.
bool TBirdsEyeView::SavePlacement(CPropertyMap* map) {
  if (!map) return false;
  const TRect& d = m_defaultPlacement;
  if (Top() == d.Top && Left() == d.Left && Width() == d.Right && Height() == d.Bottom) return false;
  WriteInt(*map, kPanTopKey, Top());
  WriteInt(*map, kPanLeftKey, Left());
  WriteInt(*map, kPanWidthKey, Width());
  WriteInt(*map, kPanHeightKey, Height());
  return true;
}

// The top key alone decides whether a placement is stored. Otherwise the window goes inside the
// view's bottom right corner: with the corner at (1000, 700), a 200 x 220 window lands at (800,
// 480).
void TBirdsEyeView::RestorePlacement(CPropertyMap* map, TCustomForm* viewForm) {
  if (!map) return;
  if (map->Contains(kPanTopKey, false)) {
    SetBounds(ReadInt(*map, kPanLeftKey), ReadInt(*map, kPanTopKey), ReadInt(*map, kPanWidthKey),
              ReadInt(*map, kPanHeightKey));
  } else if (viewForm) {
    const TPoint corner = viewForm->ClientToScreen({viewForm->ClientWidth(), viewForm->ClientHeight()});
    // A corner off the screen's origin keeps the remembered default (none for a new window).
    if (corner.X >= Width() && corner.Y >= Height()) {
      SetBounds(corner.X - Width(), corner.Y - Height(), Width(), Height());
      m_defaultPlacement = {Left(), Top(), Width(), Height()};
    } else {
      const TRect& d = m_defaultPlacement;
      SetBounds(d.Left, d.Top, d.Right, d.Bottom);
    }
  }
  map->SetValue(kPanRestoreKey, u"0");
}

void TBirdsEyeView::RestoreOnActivate(CPropertyMap* map) {
  if (!map || ReadInt(*map, kPanRestoreKey) == 0) return;
  // Cleared before showing, so one minimise brings the window back once.
  map->SetValue(kPanRestoreKey, u"0");
  Show();
}

// Hides the window only when the main form is minimised and records that for RestoreOnActivate;
// any other deactivation leaves it visible and clears the flag.
void TBirdsEyeView::HideOnDeactivate(CPropertyMap* map) {
  if (!map) return;
  const TCustomForm* main = Application ? Application->MainForm() : nullptr;
  if (main && main->WindowState() == wsMinimized) {
    map->SetValue(kPanRestoreKey, u"1");
    Hide();
  } else {
    map->SetValue(kPanRestoreKey, u"0");
  }
}

void TBirdsEyeView::OnFormClose(TObject*, TCloseAction& action) {
  action = caFree;
  // Set before the callback, so the destructor that follows caFree stays silent.
  m_closed = true;
  if (OnClosed) OnClosed();
}

void TBirdsEyeView::OnFormHide(TObject*) {
  if (OnHidden) OnHidden();
}

void TBirdsEyeView::OnFormDeactivate(TObject*) {
  if (OnDeactivated) OnDeactivated();
}

void TBirdsEyeView::OnFormShow(TObject*) {
  if (OnShown) OnShown();
}

// The displayed size depends on the window's, so the last rectangles are scaled again.
void TBirdsEyeView::OnFormResize(TObject*) { SetRects(m_workspace, m_visibleRect); }

void TBirdsEyeView::OnFormKeyDown(TObject*, WORD& key, TShiftState) {
  if (key == VK_ESCAPE) Close();
}
