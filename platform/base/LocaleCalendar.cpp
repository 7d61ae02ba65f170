/*
 * Builds and caches, for each locale, an immutable calendar of date and time pictures, names and a
 * folded word list that maps text back to months, days, AM/PM markers and fillers.
 * GetLocaleCalendar resolves the LCID, looks in a map guarded by one mutex, and on a miss has
 * Build gather values from the locale layer and ICU. The word list is derived last, because it is
 * made from the names and pictures already stored. A reset of the locale caches empties the map,
 * while calendars already handed out live on through their shared pointers.
 */
#include "platform/base/LocaleCalendar.h"

#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/base/Locale.h"

namespace platform::calendar {
namespace {

std::mutex g_mutex;
std::map<LCID, std::shared_ptr<const LocaleCalendar>> g_calendars;

// A value the locale layer can't give becomes an empty string, so Build needs no error path;
// AddName later drops empty names.
std::u16string Value(LCID lcid, LCTYPE type) { return GetLocaleInfo(lcid, type).value_or(std::u16string()); }

std::u16string FromIcu(const icu::UnicodeString& text) {
  // Copies the text, because the arrays that getMonths and getEras return belong to a symbols
  // object local to AddIcuNames.
  return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

// The order of day, month and year in a short date picture; IDATE where the locale
// layer gives it.
DateOrder ShortDateOrder(LCID lcid, std::u16string_view picture) {
  const std::u16string idate = Value(lcid, LOCALE_IDATE);
  if (idate == u"1") return DateOrder::DayMonthYear;
  if (idate == u"2") return DateOrder::YearMonthDay;
  if (idate == u"0") return DateOrder::MonthDayYear;
  // Without a usable LOCALE_IDATE, the first unquoted d, y or M decides: "dd.MM.yyyy" gives
  // DayMonthYear and "yyyy-MM-dd" gives YearMonthDay. Quoted text is skipped so that a literal
  // letter can't decide.
  bool quoted = false;
  for (char16_t c : picture) {
    if (c == u'\'') quoted = !quoted;
    if (quoted) continue;
    if (c == u'd') return DateOrder::DayMonthYear;
    if (c == u'y') return DateOrder::YearMonthDay;
    if (c == u'M') return DateOrder::MonthDayYear;
  }
  return DateOrder::MonthDayYear;
}

// Genitive month names and the era come from ICU, which the locale layer does not carry.
void AddIcuNames(LocaleCalendar& cal) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DateFormatSymbols symbols(icu::Locale(IcuLocaleName(cal.lcid).c_str()), status);
  // On failure the genitive names and the era stay empty and the calendar is still built from the
  // locale layer's values.
  if (U_FAILURE(status)) return;
  int32_t formatCount = 0, standaloneCount = 0;
  const icu::UnicodeString* format =
      symbols.getMonths(formatCount, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
  const icu::UnicodeString* standalone =
      symbols.getMonths(standaloneCount, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  if (format && standalone && formatCount >= 12 && standaloneCount >= 12) {
    for (int i = 0; i < 12; ++i) {
      // A declined form, not one that differs only in case or adds a word ("de gener").
      const std::u16string declined = FromIcu(format[i]);
      const std::u16string nominative = FromIcu(standalone[i]);
      if (FoldCase(declined) != FoldCase(nominative) &&
          std::count(declined.begin(), declined.end(), u' ') == std::count(nominative.begin(), nominative.end(), u' '))
        cal.genitiveMonthNames[i] = declined;
    }
  }
  int32_t eraCount = 0;
  const icu::UnicodeString* eras = symbols.getEras(eraCount);
  // ICU lists the Gregorian eras oldest first, so index 1 is the current one.
  if (eras && eraCount >= 2) cal.era = FromIcu(eras[1]);
}

void AddName(LocaleCalendar& cal, const std::u16string& name, NameEntry::Kind kind, int index, bool full);

// The literal text of a date or time picture: its words become fillers, its punctuation
// ("(", "’") joins the characters that dates of the locale hold. Quoted text and the
// letters that are no picture element are literal.
void AddPictureLiterals(LocaleCalendar& cal, std::u16string_view picture) {
  bool quoted = false;
  size_t wordStart = std::u16string_view::npos;
  for (size_t i = 0; i <= picture.size(); ++i) {
    // The extra pass at picture.size() sees a space, which ends a word that runs up to the end of
    // the picture.
    const char16_t c = i < picture.size() ? picture[i] : u' ';
    const bool literalLetter =
        IsLetter(c) && (quoted || std::u16string_view(u"dMyghHmst").find(c) == std::u16string_view::npos);
    if (literalLetter) {
      if (wordStart == std::u16string_view::npos) wordStart = i;
      continue;
    }
    if (wordStart != std::u16string_view::npos)
      AddName(cal, std::u16string(picture.substr(wordStart, i - wordStart)), NameEntry::Filler, 0, false);
    wordStart = std::u16string_view::npos;
    // The word is flushed before the quote toggles, so in "d 'de' MMMM" the closing quote ends
    // "de" as a filler. Quotes never reach the punctuation set.
    if (c == u'\'') {
      quoted = !quoted;
    } else if (u_ispunct(c) && cal.punctuation.find(c) == std::u16string::npos) {
      cal.punctuation += c;
    }
  }
}

// Stores the folded name without trailing periods, so "Sept." is kept as "sept". Equal names
// aren't merged: English "May" is entered as both a full and an abbreviated month.
void AddName(LocaleCalendar& cal, const std::u16string& name, NameEntry::Kind kind, int index, bool full) {
  std::u16string folded = FoldCase(name);
  while (!folded.empty() && folded.back() == u'.') folded.pop_back();
  if (!folded.empty()) cal.names.push_back({std::move(folded), kind, index, full});
}

std::shared_ptr<const LocaleCalendar> Build(LCID lcid) {
  auto cal = std::make_shared<LocaleCalendar>();
  cal->lcid = lcid;
  cal->shortDate = Value(lcid, LOCALE_SSHORTDATE);
  cal->longDate = Value(lcid, LOCALE_SLONGDATE);
  cal->timeFormat = Value(lcid, LOCALE_STIMEFORMAT);
  for (int i = 0; i < 7; ++i) {
    // The locale layer counts the days from Monday (SDAYNAME1), SYSTEMTIME from Sunday.
    const LCTYPE offset = static_cast<LCTYPE>((i + 6) % 7);
    // For i = 0 the offset is 6, LOCALE_SDAYNAME7, which is Sunday; for i = 1 it is 0, Monday.
    cal->dayNames[i] = Value(lcid, LOCALE_SDAYNAME1 + offset);
    cal->abbrevDayNames[i] = Value(lcid, LOCALE_SABBREVDAYNAME1 + offset);
  }
  for (int i = 0; i < 12; ++i) {
    cal->monthNames[i] = Value(lcid, LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(i));
    cal->abbrevMonthNames[i] = Value(lcid, LOCALE_SABBREVMONTHNAME1 + static_cast<LCTYPE>(i));
  }
  cal->am = Value(lcid, LOCALE_S1159);
  cal->pm = Value(lcid, LOCALE_S2359);
  cal->dateSeparator = Value(lcid, LOCALE_SDATE);
  cal->timeSeparator = Value(lcid, LOCALE_STIME);
  cal->order = ShortDateOrder(lcid, cal->shortDate);
  AddIcuNames(*cal);

  // Month entries carry 1 to 12, day entries 0 to 6 from Sunday. Genitive names must already be
  // filled in by AddIcuNames.
  for (int i = 0; i < 12; ++i) {
    AddName(*cal, cal->monthNames[i], NameEntry::Month, i + 1, true);
    AddName(*cal, cal->genitiveMonthNames[i], NameEntry::Month, i + 1, true);
    AddName(*cal, cal->abbrevMonthNames[i], NameEntry::Month, i + 1, false);
  }
  for (int i = 0; i < 7; ++i) {
    AddName(*cal, cal->dayNames[i], NameEntry::Day, i, true);
    AddName(*cal, cal->abbrevDayNames[i], NameEntry::Day, i, false);
  }
  AddName(*cal, cal->am, NameEntry::Am, 0, false);
  AddName(*cal, cal->pm, NameEntry::Pm, 0, false);
  AddName(*cal, cal->era, NameEntry::Filler, 0, false);
  for (const std::u16string* picture : {&cal->shortDate, &cal->longDate, &cal->timeFormat})
    AddPictureLiterals(*cal, *picture);
  return cal;
}

}  // namespace

std::shared_ptr<const LocaleCalendar> GetLocaleCalendar(LCID lcid) {
  static std::once_flag registered;
  std::call_once(registered, [] {
    OnLocaleCacheReset([] {
      std::lock_guard lock(g_mutex);
      g_calendars.clear();
    });
  });
  // Resolving first lets LOCALE_USER_DEFAULT and the LCID it stands for share one entry.
  const LCID resolved = ResolveLcid(lcid);
  {
    std::lock_guard lock(g_mutex);
    auto found = g_calendars.find(resolved);
    if (found != g_calendars.end()) return found->second;
  }
  // An invalid locale yields null and isn't cached, so it is checked again on the next call.
  if (!IsValidLocale(resolved, LCID_INSTALLED)) return nullptr;
  // Built without holding the mutex, so lookups of other locales don't wait. Two threads may build
  // the same calendar; emplace keeps the first one stored and both callers get that one.
  std::shared_ptr<const LocaleCalendar> cal = Build(resolved);
  std::lock_guard lock(g_mutex);
  return g_calendars.emplace(resolved, std::move(cal)).first->second;
}

// Combining marks and format characters count as letters, so a word written with vowel signs or
// joiners isn't split.
bool IsLetter(char32_t c) { return u_isalpha(c) || (U_GET_GC_MASK(c) & (U_GC_M_MASK | U_GC_CF_MASK)) != 0; }

std::u16string FoldCase(std::u16string_view text) {
  std::u16string folded(text);
  size_t i = 0;
  while (i < folded.size()) {
    const size_t start = i;
    UChar32 c;
    U16_NEXT(folded.data(), i, folded.size(), c);
    const UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    // Replaces a character only when its folded form takes as many UTF-16 units, so the result has
    // the length of the input and offsets match. Simple folding maps one character to one, so "ß"
    // doesn't become "ss".
    if (f != c && static_cast<size_t>(U16_LENGTH(f)) == i - start) {
      size_t at = start;
      U16_APPEND_UNSAFE(folded.data(), at, f);
    }
  }
  return folded;
}

}  // namespace platform::calendar
