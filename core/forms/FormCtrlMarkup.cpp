/*
 * Builds the clv attributes of form controls. The overloads with narrow arguments convert them
 * from UTF-8 and end in the fully wide one, which joins the parts and escapes nothing. A caller
 * therefore passes the value through one of the two escape functions first and hands the result to
 * AppendCLVAttrib.
 */
#include "core/forms/FormCtrlMarkup.h"

#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlEscape.h"

std::u16string CtrlDataTypeToString(EFormCtrlDataType type) {
  switch (type) {
    case eCtrlDataTypeText: return u"text";
    case eCtrlDataTypeInteger: return u"integer";
    case eCtrlDataTypeDecimal: return u"decimal";
  }
  return {};
}

std::u16string CreateCLVAttribText(const char16_t* name, const char16_t* value) {
  std::u16string text = u"clv:";
  text += name ? name : u"";
  text += u"=\"";
  // A null value still gives a complete attribute with an empty value, never a bare name.
  text += value ? value : u"";
  text += u'"';
  return text;
}

std::u16string CreateCLVAttribText(const char* name, const char16_t* value) {
  // The converted name is a temporary that lives until the call returns, so its pointer stays
  // valid inside the wide overload.
  return CreateCLVAttribText(groundwork::FromUtf8(name ? name : "").c_str(), value);
}

std::u16string CreateCLVAttribText(const char16_t* name, const char* value) {
  return CreateCLVAttribText(name, groundwork::FromUtf8(value ? value : "").c_str());
}

std::u16string CreateCLVAttribText(const char* name, const char* value) {
  return CreateCLVAttribText(groundwork::FromUtf8(name ? name : "").c_str(),
                             groundwork::FromUtf8(value ? value : "").c_str());
}

std::u16string EscapeCLVAttribValue(const char16_t* value) {
  // Line breaks stay as they are: the markup is read back by the browser, not as XML.
  groundwork::XmlEscapeOptions options;
  options.whitespaceReferences = false;
  return value ? groundwork::EscapeXmlAttribute(value, options) : std::u16string();
}

std::u16string EscapeCLVText(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/true, /*dashes=*/false);
}

void AppendCLVAttrib(std::u16string& html, const char16_t* name, const std::u16string& value) {
  html += CreateCLVAttribText(name, value.c_str());
  html += u' ';
}
