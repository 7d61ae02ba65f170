/*
 * Implements the setters, combining operations and text description of a style. A setter compares
 * the new value with the stored one, consults the overlay mask, stores, sets the mask bit and ends
 * in Changed, which notifies and marks dirty. Copying and replacing go through the same setters,
 * so the links between background, pattern and shadow, and between border colour and border style,
 * hold there too, and the order of the calls matters. OverlayStyle only collects differences into
 * the overlay mask, which later setter calls consult. GetDescription reads the getters and
 * rebuilds one text buffer on each call.
 */
#include "core/document/Style.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Com.h"

// The map below binds the stored members, not the getters: a style with a transparent background
// keeps its stored pattern here even while GetPatternStyle answers patNone. The two masks and the
// description buffer have no entry.
IMPLEMENT_PERSIST_CLASS(CStyle, "A00A73BF-CC94-418f-B73E-4764366CA9F8")
// clang-format off
BEGIN_PERSIST_MAP(CStyle)
  PersistEntry<&CStyle::m_name>("Name"),
  PersistEntry<&CStyle::m_type>("Type"),
  PersistEntry<&CStyle::m_color>("Color"),
  PersistEntry<&CStyle::m_backgroundColor>("BackgroundColor"),
  PersistEntry<&CStyle::m_patternColor>("PatternColor"),
  PersistEntry<&CStyle::m_patternStyle>("PatternStyle"),
  PersistEntry<&CStyle::m_borderColor>("BorderColor"),
  PersistEntry<&CStyle::m_borderWidth>("BorderWidth"),
  PersistEntry<&CStyle::m_borderStyle>("BorderStyle"),
  PersistEntry<&CStyle::m_borderTop>("BorderTop"),
  PersistEntry<&CStyle::m_borderBottom>("BorderBottom"),
  PersistEntry<&CStyle::m_borderLeft>("BorderLeft"),
  PersistEntry<&CStyle::m_borderRight>("BorderRight"),
  PersistEntry<&CStyle::m_fontName>("FontName"),
  PersistEntry<&CStyle::m_fontSize>("FontSize"),
  PersistEntry<&CStyle::m_bold>("Bold"),
  PersistEntry<&CStyle::m_italic>("Italic"),
  PersistEntry<&CStyle::m_underline>("Underline"),
  PersistEntry<&CStyle::m_strikeThrough>("StrikeThrough"),
  PersistEntry<&CStyle::m_textAlign>("TextAlign"),
  PersistEntry<&CStyle::m_verticalAlign>("VerticalAlign"),
  PersistEntry<&CStyle::m_connectorStyle>("ConnectorStyle"),
  PersistEntry<&CStyle::m_arrowBegin>("ArrowBegin"),
  PersistEntry<&CStyle::m_arrowBeginSize>("ArrowBeginSize"),
  PersistEntry<&CStyle::m_arrowEnd>("ArrowEnd"),
  PersistEntry<&CStyle::m_arrowEndSize>("ArrowEndSize"),
  PersistEntry<&CStyle::m_indentLeft>("IndentLeft"),
  PersistEntry<&CStyle::m_indentRight>("IndentRight"),
  PersistEntry<&CStyle::m_indentFirst>("IndentFirst"),
  PersistEntry<&CStyle::m_lineSpacing>("LineSpacing"),
  PersistEntry<&CStyle::m_spacingBefore>("SpacingBefore"),
  PersistEntry<&CStyle::m_spacingAfter>("SpacingAfter"),
  PersistEntry<&CStyle::m_numbering>("Numbering"),
  PersistEntry<&CStyle::m_shadow>("Shadow"),
  PersistEntry<&CStyle::m_shadowColor>("ShadowColor"),
END_PERSIST_MAP()
// clang-format on

