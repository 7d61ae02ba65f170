/*
 * Draws the border, caption bar and buttons of an MDI child and turns mouse input and arrow keys
 * into moves, sizes and window state changes. The geometry is worked out afresh from the child's
 * size and state at each call, so painting, hit testing and the accessible parts agree without a
 * stored layout. A drag lives in m_pressed, m_pressAt and m_pressBounds: MouseDown fills them,
 * MouseMove turns them into new bounds and MouseUp ends the drag. A move or size by keys lives in
 * m_tracking and m_trackedFrom, which the window menu sets and TrackKey follows.
 */
#include "platform/vcl/MdiChildFrame.h"

#include <algorithm>
#include <array>

#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PeerApi.h"

namespace vcl {

// The right and bottom of the box lie just outside it, so its lowest row is b - 1. Rectangle also
// fills with the current brush: a caller that wants outlines alone sets a clear brush first, as
// Paint does, or the front pane of kRestore would cover part of the back one.
void DrawWindowGlyph(TCanvas& c, TWindowGlyph glyph, int l, int t, int r, int b) {
  switch (glyph) {
    case TWindowGlyph::kMinimize:
      c.MoveTo(l, b - 1);
      c.LineTo(r, b - 1);
      break;
    case TWindowGlyph::kMaximize:
      c.Rectangle(l, t, r, b);
      c.MoveTo(l, t + 1);
      c.LineTo(r, t + 1);
      break;
    case TWindowGlyph::kRestore:
      // In the 8 by 8 box that Paint passes, the rear pane spans 3 to 8 across and 0 to 5 down,
      // the front one 0 to 5 across and 3 to 8 down: two 5 by 5 panes that overlap in the middle.
      c.Rectangle(l + 3, t, r, b - 3);
      c.Rectangle(l, t + 3, r - 3, b);
      break;
    case TWindowGlyph::kClose:
      c.MoveTo(l, t);
      c.LineTo(r, b);
      // LineTo stops short of its end point, so this stroke starts at r - 1 and aims at l - 1:
      // with l = 0 and r = 8 the two strokes cover columns 0 to 7 and 7 to 0, and both stay inside
      // the box.
      c.MoveTo(r - 1, t);
      c.LineTo(l - 1, b);
      break;
    case TWindowGlyph::kSystemMenu:
      // A small window: a frame under its title bar.
      c.Rectangle(l, t, r, b);
      c.MoveTo(l, t + 2);
      c.LineTo(r, t + 2);
      break;
  }
}

namespace {

// The position in this array is also the index of the accessible part, so a new order here
// renumbers the parts.
constexpr std::array<TCaptionButton, 3> kButtons{TCaptionButton::kMinimizeOrRestore, TCaptionButton::kMaximize,
                                                 TCaptionButton::kClose};

TFrameHit HitOf(TCaptionButton button) {
  switch (button) {
    case TCaptionButton::kMinimizeOrRestore: return TFrameHit::kButtonMinimizeOrRestore;
    case TCaptionButton::kMaximize: return TFrameHit::kButtonMaximize;
    case TCaptionButton::kClose: return TFrameHit::kButtonClose;
  }
  return TFrameHit::kNothing;
}

bool IsButton(TFrameHit hit) {
  return hit == TFrameHit::kButtonMinimizeOrRestore || hit == TFrameHit::kButtonMaximize ||
         hit == TFrameHit::kButtonClose;
}

// Needs a hit that IsButton accepts: whatever is neither Maximize nor Close comes out as
// kMinimizeOrRestore, the caption and the borders included.
TCaptionButton ButtonOf(TFrameHit hit) {
  if (hit == TFrameHit::kButtonMaximize) return TCaptionButton::kMaximize;
  return hit == TFrameHit::kButtonClose ? TCaptionButton::kClose : TCaptionButton::kMinimizeOrRestore;
}

// Which edges a sizing hit moves.
struct TEdges {
  bool left = false, top = false, right = false, bottom = false;
};

// A corner moves two edges, and DraggedBounds then treats each axis on its own. Hits that size
// nothing give no edge.
TEdges EdgesOf(TFrameHit hit) {
  switch (hit) {
    case TFrameHit::kLeft: return {true, false, false, false};
    case TFrameHit::kTop: return {false, true, false, false};
    case TFrameHit::kRight: return {false, false, true, false};
    case TFrameHit::kBottom: return {false, false, false, true};
    case TFrameHit::kTopLeft: return {true, true, false, false};
    case TFrameHit::kTopRight: return {false, true, true, false};
    case TFrameHit::kBottomLeft: return {true, false, false, true};
    case TFrameHit::kBottomRight: return {false, false, true, true};
    default: return {};
  }
}

TCursor CursorOf(TFrameHit hit) {
  switch (hit) {
    case TFrameHit::kLeft:
    case TFrameHit::kRight: return crSizeWE;
    case TFrameHit::kTop:
    case TFrameHit::kBottom: return crSizeNS;
    case TFrameHit::kTopLeft:
    case TFrameHit::kBottomRight: return crSizeNWSE;
    case TFrameHit::kTopRight:
    case TFrameHit::kBottomLeft: return crSizeNESW;
    default: return crDefault;
  }
}

// The text cut at its end, with an ellipsis, to fit `width`.
std::u16string Elided(TCanvas& canvas, std::u16string_view text, int width) {
  if (canvas.TextWidth(text) <= width) return std::u16string(text);
  constexpr std::u16string_view kEllipsis = u"\u2026";
  std::u16string cut(text);
  while (!cut.empty() && canvas.TextWidth(cut + std::u16string(kEllipsis)) > width) cut.pop_back();
  // When not even one character fits together with the ellipsis, the result is empty, not a lone
  // ellipsis.
  return cut.empty() ? std::u16string() : cut + std::u16string(kEllipsis);
}

// The caption buttons as parts of the child window.
class CaptionButtonParts : public IAccessibleParts {
 public:
  // Keeps a reference only, so the parts must not be used after the frame is gone.
  explicit CaptionButtonParts(TMdiChildFrame& frame) : m_frame(frame) {}
  int PartCount() const override { return static_cast<int>(kButtons.size()); }
  // The index must lie in 0 to PartCount() - 1. Name and bounds are read from the frame at each
  // call, so the first button is called Restore as soon as the child is minimised.
  TAccessibleInfo Part(int index) const override {
    TAccessibleInfo info;
    const TCaptionButton button = kButtons[static_cast<size_t>(index)];
    info.role = arPushButton;
    info.name = std::u16string(m_frame.ButtonName(button));
    info.actions = aaPress;
    info.bounds = m_frame.ButtonRect(button);
    return info;
  }
  // Shown is asked again here because the child may have been maximised since AccessibleParts
  // handed out this object.
  bool DoPartAction(int index, TAccessibleAction action) override {
    if (action != aaPress || index < 0 || index >= PartCount() || !m_frame.Shown()) return false;
    m_frame.Press(kButtons[static_cast<size_t>(index)]);
    return true;
  }

