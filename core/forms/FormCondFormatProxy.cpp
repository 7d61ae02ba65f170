/*
 * Turns a list of conditional formats into the attribute group of a control. Each format writes
 * its own record of "name:value;" items, and the list object numbers these records in list order
 * and adds the default format last. Index checks all go through one helper, so a bad index leaves
 * the list as it is.
 */
#include "core/forms/FormCondFormatProxy.h"

#include <utility>

#include "core/forms/FormCtrlMarkup.h"
#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"

std::u16string CFormCondFormatCore::CreateHTML(bool escape) const {
  // Just the two free texts need escaping; the other values are numbers or yes/no flags written by
  // code.
  auto text = [escape](const std::u16string& value) { return escape ? EscapeCLVText(value) : value; };
  auto item = [](const char16_t* name, const std::u16string& value) {
    return std::u16string(name) + u":" + value + u";";
  };
  auto number = [](uint32_t value) { return groundwork::Format(u"%u", value); };

  std::u16string record = item(u"condition", text(m_condition));
  record += item(u"overwrite-formula-result", CLVBoolText(m_overwriteFormulaResult));
  record += item(u"overwrite-text", text(m_overwriteText));
  // Colours go out in decimal: the initial 0xFFFFFF becomes "bg-color:16777215;".
  if (m_applyBgColor) record += item(u"bg-color", number(m_bgColor));
  // One flag governs both colours, so a cell colour set without it is not written.
  if (m_applyFontColor) {
    record += item(u"font-color", number(m_fontColor));
    record += item(u"cell-color", number(m_cellColor));
  }
  if (m_applyBold) record += item(u"bold", CLVBoolText(m_bold));
  if (m_applyItalic) record += item(u"italic", CLVBoolText(m_italic));
  if (m_applyUnderline) record += item(u"underline", CLVBoolText(m_underline));
  if (m_applyStrikeThrough) record += item(u"strikethrough", CLVBoolText(m_strikeThrough));
  return record;
}

CFormCondFormatCore* CFormCondFormatProxy::Get(int index) {
  return IsIndex(index) ? &m_formats[static_cast<size_t>(index)] : nullptr;
}

void CFormCondFormatProxy::AppendNew(const char16_t* condition) {
  CFormCondFormatCore format;
  format.SetCondition(condition);
  m_formats.push_back(std::move(format));
}

void CFormCondFormatProxy::Delete(int index) {
  // Later formats move down by one, so indexes held by a caller must be taken anew.
  if (IsIndex(index)) m_formats.erase(m_formats.begin() + index);
}

void CFormCondFormatProxy::Swap(int first, int second) {
  if (IsIndex(first) && IsIndex(second) && first != second)
    std::swap(m_formats[static_cast<size_t>(first)], m_formats[static_cast<size_t>(second)]);
}

std::u16string CFormCondFormatProxy::CreateHTML() const {
  std::u16string group;
  // With no conditions nothing is written, not even a default format that was specified.
  if (m_formats.empty()) return group;
  AppendCLVAttrib(group, u"cond-format-count", groundwork::BaseIntToStr(GetSize(), 10));
  for (size_t i = 0; i < m_formats.size(); ++i) {
    // Attribute numbers start at 1, so the format at index 0 becomes "cond-format-1".
    const std::u16string name = u"cond-format-" + groundwork::BaseIntToStr(static_cast<int>(i + 1), 10);
    AppendCLVAttrib(group, name.c_str(), m_formats[i].CreateHTML(true));
  }
  AppendCLVAttrib(group, u"cond-format-default", m_default.CreateHTML(true));
  AppendCLVAttrib(group, u"cond-format-default-specified", CLVBoolText(m_defaultSpecified));
  return group;
}
