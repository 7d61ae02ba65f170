// The data display dialog's drags, preview geometry, context menus and window placement.
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/ManageDataDisplayDialog.h"
#include "platform/base/Saturate.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// Looks the settings service up afresh on each call. The result can be null, and both placement
// methods then return without reading or writing.
IRegistryService* SettingsStore() {
  return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
}

}  // namespace

// --- Points -----------------------------------------------------------------------------

TPoint TManageDataDisplayDialog::PagePoint(int x, int y) const {
  // Two conversions in this order: client pixels become page units, and those are then snapped to
  // the minor grid. The result still includes the scroll, so it compares with the shape's own
  // coordinates but not with the lists' origins.
  TPoint point(x, y);
  fcFlow->ClientToPage(point);
  fcFlow->PointToMinorGrid(point);
  return point;
}

// The lists lie on the unscrolled canvas, so rows are found with the scroll taken off.
CAnnotationDragDropHelper TManageDataDisplayDialog::DragPoint(int x, int y) const {
  const TPoint point = PagePoint(x, y);
  // With the chart scrolled by 3000, a page point at Y 4600 becomes 1600, the space in which
  // PlaceLists sets the origins.
  return CAnnotationDragDropHelper(point.X, point.Y - fcFlow->ScrollY());
}

TFlowAnnotation* TManageDataDisplayDialog::RowAt(TPoint client) const {
  return DragPoint(client.X, client.Y).HitTestAnnotation(m_previewShape);
}

// --- Geometry ---------------------------------------------------------------------------

void TManageDataDisplayDialog::CentreShape() {
  // Horizontally the shape is centred in the visible width, vertically on the whole page. A page
  // 10000 high and a shape 1000 high give a top of 4500, wherever the chart is scrolled.
  m_previewShape->SetLeft(fcFlow->ViewWidth() / 2 - m_previewShape->GetWidth() / 2);
  m_previewShape->SetTop(fcFlow->PageY() / 2 - m_previewShape->GetHeight() / 2);
  PlaceLists();
}

void TManageDataDisplayDialog::PlaceLists() {
  // Must run again whenever the shape or the scroll moves, since the origins are stored as
  // computed here. A shape top of 4500 and a scroll of 3000 put three lists at 1500; with a height
  // of 1000 the list below starts at 2500.
  const int top = m_previewShape->GetTop() - fcFlow->ScrollY();
  for (int position : {apAbove, apLeft, apRight})
    m_previewShape->GetAnnotationListByPosition(position)->SetOriginTop(top);
  m_previewShape->GetAnnotationListByPosition(apBelow)->SetOriginTop(top + m_previewShape->GetHeight());
}

// In page twips: the bar's position is the chart's vertical scroll.
void TManageDataDisplayDialog::UpdateScrollBar() {
  const int clientHeight = fcFlow->ViewHeight();
  const int maximum = fcFlow->ZoomedPageY() - clientHeight;
  scbVert->SetVisible(maximum > 0);
  if (maximum <= 0) return;
  // Each call puts the bar back to the middle, where CentreShape has placed the shape. At 100
  // percent zoom, a page of 10000 and a view of 4000 give a maximum of 6000 and a position of
  // 3000, so 3000 to 7000 is visible around the centre at 5000. A scroll position chosen by the
  // user is therefore lost on a resize.
  scbVert->SetParams(maximum / 2, 0, maximum);
  scbVert->SetLargeChange(clientHeight);
  scbVert->SetSmallChange(clientHeight / 10);
}

// One step down and back up moves the chart through the scroll bar's handler, which
// places the lists again.
void TManageDataDisplayDialog::ReanchorLists() {
  const int position = scbVert->Position();
  scbVert->SetPosition(position + 1);
  scbVert->SetPosition(position);
  // Places the lists even if neither move of the bar led to a change.
  PlaceLists();
}

void TManageDataDisplayDialog::OnScroll(TObject*) {
  // The scroll is set first because PlaceLists reads it back from the chart.
  fcFlow->SetScrollY(scbVert->Position());
  PlaceLists();
  fcFlow->Invalidate();
}

void TManageDataDisplayDialog::OnFormShow(TObject*) {
  // The size is restored first because the bar's range depends on the height of the view. The
  // direct call of OnScroll then carries the bar's position to the chart without relying on a
  // change event.
  RestorePlacement();
  UpdateScrollBar();
  OnScroll(scbVert);
}

void TManageDataDisplayDialog::OnFormResize(TObject*) {
  // A resize can arrive before the preview shape exists, and the calls below dereference it.
  if (!m_previewShape) return;
  CentreShape();
  UpdateScrollBar();
  // CentreShape has already placed the lists, but with the scroll as it was before UpdateScrollBar
  // reset the bar.
  PlaceLists();
}

// --- Drags ------------------------------------------------------------------------------

