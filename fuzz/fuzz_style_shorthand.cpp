// Longhands read through shorthands over outside text (the "style" attributes of pages and
// forms): every property reads without fault, and a property set reads back as set.
//
// Input: UTF-8 style text; a first NUL splits off a property name, a second its value.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/StyleShorthand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const std::u16string text = platform::FromUtf8(in.Text());
  const std::u16string property = platform::FromUtf8(in.Text());
  const std::u16string value = platform::FromUtf8(in.Rest());

  html::StyleList list = html::ParseStyle(text);
  for (const char16_t* name :
       {u"border-left-color", u"border-top-width", u"border-bottom-style", u"border-width", u"border-color",
        u"border-style", u"padding", u"padding-left", u"margin-top", u"font-size", u"font-family", u"line-height",
        u"font-weight", u"background-color", u"border", u"font"})
    html::CascadedStyleValue(list, name);
  if (!property.empty()) html::CascadedStyleValue(list, property);
  bool plain = !property.empty() && !value.empty();
  for (char16_t c : property) plain = plain && ((c >= u'a' && c <= u'z') || c == u'-');
  if (plain) {
    html::SetCascadedStyleValue(list, property, value);
    FUZZ_CHECK(html::CascadedStyleValue(list, property) == value);
    FUZZ_CHECK(!html::StyleValueShadowed(list, property));
  }
  return 0;
}
