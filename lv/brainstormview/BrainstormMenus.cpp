// The brainstorm view's menus: the Insert, Format and Actions items and the View items
// that the main window merges into its menus, and the diagram's context menu. They are
// built from tables; every command-state pass sets them from the facts of the moment.

#include <span>

#include "core/document/Hyperlink.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"

using namespace vcl;

namespace {

using V = TBrainstormView;
using R = TMenuRow<TBrainstormView>;
// Given only to the Insert menu's Hyperlink row; the context menu's row runs the same handler but
// carries no shortcut.
constexpr TShortCut kCtrlK = scCtrl | 'K';

// clang-format off
const R kMainRows[] = {
    {0, u"miInsert", u"&Insert"},
    {1, u"miInsertIdea", u"&Idea", 0, &V::OnInsertIdeaClick},
    {1, u"miInsertAffinity", u"&Affinity", 0, &V::OnInsertAffinityClick},
    {1, u"miInsertCentralQuestion", u"Central &Question", 0, &V::OnInsertCentralQuestionClick},
    {1, u"miInsertTitle", u"&Title", 0, &V::OnNewTitleClick},
    {1, u"miInsertComments", u"&Comments", 0, &V::OnInsertPropertiesClick},
    {1, u"miInsertPriority", u"&Priority", 0, &V::OnInsertPropertiesClick},
    {1, u"miInsertPicture", u"Pictur&e", 0, &V::OnInsertPictureClick},
    {1, u"miInsertHyperlink", u"&Hyperlink...", 0, &V::OnInsertHyperlinkClick, kCtrlK},
    {0, u"miFormat", u"F&ormat"},
    {.depth = 1, .name = u"miFormatText", .caption = u"&Text...", .action = u"actText"},
    {.depth = 1, .name = u"miFormatLines", .caption = u"&Lines...", .action = u"actLines"},
    {.depth = 1, .name = u"miFormatFill", .caption = u"&Fill...", .action = u"actFill"},
    {.depth = 1, .name = u"miFormatStyle", .caption = u"&Quick Format...", .action = u"actStyle"},
    {.depth = 1, .name = u"miFormatLayout", .caption = u"La&yout", .action = u"actLayout"},
    {1, u"miFormatDefaults", u"&Defaults...", 0, &V::OnFormatDefaultsClick},
    {1, u"miFormatPictureLayout", u"P&icture Layout"},
    {2, u"miFormatPictureLayoutCenter", u"&Center", 1, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutLeftTop", u"&Left/Top", 2, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutStretch", u"&Stretch", 3, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutRemove", u"&Remove", 4, &V::OnFormatPictureLayoutClick},
    {0, u"miActions", u"&Actions"},
    {1, u"miActionsExpand", u"&Expand"},
    {2, u"miActionsExpandAffinities", u"&Affinities", ilAffinities, &V::OnActionsExpandClick},
    {2, u"miActionsExpandLevel2", u"Level2", ilLevel2, &V::OnActionsExpandClick},
    {2, u"miActionsExpandLevel3", u"Level3", ilLevel3, &V::OnActionsExpandClick},
    {1, u"miActionsCollapse", u"&Collapse"},
    {2, u"miActionsCollapseAffinities", u"&Affinities", ilAffinities, &V::OnActionsCollapseClick},
    {2, u"miActionsCollapseLevel2", u"Level2", ilLevel2, &V::OnActionsCollapseClick},
    {2, u"miActionsCollapseLevel3", u"Level3", ilLevel3, &V::OnActionsCollapseClick},
    {1, u"miActionsSelect", u"&Select"},
    {2, u"miActionsSelectAffinities", u"&Affinities", ilAffinities, &V::OnActionsSelectClick},
    {2, u"miActionsSelectLevel2", u"Level2", ilLevel2, &V::OnActionsSelectClick},
    {2, u"miActionsSelectLevel3", u"Level3", ilLevel3, &V::OnActionsSelectClick},
    {1, u"miActionsExportTo", u"E&xport to"},
    {2, u"miActionsExportToPowerPoint", u"&PowerPoint", cmd::kExportPowerPoint, &V::RunRouterCommand},
    {2, u"miActionsExportToWord", u"&Word", cmd::kExportWord, &V::RunRouterCommand},
    {1, u"miActionsUnassign", u"&Unassign", 0, &V::OnDiagramUnassignClick},
    {1, u"miActionsVariables", u"&Variables"},
    {2, u"miActionsVariablesMakeX", u"Make &X Variables", 0, &V::OnActionsVariablesClick},
    {2, u"miActionsVariablesMakeY", u"Make &Y Variables", 1, &V::OnActionsVariablesClick},
    {2, u"miActionsVariablesImportX", u"&Import X Variables", 2, &V::OnActionsVariablesClick},
    {2, u"miActionsVariablesImportY", u"Import Y &Variables", 3, &V::OnActionsVariablesClick},
};

// The first number in a row is its depth, and a deeper row belongs to the nearest shallower row
// above it. Row order is therefore menu structure: the three depth 1 rows are the submenu of Icons
// only because they follow it directly. A row with an action name takes its behaviour from that
// action instead of from a handler.
const R kViewRows[] = {
    {0, u"miViewRuler", u"&Ruler", 0, &V::OnViewRulerClick},
    {0, u"miViewPageBreaks", u"&Page Breaks", 0, &V::OnViewPageBreaksClick},
    {.depth = 0, .name = u"miViewBirdsEyeView", .caption = u"Pa&n Window", .action = u"actBirdsEyeView"},
    {0, u"miViewIcons", u"&Icons"},
    {1, u"miViewIconsPriority", u"&Priority", 0, &V::OnViewIconsPriorityClick},
    {1, u"miViewIconsComments", u"&Comments", 0, &V::OnViewIconsCommentsClick},
    {1, u"miViewIconsHyperlink", u"&Hyperlink", 0, &V::OnViewIconsHyperlinkClick},
    {0, u"miViewBrainstormList", u"Brainstorm &List", 0, &V::OnViewBrainstormListClick},
};

// The level rows here are numbered 1 to 3 for OnDiagramSelectClick, whereas the Actions menu
// passes the il constants to its own handlers, so numbers cannot be copied from one table to the
// other. The item names still end in the same suffixes, because UpdateLevelMenus builds them for
// both menus.
const R kPopupRows[] = {
    {0, u"miDiagramInsert", u"&Insert"},
    {1, u"miDiagramInsertIdea", u"&Idea", 0, &V::OnInsertIdeaClick},
    {1, u"miDiagramInsertAffinity", u"A&ffinity", 0, &V::OnInsertAffinityClick},
    {1, u"miDiagramInsertTitle", u"&Title", 0, &V::OnNewTitleClick},
    {1, u"miDiagramInsertComments", u"&Comments", 0, &V::OnInsertPropertiesClick},
    {1, u"miDiagramInsertPriority", u"&Priority", 0, &V::OnInsertPropertiesClick},
    {1, u"miDiagramInsertPicture", u"Pictur&e", 0, &V::OnInsertPictureClick},
    StandardMenuRow<V>(cmd::kCut, &V::OnClickIdeaCut, u"miDiagramCut"),
    StandardMenuRow<V>(cmd::kCopy, &V::OnClickIdeaCopy, u"miDiagramCopy"),
    StandardMenuRow<V>(cmd::kPaste, &V::OnClickIdeaPaste, u"miDiagramPaste"),
    StandardMenuRow<V>(cmd::kDelete, &V::OnEditDeleteClick, u"miDiagramDelete"),
    {0, u"miDiagramSelect", u"&Select"},
    {1, u"miDiagramSelectAll", u"&All", 0, &V::OnEditSelectAllClick},
    {1, u"miDiagramSelectAffinities", u"A&ffinities", 1, &V::OnDiagramSelectClick},
    {1, u"miDiagramSelectLevel2", u"Level2", 2, &V::OnDiagramSelectClick},
    {1, u"miDiagramSelectLevel3", u"Level3", 3, &V::OnDiagramSelectClick},
    {0, u"miDiagramEditText", u"&Edit Text", 0, &V::OnDiagramEditTextClick},
    {0, u"miDiagramSwitchSides", u"S&witch Sides", 0, &V::OnDiagramSwitchSidesClick},
    {0, u"miDiagramUnassign", u"&Unassign", 0, &V::OnDiagramUnassignClick},
    {0, u"miDiagramMakeXVariables", u"Make &X Variables", 0, &V::OnDiagramMakeXVariablesClick},
    {0, u"miDiagramMakeYVariables", u"Make Y &Variables", 0, &V::OnDiagramMakeYVariablesClick},
    {0, u"miDiagramHyperlink", u"&Hyperlink...", 0, &V::OnInsertHyperlinkClick},
    {0, u"miDiagramOpenHyperlink", u"&Open Hyperlink", 0, &V::OnOpenHyperlinkClick},
    {0, u"miDiagramRemoveHyperlink", u"Delete H&yperlink", 0, &V::OnRemoveHyperlinkClick},
};
// clang-format on

// The captions that follow the kind: 0 CT tree, 1 idea map, 2 fishbone; a view without a
// document takes the idea map's; any other kind keeps the items' captions.
struct TKindMenuCaptions {
  // The rows of kKindCaptions are filled by position, so a field that is added or moved here must
  // be added or moved in every row. All but the last are string table ids; insertIdeaCommand is
  // the finished text for the router's command.
  LvStringId insertIdea, level2, level3, saveAs, saveAsTemplate;
  const char16_t* insertIdeaCommand;
};
// Indexed directly by the document's GetType(), so the order of the rows is fixed: type 2, for
// instance, picks the third row with "Insert Cause".
constexpr TKindMenuCaptions kKindCaptions[] = {
    {IDS_BS_MENU_INPUT, IDS_BS_MENU_INPUTS, IDS_BS_MENU_SUBINPUTS, IDS_BS_SAVE_CT_TREE_AS,
     IDS_BS_SAVE_CT_TREE_AS_TEMPLATE, u"Insert Input"},
    {IDS_BS_MENU_IDEA, IDS_BS_MENU_IDEAS, IDS_BS_MENU_SUBIDEAS, IDS_BS_SAVE_IDEA_MAP_AS,
     IDS_BS_SAVE_IDEA_MAP_AS_TEMPLATE, u"Insert Idea"},
    {IDS_BS_MENU_CAUSE, IDS_BS_MENU_CAUSES, IDS_BS_MENU_SUBCAUSES, IDS_BS_SAVE_FISHBONE_AS,
     IDS_BS_SAVE_FISHBONE_AS_TEMPLATE, u"Insert Cause"},
};

// Returns null for a kind outside the table, such as 3 or -1, and the callers then skip their
// SetCaption calls. With no document the kind is 1, so the captions are still defined.
const TKindMenuCaptions* KindCaptions(const CBrainstormDocument* document) {
  const int kind = document ? document->GetType() : 1;
  return kind >= 0 && kind < static_cast<int>(std::size(kKindCaptions)) ? &kKindCaptions[kind] : nullptr;
}

// The menus that carry level items, by the prefix of their items' names.
constexpr const char16_t* kLevelMenus[] = {u"miActionsExpand", u"miActionsCollapse", u"miActionsSelect",
                                           u"miDiagramSelect"};

}  // namespace

// ---------------------------------------------------------------------------------------
// Construction

void TBrainstormView::CreateMenus() {
  // The view owns both action lists, and each list owns its actions, so they are freed along with
  // the view and are not deleted by hand.
  auto* formatting = new TActionList(this);
  formatting->SetName(u"aclFormatting");
  // Makes one action. Passing the list to the constructor only settles ownership; SetActionList is
  // what makes the action a member of the list, so both are needed.
  auto action = [this](TActionList* list, const char16_t* name, const char16_t* caption, TNotifyEvent run) {
    auto* made = new TAction(list);
    made->SetName(name);
    made->SetActionList(list);
    made->SetCaption(caption);
    made->OnExecute = std::move(run);
    return made;
  };
  // Text, Lines and Fill share one handler, which tells them apart by the number passed.
  actText = action(formatting, u"actText", u"&Text...", [this](TObject*) { OnFormatClick(1); });
  actLines = action(formatting, u"actLines", u"&Lines...", [this](TObject*) { OnFormatClick(2); });
  actFill = action(formatting, u"actFill", u"&Fill...", [this](TObject*) { OnFormatClick(3); });
  actStyle = action(formatting, u"actStyle", u"&Quick Format...", [this](TObject*) { OnFormatStyleClick(); });
  actLayout = action(formatting, u"actLayout", u"La&yout", [this](TObject*) { OnFormatLayoutClick(); });
  auto* view = new TActionList(this);
  view->SetName(u"aclView");
  actBirdsEyeView = action(view, u"actBirdsEyeView", u"Pa&n Window", [this](TObject*) { OnBirdsEyeViewClick(); });
  actBirdsEyeView->SetHint(u"Pan Window");

  // The rows refer to actions by name, so all of them must exist and be named before the first
  // AddMenu call. The same set is offered to each menu, and a menu uses just those its rows
  // mention.
  const std::initializer_list<TBasicAction*> actions = {actText,  actLines,  actFill,
                                                        actStyle, actLayout, actBirdsEyeView};
  tbiMain = m_menus.AddMenu<TTBItemContainer>(*this, u"tbiMain", kMainRows, actions);
  tbiView = m_menus.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows, actions);
  pmDiagram = m_menus.AddMenu<TTBXPopupMenu>(*this, u"pmDiagram", kPopupRows, actions);
  // The context menu shows the states of the selection it opens on.
  pmDiagram->OnPopup = [this](TObject*) { OnUpdateCommands(); };
  // Attached last, when the menu is complete and its OnPopup handler is in place.
  fcFlow->SetPopupMenu(pmDiagram);
}

