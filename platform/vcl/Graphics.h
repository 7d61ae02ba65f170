#pragma once
// The canvas of the class library and its pictures. A TCanvas draws through a
// gfx::DeviceContext (its Handle) on whatever surface it is attached to: a control's
// widget while it paints, a recording surface in tests, a bitmap's pixels. A control's
// canvas works in the control's 96-dpi units and maps them to the device's pixels; a
// bitmap's canvas works in its pixels.
//
// Pictures: TGraphic and its kinds TBitmap (BMP, with a pixel format), TPNGObject,
// TJPEGImage (with a compression quality), TGIFImage (read only) and TIcon; TPicture
// holds one of them, chosen by the file extension. File names are UTF-16 and reach the
// file system as UTF-8, unchanged; a saved picture replaces its file safely.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/vcl/Controls.h"

namespace gfx {
class DeviceContext;
class Surface;
class ImageSurface;
class MetafileSurface;
class RecordingSurface;
struct Rect;
}  // namespace gfx

namespace vcl {

class TGraphic;

// A picture that cannot be read, written or made from that source.
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;
enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
using enum TBrushStyle;

class TPen : public TPersistent {
 public:
  TColor Color() const { return m_color; }
  void SetColor(TColor color) { m_color = color; }
  // Pixels of the device; 1 (and 0) is the thinnest line.
  int Width() const { return m_width; }
  void SetWidth(int width) { m_width = width < 0 ? 0 : width; }
  TPenStyle Style() const { return m_style; }
  void SetStyle(TPenStyle style) { m_style = style; }
  void Assign(const TPersistent& Source) override;

 private:
  TColor m_color = clBlack;
  int m_width = 1;
  TPenStyle m_style = psSolid;
};

class TBrush : public TPersistent {
 public:
  TColor Color() const { return m_color; }
  // Setting a colour makes a clear brush solid, as the class library does.
  void SetColor(TColor color);
  TBrushStyle Style() const { return m_style; }
  void SetStyle(TBrushStyle style) { m_style = style; }
  void Assign(const TPersistent& Source) override;

 private:
  TColor m_color = clWhite;
  TBrushStyle m_style = bsSolid;
};

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  TPen& Pen() { return m_pen; }
  TBrush& Brush() { return m_brush; }
  TFont& Font() { return m_font; }

  // The device context drawn through, or null when the canvas is not attached.
  gfx::DeviceContext* Handle() const { return m_dc.get(); }
  bool HandleAllocated() const { return m_dc != nullptr; }
  // Attaches the canvas to a surface; `unitsPerInch` logical units make an inch of the
  // device (96: a control's units; the device's own resolution: its pixels).
  void Attach(gfx::Surface& surface, int unitsPerInch);
  // Draws through a device context handed over (a painter's HDC): on its surface, with its
  // mapping, clip and objects as they stand now; null detaches.
  void SetHandle(const gfx::DeviceContext* dc);
  void Detach();

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos() const { return m_penPos; }
  // Outlines with the pen and fills with the brush; right and bottom are outside.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(int x1, int y1, int x2, int y2);
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Polyline(std::span<const TPoint> points);
  void Polygon(std::span<const TPoint> points);
  // Fills with the brush, no outline.
  void FillRect(const TRect& r);
  // A one-unit frame in the brush's colour.
  void FrameRect(const TRect& r);
  // Text at (x, y) (the top-left corner of its box) in the font's colour, over the brush
  // unless the brush is clear; the pen position does not move.
  void TextOut(int x, int y, std::u16string_view text);
  // As TextOut, clipped to `r` whose background is filled first (unless the brush is clear).
  void TextRect(const TRect& r, int x, int y, std::u16string_view text);
  int TextWidth(std::u16string_view text);
  int TextHeight(std::u16string_view text);
  TPoint TextExtent(std::u16string_view text);
  // One line of text laid out once: where a caret may stand in it, in order from its
  // start to its end (never inside a surrogate pair or a grapheme cluster), each place
  // (`offset` UTF-16 units in) with TextWidth of the text before it as `x`.
  struct TCaretStop {
    int offset = 0;
    int x = 0;
  };
  std::vector<TCaretStop> CaretStops(std::u16string_view text);
  // Pictures at their size, or stretched into `r`; a transparent picture leaves its
  // transparent colour out.
  void Draw(int x, int y, const TGraphic& graphic);
  void StretchDraw(const TRect& r, const TGraphic& graphic);
  // The clip rectangle in logical units (the whole device when nothing clips).
  TRect ClipRect() const;

 private:
  void Prepare(bool pen, bool brush, bool font);

  TPen m_pen;
  TBrush m_brush;
  TFont m_font;
  std::unique_ptr<gfx::DeviceContext> m_dc;
  int m_unitsPerInch = 96;
  TPoint m_penPos;
};

