#pragma once
// The inline CSS style of a form control: made from a CStyle formatting record (read only
// through its attribute mask and getters) and the control's alignment, size, wrapping,
// rotation and inline display. Attributes the style does not carry take the control
// defaults: Verdana 10 pt black text on white, grey solid borders of 1 pixel on every side,
// width 150px (30px and a height of 120px when rotated).
//
// The result is CSS, not markup: the producers escape it for the style attribute.

#include <string>

#include "core/document/Style.h"

class CFormCtrlStyleProxy {
 public:
  enum EHorzAlign : int { eAlignLeft = 0, eAlignCenter = 1, eAlignRight = 2 };

  CFormCtrlStyleProxy() = default;
  CFormCtrlStyleProxy(const CFormCtrlStyleProxy&) = delete;
  CFormCtrlStyleProxy& operator=(const CFormCtrlStyleProxy&) = delete;

  void SetHorzAlign(EHorzAlign align) { m_horzAlign = align; }
  // CSS lengths such as "150px", used as they are. Null counts as empty.
  void SetWidth(const char16_t* width) { m_width = width ? width : u""; }
  void SetHeight(const char16_t* height) { m_height = height ? height : u""; }
  // Every attribute and both masks of the style.
  void SetStyle(const CStyle& style);
  void SetWrapText(bool wrap) {
    m_wrapText = wrap;
    m_wrapTextSet = true;
  }
  void SetRotated(bool rotated) { m_rotated = rotated; }
  void SetDisplayInline(bool displayInline) { m_displayInline = displayInline; }

  const CStyle& GetStyle() const { return m_style; }
  const std::u16string& GetWidth() const { return m_width; }
  const std::u16string& GetHeight() const { return m_height; }

  // The declaration list. An empty width (and, when rotated, an empty height) takes its
  // default here and keeps it, so a later call gives the same text.
  std::u16string CreateStyleString();

  // "#rrggbb" of a colour 0x00BBGGRR; the top byte is ignored.
  static std::u16string CreateColorStr(COLORREF color);
  // "solid", "dashed", "dotted", "double"; "none" for any other style.
  static std::u16string CreateBorderStyleStr(CStyle::CBorderStyle style);
  // "left", "center", "right"; empty for any other alignment.
  std::u16string CreateTextAlignText() const;

 private:
  EHorzAlign m_horzAlign = eAlignLeft;
  std::u16string m_width;
  std::u16string m_height;
  bool m_wrapText = false;
  bool m_wrapTextSet = false;
  bool m_rotated = false;
  bool m_displayInline = false;
  CScratchStyle m_style;
};
