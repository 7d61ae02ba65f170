// The process-map view's menus: the Insert, Format and Actions items and the View items
// that the main window merges into its menus, and the diagram's context menu. Their items
// are built from one table; every command-state pass sets them from the selection.
#include <span>
#include <string_view>

#include "core/document/Hyperlink.h"
#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DiagramMenuRows.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

// The shapes of Insert > Shape and Actions > Change Shape, in menu order.
constexpr TDiagramShapeRow kShapes[] = {
    {u"Start", u"&Start", ntTerminator},
    {u"End", u"&End", ntHexagon},
    {u"Process", u"&Process", ntRectangle},
    {u"Decision", u"&Decision", ntDiamond},
    {u"Transport", u"&Transport", ntArrowRight},
    {u"Storage", u"St&orage", ntTriangleBottom},
    {u"Delay", u"De&lay", ntDelay},
    {u"Data", u"D&ata", ntData},
    {u"Display", u"D&isplay", ntDisplay},
    {u"Document", u"Do&cument", ntDocument},
    {u"DiskStorage", u"Dis&k Storage", ntStorage},
    {u"Alternate", u"Alte&rnate Process", ntRoundRect},
    {u"Connector", u"Co&nnection", ntEllipse},
};

using V = TFlowView;
using Row = TMenuRow<TFlowView>;
// Given to the hyperlink row of the Insert menu.
constexpr TShortCut kCtrlK = scCtrl | 'K';

