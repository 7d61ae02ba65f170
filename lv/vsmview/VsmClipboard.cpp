// The value stream map view: cut, copy and paste. A copy puts the activities of the copied
// shapes on the clipboard first and then the diagram; a paste queues the activities and
// lets the diagram paste bind them to its shapes in order. Text and RTF of other programs
// become Process shapes.
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/PasteSpecialDialog.h"
#include "lv/viewbase/DiagramClipboard.h"
#include "lv/viewbase/UIModule.h"
#include "lv/vsmview/VsmActivityFragment.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"

using namespace vcl;

void TVsmView::OnEditCut(TObject* sender) {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CutToClipboard();
    return;
  }
  if (fcFlow->Selection().GetCount() == 0) return;
  OnEditCopy(sender);
  OnEditDelete(sender);
}

void TVsmView::OnEditCopy(TObject*) {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CopyToClipboard();
    return;
  }
  const Corvanta::TAutoCursor busy(crHourGlass);
  const bool selection = fcFlow->Selection().GetCount() > 0;
  const std::string activities = WriteActivityFragment(selection ? ECopiedItems::kSelection : ECopiedItems::kAllItems);
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  if (!activities.empty()) {
    std::vector<std::uint8_t> block(activities.begin(), activities.end());
    block.push_back(0);
    clipboard.SetBuffer(FActivityFormat, std::move(block));
  }
  fcFlow->CopyToClipboard(selection ? TFlowChart::TCopyScope::kSelection : TFlowChart::TCopyScope::kWholeDiagram);
  clipboard.Close();
}

std::string TVsmView::WriteActivityFragment(ECopiedItems items) {
  if (!FVsmDocument) return {};
  TFlowItems& list = items == ECopiedItems::kSelection ? fcFlow->Selection() : fcFlow->Items();
  std::vector<CVsmActivity*> activities;
  for (int i = 0; i < list.GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(list.GetItem(i)); shape && shape->Data)
      activities.push_back(static_cast<CVsmActivity*>(shape->Data));
  return WriteVsmActivityFragment(*FVsmDocument, activities);
}

void TVsmView::OnEditPaste(TObject*) {
  if (fcFlow->IsEditing()) {
    PasteIntoEditor(*fcFlow, FRichTextFormat);
    return;
  }
  FCurrentStyle = FStyles[kShapeStyle];
  const Corvanta::TAutoCursor busy(crHourGlass);
  TClipboard& clipboard = Clipboard();
  if (clipboard.HasFormat(FActivityFormat))
    PasteText(kPasteActivities);
  else if (clipboard.HasFormat(CF_UNICODETEXT))
    PasteText(IsClipboardTable(ReadClipboardRows()) ? kPasteTable : kPastePlainText);
  else if (clipboard.HasFormat(FRichTextFormat))
    PasteText(kPasteRichText);
  else if (fcFlow->GetCanPaste())
    fcFlow->PasteFromClipboard();
  RefreshPanWindow();
}

void TVsmView::OnEditPasteSpecial(TObject*) {
  struct TChoice {
    int kind;
    unsigned text;
  };
  std::vector<TChoice> choices;
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  if (clipboard.HasFormat(FActivityFormat)) choices.push_back({kPasteActivities, IDS_VSM_PASTE_SHAPES_WITH_DATA});
  if (clipboard.HasFormat(CF_UNICODETEXT))
    choices.push_back(IsClipboardTable(ReadClipboardRows()) ? TChoice{kPasteTable, IDS_PASTE_TABLE}
                                                            : TChoice{kPastePlainText, IDS_PASTE_TEXT});
  if (clipboard.HasFormat(FRichTextFormat)) choices.push_back({kPasteRichText, IDS_PASTE_RICH_TEXT});
  clipboard.Close();
  auto dialog = std::unique_ptr<TPasteSpecialDialog>(New<TPasteSpecialDialog>(this));
  for (size_t i = 0; i < choices.size(); ++i)
    dialog->AddFormat(choices[i].kind, LoadLvString(choices[i].text),
                      i == 0 ? EFormatSelection::Select : EFormatSelection::Keep);
  if (dialog->ShowModal() != mrOk) return;
  FCurrentStyle = FStyles[kShapeStyle];
  PasteText(dialog->GetSelectedFormat());
  RefreshPanWindow();
}

