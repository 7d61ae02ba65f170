// The value stream map view's menus: the Insert, Format and Actions items and the View
// items that the main window merges into its menus while the view is active, and the
// diagram's context menu. They are built from tables as the process map's are; every
// command-state pass sets them from the states the selection gives (VsmCommands.h).
#include <span>

#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DiagramArrange.h"
#include "lv/viewbase/DiagramMenuRows.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

using V = TVsmView;
using Row = TMenuRow<TVsmView>;
// Builds the map view's menu items from constant row tables and sets their enabled, checked,
// visible and caption states. CreateMenus turns the tables into two item containers and a popup
// menu, then hangs the shape rows under two of the items. From then on an item is reached by its
// name, so a name changed in a table must change in the state code too. UpdateMenuItems combines
// the selection facts passed to it with FMenuStates, which must already describe the same
// selection, and hands the context menu's part to UpdatePopupItems.
constexpr TShortCut kCtrlK = scCtrl | 'K';

// The value stream shapes in the order of Insert > Shape; the first seventeen are the kinds
// Change Shape offers.
constexpr TDiagramShapeRow kShapes[] = {
    {u"Process", u"&Process", ntVsmProcess},
    {u"Inventory", u"In&ventory", ntVsmInventory},
    {u"OutsideSource", u"&Outside Source", ntVsmSupplierOrCustomer},
    {u"Shipment", u"&Shipment", ntVsmTruck},
    {u"Information", u"&Information", ntVsmInformation},
    {u"Supermarket", u"S&upermarket", ntVsmSupermarket},
    {u"BufferStock", u"&Buffer Stock", ntVsmBufferStock},
    {u"KaizenBurst", u"Kai&zen Burst", ntVsmKaizenBurst},
    {u"KanbanPost", u"&Kanban Post", ntVsmKanbanPost},
    {u"Withdrawal", u"&Withdrawal", ntVsmWithdrawal},
    {u"LoadLeveling", u"&Load Leveling", ntVsmLoadLeveling},
    {u"SignalKanban", u"Si&gnal Kanban", ntVsmSignalKanban},
    {u"ProductionKanban", u"Pro&duction Kanban", ntVsmProductionKanban},
    {u"WithdrawalKanban", u"Wit&hdrawal Kanban", ntVsmWithdrawalKanban},
    {u"BatchesKanban", u"Batches Ka&nban", ntVsmBatchesKanban},
    {u"FifoSequenceFlow", u"Fi&rst-In-First-Out Sequence Flow", ntVsmFifoSequenceFlow},
    {u"SequencedPullBall", u"Se&quenced-Pull Ball", ntVsmSequencedPullBall},
    {u"Operator", u"Op&erator", ntVsmOperator},
    {u"GoSeeScheduling", u"Go See S&cheduling", ntVsmGoSeeScheduling},
};
// A prefix length into kShapes: the first 17 of its 19 rows end at SequencedPullBall and leave out
// Operator and GoSeeScheduling. A row added or moved above that point shifts the cut without a
// compile error, so a kind that Change Shape must not offer belongs after it.
constexpr size_t kChangeShapeCount = 17;

