// The ballot's results chart as a picture in its saved page, archive and PNG, read by PIL
// and Chromium: the chart is drawn whole, its frame line and legend inside the picture.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "lv/consensusview/ConsensusSaveAs.h"
#include "lv/tests/consensusview/ConsensusSyncFixture.h"
#include "lv/tests/htmlview/ChartsInBrowser.h"
#include "lv/tests/viewbase/PictureMargins.h"
#include "testkit/TestFiles.h"

namespace {

class BallotChartPictureTest : public ConsensusSyncTest {};

// Where the picture `part` lies, pixel for pixel, in the picture `whole`: "x y", or
// "none" (PIL).
std::string FoundAt(const std::string& whole, const std::string& part) {
  static constexpr char kFind[] =
      "import sys\n"
      "from PIL import Image\n"
      "w, p = (Image.open(a).convert('RGB') for a in sys.argv[1:3])\n"
      "row = lambda im, y: im.crop((0, y, im.width, y + 1)).tobytes()\n"
      "first = row(p, 0)\n"
      "for y in range(w.height - p.height + 1):\n"
      "  line, at = row(w, y), 0\n"
      "  while (at := line.find(first, at)) >= 0:\n"
      "    x = at // 3\n"
      "    if at % 3 == 0 and w.crop((x, y, x + p.width, y + p.height)).tobytes() == p.tobytes():\n"
      "      print(x, y); sys.exit()\n"
      "    at += 1\n"
      "print('none')\n";
  return lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(kFind) + " " + lvtest::ShellQuoted(whole) + " " +
                         lvtest::ShellQuoted(part));
}

// The chart's picture is the chart alone, its corner at the picture's corner: the page's
// padding round it pushed it right and down and cut its right edge and the legend's box.
// The saved page, the archive and the page's PNG all show that one picture.
TEST_F(BallotChartPictureTest, TheChartPictureHoldsTheWholeChartInThePageTheArchiveAndThePng) {
  FillVoted();
  OpenView();
  if (!lvtest::RequireTool("python3")) return;
  const std::string folder = lvtest::FreshFolder("interop-ballot-chart");
  view->SaveAs().SaveWebPage(U(folder + "results.htm").c_str(), presenters::satAll, presenters::scNone);
  view->SaveAs().SaveWebArchive(U(folder + "results.mht").c_str(), presenters::satAll, presenters::scNone);
  view->SaveAs().SavePngPicture(U(folder + "results.png").c_str(), presenters::satAll);
  const std::string chart = folder + "results_files/Chart1.png";
  ASSERT_TRUE(std::filesystem::exists(chart));
  // The chart's own background reaches every edge of its picture.
  std::array<int, 4> margins{};
  ASSERT_TRUE(lvtest::PictureMargins(chart, margins));
  EXPECT_EQ(margins, (std::array<int, 4>{0, 0, 0, 0}))
      << margins[0] << ' ' << margins[1] << ' ' << margins[2] << ' ' << margins[3];
  EXPECT_NE(FoundAt(folder + "results.png", chart), "none\n") << "the PNG draws the chart's picture whole";
  lvtest::ExpectBrowserDrawsChart("file://" + folder + "results.mht", chart);
}

}  // namespace
