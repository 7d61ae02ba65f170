#pragma once
// The frame round an MDI child window that is not maximised: a border to size it by and a
// caption bar with the child's caption and its Minimize, Maximize (Restore, for a minimised
// child) and Close buttons. We draw it ourselves inside the child's own widget: the child's
// bounds hold the frame, its client rectangle lies inside it (a maximised child has none,
// the frame's menu bar carries its buttons then).
//
// The mouse: a press on the frame activates the child; dragging the caption moves the
// child and dragging a border or a corner sizes it (never below kMinWidth by kMinHeight),
// both within the client area: the child shares the frame's window with the frame's bars
// and panes and must cover none of them, and its caption stays where it can be grabbed
// again. A click on a button does what it says and a double click on the caption
// maximises a normal child and restores a minimised one. A minimised child is its caption
// alone: it moves, and has no border to size it by.
//
// The keys: Alt+Minus opens the child's window menu (Restore, Move, Size, Minimize,
// Maximize, Close, Next) under the start of its caption. Move and Size chosen there follow
// the arrow keys until Enter keeps the change or Escape takes it back.

#include <memory>
#include <string_view>

#include "platform/vcl/Types.h"

namespace vcl {

class IAccessibleParts;
class TCanvas;
class TCustomForm;
class TPopupMenu;

// The window system's small pictures of its window buttons.
enum class TWindowGlyph { kMinimize, kMaximize, kRestore, kClose, kSystemMenu };
// Draws `glyph` in the box (l, t)-(r, b) with the canvas's pen.
void DrawWindowGlyph(TCanvas& canvas, TWindowGlyph glyph, int l, int t, int r, int b);

// The buttons of a caption bar, left to right.
enum class TCaptionButton { kMinimizeOrRestore, kMaximize, kClose };

// What lies under a point of the frame.
enum class TFrameHit {
  kNothing,  // outside the frame: the client area, or outside the child
  kCaption,
  kButtonMinimizeOrRestore,
  kButtonMaximize,
  kButtonClose,
  kLeft,
  kTop,
  kRight,
  kBottom,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
};

class TMdiChildFrame {
 public:
  // Sizes in 96-dpi units.
  static constexpr int kBorder = 4;      // a normal child's sizing border
  static constexpr int kIconBorder = 3;  // round a minimised child's caption
  static constexpr int kCaptionHeight = 18;
  static constexpr int kButtonWidth = 16, kButtonHeight = 14;
  static constexpr int kCornerLength = 12;  // along each edge, a corner sizes both ways
  static constexpr int kMinWidth = 120, kMinHeight = 2 * kBorder + kCaptionHeight + 16;

  // How far an arrow key moves or sizes the child.
  static constexpr int kKeyStep = 8;

  // Borrows the child, which owns the frame.
  explicit TMdiChildFrame(TCustomForm& child);
  ~TMdiChildFrame();

  // Whether the child shows the frame now (it is an MDI child, not maximised).
  bool Shown() const;
  // The child's client rectangle inside the frame (its own units).
  TRect ClientArea() const;
  TRect CaptionRect() const;
  TRect ButtonRect(TCaptionButton button) const;
  TFrameHit HitTest(TPoint at) const;
  // The words the window system uses for a button (also its accessible name).
  std::u16string_view ButtonName(TCaptionButton button) const;
  // What the button does, as a click on it does.
  void Press(TCaptionButton button);

  void Paint(TCanvas& canvas) const;

  // The child's mouse input on the frame; each answers whether the frame took it.
  bool MouseDown(TMouseButton button, TShiftState shift, TPoint at);
  bool MouseMove(TPoint at);
  bool MouseUp(TMouseButton button, TPoint at);
  // The mouse went off the frame (out of the child, or into one of its controls, which
  // would otherwise show a sizing cursor the frame set).
  void MouseLeft() { ShowCursorFor(TFrameHit::kNothing); }
  // The frame's buttons, to assistive technologies (null while the frame is not shown).
  std::unique_ptr<IAccessibleParts> AccessibleParts();

  // The window menu (Alt+Minus), as the driver of modals sees it: "mdiChildSystemMenu".
  void ShowSystemMenu();
  // A key while a Move or Size from the window menu goes on; false when none does.
  bool TrackKey(WORD key);
  enum class TKeyTracking { kNone, kMove, kSize };
  TKeyTracking KeyTracking() const { return m_tracking; }

 private:
  int Border() const;
  // The bounds a drag from the press to `at` (the child's units) asks for.
  TRect DraggedBounds(TPoint at) const;
  TRect KeptInClientArea(const TRect& bounds) const;
  void ShowCursorFor(TFrameHit hit);

  TCustomForm& m_child;
  TFrameHit m_pressed = TFrameHit::kNothing;
  TPoint m_pressAt;     // where the press was, in the MDI frame's client units
  TRect m_pressBounds;  // the child's bounds at the press
  TFrameHit m_cursorFor = TFrameHit::kNothing;
  std::unique_ptr<TPopupMenu> m_systemMenu;  // made anew each time it opens
  TKeyTracking m_tracking = TKeyTracking::kNone;
  TRect m_trackedFrom;  // the bounds a Move or Size by keys started from
};

}  // namespace vcl
