// The process map's three format dialogs: the format of the selection (text, lines, fill),
// the default styles of the item kinds, and the quick formats (named styles).
#include <memory>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/DiagramFormat.h"

using namespace vcl;

namespace {

// The item kinds of the defaults dialog, as one comma text.
constexpr const char16_t* kDefaultKinds = u"Shape,Connector,\"Text Box\",Department,Phase";
// The dialog's options: a connector in the selection keeps the connector's page parts.
constexpr int kFormatOptionsWithConnector = 0x101, kFormatOptionsWithout = 0x103;

// The page the menu item's tag opens first: 1 text, 2 lines, 3 fill.
int FirstFormatPage(int tag) {
  switch (tag) {
    case TFlowView::kFormatText: return spFont;
    case TFlowView::kFormatLines: return spBorder;
    case TFlowView::kFormatFill: return spBackground;
    default: return 0;
  }
}

}  // namespace

void TFlowView::OnFormatClick(TObject* sender) {
  if (fcFlow->ReadOnly()) return;
  auto* component = dynamic_cast<TComponent*>(sender);
  const int tag = component ? static_cast<int>(component->Tag()) : 0;
  auto dialog = std::make_unique<TStylePropertyDialog>(this);
  const bool connector = fcFlow->Selection().GetHasLinks() != 0;
  auto style = std::make_unique<CStyle>();
  style->AssignName();
  GetSelectionStyle(style.get());
  dialog->SetStyle(style.get());
  dialog->Configure(sdmLines, spAll, FirstFormatPage(tag),
                    connector ? kFormatOptionsWithConnector : kFormatOptionsWithout);
  if (dialog->ShowModal() == mrOk && style->GetMask() != 0) {
    PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
    ApplyStyleToAll(style.get());
  }
  RefreshPanWindow();
}

void TFlowView::OnFormatDefaultsClick(TObject*) {
  if (RunStyleDefaultsDialog(*this, kDefaultKinds)) InitDefaultStyles();
  RefreshPanWindow();
}

void TFlowView::OnFormatStylesClick(TObject*) {
  const std::unique_ptr<CStyle> style = FocusedItemStyle(*this);
  auto dialog = std::make_unique<TStyleManagerDialog>(this);
  dialog->Setup(GetDocument(), style ? EStyleApply::kEnabled : EStyleApply::kDisabled, style.get());
  dialog->OnApply = [this](TStyleManagerDialog*, CStyle* chosen) { OnQuickFormatApply(chosen); };
  dialog->ShowModal();
  InitDefaultStyles();
  RefreshPanWindow();
}
