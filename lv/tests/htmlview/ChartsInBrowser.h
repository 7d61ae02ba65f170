#pragma once
// Whether a browser of today draws a saved page's chart: Chromium's picture of the page (or
// archive) shows the chart's picture, judged by colour. At least half of the chart
// picture's coloured pixels (neither white, black nor grey) are found in the browser's
// picture in their colours; a chart left as VML draws none of them.

#include <gtest/gtest.h>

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

}  // namespace lvtest
