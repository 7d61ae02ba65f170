#pragma once
// The layout of a page a browser shows, measured with the recording surface's fixed metrics
// (half an em per character, one em a line) instead of the desktop's fonts: for programs
// without a screen (benchmarks, fuzzing) and tests whose geometry must not depend on fonts.

#include <memory>

#include "platform/gfx/RecordingSurface.h"
#include "platform/html/browser/DocumentLayout.h"
#include "platform/html/layout/LitehtmlLayout.h"

namespace html {

class FixedMetricsLayout final : public browser::DocumentLayout {
 public:
  FixedMetricsLayout(Document& doc, int width, int height);
  void SetViewSize(int width, int height) override { layout.SetViewSize(width, height); }

  gfx::RecordingSurface surface;
  LitehtmlLayout layout;
};

// A factory for HtmlBrowser::SetLayoutFactory that lays pages out so (pictures unsized).
browser::LayoutFactory FixedMetricsLayoutFactory();

}  // namespace html
