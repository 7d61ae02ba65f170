/*
 * Adds annotation lists, data-graphic texts and a hyperlink to the basic node, and defines the
 * free text area. Each override lets the node act first and then brings the extras into line, so
 * the lists follow whatever bounds the node settled on. Data graphics are gathered into text
 * columns, measured and placed around the bounds; that layout also records how far they reach,
 * which GetExtraSpace later reports. The margins are therefore only as recent as the last layout.
 */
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
  // Unchanged text returns before the repaint, and a link without an owner is simply stored.
  if (text == field) return;
  field = text;
  if (m_owner) m_owner->Repaint(ctGeneral);
}

void TFlowHyperlink::SetLabel(const std::u16string& text) { Store(m_label, text); }
void TFlowHyperlink::SetHRef(const std::u16string& text) { Store(m_href, text); }

void TFlowHyperlink::SaveToXml(TDiagramElement& shape) const {
  // A link with neither text leaves no element behind. Otherwise the label becomes the element's
  // own text and the target its HRef entry, even if one of the two is empty.
  if (m_label.empty() && m_href.empty()) return;
  TDiagramElement* element = shape.AddChild("Hyperlink");
  element->Text = platform::ToUtf8(m_label);
  element->SetText("HRef", m_href);
}

// Goes through the setters, so changed text asks the owner to repaint; the shape's LoadFromXml
// raises its loading flag around this call.
void TFlowHyperlink::LoadFromXml(const TDiagramElement& element) {
  SetLabel(platform::FromUtf8(element.Text));
  SetHRef(element.GetText("HRef"));
}

// ---------------------------------------------------------------------------------------
// Shape

TFlowShape::TFlowShape(TFlowChart* chart, TNodeType type, const TRect& bounds)
    : TFlowNode(chart, type, bounds), m_hyperlink(this), m_dataGraphics(this) {
  // A tenth of an inch each way, the least size of a shape.
  SetMinWidth(144);
  SetMinHeight(144);
}

TFlowShape::~TFlowShape() = default;

// Gives a new shape on the same chart with type ntNone and empty bounds; this method itself copies
// no contents into it.
TFlowItem* TFlowShape::Clone() {
  UpdateState();
  return new TFlowShape(Chart(), ntNone, {});
}

// Creates all four lists on the first valid request, which a const method can do because the
// pointer is mutable. Later calls return the same objects, owned by the shape.
TFlowAnnotationList* TFlowShape::GetAnnotationListByPosition(int position) const {
  // The range test relies on the four positions being consecutive, from above (1) to right (4). It
  // runs first, so an invalid position does not create the lists.
  if (position < apAbove || position > apRight) return nullptr;
  if (!m_lists) {
    // Static, so one set of strategies serves the lists of every shape and outlives them.
    static const TDrawLeftStrategy left;
    static const TDrawRightStrategy right;
    static const TDrawAboveStrategy above;
    static const TDrawBelowStrategy below;
    m_lists = std::make_unique<TAnnotationLists>();
    m_lists->left.SetDrawingStrategy(left);
    m_lists->right.SetDrawingStrategy(right);
    m_lists->above.SetDrawingStrategy(above);
    m_lists->below.SetDrawingStrategy(below);
    // Where they would be had they followed the shape since it was made.
    PlaceAnnotationLists();
  }
  switch (position) {
    case apAbove: return &m_lists->above;
    case apLeft: return &m_lists->left;
    case apBelow: return &m_lists->below;
    // Only apRight can arrive here, since the range test has turned away everything else.
    default: return &m_lists->right;
  }
}

// Does nothing until the lists exist, so the callers need not check. For a shape at 1000, 500
// sized 2000 by 800, the left and above lists start at 1000, 500, the right one at 3000, 500 and
// the one below at 1000, 1300.
void TFlowShape::PlaceAnnotationLists() const {
  if (!m_lists) return;
  const int right = m_left + m_width, bottom = m_top + m_height;
  m_lists->left.SetOriginLeft(m_left);
  m_lists->above.SetOriginLeft(m_left);
  m_lists->below.SetOriginLeft(m_left);
  m_lists->right.SetOriginLeft(right);
  m_lists->left.SetOriginTop(m_top);
  m_lists->right.SetOriginTop(m_top);
  m_lists->above.SetOriginTop(m_top);
  m_lists->below.SetOriginTop(bottom);
}

