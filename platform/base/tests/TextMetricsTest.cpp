#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/FontSubstitution.h"
#include "platform/base/TextMetrics.h"

TEST(FontSubstitution, MapsWindowsFacesIgnoringCase) {
  EXPECT_EQ(platform::SubstituteFontFamily(u"Arial"), u"Liberation Sans");
  EXPECT_EQ(platform::SubstituteFontFamily(u"times new roman"), u"Liberation Serif");
  EXPECT_EQ(platform::SubstituteFontFamily(u"Tahoma"), u"DejaVu Sans");
  EXPECT_EQ(platform::SubstituteFontFamily(u"Noto Sans"), u"Noto Sans");
}

TEST(TextMetrics, FontsAlwaysResolveToAnInstalledFile) {
  EXPECT_EQ(platform::ScreenDpiX(), 96);
  for (const char16_t* face : {u"Tahoma", u"No Such Face 123", u"", u"DejaVu Sans Mono"}) {
    auto font = platform::Font::Create({face, -13});
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->File().empty());
    EXPECT_GE(font->LineHeight(), 13);
    EXPECT_LE(font->LineHeight(), 20);
  }
  ASSERT_NE(platform::Font::Default(), nullptr);
}

TEST(TextMetrics, MonospacedWidthsAddUp) {
  auto mono = platform::Font::Create({u"DejaVu Sans Mono", -16});
  ASSERT_TRUE(mono);
  LONG one = mono->MeasureText(u"x", false).cx;
  EXPECT_GT(one, 0);
  EXPECT_EQ(mono->MeasureText(u"abcdefghij", false).cx, 10 * one);
  // Without mnemonics "&" is an ordinary character.
  EXPECT_EQ(mono->MeasureText(u"&a", false).cx, 2 * one);
  EXPECT_EQ(mono->MeasureText(u"&a", true).cx, one);
  // A character outside the BMP counts once.
  EXPECT_EQ(mono->MeasureText(u"\U0001F600", false).cy, mono->LineHeight());
  // A cell height gives a font whose ascent and descent fill it.
  auto cell = platform::Font::Create({u"DejaVu Sans", 20});
  ASSERT_TRUE(cell);
  EXPECT_NEAR(cell->LineHeight(), 20, 1);
}

// The pieces as (UTF-16 units, family) pairs.
std::vector<std::pair<size_t, std::string>> Faces(const platform::Font& font, std::u16string_view text) {
  std::vector<std::pair<size_t, std::string>> faces;
  for (const platform::Font::FacePiece& piece : font.FacePieces(text))
    faces.emplace_back(piece.length, font.FaceFamily(piece.face));
  return faces;
}

TEST(TextMetrics, AMarkIsMeasuredInTheFaceThatHoldsItWithItsLetter) {
  // The serif face has "a" but not the combining bridge below; the sans face has both.
  auto serif = platform::Font::Create({u"DejaVu Serif", -64});
  auto sans = platform::Font::Create({u"DejaVu Sans", -64});
  ASSERT_TRUE(serif && sans);
  ASSERT_EQ(serif->Family(), "DejaVu Serif");
  const std::u16string marked = u"xa\u0346y";
  EXPECT_EQ(Faces(*serif, marked), (std::vector<std::pair<size_t, std::string>>{
                                       {1, "DejaVu Serif"}, {2, "DejaVu Sans"}, {1, "DejaVu Serif"}}));
  EXPECT_EQ(serif->MeasureText(marked, false).cx,
            serif->MeasureText(u"xy", false).cx + sans->MeasureText(u"a\u0346", false).cx);
  // A letter and a mark that one face holds stay in it; line breaks belong to no piece.
  EXPECT_EQ(sans->FacePieces(u"e\u0301\r\nb"), (std::vector<platform::Font::FacePiece>{{0, 2, 0}, {4, 1, 0}}));
}

