#pragma once
// The RTF reader: what the program and the rich edit control write and what other
// programs put on the clipboard. Input comes from project files and other programs, so the
// reader is bounded: group depth and table sizes are capped, numbers and \binN are checked
// against the 32-bit range and the remaining input, and malformed input yields the text
// read so far together with an error.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/RichText.h"

namespace rtf {

constexpr int kMaxGroupDepth = 256;
constexpr std::size_t kMaxFonts = 4096;
constexpr std::size_t kMaxColours = 4096;

struct ReadResult {
  bool ok = true;
  std::string error;       // English, for logs
  std::size_t offset = 0;  // where the reader stopped on an error
};

// Whether the bytes begin like an RTF document ("{\rtf", leading white space allowed).
bool LooksLikeRtf(std::string_view bytes);

// Reads `bytes` into `out` (replacing its content). `base` is the format of text before
// any control word changes it (the control's default format); \plain returns to it with
// the default font.
ReadResult ReadRtf(std::string_view bytes, RichText& out, const CharFormat& base = CharFormat{});

// The Windows code page that a font's \fcharsetN selects, or 0 for "use \ansicpg".
int CodePageOfCharset(int charset);

}  // namespace rtf
