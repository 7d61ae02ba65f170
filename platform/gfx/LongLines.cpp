#include "platform/gfx/LongLines.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/base/SharedEnds.h"
#include "platform/base/TextMetrics.h"

namespace gfx {

namespace {

// Lines shorter than this are measured whole.
constexpr size_t kLongLine = 512;
// About this many units between two kept points of a line.
constexpr size_t kMarkSpacing = 128;
// A stretch drawn on its own starts at the first point where the line parts in each
// stretch of this many units.
constexpr size_t kStretchUnits = 64;
// Lines kept at most (each typed field keeps one).
constexpr size_t kKeptLines = 8;
// Units from which a letter may belong to a right-to-left or shaped script.
constexpr char16_t kFirstOrderedUnit = 0x0590;

// A character no mark follows into and no neighbour joins or shapes with: printable ASCII
// and the Latin letters before the combining marks.
bool Plain(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x0300); }

// Whether the line's width is the sum of the widths of its parts on either side.
bool PartsAt(std::u16string_view text, size_t at) {
  return at == 0 || at >= text.size() || (Plain(text[at - 1]) && Plain(text[at]));
}

bool HoldsLineBreak(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; });
}

size_t OrderedUnits(std::u16string_view text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char16_t c) { return c >= kFirstOrderedUnit; }));
}

// A point of a kept line where it parts exactly: the width and the count of ordered units
// before it.
struct Mark {
  size_t at = 0;
  long before = 0;
  size_t ordered = 0;
};

struct KeptLine {
  const platform::Font* font = nullptr;
  std::u16string text;
  std::vector<Mark> marks;  // ascending, the line's start not among them
  long width = 0;
  size_t ordered = 0;
  uint64_t used = 0;
};

class Lines {
 public:
  long Width(const platform::Font& font, std::u16string_view text) {
    if (text.size() < kLongLine) return Measure(font, text);
    std::lock_guard<std::mutex> lock(mutex_);
    long width = 0;
    if (Recall(font, text, width)) return width;
    return Measure(font, text);
  }

  bool Stretches(const platform::Font& font, std::u16string_view text, double from, double to,
                 std::vector<LineStretch>& out) {
    out.clear();
    if (text.size() < kLongLine) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    long width = 0;
    const KeptLine* line = Recall(font, text, width);
    if (!line || line->ordered > 0) return false;
    // The stretch holding the point at `from`, then each one after it up to `to`.
    const auto after = std::partition_point(line->marks.begin(), line->marks.end(),
                                            [&](const Mark& m) { return double(m.before) <= from; });
    const size_t known = after == line->marks.begin() ? 0 : std::prev(after)->at;
    size_t k = known / kStretchUnits, start = 0;
    for (; k > 0; --k) {
      start = StretchStart(text, k);
      if (start <= known) break;
    }
    if (k == 0) start = 0;
    long left = WidthBefore(font, *line, start);
    while (start < text.size() && double(left) <= to) {
      size_t next = text.size();
      for (size_t j = k + 1; j * kStretchUnits < text.size(); ++j)
        if ((next = StretchStart(text, j)) < text.size()) {
          k = j;
          break;
        }
      const long w = Measure(font, text.substr(start, next - start));
      if (double(left + w) >= from) out.push_back({start, next - start, left});
      left += w;
      start = next;
    }
    return true;
  }

  std::atomic<size_t> measured{0};

 private:
  long Measure(const platform::Font& font, std::u16string_view text) {
    measured += text.size();
    return font.MeasureText(text, false).cx;
  }

  // The first point where the line parts in the k-th stretch of kStretchUnits (k > 0), or
  // the line's end.
  static size_t StretchStart(std::u16string_view text, size_t k) {
    const size_t end = std::min(text.size(), (k + 1) * kStretchUnits);
    for (size_t at = k * kStretchUnits; at < end; ++at)
      if (PartsAt(text, at)) return at;
    return text.size();
  }

  long WidthBefore(const platform::Font& font, const KeptLine& line, size_t at) {
    const auto after =
        std::partition_point(line.marks.begin(), line.marks.end(), [&](const Mark& m) { return m.at <= at; });
    const Mark from = after == line.marks.begin() ? Mark{} : *std::prev(after);
    return from.before +
           (at > from.at ? Measure(font, std::u16string_view(line.text).substr(from.at, at - from.at)) : 0);
  }

  // Measures text[from, to) (both points where it parts) in parts of about kMarkSpacing,
  // adding a mark where each part after the first begins. False when it holds a line
  // break.
  bool MeasureMarked(const platform::Font& font, std::u16string_view text, size_t from, size_t to, const Mark& start,
                     std::vector<Mark>& marks, long& width, size_t& ordered) {
    width = 0;
    ordered = 0;
    for (size_t at = from; at < to;) {
      size_t next = std::min(to, at + kMarkSpacing);
      while (next < to && !PartsAt(text, next)) ++next;
      const std::u16string_view part = text.substr(at, next - at);
      if (HoldsLineBreak(part)) return false;
      width += Measure(font, part);
      ordered += OrderedUnits(part);
      if (next < to) marks.push_back({next, start.before + width, start.ordered + ordered});
      at = next;
    }
    return true;
  }

