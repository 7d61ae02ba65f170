#include "core/forms/TextSortOrder.h"

#include <algorithm>
#include <numeric>

#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"

namespace {

// No locale writes a number without a digit, or with a Latin letter other than the
// exponent's: such texts skip the full parse, which costs far more than this scan.
bool CouldBeNumber(const std::u16string& text) {
  bool digit = false;
  for (const char16_t c : text) {
    if (platform::IsAsciiDigit(c)) {
      digit = true;
    } else if (platform::IsAsciiLetter(c) && c != u'e' && c != u'E') {
      return false;
    }
  }
  return digit;
}

}  // namespace

CTextSortKey::CTextSortKey(std::u16string text) : m_text(std::move(text)) {
  m_isNumber = CouldBeNumber(m_text) && groundwork::StrToDouble(m_text.c_str(), &m_number, groundwork::eUserFormat);
  if (!m_isNumber) m_number = 0.0;
}

bool CTextSortKey::operator<(const CTextSortKey& other) const {
  if (m_isNumber != other.m_isNumber) return m_isNumber;
  if (m_isNumber) return m_number < other.m_number;
  return platform::StrCmpLogical(m_text, other.m_text) < 0;
}

std::vector<std::size_t> TextSortPermutation(const std::vector<std::u16string>& texts) {
  std::vector<CTextSortKey> keys;
  keys.reserve(texts.size());
  for (const std::u16string& text : texts) keys.emplace_back(text);

  // Numbers get a rank: runs of values within tolerance of the run's smallest share one.
  std::vector<std::size_t> numbers;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].IsNumber()) numbers.push_back(i);
  }
  std::sort(numbers.begin(), numbers.end(),
            [&keys](std::size_t a, std::size_t b) { return keys[a].GetNumber() < keys[b].GetNumber(); });
  std::vector<std::size_t> rank(keys.size(), 0);
  std::size_t current = 0;
  for (std::size_t n = 0, runStart = 0; n < numbers.size(); ++n) {
    if (n > 0 && !IsDoubleEqual(keys[numbers[runStart]].GetNumber(), keys[numbers[n]].GetNumber())) {
      runStart = n;
      ++current;
    }
    rank[numbers[n]] = current;
  }

  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const CTextSortKey& x = keys[a];
    const CTextSortKey& y = keys[b];
    if (x.IsNumber() && y.IsNumber()) return rank[a] < rank[b];
    return x < y;
  });
  return order;
}
