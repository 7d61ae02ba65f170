// The locale layer over ICU: identifiers, the user and system locale from the
// environment, and locale values computed once per (locale, code) and then answered from
// a cache.

#include "platform/base/Locale.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ucurr.h>
#include <unicode/ulocdata.h>
#include <unicode/ures.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/Ascii.h"
#include "platform/base/LocaleTable.h"

namespace platform {
namespace {

using locale_data::LocaleEntry;

// Counts calls of IsValidLocale, EnumInstalledLocales and GetLocaleInfo, including those answered
// from the cache; lookups inside this layer are not counted.
std::atomic<uint64_t> g_queryCount{0};
std::atomic<uint64_t> g_enumerationCount{0};

// The changeable state of the layer apart from the two counters, behind one mutex. The mutex is
// not recursive: functions named Locked expect it to be held, and code that may come back into
// this layer runs without it.
struct LocaleState {
  std::mutex mutex;
  bool resolved = false;  // user and system locale read from the environment
  LCID user = LCID_EN_US;
  LCID system = LCID_EN_US;
  std::optional<std::string> userOverride;
  // The key holds the resolved LCID in its upper half and the type in its lower half: LCID 0x0409
  // with type 0x0E gives 0x000004090000000E. An empty optional is stored too, so that a missing
  // value is not computed again.
  std::unordered_map<uint64_t, std::optional<std::u16string>> values;
  // Grows with each registration; entries are not removed, even by a reset.
  std::vector<std::function<void()>> resets;
};

// Built at the first call, so it can be used from static initialisers of other files.
LocaleState& State() {
  static LocaleState state;
  return state;
}

// Whether ICU has data of its own for each entry of the locale table (not only a
// fallback to its language or the root), in table order. ICU's data do not change while
// the process runs, so this is computed once and never reset.
const std::vector<bool>& IcuHasData() {
  static const std::vector<bool> flags = [] {
    std::vector<bool> result;
    for (const LocaleEntry& e : locale_data::Locales()) {
      UErrorCode status = U_ZERO_ERROR;
      UResourceBundle* bundle = ures_open(nullptr, e.icuName, &status);
      // ures_open also succeeds when it falls back to a parent or to the default locale, and tells
      // so by a warning. Those entries count as having no data.
      result.push_back(U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING && status != U_USING_FALLBACK_WARNING);
      ures_close(bundle);
    }
    return result;
  }();
  return flags;
}

// The index is the distance from the first table entry, so the argument has to be a reference into
// Locales() itself; a copy would give a meaningless index.
bool HasData(const LocaleEntry& e) {
  return IcuHasData()[static_cast<std::size_t>(&e - locale_data::Locales().data())];
}

// Null both for an LCID missing from the table and for an entry without ICU data. The LCID has to
// be resolved already, since the default identifiers are not translated here.
const LocaleEntry* InstalledEntry(LCID resolved) {
  const LocaleEntry* e = locale_data::FindLocale(resolved);
  return (e && HasData(*e)) ? e : nullptr;
}

// A user or system locale setting: a tag ("de-DE", "de_DE.UTF-8@euro") or a decimal
// LCID. A known language with an unknown region gives the language's default locale;
// "C", "POSIX", empty and unknown settings give en-US.
LCID ParseLocaleSetting(std::string_view text) {
  // "de_DE.UTF-8@euro" becomes "de_DE"; without a dot or an at sign the whole text stays.
  text = text.substr(0, text.find_first_of(".@"));
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text == "C" || text == "POSIX") return LCID_EN_US;
  const LocaleEntry* e = nullptr;
  LCID number = 0;
  // The number has to use up the whole text: "1031" is LCID 0x0407, while "1031x" is looked up as
  // a tag.
  if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      error == std::errc() && end == text.data() + text.size()) {
    e = locale_data::FindLocale(number);
  } else {
    e = locale_data::FindLocaleByTag(text);
    // "de-XX" with an unknown region is tried again as "de".
    if (!e) e = locale_data::FindDefaultForLanguage(text.substr(0, text.find_first_of("-_")));
  }
  // The invariant locale and entries without ICU data do not become a default; en-US takes their
  // place.
  return (e && e->lcid != LOCALE_INVARIANT && HasData(*e)) ? e->lcid : LCID_EN_US;
}

// An empty variable counts as unset, so the next one in line is asked.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

// Needs the mutex held. Reads the environment once and then keeps the result until
// ResetLocaleCaches clears the flag. The test override goes before LV_LOCALE, and that before the
// POSIX variables. The first setting found decides even when it names an unknown locale, which
// then gives en-US.
void ResolveLocalesLocked(LocaleState& s) {
  if (s.resolved) return;
  if (s.userOverride) {
    s.user = ParseLocaleSetting(*s.userOverride);
  } else if (const char* v = NonEmptyEnv("LV_LOCALE")) {
    s.user = ParseLocaleSetting(v);
  } else {
    const char* posix = NonEmptyEnv("LC_ALL");
    if (!posix) posix = NonEmptyEnv("LC_NUMERIC");
    if (!posix) posix = NonEmptyEnv("LANG");
    s.user = posix ? ParseLocaleSetting(posix) : LCID_EN_US;
  }
  const char* system = NonEmptyEnv("LV_SYSTEM_LOCALE");
  // Without a setting of its own the system locale follows the user locale, and so a test override
  // as well.
  s.system = system ? ParseLocaleSetting(system) : s.user;
  s.resolved = true;
}