void TVsmView::PasteText(int kind) {
  if (kind == kPasteActivities) {
    PasteActivities();
    return;
  }
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  if (kind == kPasteRichText) {
    PasteRichText();
    return;
  }
  const std::string text = platform::ToUtf8(Clipboard().AsText());
  if (PasteIntoSelectedItem(text, text)) return;
  fcFlow->Selection().Clear();
  if (kind == kPastePlainText) {
    AddTextShape(text, 0, 0);
    return;
  }
  // The cells step diagonally by one major grid cell each, across the rows too; every row
  // gives as many cells as the first.
  const TClipboardRows rows = ReadClipboardRows();
  const size_t columns = rows.empty() ? 0 : rows.front().size();
  int x = 0, y = 0;
  for (const auto& row : rows)
    for (size_t c = 0; c < columns && c < row.size(); ++c) {
      AddTextShape(platform::ToUtf8(row[c]), x, y);
      x += fcFlow->Grid().MajorWidth();
      y += fcFlow->Grid().MajorHeight();
    }
}

void TVsmView::PasteRichText() {
  const auto block = Clipboard().GetBuffer(FRichTextFormat);
  std::string rich = block ? std::string(block->begin(), block->end()) : std::string();
  // The block ends with its NUL when another program put it there as a C string.
  if (const size_t end = rich.find('\0'); end != std::string::npos) rich.resize(end);
  const std::string checked = platform::ToUtf8(platform::FromUtf8(rich));
  if (PasteIntoSelectedItem(rich, checked)) return;
  fcFlow->Selection().Clear();
  AddTextShape(checked, 0, 0);
}

bool TVsmView::PasteIntoSelectedItem(const std::string& nodeText, const std::string& labelText) {
  if (fcFlow->Selection().GetCount() != 1) return false;
  TFlowItem* item = fcFlow->Selection().GetItem(0);
  if (auto* node = dynamic_cast<TFlowNode*>(item)) {
    if (node->Editable()) node->SetText(nodeText);
  } else if (auto* link = dynamic_cast<TFlowLink*>(item); link && link->GetTextNode()) {
    link->GetTextNode()->SetText(labelText);
  }
  return true;
}

void TVsmView::AddTextShape(const std::string& utf8, int x, int y) {
  auto* shape = new TFlowShape(fcFlow, ntVsmProcess, TRect());
  FCurrentStyle = FStyles[kProcessStyle];
  fcFlow->Items().Add(shape);
  PlaceTextShape(*fcFlow, *shape, utf8, x, y);
}

void TVsmView::PasteActivities() {
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  // The activities never come without their shapes.
  if (!FVsmDocument || !Clipboard().HasFormat(fcFlow->ClipboardFormat())) return;
  const auto block = Clipboard().GetBuffer(FActivityFormat);
  if (!block || block->empty()) return;
  std::string text(block->begin(), block->end());
  if (const size_t end = text.find('\0'); end != std::string::npos) text.resize(end);
  const std::vector<CVsmActivity*> pasted = ReadVsmActivityFragment(text, *FVsmDocument);
  for (CVsmActivity* activity : pasted) {
    Attach(activity);
    FPendingActivities.push_back(activity);
  }
  fcFlow->PasteFromClipboard();
  // One walk over the items finds the shapes the pasted activities went to.
  const std::unordered_set<const void*> read(pasted.begin(), pasted.end());
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i)); shape && read.contains(shape->Data)) {
      PruneShapeProperties(shape, static_cast<CVsmActivity*>(shape->Data));
      RefreshDataGraphics(shape);
    }
  DropUnboundPendingActivities();
}

void TVsmView::DropUnboundPendingActivities() {
  // An activity no pasted shape took would bind to the next shape the user draws.
  const std::vector<CVsmActivity*> left = std::exchange(FPendingActivities, {});
  for (CVsmActivity* activity : left) FVsmDocument->GetActivities()->Remove(activity);
}
