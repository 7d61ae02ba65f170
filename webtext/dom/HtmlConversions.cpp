#include "webtext/dom/HtmlConversions.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "groundwork/NumberUtil.h"
#include "platform/base/Ascii.h"
#include "platform/html/dom/Style.h"

namespace {

constexpr const char16_t* kSizeKeywords[7] = {u"xx-small", u"x-small", u"small",   u"medium",
                                              u"large",    u"x-large", u"xx-large"};

int HexDigit(char16_t c) {
  if (platform::IsAsciiDigit(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

const char16_t* SizeIntToTextMap(int size) { return size >= 1 && size <= 7 ? kSizeKeywords[size - 1] : u"small"; }

int TextMaptoSizeInt(const char16_t* keyword) {
  if (keyword)
    for (int size = 1; size <= 7; ++size)
      if (std::u16string_view(keyword) == kSizeKeywords[size - 1]) return HTMLToPoint(size);
  return HTMLToPoint(3);
}

int PointToHTML(int points) {
  if (points <= 9) return 1;
  if (points <= 11) return 2;
  if (points <= 13) return 3;
  if (points <= 17) return 4;
  if (points <= 23) return 5;
  if (points <= 35) return 6;
  return 7;
}

int HTMLToPoint(int size) {
  static constexpr int kPoints[7] = {8, 10, 12, 14, 18, 24, 36};
  if (size <= 1) return kPoints[0];
  if (size >= 7) return kPoints[6];
  return kPoints[size - 1];
}

unsigned long FlipColor(unsigned long color) {
  return ((color & 0xFFul) << 16) | (color & 0xFF00ul) | ((color >> 16) & 0xFFul);
}

unsigned long HexToColor(const char16_t* text) {
  if (!text || !*text) return 0;
  const char16_t* p = text + 1;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  if (p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && HexDigit(p[2]) >= 0) p += 2;
  // A 32-bit long, saturated on overflow as the C library does.
  int64_t value = 0;
  for (int digit; (digit = HexDigit(*p)) >= 0; ++p) value = value > INT32_MAX ? value : value * 16 + digit;
  if (negative)
    value = value > int64_t(INT32_MAX) + 1 ? INT32_MIN : -value;
  else if (value > INT32_MAX)
    value = INT32_MAX;
  return static_cast<uint32_t>(static_cast<int32_t>(value));
}

std::u16string ColorToHex(unsigned long color) {
  std::u16string digits = groundwork::BaseIntToStr(static_cast<int>(static_cast<uint32_t>(color)), 16);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), u'0');
  return u"#" + digits;
}

unsigned long HTMLColorToColor(VARIANT* value, unsigned long defaultColor) {
  if (!value) return defaultColor;
  if (value->vt == VT_I4) return static_cast<unsigned long>(value->lVal);
  if (value->vt != VT_BSTR || !value->bstrVal || !*value->bstrVal) return defaultColor;
  std::u16string_view text(value->bstrVal, platform::SysStringLen(value->bstrVal));
  if (text == u"transparent") return defaultColor;
  // Colour names, "#rgb" and "rgb()" as the engine reads them; anything else by its digits.
  COLORREF named = 0;
  if (html::ParseColor(text, &named)) return named;
  return FlipColor(HexToColor(value->bstrVal));
}

double ConvertHTMLLengthUnit(const char16_t* text, CUnitConvert::CMeasurementUnits target) {
  std::u16string_view length(text ? text : u"");
  if (length.size() < 3) return 0;
  struct Suffix {
    std::u16string_view text;
    CUnitConvert::CMeasurementUnits unit;
  };
  static constexpr Suffix kSuffixes[] = {
      {u"in", CUnitConvert::Inches}, {u"cm", CUnitConvert::Centimeters}, {u"mm", CUnitConvert::Millimeters},
      {u"pt", CUnitConvert::Points}, {u"pc", CUnitConvert::Picas},       {u"px", CUnitConvert::PixelsX},
  };
  std::u16string_view suffix = length.substr(length.size() - 2);
  for (const Suffix& s : kSuffixes) {
    if (s.text != suffix) continue;
    std::u16string number(length.substr(0, length.size() - 2));
    double value = groundwork::StrToDouble(number.c_str(), groundwork::eRawFormat, 0.0);
    return ConvertToUnit(value, s.unit, target);
  }
  return 0;
}
