#include "lv/diagram/FlowShape.h"

#include <algorithm>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Graphics.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

// ---------------------------------------------------------------------------------------
// Hyperlink

void TFlowHyperlink::Store(std::u16string& field, const std::u16string& text) {
  if (text == field) return;
  field = text;
  if (m_owner) m_owner->Repaint(ctGeneral);
}

void TFlowHyperlink::SetLabel(const std::u16string& text) { Store(m_label, text); }
void TFlowHyperlink::SetHRef(const std::u16string& text) { Store(m_href, text); }

void TFlowHyperlink::SaveToXml(TDiagramElement& shape) const {
  if (m_label.empty() && m_href.empty()) return;
  TDiagramElement* element = shape.AddChild("Hyperlink");
  element->Text = platform::ToUtf8(m_label);
  element->SetText("HRef", m_href);
}

void TFlowHyperlink::LoadFromXml(const TDiagramElement& element) {
  SetLabel(platform::FromUtf8(element.Text));
  SetHRef(element.GetText("HRef"));
}

// ---------------------------------------------------------------------------------------
// Shape

TFlowShape::TFlowShape(TFlowChart* chart, TNodeType type, const TRect& bounds)
    : TFlowNode(chart, type, bounds),
      m_leftList(apLeft),
      m_rightList(apRight),
      m_aboveList(apAbove),
      m_belowList(apBelow),
      m_hyperlink(this),
      m_dataGraphics(this) {
  static const TDrawLeftStrategy left;
  static const TDrawRightStrategy right;
  static const TDrawAboveStrategy above;
  static const TDrawBelowStrategy below;
  m_leftList.SetDrawingStrategy(left);
  m_rightList.SetDrawingStrategy(right);
  m_aboveList.SetDrawingStrategy(above);
  m_belowList.SetDrawingStrategy(below);
  SetMinWidth(144);
  SetMinHeight(144);
  PlaceAnnotationLists();
}

TFlowShape::~TFlowShape() = default;

TFlowItem* TFlowShape::Clone() {
  UpdateState();
  return new TFlowShape(Chart(), ntNone, {});
}

TFlowAnnotationList* TFlowShape::GetAnnotationListByPosition(int position) const {
  switch (position) {
    case apAbove: return &m_aboveList;
    case apLeft: return &m_leftList;
    case apBelow: return &m_belowList;
    case apRight: return &m_rightList;
    default: return nullptr;
  }
}

void TFlowShape::PlaceAnnotationLists() {
  const int right = m_left + m_width, bottom = m_top + m_height;
  m_leftList.SetOriginLeft(m_left);
  m_aboveList.SetOriginLeft(m_left);
  m_belowList.SetOriginLeft(m_left);
  m_rightList.SetOriginLeft(right);
  m_leftList.SetOriginTop(m_top);
  m_rightList.SetOriginTop(m_top);
  m_aboveList.SetOriginTop(m_top);
  m_belowList.SetOriginTop(bottom);
}

void TFlowShape::SetLeft(int value) {
  TFlowNode::SetLeft(value);
  PlaceAnnotationLists();
}

void TFlowShape::SetTop(int value) {
  TFlowNode::SetTop(value);
  PlaceAnnotationLists();
}

void TFlowShape::SetWidth(int value) {
  TFlowNode::SetWidth(value);
  PlaceAnnotationLists();
}

void TFlowShape::SetHeight(int value) {
  TFlowNode::SetHeight(value);
  PlaceAnnotationLists();
}

// Moves and drags change the bounds without the setters; the lists follow them as well.
void TFlowShape::Offset(int dx, int dy, bool force) {
  TFlowNode::Offset(dx, dy, force);
  PlaceAnnotationLists();
}

void TFlowShape::Track(THandleFlag handle, TPoint point, TTrackMode mode, bool proportional) {
  TFlowNode::Track(handle, point, mode, proportional);
  PlaceAnnotationLists();
}

TRect TFlowShape::GetExtraSpace() {
  TRect space = TFlowNode::GetExtraSpace();
  space.Left = std::max(space.Left, m_margins.Left);
  space.Top = std::max(space.Top, m_margins.Top);
  space.Right = std::max(space.Right, m_margins.Right);
  space.Bottom = std::max(space.Bottom, m_margins.Bottom);
  return space;
}