TEST(TextMetrics, ControlCharactersAndCappedFallbacksTakeTheOwnFacesBox) {
  auto font = platform::Font::Create({u"DejaVu Serif", -64});
  auto capped = platform::Font::Create({u"DejaVu Serif", -64}, 1);
  ASSERT_TRUE(font && capped);
  // A character that no installed face holds is the own face's empty box.
  const LONG box = font->MeasureText(u"\U0010FFFD", false).cx;
  EXPECT_GT(box, 0);
  // A control character is never looked for among the fallbacks.
  EXPECT_EQ(font->MeasureText(u"\x01", false).cx, box);
  EXPECT_EQ(font->FacePieces(u"a\x01\u0085b"), (std::vector<platform::Font::FacePiece>{{0, 4, 0}}));
  // The Chinese character opens the one fallback face the capped font may have; the smiley,
  // which another face holds, is then the own face's box.
  const std::u16string text = u"\u4E2D\U0001F600";
  EXPECT_EQ(Faces(*font, text),
            (std::vector<std::pair<size_t, std::string>>{{1, "Droid Sans Fallback"}, {2, "DejaVu Sans"}}));
  EXPECT_EQ(Faces(*capped, text),
            (std::vector<std::pair<size_t, std::string>>{{1, "Droid Sans Fallback"}, {2, "DejaVu Serif"}}));
  EXPECT_EQ(capped->MeasureText(text, false).cx, font->MeasureText(u"\u4E2D", false).cx + box);
  EXPECT_NE(font->MeasureText(u"\U0001F600", false).cx, box);
}

TEST(TextMetrics, ScriptsThatJoinOrCombineAreShaped) {
  const struct {
    char32_t c;
    bool shaped;
  } cases[] = {
      {U'a', false},   {0x00E9, false}, {0x0301, false}, {0x00A0, false}, {0x4E2D, false},
      {0x2010, false}, {0x0660, true},  {0x05D0, true},  {0x0628, true},  {0x0710, true},
      {0x1820, true},  {0x1826, true},  {0x0915, true},  {0x0E01, true},  {0x1780, true},
      {0x1000, true},  {0x200C, true},  {0x200D, true},  {0xFEFB, true},  {0x10B00, true},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::NeedsShaping(c.c), c.shaped) << std::hex << unsigned(c.c);
}

// A line laid out once gives each place a caret may stand with the width MeasureText gives
// the line up to there; a run that is shaped keeps its whole width, its inner places the
// widths of its glyphs shaped whole.
TEST(TextMetrics, ALineLaidOutOnceHasTheWidthsOfItsBeginnings) {
  auto font = platform::Font::Create({u"DejaVu Sans", -16});
  ASSERT_TRUE(font);
  const struct {
    const char16_t* text;
    std::vector<size_t> offsets;
    bool shaped;
  } cases[] = {
      {u"AVAWa il", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false},
      {u"e\u0301x\u4E2D", {0, 2, 3, 4}, false},
      {u"a\U0001F600\U0001F1EB\U0001F1F7", {0, 1, 3, 7}, false},
      {u"ab\r\ncd", {0, 1, 2}, false},
      {u"", {0}, false},
      {u"\u05E9\u05DC\u05D5\u05DD", {0, 1, 2, 3, 4}, true},
      {u"x \u0633\u0644\u0627\u0645", {0, 1, 2, 3, 4, 5, 6}, true},
  };
  for (const auto& c : cases) {
    const std::u16string_view text = c.text;
    const std::vector<platform::Font::Boundary> boundaries = font->LineBoundaries(text);
    std::vector<size_t> offsets;
    for (const auto& b : boundaries) offsets.push_back(b.offset);
    EXPECT_EQ(offsets, c.offsets) << c.offsets.size();
    ASSERT_FALSE(boundaries.empty());
    EXPECT_EQ(boundaries.back().before, font->MeasureText(text.substr(0, boundaries.back().offset), false).cx);
    for (size_t i = 0; i < boundaries.size(); ++i) {
      if (i > 0) {
        EXPECT_GE(boundaries[i].before, boundaries[i - 1].before) << i;
      }
      if (!c.shaped) {
        EXPECT_EQ(boundaries[i].before, font->MeasureText(text.substr(0, boundaries[i].offset), false).cx)
            << boundaries[i].offset;
      }
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig loses a few bytes while it parses its configuration files, once per process;
// the leak checker of sanitizer builds is told so (one definition per test program).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