// Needs the mutex held. LCIDs other than the default identifiers come back masked but unchecked;
// whether they exist is left to InstalledEntry.
LCID ResolveLocked(LocaleState& s, LCID lcid) {
  // 0x00010407, for example, becomes 0x0407.
  lcid &= 0xFFFFu;  // sort id and reserved bits
  if (lcid == LOCALE_USER_DEFAULT || lcid == LOCALE_NEUTRAL) {
    ResolveLocalesLocked(s);
    return s.user;
  }
  if (lcid == LOCALE_SYSTEM_DEFAULT) {
    ResolveLocalesLocked(s);
    return s.system;
  }
  return lcid;
}

// --- text helpers ------------------------------------------------------------------

std::u16string ToU16(const icu::UnicodeString& s) {
  // The length is passed along because the buffer need not end in a zero.
  return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

// Widens byte by byte, which is right for ASCII text and would garble UTF-8.
std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

std::u16string Number(long value) { return Ascii(std::to_string(value)); }

std::u16string Upper(std::string_view s) { return Ascii(AsciiUpper(s)); }

bool IsBidiMark(char16_t c) { return c == u'\u200E' || c == u'\u200F' || c == u'\u061C'; }

// ICU uses the no-break, narrow no-break and thin spaces where Windows texts have a plain one.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\u2009'; }

// Number symbols as Windows writes them: without bidirectional marks, and with the
// ASCII hyphen where ICU has the mathematical minus.
std::u16string NumberSymbol(const icu::UnicodeString& symbol) {
  // A left-to-right mark followed by U+2212 comes out as a plain "-".
  std::u16string out;
  for (int32_t i = 0; i < symbol.length(); ++i) {
    char16_t c = symbol.charAt(i);
    if (IsBidiMark(c)) continue;
    out += (c == u'\u2212') ? u'-' : c;
  }
  return out;
}

// --- number and currency patterns --------------------------------------------------

icu::UnicodeString NumberPattern(const icu::Locale& loc, UNumberFormatStyle style) {
  // Gives an empty pattern on failure. The functions that read it then fall back to their
  // defaults: no grouping, and the codes for a leading minus and a leading currency sign.
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(loc, style, status));
  icu::UnicodeString pattern;
  if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get()); U_SUCCESS(status) && decimal)
    decimal->toPattern(pattern);
  return pattern;
}

// The positive and, when the pattern has one, the negative subpattern.
std::pair<std::u16string, std::optional<std::u16string>> SplitPattern(const icu::UnicodeString& pattern) {
  std::u16string text = ToU16(pattern);
  bool quoted = false;
  // A semicolon inside quotes does not split. A doubled quote flips the flag twice and so leaves
  // it as it was.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\'') quoted = !quoted;
    if (text[i] == u';' && !quoted) return {text.substr(0, i), text.substr(i + 1)};
  }
  return {text, std::nullopt};
}

// The shape of a subpattern: 'C' for the currency sign, 'n' for the number, '-', '(',
// ')' and ' ' for any run of spaces; quoted text and other characters (marks) dropped.
std::u16string PatternShape(std::u16string_view sub) {
  // "(¤#,##0.00)" becomes "(Cn)" and "#,##0.00 ¤" becomes "n C", whichever kind of space stands
  // between.
  std::u16string shape;
  bool quoted = false;
  for (char16_t c : sub) {
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    char16_t token;
    if (c == u'\u00A4')
      token = u'C';
    else if (c == u'#' || c == u',' || c == u'.' || c == u'@' || IsAsciiDigit(c))
      token = u'n';
    else if (c == u'-' || c == u'(' || c == u')')
      token = c;
    else if (IsSpace(c))
      token = u' ';
    else
      continue;
    // Folds a run into one token, so "#,##0.00" is a single 'n' and a doubled currency sign a
    // single 'C'. Minus signs are kept one by one.
    if (!shape.empty() && shape.back() == token && token != u'-') continue;
    shape += token;
  }
  return shape;
}

// "3;0" for groups of three, "3;2;0" for a group of three and then groups of two, "0"
// for none.
std::u16string Grouping(std::u16string_view sub) {
  // Keeps the integer part, commas included. "#,##0.00" leaves "#,##0", with 3 places after its
  // comma: "3;0". "#,##,##0" has 3 places after the last comma and 2 between the two: "3;2;0".
  std::u16string digits;
  for (char16_t c : sub) {
    if (c == u'.') break;
    if (c == u'#' || c == u',' || c == u'@' || IsAsciiDigit(c)) digits += c;
  }
  std::size_t last = digits.rfind(u',');
  if (last == std::u16string::npos) return u"0";
  const long primary = static_cast<long>(digits.size() - last - 1);
  // The test for zero keeps last - 1 from wrapping around when the comma comes first.
  std::size_t before = last == 0 ? std::u16string::npos : digits.rfind(u',', last - 1);
  const long secondary = before == std::u16string::npos ? primary : static_cast<long>(last - before - 1);
  // Equal groups need to be named once, and two adjoining commas are read as if there were one.
  if (secondary == primary || secondary == 0) return Number(primary) + u";0";
  return Number(primary) + u";" + Number(secondary) + u";0";
}

// The position in the list is the Windows code itself, so the order of the lists must not change.
// -1 means no match, and each caller then picks its own default.
int IndexOf(std::u16string_view shape, std::initializer_list<std::u16string_view> shapes) {
  int i = 0;
  for (std::u16string_view s : shapes) {
    if (s == shape) return i;
    ++i;
  }
  return -1;
}

