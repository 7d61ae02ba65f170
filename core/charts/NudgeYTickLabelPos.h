#pragma once
// Drawing helpers shared by the chart proxies: tick values as label texts (the drawn UTF-8
// texts and the UTF-16 texts the layout measures), rounded numbers, and the nudging that
// moves the labels of a vertical scale apart where their texts would overlap.

#include <string>
#include <vector>

#include "core/charts/Rect.h"

// One UTF-8 label per value, the list replaced: short dates in the user's locale, or
// numbers with one common count of decimals.
void FormatTickLabels(const std::vector<double>& values, std::vector<std::string>& labels, bool dates);
// One UTF-16 label per value appended: short dates, or the shortest text of each number.
void FormatTickLabelsW(const std::vector<double>& values, std::vector<std::u16string>& labels, bool dates);
// The value rounded to a multiple of 10^power, in the user's number format.
std::string FormatRoundedNumber(double value, int power);

// A label is its baseline rectangle: top and bottom are the y of the text's middle, and the
// text takes the height of "Xy" in the label font centred on it. Labels move between the
// top of the chart (y = 0) and the bottom limit.
class CNudgeYTickLabelPos {
 public:
  CNudgeYTickLabelPos(int bottomLimit, int fontSize, const char16_t* fontFamily);

  // Moves the baselines apart and gives them back ordered by value, the largest value at
  // the top; baseline k belongs to value k.
  void Nudge(const std::vector<double>& values, std::vector<Corvanta::Rect<int>>& baselines);
  // Moves label i (in top order) up or down by the amount, pushing the labels in the way
  // as far as needed; false, with nothing changed, when the chain would leave the limits.
  // With testOnly nothing is changed either way.
  bool MoveLabel(int i, bool up, int amount, bool testOnly);

  int GetTextHeight() const { return m_iTextHeight; }
  // The working list, for helpers that drive MoveLabel directly.
  std::vector<Corvanta::Rect<int>>& Rects() { return m_vRects; }

 private:
  std::vector<Corvanta::Rect<int>> m_vRects;
  int m_iTextHeight = 0;
  int m_iBottomLimit = 0;
};
