/*
 * Turns each slide's drawing into a title text plus a PNG of its remaining items, then writes
 * these as slides of a new PowerPoint presentation. The click handler stores the active slide, has
 * PowerPointSlideOf load every drawing in turn into one hidden chart, and passes the collected
 * results to WritePowerPointSlides. That appends them in order, with FitPictureToPlaceholder
 * choosing each picture's frame. Sizes are in points from the moment a picture is made.
 */
#include "lv/slideview/PowerPointExport.h"

#include <cmath>

#include "core/slides/SlideDocument.h"
#include "lv/brainstormview/BrainstormExportPictures.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/slideview/SlidePrint.h"
#include "lv/slideview/SlideView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace slideview {

TPictureFrame FitPictureToPlaceholder(const TPictureFrame& placeholder, const office::Picture& picture) {
  const float pw = placeholder.width, ph = placeholder.height, pt = placeholder.top, pl = placeholder.left;
  // Fractions are dropped before comparing, so 599.9 counts as 599 and is still smaller than 600;
  // an equal size takes the fitting branch.
  const int w = static_cast<int>(picture.widthPoints), h = static_cast<int>(picture.heightPoints);
  if (w >= pw || h >= ph) {
    // The picture at its natural size, then fitted against 4:3.
    const auto W = static_cast<float>(picture.widthPoints), H = static_cast<float>(picture.heightPoints);
    // Guards the divisions below: a picture of 700 by 0 points takes the whole placeholder frame.
    if (W <= 0 || H <= 0) return placeholder;
    // In a 600 by 400 placeholder, 800 by 300 gives 2400 > 1200, so it becomes 600 by 225, set
    // 87.5 down. 800 by 600 gives 2400 on both sides and goes by height: about 533 by 400.
    if (W * 3 > H * 4) {
      const float height = pw * H / W;
      return {pl, pt + (ph - height) / 2, pw, height};
    }
    const float width = ph * W / H;
    return {pl + (pw - width) / 2, pt, width, ph};
  }
  // The offsets are whole points: 101 by 51 in 600 by 400 is moved by 300 - 50 = 250 and 200 - 25
  // = 175.
  return {pl + std::trunc(pw / 2 - static_cast<float>(w / 2)), pt + std::trunc(ph / 2 - static_cast<float>(h / 2)),
          static_cast<float>(w), static_cast<float>(h)};
}

std::optional<TPowerPointSlide> PowerPointSlideOf(TFlowChart& chart, std::string_view slideXml, int pixelsPerInch) {
  chart.Clear();
  if (!chart.Items().LoadFromXml(slideXml, /*paste=*/false)) return std::nullopt;
  TPowerPointSlide slide;
  TFlowItem* titleBox = nullptr;
  for (int i = 0; i < chart.Items().GetCount() && !titleBox; ++i)
    if (chart.Items().GetItem(i)->Tag == 1) titleBox = chart.Items().GetItem(i);
  // The selection decides what gets drawn: everything but the title box is selected, and only the
  // selection is copied to the metafile. Further items of tag 1 count as content.
  TFlowItems& selection = chart.Selection();
  selection.Clear();
  bool anyPicture = false;
  for (int i = 0; i < chart.Items().GetCount(); ++i) {
    TFlowItem* item = chart.Items().GetItem(i);
    if (item == titleBox) continue;
    selection.Add(item);
    anyPicture = true;
  }
  // A title box that is no node still makes this a slide with a title, only with empty text.
  if (titleBox) {
    slide.hasTitle = true;
    if (const auto* node = dynamic_cast<const TFlowNode*>(titleBox)) slide.title = node->GetPlainText();
  }
  if (anyPicture) {
    vcl::TMetafile metafile;
    chart.CopyToMetafile(&metafile, TFlowChart::TCopyScope::kSelection);
    const std::vector<std::uint8_t> png = metafile.Image().Encode(gfx::ImageFormat::Png);
    // Pixels to points: at 96 per inch, 101 pixels are 75.75 points, kept as 75. A resolution of
    // zero or less counts as 96.
    const double dpi = pixelsPerInch > 0 ? pixelsPerInch : 96;
    // Whole points, as the placement compares them.
    slide.picture = {std::string(png.begin(), png.end()), office::PictureFormat::kPng,
                     std::trunc(metafile.Width() / dpi * 72), std::trunc(metafile.Height() / dpi * 72)};
  }
  selection.Clear();
  return slide;
}

