// Pictures: bitmaps with their pixel formats and canvas, PNG, JPEG, GIF and icon files by
// extension, file names used as they are, and image lists; the files written are checked
// by pngcheck and read back by Python.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// These tests put pictures through the graphic classes, write them to a folder under the test home
// and judge each result from two sides: outside tools run in a shell, and a second load through
// TPicture, whose graphic's class and pixels are then compared. One small sample picture feeds the
// file tests for bitmaps, PNG and JPEG. Drawing needs no screen, because a RecordingSurface keeps
// the commands a canvas sends and the tests read those. The tests share one folder, so each of
// them uses file names of its own.
std::string Folder() {
  std::string folder = lvtest::HomeDir() + "pictures/";
  std::filesystem::create_directories(folder);
  return folder;
}

// The standard output of a command and its exit status.
std::pair<std::string, int> RunTool(const std::string& command) {
  std::string out;
  // The error stream is merged into the output, so a tool's complaint, or the shell's when the
  // tool is not installed, shows up in the failure message.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // An exit status lies between 0 and 255, so -1 cannot be mistaken for one and fails the checks
  // for 0.
  if (!pipe) return {"", -1};
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  return {out, WEXITSTATUS(status)};
}

// A 4 x 3 picture with a red, a green and a blue column and one half-transparent one.
gfx::Bitmap Sample() {
  gfx::Bitmap b(4, 3);
  for (int y = 0; y < 3; ++y) {
    b.SetPixel(0, y, gfx::Color(255, 0, 0));
    b.SetPixel(1, y, gfx::Color(0, 255, 0));
    b.SetPixel(2, y, gfx::Color(0, 0, 255));
    // The four-argument colour takes alpha first: this is white at alpha 128. The saved PNG must
    // bring that alpha back.
    b.SetPixel(3, y, gfx::Color(128, 255, 255, 255));
  }
  return b;
}

class Pictures : public VclTest {};

TEST_F(Pictures, ABitmapsCanvasDrawsOnItsPixels) {
  TBitmap bitmap;
  bitmap.SetSize(20, 10);
  // A bitmap that has just been given a size is white, not black or transparent; the masks in the
  // image list test build on this too.
  EXPECT_EQ(bitmap.Image().GetPixel(5, 5), gfx::Color(255, 255, 255));
  bitmap.Canvas().Brush().SetColor(clNavy);
  bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(bitmap.Image().GetPixel(5, 5), gfx::Color(0, 0, 128));
  EXPECT_EQ(bitmap.Image().GetPixel(15, 5), gfx::Color(255, 255, 255));
  // Growing keeps what was drawn; the canvas goes on drawing on the new pixels.
  TCanvas& canvas = bitmap.Canvas();
  // The canvas reference was taken before this resize, so the red fill below also shows that the
  // same canvas object outlives it. Column 27 did not exist in the 20-pixel bitmap.
  bitmap.SetSize(30, 10);
  canvas.Brush().SetColor(clRed);
  canvas.FillRect(Rect(25, 0, 30, 10));
  EXPECT_EQ(bitmap.Image().GetPixel(5, 5), gfx::Color(0, 0, 128));
  EXPECT_EQ(bitmap.Image().GetPixel(27, 5), gfx::Color(255, 0, 0));
  // The bottom-left pixel is the transparent colour unless one is fixed.
  EXPECT_EQ(bitmap.TransparentColorRGB(), 0x800000u);
  // The value 0x800000 above is navy with blue in the high byte, the colour the first fill left in
  // the bottom-left corner. Setting a colour also switches the mode to tmFixed, without a separate
  // call.
  bitmap.SetTransparentColor(clRed);
  EXPECT_EQ(bitmap.TransparentMode(), tmFixed);
  bitmap.SetTransparent(true);
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(40, 20));
  TCanvas target;
  target.Attach(surface, 96);
  target.Draw(2, 3, bitmap);
  ASSERT_EQ(surface.Commands().size(), 1u);
  // The recorded picture carries the fixed red, not the navy of the corner, so the fixed colour is
  // the one that reaches the surface.
  EXPECT_EQ(surface.Commands()[0].Picture().image.transparent, gfx::Color(255, 0, 0));
  target.StretchDraw(Rect(0, 0, 60, 20), bitmap);
  // Point 2 of the quad is the corner opposite point 0, so its x is the right edge of the target
  // rectangle. It is 60 although the surface is 40 wide: the recorded geometry is not clipped.
  EXPECT_NEAR(surface.Commands()[1].Picture().deviceQuad.points[2].x, 60, 0.5);
}

