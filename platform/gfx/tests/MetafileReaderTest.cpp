// Reading metafiles: what our writers write reads back as the same shapes, a placeable
// WMF written by a script (not by our writer) is drawn with its shapes, and damaged or
// hostile files give an error or a bounded picture, never more.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/MetafileReader.h"
#include "platform/gfx/MetafileSurface.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

using namespace gfx;

namespace {

RectD Bounds(const Figures& figures) {
  RectD box{1e9, 1e9, -1e9, -1e9};
  for (const Figure& f : figures)
    for (PointD p : f.points)
      box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
  return box;
}

std::vector<const RecordedCommand*> OfKind(const RecordingSurface& surface, CommandKind kind) {
  std::vector<const RecordedCommand*> found;
  for (const RecordedCommand& c : surface.Commands())
    if (c.kind == kind) found.push_back(&c);
  return found;
}

// A small drawing of every kind our writers write.
MetafileSurface Drawing() {
  MetafileSurface surface(200, 100);
  DeviceContext dc(surface);
  dc.SelectBrush({BS_SOLID, 0x0000FF, 0});
  dc.SelectPen({PS_SOLID, 0, 0x000000});
  dc.Rectangle(10, 10, 90, 60);
  dc.SelectBrush({BS_HATCHED, 0x00FF00, HS_CROSS});
  dc.Ellipse(100, 10, 190, 90);
  dc.SetTextColor(0x800000);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectFont({-16, 0, 400, false, false, false, u"Arial"});
  dc.TextOut(12, 70, u"Round trip");
  Bitmap picture(2, 2, Color(255, 255, 0, 0));
  picture.SetPixel(1, 1, Color(255, 0, 0, 255));
  dc.StretchBlt({150, 60, 170, 80}, picture, {0, 0, 2, 2});
  return surface;
}

TEST(MetafileReader, WhatOurWritersWriteReadsBack) {
  MetafileSurface drawing = Drawing();
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced ? "EMF" : "WMF");
    std::vector<uint8_t> bytes = enhanced ? drawing.EmfBytes() : drawing.WmfBytes();
    EXPECT_EQ(DetectMetafileFormat(bytes), enhanced ? MetafileFormat::Emf : MetafileFormat::PlaceableWmf);
    MetafileReadResult read = ReadMetafile(bytes);
    ASSERT_TRUE(read.picture) << read.error;
    EXPECT_EQ(read.picture->enhanced, enhanced);
    EXPECT_EQ(read.picture->width, 200);
    EXPECT_EQ(read.picture->height, 100);
    EXPECT_NEAR(read.picture->mmWidth, 5292, 3);  // 200 pixels at 96 dpi
    const RecordingSurface& picture = *read.picture->picture;

    // The same commands in the same order, each where it was.
    ASSERT_EQ(picture.Commands().size(), drawing.Commands().size());
    for (size_t i = 0; i < drawing.Commands().size(); ++i) {
      const RecordedCommand& was = drawing.Commands()[i];
      const RecordedCommand& is = picture.Commands()[i];
      ASSERT_EQ(is.kind, was.kind) << i;
      if (was.kind == CommandKind::Fill || was.kind == CommandKind::Stroke) {
        RectD a = Bounds(was.Shape().device), b = Bounds(is.Shape().device);
        EXPECT_NEAR(a.left, b.left, 1.5) << i;
        EXPECT_NEAR(a.bottom, b.bottom, 1.5) << i;
        EXPECT_EQ(is.Shape().fill.type, was.Shape().fill.type) << i;
      }
    }
    auto text = OfKind(picture, CommandKind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->Text().run.text, u"Round trip");
    EXPECT_NEAR(text[0]->Text().deviceEm, 16, 0.5);
    EXPECT_EQ(text[0]->Text().run.color.ToCOLORREF(), 0x800000u);
    auto images = OfKind(picture, CommandKind::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->Picture().bitmap.GetPixel(1, 1), Color(255, 0, 0, 255));
    EXPECT_EQ(images[0]->Picture().bitmap.GetPixel(0, 0), Color(255, 255, 0, 0));
  }
}

