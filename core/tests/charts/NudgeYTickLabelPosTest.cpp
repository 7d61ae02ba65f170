// Tick labels as texts, rounded numbers, and the nudging of vertical-scale labels: the
// listed placements, ordering by value, the limits, and the iterative push checked against
// a plain recursive one on random label sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/charts/NudgeYTickLabelPos.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

using R = Corvanta::Rect<int>;

R At(int y) { return R(0, 50, y, y); }

std::vector<int> Tops(const std::vector<R>& rects) {
  std::vector<int> tops;
  for (const R& r : rects) tops.push_back(r.top);
  return tops;
}

// The push as a plain recursion, the way it reads on paper.
struct RecursiveNudge {
  std::vector<R> rects;
  int height;
  int bottom;

  bool Move(int i, bool up, int amount, bool test) {
    const int n = up ? i - 1 : i + 1;
    bool possible;
    if (n < 0) {
      possible = amount <= rects[i].top - height * 0.5;
    } else if (n >= static_cast<int>(rects.size())) {
      possible = amount <= bottom - rects[i].top - height * 0.5;
    } else {
      const int room = std::abs(rects[i].top - rects[n].top) - height;
      possible = room >= amount || Move(n, up, amount - room, test);
    }
    if (possible && !test) {
      rects[i].top += up ? -amount : amount;
      rects[i].bottom += up ? -amount : amount;
    }
    return possible;
  }

  void Nudge(const std::vector<double>& values, std::vector<R>& baselines) {
    rects = baselines;
    std::multimap<double, std::size_t> byValue;
    for (std::size_t i = 0; i < values.size(); ++i) byValue.emplace(values[i], i);
    std::stable_sort(rects.begin(), rects.end(), [](const R& a, const R& b) { return a.top < b.top; });
    for (int i = 0; i + 1 < static_cast<int>(rects.size()); ++i) {
      const int gap = rects[i + 1].top - rects[i].top;
      if (gap >= height) continue;
      const int o = height - gap, h = o / 2;
      if (Move(i, /*up=*/true, h, /*test=*/true) && Move(i + 1, /*up=*/false, h, /*test=*/true)) {
        Move(i, /*up=*/true, h, /*test=*/false);
        Move(i + 1, /*up=*/false, h, /*test=*/false);
      } else if (Move(i, /*up=*/true, o, /*test=*/true)) {
        Move(i, /*up=*/true, o, /*test=*/false);
      } else if (Move(i + 1, /*up=*/false, o, /*test=*/true)) {
        Move(i + 1, /*up=*/false, o, /*test=*/false);
      } else {
        break;
      }
    }
    std::size_t k = 0;
    for (auto it = byValue.rbegin(); it != byValue.rend(); ++it, ++k) baselines[it->second] = rects[k];
  }
};

class Nudging : public ::testing::Test {
 protected:
  CNudgeYTickLabelPos nudge{300, 8, u"tahoma"};
  int H = 0;
  void SetUp() override {
    H = nudge.GetTextHeight();
    ASSERT_GE(H, 6);
  }
};

