// The value stream map view: the toolbar's format commands on the selection, the format
// dialogs (text, lines and fill), the quick formats and the defaults of the item kinds.
// Every change is one undo step through the document's shared style list.
#include <memory>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DiagramFormat.h"
#include "lv/vsmview/VsmView.h"

using namespace vcl;

namespace {

// The item kinds of the defaults dialog, as one comma text.
constexpr const char16_t* kDefaultKinds =
    u"Shape,Connector,\"Text Box\",Inventory,Kaizen,\"Kanban Path\",\"Kanban Post\",\"Load Leveling\",Process,"
    u"\"Push Arrow\",Truck,Withdrawal,\"Withdrawal Kanban\"";
// The dialog's options: a connector in the selection keeps the connector's page parts;
// each selected connector adds its arrow part, and a finished-goods arrow its goods part.
constexpr int kFormatOptionsWithConnector = 0x101, kFormatOptionsWithout = 0x103;
constexpr int kFormatOptionArrow = 0x200, kFormatOptionGoods = 0x2;

// The page the menu item's tag opens first: 1 text, 2 lines, 3 fill.
int FirstFormatPage(int tag) {
  switch (tag) {
    case TVsmView::kFormatText: return spFont;
    case TVsmView::kFormatLines: return spBorder;
    case TVsmView::kFormatFill: return spBackground;
    default: return 0;
  }
}

int FormatOptions(TFlowItems& selection) {
  int options = selection.GetHasLinks() != 0 ? kFormatOptionsWithConnector : kFormatOptionsWithout;
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* link = dynamic_cast<TFlowLink*>(selection.GetItem(i))) {
      options |= kFormatOptionArrow;
      if (link->Type() == ltGoods) options |= kFormatOptionGoods;
    }
  return options;
}

}  // namespace

void TVsmView::OnFormatEvent(TObject* sender) {
  if (auto* component = dynamic_cast<TComponent*>(sender)) FormatSelection(static_cast<int>(component->Tag()));
}

void TVsmView::FormatSelection(int command) {
  if (fcFlow->ReadOnly()) return;
  if (command == cmd::kFormatPainter) return OnFormatPainterEvent(nullptr);
  if (!IsFormatCommand(command)) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  FormatSelectedItems(*this, command);
  RefreshPanWindow();
}

void TVsmView::OnFormatClick(TObject* sender) {
  if (fcFlow->ReadOnly()) return;
  auto* component = dynamic_cast<TComponent*>(sender);
  const int tag = component ? static_cast<int>(component->Tag()) : 0;
  auto dialog = std::make_unique<TStylePropertyDialog>(this);
  auto style = std::make_unique<CStyle>();
  style->AssignName();
  GetSelectionStyle(style.get());
  dialog->SetStyle(style.get());
  dialog->Configure(sdmLines, spAll, FirstFormatPage(tag), FormatOptions(fcFlow->Selection()));
  if (dialog->ShowModal() == mrOk && style->GetMask() != 0) {
    PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
    ApplyStyleToAll(style.get());
  }
  RefreshPanWindow();
}

void TVsmView::OnFormatStylesClick(TObject*) {
  const std::unique_ptr<CStyle> style = FocusedItemStyle(*this);
  auto dialog = std::make_unique<TStyleManagerDialog>(this);
  dialog->Setup(GetDocument(), style ? EStyleApply::kEnabled : EStyleApply::kDisabled, style.get());
  dialog->OnApply = [this](TStyleManagerDialog*, CStyle* chosen) { ApplyQuickStyle(chosen); };
  dialog->ShowModal();
  InitDefaultStyles();
  RefreshPanWindow();
}

void TVsmView::ApplyQuickStyle(CStyle* style) {
  if (!style) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  style->SetMask(CStyle::mskAll);
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) ApplyStyle(style, selection.GetItem(i));
  style->ClearMask();
  RefreshPanWindow();
}

void TVsmView::OnFormatDefaultsClick(TObject*) {
  if (RunStyleDefaultsDialog(*this, kDefaultKinds)) InitDefaultStyles();
  RefreshPanWindow();
}