// A canvas given a painter's device context draws on its surface through its mapping:
// here view pixels on a 192-dpi device, so 10 units are 20 pixels and 12 points 32 pixels.
TEST_F(Pictures, ACanvasOnAHandedDeviceContext) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 200, 192, 192));
  gfx::DeviceContext dc(surface);
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  // In GDI the extents count only in the isotropic and anisotropic modes, so the map mode is set
  // first. One window unit to two viewport units doubles every length.
  dc.SetWindowExtEx(1, 1);
  dc.SetViewportExtEx(2, 2);
  dc.SetViewportOrgEx(5, 7);
  TCanvas canvas;
  canvas.SetHandle(&dc);
  ASSERT_TRUE(canvas.HandleAllocated());
  canvas.Brush().SetColor(clRed);
  // A device x is the logical x times 2 plus the origin 5: the left edge 0 lands on 5 and the
  // right edge 10 on 25.
  canvas.FillRect(Rect(0, 0, 10, 10));
  canvas.Font().SetSize(12);
  // With a clear brush the text is recorded alone. A solid brush would add a background command,
  // and both the count of two and the index 1 below would be wrong.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut(0, 20, u"x");
  ASSERT_EQ(surface.Commands().size(), 2u);
  const auto& fill = surface.Commands()[0].Shape().device[0].points;
  EXPECT_NEAR(fill[0].x, 5, 0.01);
  EXPECT_NEAR(fill[2].x, 25, 0.01);
  // 12 points are 12/72 inch, which at 192 dpi makes 32 pixels. A result of 64 would mean that the
  // mapping had doubled a size already meant for the device.
  EXPECT_NEAR(surface.Commands()[1].Text().deviceEm, 32, 0.5);
  canvas.SetHandle(nullptr);
  EXPECT_FALSE(canvas.HandleAllocated());
}

TEST_F(Pictures, APf16bitBitmapIsSavedAsA16BitBmp) {
  const std::string folder = Folder();
  struct Case {
    TPixelFormat format;
    int bits;
  };
  // The pfDevice case expects a 24-bit file and so writes to the same name as pf24bit. That works
  // because each round finishes its checks before the next one saves.
  for (Case c : {Case{pf16bit, 16}, Case{pf24bit, 24}, Case{pf32bit, 32}, Case{pfDevice, 24}}) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(c.format);
    TIcon source;
    // The icon is just a carrier: it takes a gfx::Bitmap directly, and Assign then hands the
    // pixels on to the bitmap.
    source.SetImageFrom(Sample());
    bitmap.Assign(source);
    // The format is set a second time so that the case's format holds at saving, whatever Assign
    // has done to it.
    bitmap.SetPixelFormat(c.format);
    std::string path = folder + "sample" + std::to_string(c.bits) + ".bmp";
    bitmap.SaveToFile(platform::FromUtf8(path));
    // The header's bit count, and the first pixel of the bottom row (red).
    auto [out, status] = RunTool(
        "python3 -c \"import struct,sys\nd=open(sys.argv[1],'rb').read()\nassert d[:2]==b'BM'\n"
        "off=struct.unpack('<I',d[10:14])[0]\nw,h,p,bits=struct.unpack('<iiHH',d[18:30])\n"
        "px=d[off:off+4]\nprint(bits,w,h,px.hex())\" '" +
        path + "'");
    ASSERT_EQ(status, 0) << out;
    // Red with five bits a channel is 0x7C00, stored low byte first as 00 7c. The 24 and 32-bit
    // files store blue, green, red, giving 00 00 ff. The script prints four bytes, but the text is
    // matched as a prefix, so the bytes after these are not compared.
    std::string expectedPixel = c.bits == 16 ? "007c" : "0000ff";
    EXPECT_EQ(out.substr(0, out.find(' ')), std::to_string(c.bits));
    // The script reads the height as a signed number, and a positive 3 means the rows run from the
    // bottom up.
    EXPECT_NE(out.find(" 4 3 " + expectedPixel), std::string::npos) << out;
    // Read back: red stays red (a reader may widen five bits to 248 or to 255).
    TPicture picture;
    picture.LoadFromFile(platform::FromUtf8(path));
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 4);
    gfx::Color red = picture.Graphic()->Image().GetPixel(0, 0);
    // Five full bits are 31. Shifted left by three they give 248; with the top bits repeated below
    // they give 255.
    EXPECT_GE(red.GetR(), 248);
    EXPECT_EQ(red.GetG() + red.GetB(), 0);
  }
}

