/*
 * Implements the base behaviour that visual controls share: colours and fonts, bounds, layout,
 * focus, painting and mouse input. A control owns one peer widget and mirrors its state into it,
 * scaling 96-dpi units to pixels on the way. A change of bounds goes through SetBoundsFromAlign,
 * which clamps the size and calls Resize when it changed; for a windowed control that lays out its
 * children, aligned ones first and then anchored ones. A child's m_parent and its entry in the
 * parent's m_controls are set and cleared together by InsertControl and RemoveControl, and other
 * methods rely on that. Mouse events enter through the input functions at the end, which offer
 * them to drags and scroll bars before the control's own handlers.
 */
#include "platform/vcl/Controls.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/base/Collator.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DocumentColors.h"
#include "platform/vcl/DragInput.h"
#include "platform/vcl/EditMouse.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/ScrollBars.h"

namespace vcl {

// ---------------------------------------------------------------------------------------
// Colours

namespace {
// How many document drawings are under way on this thread (TDocumentColors).
thread_local int g_documentDrawings = 0;
}  // namespace

// Counts instead of setting a flag, so nested scopes on one thread keep the document palette in
// force until the outermost one ends.
TDocumentColors::TDocumentColors() { ++g_documentDrawings; }
TDocumentColors::~TDocumentColors() { --g_documentDrawings; }
bool TDocumentColors::Active() { return g_documentDrawings > 0; }

COLORREF GetSysColor(int index) {
  // The standard palette of the desktop (BGR), by system colour index; a document drawn
  // keeps to it whatever the desktop's scheme.
  static constexpr COLORREF palette[] = {0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
                                         0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
                                         0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
                                         0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};
  // The table has 31 entries, so valid indexes are 0 to 30; anything else gives 0, which is black.
  if (index < 0 || index >= static_cast<int>(std::size(palette))) return 0;
  if (TDocumentColors::Active()) return palette[index];
  // Outside a document drawing the desktop's own colour wins, and the table entry fills in when
  // the desktop supplies none.
  return peer::DesktopColor(index).value_or(palette[index]);
}

namespace {
// Relative luminance from 0 (black) to 1 (white). Red is the low byte of a COLORREF and blue the
// third, so the shifts must follow that order or the weights land on the wrong channels.
double Luminance(COLORREF rgb) {
  const auto channel = [](unsigned value) {
    const double c = value / 255.0;
    // Undoes the sRGB gamma curve: very dark values lie on a straight segment, the rest on a power
    // curve. The weights are meant for linear light, so they cannot be applied to the raw bytes.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel((rgb >> 16) & 0xFF);
}
}  // namespace

// The lighter colour goes on top, so the order of the arguments does not matter. The result runs
// from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05); the 0.05 also keeps
// the divisor above zero.
double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour without the system bit is plain BGR and keeps its low three bytes. With the bit set,
// the low byte is an index for GetSysColor, so the answer can differ between calls as the
// desktop's scheme or a document drawing changes it.
COLORREF ColorToRGB(TColor color) {
  if ((color & clSystemColor) == 0) return static_cast<COLORREF>(color) & 0xFFFFFFu;
  return GetSysColor(static_cast<int>(static_cast<unsigned>(color) & 0xFFu));
}

// ---------------------------------------------------------------------------------------
// Fonts, captions, hints

TFont::TFont() = default;

void TFont::Changed() {
  if (OnChange) OnChange(this);
}
void TFont::SetName(std::u16string_view name) {
  // An equal value returns without firing OnChange. This matters because a control's handler for
  // its font takes any change as a sign that the font is no longer the parent's.
  if (name == m_name) return;
  m_name = name;
  Changed();
}
void TFont::SetSize(int size) {
  if (size == m_size) return;
  m_size = size;
  Changed();
}
// Points to pixels at 96 dpi, rounded to nearest by adding half the divisor: size 8 gives (768 +
// 36) / 72 = 11, returned as -11.
int TFont::Height() const { return -((m_size * 96 + 36) / 72); }
// The sign of the height is dropped, so 11 and -11 both give (792 + 48) / 96 = size 8, the inverse
// of Height.
void TFont::SetHeight(int height) { SetSize(((height < 0 ? -height : height) * 72 + 48) / 96); }
void TFont::SetColor(TColor color) {
  if (color == m_color) return;
  m_color = color;
  Changed();
}
void TFont::SetStyle(TFontStyles style) {
  if (style == m_style) return;
  m_style = style;
  Changed();
}
// Copies the four attributes and fires OnChange once, not once per field. OnChange itself is not
// copied, so each font keeps its own listener. A source that is no font goes to the base class.
void TFont::Assign(const TPersistent& Source) {
  auto* font = dynamic_cast<const TFont*>(&Source);
  if (!font) return TPersistent::Assign(Source);
  if (font->m_name == m_name && font->m_size == m_size && font->m_color == m_color && font->m_style == m_style) return;
  m_name = font->m_name;
  m_size = font->m_size;
  m_color = font->m_color;
  m_style = font->m_style;
  Changed();
}

std::u16string StripHotkey(std::u16string_view caption) {
  // Each '&' drops out and keeps the character after it, so "&&" leaves one '&'.
  std::u16string out;
  out.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    // The increment inside the test steps over the '&', so the next character is copied without
    // being examined: "Save && E&xit" becomes "Save & Exit". A lone '&' at the very end is
    // dropped.
    if (caption[i] == u'&' && ++i == caption.size()) break;
    out += caption[i];
  }
  return out;
}

char16_t GetHotkey(std::u16string_view caption) {
  // Stopping one short of the end means a trailing '&' has no character to mark and gives no
  // mnemonic.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    // An escaped "&&" is skipped as a pair; otherwise its second '&' would be read as the start of
    // a mark. "A&&B&c" therefore answers 'C'.
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return platform::CharUpper(caption[i + 1]);
  }
  return 0;
}

