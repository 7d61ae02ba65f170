#include "lv/diagram/FlowAttributes.h"

#include "lv/diagram/DiagramXml.h"

TFlowBackground::TFlowBackground(TFlowItem* node) : m_node(node) {
  m_brush.SetColor(vcl::clWindow);
  m_brush.SetStyle(vcl::bsSolid);
}

void TFlowBackground::Assign(const vcl::TPersistent& source) {
  const auto* fill = dynamic_cast<const TFlowBackground*>(&source);
  if (!fill) return;
  m_color = fill->m_color;
  m_brush.Assign(fill->m_brush);
}

void TFlowBackground::SetTransparent(bool value) {
  if (value) {
    m_brush.SetStyle(vcl::bsClear);
  } else if (m_brush.Style() == vcl::bsClear) {
    m_brush.SetStyle(vcl::bsSolid);
  }
}

void TFlowBackground::SetColor(vcl::TColor value) {
  if (value == m_color) return;
  m_color = value;
  DoChange();
}

void TFlowBackground::SetOnChange(TFlowChangeEvent handler) {
  m_onChange = std::move(handler);
  m_brush.OnChange = [this] { DoChange(); };
}

void TFlowBackground::DoChange() {
  if (m_onChange) m_onChange(this);
}

// ---------------------------------------------------------------------------------------

TFlowShadow::TFlowShadow(TFlowItem* node) : m_node(node) {
  m_brush.SetColor(vcl::clBtnShadow);
  m_brush.SetStyle(vcl::bsSolid);
}

void TFlowShadow::Assign(const vcl::TPersistent& source) {
  const auto* shadow = dynamic_cast<const TFlowShadow*>(&source);
  if (!shadow) return;
  m_visible = shadow->m_visible;
  m_placement = shadow->m_placement;
  m_brush.Assign(shadow->m_brush);
}

void TFlowShadow::SetVisible(bool value) {
  if (value == m_visible) return;
  m_visible = value;
  DoChange();
}

void TFlowShadow::SetPlacement(TShadowPlacement value) {
  if (value == m_placement) return;
  m_placement = value;
  DoChange();
}

void TFlowShadow::SetOffset(int value) {
  if (value == m_offset) return;
  m_offset = value;
  DoChange();
}

void TFlowShadow::SetBrush(const vcl::TBrush& brush) {
  // The brush reports its own change.
  m_brush.Assign(brush);
}

void TFlowShadow::SetOnChange(TFlowChangeEvent handler) {
  m_onChange = std::move(handler);
  m_brush.OnChange = [this] { DoChange(); };
}

void TFlowShadow::DoChange() {
  if (m_onChange) m_onChange(this);
}

// ---------------------------------------------------------------------------------------
// The diagram XML

void TFlowBackground::SaveToXml(TDiagramElement& element) const {
  element.SetInt("Color", m_color);
  element.SetInt("PatternColor", m_brush.Color());
  element.SetInt("PatternStyle", static_cast<int>(m_brush.Style()));
}

void TFlowBackground::LoadFromXml(const TDiagramElement& element) {
  SetColor(element.GetInt("Color", 0));
  m_brush.SetColor(element.GetInt("PatternColor", 0));
  m_brush.SetStyle(BrushStyleFromXml(element, "PatternStyle"));
}

void TFlowShadow::SaveToXml(TDiagramElement& element) const {
  element.SetBool("Visible", m_visible);
  element.SetInt("Offset", m_offset);
  element.SetInt("Placement", m_placement);
  element.SetInt("Color", m_brush.Color());
  element.SetInt("Style", static_cast<int>(m_brush.Style()));
}

void TFlowShadow::LoadFromXml(const TDiagramElement& element) {
  SetVisible(element.GetBool("Visible", true));
  SetOffset(element.GetInt("Offset", 0));
  SetPlacement(static_cast<TShadowPlacement>(element.GetOrdinal("Placement", spTopLeft, spBottomLeft + 1)));
  m_brush.SetColor(element.GetInt("Color", 0));
  m_brush.SetStyle(BrushStyleFromXml(element, "Style"));
}
