#pragma once
// A back end that keeps what is drawn as a display list: each command with its figures in
// the caller's and in device coordinates, the resolved pen, brush or font, the clip and
// the transform. Tests assert on it, and the metafile writers replay it. Text is measured
// with fixed metrics unless real font metrics are asked for.

#include <variant>
#include <vector>

#include "platform/gfx/Surface.h"

namespace gfx {

// The fixed metrics, in ems: every UTF-16 unit advances half an em; the ascent is 0.8 em
// and the descent 0.2 em, so a line is one em high.
constexpr double kFixedAdvance = 0.5;
constexpr double kFixedAscent = 0.8;
constexpr double kFixedDescent = 0.2;

enum class CommandKind { Fill, Stroke, Text, Image, Page };

// What a fill or a stroke keeps: the figures in the caller's and in device coordinates and
// the resolved brush or pen.
struct RecordedShape {
  Figures logical;
  Figures device;
  FillMode fillMode = FillMode::Alternate;
  FillStyle fill;
  StrokeStyle stroke;
};

// What a line of text keeps.
struct RecordedText {
  TextRun run;
  PointD deviceOrigin;           // the device position of the line box's top-left corner
  double angle = 0;              // degrees, clockwise on the device
  double deviceEm = 0;           // em height in device pixels
  std::vector<double> advances;  // device pixels, one per UTF-16 unit of the text
  // What the back end a text is replayed on keeps of it for the next replay.
  mutable TextRunMemo memo;
};

// What a picture or a themed element keeps.
struct RecordedPicture {
  Bitmap bitmap;
  ImageDraw image;
  Figure deviceQuad;  // destination corners on the device
  // Set on the picture of a themed element: what was drawn there.
  std::optional<ElementInfo> element;
};

// One drawing call. A command holds only what its kind draws: a picture kept of many lines
// of text (a shape's label, a page) keeps no room for figures or pixels. Asked for another
// kind's part, a command answers with an empty one.
class RecordedCommand {
 public:
  CommandKind kind = CommandKind::Fill;
  bool antialias = false;
  Matrix toDevice;
  std::optional<RectD> clip;

  const RecordedShape& Shape() const { return PartOr<RecordedShape>(); }
  const RecordedText& Text() const { return PartOr<RecordedText>(); }
  const RecordedPicture& Picture() const { return PartOr<RecordedPicture>(); }
  // A command being built: its part made anew, the one it had gone.
  RecordedShape& NewShape() { return m_part.emplace<RecordedShape>(); }
  RecordedText& NewText() { return m_part.emplace<RecordedText>(); }
  RecordedPicture& NewPicture() { return m_part.emplace<RecordedPicture>(); }

 private:
  friend class RecordingSurface;
  template <class Part>
  const Part& PartOr() const {
    static const Part kNone;
    const Part* part = std::get_if<Part>(&m_part);
    return part ? *part : kNone;
  }

  std::variant<std::monostate, RecordedShape, RecordedText, RecordedPicture> m_part;
};

enum class TextMetricsKind { Fixed, Font };

class RecordingSurface : public Surface {
 public:
  explicit RecordingSurface(const DeviceInfo& info, TextMetricsKind metrics = TextMetricsKind::Fixed)
      : m_info(info), m_metrics(metrics) {}

  const DeviceInfo& Info() const override { return m_info; }
  void Fill(const Figures& figures, FillMode mode, const FillStyle& style, const DrawContext& context) override;
  void Stroke(const Figures& figures, const StrokeStyle& style, const DrawContext& context) override;
  void Text(const TextRun& run, const DrawContext& context) override;
  void Image(const Bitmap& bitmap, const ImageDraw& draw, const DrawContext& context) override;
  void Element(const ElementInfo& element, const ElementPainter& painter, const DrawContext& context) override;
  bool NewPage() override;
  TextExtent MeasureText(const TextFont& font, std::u16string_view text) const override;
  void MeasureBoundaries(const TextFont& font, std::u16string_view text,
                         std::vector<TextBoundary>& boundaries) const override;

  const std::vector<RecordedCommand>& Commands() const { return m_commands; }
  void Clear() { m_commands.clear(); }
  // A picture kept once it is drawn gives back the room its list grew into: a command is
  // large, and the list doubles as it grows.
  void Trim() { m_commands.shrink_to_fit(); }
  // The themed elements recorded, in order.
  std::vector<ElementInfo> Elements() const;
  // Draws the recorded commands again on `target`, this surface's device pixels mapped by
  // `toTarget` to the target's and every clip intersected with `clip`.
  void Replay(Surface& target, const Matrix& toTarget, const std::optional<RectD>& clip) const;

 private:
  RecordedCommand& Add(CommandKind kind, const DrawContext& context);

  DeviceInfo m_info;
  TextMetricsKind m_metrics;
  std::vector<RecordedCommand> m_commands;
};

// Draws recorded commands on `target` as RecordingSurface::Replay does.
void Replay(const std::vector<RecordedCommand>& commands, Surface& target, const Matrix& toTarget,
            const std::optional<RectD>& clip);

// The figures mapped by the matrix.
Figures MapFigures(const Figures& figures, const Matrix& matrix);

}  // namespace gfx