// Looks through all the menus built by m_menus, so item names have to be unique across them; the
// miDiagram prefix keeps the context menu's items apart from their namesakes. Callers use the
// result without a null test, so a name asked for must exist in one of the tables.
TMenuItem* TBrainstormView::MenuItem(std::u16string_view name) const { return m_menus.Find(name); }

// Offers only the two containers that are merged into the main window; pmDiagram is not passed on.
TComponent* TBrainstormView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

// The sender is the main window's action of the command; the component that fired it tells
// whether it came from a toolbar button, which then shows its menu.
void TBrainstormView::OnNewItemDropDown(TObject* sender) {
  // Each cast gives null when the object is of another kind, so a sender that is no action, or an
  // action fired by something other than an item, ends here quietly. An item that sits on no
  // toolbar is passed over as well.
  auto* action = dynamic_cast<TBasicAction*>(sender);
  auto* button = action ? dynamic_cast<TMenuItem*>(action->ActionComponent()) : nullptr;
  if (button && ItemToolbar(*button)) DropDownItem(*button);
}

// The id is the number in the menu row, which for the export rows is the router's command id
// itself. A further router command needs only a table row with its id and this handler.
void TBrainstormView::RunRouterCommand(int id) { CEventHandler::Instance().Execute(id, this); }

