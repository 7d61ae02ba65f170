/*
 * Builds the markup of a text box from settings that are stored first and rendered on request.
 * CreateHTML settles the control id, works out the display text of the default value from the
 * format and the data type, and then appends attributes to one string, with the style, format and
 * conditional-format members each supplying a part. CreateQuickFillValue feeds one of those
 * attributes with unescaped text, which CreateHTML escapes.
 */
#include "core/forms/FormTextBoxProxy.h"

#include "core/forms/FormCtrlDataValidation.h"

CFormTextBoxProxy::CFormTextBoxProxy() { Init(); }

void CFormTextBoxProxy::Init() {
  m_rotateText = false;
  m_autoPopulate = false;
  m_mergeCells = false;
  m_readOnly = false;
  m_dataType = eCtrlDataTypeText;
  m_quickFillOption = eQuickFillNone;
  m_style.SetWrapText(false);
}

// A custom list of "a" and "b" gives "custom:a;b;", and an empty list gives just "custom:".
std::u16string CFormTextBoxProxy::CreateQuickFillValue() const {
  switch (m_quickFillOption) {
    case eQuickFillNone: return u"none";
    case eQuickFillColumn: return u"column";
    case eQuickFillSource: return u"source:" + m_quickFillDataSrc;
    case eQuickFillCustom: {
      std::u16string value = u"custom:";
      for (const std::u16string& item : m_quickFillCustomList) value += item + u";";
      return value;
    }
  }
  return {};
}

std::u16string CFormTextBoxProxy::CreateHTML() {
  // The new id is stored, so later calls repeat it and GetID agrees with the markup.
  if (m_id.empty()) m_id = CreateNewControlID();
  const std::u16string formatString = m_format.CreateFormatString();

  std::u16string display = m_defaultValue;
  // Just the two number types are formatted. The default-value attribute below still carries the
  // raw text, so the two can differ.
  if (m_dataType == eCtrlDataTypeInteger || m_dataType == eCtrlDataTypeDecimal) {
    CFormCtrlDataValidation validation(false);
    validation.SetDataType(m_dataType);
    validation.SetFormatString(formatString.c_str());
    display = validation.Format(m_defaultValue.c_str(), /*userForm=*/false);
  }
  const std::u16string escapedDefault = EscapeCLVText(m_defaultValue);
  const std::u16string escapedDisplay = EscapeCLVText(display);
  std::u16string html = u"<span contenteditable=\"false\" class=\"textbox\" ";

  html += u"id=\"" + EscapeCLVAttribValue(m_id) + u"\" ";
  html += u"style=\"" + EscapeCLVAttribValue(m_style.CreateStyleString()) + u"\" ";
  AppendCLVAttrib(html, u"control", m_rotateText ? u"rotatedtext" : u"text");
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"datatype", CtrlDataTypeToString(m_dataType));
  AppendCLVAttrib(html, u"format", EscapeCLVAttribValue(formatString));
  AppendCLVAttrib(html, u"datasrc", EscapeCLVAttribValue(m_dataSrc));
  AppendCLVAttrib(html, u"auto-populate", CLVBoolText(m_autoPopulate));
  AppendCLVAttrib(html, u"merge-cells", CLVBoolText(m_mergeCells));
  AppendCLVAttrib(html, u"read-only", CLVBoolText(m_readOnly));
  AppendCLVAttrib(html, u"default-value", escapedDefault);
  AppendCLVAttrib(html, u"quick-fill", EscapeCLVText(CreateQuickFillValue()));
  html += m_condFormats.CreateHTML();
  // The start tag is still open here, so the conditional formats can add attributes before this
  // point and each branch has to close the tag itself.
  if (m_rotateText) {
    AppendCLVAttrib(html, u"value", escapedDefault);
    AppendCLVAttrib(html, u"display-value", escapedDisplay);
    html += u"></span>";
  } else {
    html += u">" + escapedDisplay + u"</span>";
  }
  return html;
}
