#include "lv/viewbase/Datagraphicsutil.h"

#include <algorithm>
#include <vector>

#include "groundwork/StringUtil.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowShape.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Pen.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"

namespace {

// The category the dialog knows: the activity's own data under one name.
std::u16string DialogCategory(const std::u16string& key) {
  return key == u"process" || key == u"lean" ? std::u16string(u"activity") : key;
}

}  // namespace

std::vector<std::u16string> SplitDataFields(const std::u16string& tag) {
  std::vector<std::u16string> fields;
  groundwork::Split(tag.c_str(), fields, u"|", /*skipEmpty=*/false);
  return fields;
}

std::u16string JoinDataFields(const std::vector<std::u16string>& fields) {
  std::u16string tag;
  for (const std::u16string& field : fields) {
    if (field.empty()) continue;
    if (!tag.empty()) tag += kDataFieldSeparator;
    tag += field;
  }
  return tag;
}

TFlowDataGraphic MakeDataGraphic(const std::u16string& key, const std::u16string& tag, int placement) {
  TFlowDataGraphic graphic;
  graphic.Key = key;
  graphic.Tag = tag;
  graphic.Placement = placement;
  return graphic;
}

int PlacementToPosition(int placement) { return placement >= 0 && placement <= 3 ? placement + 1 : 0; }

int PositionToPlacement(int position) {
  switch (position) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 3;
    default: return 2;
  }
}

void ReadDataGraphicsIntoDialog(IDataDisplayRows* dialog, TFlowDataGraphics* graphics) {
  if (!dialog || !graphics) return;
  for (int i = 0; i < graphics->Count(); ++i) {
    const TFlowDataGraphic& graphic = graphics->Item(i);
    for (const std::u16string& field : SplitDataFields(graphic.Tag))
      dialog->AddRow(DialogCategory(graphic.Key), field, PlacementToPosition(graphic.Placement));
  }
}

void WriteDataGraphicsFromDialog(IDataDisplayRows* dialog, TFlowDataGraphics* graphics) {
  if (!graphics) return;
  graphics->Clear();
  if (!dialog) return;
  for (int i = 0; i < dialog->GetPositionCount(); ++i)
    for (int j = 0; j < dialog->GetRowCount(i); ++j) {
      std::u16string category, field;
      int position = 0;
      if (!dialog->GetRow(i, j, category, field, position) || category.empty() || field.empty()) continue;
      const int placement = PositionToPlacement(position);
      const int k = FindDataGraphic(graphics, category, placement);
      if (k < 0)
        graphics->Add(MakeDataGraphic(category, field, placement));
      else
        graphics->Item(k).Tag += kDataFieldSeparator + field;
    }
}

std::u16string GetDataGraphicsDefaultText(IDataDisplayRows* dialog, int placement) {
  TFlowDataGraphics graphics;
  WriteDataGraphicsFromDialog(dialog, &graphics);
  vcl::TStringList entries;
  for (int i = 0; i < graphics.Count(); ++i)
    if (graphics.Item(i).Placement == placement) entries.Add(graphics.Item(i).Key + u":" + graphics.Item(i).Tag);
  return entries.CommaText();
}

int FindDataGraphic(TFlowDataGraphics* graphics, const std::u16string& key, int placement) {
  if (!graphics) return -1;
  for (int i = 0; i < graphics->Count(); ++i)
    if (graphics->Item(i).Key == key && graphics->Item(i).Placement == placement) return i;
  return -1;
}

void CAnnotationDragDropHelper::AppendAnnotation(TFlowAnnotation* annotation, TFlowAnnotationList* list) {
  if (list) list->Add(annotation);
}

void CAnnotationDragDropHelper::DropAnnotation(TFlowAnnotation* annotation, TFlowAnnotationList* list) {
  if (!list || !annotation) return;
  if (list->Count() == 0) {
    list->Add(annotation);
    return;
  }
  const TRect bounds = list->GetBoundsRect();
  if (Y > bounds.Bottom) {
    list->Insert(annotation, list->Item(list->Count() - 1), /*before=*/false);
  } else if (Y < bounds.Top) {
    list->Insert(annotation, list->Item(0), /*before=*/true);
  } else if (TFlowAnnotation* hit = list->HitTest(TPoint(bounds.Left, Y))) {
    const TRect row = hit->GetBoundsRect();
    list->Insert(annotation, hit, /*before=*/Y < row.Top + row.Height() / 2);
  } else {
    list->Insert(annotation, nullptr, /*before=*/true);
  }
}

int CAnnotationDragDropHelper::GetDropPosition(TFlowShape* shape) const {
  if (!shape) return 0;
  const TRect bounds = shape->GetBoundsRect();
  if (X < bounds.Left) return apLeft;
  if (X > bounds.Right) return apRight;
  if (Y < bounds.Top) return apAbove;
  return apBelow;
}

TFlowAnnotation* CAnnotationDragDropHelper::HitTestAnnotation(TFlowShape* shape) const {
  if (!shape) return nullptr;
  for (int position : {apLeft, apAbove, apRight, apBelow})
    if (TFlowAnnotationList* list = shape->GetAnnotationListByPosition(position))
      if (TFlowAnnotation* hit = list->HitTest(TPoint(X, Y))) return hit;
  return nullptr;
}

int CAnnotationDragDropHelper::InsertionY(TFlowAnnotationList* list) const {
  const TRect bounds = list->GetBoundsRect();
  if (Y < bounds.Top) return bounds.Top;
  if (Y > bounds.Bottom) return bounds.Bottom;
  TFlowAnnotation* hit = list->HitTest(TPoint(bounds.Left, Y));
  if (!hit) return bounds.Top;
  const TRect row = hit->GetBoundsRect();
  return Y < row.Top + row.Height() / 2 ? row.Top : row.Bottom;
}

float FeedbackPenWidth() { return static_cast<float>(2 * 1440 / std::max(1, vcl::Screen->PixelsPerInch())); }

void CAnnotationDragDropHelper::DrawInsertionLine(gfx::Graphics* graphics, TFlowAnnotationList* list) const {
  if (!graphics || !list) return;
  const TRect bounds = list->GetBoundsRect();
  const auto y = static_cast<float>(InsertionY(list));
  graphics->DrawLine(gfx::Pen(gfx::Color(255, 200, 0, 0), FeedbackPenWidth()), static_cast<float>(bounds.Left), y,
                     static_cast<float>(bounds.Right), y);
}

void CAnnotationDragDropHelper::DrawAnnotationHighlight(gfx::Graphics* graphics, TFlowAnnotation* annotation) const {
  if (!graphics || !annotation) return;
  const TRect r = annotation->GetBoundsRect();
  const gfx::RectF rect{static_cast<float>(r.Left), static_cast<float>(r.Top), static_cast<float>(r.Width()),
                        static_cast<float>(r.Height())};
  graphics->FillRectangle(gfx::SolidBrush(gfx::Color(100, 229, 224, 254)), rect);
  graphics->DrawRectangle(gfx::Pen(gfx::Color(255, 183, 0, 0), FeedbackPenWidth()), rect);
}
