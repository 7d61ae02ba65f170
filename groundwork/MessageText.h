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

// The text on one line, each character that could break the line or turn its direction
// replaced by U+FFFD: control characters (C0, DEL, C1), the line and paragraph separators,
// and the direction embeddings, overrides and isolates. For a name that comes from outside
// (a file's record, a document) before it goes into a message, so that it can neither make
// lines of its own nor reorder the words after it. Only for text shown in a message.
inline bool BreaksLineOrDirection(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

inline std::u16string OneLine(std::u16string_view text) {
  std::u16string line(text);
  for (char16_t& c : line)
    if (BreaksLineOrDirection(c)) c = u'\uFFFD';
  return line;
}

}  // namespace groundwork
