// The image files of Bitmap, read and written through Qt's image codecs, and the
// conversions between Bitmap and QImage.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/gfx/FileOutput.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/QtCanvas.h"

namespace gfx {

namespace {

// The size the reader reports is tested before any pixel is decoded, so an oversized picture costs
// no large allocation. The product is taken in 64 bits, since 65536 x 65536 would overflow an int.
// A format that reports no size goes straight to decoding.
std::optional<Bitmap> Read(QImageReader& reader) {
  QSize size = reader.size();
  if (size.isValid() && int64_t(size.width()) * size.height() > kMaxBitmapPixels) return std::nullopt;
  QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return FromQImage(image);
}

}  // namespace

std::optional<Bitmap> Bitmap::Load(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  return Read(reader);
}

std::optional<Bitmap> Bitmap::FromBytes(const std::vector<uint8_t>& bytes) {
  if (bytes.size() > size_t(std::numeric_limits<int>::max())) return std::nullopt;
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return Read(reader);
}

// An empty encoding means failure, and then the file at the path is left untouched.
bool Bitmap::Save(const std::string& path, ImageFormat format, int quality) const {
  std::vector<uint8_t> bytes = Encode(format, quality);
  return !bytes.empty() && WriteFileReplacing(path, bytes);
}

std::vector<uint8_t> Bitmap::Encode(ImageFormat format, int quality) const {
  if (IsNull()) return {};
  const char* name = nullptr;
  switch (format) {
    case ImageFormat::Png: name = "png"; break;
    case ImageFormat::Jpeg: name = "jpeg"; break;
    case ImageFormat::Bmp: name = "bmp"; break;
    case ImageFormat::Gif: return {};
  }
  QImage image = ToQImage(*this);
  // JPEG and BMP carry no transparency: flatten onto white as Windows' writers do.
  if (format != ImageFormat::Png) {
    // Black at alpha 128, for example, ends as a grey of about 127.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    image = flat;
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, name);
  // Clamping turns -1, which Qt reads as its default quality, into 0, and 150 into 100.
  if (format == ImageFormat::Jpeg) writer.setQuality(std::clamp(quality, 0, 100));
  if (!writer.write(image)) return {};
  return std::vector<uint8_t>(data.begin(), data.end());
}

QImage ToQImage(const Bitmap& bitmap) {
  if (bitmap.IsNull()) return QImage();
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
  // Copied row by row because QImage has its own line stride, while the bitmap's rows follow each
  // other with no padding, four bytes a pixel.
  for (int y = 0; y < bitmap.Height(); ++y)
    std::memcpy(image.scanLine(y), bitmap.Bits() + size_t(y) * bitmap.Width(), size_t(bitmap.Width()) * 4);
  return image;
}

Bitmap FromQImage(const QImage& source) {
  if (source.isNull()) return Bitmap();
  // Brings any source depth to 32 bits with unmultiplied alpha, which the row copy below relies
  // on.
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  Bitmap bitmap(image.width(), image.height());
  if (bitmap.IsNull()) return bitmap;
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(bitmap.Bits() + size_t(y) * image.width(), image.constScanLine(y), size_t(image.width()) * 4);
  return bitmap;
}

}  // namespace gfx
