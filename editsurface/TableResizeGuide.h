#pragma once
// The one record per process of the border that the table designer drags: the page
// painter of the same document window draws it as a line. Written and read on the thread
// that runs the browser; no lock.

#include "platform/vcl/Types.h"

namespace editsurface {

struct TableResizeGuide {
  bool vertical = false;    // a column border is dragged: a vertical line at x
  bool horizontal = false;  // a row border is dragged: a horizontal line at y
  int x = 0;                // page coordinates (GetElementPosition's)
  int y = 0;
  vcl::HWND window = 0;  // the document window the guide belongs to; no other draws it

  // The process's record, zeroed at first use.
  static TableResizeGuide& Current();
};

}  // namespace editsurface