bool IsAccel(WORD key, std::u16string_view caption) {
  char16_t hot = GetHotkey(caption);
  // The test for 0 keeps a key of 0 from matching a caption that has no mnemonic.
  return hot != 0 && platform::CharUpper(static_cast<char16_t>(key)) == hot;
}

std::u16string GetShortHint(std::u16string_view hint) {
  size_t bar = hint.find(u'|');
  // Without a bar, find gives npos and substr takes the whole text, so a hint of one part serves
  // as both the short and the long form. "Open|Opens a file" gives "Open".
  return std::u16string(hint.substr(0, bar));
}

std::u16string GetLongHint(std::u16string_view hint) {
  size_t bar = hint.find(u'|');
  return std::u16string(bar == std::u16string_view::npos ? hint : hint.substr(bar + 1));
}

// ---------------------------------------------------------------------------------------
// TControl

int TControl::ScaleToPixels(int units) {
  int ppi = Screen ? Screen->PixelsPerInch() : 96;
  if (ppi == 96) return units;
  // The product is formed in 64 bits so large lengths do not overflow. Halves round away from zero
  // for both signs, which keeps the scaling symmetric: at 144 ppi, 5 units make 7.5 and become 8
  // pixels, and -5 becomes -8.
  long long v = static_cast<long long>(units) * ppi;
  return static_cast<int>(v >= 0 ? (v + 48) / 96 : -((-v + 48) / 96));
}

// The reverse of ScaleToPixels with the same rounding. At 144 ppi, 8 pixels give (768 + 72) / 144
// = 5 units, so the 5 that became 8 comes back as 5.
int TControl::ScaleFromPixels(int pixels) {
  int ppi = Screen ? Screen->PixelsPerInch() : 96;
  if (ppi == 96) return pixels;
  long long v = static_cast<long long>(pixels) * 96;
  return static_cast<int>(v >= 0 ? (v + ppi / 2) / ppi : -((-v + ppi / 2) / ppi));
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // The widget must exist before anything else here, since the background and font calls below
  // dereference m_peer.
  m_peer = peer::CreatePeer(*this);
  // The class default paints from the start; a derived class's own default comes with
  // its SetColor.
  peer::SetBackground(*m_peer, ColorToRGB(m_color));
  // Runs when code changes Font() directly: the control then has a font of its own and stops
  // following its parent. ApplyFont unhooks this handler while it copies the parent's font, so
  // inheriting does not count as such a change.
  m_font.OnChange = [this](TObject*) {
    m_parentFont = false;
    ApplyFont();
  };
  ApplyFont();
}

// The order matters. The input code forgets the control first, the font handler is cut so that
// nothing calls back into a half-destroyed object, and the parent lets go while the widget still
// exists, because RemoveControl detaches that widget. Only then is the widget destroyed.
TControl::~TControl() {
  SetDestroying();
  input::ControlGone(this);
  m_actionLink.reset();
  m_font.OnChange = {};
  if (m_parent) m_parent->RemoveControl(this);
  peer::DestroyPeer(m_peer);
  m_peer = nullptr;
}

void TControl::NameChanged() { peer::SetObjectName(*m_peer, Name()); }

