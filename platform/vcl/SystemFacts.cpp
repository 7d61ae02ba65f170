/*
 * Answers desktop queries in the shape of the Win32 calls (metrics, keys, mouse capture, sounds,
 * focus, window regions) from the peer layer, the active style, Screen and tables kept here.
 * Window handles are resolved through FindControl, so a handle with no control is refused or
 * treated as no window. The capture handle, bell hook, sound count, icon cache and window regions
 * are state shared by the calls that touch them. Regions are lists of integer polygons: the Create
 * functions build them, Contains and Bounds read them, and SetWindowRgn passes them to the peer.
 */
#include "platform/vcl/SystemFacts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "platform/vcl/DragInput.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerGraphics.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {

// The metrics the desktop's style sizes: its scroll bars, frames and menu bar.
std::optional<TThemeMetric> StyledMetric(int index) {
  switch (index) {
    // The axes cross over: a bar's thickness is the width of a vertical bar but the height of a
    // horizontal one, while arrows and thumbs are measured along the bar.
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return tmScrollBarExtent;
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return tmScrollArrow;
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return tmThumbMinimum;
    case SM_CXEDGE:
    case SM_CYEDGE: return tmEdgeWidth;
    case SM_CYMENU: return tmMenuHeight;
    default: return std::nullopt;
  }
}

}  // namespace

// Looks to the screen first, then the active style, then the fixed table, so a style's size wins
// over a table entry for the same index. An index found in none of them yields 0.
int GetSystemMetrics(int index) {
  struct Metric {
    int index;
    int value;
    // True for sizes that must grow with the display scale; false for flags and mouse tolerances,
    // which are returned as written.
    bool length;
  };
  static const Metric metrics[] = {
      // clang-format off
      {SM_CXVSCROLL, 17, true},  {SM_CYHSCROLL, 17, true},  {SM_CYCAPTION, 19, true}, {SM_CXBORDER, 1, true},
      {SM_CYBORDER, 1, true},    {SM_CXDLGFRAME, 3, true},  {SM_CYDLGFRAME, 3, true}, {SM_CYVTHUMB, 17, true},
      {SM_CXHTHUMB, 17, true},   {SM_CXICON, 32, true},     {SM_CYICON, 32, true},    {SM_CXCURSOR, 32, true},
      {SM_CYCURSOR, 32, true},   {SM_CYMENU, 19, true},     {SM_CYVSCROLL, 17, true}, {SM_CXHSCROLL, 17, true},
      {SM_SWAPBUTTON, 0, false}, {SM_CXFRAME, 4, true},     {SM_CYFRAME, 4, true},    {SM_CXDOUBLECLK, 4, false},
      {SM_CYDOUBLECLK, 4, false}, {SM_CXEDGE, 2, true},     {SM_CYEDGE, 2, true},     {SM_CXSMICON, 16, true},
      {SM_CYSMICON, 16, true},   {SM_CYSMCAPTION, 15, true}, {SM_CXDRAG, 4, false},   {SM_CYDRAG, 4, false}};
  // clang-format on
  if (index == SM_CXSCREEN) return Screen->Width();
  if (std::optional<TThemeMetric> styled = StyledMetric(index))
    return TControl::ScaleToPixels(StyleServices().Metric(*styled));
  if (index == SM_CYSCREEN) return Screen->Height();
  for (const Metric& m : metrics)
    if (m.index == index) return m.length ? TControl::ScaleToPixels(m.value) : m.value;
  return 0;
}

TPoint GetCursorPos() { return peer::CursorPos(); }

// Only the high bit is ever set, which makes a held key negative as a 16-bit value; the low toggle
// bit stays 0.
std::int16_t GetKeyState(int virtualKey) {
  // The input event being delivered says which keys and buttons it was given with.
  bool held = peer::KeyHeld(static_cast<WORD>(virtualKey));
  // The event's state can only add to what the peer reports, never turn a held key into a released
  // one.
  if (TShiftState shift = 0; !held && drag::EventShift(shift)) {
    switch (virtualKey) {
      case VK_SHIFT: held = shift & ssShift; break;
      case VK_CONTROL: held = shift & ssCtrl; break;
      case VK_MENU: held = shift & ssAlt; break;
      case VK_LBUTTON: held = shift & ssLeft; break;
      case VK_RBUTTON: held = shift & ssRight; break;
      case VK_MBUTTON: held = shift & ssMiddle; break;
      default: break;
    }
  }
  return held ? static_cast<std::int16_t>(0x8000) : 0;
}

HRESULT SetWindowTheme(HWND window, const char16_t*, const char16_t*) {
  return FindControl(window) ? S_OK : E_INVALIDARG;
}

namespace {
HWND g_capture = 0;
int g_sounds = 0;
std::function<void()> g_bell;

void Ring() {
  if (g_bell)
    g_bell();
  else
    peer::RingBell();
}
}  // namespace

// A handle with no control clears the capture and releases the mouse grab, just as ReleaseCapture
// does.
HWND SetCapture(HWND window) {
  HWND previous = g_capture;
  TWinControl* control = FindControl(window);
  g_capture = control ? window : 0;
  peer::GrabMouse(control ? control->Peer() : nullptr);
  return previous;
}

bool ReleaseCapture() {
  g_capture = 0;
  peer::GrabMouse(nullptr);
  return true;
}

HWND GetCapture() {
  // A window that is gone holds no capture.
  if (g_capture && !FindControl(g_capture)) g_capture = 0;
  return g_capture;
}

UINT GetDoubleClickTime() { return static_cast<UINT>(peer::DoubleClickTime()); }

bool MessageBeep(UINT) {
  ++g_sounds;
  Ring();
  return true;
}

