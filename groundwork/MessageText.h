#pragma once
// Names and paths placed among the program's own words in a message: a message box, a
// question, the status bar, a hint.

#include <string>
#include <string_view>

namespace groundwork {

// The text between FIRST STRONG ISOLATE (U+2068) and POP DIRECTIONAL ISOLATE (U+2069), so
// that its direction marks, an unclosed right-to-left override too, act inside it only and
// never turn the words around it. Only for text shown in a message: never for text that is
// stored, written into a file or used as a path.
inline std::u16string Isolated(std::u16string_view text) {
  std::u16string isolated;
  isolated.reserve(text.size() + 2);
  isolated += u'\u2068';
  isolated += text;
  isolated += u'\u2069';
  return isolated;
}

}  // namespace groundwork
