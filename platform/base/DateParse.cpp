// Reading date and time texts into automation dates (VarDateFromStr).
//
// The text is cut into numbers, words and separators; a time (numbers joined by the time
// separator, or an hour with a marker) is taken out first, at the beginning or the end of
// the text, and what remains is read as a date: with a month name in any order, else as
// numbers in the locale's order (a year of three or four digits first means year, month,
// day).

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <optional>
#include <vector>

#include "platform/base/CalendarMath.h"
#include "platform/base/DateTime.h"
#include "platform/base/LocaleCalendar.h"

namespace platform {
namespace {

using calendar::LocaleCalendar;
using calendar::NameEntry;

struct Token {
  enum Kind { Number, Word, Separator };
  Kind kind;
  std::u16string_view text;
  int value = 0;   // Number: its value (digits beyond the fifth are refused anyway)
  int digits = 0;  // Number: how many digits were written
  char16_t separator = 0;
  // Word, once classified: a name of the calendar, the "T" between an ISO date and its
  // time, or a mark that follows the year, month or day number in East Asian dates.
  enum Role { Name, T, YearMark, MonthMark, DayMark };
  Role role = Name;
  NameEntry::Kind name = NameEntry::Month;
  int nameIndex = 0;
};

bool IsSpace(UChar32 c) { return u_isUWhiteSpace(c) || c == 0x00A0 || c == 0x202F || c == 0x2007; }

bool IsLetter(UChar32 c) { return u_isalpha(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

constexpr int kMaxDigits = 4;

// Cuts the text into tokens; false for a character that no date holds.
bool Tokenize(std::u16string_view text, const std::u16string& separators, std::vector<Token>& tokens) {
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(text.data(), i, length, c);
    if (c >= u'0' && c <= u'9') {
      Token token{Token::Number, {}};
      int32_t end = start;
      while (end < length && text[end] >= u'0' && text[end] <= u'9') {
        if (++token.digits > kMaxDigits) return false;
        token.value = token.value * 10 + (text[end] - u'0');
        ++end;
      }
      token.text = text.substr(start, end - start);
      tokens.push_back(token);
      i = end;
    } else if (IsLetter(c)) {
      int32_t end = i;
      while (end < length) {
        int32_t next = end;
        UChar32 d;
        U16_NEXT(text.data(), next, length, d);
        if (!IsLetter(d)) break;
        end = next;
      }
      tokens.push_back({Token::Word, text.substr(start, end - start)});
      i = end;
    } else if (IsSpace(c)) {
      continue;
    } else if (c < 0x10000 && separators.find(static_cast<char16_t>(c)) != std::u16string::npos) {
      Token token{Token::Separator, text.substr(start, 1)};
      token.separator = static_cast<char16_t>(c);
      tokens.push_back(token);
    } else {
      return false;
    }
  }
  return true;
}

// Names a word: a marker, month or day name of the locale or of English, exactly or (for
// full month and day names) by a unique beginning of three letters or more; "T"; the
// year, month and day marks of Chinese, Japanese and Korean dates.
bool ClassifyWord(Token& token, const LocaleCalendar& local, const LocaleCalendar& english) {
  const std::u16string folded = calendar::FoldCase(token.text);
  const std::pair<std::u16string_view, Token::Role> marks[] = {
      {u"t", Token::T},           {u"\u5E74", Token::YearMark}, {u"\uB144", Token::YearMark},
      {u"\u6708", Token::MonthMark}, {u"\uC6D4", Token::MonthMark}, {u"\u65E5", Token::DayMark},
      {u"\uC77C", Token::DayMark}};
  for (const auto& [mark, role] : marks) {
    if (folded == mark) {
      token.role = role;
      return true;
    }
  }
  const LocaleCalendar* calendars[] = {&local, &english};
  for (const LocaleCalendar* cal : calendars) {
    for (const NameEntry& entry : cal->names) {
      if (entry.folded == folded) {
        token.name = entry.kind;
        token.nameIndex = entry.index;
        return true;
      }
    }
  }
  if (folded.size() < 3) return false;
  const NameEntry* match = nullptr;
  for (const LocaleCalendar* cal : calendars) {
    for (const NameEntry& entry : cal->names) {
      if (!entry.full || entry.folded.compare(0, folded.size(), folded) != 0) continue;
      if (match && (match->kind != entry.kind || match->index != entry.index)) return false;  // ambiguous
      match = &entry;
    }
  }
  if (!match) return false;
  token.name = match->kind;
  token.nameIndex = match->index;
  return true;
}

bool IsMarker(const Token& t) {
  return t.kind == Token::Word && t.role == Token::Name && (t.name == NameEntry::Am || t.name == NameEntry::Pm);
}

struct TimeOfDay {
  size_t begin = 0;  // the tokens [begin, end) that held it
  size_t end = 0;
  int seconds = 0;
};

// Finds the time in the tokens: hour, time separator, minutes (and seconds), with an
// optional marker before or after, or an hour directly followed by a marker. Nothing
// found is a success with no time; a malformed or second time is a failure.
bool FindTime(const std::vector<Token>& tokens, const std::u16string& timeSeparators,
              std::optional<TimeOfDay>& found) {
  auto isNumber = [&](size_t i) { return i < tokens.size() && tokens[i].kind == Token::Number; };
  auto isTimeSeparator = [&](size_t i) {
    return i < tokens.size() && tokens[i].kind == Token::Separator &&
           timeSeparators.find(tokens[i].separator) != std::u16string::npos;
  };
  for (size_t i = 0; i < tokens.size(); ++i) {
    const bool colonForm = isNumber(i) && isTimeSeparator(i + 1) && isNumber(i + 2);
    const bool markerForm = isNumber(i) && i + 1 < tokens.size() && IsMarker(tokens[i + 1]);
    if (!colonForm && !markerForm) continue;
    if (found) return false;
    TimeOfDay time;
    time.begin = i;
    int parts[3] = {tokens[i].value, 0, 0};
    if (tokens[i].digits > 2) return false;
    size_t next = i + 1;
    if (colonForm) {
      for (int part = 1; part < 3 && isTimeSeparator(next) && isNumber(next + 1); ++part, next += 2) {
        if (tokens[next + 1].digits > 2) return false;
        parts[part] = tokens[next + 1].value;
      }
      if (isTimeSeparator(next)) return false;  // "13:45:10:05", "13:45:"
    }
    const Token* marker = nullptr;
    if (next < tokens.size() && IsMarker(tokens[next])) {
      marker = &tokens[next++];
    } else if (colonForm && i > 0 && IsMarker(tokens[i - 1])) {
      marker = &tokens[i - 1];
      time.begin = i - 1;
    }
    time.end = next;
    int hour = parts[0];
    if (marker) {
      if (hour > 12) return false;
      if (marker->name == NameEntry::Pm && hour < 12) hour += 12;
      if (marker->name == NameEntry::Am && hour == 12) hour = 0;
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59) return false;
    time.seconds = hour * 3600 + parts[1] * 60 + parts[2];
    found = time;
    i = next - 1;
  }
  return true;
}

int YearOf(const Token& t) {
  if (t.digits <= 2) return calendar::WindowTwoDigitYear(t.value);
  return t.value;
}

int CurrentYear() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wYear;
}

// A date written with a month name; numbers, day names and the separators around them
// in any order.
bool ReadNamedDate(const std::vector<const Token*>& date, int& year, int& month, int& day) {
  const Token* monthToken = nullptr;
  std::vector<const Token*> numbers;
  size_t numbersBeforeMonth = 0;
  for (const Token* t : date) {
    if (t->kind == Token::Number) {
      numbers.push_back(t);
      if (!monthToken) ++numbersBeforeMonth;
    } else if (t->kind == Token::Word && t->name == NameEntry::Month) {
      if (monthToken) return false;
      monthToken = t;
    }
  }
  month = monthToken->nameIndex;
  if (numbers.empty() || numbers.size() > 2) return false;
  auto isYear = [](const Token* t) { return t->digits >= 3 || t->value > 31; };
  const Token* dayToken = nullptr;
  const Token* yearToken = nullptr;
  if (numbers.size() == 1) {
    (isYear(numbers[0]) ? yearToken : dayToken) = numbers[0];
  } else if (isYear(numbers[0]) && !isYear(numbers[1])) {
    yearToken = numbers[0];
    dayToken = numbers[1];
  } else if (numbersBeforeMonth == 1 || !isYear(numbers[0])) {
    // "28 February 2011", "February 28, 2011": the day comes first.
    dayToken = numbers[0];
    yearToken = numbers[1];
  } else {
    return false;
  }
  if (dayToken && dayToken->digits > 2) return false;
  day = dayToken ? dayToken->value : 1;
  year = yearToken ? YearOf(*yearToken) : CurrentYear();
  return true;
}

bool IsDateSeparator(char16_t c, const LocaleCalendar& cal) {
  return c == u'/' || c == u'.' || c == u'-' || (cal.dateSeparator.size() == 1 && c == cal.dateSeparator[0]);
}

// A numeric date: two or three numbers joined by one date separator ("2011. 02. 28." of
// the locales whose short date ends with a full stop included).
bool ReadNumericDate(std::vector<const Token*> date, const LocaleCalendar& cal, int& year, int& month, int& day) {
  if ((date.size() == 4 || date.size() == 6) && date.back()->kind == Token::Separator && date.back()->separator == u'.')
    date.pop_back();
  if (date.size() != 3 && date.size() != 5) return false;
  const char16_t separator = date[1]->kind == Token::Separator ? date[1]->separator : 0;
  if (!IsDateSeparator(separator, cal)) return false;
  for (size_t i = 0; i < date.size(); ++i) {
    const bool wanted = i % 2 == 0 ? date[i]->kind == Token::Number
                                   : date[i]->kind == Token::Separator && date[i]->separator == separator;
    if (!wanted) return false;
  }
  const Token* n[3] = {date[0], date[2], date.size() == 5 ? date[4] : nullptr};
  const Token* y = nullptr;
  const Token* m = nullptr;
  const Token* d = nullptr;
  if (n[2]) {
    if (n[0]->digits >= 3 || cal.order == calendar::DateOrder::YearMonthDay) {
      y = n[0];
      m = n[1];
      d = n[2];
    } else if (cal.order == calendar::DateOrder::DayMonthYear) {
      d = n[0];
      m = n[1];
      y = n[2];
    } else {
      m = n[0];
      d = n[1];
      y = n[2];
    }
  } else if (n[0]->digits >= 3) {
    y = n[0];
    m = n[1];
  } else if (n[1]->digits >= 3) {
    m = n[0];
    y = n[1];
  } else if (cal.order == calendar::DateOrder::DayMonthYear) {
    d = n[0];
    m = n[1];
  } else {
    m = n[0];
    d = n[1];
  }
  if (m->digits > 2 || (d && d->digits > 2)) return false;
  year = y ? YearOf(*y) : CurrentYear();
  month = m->value;
  day = d ? d->value : 1;
  return true;
}

}  // namespace

HRESULT VarDateFromStr(std::u16string_view text, LCID lcid, DWORD flags, DATE* out) {
  if (!out || (flags & ~(VAR_TIMEVALUEONLY | VAR_DATEVALUEONLY | LOCALE_NOUSEROVERRIDE)) ||
      (flags & VAR_TIMEVALUEONLY && flags & VAR_DATEVALUEONLY))
    return E_INVALIDARG;
  const std::shared_ptr<const LocaleCalendar> cal = calendar::GetLocaleCalendar(lcid);
  const std::shared_ptr<const LocaleCalendar> english = calendar::GetLocaleCalendar(LCID_EN_US);
  if (!cal || !english) return E_INVALIDARG;

  // ':' always separates the parts of a time; the locale's own time separator too,
  // unless it is one of the date separators.
  std::u16string timeSeparators = u":";
  if (cal->timeSeparator.size() == 1 && !IsDateSeparator(cal->timeSeparator[0], *cal))
    timeSeparators += cal->timeSeparator;
  std::u16string separators = u"/.-," + timeSeparators;
  if (cal->dateSeparator.size() == 1) separators += cal->dateSeparator;

  std::vector<Token> tokens;
  if (!Tokenize(text, separators, tokens)) return DISP_E_TYPEMISMATCH;
  for (Token& t : tokens) {
    if (t.kind == Token::Word && !ClassifyWord(t, *cal, *english)) return DISP_E_TYPEMISMATCH;
  }

  std::optional<TimeOfDay> time;
  if (!FindTime(tokens, timeSeparators, time)) return DISP_E_TYPEMISMATCH;

  // The date is what lies outside the time, which must open or close the text; day
  // names, a "T" before the time and the commas at either end of the date are skipped.
  size_t dateBegin = 0, dateEnd = tokens.size();
  if (time) {
    if (time->begin == 0) {
      dateBegin = time->end;
    } else if (time->end == tokens.size()) {
      dateEnd = time->begin;
      if (dateEnd > 0 && tokens[dateEnd - 1].kind == Token::Word && tokens[dateEnd - 1].role == Token::T) --dateEnd;
    } else {
      return DISP_E_TYPEMISMATCH;
    }
  }
  // The year and month marks of East Asian dates ("2011年2月28日") join the numbers as a
  // "-" would; the day mark is skipped.
  static const Token kMarkSeparator{Token::Separator, u"-", 0, 0, u'-'};
  std::vector<const Token*> date;
  bool named = false;
  for (size_t i = dateBegin; i < dateEnd; ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Word) {
      if (t.role == Token::T || IsMarker(t)) return DISP_E_TYPEMISMATCH;
      if (t.role == Token::DayMark || (t.role == Token::Name && t.name == NameEntry::Day)) continue;
      if (t.role == Token::YearMark || t.role == Token::MonthMark) {
        date.push_back(&kMarkSeparator);
        continue;
      }
      named = true;
    }
    if (t.kind == Token::Separator && timeSeparators.find(t.separator) != std::u16string::npos)
      return DISP_E_TYPEMISMATCH;
    date.push_back(&t);
  }
  auto isComma = [](const Token* t) { return t->kind == Token::Separator && t->separator == u','; };
  while (!date.empty() && isComma(date.front())) date.erase(date.begin());
  while (!date.empty() && (isComma(date.back()) || date.back() == &kMarkSeparator)) date.pop_back();

  int64_t day = 0;
  if (!date.empty()) {
    int year = 0, month = 0, dayOfMonth = 0;
    const bool read = named ? ReadNamedDate(date, year, month, dayOfMonth)
                            : ReadNumericDate(date, *cal, year, month, dayOfMonth);
    if (!read || year < 100 || year > 9999 || !calendar::IsValidDate(year, month, dayOfMonth))
      return DISP_E_TYPEMISMATCH;
    day = calendar::AutomationDay(year, month, dayOfMonth);
  } else if (!time) {
    return DISP_E_TYPEMISMATCH;  // nothing but day names and commas, or nothing at all
  }
  if (flags & VAR_TIMEVALUEONLY) day = 0;
  const int seconds = time && !(flags & VAR_DATEVALUEONLY) ? time->seconds : 0;
  *out = calendar::ComposeAutomationDate(day, seconds);
  return S_OK;
}

}  // namespace platform