// The pixel formats of bitmaps; the format decides the depth of a saved BMP.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
using enum TPixelFormat;
enum class TTransparentMode { tmAuto, tmFixed };
using enum TTransparentMode;

// The size a picture file's header gives (PNG, JPEG, BMP, GIF), without decoding it; false
// when the bytes name none.
bool PictureHeaderSize(const std::vector<std::uint8_t>& bytes, int& width, int& height);

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
  bool Transparent() const { return m_transparent; }
  virtual void SetTransparent(bool transparent) { m_transparent = transparent; }
  // The pixels (32-bit ARGB) as they are now; null when empty.
  virtual gfx::Bitmap Image() const = 0;
  // Replaces the picture; EInvalidGraphic when the bytes are not a picture of this kind.
  virtual void LoadFromBytes(const std::vector<std::uint8_t>& bytes);
  // The file name is used as it is (UTF-8 on disk). EInvalidGraphic when the file cannot
  // be read or is no picture of this kind.
  void LoadFromFile(std::u16string_view fileName);
  // Writes the picture in its kind's format to a new file renamed over `fileName`;
  // EInvalidGraphic when it cannot be written.
  void SaveToFile(std::u16string_view fileName) const;
  // The colour left out when drawn transparent (the bottom-left pixel unless fixed).
  virtual COLORREF TransparentColorRGB() const;
  // Pictures of shapes draw themselves into the destination (logical units of the
  // device context) and answer true; pictures of pixels answer false and are blitted.
  virtual bool DrawShapes(gfx::DeviceContext& dc, const gfx::Rect& destination) const;

  TNotifyEvent OnChange;

 protected:
  // Takes the pixels of a picture read from a file.
  virtual void SetImage(gfx::Bitmap image) = 0;
  // Writes the file (UTF-8 path) through the canvas's safe file output; false on failure.
  virtual bool WriteFile(const std::string& path) const = 0;
  void Changed();

 private:
  bool m_transparent = false;
};

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  int Width() const override { return m_image.Width(); }
  int Height() const override { return m_image.Height(); }
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  // Resizes, keeping the pixels that still fit; new pixels are white. 0 makes it empty.
  void SetSize(int width, int height);
  TPixelFormat PixelFormat() const { return m_pixelFormat; }
  // Changing the format reduces the pixels to its depth (pf16bit: five bits a channel).
  void SetPixelFormat(TPixelFormat format);
  TTransparentMode TransparentMode() const { return m_transparentMode; }
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);
  COLORREF TransparentColorRGB() const override;
  // The canvas over the pixels (pixel units); what it draws shows in Image().
  TCanvas& Canvas();

  gfx::Bitmap Image() const override;
  // The BMP file: 16 bits a pixel (five a channel) for pf15bit and pf16bit, 32 for
  // pf32bit, else 24.
  std::vector<std::uint8_t> SaveToBytes() const;
  void Assign(const TPersistent& Source) override;

 protected:
  void SetImage(gfx::Bitmap image) override;
  bool WriteFile(const std::string& path) const override;

 private:
  void Sync() const;
  void Quantize();

  mutable gfx::Bitmap m_image;
  TPixelFormat m_pixelFormat = pfDevice;
  TTransparentMode m_transparentMode = tmAuto;
  TColor m_transparentColor = clDefault;
  std::unique_ptr<TCanvas> m_canvas;
  std::unique_ptr<gfx::ImageSurface> m_surface;
};

// Pictures held as they were read: PNG (with its alpha), JPEG, GIF, icons.
class TStoredImage : public TGraphic {
 public:
  int Width() const override { return m_image.Width(); }
  int Height() const override { return m_image.Height(); }
  gfx::Bitmap Image() const override { return m_image; }
  // Takes the pixels of any other picture.
  void Assign(const TPersistent& Source) override;

 protected:
  void SetImage(gfx::Bitmap image) override;
  gfx::Bitmap m_image;
};

class TPNGObject : public TStoredImage {
 protected:
  bool WriteFile(const std::string& path) const override;
};

class TJPEGImage : public TStoredImage {
 public:
  // 1 to 100; 90 unless set.
  int CompressionQuality() const { return m_quality; }
  void SetCompressionQuality(int quality);

 protected:
  bool WriteFile(const std::string& path) const override;

 private:
  int m_quality = 90;
};

// GIF pictures are read only; saving one raises EInvalidGraphic.
class TGIFImage : public TStoredImage {
 protected:
  bool WriteFile(const std::string& path) const override;
};

// An icon, drawn with its transparency; saved as an ICO of one 32-bit picture.
class TIcon : public TStoredImage {
 public:
  void SetImageFrom(gfx::Bitmap image) { SetImage(std::move(image)); }
  std::vector<std::uint8_t> SaveToBytes() const;

 protected:
  bool WriteFile(const std::string& path) const override;
};

