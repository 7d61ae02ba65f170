#pragma once
// Pens and brushes that tell their owner when they change: the settings repaint the
// chart, fills and shadows repaint their node.

#include <functional>

#include "platform/vcl/Graphics.h"

class TDiagramElement;

class TNotifyPen : public vcl::TPen {
 public:
  void SetColor(vcl::TColor color);
  void SetWidth(int width);
  void SetStyle(vcl::TPenStyle style);
  void Assign(const vcl::TPersistent& source) override;
  std::function<void()> OnChange;

 private:
  void Changed() const {
    if (OnChange) OnChange();
  }
};

class TNotifyBrush : public vcl::TBrush {
 public:
  void SetColor(vcl::TColor color);
  void SetStyle(vcl::TBrushStyle style);
  void Assign(const vcl::TPersistent& source) override;
  std::function<void()> OnChange;

 private:
  void Changed() const {
    if (OnChange) OnChange();
  }
};

// A pen as the diagram XML keeps it: "Color", "Style" (ordinal) and "Width" (twips).
// Reading an absent element leaves the pen as it is; a style outside the enumeration
// reads as solid.
void SavePenToXml(TDiagramElement& element, const vcl::TPen& pen);
void LoadPenFromXml(const TDiagramElement* element, vcl::TPen& pen);
// A brush style ordinal of the diagram XML; anything outside the enumeration is solid.
vcl::TBrushStyle BrushStyleFromXml(const TDiagramElement& element, const char* name);