// A null parent just takes the control off its present one. m_parent is not written here;
// RemoveControl and InsertControl do that together with their lists.
void TControl::SetParent(TWinControl* parent) {
  if (parent == m_parent) return;
  if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (m_parent) m_parent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::UpdatePeerGeometry() {
  // Scales the right and bottom edges rather than the width and height, so neighbours that share
  // an edge in units share it in pixels. At 120 ppi a control at 2 with width 2 ends at edge 4,
  // which is pixel 5; scaling left and width apart would give 3 + 3 = 6 and overlap a neighbour
  // starting at 4.
  peer::SetGeometry(*m_peer, Rect(ScaleToPixels(m_left), ScaleToPixels(m_top), ScaleToPixels(m_left + m_width),
                                  ScaleToPixels(m_top + m_height)));
}

namespace {
// The minimum is applied last and so wins over a smaller maximum: size 50 with minimum 80 and
// maximum 60 gives 80. A maximum of 0 or less means no limit, and a negative size ends up as 0 at
// least.
int Constrain(int size, int minimum, int maximum) {
  if (maximum > 0) size = std::min(size, maximum);
  return std::max(size, std::max(minimum, 0));
}
}  // namespace

void TControl::SetConstraints(const TSizeConstraints& constraints) {
  m_constraints = constraints;
  SetBounds(m_left, m_top, m_width, m_height);
}

// The one place that writes the bounds. Unlike SetBounds it leaves the anchor reference alone and
// does not ask the parent for a layout, so the parent's layout can call it without moving the
// reference or starting over.
void TControl::SetBoundsFromAlign(int left, int top, int width, int height) {
  width = Constrain(width, m_constraints.MinWidth, m_constraints.MaxWidth);
  height = Constrain(height, m_constraints.MinHeight, m_constraints.MaxHeight);
  if (left == m_left && top == m_top && width == m_width && height == m_height) return;
  // Must be worked out before the fields are overwritten. A pure move updates the widget but does
  // not call Resize, as the children's layout depends on the size alone.
  bool resized = width != m_width || height != m_height;
  m_left = left;
  m_top = top;
  m_width = width;
  m_height = height;
  UpdatePeerGeometry();
  if (resized) Resize();
}

// The anchor reference is recorded before the parent is asked to lay out. In the other order
// ApplyAnchors would compute from the old reference and put the control back where it was.
void TControl::SetBounds(int left, int top, int width, int height) {
  SetBoundsFromAlign(left, top, width, height);
  UpdateAnchorRules();
  RequestAlign();
}

// Takes the present bounds and the parent's client size as the reference from which ApplyAnchors
// computes later positions. Without a parent there is nothing to measure against, and the old
// reference stays.
void TControl::UpdateAnchorRules() {
  if (!m_parent) return;
  m_anchorBounds = BoundsRect();
  TRect client = m_parent->ClientRect();
  m_anchorParentWidth = client.Width();
  m_anchorParentHeight = client.Height();
}

void TControl::RequestAlign() {
  // An aligned control asks even while the parent's layout is disabled, which marks it pending for
  // EnableAlign. An unaligned one asks only when layout is enabled.
  if (m_parent && (m_align != alNone || m_parent->m_alignDisabled == 0)) m_parent->Realign();
}

// Through the widgets, which know where a view inside the main window's client area and
// the window itself lie on the screen; the control's own chain of parents ends at a view.
TPoint TControl::ClientToScreen(TPoint p) const {
  // The widgets work in pixels, so the point is scaled on the way in and back to units on the way
  // out.
  const TPoint screen = peer::MapToScreen(*m_peer, TPoint{ScaleToPixels(p.X), ScaleToPixels(p.Y)});
  return TPoint{ScaleFromPixels(screen.X), ScaleFromPixels(screen.Y)};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  const TPoint client = peer::MapFromScreen(*m_peer, TPoint{ScaleToPixels(p.X), ScaleToPixels(p.Y)});
  return TPoint{ScaleFromPixels(client.X), ScaleFromPixels(client.Y)};
}

void TControl::SetAlign(TAlign align) {
  if (align == m_align) return;
  m_align = align;
  RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
  // New anchors count from the present position: the reference is taken again and nothing moves
  // until the parent's size changes.
  m_anchors = anchors;
  UpdateAnchorRules();
}

void TControl::SetVisible(bool visible) {
  if (visible == m_visible) return;
  m_visible = visible;
  peer::SetVisible(*m_peer, visible);
  VisibleChanged();
  // The layout gives hidden children no strip, so showing or hiding one can change the room left
  // for its siblings.
  if (m_parent) m_parent->Realign();
}

void TControl::VisibleChanged() {}

bool TControl::Showing() const { return m_visible && (!m_parent || m_parent->Showing()); }

void TControl::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  peer::SetEnabled(*m_peer, enabled);
  // Only disabling looks up the form, as the focus may have to leave this control or one inside
  // it; enabling yields null here.
  if (TCustomForm* form = enabled ? nullptr : GetParentForm(this)) form->LeaveUnfocusableActiveControl();
}

void TControl::SetCaption(std::u16string_view caption) {
  if (caption == m_caption) return;
  m_caption = caption;
  TextChanged();
  NotifyAccessible(*this, aeNameChanged);
}

void TControl::TextChanged() {}

// The application's hint window shows the hints, on the timer clock.
void TControl::SetHint(std::u16string_view hint) { m_hint = hint; }

void TControl::SetShowHint(bool show) {
  m_showHint = show;
  m_parentShowHint = false;
}

bool TControl::HintsShown() const {
  // Climbs while controls defer to their parent. A control at the top has nobody to ask, so its
  // own flag counts even though it is set to follow a parent.
  const TControl* c = this;
  while (c->m_parentShowHint && c->m_parent) c = c->m_parent;
  return c->m_showHint;
}

