// The process map's data display management: the data display dialog over the current
// shape, the selection and the document's default data display.
#include <map>
#include <memory>

#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/ManageDataDisplayDialog.h"
#include "lv/processmap/FlowView.h"

using namespace vcl;

namespace {

// The default kinds the dialog's answer flags stand for, in the order they are stored.
struct TApplyKind {
  int flag;
  const char16_t* kind;
};
constexpr TApplyKind kApplyKinds[] = {
    {atAllShapes, u"All"}, {atProcessShapes, u"Process"}, {atInventoryShapes, u"Decision"}};
// The sides in the order they are stored: top, left, right, bottom.
constexpr std::pair<int, const char16_t*> kStoredSides[] = {{0, u"Top"}, {1, u"Left"}, {3, u"Right"}, {2, u"Bottom"}};

// Frees the dialog on every way out.
struct TDataDisplayRelease {
  void operator()(IDataDisplay* dialog) const { dialog->Release(); }
};

}  // namespace

void TFlowView::OnManageDataDisplayClick(TObject*) {
  std::unique_ptr<IDataDisplay, TDataDisplayRelease> dialog(new TManageDataDisplayDialog(
      Application, ddkProcessMap, FFlowDocument ? FFlowDocument->GetDataStore() : nullptr));
  std::map<std::u16string, std::u16string> defaults;
  ReadDefaultDataDisplay(defaults);
  dialog->SetDefaults(defaults);
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->SelectedItem());
  dialog->SetSelection(shape, SelectedItems(*fcFlow));
  if (shape) {
    dialog->SetShapeType(shape->Type());
    dialog->AddDefaultType(LoadLvString(IDS_DD_CHOICE_SELECTED), ddtSelectedShapes);
  }
  dialog->AddDefaultType(LoadLvString(IDS_DD_CHOICE_PROCESS), ddtProcess);
  dialog->AddDefaultType(LoadLvString(IDS_DD_CHOICE_DECISION), ddtDecision);
  dialog->AddDefaultType(LoadLvString(IDS_DD_CHOICE_ALL), ddtAll);
  dialog->SelectDefaultType(shape ? ddtSelectedShapes : ddtAll);
  if (shape) ReadDataGraphicsIntoDialog(dialog.get(), &shape->DataGraphics());
  if (!dialog->Execute()) return;
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  const int targets = dialog->GetApplyTargets();
  if (targets & atSelectedShapes) ApplyDataDisplayToSelection(*dialog);
  for (const TApplyKind& apply : kApplyKinds) {
    if (!(targets & apply.flag)) continue;
    for (const auto& [placement, side] : kStoredSides)
      SetDefaultDataDisplay(apply.kind, side, GetDataGraphicsDefaultText(dialog.get(), placement));
    ApplyDefaultDataDisplay(apply.kind);
  }
  RefreshPanWindow();
}

// Each selected shape, and each shape directly in a selected group, takes the arrangement.
void TFlowView::ApplyDataDisplayToSelection(IDataDisplayRows& rows) {
  auto apply = [this, &rows](TFlowItem* item) {
    auto* shape = dynamic_cast<TFlowShape*>(item);
    if (!shape) return;
    WriteDataGraphicsFromDialog(&rows, &shape->DataGraphics());
    UpdateDataGraphicTexts(shape);
  };
  for (TFlowItem* item : SelectedItems(*fcFlow)) {
    if (auto* group = dynamic_cast<TFlowGroup*>(item)) {
      TFlowItems& members = group->Members();
      for (int i = 0; i < members.GetCount(); ++i) apply(members.GetItem(i));
    } else {
      apply(item);
    }
  }
}
