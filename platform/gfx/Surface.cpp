/*
 * Measures text with fonts opened once at a fixed reference size and scaled linearly to the em
 * asked for, and draws themed elements as rendered pictures. The text functions that need a font
 * get it from one lookup, which keeps opened fonts in a map under a mutex with a per-thread
 * shortcut in front of it. A font that comes back null gives empty measurements, lists or
 * optionals rather than an error. Two process-wide counts tell how much text was measured and how
 * often.
 */
#include "platform/gfx/Surface.h"

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/LongLines.h"

namespace gfx {

namespace {

// Fonts are opened at this em height in pixels and measurements scaled from it: large
// enough that rounded glyph advances are exact to a small fraction of a pixel at any
// size the canvas draws.
constexpr int kReferenceEm = 2048;

using FontKey = std::tuple<std::u16string, bool, bool>;

// The pointer stays good after the lock is released, since entries are never erased and each font
// sits in its own allocation.
const platform::Font* ReferenceFont(const TextFont& font) {
  static std::mutex mutex;
  static std::map<FontKey, std::unique_ptr<platform::Font>> cache;
  const bool bold = (font.style & 1) != 0, italic = (font.style & 2) != 0;
  // Runs of one font follow each other: the font last found on this thread, without a
  // copy of its name or the lock. The cache keeps every font for the process.
  thread_local FontKey lastKey;
  thread_local const platform::Font* last = nullptr;
  // A null `last` fails this test, so a font that could not be opened goes to the map each time.
  // Its null entry is found there and opening is not tried again.
  if (last && std::get<1>(lastKey) == bold && std::get<2>(lastKey) == italic && std::get<0>(lastKey) == font.resolved)
    return last;
  FontKey key{font.resolved, bold, italic};
  // Held through Create as well, so two threads asking for the same new font open it once.
  std::lock_guard<std::mutex> lock(mutex);
  auto found = cache.find(key);
  if (found == cache.end()) {
    platform::FontDescription description;
    description.face = font.resolved;
    description.height = -kReferenceEm;
    description.weight = std::get<1>(key) ? 700 : 400;
    description.italic = std::get<2>(key);
    found = cache.emplace(key, platform::Font::Create(description)).first;
  }
  // Moved only now: the map took its own copy of the key above. `lastKey` and `last` must change
  // together, or the shortcut would return another font.
  lastKey = std::move(key);
  last = found->second.get();
  return last;
}

}  // namespace

DeviceInfo DeviceInfo::Plain(int width, int height, int dpiX, int dpiY) {
  DeviceInfo info;
  info.width = info.physicalWidth = width;
  info.height = info.physicalHeight = height;
  info.dpiX = dpiX;
  info.dpiY = dpiY;
  return info;
}

DeviceInfo DeviceInfo::Screen(int width, int height) {
  return Plain(width, height, platform::ScreenDpiX(), platform::ScreenDpiY());
}

// The picture's size comes from two opposite corners on the device; the absolute differences keep
// it positive under a mirroring transform.
void Surface::Element(const ElementInfo& element, const ElementPainter& painter, const DrawContext& context) {
  const RectD& r = element.rect;
  PointD a = context.toDevice.Map({r.left, r.top});
  PointD b = context.toDevice.Map({r.right, r.bottom});
  int width = static_cast<int>(std::lround(std::abs(b.x - a.x)));
  int height = static_cast<int>(std::lround(std::abs(b.y - a.y)));
  // A side under half a pixel rounds to 0, and then nothing is rendered.
  if (width <= 0 || height <= 0) return;
  Bitmap picture = painter.Render(element, width, height, context.toDevice.LinearScale());
  if (picture.IsNull()) return;
  ImageDraw draw;
  draw.source = {0, 0, double(picture.Width()), double(picture.Height())};
  // The destination stays in the caller's coordinates because Image gets the same context and its
  // transform.
  draw.destination = r;
  Image(picture, draw, context);
}

namespace {

std::atomic<size_t> g_laidOutTexts{0};

}  // namespace

TextExtent Surface::MeasureText(const TextFont& font, std::u16string_view text) const {
  // Empty text is not counted, yet it still gets the font's ascent and descent, with a width of 0.
  if (!text.empty()) ++g_laidOutTexts;
  TextExtent extent;
  const platform::Font* reference = ReferenceFont(font);
  if (!reference) return extent;
  double scale = font.emSize / kReferenceEm;
  extent.ascent = reference->Ascent() * scale;
  extent.descent = reference->Descent() * scale;
  if (!text.empty()) extent.width = double(LineWidth(*reference, text)) * scale;
  return extent;
}

void Surface::MeasureBoundaries(const TextFont& font, std::u16string_view text,
                                std::vector<TextBoundary>& boundaries) const {
  boundaries.clear();
  ++g_laidOutTexts;
  const platform::Font* reference = ReferenceFont(font);
  if (!reference) return;
  const double scale = font.emSize / kReferenceEm;
  for (const platform::Font::Boundary& b : reference->LineBoundaries(text))
    boundaries.push_back({b.offset, double(b.before) * scale});
}

// The range is divided by the scale to reach the reference font's units, and each left edge is
// multiplied back. At an em of 1024 the scale is 0.5, so [100, 200] is looked up as [200, 400].
// The em check keeps the division from meeting zero.
bool TextStretches(const TextFont& font, std::u16string_view text, double from, double to,
                   std::vector<TextStretch>& stretches) {
  stretches.clear();
  const platform::Font* reference = ReferenceFont(font);
  if (!reference || font.emSize <= 0) return false;
  const double scale = font.emSize / kReferenceEm;
  std::vector<LineStretch> parts;
  if (!LineStretches(*reference, text, from / scale, to / scale, parts)) return false;
  for (const LineStretch& part : parts) stretches.push_back({part.offset, part.length, double(part.left) * scale});
  return true;
}

size_t MeasuredTextUnits() { return MeasuredLineUnits(); }

size_t LaidOutTexts() { return g_laidOutTexts.load(); }

std::optional<FontFileInfo> FindFontFile(const TextFont& font) {
  const platform::Font* reference = ReferenceFont(font);
  if (!reference) return std::nullopt;
  return FontFileInfo{reference->Family(), reference->File()};
}

std::vector<TextFace> MeasuredFaces(const TextFont& font, std::u16string_view text) {
  std::vector<TextFace> faces;
  const platform::Font* reference = ReferenceFont(font);
  if (!reference) return faces;
  for (const platform::Font::FacePiece& piece : reference->FacePieces(text))
    faces.push_back({piece.offset, piece.length, platform::FromUtf8(reference->FaceFamily(piece.face))});
  return faces;
}

}  // namespace gfx