TEST_F(Pictures, PngAndJpegFilesPassTheOutsideChecks) {
  const std::string folder = Folder();
  TPNGObject png;
  // The lambda returns a temporary that lives until the end of this statement. The icon is gone
  // before the PNG is saved, so the PNG must not depend on it after Assign.
  png.Assign(*[] {
    auto icon = std::make_unique<TIcon>();
    icon->SetImageFrom(Sample());
    return icon;
  }());
  const std::string pngPath = folder + "sample.png";
  png.SaveToFile(platform::FromUtf8(pngPath));
  auto [check, status] = RunTool("pngcheck -v '" + pngPath + "'");
  EXPECT_EQ(status, 0) << check;
  EXPECT_NE(check.find("No errors"), std::string::npos) << check;
  // Every chunk's CRC, and the image data inflated by zlib.
  auto [chunks, pyStatus] = RunTool(
      "python3 -c \"import struct,sys,zlib\nd=open(sys.argv[1],'rb').read()\nassert d[:8]==b'\\x89PNG\\r\\n\\x1a\\n'\n"
      "i=8\nidat=b''\nnames=[]\nwhile i<len(d):\n n,=struct.unpack('>I',d[i:i+4]);t=d[i+4:i+8];body=d[i+8:i+8+n]\n"
      " crc,=struct.unpack('>I',d[i+8+n:i+12+n]);assert zlib.crc32(t+body)==crc\n names.append(t.decode())\n"
      " idat+=body if t==b'IDAT' else b'';i+=12+n\nraw=zlib.decompress(idat)\nprint(' '.join(names),len(raw))\" '" +
      pngPath + "'");
  ASSERT_EQ(pyStatus, 0) << chunks;
  // Searching backwards from position 0 can match only at the start, so this checks that IHDR is
  // the first chunk printed.
  EXPECT_EQ(chunks.rfind("IHDR", 0), 0u) << chunks;
  EXPECT_NE(chunks.find("IEND"), std::string::npos);
  // Read back with its alpha.
  TPicture picture;
  picture.LoadFromFile(platform::FromUtf8(pngPath));
  ASSERT_NE(dynamic_cast<TPNGObject*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Graphic()->Image().GetPixel(3, 1).GetA(), 128);

  TJPEGImage low, high;
  low.Assign(png);
  high.Assign(png);
  // The quality is set after the picture was assigned and must still count when the file is
  // written; the size comparison below depends on it.
  low.SetCompressionQuality(5);
  high.SetCompressionQuality(100);
  const std::string lowPath = folder + "low.jpg", highPath = folder + "high.jpeg";
  low.SaveToFile(platform::FromUtf8(lowPath));
  high.SaveToFile(platform::FromUtf8(highPath));
  auto [jpeg, jpegStatus] = RunTool(
      "python3 -c \"import sys\nfor p in sys.argv[1:]:\n d=open(p,'rb').read();assert d[:2]==b'\\xff\\xd8' and "
      "d[-2:]==b'\\xff\\xd9'\n print(len(d))\" '" +
      lowPath + "' '" + highPath + "'");
  ASSERT_EQ(jpegStatus, 0) << jpeg;
  // The script prints one size per line in the order of its arguments. The first conversion stops
  // at the line break, the second starts just after it.
  int lowSize = std::stoi(jpeg), highSize = std::stoi(jpeg.substr(jpeg.find('\n') + 1));
  EXPECT_LT(lowSize, highSize);
  picture.LoadFromFile(platform::FromUtf8(highPath));
  ASSERT_NE(dynamic_cast<TJPEGImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Width(), 4);
}

