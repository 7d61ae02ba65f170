#pragma once
// Project data shown beside a shape. Data graphics are the stored choice of fields and
// where they go; annotation lists are the editable two-column label/value tables the
// data-display dialog places around a shape, hit-tests, drags and reorders. Coordinates
// and measured sizes are twips.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lv/diagram/FlowItem.h"

namespace gfx {
class Graphics;
}
class TDiagramElement;
class TFlowNode;
class TFlowAnnotation;

// Which side of its shape an annotation list keeps to.
enum TAnnotationPosition : int { apAbove = 1, apLeft = 2, apBelow = 3, apRight = 4 };

// The extent of a text set in 8-point Verdana, in twips as the screen measures it; lines
// break at line feeds. Data-graphic and annotation texts are measured this way.
struct TTextExtent {
  double Width = 0;
  double Height = 0;
};
TTextExtent MeasureDiagramDataTextExact(std::u16string_view text);
// The same in whole twips, truncated.
TPoint MeasureDiagramDataText(std::u16string_view text);
// Draws data text at the point (world units of the graphics) as it is measured above.
void DrawDiagramDataText(gfx::Graphics& graphics, std::u16string_view text, float x, float y);

// One field choice. The label and value texts are filled by the views before drawing and
// are not stored.
struct TFlowDataGraphic {
  std::u16string Key;  // the data category, e.g. "activity"
  std::u16string Tag;  // the field names shown, in order, separated by "|"
  std::u16string LabelText;
  std::u16string ValueText;
  int Placement = 0;  // 0 above, 1 left, 2 below, 3 right
  bool ShowIfEmpty = false;
  friend bool operator==(const TFlowDataGraphic&, const TFlowDataGraphic&) = default;
};

class TFlowDataGraphics : public vcl::TPersistent {
 public:
  // A collection without owner serves as a scratch list.
  explicit TFlowDataGraphics(TFlowNode* owner = nullptr) : m_owner(owner) {}

  TFlowNode* Owner() const { return m_owner; }
  int Count() const { return static_cast<int>(m_records.size()); }
  // The index must be valid.
  TFlowDataGraphic& Item(int index) { return m_records.at(static_cast<size_t>(index)); }
  const TFlowDataGraphic& Item(int index) const { return m_records.at(static_cast<size_t>(index)); }
  void Add(const TFlowDataGraphic& record) { m_records.push_back(record); }
  // Nothing for an index out of range.
  void Remove(int index);
  void Clear() { m_records.clear(); }
  // Copies of the records whose key and tag both equal the arguments exactly, in order.
  std::vector<TFlowDataGraphic> Find(const std::u16string& key, const std::u16string& tag) const;

  // Adds the shape's "DataGraphics" child, only when there is a record.
  void SaveToXml(TDiagramElement& shape) const;
  // Reads a "DataGraphics" element: its records join those present.
  void LoadFromXml(const TDiagramElement& element);

  bool Visible = true;
  int Offset = 90;  // twips between the shape's edge and the texts
  bool HideLabel = false;

 private:
  TFlowNode* m_owner;
  std::vector<TFlowDataGraphic> m_records;
};

// A caption of an annotation row with its measured size.
struct TFlowAnnotationString {
  std::u16string Caption;
  std::u16string Key;  // kept for the list's owner, never drawn
  int Width = 0;
  int Height = 0;
  // Stores and measures the text; nothing when it is unchanged.
  void SetCaption(const std::u16string& text);
};

// How a row reaches the list that holds it.
class IFlowAnnotationList {
 public:
  virtual ~IFlowAnnotationList() = default;
  virtual int GetLabelColumnWidth() const = 0;
  virtual int GetColumnPadding() const = 0;
  virtual void Detach(TFlowAnnotation* row) = 0;
};

// One label/value row. A row belongs to at most one list; a row destroyed while a list
// holds it leaves that list first.
class TFlowAnnotation : public vcl::TPersistent {
 public:
  TFlowAnnotation() = default;
  ~TFlowAnnotation() override;
  TFlowAnnotation(const TFlowAnnotation&) = delete;
  TFlowAnnotation& operator=(const TFlowAnnotation&) = delete;

  // Where the row was last drawn; meaningful once it has been.
  TPoint Position() const { return m_position; }
  TFlowAnnotationString& Label() { return m_label; }
  const TFlowAnnotationString& Label() const { return m_label; }
  TFlowAnnotationString& Value() { return m_value; }
  const TFlowAnnotationString& Value() const { return m_value; }
  IFlowAnnotationList* List() const { return m_list; }

  // (0, 0, 0, 0) outside a list.
  TRect GetBoundsRect() const;
  // Places the row at the point: the label there, the value one label column and the
  // padding to the right. Painting comes with the drawing surface; a null canvas only
  // places.
  void Draw(vcl::TCanvas* canvas, TPoint point);
  // Leaves its list, if any.
  void Detach();

 private:
  friend class TFlowAnnotationList;
  TPoint m_position;
  TFlowAnnotationString m_label;
  TFlowAnnotationString m_value;
  IFlowAnnotationList* m_list = nullptr;
};