// ---------------------------------------------------------------------------------------
// States

void TBrainstormView::EnableMenuItems(std::initializer_list<const char16_t*> names, bool enabled) {
  for (const char16_t* name : names) MenuItem(name)->SetEnabled(enabled);
}

// Sets each state outright from the facts, on as well as off, so nothing lingers from an earlier
// selection. Since the context menu runs the command update when it opens, this must stay cheap
// and free of side effects on the document.
void TBrainstormView::UpdateMenuStates(const TBrainstormCommandFacts& facts) {
  const bool any = facts.single || facts.multiple, editing = facts.editing;
  // The title can be the single selected item too, but it is not an idea, so it must not enable
  // comments, priority, pictures or links.
  const bool singleIdea = facts.single && !facts.titleSelected;
  const TKindMenuCaptions* captions = KindCaptions(m_doc);
  auto check = [this](const char16_t* name, bool checked) { MenuItem(name)->SetChecked(checked); };
  // The member pointer picks the column of the caption table. For a fishbone,
  // &TKindMenuCaptions::insertIdea loads IDS_BS_MENU_CAUSE; for a kind without captions the item
  // keeps the text it has.
  auto caption = [this, captions](const char16_t* name, LvStringId TKindMenuCaptions::*id) {
    if (captions) MenuItem(name)->SetCaption(LoadLvString(captions->*id));
  };

  EnableMenuItems({u"miInsertIdea", u"miDiagramInsertIdea"}, facts.canInsertIdea);
  caption(u"miInsertIdea", &TKindMenuCaptions::insertIdea);
  caption(u"miDiagramInsertIdea", &TKindMenuCaptions::insertIdea);
  EnableMenuItems({u"miInsertAffinity", u"miDiagramInsertAffinity"}, true);
  // Hidden as well as disabled once the document has a central question, so a second one cannot be
  // inserted from here.
  MenuItem(u"miInsertCentralQuestion")->SetEnabled(!facts.hasCentralQuestion);
  MenuItem(u"miInsertCentralQuestion")->SetVisible(!facts.hasCentralQuestion);
  EnableMenuItems({u"miInsertTitle", u"miDiagramInsertTitle"}, !facts.titleSet);
  EnableMenuItems({u"miInsertComments", u"miInsertPriority", u"miDiagramInsertComments", u"miDiagramInsertPriority"},
                  singleIdea);
  // Stricter than the condition for comments and priority, which stay available during text
  // editing. UpdateHyperlinkMenus receives the same value, so the context menu's link items agree
  // with Insert > Hyperlink.
  const bool pictureOrLink = !editing && singleIdea;
  EnableMenuItems({u"miInsertPicture", u"miInsertHyperlink", u"miDiagramInsertPicture"}, pictureOrLink);

  // The check marks come from the view's own settings and not from the facts, as they do not
  // depend on the selection.
  check(u"miViewRuler", m_rulerVisible);
  check(u"miViewPageBreaks", fcFlow->PageBreaks().Visible());
  check(u"miViewIconsPriority", m_options.priorityMarkers);
  check(u"miViewIconsComments", m_options.commentMarkers);
  check(u"miViewIconsHyperlink", m_options.hyperlinkMarkers);
  check(u"miViewBrainstormList", ListPaneShown());

  for (const char16_t* name : {u"miFormatPictureLayoutCenter", u"miFormatPictureLayoutLeftTop",
                               u"miFormatPictureLayoutStretch", u"miFormatPictureLayoutRemove"})
    MenuItem(name)->SetEnabled(facts.pictureSelected && !editing);
  UpdateLevelMenus(facts);

  CEventHandler& router = CEventHandler::Instance();
  // Whether an export is possible is the router's knowledge: a value of zero for the command means
  // it is not offered.
  MenuItem(u"miActionsExportToPowerPoint")->SetEnabled(router.GetValue(cmd::kExportPowerPoint) != 0);
  MenuItem(u"miActionsExportToWord")->SetEnabled(router.GetValue(cmd::kExportWord) != 0);
  EnableMenuItems({u"miActionsUnassign", u"miDiagramUnassign"}, facts.canUnassign);
  // A selected central question is enough even if facts.single and facts.multiple are both false.
  // A selected title always rules the commands out, as does text editing.
  const bool makeVariables = !editing && !facts.titleSelected && (facts.centralQuestionSelected || any);
  EnableMenuItems(
      {u"miActionsVariablesMakeX", u"miActionsVariablesMakeY", u"miDiagramMakeXVariables", u"miDiagramMakeYVariables"},
      makeVariables);
  // Importing brings variables in rather than using the selection, so it needs nothing selected
  // and is blocked only during editing.
  EnableMenuItems({u"miActionsVariablesImportX", u"miActionsVariablesImportY"}, !editing);

  MenuItem(u"miDiagramCut")->SetEnabled(facts.canCut);
  MenuItem(u"miDiagramCopy")->SetEnabled(facts.canCopy);
  // An empty result means there is no caption to set, and the item keeps the one from the previous
  // pass.
  if (const std::u16string copy = CopyCaption(facts); !copy.empty()) MenuItem(u"miDiagramCopy")->SetCaption(copy);
  MenuItem(u"miDiagramPaste")->SetEnabled(facts.canPaste);
  MenuItem(u"miDiagramDelete")->SetEnabled(facts.canDelete);
  MenuItem(u"miDiagramSelectAll")->SetEnabled(true);
  // Stays enabled during editing because the item then serves to leave it, as its caption on the
  // next line shows.
  MenuItem(u"miDiagramEditText")->SetEnabled(facts.single);
  MenuItem(u"miDiagramEditText")->SetCaption(LoadLvString(editing ? IDS_FLOW_EXIT_EDIT_TEXT : IDS_FLOW_EDIT_TEXT));
  MenuItem(u"miDiagramSwitchSides")->SetEnabled(facts.canSwitchSides);
  UpdateHyperlinkMenus(pictureOrLink);
}