void TManageDataDisplayDialog::OnTreeMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button != TMouseButton::mbLeft) return;
  TTreeNode* node = tvGlobalData->GetNodeAt(x, y);
  // A node without a parent is a category; just the fields below it can be dragged.
  if (!node || !node->Parent()) return;
  // OnStartDrag and OnPreviewDragDrop take the field from the selection, so the pressed node has
  // to be selected before the drag begins.
  tvGlobalData->SetSelected(node);
  // False delays the drag until the mouse has moved a little, so a plain click stays a click.
  tvGlobalData->BeginDrag(false);
}

void TManageDataDisplayDialog::OnPreviewMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
  if (button == TMouseButton::mbRight) {
    const CAnnotationDragDropHelper point = DragPoint(x, y);
    // Kept for the context menu, whose handlers run after the mouse has moved on to a menu item.
    m_contextPoint = TPoint(point.X, point.Y);
    return;
  }
  if (button != TMouseButton::mbLeft) return;
  // Overwritten on every left press, with null off the rows, so a row from an earlier press cannot
  // be dragged by mistake.
  m_draggedRow = RowAt(TPoint(x, y));
  if (m_draggedRow) fcFlow->BeginDrag(false);
}

void TManageDataDisplayDialog::OnPreviewMouseMove(TObject*, TShiftState, int x, int y) {
  m_mouse = TPoint(x, y);
  fcFlow->Invalidate();
}

void TManageDataDisplayDialog::OnStartDrag(TObject* sender, TDragObject*& dragObject) {
  std::u16string category, field;
  auto* control = static_cast<TControl*>(sender);
  if (sender == tvGlobalData) {
    TTreeNode* node = tvGlobalData->Selected();
    if (!node || !node->Parent()) return;
    // The node's data is the key that identifies the category or field, not the caption shown in
    // the tree.
    category = *static_cast<const std::u16string*>(node->Parent()->Data());
    field = *static_cast<const std::u16string*>(node->Data());
  } else if (m_draggedRow) {
    category = m_draggedRow->Label().Key;
    field = m_draggedRow->Value().Key;
  }
  // The dialog owns the image and the drag object receives a bare pointer to it, so the image has
  // to outlive the drag. It is replaced when the next drag starts.
  m_dragImage = std::make_unique<CDataItemImageProvider>(m_store, control->Font(), category, field);
  dragObject = new Corvanta::TDataItemDragObject(control, m_dragImage.get());
}

void TManageDataDisplayDialog::OnPreviewDragOver(TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
  accept = source == tvGlobalData || (source == fcFlow && m_draggedRow);
  m_mouse = TPoint(x, y);
  const TPoint point = PagePoint(x, y);
  // The side is judged against the shape, which lies in page coordinates, so the scroll stays in
  // here, unlike in DragPoint. Zero stands for no side.
  m_dropPosition = accept ? CAnnotationDragDropHelper(point.X, point.Y).GetDropPosition(m_previewShape) : 0;
  fcFlow->Invalidate();
}

void TManageDataDisplayDialog::OnPreviewDragDrop(TObject*, TObject* source, int x, int y) {
  TFlowAnnotationList* list = m_previewShape->GetAnnotationListByPosition(m_dropPosition);
  // Cleared before the early return, so that a drop without a list leaves no insertion line behind
  // either.
  m_dropPosition = 0;
  if (!list) return;
  CAnnotationDragDropHelper point = DragPoint(x, y);
  if (source == fcFlow && m_draggedRow) {
    // The row leaves its present list first, so reordering within a list and moving to another
    // side take the same path.
    m_draggedRow->Detach();
    point.DropAnnotation(m_draggedRow, list);
    return;
  }
  TTreeNode* node = source == tvGlobalData ? tvGlobalData->Selected() : nullptr;
  if (!node || !node->Parent()) return;
  // Copies, because the names are still needed while RemoveFromTree takes the node away.
  const std::u16string category = *static_cast<const std::u16string*>(node->Parent()->Data());
  const std::u16string field = *static_cast<const std::u16string*>(node->Data());
  // If no row can be made, the field stays in the tree.
  if (TFlowAnnotation* row = MakeRow(category, field)) {
    point.DropAnnotation(row, list);
    RemoveFromTree(category, field);
  }
}

void TManageDataDisplayDialog::OnTreeDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept) {
  accept = source == fcFlow && m_draggedRow;
}

void TManageDataDisplayDialog::OnTreeDragDrop(TObject*, TObject* source, int, int) {
  if (source != fcFlow || !m_draggedRow) return;
  TFlowAnnotation* row = m_draggedRow;
  // Forgotten before the row is deleted, so the member never points at a destroyed row.
  m_draggedRow = nullptr;
  ReturnRowToTree(row);
  delete row;  // leaves its list first
}

void TManageDataDisplayDialog::OnEndDrag(TObject*, TObject*, int, int) {
  // Also reached when a drag is cancelled, so no drag state survives into the next one.
  m_draggedRow = nullptr;
  m_dropPosition = 0;
  fcFlow->Invalidate();
}

