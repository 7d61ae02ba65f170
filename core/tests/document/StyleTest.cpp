/*
 * Checks how a style stores, announces and passes on its attributes. The setters share one
 * protocol: a real change sets the attribute's mask bit, sends a notice and marks both style and
 * project as changed, while an equal value does nothing unless its overlay bit is set. The table
 * from Attributes runs each attribute through that protocol, and the other tests cover the
 * exceptions, overlaying, copying, replacing, saving and loading. The change mark of the project
 * is shared state, so the fixture clears it before each test. Tests call ClearMask after their
 * preparation, so that the mask shows just what the step under test did.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/RecordedFields.h"
#include "core/tests/RecordingStorage.h"

namespace {

using Recorder = CNotifyRecorder<CStyle>;

// Starts every test with a clean project flag.
class StyleTest : public ::testing::Test {
 protected:
  void SetUp() override { CRuntimeManager::Instance().SetDirty(false); }
};

TEST_F(StyleTest, NewStyleHoldsTheDefaults) {
  CStyle s;
  EXPECT_EQ(std::u16string(s.GetName()), u"");
  EXPECT_EQ(s.GetType(), CStyle::styAnonymous);
  EXPECT_EQ(s.GetBackgroundColor(), 0x00FFFFFFu);
  EXPECT_EQ(s.GetPatternStyle(), CStyle::patSolid);
  EXPECT_EQ(s.GetPatternColor(), 0u);
  EXPECT_FALSE(s.GetBorderTop() || s.GetBorderBottom() || s.GetBorderLeft() || s.GetBorderRight());
  EXPECT_EQ(s.GetBorderColor(), 0u);
  EXPECT_EQ(s.GetBorderWidth(), 0);
  EXPECT_EQ(s.GetBorderStyle(), CStyle::bdrSolid);
  EXPECT_EQ(s.GetColor(), 0u);
  EXPECT_EQ(std::u16string(s.GetFontName()), u"Tahoma");
  EXPECT_EQ(s.GetFontSize(), 8);
  EXPECT_FALSE(s.GetItalic() || s.GetBold() || s.GetStrikeThrough() || s.GetUnderline());
  EXPECT_EQ(s.GetTextAlign(), CStyle::txaLeft);
  EXPECT_EQ(s.GetVerticalAlign(), CStyle::vtaMiddle);
  EXPECT_EQ(s.GetConnectorStyle(), CStyle::conStraight);
  EXPECT_EQ(s.GetArrowBegin(), CStyle::arrNone);
  EXPECT_EQ(s.GetArrowEnd(), CStyle::arrNone);
  EXPECT_EQ(s.GetArrowBeginSize(), 2);
  EXPECT_EQ(s.GetArrowEndSize(), 2);
  EXPECT_EQ(s.GetLineSpacing(), CStyle::lspSingle);
  EXPECT_EQ(s.GetNumbering(), CStyle::numNone);
  // The five values are joined with a bitwise or, which is zero just when each of them is zero.
  EXPECT_EQ(s.GetIndentLeft() | s.GetIndentRight() | s.GetIndentFirst() | s.GetSpacingBefore() | s.GetSpacingAfter(),
            0);
  EXPECT_FALSE(s.GetShadow());
  EXPECT_EQ(s.GetShadowColor(), 0x00808080u);
  EXPECT_EQ(s.GetMask(), 0u);
  EXPECT_EQ(s.GetOverlayMask(), 0u);
  EXPECT_FALSE(s.IsDirty());
  // These values reach saved files: a transparent colour is stored as the number 536870911, which
  // is 0x1FFFFFFF. Changing one would change what existing files mean.
  EXPECT_EQ(CStyle::clNone, 0x1FFFFFFFu);
  EXPECT_EQ(CStyle::clDefault, 0x20000000u);
  EXPECT_EQ(CStyle::clIndeterminate, 0x02FFFFFFu);
}

// One attribute of the style, with the two calls that put it through the setter protocol.
struct AttrCase {
  const char* name;
  // The mask bit that the setter is expected to set. Shadow and ShadowColor name the same one.
  uint32_t bit;
  // Sets the default value again, so on a new style it must change nothing. A changed default has
  // to be followed here.
  std::function<void(CStyle&)> setSame;
  // Sets a value other than the default, chosen so that no second attribute changes with it. That
  // is why the background takes a real colour and not the transparent one.
  std::function<void(CStyle&)> setOther;
};

const std::vector<AttrCase>& Attributes() {
  using S = CStyle;
  // Built once and shared by the tests that walk through it. A new attribute needs a row here, or
  // neither the protocol test nor the scratch style test will cover it.
  static const std::vector<AttrCase> cases = {
      {"BackgroundColor", S::mskBackgroundColor, [](S& s) { s.SetBackgroundColor(0xFFFFFF); },
       [](S& s) { s.SetBackgroundColor(0xFF); }},
      {"PatternStyle", S::mskPatternStyle, [](S& s) { s.SetPatternStyle(S::patSolid); },
       [](S& s) { s.SetPatternStyle(S::patCross); }},
      {"PatternColor", S::mskPatternColor, [](S& s) { s.SetPatternColor(0); }, [](S& s) { s.SetPatternColor(0xFF00); }},
      {"BorderTop", S::mskBorderTop, [](S& s) { s.SetBorderTop(false); }, [](S& s) { s.SetBorderTop(true); }},
      {"BorderBottom", S::mskBorderBottom, [](S& s) { s.SetBorderBottom(false); },
       [](S& s) { s.SetBorderBottom(true); }},
      {"BorderLeft", S::mskBorderLeft, [](S& s) { s.SetBorderLeft(false); }, [](S& s) { s.SetBorderLeft(true); }},
      {"BorderRight", S::mskBorderRight, [](S& s) { s.SetBorderRight(false); }, [](S& s) { s.SetBorderRight(true); }},
      {"BorderColor", S::mskBorderColor, [](S& s) { s.SetBorderColor(0); }, [](S& s) { s.SetBorderColor(0xFF0000); }},
      {"BorderWidth", S::mskBorderWidth, [](S& s) { s.SetBorderWidth(0); }, [](S& s) { s.SetBorderWidth(3); }},
      {"BorderStyle", S::mskBorderStyle, [](S& s) { s.SetBorderStyle(S::bdrSolid); },
       [](S& s) { s.SetBorderStyle(S::bdrDot); }},
      {"Color", S::mskColor, [](S& s) { s.SetColor(0); }, [](S& s) { s.SetColor(0x123456); }},
      {"FontName", S::mskFontName, [](S& s) { s.SetFontName(u"Tahoma"); }, [](S& s) { s.SetFontName(u"tahoma"); }},
      {"FontSize", S::mskFontSize, [](S& s) { s.SetFontSize(8); }, [](S& s) { s.SetFontSize(12); }},
      {"Italic", S::mskItalic, [](S& s) { s.SetItalic(false); }, [](S& s) { s.SetItalic(true); }},
      {"Bold", S::mskBold, [](S& s) { s.SetBold(false); }, [](S& s) { s.SetBold(true); }},
      {"TextAlign", S::mskTextAlign, [](S& s) { s.SetTextAlign(S::txaLeft); },
       [](S& s) { s.SetTextAlign(S::txaCenter); }},
      {"StrikeThrough", S::mskStrikeThrough, [](S& s) { s.SetStrikeThrough(false); },
       [](S& s) { s.SetStrikeThrough(true); }},
      {"Underline", S::mskUnderline, [](S& s) { s.SetUnderline(false); }, [](S& s) { s.SetUnderline(true); }},
      {"VerticalAlign", S::mskVerticalAlign, [](S& s) { s.SetVerticalAlign(S::vtaMiddle); },
       [](S& s) { s.SetVerticalAlign(S::vtaTop); }},
      {"ConnectorStyle", S::mskConnectorStyle, [](S& s) { s.SetConnectorStyle(S::conStraight); },
       [](S& s) { s.SetConnectorStyle(S::conGoods); }},
      {"ArrowBegin", S::mskArrowBegin, [](S& s) { s.SetArrowBegin(S::arrNone); },
       [](S& s) { s.SetArrowBegin(S::arrPlusCircle); }},
      {"ArrowBeginSize", S::mskArrowBeginSize, [](S& s) { s.SetArrowBeginSize(2); },
       [](S& s) { s.SetArrowBeginSize(5); }},
      {"ArrowEnd", S::mskArrowEnd, [](S& s) { s.SetArrowEnd(S::arrNone); },
       [](S& s) { s.SetArrowEnd(S::arrOpenArrow); }},
      {"ArrowEndSize", S::mskArrowEndSize, [](S& s) { s.SetArrowEndSize(2); }, [](S& s) { s.SetArrowEndSize(-1); }},
      {"LineSpacing", S::mskLineSpacing, [](S& s) { s.SetLineSpacing(S::lspSingle); },
       [](S& s) { s.SetLineSpacing(S::lspDouble); }},
      {"Numbering", S::mskNumbering, [](S& s) { s.SetNumbering(S::numNone); },
       [](S& s) { s.SetNumbering(S::numBullets); }},
      {"IndentLeft", S::mskIndentLeft, [](S& s) { s.SetIndentLeft(0); }, [](S& s) { s.SetIndentLeft(720); }},
      {"IndentRight", S::mskIndentRight, [](S& s) { s.SetIndentRight(0); }, [](S& s) { s.SetIndentRight(1); }},
      {"IndentFirst", S::mskIndentFirst, [](S& s) { s.SetIndentFirst(0); }, [](S& s) { s.SetIndentFirst(-360); }},
      {"SpacingBefore", S::mskSpacingBefore, [](S& s) { s.SetSpacingBefore(0); }, [](S& s) { s.SetSpacingBefore(30); }},
      {"SpacingAfter", S::mskSpacingAfter, [](S& s) { s.SetSpacingAfter(0); }, [](S& s) { s.SetSpacingAfter(40); }},
      {"Shadow", S::mskShadow, [](S& s) { s.SetShadow(false); }, [](S& s) { s.SetShadow(true); }},
      {"ShadowColor", S::mskShadow, [](S& s) { s.SetShadowColor(0x808080); }, [](S& s) { s.SetShadowColor(0); }},
  };
  return cases;
}

TEST_F(StyleTest, SettersFollowTheMaskAndOverlayProtocol) {
  // Collects the distinct bits. The 33 rows give 32 because the two shadow attributes share one.
  std::set<uint32_t> bits;
  for (const AttrCase& attr : Attributes()) {
    SCOPED_TRACE(attr.name);
    bits.insert(attr.bit);
    {
      // An equal value with the overlay bit clear: nothing at all.
      CStyle s;
      Recorder recorder;
      s.Attach(&recorder);
      attr.setSame(s);
      EXPECT_EQ(s.GetMask(), 0u);
      EXPECT_TRUE(recorder.notices.empty());
      EXPECT_FALSE(s.IsDirty());
      // Another value: its bit, one notice of kind 0 with data 0, dirty style and project.
      attr.setOther(s);
      // Compared for equality, so a setter that marked a further attribute would fail too.
      EXPECT_EQ(s.GetMask(), attr.bit);
      ASSERT_EQ(recorder.notices.size(), 1u);
      EXPECT_EQ(recorder.notices[0].kind, 0);
      EXPECT_EQ(recorder.notices[0].data, 0);
      EXPECT_TRUE(s.IsDirty());
      EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
      // The mark belongs to the whole process. Left set, it would make this check pass in the next
      // row whatever that setter did.
      CRuntimeManager::Instance().SetDirty(false);
    }
    {
      // An equal value with the overlay bit set is applied again.
      CStyle s;
      Recorder recorder;
      s.Attach(&recorder);
      // An overlay bit marks an attribute whose shown value is not common to the styles laid over
      // each other. Setting the shown value must then count as a change, or it could never be
      // applied to the rest.
      s.SetOverlayMask(attr.bit);
      attr.setSame(s);
      EXPECT_EQ(s.GetMask(), attr.bit);
      // The single notice comes from the setter; setting the overlay mask sends none.
      EXPECT_EQ(recorder.notices.size(), 1u);
      EXPECT_TRUE(s.IsDirty());
      // The setter leaves the overlay bit standing, so setting the same value once more would be
      // applied again.
      EXPECT_EQ(s.GetOverlayMask(), attr.bit);
      CRuntimeManager::Instance().SetDirty(false);
    }
  }
  EXPECT_EQ(bits.size(), 32u);  // every bit of the mask belongs to an attribute
}

TEST_F(StyleTest, NameAndTypeCarryNoMaskBit) {
  CStyle s;
  Recorder recorder;
  s.Attach(&recorder);
  // With all overlay bits set, an ordinary attribute would be applied again on an equal value. The
  // repeated name and type below show that these two are exempt.
  s.SetOverlayMask(CStyle::mskAll);
  s.SetName(u"Table Header");
  s.SetName(u"Table Header");  // no overlay rule for the name
  s.SetName(u"table header");  // letter case counts
  s.SetType(CStyle::styUserDefined);
  s.SetType(CStyle::styUserDefined);
  // The three are the first name, its change of letter case and the first type. Both repeated
  // calls are silent.
  EXPECT_EQ(recorder.notices.size(), 3u);
  EXPECT_EQ(s.GetMask(), 0u);
  EXPECT_TRUE(s.IsDirty());
  // A null name is stored as an empty one, and since that differs from the name before, it counts
  // as a change.
  s.SetName(nullptr);
  EXPECT_EQ(std::u16string(s.GetName()), u"");
  EXPECT_EQ(recorder.notices.size(), 4u);
}

TEST_F(StyleTest, SettersWithRulesOfTheirOwn) {
  CStyle s;
  // Zero differs from the default of 8, so this call goes through normally. It prepares the
  // repeated zero below.
  s.SetFontSize(0);
  s.ClearMask();
  s.SetOverlayMask(CStyle::mskFontSize);
  s.SetFontSize(0);  // an equal size of 0 is never re-applied
  EXPECT_EQ(s.GetMask(), 0u);

  // The value 3 leaves the spacing at single, while -1 is stored and read back unchanged.
  s.SetLineSpacing(static_cast<CStyle::CLineSpacing>(3));
  EXPECT_EQ(s.GetLineSpacing(), CStyle::lspSingle);
  s.SetLineSpacing(static_cast<CStyle::CLineSpacing>(-1));
  EXPECT_EQ(s.GetLineSpacing(), -1);

  CStyle t;
  Recorder recorder;
  t.Attach(&recorder);
  t.SetOverlayMask(CStyle::mskPatternStyle);
  // A pattern of none comes from a transparent background, not from this setter.
  t.SetPatternStyle(CStyle::patNone);  // refused, whatever the overlay bit
  EXPECT_EQ(t.GetPatternStyle(), CStyle::patSolid);
  EXPECT_EQ(t.GetMask(), 0u);
  EXPECT_TRUE(recorder.notices.empty());

  // A null font name becomes an empty string. It differs from Tahoma, so the mask bit is set as
  // for any other name.
  t.SetFontName(nullptr);
  EXPECT_EQ(std::u16string(t.GetFontName()), u"");
  EXPECT_EQ(t.GetMask(), CStyle::mskFontName);
}

TEST_F(StyleTest, TransparentBackgroundTakesPatternAndShadow) {
  CStyle s;
  // Shadow and pattern are set while the background still has a colour, so that the transparent
  // one has something to take away.
  s.SetShadow(true);
  s.SetPatternStyle(CStyle::patForwardDiagonal);
  s.ClearMask();
  Recorder recorder;
  s.Attach(&recorder);

  s.SetBackgroundColor(CStyle::clNone);
  EXPECT_FALSE(s.GetShadow());
  EXPECT_EQ(s.GetPatternStyle(), CStyle::patNone);
  // The mask names all three attributes that changed, so a masked copy of this style would take
  // the pattern and shadow along with the colour.
  EXPECT_EQ(s.GetMask(), CStyle::mskBackgroundColor | CStyle::mskShadow | CStyle::mskPatternStyle);
  // Three attributes change in one call, yet observers hear of it once.
  EXPECT_EQ(recorder.notices.size(), 1u);

  s.SetBackgroundColor(0x000000FF);
  // The pattern from before the transparent background is not remembered; a real colour starts
  // again from solid.
  EXPECT_EQ(s.GetPatternStyle(), CStyle::patSolid);  // not the forward diagonal of before
  EXPECT_EQ(recorder.notices.size(), 2u);
}

TEST_F(StyleTest, TransparentBorderReadsAsNoLine) {
  CStyle s;
  s.SetBorderStyle(CStyle::bdrDashDot);
  s.ClearMask();
  s.SetBorderColor(CStyle::clNone);
  EXPECT_EQ(s.GetBorderStyle(), CStyle::bdrNone);
  // The style bit is set along with the colour bit, because what GetBorderStyle returns has
  // changed too.
  EXPECT_EQ(s.GetMask(), CStyle::mskBorderColor | CStyle::mskBorderStyle);

  // The stored style stays until a real colour resets it to solid.
  CRecordingStorage storage(false);
  s.Save(&storage);
  const CRecordedNode* element = storage.Root().Child(CStyle::GetClassGuidString());
  // Saving writes the stored value, not the one that the getter reports. The dash-dot is still
  // there although GetBorderStyle answers none.
  EXPECT_EQ(std::get<LONG>(element->Child("BorderStyle")->value), CStyle::bdrDashDot);
  s.SetBorderColor(0x00FF00);
  // As with the background pattern, the return to a real colour gives solid and not the earlier
  // line.
  EXPECT_EQ(s.GetBorderStyle(), CStyle::bdrSolid);
}

TEST_F(StyleTest, AssignNameGivesAFreshRegistryFormGuid) {
  CStyle s;
  Recorder recorder;
  s.Attach(&recorder);
  s.AssignName();
  const std::u16string first = s.GetName();
  s.AssignName();
  const std::u16string second = s.GetName();
  EXPECT_NE(first, second);
  for (const std::u16string& name : {first, second}) {
    // The registry form has 32 hex digits, 4 hyphens and 2 braces, which makes 38 characters.
    ASSERT_EQ(name.size(), 38u);
    GUID parsed{};
    EXPECT_EQ(platform::CLSIDFromString(name.c_str(), &parsed), S_OK);
    // Hex letters must be upper case. A lower-case one would still parse above, so it is looked
    // for separately.
    for (char16_t c : name) EXPECT_FALSE(c >= u'a' && c <= u'f');
  }
  // Unlike SetName, this call is silent: it neither sends a notice nor marks the style as changed,
  // although the name differs each time.
  EXPECT_TRUE(recorder.notices.empty());
  EXPECT_FALSE(s.IsDirty());
  EXPECT_EQ(s.GetMask(), 0u);
}

TEST_F(StyleTest, FindByNameIgnoresCase) {
  CStyles styles;
  // The styles are created on the heap and handed to the collection; the test does not delete them
  // itself.
  auto* plain = new CStyle;
  auto* header = new CStyle;
  header->SetName(u"Table Header");
  styles.Add(plain);
  styles.Add(header);
  EXPECT_EQ(styles.Find(CStyleFindByName(u"TABLE header")), header);
  // The whole name has to match; the beginning of one is not enough.
  EXPECT_EQ(styles.Find(CStyleFindByName(u"Table")), nullptr);
  // A null name is looked for as an empty one, so it finds the style that was never named.
  EXPECT_EQ(styles.Find(CStyleFindByName(nullptr)), plain);
  header->SetName(u"table header");
  EXPECT_EQ(styles.Find(CStyleFindByName(u"Table Header")), header);
}

TEST_F(StyleTest, OverlayMarksDifferencesOnly) {
  CStyle a, b;
  // Two new styles hold equal values, so no bit is set.
  a.OverlayStyle(&b);
  EXPECT_EQ(a.GetOverlayMask(), 0u);
  b.SetBold(true);
  a.OverlayStyle(&b);
  // The overlay mask records where the two styles differ. The value itself is not taken over, and
  // the ordinary mask, which records changes, stays empty.
  EXPECT_EQ(a.GetOverlayMask(), CStyle::mskBold);
  EXPECT_FALSE(a.GetBold());
  EXPECT_EQ(a.GetMask(), 0u);
  EXPECT_FALSE(a.IsDirty());

  // Bits are only added; effective values count (a transparent background differs in
  // colour and pattern); null does nothing.
  CStyle c;
  // This style is not bold and neither is the target, so comparing them would give no bold bit.
  // The one expected below is left from the first overlay.
  c.SetBackgroundColor(CStyle::clNone);
  c.SetFontName(u"tahoma");
  a.OverlayStyle(&c);
  a.OverlayStyle(nullptr);
  // The default pattern is solid and that of the transparent background reads as none, which
  // explains the pattern bit although no pattern was set. The font bit shows that "tahoma" and
  // "Tahoma" count as different.
  EXPECT_EQ(a.GetOverlayMask(),
            CStyle::mskBold | CStyle::mskBackgroundColor | CStyle::mskPatternStyle | CStyle::mskFontName);
}

TEST_F(StyleTest, CopyMaskedOrAll) {
  CStyle source;
  source.SetName(u"Source");
  source.SetType(CStyle::styBuiltIn);
  source.SetBold(true);
  source.SetColor(0xFF);
  source.SetArrowEnd(CStyle::arrFilledCircle);
  // The values stay in place, but nothing is marked any more, so a masked copy has nothing to
  // take.
  source.ClearMask();

  CStyle target;
  Recorder recorder;
  target.Attach(&recorder);
  target.CopyStyleAttrs(&source, CStyle::cpyMasked);  // an empty mask copies nothing
  target.CopyStyleAttrs(nullptr, CStyle::cpyAll);
  EXPECT_TRUE(recorder.notices.empty());

  // Marks bold alone. The colour is set in the source as well and has to stay behind in the
  // target.
  source.SetMask(CStyle::mskBold);
  target.CopyStyleAttrs(&source, CStyle::cpyMasked);
  EXPECT_TRUE(target.GetBold());
  EXPECT_EQ(target.GetColor(), 0u);

  CStyle all;
  all.CopyStyleAttrs(&source, CStyle::cpyAll);
  // A full copy ignores the mask of the source, which still names bold alone. The target marks the
  // three attributes whose values differ from its defaults and none that were equal.
  EXPECT_EQ(all.GetMask(), CStyle::mskBold | CStyle::mskColor | CStyle::mskArrowEnd);  // what changed
  EXPECT_EQ(all.GetColor(), 0xFFu);
  EXPECT_EQ(all.GetArrowEnd(), CStyle::arrFilledCircle);
  // Name and type identify a style and do not count as attributes, so even a full copy leaves them
  // alone.
  EXPECT_EQ(std::u16string(all.GetName()), u"");
  EXPECT_EQ(all.GetType(), CStyle::styAnonymous);
  // Comparing the descriptions covers the attributes that are not checked one by one above.
  EXPECT_EQ(std::u16string(all.GetDescription()), std::u16string(source.GetDescription()));

  CStyle other;  // any copy type but cpyMasked copies everything
  other.CopyStyleAttrs(&source, static_cast<CStyle::CCopyType>(7));
  EXPECT_EQ(other.GetMask(), all.GetMask());
}

TEST_F(StyleTest, CopyOfATransparentBackgroundKeepsThePatternToTheBackgroundRule) {
  CStyle source;
  source.SetPatternStyle(CStyle::patCross);
  // The source now marks both background and pattern, and its pattern reads as none. The masked
  // copy has to bring that across although the pattern setter refuses none.
  source.SetBackgroundColor(CStyle::clNone);
  CStyle target;
  target.SetPatternStyle(CStyle::patVertical);
  target.CopyStyleAttrs(&source, CStyle::cpyMasked);
  EXPECT_EQ(target.GetBackgroundColor(), CStyle::clNone);
  EXPECT_EQ(target.GetPatternStyle(), CStyle::patNone);
  // A real colour leads to solid, and neither the cross of the source nor the former vertical
  // pattern comes back.
  target.SetBackgroundColor(0xFFFFFF);
  EXPECT_EQ(target.GetPatternStyle(), CStyle::patSolid);
}

TEST_F(StyleTest, ReplaceTakesNewValuesWhereTheStyleSharesOldOnes) {
  CStyle oldStyle, newStyle, s;
  oldStyle.SetFontName(u"Arial");
  oldStyle.SetColor(0xFF);
  oldStyle.SetFontSize(10);
  newStyle.SetFontName(u"Verdana");
  newStyle.SetColor(0xFF00);
  newStyle.SetFontSize(14);
  s.SetFontName(u"Arial");
  s.SetColor(0xFF);
  // The old style has size 10 and this one has 9, so the size counts as its own choice and the new
  // 14 is not taken. Font and colour equal the old values and are replaced.
  s.SetFontSize(9);
  s.ClearMask();

  Recorder recorder;
  s.Attach(&recorder);
  s.ReplaceStyle(&oldStyle, &newStyle);
  EXPECT_EQ(std::u16string(s.GetFontName()), u"Verdana");
  EXPECT_EQ(s.GetColor(), 0xFF00u);
  EXPECT_EQ(s.GetFontSize(), 9);
  // Font and colour both change, but the replacement is announced as a whole.
  EXPECT_EQ(recorder.notices.size(), 1u);
  EXPECT_EQ(s.GetMask(), CStyle::mskFontName | CStyle::mskColor);
}

TEST_F(StyleTest, ReplaceLeavesBordersConnectorAndArrowsAlone) {
  CStyle oldStyle, newStyle, s;
  // Old style and target agree on border, connector and arrow, so the rule of shared values alone
  // would take these over. The checks below show that replacing leaves them out.
  newStyle.SetBorderTop(true);
  newStyle.SetConnectorStyle(CStyle::conRightAngle);
  newStyle.SetArrowBegin(CStyle::arrOpenArrow);
  newStyle.SetBackgroundColor(CStyle::clNone);
  s.SetPatternStyle(CStyle::patCross);  // differs from old: kept, then read through the background
  s.ReplaceStyle(&oldStyle, &newStyle);
  EXPECT_FALSE(s.GetBorderTop());
  EXPECT_EQ(s.GetConnectorStyle(), CStyle::conStraight);
  EXPECT_EQ(s.GetArrowBegin(), CStyle::arrNone);
  // The background was white in both the old style and the target, so it follows the new style and
  // becomes transparent.
  EXPECT_EQ(s.GetBackgroundColor(), CStyle::clNone);
  EXPECT_EQ(s.GetPatternStyle(), CStyle::patNone);
}

TEST_F(StyleTest, ReplaceWithoutBothStylesDoesNothing) {
  CStyle other, s;
  Recorder recorder;
  s.Attach(&recorder);
  s.ReplaceStyle(nullptr, &other);
  s.ReplaceStyle(&other, nullptr);
  s.ReplaceStyle(nullptr, nullptr);
  EXPECT_TRUE(recorder.notices.empty());
  // A call that gives up early must leave no hold behind.
  EXPECT_EQ(s.GetHoldCount(), 0);
}

TEST_F(StyleTest, DestructionAnnouncesItself) {
  Recorder recorder;
  // Created on the heap so that it can be destroyed while the recorder is still there to hear of
  // it.
  CStyle* s = new CStyle;
  s->Attach(&recorder);
  delete s;
  ASSERT_EQ(recorder.notices.size(), 1u);
  // Kind 1 tells destruction apart from a change, which arrives as kind 0.
  EXPECT_EQ(recorder.notices[0].kind, 1);
  // The recorder must no longer list the style, or it would keep a pointer to a destroyed object.
  EXPECT_EQ(recorder.GetSubjectCount(), 0u);
}

TEST_F(StyleTest, SavedStyleReloadsEveryValueWithEmptyMasks) {
  CStyle s;
  s.SetName(u"Decision \u00e9");
  s.SetType(CStyle::styUserDefined);
  // Pattern first, transparent background second: from here on the stored pattern and the one that
  // the getter reports differ, and the file has to hold the stored one.
  s.SetPatternStyle(CStyle::patDiagonalCross);
  s.SetBackgroundColor(CStyle::clNone);  // the stored pattern stays the diagonal cross
  s.SetPatternColor(0x0000FF);
  s.SetBorderColor(0x00FF00);
  s.SetBorderWidth(2);
  s.SetBorderStyle(CStyle::bdrDouble);
  s.SetBorderTop(true);
  s.SetBorderBottom(true);
  s.SetBorderLeft(true);
  s.SetBorderRight(true);
  s.SetColor(0xFFFFFFFF);
  s.SetFontName(u"Verdana");
  s.SetFontSize(11);
  s.SetBold(true);
  s.SetItalic(true);
  s.SetUnderline(true);
  s.SetStrikeThrough(true);
  s.SetTextAlign(CStyle::txaRight);
  s.SetVerticalAlign(CStyle::vtaBottom);
  s.SetConnectorStyle(CStyle::conLightningBolt);
  s.SetArrowBegin(CStyle::arrEmptyDiamond);
  s.SetArrowBeginSize(3);
  s.SetArrowEnd(CStyle::arrMinusCircle);
  s.SetArrowEndSize(4);
  s.SetIndentLeft(1440);
  s.SetIndentRight(720);
  s.SetIndentFirst(-360);
  s.SetLineSpacing(CStyle::lspOneAndHalf);
  s.SetSpacingBefore(120);
  s.SetSpacingAfter(240);
  s.SetNumbering(CStyle::numNumbers);
  s.SetShadowColor(0x404040);
  s.SetShadow(true);
  // Set so that the empty overlay mask after loading proves something. The ordinary mask is
  // already filled by the setters above.
  s.SetOverlayMask(CStyle::mskBold);

  CRecordingStorage storage(false);
  s.Save(&storage);
  const CRecordedNode* element = storage.Root().Child(CStyle::GetClassGuidString());
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->classtype, "A00A73BF-CC94-418f-B73E-4764366CA9F8");
  // The comparison includes the order. The list holds name and type and the 33 attributes, 35
  // names in all; a new member needs its place here.
  const std::vector<std::string> expected = {
      // clang-format off
      "Name",         "Type",          "Color",         "BackgroundColor", "PatternColor", "PatternStyle",
      "BorderColor",  "BorderWidth",   "BorderStyle",   "BorderTop",       "BorderBottom", "BorderLeft",
      "BorderRight",  "FontName",      "FontSize",      "Bold",            "Italic",       "Underline",
      "StrikeThrough", "TextAlign",    "VerticalAlign", "ConnectorStyle",  "ArrowBegin",   "ArrowBeginSize",
      "ArrowEnd",     "ArrowEndSize",  "IndentLeft",    "IndentRight",     "IndentFirst",  "LineSpacing",
      "SpacingBefore", "SpacingAfter", "Numbering",     "Shadow",          "ShadowColor"};
  // clang-format on
  EXPECT_EQ(StoredNames(*element), expected);

  // The same storage is read from its beginning for the load.
  storage.Rewind();
  CStyle t;
  Recorder recorder;
  // Attached before loading, so that a notice sent while the values come in would be caught.
  // Loading has to be silent.
  t.Attach(&recorder);
  t.Load(&storage);
  EXPECT_TRUE(recorder.notices.empty());
  EXPECT_EQ(t.GetMask(), 0u);
  EXPECT_EQ(t.GetOverlayMask(), 0u);
  EXPECT_FALSE(t.IsDirty());
  EXPECT_EQ(std::u16string(t.GetName()), u"Decision \u00e9");
  EXPECT_EQ(t.GetType(), CStyle::styUserDefined);
  // Written again, the reloaded style stores the same thirty-five values (the stored
  // pattern and border styles among them, not their effective values).
  CRecordingStorage again(false);
  // Saving the loaded style again gives access to the stored values. The getters could not show
  // them, because a transparent background hides the pattern.
  t.Save(&again);
  const CRecordedNode* rewritten = again.Root().Child(CStyle::GetClassGuidString());
  // The loop uses one index for both lists, so a difference in length has to end the test here.
  ASSERT_EQ(rewritten->children.size(), element->children.size());
  for (std::size_t i = 0; i < element->children.size(); ++i)
    EXPECT_EQ(rewritten->children[i]->value, element->children[i]->value) << element->children[i]->name;
  EXPECT_EQ(std::get<LONG>(element->Child("PatternStyle")->value), CStyle::patDiagonalCross);
  EXPECT_EQ(t.GetPatternStyle(), CStyle::patNone);
}

TEST_F(StyleTest, ContentsXmlRoundTrip) {
  CStyle s;
  // The ampersand and the angle brackets have to be escaped in XML; the expected text below shows
  // them as entities.
  s.SetName(u"Decision & <Check>");
  s.SetType(CStyle::styBuiltIn);
  // The file holds a signed 32-bit number: 0x80000005 is 2147483653, less 4294967296 gives
  // -2147483643. Loading has to turn it back into the same unsigned colour.
  s.SetColor(0x80000005);  // a system colour: a negative stored long
  // Stored as 6 in the file, although the transparent background set next makes the getter answer
  // none. The border style, stored as 4, is hidden by its transparent colour in the same way.
  s.SetPatternStyle(CStyle::patCross);
  s.SetBackgroundColor(CStyle::clNone);
  s.SetBorderStyle(CStyle::bdrDashDotDot);
  s.SetBorderColor(CStyle::clNone);
  s.SetFontName(u"Segoe UI \u4e2d");
  s.SetItalic(true);
  s.SetIndentFirst(-360);
  s.SetConnectorStyle(CStyle::conNone);
  const std::string text = SaveToContentsXml(s);
  const std::string body = ElementBody(text, "Style");
  EXPECT_NE(text.find("<Style classtype=\"A00A73BF-CC94-418f-B73E-4764366CA9F8\""), std::string::npos) << text;
  for (const char* member :
       {"<Name>Decision &amp; &lt;Check&gt;</Name>", "<Type>0</Type>", "<Color>-2147483643</Color>",
        "<BackgroundColor>536870911</BackgroundColor>", "<PatternStyle>6</PatternStyle>",
        "<BorderStyle>4</BorderStyle>", "<Italic>true</Italic>", "<IndentFirst>-360</IndentFirst>",
        "<ConnectorStyle>6</ConnectorStyle>", "<ShadowColor>8421504</ShadowColor>"})
    EXPECT_NE(body.find(member), std::string::npos) << member << "\n" << text;

  CStyle t;
  ASSERT_TRUE(LoadFromContentsXml(t, text));
  EXPECT_EQ(t.GetColor(), 0x80000005u);
  EXPECT_EQ(std::u16string(t.GetFontName()), u"Segoe UI \u4e2d");
  EXPECT_EQ(t.GetPatternStyle(), CStyle::patNone);
  EXPECT_EQ(t.GetMask(), 0u);
  // Comparing the text of a second save covers the members not looked at one by one, the hidden
  // pattern and border style among them.
  EXPECT_EQ(ElementBody(SaveToContentsXml(t), "Style"), body);
}

}  // namespace

// A scratch style takes every attribute, notifies and is dirty itself, but the project
// stays as it was, set or clear; a style copied from it into a document marks the project.
TEST_F(StyleTest, AScratchStyleNeverTouchesTheProjectsChangeMark) {
  CScratchStyle scratch;
  Recorder recorder;
  scratch.Attach(&recorder);
  // Each setter is reached through a reference to CStyle, so the exemption has to hold when the
  // caller does not know that the style is a scratch one.
  for (const AttrCase& attr : Attributes()) attr.setOther(scratch);
  EXPECT_FALSE(recorder.notices.empty());
  EXPECT_TRUE(scratch.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  // The opposite direction: with the mark set, clearing the scratch style's own flag must not
  // clear it.
  CRuntimeManager::Instance().SetDirty(true);
  scratch.SetDirty(false);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty()) << "nor clears the project's mark";
  // Cleared again, so that a mark found at the end can come from the copy alone.
  CRuntimeManager::Instance().SetDirty(false);
  CStyle owned;
  // The setters above filled the mask of the scratch style, so a masked copy takes its values
  // over. The target is an ordinary style, and its own setters mark the project.
  owned.CopyStyleAttrs(&scratch, CStyle::cpyMasked);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}