// clang-format off
constexpr Row kConnectorRows[] = {
    {2, u"miInsertConnectorOrthogonalArrow", u"&Right Angle Arrow", 11, &V::OnLinkMode},
    {2, u"miInsertConnectorOrthogonalArrows", u"R&ight Angle Double-Arrow", 21, &V::OnLinkMode},
    {2, u"miInsertConnectorOrthogonal", u"Right &Angle", 1, &V::OnLinkMode},
    {2, u"miInsertConnectorStraightArrow", u"&Straight Arrow", 10, &V::OnLinkMode},
    {2, u"miInsertConnectorStraightArrows", u"S&traight Double-Arrow", 20, &V::OnLinkMode},
    {2, u"miInsertConnectorStraight", u"Strai&ght", 0, &V::OnLinkMode},
};
// A row holds the nesting level, the item's name, its caption, its tag and its handler. The names
// are the keys by which the state updates below find the items, so a renamed row needs its uses
// renamed too.
constexpr Row kInsertDataRows[] = {
    {1, u"miInsertDept", u"Depa&rtment...", 0, &V::OnInsertDepartment},
    {1, u"miInsertPhase", u"Ph&ase...", 0, &V::OnInsertPhase},
    {1, u"miInsertProcessData", u"Shape &Data...", 0, &V::OnInsertProcessData},
};
constexpr Row kInsertLinkRows[] = {
    {1, u"miInsertPicture", u"&Picture...", 0, &V::OnInsertPicture},
    {1, u"miInsertHyperlink", u"&Hyperlink", 0, &V::OnInsertHyperlinkClick, kCtrlK},
};
// The first row has no handler, it just opens the submenu. The four items below it share one
// handler, and the tags 1 to 4 tell it which layout was chosen.
constexpr Row kPictureLayoutRows[] = {
    {1, u"miFormatPictureLayout", u"P&icture Layout"},
    {2, u"miFormatPictureLayoutCenter", u"&Center", 1, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutLeftTop", u"&Left/Top", 2, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutStretch", u"&Stretch", 3, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutRemove", u"&Remove", 4, &V::OnFormatPictureLayoutClick},
};
// Enabled by UpdateMenuStates when a selected connector has a route that was changed by hand; the
// context menu has its own item for the same handler.
constexpr Row kRerouteRows[] = {
    {1, u"miShapeRerouteConnector", u"R&eroute Connector", 0, &V::OnRerouteConnectorClick},
};
// Insert, Format and Actions: the rows both diagram views share with the map's own.
constexpr auto kMainRows = JoinMenuRows<V>(
    kInsertModeRows<V>, kConnectorRows, kInsertTextRows<V>, kInsertDataRows, kInsertCommentsRows<V>, kInsertLinkRows,
    kFormatDialogRows<V>, kPictureLayoutRows, kFormatStyleRows<V>,
    kActionsOrderRows<V>, kArrangeRows<V>, kFitToTextRows<V>, kRotateRows<V>, kChangeShapeRows<V>, kRerouteRows);

// The row for the pan window has neither caption nor handler: CreateMenus ties it to an action
// that brings both. Rows at level 1 belong to the level 0 row above them.
constexpr Row kViewRows[] = {
    {0, u"miViewShowGrid", u"Gri&d", 0, &V::OnViewGridClick},
    {0, u"miViewRuler", u"&Ruler", 0, &V::OnViewRulerClick},
    {0, u"miViewPageBreaks", u"&Page Breaks", 0, &V::OnViewPageBreakClick},
    {0, u"miViewBirdsEyeView", u""},
    {0, u"miViewIcons", u"&Icons"},
    {1, u"miViewIconsComments", u"&Comments", 0, &V::OnViewCommentIconsClick},
    {1, u"miViewIconsHyperlink", u"&Hyperlink", 0, &V::OnViewHyperlinkIconsClick},
    {0, u"miViewProcessData", u"Shap&e Data"},
    {1, u"miViewProcessDataShow", u"&Show on Map", 0, &V::OnViewProcessDataShowClick},
    {1, u"miViewProcessDataManage", u"&Manage Data Display...", 0, &V::OnManageDataDisplayClick},
};

// Items that also exist in the main menus have names of their own here, such as miFormatText1,
// because all menus are searched by name through the same m_menus. The format rows pass as tag the
// page that OnFormatClick opens first.
constexpr Row kPopupRows[] = {
    StandardMenuRow<V>(cmd::kCut, &V::OnEditCut),
    StandardMenuRow<V>(cmd::kCopy, &V::OnEditCopy),
    StandardMenuRow<V>(cmd::kPaste, &V::OnEditPaste),
    StandardMenuRow<V>(cmd::kDelete, &V::OnEditDelete),
    StandardMenuRow<V>(cmd::kSelectAll, &V::OnEditSelectAll),
    {0, u"miEditText", u"Edit Te&xt", 0, &V::OnEditTextClick},
    {0, u"miProcessData", u"&Insert Shape Data", 0, &V::OnInsertProcessData},
    {0, u"miManageDataDisplay2", u"Manage Data Display...", 0, &V::OnManageDataDisplayClick},
    {0, u"miShowDataLabels", u"Sho&w Data Labels", 0, &V::OnShowDataLabelsClick},
    {0, u"miFormat1", u"&Format"},
    {1, u"miFormatText1", u"&Text...", V::kFormatText, &V::OnFormatClick},
    {1, u"miFormatLines1", u"&Lines...", V::kFormatLines, &V::OnFormatClick},
    {1, u"miFormatFill1", u"&Fill...", V::kFormatFill, &V::OnFormatClick},
    {0, u"miRerouteConnector", u"R&eroute Connector", 0, &V::OnRerouteConnectorClick},
    {0, u"miPositionLabel", u"Po&sition Label"},
    {1, u"miPositionLabelCenter", u"&Center", 1, &V::OnPositionLabelClick},
    {1, u"miPositionLabelBegin", u"&Begin", 2, &V::OnPositionLabelClick},
    {1, u"miPositionLabelEnd", u"&End", 3, &V::OnPositionLabelClick},
    {0, u"miDiagramHyperlink", u"&Hyperlink...", 0, &V::OnInsertHyperlinkClick},
    {0, u"miDiagramOpenHyperlink", u"&Open Hyperlink", 0, &V::OnOpenHyperlinkClick},
    {0, u"miDiagramRemoveHyperlink", u"Delete H&yperlink", 0, &V::OnRemoveHyperlinkClick},
    {0, u"miPanWindow", u""},
};
// clang-format on

// What the menu states follow, read from the chart once per pass.
struct TMenuFacts {
  // Counts all selected items, connectors included, unlike nodes below.
  int selected = 0;
  // A number and not a flag: the updates compare it with one, two and three.
  int nodes = 0;
  bool shape = false;
  // Set for a shape whose picture exists and is not empty, so the picture layouts are not offered
  // for shapes with no picture.
  bool picture = false;
  bool group = false;
  // A department or phase in the selection blocks the arrange and shape commands, even if shapes
  // are selected along with it.
  bool lane = false;
  bool connector = false;
  // Narrower than connector: the link must be of the tweaked orthogonal type, so that there is a
  // route to reset.
  bool reroutable = false;
  bool editing = false;
  // Speaks of the whole chart, not of the selection; phases can be inserted only when it is set.
  bool departments = false;
};

// Goes through the selection once and joins the facts with "or", so one matching item is enough to
// set a flag. An empty selection leaves all the item flags false.
TMenuFacts ReadMenuFacts(TFlowChart& chart) {
  TMenuFacts facts;
  facts.selected = chart.Selection().GetCount();
  facts.nodes = chart.Selection().GetHasNodes();
  for (TFlowItem* item : TFlowView::SelectedItems(chart)) {
    auto* shape = dynamic_cast<TFlowShape*>(item);
    auto* link = dynamic_cast<TFlowLink*>(item);
    facts.shape = facts.shape || shape;
    // The order matters: the shape is tested before its picture, and the graphic before it is
    // asked whether it is empty.
    facts.picture = facts.picture || (shape && shape->Picture().Graphic() && !shape->Picture().Graphic()->Empty());
    facts.group = facts.group || item->IsGroup();
    facts.lane = facts.lane || TFlowView::IsLane(item);
    facts.connector = facts.connector || link;
    facts.reroutable = facts.reroutable || (link && link->Type() == ltOrthogonalTweaked);
  }
  facts.editing = chart.IsEditing();
  facts.departments = chart.CrossFunction().Departments().GetCount() > 0;
  return facts;
}

}  // namespace

