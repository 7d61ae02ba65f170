#pragma once
// What a node owns besides its geometry: its fill and its drop shadow, plain values that
// tell the node when they change. (The text attributes join them with the rich text.)

#include <functional>

#include "lv/diagram/FlowPaint.h"

class TDiagramElement;
class TFlowItem;

enum THorizontalAlign : int { haLeft = 0, haRight = 1, haCenter = 2, haIndeterminate = 3 };
enum TVerticalAlign : int { vaTop = 0, vaMiddle = 1, vaBottom = 2, vaIndeterminate = 3 };
enum TNumberingStyle2 : int { ns2None = 0, ns2Bullet = 1, ns2Numbers = 2, ns2Indeterminate = 3 };
enum TLineSpacing2 : int { ls2Single = 0, ls2OneAndOneHalf = 1, ls2Double = 2, ls2Indeterminate = 3 };
enum TShadowPlacement : int { spTopLeft = 0, spTopRight = 1, spBottomRight = 2, spBottomLeft = 3 };

using TFlowChangeEvent = std::function<void(vcl::TPersistent* sender)>;

// The fill: a colour under a pattern brush; a clear brush makes the node transparent.
class TFlowBackground : public vcl::TPersistent {
 public:
  explicit TFlowBackground(TFlowItem* node);
  void Assign(const vcl::TPersistent& source) override;

  TFlowItem* Node() const { return m_node; }
  virtual void SetTransparent(bool value);
  virtual bool GetTransparent() const { return m_brush.Style() == vcl::bsClear; }
  vcl::TColor Color() const { return m_color; }
  virtual void SetColor(vcl::TColor value);
  TNotifyBrush& Brush() { return m_brush; }
  const TNotifyBrush& Brush() const { return m_brush; }
  virtual void SetBrush(const vcl::TBrush& brush) { m_brush.Assign(brush); }
  // Also reaches the brush's own changes.
  virtual void SetOnChange(TFlowChangeEvent handler);
  virtual void DoChange();
  // "Color", "PatternColor" and "PatternStyle" of the node's "Background" element; the
  // node adds its picture.
  void SaveToXml(TDiagramElement& element) const;
  void LoadFromXml(const TDiagramElement& element);

 private:
  TFlowItem* m_node;
  vcl::TColor m_color = vcl::clWindow;
  TNotifyBrush m_brush;
  TFlowChangeEvent m_onChange;
};

class TFlowShadow : public vcl::TPersistent {
 public:
  explicit TFlowShadow(TFlowItem* node);
  // Copies visibility, placement and brush; the offset stays.
  void Assign(const vcl::TPersistent& source) override;

  TFlowItem* Node() const { return m_node; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool value);
  TShadowPlacement Placement() const { return m_placement; }
  void SetPlacement(TShadowPlacement value);
  int Offset() const { return m_offset; }
  void SetOffset(int value);
  TNotifyBrush& Brush() { return m_brush; }
  const TNotifyBrush& Brush() const { return m_brush; }
  void SetBrush(const vcl::TBrush& brush);
  void SetOnChange(TFlowChangeEvent handler);
  void DoChange();
  // The node's "Shadow" element.
  void SaveToXml(TDiagramElement& element) const;
  void LoadFromXml(const TDiagramElement& element);

 private:
  TFlowItem* m_node;
  bool m_visible = true;
  TNotifyBrush m_brush;
  TShadowPlacement m_placement = spBottomRight;
  int m_offset = 120;
  TFlowChangeEvent m_onChange;
};
