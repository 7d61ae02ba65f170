/*
 * Records drawing calls as a list of commands instead of painting them, and plays the list back
 * onto another surface. Each drawing call appends a command with its transform and clip, and keeps
 * both the logical input and a copy worked out in device coordinates. Replay draws from the
 * logical input under a combined transform, so the device copies serve only those who inspect the
 * commands. Text measuring follows m_metrics: real font measures, or fixed multiples of the em
 * size.
 */
#include "platform/gfx/RecordingSurface.h"

#include <algorithm>

namespace gfx {

Figures MapFigures(const Figures& figures, const Matrix& matrix) {
  Figures mapped = figures;
  for (Figure& f : mapped)
    for (PointD& p : f.points) p = matrix.Map(p);
  return mapped;
}

// The reference points into m_commands, so it holds only until the next Add, which may move the
// commands.
RecordedCommand& RecordingSurface::Add(CommandKind kind, const DrawContext& context) {
  RecordedCommand& c = m_commands.emplace_back();
  c.kind = kind;
  c.toDevice = context.toDevice;
  c.clip = context.clip;
  c.antialias = context.antialias;
  return c;
}

void RecordingSurface::Fill(const Figures& figures, FillMode mode, const FillStyle& style, const DrawContext& context) {
  RecordedShape& c = Add(CommandKind::Fill, context).NewShape();
  c.logical = figures;
  c.device = MapFigures(figures, context.toDevice);
  c.fillMode = mode;
  c.fill = style;
}

void RecordingSurface::Stroke(const Figures& figures, const StrokeStyle& style, const DrawContext& context) {
  RecordedShape& c = Add(CommandKind::Stroke, context).NewShape();
  c.logical = figures;
  c.device = MapFigures(figures, context.toDevice);
  c.stroke = style;
}

void RecordingSurface::Text(const TextRun& run, const DrawContext& context) {
  RecordedText& c = Add(CommandKind::Text, context).NewText();
  c.run = run;
  c.deviceOrigin = context.toDevice.Map(run.origin);
  c.angle = context.toDevice.RotationDegrees();
  double scale = context.toDevice.LinearScale();
  c.deviceEm = run.font.emSize * scale;
  // Each UTF-16 unit is measured alone, so the advances match the text index for index, but with
  // font metrics their sum can differ from the width of the whole run.
  c.advances.reserve(run.text.size());
  for (char16_t unit : run.text)
    c.advances.push_back(MeasureText(run.font, std::u16string_view(&unit, 1)).width * scale);
}

void RecordingSurface::Image(const Bitmap& bitmap, const ImageDraw& draw, const DrawContext& context) {
  RecordedPicture& c = Add(CommandKind::Image, context).NewPicture();
  c.bitmap = bitmap;
  c.image = draw;
  const RectD& d = draw.destination;
  // The four corners are mapped one by one, not as a bounding box, so a rotated picture keeps its
  // true outline.
  c.deviceQuad = Figure{{context.toDevice.Map({d.left, d.top}), context.toDevice.Map({d.right, d.top}),
                         context.toDevice.Map({d.right, d.bottom}), context.toDevice.Map({d.left, d.bottom})},
                        true};
}

void RecordingSurface::Element(const ElementInfo& element, const ElementPainter& painter, const DrawContext& context) {
  // The count taken before the base call shows whether it recorded anything; the element is then
  // noted on the last command, which must hold a picture, or std::get throws.
  size_t before = m_commands.size();
  Surface::Element(element, painter, context);
  // An element too small to paint is still noted, without a picture.
  if (m_commands.size() == before) Add(CommandKind::Image, context).NewPicture();
  std::get<RecordedPicture>(m_commands.back().m_part).element = element;
}

std::vector<ElementInfo> RecordingSurface::Elements() const {
  std::vector<ElementInfo> elements;
  for (const RecordedCommand& c : m_commands)
    if (const std::optional<ElementInfo>& element = c.Picture().element) elements.push_back(*element);
  return elements;
}

bool RecordingSurface::NewPage() {
  Add(CommandKind::Page, DrawContext{});
  return true;
}

void RecordingSurface::Replay(Surface& target, const Matrix& toTarget, const std::optional<RectD>& clip) const {
  // The target must not be this surface: its Add would grow m_commands while the loop walks it.
  gfx::Replay(m_commands, target, toTarget, clip);
}

void Replay(const std::vector<RecordedCommand>& commands, Surface& target, const Matrix& toTarget,
            const std::optional<RectD>& clip) {
  for (const RecordedCommand& c : commands) {
    DrawContext context;
    // The recorded transform applies first, then toTarget. The clip argument is already in target
    // coordinates, while a recorded clip still has to be mapped.
    context.toDevice = Matrix::Then(c.toDevice, toTarget);
    context.antialias = c.antialias;
    context.clip = clip;
    if (c.clip) {
      RectD mapped = toTarget.MapBounds(*c.clip);
      context.clip = clip ? clip->Intersect(mapped) : mapped.Intersect(mapped);
    }
    switch (c.kind) {
      case CommandKind::Fill: target.Fill(c.Shape().logical, c.Shape().fillMode, c.Shape().fill, context); break;
      case CommandKind::Stroke: {
        StrokeStyle stroke = c.Shape().stroke;
        // Device widths are not covered by the transform, so they are scaled here, to no less than
        // 1: a width of 3 at scale 0.5 gives 1.5, a width of 1 stays 1.
        stroke.deviceWidth = std::max(1.0, stroke.deviceWidth * toTarget.LinearScale());
        target.Stroke(c.Shape().logical, stroke, context);
        break;
      }
      case CommandKind::Text: target.KeptText(c.Text().run, context, c.Text().memo); break;
      case CommandKind::Image: target.Image(c.Picture().bitmap, c.Picture().image, context); break;
      // Page breaks are not passed on, so all recorded pages land on the target's current page.
      case CommandKind::Page: break;
    }
  }
}

TextExtent RecordingSurface::MeasureText(const TextFont& font, std::u16string_view text) const {
  if (m_metrics == TextMetricsKind::Font) return Surface::MeasureText(font, text);
  return {font.emSize * kFixedAdvance * text.size(), font.emSize * kFixedAscent, font.emSize * kFixedDescent};
}

void RecordingSurface::MeasureBoundaries(const TextFont& font, std::u16string_view text,
                                         std::vector<TextBoundary>& boundaries) const {
  if (m_metrics == TextMetricsKind::Font) return Surface::MeasureBoundaries(font, text, boundaries);
  // Fixed metrics: every unit is as wide, and a caret stands anywhere but inside a pair.
  boundaries.clear();
  // The tests for both ends come first and keep text[i] and text[i - 1] in range. One letter
  // followed by a surrogate pair gives boundaries 0, 1 and 3; empty text gives just 0.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == 0 || i == text.size() || (text[i] & 0xFC00) != 0xDC00 || (text[i - 1] & 0xFC00) != 0xD800)
      boundaries.push_back({i, font.emSize * kFixedAdvance * double(i)});
}

}  // namespace gfx
