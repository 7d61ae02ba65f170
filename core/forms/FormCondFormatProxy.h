#pragma once
// Conditional formats of a text box or formula control: an ordered list of conditions
// (formula texts), each with the changes of appearance it brings, and one default format
// for when no condition holds. The list is written into the control's markup as the group
// clv:cond-format-count, clv:cond-format-1 ... clv:cond-format-N, clv:cond-format-default
// and clv:cond-format-default-specified.
//
// One format's record text is "name:value;" items without blanks, in the fixed order
// condition, overwrite-formula-result, overwrite-text, then bg-color, font-color with
// cell-color, bold, italic, underline, strikethrough as far as their apply flags are set.
// Limit of the stored form: a ";" inside the condition or the overwrite text is not
// protected, so such a text does not read back whole when the record is taken apart as a
// style text. A reader should take the items in their fixed order (the condition runs up
// to ";overwrite-formula-result:").

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class CFormCondFormatCore {
 public:
  CFormCondFormatCore() = default;

  const char16_t* GetCondition() const { return m_condition.c_str(); }
  void SetCondition(const char16_t* condition) { m_condition = condition ? condition : u""; }
  bool GetApplyBgColor() const { return m_applyBgColor; }
  void SetApplyBgColor(bool apply) { m_applyBgColor = apply; }
  bool GetApplyFontColor() const { return m_applyFontColor; }
  void SetApplyFontColor(bool apply) { m_applyFontColor = apply; }
  bool GetApplyBold() const { return m_applyBold; }
  void SetApplyBold(bool apply) { m_applyBold = apply; }
  bool GetApplyItalic() const { return m_applyItalic; }
  void SetApplyItalic(bool apply) { m_applyItalic = apply; }
  bool GetApplyUnderline() const { return m_applyUnderline; }
  void SetApplyUnderline(bool apply) { m_applyUnderline = apply; }
  bool GetApplyStrikeThrough() const { return m_applyStrikeThrough; }
  void SetApplyStrikeThrough(bool apply) { m_applyStrikeThrough = apply; }
  // Colours are written as the numbers they hold; the form view fills them.
  uint32_t GetBgColor() const { return m_bgColor; }
  void SetBgColor(unsigned long color) { m_bgColor = static_cast<uint32_t>(color); }
  uint32_t GetFontColor() const { return m_fontColor; }
  void SetFontColor(unsigned long color) { m_fontColor = static_cast<uint32_t>(color); }
  uint32_t GetCellColor() const { return m_cellColor; }
  void SetCellColor(unsigned long color) { m_cellColor = static_cast<uint32_t>(color); }
  bool IsBold() const { return m_bold; }
  void SetBold(bool bold) { m_bold = bold; }
  bool IsItalic() const { return m_italic; }
  void SetItalic(bool italic) { m_italic = italic; }
  bool IsUnderline() const { return m_underline; }
  void SetUnderline(bool underline) { m_underline = underline; }
  bool IsStrikeThrough() const { return m_strikeThrough; }
  void SetStrikeThrough(bool strikeThrough) { m_strikeThrough = strikeThrough; }
  bool GetOverwriteFormulaResult() const { return m_overwriteFormulaResult; }
  void SetOverwriteFormulaResult(bool overwrite) { m_overwriteFormulaResult = overwrite; }
  const char16_t* GetOverwriteText() const { return m_overwriteText.c_str(); }
  void SetOverwriteText(const char16_t* text) { m_overwriteText = text ? text : u""; }

  // The record text; with `escape` the condition and the overwrite text are escaped for
  // markup (groundwork::HtmlEscape with line breaks as "<br/>").
  std::u16string CreateHTML(bool escape) const;

 private:
  std::u16string m_condition;
  bool m_applyBgColor = false;
  bool m_applyFontColor = false;
  bool m_applyBold = false;
  bool m_applyItalic = false;
  bool m_applyUnderline = false;
  bool m_applyStrikeThrough = false;
  uint32_t m_bgColor = 0xFFFFFF;
  uint32_t m_fontColor = 0;
  uint32_t m_cellColor = 0;
  bool m_bold = false;
  bool m_italic = false;
  bool m_underline = false;
  bool m_strikeThrough = false;
  bool m_overwriteFormulaResult = false;
  std::u16string m_overwriteText;
};

class CFormCondFormatProxy {
 public:
  CFormCondFormatProxy() = default;

  int GetSize() const { return static_cast<int>(m_formats.size()); }
  // Null outside 0 to GetSize() - 1; valid until the list next changes.
  CFormCondFormatCore* Get(int index);
  void Add(const CFormCondFormatCore& format) { m_formats.push_back(format); }
  // A new format with the defaults and the condition (null: empty).
  void AppendNew(const char16_t* condition);
  // Out-of-range indexes change nothing.
  void Delete(int index);
  void Swap(int first, int second);
  // Empties the list; the default format and its flag stay.
  void Clear() { m_formats.clear(); }
  CFormCondFormatCore* GetDefault() { return &m_default; }
  void SetDefaultFormatSpecified(bool specified) { m_defaultSpecified = specified; }
  bool IsDefaultFormatSpecified() const { return m_defaultSpecified; }

  // The attribute group, each attribute followed by one blank; empty for an empty list.
  std::u16string CreateHTML() const;

 private:
  bool IsIndex(int index) const { return index >= 0 && index < GetSize(); }

  std::vector<CFormCondFormatCore> m_formats;
  CFormCondFormatCore m_default;
  bool m_defaultSpecified = false;
};
