/*
 * Works on formula text without parsing it, apart from the trace, which comes from the parser's
 * recorder. The two conversions swap separators in steps whose order matters, because the comma is
 * a decimal point in one notation and an argument separator in the other. They share one scanner
 * that leaves quoted text and bracketed names alone. The locale is read again on each call, so a
 * changed setting takes effect at once.
 */
#include "core/formulas/FormulaText.h"

#include <cstddef>

#include "formula/SemActRecorder.h"
#include "groundwork/LocaleUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/WinTypes.h"

namespace {

// Replaces every occurrence of `from` outside quoted literals and bracketed names.
void ReplaceUnquotedChar(char16_t from, char16_t to, std::u16string& text) {
  // Inside one kind of protection the other marks are plain characters: the apostrophe in "it's"
  // opens nothing. A quote or bracket that is never closed protects the rest of the text, unlike
  // in IsInsideQuotes.
  enum { kPlain, kDouble, kSingle, kBracket } state = kPlain;
  for (char16_t& c : text) {
    switch (state) {
      case kPlain:
        if (c == u'"')
          state = kDouble;
        else if (c == u'\'')
          state = kSingle;
        else if (c == u'[')
          state = kBracket;
        else if (c == from)
          c = to;
        break;
      case kDouble:
        if (c == u'"') state = kPlain;
        break;
      case kSingle:
        if (c == u'\'') state = kPlain;
        break;
      case kBracket:
        if (c == u']') state = kPlain;
        break;
    }
  }
}

// A decimal comma rules out the comma between arguments, so semicolons are used then even if the
// locale's list separator is a comma.
struct Separators {
  std::u16string decimal;
  std::u16string list;
  // The argument separator of the user form is not ",".
  bool SemicolonArgs() const { return list != u"," || decimal == u","; }
};

Separators UserSeparators() {
  return {groundwork::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL),
          groundwork::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SLIST)};
}

}  // namespace

std::u16string FormulaUserToRaw(const char16_t* formula) {
  std::u16string text = formula ? formula : u"";
  const Separators sep = UserSeparators();
  // With a decimal comma, "A(1,5;2)" becomes "A(1.5;2)" here and "A(1.5,2)" in the next step.
  // Typed dots are marked first, since they could not be told from converted commas afterwards.
  if (sep.decimal != u".") {
    ReplaceUnquotedChar(u'.', u'?', text);
    ReplaceUnquotedChar(u',', u'.', text);
  }
  if (sep.SemicolonArgs()) {
    ReplaceUnquotedChar(u',', u'?', text);
    ReplaceUnquotedChar(u';', u',', text);
  }
  return text;
}

std::u16string FormulaRawToUser(const char16_t* formula) {
  std::u16string text = formula ? formula : u"";
  const Separators sep = UserSeparators();
  // Arguments go first: "A(1.5,2)" becomes "A(1.5;2)" and then "A(1,5;2)". The other way round,
  // the new decimal comma would turn into a semicolon as well.
  if (sep.SemicolonArgs()) ReplaceUnquotedChar(u',', u';', text);
  if (sep.decimal != u".") ReplaceUnquotedChar(u'.', u',', text);
  return text;
}

std::u16string GetFormulaArgSeparator() {
  const Separators sep = UserSeparators();
  return sep.decimal == u"." && sep.list == u"," ? u"," : u";";
}

void ShowSemanticActions(const char16_t* formula) {
  platform::ShowMessageBox(RecordSemActions(formula ? formula : u""), u"", platform::MB_OK);
}

bool IsInsideQuotes(const char16_t* text, int position) {
  if (!text || position < 0) return false;
  char16_t open = 0;  // the quote of the literal that is open, or 0
  bool reached = false;
  for (int i = 0; text[i]; ++i) {
    const char16_t c = text[i];
    // Past the position only the closing quote matters; reaching the end of the text without it
    // means the literal protects nothing.
    if (reached) {
      if (c == open) return true;
      continue;
    }
    // The test runs before this character changes the state, so an opening quote is still outside.
    // A closing quote sets `reached` but also clears `open` below, and no later character equals
    // 0, so it counts as outside too. In "ab" with its quotes, positions 1 and 2 are inside, 0 and
    // 3 are not.
    if (i == position) {
      if (!open) return false;
      reached = true;
    }
    if (open) {
      if (c == open) open = 0;
    } else if (c == u'"' || c == u'\'') {
      open = c;
    }
  }
  return false;
}

namespace {

// The characters from `from`, `count` of them; a negative count runs to the end.
std::u16string Slice(const std::u16string& text, std::ptrdiff_t from, std::ptrdiff_t count) {
  if (from < 0 || static_cast<std::size_t>(from) > text.size()) return std::u16string();
  return text.substr(static_cast<std::size_t>(from),
                     count < 0 ? std::u16string::npos : static_cast<std::size_t>(count));
}

// Not found becomes -1, so that open + 1 is 0 without a "(", and a missing ")" gives Slice a
// negative count, which runs to the end.
std::ptrdiff_t Position(std::size_t found) {
  return found == std::u16string::npos ? -1 : static_cast<std::ptrdiff_t>(found);
}

}  // namespace

void BreakUpFormula(const char16_t* formula, std::u16string& expression, std::u16string& target) {
  const std::u16string text = formula ? formula : u"";
  // Searching backwards from position 0 can match only at the start of the text.
  if (groundwork::ToUpper(text.c_str()).rfind(u"SETDATA", 0) != 0) {
    expression = text;
    return;
  }
  const std::ptrdiff_t open = Position(text.find(u'('));
  const std::ptrdiff_t comma = Position(text.rfind(u','));
  const std::ptrdiff_t close = Position(text.rfind(u')'));
  if (comma < 0) {
    // Without a comma there is no target; the expression runs to the end.
    expression = Slice(text, open + 1, -1);
    target.clear();
    return;
  }
  // SETDATA(Round(A, 2), "/task/cost") gives the expression Round(A, 2) and the target /task/cost,
  // because the last comma is the one that splits.
  expression = Slice(text, open + 1, comma - open - 1);
  std::u16string path = Slice(text, comma + 1, close - comma - 1);
  groundwork::StringReplace(path, u"\"", u"");
  target = groundwork::Trim(path.c_str());
}