 private:
  TMdiChildFrame& m_frame;
};

}  // namespace

TMdiChildFrame::TMdiChildFrame(TCustomForm& child) : m_child(child) {}

// Defined here, where Menus.h is included: the header only declares TPopupMenu, and the unique_ptr
// member needs the complete type to delete it.
TMdiChildFrame::~TMdiChildFrame() = default;

// A true answer also means that MDIFrame() is not null, which Paint and the dragging code rely on
// when they use it without asking.
bool TMdiChildFrame::Shown() const {
  return m_child.FormStyle() == fsMDIChild && m_child.MDIFrame() && m_child.WindowState() != wsMaximized;
}

int TMdiChildFrame::Border() const { return m_child.WindowState() == wsMinimized ? kIconBorder : kBorder; }

TRect TMdiChildFrame::CaptionRect() const {
  const int b = Border();
  return Rect(b, b, std::max(b, m_child.Width() - b), b + kCaptionHeight);
}

// A normal child of 200 by 100 gets (4, 22)-(196, 96): the border of 4 all round and the caption
// of 18 below the top one. The two max calls keep the rectangle from turning inside out when the
// child is smaller than its frame; it is then empty.
TRect TMdiChildFrame::ClientArea() const {
  const int b = Border(), top = b + kCaptionHeight;
  return Rect(b, top, std::max(b, m_child.Width() - b), std::max(top, m_child.Height() - b));
}

TRect TMdiChildFrame::ButtonRect(TCaptionButton button) const {
  // Right to left: Close, a gap, Maximize, Minimize.
  const TRect caption = CaptionRect();
  // For a normal child 200 wide the caption spans 4 to 196, the buttons start at 4 + (18 - 14) / 2
  // = 6, and Close takes 178 to 194, Maximize 160 to 176 and Minimize 144 to 160.
  const int top = caption.Top + (kCaptionHeight - kButtonHeight) / 2;
  int right = caption.Right - 2;
  if (button != TCaptionButton::kClose) right -= kButtonWidth + 2;
  if (button == TCaptionButton::kMinimizeOrRestore) right -= kButtonWidth;
  return Rect(right - kButtonWidth, top, right, top + kButtonHeight);
}

std::u16string_view TMdiChildFrame::ButtonName(TCaptionButton button) const {
  switch (button) {
    case TCaptionButton::kMinimizeOrRestore: return m_child.WindowState() == wsMinimized ? u"Restore" : u"Minimize";
    case TCaptionButton::kMaximize: return u"Maximize";
    case TCaptionButton::kClose: return u"Close";
  }
  return {};
}

// The order of the tests matters. Buttons come first because they lie inside the caption, and
// corners come before edges because a corner point is on an edge too.
TFrameHit TMdiChildFrame::HitTest(TPoint at) const {
  const int w = m_child.Width(), h = m_child.Height();
  if (!Shown() || at.X < 0 || at.Y < 0 || at.X >= w || at.Y >= h) return TFrameHit::kNothing;
  for (TCaptionButton button : kButtons)
    if (ButtonRect(button).Contains(at)) return HitOf(button);
  // A minimised child has no border to size it by: all of it is caption.
  if (m_child.WindowState() == wsMinimized) return TFrameHit::kCaption;
  const int b = Border();
  const bool left = at.X < b, right = at.X >= w - b, top = at.Y < b, bottom = at.Y >= h - b;
  const bool nearLeft = at.X < kCornerLength, nearRight = at.X >= w - kCornerLength;
  const bool nearTop = at.Y < kCornerLength, nearBottom = at.Y >= h - kCornerLength;
  // A corner is an L along the border, not a square: with a border of 4 and a corner length of 12,
  // the point (10, 2) sizes both ways, while (10, 10) is inside the border and belongs to the
  // caption.
  if ((top && nearLeft) || (left && nearTop)) return TFrameHit::kTopLeft;
  if ((top && nearRight) || (right && nearTop)) return TFrameHit::kTopRight;
  if ((bottom && nearLeft) || (left && nearBottom)) return TFrameHit::kBottomLeft;
  if ((bottom && nearRight) || (right && nearBottom)) return TFrameHit::kBottomRight;
  if (left) return TFrameHit::kLeft;
  if (right) return TFrameHit::kRight;
  if (top) return TFrameHit::kTop;
  if (bottom) return TFrameHit::kBottom;
  return CaptionRect().Contains(at) ? TFrameHit::kCaption : TFrameHit::kNothing;
}

void TMdiChildFrame::Press(TCaptionButton button) {
  switch (button) {
    case TCaptionButton::kMinimizeOrRestore:
      m_child.SetWindowState(m_child.WindowState() == wsMinimized ? wsNormal : wsMinimized);
      break;
    case TCaptionButton::kMaximize: m_child.SetWindowState(wsMaximized); break;
    // Asks the child, as its other ways of closing do (it may want its changes saved).
    case TCaptionButton::kClose: m_child.Close(); break;
  }
}

void TMdiChildFrame::Paint(TCanvas& c) const {
  if (!Shown()) return;
  const int w = m_child.Width(), h = m_child.Height();
  const bool active = m_child.MDIFrame()->ActiveMDIChild() == &m_child;
  // The border, outlined, then the caption in the highlight colour while the child is active.
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(clBtnFace);
  c.Pen().SetColor(clBtnShadow);
  c.Rectangle(0, 0, w, h);
  const TRect caption = CaptionRect();
  c.Brush().SetColor(active ? clHighlight : clBtnShadow);
  c.FillRect(caption);
  c.Font().SetColor(active ? clHighlightText : clBtnFace);
  // Bold must be set before Elided measures the caption, or the text would be cut for the narrower
  // plain font and could run under the buttons.
  c.Font().SetStyle(c.Font().Style() | fsBold);
  const int textLeft = caption.Left + 4;
  // For a normal child 200 wide the text starts at 8 and the Minimize button at 144, which leaves
  // 144 - 4 - 8 = 132. A very narrow child makes this negative, hence the max with 0 in the next
  // step.
  const int textRoom = ButtonRect(TCaptionButton::kMinimizeOrRestore).Left - 4 - textLeft;
  const std::u16string text = Elided(c, m_child.Caption(), std::max(0, textRoom));
  c.Brush().SetStyle(bsClear);
  c.TextOut(textLeft, caption.Top + (kCaptionHeight - c.TextHeight(u"Ag")) / 2, text);
  for (TCaptionButton button : kButtons) {
    const TRect r = ButtonRect(button);
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clBtnFace);
    c.Pen().SetColor(clBtnShadow);
    c.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    c.Pen().SetColor(clBtnText);
    c.Brush().SetStyle(bsClear);
    const TWindowGlyph glyph = button == TCaptionButton::kClose       ? TWindowGlyph::kClose
                               : button == TCaptionButton::kMaximize  ? TWindowGlyph::kMaximize
                               : m_child.WindowState() == wsMinimized ? TWindowGlyph::kRestore
                                                                      : TWindowGlyph::kMinimize;
    DrawWindowGlyph(c, glyph, r.Left + 4, r.Top + 3, r.Right - 4, r.Bottom - 3);
  }
  // The loop leaves a clear brush behind; whoever paints on this canvas next gets a solid one.
  c.Brush().SetStyle(bsSolid);
}