// LOCALE_INEGNUMBER: 0 "(1.1)", 1 "-1.1", 2 "- 1.1", 3 "1.1-", 4 "1.1 -".
std::u16string NegativeNumberOrder(const icu::UnicodeString& pattern) {
  auto [positive, negative] = SplitPattern(pattern);
  // Without a negative subpattern ICU puts a minus in front, which is code 1.
  // "#,##0.00;(#,##0.00)" has the negative shape "(n)" and gives 0.
  int order = negative ? IndexOf(PatternShape(*negative), {u"(n)", u"-n", u"- n", u"n-", u"n -"}) : 1;
  return Number(order < 0 ? 1 : order);
}

// LOCALE_ICURRENCY: 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
int PositiveCurrencyOrder(std::u16string_view positive) {
  // "¤#,##0.00" has the shape "Cn" and gives 0, "#,##0.00 ¤" has "n C" and gives 3; an unknown
  // shape gives 0.
  int order = IndexOf(PatternShape(positive), {u"Cn", u"nC", u"C n", u"n C"});
  return order < 0 ? 0 : order;
}

// LOCALE_INEGCURR, the sixteen negative currency forms of Windows.
std::u16string NegativeCurrencyOrder(const icu::UnicodeString& pattern) {
  auto [positive, negative] = SplitPattern(pattern);
  // Lies between 0 and 3, so it can index the table below.
  const int positiveOrder = PositiveCurrencyOrder(positive);
  int order = -1;
  if (negative) {
    // The sixteen shapes stand in the order of the Windows codes 0 to 15.
    order = IndexOf(PatternShape(*negative), {u"(Cn)", u"-Cn", u"C-n", u"Cn-", u"(nC)", u"-nC", u"n-C", u"nC-", u"-n C",
                                              u"-C n", u"n C-", u"C n-", u"C -n", u"n- C", u"(C n)", u"(n C)"});
  }
  if (order < 0) {
    // A leading minus before the positive form.
    static constexpr int kMinusFirst[] = {1, 5, 9, 8};
    // For "#,##0.00 ¤" the positive order is 3, which selects 8, the place of "-n C" in the list
    // above.
    order = kMinusFirst[positiveOrder];
  }
  return Number(order);
}

// --- date and time pictures --------------------------------------------------------

// One ICU pattern field as a Windows picture element; fields that Windows pictures lack
// (time zones, fractions of seconds, week numbers) give "".
std::u16string PictureField(char16_t letter, std::size_t count, bool fourDigitYear) {
  // The count is the length of the letter run. A lone "y" gives the full year, and "yy" gives two
  // digits unless the caller insists on four.
  switch (letter) {
    case u'y':
    case u'Y':
    case u'u': return (count == 2 && !fourDigitYear) ? u"yy" : u"yyyy";
    case u'M':
    // Windows has no narrow month form, so five letters are cut to the four of the full name.
    case u'L': return std::u16string(std::min<std::size_t>(count, 4), u'M');
    case u'd': return count == 1 ? u"d" : u"dd";
    case u'E':
    case u'c':
    // Four letters are the full weekday name; other lengths become the short name.
    case u'e': return count == 4 ? u"dddd" : u"ddd";
    case u'G': return u"gg";
    case u'h':
    // Hours counted from 0 to 11 and from 1 to 12 share one Windows letter, and so do the two
    // 24-hour forms below.
    case u'K': return count == 1 ? u"h" : u"hh";
    case u'H':
    case u'k': return count == 1 ? u"H" : u"HH";
    case u'm': return count == 1 ? u"m" : u"mm";
    case u's': return count == 1 ? u"s" : u"ss";
    case u'a':
    case u'b':
    case u'B': return u"tt";
    default: return u"";
  }
}

// An ICU date or time pattern as a Windows picture. Literal text that holds letters or
// characters beyond ASCII is quoted; spaces of any width become plain spaces and
// bidirectional marks are dropped.
std::u16string PictureFromPattern(const icu::UnicodeString& icuPattern, bool fourDigitYear) {
  const std::u16string p = ToU16(icuPattern);
  // Literal text collects here until a field or the end comes, so quoted and unquoted neighbours
  // leave as one piece. "d 'de' MMMM 'de' y" becomes "d' de 'MMMM' de 'yyyy".
  std::u16string out, literal;
  auto flush = [&] {
    if (literal.empty()) return;
    bool quote = false;
    // Unquoted letters would be read as picture fields. Plain separators such as "." and "/" stay
    // bare.
    for (char16_t c : literal) quote |= IsAsciiLetter(c) || c >= 0x80 || c == u'\'';
    if (!quote) {
      out += literal;
    } else {
      out += u'\'';
      for (char16_t c : literal) out += (c == u'\'') ? std::u16string(u"''") : std::u16string(1, c);
      out += u'\'';
    }
    literal.clear();
  };
  for (std::size_t i = 0; i < p.size();) {
    char16_t c = p[i];
    if (c == u'\'') {
      // Two quotes side by side outside quoted text stand for one apostrophe.
      if (i + 1 < p.size() && p[i + 1] == u'\'') {
        literal += u'\'';
        i += 2;
        continue;
      }
      // Runs to the closing quote and turns doubled quotes on the way into apostrophes. Without a
      // closing quote it stops at the end of the pattern; i then lies past the end and the outer
      // loop finishes.
      std::size_t j = i + 1;
      for (; j < p.size(); ++j) {
        if (p[j] != u'\'') {
          if (!IsBidiMark(p[j])) literal += p[j];
        } else if (j + 1 < p.size() && p[j + 1] == u'\'') {
          literal += u'\'';
          ++j;
        } else {
          break;
        }
      }
      i = j + 1;
      continue;
    }
    if (IsAsciiLetter(c)) {
      std::size_t j = i;
      while (j < p.size() && p[j] == c) ++j;
      // The pending text has to leave before the field, or the two would change places.
      flush();
      out += PictureField(c, j - i, fourDigitYear);
      i = j;
      continue;
    }
    if (!IsBidiMark(c)) literal += IsSpace(c) ? u' ' : c;
    ++i;
  }
  // Writes the text after the last field; then blanks at both ends go. "HH:mm:ss z" first gives
  // "HH:mm:ss " because the zone has no counterpart, and the trim removes the blank.
  flush();
  while (!out.empty() && out.back() == u' ') out.pop_back();
  while (!out.empty() && out.front() == u' ') out.erase(0, 1);
  return out;
}

