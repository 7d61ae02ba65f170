#pragma once
// Moving through rows of texts by typing (a tree's shown nodes, a list view's items): a
// character moves to the next row whose text starts with it (either case); characters typed
// within twice the double-click time of the one before look for a longer start from the
// current row, the same letter again for its next row. A space starts no search.

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace vcl {

class TTypeAhead {
 public:
  // The row `c` moves to from row `current` (-1: none) among `count` rows, each with the
  // text `textOf` gives; -1 when no row starts so.
  int Find(char16_t c, int count, int current, const std::function<std::u16string(int)>& textOf);

 private:
  std::u16string m_typed;
  DWORD m_typedAt = 0;
};

}  // namespace vcl
