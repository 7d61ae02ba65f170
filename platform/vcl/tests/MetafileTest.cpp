// Metafiles of the class library: recorded through a metafile canvas on a reference
// device, saved as placeable WMF and EMF (converted by wmf2svg and emf2svg-conv), read
// back by name through TPicture, and drawn into a canvas rectangle.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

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
    for (const auto& p : fills[0]->device[0].points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
    EXPECT_NEAR(left, 100, 1.5);
    EXPECT_NEAR(right, 300, 1.5);
    auto text = OfKind(page, gfx::CommandKind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->text.text, u"Metafile");
  }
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
