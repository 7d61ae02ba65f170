/*
 * Draws and measures small text for diagrams, keeps a shape's data graphic records with their XML
 * form, and lays out label and value rows in lists beside a point. Captions are measured when set;
 * a list gathers the widest label, the widest value and the summed label heights as rows come in.
 * Drawing asks a placement strategy for the list's corner, then hands each row its own point. Rows
 * remember that point, and bounds and hit tests read it, so they answer for the last draw. List
 * and row point at each other, so adding, removing and deleting must keep both sides in step.
 */
#include "lv/diagram/FlowDataGraphics.h"

#include <algorithm>

#include "lv/diagram/DiagramXml.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace {

// On a device of p pixels per inch, 8 x (1440 / p) points measure in pixels what 8 points
// measure in twips.
gfx::Font DiagramDataFont(int ppi) {
  // At 96 pixels per inch the factor is 1440 / 96 = 15, giving 120 points or 160 pixels, and 8
  // points are 160 twips.
  return gfx::Font(u"Verdana", static_cast<float>(8 * (1440 / std::max(1, ppi))), gfx::FontStyleRegular,
                   gfx::Unit::Point);
}

}  // namespace

// The font follows the resolution of the target graphics, so the text keeps its size in units from
// one device to another.
void DrawDiagramDataText(gfx::Graphics& graphics, std::u16string_view text, float x, float y) {
  if (text.empty()) return;
  gfx::StringFormat format;
  format.SetAlignment(gfx::StringAlignment::Near);
  graphics.DrawString(text, DiagramDataFont(static_cast<int>(graphics.GetDpiY())), gfx::PointF{x, y}, &format,
                      gfx::SolidBrush(gfx::Color(0, 0, 0)));
}

// Measures without a window: a 1 x 1 recording surface is enough, as font metrics are wanted and
// no pixels. Without a screen object 96 pixels per inch are assumed. The pixels returned stand for
// twips, through the enlarged font.
TTextExtent MeasureDiagramDataTextExact(std::u16string_view text) {
  if (text.empty()) return {};
  const int ppi = std::max(1, vcl::Screen ? vcl::Screen->PixelsPerInch() : 96);
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(1, 1, ppi, ppi), gfx::TextMetricsKind::Font);
  gfx::Graphics graphics(screen);
  graphics.SetPageUnit(gfx::Unit::Pixel);
  const gfx::Font font = DiagramDataFont(ppi);
  gfx::StringFormat format;
  format.SetAlignment(gfx::StringAlignment::Near);
  const gfx::RectF box = graphics.MeasureString(text, font, gfx::PointF{0, 0}, &format);
  return {box.Width, box.Height};
}

// Fractions are cut, not rounded: a width of 812.9 becomes 812.
TPoint MeasureDiagramDataText(std::u16string_view text) {
  const TTextExtent extent = MeasureDiagramDataTextExact(text);
  return {static_cast<int>(extent.Width), static_cast<int>(extent.Height)};
}

// ---------------------------------------------------------------------------------------
// Data graphics

void TFlowDataGraphics::Remove(int index) {
  // An index outside the records is ignored.
  if (index >= 0 && index < Count()) m_records.erase(m_records.begin() + index);
}

// Both key and tag must match exactly. The result holds copies in stored order, so changing them
// leaves the records as they were.
std::vector<TFlowDataGraphic> TFlowDataGraphics::Find(const std::u16string& key, const std::u16string& tag) const {
  std::vector<TFlowDataGraphic> found;
  for (const TFlowDataGraphic& record : m_records)
    if (record.Key == key && record.Tag == tag) found.push_back(record);
  return found;
}

// Without records no element is written, and the three list settings are then not stored either.
void TFlowDataGraphics::SaveToXml(TDiagramElement& shape) const {
  if (m_records.empty()) return;
  TDiagramElement* element = shape.AddChild("DataGraphics");
  element->SetBool("Visible", Visible);
  element->SetInt("Offset", Offset);
  element->SetBool("HideLabel", HideLabel);
  for (const TFlowDataGraphic& record : m_records) {
    TDiagramElement* child = element->AddChild("DataGraphic");
    child->SetText("Key", record.Key);
    child->SetText("Tag", record.Tag);
    child->SetInt("Placement", record.Placement);
    child->SetBool("ShowIfEmpty", record.ShowIfEmpty);
  }
}

// Takes the DataGraphics element itself, whereas saving takes the shape above it. Children are
// read without a check of their name.
void TFlowDataGraphics::LoadFromXml(const TDiagramElement& element) {
  Visible = element.GetBool("Visible", false);
  Offset = element.GetInt("Offset", 0);
  HideLabel = element.GetInt("HideLabel", 0) != 0;
  for (const auto& child : element.Children) {
    TFlowDataGraphic record;
    record.Key = child->GetText("Key");
    record.Tag = child->GetText("Tag");
    record.Placement = child->GetInt("Placement", 0);
    record.ShowIfEmpty = child->GetBool("ShowIfEmpty", false);
    m_records.push_back(std::move(record));
  }
}

