/*
 * Works out what a property amounts to when longhands and shorthands mix in one declaration list,
 * and changes the list so that the new value takes effect. Longhands tells what a name covers,
 * Component takes one longhand's share out of a single declaration, and LonghandValue applies that
 * to the list in order, so that later declarations win. The public functions read and write on top
 * of these. Names in the list must be lower case, as ParseStyle leaves them; the name asked for is
 * lowered here.
 */
#include "platform/html/dom/StyleShorthand.h"

#include <array>
#include <optional>
#include <vector>

#include "platform/base/Ascii.h"

namespace html {

namespace {

// Clockwise from the top, the order of a four-value shorthand. The columns of kPick and the text
// joined in CascadedStyleValue depend on these indexes.
constexpr std::array<std::u16string_view, 4> kSides = {u"top", u"right", u"bottom", u"left"};
// The index is the part number used by BorderPart, kInitial and InitialValue, so a new order here
// must be carried into all three.
constexpr std::array<std::u16string_view, 3> kBorderParts = {u"color", u"width", u"style"};

// Index in kSides, or -1.
int SideIndex(std::u16string_view side) {
  for (size_t i = 0; i < kSides.size(); ++i)
    if (kSides[i] == side) return int(i);
  return -1;
}

int PartIndex(std::u16string_view part) {
  for (size_t i = 0; i < kBorderParts.size(); ++i)
    if (kBorderParts[i] == part) return int(i);
  return -1;
}

// A border name taken apart: "border" (-1, -1), "border-left" (3, -1), "border-color"
// (-1, 0), "border-left-color" (3, 0). False for anything else.
bool SplitBorderName(std::u16string_view name, int* side, int* part) {
  *side = *part = -1;
  if (name.substr(0, 6) != u"border") return false;
  name.remove_prefix(6);
  if (name.empty()) return true;
  if (name.front() != u'-') return false;
  name.remove_prefix(1);
  size_t dash = name.find(u'-');
  std::u16string_view first = name.substr(0, dash);
  if (dash == std::u16string_view::npos) {
    *side = SideIndex(first);
    // One word is tried as a side, then as a part; "border-spacing" is neither and fails.
    if (*side < 0) *part = PartIndex(first);
    return *side >= 0 || *part >= 0;
  }
  *side = SideIndex(first);
  *part = PartIndex(name.substr(dash + 1));
  // On failure one output may already be set, so callers look at them only after true.
  return *side >= 0 && *part >= 0;
}

// "padding-left" of the family "padding": side 3. -1 for the shorthand itself, -2 for a
// name outside the family.
int BoxSide(std::u16string_view name, std::u16string_view family) {
  if (name.substr(0, family.size()) != family) return -2;
  name.remove_prefix(family.size());
  if (name.empty()) return -1;
  // Keeps out names that merely begin like the family, such as "paddings".
  if (name.front() != u'-') return -2;
  int side = SideIndex(name.substr(1));
  return side >= 0 ? side : -2;
}

// clang-format off
constexpr std::array<std::u16string_view, 6> kFontParts = {u"font-style",  u"font-variant", u"font-weight",
                                                           u"font-size",   u"line-height",  u"font-family"};
// clang-format on

// The longhands a property sets (the property itself for a longhand or an unknown name).
std::vector<std::u16string> Longhands(std::u16string_view name) {
  // "border" gives twelve names, "border-left" three and "border-color" four: a side or part of -1
  // matches every one in the loops.
  std::vector<std::u16string> out;
  int side, part;
  if (SplitBorderName(name, &side, &part)) {
    for (int s = 0; s < 4; ++s)
      for (int p = 0; p < 3; ++p)
        if ((side < 0 || side == s) && (part < 0 || part == p))
          out.push_back(u"border-" + std::u16string(kSides[size_t(s)]) + u"-" +
                        std::u16string(kBorderParts[size_t(p)]));
    return out;
  }
  for (std::u16string_view family : {std::u16string_view(u"padding"), std::u16string_view(u"margin")})
    if (BoxSide(name, family) == -1) {
      for (auto s : kSides) out.push_back(std::u16string(family) + u"-" + std::u16string(s));
      return out;
    }
  if (name == u"font") {
    for (auto p : kFontParts) out.emplace_back(p);
    return out;
  }
  if (name == u"background") return {u"background-color", u"background-image"};
  out.emplace_back(name);
  return out;
}

// Two shorthands can overlap without either containing the other: "border-left" and "border-color"
// share "border-left-color".
bool Overlap(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  std::vector<std::u16string> la = Longhands(a), lb = Longhands(b);
  for (const auto& x : la)
    for (const auto& y : lb)
      if (x == y) return true;
  return false;
}

// Words separated by spaces, a parenthesised or quoted stretch kept whole ("rgb(1, 2, 3)").
struct Token {
  std::u16string_view text;
  size_t end;  // offset after the token in the whole text
};
// "1px solid rgb(1, 2, 3)" gives three tokens. They are views, so the text must outlive them, and
// none is empty, which lets callers use front() unchecked.
std::vector<Token> Tokens(std::u16string_view text) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && platform::IsHtmlSpace(text[i])) ++i;
    if (i >= text.size()) break;
    size_t start = i;
    int depth = 0;
    char16_t quote = 0;
    for (; i < text.size(); ++i) {
      char16_t c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'(') {
        ++depth;
      } else if (c == u')') {
        if (depth) --depth;
      } else if (!depth && platform::IsHtmlSpace(c)) {
        break;
      }
    }
    out.push_back({text.substr(start, i - start), i});
  }
  return out;
}