// Picture file names are UTF-16 and reach the disk unchanged (as UTF-8), never through a
// narrow code page that would lose the characters it lacks.
TEST_F(Pictures, FileNamesKeepEveryCharacterAndAReplacedFileIsWhole) {
  const std::string folder = Folder() + "names/";
  std::filesystem::create_directories(folder);
  // The name mixes Greek, Chinese and German letters with a character above U+FFFF, which is a
  // surrogate pair in UTF-16 and four bytes in UTF-8.
  const std::u16string name = platform::FromUtf8(folder) + u"Prozess \u03A8 \u56FE \u00FC\U0001F4C8.png";
  TPNGObject png;
  TIcon icon;
  icon.SetImageFrom(Sample());
  png.Assign(icon);
  png.SaveToFile(name);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(platform::ToUtf8(name))));
  // Saving again replaces the file whole and leaves nothing else behind.
  icon.SetImageFrom(gfx::Bitmap(8, 8, gfx::Color(255, 1, 2, 3)));
  png.Assign(icon);
  png.SaveToFile(name);
  int files = 0;
  // Every entry is counted, so a temporary or backup file left by the second save would make this
  // 2.
  for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1);
  TPicture picture;
  picture.LoadFromFile(name);
  EXPECT_EQ(picture.Width(), 8);
}

TEST_F(Pictures, UnknownKindsDamagedFilesAndGifsAreRefused) {
  const std::string folder = Folder();
  TPicture picture;
  // Neither file exists. An unknown extension and a missing file of a known kind both raise the
  // same exception type.
  EXPECT_THROW(picture.LoadFromFile(platform::FromUtf8(folder + "notes.txt")), EInvalidGraphic);
  EXPECT_THROW(picture.LoadFromFile(platform::FromUtf8(folder + "missing.png")), EInvalidGraphic);
  {
    std::ofstream out(folder + "damaged.png", std::ios::binary);
    // The signature is correct and what follows is not, so the file gets past a check of the first
    // eight bytes and has to be refused later.
    out << "\x89PNG\r\n\x1a\n this is not a picture";
  }
  TBitmap kept;
  kept.SetSize(3, 3);
  picture.SetGraphic(&kept);
  EXPECT_THROW(picture.LoadFromFile(platform::FromUtf8(folder + "damaged.png")), EInvalidGraphic);
  EXPECT_EQ(picture.Width(), 3);  // the picture keeps what it had

  // A one-pixel GIF is read; a GIF cannot be written.
  static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                      0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                      0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  {
    std::ofstream out(folder + "dot.gif", std::ios::binary);
    out.write(reinterpret_cast<const char*>(gif), sizeof gif);
  }
  picture.LoadFromFile(platform::FromUtf8(folder + "dot.gif"));
  ASSERT_NE(dynamic_cast<TGIFImage*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Graphic()->Image().GetPixel(0, 0), gfx::Color(255, 0, 0));
  EXPECT_THROW(picture.SaveToFile(platform::FromUtf8(folder + "copy.gif")), EInvalidGraphic);
  // A bitmap that was never given a size has no pixels to write, and saving it raises.
  TBitmap empty;
  EXPECT_THROW(empty.SaveToFile(platform::FromUtf8(folder + "empty.bmp")), EInvalidGraphic);
}

// The header of a PNG of that size, with no image data.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
  // The chunk's type and its data share one vector because the CRC covers both.
  std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
  // PNG numbers are stored high byte first: 3000 is 0xBB8 and becomes 00 00 0B B8.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(v >> shift));
  for (std::uint8_t b : {8, 6, 0, 0, 0}) chunk.push_back(b);
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : chunk) {
    crc ^= b;
    // When the low bit is set, 0 minus 1 gives a mask of all ones and the polynomial is mixed in;
    // otherwise the mask is 0 and the step is a plain shift.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFFu;
  // The closing four bytes are the chunk length, 13: two sizes of four bytes and five single
  // bytes. The type does not count towards it.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  for (std::uint8_t b : chunk) png.push_back(b);
  // The checksum is correct, so a refusal cannot be put down to a damaged header chunk.
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(crc >> shift));
  return png;
}

TEST_F(Pictures, ASmallFileMayNotClaimAHugePicture) {
  TPNGObject png;
  // At four bytes a pixel this claims 1.6 GB, and the next one 36 MB, while the data is 33 bytes
  // long.
  EXPECT_THROW(png.LoadFromBytes(PngHeader(20000, 20000)), EInvalidGraphic);
  EXPECT_THROW(png.LoadFromBytes(PngHeader(3000, 3000)), EInvalidGraphic);
  EXPECT_TRUE(png.Empty());
}

