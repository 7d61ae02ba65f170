// Reading date and time texts into automation dates (VarDateFromStr).
//
// The text is cut into numbers, words and separators. Words are read against the names
// of the locale and of English (month and day names, time markers, the literal words of
// the locale's pictures and its era); a word that no name explains makes the text no
// date. A time (numbers joined by the time separator, or an hour with a marker) is taken
// out first, at the beginning or the end of the text, and what remains is read as a
// date: with a month name in any order, else as numbers in the locale's order (a year of
// three or four digits first means year, month, day).

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <optional>
#include <vector>

#include "platform/base/Ascii.h"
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
  std::u16string_view text = {};
  int value = 0;   // Number: its value
  int digits = 0;  // Number: how many digits were written
  char16_t separator = 0;
  bool spaceBefore = false;  // white space stands between this token and the one before
  // Word: what it names. One word may be several things (a month and a day name).
  int month = 0;  // 1-12 for a month name
  bool dayName = false;
  enum Marker { NoMarker, Am, Pm };
  Marker marker = NoMarker;
  bool filler = false;  // literal text of the locale's date pictures, or the era
  enum Mark { None, T, YearMark, MonthMark, DayMark };
  Mark mark = None;  // the "T" of ISO dates, the year/month/day marks of East Asian dates
};

bool IsSpace(UChar32 c) { return u_isUWhiteSpace(c) || c == 0x00A0 || c == 0x202F || c == 0x2007; }

using calendar::IsLetter;

// Commas of other scripts read as ",".
char16_t NormalizeComma(UChar32 c) {
  switch (c) {
    case 0x060C:  // Arabic
    case 0x104A:  // Myanmar
    case 0x1363:  // Ethiopic
    case 0x3001:  // ideographic
    case 0xFF0C:  // full-width
      return u',';
    default: return c < 0x10000 ? static_cast<char16_t>(c) : 0;
  }
}

// Scripts that write no space between words: a name there needs no boundary after it.
bool IsUnspacedScript(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(c, &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_HANGUL:
    case USCRIPT_THAI:
    case USCRIPT_LAO:
    case USCRIPT_KHMER:
    case USCRIPT_MYANMAR: return true;
    default: return false;
  }
}

constexpr int kMaxDigits = 4;

// The words a date may hold besides the locale's names.
constexpr std::pair<std::u16string_view, Token::Mark> kMarks[] = {{u"t", Token::T},
                                                                  {u"\u5E74", Token::YearMark},
                                                                  {u"\uB144", Token::YearMark},
                                                                  {u"\u6708", Token::MonthMark},
                                                                  {u"\uC6D4", Token::MonthMark},
                                                                  {u"\u65E5", Token::DayMark},
                                                                  {u"\uC77C", Token::DayMark}};

void Apply(const NameEntry& entry, Token& token) {
  switch (entry.kind) {
    case NameEntry::Month: token.month = entry.index; break;
    case NameEntry::Day: token.dayName = true; break;
    case NameEntry::Am: token.marker = Token::Am; break;
    case NameEntry::Pm: token.marker = Token::Pm; break;
    case NameEntry::Filler: token.filler = true; break;
  }
}

