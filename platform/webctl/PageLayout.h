#pragma once
// The layout of a page the browser control shows, with its painting: text measured with
// the desktop's fonts, pictures sized by the headers of the files the browser reads for
// them (never decoded for layout, so a small file that claims a huge picture costs
// nothing) and decoded once for painting (refused beyond the canvas's pixel limit), and
// the page painted for the control's screen, for pictures (IViewObject::Draw) and prints.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/DocumentLayout.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/layout/PagePainter.h"

namespace vcl {

class PageLayout final : public html::browser::DocumentLayout {
 public:
  PageLayout(html::Document& doc, int width, int height, html::browser::PictureReader pictures);
  ~PageLayout() override;

  void SetViewSize(int width, int height) override;
  // Draws the content (no overlays) with the view stretched over `bounds` of the device
  // context (a gfx::DeviceContext).
  HRESULT Draw(HDC dc, const RECT& bounds) override;

  // Lays the page out now when it names pictures (its layout sizes them), so that they are
  // read while the reader answers for the page's load: called as the page completes. A page
  // that names none is laid out when first needed.
  void SizePictures();

  // The layout attached to the document, when it is one of these.
  static PageLayout* Of(const html::Document& doc);

  html::Document& Doc() const { return *m_doc; }
  html::LitehtmlLayout& Layout() { return m_layout; }
  html::layout::PagePainter& Painter() { return m_painter; }
  int ViewWidth() const { return m_width; }
  int ViewHeight() const { return m_height; }

 private:
  const gfx::Bitmap* Picture(std::u16string_view src, std::u16string_view base);

  html::Ref<html::Document> m_doc;
  html::browser::PictureReader m_read;
  gfx::RecordingSurface m_measure;
  std::map<std::pair<std::u16string, std::u16string>, std::pair<int, int>> m_sizes;
  std::map<std::pair<std::u16string, std::u16string>, std::optional<gfx::Bitmap>> m_pictures;
  int m_width, m_height;
  html::LitehtmlLayout m_layout;
  html::layout::PagePainter m_painter;
};

}  // namespace vcl
