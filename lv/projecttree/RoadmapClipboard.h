#pragma once
// The roadmap on the clipboard. Copied phases or tools travel as one 8-bit text: the
// decimal id of the writing process, then the package XML of the copied objects (root
// "Package", ending with "</Package>" and a line feed), then, when the copied tools refer
// to user-defined data, the data-definitions XML. The text comes from any running copy of
// the program, or from another program that puts bytes under the same format name: a
// reader takes it as it comes and every part may be missing or malformed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The parts of a roadmap text as read back.
struct RoadmapText {
  std::string package;      // from the first "<" through "</Package>" and one character more
  std::string definitions;  // the data definitions after the package; empty when none
};

// The text of a clipboard block: its bytes up to the first zero byte.
std::string ClipboardBlockText(const std::vector<std::uint8_t>& block);
// Splits a roadmap text; what precedes the first "<" (the writer's process id) is dropped,
// and a text without "<" gives two empty parts.
RoadmapText SplitRoadmapText(std::string_view text);
// The decimal id of this process, as a roadmap text starts.
std::string ProcessIdText();
// Whether the roadmap text was written by this process.
bool IsOwnRoadmapText(std::string_view text);
