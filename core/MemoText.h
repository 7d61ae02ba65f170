#pragma once
// The two forms of a memo field of a record: the stored rich text (HTML, possibly with
// picture data) and its plain-text reading. Plain text given to a memo setter is stored
// HTML-escaped, with line breaks, runs of spaces and dashes written as markup.

#include <string>

#include "core/RichTextData.h"
#include "groundwork/HtmlUtil.h"

// The stored form of a text given in the form named by rich.
inline std::u16string MemoStoredForm(const char16_t* text, bool rich) {
  if (rich) return text ? text : u"";
  return groundwork::HtmlEscape(text ? text : u"", true, true, true);
}

// The stored rich text read in the form named by rich.
inline std::u16string MemoReading(const std::u16string& stored, bool rich) {
  return rich ? stored : RichTextDataToPlainText(stored.c_str());
}
