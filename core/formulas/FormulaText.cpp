#include "core/formulas/FormulaText.h"

bool IsInsideQuotes(const char16_t* text, int position) {
  if (!text || position < 0) return false;
  char16_t open = 0;  // the quote of the literal that is open, or 0
  bool reached = false;
  for (int i = 0; text[i]; ++i) {
    const char16_t c = text[i];
    if (reached) {
      if (c == open) return true;
      continue;
    }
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
