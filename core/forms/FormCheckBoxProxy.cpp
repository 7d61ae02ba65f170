/*
 * Writes a check box control by appending to one string in a fixed order. A missing id is created
 * first and kept in the proxy, so later calls write the same one.
 */
#include "core/forms/FormCheckBoxProxy.h"

std::u16string CFormCheckBoxProxy::CreateHTML() {
  if (m_id.empty()) m_id = CreateNewControlID();
  // An id "c7" gives the input "c7_1"; the label's "for" uses the same text, which ties it to the
  // box.
  const std::u16string boxId = EscapeCLVAttribValue(m_id) + u"_1";
  std::u16string html = u"<span contenteditable=\"false\" id=\"" + EscapeCLVAttribValue(m_id) + u"\" ";
  html += u"style=\"" + EscapeCLVAttribValue(m_style.CreateStyleString()) + u"\" ";
  AppendCLVAttrib(html, u"control", u"check");
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"datatype", CtrlDataTypeToString(m_dataType));
  AppendCLVAttrib(html, u"value-checked", EscapeCLVText(m_valueChecked));
  AppendCLVAttrib(html, u"value-unchecked", EscapeCLVText(m_valueUnchecked));
  // The state goes out twice: here on the span and below as the input's own "checked".
  AppendCLVAttrib(html, u"default-value", m_checked ? u"checked" : u"unchecked");
  html += u"><input type=\"checkbox\" disabled=\"true\" id=\"" + boxId + u"\" ";
  AppendCLVAttrib(html, u"control", u"checkbutton");
  if (m_checked) html += u"checked ";
  html += u"><label for=\"" + boxId + u"\">" + m_displayName + u"</label></span>";
  return html;
}