// Expand and Collapse follow what is collapsed and expanded at each level, Select what
// shows; the second and third levels are captioned by kind.
void TBrainstormView::UpdateLevelMenus(const TBrainstormCommandFacts& facts) {
  // Indexed by the il level constants, so the order must match theirs. Item names are put together
  // from a menu's prefix and a suffix, for example "miActionsCollapse" and "Level2", and the
  // tables must contain every such combination.
  static constexpr const char16_t* kSuffixes[] = {u"Affinities", u"Level2", u"Level3"};
  const TKindMenuCaptions* captions = KindCaptions(m_doc);
  for (const char16_t* menu : kLevelMenus) {
    const std::u16string_view prefix(menu);
    for (int level = ilAffinities; level <= ilLevel3; ++level) {
      TMenuItem* item = MenuItem(std::u16string(prefix) + kSuffixes[level]);
      // Once everything at a level is expanded, facts.collapsed is false there, so its Expand item
      // goes grey while Collapse stays usable. The last branch serves both Select menus; a prefix
      // added to kLevelMenus would also land there unless it gets a branch of its own.
      const bool shown = prefix == u"miActionsExpand"     ? facts.collapsed[level]
                         : prefix == u"miActionsCollapse" ? facts.expanded[level]
                                                          : facts.visible[level];
      item->SetEnabled(!facts.editing && shown);
      // The Affinities item is called the same for every kind, so only the two deeper levels are
      // recaptioned.
      if (captions && level == ilLevel2) item->SetCaption(LoadLvString(captions->level2));
      if (captions && level == ilLevel3) item->SetCaption(LoadLvString(captions->level3));
    }
  }
}