// Any button activates the child and counts as taken, but only the left one starts a press.
bool TMdiChildFrame::MouseDown(TMouseButton button, TShiftState shift, TPoint at) {
  const TFrameHit hit = HitTest(at);
  if (hit == TFrameHit::kNothing) return false;
  m_tracking = TKeyTracking::kNone;  // the mouse takes over from a move or size by keys
  m_child.Activate();
  if (button != TMouseButton::mbLeft) return true;
  if ((shift & ssDouble) && hit == TFrameHit::kCaption) {
    // The second click of a double click starts no drag: the child has just changed its state and
    // size, so bounds taken from this press would no longer fit it.
    m_pressed = TFrameHit::kNothing;
    m_child.SetWindowState(m_child.WindowState() == wsMinimized ? wsNormal : wsMaximized);
    return true;
  }
  m_pressed = hit;
  // Kept in the units of the MDI frame because the child moves under the mouse during a drag, and
  // a point in its own units would shift along with it.
  m_pressAt = {m_child.Left() + at.X, m_child.Top() + at.Y};
  m_pressBounds = m_child.BoundsRect();
  return true;
}

bool TMdiChildFrame::MouseMove(TPoint at) {
  if (m_pressed == TFrameHit::kNothing) {
    ShowCursorFor(HitTest(at));
    return false;
  }
  // A press that began on a button keeps the mouse until the release but moves nothing. The same
  // goes for a child that lost its frame in the middle of a drag.
  if (IsButton(m_pressed) || !Shown()) return true;
  const TRect bounds = DraggedBounds(at);
  if (bounds != m_child.BoundsRect()) m_child.SetBoundsRect(bounds);
  return true;
}

