#include "lv/viewbase/FormatPainter.h"

#include "core/document/Style.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/DragObjects.h"
#include "platform/base/StringTable.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr int kCursorSize = 32;

// The painter's cursor: an arrow's tip at the top left with a paint brush beside it.
HCURSOR DrawFormatPainterCursor() {
  gfx::Bitmap image(kCursorSize, kCursorSize);
  const gfx::Color black(0, 0, 0), white(255, 255, 255), bristles(255, 200, 0);
  // The arrow: a white wedge outlined in black.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x <= y / 2 + 1 && x < 8; ++x) image.SetPixel(x, y, x == 0 || x == y / 2 + 1 ? black : white);
  // The brush: a black handle and a yellow head.
  for (int y = 4; y < 22; ++y) image.SetPixel(20, y, black), image.SetPixel(21, y, black);
  for (int y = 22; y < 30; ++y)
    for (int x = 16; x < 26; ++x) image.SetPixel(x, y, x == 16 || x == 25 || y == 29 ? black : bristles);
  auto cursor = std::make_shared<TCursorImage>();
  cursor->image = image;
  cursor->hotSpot = {0, 0};
  return cursor;
}

HCURSOR LoadFormatPainterCursor() {
  const platform::ResourceBytes found = platform::FindResourceData("lv.exe", "CURSOR", "CURSOR_FORMAT_PAINTER");
  if (found)
    if (HCURSOR cursor = LoadCursorFromBytes(std::vector<std::uint8_t>(found.data, found.data + found.size)))
      return cursor;
  return DrawFormatPainterCursor();
}

TShiftState HeldModifiers() {
  TShiftState held = 0;
  if (GetKeyState(VK_SHIFT) < 0) held |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) held |= ssCtrl;
  return held;
}

}  // namespace

CFormatPainterHelper::CFormatPainterHelper(TControl* control)
    : m_control(control), m_style(std::make_unique<CScratchStyle>()) {
  if (Screen) Screen->SetCursors(crFormatPainter, LoadFormatPainterCursor());
}

CFormatPainterHelper::~CFormatPainterHelper() = default;

void CFormatPainterHelper::SetActive(bool on) { SetActive(on, on && !m_on ? HeldModifiers() : 0); }

void CFormatPainterHelper::SetActive(bool on, TShiftState held) {
  if (on == m_on) return;
  m_on = on;
  if (on) {
    m_locked = (held & (ssShift | ssCtrl)) != 0;
    m_previousCursor = m_control ? m_control->Cursor() : crDefault;
    if (Screen) Screen->SetCursor(crFormatPainter);
    ShowStatusText(IDS_FORMAT_PAINTER_LOCK_HINT);
    return;
  }
  m_locked = false;
  if (Screen) Screen->SetCursor(crDefault);
  // An id without a text takes the hint off the status bar again.
  ShowStatusText(IDS_STATUS_CLEAR);
}