TEST_F(Nudging, ListedPlacements) {
  struct Case {
    const char* what;
    std::vector<double> values;
    std::vector<int> tops;
    std::vector<int> expected;  // tops given back, at each value's own index
  };
  const int mid = 150;
  const std::vector<Case> cases = {
      {"a gap of the height less 8 is split 4 and 4", {2, 1}, {mid, mid + H - 8}, {mid - 4, mid + H - 4}},
      {"an odd overlap leaves one pixel", {2, 1}, {mid, mid + H - 9}, {mid - 4, mid + H - 9 + 4}},
      {"one label stays", {1}, {mid}, {mid}},
      {"none", {}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<R> baselines;
    for (int t : c.tops) baselines.push_back(At(t));
    nudge.Nudge(c.values, baselines);
    EXPECT_EQ(Tops(baselines), c.expected) << c.what;
  }

  // Three at one y: a text height apart (less the pixel an odd split leaves), ordered by
  // value, bottoms moved with tops.
  std::vector<R> three = {At(mid), At(mid), At(mid)};
  nudge.Nudge({1, 3, 2}, three);
  EXPECT_LT(three[1].top, three[2].top);
  EXPECT_LT(three[2].top, three[0].top);
  EXPECT_GE(three[2].top - three[1].top, H - H % 2);
  EXPECT_GE(three[0].top - three[2].top, H - H % 2);
  for (const R& r : three) EXPECT_EQ(r.top, r.bottom);
}

TEST_F(Nudging, TopOfChartPushesTheLowerLabelsDown) {
  // The upper label sits at the top; the lower one takes the whole overlap and pushes the
  // one below it.
  const int top = (H + 1) / 2;
  std::vector<R> baselines = {At(top), At(top + 2), At(top + 2 + H)};
  nudge.Nudge({3, 2, 1}, baselines);
  EXPECT_EQ(Tops(baselines), (std::vector<int>{top, top + H, top + 2 * H}));
}

TEST_F(Nudging, OrderOfTheListDoesNotMatter) {
  // Given bottom-first, the rectangles come back ordered by value, the largest on top.
  std::vector<R> baselines = {At(200), At(100), At(50)};
  nudge.Nudge({30, 10, 20}, baselines);
  EXPECT_EQ(Tops(baselines), (std::vector<int>{50, 200, 100}));
}

TEST_F(Nudging, LabelsThatCannotSeparateStay) {
  // Room for two texts only: the walk stops and leaves the rest overlapping.
  CNudgeYTickLabelPos tight(2 * H, 8, u"tahoma");
  std::vector<R> baselines = {At(H), At(H), At(H), At(H)};
  tight.Nudge({1, 2, 3, 4}, baselines);
  for (const R& r : baselines) {
    EXPECT_GE(r.top - H * 0.5, 0);
    EXPECT_LE(r.top + H * 0.5, 2 * H);
  }
}

TEST_F(Nudging, IterativePushMatchesTheRecursiveOne) {
  std::mt19937 random(45);
  for (int round = 0; round < 300; ++round) {
    const int count = 1 + static_cast<int>(random() % 40);
    const int bottom = 50 + static_cast<int>(random() % 400);
    CNudgeYTickLabelPos iterative(bottom, 8, u"tahoma");
    RecursiveNudge recursive{{}, iterative.GetTextHeight(), bottom};
    std::vector<double> values;
    std::vector<R> baselines;
    for (int i = 0; i < count; ++i) {
      values.push_back(static_cast<double>(random() % 10));
      baselines.push_back(At(static_cast<int>(random() % static_cast<unsigned>(bottom))));
    }
    std::vector<R> expected = baselines;
    recursive.Nudge(values, expected);
    iterative.Nudge(values, baselines);
    ASSERT_EQ(baselines, expected) << "round " << round;
  }
}

TEST_F(Nudging, ThousandsOfLabelsAtOneValue) {
  // A reference line over a long table: the pushes run as deep as the label count.
  const int count = 3000;
  CNudgeYTickLabelPos tall(count * H + H, 8, u"tahoma");
  std::vector<R> baselines(count, At(H));
  tall.Nudge(std::vector<double>(count, 1.0), baselines);
  std::vector<int> tops = Tops(baselines);
  std::sort(tops.begin(), tops.end());
  for (int i = 0; i + 1 < count; ++i) ASSERT_GE(tops[i + 1] - tops[i], H - H % 2) << i;
}

TEST(TickLabels, NumbersAndDates) {
  std::vector<std::string> labels = {"old"};
  FormatTickLabels({0, 2.5, 5}, labels, /*dates=*/false);
  const std::string sep =
      groundwork::ToUtf8(groundwork::FormatNumber(0.5, 1, /*leadingZero=*/true, /*groupDigits=*/false)).substr(1, 1);
  EXPECT_EQ(labels, (std::vector<std::string>{"0" + sep + "0", "2" + sep + "5", "5" + sep + "0"}));
  FormatTickLabels({1000, 2000}, labels, /*dates=*/false);
  EXPECT_EQ(labels, (std::vector<std::string>{"1000", "2000"}));

  std::vector<std::u16string> wide = {u"kept"};
  FormatTickLabelsW({0, 2.5}, wide, /*dates=*/false);
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[1], u"0");
  EXPECT_EQ(wide[2], groundwork::DoubleToStr(2.5, groundwork::eUserFormat));

  FormatTickLabels({36527, -1e9}, labels, /*dates=*/true);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_FALSE(labels[0].empty());
  EXPECT_TRUE(labels[1].empty());
  FormatTickLabelsW({36527}, wide, /*dates=*/true);
  EXPECT_EQ(groundwork::ToUtf8(wide.back()), labels[0]);

  EXPECT_EQ(FormatRoundedNumber(1234.5678, 2), "1200");
  EXPECT_EQ(FormatRoundedNumber(-0.26, -1), groundwork::ToUtf8(groundwork::DoubleToStr(-0.3, groundwork::eUserFormat)));
}

}  // namespace