// Text outside Windows-1252 keeps its characters: the WMF writes each piece in the code
// page of a font character set (Cyrillic, Greek, Chinese) and draws what no code page
// holds (Armenian) as outlines; the EMF writes UTF-16. Our reader reads both back, and
// Python's code-page decoders read the WMF's records.
TEST(MetafileReader, TextInEveryScriptReadsBackFromBothFormats) {
  const std::u16string coded = u"Склад Ωμέγα 库存 café — ok ", outlined = u"Բարեւ";
  MetafileSurface drawing(600, 100);
  DeviceContext dc(drawing);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0x0000C0);
  dc.SelectFont({-16, 0, 400, false, false, false, u"Arial"});
  dc.TextOut(12, 40, coded + outlined);
  for (bool enhanced : {false, true}) {
    SCOPED_TRACE(enhanced ? "EMF" : "WMF");
    MetafileReadResult read = ReadMetafile(enhanced ? drawing.EmfBytes() : drawing.WmfBytes());
    ASSERT_TRUE(read.picture) << read.error;
    std::u16string back;
    double x = -1;
    for (const RecordedCommand* c : OfKind(*read.picture->picture, CommandKind::Text)) {
      back += c->Text().run.text;
      EXPECT_GT(c->Text().deviceOrigin.x, x) << "each piece after the one before";
      x = c->Text().deviceOrigin.x;
    }
    EXPECT_EQ(back, enhanced ? coded + outlined : coded);
    if (enhanced) continue;
    // The outlines in the text's colour, after the last piece of text, on the line.
    auto fills = OfKind(*read.picture->picture, CommandKind::Fill);
    std::erase_if(fills, [](const RecordedCommand* c) { return c->Shape().fill.color.ToCOLORREF() != 0x0000C0u; });
    ASSERT_EQ(fills.size(), 1u);
    const RectD glyphs = Bounds(fills[0]->Shape().device);
    EXPECT_GT(glyphs.left, x);
    EXPECT_GT(glyphs.Width(), 16 * 2);
    EXPECT_GT(glyphs.top, 40);          // the capitals' tops below the line's top
    EXPECT_LT(glyphs.bottom, 40 + 24);  // the deepest descender within half an em below the cell
  }
  const std::vector<uint8_t> wmf = drawing.WmfBytes();
  const std::string path = lvtest::FreshPath("metafile/scripts.wmf");
  lvtest::WriteAll(path, std::string(wmf.begin(), wmf.end()));
  std::string lines = lvtest::RunTool("python3 " + lvtest::ShellQuoted(lvtest::DataFile("wmf_text.py")) + " " +
                                      lvtest::ShellQuoted(path));
  std::erase(lines, '\n');
  EXPECT_EQ(lines, platform::ToUtf8(coded));
}

// A placeable WMF made by a script, record by record.
TEST(MetafileReader, AScriptsWmfIsDrawnWithItsShapes) {
  std::string path = lvtest::HomeDir() + "hand.wmf";
  std::string script = lvtest::DataFile("make_wmf.py");
  ASSERT_EQ(std::system(("python3 '" + script + "' '" + path + "'").c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  MetafileReadResult read = ReadMetafile(bytes);
  ASSERT_TRUE(read.picture) << read.error;
  EXPECT_EQ(read.picture->width, 192);  // 2880 units at 1440 an inch: two inches
  EXPECT_EQ(read.picture->height, 96);
  const RecordingSurface& picture = *read.picture->picture;
  auto fills = OfKind(picture, CommandKind::Fill);
  ASSERT_EQ(fills.size(), 4u);
  struct Expected {
    COLORREF color;
    RectD box;
    size_t figures;
  } expected[] = {{0x0000FF, {0, 0, 96, 48}, 1},
                  {0x00FF00, {96, 48, 192, 96}, 1},
                  {0xFF0000, {0, 48, 96, 96}, 1},
                  {0xFF0000, {100, 6.67, 186.67, 46.67}, 2}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fills[i]->Shape().fill.color.ToCOLORREF(), expected[i].color);
    EXPECT_EQ(fills[i]->Shape().logical.size(), expected[i].figures);
    RectD box = Bounds(fills[i]->Shape().device);
    EXPECT_NEAR(box.left, expected[i].box.left, 1.5);
    EXPECT_NEAR(box.top, expected[i].box.top, 1.5);
    EXPECT_NEAR(box.right, expected[i].box.right, 1.5);
    EXPECT_NEAR(box.bottom, expected[i].box.bottom, 1.5);
  }
  EXPECT_EQ(fills[3]->Shape().fillMode, FillMode::Alternate) << "the hole stays open";
  ASSERT_EQ(OfKind(picture, CommandKind::Stroke).size(), 1u);
  auto text = OfKind(picture, CommandKind::Text);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0]->Text().run.text, u"Hello");
  EXPECT_NEAR(text[0]->Text().deviceEm, 16, 0.5);
  EXPECT_EQ(text[0]->Text().run.font.family, u"Arial");
}

