/*
 * Writes the div's attributes and content into one string, with the default value escaped once and
 * used for both.
 */
#include "core/forms/FormRichEditProxy.h"

CFormRichEditProxy::CFormRichEditProxy() {
  m_style.SetHeight(u"50px");
  m_style.SetDisplayInline(true);
}

std::u16string CFormRichEditProxy::CreateHTML() {
  // A generated id is stored, so GetID returns it afterwards and a second call reuses it instead
  // of taking another.
  if (m_id.empty()) m_id = CreateNewControlID();
  const std::u16string value = EscapeCLVText(m_defaultValue);
  std::u16string html =
      u"<div contenteditable=\"false\" class=\"richedit\" id=\"" + EscapeCLVAttribValue(m_id) + u"\" ";
  html += u"style=\"" + EscapeCLVAttribValue(m_style.CreateStyleString()) + u"\" ";
  AppendCLVAttrib(html, u"control", u"richtext");
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"datasrc", EscapeCLVAttribValue(m_dataSrc));
  AppendCLVAttrib(html, u"read-only", CLVBoolText(m_readOnly));
  AppendCLVAttrib(html, u"default-value", value);
  html += u">" + value + u"</div>";
  return html;
}