namespace {

// Fills one new slide at the end; positions count from 1. On false after the slide was added, it
// stays in the presentation, though the caller does not count it.
bool WriteSlide(office::Slides& slides, const TPowerPointSlide& source) {
  office::Slide* slide =
      slides.Add(slides.Count() + 1, source.hasTitle ? office::ppLayoutObject : office::ppLayoutLargeObject);
  if (!slide || !slide->GetShapes()) return false;
  office::Shapes& shapes = *slide->GetShapes();
  if (source.hasTitle) {
    office::Shape* title = shapes.GetTitle();
    if (!title || !title->GetTextFrame() || !title->GetTextFrame()->GetTextRange()) return false;
    title->GetTextFrame()->GetTextRange()->SetText(source.title);
  }
  // The title takes the first placeholder where there is one, which makes the content the second.
  office::Shape* placeholder = shapes.GetPlaceholders()->Item(source.hasTitle ? 2 : 1);
  if (!placeholder) return false;
  if (office::IsUsablePicture(source.picture)) {
    const TPictureFrame frame = FitPictureToPlaceholder(
        {placeholder->GetLeft(), placeholder->GetTop(), placeholder->GetWidth(), placeholder->GetHeight()},
        source.picture);
    // Not linked but saved with the presentation, since the picture exists only in memory.
    if (!shapes.AddPicture(source.picture, office::msoFalse, office::msoTrue, frame.left, frame.top, frame.width,
                           frame.height))
      return false;
  }
  // Deleted only after its frame was read, and also when there is no picture, so a slide with just
  // a title keeps no empty content box.
  placeholder->Delete();
  return true;
}

}  // namespace

int WritePowerPointSlides(office::Presentation& presentation, const std::vector<TPowerPointSlide>& slides) {
  office::Slides* target = presentation.GetSlides();
  if (!target) return 0;
  int written = 0;
  for (const TPowerPointSlide& slide : slides) {
    // Stops instead of skipping, so the count always stands for an unbroken run from the first
    // slide.
    if (!WriteSlide(*target, slide)) break;
    ++written;
  }
  return written;
}

}  // namespace slideview

void TSlideView::OnExportToPowerPointClick(vcl::TObject*) {
  if (!SlideDocument() || IsFullScreen()) return;
  // Editing ends and the slide is stored before the drawings are gathered, so that text still
  // being typed is exported too.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  SaveSlide(ActiveSlide());
  const std::u16string name = *SlideDocument()->GetName() ? SlideDocument()->GetName() : u"Unnamed";
  office::PowerPointApplication powerPoint(name);
  powerPoint.Activate();
  powerPoint.SetVisible(office::msoTrue);
  office::Presentation* presentation = powerPoint.GetPresentations()->Add(office::msoTrue);
  if (!presentation) return;
  // Each slide is drawn in a chart of the export's own; the view's diagram is not touched.
  TFlowChart hidden(nullptr);
  const slideview::TSlideDrawings drawings = slideview::SlideDrawingsOf(*this);
  std::vector<slideview::TPowerPointSlide> slides;
  // A slide without a drawing, or with one that cannot be read, is left out and the rest close up:
  // five slides with one unreadable give four.
  for (int i = 0; i < drawings.count(); ++i)
    if (std::optional<std::string> text = drawings.drawing(i))
      if (std::optional<slideview::TPowerPointSlide> slide =
              slideview::PowerPointSlideOf(hidden, *text, vcl::Screen->PixelsPerInch()))
        slides.push_back(std::move(*slide));
  slideview::WritePowerPointSlides(*presentation, slides);
  ReportExportedFiles(powerPoint.Release());
}