std::u16string DatePicture(const icu::Locale& loc, icu::DateFormat::EStyle style, bool fourDigitYear) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(style, loc));
  icu::UnicodeString pattern;
  // The cast gives null both when ICU made no format and when it is of another kind; the pattern,
  // and with it the picture, then stays empty.
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) simple->toPattern(pattern);
  return PictureFromPattern(pattern, fourDigitYear);
}

std::u16string TimePicture(const icu::Locale& loc) {
  // The medium style is the one that includes seconds without a time zone.
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, loc));
  icu::UnicodeString pattern;
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) simple->toPattern(pattern);
  return PictureFromPattern(pattern, false);
}

// A skeleton names the wanted fields without their order; ICU picks the order and separators that
// suit the locale. Failure gives an empty picture.
std::u16string SkeletonPicture(const icu::Locale& loc, const char16_t* skeleton) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(loc, status));
  if (U_FAILURE(status)) return u"";
  icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
  return U_SUCCESS(status) ? PictureFromPattern(pattern, true) : u"";
}

// One element of a Windows picture: its letter, its length and where it starts.
struct PictureElement {
  char16_t letter;
  std::size_t count;
  std::size_t position;
};

std::vector<PictureElement> ScanPicture(std::u16string_view picture) {
  // "dd.MM.yyyy" gives d with 2 letters at 0, M with 2 at 3 and y with 4 at 6. Letters in quotes
  // are text and are skipped.
  std::vector<PictureElement> elements;
  bool quoted = false;
  for (std::size_t i = 0; i < picture.size();) {
    char16_t c = picture[i];
    if (c == u'\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    if (quoted || !IsAsciiLetter(c)) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < picture.size() && picture[j] == c) ++j;
    elements.push_back({c, j - i, i});
    i = j;
  }
  return elements;
}

// The result points into the vector, which has to outlive it; callers that pass a temporary just
// test for null. A maxCount of 2 for "d" passes over the weekday names "ddd" and "dddd".
const PictureElement* FindElement(const std::vector<PictureElement>& elements, std::u16string_view letters,
                                  std::size_t maxCount = 4) {
  for (const PictureElement& e : elements)
    if (letters.find(e.letter) != std::u16string_view::npos && e.count <= maxCount) return &e;
  return nullptr;
}

// The separator after the first element of `letters` up to the next element (SDATE,
// STIME), with its quotes removed.
std::u16string PictureSeparator(std::u16string_view picture, std::u16string_view letters) {
  std::vector<PictureElement> elements = ScanPicture(picture);
  // The last element has no successor and is left out. In "dd/MM/yyyy" the text between the first
  // two elements is "/"; a picture without a matching pair gives an empty separator.
  for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
    if (letters.find(elements[i].letter) == std::u16string_view::npos) continue;
    std::u16string separator;
    for (std::size_t k = elements[i].position + elements[i].count; k < elements[i + 1].position; ++k)
      if (picture[k] != u'\'') separator += picture[k];
    return separator;
  }
  return u"";
}

// IDATE and ILDATE: 0 month-day-year, 1 day-month-year, 2 year-month-day.
std::u16string DateOrder(std::u16string_view picture) {
  std::vector<PictureElement> elements = ScanPicture(picture);
  // The limit of 2 skips the weekday: in "dddd, d MMMM yyyy" the day is found at 6, before the
  // month at 8, so the answer is "1".
  const PictureElement* day = FindElement(elements, u"d", 2);
  const PictureElement* month = FindElement(elements, u"M");
  const PictureElement* year = FindElement(elements, u"y");
  // A missing element counts as standing last.
  auto at = [](const PictureElement* e) { return e ? e->position : std::u16string_view::npos; };
  if (at(year) < at(month) && at(year) < at(day)) return u"2";
  if (at(day) < at(month)) return u"1";
  return u"0";
}

// "1" when the first element of `letters` in `picture` has at least `count` letters.
std::u16string ElementAtLeast(std::u16string_view picture, std::u16string_view letters, std::size_t count,
                              std::size_t maxCount = 4) {
  // A missing element answers "0", the same as one that is too short.
  std::vector<PictureElement> elements = ScanPicture(picture);
  const PictureElement* e = FindElement(elements, letters, maxCount);
  return (e && e->count >= count) ? u"1" : u"0";
}

// --- the values --------------------------------------------------------------------

std::optional<std::u16string> Value(LCID lcid, LCTYPE type);

