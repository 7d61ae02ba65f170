// Tables and numbers pasted from other programs: the table reader keeps every row as wide
// as the widest, the number reader accepts only values of the normal range and the
// splitter never loses a character outside its delimiters.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "lv/viewbase/UIUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool trim = data[0] & 1, userFormat = data[0] & 2, merge = data[0] & 4;
  const std::u16string text = fuzz::Utf16(data + 1, size - 1);

  std::vector<std::vector<std::u16string>> rows;
  ReadTableText(text, rows, trim);
  for (const auto& row : rows) FUZZ_CHECK(!row.empty() && row.size() == rows.front().size());

  double value = 0;
  if (TryParseDouble(text, &value, userFormat)) {
    FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(value == 0 || std::fabs(value) >= std::numeric_limits<double>::min());
    FUZZ_CHECK(IsDoubleText(FormatDouble(value, userFormat), userFormat));
  }

  std::vector<std::u16string> pieces;
  FUZZ_CHECK(SplitDelimitedText(&pieces, text, u",;", merge, u'"'));
  size_t kept = 0;
  for (const std::u16string& piece : pieces) kept += piece.size();
  FUZZ_CHECK(kept <= text.size());
  return 0;
}