// Reads the word at `start` of the folded text: an East Asian mark right after a number,
// else the longest name of the two calendars (names may hold spaces, hyphens and full
// stops) that ends at a word boundary, else the run of letters as a mark, or as the
// unique beginning (three letters or more) of a full month or day name. Returns the end
// of the word, or 0 when it names nothing.
size_t ReadWord(std::u16string_view folded, size_t start, bool afterNumber, const LocaleCalendar* const (&calendars)[2],
                Token& token) {
  // Right after a number, "月" is the month mark, not the day name of Monday.
  if (afterNumber) {
    for (const auto& [text, mark] : kMarks) {
      if (mark != Token::T && folded.compare(start, text.size(), text) == 0) {
        token.mark = mark;
        return start + text.size();
      }
    }
  }
  auto endsWord = [&](size_t end) {
    if (end >= folded.size()) return true;
    size_t at = end, before = end;
    UChar32 next, last;
    U16_NEXT(folded.data(), at, folded.size(), next);
    U16_PREV(folded.data(), 0, before, last);
    return !IsLetter(next) || IsUnspacedScript(next) || IsUnspacedScript(last);
  };
  auto fillerAt = [&](size_t at) {
    for (const NameEntry& entry : calendars[0]->names) {
      if (entry.kind == NameEntry::Filler && folded.compare(at, entry.folded.size(), entry.folded) == 0) return true;
    }
    return false;
  };
  size_t longest = 0;
  for (const LocaleCalendar* cal : calendars) {
    for (const NameEntry& entry : cal->names) {
      const size_t length = entry.folded.size();
      // Literal words of the pictures may be glued to a name, before it ("בינואר" of
      // "d בMMMM") or after it ("urtarrilaren" of "MMMM'ren'").
      if (length < longest || folded.compare(start, length, entry.folded) != 0 ||
          (entry.kind != NameEntry::Filler && !endsWord(start + length) && !fillerAt(start + length)))
        continue;
      if (length > longest) token = Token{Token::Word};
      longest = length;
      Apply(entry, token);
    }
  }
  if (longest > 0) return start + longest;

  size_t end = start;
  while (end < folded.size()) {
    size_t next = end;
    UChar32 c;
    U16_NEXT(folded.data(), next, folded.size(), c);
    if (!IsLetter(c)) break;
    end = next;
  }
  const std::u16string_view word = folded.substr(start, end - start);
  for (const auto& [text, mark] : kMarks) {
    if (word == text) {
      token.mark = mark;
      return end;
    }
  }
  if (word.size() < 3) return 0;
  const NameEntry* match = nullptr;
  for (const LocaleCalendar* cal : calendars) {
    for (const NameEntry& entry : cal->names) {
      if (!entry.full || entry.folded.compare(0, word.size(), word) != 0) continue;
      if (match && (match->kind != entry.kind || match->index != entry.index)) return 0;  // ambiguous
      match = &entry;
    }
  }
  if (!match) return 0;
  Apply(*match, token);
  return end;
}

// Cuts the text into tokens; false for a character or a word that no date holds.
bool Tokenize(std::u16string_view text, const std::u16string& separators, const LocaleCalendar& local,
              const LocaleCalendar& english, std::vector<Token>& tokens) {
  const LocaleCalendar* const calendars[2] = {&local, &english};
  const std::u16string folded = calendar::FoldCase(text);  // same length as the text
  size_t i = 0;
  bool spaceBefore = false;
  auto add = [&](Token token, size_t start, size_t end) {
    token.text = text.substr(start, end - start);
    token.spaceBefore = spaceBefore;
    spaceBefore = false;
    tokens.push_back(token);
  };
  while (i < text.size()) {
    const size_t start = i;
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    if (IsAsciiDigit(c)) {
      Token token{Token::Number};
      size_t end = start;
      for (; end < text.size() && IsAsciiDigit(text[end]); ++end) {
        if (++token.digits > kMaxDigits) return false;
        token.value = token.value * 10 + (text[end] - u'0');
      }
      add(token, start, end);
      i = end;
    } else if (IsLetter(c)) {
      Token token{Token::Word};
      const bool afterNumber = !spaceBefore && !tokens.empty() && tokens.back().kind == Token::Number;
      const size_t end = ReadWord(folded, start, afterNumber, calendars, token);
      if (end == 0) return false;
      add(token, start, end);
      i = end;
      // The full stop of an abbreviation ("Feb.", "a.m.") belongs to the word.
      if (i < text.size() && text[i] == u'.' && token.mark == Token::None) ++i;
    } else if (IsSpace(c) || (c < 0x10000 && separators.find(static_cast<char16_t>(c)) == std::u16string::npos &&
                              local.punctuation.find(static_cast<char16_t>(c)) != std::u16string::npos)) {
      spaceBefore = true;  // white space, or punctuation of the locale's pictures ("(e)ko")
    } else if (const char16_t sep = NormalizeComma(c); sep && separators.find(sep) != std::u16string::npos) {
      Token token{Token::Separator};
      token.separator = sep;
      add(token, start, i);
    } else {
      return false;
    }
  }
  return true;
}

bool IsMarker(const Token& t) { return t.kind == Token::Word && t.marker != Token::NoMarker; }

struct TimeOfDay {
  size_t begin = 0;  // the tokens [begin, end) that held it
  size_t end = 0;
  int seconds = 0;
  bool shared = false;  // written with the separator that dates share
};

