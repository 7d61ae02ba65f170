#pragma once
// The calendar texts of one locale that the date formatter and parser of platform/base
// read: pictures, day and month names, time markers, separators and the order of the
// short date, gathered once per locale from the locale layer (and ICU for the genitive
// month names and the era).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace platform::calendar {

enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// A day name, month name, time marker or a word that the locale's pictures hold as text
// ("de" of "d' de 'MMMM") or the era, in case-folded form, for the parser.
struct NameEntry {
  enum Kind { Month, Day, Am, Pm, Filler };
  std::u16string folded;
  Kind kind;
  int index;  // month 1-12, day 0-6 (Sunday first); 0 for the markers
  bool full;  // a full month or day name (a unique beginning of it also matches)
};

struct LocaleCalendar {
  LCID lcid = 0;
  std::u16string shortDate;    // LOCALE_SSHORTDATE
  std::u16string longDate;     // LOCALE_SLONGDATE
  std::u16string timeFormat;   // LOCALE_STIMEFORMAT
  std::u16string dayNames[7];  // Sunday first, as SYSTEMTIME counts
  std::u16string abbrevDayNames[7];
  std::u16string monthNames[12];
  std::u16string abbrevMonthNames[12];
  std::u16string genitiveMonthNames[12];  // empty where the language has no genitive form
  std::u16string am;
  std::u16string pm;
  std::u16string era;
  std::u16string dateSeparator;  // LOCALE_SDATE
  std::u16string timeSeparator;  // LOCALE_STIME
  DateOrder order = DateOrder::MonthDayYear;
  std::u16string punctuation;    // punctuation of the pictures' literal text
  std::vector<NameEntry> names;  // every non-empty name above, folded, trailing "." removed
};

// The calendar of a locale (LOCALE_USER_DEFAULT and the like resolved); null for a
// locale that is not installed. Built on first use and kept until the locale caches are
// reset; safe to call from any thread.
std::shared_ptr<const LocaleCalendar> GetLocaleCalendar(LCID lcid);

// Letters of words, with the combining marks and the joiners that many scripts hold.
bool IsLetter(char32_t c);

// Simple Unicode case folding, code point by code point, for comparisons that ignore
// case. The result has the length of the text, so that positions carry over.
std::u16string FoldCase(std::u16string_view text);

}  // namespace platform::calendar
