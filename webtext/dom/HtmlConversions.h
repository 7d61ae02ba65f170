#pragma once
// Font sizes (HTML sizes 1 to 7, keywords, points), colours (HTML "#rrggbb" texts and
// Windows colour values 0x00BBGGRR) and CSS lengths as numbers of a measurement unit.

#include <string>

#include "groundwork/UnitConvert.h"
#include "platform/base/Com.h"

// The keyword of an HTML size; "small" for a size outside 1 to 7. A static string.
const char16_t* SizeIntToTextMap(int size);
// The point size of a keyword's HTML size (exact comparison); 12 for any other text.
int TextMaptoSizeInt(const char16_t* keyword);
int PointToHTML(int points);
int HTMLToPoint(int size);
// Swaps the lowest and the third byte; the highest byte is dropped.
unsigned long FlipColor(unsigned long color);
// The hexadecimal number after the text's first character, read as the C library reads a
// base-16 long; 0 for a null or empty text.
unsigned long HexToColor(const char16_t* text);
// "#" and at least six hexadecimal digits (lower case).
std::u16string ColorToHex(unsigned long color);
// A colour property as the engine hands it out: a number as it stands, a colour text as a
// Windows colour value; the default for anything else ("transparent", empty, other types).
unsigned long HTMLColorToColor(VARIANT* value, unsigned long defaultColor);
// A length with a lower-case unit suffix ("in", "cm", "mm", "pt", "pc", "px") in the
// target unit; 0 for any other text.
double ConvertHTMLLengthUnit(const char16_t* text, CUnitConvert::CMeasurementUnits target);
