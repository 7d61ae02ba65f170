/*
 * Tick values become label texts here, and labels that would overlap on a vertical scale are
 * spread apart. Nudge copies the baselines into m_vRects in top order and walks the neighbouring
 * pairs downwards. For each pair that is too close it asks MoveLabel in test mode whether a shift
 * fits, and repeats the call to carry it out. Both measure distances against the text height that
 * the constructor takes from the label font.
 */
#include "core/charts/NudgeYTickLabelPos.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "groundwork/DateUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/TextExtent.h"

namespace {

// A value that does not convert gives an empty text, so the label lists still hold one entry per
// value.
std::u16string ShortDate(double value) {
  std::u16string text;
  if (!groundwork::ConvertDateToStr(value, u"ddddd", text, LOCALE_USER_DEFAULT)) text.clear();
  return text;
}

}  // namespace

void FormatTickLabels(const std::vector<double>& values, std::vector<std::string>& labels, bool dates) {
  labels.clear();
  labels.reserve(values.size());
  int decimals = 0;
  // The numbers need a first pass: the value asking for the most decimals sets the count for the
  // whole list. Dates skip it.
  if (!dates)
    for (double value : values) decimals = std::max(decimals, GetSmallestDecimalPlace(value));
  for (double value : values)
    labels.push_back(groundwork::ToUtf8(
        dates ? ShortDate(value)
              : groundwork::FormatNumber(value, decimals, /*leadingZero=*/true, /*groupDigits=*/false)));
}

void FormatTickLabelsW(const std::vector<double>& values, std::vector<std::u16string>& labels, bool dates) {
  labels.reserve(labels.size() + values.size());
  for (double value : values)
    labels.push_back(dates ? ShortDate(value) : groundwork::DoubleToStr(value, groundwork::eUserFormat));
}

std::string FormatRoundedNumber(double value, int power) {
  return groundwork::ToUtf8(groundwork::DoubleToStr(Round(value, power), groundwork::eUserFormat));
}

CNudgeYTickLabelPos::CNudgeYTickLabelPos(int bottomLimit, int fontSize, const char16_t* fontFamily)
    : m_iBottomLimit(bottomLimit) {
  // Zeroed first: if the measurement leaves it untouched, the text height is 0 and Nudge finds
  // nothing to move.
  SIZE size{};
  groundwork::GetTextExtent(u"Xy", fontSize, fontFamily, &size);
  m_iTextHeight = static_cast<int>(size.cy);
}

void CNudgeYTickLabelPos::Nudge(const std::vector<double>& values, std::vector<Corvanta::Rect<int>>& baselines) {
  const std::size_t count = std::min(values.size(), baselines.size());
  m_vRects.assign(baselines.begin(), baselines.begin() + static_cast<std::ptrdiff_t>(count));
  std::multimap<double, std::size_t> byValue;
  for (std::size_t i = 0; i < count; ++i) byValue.emplace(values[i], i);
  std::stable_sort(m_vRects.begin(), m_vRects.end(),
                   [](const Corvanta::Rect<int>& a, const Corvanta::Rect<int>& b) { return a.top < b.top; });

  for (std::size_t i = 0; i + 1 < m_vRects.size(); ++i) {
    const int gap = m_vRects[i + 1].top - m_vRects[i].top;
    if (gap >= m_iTextHeight) continue;
    // With a text height of 14 and tops at 100 and 106, the overlap is 8: moving each label by 4
    // gives 96 and 110. If one side has no room for its half, the other takes all 8.
    const int overlap = m_iTextHeight - gap;
    const int half = overlap / 2;
    const int upper = static_cast<int>(i), lower = upper + 1;
    if (MoveLabel(upper, /*up=*/true, half, /*testOnly=*/true) &&
        MoveLabel(lower, /*up=*/false, half, /*testOnly=*/true)) {
      MoveLabel(upper, /*up=*/true, half, /*testOnly=*/false);
      MoveLabel(lower, /*up=*/false, half, /*testOnly=*/false);
    } else if (MoveLabel(upper, /*up=*/true, overlap, /*testOnly=*/true)) {
      MoveLabel(upper, /*up=*/true, overlap, /*testOnly=*/false);
    } else if (MoveLabel(lower, /*up=*/false, overlap, /*testOnly=*/true)) {
      MoveLabel(lower, /*up=*/false, overlap, /*testOnly=*/false);
    } else {
      // Neither direction has room, so the remaining pairs stay as they are.
      break;
    }
  }

  std::size_t k = 0;
  // Walking the values from the largest down matches them with the rectangles from the top down,
  // whatever order the baselines came in.
  for (auto it = byValue.rbegin(); it != byValue.rend(); ++it, ++k) baselines[it->second] = m_vRects[k];
  m_vRects.clear();
}

bool CNudgeYTickLabelPos::MoveLabel(int i, bool up, int amount, bool testOnly) {
  const int count = static_cast<int>(m_vRects.size());
  if (i < 0 || i >= count) return false;
  // The chain of labels the move pushes, each with the amount it must move; walked
  // iteratively, so that thousands of stacked labels cost no stack.
  std::vector<std::pair<int, int>> chain;
  int label = i, need = amount;
  for (;;) {
    chain.emplace_back(label, need);
    const int neighbour = up ? label - 1 : label + 1;
    const double top = m_vRects[static_cast<std::size_t>(label)].top;
    if (neighbour < 0) {
      // Half the text height must remain between the label's middle and the limit. At height 14, a
      // label at 20 can rise by 13 at most.
      if (need > top - m_iTextHeight * 0.5) return false;
      break;
    }
    if (neighbour >= count) {
      if (need > m_iBottomLimit - top - m_iTextHeight * 0.5) return false;
      break;
    }
    const int room =
        std::abs(m_vRects[static_cast<std::size_t>(label)].top - m_vRects[static_cast<std::size_t>(neighbour)].top) -
        m_iTextHeight;
    if (room >= need) break;
    // A negative room, from labels that already overlap, raises the need. At height 14 with tops
    // at 100 and 104, moving the first down by 5 moves the second by 15, to 105 and 119.
    need -= room;
    label = neighbour;
  }
  // Nothing has been written up to here, so a refused move leaves the list unchanged.
  if (testOnly) return true;
  for (const auto& [index, shift] : chain) {
    Corvanta::Rect<int>& rect = m_vRects[static_cast<std::size_t>(index)];
    const int signedShift = up ? -shift : shift;
    rect.top += signedShift;
    rect.bottom += signedShift;
  }
  return true;
}
