#include "lv/viewbase/DiagramFormat.h"

#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/SelectionFormat.h"
#include "platform/vcl/Classes.h"

namespace {

void ToggleNumbering(CStyle& style, CStyle::CNumbering wanted) {
  if (style.GetNumbering() == wanted) return style.SetNumbering(CStyle::numNone);
  style.SetTextAlign(CStyle::txaLeft);
  style.SetNumbering(wanted);
}

COLORREF RouterColour(int command) { return static_cast<COLORREF>(CEventHandler::Instance().GetValue(command)); }

void SetFormatAttribute(CStyle& style, int command) {
  const CEventHandler& router = CEventHandler::Instance();
  switch (command) {
    case kFormatFontName: return style.SetFontName(router.GetText(kFormatFontName).c_str());
    case kFormatFontSize: return style.SetFontSize(router.GetValue(kFormatFontSize));
    case kFormatBold: return style.SetBold(!style.GetBold());
    case kFormatItalic: return style.SetItalic(!style.GetItalic());
    case kFormatUnderline: return style.SetUnderline(!style.GetUnderline());
    case kFormatAlignLeft: return style.SetTextAlign(CStyle::txaLeft);
    case kFormatAlignRight: return style.SetTextAlign(CStyle::txaRight);
    case kFormatAlignCentre: return style.SetTextAlign(CStyle::txaCenter);
    case kFormatNumberedList: return ToggleNumbering(style, CStyle::numNumbers);
    case kFormatBulletedList: return ToggleNumbering(style, CStyle::numBullets);
    case kFormatFontColour: return style.SetColor(RouterColour(kFormatFontColour));
    case kFormatLineColour: return style.SetBorderColor(RouterColour(kFormatLineColour));
    case kFormatFillColour: return style.SetBackgroundColor(RouterColour(kFormatFillColour));
    default: return;
  }
}

void FormatItem(TDiagramView& view, TFlowItem* item, int command) {
  auto style = std::make_unique<CStyle>();
  style->AssignName();
  view.ReadStyle(item, style.get());
  style->ClearMask();
  SetFormatAttribute(*style, command);
  // The document keeps a new style, or the item takes an equal one it already has.
  if (view.ApplyStyleToItem(style.get(), item)) style.release();
}

void ApplyNamedStyle(TDiagramView& view, const std::u16string& name) {
  CStyles* styles = view.GetDocument() ? view.GetDocument()->GetStyles() : nullptr;
  CStyle* style = styles ? styles->Find(CStyleFindByName(name.c_str())) : nullptr;
  if (!style) return;
  TFlowItems& selection = view.Flow()->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) {
    style->SetMask(CStyle::mskAll);
    view.ApplyStyle(style, selection.GetItem(i));
    style->ClearMask();
  }
}

}  // namespace

bool IsFormatCommand(int command) {
  return (command >= kFormatQuickStyle && command <= kFormatAlignCentre) ||
         (command >= kFormatNumberedList && command <= kFormatFillColour);
}

void FormatSelectedItems(TDiagramView& view, int command) {
  if (!IsFormatCommand(command)) return;
  if (command == kFormatQuickStyle) return ApplyNamedStyle(view, CEventHandler::Instance().GetText(kFormatQuickStyle));
  TFlowItems& selection = view.Flow()->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) FormatItem(view, selection.GetItem(i), command);
}

std::unique_ptr<CStyle> FocusedItemStyle(TDiagramView& view) {
  if (view.Flow()->Selection().GetCount() == 0) return nullptr;
  auto style = std::make_unique<CStyle>();
  style->AssignName();
  if (TFlowItem* item = view.Flow()->SelectedItem()) view.ReadStyle(item, style.get());
  return style;
}

void UpdateFormatCommandStates(TDiagramView& view, bool anySelected) {
  CEventHandler& router = CEventHandler::Instance();
  CStyle focused;
  focused.SetColor(CStyle::clDefault);
  focused.SetBorderColor(CStyle::clDefault);
  focused.SetBackgroundColor(CStyle::clDefault);
  if (TFlowItem* item = view.Flow()->SelectedItem()) view.ReadStyle(item, &focused);
  CStyle merged;
  view.GetSelectionStyle(&merged);
  const TSelectionFormat format = ReadSelectionFormat(merged);
  for (int id = kFormatQuickStyle; id <= kFormatFillColour; ++id)
    if (IsFormatCommand(id)) router.EnableCommand(id, anySelected);
  router.SetText(kFormatFontName, format.fontName);
  router.SetValue(kFormatFontSize, format.fontSize);
  router.SetValue(kFormatFontColour, static_cast<int>(focused.GetColor()));
  router.SetValue(kFormatLineColour, static_cast<int>(focused.GetBorderColor()));
  router.SetValue(kFormatFillColour, static_cast<int>(focused.GetBackgroundColor()));
  router.CheckCommand(kFormatBold, format.bold);
  router.CheckCommand(kFormatItalic, format.italic);
  router.CheckCommand(kFormatUnderline, format.underline);
  router.CheckCommand(kFormatAlignLeft, format.alignment == CStyle::txaLeft);
  router.CheckCommand(kFormatAlignRight, format.alignment == CStyle::txaRight);
  router.CheckCommand(kFormatAlignCentre, format.alignment == CStyle::txaCenter);
  router.CheckCommand(kFormatNumberedList, format.numbering == CStyle::numNumbers);
  router.CheckCommand(kFormatBulletedList, format.numbering == CStyle::numBullets);
}

void ToggleFormatPainter(TDiagramView& view, CFormatPainterHelper& painter) {
  if (view.Flow()->ReadOnly()) return;
  if (painter.IsActive()) return painter.SetActive(false);
  painter.SetActive(true);
  CStyle& style = painter.Style();
  style.AssignName();
  style.ClearMask();
  if (TFlowItem* item = view.Flow()->SelectedItem()) view.ReadStyle(item, &style);
  style.SetMask(CStyle::mskAll);
}

void SelectAllItemsOrText(TDiagramView& view) {
  TFlowChart& chart = *view.Flow();
  if (chart.IsEditing())
    chart.Editor().SelectAll();
  else
    chart.SelectAll(TFlowChart::TSelectScope::kEveryItem);
}

bool RunStyleDefaultsDialog(TDiagramView& view, const char16_t* kindsCommaText) {
  vcl::TStringList list;
  list.SetCommaText(kindsCommaText);
  std::vector<std::u16string> kinds;
  for (int i = 0; i < list.Count(); ++i) kinds.push_back(list.Strings(i));
  const std::unique_ptr<CStyle> style = FocusedItemStyle(view);
  auto dialog = std::make_unique<TStyleDefaultsDialog>(&view);
  dialog->Setup(view.GetDocument(), &kinds, style.get(), &view);
  return dialog->ShowModal() == vcl::mrOk;
}