// clang-format off
constexpr Row kConnectorRows[] = {
    {2, u"miInsertConnectorManual", u"&Manual Information Flow", ltLine, &V::OnLinkMode},
    {2, u"miInsertConnectorElectronic", u"&Electronic Information Flow", ltLightningBolt, &V::OnLinkMode},
    {2, u"miInsertConnectorKanbanPath", u"&Kanban Path", V::kKanbanPath, &V::OnLinkMode},
    {2, u"miInsertConnectorPushArrow", u"&Push Arrow", V::kPushArrow, &V::OnLinkMode},
    {2, u"miInsertConnectorFinishedGoods", u"&Finished Goods", V::kFinishedGoods, &V::OnLinkMode},
};
// The context menu repeats these two commands as miShapeData and miMapData with the same handlers.
// Items are looked up by name alone, so the copies need names of their own.
constexpr Row kInsertDataRows[] = {
    {1, u"miInsertShapeData", u"Shape &Data...", 0, &V::OnInsertVsmShapeData},
    {1, u"miInsertMapData", u"M&ap Calculations...", 0, &V::OnInsertVsmProjectData},
};
// The context menu's miDiagramHyperlink runs the same handler, but the shortcut is given on this
// row alone.
constexpr Row kInsertLinkRows[] = {
    {1, u"miInsertHyperlink", u"&Hyperlink...", 0, &V::OnInsertHyperlinkClick, kCtrlK},
};
// clang-format on
// The rows the map's menus do not show (a value stream shape keeps its kind, and its Fit to
// Text is not offered there); they stay, hidden, for the arrangement code that sets their
// states.
constexpr const char16_t* kHiddenRows[] = {u"miShapeSizeFitToText", u"miShapeFitToText", u"miShapeChange"};
// The order of the joined tables is the order of the items, and a row's leading number is its
// depth. The connector rows have depth 2, so they must directly follow the table whose last item
// they belong under.
constexpr auto kMainRows = HideMenuRows(
    JoinMenuRows<V>(kInsertModeRows<V>, kConnectorRows, kInsertTextRows<V>, kInsertDataRows, kInsertCommentsRows<V>,
                    kInsertLinkRows, kFormatDialogRows<V>, kFormatStyleRows<V>, kActionsOrderRows<V>, kArrangeRows<V>,
                    kFitToTextRows<V>, kRotateRows<V>, kChangeShapeRows<V>),
    kHiddenRows);
// clang-format off

constexpr Row kViewRows[] = {
    {0, u"miViewShowGrid", u"Gri&d", 0, &V::OnViewGridClick},
    {0, u"miViewRuler", u"&Ruler", 0, &V::OnViewRulerClick},
    {0, u"miViewPageBreaks", u"&Page Breaks", 0, &V::OnViewPageBreakClick},
    {0, u"miViewTimeline", u"Time&line", 0, &V::OnViewTimeline},
    {0, u"miViewDemandAndTaktTime", u"C&ustomer Demand and Takt Time", 0, &V::OnViewDemandAndTaktTime},
    {0, u"miViewBirdsEyeView", u"Pa&n Window", 0, &V::OnBirdsEyeViewClick},
    {0, u"miViewIcons", u"&Icons"},
    {1, u"miViewIconsComments", u"&Comments", 0, &V::OnViewCommentIconsClick},
    {1, u"miViewIconsHyperlink", u"&Hyperlink", 0, &V::OnViewHyperlinkIconsClick},
    {0, u"miViewShapeData", u"Shap&e Data"},
    {1, u"miViewShapeDataShow", u"&Show On Map", 0, &V::OnViewShapeDataShowClick},
    {1, u"miViewShapeDataManage", u"&Manage Data Display...", 0, &V::OnManageDataDisplayClick},
};

// Rows that share a handler are told apart by their fourth value: OnPositionLabelClick serves 1, 2
// and 3 for center, begin and end, and OnFormatClick gets the kind of format. The standard rows
// take their names from the command table; UpdatePopupItems finds them as miCut, miCopy, miPaste
// and miDelete.
constexpr Row kPopupRows[] = {
    StandardMenuRow<V>(cmd::kCut, &V::OnEditCut),
    StandardMenuRow<V>(cmd::kCopy, &V::OnEditCopy),
    StandardMenuRow<V>(cmd::kPaste, &V::OnEditPaste),
    StandardMenuRow<V>(cmd::kDelete, &V::OnEditDelete),
    StandardMenuRow<V>(cmd::kSelectAll, &V::OnEditSelectAll),
    {0, u"miEditText", u"&Edit Text", 0, &V::OnEditTextClick},
    {0, u"miShapeData", u"&Insert Shape Data", 0, &V::OnInsertVsmShapeData},
    {0, u"miMapData", u"Edit &Map Calculations", 0, &V::OnInsertVsmProjectData},
    {0, u"miManageDataDisplay2", u"Manage Data Display...", 0, &V::OnManageDataDisplayClick},
    {0, u"miShowDataLabels", u"Sho&w Data Labels", 0, &V::OnShowDataLabelsClick},
    {0, u"miFormat1", u"&Format"},
    {1, u"miFormatText1", u"&Text...", V::kFormatText, &V::OnFormatClick},
    {1, u"miFormatLines1", u"&Lines...", V::kFormatLines, &V::OnFormatClick},
    {1, u"miFormatFill1", u"&Fill...", V::kFormatFill, &V::OnFormatClick},
    {0, u"miPositionLabel", u"Po&sition Label"},
    {1, u"miPositionLabelCenter", u"&Center", 1, &V::OnPositionLabelClick},
    {1, u"miPositionLabelBegin", u"&Begin", 2, &V::OnPositionLabelClick},
    {1, u"miPositionLabelEnd", u"&End", 3, &V::OnPositionLabelClick},
    {0, u"miDiagramHyperlink", u"&Hyperlink...", 0, &V::OnInsertHyperlinkClick},
    {0, u"miDiagramOpenHyperlink", u"&Open Hyperlink", 0, &V::OnOpenHyperlinkClick},
    {0, u"miDiagramRemoveHyperlink", u"Delete H&yperlink", 0, &V::OnRemoveHyperlinkClick},
    {0, u"miPanWindow", u"Pa&n Window", 0, &V::OnBirdsEyeViewClick},
};
// clang-format on

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

