#pragma once
// Controls: bounds in 96-dpi units (scaled by the screen's pixels per inch for the widget),
// our own Align and Anchors engine, visibility, enabling, captions with "&" mnemonics,
// hints, fonts, colours, cursors, focus with OnEnter/OnExit, mouse and key events, and
// the paint hook of controls that draw themselves.
//
// Every control owns a real widget (see PeerApi.h), named after the control.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/Classes.h"

namespace gfx {
class Surface;
}

namespace vcl {

namespace peer {
class ControlPeer;
}

class TWinControl;
class TControlScrollBars;
class TCustomForm;
class TCanvas;
class TBasicAction;
class TBasicActionLink;

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// A turn of the mouse wheel: WheelDelta in WHEEL_DELTA steps (positive away from the
// user), MousePos in screen units; Handled stops it.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
// One notch of a wheel, and the lines one notch scrolls.
constexpr int WHEEL_DELTA = 120;
constexpr int kWheelScrollLines = 3;

class TDragObject;
class TDragImageList;

// Drag and drop inside the program. A drag starts by BeginDrag (or, in automatic mode,
// by the left button pressed on the control) and runs on the mouse until the button is
// released (a drop), Escape is pressed or CancelDrag is called. Positions given to the
// handlers are client units of the control that gets the event.
enum class TDragMode { dmManual, dmAutomatic };
using enum TDragMode;
// A drag of the dock kind moves the dockable window that holds the control between the
// docks (or floats it) instead of dropping on controls.
enum class TDragKind { dkDrag, dkDock };
using enum TDragKind;
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using enum TDragState;
// The handler may supply its drag object; without one the drag makes its own.
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// Source is the dragged control for drags of controls, else the drag object.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
// Target is the control dropped on, or null when the drag was refused or cancelled.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
// A drag from another program with its data: the MIME types it offers with their bytes
// (a type larger than the clipboard's block limit is left out) and the local files it
// names. Controls that take more than files (the browser) hear drags in this form.
struct TOutsideData {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> types;
  std::vector<std::u16string> files;
};
// How far (in units, in x or in y) the mouse moves with the button held before a drag
// that does not start at once starts: the system's drag threshold.
constexpr int kDragThreshold = 5;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TFont : public TPersistent {
 public:
  TFont();
  const std::u16string& Name() const { return m_name; }
  void SetName(std::u16string_view name);
  // Points; Height is the matching negative pixel height at 96 dpi.
  int Size() const { return m_size; }
  void SetSize(int size);
  int Height() const;
  void SetHeight(int height);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  TFontStyles Style() const { return m_style; }
  void SetStyle(TFontStyles style);
  void Assign(const TPersistent& Source) override;

  TNotifyEvent OnChange;

 private:
  void Changed();
  std::u16string m_name = u"Tahoma";
  int m_size = 8;
  TColor m_color = clWindowText;
  TFontStyles m_style = 0;
};

// The caption without its mnemonic marks ("&&" stays as one "&").
std::u16string StripHotkey(std::u16string_view caption);
// The mnemonic character of a caption in upper case, or 0.
char16_t GetHotkey(std::u16string_view caption);
// True when `key` (a virtual key or character) is the mnemonic of `caption`.
bool IsAccel(WORD key, std::u16string_view caption);
// The parts of a hint before and after '|'.
std::u16string GetShortHint(std::u16string_view hint);
std::u16string GetLongHint(std::u16string_view hint);

// What the hint window is about to show over a control: the pointer (client units), the
// client rectangle within which the hint stays (the pointer leaving it asks again) and the
// text (empty: nothing shows).
struct THintInfo {
  TPoint cursorPos;
  TRect cursorRect;
  std::u16string hintStr;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return m_parent; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetLeft(int v) { SetBounds(v, m_top, m_width, m_height); }
  void SetTop(int v) { SetBounds(m_left, v, m_width, m_height); }
  void SetWidth(int v) { SetBounds(m_left, m_top, v, m_height); }
  void SetHeight(int v) { SetBounds(m_left, m_top, m_width, v); }
  // Moves and sizes the control; a change of size fires OnResize and aligns its children.
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return Bounds(m_left, m_top, m_width, m_height); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  int ClientWidth() const { return ClientRect().Width(); }
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int v) { SetWidth(v + m_width - ClientWidth()); }
  void SetClientHeight(int v) { SetHeight(v + m_height - ClientHeight()); }
  virtual TRect ClientRect() const { return Rect(0, 0, m_width, m_height); }
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  TAlign Align() const { return m_align; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return m_anchors; }
  void SetAnchors(TAnchors anchors);
  // Limits of the size (0: none); every sizing, aligning included, keeps within them, and
  // setting them sizes the control into them at once.
  struct TSizeConstraints {
    int MinWidth = 0, MinHeight = 0, MaxWidth = 0, MaxHeight = 0;
  };
  const TSizeConstraints& Constraints() const { return m_constraints; }
  void SetConstraints(const TSizeConstraints& constraints);

