#include "core/forms/FormCtrlMarkup.h"

#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"

std::u16string CtrlDataTypeToString(EFormCtrlDataType type) {
  switch (type) {
    case eCtrlDataTypeText:
      return u"text";
    case eCtrlDataTypeInteger:
      return u"integer";
    case eCtrlDataTypeDecimal:
      return u"decimal";
  }
  return {};
}

std::u16string CreateCLVAttribText(const char16_t* name, const char16_t* value) {
  std::u16string text = u"clv:";
  text += name ? name : u"";
  text += u"=\"";
  text += value ? value : u"";
  text += u'"';
  return text;
}

std::u16string CreateCLVAttribText(const char* name, const char16_t* value) {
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
  std::u16string out;
  if (!value) return out;
  for (const char16_t* p = value; *p; ++p) {
    switch (*p) {
      case u'&':
        out += u"&amp;";
        break;
      case u'"':
        out += u"&quot;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      default:
        out += *p;
    }
  }
  return out;
}

std::u16string EscapeCLVText(const std::u16string& text) { return groundwork::HtmlEscape(text.c_str(), false, true, false); }

void AppendCLVAttrib(std::u16string& html, const char16_t* name, const std::u16string& value) {
  html += CreateCLVAttribText(name, value.c_str());
  html += u' ';
}
