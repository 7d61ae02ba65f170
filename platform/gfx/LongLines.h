#pragma once
// Long lines of text measured as they are typed: a field's text changes by a key at a
// time, and measuring the whole line again at each key (for its box, the caret's place
// and its paint) costs the square of its length over a run of typing. A long line is
// kept with the widths before points spread along it where its width parts exactly (two
// plain characters meet there: no mark, joining or shaping reaches across); a line that
// shares a beginning and an end with one kept is measured from the kept points, its new
// middle alone. The same points let a long line be drawn in stretches, those a clip
// shows alone. Widths are those of platform::Font::MeasureText, in the font's pixels.

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {
class Font;
}

namespace gfx {

// The width of one line of text (line breaks end lines: the widest), as
// Font::MeasureText(text, false).cx.
long LineWidth(const platform::Font& font, std::u16string_view text);

// A stretch of a line drawn on its own: `length` UTF-16 units from `offset`, `left` the
// line's width before it.
struct LineStretch {
  size_t offset = 0;
  size_t length = 0;
  long left = 0;
};
// The stretches of a long line that reach into [from, to] (the font's pixels from the
// line's start), in order. Where a line is cut depends on its text alone, so a paint of
// part of a line draws each glyph where a paint of the whole draws it. False for a line
// that is not drawn in stretches: a short one, one with a line break, or one holding
// letters of a right-to-left or shaped script, whose order the whole line decides.
bool LineStretches(const platform::Font& font, std::u16string_view text, double from, double to,
                   std::vector<LineStretch>& stretches);

// UTF-16 units the fonts have measured for these functions since the process began.
size_t MeasuredLineUnits();

}  // namespace gfx
