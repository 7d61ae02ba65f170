/*
 * Writes the default date as a stored and a shown text, then builds one span around them. A
 * missing id is created and kept, so later calls and GetID give the same one.
 */
#include "core/forms/FormDatePickerProxy.h"

#include "groundwork/DateUtil.h"

namespace {

constexpr LCID kEnglishUS = 0x0409;

}  // namespace

std::u16string CFormDatePickerProxy::CreateHTML() {
  std::u16string stored;
  std::u16string shown;
  if (m_defaultDate != 0.0) {
    // Every other format, an empty one included, uses English, so the names in a picture do not
    // depend on the user's locale.
    const LCID lcid = m_dateFormat == u"ddddd" || m_dateFormat == u"dddddd" ? LOCALE_USER_DEFAULT : kEnglishUS;
    groundwork::ConvertDateToStr(m_defaultDate, u"yyyy-MM-dd", stored, lcid);
    groundwork::ConvertDateToStr(m_defaultDate, m_dateFormat.c_str(), shown, lcid);
  }
  if (m_id.empty()) m_id = CreateNewControlID();
  std::u16string html =
      u"<span type=\"text\" contenteditable=\"false\" class=\"datepicker\" id=\"" + EscapeCLVAttribValue(m_id) + u"\" ";
  // The style text already ends its last declaration; the second semicolon makes an empty one,
  // which CSS skips.
  html += u"style=\"" + EscapeCLVAttribValue(m_style.CreateStyleString()) + u";padding-right:20px\" ";
  AppendCLVAttrib(html, u"control", u"date");
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"date-format", EscapeCLVAttribValue(m_dateFormat));
  AppendCLVAttrib(html, u"datasrc", EscapeCLVAttribValue(m_dataSrc));
  AppendCLVAttrib(html, u"read-only", CLVBoolText(m_readOnly));
  AppendCLVAttrib(html, u"default-value", EscapeCLVText(stored));
  html += u">" + EscapeCLVText(shown) + u"</span>";
  return html;
}