// Derived values ask here instead of ICU, so they follow a picture or symbol that the Windows
// table replaces. Call it without the mutex, and not for the type being computed, which would
// recurse without end.
std::u16string CachedValue(LCID lcid, LCTYPE type) { return Value(lcid, type).value_or(u""); }

// Empty on failure, which callers cannot tell from an empty symbol.
std::u16string DecimalSymbol(const icu::Locale& loc, icu::DecimalFormatSymbols::ENumberFormatSymbol symbol) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(loc, status);
  return U_SUCCESS(status) ? NumberSymbol(symbols.getConstSymbol(symbol)) : u"";
}

std::u16string CurrencyCode(const icu::Locale& loc) {
  return DecimalSymbol(loc, icu::DecimalFormatSymbols::kIntlCurrencySymbol);
}

std::optional<std::u16string> CurrencyName(const icu::Locale& loc, const char* displayLocale) {
  std::u16string code = CurrencyCode(loc);
  if (code.empty()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  UBool isChoice = false;
  int32_t length = 0;
  const UChar* name = ucurr_getName(code.c_str(), displayLocale, UCURR_LONG_NAME, &isChoice, &length, &status);
  if (U_FAILURE(status) || !name) return std::nullopt;
  // Copied while the code string still lives, because ICU returns the code's own characters when
  // it knows no name for it.
  return std::u16string(name, static_cast<std::size_t>(length));
}

std::u16string CurrencyDigits(const icu::Locale& loc) {
  std::u16string code = CurrencyCode(loc);
  UErrorCode status = U_ZERO_ERROR;
  // Two digits stand in when the locale has no currency or ICU fails.
  int32_t digits = code.empty() ? 2 : ucurr_getDefaultFractionDigits(code.c_str(), &status);
  return Number(U_SUCCESS(status) ? digits : 2);
}

// Day and month names, in the forms that stand alone (nominative months, "Mo" rather
// than "Mo."), as Windows gives them; `genitive` asks for the month names used inside a
// date ("d MMMM"). Windows counts days from Monday (1) to Sunday (7); ICU from Sunday
// (1) to Saturday (7).
std::optional<std::u16string> CalendarName(const icu::Locale& loc, LCTYPE type, bool genitive) {
  // The caller has checked that the type is a day or month name. The tests below rely on the codes
  // rising from full day names through short day names and full month names to short month names.
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(loc, status);
  if (U_FAILURE(status)) return std::nullopt;
  int32_t count = 0;
  const icu::UnicodeString* names = nullptr;
  int32_t index = 0;
  if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7) {
    const bool abbreviated = type >= LOCALE_SABBREVDAYNAME1;
    const int32_t day = static_cast<int32_t>(type - (abbreviated ? LOCALE_SABBREVDAYNAME1 : LOCALE_SDAYNAME1));
    names = symbols.getWeekdays(count, icu::DateFormatSymbols::STANDALONE,
                                abbreviated ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::WIDE);
    // ICU leaves slot 0 empty and has Sunday at 1. Monday is day 0 here and gives (0 + 1) % 7 + 1
    // = 2; Sunday is day 6 and gives 7 % 7 + 1 = 1.
    index = (day + 1) % 7 + 1;
  } else {
    const bool abbreviated = type >= LOCALE_SABBREVMONTHNAME1;
    names = symbols.getMonths(count, genitive ? icu::DateFormatSymbols::FORMAT : icu::DateFormatSymbols::STANDALONE,
                              abbreviated ? icu::DateFormatSymbols::ABBREVIATED : icu::DateFormatSymbols::WIDE);
    // Months need no shift, since ICU counts them from 0 as well.
    index = static_cast<int32_t>(type - (abbreviated ? LOCALE_SABBREVMONTHNAME1 : LOCALE_SMONTHNAME1));
  }
  // An index past the names that ICU supplies has no value.
  if (!names || index >= count) return std::nullopt;
  return ToU16(names[index]);
}

// Whether the clock shows a marker is read from the cached time picture, so these texts agree with
// LOCALE_STIMEFORMAT. The empty text is a real answer, unlike the empty optional of a failure.
std::optional<std::u16string> AmPm(const LocaleEntry& e, const icu::Locale& loc, int which) {
  // A 24-hour clock shows no AM/PM texts.
  if (!FindElement(ScanPicture(CachedValue(e.lcid, LOCALE_STIMEFORMAT)), u"t")) return u"";
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(loc, status);
  int32_t count = 0;
  const icu::UnicodeString* texts = symbols.getAmPmStrings(count);
  if (U_FAILURE(status) || which >= count) return std::nullopt;
  return ToU16(texts[which]);
}

// The names of the invariant locale, which ICU has no data for.
std::optional<std::u16string> InvariantName(LCTYPE type) {
  // An empty optional here means that nothing special applies; IcuValue then goes on with ICU for
  // that type.
  switch (type) {
    case LOCALE_SLANGUAGE: return u"Invariant Language (Invariant Country)";
    case LOCALE_SENGLANGUAGE:
    case LOCALE_SNATIVELANGNAME: return u"Invariant Language";
    case LOCALE_SCOUNTRY:
    case LOCALE_SENGCOUNTRY:
    case LOCALE_SNATIVECTRYNAME: return u"Invariant Country";
    case LOCALE_SABBREVCTRYNAME: return u"IVC";
    case LOCALE_SISO639LANGNAME: return u"iv";
    case LOCALE_SISO3166CTRYNAME: return u"IV";
    case LOCALE_ICOUNTRY:
    case LOCALE_IDEFAULTCOUNTRY: return u"1";
    case LOCALE_SINTLSYMBOL: return u"XDR";
    case LOCALE_SENGCURRNAME:
    case LOCALE_SNATIVECURRNAME: return u"International Monetary Fund";
    case LOCALE_IMEASURE: return u"0";
    case LOCALE_IFIRSTDAYOFWEEK: return u"6";
    default: return std::nullopt;
  }
}