bool IsOneOf(std::u16string_view word, std::initializer_list<std::u16string_view> words) {
  for (auto w : words)
    if (EqualsNoCase(word, w)) return true;
  return false;
}

bool StartsNumeric(std::u16string_view t) {
  if (t.empty()) return false;
  size_t i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
  // Accepts "12pt", "-1px" and ".5em"; a sign alone is not numeric.
  return i < t.size() && (platform::IsAsciiDigit(t[i]) || t[i] == u'.');
}

bool IsBorderStyleWord(std::u16string_view t) {
  return IsOneOf(
      t, {u"none", u"hidden", u"dotted", u"dashed", u"solid", u"double", u"groove", u"ridge", u"inset", u"outset"});
}

// The part (0 colour, 1 width, 2 style) of a "border" or "border-<side>" value.
std::u16string BorderPart(std::u16string_view value, int part) {
  // The first word of the wanted kind is taken. A word that is neither a style nor a width counts
  // as the colour, whether or not it names one.
  for (const Token& t : Tokens(value)) {
    int kind = IsBorderStyleWord(t.text)                                                    ? 2
               : (StartsNumeric(t.text) || IsOneOf(t.text, {u"thin", u"medium", u"thick"})) ? 1
                                                                                            : 0;
    if (kind == part) return std::u16string(t.text);
  }
  return {};
}