// ---------------------------------------------------------------------------------------
// Annotation rows

void TFlowAnnotationString::SetCaption(const std::u16string& text) {
  // An unchanged caption skips the measuring. The new size stays in this string; a list's column
  // widths do not follow until they are computed again.
  if (text == Caption) return;
  Caption = text;
  const TPoint size = MeasureDiagramDataText(Caption);
  Width = size.X;
  Height = size.Y;
}

// The list holds plain pointers, so a row being deleted has to leave it first.
TFlowAnnotation::~TFlowAnnotation() { Detach(); }

// The right edge uses this row's own value width: at X 100 with a label column of 300, padding 100
// and value 250 it is 750. Without a list there are no columns to measure by, hence the empty
// rectangle.
TRect TFlowAnnotation::GetBoundsRect() const {
  if (!m_list) return {};
  const int right = m_position.X + m_list->GetLabelColumnWidth() + m_list->GetColumnPadding() + m_value.Width;
  return {m_position.X, m_position.Y, right, m_position.Y + m_label.Height};
}

void TFlowAnnotation::Draw(vcl::TCanvas* canvas, TPoint point) {
  // The label goes at the point and the value one label column and the padding to its
  // right, on the canvas as it is: the lists do not zoom.
  m_position = point;
  // The position is already stored here, so a draw without a canvas still places the row for
  // bounds and hit tests.
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  if (!dc || !m_list) return;
  gfx::Graphics graphics(*dc);
  graphics.SetPageUnit(gfx::Unit::Pixel);
  DrawDiagramDataText(graphics, m_label.Caption, static_cast<float>(point.X), static_cast<float>(point.Y));
  const int valueX = point.X + m_list->GetLabelColumnWidth() + m_list->GetColumnPadding();
  DrawDiagramDataText(graphics, m_value.Caption, static_cast<float>(valueX), static_cast<float>(point.Y));
}

void TFlowAnnotation::Detach() {
  if (m_list) m_list->Detach(this);
}

// ---------------------------------------------------------------------------------------
// Placement strategies

TPoint TDrawLeftStrategy::GetListOrigin(TPoint o, TPoint extent, int margin) const {
  // The extent is subtracted so that the list ends one margin before the point: o.X 1000, extent
  // 400 and margin 50 start it at 550 and end it at 950.
  return {o.X - extent.X - margin, o.Y};
}
// Reaches leftwards from the point, away from the origin, unlike the other three.
TRect TDrawLeftStrategy::GetEmptyListRect(TPoint p, int width) const { return {p.X - width, p.Y, p.X, p.Y}; }

TPoint TDrawAboveStrategy::GetListOrigin(TPoint o, TPoint extent, int margin) const {
  return {o.X, o.Y - extent.Y - margin};
}
TRect TDrawAboveStrategy::GetEmptyListRect(TPoint p, int width) const { return {p.X, p.Y, p.X + width, p.Y}; }

// The list grows away from the point here, so its extent does not matter.
TPoint TDrawRightStrategy::GetListOrigin(TPoint o, TPoint, int margin) const { return {o.X + margin, o.Y}; }
TRect TDrawRightStrategy::GetEmptyListRect(TPoint p, int width) const { return {p.X, p.Y, p.X + width, p.Y}; }

TPoint TDrawBelowStrategy::GetListOrigin(TPoint o, TPoint, int margin) const { return {o.X, o.Y + margin}; }
TRect TDrawBelowStrategy::GetEmptyListRect(TPoint p, int width) const { return {p.X, p.Y, p.X + width, p.Y}; }

// ---------------------------------------------------------------------------------------
// Annotation lists

TFlowAnnotationList::~TFlowAnnotationList() {
  for (TFlowAnnotation* row : m_rows) {
    // Cleared before the delete, or the row's destructor would call back into the list while its
    // rows are being walked.
    row->m_list = nullptr;
    delete row;
  }
}

// The list owns this strategy; a null one leaves it without placement, and drawing then does
// nothing.
void TFlowAnnotationList::SetDrawingStrategy(std::unique_ptr<IFlowAnnotationDrawingStrategy> strategy) {
  m_ownStrategy = std::move(strategy);
  m_strategy = m_ownStrategy.get();
}

// The shared strategy is not owned and must outlive its use here. One owned before is freed.
void TFlowAnnotationList::SetDrawingStrategy(const IFlowAnnotationDrawingStrategy& shared) {
  m_ownStrategy.reset();
  m_strategy = &shared;
}