// `loc` with one keyword set ("numbers", "latn").
icu::Locale WithKeyword(const icu::Locale& loc, const char* keyword, const char* value) {
  icu::Locale result(loc);
  UErrorCode status = U_ZERO_ERROR;
  result.setKeywordValue(keyword, value, status);
  // When the keyword cannot be set, the locale is used as it was.
  return U_SUCCESS(status) ? result : loc;
}

// Computes one value from ICU, or nothing for a type it does not know. Has to run without the
// mutex, since several cases go back through CachedValue or GetSystemDefaultLCID, which take it.
std::optional<std::u16string> IcuValue(const LocaleEntry& e, LCTYPE type) {
  if (e.lcid == LOCALE_INVARIANT)
    if (auto name = InvariantName(type)) return name;
  // Windows writes numbers with ASCII digits and their separators (SNATIVEDIGITS names
  // the locale's own digits), and its pictures and names are those of the Gregorian
  // calendar, whatever calendar the locale prefers.
  const icu::Locale native(e.icuName);
  const icu::Locale loc = WithKeyword(native, "numbers", "latn");
  const icu::Locale dates = WithKeyword(native, "calendar", "gregorian");
  if (type & LOCALE_RETURN_GENITIVE_NAMES) {
    // The flag has to go before the range test, which compares plain type numbers. Types other
    // than month names have no genitive form and give nothing.
    type &= ~LOCALE_RETURN_GENITIVE_NAMES;
    if (type < LOCALE_SMONTHNAME1 || type > LOCALE_SABBREVMONTHNAME12) return std::nullopt;
    return CalendarName(dates, type, true);
  }
  if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SABBREVMONTHNAME12) return CalendarName(dates, type, false);
  icu::UnicodeString text;
  switch (type) {
    case LOCALE_ILANGUAGE:
    case LOCALE_IDEFAULTLANGUAGE: {
      static constexpr char kHex[] = "0123456789abcdef";
      std::u16string hex(4, u'0');
      // Fills from the right, four bits at a time: 0x0407 puts 7, 0, 4 and 0 into places 3, 2, 1
      // and 0, giving "0407".
      for (int i = 0; i < 4; ++i) hex[3 - i] = static_cast<char16_t>(kHex[(e.lcid >> (4 * i)) & 0xF]);
      return hex;
    }
    case LOCALE_SLANGUAGE:
      // The name is written in the language of the system locale, so a change of that locale
      // requires a reset of the cache.
      return ToU16(native.getDisplayName(icu::Locale(IcuLocaleName(GetSystemDefaultLCID()).c_str()), text));
    case LOCALE_SENGLANGUAGE: return ToU16(native.getDisplayLanguage(icu::Locale::getEnglish(), text));
    case LOCALE_SNATIVELANGNAME: return ToU16(native.getDisplayLanguage(native, text));
    case LOCALE_SABBREVLANGNAME: return Upper(loc.getISO3Language());
    case LOCALE_ICOUNTRY:
    case LOCALE_IDEFAULTCOUNTRY: return Number(locale_data::CountryCallingCode(loc.getCountry()));
    case LOCALE_SCOUNTRY:
      return ToU16(native.getDisplayCountry(icu::Locale(IcuLocaleName(GetSystemDefaultLCID()).c_str()), text));
    case LOCALE_SENGCOUNTRY: return ToU16(native.getDisplayCountry(icu::Locale::getEnglish(), text));
    case LOCALE_SNATIVECTRYNAME: return ToU16(native.getDisplayCountry(native, text));
    case LOCALE_SABBREVCTRYNAME: return Ascii(loc.getISO3Country());
    case LOCALE_IDEFAULTCODEPAGE: return Number(locale_data::CodePagesOfLocale(e.icuName).oem);
    case LOCALE_IDEFAULTANSICODEPAGE: return Number(locale_data::CodePagesOfLocale(e.icuName).ansi);
    // A decimal comma rules out the comma as list separator: "1,5;2,5" stays readable.
    case LOCALE_SLIST: return CachedValue(e.lcid, LOCALE_SDECIMAL) == u"," ? u";" : u",";
    case LOCALE_IMEASURE: {
      UErrorCode status = U_ZERO_ERROR;
      // Just the US system gives "1"; the British one counts as metric here.
      return ulocdata_getMeasurementSystem(e.icuName, &status) == UMS_US ? u"1" : u"0";
    }
    case LOCALE_SDECIMAL: return DecimalSymbol(loc, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
    case LOCALE_STHOUSAND: return DecimalSymbol(loc, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
    // The positive subpattern is enough, because ICU takes the grouping from there.
    case LOCALE_SGROUPING: return Grouping(SplitPattern(NumberPattern(loc, UNUM_DECIMAL)).first);
    case LOCALE_IDIGITS: return u"2";
    case LOCALE_ILZERO: return u"1";
    case LOCALE_INEGNUMBER: return NegativeNumberOrder(NumberPattern(loc, UNUM_DECIMAL));
    case LOCALE_SNATIVEDIGITS: {
      // Uses the locale as it is, because `loc` would always answer with ASCII digits. Zero is
      // fetched apart since ICU numbers its symbol separately from those for one to nine.
      std::u16string digits = DecimalSymbol(native, icu::DecimalFormatSymbols::kZeroDigitSymbol);
      for (int d = icu::DecimalFormatSymbols::kOneDigitSymbol; d <= icu::DecimalFormatSymbols::kNineDigitSymbol; ++d)
        digits += DecimalSymbol(native, static_cast<icu::DecimalFormatSymbols::ENumberFormatSymbol>(d));
      return digits;
    }
    case LOCALE_SCURRENCY: return DecimalSymbol(loc, icu::DecimalFormatSymbols::kCurrencySymbol);
    case LOCALE_SINTLSYMBOL: return CurrencyCode(loc);
    case LOCALE_SMONDECIMALSEP: return DecimalSymbol(loc, icu::DecimalFormatSymbols::kMonetarySeparatorSymbol);
    case LOCALE_SMONTHOUSANDSEP: return DecimalSymbol(loc, icu::DecimalFormatSymbols::kMonetaryGroupingSeparatorSymbol);
    case LOCALE_SMONGROUPING: return Grouping(SplitPattern(NumberPattern(loc, UNUM_CURRENCY)).first);
    case LOCALE_ICURRDIGITS:
    case LOCALE_IINTLCURRDIGITS: return CurrencyDigits(loc);
    case LOCALE_ICURRENCY: return Number(PositiveCurrencyOrder(SplitPattern(NumberPattern(loc, UNUM_CURRENCY)).first));
    case LOCALE_INEGCURR: return NegativeCurrencyOrder(NumberPattern(loc, UNUM_CURRENCY));
    // Taken from the finished picture, so the separator matches what the short date shows.
    case LOCALE_SDATE: return PictureSeparator(CachedValue(e.lcid, LOCALE_SSHORTDATE), u"dMy");
    case LOCALE_STIME: return PictureSeparator(CachedValue(e.lcid, LOCALE_STIMEFORMAT), u"hHm");
    case LOCALE_SSHORTDATE: return DatePicture(dates, icu::DateFormat::kShort, true);
    case LOCALE_SLONGDATE: return DatePicture(dates, icu::DateFormat::kFull, true);
    case LOCALE_STIMEFORMAT: return TimePicture(dates);
    case LOCALE_SYEARMONTH: return SkeletonPicture(dates, u"yMMMM");
    case LOCALE_IDATE: return DateOrder(CachedValue(e.lcid, LOCALE_SSHORTDATE));
    case LOCALE_ILDATE: return DateOrder(CachedValue(e.lcid, LOCALE_SLONGDATE));
    // A capital H marks the 24-hour clock.
    case LOCALE_ITIME: return FindElement(ScanPicture(CachedValue(e.lcid, LOCALE_STIMEFORMAT)), u"H") ? u"1" : u"0";
    case LOCALE_ITIMEMARKPOSN: {
      std::vector<PictureElement> elements = ScanPicture(CachedValue(e.lcid, LOCALE_STIMEFORMAT));
      const PictureElement* marker = FindElement(elements, u"t");
      const PictureElement* hour = FindElement(elements, u"hH");
      // "tt h:mm:ss" gives "1" and "h:mm:ss tt" gives "0"; without a marker the answer is "0".
      return (marker && hour && marker->position < hour->position) ? u"1" : u"0";
    }
    case LOCALE_ICENTURY: return ElementAtLeast(CachedValue(e.lcid, LOCALE_SSHORTDATE), u"y", 4);
    case LOCALE_ITLZERO: return ElementAtLeast(CachedValue(e.lcid, LOCALE_STIMEFORMAT), u"hH", 2);
    // The upper limit of 2 keeps a weekday name in the picture from passing as a day with a
    // leading zero.
    case LOCALE_IDAYLZERO: return ElementAtLeast(CachedValue(e.lcid, LOCALE_SSHORTDATE), u"d", 2, 2);
    case LOCALE_IMONLZERO: return ElementAtLeast(CachedValue(e.lcid, LOCALE_SSHORTDATE), u"M", 2);
    case LOCALE_S1159: return AmPm(e, dates, 0);
    case LOCALE_S2359: return AmPm(e, dates, 1);
    case LOCALE_ICALENDARTYPE: return u"1";
    case LOCALE_IFIRSTDAYOFWEEK: {
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(dates, status));
      if (U_FAILURE(status)) return std::nullopt;
      const int first = calendar->getFirstDayOfWeek(status);  // 1 Sunday ... 7 Saturday
      // Sunday gives (1 + 5) % 7 = 6 and Monday (2 + 5) % 7 = 0.
      return Number((first + 5) % 7);                         // 0 Monday ... 6 Sunday
    }
    case LOCALE_SPOSITIVESIGN: return DecimalSymbol(loc, icu::DecimalFormatSymbols::kPlusSignSymbol);
    case LOCALE_SNEGATIVESIGN: return DecimalSymbol(loc, icu::DecimalFormatSymbols::kMinusSignSymbol);
    case LOCALE_SISO639LANGNAME: return Ascii(loc.getLanguage());
    case LOCALE_SISO3166CTRYNAME: return Ascii(loc.getCountry());
    case LOCALE_SNAME: return Ascii(e.tag);
    case LOCALE_SENGCURRNAME: return CurrencyName(loc, "en");
    case LOCALE_SNATIVECURRNAME: return CurrencyName(loc, e.icuName);
    default: return std::nullopt;
  }
}

