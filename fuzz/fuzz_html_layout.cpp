// HTML markup of any bytes laid out: parsed into the document model, mirrored into the
// layout with its stylesheets and presentational attributes, and asked for every kind of
// geometry, text and style, also after a change and at a zoom.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/LitehtmlLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  html::Ref<html::Document> doc = html::ParseDocument(text);
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(640, 480));
  html::LitehtmlLayout layout(*doc, surface, 640, 480);
  auto ask = [&] {
    html::LayoutRect r;
    html::Element* parent = nullptr;
    std::u16string s;
    size_t n = 0;
    for (html::Element* e : doc->AllElements()) {
      if (++n > 200) break;
      layout.OffsetBox(*e, r, parent);
      layout.ClientBox(*e, r);
      layout.ScrollBox(*e, r);
      layout.ComputedStyle(*e, u"width", s);
      POINT p{};
      layout.CaretLocation(*e, 0, p);
    }
    if (html::Element* body = doc->Body()) {
      layout.RenderedText(*body, s);
      layout.SetScroll(*body, 100, 100000);
    }
    for (LONG y = 0; y < 480; y += 37) layout.ElementFromPoint(y, y);
    html::Node* node = nullptr;
    int offset = 0;
    layout.PointToPosition(20, 20, node, offset);
  };
  ask();
  if (html::Element* body = doc->Body()) {
    body->SetRuntimeStyle(u"zoom", u"250%");
    body->AppendChild(*doc->CreateText(u"more text"));
    ask();
  }
  return 0;
}