  bool Visible() const { return m_visible; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent too (a form: shown on the screen).
  virtual bool Showing() const;
  bool Enabled() const { return m_enabled; }
  virtual void SetEnabled(bool enabled);

  const std::u16string& Caption() const { return m_caption; }
  void SetCaption(std::u16string_view caption);
  const std::u16string& Hint() const { return m_hint; }
  void SetHint(std::u16string_view hint);
  bool ShowHint() const { return m_showHint; }
  // Setting ShowHint clears ParentShowHint.
  void SetShowHint(bool show);
  // Takes ShowHint from the parent (the default).
  bool ParentShowHint() const { return m_parentShowHint; }
  void SetParentShowHint(bool parentShowHint) { m_parentShowHint = parentShowHint; }
  // ShowHint as it applies: the control's own, or its nearest parent's that has its own.
  bool HintsShown() const;

  TFont& Font() { return m_font; }
  const TFont& Font() const { return m_font; }
  bool ParentFont() const { return m_parentFont; }
  void SetParentFont(bool parentFont);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  bool ParentColor() const { return m_parentColor; }
  void SetParentColor(bool parentColor);
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor cursor);
  // The popup menu component (not owned); the control forgets it when it is freed.
  TComponent* PopupMenu() const { return m_popupMenu; }
  void SetPopupMenu(TComponent* menu);
  // The popup menu for a right click at a client point: controls with parts that have
  // their own menu (a grid's header) answer theirs; the base answers PopupMenu.
  virtual TComponent* PopupMenuAt(TPoint /*clientPoint*/) const { return m_popupMenu; }
  int HelpContext() const { return m_helpContext; }
  void SetHelpContext(int context) { m_helpContext = context; }
  // The action the control follows (caption, hint, enabled, visible, help context); a
  // click without an OnClick runs it, with the control as its ActionComponent.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* action);

  // Drag and drop (see TDragMode). BeginDrag starts a drag at once, or once the mouse
  // has moved `Threshold` units with the button held (a negative threshold: the system's);
  // nothing when a drag is already going on. EndDrag drops where the mouse is (Drop) or
  // cancels.
  TDragMode DragMode() const { return m_dragMode; }
  void SetDragMode(TDragMode mode) { m_dragMode = mode; }
  TDragKind DragKind() const { return m_dragKind; }
  void SetDragKind(TDragKind kind) { m_dragKind = kind; }
  // The cursor shown while the drag is over a control that accepts it.
  TCursor DragCursor() const { return m_dragCursor; }
  void SetDragCursor(TCursor cursor) { m_dragCursor = cursor; }
  void BeginDrag(bool Immediate, int Threshold = -1);
  void EndDrag(bool Drop);
  // True while this control's drag is going on (also while it waits for the threshold).
  bool Dragging() const;
  // Whether a press at the point may become a drag in automatic mode; the base: anywhere
  // (trees and list views: on an item).
  virtual bool CanAutoDrag(int X, int Y) const { return true; }
  // The images dragged with the control's default drag object; none in the base.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // Fire OnStartDrag, OnDragOver (Accept starts true when there is a handler, false
  // without), OnDragDrop and OnEndDrag.
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void DoEndDrag(TObject* Target, int X, int Y);