TPoint TFlowAnnotationList::GetExtent() const {
  return {m_columnPadding + m_labelColumnWidth + m_valueColumnWidth, m_totalHeight};
}

int TFlowAnnotationList::IndexOf(const TFlowAnnotation* row) const {
  const auto it = std::find(m_rows.begin(), m_rows.end(), row);
  return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

// A row lives in one list: another list that holds it lets it go first, so no two
// lists ever own it.
bool TFlowAnnotationList::Take(TFlowAnnotation* row) {
  // A row already here is refused, as its height would be counted twice. The caller must put an
  // accepted row into the rows itself.
  if (!row || IndexOf(row) >= 0) return false;
  if (row->m_list) row->m_list->Detach(row);
  row->m_list = this;
  UpdateListDimensions(row);
  return true;
}

void TFlowAnnotationList::Add(TFlowAnnotation* row) {
  if (Take(row)) m_rows.push_back(row);
}

void TFlowAnnotationList::Insert(TFlowAnnotation* row, TFlowAnnotation* reference, bool before) {
  if (!row || !reference || !Take(row)) return;
  const int at = IndexOf(reference);
  // A reference that is not in this list sends the row to the end.
  const int place = at < 0 ? Count() : before ? at : at + 1;
  m_rows.insert(m_rows.begin() + std::min(place, Count()), row);
}

// A row that is not in this list is left alone, even when it was to be freed.
void TFlowAnnotationList::Remove(TFlowAnnotation* row, bool free) {
  const int at = IndexOf(row);
  if (at < 0) return;
  m_rows.erase(m_rows.begin() + at);
  row->m_list = nullptr;
  // The dimensions follow the rows that stay, also when a caption changed since its row
  // came in.
  ResizeLabelColumnWidth();
  ResizeValueColumnWidth();
  m_totalHeight = 0;
  for (const TFlowAnnotation* other : m_rows) m_totalHeight += other->m_label.Height;
  // The row's list pointer is null by now, so its destructor does not come back here.
  if (free) delete row;
}

// The rows are released, not deleted; they belong to whoever still holds them.
void TFlowAnnotationList::Clear() {
  for (TFlowAnnotation* row : m_rows) row->m_list = nullptr;
  m_rows.clear();
  m_labelColumnWidth = m_valueColumnWidth = m_totalHeight = 0;
}

// Widths can only grow here; shrinking needs the two methods that go through the rows again.
void TFlowAnnotationList::UpdateListDimensions(const TFlowAnnotation* row) {
  m_labelColumnWidth = std::max(m_labelColumnWidth, row->m_label.Width);
  m_valueColumnWidth = std::max(m_valueColumnWidth, row->m_value.Width);
  m_totalHeight += row->m_label.Height;
}

void TFlowAnnotationList::ResizeLabelColumnWidth() {
  m_labelColumnWidth = 0;
  for (const TFlowAnnotation* row : m_rows) m_labelColumnWidth = std::max(m_labelColumnWidth, row->m_label.Width);
}

void TFlowAnnotationList::ResizeValueColumnWidth() {
  m_valueColumnWidth = 0;
  for (const TFlowAnnotation* row : m_rows) m_valueColumnWidth = std::max(m_valueColumnWidth, row->m_value.Width);
}

void TFlowAnnotationList::Draw(vcl::TCanvas* canvas) {
  if (!m_strategy) return;
  TPoint start = m_strategy->GetListOrigin(m_origin, GetExtent(), m_shapeMargin);
  for (TFlowAnnotation* row : m_rows) {
    row->Draw(canvas, start);
    start.Y += row->m_label.Height;
  }
}

TRect TFlowAnnotationList::GetBoundsRect() const {
  if (m_rows.empty()) {
    if (!m_strategy) return {};
    // An empty list still gets a strip 1000 wide and without height, on the side its strategy
    // picks.
    return m_strategy->GetEmptyListRect(m_strategy->GetListOrigin(m_origin, GetExtent(), m_shapeMargin), 1000);
  }
  const TRect first = m_rows.front()->GetBoundsRect();
  // Uses the widest columns, so the list's rectangle may reach further right than its first row's.
  return {first.Left, first.Top, first.Left + GetExtent().X, m_rows.back()->GetBoundsRect().Bottom};
}

TFlowAnnotation* TFlowAnnotationList::HitTest(TPoint point) const {
  for (TFlowAnnotation* row : m_rows) {
    const TRect r = row->GetBoundsRect();
    // Right and bottom edges are excluded, so a point on the line between two stacked rows belongs
    // to the lower one. A point beyond a short value misses its row even inside the list's bounds.
    if (point.X >= r.Left && point.X < r.Right && point.Y >= r.Top && point.Y < r.Bottom) return row;
  }
  return nullptr;
}
