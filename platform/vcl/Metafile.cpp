// Metafiles: pictures of shapes, read by the canvas's metafile reader, recorded through a
// metafile canvas and written as EMF or placeable WMF.

#include <cmath>

#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/FileOutput.h"
#include "platform/gfx/MetafileReader.h"
#include "platform/gfx/MetafileSurface.h"
#include "platform/gfx/QtSurface.h"
#include "platform/vcl/Graphics.h"

namespace vcl {

namespace {

// An inch is 2540 hundredths of a millimetre and 96 pixels, so a pixel is about 26.46 of them: 100
// pixels give 2646, and 2646 rounds back to 100.
constexpr double kHundredthsPerPixel = 2540.0 / 96;

int ToPixels(int hundredthsOfMm) { return int(std::lround(hundredthsOfMm / kHundredthsPerPixel)); }

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The length test comes first: for a text shorter than the suffix the subtraction would wrap
  // around.
  return text.size() >= suffix.size() && platform::EqualsNoCaseAscii(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() = default;

// Negative sizes become 0. The recorded picture is left as it is; DrawShapes fits it to the
// rectangle it is given.
void TMetafile::SetWidth(int width) {
  m_width = std::max(0, width);
  Changed();
}

void TMetafile::SetHeight(int height) {
  m_height = std::max(0, height);
  Changed();
}

int TMetafile::MMWidth() const { return int(std::lround(m_width * kHundredthsPerPixel)); }
int TMetafile::MMHeight() const { return int(std::lround(m_height * kHundredthsPerPixel)); }
void TMetafile::SetMMWidth(int hundredthsOfMm) { SetWidth(ToPixels(hundredthsOfMm)); }
void TMetafile::SetMMHeight(int hundredthsOfMm) { SetHeight(ToPixels(hundredthsOfMm)); }

void TMetafile::Clear() {
  m_picture.reset();
  m_width = m_height = 0;
  Changed();
}

// The picture is shared, not copied, which works because it is held as const. Picture and size
// change together before the one Changed call.
void TMetafile::Take(std::shared_ptr<const gfx::RecordingSurface> picture, int width, int height) {
  m_picture = std::move(picture);
  m_width = width;
  m_height = height;
  Changed();
}

gfx::Bitmap TMetafile::Image() const {
  // The product is widened first, since 50000 x 50000 would overflow an int.
  if (Empty() || int64_t(m_width) * m_height > gfx::kMaxBitmapPixels) return gfx::Bitmap();
  gfx::ImageSurface surface(m_width, m_height, gfx::Color(0));
  gfx::DeviceContext dc(surface);
  DrawShapes(dc, {0, 0, m_width, m_height});
  return surface.ToBitmap();
}

bool TMetafile::DrawShapes(gfx::DeviceContext& dc, const gfx::Rect& destination) const {
  if (m_picture) dc.PlayPicture(*m_picture, destination);
  return true;
}

void TMetafile::LoadFromBytes(const std::vector<std::uint8_t>& bytes) {
  gfx::MetafileReadResult read = gfx::ReadMetafile(bytes);
  // Throws before any member changes, so a failed load keeps the previous picture, size and
  // format.
  if (!read.picture) throw EInvalidGraphic(u"The metafile cannot be read: " + platform::FromUtf8(read.error));
  m_enhanced = read.picture->enhanced;
  Take(read.picture->picture, read.picture->width, read.picture->height);
}

std::vector<std::uint8_t> TMetafile::SaveToBytes(bool enhanced) const {
  if (Empty()) return {};
  static const std::vector<gfx::RecordedCommand> kNothing;
  const auto& commands = m_picture ? m_picture->Commands() : kNothing;
  gfx::MetafileFrame frame{m_width, m_height, 96};
  if (m_picture) {
    // The frame of the recording, at the resolution that keeps the picture's size.
    const gfx::DeviceInfo& info = m_picture->Info();
    // Commands stay in the recording's own units, so the resolution carries the size: a recording
    // 1000 wide shown at 480 pixels is written at 200 dpi. The inner max prevents division by
    // zero.
    frame = {info.width, info.height, std::max(1, int(std::lround(info.width * 96.0 / std::max(1, m_width))))};
  }
  return enhanced ? gfx::WriteEmf(commands, frame) : gfx::WriteWmf(commands, frame);
}

bool TMetafile::WriteFile(const std::string& path) const {
  // The extension, in any case, overrides the format remembered from loading; other names keep
  // that format.
  bool enhanced = m_enhanced;
  if (EndsWith(path, ".wmf")) enhanced = false;
  if (EndsWith(path, ".emf")) enhanced = true;
  return gfx::WriteFileReplacing(path, SaveToBytes(enhanced));
}

void TMetafile::SetImage(gfx::Bitmap image) {
  auto surface = std::make_shared<gfx::RecordingSurface>(gfx::DeviceInfo::Plain(image.Width(), image.Height()));
  gfx::DeviceContext dc(*surface);
  dc.StretchBlt({0, 0, image.Width(), image.Height()}, image, {0, 0, image.Width(), image.Height()});
  Take(surface, image.Width(), image.Height());
}

void TMetafile::Assign(const TPersistent& Source) {
  // Tested before TGraphic, whose branch would turn the shapes into a bitmap.
  if (auto* metafile = dynamic_cast<const TMetafile*>(&Source)) {
    m_enhanced = metafile->m_enhanced;
    Take(metafile->m_picture, metafile->m_width, metafile->m_height);
    return;
  }
  if (auto* graphic = dynamic_cast<const TGraphic*>(&Source)) {
    SetImage(graphic->Image());
    return;
  }
  TGraphic::Assign(Source);
}

// Drawing goes to a new surface; the metafile keeps its old picture until the destructor runs, so
// it must outlive this canvas.
TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, const gfx::DeviceContext* reference) : m_metafile(metafile) {
  int dpi = reference ? std::max(1, reference->GetDeviceCaps(gfx::LOGPIXELSX)) : 96;
  m_width = metafile.Width();
  m_height = metafile.Height();
  // A metafile without a size takes the reference's page: 4960 dots at 600 dpi become 794 pixels.
  // With no reference it is 1 x 1.
  if (m_width <= 0 || m_height <= 0) {
    // The reference's page, in 96-dpi pixels.
    m_width = reference ? int(std::lround(reference->GetDeviceCaps(gfx::HORZRES) * 96.0 / dpi)) : 1;
    m_height = reference ? int(std::lround(reference->GetDeviceCaps(gfx::VERTRES) * 96.0 / dpi)) : 1;
  }
  m_width = std::max(1, m_width);
  m_height = std::max(1, m_height);
  // The surface is measured in device dots, so those 794 pixels become 4963 at 600 dpi.
  m_surface = std::make_shared<gfx::MetafileSurface>(int(std::lround(m_width * dpi / 96.0)),
                                                     int(std::lround(m_height * dpi / 96.0)), dpi);
  Attach(*m_surface, dpi);
}

TMetafileCanvas::~TMetafileCanvas() {
  // Detached first, so that the canvas has let go of the surface when the metafile takes it. The
  // size taken is the one fixed at construction, replacing any set since.
  Detach();
  m_metafile.Take(m_surface, m_width, m_height);
}

}  // namespace vcl
