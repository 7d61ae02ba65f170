// The PowerPoint export over the office layer: slides with and without a title box, read
// back from the written .pptx by python3 (layout, title, each picture's offset and extent
// in EMU); and the slide pictures drawn from stored drawings in a hidden chart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/slideview/PowerPointExport.h"
#include "platform/office/PowerPointWriter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcltest;

namespace {

using namespace slideview;

// A valid 1 × 1 PNG shown at the given size.
office::Picture PictureOf(double widthPoints, double heightPoints) {
  static const char kPng[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
      "\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xdf\xc0\x00\x00\x04\x01\x01\x80\xc5"
      "\x2a\x18\x5d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
  return {std::string(kPng, sizeof kPng - 1), office::PictureFormat::kPng, widthPoints, heightPoints};
}

std::string SlidesOfPackage(const office::Presentation& presentation, const std::string& name) {
  const std::string path = lvtest::FreshPath(name);
  EXPECT_TRUE(office::PresentationPackage(presentation).Write(path));
  return lvtest::RunTool("python3 " +
                         lvtest::ShellQuoted(lvtest::SourceFile("lv/tests/slideview/data/pptx_slides.py")) + " " +
                         lvtest::ShellQuoted(path));
}

class PowerPointExportTest : public VclTest {
 protected:
  office::Presentation& NewPresentation() {
    application.Activate();
    application.SetVisible(office::msoTrue);
    return *application.GetPresentations()->Add(office::msoTrue);
  }
  office::PowerPointApplication application{u"Talk", {lvtest::Scratch(""), office::OpenAfterWriting::kLeaveClosed}};
};

TEST_F(PowerPointExportTest, ThreeSlidesTheSecondWithoutTitleGetTheirLayoutsAndFittedPictures) {
  office::Presentation& presentation = NewPresentation();
  const std::vector<TPowerPointSlide> slides = {
      {true, u"Agenda", PictureOf(200, 100)},   // fits: centred at its own size
      {false, u"", PictureOf(900, 300)},        // wide: the placeholder's width
      {true, u"Results", PictureOf(300, 600)},  // tall: the placeholder's height
  };
  EXPECT_EQ(WritePowerPointSlides(presentation, slides), 3);
  if (!lvtest::RequireTool("python3")) return;
  // By hand, in points, then × 12700:
  // 1: object placeholder (36, 126, 648, 378): left 36 + (324 - 100) = 260, top 126 +
  //    (189 - 50) = 265, 200 × 100.
  // 2: large object (36, 54, 648, 432): 900 × 300 is wider than 4:3, so 648 × 216 at top
  //    54 + (432 - 216) / 2 = 162.
  // 3: 300 × 600 fitted to the height 378: width 189, left 36 + (648 - 189) / 2 = 265.5.
  EXPECT_EQ(SlidesOfPackage(presentation, "three.pptx"),
            "slide 1 obj title=Agenda\n"
            "  picture 3302000 3365500 2540000 1270000\n"
            "  shapes 1\n"
            "slide 2 objOnly untitled\n"
            "  picture 457200 2057400 8229600 2743200\n"
            "  shapes 0\n"
            "slide 3 obj title=Results\n"
            "  picture 3371850 1600200 2400300 4800600\n"
            "  shapes 1\n");
}

TEST_F(PowerPointExportTest, ASlideOfOnlyItsTitleGetsNoPictureAndNoPlaceholder) {
  office::Presentation& presentation = NewPresentation();
  EXPECT_EQ(WritePowerPointSlides(presentation, {{true, u"Only a title", {}}}), 1);
  if (!lvtest::RequireTool("python3")) return;
  EXPECT_EQ(SlidesOfPackage(presentation, "title.pptx"), "slide 1 obj title=Only a title\n  shapes 1\n");
}

TEST_F(PowerPointExportTest, TheTitleBoxGivesTheTitleAndStaysOutOfThePicture) {
  TFlowChart source(nullptr);
  auto* title = new TFlowText(&source, {540, 20, 8460, 740});
  title->Tag = 1;
  title->SetText("Quarterly results");
  source.Items().Add(title);
  // 2880 × 1440 twips is 192 × 96 pixels at 96 pixels per inch.
  source.Items().Add(new TFlowShape(&source, ntRectangle, {1440, 2880, 4320, 4320}));
  std::string withTitle;
  source.Items().SaveToXml(withTitle, false);
  source.Items().Remove(title, /*free=*/true);
  std::string withoutTitle;
  source.Items().SaveToXml(withoutTitle, false);

  TFlowChart hidden(nullptr);
  const std::optional<TPowerPointSlide> titled = PowerPointSlideOf(hidden, withTitle, 96);
  ASSERT_TRUE(titled);
  EXPECT_TRUE(titled->hasTitle);
  EXPECT_EQ(titled->title, u"Quarterly results");
  // The picture is the rectangle's alone (with its pen and the metafile's margin), not
  // the title's width of 7920 twips (396 points).
  EXPECT_GT(titled->picture.widthPoints, 140);
  EXPECT_LT(titled->picture.widthPoints, 170);
  EXPECT_EQ(titled->picture.bytes.substr(1, 3), "PNG");

  const std::optional<TPowerPointSlide> untitled = PowerPointSlideOf(hidden, withoutTitle, 96);
  ASSERT_TRUE(untitled);
  EXPECT_FALSE(untitled->hasTitle);
  EXPECT_EQ(untitled->picture.widthPoints, titled->picture.widthPoints);

  EXPECT_FALSE(PowerPointSlideOf(hidden, "<Diagram><not closed", 96));
}

}  // namespace