// The value of one side of a one-to-four-value shorthand ("1px 2px" gives 1px top and
// bottom, 2px right and left).
std::u16string FourSided(std::u16string_view value, int side) {
  std::vector<Token> t = Tokens(value);
  if (t.empty() || t.size() > 4) return {};
  // The row is the number of values less one, the column the side: for "1px 2px 3px" the left side
  // reads kPick[2][3], which is 1, and gets "2px".
  static constexpr int kPick[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
  return std::u16string(t[size_t(kPick[t.size() - 1][side])].text);
}

// The longhands of a "font" value, in kFontParts' order; nothing for a value without a size.
std::optional<std::array<std::u16string, 6>> FontParts(std::u16string_view value) {
  std::vector<Token> t = Tokens(value);
  std::array<std::u16string, 6> parts;
  size_t i = 0;
  // Style, variant and weight may come in any order before the size. "normal" is passed over
  // because it fits each of them, and the first other word must be the size.
  for (; i < t.size(); ++i) {
    std::u16string_view w = t[i].text;
    if (IsOneOf(w, {u"italic", u"oblique"}))
      parts[0] = std::u16string(w);
    else if (IsOneOf(w, {u"small-caps"}))
      parts[1] = std::u16string(w);
    else if (IsOneOf(w, {u"bold", u"bolder", u"lighter"}) ||
             (w.size() == 3 && StartsNumeric(w) && w.substr(1) == u"00"))
      parts[2] = std::u16string(w);
    else if (!IsOneOf(w, {u"normal"}))
      break;
  }
  if (i >= t.size()) return std::nullopt;
  std::u16string_view size = t[i].text;
  bool sizeWord = IsOneOf(
      size, {u"xx-small", u"x-small", u"small", u"medium", u"large", u"x-large", u"xx-large", u"larger", u"smaller"});
  if (!sizeWord && !StartsNumeric(size)) return std::nullopt;
  // The family is cut from the original text after this offset, not joined from tokens, so that
  // its spaces, commas and quotes stay as written.
  size_t familyFrom = t[i].end;
  size_t slash = size.find(u'/');
  if (slash != std::u16string_view::npos) {
    parts[4] = std::u16string(size.substr(slash + 1));
    size = size.substr(0, slash);
  }
  parts[3] = std::u16string(size);
  // For "bold 12pt / 1.5 Times New Roman" the slash is a token of its own, so the line height is
  // the token after it, and the family starts behind "1.5".
  if (i + 1 < t.size() && t[i + 1].text.front() == u'/') {
    // "12pt / 1.5" or "12pt /1.5"
    std::u16string_view rest = t[i + 1].text.substr(1);
    familyFrom = t[i + 1].end;
    if (rest.empty() && i + 2 < t.size()) {
      rest = t[i + 2].text;
      familyFrom = t[i + 2].end;
    }
    parts[4] = std::u16string(rest);
  }
  std::u16string_view family = value.substr(std::min(familyFrom, value.size()));
  while (!family.empty() && platform::IsHtmlSpace(family.front())) family.remove_prefix(1);
  parts[5] = std::u16string(family);
  return parts;
}

// What the declaration `name: value` gives the longhand `longhand`; nothing when it does
// not set it.
std::optional<std::u16string> Component(std::u16string_view name, std::u16string_view value,
                                        std::u16string_view longhand) {
  // Nothing and an empty string differ in what follows: nothing leaves an earlier declaration's
  // value standing, an empty string means the longhand is covered but given no value, and wipes
  // the earlier one.
  if (name == longhand) return std::u16string(value);
  int ls, lp, ns, np;
  if (SplitBorderName(longhand, &ls, &lp) && ls >= 0 && lp >= 0 && SplitBorderName(name, &ns, &np)) {
    if (ns >= 0 && np >= 0) return std::nullopt;                       // another longhand
    if (np < 0 && (ns < 0 || ns == ls)) return BorderPart(value, lp);  // border, border-<side>
    if (ns < 0 && np == lp) return FourSided(value, ls);               // border-<part>
    return std::nullopt;
  }
  for (std::u16string_view family : {std::u16string_view(u"padding"), std::u16string_view(u"margin")}) {
    int side = BoxSide(longhand, family);
    if (side >= 0) {
      if (BoxSide(name, family) == -1) return FourSided(value, side);
      return std::nullopt;
    }
  }
  if (name == u"font") {
    for (size_t i = 0; i < kFontParts.size(); ++i)
      if (kFontParts[i] == longhand) {
        // A valid value also resets what it leaves out: "font: 12pt Arial" gives an empty
        // font-style, so an "italic" set before it no longer counts.
        auto parts = FontParts(value);
        if (!parts) return std::nullopt;  // not a valid font value: ignored
        return (*parts)[i];
      }
    return std::nullopt;
  }
  if (name == u"background" && longhand == u"background-color") {
    for (const Token& t : Tokens(value)) {
      COLORREF c;
      // Wider than ParseColor alone: "transparent" and forms it refuses, such as "rgb(10%, 0%,
      // 0%)", are still taken as the colour.
      if (ParseColor(t.text, &c) || t.text.front() == u'#' || IsOneOf(t.text, {u"transparent"}) ||
          EqualsNoCase(t.text.substr(0, 4), u"rgb("))
        return std::u16string(t.text);
    }
    return std::u16string();
  }
  return std::nullopt;
}

std::u16string LonghandValue(const StyleList& list, std::u16string_view longhand) {
  // "border-left-color: red; border: 1px solid" ends up empty, since the later shorthand covers
  // the colour without naming one.
  std::u16string result;
  for (const auto& [name, value] : list)
    if (auto c = Component(name, value, longhand)) result = std::move(*c);
  return result;
}

// The four longhands of a four-sided shorthand ("" for others).
bool FourSidedFamily(std::u16string_view name, std::u16string_view* prefix, std::u16string_view* suffix,
                     std::u16string_view* initial) {
  int side, part;
  if (SplitBorderName(name, &side, &part) && side < 0 && part >= 0) {
    *prefix = u"border-";
    *suffix = kBorderParts[size_t(part)];
    // Indexed by part as in kBorderParts; colours have no initial text.
    static constexpr std::u16string_view kInitial[] = {u"", u"medium", u"none"};
    *initial = kInitial[part];
    return true;
  }
  for (std::u16string_view family : {std::u16string_view(u"padding"), std::u16string_view(u"margin")})
    if (BoxSide(name, family) == -1) {
      *prefix = family;
      *suffix = {};
      *initial = u"0";
      return true;
    }
  return false;
}

}  // namespace

