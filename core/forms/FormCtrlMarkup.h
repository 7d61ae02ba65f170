#pragma once
// The shared words of form control markup. Every control that a form page holds is one
// element (or a small nest) whose attributes carry the prefix "clv" of the program's
// namespace (groundwork/ClvNamespace.h), written as a plain prefix: clv:controlname="x".
// The producers (CFormTextBoxProxy and its siblings) write the attributes through
// CreateCLVAttribText, each followed by one blank; the form XML conversion, the data-table
// code and the form view read them back.
//
// Values in markup are protected in two ways:
// - free texts that users type (default values, item texts, formulas, display names, ...)
//   go through groundwork::HtmlEscape with only its line-break option, so that a CR LF
//   shows as "<br/>";
// - every other value that lands in an attribute (ids, control names, data-source paths,
//   date patterns, style texts) goes through EscapeCLVAttribValue. Data-source paths are
//   built from category and field names that data-definitions files of other people bring
//   in, so none of them may end an attribute early. A value without "&", '"', "<" or ">"
//   is written byte for byte as it is.

#include <string>

#include "core/forms/FormDocUtil.h"  // CreateNewControlID

// The data type of a value control, written as clv:datatype.
enum EFormCtrlDataType : int { eCtrlDataTypeText = 0, eCtrlDataTypeInteger = 1, eCtrlDataTypeDecimal = 2 };

// "text", "integer", "decimal"; the empty word for any other value.
std::u16string CtrlDataTypeToString(EFormCtrlDataType type);

// "clv:" name "=\"" value "\"": nothing added around it and nothing escaped. Narrow
// arguments are UTF-8.
std::u16string CreateCLVAttribText(const char16_t* name, const char16_t* value);
std::u16string CreateCLVAttribText(const char* name, const char16_t* value);
std::u16string CreateCLVAttribText(const char16_t* name, const char* value);
std::u16string CreateCLVAttribText(const char* name, const char* value);

// The value made safe inside a double-quoted attribute: "&", '"', "<" and ">" become
// entities; nothing else changes (line breaks stay as they are). A null text is empty.
std::u16string EscapeCLVAttribValue(const char16_t* value);
inline std::u16string EscapeCLVAttribValue(const std::u16string& value) { return EscapeCLVAttribValue(value.c_str()); }

// A user text escaped for markup as the producers do it: groundwork::HtmlEscape with only
// the line-break option (a CR LF pair becomes "<br/>").
std::u16string EscapeCLVText(const std::u16string& text);

// Appends CreateCLVAttribText(name, value) and one blank.
void AppendCLVAttrib(std::u16string& html, const char16_t* name, const std::u16string& value);

// The word of a flag: "true" or "false".
inline const char16_t* CLVBoolText(bool value) { return value ? u"true" : u"false"; }
