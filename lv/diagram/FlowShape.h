#pragma once
// The shape of process maps, value stream maps and brainstorm diagrams: a node that also
// carries data graphics, four annotation lists on its edges and a hyperlink. Also the
// free text area. Coordinates are twips.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowNode.h"

class TFlowShape;

// The link record of a shape: a label and a target the views interpret (a URL, a file
// path or one of the application's link kinds).
class TFlowHyperlink : public vcl::TPersistent {
 public:
  explicit TFlowHyperlink(TFlowShape* owner) : m_owner(owner) {}

  TFlowShape* Owner() const { return m_owner; }
  const std::u16string& Label() const { return m_label; }
  const std::u16string& HRef() const { return m_href; }
  // Each repaints the shape when the text changes, and does nothing otherwise.
  void SetLabel(const std::u16string& text);
  void SetHRef(const std::u16string& text);
  // Adds the shape's "Hyperlink" child, only when the label or the target is set.
  void SaveToXml(TDiagramElement& shape) const;
  void LoadFromXml(const TDiagramElement& element);

 private:
  void Store(std::u16string& field, const std::u16string& text);

  TFlowShape* m_owner;
  std::u16string m_label;
  std::u16string m_href;
};

// One column of data-graphic text as laid out beside the shape: where it starts (twips,
// fractions kept) and the lines it holds.
struct TDataGraphicText {
  double X = 0;
  double Y = 0;
  std::u16string Text;
};

class TFlowShape : public TFlowNode {
 public:
  TFlowShape(TFlowChart* chart, TNodeType type, const TRect& bounds);
  ~TFlowShape() override;

  TFlowItem* Clone() override;
  void Draw(vcl::TCanvas* canvas, TDrawMode mode) override;
  void Offset(int dx, int dy, bool force) override;
  void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool proportional) override;
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;
  void SetLeft(int value) override;
  void SetTop(int value) override;
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  TRect GetExtraSpace() override;

  TFlowDataGraphics& DataGraphics() { return m_dataGraphics; }
  TFlowHyperlink& Hyperlink() { return m_hyperlink; }
  // 1 above, 2 left, 3 below, 4 right; none for anything else.
  TFlowAnnotationList* GetAnnotationListByPosition(int position) const;

  // How far the data-graphic texts of the last normal drawing pass reach beyond the
  // bounds: left, top, right and bottom.
  const TRect& DataGraphicMargins() const { return m_margins; }
  // Lays the data-graphic texts out around the shape, as a normal drawing pass with the
  // data shown does, and rebuilds the margins; the texts go in placement order (above,
  // left, below, right), label column before value column.
  std::vector<TDataGraphicText> LayOutDataGraphics();

 private:
  // Keeps each annotation list's origin on its edge of the shape.
  void PlaceAnnotationLists() const;

  // The four lists are made when one is first asked for: only the data display's preview
  // shape fills them, and a chart of thousands of shapes keeps none.
  struct TAnnotationLists {
    TFlowAnnotationList left{apLeft};
    TFlowAnnotationList right{apRight};
    TFlowAnnotationList above{apAbove};
    TFlowAnnotationList below{apBelow};
  };

  TRect m_margins;
  // The hyperlink and data graphics are held in the shape itself, not each in a block of
  // its own: a chart of thousands of shapes is read, kept and let go as that many fewer
  // blocks. They go in the reverse of this order, the data graphics first.
  mutable std::unique_ptr<TAnnotationLists> m_lists;
  TFlowHyperlink m_hyperlink;
  TFlowDataGraphics m_dataGraphics;
};

// A free text area: a rectangle node of its own element name.
class TFlowText : public TFlowNode {
 public:
  TFlowText(TFlowChart* chart, const TRect& bounds) : TFlowNode(chart, ntRectangle, bounds) {}
  TFlowItem* Clone() override;
  void SaveToXml(TDiagramElement& element) override;
  void LoadFromXml(const TDiagramElement& element) override;
};
