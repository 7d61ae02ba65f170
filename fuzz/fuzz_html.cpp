// HTML markup of any bytes: parsed into the document model, serialized, and the result
// parsed again as the content of a few elements (as inner and outer HTML setters do).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Serializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  html::Ref<html::Document> doc = html::ParseDocument(text);
  std::u16string out = html::OuterHtml(*doc);
  for (const char16_t* context : {u"TD", u"TABLE", u"v:group"}) {
    auto nodes = html::ParseFragment(*doc, out, context);
    for (auto& n : nodes) doc->Body()->AppendChild(*n);
  }
  (void)html::InnerHtml(*doc->Body());
  return 0;
}
