#pragma once
// Whether a browser of today draws a saved page's chart: Chromium's picture of the page (or
// archive) shows the chart's picture, judged by colour. At least half of the chart
// picture's coloured pixels (neither white, black nor grey) are found in the browser's
// picture in their colours; a chart left as VML draws none of them. And whether a chart's
// picture holds its title whole, as PIL reads it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testkit/OutsideBrowser.h"
#include "testkit/TestFiles.h"

namespace lvtest {

// Whether the picture `shotPng` shows the chart picture `chartPng`.
inline void ExpectPictureShowsChart(const std::string& shotPng, const std::string& chartPng) {
  if (!RequireTool("python3")) return;
  static constexpr char kCompare[] =
      "import sys\n"
      "from collections import Counter\n"
      "from PIL import Image\n"
      "def coloured(path):\n"
      "  return Counter(p for p in Image.open(path).convert('RGB').getdata() if max(p) - min(p) > 60)\n"
      "chart, shot = coloured(sys.argv[1]), coloured(sys.argv[2])\n"
      "want = sum(chart.values()); got = sum(min(n, shot[c]) for c, n in chart.items())\n"
      "print(want > 0 and 2 * got >= want, want, got)\n";
  const std::string answer = RunTool("/usr/bin/python3 -c " + ShellQuoted(kCompare) + " " + ShellQuoted(chartPng) +
                                     " " + ShellQuoted(shotPng));
  EXPECT_EQ(answer.substr(0, 4), "True") << shotPng << ": chart pixels wanted, found: " << answer;
}

inline void ExpectBrowserDrawsChart(const std::string& url, const std::string& chartPng) {
  if (!HaveChromium()) return;
  const std::string shot = FreshPath("browser-shot.png");
  ASSERT_TRUE(ChromiumScreenshot(url, shot, 1400, 1800)) << url;
  ExpectPictureShowsChart(shot, chartPng);
}

// The title of the chart at the top of the picture lies inside it: the ink of the rows
// above the plot (below the frame's top line, down to row 80) but for the frame's sides,
// the columns inked in nine of ten of those rows, spans more than `atLeast` columns and
// lies inside the frame (the picture's edges where it has none) with a blank column
// between. A title cut at both ends runs up to the frame.
inline void ExpectTitleInsidePicture(const std::string& picture, int atLeast) {
  if (!RequireTool("python3")) return;
  static constexpr char kSpans[] =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('L')\n"
      "px = im.load()\n"
      "rows = range(8, 80)\n"
      "ink = [sum(px[x, y] < 96 for y in rows) for x in range(im.size[0])]\n"
      "frame = [x for x, n in enumerate(ink) if n >= 0.9 * len(rows)] or [-1, im.size[0]]\n"
      "title = [x for x, n in enumerate(ink) if 0 < n < 0.9 * len(rows)] or [-1]\n"
      "print(min(frame), min(title), max(title), max(frame))\n";
  std::istringstream spans(RunTool("/usr/bin/python3 -c " + ShellQuoted(kSpans) + " " + ShellQuoted(picture)));
  int frameLeft = -1, left = -1, right = -1, frameRight = -1;
  spans >> frameLeft >> left >> right >> frameRight;
  EXPECT_GT(right - left, atLeast) << picture << ": the title is there";
  EXPECT_GT(left, frameLeft + 1) << picture << ": the title's start lies inside";
  EXPECT_LT(right, frameRight - 1) << picture << ": the title's end lies inside";
}

}  // namespace lvtest
