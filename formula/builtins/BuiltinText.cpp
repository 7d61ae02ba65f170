/*
 * Cuts, joins, repeats and searches texts by UTF-16 code unit. Numeric arguments arrive as doubles
 * and are checked for range and wholeness before they are rounded to a size, and LEFT, RIGHT and
 * MID share one helper that limits a count to the characters there are.
 */
#include "formula/builtins/BuiltinText.h"

#include "formula/builtins/BuiltinFailure.h"
#include "groundwork/MathUtil.h"

namespace {

// The number of characters that a count n (at least 1 and whole) takes from `available`.
std::size_t Take(double n, std::size_t available) {
  const double whole = WholeNumber(n);
  // The comparison is made in double because casting a value too large for size_t is undefined:
  // 1e300 on a text of 5 takes 5.
  return whole >= static_cast<double>(available) ? available : static_cast<std::size_t>(whole);
}

// The checks that LEFT and RIGHT share: the count of characters they take.
std::size_t EndCount(const std::u16string& text, double n, int emptyCode, int lengthCode, const char* name) {
  if (text.empty()) ReportBuiltinFailure(emptyCode, name);
  // Written as a negation so that NaN fails too. It runs before the whole-number test, so 0.5
  // gives the length code, not 1058.
  if (!(n >= 1)) ReportBuiltinFailure(lengthCode, name);
  if (!IsInteger(n)) ReportBuiltinFailure(1058, name);
  return Take(n, text.size());
}

}  // namespace

std::u16string BuiltinLeft(const std::u16string& text, double n) {
  return text.substr(0, EndCount(text, n, 1050, 1051, "LEFT"));
}

std::u16string BuiltinRight(const std::u16string& text, double n) {
  const std::size_t count = EndCount(text, n, 1052, 1053, "RIGHT");
  // The count never exceeds the length, so this subtraction cannot wrap around.
  return text.substr(text.size() - count);
}

std::u16string BuiltinMid(const std::u16string& text, double start, double n) {
  if (text.empty()) ReportBuiltinFailure(1054, "MID");
  if (!(start >= 1) || start > static_cast<double>(text.size())) ReportBuiltinFailure(1055, "MID");
  if (!(n >= 1)) ReportBuiltinFailure(1056, "MID");
  if (!IsInteger(start)) ReportBuiltinFailure(1057, "MID");
  if (!IsInteger(n)) ReportBuiltinFailure(1058, "MID");
  // The start was checked to lie inside the text, so at least one character remains: "abcde" from
  // 4 for 10 has offset 3, two characters left, and gives "de".
  const std::size_t from = Take(start, text.size()) - 1;
  return text.substr(from, Take(n, text.size() - from));
}

double BuiltinLength(const std::u16string& text) { return static_cast<double>(text.size()); }

std::u16string BuiltinConcatenate(const std::vector<std::u16string>& texts) {
  std::size_t length = 0;
  for (const std::u16string& text : texts) length += text.size();
  std::u16string joined;
  joined.reserve(length);
  for (const std::u16string& text : texts) joined += text;
  return joined;
}

std::u16string BuiltinRept(const std::u16string& text, double n) {
  // The upper bound limits the memory a formula can claim; 0 is allowed and gives an empty text.
  if (!(n >= 0 && n <= 1000)) ReportBuiltinFailure(1061, "REPT");
  if (!IsInteger(n)) ReportBuiltinFailure(1060, "REPT");
  const auto times = static_cast<std::size_t>(WholeNumber(n));
  std::u16string repeated;
  repeated.reserve(text.size() * times);
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

double BuiltinFind(const std::u16string& sought, const std::u16string& searched) {
  // Answered before the search, so an empty `searched` gives 1 here as well.
  if (sought.empty()) return 1;
  const std::size_t at = searched.find(sought);
  if (at == std::u16string::npos) ReportBuiltinFailure(1062, "FIND");
  return static_cast<double>(at + 1);
}
