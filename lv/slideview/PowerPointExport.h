#pragma once
// The presentation exported to PowerPoint through the office layer: each slide becomes one
// PowerPoint slide whose title is the text of the slide's title box and whose content is a
// picture of the rest of its drawing, placed in the slide's content placeholder. Pictures
// are handed over in memory; no file is written but the presentation itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/Picture.h"
#include "platform/office/PowerPoint.h"

class TFlowChart;

namespace slideview {

// A rectangle on a PowerPoint slide, in points.
struct TPictureFrame {
  float left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const TPictureFrame&, const TPictureFrame&) = default;
};

// Where a picture goes in a placeholder. A picture smaller than the placeholder on both
// axes (its size in whole points) keeps that size and is centred; a larger one is fitted:
// wider than 4:3 to the placeholder's width and centred vertically, otherwise to its
// height and centred horizontally, keeping the picture's natural proportions.
TPictureFrame FitPictureToPlaceholder(const TPictureFrame& placeholder, const office::Picture& picture);

// One slide as it is exported.
struct TPowerPointSlide {
  bool hasTitle = false;
  std::u16string title;
  office::Picture picture;  // no bytes when the drawing holds nothing but its title
};

// The slide of a stored drawing, drawn in `chart` (a hidden chart the caller owns; its
// items are replaced): the first item of tag 1 is the title box and stays out of the
// picture. No value when the drawing cannot be read.
std::optional<TPowerPointSlide> PowerPointSlideOf(TFlowChart& chart, std::string_view slideXml, int pixelsPerInch);

// Appends the slides to the presentation: layout 16 with the title and placeholder 2 for
// a slide with a title, layout 15 and placeholder 1 for one without. Stops at the first
// call the presentation refuses; answers how many slides were completed.
int WritePowerPointSlides(office::Presentation& presentation, const std::vector<TPowerPointSlide>& slides);

}  // namespace slideview
