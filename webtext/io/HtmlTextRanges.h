#pragma once
// The small text-range steps that find, replace and the spelling walk share: duplicates,
// end-point comparisons, moves by a unit and the range's text and parent. A null range
// gives null, 0 or an empty text.

#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace webtext {

inline platform::ComPtr<IHTMLTxtRange> Duplicate(IHTMLTxtRange* range) {
  IHTMLTxtRange* copy = nullptr;
  if (!range || FAILED(range->duplicate(&copy))) return {};
  return platform::ComPtr<IHTMLTxtRange>::Adopt(copy);
}

// "StartToEnd", "StartToStart", "EndToStart" or "EndToEnd" of a against b: -1, 0 or 1 (0
// when either is null or the comparison fails).
inline LONG CompareEnds(IHTMLTxtRange* a, const char16_t* how, IHTMLTxtRange* b) {
  LONG result = 0;
  if (!a || !b || FAILED(a->compareEndPoints(ATL::CComBSTR(how), b, &result))) return 0;
  return result;
}

enum class TRangeEnd { kStart, kEnd };
// Moves one end (or, with `move`, the whole collapsed range) by `count` units of "character",
// "word" or "textedit"; the units actually moved.
inline LONG MoveRangeEnd(IHTMLTxtRange* range, TRangeEnd end, const char16_t* unit, LONG count) {
  LONG moved = 0;
  if (!range) return 0;
  ATL::CComBSTR name(unit);
  HRESULT hr = end == TRangeEnd::kStart ? range->moveStart(name, count, &moved) : range->moveEnd(name, count, &moved);
  return SUCCEEDED(hr) ? moved : 0;
}
inline LONG MoveRange(IHTMLTxtRange* range, const char16_t* unit, LONG count) {
  LONG moved = 0;
  if (!range || FAILED(range->move(ATL::CComBSTR(unit), count, &moved))) return 0;
  return moved;
}

inline void Collapse(IHTMLTxtRange* range, TRangeEnd end) {
  if (range) range->collapse(end == TRangeEnd::kStart ? VARIANT_TRUE : VARIANT_FALSE);
}

inline std::u16string RangeText(IHTMLTxtRange* range) {
  ATL::CComBSTR text;
  if (!range || FAILED(range->get_text(&text.m_str)) || !text.m_str) return {};
  return std::u16string(text.m_str, text.Length());
}

inline std::u16string RangeHtml(IHTMLTxtRange* range) {
  ATL::CComBSTR text;
  if (!range || FAILED(range->get_htmlText(&text.m_str)) || !text.m_str) return {};
  return std::u16string(text.m_str, text.Length());
}

inline platform::ComPtr<IHTMLElement> RangeParent(IHTMLTxtRange* range) {
  IHTMLElement* parent = nullptr;
  if (!range || FAILED(range->parentElement(&parent))) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(parent);
}

inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The text without blanks, tabs and line breaks at its ends; how many went at each end
// into the counts given.
inline std::u16string TrimBlanks(const std::u16string& text, LONG* leading = nullptr, LONG* trailing = nullptr) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  if (leading) *leading = LONG(first);
  if (trailing) *trailing = LONG(text.size() - last);
  return text.substr(first, last - first);
}

}  // namespace webtext