TEST_F(Pictures, IconsAreWrittenAsIcoAndReadBack) {
  const std::string path = Folder() + "info.ico";
  TIcon icon;
  gfx::Bitmap pixels(16, 16, gfx::Color(0, 0, 0, 0));
  // The column and row differ, as do the three channels, so swapped axes, a flipped image or
  // exchanged red and blue would all show.
  pixels.SetPixel(3, 4, gfx::Color(255, 10, 20, 30));
  icon.SetImageFrom(pixels);
  icon.SaveToFile(platform::FromUtf8(path));
  TPicture picture;
  picture.LoadFromFile(platform::FromUtf8(path));
  ASSERT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
  gfx::Bitmap read = picture.Graphic()->Image();
  ASSERT_EQ(read.Width(), 16);
  EXPECT_EQ(read.GetPixel(3, 4), gfx::Color(255, 10, 20, 30));
  EXPECT_EQ(read.GetPixel(0, 0).GetA(), 0);
}

TEST_F(Pictures, ImageListsCutMaskAndDrawEnabledOrGrey) {
  TImageList list(nullptr);
  EXPECT_EQ(list.Width(), 16);
  TBitmap strip;
  strip.SetSize(48, 16);
  strip.Canvas().Brush().SetColor(clFuchsia);
  strip.Canvas().FillRect(Rect(0, 0, 48, 16));
  strip.Canvas().Brush().SetColor(clBlue);
  strip.Canvas().FillRect(Rect(20, 4, 28, 12));
  // The result is the index of the first image added. The 48-pixel strip is cut into three images
  // of the list's width, 16.
  EXPECT_EQ(list.AddMasked(&strip, clFuchsia), 0);
  EXPECT_EQ(list.Count(), 3);
  // Image 1 covers strip columns 16 to 31. Its pixel (0, 0) is strip column 16, still fuchsia and
  // so masked out; its (6, 6) is strip column 22, inside the blue block.
  EXPECT_EQ(list.Image(1).GetPixel(0, 0).GetA(), 0);
  EXPECT_EQ(list.Image(1).GetPixel(6, 6), gfx::Color(0, 0, 255));

  TBitmap mask;
  mask.SetSize(16, 16);  // white: all left out ...
  mask.Canvas().Brush().SetColor(clBlack);
  mask.Canvas().FillRect(Rect(0, 0, 8, 16));  // ... but the left half
  EXPECT_EQ(list.Add(&strip, &mask), 3);
  EXPECT_EQ(list.Count(), 6);
  // Image 3 is the strip's first cell, wholly fuchsia. With a mask bitmap that colour has no
  // special meaning: black mask pixels keep it opaque and white ones make it transparent.
  EXPECT_EQ(list.Image(3).GetPixel(2, 2).GetA(), 255);
  EXPECT_EQ(list.Image(3).GetPixel(12, 2).GetA(), 0);

  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(64, 64));
  TCanvas canvas;
  canvas.Attach(surface, 96);
  list.Draw(canvas, 10, 20, 1, true);
  list.Draw(canvas, 30, 20, 1, false);
  list.Draw(canvas, 0, 0, 99);  // a bad index draws nothing
  ASSERT_EQ(surface.Commands().size(), 2u);
  EXPECT_EQ(surface.Commands()[0].Picture().deviceQuad.points[0].x, 10);
  // Pixel (6, 6) is the blue one seen above. Drawn disabled, it must have equal red and blue and
  // no longer be pure blue.
  gfx::Color grey = surface.Commands()[1].Picture().bitmap.GetPixel(6, 6);
  EXPECT_EQ(grey.GetR(), grey.GetB());
  EXPECT_NE(grey, gfx::Color(0, 0, 255));

  TBitmap copy;
  // The copy has no transparency left: a masked-out pixel comes out white.
  list.GetBitmap(1, &copy);
  EXPECT_EQ(copy.Width(), 16);
  EXPECT_EQ(copy.Image().GetPixel(0, 0), gfx::Color(255, 255, 255));
  list.Delete(0);
  EXPECT_EQ(list.Count(), 5);
  // Unlike Draw, which ignores a bad index, Delete raises for one.
  EXPECT_THROW(list.Delete(7), EListError);
  list.SetWidth(24);  // another size empties the list
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