// A value in the Windows table wins; a locale or type missing there is answered by ICU.
std::optional<std::u16string> ComputeValue(const LocaleEntry& e, LCTYPE type) {
  if (const locale_data::WindowsValues* windows = locale_data::FindWindowsValues(e.icuName))
    if (const char16_t* value = locale_data::WindowsValue(*windows, type)) return std::u16string(value);
  return IcuValue(e, type);
}

// The cached value of (lcid, type); of the flags, `type` carries at most
// LOCALE_RETURN_GENITIVE_NAMES.
std::optional<std::u16string> Value(LCID lcid, LCTYPE type) {
  // Looks up under the lock, computes without it and locks again to store. The gap is needed
  // because the computation may ask for other values here. Two threads may then compute the same
  // value.
  LocaleState& s = State();
  LCID resolved;
  {
    std::lock_guard lock(s.mutex);
    resolved = ResolveLocked(s, lcid);
    // The resolved LCID is the key, so the user default and the same locale by its own number
    // share an entry.
    auto it = s.values.find((uint64_t{resolved} << 32) | type);
    if (it != s.values.end()) return it->second;
  }
  const LocaleEntry* e = InstalledEntry(resolved);
  // Unknown locales are not stored, so stray LCIDs do not fill the cache.
  if (!e) return std::nullopt;
  std::optional<std::u16string> value = ComputeValue(*e, type);
  std::lock_guard lock(s.mutex);
  // emplace keeps the entry of a thread that came first.
  s.values.emplace((uint64_t{resolved} << 32) | type, value);
  return value;
}

}  // namespace

