// The value stream map view: the insert modes of its diagram control and the fourteen
// default item styles that new items get.
#include <optional>

#include "core/document/Document.h"
#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/ActnList.h"

using namespace vcl;

namespace {

// The tag of a command's sender; an action gives the component that ran it.
std::optional<std::intptr_t> CommandTag(TObject* sender) {
  // The action may have no component; the cast below then yields null and the result is empty. A
  // component whose tag is 0 still returns a value, so callers can tell tag 0 from no sender.
  if (auto* action = dynamic_cast<TBasicAction*>(sender)) sender = action->ActionComponent();
  auto* component = dynamic_cast<TComponent*>(sender);
  if (!component) return std::nullopt;
  return component->Tag();
}

// The shape kinds that have a default style of their own.
struct TShapeStyle {
  TNodeType type;
  TVsmView::EItemStyle style;
};
// A type missing from this table is still inserted, but with the general kShapeStyle.
constexpr TShapeStyle kOwnShapeStyles[] = {
    {ntVsmWithdrawal, TVsmView::kWithdrawalStyle},
    {ntVsmInventory, TVsmView::kInventoryStyle},
    {ntVsmLoadLeveling, TVsmView::kLoadLevelingStyle},
    {ntVsmKaizenBurst, TVsmView::kKaizenStyle},
    {ntVsmProcess, TVsmView::kProcessStyle},
    {ntVsmKanbanPost, TVsmView::kKanbanPostStyle},
    {ntVsmTruck, TVsmView::kTruckStyle},
    {ntVsmWithdrawalKanban, TVsmView::kWithdrawalKanbanStyle},
};

}  // namespace

void TVsmView::InitDefaultStyles() {
  // One index serves both arrays, and FStyles is also indexed by EItemStyle, so the order of
  // kItemStyleKinds has to follow that enumeration.
  for (size_t i = 0; i < kItemStyleCount; ++i) FStyles[i] = LoadDefaultStyle(GetDocument(), kItemStyleKinds[i]);
}

void TVsmView::OnShapeMode(TObject* sender) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (const auto tag = CommandTag(sender)) SetShapeMode(static_cast<int>(*tag));
}

// Types in the table set the mode and style on each call. Other types return early when the chart
// already inserts that type, which leaves the current style as it is.
void TVsmView::SetShapeMode(int type) {
  fcFlow->SetShowAllSites(false);
  for (const TShapeStyle& own : kOwnShapeStyles) {
    if (own.type != type) continue;
    fcFlow->NodeType = own.type;
    fcFlow->SetMode(mmShape);
    FCurrentStyle = FStyles[own.style];
    return;
  }
  if (fcFlow->Mode() == mmShape && fcFlow->NodeType == type) return;
  fcFlow->NodeType = static_cast<TNodeType>(type);
  fcFlow->SetMode(mmShape);
  FCurrentStyle = FStyles[kShapeStyle];
}

void TVsmView::OnLinkMode(TObject* sender) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (const auto tag = CommandTag(sender)) SetLinkMode(static_cast<int>(*tag));
}

void TVsmView::SetLinkMode(int kind) {
  // Clearing the selection and showing the connection sites come before the early return, so they
  // happen even when this kind is already active.
  fcFlow->SetSelected(nullptr);
  fcFlow->SetShowAllSites(true);
  if (fcFlow->Mode() == mmLink && kind == FConnectorKind) return;
  // The arrow ends are set again on the shared styles at each change of kind, so the bare end of a
  // finished-goods arrow does not carry over to the next connector.
  for (EItemStyle arrows : {kConnectorStyle, kKanbanPathStyle, kPushArrowStyle}) {
    if (!FStyles[arrows]) continue;
    FStyles[arrows]->SetArrowEnd(kind == kFinishedGoods ? CStyle::arrNone : CStyle::arrFilledArrow);
    FStyles[arrows]->SetArrowBegin(CStyle::arrNone);
  }
  // The kind doubles as the link type except for the Kanban path and the push arrow, which replace
  // it below with an orthogonal and a straight link.
  TLinkType type = static_cast<TLinkType>(kind);
  EItemStyle style = kConnectorStyle;
  if (kind == kKanbanPath) {
    type = ltOrthogonal;
    style = kKanbanPathStyle;
  } else if (kind == kPushArrow) {
    type = ltLine;
    style = kPushArrowStyle;
  } else if (FStyles[kConnectorStyle]) {
    FStyles[kConnectorStyle]->SetConnectorStyle(static_cast<CStyle::CConnectorStyle>(kind));
    if (kind == kFinishedGoods) style = kFinishedGoodsStyle;
  }
  FCurrentStyle = FStyles[style];
  FConnectorKind = kind;
  fcFlow->LinkType = type;
  fcFlow->SetMode(mmLink);
}

void TVsmView::OnTextMode(TObject*) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  // A second call must stop here: NodeType is ntRectangle by then, and saving it again would lose
  // the type to restore.
  if (fcFlow->Mode() == mmText) return;
  fcFlow->SetShowAllSites(false);
  fcFlow->SetMode(mmText);
  FSavedNodeType = fcFlow->NodeType;
  fcFlow->NodeType = ntRectangle;
  FCurrentStyle = FStyles[kTextBoxStyle];
}

void TVsmView::OnSelectMode(TObject*) {
  FMultiInsert = false;
  fcFlow->SetShowAllSites(false);
  if (fcFlow->Mode() == mmSelect) return;
  // Only text mode borrows NodeType, so only leaving text mode puts the saved one back.
  if (fcFlow->Mode() == mmText) fcFlow->NodeType = static_cast<TNodeType>(FSavedNodeType);
  fcFlow->SetMode(mmSelect);
}

// Switching the lock on in select mode starts inserting process shapes; an insert mode already
// running is kept. Switching it off returns to select mode, which itself clears the flag, so
// choosing select also ends the lock.
void TVsmView::OnLockMode(TObject*) {
  FMultiInsert = !FMultiInsert;
  if (!FMultiInsert)
    OnSelectMode(nullptr);
  else if (fcFlow->Mode() == mmSelect)
    SetShapeMode(ntVsmProcess);
}
