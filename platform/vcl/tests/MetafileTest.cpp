// Metafiles of the class library: recorded through a metafile canvas on a reference
// device, saved as placeable WMF and EMF (converted by wmf2svg and emf2svg-conv), read
// back by name through TPicture, and drawn into a canvas rectangle.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

int Status(const std::string& command) {
  int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<const gfx::RecordedCommand*> OfKind(const gfx::RecordingSurface& s, gfx::CommandKind kind) {
  std::vector<const gfx::RecordedCommand*> found;
  for (const auto& c : s.Commands())
    if (c.kind == kind) found.push_back(&c);
  return found;
}

// A metafile of 200 x 100 pixels recorded against a 192-dpi reference: a red rectangle
// over the left half and a line of text.
void Record(TMetafile& metafile) {
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(400, 300, 192, 192));
  gfx::DeviceContext reference(screen);
  metafile.SetWidth(200);
  metafile.SetHeight(100);
  TMetafileCanvas canvas(metafile, &reference);
  canvas.Brush().SetColor(clRed);
  canvas.Pen().SetStyle(psClear);
  canvas.Rectangle(0, 0, 200, 200);  // the reference's pixels: half the picture's width
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetName(u"Arial");
  canvas.Font().SetColor(clBlue);
  canvas.TextOut(220, 20, u"Metafile");
}

class MetafileTest : public vcltest::VclTest {};

TEST_F(MetafileTest, RecordedSavedAndReadBack) {
  TMetafile metafile;
  Record(metafile);
  EXPECT_EQ(metafile.Width(), 200);
  EXPECT_EQ(metafile.MMWidth(), 5292);
  EXPECT_EQ(metafile.MMHeight(), 2646);
  ASSERT_TRUE(metafile.Recording());
  EXPECT_EQ(metafile.Recording()->Info().width, 400) << "recorded in the reference's pixels";

  gfx::Bitmap image = metafile.Image();
  ASSERT_EQ(image.Width(), 200);
  EXPECT_EQ(image.GetPixel(50, 50), gfx::Color(255, 255, 0, 0));
  EXPECT_EQ(image.GetPixel(150, 90).GetA(), 0) << "what is not drawn stays transparent";

  std::string folder = lvtest::HomeDir();
  for (const char* name : {"picture.wmf", "picture.emf"}) {
    SCOPED_TRACE(name);
    std::u16string path = platform::FromUtf8(folder + name);
    metafile.SaveToFile(path);
    bool enhanced = std::string(name).ends_with(".emf");
    std::string file = folder + name;
    if (enhanced)
      EXPECT_EQ(Status("emf2svg-conv -i '" + file + "' -o '" + file + ".svg'"), 0);
    else
      EXPECT_EQ(Status("wmf2svg -o '" + file + ".svg' '" + file + "'"), 0);

    TPicture picture;
    picture.LoadFromFile(path);
    auto* read = dynamic_cast<TMetafile*>(picture.Graphic());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Enhanced(), enhanced) << "the name gives the format";
    EXPECT_EQ(read->Width(), 200);
    EXPECT_EQ(read->Height(), 100);
    EXPECT_EQ(read->Image().GetPixel(50, 50), gfx::Color(255, 255, 0, 0));

    // Drawn into a rectangle of a canvas, the picture fills it.
    gfx::RecordingSurface page(gfx::DeviceInfo::Plain(1000, 1000));
    TCanvas canvas;
    canvas.Attach(page, 96);
    canvas.StretchDraw(Rect(100, 100, 500, 300), *read);
    auto fills = OfKind(page, gfx::CommandKind::Fill);
    ASSERT_EQ(fills.size(), 1u);
    double left = 1e9, right = -1e9;
    for (const auto& p : fills[0]->Shape().device[0].points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
    EXPECT_NEAR(left, 100, 1.5);
    EXPECT_NEAR(right, 300, 1.5);
    auto text = OfKind(page, gfx::CommandKind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->Text().run.text, u"Metafile");
  }
}