// The popup's hyperlink items follow Insert > Hyperlink; opening and deleting show only
// for an idea that has a link.
void TBrainstormView::UpdateHyperlinkMenus(bool linkable) {
  // With several nodes selected there is no one link to show, so the node is left null and the
  // items below fall back to their state without a link.
  const TFlowNode* node = fcFlow->Selection().GetCount() == 1 ? fcFlow->GetSelectedNode() : nullptr;
  // Data is untyped, so the cast is right only as long as the chart's nodes carry a CIdea there.
  // It may be null, which the next line allows for.
  const CIdea* idea = node ? static_cast<const CIdea*>(node->Data) : nullptr;
  // A hyperlink that exists but is not enabled counts as none. The result is also false when
  // linkable is, for example during text editing, which hides Open and Delete even for an idea
  // with a link.
  const bool hasLink = linkable && idea && idea->GetHyperlink() && idea->GetHyperlink()->IsEnabled();
  EnableMenuItems({u"miDiagramHyperlink", u"miDiagramOpenHyperlink", u"miDiagramRemoveHyperlink"}, linkable);
  // This item is always visible and only changes its wording between adding and editing a link;
  // the other two disappear when there is no link.
  MenuItem(u"miDiagramHyperlink")
      ->SetCaption(LoadLvString(hasLink ? IDS_FLOW_EDIT_HYPERLINK_ITEM : IDS_FLOW_HYPERLINK_ITEM));
  MenuItem(u"miDiagramOpenHyperlink")->SetVisible(hasLink);
  MenuItem(u"miDiagramRemoveHyperlink")->SetVisible(hasLink);
}