// Finds the kind's name in the menu table, so the text follows the menu captions and changes with
// them. Items that are not shapes, and shapes of a type missing from the table, give an empty
// string.
std::u16string TFlowView::ShapeKind(const TFlowItem& item) {
  const auto* shape = dynamic_cast<const TFlowShape*>(&item);
  if (!shape) return {};
  for (const TDiagramShapeRow& row : kShapes)
    if (row.type == shape->Type()) return PlainCaption(row.caption);
  return {};
}

// ---------------------------------------------------------------------------------------
// Construction

void TFlowView::CreateMenus() {
  // The menus come first, since the shape items and the shared action below are attached to items
  // made here.
  tbiMain = m_menus.AddMenu<TTBItemContainer>(*this, u"tbiMain", kMainRows);
  tbiView = m_menus.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
  pmView = m_menus.AddMenu<TTBXPopupMenu>(*this, u"pmView", kPopupRows);
  // Every shape can be inserted and every shape changed into any other.
  AddShapeItems(m_menus, *this, u"miInsertShape", kShapes, &V::OnShapeMode);
  // Uses the same table as the Insert menu, so a row added to kShapes appears in both menus. The
  // order of kShapes also matches that of kShapeMenu, from which GetShapeCode takes its codes.
  AddShapeItems(m_menus, *this, u"miShapeChange", kShapes, &V::OnShapeChange);

  // The view owns the list and the list owns the action, so both are freed along with the view.
  auto* actions = new TActionList(this);
  actions->SetName(u"aclView");
  actBirdsEyeView = new TAction(actions);
  actBirdsEyeView->SetName(u"actBirdsEyeView");
  actBirdsEyeView->SetActionList(actions);
  actBirdsEyeView->SetCategory(u"View");
  actBirdsEyeView->SetCaption(u"Pa&n Window");
  actBirdsEyeView->SetHint(u"Pan Window");
  actBirdsEyeView->OnExecute = [this](TObject* sender) { OnBirdsEyeViewClick(sender); };
  // The View menu and the context menu share one action. UpdateMenuStates sets enabled and checked
  // on the action once and both items follow, as they do for the caption that their rows leave
  // empty.
  MenuItem(u"miViewBirdsEyeView")->SetAction(actBirdsEyeView);
  MenuItem(u"miPanWindow")->SetAction(actBirdsEyeView);

  // The context menu shows the states of the selection it opens on.
  pmView->OnPopup = [this](TObject*) { OnUpdateCommands(); };
  fcFlow->SetPopupMenu(pmView);
}

// Callers use the result without testing it, so a name passed here must belong to a row of the
// menus built in CreateMenus.
TMenuItem* TFlowView::MenuItem(std::u16string_view name) const { return m_menus.Find(name); }

// Offers the main window the two containers to merge; the context menu stays with the chart and is
// not among them.
TComponent* TFlowView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