// Brings the font in effect to the widget, then to the children that inherit it. An inherited font
// is copied into m_font, so Font() reads correctly without a look at the parent.
void TControl::ApplyFont() {
  const TFont& f = (m_parentFont && m_parent) ? m_parent->Font() : m_font;
  if (&f != &m_font) {
    // The handler is taken off during the copy; left on, it would clear m_parentFont and call
    // ApplyFont again from inside itself. It is put back afterwards so that later direct changes
    // are noticed.
    auto keep = m_font.OnChange;
    m_font.OnChange = {};
    m_font.Assign(f);
    m_font.OnChange = keep;
  }
  ApplyPeerFont();
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (TControl* c : win->m_controls)
      if (c->m_parentFont) c->ApplyFont();
  FontChanged();
}

// Switching this off keeps the font last copied from the parent; nothing needs to be applied
// again.
void TControl::SetParentFont(bool parentFont) {
  m_parentFont = parentFont;
  if (parentFont) ApplyFont();
}

void TControl::ApplyPeerFont() {
  TFontStyles s = m_font.Style();
  peer::SetFont(*m_peer, m_font.Name(), m_font.Size(), s & fsBold, s & fsItalic, s & fsUnderline, s & fsStrikeOut,
                ColorToRGB(m_font.Color()));
}

void TControl::SystemColorsChanged() {
  auto isSystem = [](TColor c) { return (c & clSystemColor) != 0; };
  // Tests the colour in effect, so a system colour inherited from a parent is resolved again too.
  if (IsOpaque() && isSystem(EffectiveColor())) peer::SetBackground(*m_peer, ColorToRGB(EffectiveColor()));
  if (isSystem(m_font.Color())) ApplyPeerFont();
  Invalidate();
}

// Looked up through the parents on each call, unlike the font, which is copied. Color() of a
// control with ParentColor thus still gives its own stored colour, which may not be the one
// painted.
TColor TControl::EffectiveColor() const { return (m_parentColor && m_parent) ? m_parent->EffectiveColor() : m_color; }

// Passes down only through children that follow their parent's colour; a child with its own colour
// ends the walk on its branch. A control that is not opaque gets no background colour but is still
// repainted.
void TControl::ApplyColor() {
  if (IsOpaque()) peer::SetBackground(*m_peer, ColorToRGB(EffectiveColor()));
  Invalidate();
  if (auto* win = dynamic_cast<TWinControl*>(this))
    for (TControl* c : win->m_controls)
      if (c->m_parentColor) c->ApplyColor();
}

void TControl::SetColor(TColor color) {
  // There is no early return for an equal colour, because setting the same value must still end
  // ParentColor.
  m_color = color;
  m_parentColor = false;
  ApplyColor();
}

void TControl::SetParentColor(bool parentColor) {
  m_parentColor = parentColor;
  ApplyColor();
}

void TControl::SetCursor(TCursor cursor) {
  m_cursor = cursor;
  peer::SetCursor(*m_peer, cursor);
}

void TControl::SetPopupMenu(TComponent* menu) {
  if (menu == m_popupMenu) return;
  // The notification asked for from the old menu is withdrawn, and one is asked for from the new.
  // Notification below depends on it to clear the pointer when the menu is freed.
  if (m_popupMenu) m_popupMenu->RemoveFreeNotification(this);
  m_popupMenu = menu;
  if (menu) menu->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_popupMenu) m_popupMenu = nullptr;
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The result starts at 0, which is what the caller gets unless a handler sets it before WndProc
  // returns.
  TMessage m{msg, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

void TControl::Invalidate() { peer::Invalidate(*m_peer); }
void TControl::InvalidateRect(const TRect& area) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  // Scaled, the area is rounded outwards by a pixel, so that an edge is not left out.
  const int m = (Screen ? Screen->PixelsPerInch() : 96) == 96 ? 0 : 1;
  peer::Invalidate(*m_peer, ScaleToPixels(area.Left) - m, ScaleToPixels(area.Top) - m, ScaleToPixels(area.Right) + m,
                   ScaleToPixels(area.Bottom) + m);
}
void TControl::Update() { peer::Update(*m_peer); }
void TControl::Repaint() {
  Invalidate();
  Update();
}

// The end of m_controls is the front of the stack, and the list is kept in step with the widgets.
// A non-null m_parent means that the control is in the list, so the erase finds it. The tab order
// is a separate list and does not change.
void TControl::BringToFront() {
  peer::Raise(*m_peer);
  if (m_parent) {
    auto& list = m_parent->m_controls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    m_parent->Realign();
  }
}

