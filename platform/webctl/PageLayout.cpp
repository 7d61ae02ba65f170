/*
 * Ties one document to the layout engine and the page painter. Layout calls back for two things, a
 * picture's size and its decoded bitmap, and both are answered from maps keyed by source and base,
 * failures included, so the reader is asked at most once per key for each. Draw paints that same
 * layout into a device context, scaling the view to the bounds it is given.
 */
#include "platform/webctl/PageLayout.h"

#include <algorithm>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

// Members are built in the order the header declares them, which matters here: the layout is given
// m_measure, and the painter is given the layout. The measuring surface is at least 1 by 1 even
// for an empty view.
PageLayout::PageLayout(html::Document& doc, int width, int height, html::browser::PictureReader pictures)
    : m_doc(&doc),
      m_read(std::move(pictures)),
      m_measure(gfx::DeviceInfo::Plain(std::max(width, 1), std::max(height, 1)), gfx::TextMetricsKind::Font),
      m_width(std::max(0, width)),
      m_height(std::max(0, height)),
      m_layout(doc, m_measure, width, height),
      m_painter(doc, m_layout) {
  m_layout.SetImageSizer([this](std::u16string_view src, std::u16string_view base, int& w, int& h) {
    auto key = std::make_pair(std::u16string(src), std::u16string(base));
    auto known = m_sizes.find(key);
    if (known == m_sizes.end()) {
      // -1 marks a picture that could not be read or whose header gave no usable size; it is kept
      // like a size, so the failure is not tried again.
      std::pair<int, int> size{-1, -1};
      std::string bytes;
      int pw = 0, ph = 0;
      if (m_read && m_read(src, base, bytes) &&
          PictureHeaderSize(std::vector<uint8_t>(bytes.begin(), bytes.end()), pw, ph) && pw >= 0 && ph >= 0)
        size = {pw, ph};
      known = m_sizes.emplace(std::move(key), size).first;
    }
    if (known->second.first < 0) return false;
    w = known->second.first;
    h = known->second.second;
    return true;
  });
  m_layout.SetPictureSource([this](std::u16string_view src, std::u16string_view base) { return Picture(src, base); });
}

PageLayout::~PageLayout() = default;

const gfx::Bitmap* PageLayout::Picture(std::u16string_view src, std::u16string_view base) {
  auto key = std::make_pair(std::u16string(src), std::u16string(base));
  auto known = m_pictures.find(key);
  if (known == m_pictures.end()) {
    std::optional<gfx::Bitmap> picture;
    std::string bytes;
    if (m_read && m_read(src, base, bytes))
      picture = gfx::Bitmap::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    known = m_pictures.emplace(std::move(key), std::move(picture)).first;
  }
  // Later insertions do not move a map's entries, so the pointer stays good as more pictures are
  // read.
  return known->second && !known->second->IsNull() ? &*known->second : nullptr;
}

namespace {

// Whether an element of the page names a picture its layout sizes: a picture element, a
// background, or a style that may give one.
bool NamesPictures(const html::Document& doc) {
  // A "url(" of a style names a picture unless it names a behaviour ("url(#default#VML)").
  const auto givesOne = [](const std::u16string* text) {
    for (size_t at = text ? text->find(u"url(") : std::u16string::npos; at != std::u16string::npos;
         at = text->find(u"url(", at + 4)) {
      // Blanks and quotes are skipped first: url( 'a.png') stops at a and counts,
      // url('#default#VML') stops at # and the search goes on.
      size_t c = at + 4;
      while (c < text->size() && ((*text)[c] == u' ' || (*text)[c] == u'"' || (*text)[c] == u'\'')) ++c;
      if (c < text->size() && (*text)[c] != u'#') return true;
    }
    return false;
  };
  for (const html::Element* e : doc.AllElements()) {
    const std::u16string* type = e->Is(html::Tag::Input) ? e->GetAttribute(u"type") : nullptr;
    if (e->Is(html::Tag::Img) || (type && platform::EqualsNoCaseAscii(*type, u"image")) ||
        e->HasAttribute(u"background") || givesOne(e->GetAttribute(u"style")))
      return true;
    if (e->Is(html::Tag::Style)) {
      const std::u16string css = e->TextContent();
      if (givesOne(&css)) return true;
    }
  }
  return false;
}

}  // namespace

void PageLayout::SizePictures() {
  if (NamesPictures(*m_doc)) m_layout.ensureLayout();
}

void PageLayout::SetViewSize(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_layout.SetViewSize(width, height);
}

PageLayout* PageLayout::Of(const html::Document& doc) {
  return dynamic_cast<PageLayout*>(html::browser::DocumentLayout::Of(doc));
}

HRESULT PageLayout::Draw(HDC dc, const RECT& bounds) {
  auto* context = static_cast<gfx::DeviceContext*>(dc);
  // An empty view is refused here because its size divides the bounds below.
  if (!context || m_width <= 0 || m_height <= 0) return E_INVALIDARG;
  html::layout::PaintRequest request;
  // With a view 400 wide and bounds from 100 to 300 the scale is 0.5, so view x 200 lands on 200;
  // the context's own mapping is applied after that.
  gfx::Matrix viewToLogical(double(bounds.right - bounds.left) / m_width, 0, 0,
                            double(bounds.bottom - bounds.top) / m_height, bounds.left, bounds.top);
  request.viewToDevice = gfx::Matrix::Then(viewToLogical, context->Mapping().ToDevice());
  request.viewWidth = m_width;
  request.viewHeight = m_height;
  request.update = context->DeviceClip();
  request.overlays = false;
  m_painter.Paint(context->GetSurface(), request);
  return S_OK;
}

}  // namespace vcl