void TFlowShape::SetLeft(int value) {
  // The node may adjust the value, so the lists are placed from the stored bounds afterwards, not
  // from the argument. The other three setters keep this order.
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

// Takes the larger reach on each side, not the sum, because both are measured from the same
// bounds: 100 from the node and 250 from the texts give 250.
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
  if (Chart()->ShowAnnotations() && m_lists)
    for (TFlowAnnotationList* list : {&m_lists->left, &m_lists->right, &m_lists->above, &m_lists->below})
      list->Draw(canvas);
  if (!Chart()->ShowDataGraphics() || !m_dataGraphics.Visible || m_dataGraphics.Count() == 0) return;
  // Laid out before the canvas is tested, so a normal pass without a canvas still updates the
  // margins.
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
    // Records with an unknown placement or no label are dropped; the test also keeps the array
    // index below within 0 to 3.
    if (record.Placement < 0 || record.Placement > 3 || record.LabelText.empty()) continue;
    if (record.ValueText.empty() && !record.ShowIfEmpty) continue;
    // Label and value each gain a line per record, which keeps the two columns level. An empty
    // value kept by ShowIfEmpty adds a blank line.
    labels[static_cast<size_t>(record.Placement)] += record.LabelText + u"\n";
    values[static_cast<size_t>(record.Placement)] += record.ValueText + u"\n";
  }
  // Removes the newline after the last line, which would otherwise count as an extra line in the
  // measured height.
  for (auto* columns : {&labels, &values})
    for (std::u16string& column : *columns)
      if (!column.empty()) column.pop_back();

  // Cleared first because grow only raises a margin: without this, a text since removed would
  // still claim its space. Negative reaches leave a margin at 0, and fractions of a twip are cut
  // off.
  m_margins = {};
  const auto grow = [](int& margin, double value) { margin = std::max(margin, static_cast<int>(value)); };
  const TRect b = GetBoundsRect();
  const double width = m_width, height = m_height;
  const double offset = m_dataGraphics.Offset;
  constexpr double gap = 90;
  std::vector<TDataGraphicText> texts;
  for (size_t placement = 0; placement < 4; ++placement) {
    // Testing the labels is enough, as a record without a label was never added.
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
        // An index of -1 marks an empty slot; one used slot is enough to call for the lift.
        for (int slot = 0; slot < kNodeMarkerSlots; ++slot) markers = markers || GetMarkerIndex(slot) != -1;
        if (const vcl::TCustomImageList* images = Chart() ? Chart()->Images() : nullptr; images && markers)
          lift = static_cast<double>(images->Height()) * TwipsPerPixelY();
        // Texts above clear the marker images too. With offset 100, height 300 and images of 16
        // pixels at 15 twips (240), the text starts 640 above the shape and the top margin becomes
        // 640.
        y = b.Top - (offset + h + lift);
        valueX = x + label.Width + gap;
        grow(m_margins.Top, offset + h + lift);
        grow(m_margins.Right, offset + across - width);
        break;
      }
      case 1:
        // Both columns are placed back from the left edge. With offset 100, label 500 and value
        // 300, across is 890: the label starts 990 left of the shape and ends at 490, and the
        // value runs from 400 to 100.
        x = b.Left - offset - across;
        valueX = b.Left - offset - value.Width;
        grow(m_margins.Left, offset + across);
        // Side texts start level with the top, so only a block taller than the shape reaches past
        // the bottom.
        grow(m_margins.Bottom, h + offset - height);
        break;
      case 2:
        y = b.Top + height + offset;
        valueX = x + label.Width + gap;
        grow(m_margins.Bottom, h + offset);
        // Texts below start at the left edge, so only a row wider than the shape adds to the right
        // margin: offset 100, across 1500 and width 1200 give 400.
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
  // Set after the node has written itself, so that this element name is the one that stands.
  element.Name = "Shape";
  m_dataGraphics.SaveToXml(element);
  m_hyperlink.SaveToXml(element);
}

void TFlowShape::LoadFromXml(const TDiagramElement& element) {
  TFlowNode::LoadFromXml(element);
  // The previous state is put back at the end instead of false, so a load nested in a larger one
  // does not end the outer loading state early.
  const bool wasLoading = Loading();
  SetLoading(true);
  // A missing child leaves the present data graphics or hyperlink as they are; nothing is cleared
  // here.
  if (const TDiagramElement* graphics = element.Child("DataGraphics")) m_dataGraphics.LoadFromXml(*graphics);
  if (const TDiagramElement* link = element.Child("Hyperlink")) m_hyperlink.LoadFromXml(*link);
  SetLoading(wasLoading);
  // Lists made before the load are moved to the loaded bounds, however the node set them.
  PlaceAnnotationLists();
}

TFlowItem* TFlowText::Clone() {
  UpdateState();
  // The constructor supplies the rectangle type, so only the chart is passed on; the bounds start
  // empty.
  return new TFlowText(Chart(), {});
}

void TFlowText::SaveToXml(TDiagramElement& element) {
  TFlowNode::SaveToXml(element);
  element.Name = "TextArea";
}

void TFlowText::LoadFromXml(const TDiagramElement& element) { TFlowNode::LoadFromXml(element); }