// A Windows metafile: a picture of shapes, read from WMF (placeable or not) and EMF files
// and recorded through a TMetafileCanvas. Width and Height are pixels at 96 dpi, MMWidth
// and MMHeight hundredths of a millimetre; Enhanced says which format it is saved in (a
// file named ".wmf" or ".emf" is written in the format its name gives).
class TMetafile : public TGraphic {
 public:
  TMetafile();
  ~TMetafile() override;

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  void SetWidth(int width);
  void SetHeight(int height);
  int MMWidth() const;
  int MMHeight() const;
  void SetMMWidth(int hundredthsOfMm);
  void SetMMHeight(int hundredthsOfMm);
  bool Enhanced() const { return m_enhanced; }
  void SetEnhanced(bool enhanced) { m_enhanced = enhanced; }
  void Clear();

  // The picture drawn on transparent pixels of its size.
  gfx::Bitmap Image() const override;
  // EInvalidGraphic, with what is wrong, for bytes that are no metafile or a damaged
  // one; the metafile keeps what it had then.
  void LoadFromBytes(const std::vector<std::uint8_t>& bytes) override;
  // The file's bytes: an EMF, or a placeable WMF.
  std::vector<std::uint8_t> SaveToBytes(bool enhanced) const;
  std::vector<std::uint8_t> SaveToBytes() const { return SaveToBytes(m_enhanced); }
  bool DrawShapes(gfx::DeviceContext& dc, const gfx::Rect& destination) const override;
  // What was drawn, on a device of the picture's frame; null when empty.
  const gfx::RecordingSurface* Recording() const { return m_picture.get(); }
  void Assign(const TPersistent& Source) override;

 protected:
  // A picture of pixels becomes a metafile that draws it.
  void SetImage(gfx::Bitmap image) override;
  bool WriteFile(const std::string& path) const override;

 private:
  friend class TMetafileCanvas;
  void Take(std::shared_ptr<const gfx::RecordingSurface> picture, int width, int height);

  std::shared_ptr<const gfx::RecordingSurface> m_picture;
  int m_width = 0;
  int m_height = 0;
  bool m_enhanced = true;
};

// A canvas that records into a metafile. Drawing is in the pixels of the reference device
// (a screen's device context, 96 dpi without one) over the metafile's size (the
// reference's page when the metafile has none); the metafile takes the picture when the
// canvas is destroyed.
class TMetafileCanvas : public TCanvas {
 public:
  TMetafileCanvas(TMetafile& metafile, const gfx::DeviceContext* reference);
  ~TMetafileCanvas() override;

 private:
  TMetafile& m_metafile;
  std::shared_ptr<gfx::MetafileSurface> m_surface;
  int m_width = 0;
  int m_height = 0;
};

// Holds one picture of the kind its file's extension names: ".bmp", ".png", ".jpg" and
// ".jpeg", ".gif", ".ico", ".wmf", ".emf".
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return m_graphic.get(); }
  // Takes a copy of the graphic (null clears the picture).
  void SetGraphic(const TGraphic* graphic);
  // The picture as a bitmap; a picture of another kind is replaced by an empty bitmap.
  TBitmap& Bitmap();
  int Width() const { return m_graphic ? m_graphic->Width() : 0; }
  int Height() const { return m_graphic ? m_graphic->Height() : 0; }
  // EInvalidGraphic for an unknown extension or a file that is not such a picture; the
  // picture keeps what it had then.
  void LoadFromFile(std::u16string_view fileName);
  void SaveToFile(std::u16string_view fileName) const;
  void Assign(const TPersistent& Source) override;

  TNotifyEvent OnChange;

 private:
  void Take(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> m_graphic;
};

// A raised or sunken frame one unit wide: the top and left edges in one colour, the
// bottom and right in the other (Frame3D of the class library).
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width = 1);
// The sunken border two units wide of edits, lists and trees, inside `rect`.
void SunkenBorder(TCanvas& canvas, TRect rect);

// The picture as a disabled control shows it, its alpha kept: in grey, drawn toward the
// button face's end of the scale. On a light face that is light grey, as the desktop greys
// them; on a dark face (a dark scheme) it goes toward the face, so a disabled picture is
// dimmer than the enabled one in either scheme.
gfx::Bitmap GreyedImage(const gfx::Bitmap& image);

// The picture class for a file extension (".png"), or null when none reads it.
std::unique_ptr<TGraphic> GraphicForExtension(std::u16string_view extension);

// Owner drawing: the state of the item being drawn.
enum TOwnerDrawStateFlag : unsigned {
  odSelected = 1,
  odGrayed = 2,
  odDisabled = 4,
  odChecked = 8,
  odFocused = 16,
  odDefault = 32,
  odHotLight = 64,
  odNoAccel = 256,
  odComboBoxEdit = 4096
};
using TOwnerDrawState = unsigned;

}  // namespace vcl