void TVsmView::CreateMenus() {
  // The menus must exist before the two AddShapeItems calls below, which find their parent items
  // by name among the rows of kMainRows.
  tbiMain = m_menus.AddMenu<TTBItemContainer>(*this, u"tbiMain", kMainRows);
  tbiView = m_menus.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
  pmView = m_menus.AddMenu<TTBXPopupMenu>(*this, u"pmView", kPopupRows);
  AddShapeItems(m_menus, *this, u"miInsertShape", kShapes, &V::OnShapeMode);
  // Both submenus are filled from kShapes. Insert gets all 19 rows, Change Shape the first 17 with
  // a handler of its own.
  AddShapeItems(m_menus, *this, u"miShapeChange", std::span(kShapes).first(kChangeShapeCount), &V::OnShapeChange);
  // The context menu shows the states of the selection it opens on.
  pmView->OnPopup = [this](TObject*) { OnUpdateCommands(); };
  fcFlow->SetPopupMenu(pmView);
}

// Callers in the state code use the result without a null check, so the name they pass must be
// that of a row in one of the tables.
TMenuItem* TVsmView::MenuItem(std::u16string_view name) const { return m_menus.Find(name); }

// Offers the two containers for merging. The context menu is left out, as it is attached to the
// chart instead.
TComponent* TVsmView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

// One item both starts and ends text editing; UpdatePopupItems switches its caption to match.
void TVsmView::OnEditTextClick(TObject*) {
  if (fcFlow->IsEditing())
    fcFlow->EndEdit();
  else
    fcFlow->StartEdit();
}

// GetPanWindow is asked before and after the toggle. Null before means the window is about to
// open, so the diagram is stored first; non-null after means it did open, and the refresh then
// sets the checks of the two pan window items.
void TVsmView::OnBirdsEyeViewClick(TObject*) {
  if (!GetPanWindow()) StoreDiagram();
  TogglePanWindow();
  if (GetPanWindow()) OnUpdateCommands();
}

// ---------------------------------------------------------------------------------------
// States

void TVsmView::UpdateMenuItems(const TVsmSelectionFacts& facts) {
  const TVsmMenuStates& s = FMenuStates;
  auto check = [this](const char16_t* name, bool checked) { MenuItem(name)->SetChecked(checked); };

  // Checks of things the chart holds (grid, page breaks, data graphics) are read from the chart
  // itself, the others from the view's own fields, so no second copy of the chart's state has to
  // be kept in step.
  check(u"miViewShowGrid", fcFlow->Grid().Visible());
  check(u"miViewRuler", FRulerVisible);
  check(u"miViewPageBreaks", fcFlow->PageBreaks().Visible());
  check(u"miViewTimeline", FTimelineShown);
  check(u"miViewDemandAndTaktTime", FDataBoxShown);
  check(u"miViewIconsComments", FShowCommentIcons);
  check(u"miViewIconsHyperlink", FShowHyperlinkIcons);
  check(u"miViewShapeDataShow", fcFlow->ShowDataGraphics());
  check(u"miShapeSnapToGrid", fcFlow->Grid().Snap());
  UpdateInsertModeItems(m_menus, fcFlow->Mode() == mmSelect, FMultiInsert);

  // painterPick is worked out here: it needs exactly one node and no text editing, so two selected
  // nodes give false.
  UpdateFormatItems(m_menus, {.dialogs = s.formatItems,
                              .quickFormat = s.quickFormat,
                              .painterActive = FFormatPainter->IsActive(),
                              .painterPick = facts.nodes == 1 && !facts.editing});
  // Order is worked out from the facts and needs a selection outside text editing. The other
  // states come ready from FMenuStates, with align serving for same size as well.
  UpdateArrangeItems(m_menus, {.order = !facts.editing && facts.selected > 0,
                               .group = s.group,
                               .ungroup = s.ungroup,
                               .align = s.align,
                               .sameSize = s.align,
                               .spacing = s.spaceEvenly,
                               .fitToText = s.fitToText,
                               .rotate = s.rotate,
                               .rotateText = s.rotateText,
                               .changeShape = s.changeShape});

  UpdatePopupItems(facts);
}