  // Drags from other programs with their data, for controls that take more than files:
  // a control whose TakesOutsideData answers true (and whose window accepts drops) hears
  // the enter (with the data), the moves, the leave and the drop (`dropped`) here instead
  // of as drags of file lists; true when it takes the drag (or the drop).
  virtual bool TakesOutsideData() const { return false; }
  virtual bool OutsideDataDrag(const TOutsideData* data, TPoint at, TDragState state, bool dropped) {
    (void)data, (void)at, (void)state, (void)dropped;
    return false;
  }

  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;

  // Sends a message to this control at once.
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual void WndProc(TMessage& Message);

  void Invalidate();
  // Asks for a new paint of `area` (client units) alone.
  void InvalidateRect(const TRect& area);
  void Update();
  void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // Fires OnClick. A change made in code that clicks (checking a check box) calls it.
  virtual void Click();
  // The user clicked the control (mouse or Space): the control's own action, which clicks.
  // A check box toggles, a radio button checks itself; the base calls Click.
  virtual void UserClick() { Click(); }
  virtual void DblClick();
  // Mouse input, positions in 96-dpi client units.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The wheel turned over the control: OnMouseWheel, then, unless it handled the turn, one
  // DoMouseWheelDown or DoMouseWheelUp per whole notch (parts of a notch add up across
  // turns). True when the turn was handled (a control that scrolls by the wheel keeps a
  // part of a notch too); the input route then offers it to no parent.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  // One notch towards (Down) or away from (Up) the user; true when handled. The base
  // scrolls kWheelScrollLines lines by WM_VSCROLL when the control scrolls by the wheel.
  virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
  virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
  // True for controls that scroll their lines by WM_VSCROLL (trees, grids).
  virtual bool ScrollsByWheel() const { return false; }
  // A mnemonic typed (Alt and a letter or digit): a control whose caption has it acts on it
  // (a button clicks, a label focuses its control) and returns true. The base takes none.
  virtual bool DialogChar(char16_t key) { return false; }
  // The menu key (F10) offered to a form's controls: a menu bar opens its first menu.
  virtual bool OpenFirstMenu() { return false; }
  // A dialog key (Enter, Escape) that the focused control did not want, offered to the
  // form's controls: a default or cancel button clicks and returns true.
  virtual bool DialogKey(WORD key, TShiftState shift) { return false; }
  // Draws the control; called by its widget. The base draws nothing over the background.
  virtual void Paint() {}
  // Draws the control on `surface`, whose device pixels are the control's at the screen's
  // pixels per inch: the canvas is attached to it in 96-dpi units while Paint runs. The
  // widget paints through it, and tests draw on a recording surface with it.
  virtual void PaintTo(gfx::Surface& surface);
  // PaintTo for the widget's paint of `area` alone: Paint may leave out what lies outside
  // PaintArea, as the widget shows none of it.
  void PaintPartTo(gfx::Surface& surface, const TRect& area);
  // The area the running paint shows, in client units: the whole control outside a
  // partial paint.
  TRect PaintArea() const { return m_paintArea ? *m_paintArea : TRect{0, 0, Width(), Height()}; }
  // True for controls whose background the widget fills with Color.
  virtual bool IsOpaque() const { return true; }
  // True when the control takes part in focus (windowed controls).
  virtual bool IsWindowed() const { return false; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  // Before the context menu opens (right click, menu key): Handled stops it.
  std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)> OnContextPopup;
  // The control's own say before OnContextPopup (client point); setting Handled stops the
  // menu. The base does nothing.
  virtual void DoContextPopup(TPoint /*MousePos*/, bool& /*Handled*/) {}
  // Hints by the point under the pointer: a control that answers true is asked (HintShow)
  // each time the hint window is about to show over it, also without a Hint of its own.
  virtual bool HintsByPoint() const { return false; }
  // The hint window is about to show: the control may change the text and narrow the
  // rectangle. The base leaves both.
  virtual void HintShow(THintInfo& /*info*/) {}
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  peer::ControlPeer* Peer() const { return m_peer; }
  // The desktop's palette changed (the widget hears it): a colour and a font colour given
  // as system colours (clBtnFace, clWindow, clWindowText ...) are resolved again; fixed
  // colours stay as they are.
  void SystemColorsChanged();
  // The pixels of a length in 96-dpi units on the current screen, and back.
  static int ScaleToPixels(int units);
  static int ScaleFromPixels(int pixels);