void TControl::SendToBack() {
  peer::Lower(*m_peer);
  if (m_parent) {
    auto& list = m_parent->m_controls;
    list.erase(std::find(list.begin(), list.end(), this));
    // The first entry is the bottom of the stack. The list order also settles ties between aligned
    // siblings at the same position, hence the new layout.
    list.insert(list.begin(), this);
    m_parent->Realign();
  }
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

// An OnClick handler takes the place of the linked action; a handler that wants the action as well
// must run it itself.
void TControl::Click() {
  if (OnClick)
    OnClick(this);
  else if (m_actionLink)
    m_actionLink->Execute(this);
}

TBasicAction* TControl::Action() const { return m_actionLink ? m_actionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* action) {
  TBasicActionLink::Link(m_actionLink, action, [this](const TBasicAction& a) { ActionChanged(a); });
}

void TControl::ActionChanged(const TBasicAction& action) {
  const TCustomAction* state = ActionState(action);
  if (!state) return;
  // Goes through the setters and not the fields, so the widget, the form and the parent's layout
  // hear of each change. Caption, enabled and visible return early when nothing changed.
  SetCaption(state->Caption());
  SetHint(state->Hint());
  SetEnabled(state->Enabled());
  SetVisible(state->Visible());
  SetHelpContext(state->HelpContext());
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // Fine-grained wheels send parts of a notch, which collect here. Three turns of 50 give 50, 100
  // and 150: the third makes one step up and leaves 30. A turn the other way first uses up what is
  // left over.
  m_wheelRest += WheelDelta;
  for (; m_wheelRest >= WHEEL_DELTA; m_wheelRest -= WHEEL_DELTA) handled = DoMouseWheelUp(Shift, MousePos);
  for (; m_wheelRest <= -WHEEL_DELTA; m_wheelRest += WHEEL_DELTA) handled = DoMouseWheelDown(Shift, MousePos);
  // After several notches the answer of the last one counts. A control that scrolls by the wheel
  // claims the turn even when no whole notch came together, so its parent does not scroll on the
  // fragments.
  return handled || ScrollsByWheel();
}

namespace {
bool WheelScrollLines(TControl& control, bool down) {
  if (!control.ScrollsByWheel()) return false;
  for (int i = 0; i < kWheelScrollLines; ++i) control.Perform(WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP);
  // True whatever the messages did, so a control already at the end of its range does not pass the
  // wheel to its parent.
  return true;
}
}  // namespace

bool TControl::DoMouseWheelDown(TShiftState, TPoint) { return WheelScrollLines(*this, true); }
bool TControl::DoMouseWheelUp(TShiftState, TPoint) { return WheelScrollLines(*this, false); }

void TControl::MouseEnter() {
  // The application's hint follows the mouse (for the status bar), shown in the hint window or not.
  if (Application) Application->HintMouseMessage(this, m_hint);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  // Leaving a child puts the pointer back over its parent, so the parent's hint takes over, or an
  // empty one at the top.
  if (Application) Application->HintMouseMessage(m_parent, m_parent ? std::u16string_view(m_parent->Hint()) : u"");
  if (OnMouseLeave) OnMouseLeave(this);
}

// ---------------------------------------------------------------------------------------
// TWinControl

namespace {
// A local static is built on first use, so the map exists for the first control however early that
// is created.
std::unordered_map<HWND, TWinControl*>& Handles() {
  static std::unordered_map<HWND, TWinControl*> handles;
  return handles;
}
HWND g_nextHandle = 0;
}  // namespace

TWinControl* FindControl(HWND handle) {
  auto it = Handles().find(handle);
  return it == Handles().end() ? nullptr : it->second;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  // Skips 0, which stands for no handle, and numbers still in use, which matters once the counter
  // has wrapped around.
  do m_handle = ++g_nextHandle;
  while (m_handle == 0 || Handles().count(m_handle));
  Handles()[m_handle] = this;
}

// Setting the destroying state first keeps RemoveControl from laying out again for each child that
// goes. The form's active control is cleared if it lies in this subtree, so the form is not left
// pointing at it.
TWinControl::~TWinControl() {
  SetDestroying();
  if (TCustomForm* form = GetParentForm(this)) {
    if (form != this && form->ActiveControl() && ContainsControl(form->ActiveControl()))
      form->SetActiveControl(nullptr);
  }
  // Owned components go while their parents are still whole; children owned elsewhere
  // are only taken off.
  DestroyComponents();
  // RemoveControl takes the child out of m_controls, which is what ends the loop.
  while (!m_controls.empty()) {
    TControl* child = m_controls.back();
    RemoveControl(child);
  }
  Handles().erase(m_handle);
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw EListError(u"List index out of bounds");
  return m_controls[static_cast<size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
  // The walk starts at the control itself, so a control contains itself; null gives false.
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::FindChildControl(std::u16string_view name) const {
  for (TControl* c : m_controls)
    if (platform::StrCmpI(c->Name(), name) == 0) return c;
  return nullptr;
}

// Links the child on both sides first, because the steps after it read m_parent. The widget then
// gets its parent, place and visibility, after which font and colour are inherited. The anchor
// reference is taken last before the layout, against the new parent's client size.
void TWinControl::InsertControl(TControl* control) {
  m_controls.push_back(control);
  control->m_parent = this;
  if (auto* win = dynamic_cast<TWinControl*>(control)) m_tabList.push_back(win);
  peer::SetParent(*control->m_peer, m_peer);
  control->UpdatePeerGeometry();
  peer::SetVisible(*control->m_peer, control->m_visible);
  if (control->m_parentFont) control->ApplyFont();
  if (control->m_parentColor) control->ApplyColor();
  control->UpdateAnchorRules();
  Realign();
}

void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(m_controls.begin(), m_controls.end(), control);
  if (it == m_controls.end()) return;
  m_controls.erase(it);
  m_tabList.erase(std::remove(m_tabList.begin(), m_tabList.end(), control), m_tabList.end());
  control->m_parent = nullptr;
  if (control->m_peer) peer::SetParent(*control->m_peer, nullptr);
  // A parent being destroyed skips the layout, since its remaining children are about to be taken
  // off as well.
  if (!Destroying()) Realign();
}

void TWinControl::SetTabStop(bool tabStop) {
  m_tabStop = tabStop;
  peer::SetFocusable(*Peer(), tabStop);
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  auto& list = Parent()->m_tabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->m_tabList;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the control was taken out, so the limit is the count of the others: among three
  // children an order of 9 becomes 2, the last place.
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

// A control comes before its own children, and its whole subtree before its next sibling. Controls
// that cannot take the focus are listed too, so callers filter for themselves.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : m_tabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

bool TWinControl::CanFocus() const {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  // Goes up to and including the form, so one hidden or disabled ancestor is enough to refuse.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const {
  TCustomForm* form = GetParentForm(this);
  return form && form->Active() && Screen->ActiveControl() == this;
}

void TWinControl::CompositionChanged() {
  if (Peer() && !Destroying()) peer::InputMethodChanged(*Peer());
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form || !CanFocus()) throw EInvalidOperation(u"Cannot focus a disabled or invisible window");
  // A form asked to focus itself is just activated, and its active control stays as it was.
  if (form == this) {
    form->Activate();
    return;
  }
  // Set before the form is activated, so that activation finds the new control in place.
  form->SetActiveControl(this);
  form->Activate();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::Resize() {
  // The children are laid out before OnResize fires, so a handler normally sees them at their new
  // places.
  Realign();
  TControl::Resize();
}

void TWinControl::EnableAlign() {
  // Calls nest with DisableAlign: only the one that brings the count to 0 lays out, and only if a
  // request came in meanwhile. A surplus call does nothing.
  if (m_alignDisabled > 0 && --m_alignDisabled == 0 && m_alignPending) Realign();
}

void TWinControl::Realign() {
  // Laying out can resize children, whose OnResize handlers may set bounds and so ask for a layout
  // again. Such a request is noted in m_alignPending instead of recursing.
  if (m_alignDisabled > 0 || m_aligning) {
    m_alignPending = true;
    return;
  }
  m_alignPending = false;
  m_aligning = true;
  TRect client = ClientRect();
  AlignControls(nullptr, client);
  m_aligning = false;
}

// Computes from the stored reference and not from the present bounds, so rounding does not build
// up over many resizes, and a parent that shrinks and grows back returns its children to their
// places.
void TWinControl::ApplyAnchors() {
  TRect client = ClientRect();
  int pw = client.Width(), ph = client.Height();
  for (TControl* c : m_controls) {
    // Aligned children were placed already. One whose reference was taken while the parent had no
    // size is left alone, as there are no distances to keep.
    if (c->m_align != alNone || c->m_anchorParentWidth <= 0 || c->m_anchorParentHeight <= 0) continue;
    // Each axis keeps the distances its anchors name: both sides stretch, one side moves,
    // neither keeps the centre at the same proportion.
    auto axis = [](int origPos, int origSize, int origParent, int parent, bool nearSide, bool farSide, int& pos,
                   int& size) {
      // Example with position 10 and size 80 in a parent that grows from 100 to 150. Both sides:
      // the size becomes 130. Far side only: the position becomes 60. Neither: the doubled centre
      // 100 scales to 150, half of it is 75, and less half the size the position is 35. Near side
      // only: nothing changes.
      size = origSize;
      pos = origPos;
      if (nearSide && farSide)
        size = origSize + parent - origParent;
      else if (farSide)
        pos = origPos + parent - origParent;
      else if (!nearSide && origParent > 0)
        pos =
            static_cast<int>((static_cast<long long>(origPos) * 2 + origSize) * parent / origParent / 2) - origSize / 2;
    };
    const TRect& o = c->m_anchorBounds;
    int left, width, top, height;
    axis(o.Left, o.Width(), c->m_anchorParentWidth, pw, c->m_anchors & akLeft, c->m_anchors & akRight, left, width);
    axis(o.Top, o.Height(), c->m_anchorParentHeight, ph, c->m_anchors & akTop, c->m_anchors & akBottom, top, height);
    c->SetBoundsFromAlign(left, top, width, height);
  }
}

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  // Top, bottom, left, right and client in turn, each taking its strip of what is left;
  // within a kind, in the order of their position (the edge nearest first).
  auto place = [&](TAlign align) {
    std::vector<TControl*> list;
    for (TControl* c : m_controls)
      if (c->m_align == align && c->m_visible) list.push_back(c);
    // The far edges are negated so that an ascending sort puts the outermost first: bottom edges
    // at 100 and 80 give -100 and -80, and the control at 100 takes its strip first. Equal keys
    // keep the order of m_controls because the sort is stable.
    auto key = [align](const TControl* c) {
      switch (align) {
        case alTop: return c->m_top;
        case alBottom: return -(c->m_top + c->m_height);
        case alLeft: return c->m_left;
        case alRight: return -(c->m_left + c->m_width);
        default: return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
    for (TControl* c : list) {
      int w = Rect.Width(), h = Rect.Height();
      switch (align) {
        case alTop:
          c->SetBoundsFromAlign(Rect.Left, Rect.Top, w, c->m_height);
          // Reads the height back from the control, since its constraints may have changed what
          // was asked for.
          Rect.Top += c->m_height;
          break;
        case alBottom:
          c->SetBoundsFromAlign(Rect.Left, Rect.Bottom - c->m_height, w, c->m_height);
          Rect.Bottom -= c->m_height;
          break;
        case alLeft:
          c->SetBoundsFromAlign(Rect.Left, Rect.Top, c->m_width, h);
          Rect.Left += c->m_width;
          break;
        case alRight:
          c->SetBoundsFromAlign(Rect.Right - c->m_width, Rect.Top, c->m_width, h);
          Rect.Right -= c->m_width;
          break;
        // Takes nothing off Rect, so several client-aligned controls all get the same area and lie
        // on top of each other.
        case alClient: c->SetBoundsFromAlign(Rect.Left, Rect.Top, w, h); break;
        case alNone: break;
      }
      // A strip larger than the room left would turn the rectangle inside out. Pulling the far
      // edge along leaves it empty, and the controls that follow are offered a size of 0, not a
      // negative one.
      Rect.Bottom = std::max(Rect.Bottom, Rect.Top);
      Rect.Right = std::max(Rect.Right, Rect.Left);
    }
  };
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) place(a);
  // Anchored children are measured against the full client rectangle and not against what the
  // aligned ones left over.
  ApplyAnchors();
}

// ---------------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TCanvas& TControl::ControlCanvas() {
  if (!m_canvas) {
    m_canvas = std::make_unique<TCanvas>();
    m_canvas->Font().Assign(m_font);
  }
  return *m_canvas;
}

TControlScrollBars& TWinControl::EnsureScrollBars() {
  if (!m_scrollBars) m_scrollBars = std::make_unique<TControlScrollBars>(*this);
  return *m_scrollBars;
}

namespace {

// The control's bars, brought up to date, or null when it has none.
TWinControl* WithScrollBars(TControl& control) {
  auto* windowed = dynamic_cast<TWinControl*>(&control);
  if (!windowed || !windowed->ScrollBars()) return nullptr;
  windowed->UpdateScrollBars();
  return windowed;
}

}  // namespace

void TControl::PaintTo(gfx::Surface& surface) {
  // The bars' ranges are brought up to date before Paint, as the client rectangle that Paint draws
  // in can depend on which bars show.
  TWinControl* scrolled = WithScrollBars(*this);
  TCanvas& canvas = ControlCanvas();
  // The canvas lives on between paints, so font, brush and pen are reset each time; otherwise what
  // one Paint left set would show in the next.
  canvas.Font().Assign(m_font);
  canvas.Brush().SetColor(EffectiveColor());
  canvas.Pen().SetColor(clBlack);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(psSolid);
  canvas.Attach(surface, 96);
  Paint();
  // Bars lie outside the client area: a paint inside it leaves them as they are.
  const TRect area = PaintArea(), client = ClientRect();
  const bool inClient =
      area.Left >= client.Left && area.Top >= client.Top && area.Right <= client.Right && area.Bottom <= client.Bottom;
  // Drawn after Paint, so that the bars cover anything drawn beyond the client area.
  if (scrolled && !inClient) scrolled->ScrollBars()->Paint(canvas, scrolled->ScrollBarArea());
  canvas.Detach();
}

void TControl::PaintPartTo(gfx::Surface& surface, const TRect& area) {
  m_paintArea = area;
  // Clears the area on leaving the scope, also when Paint throws; PaintArea then means the whole
  // control again.
  struct Reset {
    std::optional<TRect>& area;
    ~Reset() { area.reset(); }
  } reset{m_paintArea};
  PaintTo(surface);
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TRect TCustomControl::ClientRect() const {
  return ScrollBars() ? ScrollBars()->Client(ScrollBarArea()) : TWinControl::ClientRect();
}

bool TCustomControl::ScrollsByWheel() const { return ScrollBars() && ScrollBars()->Visible(SB_VERT); }

TCustomForm* GetParentForm(const TControl* control) {
  if (!control) return nullptr;
  while (control->Parent()) control = control->Parent();
  // Null when the topmost parent is no form, as for a control not yet placed on one.
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(control));
}

namespace input {

namespace {
// The control the left button went down on: only its release there clicks, so the
// release after a double click does not.
const TControl* g_pressed = nullptr;
}  // namespace

// Without this a new control created at the same address could match the stale pointer and receive
// a click that was not meant for it.
void ControlGone(const TControl* control) {
  if (g_pressed == control) g_pressed = nullptr;
}

void MouseDown(TControl& control, TMouseButton button, TShiftState shift, TPoint at) {
  if (Application) Application->CancelHint();
  if (!control.Enabled()) return;
  drag::EventShiftScope scope(shift);
  drag::NoteMouse(control, at);
  // Noted before the focus moves and before any handler runs; MouseUp compares against it to
  // decide on a click.
  if (button == TMouseButton::mbLeft) g_pressed = &control;
  if (auto* win = dynamic_cast<TWinControl*>(&control);
      win && button == TMouseButton::mbLeft && win->TabStop() && win->CanFocus())
    win->SetFocus();
  // A press on a scroll bar stops here, so the control neither hears it nor starts a drag. The
  // focus has already moved by then.
  if (TWinControl* bars = button == TMouseButton::mbLeft ? WithScrollBars(control) : nullptr;
      bars && bars->ScrollBars()->MouseDown(at, bars->ScrollBarArea()))
    return;
  control.MouseDown(button, shift, at.X, at.Y);
  if (button == TMouseButton::mbMiddle && PasteSelectionAt(control, at)) return;
  // In automatic mode the press may become a drag once the mouse moves far enough.
  if (button == TMouseButton::mbLeft && !(shift & ssDouble) && control.DragMode() == dmAutomatic &&
      g_pressed == &control && control.CanAutoDrag(at.X, at.Y))
    control.BeginDrag(false);
}

void MouseUp(TControl& control, TMouseButton button, TShiftState shift, TPoint at) {
  drag::EventShiftScope scope(shift);
  if (button == TMouseButton::mbLeft && drag::TakeRelease(control, at)) {
    // The release dropped the drag: no click.
    g_pressed = nullptr;
    return;
  }
  // Read before g_pressed is cleared on the next line. Clearing ahead of the handlers means that a
  // press is used up even if the control was disabled in the meantime.
  bool clicks = button == TMouseButton::mbLeft && g_pressed == &control;
  if (button == TMouseButton::mbLeft) g_pressed = nullptr;
  if (!control.Enabled()) return;
  if (TWinControl* bars = button == TMouseButton::mbLeft ? WithScrollBars(control) : nullptr;
      bars && bars->ScrollBars()->MouseUp(at, bars->ScrollBarArea()))
    return;
  // Moving off the control before letting go gives up the click, though MouseUp is still
  // delivered.
  if (clicks && control.ClientRect().Contains(at)) control.UserClick();
  // The right button's release over the control asks for the context menu before the
  // control hears the release, so that a control still in the middle of a gesture (a
  // rubber band) can hold the request back and answer it once the gesture is done.
  if (button == TMouseButton::mbRight && control.ClientRect().Contains(at)) ContextPopup(control, at);
  control.MouseUp(button, shift, at.X, at.Y);
}

void MouseMove(TControl& control, TShiftState shift, TPoint at) {
  drag::EventShiftScope scope(shift);
  // A drag that takes the move hides it from the bars, the hints and the control's own handler.
  if (drag::TakeMove(control, at, shift)) return;
  drag::NoteMouse(control, at);
  if (TWinControl* bars = WithScrollBars(control); bars && bars->ScrollBars()->MouseMove(at, bars->ScrollBarArea()))
    return;
  if (Application) Application->HintMouseMoved(control, at);
  if (control.Enabled()) control.MouseMove(shift, at.X, at.Y);
}

TPoint LastMousePos() { return drag::NotedMouse(); }

bool MouseWheel(TControl& control, TShiftState shift, int delta, TPoint at) {
  if (!control.Enabled()) return false;
  drag::EventShiftScope scope(shift);
  // Converted once, since each control along the route is given the same screen position.
  TPoint screen = control.ClientToScreen(at);
  for (TControl* c = &control; c; c = c->Parent()) {
    // A disabled parent is passed over and the route goes on above it, whereas a disabled starting
    // control stops the turn at the top of the function.
    if (!c->Enabled()) continue;
    // A handler that frees the control ends the route.
    TFreeWatch watch(c);
    if (c->DoMouseWheel(shift, delta, screen)) return true;
    if (watch.Gone() || dynamic_cast<TCustomForm*>(c)) break;
  }
  return false;
}

void DoubleClick(TControl& control, TShiftState shift, TPoint at) {
  if (!control.Enabled()) return;
  drag::EventShiftScope scope(shift | ssDouble | ssLeft);
  drag::NoteMouse(control, at);
  control.DblClick();
  // Calls the control's method and not the input function, so g_pressed stays unset and the
  // release that follows makes no further click.
  control.MouseDown(TMouseButton::mbLeft, shift | ssDouble | ssLeft, at.X, at.Y);
}

}  // namespace input

}  // namespace vcl