void TFlowView::OnBirdsEyeViewClick(TObject*) {
  // Done just before the window opens, as it needs the stored diagram to show. When the window is
  // open already, the click closes it and nothing is stored.
  if (!GetPanWindow()) StoreDiagram();
  TogglePanWindow();
  // GetPanWindow is asked again because the toggle has changed its answer. A newly opened window
  // needs a pass over the commands so that the action gets its check mark.
  if (GetPanWindow()) OnUpdateCommands();
}

// ---------------------------------------------------------------------------------------
// States

void TFlowView::EnableMenuItems(std::initializer_list<const char16_t*> names, bool enabled) {
  for (const char16_t* name : names) MenuItem(name)->SetEnabled(enabled);
}

// Sets the state of all items from one reading of the chart, so the items of a pass agree with
// each other. Most commands that change the layout need freeSelection: no text being edited and no
// lane selected.
void TFlowView::UpdateMenuStates() {
  const TMenuFacts facts = ReadMenuFacts(*fcFlow);
  const bool editing = facts.editing, freeSelection = !editing && !facts.lane;
  auto check = [this](const char16_t* name, bool checked) { MenuItem(name)->SetChecked(checked); };
  check(u"miViewRuler", FRulerVisible);
  check(u"miViewPageBreaks", fcFlow->PageBreaks().Visible());
  check(u"miViewShowGrid", fcFlow->Grid().Visible());
  check(u"miViewIconsComments", FShowCommentIcons);
  check(u"miViewIconsHyperlink", FShowHyperlinkIcons);
  check(u"miViewProcessDataShow", fcFlow->ShowDataGraphics());
  check(u"miShapeSnapToGrid", fcFlow->Grid().Snap());
  // The format dialogs need just one selected item, of any kind. The painter can pick up a style
  // from a single node that is no group, while no text is edited.
  UpdateFormatItems(m_menus, {.dialogs = facts.selected >= 1,
                              .quickFormat = !editing,
                              .painterActive = FFormatPainter->IsActive(),
                              .painterPick = facts.nodes == 1 && !facts.group && !editing});
  EnableSubmenuItems(u"miFormatPictureLayout", facts.picture && !editing);
  // Align, make same size and fit to text (both) line up two nodes or more; spacing needs
  // three.
  const bool shapeCommands = facts.shape && freeSelection;
  // With two shapes and a connector selected, selected is 3 and nodes is 2: align and same size
  // are on, spacing is off, and grouping depends on GetCanGroup. Fit to text is content with one
  // node. A group in the selection is enough to enable Change Shape.
  UpdateArrangeItems(m_menus, {.order = freeSelection && facts.selected >= 1,
                               .group = freeSelection && facts.selected >= 2 && fcFlow->GetCanGroup(),
                               .ungroup = freeSelection && facts.group,
                               .align = freeSelection && facts.nodes >= 2,
                               .sameSize = freeSelection && facts.nodes >= 2,
                               .spacing = freeSelection && facts.nodes >= 3,
                               .fitToText = freeSelection && facts.nodes >= 1,
                               .rotate = shapeCommands,
                               .rotateText = !editing && facts.selected >= 1,
                               .changeShape = facts.group || shapeCommands});
  EnableMenuItems({u"miShapeRerouteConnector"}, facts.reroutable);
  UpdateInsertMenuStates(editing, facts.departments);
  // Text can be edited with exactly one item selected that is no group. A connector qualifies too,
  // as selected counts all items.
  UpdateEditMenuStates(editing, facts.selected == 1 && !facts.group);
  UpdatePopupMenuStates(facts.nodes == 1 && !facts.group && !editing, facts.connector, facts.reroutable);
  // An empty chart has nothing to show in the pan window. The check mark follows the window
  // itself, not a flag kept beside it.
  actBirdsEyeView->SetEnabled(fcFlow->Items().GetCount() > 0);
  actBirdsEyeView->SetChecked(GetPanWindow() != nullptr);
}

void TFlowView::EnableSubmenuItems(const char16_t* submenu, bool enabled) { EnableSubmenu(m_menus, submenu, enabled); }

