#pragma once
// How far what a saved picture draws stands from the picture's edges: the blank columns
// and rows at the left, top, right and bottom round every pixel with a channel below 240,
// read by python3 with PIL. False when the picture cannot be read.

#include <array>
#include <sstream>
#include <string>

#include "testkit/TestFiles.h"

namespace lvtest {

inline bool PictureMargins(const std::string& png, std::array<int, 4>& margins) {
  const std::string script =
      "import sys\n"
      "from PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('RGB'); w, h = im.size; px = im.load()\n"
      "pts = [(x, y) for y in range(h) for x in range(w) if min(px[x, y]) < 240]\n"
      "print(min(p[0] for p in pts), min(p[1] for p in pts), w - 1 - max(p[0] for p in pts),"
      " h - 1 - max(p[1] for p in pts))\n";
  std::istringstream found(RunTool("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(png)));
  return static_cast<bool>(found >> margins[0] >> margins[1] >> margins[2] >> margins[3]);
}

}  // namespace lvtest
