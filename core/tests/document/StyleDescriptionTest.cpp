/*
 * Holds the text that a style gives as its description to an exact wording: the order of the
 * entries, the spelling of their values, the entries left out at their defaults, and the absence
 * of side effects. Most cases change a fresh style in a lambda and look for a fragment of the
 * text. Many fragments reach into the neighbouring entries, so they check the position as well as
 * the value. Fractions in indents follow the locale of the run, and those expectations pass
 * through Decimal first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestKit.h"

namespace {

// Colours are written in hex without leading zeros, so black is #0. Font style, border sides,
// arrows, numbering and shadow have no entry in this state, and no separator follows the last
// entry.
const std::u16string kDefault =
    u"font-family: Tahoma; font-size: 8pt; color: #0; border-color: #0; border-width: 0; border-style: solid; "
    u"connector-style: straight; horizontal-align: left; vertical-align: middle; indent-left: 0; indent-right: 0; "
    u"indent-first: 0; spacing-before: 0; spacing-after: 0; line-spacing: single; background-color: #ffffff; "
    u"background-pattern-color: #0; background-pattern: solid";

// Each call starts from a new style, so cases can't influence each other. The text is returned by
// value and outlives the local style.
std::u16string Describe(const std::function<void(CStyle&)>& setup) {
  CStyle s;
  setup(s);
  return s.GetDescription();
}

// The user's decimal separator of the test run (the binary also runs under de-DE).
std::u16string Decimal(std::u16string text) {
  const char* locale = std::getenv("LV_LOCALE");
  // Each point in the text is replaced, so pass fragments whose points are all decimal separators.
  // The entry "1.5 lines" is a fixed wording, expected with its point in any locale, and must not
  // go through here.
  if (locale && std::string(locale) == "de-DE")
    for (char16_t& c : text)
      if (c == u'.') c = u',';
  return text;
}

TEST(StyleDescriptionTest, DefaultStyle) {
  CStyle s;
  EXPECT_EQ(std::u16string(s.GetDescription()), kDefault) << lvtest::Utf8(s.GetDescription());
}

TEST(StyleDescriptionTest, EntriesAndTheirValues) {
  using S = CStyle;
  struct Case {
    // Printed with the full description when the fragment is not found.
    const char* what;
    std::function<void(S&)> setup;
    std::u16string expected;  // a part of the text
  };
  const std::vector<Case> cases = {
      {"bold only", [](S& s) { s.SetBold(true); }, u"#0; font-style: bold; border-color"},
      {"all font styles in fixed order",
       [](S& s) {
         // Set in another order than the expected one, so a text that followed the calls would
         // fail. The border sides below are treated the same way.
         s.SetUnderline(true);
         s.SetStrikeThrough(true);
         s.SetBold(true);
         s.SetItalic(true);
       },
       u"; font-style: italic, bold, strike-through, underline; "},
      {"right side only", [](S& s) { s.SetBorderRight(true); }, u"#0; border: right; border-color: #0"},
      {"all sides",
       [](S& s) {
         s.SetBorderRight(true);
         s.SetBorderTop(true);
         s.SetBorderLeft(true);
         s.SetBorderBottom(true);
       },
       u"; border: top, bottom, left, right; "},
      {"transparent border",
       [](S& s) {
         // The dash style is set before the colour. The transparent colour makes it read as none,
         // and the width entry stays.
         s.SetBorderStyle(S::bdrDash);
         s.SetBorderColor(S::clNone);
       },
       u"; border-color: transparent; border-width: 0; border-style: none; "},
      {"transparent background",
       [](S& s) {
         // The pattern colour keeps its entry under a transparent background; the pattern itself
         // reads as none.
         s.SetPatternColor(0xFF);
         s.SetBackgroundColor(S::clNone);
       },
       u"; background-color: transparent; background-pattern-color: #ff; background-pattern: none"},
      {"transparent pattern colour", [](S& s) { s.SetPatternColor(S::clNone); },
       u"; background-pattern-color: transparent;"},
      {"colours in stored byte order",
       [](S& s) {
         // The stored number is printed as it is, with no padding and no swapping of bytes:
         // 0x00FF00 gives #ff00.
         s.SetColor(0xFF0000);
         s.SetBorderColor(0x00FF00);
       },
       u"color: #ff0000; border-color: #ff00; "},
      {"a negative stored colour has eight digits", [](S& s) { s.SetColor(0x80000005); }, u"color: #80000005;"},
      {"font colour clNone has no transparency test", [](S& s) { s.SetColor(S::clNone); }, u"pt; color: #1fffffff; "},
      {"shadow colour has no #",
       [](S& s) {
         s.SetShadow(true);
         s.SetShadowColor(S::clNone);
       },
       u"; background-pattern: solid; shadow-color: 1fffffff"},
      {"start arrow and its size",
       [](S& s) {
         s.SetArrowBegin(S::arrOpenArrow);
         s.SetArrowBeginSize(-3);
       },
       u"; connector-style: straight; arrow-begin: open arrow; arrow-begin-size: -3; horizontal-align"},
      {"end arrow and its size",
       [](S& s) {
         s.SetArrowEnd(S::arrEmptyCircle);
         s.SetArrowEndSize(7);
       },
       u"; arrow-end: empty circle; arrow-end-size: 7; horizontal-align"},
      {"filled circle", [](S& s) { s.SetArrowBegin(S::arrFilledCircle); },
       u"; arrow-begin: filled circle; arrow-begin-size: 2"},
      {"an arrow out of range has no word", [](S& s) { s.SetArrowEnd(static_cast<S::CArrowStyle>(10)); },
       u"; arrow-end: ; arrow-end-size: 2"},
      // clang-format off
      {"numbering", [](S& s) { s.SetNumbering(S::numBullets); }, u"; line-spacing: single; numbering: bullets; background-color"},
      {"numbering out of range", [](S& s) { s.SetNumbering(static_cast<S::CNumbering>(3)); }, u"; numbering: ; background-color: "},
      {"alignment out of range", [](S& s) { s.SetTextAlign(static_cast<S::CTextAlign>(3)); }, u"; horizontal-align: ; vertical-align: middle"},
      {"alignments", [](S& s) { s.SetTextAlign(S::txaCenter); s.SetVerticalAlign(S::vtaBottom); }, u"horizontal-align: center; vertical-align: bottom;"},
      {"empty font name", [](S& s) { s.SetFontName(u""); }, u"font-family: ; font-size: 8pt"},
      {"font name as stored", [](S& s) { s.SetFontName(u"Times \"New\" Roman"); s.SetFontSize(-2); }, u"font-family: Times \"New\" Roman; font-size: -2pt"},
      {"border width and style", [](S& s) { s.SetBorderWidth(3); s.SetBorderStyle(S::bdrInsideFrame); }, u"border-width: 3; border-style: insideframe;"},
      // clang-format on
      {"line spacing", [](S& s) { s.SetLineSpacing(S::lspOneAndHalf); }, u"; line-spacing: 1.5 lines; "},
      {"pattern", [](S& s) { s.SetPatternStyle(S::patBackwardDiagonal); }, u"; background-pattern: backward diagonal"},
      {"spacings as whole points",
       [](S& s) {
         // With 1440 units to the inch, a point is 20 units. The division drops the fraction
         // towards zero: 30 gives 1, -30 gives -1, and the 19 of the next case gives 0.
         s.SetSpacingBefore(30);
         s.SetSpacingAfter(-30);
       },
       u"; spacing-before: 1; spacing-after: -1; "},
      {"spacing below a point", [](S& s) { s.SetSpacingBefore(19); }, u"; spacing-before: 0; "},
      {"indents in inches",
       [](S& s) {
         // Inches are the value divided by 1440: 720 gives 0.5 and -360 gives -0.25. Trailing
         // zeros are dropped, so 1440 gives plain 1.
         s.SetIndentLeft(720);
         s.SetIndentRight(1440);
         s.SetIndentFirst(-360);
       },
       Decimal(u"; indent-left: 0.5; indent-right: 1; indent-first: -0.25; ")},
      {"indent to the hundredth",
       [](S& s) {
         // 10 / 1440 is about 0.007 and rounds to 0.01. -5 / 1440 is about -0.003 and rounds to 0,
         // which must appear without a minus sign.
         s.SetIndentLeft(10);
         s.SetIndentRight(-5);
       },
       Decimal(u"; indent-left: 0.01; indent-right: 0; ")},
  };
  for (const Case& c : cases) {
    const std::u16string text = Describe(c.setup);
    EXPECT_NE(text.find(c.expected), std::u16string::npos) << c.what << ": " << lvtest::Utf8(text);
  }
}

TEST(StyleDescriptionTest, EntriesThatAreLeftOut) {
  const std::u16string text = Describe([](CStyle&) {});
  // "border:" has its colon because border-color and its neighbours are present by default.
  // "arrow" and "shadow" have none, so that they match any label beginning with them.
  for (const char16_t* label : {u"font-style", u"border:", u"arrow", u"numbering", u"shadow"})
    EXPECT_EQ(text.find(label), std::u16string::npos) << lvtest::Utf8(label);
  EXPECT_NE(text.back(), u' ');
  EXPECT_NE(text.back(), u';');
}

TEST(StyleDescriptionTest, EveryConnectorKindAndArrowHeadDescribesApart) {
  // The sets count distinct texts. Two kinds sharing a word would leave the set one short.
  std::set<std::u16string> connectors;
  // The loops run over the numeric values, so they need the enumerators to be contiguous and these
  // two to be the first and last.
  for (int32_t v = CStyle::conStraight; v <= CStyle::conNone; ++v)
    connectors.insert(Describe([v](CStyle& s) { s.SetConnectorStyle(static_cast<CStyle::CConnectorStyle>(v)); }));
  EXPECT_EQ(connectors.size(), 7u);
  std::set<std::u16string> arrows;
  // arrNone counts as one of the ten: its text is the one without an arrow-end entry.
  for (int32_t v = CStyle::arrNone; v <= CStyle::arrMinusCircle; ++v)
    arrows.insert(Describe([v](CStyle& s) { s.SetArrowEnd(static_cast<CStyle::CArrowStyle>(v)); }));
  EXPECT_EQ(arrows.size(), 10u);
  EXPECT_NE(Describe([](CStyle& s) {
              s.SetConnectorStyle(CStyle::conRightAngleTweaked);
            }).find(u"; connector-style: rightangletweaked; "),
            std::u16string::npos);
  EXPECT_NE(Describe([](CStyle& s) { s.SetArrowBegin(CStyle::arrPlusCircle); }).find(u"arrow-begin: plus circle;"),
            std::u16string::npos);
}

TEST(StyleDescriptionTest, NameKindAndMasksDoNotCountButFontCaseDoes) {
  CStyle a, b;
  b.SetName(u"Named");
  b.SetType(CStyle::styBuiltIn);
  b.SetMask(CStyle::mskAll);
  // Both masks are filled to show that the description reads the values themselves and not which
  // of them are marked as changed.
  b.SetOverlayMask(CStyle::mskAll);
  EXPECT_EQ(std::u16string(a.GetDescription()), std::u16string(b.GetDescription()));

  b.SetFontName(u"TAHOMA");
  const std::u16string upper = b.GetDescription();
  EXPECT_NE(upper, std::u16string(a.GetDescription()));
  // The last argument turns off case sensitivity. The two texts differ in the letter case of the
  // font name and in nothing else.
  EXPECT_TRUE(groundwork::StringsEqual(upper.c_str(), a.GetDescription(), false));
}

TEST(StyleDescriptionTest, DescribingChangesNothing) {
  CRuntimeManager::Instance().SetDirty(false);
  CStyle s;
  CNotifyRecorder<CStyle> recorder;
  s.Attach(&recorder);
  // Describes the style once before it changes, so a text kept from this call would lack the bold
  // entry looked for below.
  s.GetDescription();
  s.SetBold(true);
  s.ClearMask();
  // SetBold has marked the project as changed too. Clearing the style's flag has to clear that
  // mark as well, or the last check would fail for a reason unrelated to describing.
  s.SetDirty(false);
  recorder.notices.clear();
  const std::u16string text = s.GetDescription();
  EXPECT_NE(text.find(u"font-style: bold"), std::u16string::npos);  // rebuilt from the current values
  EXPECT_TRUE(recorder.notices.empty());
  EXPECT_FALSE(s.IsDirty());
  EXPECT_EQ(s.GetMask(), 0u);
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

}  // namespace