void TFlowView::UpdateInsertMenuStates(bool editing, bool departments) {
  UpdateInsertModeItems(m_menus, fcFlow->Mode() == mmSelect, FMultiInsert);
  EnableMenuItems({u"miInsertDept", u"miInsertPicture"}, !editing);
  // A phase divides the length of the departments, so at least one department must exist.
  EnableMenuItems({u"miInsertPhase"}, !editing && departments);
  // One item is in the Insert menu, the other in the context menu; both need a selection that
  // leads to a single activity.
  EnableMenuItems({u"miInsertProcessData", u"miProcessData"}, SingleActivity() != nullptr);
}

// The edit commands have two targets. While text is being edited they act on the marked text in
// the editor, otherwise on the diagram, so cut, copy and delete each ask the one that applies.
void TFlowView::UpdateEditMenuStates(bool editing, bool textEditable) {
  const bool editorSelection = editing && fcFlow->Editor().SelLength() > 0;
  TClipboard& clipboard = Clipboard();
  // Plain or rich text enables Paste both in the editor and on the diagram; diagram items on the
  // clipboard count only while no text is being edited.
  const bool clipboardText = clipboard.HasFormat(CF_UNICODETEXT) || clipboard.HasFormat(FRichTextFormat);
  EnableMenuItems({u"miCut"}, editing ? editorSelection : fcFlow->GetCanCutCopy());
  // Outside an edit no selection is needed: with nothing selected the whole map is copied, which
  // the caption set below says.
  EnableMenuItems({u"miCopy"}, editing ? editorSelection : fcFlow->Items().GetCount() > 0);
  const bool nothingSelected = fcFlow->Selection().GetCount() == 0;
  MenuItem(u"miCopy")->SetCaption(LoadLvString(nothingSelected ? IDS_FLOW_COPY_PROCESS_MAP : IDS_FLOW_COPY));
  EnableMenuItems({u"miPaste"}, clipboardText || (!editing && fcFlow->GetCanPaste()));
  EnableMenuItems({u"miDelete"}, editing ? editorSelection : fcFlow->GetCanDelete());
  EnableMenuItems({u"miEditText"}, textEditable);
  // The same item starts and ends the edit, so its caption has to switch with the state.
  MenuItem(u"miEditText")->SetCaption(LoadLvString(editing ? IDS_FLOW_EXIT_EDIT_TEXT : IDS_FLOW_EDIT_TEXT));
}

void TFlowView::UpdatePopupMenuStates(bool singleNode, bool connector, bool reroutable) {
  // Null for a connector, a lane or an empty selection; the item for data labels is then hidden,
  // not just disabled.
  auto* current = dynamic_cast<TFlowShape*>(fcFlow->SelectedItem());
  TMenuItem* labels = MenuItem(u"miShowDataLabels");
  labels->SetVisible(current != nullptr);
  // The item says "show" while the shape stores "hide", hence the negation.
  if (current) labels->SetChecked(!current->DataGraphics().HideLabel);
  MenuItem(u"miRerouteConnector")->SetVisible(reroutable);
  MenuItem(u"miPositionLabel")->SetVisible(connector);
  // Hyperlinks need one shape, not in a group, while no text is being edited.
  CFlowActivity* activity = singleNode ? SingleActivity() : nullptr;
  // For several nodes, a group or an open text edit, activity stays null without SingleActivity
  // being asked, and all four hyperlink items are disabled.
  const bool linkable = activity != nullptr;
  // An activity can have a link object that is empty, so IsEnabled decides whether there is a link
  // to open or delete.
  const bool hasLink = linkable && activity->GetHyperlink() && activity->GetHyperlink()->IsEnabled();
  EnableMenuItems({u"miInsertHyperlink", u"miDiagramHyperlink", u"miDiagramOpenHyperlink", u"miDiagramRemoveHyperlink"},
                  linkable);
  // The same command adds a link or edits the existing one, and the caption tells which of the two
  // it will be.
  MenuItem(u"miDiagramHyperlink")
      ->SetCaption(LoadLvString(hasLink ? IDS_FLOW_EDIT_HYPERLINK_ITEM : IDS_FLOW_HYPERLINK_ITEM));
  MenuItem(u"miDiagramOpenHyperlink")->SetVisible(hasLink);
  // Opening and deleting make sense for an existing link only, so both items disappear without
  // one, while the item for adding a link stays visible.
  MenuItem(u"miDiagramRemoveHyperlink")->SetVisible(hasLink);
}