// The sound's name is not used: any non-null sound rings the bell unless SND_PURGE is set. Silent
// calls still count as requests.
bool PlaySound(const char16_t* sound, std::uintptr_t, DWORD flags) {
  ++g_sounds;
  if (sound && !(flags & SND_PURGE)) Ring();
  return true;
}

int SoundRequests() { return g_sounds; }

// Returns the hook that was in place so that it can be put back; an empty function makes Ring use
// the peer's bell again.
std::function<void()> SetBellForTesting(std::function<void()> bell) {
  std::swap(g_bell, bell);
  return bell;
}

// The cache owns the icons and never erases them, so returned pointers stay valid and must not be
// deleted. A missing icon is stored as null, so the peer is asked once per id.
const TIcon* SystemIcon(int id) {
  static std::map<int, std::unique_ptr<TIcon>> icons;
  auto it = icons.find(id);
  if (it != icons.end()) return it->second.get();
  gfx::Bitmap image = peer::SystemIcon(id);
  std::unique_ptr<TIcon> icon;
  if (!image.IsNull()) {
    icon = std::make_unique<TIcon>();
    icon->SetImageFrom(std::move(image));
  }
  return (icons[id] = std::move(icon)).get();
}

HWND GetFocus() {
  if (TWinControl* c = Screen->ActiveControl()) return c->Handle();
  return Screen->ActiveForm() ? Screen->ActiveForm()->Handle() : 0;
}

std::u16string GetClassName(HWND window) {
  TWinControl* control = FindControl(window);
  return control ? control->WindowClassName() : std::u16string();
}

// Even-odd test on the pixel's centre. The half offset keeps the centre off every integer vertex
// row, so a crossed edge never has zero height to divide by. For a rectangle from 0 to 10, x = 9
// tests 9.5 and is inside, x = 10 tests 10.5 and is outside. The toggle runs across all polygons,
// so an area covered by two of them is outside.
bool TRegion::Contains(TPoint p) const {
  bool inside = false;
  double px = p.X + 0.5, py = p.Y + 0.5;
  for (const auto& polygon : polygons)
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
      const TPoint &a = polygon[i], &b = polygon[j];
      if ((a.Y > py) != (b.Y > py) && px < (b.X - a.X) * (py - a.Y) / double(b.Y - a.Y) + a.X) inside = !inside;
    }
  return inside;
}

TRect TRegion::Bounds() const {
  TRect r{0, 0, 0, 0};
  bool first = true;
  for (const auto& polygon : polygons)
    for (TPoint p : polygon) {
      // The first vertex seeds the box; otherwise the zero rectangle would stretch it to the
      // origin. A region without vertices keeps the zeros.
      if (first) r = {p.X, p.Y, p.X, p.Y}, first = false;
      r = {std::min(r.Left, p.X), std::min(r.Top, p.Y), std::max(r.Right, p.X), std::max(r.Bottom, p.Y)};
    }
  return r;
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  auto r = std::make_shared<TRegion>();
  r->polygons.push_back({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
  return r;
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  // The corner ellipse is w by h, so the radii are half of that, capped at half of each side: w =
  // 20 on a side of 10 gives rx = 5.
  double rx = std::min(std::abs(w), std::abs(x2 - x1)) / 2.0, ry = std::min(std::abs(h), std::abs(y2 - y1)) / 2.0;
  const double centres[4][2] = {{x2 - rx, y1 + ry}, {x1 + rx, y1 + ry}, {x1 + rx, y2 - ry}, {x2 - rx, y2 - ry}};
  const double pi = 3.14159265358979323846;
  std::vector<TPoint> points;
  for (int corner = 0; corner < 4; ++corner)
    for (int step = 0; step <= 8; ++step) {
      double a = (corner * 90 + step * 11.25) * pi / 180;
      // The sine is subtracted because y grows downwards. For 0,0 to 100,50 with w = h = 20, the
      // first corner runs from (100, 10) to (90, 0), and the next corner carries on from there.
      points.push_back({static_cast<int>(std::lround(centres[corner][0] + rx * std::cos(a))),
                        static_cast<int>(std::lround(centres[corner][1] - ry * std::sin(a)))});
    }
  auto r = std::make_shared<TRegion>();
  r->polygons.push_back(std::move(points));
  return r;
}

HRGN CreatePolygonRgn(const TPoint* points, int count, int) {
  if (!points || count < 3) return nullptr;
  auto r = std::make_shared<TRegion>();
  r->polygons.emplace_back(points, points + count);
  return r;
}

bool PtInRegion(const HRGN& region, int x, int y) { return region && region->Contains({x, y}); }

namespace {
std::map<HWND, HRGN>& WindowRegions() {
  static std::map<HWND, HRGN> regions;
  return regions;
}
}  // namespace

// A null region sends the peer an empty polygon list and forgets the stored one. The polygons are
// copied out before the region is moved into the map.
bool SetWindowRgn(HWND window, HRGN region, bool) {
  TWinControl* control = FindControl(window);
  if (!control) return false;
  std::vector<std::vector<TPoint>> polygons;
  if (region) polygons = region->polygons;
  peer::SetWindowShape(*control->Peer(), polygons);
  if (region)
    WindowRegions()[window] = std::move(region);
  else
    WindowRegions().erase(window);
  return true;
}

// Entries for windows that are gone are dropped when asked for. The result shares the stored
// region rather than copying it.
HRGN GetWindowRgn(HWND window) {
  if (!FindControl(window)) {
    WindowRegions().erase(window);
    return nullptr;
  }
  auto it = WindowRegions().find(window);
  return it == WindowRegions().end() ? nullptr : it->second;
}

}  // namespace vcl