 protected:
  virtual void Resize();
  // Called when the caption changes; top-level windows show it as their title.
  virtual void TextChanged();
  virtual void VisibleChanged();
  // Called when the font in effect changed (the control's own or its parent's): controls
  // whose size follows their text resize.
  virtual void FontChanged() {}
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void NameChanged() override;
  // Our place in the parent's widget, in pixels.
  virtual void UpdatePeerGeometry();
  void ApplyFont();
  void ApplyColor();
  // Gives the widget the font in effect and its colour.
  void ApplyPeerFont();
  TColor EffectiveColor() const;
  void RequestAlign();
  // Sets the visible flag alone (forms show their widget after OnShow).
  void AssignVisible(bool visible) { m_visible = visible; }
  // Remembers the distances the anchors keep, measured against the parent as it is now.
  void UpdateAnchorRules();

  // Moves and sizes the control for a layout (the anchor rules stay as they are).
  void SetBoundsFromAlign(int left, int top, int width, int height);
  // The canvas Paint draws on (attached only while the control paints).
  TCanvas& ControlCanvas();
  // Copies the state of the linked action.
  virtual void ActionChanged(const TBasicAction& action);

 private:
  friend class TWinControl;
  std::unique_ptr<TCanvas> m_canvas;
  std::unique_ptr<TBasicActionLink> m_actionLink;
  std::optional<TRect> m_paintArea;

