#pragma once
// The Qt back ends: a picture in memory (back buffers, pictures, image files), PDF files
// and printers. Each paints through one QPainter with the transform of each call; hatch
// patterns stay in device pixels (scaled on printers and PDF pages), pens are device-wide
// with GDI+'s dash patterns, and text is set in the substituted family at the size the
// canvas measured, without ligatures. Drawing text needs the application's
// QGuiApplication.

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Surface.h"

namespace gfx {

class QtPainterBackend;
class ImageSurface;

// The common part: forwards drawing to the painter of the derived surface.
class QtSurface : public Surface {
 public:
  ~QtSurface() override;
  const DeviceInfo& Info() const override { return m_info; }
  void Fill(const Figures& figures, FillMode mode, const FillStyle& style, const DrawContext& context) override;
  void Stroke(const Figures& figures, const StrokeStyle& style, const DrawContext& context) override;
  void Text(const TextRun& run, const DrawContext& context) override;
  void KeptText(const TextRun& run, const DrawContext& context, TextRunMemo& memo) override;
  void Image(const Bitmap& bitmap, const ImageDraw& draw, const DrawContext& context) override;
  // Draws a picture in memory as it stands, without a copy of its pixels.
  void Image(const ImageSurface& picture, const ImageDraw& draw, const DrawContext& context);
  void Element(const ElementInfo& element, const ElementPainter& painter, const DrawContext& context) override;
  // False when the surface could not be opened (a file that cannot be written, an
  // unknown printer); drawing on it then does nothing.
  bool IsValid() const { return m_backend != nullptr; }
  // The characters of the laid-out text runs kept to be drawn again (for diagnostics and
  // tests).
  size_t KeptTextChars() const;
  // The characters of the text runs laid out afresh to be drawn, since the surface was
  // made (for tests).
  size_t LaidOutTextChars() const;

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
  // The families of the faces whose glyphs draw that stretch of the run here, one for
  // each of its glyph runs (for diagnostics and tests).
  std::vector<std::u16string> GlyphFamilies(const TextRun& run, size_t offset, size_t length) const;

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
  // Stops without a file: what was drawn is dropped and the target is left as it was.
  void Abort();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

struct PrinterSetup {
  std::u16string printerName;  // empty: the default printer
  std::string outputFile;      // set: print into this PDF file instead
  bool pdf = false;            // a PDF file's page, before the file is named
  bool landscape = false;
  int dpi = 0;  // 0: the printer's resolution
  std::u16string documentName;
  int paperNumber = 0;  // the Windows paper number (9 A4); 0: the printer's default
  int copies = 1;
  bool collate = false;
};

class PrinterSurface : public QtSurface {
 public:
  explicit PrinterSurface(const PrinterSetup& setup);
  ~PrinterSurface() override;
  bool NewPage() override;
  bool Finish();
  // Cancels the job: nothing more reaches the printer, and a file is not written.
  void Abort();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The device a printer job with this setup would draw on (its page at its resolution),
// without starting a job; a device of no size for a printer that does not exist.
DeviceInfo PrinterDeviceInfo(const PrinterSetup& setup);

// One paper a printer offers: its Windows number (0 when it has none), its name and its
// portrait size in tenths of a millimetre.
struct PrinterPaperDescription {
  int number = 0;
  std::u16string name;
  int width = 0;
  int height = 0;
};

// An installed printer as the print system describes it.
struct PrinterDescription {
  std::u16string name;
  bool isDefault = false;
  bool busy = false;    // printing now
  bool failed = false;  // stopped or in error
  bool remote = false;  // a queue of another machine
  std::u16string makeAndModel;
  std::u16string location;
  std::u16string description;
  std::vector<PrinterPaperDescription> papers;
};

// The printers of the print system, in its order.
std::vector<PrinterDescription> InstalledPrinters();

}  // namespace gfx