// Where a list's rows start beside its shape, and the strip an empty list offers.
class IFlowAnnotationDrawingStrategy {
 public:
  virtual ~IFlowAnnotationDrawingStrategy() = default;
  virtual TPoint GetListOrigin(TPoint origin, TPoint extent, int margin) const = 0;
  virtual TRect GetEmptyListRect(TPoint point, int width) const = 0;
};

class TDrawLeftStrategy : public IFlowAnnotationDrawingStrategy {
 public:
  TPoint GetListOrigin(TPoint origin, TPoint extent, int margin) const override;
  TRect GetEmptyListRect(TPoint point, int width) const override;
};

class TDrawAboveStrategy : public IFlowAnnotationDrawingStrategy {
 public:
  TPoint GetListOrigin(TPoint origin, TPoint extent, int margin) const override;
  TRect GetEmptyListRect(TPoint point, int width) const override;
};

class TDrawRightStrategy : public IFlowAnnotationDrawingStrategy {
 public:
  TPoint GetListOrigin(TPoint origin, TPoint extent, int margin) const override;
  TRect GetEmptyListRect(TPoint point, int width) const override;
};

class TDrawBelowStrategy : public IFlowAnnotationDrawingStrategy {
 public:
  TPoint GetListOrigin(TPoint origin, TPoint extent, int margin) const override;
  TRect GetEmptyListRect(TPoint point, int width) const override;
};

// The rows beside one side of a shape. The label column is as wide as the widest label,
// the value column as the widest value, and the list as high as its labels together; the
// extent is (padding + both columns, that height). The list owns its rows and strategy.
class TFlowAnnotationList : public vcl::TPersistent, public IFlowAnnotationList {
 public:
  explicit TFlowAnnotationList(TAnnotationPosition position = apAbove) : m_position(position) {}
  ~TFlowAnnotationList() override;
  TFlowAnnotationList(const TFlowAnnotationList&) = delete;
  TFlowAnnotationList& operator=(const TFlowAnnotationList&) = delete;

  TAnnotationPosition Position() const { return m_position; }
  TPoint Origin() const { return m_origin; }
  void SetOriginLeft(int x) { m_origin.X = x; }
  void SetOriginTop(int y) { m_origin.Y = y; }
  // Takes ownership.
  void SetDrawingStrategy(std::unique_ptr<IFlowAnnotationDrawingStrategy> strategy);
  // A placement without state of its own, shared by many lists; it outlives them.
  void SetDrawingStrategy(const IFlowAnnotationDrawingStrategy& shared);
  const IFlowAnnotationDrawingStrategy* DrawingStrategy() const { return m_strategy; }
  void SetColumnPadding(int value) { m_columnPadding = value; }
  void SetShapeMargin(int value) { m_shapeMargin = value; }
  int GetShapeMargin() const { return m_shapeMargin; }
  int GetColumnPadding() const override { return m_columnPadding; }
  int GetLabelColumnWidth() const override { return m_labelColumnWidth; }
  int GetValueColumnWidth() const { return m_valueColumnWidth; }
  int GetTotalHeight() const { return m_totalHeight; }
  TPoint GetExtent() const;

  int Count() const { return static_cast<int>(m_rows.size()); }
  // The index must be valid.
  TFlowAnnotation* Item(int index) const { return m_rows.at(static_cast<size_t>(index)); }
  int IndexOf(const TFlowAnnotation* row) const;

  // Appends the row, taking it from any list that holds it; nothing for none or a row
  // already here.
  void Add(TFlowAnnotation* row);
  // Puts the row before or after the reference, taking it from any list that holds it;
  // appended when the reference is not here or is the last row with `before` false.
  void Insert(TFlowAnnotation* row, TFlowAnnotation* reference, bool before);
  // Takes the row out (it forgets this list) and destroys it when `free`.
  void Remove(TFlowAnnotation* row, bool free);
  void Detach(TFlowAnnotation* row) override { Remove(row, false); }
  // Lets go of every row without destroying them (they are the caller's again) and
  // starts the dimensions afresh.
  void Clear();
  // Raises the dimensions by the row's sizes.
  void UpdateListDimensions(const TFlowAnnotation* row);

  // Places every row from the strategy's origin down; nothing without a strategy.
  void Draw(vcl::TCanvas* canvas);
  // The rows' area as last drawn; an empty list gives the strategy's strip of 1000 twips.
  TRect GetBoundsRect() const;
  // The first row whose bounds hold the point (left and top inclusive); none else.
  TFlowAnnotation* HitTest(TPoint point) const;

 private:
  bool Take(TFlowAnnotation* row);
  void ResizeLabelColumnWidth();
  void ResizeValueColumnWidth();

  TPoint m_origin;
  TAnnotationPosition m_position;
  int m_columnPadding = 150;
  int m_labelColumnWidth = 0;
  int m_valueColumnWidth = 0;
  int m_shapeMargin = 100;
  int m_totalHeight = 0;
  std::unique_ptr<IFlowAnnotationDrawingStrategy> m_ownStrategy;
  const IFlowAnnotationDrawingStrategy* m_strategy = nullptr;
  std::vector<TFlowAnnotation*> m_rows;
};