  TWinControl* m_parent = nullptr;
  peer::ControlPeer* m_peer = nullptr;
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  TAlign m_align = alNone;
  TAnchors m_anchors = akLeft | akTop;
  TSizeConstraints m_constraints;
  // The bounds and parent client size the anchors are kept against.
  TRect m_anchorBounds;
  int m_anchorParentWidth = 0, m_anchorParentHeight = 0;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_showHint = false;
  bool m_parentShowHint = true;
  bool m_parentFont = true;
  bool m_parentColor = false;
  std::u16string m_caption;
  std::u16string m_hint;
  TFont m_font;
  TColor m_color = clBtnFace;
  TCursor m_cursor = crDefault;
  TComponent* m_popupMenu = nullptr;
  int m_helpContext = 0;
  TDragMode m_dragMode = dmManual;
  TDragKind m_dragKind = dkDrag;
  TCursor m_dragCursor = crDrag;
  int m_wheelRest = 0;  // the part of a notch not yet turned into a step
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(m_controls.size()); }
  TControl* Controls(int index) const;
  bool ContainsControl(const TControl* control) const;
  // The direct child of that name, or null.
  TControl* FindChildControl(std::u16string_view name) const;

  HWND Handle() const { return m_handle; }
  bool HandleAllocated() const { return true; }

  bool TabStop() const { return m_tabStop; }
  void SetTabStop(bool tabStop);
  // The place among the parent's windowed children in tab order; -1 without a parent.
  int TabOrder() const;
  void SetTabOrder(int order);
  // The windowed children in tab order, depth first, as Tab visits them.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;

  // Visible and enabled with every parent, on a form that shows.
  bool CanFocus() const;
  bool Focused() const;
  // Focuses the control; EInvalidOperation when it cannot take the focus. Where the
  // focused control draws its focus mark is FocusMarkRect (platform/vcl/Accessibility.h),
  // which assistive clients read too.
  virtual void SetFocus();

  void DisableAlign() { ++m_alignDisabled; }
  void EnableAlign();
  void Realign();

  bool IsWindowed() const override { return true; }
  // True when the control takes the key itself, so that it is no dialog key: a memo with
  // WantReturns takes Enter, one with WantTabs takes Tab. The base takes none.
  virtual bool WantsKey(WORD key, TShiftState shift) const { return false; }
  // The class name of the control's window, as the window system would report it: the
  // standard controls give the system class ("EDIT", "BUTTON", "COMBOBOX", ...), the
  // others their class name.
  virtual std::u16string WindowClassName() const { return ClassName(); }

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // Key input as the key pipeline delivers it; each fires its event. Key 0 means handled.
  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  virtual void DoEnter();
  virtual void DoExit();

  // Input-method composition, for controls that take typed text. TakesComposition lets
  // the input method in while the control has the focus. Composition hears the text
  // committed (typed as one insertion, before anything else) and the text now being
  // composed (shown at the caret, not yet part of the text; empty once composing ends).
  // CompositionCaret is the caret's rectangle in client units, by which the input method
  // places its window.
  virtual bool TakesComposition() const { return false; }

  // The scroll bars of a control that scrolls (ScrollBars.h), made on first use; null
  // before. They lie in ScrollBarArea (the control inside its border) and are drawn and
  // take the mouse there; UpdateScrollBars brings their ranges up to date first.
  TControlScrollBars* ScrollBars() const { return m_scrollBars.get(); }
  TControlScrollBars& EnsureScrollBars();
  virtual TRect ScrollBarArea() const { return Rect(0, 0, Width(), Height()); }
  virtual void UpdateScrollBars() {}
  virtual void Composition(std::u16string_view commit, std::u16string_view preedit) { (void)commit, (void)preedit; }
  virtual TRect CompositionCaret() const { return {}; }
  // The text around the caret that the input method may read (the editable text that holds
  // it), with the caret's and the selection's other end as positions in it; false for none.
  virtual bool CompositionSurrounding(std::u16string& text, int& cursor, int& anchor) const {
    (void)text, (void)cursor, (void)anchor;
    return false;
  }
  // Tells the input method, while the control has the focus, that what the three above
  // answer may have changed (the caret appeared, moved, or came into or left text that
  // takes typing): it asks them again, and lets itself in or keeps out by the answer.
  void CompositionChanged();

 protected:
  // Lays out the aligned children in `Rect` (the client rectangle), then the anchored ones.
  virtual void AlignControls(TControl* AControl, TRect& Rect);
  void Resize() override;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void ApplyAnchors();

  std::vector<TControl*> m_controls;
  std::vector<TWinControl*> m_tabList;
  std::unique_ptr<TControlScrollBars> m_scrollBars;
  HWND m_handle = 0;
  bool m_tabStop = false;
  int m_alignDisabled = 0;
  bool m_alignPending = false;
  bool m_aligning = false;
};

// A control without focus that draws itself (labels, images, bevels).
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  bool IsOpaque() const override { return false; }
  TCanvas& Canvas() { return ControlCanvas(); }
};

// A windowed control that draws itself.
// A control that draws itself. Once it gives itself scroll bars (SetScrollInfo), its
// client rectangle is what they leave of ScrollBarArea, and the wheel scrolls it by
// WM_VSCROLL while the vertical bar shows.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  TCanvas& Canvas() { return ControlCanvas(); }
  TRect ClientRect() const override;
  bool ScrollsByWheel() const override;
};

// The form at the top of a control's parents, or null.
TCustomForm* GetParentForm(const TControl* control);
// The windowed control of a handle, or null once it is gone.
TWinControl* FindControl(HWND handle);

// What a drag carries. The manager keeps its fields; objects of the "Ex" classes (and
// the object a drag makes for itself) are freed by the manager after OnEndDrag, the
// others by whoever made them.
class TDragObject : public TObject {
 public:
  TDragObject() = default;
  ~TDragObject() override;
  // The images that follow the cursor, or null.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  virtual void HideDragImage();
  virtual void ShowDragImage();
  // The cursor over a control that accepts the drag (Accepted) or refuses it.
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
  // The drag is over: dropped on Target when Accepted, else refused or cancelled.
  virtual void Finished(TObject* Target, int X, int Y, bool Accepted) {}

