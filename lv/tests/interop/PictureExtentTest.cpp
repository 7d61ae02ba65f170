// The pictures the diagrams save, read by PIL (PNG, JPEG, BMP, the web page's picture) and
// by libwmf (the metafile, drawn as a PNG by wmf2gd): an activity whose text is taller
// than its box shows the text above and below the box, and each picture holds all of it,
// a margin of blank pixels round what it draws.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "lv/tests/processmap/FlowProjectFixture.h"
#include "lv/tests/viewbase/PictureMargins.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"

namespace {

using presenters::satAll;
using presenters::scNone;

class PictureExtentTest : public FlowProjectTest {};

// The metafile drawn by libwmf, as a PNG beside it.
std::string MetafileDrawn(const std::string& wmf) {
  const std::string png = wmf + ".png";
  lvtest::RunTool("wmf2gd -t png -o " + lvtest::ShellQuoted(png) + " " + lvtest::ShellQuoted(wmf));
  return png;
}

TEST_F(PictureExtentTest, EveryPictureOfAMapHoldsTheTextThatRunsBeyondItsActivity) {
  if (!lvtest::RequireTool("python3") || !lvtest::RequireTool("wmf2gd")) return;
  TFlowView* view = Open(flow);
  TFlowShape* activity =
      AddShape(view, ntRectangle, "Wareneingang prüfen, zählen, buchen und einlagern, danach melden");
  activity->SetAutoFitText(false);
  activity->SetHeight(300);
  const TRect box = activity->GetBoundsRect(), text = activity->TextBox();
  ASSERT_LT(text.Top, box.Top) << "the text runs above its box";
  ASSERT_GT(text.Bottom, box.Bottom) << "and below it";
  const std::string folder = lvtest::FreshFolder("interop-extent");
  const auto at = [&](const char* name) { return platform::FromUtf8(folder + name); };
  const struct {
    const char* name;
    std::function<std::string()> save;  // the picture to read
  } pictures[] = {
      {"PNG", [&] { return view->SaveAs().SavePngPicture(at("map.png").c_str(), satAll), folder + "map.png"; }},
      {"JPEG", [&] { return view->SaveAs().SaveJpegPicture(at("map.jpg").c_str(), satAll), folder + "map.jpg"; }},
      {"BMP", [&] { return view->SaveAs().SaveBitmapPicture(at("map.bmp").c_str(), satAll), folder + "map.bmp"; }},
      {"web page",
       [&] {
         view->SaveAs().SaveWebPage(at("map.htm").c_str(), satAll, scNone);
         return folder + "map_files/Slide1.png";
       }},
      {"metafile",
       [&] {
         view->SaveAs().SaveMetafilePicture(at("map").c_str(), satAll);
         return MetafileDrawn(folder + "map.wmf");
       }},
      {"copied metafile (as Word and PowerPoint get an affinity)",
       [&] {
         vcl::TMetafile metafile;
         view->fcFlow->SetSelected(activity);
         view->fcFlow->CopyToMetafile(&metafile, TFlowChart::TCopyScope::kSelection);
         const std::vector<std::uint8_t> bytes = metafile.SaveToBytes(/*enhanced=*/false);
         lvtest::WriteAll(folder + "copied.wmf", std::string(bytes.begin(), bytes.end()));
         return MetafileDrawn(folder + "copied.wmf");
       }},
  };
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    const std::string path = picture.save();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    std::array<int, 4> margins{};
    ASSERT_TRUE(lvtest::PictureMargins(path, margins)) << path;
    for (const int margin : margins)
      EXPECT_GE(margin, 2) << margins[0] << ' ' << margins[1] << ' ' << margins[2] << ' ' << margins[3];
  }
}

// PIL reads the map's bitmap with as many colours as its PNG: 24 bits a pixel, the
// anti-aliased edges and the fills kept (at 16 bits a third of them merged).
TEST_F(PictureExtentTest, TheBitmapOfAMapHoldsEveryColourOfItsPng) {
  if (!lvtest::RequireTool("python3")) return;
  TFlowView* view = Open(flow);
  AddShape(view, ntRectangle, "Check stock");
  const std::string folder = lvtest::FreshFolder("interop-bitmap");
  view->SaveAs().SavePngPicture(platform::FromUtf8(folder + "map.png").c_str(), satAll);
  view->SaveAs().SaveBitmapPicture(platform::FromUtf8(folder + "map.bmp").c_str(), satAll);
  const std::string script =
      "import sys\n"
      "from PIL import Image\n"
      "for path in sys.argv[1:]:\n"
      "    print(len(Image.open(path).convert('RGB').getcolors(1 << 24)))\n";
  const std::string png = folder + "map.png", bmp = folder + "map.bmp";
  std::istringstream read(lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(script) + " " +
                                          lvtest::ShellQuoted(png) + " " + lvtest::ShellQuoted(bmp)));
  int pngColours = 0, bmpColours = 0;
  ASSERT_TRUE(read >> pngColours >> bmpColours);
  EXPECT_GT(pngColours, 2);
  EXPECT_EQ(bmpColours, pngColours);
  EXPECT_EQ(lvtest::ReadAll(bmp)[28], char(24)) << "bits a pixel";
}

}  // namespace
