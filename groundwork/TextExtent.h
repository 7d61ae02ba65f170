#pragma once
// The size of a text on the screen in a font face and point size, with fonts created once
// per (face, size) and kept for the life of the process.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/TextMetrics.h"

namespace groundwork {

// The process's font cache: one font per (face name, point size), ordered by the face
// name (code unit by code unit, case-sensitive) and then the size. Entries are never
// removed; a font that could not be created is kept as null, and text is then measured
// with the screen's default font. For the user-interface thread.
class CFontObjManager {
 public:
  static CFontObjManager& Instance();

  // The cached font of the pair, created on first request: normal weight, the face name
  // cut to 31 characters, a height of the size in points at the screen's vertical
  // resolution (rounded to whole pixels). Null when no font could be created.
  const platform::Font* GetFont(const std::u16string& faceName, int pointSize);
  size_t GetFontCount() const { return m_fonts.size(); }

 private:
  CFontObjManager() = default;
  std::map<std::pair<std::u16string, int>, std::unique_ptr<platform::Font>> m_fonts;
};

// The width and height in screen pixels of the text: line breaks start new lines, lines
// are not wrapped, tabs are not expanded, and "&" marks a mnemonic ("&&" is one "&").
// A null text or face counts as empty.
void GetTextExtent(const char16_t* text, int fontSize, const char16_t* faceName, SIZE* size);

// The largest width and the largest height (possibly of different texts) of the non-empty
// texts; (0, 0) when there is none.
void GetMaxTextExtent(const std::vector<std::u16string>& texts, int fontSize, const char16_t* faceName, SIZE* size);

}  // namespace groundwork