  // The kept line of the text, measured from the kept line most like it (made again from
  // it, unless the text is the beginning of it), its width in `width`. Null for a text
  // with a line break.
  const KeptLine* Recall(const platform::Font& font, std::u16string_view text, long& width) {
    KeptLine* best = nullptr;
    size_t prefix = 0, suffix = 0;
    for (KeptLine& line : lines_) {
      if (line.font != &font) continue;
      const size_t p = platform::SharedBeginning(line.text, text);
      const size_t s = platform::SharedEnd(line.text, text, std::min(line.text.size(), text.size()) - p);
      if (!best || p + s > prefix + suffix) best = &line, prefix = p, suffix = s;
    }
    if (best && prefix + suffix < text.size() / 2) best = nullptr;
    if (best) {
      best->used = ++clock_;
      if (prefix == text.size() && prefix == best->text.size()) {
        width = best->width;
        return best;
      }
      // The last mark before the first changed unit (its neighbours unchanged).
      const auto afterA =
          std::partition_point(best->marks.begin(), best->marks.end(), [&](const Mark& m) { return m.at < prefix; });
      const Mark a = afterA == best->marks.begin() ? Mark{} : *std::prev(afterA);
      if (prefix == text.size()) {
        // The beginning of the kept line: measured from its marks, the line kept as it is.
        width = WidthBefore(font, *best, prefix);
        return best;
      }
      return Remake(font, *best, text, afterA, a, suffix, width) ? best : nullptr;
    }
    KeptLine* slot = lines_.size() < kKeptLines
                         ? &lines_.emplace_back()
                         : &*std::min_element(lines_.begin(), lines_.end(),
                                              [](const KeptLine& x, const KeptLine& y) { return x.used < y.used; });
    std::vector<Mark> marks;
    size_t ordered = 0;
    if (!MeasureMarked(font, text, 0, text.size(), Mark{}, marks, width, ordered)) {
      slot->font = nullptr;
      slot->text.clear();
      return nullptr;
    }
    *slot = KeptLine{&font, std::u16string(text), std::move(marks), width, ordered, ++clock_};
    return slot;
  }

  // The kept line made the text's: its marks up to `a` kept, its middle measured again, and
  // the marks of its unchanged end moved to their new places.
  bool Remake(const platform::Font& font, KeptLine& line, std::u16string_view text,
              std::vector<Mark>::const_iterator afterA, const Mark& a, size_t suffix, long& width) {
    // The first mark whose both neighbours lie in the unchanged end, or the line's end.
    const size_t tailFrom = line.text.size() - suffix;
    const auto b = std::partition_point(afterA, std::vector<Mark>::const_iterator(line.marks.end()),
                                        [&](const Mark& m) { return m.at <= tailFrom; });
    const Mark end = b == line.marks.end() ? Mark{line.text.size(), line.width, line.ordered} : *b;
    const ptrdiff_t shift = ptrdiff_t(text.size()) - ptrdiff_t(line.text.size());
    std::vector<Mark> marks(line.marks.cbegin(), afterA);
    long middle = 0;
    size_t ordered = 0;
    if (!MeasureMarked(font, text, a.at, size_t(ptrdiff_t(end.at) + shift), a, marks, middle, ordered)) {
      line.font = nullptr;
      line.text.clear();
      return false;
    }
    const long widthShift = a.before + middle - end.before;
    const ptrdiff_t orderedShift = ptrdiff_t(a.ordered + ordered) - ptrdiff_t(end.ordered);
    for (auto m = b; m != line.marks.cend(); ++m)
      marks.push_back(
          {size_t(ptrdiff_t(m->at) + shift), m->before + widthShift, size_t(ptrdiff_t(m->ordered) + orderedShift)});
    line.width += widthShift;
    line.ordered = size_t(ptrdiff_t(line.ordered) + orderedShift);
    line.marks = std::move(marks);
    line.text.assign(text);
    width = line.width;
    return true;
  }

  std::mutex mutex_;
  std::vector<KeptLine> lines_;
  uint64_t clock_ = 0;
};

Lines& KeptLines() {
  static Lines lines;
  return lines;
}

}  // namespace

long LineWidth(const platform::Font& font, std::u16string_view text) { return KeptLines().Width(font, text); }

bool LineStretches(const platform::Font& font, std::u16string_view text, double from, double to,
                   std::vector<LineStretch>& stretches) {
  return KeptLines().Stretches(font, text, from, to, stretches);
}

size_t MeasuredLineUnits() { return KeptLines().measured.load(); }

}  // namespace gfx