// Finds the time in the tokens: hour, time separator, minutes (and seconds), with an
// optional marker before or after, or an hour directly followed by a marker. Nothing
// found is a success with no time; a malformed or second time is a failure.
// `sharedSeparator` is the locale's time separator where it is also a date separator
// ("13.45" in Finnish): it makes a time only after a date and white space
// ("28.2.2011 13.45").
bool FindTime(const std::vector<Token>& tokens, std::u16string_view timeSeparators, char16_t sharedSeparator,
              std::optional<TimeOfDay>& found) {
  auto isNumber = [&](size_t i) { return i < tokens.size() && tokens[i].kind == Token::Number; };
  auto isSeparator = [&](size_t i, std::u16string_view set) {
    return i < tokens.size() && tokens[i].kind == Token::Separator &&
           set.find(tokens[i].separator) != std::u16string_view::npos;
  };
  // Reads the time that starts at tokens[i]; false when it is malformed.
  auto read = [&](size_t i, bool colonForm, std::u16string_view separators, TimeOfDay& time) {
    time.begin = i;
    int parts[3] = {tokens[i].value, 0, 0};
    if (tokens[i].digits > 2) return false;
    size_t next = i + 1;
    if (colonForm) {
      for (int part = 1; part < 3 && isSeparator(next, separators) && isNumber(next + 1); ++part, next += 2) {
        if (tokens[next + 1].digits > 2) return false;
        parts[part] = tokens[next + 1].value;
      }
      if (isSeparator(next, separators)) return false;  // "13:45:10:05", "13:45:"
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
      if (marker->marker == Token::Pm && hour < 12) hour += 12;
      if (marker->marker == Token::Am && hour == 12) hour = 0;
    }
    if (hour > 23 || parts[1] > 59 || parts[2] > 59) return false;
    time.seconds = hour * 3600 + parts[1] * 60 + parts[2];
    return true;
  };
  const std::u16string_view shared(&sharedSeparator, sharedSeparator ? 1 : 0);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!isNumber(i)) continue;
    TimeOfDay time;
    if (isSeparator(i + 1, timeSeparators) && isNumber(i + 2)) {
      if (!read(i, true, timeSeparators, time)) return false;
    } else if (!shared.empty() && i > 0 && tokens[i].spaceBefore && tokens[i - 1].kind != Token::Separator &&
               isSeparator(i + 1, shared) && isNumber(i + 2)) {
      // Only a guess: what is no time here may be a date ("1. 1601" of "1. 1601 5.05").
      if (!read(i, true, shared, time)) continue;
      time.shared = true;
    } else if (i + 1 < tokens.size() && IsMarker(tokens[i + 1]) && !isNumber(i + 2)) {
      // "1 PM"; in "2011-01-01 AM 5:05" the marker belongs to the time after it.
      if (!read(i, false, timeSeparators, time)) return false;
    } else {
      continue;
    }
    if (found) return false;
    found = time;
    i = time.end - 1;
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
// in any order. A word that names both a month and a day ("Meurzh" in Breton) is the
// day when another word names the month.
bool ReadNamedDate(const std::vector<const Token*>& date, int& year, int& month, int& day) {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < date.size(); ++i) {
    if (date[i]->kind == Token::Word && date[i]->month) candidates.push_back(i);
  }
  if (candidates.size() > 1) {
    std::vector<size_t> months = candidates;
    std::erase_if(months, [&](size_t i) { return date[i]->dayName; });
    // Where every candidate is also a day name, the day name comes first.
    if (months.empty() && candidates.size() == 2) months.push_back(candidates[1]);
    candidates = months;
  }
  if (candidates.size() != 1) return false;
  const Token* monthToken = date[candidates[0]];
  std::vector<const Token*> numbers;
  size_t numbersBeforeMonth = 0;
  for (size_t i = 0; i < date.size(); ++i) {
    if (date[i]->kind != Token::Number) continue;
    numbers.push_back(date[i]);
    if (i < candidates[0]) ++numbersBeforeMonth;
  }
  month = monthToken->month;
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

