#pragma once
// The order in which data tables and property lists show texts to users: texts that read
// as numbers in the user's locale come first, by value; all other texts follow in natural
// order (case-insensitive, every run of digits by its value: "item 9" before "item 10").
//
// Unlike a comparison that looks at each pair on its own ("1.10" against "1.5" by value,
// "1.5" against "1.7x" digit run by digit run), the two tiers make a strict weak order, so
// sorts and ordered containers may use it.

#include <cstddef>
#include <string>
#include <vector>

// One text and what it reads as, worked out once.
class CTextSortKey {
 public:
  explicit CTextSortKey(std::u16string text);

  bool IsNumber() const { return m_isNumber; }
  double GetNumber() const { return m_number; }
  const std::u16string& GetText() const { return m_text; }

  // Numbers before other texts; numbers by value, other texts in natural order.
  bool operator<(const CTextSortKey& other) const;

 private:
  std::u16string m_text;
  double m_number = 0.0;
  bool m_isNumber = false;
};

// The positions of the texts in ascending order, sorted stably: texts that sort equal keep
// their order. Numbers whose values are equal within the system's double tolerance (to the
// smallest of a run of such values) sort equal.
std::vector<std::size_t> TextSortPermutation(const std::vector<std::u16string>& texts);
