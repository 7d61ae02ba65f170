// The pictures the diagrams save, read by PIL (PNG, JPEG, BMP, the web page's picture) and
// by libwmf (the metafile, drawn as a PNG by wmf2gd): an activity whose text is taller
// than its box shows the text above and below the box, and each picture holds all of it,
// a margin of blank pixels round what it draws.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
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

}  // namespace