// Covers the context menu and also the main menu items that share its conditions, so that both
// copies of a command are set from one value.
void TVsmView::UpdatePopupItems(const TVsmSelectionFacts& facts) {
  const TVsmMenuStates& s = FMenuStates;
  // During text editing, cut, copy and delete follow the text editor's state, not the diagram's
  // selection.
  MenuItem(u"miCut")->SetEnabled(facts.editing ? facts.editorText : fcFlow->GetCanCutCopy());
  // Outside editing, copy needs a diagram with items but no selection, because with nothing
  // selected the command stands for the whole map; the caption set next says so.
  MenuItem(u"miCopy")->SetEnabled(facts.editing ? facts.editorText : fcFlow->Items().GetCount() > 0);
  MenuItem(u"miCopy")->SetCaption(LoadLvString(facts.selected == 0 ? IDS_VSM_COPY_MAP : IDS_FLOW_COPY));
  MenuItem(u"miPaste")->SetEnabled(CanPaste(facts));
  MenuItem(u"miDelete")->SetEnabled(facts.editing ? facts.editorText : fcFlow->GetCanDelete());
  MenuItem(u"miEditText")->SetEnabled(s.editText);
  MenuItem(u"miEditText")->SetCaption(LoadLvString(facts.editing ? IDS_FLOW_EXIT_EDIT_TEXT : IDS_FLOW_EDIT_TEXT));
  // Both counts are needed: a node selected together with a link would pass the test on nodes
  // alone, and a single selected link the test on the selection alone.
  const bool shapeData = facts.selected == 1 && facts.nodes == 1 && facts.shape;
  for (const char16_t* name : {u"miInsertShapeData", u"miShapeData"}) MenuItem(name)->SetEnabled(shapeData);

  // The cast gives null both for no selected item and for one that is not a shape; either way the
  // labels item is hidden.
  auto* focused = dynamic_cast<TFlowShape*>(fcFlow->SelectedItem());
  TMenuItem* labels = MenuItem(u"miShowDataLabels");
  labels->SetVisible(focused != nullptr);
  // The item says show while the field says hide, so HideLabel false appears as checked.
  if (focused) labels->SetChecked(!focused->DataGraphics().HideLabel);
  MenuItem(u"miPositionLabel")->SetVisible(s.positionLabel);

  for (const char16_t* name :
       {u"miInsertHyperlink", u"miDiagramHyperlink", u"miDiagramOpenHyperlink", u"miDiagramRemoveHyperlink"})
    MenuItem(name)->SetEnabled(s.hyperlink);
  // The same item adds or edits a hyperlink, told apart by its caption. Opening and deleting make
  // sense for an existing link only, so those two items are hidden otherwise.
  MenuItem(u"miDiagramHyperlink")
      ->SetCaption(LoadLvString(s.hyperlinkInUse ? IDS_FLOW_EDIT_HYPERLINK_ITEM : IDS_FLOW_HYPERLINK_ITEM));
  MenuItem(u"miDiagramOpenHyperlink")->SetVisible(s.hyperlinkInUse);
  MenuItem(u"miDiagramRemoveHyperlink")->SetVisible(s.hyperlinkInUse);

  // An empty diagram disables the pan window in both the View menu and the context menu.
  const bool panWindow = fcFlow->Items().GetCount() > 0;
  for (const char16_t* name : {u"miViewBirdsEyeView", u"miPanWindow"}) {
    MenuItem(name)->SetEnabled(panWindow);
    MenuItem(name)->SetChecked(GetPanWindow() != nullptr);
  }
}
