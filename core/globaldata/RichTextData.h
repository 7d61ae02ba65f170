#pragma once
// The value blocks of stored property values.
//
// A memo value is HTML, optionally followed by the picture-data marker and the picture
// block: entries joined by ",", each a key up to and including its first "}" and the
// picture's data behind it. The HTML shows a picture when it contains the picture's key.
// A formula value is the last result, or after a failed evaluation the formula-error
// marker followed by the error message.

#include <map>
#include <string>

inline constexpr char16_t kRichTextImageDataMarker[] =
    u"RICHTEXT_IMAGEDATABLOCK_BEGIN_{2A524251-D779-480b-9868-19A279D9770F}:";
inline constexpr char16_t kFormulaErrorMessageMarker[] =
    u"FORMULA_ERRORMESSAGEBLOCK_BEGIN_{793EE4B7-2FFA-41fd-BE44-7A75D958B310}:";

// The picture block behind the first marker; empty without a marker.
std::u16string ExtractRichTextImgData(const std::u16string& value);
// Cuts the value at the first picture-data marker; unchanged without one.
void RemoveRichTextImgData(std::u16string& value);
// Adds the entries of a picture block to the map (key to data); a key already held keeps
// its first data.
void ParseRichTextImageData(const char16_t* block, std::map<std::u16string, std::u16string>& pictures);
// Rebuilds the block from the pictures that the HTML still shows, each once, in key order.
void RemoveUnusedRichTextImgData(std::u16string& block, const char16_t* html);
// The plain text of a memo value (picture block removed, HTML converted, line breaks kept).
std::u16string RichTextDataToPlainText(const char16_t* value);
// The memo value of a plain text (null read as empty): HTML-escaped, line breaks as "<br/>",
// runs of spaces kept with "&nbsp;". Every other character stays itself, so that a hyphen
// and a dash of any length come back as they were.
std::u16string PlainTextToRichTextData(const char16_t* text);

// The error message behind the first formula-error marker; empty without one.
std::u16string ExtractFormulaErrorMsgData(const std::u16string& value);
// The text before the first formula-error marker; the whole value without one.
std::u16string StripFormulaErrorMsgData(const std::u16string& value);
// Cuts the value at the first formula-error marker; unchanged without one.
void RemoveFormulaErrorMsgData(std::u16string& value);
