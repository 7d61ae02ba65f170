// Style declarations and colours of the HTML engine over outside text (the "style"
// attributes of pages and forms): declarations come out with lower-case names, one per
// property, trimmed values that read back by name; a parsed colour is a colour; the
// inline style of an element follows what is set.
//
// Input: UTF-8 text; a first NUL splits off a property name and value to set.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/Utf.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Style.h"

namespace {

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

void CheckList(const html::StyleList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& [name, value] = list[i];
    FUZZ_CHECK(!name.empty() && !value.empty());
    FUZZ_CHECK(!IsWhite(value.front()) && !IsWhite(value.back()));
    for (char16_t c : name) FUZZ_CHECK(!(c >= u'A' && c <= u'Z'));
    for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(!html::EqualsNoCase(list[j].first, name));
    FUZZ_CHECK(html::StyleValue(list, name) == value);
    COLORREF color = 0xFFFFFFFF;
    if (html::ParseColor(value, &color)) FUZZ_CHECK(color <= 0xFFFFFF);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const std::u16string text = platform::FromUtf8(in.Text());
  const std::u16string property = platform::FromUtf8(in.Text());
  const std::u16string value = platform::FromUtf8(in.Rest());

  html::StyleList list = html::ParseStyle(text);
  CheckList(list);
  CheckList(html::ParseStyle(html::StyleText(list)));
  html::SetStyleValue(list, property, value);
  if (!property.empty()) FUZZ_CHECK(html::StyleValue(list, property) == value);
  COLORREF color = 0xFFFFFFFF;
  if (html::ParseColor(text, &color)) FUZZ_CHECK(color <= 0xFFFFFF);

  html::Ref<html::Document> doc = html::ParseDocument("<p id=x>styled</p>");
  html::Element* element = doc->FindById(u"x");
  FUZZ_CHECK(element != nullptr);
  html::SetInlineStyleText(*element, text);
  const std::u16string* written = element->GetAttribute(u"style");
  FUZZ_CHECK(!written || *written == html::StyleText(html::ParseStyle(text)));
  html::SetInlineStyleValue(*element, property, value);
  (void)html::InlineStyleValue(*element, property);
  return 0;
}