bool TMdiChildFrame::MouseUp(TMouseButton button, TPoint at) {
  if (button != TMouseButton::mbLeft || m_pressed == TFrameHit::kNothing) return false;
  const TFrameHit pressed = m_pressed;
  // Cleared before Press, which may minimise, maximise or close the child: a mouse move that
  // arrives meanwhile must not find a press still going on.
  m_pressed = TFrameHit::kNothing;
  // A button acts when the release is on the button pressed.
  if (IsButton(pressed) && HitTest(at) == pressed) Press(ButtonOf(pressed));
  return true;
}

// Always reckoned from the bounds at the press and the whole distance since, not from the last
// move, so that a mouse that overshoots a limit and comes back finds the edge under it again.
TRect TMdiChildFrame::DraggedBounds(TPoint at) const {
  const TPoint now{m_child.Left() + at.X, m_child.Top() + at.Y};
  const int dx = now.X - m_pressAt.X, dy = now.Y - m_pressAt.Y;
  TRect r = m_pressBounds;
  if (m_pressed == TFrameHit::kCaption) return KeptInClientArea(r.Offset(dx, dy));
  // Sizing: the edges that move follow the mouse inside the client area, never closer
  // than the smallest size.
  const TEdges edges = EdgesOf(m_pressed);
  const TRect area = m_child.MDIFrame()->MDIClientRect();
  // With edges at 100 and 300, a drag of 150 to the right asks for 250 but stops at 300 - 120 =
  // 180. The min with r.Left lets an edge that already lies outside the client area stay there
  // instead of jumping in when the drag starts.
  if (edges.left) r.Left = std::clamp(r.Left + dx, std::min(area.Left, r.Left), r.Right - kMinWidth);
  if (edges.right) r.Right = std::clamp(r.Right + dx, r.Left + kMinWidth, std::max(area.Right, r.Right));
  if (edges.top) r.Top = std::clamp(r.Top + dy, std::min(area.Top, r.Top), r.Bottom - kMinHeight);
  if (edges.bottom) r.Bottom = std::clamp(r.Bottom + dy, r.Top + kMinHeight, std::max(area.Bottom, r.Bottom));
  return r;
}

