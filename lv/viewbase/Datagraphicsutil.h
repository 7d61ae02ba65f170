#pragma once
// The exchange between a shape's data graphics and the data-display dialog, shared by
// the process-map and value stream views, and the drag object with which the dialog moves
// annotation rows between the sides of its preview shape.
//
// Sides: data graphics count placements 0 top, 1 left, 2 bottom, 3 right; the dialog and
// the annotation lists count positions 1 to 4 in the same order. A placement outside 0..3
// has position 0; a position other than 1, 2 or 4 lands at the bottom.
//
// The default data display of a document is kept per shape kind and side as a comma text
// of "key:field|field" entries. User-interface thread only.

#include <string>
#include <vector>

namespace gfx {
class Graphics;
}
class TFlowAnnotation;
class TFlowAnnotationList;
class TFlowDataGraphics;
struct TFlowDataGraphic;
class TFlowShape;

// The rows of the dialog's preview shape: four lists, one per side.
class IDataDisplayRows {
 public:
  virtual ~IDataDisplayRows() = default;
  virtual int GetPositionCount() = 0;
  // Rows at position index + 1 (index 0 to 3).
  virtual int GetRowCount(int positionIndex) = 0;
  // False for a row that is not there.
  virtual bool GetRow(int positionIndex, int row, std::u16string& category, std::u16string& field, int& position) = 0;
  virtual void AddRow(const std::u16string& category, const std::u16string& field, int position) = 0;
};

// The field separator of a graphic's field list.
inline constexpr char16_t kDataFieldSeparator = u'|';

// A field list split at the separator, and joined again (no empty fields are joined in).
std::vector<std::u16string> SplitDataFields(const std::u16string& tag);
std::u16string JoinDataFields(const std::vector<std::u16string>& fields);

// A graphic of the key's fields on the side, its texts empty and hidden when empty.
TFlowDataGraphic MakeDataGraphic(const std::u16string& key, const std::u16string& tag, int placement);

int PlacementToPosition(int placement);
int PositionToPlacement(int position);

// Each field of each graphic becomes a row of its category ("process" and "lean" are
// handed over as "activity") at its side.
void ReadDataGraphicsIntoDialog(IDataDisplayRows* dialog, TFlowDataGraphics* graphics);
// The rows replace the graphics: every category on a side is one graphic, fields in row order.
void WriteDataGraphicsFromDialog(IDataDisplayRows* dialog, TFlowDataGraphics* graphics);
// The comma text of the graphics the dialog's rows give for the placement.
std::u16string GetDataGraphicsDefaultText(IDataDisplayRows* dialog, int placement);
// The first graphic of that key and placement, or -1.
int FindDataGraphic(TFlowDataGraphics* graphics, const std::u16string& key, int placement);

// The width of the feedback lines: two pixels of the screen in twips (30 at 96 dpi).
float FeedbackPenWidth();

// A point of a drag over the preview chart, in page twips (Y less the vertical scroll).
class CAnnotationDragDropHelper {
 public:
  CAnnotationDragDropHelper() = default;
  CAnnotationDragDropHelper(int x, int y) : X(x), Y(y) {}
  ~CAnnotationDragDropHelper() = default;

  void AppendAnnotation(TFlowAnnotation* annotation, TFlowAnnotationList* list);
  // Inserts the row where the point lies: below the last row appends, above the first
  // goes first, over a row's lower half goes after it.
  void DropAnnotation(TFlowAnnotation* annotation, TFlowAnnotationList* list);
  // The side of the shape the point is on, 1 to 4; inside the shape counts as the bottom.
  int GetDropPosition(TFlowShape* shape) const;
  // The row under the point in the lists on the left, top, right and bottom, in that order.
  TFlowAnnotation* HitTestAnnotation(TFlowShape* shape) const;
  // Where a drop would go: the list's top or bottom outside it, else the nearer edge of
  // the row under the point (the top when none is).
  int InsertionY(TFlowAnnotationList* list) const;
  // The feedback on the chart's canvas, in twips: a red line two device pixels wide across
  // the list at the insertion point, and a row filled and framed. Nothing without both.
  void DrawInsertionLine(gfx::Graphics* graphics, TFlowAnnotationList* list) const;
  void DrawAnnotationHighlight(gfx::Graphics* graphics, TFlowAnnotation* annotation) const;

  int X = -1;
  int Y = -1;
};