// True when a declaration after the property's own sets some of the same longhands, as "padding:
// 2px" does after "padding-left: 1px". A property that is not in the list itself is never
// shadowed.
bool StyleValueShadowed(const StyleList& list, std::u16string_view property) {
  std::u16string prop = AsciiLower(property);
  bool seen = false;
  for (const auto& entry : list) {
    if (!seen) {
      seen = entry.first == prop;
      continue;
    }
    if (Overlap(entry.first, prop)) return true;
  }
  return false;
}

std::u16string CascadedStyleValue(const StyleList& list, std::u16string_view property) {
  std::u16string prop = AsciiLower(property);
  std::u16string_view prefix, suffix, initial;
  if (FourSidedFamily(prop, &prefix, &suffix, &initial)) {
    std::u16string own = StyleValue(list, prop);
    // The shorthand's own text is right only while nothing after it changes a side; otherwise the
    // value is put together from the four sides.
    if (!own.empty() && !StyleValueShadowed(list, prop)) return own;
    std::array<std::u16string, 4> sides;
    bool any = false;
    for (size_t s = 0; s < 4; ++s) {
      // The border prefix already ends in a dash and the box families do not, giving
      // "border-left-color" and "padding-left".
      std::u16string name = std::u16string(prefix) + (prefix.back() == u'-' ? u"" : u"-") + std::u16string(kSides[s]);
      if (!suffix.empty()) name += u"-" + std::u16string(suffix);
      sides[s] = LonghandValue(list, name);
      any = any || !sides[s].empty();
    }
    if (!any) return {};
    if (sides[0] == sides[1] && sides[1] == sides[2] && sides[2] == sides[3]) return sides[0];
    std::u16string out;
    // "padding: 1px; padding-left: 2px" gives "1px 1px 1px 2px". A side that is not set takes the
    // initial value to hold its place: "padding-left: 2px" alone gives "0 0 0 2px".
    for (auto& v : sides) {
      if (!out.empty()) out += u' ';
      out += v.empty() ? std::u16string(initial) : v;
    }
    return out;
  }
  if (Longhands(prop).size() > 1) return StyleValue(list, prop);  // border, border-<side>, font, background
  // A longhand is found inside shorthands too: "border: 1px solid red" answers "1px" for
  // "border-left-width".
  return LonghandValue(list, prop);
}

namespace {

// The initial value that stands for "not set" where a shorthand still covers a longhand
// being removed; empty where none is written (colours, font families).
std::u16string_view InitialValue(std::u16string_view longhand) {
  int side, part;
  if (SplitBorderName(longhand, &side, &part) && side >= 0 && part >= 0)
    return part == 1 ? u"medium" : part == 2 ? u"none" : u"";
  if (BoxSide(longhand, u"padding") >= 0 || BoxSide(longhand, u"margin") >= 0) return u"0";
  if (longhand == u"font-style" || longhand == u"font-variant" || longhand == u"font-weight" ||
      longhand == u"line-height")
    return u"normal";
  if (longhand == u"font-size") return u"medium";
  if (longhand == u"background-color") return u"transparent";
  return {};
}

}  // namespace

void SetCascadedStyleValue(StyleList& list, std::u16string_view property, std::u16string value) {
  std::u16string prop = AsciiLower(property);
  // SetStyleValue changes a value in its old place, where the later shorthand would still win.
  // Removing the entry first makes the new one go to the end: with "padding-left: 1px; padding:
  // 2px", setting padding-left to 5px gives "padding: 2px; padding-left: 5px".
  if (!value.empty() && StyleValueShadowed(list, prop)) SetStyleValue(list, prop, {});
  // Noted now, because `value` is moved from on the next line.
  bool removing = value.empty();
  SetStyleValue(list, prop, std::move(value));
  // Removing a longhand that a shorthand still sets: the longhand goes back to its initial value.
  if (removing && Longhands(prop).size() == 1 && !LonghandValue(list, prop).empty()) {
    // The property has no entry of its own at this point, so the initial value is appended after
    // the shorthand and wins: removing padding-left from "padding: 2px" gives "padding: 2px;
    // padding-left: 0". Longhands without an initial text get no entry, and the shorthand's value
    // goes on applying.
    std::u16string_view initial = InitialValue(prop);
    if (!initial.empty()) SetStyleValue(list, prop, std::u16string(initial));
  }
}

}  // namespace html
