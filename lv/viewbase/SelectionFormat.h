#pragma once
// The text formats a diagram view's format commands show for its selection: the merged
// style of the selected items (TDiagramView::GetSelectionStyle), whose overlay mask marks
// the attributes that differ among them. A mixed attribute reads as its "mixed" value: an
// empty font name, font size -1, alignment and numbering 3, and unchecked bold, italic
// and underline.

#include <cstdint>
#include <string>

#include "core/document/Style.h"

struct TSelectionFormat {
  int fontSize = -1;
  std::u16string fontName;
  int alignment = 3;
  int numbering = 3;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

inline TSelectionFormat ReadSelectionFormat(const CStyle& style) {
  const uint32_t mixed = style.GetOverlayMask();
  auto same = [mixed](uint32_t bit) { return (mixed & bit) == 0; };
  TSelectionFormat format;
  if (same(CStyle::mskFontSize)) format.fontSize = style.GetFontSize();
  if (same(CStyle::mskFontName)) format.fontName = style.GetFontName();
  if (same(CStyle::mskTextAlign)) format.alignment = style.GetTextAlign();
  if (same(CStyle::mskNumbering)) format.numbering = style.GetNumbering();
  format.bold = same(CStyle::mskBold) && style.GetBold();
  format.italic = same(CStyle::mskItalic) && style.GetItalic();
  format.underline = same(CStyle::mskUnderline) && style.GetUnderline();
  return format;
}
