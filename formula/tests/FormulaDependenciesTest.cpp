/*
 * Passes lists of assignment formulas to the dependency sorter and compares the level reported for
 * each one. Levels makes and releases a sorter per call, so the cases share no state. A formula
 * without inputs is at 0, others stand one above their deepest input, and -1 marks a formula that
 * gets no level.
 */
#include <gtest/gtest.h>

#include "formula/FormulaDependencies.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestKit.h"

namespace {

std::vector<int> Levels(std::vector<std::u16string> formulas, std::vector<int> levels = {}) {
  IFormulaDependencies* dependencies = CreateFormulaDependencies();
  dependencies->ComputeLevels(formulas, levels);
  dependencies->Release();
  return levels;
}

TEST(FormulaDependencies, Levels) {
  using L = std::vector<int>;
  EXPECT_EQ(Levels({}, {4, 5}), L{});
  EXPECT_EQ(Levels({u"Y = 1"}), L{0});
  EXPECT_EQ(Levels({u"Y = A + 1"}), L{1});
  EXPECT_EQ(Levels({u"A = 1", u"B = A * 2", u"C = A + B"}), (L{0, 1, 2}));
  EXPECT_EQ(Levels({u"C = A + B", u"B = A * 2", u"A = 1"}), (L{2, 1, 0}));
  EXPECT_EQ(Levels({u"a = 1", u"B = A + 1"}), (L{0, 1}));  // case is ignored
  EXPECT_EQ(Levels({u"[Unit cost] = 2", u"Y = [unit COST] * n"}), (L{0, 1}));
  EXPECT_EQ(Levels({u"X = X + 1"}), L{-1});
  EXPECT_EQ(Levels({u"A = B", u"B = A"}), (L{-1, -1}));
  // A and B form a cycle, so C, which reads A, and E, which reads C, get -1 too; F reads only D
  // and gets 0 + 1.
  EXPECT_EQ(Levels({u"A = B", u"B = A", u"C = A", u"D = 5", u"E = D + C", u"F = D"}), (L{-1, -1, -1, 0, -1, 1}));
  // The unparsable formula does not spoil its reader: X counts like an outside input, so Y is 1.
  EXPECT_EQ(Levels({u"X = (", u"Y = X"}), (L{-1, 1}));
  EXPECT_EQ(Levels({u"", u"  ", u"Y = 2"}), (L{-1, -1, 0}));
}

// Every formula that writes a name contributes its inputs; here that closes a cycle.
TEST(FormulaDependencies, DuplicateOutputsUniteTheirInputs) {
  EXPECT_EQ(Levels({u"X = 1", u"X = Y + 1", u"Y = X"}), (std::vector<int>{-1, -1, -1}));
  // Both writers of X share the input Y at level 0, so even the constant X = 1 moves to 1.
  EXPECT_EQ(Levels({u"X = 1", u"X = Y + 1", u"Y = 2"}), (std::vector<int>{1, 1, 0}));
}

// Entries are never left over from the caller's vector.
TEST(FormulaDependencies, LevelsVectorIsRewritten) {
  EXPECT_EQ(Levels({u"Y = (", u"Z = 1"}, {7, 7, 7}), (std::vector<int>{-1, 0}));
  EXPECT_EQ(Levels({u"Y = (", u"Z = 1", u"W = ("}, {7}), (std::vector<int>{-1, 0, -1}));
}

// A long chain gets its levels in one go, whatever the order of the names.
TEST(FormulaDependencies, LongChain) {
  std::vector<std::u16string> formulas;
  const int n = 2000;
  for (int i = 0; i < n; ++i) {
    auto name = [](int k) { return u"V" + groundwork::FromUtf8(std::to_string(k)); };
    formulas.push_back(name(i) + u" = " + (i + 1 < n ? name(i + 1) : std::u16string(u"7")) + u" + 1");
  }
  const std::vector<int> levels = Levels(formulas);
  for (int i = 0; i < n; ++i) ASSERT_EQ(levels[static_cast<std::size_t>(i)], n - 1 - i) << i;
}

}  // namespace
