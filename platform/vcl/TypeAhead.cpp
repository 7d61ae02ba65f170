#include "platform/vcl/TypeAhead.h"

#include <algorithm>

#include "platform/base/Collator.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SystemFacts.h"

namespace vcl {

namespace {
// Whether the text starts with `start`, either case.
bool StartsWithText(std::u16string_view text, std::u16string_view start) {
  return text.size() >= start.size() && platform::StrCmpI(text.substr(0, start.size()), start) == 0;
}
}  // namespace

int TTypeAhead::Find(char16_t c, int count, int current, const std::function<std::u16string(int)>& textOf) {
  const DWORD now = GetTickCount();
  if (now - m_typedAt > 2 * GetDoubleClickTime()) m_typed.clear();
  m_typedAt = now;
  if (m_typed.empty() && c == u' ') return -1;
  m_typed += c;
  if (count <= 0) return -1;
  // The first row from `from` on (past the last to the first) that starts so.
  auto find = [&](std::u16string_view start, int from) {
    for (int i = 0; i < count; ++i)
      if (const int row = (from + i) % count; StartsWithText(textOf(row), start)) return row;
    return -1;
  };
  // A first character looks past the current row; more may keep it.
  int found = find(m_typed, m_typed.size() == 1 ? current + 1 : std::max(current, 0));
  const std::u16string_view first = std::u16string_view(m_typed).substr(0, 1);
  const bool sameLetter = std::all_of(m_typed.begin(), m_typed.end(), [&](const char16_t& t) {
    return platform::StrCmpI(std::u16string_view(&t, 1), first) == 0;
  });
  if (found < 0 && m_typed.size() > 1 && sameLetter) found = find(first, current + 1);
  return found;
}

}  // namespace vcl