namespace {

// Building a string view from a null pointer is undefined, so null becomes the empty view here. A
// null name therefore compares equal to a stored empty one and counts as no change.
std::u16string_view TextOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

// The notification is sent from the destructor's body, before the members are destroyed, so an
// observer can still read the attributes. Any derived part is already gone by then, and virtual
// calls reach CStyle's own versions.
CStyle::~CStyle() { Notify(this, kNotifyDestroying, 0); }

void CStyle::Changed() {
  // Setters call this last, after the value and its mask bit are in place, so observers find the
  // new state. The dirty flag is set only after Notify, so an observer must not rely on it for
  // this change.
  Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}

// ---- Setters ----

void CStyle::SetName(const char16_t* name) {
  // The comparison is exact, so a name that differs only in letter case is stored and announced,
  // although CStyleFindByName would treat both as the same name.
  const std::u16string_view text = TextOf(name);
  if (m_name == text) return;
  m_name.assign(text);
  Changed();
}

void CStyle::SetType(CStyleType type) {
  if (m_type == type) return;
  m_type = type;
  Changed();
}

// Example: a white background with patCross is set to clNone and then to white again. The stored
// patCross survives the first call but GetPatternStyle answers patNone; the second call stores
// patSolid, so the cross does not come back.
void CStyle::SetBackgroundColor(COLORREF color) {
  const LONG value = static_cast<LONG>(color);
  // The overlay bit is only read here, not cleared. An equal value is applied and announced on
  // each call until the caller removes the bit with UnsetOverlayMask or ClearOverlayMask.
  if (!Applies(m_backgroundColor == value, mskBackgroundColor)) return;
  // Leaving transparency brings the solid fill back; entering it takes the pattern and
  // the shadow away (neither change is announced on its own).
  if (m_backgroundColor == static_cast<LONG>(clNone)) {
    // This tests the old background, so it also runs when clNone is applied again because of the
    // overlay bit. The stored pattern then turns solid while the getter still answers patNone.
    m_patternStyle = patSolid;
    SetMask(mskPatternStyle);
  }
  m_backgroundColor = value;
  SetMask(mskBackgroundColor);
  if (color == clNone) {
    // The effective pattern has become patNone although m_patternStyle is untouched. The mask bit
    // records that change, so code that goes by the mask takes the pattern along with the
    // background.
    SetMask(mskPatternStyle);
    // Only the flag is dropped; the shadow colour stays. SetShadow does not look at the
    // background, so a shadow turned on after this call is kept.
    m_shadow = false;
    SetMask(mskShadow);
  }
  // One notification covers background, pattern and shadow, sent when all three agree with each
  // other.
  Changed();
}

void CStyle::SetPatternStyle(CPatternStyle style) {
  if (style == patNone) return;
  // The comparison uses the stored pattern, not the effective one. A pattern set while the
  // background is clNone is stored, but the next real background overwrites it with patSolid, so
  // set the background first and the pattern after it.
  Assign(m_patternStyle, style, mskPatternStyle);
}

CStyle::CPatternStyle CStyle::GetPatternStyle() const {
  return GetBackgroundColor() == clNone ? patNone : m_patternStyle;
}

void CStyle::SetPatternColor(COLORREF color) { AssignColor(m_patternColor, color, mskPatternColor); }
void CStyle::SetBorderTop(bool on) { Assign(m_borderTop, on, mskBorderTop); }
void CStyle::SetBorderBottom(bool on) { Assign(m_borderBottom, on, mskBorderBottom); }
void CStyle::SetBorderLeft(bool on) { Assign(m_borderLeft, on, mskBorderLeft); }
void CStyle::SetBorderRight(bool on) { Assign(m_borderRight, on, mskBorderRight); }

// Works like the background: going from clNone to black stores bdrSolid, whatever border style was
// stored before. A caller that wants a dashed line must set the colour first and the border style
// second.
void CStyle::SetBorderColor(COLORREF color) {
  const LONG value = static_cast<LONG>(color);
  if (!Applies(m_borderColor == value, mskBorderColor)) return;
  if (m_borderColor == static_cast<LONG>(clNone)) {
    m_borderStyle = bdrSolid;
    SetMask(mskBorderStyle);
  }
  m_borderColor = value;
  SetMask(mskBorderColor);
  // The effective border style has become bdrNone while m_borderStyle keeps its value, so the
  // style's bit is set as well. Width and sides are left alone.
  if (color == clNone) SetMask(mskBorderStyle);
  Changed();
}

void CStyle::SetBorderWidth(LONG width) { Assign(m_borderWidth, width, mskBorderWidth); }
void CStyle::SetBorderStyle(CBorderStyle style) { Assign(m_borderStyle, style, mskBorderStyle); }

CStyle::CBorderStyle CStyle::GetBorderStyle() const { return GetBorderColor() == clNone ? bdrNone : m_borderStyle; }

void CStyle::SetColor(COLORREF color) { AssignColor(m_color, color, mskColor); }

void CStyle::SetFontName(const char16_t* name) {
  const std::u16string_view text = TextOf(name);
  if (!Applies(m_fontName == text, mskFontName)) return;
  m_fontName.assign(text);
  SetMask(mskFontName);
  Changed();
}

void CStyle::SetFontSize(LONG points) {
  // Only an equal zero stops here. Going from 8 to 0 is a change and passes, and an equal 8 is
  // applied again when the overlay bit is set.
  if (m_fontSize == points && points == 0) return;
  Assign(m_fontSize, points, mskFontSize);
}

void CStyle::SetItalic(bool on) { Assign(m_italic, on, mskItalic); }
void CStyle::SetBold(bool on) { Assign(m_bold, on, mskBold); }
void CStyle::SetTextAlign(CTextAlign align) { Assign(m_textAlign, align, mskTextAlign); }
void CStyle::SetStrikeThrough(bool on) { Assign(m_strikeThrough, on, mskStrikeThrough); }
void CStyle::SetUnderline(bool on) { Assign(m_underline, on, mskUnderline); }
void CStyle::SetVerticalAlign(CVerticalAlign align) { Assign(m_verticalAlign, align, mskVerticalAlign); }
void CStyle::SetConnectorStyle(CConnectorStyle style) { Assign(m_connectorStyle, style, mskConnectorStyle); }
void CStyle::SetArrowBegin(CArrowStyle style) { Assign(m_arrowBegin, style, mskArrowBegin); }
void CStyle::SetArrowBeginSize(LONG size) { Assign(m_arrowBeginSize, size, mskArrowBeginSize); }
void CStyle::SetArrowEnd(CArrowStyle style) { Assign(m_arrowEnd, style, mskArrowEnd); }
void CStyle::SetArrowEndSize(LONG size) { Assign(m_arrowEndSize, size, mskArrowEndSize); }

void CStyle::SetLineSpacing(CLineSpacing spacing) {
  // The value is corrected before it is compared: 3 becomes lspSingle, so on a style that is
  // already single-spaced it changes nothing unless the overlay bit is set.
  Assign(m_lineSpacing, spacing > lspDouble ? lspSingle : spacing, mskLineSpacing);
}

void CStyle::SetNumbering(CNumbering numbering) { Assign(m_numbering, numbering, mskNumbering); }
void CStyle::SetIndentLeft(LONG twips) { Assign(m_indentLeft, twips, mskIndentLeft); }
void CStyle::SetIndentRight(LONG twips) { Assign(m_indentRight, twips, mskIndentRight); }
void CStyle::SetIndentFirst(LONG twips) { Assign(m_indentFirst, twips, mskIndentFirst); }
void CStyle::SetSpacingBefore(LONG twips) { Assign(m_spacingBefore, twips, mskSpacingBefore); }
void CStyle::SetSpacingAfter(LONG twips) { Assign(m_spacingAfter, twips, mskSpacingAfter); }
void CStyle::SetShadow(bool on) { Assign(m_shadow, on, mskShadow); }
// Shares its bit with SetShadow. Setting only the colour therefore makes a masked copy carry the
// shadow flag too, and a difference in colour alone lets an equal flag be applied again.
void CStyle::SetShadowColor(COLORREF color) { AssignColor(m_shadowColor, color, mskShadow); }

// ---- Combining ----

void CStyle::OverlayStyle(CStyle* other) {
  if (!other) return;
  // Differences are gathered locally and added to the mask in one step at the end. Earlier bits
  // stay: if this style is bold, the second is not and the third is, mskBold remains set after the
  // third. Call ClearOverlayMask before starting a new comparison.
  uint32_t differ = 0;
  auto mark = [&differ](bool same, uint32_t bit) {
    if (!same) differ |= bit;
  };
  // The getters give effective values, so one stored difference can mark two bits: a transparent
  // background against a solid white one marks both the background and the pattern style.
  mark(GetBackgroundColor() == other->GetBackgroundColor(), mskBackgroundColor);
  mark(GetPatternStyle() == other->GetPatternStyle(), mskPatternStyle);
  mark(GetPatternColor() == other->GetPatternColor(), mskPatternColor);
  mark(GetShadow() == other->GetShadow(), mskShadow);
  // The colour is compared even when neither style has a shadow, so two shadowless styles with
  // different stored shadow colours still get the shadow bit.
  mark(GetShadowColor() == other->GetShadowColor(), mskShadow);
  mark(GetBorderColor() == other->GetBorderColor(), mskBorderColor);
  mark(GetBorderWidth() == other->GetBorderWidth(), mskBorderWidth);
  mark(GetBorderStyle() == other->GetBorderStyle(), mskBorderStyle);
  mark(GetBorderTop() == other->GetBorderTop(), mskBorderTop);
  mark(GetBorderBottom() == other->GetBorderBottom(), mskBorderBottom);
  mark(GetBorderLeft() == other->GetBorderLeft(), mskBorderLeft);
  mark(GetBorderRight() == other->GetBorderRight(), mskBorderRight);
  // Font names must match in letter case here: "Tahoma" and "tahoma" count as different.
  mark(groundwork::StringsEqual(GetFontName(), other->GetFontName(), /*caseSensitive=*/true), mskFontName);
  mark(GetFontSize() == other->GetFontSize(), mskFontSize);
  mark(GetColor() == other->GetColor(), mskColor);
  mark(GetBold() == other->GetBold(), mskBold);
  mark(GetItalic() == other->GetItalic(), mskItalic);
  mark(GetUnderline() == other->GetUnderline(), mskUnderline);
  mark(GetStrikeThrough() == other->GetStrikeThrough(), mskStrikeThrough);
  mark(GetTextAlign() == other->GetTextAlign(), mskTextAlign);
  mark(GetVerticalAlign() == other->GetVerticalAlign(), mskVerticalAlign);
  mark(GetConnectorStyle() == other->GetConnectorStyle(), mskConnectorStyle);
  mark(GetArrowBegin() == other->GetArrowBegin(), mskArrowBegin);
  mark(GetArrowBeginSize() == other->GetArrowBeginSize(), mskArrowBeginSize);
  mark(GetArrowEnd() == other->GetArrowEnd(), mskArrowEnd);
  mark(GetArrowEndSize() == other->GetArrowEndSize(), mskArrowEndSize);
  mark(GetIndentLeft() == other->GetIndentLeft(), mskIndentLeft);
  mark(GetIndentRight() == other->GetIndentRight(), mskIndentRight);
  mark(GetIndentFirst() == other->GetIndentFirst(), mskIndentFirst);
  mark(GetSpacingBefore() == other->GetSpacingBefore(), mskSpacingBefore);
  mark(GetSpacingAfter() == other->GetSpacingAfter(), mskSpacingAfter);
  mark(GetLineSpacing() == other->GetLineSpacing(), mskLineSpacing);
  mark(GetNumbering() == other->GetNumbering(), mskNumbering);
  SetOverlayMask(differ);
}

// This style's own masks are not cleared first, so the copied bits join those already set. A
// setter that finds an equal value and no overlay bit returns early, so such an attribute gains no
// mask bit, even with cpyAll. Notifications are not grouped here as they are in ReplaceStyle; each
// effective setter sends its own.
void CStyle::CopyStyleAttrs(CStyle* source, CCopyType type) {
  if (!source) return;
  const uint32_t bits = type == cpyMasked ? source->GetMask() : mskAll;
  // Through the setters, in this order: a transparent background arrives before the
  // pattern, whose effective patNone the pattern setter then refuses.
  if (bits & mskBackgroundColor) SetBackgroundColor(source->GetBackgroundColor());
  if (bits & mskPatternColor) SetPatternColor(source->GetPatternColor());
  // Must also follow the background because a real colour after clNone resets the pattern to
  // solid. With the calls swapped, a copied patCross would be lost.
  if (bits & mskPatternStyle) SetPatternStyle(source->GetPatternStyle());
  if (bits & mskShadow) {
    // Comes after the background, whose clNone clears the shadow flag; the source's own flag then
    // has the last word.
    SetShadow(source->GetShadow());
    SetShadowColor(source->GetShadowColor());
  }
  if (bits & mskBorderColor) SetBorderColor(source->GetBorderColor());
  if (bits & mskBorderWidth) SetBorderWidth(source->GetBorderWidth());
  // Comes after the border colour for the same reason: if this style's colour was clNone, copying
  // black first stores bdrSolid, and then the source's bdrDash replaces it. In the other order the
  // dash would be overwritten.
  if (bits & mskBorderStyle) SetBorderStyle(source->GetBorderStyle());
  if (bits & mskBorderTop) SetBorderTop(source->GetBorderTop());
  if (bits & mskBorderBottom) SetBorderBottom(source->GetBorderBottom());
  if (bits & mskBorderLeft) SetBorderLeft(source->GetBorderLeft());
  if (bits & mskBorderRight) SetBorderRight(source->GetBorderRight());
  if (bits & mskFontName) SetFontName(source->GetFontName());
  if (bits & mskFontSize) SetFontSize(source->GetFontSize());
  if (bits & mskColor) SetColor(source->GetColor());
  if (bits & mskBold) SetBold(source->GetBold());
  if (bits & mskItalic) SetItalic(source->GetItalic());
  if (bits & mskUnderline) SetUnderline(source->GetUnderline());
  if (bits & mskStrikeThrough) SetStrikeThrough(source->GetStrikeThrough());
  if (bits & mskTextAlign) SetTextAlign(source->GetTextAlign());
  if (bits & mskVerticalAlign) SetVerticalAlign(source->GetVerticalAlign());
  if (bits & mskConnectorStyle) SetConnectorStyle(source->GetConnectorStyle());
  if (bits & mskArrowBegin) SetArrowBegin(source->GetArrowBegin());
  if (bits & mskArrowBeginSize) SetArrowBeginSize(source->GetArrowBeginSize());
  if (bits & mskArrowEnd) SetArrowEnd(source->GetArrowEnd());
  if (bits & mskArrowEndSize) SetArrowEndSize(source->GetArrowEndSize());
  if (bits & mskIndentLeft) SetIndentLeft(source->GetIndentLeft());
  if (bits & mskIndentRight) SetIndentRight(source->GetIndentRight());
  if (bits & mskIndentFirst) SetIndentFirst(source->GetIndentFirst());
  if (bits & mskSpacingBefore) SetSpacingBefore(source->GetSpacingBefore());
  if (bits & mskSpacingAfter) SetSpacingAfter(source->GetSpacingAfter());
  if (bits & mskLineSpacing) SetLineSpacing(source->GetLineSpacing());
  if (bits & mskNumbering) SetNumbering(source->GetNumbering());
}

void CStyle::ReplaceStyle(CStyle* oldStyle, CStyle* newStyle) {
  if (!oldStyle || !newStyle) return;
  // The null test stands before this call, so the early return cannot leave an update open. Each
  // later return path must reach EndUpdate.
  BeginUpdate();
  // Each attribute on its own: a later one sees what an earlier replacement did (after a
  // transparent background, the pattern reads patNone).
#define LV_REPLACE_ATTR(Attr) \
  if (Get##Attr() == oldStyle->Get##Attr()) Set##Attr(newStyle->Get##Attr());
  // Comes before pattern and shadow, which it can change. Example: this style and the old one are
  // white with patCross and the new one is transparent. After this line the pattern reads patNone,
  // no longer equals patCross, and is skipped.
  LV_REPLACE_ATTR(BackgroundColor)
  LV_REPLACE_ATTR(PatternColor)
  LV_REPLACE_ATTR(PatternStyle)
  LV_REPLACE_ATTR(Shadow)
  LV_REPLACE_ATTR(ShadowColor)
  LV_REPLACE_ATTR(BorderColor)
  LV_REPLACE_ATTR(BorderWidth)
  LV_REPLACE_ATTR(BorderStyle)
  if (TextOf(GetFontName()) == TextOf(oldStyle->GetFontName())) SetFontName(newStyle->GetFontName());
  // The font name above is spelled out instead of using the macro because its getter returns a
  // pointer, and == on pointers would compare addresses, not text.
  LV_REPLACE_ATTR(FontSize)
  LV_REPLACE_ATTR(Color)
  LV_REPLACE_ATTR(Bold)
  LV_REPLACE_ATTR(Italic)
  LV_REPLACE_ATTR(Underline)
  LV_REPLACE_ATTR(StrikeThrough)
  LV_REPLACE_ATTR(TextAlign)
  LV_REPLACE_ATTR(VerticalAlign)
  LV_REPLACE_ATTR(IndentLeft)
  LV_REPLACE_ATTR(IndentRight)
  LV_REPLACE_ATTR(IndentFirst)
  LV_REPLACE_ATTR(SpacingBefore)
  LV_REPLACE_ATTR(SpacingAfter)
  LV_REPLACE_ATTR(LineSpacing)
  LV_REPLACE_ATTR(Numbering)
#undef LV_REPLACE_ATTR
  EndUpdate();
}

void CStyle::AssignName() {
  GUID guid{};
  platform::CoCreateGuid(&guid);
  // Room for 38 characters and the terminating null: two braces, 32 hexadecimal digits and four
  // hyphens. The length given to assign leaves the null out of the name.
  OLECHAR text[39];
  platform::StringFromGUID2(guid, text, 39);
  // Writes the member directly instead of calling SetName, which would notify the observers and
  // mark the style dirty.
  m_name.assign(text, 38);
}

bool CStyleFindByName::operator()(const CStyle* style) const {
  // A null style is no match, and the test stands first so that GetName is not called on it.
  return style && groundwork::StringsEqual(style->GetName(), m_name.c_str(), /*caseSensitive=*/false);
}

// ---- Description ----

namespace {

// The word of an enumeration value; a value outside the table has none.
template <std::size_t N>
std::u16string_view WordOf(const std::u16string_view (&words)[N], int32_t value) {
  // The sign is tested before the cast to the unsigned type. For the eight border words, 7 gives
  // "double", while 8 and -1 give an empty word, leaving the label in the description without a
  // value.
  return value >= 0 && static_cast<std::size_t>(value) < N ? words[value] : std::u16string_view();
}

// The word tables are indexed by the enumeration's number, so their order must follow the
// enumerations in the header. bdrNone is 5, hence "none" in the sixth place; a new value needs its
// word at the same position.
constexpr std::u16string_view kBorderStyleWords[] = {u"solid",      u"dash", u"dot",         u"dashdot",
                                                     u"dashdotdot", u"none", u"insideframe", u"double"};
// Every connector kind and arrow head has a word of its own, so that styles differing only
// there never describe alike.
constexpr std::u16string_view kConnectorWords[] = {
    u"straight", u"rightangle", u"rightangletweaked", u"custom", u"lightningbolt", u"goods", u"none"};
// The empty first word holds the place of arrNone. GetDescription leaves the whole arrow section
// out for that value, so the word is not written.
constexpr std::u16string_view kArrowWords[] = {u"",
                                               u"open arrow",
                                               u"filled arrow",
                                               u"empty arrow",
                                               u"filled diamond",
                                               u"empty diamond",
                                               u"filled circle",
                                               u"empty circle",
                                               u"plus circle",
                                               u"minus circle"};
// Right comes before center because txaRight is 1 and txaCenter is 2.
constexpr std::u16string_view kTextAlignWords[] = {u"left", u"right", u"center"};
constexpr std::u16string_view kVerticalAlignWords[] = {u"top", u"middle", u"bottom"};
constexpr std::u16string_view kLineSpacingWords[] = {u"single", u"1.5 lines", u"double"};
constexpr std::u16string_view kNumberingWords[] = {u"", u"bullets", u"numbers"};
// clang-format off
constexpr std::u16string_view kPatternWords[] = {u"solid",           u"none",
                                                 u"horizontal",      u"vertical",
                                                 u"forward diagonal", u"backward diagonal",
                                                 u"cross",           u"diagonal cross"};
// clang-format on

std::u16string Decimal(LONG value) { return groundwork::BaseIntToStr(value, 10); }
// The digits follow the stored 0x00BBGGRR form, so the red part comes last, unlike in an HTML
// colour.
std::u16string Hex(COLORREF color) { return groundwork::BaseIntToStr(static_cast<int>(color), 16); }

// "transparent" for clNone, else "#" and the hexadecimal digits.
void AppendColor(std::u16string& text, COLORREF color) {
  // Only clNone has a word. clDefault and clIndeterminate are written as hexadecimal digits like
  // any other value.
  if (color == CStyle::clNone) {
    text += u"transparent";
  } else {
    text += u'#';
    text += Hex(color);
  }
}

// Twips as inches, to the hundredth, in the user's number form. A small negative indent
// rounds to zero, written without a sign (adding 0.0 turns -0.0 into 0.0).
std::u16string Inches(LONG twips) {
  // An inch is 1440 twips: 720 gives 0.5, and 722 rounds to the same 0.5, so such close indents
  // describe alike. For -5 the quotient is about -0.003, which rounds to -0.0 and becomes 0.0.
  return groundwork::DoubleToStr(Round(twips / 1440.0, -2) + 0.0, groundwork::eUserFormat);
}

// Twips as whole points, the remainder dropped.
std::u16string Points(LONG twips) { return Decimal(twips / 20); }

// The words of the flags that are on, in the given order, joined by ", ".
void AppendList(std::u16string& text, std::initializer_list<std::pair<bool, std::u16string_view>> flags) {
  // Cleared only once a word has been written, so flags that are off leave no stray separator:
  // off, on, off, on for the four font flags gives "bold, underline".
  bool first = true;
  for (const auto& [on, word] : flags) {
    if (!on) continue;
    if (!first) text += u", ";
    text += word;
    first = false;
  }
}

}  // namespace

// Callers compare these texts to find equal looks, so labels, words and section order belong to
// the result: any change here alters which styles match. Sections for font style, sides, arrows,
// numbering and shadow are left out when they do not apply.
const char16_t* CStyle::GetDescription() {
  std::u16string& d = m_description;
  d.clear();
  d += u"font-family: ";
  d += GetFontName();
  d += u"; font-size: ";
  d += Decimal(GetFontSize());
  d += u"pt; color: #";
  d += Hex(GetColor());
  if (GetItalic() || GetBold() || GetStrikeThrough() || GetUnderline()) {
    d += u"; font-style: ";
    AppendList(d, {{GetItalic(), u"italic"},
                   {GetBold(), u"bold"},
                   {GetStrikeThrough(), u"strike-through"},
                   {GetUnderline(), u"underline"}});
  }
  if (GetBorderTop() || GetBorderBottom() || GetBorderLeft() || GetBorderRight()) {
    d += u"; border: ";
    AppendList(d, {{GetBorderTop(), u"top"},
                   {GetBorderBottom(), u"bottom"},
                   {GetBorderLeft(), u"left"},
                   {GetBorderRight(), u"right"}});
  }
  // Colour, width and style are written even when no side is on, so two styles without sides still
  // describe differently if their border colours differ.
  d += u"; border-color: ";
  AppendColor(d, GetBorderColor());
  d += u"; border-width: ";
  d += Decimal(GetBorderWidth());
  d += u"; border-style: ";
  d += WordOf(kBorderStyleWords, GetBorderStyle());
  d += u"; connector-style: ";
  d += WordOf(kConnectorWords, GetConnectorStyle());
  // Without an arrow head its size is left out too. Two styles with arrNone and sizes 2 and 5
  // describe alike, although OverlayStyle marks the size as different.
  if (GetArrowBegin() != arrNone) {
    d += u"; arrow-begin: ";
    d += WordOf(kArrowWords, GetArrowBegin());
    d += u"; arrow-begin-size: ";
    d += Decimal(GetArrowBeginSize());
  }
  if (GetArrowEnd() != arrNone) {
    d += u"; arrow-end: ";
    d += WordOf(kArrowWords, GetArrowEnd());
    d += u"; arrow-end-size: ";
    d += Decimal(GetArrowEndSize());
  }
  d += u"; horizontal-align: ";
  d += WordOf(kTextAlignWords, GetTextAlign());
  d += u"; vertical-align: ";
  d += WordOf(kVerticalAlignWords, GetVerticalAlign());
  d += u"; indent-left: ";
  d += Inches(GetIndentLeft());
  d += u"; indent-right: ";
  d += Inches(GetIndentRight());
  d += u"; indent-first: ";
  d += Inches(GetIndentFirst());
  // Points drops the remainder of a division by 20: 250 twips give 12, the same as 240, and a
  // spacing below 20 twips reads 0.
  d += u"; spacing-before: ";
  d += Points(GetSpacingBefore());
  d += u"; spacing-after: ";
  d += Points(GetSpacingAfter());
  d += u"; line-spacing: ";
  d += WordOf(kLineSpacingWords, GetLineSpacing());
  if (GetNumbering() != numNone) {
    d += u"; numbering: ";
    d += WordOf(kNumberingWords, GetNumbering());
  }
  d += u"; background-color: ";
  AppendColor(d, GetBackgroundColor());
  d += u"; background-pattern-color: ";
  AppendColor(d, GetPatternColor());
  d += u"; background-pattern: ";
  // The getter supplies the effective pattern, so a transparent background is followed by "none"
  // here whatever pattern is stored.
  d += WordOf(kPatternWords, GetPatternStyle());
  // The shadow colour counts only while the shadow is on; styles that differ just in an unused
  // shadow colour describe alike.
  if (GetShadow()) {
    d += u"; shadow-color: ";
    d += Hex(GetShadowColor());
  }
  return d.c_str();
}