LCID GetUserDefaultLCID() { return ResolveLcid(LOCALE_USER_DEFAULT); }

LCID GetSystemDefaultLCID() { return ResolveLcid(LOCALE_SYSTEM_DEFAULT); }

// Translates the default identifiers and drops the upper bits, but does not check that the locale
// exists.
LCID ResolveLcid(LCID lcid) {
  LocaleState& s = State();
  std::lock_guard lock(s.mutex);
  return ResolveLocked(s, lcid);
}

bool IsValidLocale(LCID lcid, DWORD flags) {
  ++g_queryCount;
  // Both flags lead to the same test, as installed and supported are not told apart.
  if (flags != LCID_INSTALLED && flags != LCID_SUPPORTED) return false;
  return InstalledEntry(ResolveLcid(lcid)) != nullptr;
}

// Lists the locales in table order, without the invariant one and without those that ICU has no
// data for.
std::vector<LCID> EnumInstalledLocales() {
  ++g_queryCount;
  ++g_enumerationCount;
  std::vector<LCID> installed;
  for (const LocaleEntry& e : locale_data::Locales())
    if (e.lcid != LOCALE_INVARIANT && HasData(e)) installed.push_back(e.lcid);
  return installed;
}

std::optional<std::u16string> GetLocaleInfo(LCID lcid, LCTYPE type) {
  ++g_queryCount;
  // Answers are text, so a request for a binary number is turned down.
  if (type & LOCALE_RETURN_NUMBER) return std::nullopt;
  // These two flags do not change the answer here and would otherwise split the cache. The
  // genitive flag stays, since it selects other names.
  return Value(lcid, type & ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP));
}

// Looks the number up as it stands: the default identifiers are not resolved here, in contrast to
// IcuLocaleName. An unknown LCID gives an empty tag.
std::string LcidToTag(LCID lcid) {
  const LocaleEntry* e = locale_data::FindLocale(lcid & 0xFFFFu);
  return e ? e->tag : "";
}

// Zero means that the tag is unknown. Check for it before passing the result on, because
// ResolveLcid takes LOCALE_NEUTRAL for the user locale.
LCID TagToLcid(std::string_view tag) {
  const LocaleEntry* e = locale_data::FindLocaleByTag(tag);
  return e ? e->lcid : 0;
}

std::string IcuLocaleName(LCID lcid) {
  const LocaleEntry* e = locale_data::FindLocale(ResolveLcid(lcid));
  return e ? e->icuName : "";
}

void SetUserLocaleForTesting(std::optional<std::string> tag) {
  {
    LocaleState& s = State();
    // Released before the reset below, which takes the same mutex. An empty tag optional hands the
    // choice back to the environment.
    std::lock_guard lock(s.mutex);
    s.userOverride = std::move(tag);
  }
  ResetLocaleCaches();
}

std::optional<std::string> UserLocaleOverrideForTesting() {
  LocaleState& s = State();
  std::lock_guard lock(s.mutex);
  return s.userOverride;
}

// The function is kept for the rest of the process, so whatever it refers to has to live as long.
void OnLocaleCacheReset(std::function<void()> reset) {
  LocaleState& s = State();
  std::lock_guard lock(s.mutex);
  s.resets.push_back(std::move(reset));
}

void ResetLocaleCaches() {
  LocaleState& s = State();
  std::vector<std::function<void()>> resets;
  {
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.resolved = false;
    // A copy, so that the functions run without the mutex and may query locales or register more.
    // They run after the cache is cleared and so see fresh values.
    resets = s.resets;
  }
  for (const auto& reset : resets) reset();
}

uint64_t LocaleQueryCountForTesting() { return g_queryCount; }

uint64_t LocaleEnumerationCountForTesting() { return g_enumerationCount; }

}  // namespace platform