// The router's states this view adds to the edit commands: printing, saving and the
// exports are offered, the captions follow the kind; then the form's actions.
void TBrainstormView::UpdateRouterAndActions(const TBrainstormCommandFacts& facts) {
  CEventHandler& router = CEventHandler::Instance();
  // Turns the router's stored value into the command's enabled state, the same test
  // UpdateMenuStates uses for the menu items, so both ways to an export agree.
  router.EnableCommand(cmd::kExportPowerPoint, router.GetValue(cmd::kExportPowerPoint) != 0);
  router.EnableCommand(cmd::kExportWord, router.GetValue(cmd::kExportWord) != 0);
  for (int id : {cmd::kPrint, cmd::kSaveToolAs, cmd::kSaveAsTemplate, cmd::kNew}) router.EnableCommand(id, true);
  if (const TKindMenuCaptions* captions = KindCaptions(m_doc)) {
    // insertIdeaCommand is already text, whereas the two save captions are ids that must be loaded
    // first.
    router.SetCaption(cmd::kInsertIdea, captions->insertIdeaCommand);
    router.SetCaption(cmd::kSaveToolAs, LoadLvString(captions->saveAs));
    router.SetCaption(cmd::kSaveAsTemplate, LoadLvString(captions->saveAsTemplate));
  }
  // The Format items tied to actions are not touched by UpdateMenuStates; their state is set here,
  // on the actions. Text, Lines and Fill need something selected, and unlike the picture commands
  // they accept a selected title.
  const bool any = facts.single || facts.multiple;
  for (TAction* format : {actText, actLines, actFill}) format->SetEnabled(any);
  actStyle->SetEnabled(!facts.editing);
  actLayout->SetEnabled(true);
  // An empty diagram has nothing to pan over, so the action is off. The check mark follows whether
  // the pan window exists at this moment, so it is right however the window was closed.
  actBirdsEyeView->SetEnabled(fcFlow->Items().GetCount() > 0);
  actBirdsEyeView->SetChecked(GetPanWindow() != nullptr);
}
