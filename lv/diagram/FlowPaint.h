#pragma once
// Pens and brushes that tell their owner when they change: the settings repaint the
// chart, fills and shadows repaint their node.

#include <functional>

#include "platform/vcl/Graphics.h"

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
