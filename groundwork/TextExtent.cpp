/*
 * Measures text in screen pixels for a face and point size. GetMaxTextExtent runs GetTextExtent on
 * each non-empty text, which takes its font from the process-wide cache and falls back to the
 * platform's default font when the cache answers null. The resolution is read only when a font is
 * first created, so fonts already cached keep their height if it changes later.
 */
#include "groundwork/TextExtent.h"

#include <algorithm>

namespace groundwork {

namespace {

// Points to pixels at the screen's resolution, rounded to the nearest pixel.
int PointsToPixels(int points) {
  // Division truncates toward zero, so half of 72 is added away from zero first: 11 points at 96
  // dpi give 1056 + 36 = 1092, and 1092 / 72 = 15.
  long long scaled = static_cast<long long>(points) * platform::ScreenDpiY();
  return static_cast<int>((scaled >= 0 ? scaled + 36 : scaled - 36) / 72);
}

}  // namespace

CFontObjManager& CFontObjManager::Instance() {
  static CFontObjManager manager;
  return manager;
}

const platform::Font* CFontObjManager::GetFont(const std::u16string& faceName, int pointSize) {
  auto key = std::make_pair(faceName, pointSize);
  auto found = m_fonts.find(key);
  // A null entry counts as found, so a failed creation is not tried again.
  if (found != m_fonts.end()) return found->second.get();
  platform::FontDescription description;
  description.face = faceName.substr(0, platform::kMaxFaceNameLength);
  // 0 points give height 0: the platform's default size, as a zero font height does.
  description.height = -PointsToPixels(pointSize);
  description.weight = 400;
  description.escapement = 900;
  auto font = platform::Font::Create(description);
  // Taken before the move empties `font`; the font object itself stays where it is.
  const platform::Font* result = font.get();
  m_fonts.emplace(std::move(key), std::move(font));
  return result;
}

void GetTextExtent(const char16_t* text, int fontSize, const char16_t* faceName, SIZE* size) {
  if (!size) return;
  *size = SIZE{0, 0};
  const platform::Font* font = CFontObjManager::Instance().GetFont(faceName ? faceName : u"", fontSize);
  if (!font) font = platform::Font::Default();
  if (font && text) *size = font->MeasureText(text, /*mnemonics=*/true);
}

void GetMaxTextExtent(const std::vector<std::u16string>& texts, int fontSize, const char16_t* faceName, SIZE* size) {
  SIZE largest{0, 0};
  for (const std::u16string& text : texts) {
    if (text.empty()) continue;
    SIZE one;
    GetTextExtent(text.c_str(), fontSize, faceName, &one);
    largest.cx = std::max(largest.cx, one.cx);
    largest.cy = std::max(largest.cy, one.cy);
  }
  if (size) *size = largest;
}

}  // namespace groundwork