// Reads the tokens as a date and/or a time: the automation day and the seconds of the
// day of what the text holds. False when the tokens are neither.
bool ReadTokens(const std::vector<Token>& tokens, const LocaleCalendar& cal, std::u16string_view timeSeparators,
                char16_t sharedSeparator, std::optional<int64_t>& day, std::optional<int>& seconds) {
  std::optional<TimeOfDay> time;
  if (!FindTime(tokens, timeSeparators, sharedSeparator, time)) return false;

  // The date is what lies outside the time, which must open or close the text; day
  // names, the literal words of the locale's pictures, a "T" before the time and the
  // commas at either end of the date are skipped.
  size_t dateBegin = 0, dateEnd = tokens.size();
  if (time) {
    if (time->begin == 0) {
      dateBegin = time->end;
    } else if (time->end == tokens.size()) {
      dateEnd = time->begin;
      if (dateEnd > 0 && tokens[dateEnd - 1].kind == Token::Word && tokens[dateEnd - 1].mark == Token::T) --dateEnd;
    } else {
      return false;
    }
  }
  // The year and month marks of East Asian dates ("2011年2月28日") join the numbers as a
  // "-" would; the day mark is skipped.
  static const Token kMarkSeparator = [] {
    Token t{Token::Separator, u"-"};
    t.separator = u'-';
    return t;
  }();
  std::vector<const Token*> date;
  bool named = false;
  for (size_t i = dateBegin; i < dateEnd; ++i) {
    const Token& t = tokens[i];
    if (t.kind == Token::Word) {
      if (t.mark == Token::T || IsMarker(t)) return false;
      if (t.mark == Token::DayMark || (t.mark == Token::None && !t.month)) continue;  // day names
      if (t.mark == Token::YearMark || t.mark == Token::MonthMark) {
        date.push_back(&kMarkSeparator);
        continue;
      }
      named = true;
    }
    if (t.kind == Token::Separator && timeSeparators.find(t.separator) != std::u16string_view::npos) return false;
    date.push_back(&t);
  }
  auto isComma = [](const Token* t) { return t->kind == Token::Separator && t->separator == u','; };
  while (!date.empty() && isComma(date.front())) date.erase(date.begin());
  while (!date.empty() && (isComma(date.back()) || date.back() == &kMarkSeparator)) date.pop_back();

  if (!date.empty()) {
    int year = 0, month = 0, dayOfMonth = 0;
    const bool read =
        named ? ReadNamedDate(date, year, month, dayOfMonth) : ReadNumericDate(date, cal, year, month, dayOfMonth);
    if (!read || year < 100 || year > 9999 || !calendar::IsValidDate(year, month, dayOfMonth)) return false;
    day = calendar::AutomationDay(year, month, dayOfMonth);
  } else if (!time || time->shared) {
    return false;  // nothing but day names and commas, or a guessed time alone
  }
  if (time) seconds = time->seconds;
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
  char16_t sharedSeparator = 0;
  if (cal->timeSeparator.size() == 1 && cal->timeSeparator[0] != u':') {
    if (IsDateSeparator(cal->timeSeparator[0], *cal))
      sharedSeparator = cal->timeSeparator[0];
    else
      timeSeparators += cal->timeSeparator;
  }
  std::u16string separators = u"/.-," + timeSeparators;
  if (cal->dateSeparator.size() == 1) separators += cal->dateSeparator;

  std::vector<Token> tokens;
  if (!Tokenize(text, separators, *cal, *english, tokens)) return DISP_E_TYPEMISMATCH;

  // Literal words of the pictures and the era say nothing; they only stand for space.
  bool spaceBefore = false;
  std::erase_if(tokens, [&](Token& t) {
    const bool filler = t.kind == Token::Word && t.filler && t.mark == Token::None && !t.month && !t.dayName &&
                        t.marker == Token::NoMarker;
    if (filler) {
      spaceBefore = true;
    } else {
      t.spaceBefore |= spaceBefore;
      spaceBefore = false;
    }
    return filler;
  });

  std::optional<int64_t> day;
  std::optional<int> seconds;
  bool read = ReadTokens(tokens, *cal, timeSeparators, sharedSeparator, day, seconds);
  // A time with the separator that dates share is a guess: "vuossargâ 1.1.2011" is a date.
  if (!read && sharedSeparator) read = ReadTokens(tokens, *cal, timeSeparators, 0, day, seconds);
  if (!read) return DISP_E_TYPEMISMATCH;
  *out = calendar::ComposeAutomationDate(flags & VAR_TIMEVALUEONLY ? 0 : day.value_or(0),
                                         flags & VAR_DATEVALUEONLY ? 0 : seconds.value_or(0));
  return S_OK;
}

}  // namespace platform
