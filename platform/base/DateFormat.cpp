// Date and time formatting by pictures (GetDateFormat, GetTimeFormat).

#include <vector>

#include "platform/base/CalendarMath.h"
#include "platform/base/DateTime.h"
#include "platform/base/LocaleCalendar.h"

namespace platform {
namespace {

// One piece of a picture: a run of one element letter, or literal text (letter 0).
struct PictureItem {
  char16_t letter = 0;
  // Length of the run, 4 for MMMM, with no upper limit: the formatters treat an overlong run like
  // the longest form they know. Stays 0 for literal text.
  int count = 0;
  // Nothing is copied, so the picture's buffer has to outlive the items.
  std::u16string_view literal;  // points into the picture; quotes stripped
  bool quoteEscape = false;     // '' inside quotes: one quote, not held in `literal`
};

// Splits a picture into element runs of the letters in `elements` and literal text.
// Text in single quotes is literal; two quotes inside quotes stand for one quote. An
// unterminated quote runs to the end of the picture; two quotes outside quotes are one
// quote too.
std::vector<PictureItem> SplitPicture(std::u16string_view picture, std::u16string_view elements) {
  std::vector<PictureItem> items;
  size_t i = 0;
  while (i < picture.size()) {
    const char16_t c = picture[i];
    // Has to be tested before the opening quote below: there, '' would open a quoted part and
    // close it at once, writing nothing.
    if (c == u'\'' && i + 1 < picture.size() && picture[i + 1] == u'\'') {
      items.push_back({0, 0, {}, true});
      i += 2;
    } else if (c == u'\'') {
      ++i;
      // Each pass takes the stretch up to the next quote and goes round again only after a doubled
      // one: 'o''clock' gives three items, o, an escaped quote and clock.
      while (i < picture.size()) {
        const size_t close = picture.find(u'\'', i);
        const size_t end = close == std::u16string_view::npos ? picture.size() : close;
        if (end > i) items.push_back({0, 0, picture.substr(i, end - i)});
        if (close == std::u16string_view::npos) return items;
        i = close + 1;
        if (i < picture.size() && picture[i] == u'\'') {
          items.push_back({0, 0, {}, true});
          ++i;
          continue;
        }
        break;
      }
    } else if (elements.find(c) != std::u16string_view::npos) {
      size_t end = i;
      while (end < picture.size() && picture[end] == c) ++end;
      items.push_back({c, static_cast<int>(end - i), {}});
      i = end;
    } else {
      size_t end = i;
      // c is neither a quote nor an element letter here, so the run takes at least one character
      // and the outer loop moves on.
      while (end < picture.size() && picture[end] != u'\'' && elements.find(picture[end]) == std::u16string_view::npos)
        ++end;
      items.push_back({0, 0, picture.substr(i, end - i)});
      i = end;
    }
  }
  return items;
}

void AppendLiteral(std::u16string& out, const PictureItem& item) {
  if (item.quoteEscape)
    out += u'\'';
  else
    out += item.literal;
}

// Pads with zeros up to minDigits but does not cut to it: 7 with 2 gives 07, 12 with 1 gives 12.
// The value must not be negative.
void AppendNumber(std::u16string& out, int value, int minDigits) {
  // Digits come out lowest first, so they are stored backwards and read from the end. Eight places
  // are ample for the 16-bit fields passed in.
  char16_t digits[8];
  int n = 0;
  // The test comes last so that 0 still yields one digit.
  do {
    digits[n++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value > 0 && n < 8);
  for (int pad = n; pad < minDigits; ++pad) out += u'0';
  while (n > 0) out += digits[--n];
}

// Appends to `out`. The date must have passed the checks in GetDateFormat, because month and
// weekday index the name arrays without a further test.
void FormatDate(const calendar::LocaleCalendar& cal, const SYSTEMTIME& time, std::u16string_view picture,
                std::u16string& out) {
  const std::vector<PictureItem> items = SplitPicture(picture, u"dMyg");
  // Languages that decline month names write the genitive next to a day number.
  bool hasDayNumber = false;
  // The whole picture is scanned before anything is written, so a day number after the month
  // counts too, as in "MMMM d". ddd and dddd write names and do not count.
  for (const PictureItem& item : items) hasDayNumber |= item.letter == u'd' && item.count <= 2;
  // Worked out from the date itself; wDayOfWeek is not read, so a caller may leave it unset.
  const int dayOfWeek = calendar::DayOfWeek(calendar::AutomationDay(time.wYear, time.wMonth, time.wDay));
  const int month = time.wMonth - 1;
  for (const PictureItem& item : items) {
    switch (item.letter) {
      case u'd':
        if (item.count <= 2)
          AppendNumber(out, time.wDay, item.count);
        else
          out += item.count == 3 ? cal.abbrevDayNames[dayOfWeek] : cal.dayNames[dayOfWeek];
        break;
      case u'M':
        // March gives 3 for M and 03 for MM. Only the full name of MMMM or longer has a genitive;
        // an empty genitive entry falls back to the plain name.
        if (item.count <= 2)
          AppendNumber(out, time.wMonth, item.count);
        else if (item.count == 3)
          out += cal.abbrevMonthNames[month];
        else
          out += hasDayNumber && !cal.genitiveMonthNames[month].empty() ? cal.genitiveMonthNames[month]
                                                                        : cal.monthNames[month];
        break;
      case u'y':
        // For 2011, y gives 1, yy gives 11 and a longer run 2011; the year 987 is padded to 0987
        // in the long form.
        if (item.count == 1)
          AppendNumber(out, time.wYear % 10, 1);
        else if (item.count == 2)
          AppendNumber(out, time.wYear % 100, 2);
        else
          AppendNumber(out, time.wYear, 4);
        break;
      case u'g': out += cal.era; break;
      // Only literal items arrive here, since SplitPicture was given exactly the four letters
      // handled above.
      default: AppendLiteral(out, item); break;
    }
  }
}

// Leaves out the elements that the TIME_ flags drop, each with the literal text that
// joins it to the element before (or, for a leading element, to the one after).
void DropTimeElements(std::vector<PictureItem>& items, DWORD flags) {
  auto dropped = [flags](const PictureItem& item) {
    switch (item.letter) {
      case u'm': return (flags & TIME_NOMINUTESORSECONDS) != 0;
      // Dropping the minutes drops the seconds too, so "h:mm:ss tt" becomes "h tt".
      case u's': return (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) != 0;
      case u't': return (flags & TIME_NOTIMEMARKER) != 0;
      default: return false;
    }
  };
  // With TIME_NOSECONDS, "h:mm:ss tt" keeps h, ":" and mm; at ss the second ":" is taken back off,
  // then " " and tt follow, giving "h:mm tt".
  std::vector<PictureItem> kept;
  kept.reserve(items.size());
  // Set while no element has been kept yet: with TIME_NOTIMEMARKER, "tt h:mm" loses the space
  // after tt as well. The next kept element clears it.
  bool dropFollowingLiterals = false;
  for (const PictureItem& item : items) {
    if (item.letter == 0) {
      if (!dropFollowingLiterals) kept.push_back(item);
      continue;
    }
    if (!dropped(item)) {
      dropFollowingLiterals = false;
      kept.push_back(item);
      continue;
    }
    bool elementBefore = false;
    // `kept` may hold nothing but leading literal text, so testing whether it is empty would not
    // tell if an element came before.
    for (const PictureItem& k : kept) elementBefore |= k.letter != 0;
    if (elementBefore) {
      while (!kept.empty() && kept.back().letter == 0) kept.pop_back();
    } else {
      dropFollowingLiterals = true;
    }
  }
  items = std::move(kept);
}

void FormatTime(const calendar::LocaleCalendar& cal, DWORD flags, const SYSTEMTIME& time, std::u16string_view picture,
                std::u16string& out) {
  std::vector<PictureItem> items = SplitPicture(picture, u"hHmst");
  DropTimeElements(items, flags);
  // Chosen by the hour alone, so a 24-hour picture that contains t still gets its marker.
  const std::u16string& marker = time.wHour < 12 ? cal.am : cal.pm;
  for (const PictureItem& item : items) {
    const int digits = item.count >= 2 ? 2 : 1;
    switch (item.letter) {
      case u'h':
        if (!(flags & TIME_FORCE24HOURFORMAT)) {
          // Hours 0 and 12 both read as 12, and 13 reads as 1.
          AppendNumber(out, time.wHour % 12 == 0 ? 12 : time.wHour % 12, digits);
          break;
        }
        [[fallthrough]];
      case u'H': AppendNumber(out, time.wHour, digits); break;
      case u'm': AppendNumber(out, time.wMinute, digits); break;
      case u's': AppendNumber(out, time.wSecond, digits); break;
      case u't':
        if (item.count > 1)
          out += marker;
        else if (!marker.empty())  // the first character, a surrogate pair whole
          out.append(marker, 0, marker.size() > 1 && (marker[0] & 0xFC00) == 0xD800 ? 2 : 1);
        break;
      default: AppendLiteral(out, item); break;
    }
  }
}

// The time to write: the one given, else now.
const SYSTEMTIME& TimeOrNow(const SYSTEMTIME* time, SYSTEMTIME& now) {
  // The result refers either to the caller's time or to `now`, so both must live as long as it is
  // used.
  if (time) return *time;
  GetLocalTime(&now);
  return now;
}

}  // namespace

bool GetDateFormat(LCID lcid, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, std::u16string& out) {
  if (flags & ~(DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE)) return false;
  const DWORD form = flags & (DATE_SHORTDATE | DATE_LONGDATE);
  // The two standard forms exclude each other, and neither goes together with an explicit picture.
  if (form == (DATE_SHORTDATE | DATE_LONGDATE) || (form != 0 && picture)) return false;
  const std::shared_ptr<const calendar::LocaleCalendar> cal = calendar::GetLocaleCalendar(lcid);
  if (!cal) return false;
  SYSTEMTIME now;
  const SYSTEMTIME& date = TimeOrNow(time, now);
  // Keeps the month and day within the ranges FormatDate relies on, and the year within four
  // digits.
  if (date.wYear < 1 || date.wYear > 9999 || !calendar::IsValidDate(date.wYear, date.wMonth, date.wDay)) return false;
  // Without a picture or a form flag, the short date is used. An empty picture is not null and
  // gives empty text. The views into the calendar stay valid while `cal` is held.
  const std::u16string_view chosen = picture                 ? std::u16string_view(picture)
                                     : form == DATE_LONGDATE ? std::u16string_view(cal->longDate)
                                                             : std::u16string_view(cal->shortDate);
  // Built apart from `out`, which therefore keeps its old value on failure and may even be the
  // buffer that `picture` points into.
  std::u16string text;
  FormatDate(*cal, date, chosen, text);
  out = std::move(text);
  return true;
}

bool GetTimeFormat(LCID lcid, DWORD flags, const SYSTEMTIME* time, const char16_t* picture, std::u16string& out) {
  constexpr DWORD kKnown =
      TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
  if (flags & ~kKnown) return false;
  const std::shared_ptr<const calendar::LocaleCalendar> cal = calendar::GetLocaleCalendar(lcid);
  if (!cal) return false;
  SYSTEMTIME now;
  const SYSTEMTIME& clock = TimeOrNow(time, now);
  // Only the three fields that are written get checked; the date part may hold anything.
  if (clock.wHour > 23 || clock.wMinute > 59 || clock.wSecond > 59) return false;
  std::u16string text;
  FormatTime(*cal, flags, clock, picture ? std::u16string_view(picture) : std::u16string_view(cal->timeFormat), text);
  out = std::move(text);
  return true;
}

}  // namespace platform