TRect TMdiChildFrame::KeptInClientArea(const TRect& r) const {
  // The children share the frame's window with its bars and panes: a child stays whole
  // inside the client area, so that it covers none of them and its caption can always be
  // grabbed again.
  const TRect area = m_child.MDIFrame()->MDIClientRect();
  // In an area from 0 to 800, a child 300 wide dragged to 650 stops at 500. For a child wider than
  // the area the inner max makes both limits area.Left, so it is held at the left edge and
  // std::clamp still gets limits in order.
  const int left = std::clamp(r.Left, area.Left, std::max(area.Left, area.Right - r.Width()));
  const int top = std::clamp(r.Top, area.Top, std::max(area.Top, area.Bottom - r.Height()));
  return Bounds(left, top, r.Width(), r.Height());
}

void TMdiChildFrame::ShowCursorFor(TFrameHit hit) {
  const TCursor cursor = CursorOf(hit);
  // Compares cursors, not hits: going from the left border to the right one, or from the caption
  // to a button, changes nothing on the screen and needs no call.
  if (cursor == CursorOf(m_cursorFor)) return;
  m_cursorFor = hit;
  peer::SetCursor(*m_child.Peer(), cursor == crDefault ? m_child.Cursor() : cursor);
}

std::unique_ptr<IAccessibleParts> TMdiChildFrame::AccessibleParts() {
  return Shown() ? std::make_unique<CaptionButtonParts>(*this) : nullptr;
}

