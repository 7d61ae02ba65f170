#include "platform/office/PowerPoint.h"

#include <algorithm>
#include <cmath>

#include "platform/office/PowerPointWriter.h"

namespace office {

namespace {

struct PlaceholderRow {
  PlaceholderKind kind;
  ShapeGeometry geometry;
};

struct LayoutRow {
  int layout;
  PlaceholderRow placeholders[2];
};

// clang-format off
const LayoutRow kLayouts[] = {
  {ppLayoutTitle,       {{PlaceholderKind::kCenteredTitle, {54, 168, 612, 116}},
                         {PlaceholderKind::kSubtitle,      {108, 306, 504, 138}}}},
  {ppLayoutText,        {{PlaceholderKind::kTitle,         {36, 22, 648, 90}},
                         {PlaceholderKind::kBody,          {36, 126, 648, 378}}}},
  {ppLayoutLargeObject, {{PlaceholderKind::kObject,        {36, 54, 648, 432}},
                         {PlaceholderKind::kNone,          {}}}},
  {ppLayoutObject,      {{PlaceholderKind::kTitle,         {36, 22, 648, 90}},
                         {PlaceholderKind::kObject,        {36, 126, 648, 378}}}},
};
// The notes page (540 × 720 points): the picture of the slide, then the notes.
const PlaceholderRow kNotesPlaceholders[] = {
  {PlaceholderKind::kSlideImage, {90, 54, 360, 270}},
  {PlaceholderKind::kNotes,      {72, 342, 396, 324}},
};
// clang-format on

const LayoutRow* FindLayout(int layout) {
  for (const LayoutRow& row : kLayouts)
    if (row.layout == layout) return &row;
  return nullptr;
}

// Text with each line end (CR LF, CR, LF) as one CR.
std::u16string WithParagraphEnds(const std::u16string& text) {
  std::u16string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    result += c == u'\n' ? u'\r' : c;
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return result;
}

std::size_t CountBreaks(std::u16string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\r'));
}

}  // namespace

// ---- Text ------------------------------------------------------------------------------

TextRange::TextRange(TextFrame& frame, std::size_t start, std::size_t length, bool whole)
    : m_frame(frame),
      m_start(start),
      m_length(length),
      m_whole(whole),
      m_font([this](FontAttribute attribute, bool on) {
        for (std::size_t i = Start(); i < End(); ++i) SetAttribute(m_frame.m_formats[i], attribute, on);
      }) {}

std::size_t TextRange::Start() const { return m_whole ? 0 : std::min(m_start, m_frame.m_text.size()); }

std::size_t TextRange::End() const {
  return m_whole ? m_frame.m_text.size() : std::min(m_start + m_length, m_frame.m_text.size());
}

void TextRange::SetText(const std::u16string& text) {
  const std::size_t start = Start();
  const std::size_t inserted = m_frame.Splice(start, End() - start, text);
  if (!m_whole) m_start = start, m_length = inserted;
}

std::u16string TextRange::GetText() const { return m_frame.m_text.substr(Start(), End() - Start()); }

TextRange* TextRange::InsertAfter(const std::u16string& text) {
  const std::size_t position = End();
  const std::size_t inserted = m_frame.Splice(position, 0, text);
  m_frame.m_ranges.push_back(std::make_unique<TextRange>(m_frame, position, inserted, /*whole=*/false));
  return m_frame.m_ranges.back().get();
}

void TextRange::SetIndentLevel(int level) {
  if (level < 1 || level > kMaxIndentLevel) return;
  const std::size_t first = m_frame.ParagraphAt(Start());
  const std::size_t last = End() > Start() ? m_frame.ParagraphAt(End() - 1) : first;
  for (std::size_t p = first; p <= last; ++p) m_frame.m_levels[p] = level;
}

int TextRange::GetIndentLevel() const { return m_frame.m_levels[m_frame.ParagraphAt(Start())]; }

TextFrame::TextFrame() : m_whole(*this, 0, 0, /*whole=*/true) {}

std::size_t TextFrame::ParagraphAt(std::size_t position) const {
  return CountBreaks(std::u16string_view(m_text).substr(0, std::min(position, m_text.size())));
}

std::size_t TextFrame::Splice(std::size_t start, std::size_t length, const std::u16string& text) {
  const std::u16string added = WithParagraphEnds(text);
  const std::size_t paragraph = ParagraphAt(start);
  const auto level = m_levels.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1;
  const std::size_t removedBreaks = CountBreaks(std::u16string_view(m_text).substr(start, length));
  m_levels.erase(level, level + static_cast<std::ptrdiff_t>(removedBreaks));
  m_levels.insert(m_levels.begin() + static_cast<std::ptrdiff_t>(paragraph) + 1, CountBreaks(added),
                  m_levels[paragraph]);
  m_text.replace(start, length, added);
  const auto format = m_formats.begin() + static_cast<std::ptrdiff_t>(start);
  m_formats.insert(m_formats.erase(format, format + static_cast<std::ptrdiff_t>(length)), added.size(), RunFormat{});
  // Ranges after the change move with their text; one that spans it takes in what came.
  const std::size_t oldEnd = start + length;
  for (const auto& range : m_ranges) {
    std::size_t end = range->m_start + range->m_length;
    if (range->m_start >= oldEnd) {
      range->m_start = range->m_start - length + added.size();
      continue;
    }
    if (end > oldEnd)
      end = end - length + added.size();
    else if (end > start)
      end = start + added.size();
    range->m_length = end > range->m_start ? end - range->m_start : 0;
  }
  return added.size();
}

std::vector<TextParagraph> TextFrame::Paragraphs() const {
  std::vector<TextParagraph> paragraphs(1);
  paragraphs[0].level = m_levels[0];
  for (std::size_t i = 0; i < m_text.size(); ++i) {
    if (m_text[i] == u'\r') {
      paragraphs.back().end = m_formats[i];
      paragraphs.push_back({m_levels[paragraphs.size()], {}, {}});
      continue;
    }
    auto& runs = paragraphs.back().runs;
    if (runs.empty() || runs.back().second != m_formats[i]) runs.emplace_back(std::u16string(), m_formats[i]);
    runs.back().first += m_text[i];
  }
  return paragraphs;
}

// ---- Shapes ----------------------------------------------------------------------------

Shape::Shape(PlaceholderKind placeholder, ShapeGeometry geometry) : m_placeholder(placeholder), m_geometry(geometry) {
  if (placeholder != PlaceholderKind::kSlideImage) m_text = std::make_unique<TextFrame>();
}

Shape::Shape(const Picture& picture, ShapeGeometry geometry)
    : m_placeholder(PlaceholderKind::kNone), m_geometry(geometry), m_picture(std::make_unique<Picture>(picture)) {}

void Shape::SetLeft(float value) {
  if (std::isfinite(value)) m_geometry.left = value;
}

void Shape::SetTop(float value) {
  if (std::isfinite(value)) m_geometry.top = value;
}

void Shape::SetWidth(float value) {
  if (std::isfinite(value)) m_geometry.width = std::max(0.0f, value);
}

void Shape::SetHeight(float value) {
  if (std::isfinite(value)) m_geometry.height = std::max(0.0f, value);
}

void Shape::Scale(double& start, double& length, double natural, float factor, int relativeToOriginal, int origin) {
  if (!std::isfinite(factor) || factor < 0) return;
  const double scaled = (relativeToOriginal == msoTrue ? natural : length) * factor;
  if (origin == msoScaleFromMiddle)
    start += (length - scaled) / 2;
  else if (origin == msoScaleFromBottomRight)
    start += length - scaled;
  length = scaled;
}

void Shape::ScaleWidth(float factor, int relativeToOriginal, int origin) {
  const double natural = m_picture ? m_picture->widthPoints : m_geometry.width;
  Scale(m_geometry.left, m_geometry.width, natural, factor, relativeToOriginal, origin);
}

void Shape::ScaleHeight(float factor, int relativeToOriginal, int origin) {
  const double natural = m_picture ? m_picture->heightPoints : m_geometry.height;
  Scale(m_geometry.top, m_geometry.height, natural, factor, relativeToOriginal, origin);
}

Shape* Placeholders::Item(int index) {
  int seen = 0;
  for (const auto& shape : m_shapes.m_shapes)
    if (!shape->IsDeleted() && shape->Placeholder() != PlaceholderKind::kNone && ++seen == index) return shape.get();
  return nullptr;
}

int Placeholders::Count() const {
  return static_cast<int>(std::count_if(m_shapes.m_shapes.begin(), m_shapes.m_shapes.end(), [](const auto& shape) {
    return !shape->IsDeleted() && shape->Placeholder() != PlaceholderKind::kNone;
  }));
}

Shape* Shapes::GetTitle() {
  for (const auto& shape : m_shapes) {
    const PlaceholderKind kind = shape->Placeholder();
    if (!shape->IsDeleted() && (kind == PlaceholderKind::kTitle || kind == PlaceholderKind::kCenteredTitle))
      return shape.get();
  }
  return nullptr;
}

Shape* Shapes::AddPicture(const Picture& picture, int linkToFile, int, float left, float top, float width,
                          float height) {
  if (linkToFile != msoFalse || !IsUsablePicture(picture)) return nullptr;
  for (const float value : {left, top, width, height})
    if (!std::isfinite(value)) return nullptr;
  const ShapeGeometry geometry{left, top, std::max(0.0f, width), std::max(0.0f, height)};
  m_shapes.push_back(std::make_unique<Shape>(picture, geometry));
  return m_shapes.back().get();
}

int Shapes::Count() const { return static_cast<int>(Live().size()); }

std::vector<const Shape*> Shapes::Live() const {
  std::vector<const Shape*> live;
  for (const auto& shape : m_shapes)
    if (!shape->IsDeleted()) live.push_back(shape.get());
  return live;
}

Shape* Shapes::AddPlaceholder(PlaceholderKind kind, ShapeGeometry geometry) {
  m_shapes.push_back(std::make_unique<Shape>(kind, geometry));
  return m_shapes.back().get();
}

// ---- Slides and the application ----------------------------------------------------------

NotesPage::NotesPage() {
  for (const PlaceholderRow& row : kNotesPlaceholders) m_shapes.AddPlaceholder(row.kind, row.geometry);
}

Slide::Slide(int layout) : m_layout(layout) {
  for (const PlaceholderRow& row : FindLayout(layout)->placeholders)
    if (row.kind != PlaceholderKind::kNone) m_shapes.AddPlaceholder(row.kind, row.geometry);
}

NotesPage* Slide::GetNotesPage() {
  if (!m_notes) m_notes = std::make_unique<NotesPage>();
  return m_notes.get();
}

Slide* Slides::Add(int index, int layout) {
  if (index < 1 || index > Count() + 1 || !FindLayout(layout)) return nullptr;
  return m_slides.Insert(index, std::make_unique<Slide>(layout));
}

Presentation* Presentations::Add(int) { return m_presentations.Append(std::make_unique<Presentation>()); }

PowerPointApplication::PowerPointApplication(std::u16string suggestedName, FileOptions options)
    : m_release(std::move(suggestedName), std::move(options)) {}

PowerPointApplication::~PowerPointApplication() { Release(); }

const std::vector<SavedFile>& PowerPointApplication::Release() {
  return m_release.Release(m_visible, m_presentations.Count(), ".pptx",
                           [this](int i) { return PresentationPackage(*m_presentations.Item(i)); });
}

bool IsPowerPointAvailable() { return true; }

}  // namespace office
