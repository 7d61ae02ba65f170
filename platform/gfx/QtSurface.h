#pragma once
// The Qt back ends: a picture in memory (back buffers, pictures, image files), PDF files
// and printers. Each paints through one QPainter with the transform of each call; hatch
// patterns stay in device pixels (scaled on printers and PDF pages), pens are device-wide
// with GDI+'s dash patterns, and text is set in the substituted family at the size the
// canvas measured, without ligatures. Drawing text needs the application's
// QGuiApplication.

#include <memory>
#include <string>

#include "platform/gfx/Surface.h"

namespace gfx {

class QtPainterBackend;

// The common part: forwards drawing to the painter of the derived surface.
class QtSurface : public Surface {
 public:
  ~QtSurface() override;
  const DeviceInfo& Info() const override { return m_info; }
  void Fill(const Figures& figures, FillMode mode, const FillStyle& style, const DrawContext& context) override;
  void Stroke(const Figures& figures, const StrokeStyle& style, const DrawContext& context) override;
  void Text(const TextRun& run, const DrawContext& context) override;
  void Image(const Bitmap& bitmap, const ImageDraw& draw, const DrawContext& context) override;
  // False when the surface could not be opened (a file that cannot be written, an
  // unknown printer); drawing on it then does nothing.
  bool IsValid() const { return m_backend != nullptr; }

 protected:
  QtSurface();
  DeviceInfo m_info;
  std::unique_ptr<QtPainterBackend> m_backend;
};

// A picture in memory, cleared to the background colour.
class ImageSurface : public QtSurface {
 public:
  ImageSurface(int width, int height, Color background = Color(255, 255, 255, 255), int dpi = 96);
  ~ImageSurface() override;
  // The picture as drawn so far.
  Bitmap ToBitmap() const;
  bool Save(const std::string& path, ImageFormat format, int quality = 90) const;

  struct Impl;
  Impl& GetImpl() const { return *m_impl; }

 private:
  std::unique_ptr<Impl> m_impl;
};

struct PdfSetup {
  std::string path;
  double pageWidthMm = 210;
  double pageHeightMm = 297;
  double marginMm = 0;  // printable area inset on every side
  int dpi = 1200;
  std::u16string title;
};

// A PDF document; it counts as a printer surface.
class PdfSurface : public QtSurface {
 public:
  explicit PdfSurface(const PdfSetup& setup);
  ~PdfSurface() override;
  bool NewPage() override;
  // Completes the file; also done by the destructor.
  bool Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

struct PrinterSetup {
  std::u16string printerName;  // empty: the default printer
  std::string outputFile;      // set: print into this PDF file instead
  bool landscape = false;
  int dpi = 0;  // 0: the printer's resolution
  std::u16string documentName;
};

class PrinterSurface : public QtSurface {
 public:
  explicit PrinterSurface(const PrinterSetup& setup);
  ~PrinterSurface() override;
  bool NewPage() override;
  bool Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace gfx