// Builders of records for damaged and hostile files.
struct Wmf {
  std::vector<uint8_t> body;
  void Record(uint16_t function, std::vector<int16_t> words, int32_t claimedWords = -1) {
    uint32_t size = claimedWords >= 0 ? uint32_t(claimedWords) : uint32_t(3 + words.size());
    for (int i = 0; i < 4; ++i) body.push_back(uint8_t(size >> (8 * i)));
    body.push_back(uint8_t(function));
    body.push_back(uint8_t(function >> 8));
    for (int16_t w : words) {
      body.push_back(uint8_t(w));
      body.push_back(uint8_t(uint16_t(w) >> 8));
    }
  }
  std::vector<uint8_t> Bytes(bool eof = true) {
    if (eof) Record(0, {});
    std::vector<uint8_t> out = {0xD7, 0xCD, 0xC6, 0x9A, 0,    0, 0, 0, 0, 0, 0x40,
                                0x01, 0xA0, 0,    0xA0, 0x05, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> header = {1, 0, 9, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
};

TEST(MetafileReader, DamagedFilesGiveAnError) {
  Wmf zeroSize;
  zeroSize.Record(0x041B, {10, 10, 0, 0}, 0);
  Wmf pastTheEnd;
  pastTheEnd.Record(0x041B, {10, 10, 0, 0}, 1000);
  std::vector<uint8_t> emf = Drawing().EmfBytes();
  std::vector<uint8_t> emfLying = emf;
  emfLying[4] = 0xFF;  // a header larger than the file
  emfLying[5] = 0xFF;
  std::vector<uint8_t> emfTruncated(emf.begin(), emf.begin() + long(emf.size() / 2 + 2));
  std::vector<uint8_t> emfNoDevice = emf;
  std::fill(emfNoDevice.begin() + 72, emfNoDevice.begin() + 80, 0);
  std::vector<uint8_t> wmfNoUnits = Wmf().Bytes();
  wmfNoUnits[14] = wmfNoUnits[15] = 0;

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a placeable header alone", std::vector<uint8_t>(wmfNoUnits.begin(), wmfNoUnits.begin() + 22)},
      {"a record of no size", zeroSize.Bytes()},
      {"a record past the end", pastTheEnd.Bytes()},
      {"an EMF header past the end", emfLying},
      {"an EMF cut in the middle of a record", emfTruncated},
      {"an EMF without a reference device", emfNoDevice},
      {"a WMF without units", wmfNoUnits},
  };
  for (const Case& c : cases) {
    MetafileReadResult read = ReadMetafile(c.bytes);
    EXPECT_FALSE(read.picture) << c.what;
    EXPECT_FALSE(read.error.empty()) << c.what;
  }
}

TEST(MetafileReader, HostileRecordsAreBounded) {
  // Counts beyond their record, objects out of the table, a DIB that claims a huge
  // picture: each such record is skipped and the rest is drawn.
  Wmf skipped;
  skipped.Record(0x0324, {30000, 0, 0, 10, 10});  // POLYGON of 30000 points in 4 words
  // clang-format off
  skipped.Record(0x0538, {2, 3, 30000, 0, 0});     // POLYPOLYGON
  skipped.Record(0x012D, {9999});                  // SELECTOBJECT of no object
  skipped.Record(0x01F0, {-1});                    // DELETEOBJECT
  std::vector<int16_t> dib = {0, 0x00CC, 0, 100, 100, 0, 0, 10, 10, 0, 0,  // rop, usage, sizes
                              40, 0, int16_t(0x4000), 0, int16_t(0x4000), 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  skipped.Record(0x0F43, dib);                                        // STRETCHDIB of 16384 x 16384
  skipped.Record(0x0A32, {0, 0, 30000, 0});                           // EXTTEXTOUT longer than its record
  skipped.Record(0x041B, {100, 100, 0, 0});                           // RECTANGLE
  // clang-format on
  MetafileReadResult read = ReadMetafile(skipped.Bytes());
  ASSERT_TRUE(read.picture) << read.error;
  ASSERT_EQ(read.picture->picture->Commands().size(), 2u) << "the rectangle's fill and outline only";

  // Saved states beyond the bound are not kept; restoring them all is harmless.
  Wmf saves;
  for (int i = 0; i < 5000; ++i) saves.Record(0x001E, {});
  for (int i = 0; i < 5000; ++i) saves.Record(0x0127, {-1});
  saves.Record(0x041B, {100, 100, 0, 0});
  read = ReadMetafile(saves.Bytes());
  ASSERT_TRUE(read.picture) << read.error;

  // Large ellipses make many points: a small file may not make more than its size allows.
  Wmf flood;
  flood.Record(0x020C, {1, 1});  // a window of one unit: every unit is the whole picture
  for (int i = 0; i < 2000; ++i) flood.Record(0x0418, {32767, 32767, -32768, -32768});
  read = ReadMetafile(flood.Bytes());
  EXPECT_FALSE(read.picture);
  EXPECT_NE(read.error.find("more than its size allows"), std::string::npos) << read.error;

  // A file without META_EOF keeps what it drew.
  Wmf open;
  open.Record(0x041B, {100, 100, 0, 0});
  read = ReadMetafile(open.Bytes(false));
  ASSERT_TRUE(read.picture) << read.error;
  EXPECT_EQ(read.picture->picture->Commands().size(), 2u);
}

TEST(DecodeDib, DepthsAndDamage) {
  // A 2 x 2 picture of 8 bits with a palette of two colours.
  std::vector<uint8_t> info(40 + 8, 0);
  info[0] = 40;
  info[4] = 2;
  info[8] = 2;  // bottom-up
  info[12] = 1;
  info[14] = 8;
  info[32] = 2;                                          // colours used
  info[40] = 0xFF;                                       // blue
  info[44 + 2] = 0xFF;                                   // red
  std::vector<uint8_t> bits = {0, 1, 0, 0, 1, 1, 0, 0};  // bottom row first
  auto bitmap = DecodeDib(info, bits);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetPixel(0, 1), Color(255, 0, 0, 255));
  EXPECT_EQ(bitmap->GetPixel(1, 1), Color(255, 255, 0, 0));
  EXPECT_EQ(bitmap->GetPixel(0, 0), Color(255, 255, 0, 0));

  EXPECT_FALSE(DecodeDib(info, std::vector<uint8_t>(4))) << "fewer pixels than the header says";
  std::vector<uint8_t> compressed = info;
  compressed[16] = 1;  // RLE8
  EXPECT_FALSE(DecodeDib(compressed, bits));
  std::vector<uint8_t> huge = info;
  huge[5] = huge[9] = 0x80;  // 32770 x 32770
  EXPECT_FALSE(DecodeDib(huge, bits));
  EXPECT_FALSE(DecodeDib(std::vector<uint8_t>(8), bits));
}

}  // namespace