// A drawing that leaves margins: the placeable header and the window records give the
// frame, and wmf2svg, which fits what is drawn to the picture's size, keeps a square
// square and in its place.
TEST_F(MetafileTest, AWmfWithMarginsKeepsItsProportionsInOtherPrograms) {
  TMetafile metafile;
  metafile.SetWidth(768);
  metafile.SetHeight(393);
  {
    TMetafileCanvas canvas(metafile, nullptr);
    canvas.Brush().SetColor(clBlue);
    canvas.Pen().SetStyle(psClear);
    canvas.Rectangle(300, 100, 400, 200);
  }
  const std::vector<std::uint8_t> bytes = metafile.SaveToBytes(/*enhanced=*/false);
  ASSERT_GT(bytes.size(), 60u);
  const auto word = [&](std::size_t at) { return int(std::int16_t(bytes[at] | (bytes[at + 1] << 8))); };
  EXPECT_EQ(word(0) & 0xFFFF, 0xCDD7);
  EXPECT_EQ(word(2) & 0xFFFF, 0x9AC6);
  const int left = word(6), top = word(8), right = word(10), bottom = word(12), inch = word(14);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(right * 96 / inch, 768);
  EXPECT_EQ(bottom * 96 / inch, 393);
  int checksum = 0;
  for (std::size_t at = 0; at < 20; at += 2) checksum ^= word(at) & 0xFFFF;
  EXPECT_EQ(word(20) & 0xFFFF, checksum);
  // The records after the 18-byte header: map mode, window origin, window extent (y, x).
  std::size_t at = 22 + 18;
  std::vector<std::pair<int, std::vector<int>>> records;
  for (int i = 0; i < 3; ++i) {
    const int size = word(at);
    std::vector<int> args;
    for (int a = 0; a < size - 3; ++a) args.push_back(word(at + 6 + 2 * a));
    records.push_back({word(at + 4) & 0xFFFF, args});
    at += std::size_t(size) * 2;
  }
  EXPECT_EQ(records[0], (std::pair<int, std::vector<int>>{0x0103, {8}}));
  EXPECT_EQ(records[1], (std::pair<int, std::vector<int>>{0x020B, {0, 0}}));
  EXPECT_EQ(records[2], (std::pair<int, std::vector<int>>{0x020C, {bottom, right}}));

  const std::string file = lvtest::HomeDir() + "margins.wmf";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ASSERT_EQ(Status("wmf2svg -o '" + file + ".svg' '" + file + "'"), 0);
  std::ifstream svg(file + ".svg");
  const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  double width = 0, height = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + text.find("<svg"), "<svg width=\"%lf\" height=\"%lf\"", &width, &height), 2);
  // The blue square's corners, as fractions of the picture.
  const std::size_t fill = text.find("fill:blue");
  ASSERT_NE(fill, std::string::npos) << text;
  const std::size_t points = text.rfind("points=\"", fill);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  ASSERT_EQ(std::sscanf(text.c_str() + points, "points=\"%lf,%lf %lf,%lf %lf,%lf", &x1, &y1, &x2, &y2, &x3, &y3), 6);
  EXPECT_NEAR(x1 / width * 768, 300, 2);
  EXPECT_NEAR(y1 / height * 393, 100, 2);
  EXPECT_NEAR((x3 - x1) / width * 768, 100, 2);
  EXPECT_NEAR((y3 - y1) / height * 393, 100, 2);
}

TEST_F(MetafileTest, ADamagedFileIsRefusedAndThePictureKept) {
  std::string file = lvtest::HomeDir() + "broken.emf";
  std::ofstream(file, std::ios::binary) << std::string("\x01\0\0\0\x80\0\0\0 not really", 20);
  TPicture picture;
  TMetafile metafile;
  Record(metafile);
  picture.SetGraphic(&metafile);
  ASSERT_TRUE(dynamic_cast<TMetafile*>(picture.Graphic()));
  try {
    picture.LoadFromFile(platform::FromUtf8(file));
    FAIL() << "a damaged metafile was read";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(platform::ToUtf8(e.Message()).find("metafile"), std::string::npos) << e.what();
  }
  EXPECT_EQ(picture.Width(), 200) << "the picture keeps what it had";

  TMetafile empty;
  EXPECT_TRUE(empty.Empty());
  EXPECT_THROW(empty.SaveToFile(platform::FromUtf8(lvtest::HomeDir() + "empty.wmf")), EInvalidGraphic);
}

}  // namespace