// The insertion line across the list a drag is over, or the row under the mouse.
void TManageDataDisplayDialog::OnPreviewDraw(TFlowChart* chart, TCustomDrawStage stage) {
  if (stage != cdPostPaint || !chart->GetCanvas() || !chart->GetCanvas()->Handle()) return;
  const CAnnotationDragDropHelper point = DragPoint(m_mouse.X, m_mouse.Y);
  gfx::Graphics graphics(*chart->GetCanvas()->Handle());
  graphics.SetPageUnit(gfx::Unit::Pixel);
  // A drop position of 0 yields no list, and the row under the mouse is highlighted instead.
  if (TFlowAnnotationList* list = m_previewShape->GetAnnotationListByPosition(m_dropPosition)) {
    const TPoint page = PagePoint(m_mouse.X, m_mouse.Y);
    const bool inside =
        page.X >= 0 && page.Y >= 0 && page.X <= fcFlow->ZoomedPageX() && page.Y <= fcFlow->ZoomedPageY();
    if (inside) point.DrawInsertionLine(&graphics, list);
  } else {
    point.DrawAnnotationHighlight(&graphics, point.HitTestAnnotation(m_previewShape));
  }
}

// --- Context menus ----------------------------------------------------------------------

void TManageDataDisplayDialog::OnPreviewPopup(TObject*) {
  // The stored point already has the scroll taken off; passing it through DragPoint would subtract
  // it twice.
  const bool overRow = CAnnotationDragDropHelper(m_contextPoint.X, m_contextPoint.Y).HitTestAnnotation(m_previewShape);
  bool anyRow = false;
  for (int i = 0; i < GetListCount(); ++i) anyRow = anyRow || GetListItemCount(i) > 0;
  miRemove->SetVisible(overRow);
  miRemoveAll->SetVisible(anyRow);
  // The image moves to this item when the single remove item is hidden; -1 shows none.
  miRemoveAll->SetImageIndex(overRow ? -1 : 8);
}

void TManageDataDisplayDialog::OnRemoveClick(TObject*) {
  TFlowAnnotation* row =
      CAnnotationDragDropHelper(m_contextPoint.X, m_contextPoint.Y).HitTestAnnotation(m_previewShape);
  if (!row) return;
  // The row is read for its field here, so it must be deleted afterwards.
  ReturnRowToTree(row);
  delete row;
  fcFlow->Invalidate();
}

void TManageDataDisplayDialog::OnRemoveAllClick(TObject*) {
  // The fields go back to the tree while their rows still exist.
  ReturnAllRowsToTree();
  ClearLists();
  fcFlow->Invalidate();
}

void TManageDataDisplayDialog::OnTreePopup(TObject*) {
  const bool field = tvGlobalData->Selected() && tvGlobalData->Selected()->Parent();
  for (TMenuItem* item : miAddTo) item->SetEnabled(field);
}

void TManageDataDisplayDialog::OnAddToClick(TObject* sender) {
  TTreeNode* node = tvGlobalData->Selected();
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (!node || !node->Parent() || !item) return;
  // The item's tag carries the position of the side to add to.
  AddListItem(*static_cast<const std::u16string*>(node->Parent()->Data()),
              *static_cast<const std::u16string*>(node->Data()), static_cast<int>(item->Tag()));
  fcFlow->Invalidate();
}

// --- Window placement -------------------------------------------------------------------

void TManageDataDisplayDialog::RestorePlacement() {
  IRegistryService* store = SettingsStore();
  if (!store) return;
  CSettingsUpdate update(store);
  const int width = platform::TruncatedInt(store->GetNumeric(kPlacementKey, u"Width", kDefaultWidth));
  const int height = platform::TruncatedInt(store->GetNumeric(kPlacementKey, u"Height", kDefaultHeight));
  // With nothing stored, the present position serves as the default and the window stays where it
  // is.
  const int top = ReadSettingInt(store, kPlacementKey, u"Top", Top());
  const int left = ReadSettingInt(store, kPlacementKey, u"Left", Left());
  SetBounds(left, top, width, height);
  // Maximized after the bounds are set, so that leaving the maximized state returns to them.
  if (store->GetBool(kPlacementKey, u"Maximized", false)) SetWindowState(wsMaximized);
}

void TManageDataDisplayDialog::StorePlacement() {
  IRegistryService* store = SettingsStore();
  if (!store) return;
  CSettingsUpdate update(store);
  store->SetBool(kPlacementKey, u"Maximized", WindowState() == wsMaximized);
  store->SetNumeric(kPlacementKey, u"Width", Width());
  store->SetNumeric(kPlacementKey, u"Height", Height());
  store->SetNumeric(kPlacementKey, u"Top", Top());
  store->SetNumeric(kPlacementKey, u"Left", Left());
}

void TManageDataDisplayDialog::OnFormClose(TObject*, TCloseAction&) { StorePlacement(); }
