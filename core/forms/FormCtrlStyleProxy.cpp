/*
 * Turns a formatting record and the control's own settings into one list of CSS declarations.
 * SetStyle copies the record with its masks; CreateStyleString then asks the mask, attribute by
 * attribute, whether to use the record's value or the control default. It also fills in missing
 * sizes and keeps them, so it changes the proxy and is not const.
 */
#include "core/forms/FormCtrlStyleProxy.h"

#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/UnitConvert.h"

void CFormCtrlStyleProxy::SetStyle(const CStyle& style) {
  // The record is observable and so has no copy assignment: its attributes are copied
  // through the setters, then both masks are made the source's.
  m_style.CopyStyleAttrs(const_cast<CStyle*>(&style), CStyle::cpyAll);
  // CreateStyleString trusts the mask alone, so a bit the source does not have would put a value
  // into the CSS where the default belongs.
  m_style.ClearMask();
  m_style.SetMask(style.GetMask());
  m_style.ClearOverlayMask();
  m_style.SetOverlayMask(style.GetOverlayMask());
}

std::u16string CFormCtrlStyleProxy::CreateColorStr(COLORREF color) {
  // Red sits in the lowest byte but comes first in CSS, so the bytes swap places: 0x00336699 gives
  // red 0x99, green 0x66, blue 0x33 and the text "#996633".
  const unsigned red = color & 0xFFu;
  const unsigned green = (color >> 8) & 0xFFu;
  const unsigned blue = (color >> 16) & 0xFFu;
  return groundwork::Format(u"#%06x", red * 65536u + green * 256u + blue);
}

std::u16string CFormCtrlStyleProxy::CreateBorderStyleStr(CStyle::CBorderStyle style) {
  switch (style) {
    case CStyle::bdrSolid: return u"solid";
    case CStyle::bdrDash: return u"dashed";
    case CStyle::bdrDot: return u"dotted";
    case CStyle::bdrDouble: return u"double";
    default: return u"none";
  }
}

std::u16string CFormCtrlStyleProxy::CreateTextAlignText() const {
  switch (m_horzAlign) {
    case eAlignLeft: return u"left";
    case eAlignCenter: return u"center";
    case eAlignRight: return u"right";
  }
  return {};
}

std::u16string CFormCtrlStyleProxy::CreateStyleString() {
  const uint32_t mask = m_style.GetMask();
  auto has = [mask](uint32_t bit) { return (mask & bit) != 0; };

  const int fontSize = has(CStyle::mskFontSize) ? static_cast<int>(m_style.GetFontSize()) : 10;
  const std::u16string fontName = has(CStyle::mskFontName) ? m_style.GetFontName() : u"Verdana";
  const std::u16string color = has(CStyle::mskColor) ? CreateColorStr(m_style.GetColor()) : u"#000000";
  const std::u16string background =
      has(CStyle::mskBackgroundColor) ? CreateColorStr(m_style.GetBackgroundColor()) : u"#ffffff";
  const std::u16string borderColor =
      has(CStyle::mskBorderColor) ? CreateColorStr(m_style.GetBorderColor()) : u"#c0c0c0";
  // A bit that is set with the value false ends like a bit that is not set: the text stays empty
  // and the declaration is left out below.
  const std::u16string weight = has(CStyle::mskBold) && m_style.GetBold() ? u"bold" : u"";
  const std::u16string fontStyle = has(CStyle::mskItalic) && m_style.GetItalic() ? u"italic" : u"";
  std::u16string decoration = has(CStyle::mskUnderline) && m_style.GetUnderline() ? u"underline" : u"";
  // The leading blank separates the two words in "underline line-through"; without an underline it
  // is only extra white space, which CSS ignores.
  if (has(CStyle::mskStrikeThrough) && m_style.GetStrikeThrough()) decoration += u" line-through";

  // The border style is read under the width's bit, as stored pages were written.
  int borderWidth = 1;
  std::u16string borderStyle = CreateBorderStyleStr(CStyle::bdrSolid);
  if (has(CStyle::mskBorderWidth)) {
    // The cast cuts the pixel count instead of rounding it: 1.9 becomes 1, and anything below 1 is
    // written as "0px".
    borderWidth = static_cast<int>(
        ConvertToUnit(static_cast<double>(m_style.GetBorderWidth()), CUnitConvert::Twips, CUnitConvert::PixelsX));
    borderStyle = CreateBorderStyleStr(m_style.GetBorderStyle());
  }
  // A side is on unless the style carries its bit with the value false, so a style that says
  // nothing about borders gets all four.
  const bool left = has(CStyle::mskBorderLeft) ? m_style.GetBorderLeft() : true;
  const bool right = has(CStyle::mskBorderRight) ? m_style.GetBorderRight() : true;
  const bool top = has(CStyle::mskBorderTop) ? m_style.GetBorderTop() : true;
  const bool bottom = has(CStyle::mskBorderBottom) ? m_style.GetBorderBottom() : true;

  // The default depends on the rotation at the first call and then stays: once "150px" is stored,
  // a later SetRotated(true) no longer gives "30px". Set the rotation first.
  if (m_width.empty()) m_width = m_rotated ? u"30px" : u"150px";
  if (m_height.empty() && m_rotated) m_height = u"120px";

  const std::u16string border = borderColor + u" " + groundwork::BaseIntToStr(borderWidth, 10) + u"px ";
  // A side that is off keeps its colour and width and changes only the style word, as in
  // "border-left: #c0c0c0 1px none;".
  auto side = [&](const char16_t* name, bool on) {
    return std::u16string(name) + border + (on ? borderStyle : std::u16string(u"none")) + u";";
  };

  std::u16string text;
  text += u"font-family: " + fontName + u"; ";
  text += u"font-size: " + groundwork::BaseIntToStr(fontSize, 10) + u"pt; ";
  text += u"color: " + color + u"; ";
  text += u"background-color: " + background + u"; ";
  text += side(u"border-left: ", left);
  text += side(u"border-right: ", right);
  text += side(u"border-top: ", top);
  text += side(u"border-bottom: ", bottom);
  text += u"text-align: " + CreateTextAlignText() + u";";
  text += u"width: " + m_width + u"; ";
  if (!weight.empty()) text += u"font-weight: " + weight + u"; ";
  if (!fontStyle.empty()) text += u"font-style: " + fontStyle + u"; ";
  if (!decoration.empty()) text += u"text-decoration: " + decoration + u"; ";
  // Wrapping has three states: until SetWrapText is called, neither form is written and the page's
  // own rules apply.
  if (m_wrapTextSet) {
    text += u"display:inline-block; overflow:hidden; ";
    text += m_wrapText ? u"white-space:normal; word-wrap:break-word; " : u"white-space:nowrap; ";
  }
  // This must follow the wrapping block: of two display declarations in one list the later wins,
  // so "inline" replaces "inline-block".
  if (m_displayInline) text += u"display:inline; ";
  if (!m_height.empty()) text += u"height: " + m_height + u";";
  return text;
}
