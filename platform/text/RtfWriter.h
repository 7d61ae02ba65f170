#pragma once
// The RTF writer. The output reads back through our reader and other RTF readers with the
// same text and formats: a font and colour table, paragraph properties after \pard,
// character properties as they change, bullets and numbers both as their text and as
// their description, and every character outside printable ASCII as a signed \uN with a
// '?' fallback.

#include <string>

#include "platform/text/RichText.h"

namespace rtf {

std::string WriteRtf(const RichText& text);
// The RTF of [start, end): the selection's content as the clipboard carries it.
std::string WriteRtf(const RichText& text, int32_t start, int32_t end);

// The \uN parameter of a UTF-16 code unit: signed 16-bit, so units above 32767 are
// written as negative numbers.
int SignedUnicodeParameter(char16_t unit);

}  // namespace rtf
