// HTML markup of any bytes painted: laid out, then its content (borders, lists, controls,
// pictures, VML drawings with their paths, points, colours and styles) and its overlays
// (a selection over the whole body, the caret, design-mode outlines) drawn onto the
// recording surface, also scrolled and zoomed. Between the paints the drawings' elements
// change (attributes, elements taken out and put in), as a chart rewritten in place does,
// and part of the view is painted again from the drawings kept.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/dom/Range.h"
#include "platform/html/layout/PagePainter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  html::Ref<html::Document> doc = html::ParseDocument(text);
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(640, 480));
  html::LitehtmlLayout layout(*doc, surface, 640, 480);
  static const gfx::Bitmap picture(3, 3, gfx::Color(0xFF, 0, 0));
  layout.SetPictureSource([](std::u16string_view src, std::u16string_view) -> const gfx::Bitmap* {
    return src.starts_with(u"zid:") ? &picture : nullptr;
  });
  html::layout::PagePainter painter(*doc, layout);
  html::layout::PaintRequest request;
  request.viewWidth = 640;
  request.viewHeight = 480;
  painter.Paint(surface, request);
  // Some of the drawings' elements change, and a part of the view is painted again.
  std::vector<html::Element*> drawn;
  for (html::Element* e : doc->AllElements())
    if (html::IsDrawingElement(*e) && drawn.size() < 64) drawn.push_back(e);
  std::vector<html::Ref<html::Node>> kept;  // what is taken out outlives the loop
  for (size_t i = 0; i < drawn.size(); ++i) {
    html::Element& e = *drawn[i];
    html::Node* parent = e.Parent();
    if (i % 3 == 0) {
      e.SetAttribute(u"from", u"1,2");
      e.SetAttribute(u"style", u"left:3;top:4;width:50;height:60");
    } else if (i % 3 == 1 && parent) {
      kept.emplace_back(&e);
      parent->RemoveChild(e);
    } else if (parent) {
      html::Ref<html::Element> line = doc->CreateElement(u"v:line");
      parent->InsertBefore(*line, &e);
    }
  }
  request.update = gfx::RectD{10, 10, 300, 200};
  surface.Clear();
  painter.Paint(surface, request);
  request.update.reset();
  if (html::Element* body = doc->Body()) {
    html::EditContext& edit = html::EditingOf(*doc);
    edit.SelectText({body, 0}, {body, int(body->Children().size())});
    edit.Caret().Set({body, 0});
    edit.caretVisible = true;
    edit.showZeroBorders = true;
    doc->SetDesignMode(true);
    body->SetRuntimeStyle(u"zoom", u"250%");
    layout.SetScroll(*body, 10, 200);
    surface.Clear();
    request.viewToDevice = gfx::Matrix(0.5, 0, 0, 0.5, 3, 4);
    painter.Paint(surface, request);
  }
  return 0;
}