void TFlowShape::Draw(vcl::TCanvas* canvas, TDrawMode mode) {
  TFlowNode::Draw(canvas, mode);
  if (mode != dmNormal || !Chart()) return;
  // The rows and texts are placed here; their painting comes with the drawing surface.
  if (Chart()->ShowAnnotations())
    for (TFlowAnnotationList* list : {&m_leftList, &m_rightList, &m_aboveList, &m_belowList}) list->Draw(canvas);
  if (!Chart()->ShowDataGraphics() || !m_dataGraphics.Visible || m_dataGraphics.Count() == 0) return;
  const std::vector<TDataGraphicText> texts = LayOutDataGraphics();
  gfx::DeviceContext* dc = canvas ? canvas->Handle() : nullptr;
  if (!dc) return;
  gfx::Graphics graphics(*dc);
  PrepareItemGraphics(graphics, Chart());
  for (const TDataGraphicText& text : texts)
    DrawDiagramDataText(graphics, text.Text, static_cast<float>(text.X), static_cast<float>(text.Y));
}

std::vector<TDataGraphicText> TFlowShape::LayOutDataGraphics() {
  // A label and a value column for each placement: 0 above, 1 left, 2 below, 3 right.
  std::array<std::u16string, 4> labels, values;
  for (int i = 0; i < m_dataGraphics.Count(); ++i) {
    const TFlowDataGraphic& record = m_dataGraphics.Item(i);
    if (record.Placement < 0 || record.Placement > 3 || record.LabelText.empty()) continue;
    if (record.ValueText.empty() && !record.ShowIfEmpty) continue;
    labels[static_cast<size_t>(record.Placement)] += record.LabelText + u"\n";
    values[static_cast<size_t>(record.Placement)] += record.ValueText + u"\n";
  }
  for (auto* columns : {&labels, &values})
    for (std::u16string& column : *columns)
      if (!column.empty()) column.pop_back();

  m_margins = {};
  const auto grow = [](int& margin, double value) { margin = std::max(margin, static_cast<int>(value)); };
  const TRect b = GetBoundsRect();
  const double width = m_width, height = m_height;
  const double offset = m_dataGraphics.Offset;
  constexpr double gap = 90;
  std::vector<TDataGraphicText> texts;
  for (size_t placement = 0; placement < 4; ++placement) {
    if (labels[placement].empty()) continue;
    const TTextExtent label = MeasureDiagramDataTextExact(labels[placement]);
    const TTextExtent value = MeasureDiagramDataTextExact(values[placement]);
    const double h = std::max(label.Height, value.Height);
    const double across = label.Width + value.Width + gap;
    double x = b.Left, y = b.Top, valueX = 0;
    switch (placement) {
      case 0: {
        double lift = 0;
        bool markers = false;
        for (int slot = 0; slot < kNodeMarkerSlots; ++slot) markers = markers || GetMarkerIndex(slot) != -1;
        if (const vcl::TCustomImageList* images = Chart() ? Chart()->Images() : nullptr; images && markers)
          lift = static_cast<double>(images->Height()) * TwipsPerPixelY();
        y = b.Top - (offset + h + lift);
        valueX = x + label.Width + gap;
        grow(m_margins.Top, offset + h + lift);
        grow(m_margins.Right, offset + across - width);
        break;
      }
      case 1:
        x = b.Left - offset - across;
        valueX = b.Left - offset - value.Width;
        grow(m_margins.Left, offset + across);
        grow(m_margins.Bottom, h + offset - height);
        break;
      case 2:
        y = b.Top + height + offset;
        valueX = x + label.Width + gap;
        grow(m_margins.Bottom, h + offset);
        grow(m_margins.Right, offset + across - width);
        break;
      default:
        x = b.Left + width + offset;
        valueX = x + label.Width + gap;
        grow(m_margins.Right, offset + across);
        grow(m_margins.Bottom, h + offset - height);
        break;
    }
    texts.push_back({x, y, labels[placement]});
    texts.push_back({valueX, y, values[placement]});
  }
  return texts;
}

// ---------------------------------------------------------------------------------------
// The shape and text-area elements

void TFlowShape::SaveToXml(TDiagramElement& element) {
  TFlowNode::SaveToXml(element);
  element.Name = "Shape";
  m_dataGraphics.SaveToXml(element);
  m_hyperlink.SaveToXml(element);
}

void TFlowShape::LoadFromXml(const TDiagramElement& element) {
  TFlowNode::LoadFromXml(element);
  const bool wasLoading = Loading();
  SetLoading(true);
  if (const TDiagramElement* graphics = element.Child("DataGraphics")) m_dataGraphics.LoadFromXml(*graphics);
  if (const TDiagramElement* link = element.Child("Hyperlink")) m_hyperlink.LoadFromXml(*link);
  SetLoading(wasLoading);
  PlaceAnnotationLists();
}

TFlowItem* TFlowText::Clone() {
  UpdateState();
  return new TFlowText(Chart(), {});
}

void TFlowText::SaveToXml(TDiagramElement& element) {
  TFlowNode::SaveToXml(element);
  element.Name = "TextArea";
}

void TFlowText::LoadFromXml(const TDiagramElement& element) { TFlowNode::LoadFromXml(element); }
