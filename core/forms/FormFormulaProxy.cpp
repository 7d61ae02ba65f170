/*
 * Builds the span for a formula control from the proxy's texts and its style, format and
 * conditional format proxies. An id created here is stored, so later calls give the same id.
 */
#include "core/forms/FormFormulaProxy.h"

std::u16string CFormFormulaProxy::CreateHTML() {
  if (m_id.empty()) m_id = CreateNewControlID();
  std::u16string html = u"<span contenteditable=\"false\" id=\"" + EscapeCLVAttribValue(m_id) + u"\" ";
  // The fixed declarations follow the control's own style, so under CSS order they override equal
  // properties there.
  html += u"style=\"" + EscapeCLVAttribValue(m_style.CreateStyleString()) +
          u"; padding: 1px; margin: 1px; vertical-Align: bottom\" ";
  AppendCLVAttrib(html, u"control", u"formula");
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"datatype", CtrlDataTypeToString(m_dataType));
  AppendCLVAttrib(html, u"format", EscapeCLVAttribValue(m_format.CreateFormatString()));
  AppendCLVAttrib(html, u"formula", EscapeCLVText(m_formula));
  html += m_condFormats.CreateHTML();
  html += u"></span>";
  return html;
}