  // The control under the mouse, the mouse in screen units and in the target's client
  // units; whether the drag is being cancelled, and whether it was dropped.
  TControl* DragTarget() const { return m_target; }
  TPoint DragPos() const { return m_pos; }
  TPoint DragTargetPos() const { return m_targetPos; }
  bool Cancelling() const { return m_cancelling; }
  bool Dropped() const { return m_dropped; }
  // True for objects the manager frees when the drag is over.
  bool FreedByManager() const { return m_freedByManager; }

 protected:
  void SetFreedByManager() { m_freedByManager = true; }

 private:
  friend class DragManager;
  TControl* m_target = nullptr;
  TPoint m_pos{0, 0};
  TPoint m_targetPos{0, 0};
  bool m_cancelling = false;
  bool m_dropped = false;
  bool m_freedByManager = false;
};

// A drag object freed by the manager when the drag is over.
class TDragObjectEx : public TDragObject {
 public:
  TDragObjectEx() { SetFreedByManager(); }
};

// The drag of a control: the control is the Source the targets see, its DragCursor shows
// over a target that accepts, and its OnEndDrag hears how the drag ended.
class TBaseDragControlObject : public TDragObject {
 public:
  explicit TBaseDragControlObject(TControl* control) : m_control(control) {}
  TControl* Control() const { return m_control; }
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;
  void Finished(TObject* Target, int X, int Y, bool Accepted) override;

 private:
  TControl* m_control;
};

// The drag of a control with the control's drag images.
class TDragControlObject : public TBaseDragControlObject {
 public:
  using TBaseDragControlObject::TBaseDragControlObject;
  TDragImageList* GetDragImages() override;
};

// As TDragControlObject, freed by the manager when the drag is over.
class TDragControlObjectEx : public TDragControlObject {
 public:
  explicit TDragControlObjectEx(TControl* control) : TDragControlObject(control) { SetFreedByManager(); }
};

// Files dragged from another program: the Source that OnDragOver and OnDragDrop of a
// control that accepts files see. Only local files come through; nothing is opened.
class TFileListDragObject : public TDragObjectEx {
 public:
  explicit TFileListDragObject(std::vector<std::u16string> files) : m_files(std::move(files)) {}
  const std::vector<std::u16string>& Files() const { return m_files; }

 private:
  std::vector<std::u16string> m_files;
};
// Lets the window take drops of files from other programs (off until asked for).
void DragAcceptFiles(HWND window, bool accept);
bool AcceptsFiles(HWND window);

// True while a drag is going on (started, or waiting for its threshold).
bool IsDragging();
// Cancels the drag going on, if any: the target hears dsDragLeave, the source's OnEndDrag
// a null target.
void CancelDrag();
// The drag object of the drag going on, or null.
TDragObject* CurrentDragObject();
// The cursor the drag shows now (crDefault when no drag has started).
TCursor CurrentDragCursor();
// The control at a point of the screen (units): the innermost visible control of the
// topmost showing form there, disabled ones only when `allowDisabled`; or null.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled);

// Mouse input as a user gives it: the widgets send it here and the test kit's actions do
// the same. Positions in 96-dpi client units of the control.
namespace input {
void MouseDown(TControl& control, TMouseButton button, TShiftState shift, TPoint at);
// Releases the button; a left button pressed on the control and released over it clicks
// (Click before MouseUp).
void MouseUp(TControl& control, TMouseButton button, TShiftState shift, TPoint at);
void MouseMove(TControl& control, TShiftState shift, TPoint at);
// Where the mouse was last given (screen units).
TPoint LastMousePos();
// The second press of a double click: DblClick, then MouseDown with ssDouble.
void DoubleClick(TControl& control, TShiftState shift, TPoint at);
// The wheel turned over `control` (at: client units): the control, then each parent in
// turn up to the form, until one handles it. True when one did.
bool MouseWheel(TControl& control, TShiftState shift, int delta, TPoint at);
// Internal: a control is being freed.
void ControlGone(const TControl* control);
}  // namespace input

}  // namespace vcl
