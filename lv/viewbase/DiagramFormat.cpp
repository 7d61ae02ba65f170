/*
 * Carries formatting between a diagram's selection and the command router in both directions. A
 * command becomes a style whose mask says which attributes count, and the view applies that style
 * to each selected item. The other way, the selection's format is read into temporary styles and
 * shown as command values and check marks. The format painter uses the same read and mask steps on
 * a style that it keeps itself.
 */
#include "lv/viewbase/DiagramFormat.h"

#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/SelectionFormat.h"
#include "platform/vcl/Classes.h"

namespace {

void FormatItem(TDiagramView& view, TFlowItem* item, int command, ENumberingAlign align) {
  auto style = std::make_unique<CStyle>();
  style->AssignName();
  view.ReadStyle(item, style.get());
  // The read filled in the item's present format; clearing the mask here keeps those attributes
  // from being applied along with the one the command sets next.
  style->ClearMask();
  SetFormatAttribute(*style, command, align);
  // The document keeps a new style, or the item takes an equal one it already has.
  if (view.ApplyStyleToItem(style.get(), item)) style.release();
}

// Applies the document's own style of that name, not a copy; an unknown name or a view without a
// document changes nothing.
void ApplyNamedStyle(TDiagramView& view, const std::u16string& name) {
  CStyles* styles = view.GetDocument() ? view.GetDocument()->GetStyles() : nullptr;
  CStyle* style = styles ? styles->Find(CStyleFindByName(name.c_str())) : nullptr;
  if (!style) return;
  TFlowItems& selection = view.Flow()->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) {
    // The mask is set anew for each item because the end of the pass clears it, so the shared
    // style is not left masked after the loop.
    style->SetMask(CStyle::mskAll);
    view.ApplyStyle(style, selection.GetItem(i));
    style->ClearMask();
  }
}

}  // namespace

// The quick style is one named style for the whole selection. Other commands build a style per
// item from that item's own format, so items that differ keep their differences.
void FormatSelectedItems(TDiagramView& view, int command, ENumberingAlign align) {
  if (!IsFormatCommand(command)) return;
  if (command == fcQuickStyle) return ApplyNamedStyle(view, CEventHandler::Instance().GetText(fcQuickStyle));
  TFlowItems& selection = view.Flow()->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) FormatItem(view, selection.GetItem(i), command, align);
}

// Null means an empty selection; otherwise the caller owns the result.
std::unique_ptr<CStyle> FocusedItemStyle(TDiagramView& view) {
  if (view.Flow()->Selection().GetCount() == 0) return nullptr;
  auto style = std::make_unique<CStyle>();
  style->SetTrackChanges(false);  // a copy to read, not a change of the project
  style->AssignName();
  if (TFlowItem* item = view.Flow()->SelectedItem()) view.ReadStyle(item, style.get());
  return style;
}

void UpdateFormatCommandStates(TDiagramView& view, bool anySelected) {
  CEventHandler& router = CEventHandler::Instance();
  // Scratch styles: reading the selection's format never marks the project changed.
  CScratchStyle focused;
  // These defaults are what the colour commands show when no item is selected.
  focused.SetColor(CStyle::clDefault);
  focused.SetBorderColor(CStyle::clDefault);
  focused.SetBackgroundColor(CStyle::clDefault);
  if (TFlowItem* item = view.Flow()->SelectedItem()) view.ReadStyle(item, &focused);
  CScratchStyle merged;
  view.GetSelectionStyle(&merged);
  const TSelectionFormat format = ReadSelectionFormat(merged);
  // The id range may hold commands that are not for formatting, so each is tested.
  for (int id = fcQuickStyle; id <= fcFillColour; ++id)
    if (IsFormatCommand(id)) router.EnableCommand(id, anySelected);
  router.SetText(fcFontName, format.fontName);
  router.SetValue(fcFontSize, format.fontSize);
  router.SetValue(fcFontColour, static_cast<int>(focused.GetColor()));
  router.SetValue(fcLineColour, static_cast<int>(focused.GetBorderColor()));
  router.SetValue(fcFillColour, static_cast<int>(focused.GetBackgroundColor()));
  router.CheckCommand(fcBold, format.bold);
  router.CheckCommand(fcItalic, format.italic);
  router.CheckCommand(fcUnderline, format.underline);
  // At most one alignment is checked: txaCenter, for example, checks centre and unchecks left and
  // right.
  router.CheckCommand(fcAlignLeft, format.alignment == CStyle::txaLeft);
  router.CheckCommand(fcAlignRight, format.alignment == CStyle::txaRight);
  router.CheckCommand(fcAlignCentre, format.alignment == CStyle::txaCenter);
  router.CheckCommand(fcNumberedList, format.numbering == CStyle::numNumbers);
  router.CheckCommand(fcBulletedList, format.numbering == CStyle::numBullets);
}

void ToggleFormatPainter(TDiagramView& view, CFormatPainterHelper& painter) {
  if (view.Flow()->ReadOnly()) return;
  if (painter.IsActive()) return painter.SetActive(false);
  painter.SetActive(true);
  CStyle& style = painter.Style();
  style.AssignName();
  style.ClearMask();
  if (TFlowItem* item = view.Flow()->SelectedItem()) view.ReadStyle(item, &style);
  // Set after the read, so that the painter's style applies with every attribute.
  style.SetMask(CStyle::mskAll);
}

void SelectAllItemsOrText(TDiagramView& view) {
  TFlowChart& chart = *view.Flow();
  if (chart.IsEditing())
    chart.Editor().SelectAll();
  else
    chart.SelectAll(TFlowChart::TSelectScope::kEveryItem);
}