void TMdiChildFrame::ShowSystemMenu() {
  // Replacing the pointer destroys the menu of the last opening together with its items.
  m_systemMenu = std::make_unique<TPopupMenu>(nullptr);
  m_systemMenu->SetName(u"mdiChildSystemMenu");
  const TWindowState state = m_child.WindowState();
  auto add = [this](std::u16string_view name, std::u16string_view caption, bool enabled, TShortCut shortCut,
                    std::function<void()> run) {
    auto* item = new TMenuItem(m_systemMenu.get());
    item->SetName(name);
    item->SetCaption(caption);
    item->SetEnabled(enabled);
    if (shortCut) item->SetShortCut(shortCut);
    if (run) item->OnClick = [run](TObject*) { run(); };
    m_systemMenu->Items()->Add(item);
  };
  // Only notes the mode and the bounds to go back to; the arrow keys do the work later, through
  // TrackKey, once the menu has closed.
  auto track = [this](TKeyTracking tracking) {
    m_tracking = tracking;
    m_trackedFrom = m_child.BoundsRect();
  };
  TCustomForm* frame = m_child.MDIFrame();
  add(u"mdiChildRestore", u"&Restore", state != wsNormal, 0, [this] { m_child.SetWindowState(wsNormal); });
  add(u"mdiChildMove", u"&Move", state != wsMaximized, 0, [track] { track(TKeyTracking::kMove); });
  add(u"mdiChildSize", u"&Size", state == wsNormal, 0, [track] { track(TKeyTracking::kSize); });
  add(u"mdiChildMinimize", u"Mi&nimize", state != wsMinimized, 0, [this] { m_child.SetWindowState(wsMinimized); });
  add(u"mdiChildMaximize", u"Ma&ximize", state != wsMaximized, 0, [this] { m_child.SetWindowState(wsMaximized); });
  add(u"", u"-", true, 0, nullptr);
  add(u"mdiChildClose", u"&Close", true, ShortCut(VK_F4, ssCtrl), [this] { m_child.Close(); });
  add(u"", u"-", true, 0, nullptr);
  // Enabled only with a frame that has another child, and since a disabled item ignores Click, the
  // handler can use frame without a test for null.
  add(u"mdiChildNext", u"Nex&t", frame && frame->MDIChildCount() > 1, ShortCut(VK_F6, ssCtrl), [frame] {
    frame->Next();
    if (TCustomForm* active = frame->ActiveMDIChild()) active->Activate();
  });
  // Under the start of the caption bar (of the child's top left while it has none).
  const TPoint below = Shown() ? TPoint{CaptionRect().Left, CaptionRect().Bottom} : TPoint{0, 0};
  // MapToScreen works in pixels while Popup takes scaled units, so the point is converted on the
  // way in and back again on the way out.
  const TPoint screen =
      peer::MapToScreen(*m_child.Peer(), {TControl::ScaleToPixels(below.X), TControl::ScaleToPixels(below.Y)});
  m_systemMenu->Popup(TControl::ScaleFromPixels(screen.X), TControl::ScaleFromPixels(screen.Y));
}

bool TMdiChildFrame::TrackKey(WORD key) {
  if (m_tracking == TKeyTracking::kNone) return false;
  // A child that was maximised meanwhile has no frame to move, so the mode ends and the key goes
  // on to the child.
  if (!Shown()) {
    m_tracking = TKeyTracking::kNone;
    return false;
  }
  if (key == VK_RETURN || key == VK_ESCAPE) {
    if (key == VK_ESCAPE) m_child.SetBoundsRect(m_trackedFrom);
    m_tracking = TKeyTracking::kNone;
    return true;
  }
  const int dx = key == VK_LEFT ? -kKeyStep : key == VK_RIGHT ? kKeyStep : 0;
  const int dy = key == VK_UP ? -kKeyStep : key == VK_DOWN ? kKeyStep : 0;
  // Every other key waits until the move or the size is done.
  if (dx == 0 && dy == 0) return true;
  TRect r = m_child.BoundsRect();
  if (m_tracking == TKeyTracking::kMove) {
    r = KeptInClientArea(r.Offset(dx, dy));
  } else {
    // Sizing by keys moves the right and bottom edges only; the top left corner stays. At the
    // smallest width of 120, Left asks for 112 and the max holds the edge where it is.
    r.Right = std::max(r.Right + dx, r.Left + kMinWidth);
    r.Bottom = std::max(r.Bottom + dy, r.Top + kMinHeight);
  }
  m_child.SetBoundsRect(r);
  return true;
}

}  // namespace vcl
