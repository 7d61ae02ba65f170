// The column menus of the process data view, the grids' context popups and the shared
// width of the activity columns.

#include "lv/processdataview/ProcessColumnMenus.h"

#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/processdataview/ProcessCustomColumns.h"
#include "lv/processdataview/ProcessView.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"

using namespace vcl;

namespace {

// Fills each grid's menu container with one item per hideable column, keeps the items and the
// columns' visibility in step, and decides what a right click or the menu key opens. An item's tag
// is a column index, so the container has to be rebuilt whenever a column is inserted or removed.
// The header popup stores the column under the mouse in the view before it opens, and the edit and
// delete commands read it from there. The header popup and the View menu link to the same items,
// so a change made for one shows in the other.
constexpr int kStatusColumn = 9;
constexpr int kRowHeight = 18;

// Every "&" doubled, so that a menu shows it instead of underlining the next letter.
std::u16string MenuText(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    out += c;
    if (c == u'&') out += u'&';
  }
  return out;
}

// The catalog's caption of a column's property, with the two yields named as the menus
// name them.
std::u16string PropertyCaption(CCatalogItem* catalog, const std::u16string& property) {
  // The two yields skip MenuText, so an ampersand in their resource strings would mark an access
  // key.
  if (property == u"yieldtraditional") return LoadLvString(IDS_PROCESS_MENU_YIELD_TRAD);
  if (property == u"yieldthroughput") return LoadLvString(IDS_PROCESS_MENU_YIELD_TP);
  return MenuText(catalog->GetPropertyFlag(property.c_str(), PF_UINAME, nullptr));
}

// The variable grids hold the activity in column 1, the activity grids in column 2. Another grid
// gives -1.
int ActivityColumnOf(const TProcessView& view, const TNextGrid* grid) {
  if (grid == view.gvInput || grid == view.gvOutput) return 1;
  if (grid == view.gvProcess || grid == view.gvLean) return 2;
  return -1;
}

void ShowColumnOfItem(TNextGrid* grid, TMenuItem* item) {
  const int column = static_cast<int>(item->Tag());
  // The range check also turns away items that stand for no column: the separator (tag 0), the
  // group items (negative tags) and the commands (10000 and 12345).
  if (!grid || column < 1 || column >= grid->Columns().Count()) return;
  grid->Columns()[column]->SetVisible(item->Checked() && item->Enabled());
}

void AddColumnCommands(TProcessView& view, TMenuItem* root) {
  auto* separator = new TMenuItem(&view);
  separator->SetCaption(u"-");
  root->Add(separator);
  struct Command {
    unsigned caption;
    int tag;
    int image;
    void (*run)(TProcessView&);
  };
  // Edit and Delete share one tag so that the header popup can show or hide them together.
  static constexpr Command kCommands[] = {
      {IDS_GRID_ADD_COLUMN, kAddColumnTag, 12, &OnProcessNewField},
      {IDS_GRID_EDIT_COLUMN, kCustomColumnCommandTag, -1, &OnProcessEditField},
      {IDS_GRID_DELETE_COLUMN, kCustomColumnCommandTag, 13, &OnProcessDeleteField},
  };
  for (const Command& command : kCommands) {
    auto* item = new TMenuItem(&view);
    item->SetCaption(LoadLvString(command.caption));
    item->SetTag(command.tag);
    item->SetImageIndex(command.image);
    // The view owns the items, so the captured pointer lives as long as the handler does.
    TProcessView* owner = &view;
    auto run = command.run;
    item->OnClick = [owner, run](TObject*) { run(*owner); };
    root->Add(item);
  }
}

TMenuItem* NewColumnItem(TProcessView& view, TNextGrid* grid, int column, const std::u16string& caption, bool checked) {
  auto* item = new TMenuItem(&view);
  item->SetCaption(caption);
  item->SetTag(column);
  // Column 3 of the X grid becomes "miInputColumn3", and GetGridOfMenuItem later reads the grid
  // back out of that name. The VCL wants names unique within an owner, so old items must be freed
  // before new ones take the same names.
  item->SetName(ColumnItemPrefix(view, grid) + groundwork::BaseIntToStr(column, 10));
  item->SetChecked(checked);
  TProcessView* owner = &view;
  item->OnClick = [owner, item](TObject*) { OnColumnItemClick(*owner, item); };
  return item;
}

}  // namespace

bool IsDataGroupColumn(const std::u16string& property) {
  static const char16_t* const kGroup[] = {u"type",   u"datatype",   u"units",  u"upperlimit",
                                           u"target", u"lowerlimit", u"optimal"};
  for (const char16_t* name : kGroup)
    if (property == name) return true;
  return false;
}

bool IsStatusHistoryColumn(const std::u16string& property) {
  return property == u"status" || property == u"analysis" || property == u"results" || property == u"statusdate";
}

std::u16string ColumnItemPrefix(const TProcessView& view, const TNextGrid* grid) {
  if (!grid) return {};
  if (grid == view.gvInput) return u"miInputColumn";
  if (grid == view.gvOutput) return u"miOutputColumn";
  if (grid == view.gvProcess) return u"miProcessColumn";
  if (grid == view.gvLean) return u"miLeanColumn";
  return {};
}

bool IsColumnWithoutItem(const TProcessView& view, const TNextGrid* grid, int column) {
  if (column == 0) return true;
  // The variable grids therefore start their items at column 3, while the activity grids have
  // items for columns 1, 3, 4 and so on.
  if (grid == view.gvInput || grid == view.gvOutput) return column == 1 || column == 2;
  return column == 2;
}

TTBItemContainer* GetColumnMenuContainer(const TProcessView& view) {
  TNextGrid* grid = view.GetActiveGrid();
  return grid ? view.ColumnItemsOfGrid(grid) : nullptr;
}

TNextGrid* GetGridOfMenuItem(const TProcessView& view, const TComponent* item) {
  if (!item) return nullptr;
  // The name is searched for a fragment rather than a prefix, so the group items are found too,
  // provided their names contain "Input".
  const std::u16string& name = item->Name();
  if (name.find(u"Input") != std::u16string::npos) return view.gvInput;
  if (name.find(u"Output") != std::u16string::npos) return view.gvOutput;
  if (name.find(u"Process") != std::u16string::npos) return view.gvProcess;
  if (name.find(u"Lean") != std::u16string::npos) return view.gvLean;
  return nullptr;
}

void TProcessView::BuildColumnMenu(TNextGrid* grid) {
  TTBItemContainer* container = ColumnItemsOfGrid(grid);
  if (!container) return;
  // Set before the catalog is looked up, so a grid without a catalog still gets its popups, just
  // no column items.
  grid->OnContextPopup = [this, grid](TObject*, TPoint mouse, bool& handled) {
    OnGridContextPopup(*this, grid, mouse, handled);
  };
  CCatalogItem* catalog = GetCatalogOfGrid(grid);
  if (!catalog) return;
  TMenuItem* root = container->Items();
  // The items are appended without clearing the container, so a second call would add a second
  // set. RebuildColumnMenu is the one for later changes.
  for (int column = 0; column < grid->Columns().Count(); ++column) {
    if (IsColumnWithoutItem(*this, grid, column)) continue;
    root->Add(NewColumnItem(*this, grid, column, PropertyCaption(catalog, GetColumnProperty(column, grid)), true));
  }
  AddColumnCommands(*this, root);
}

void RebuildColumnMenu(TProcessView& view, TNextGrid* grid) {
  TTBItemContainer* container = view.ColumnItemsOfGrid(grid);
  if (!container) return;
  TMenuItem* root = container->Items();
  // The group items of the X variables stay; while the rebuild reads which columns show,
  // both groups are on.
  std::vector<TMenuItem*> kept;
  // A switched-off group hides its columns even where their items are checked. Read in that state,
  // Visible would turn a checked column into an unchecked one.
  std::vector<TMenuItem*> switchedOff;
  if (grid == view.gvInput) {
    for (TMenuItem* group : {view.miInputShowStatusHistory, view.miInputShowData})
      if (group && !group->Checked()) {
        view.OnToggleColumnGroup(group);
        switchedOff.push_back(group);
      }
    for (TMenuItem* group : {view.miInputShowData, view.miInputShowStatusHistory})
      if (group && root->IndexOf(group) >= 0) kept.push_back(group);
    // With both group items in front at positions 0 and 1, position 2 is the separator that closes
    // them off, and it is kept along with them.
    if (kept.size() == 2 && root->Count() > 2 && root->Items(2)->IsSeparator()) kept.push_back(root->Items(2));
    // Clear frees what the menu still holds, so the kept items have to be detached first or the
    // view's pointers to them would dangle.
    for (TMenuItem* item : kept) root->Remove(item);
  }
  root->Clear();
  for (TMenuItem* item : kept) root->Add(item);
  for (int column = 0; column < grid->Columns().Count(); ++column) {
    if (IsColumnWithoutItem(view, grid, column)) continue;
    TNxCustomColumn* shown = grid->Columns()[column];
    // Captions come from the headers, so custom columns are named as well, and the tags are the
    // indexes as they stand after the change.
    root->Add(NewColumnItem(view, grid, column, MenuText(shown->Header().Caption()), shown->Visible()));
  }
  AddColumnCommands(view, root);
  // Has to come after the new items are in the menu, because the toggle works by walking the items
  // and disabling them.
  for (TMenuItem* group : switchedOff) view.OnToggleColumnGroup(group);
}

void TProcessView::LinkColumnMenus(TNextGrid* grid) {
  TTBItemContainer* container = grid ? ColumnItemsOfGrid(grid) : nullptr;
  // Without a grid or container this stays null, and both menus end up empty and linked to
  // nothing.
  TMenuItem* items = container ? container->Items() : nullptr;
  // Both menus show nothing of their own: whatever they hold is freed before they show the
  // grid's container (whose items stay, being only linked).
  for (TMenuItem* menu : {pmHeaderMenu ? pmHeaderMenu->Items() : nullptr, miShowColumns}) {
    if (!menu) continue;
    menu->Clear();
    menu->SetLinkSubitems(nullptr);
    menu->SetLinkSubitems(items);
  }
}

void OnColumnItemClick(TProcessView& view, TMenuItem* item) {
  TNextGrid* grid = GetGridOfMenuItem(view, item);
  if (!grid) return;
  // An item greyed by its group keeps its check mark when clicked, and its column stays hidden.
  if (item->Enabled()) item->SetChecked(!item->Checked());
  ShowColumnOfItem(grid, item);
  if (grid->Editing()) grid->ApplyEditing();
  grid->EndEditing();
}

void TProcessView::OnToggleColumnGroup(TMenuItem* sender) {
  TNextGrid* grid = GetGridOfMenuItem(*this, sender);
  TTBItemContainer* container = GetColumnMenuContainer(*this);
  if (!grid || !container) return;
  const bool data = sender == miInputShowData;
  TMenuItem* root = container->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    const int column = static_cast<int>(item->Tag());
    if (item == miInputShowData || item == miInputShowStatusHistory || column < 1 || column >= grid->Columns().Count())
      continue;
    const std::u16string property = GetColumnProperty(column, grid);
    // Data and Status History are told apart by the sender alone: any sender other than
    // miInputShowData acts on the status group.
    if (data ? !IsDataGroupColumn(property) : !IsStatusHistoryColumn(property)) continue;
    // The group changes Enabled and leaves Checked alone, so each column's own choice survives: a
    // checked column hides with the group and returns with it, an unchecked one stays hidden both
    // times. As this flips the state instead of setting it, the items of a group must be enabled
    // exactly while the group is checked.
    item->SetEnabled(!item->Enabled());
    ShowColumnOfItem(grid, item);
  }
  sender->SetChecked(!sender->Checked());
}

void OnGridContextPopup(TProcessView& view, TNextGrid* grid, TPoint mouse, bool& handled) {
  if (!grid) return;
  // VCL passes (-1, -1) when the menu was asked for from the keyboard, so there is no mouse
  // position to test.
  const bool keyboard = mouse.X == -1 && mouse.Y == -1;
  if (view.Dragging()) {
    handled = true;
    return;
  }
  // For the status column, handled is set and nothing opens.
  if (grid == view.gvInput && keyboard && grid->SelectedColumn() == kStatusColumn) {
    handled = true;
    return;
  }
  if (!keyboard && grid->HitTest(mouse.X, mouse.Y).col == kStatusColumn && mouse.Y > grid->InputSize()) {
    handled = true;
    return;
  }
  if (keyboard) {
    handled = true;
    // The input row's cell when the input row is the selected one.
    const int row = grid->InputSelected() ? kNxInputRow : grid->SelectedRow();
    // With no mouse position to go by, the popup opens at the lower left corner of the selected
    // cell.
    const TRect cell = grid->GetCellRect(grid->SelectedColumn(), row);
    const TPoint at = grid->ClientToScreen(TPoint{cell.Left, cell.Bottom});
    if (view.pmProcess) view.pmProcess->Popup(at.X, at.Y);
    return;
  }
  // Below the header, handled is left as it came in, so the grid's own popup menu can open.
  if (mouse.Y > grid->HeaderSize()) return;
  handled = true;
  const int column = grid->HitTest(mouse.X, mouse.Y).col;
  // Must be stored before the popup opens, since the edit and delete commands take their column
  // from it.
  view.SetHeaderMenuColumn(column);
  if (TTBItemContainer* container = GetColumnMenuContainer(view)) {
    const int tab = view.TabOfGrid(grid);
    // The map is keyed by column index, so Edit and Delete show only over a user-defined column.
    const bool custom = tab >= 0 && view.CustomColumnProperties(tab).count(column) > 0;
    TMenuItem* root = container->Items();
    for (int i = 0; i < root->Count(); ++i) {
      TMenuItem* item = root->Items(i);
      // Made visible again each time because OnViewColumnsPopup hides this same shared item.
      if (item->Tag() == kAddColumnTag) item->SetVisible(true);
      if (item->Tag() == kCustomColumnCommandTag) item->SetVisible(custom);
    }
  }
  const TPoint at = grid->ClientToScreen(mouse);
  if (view.pmHeaderMenu) view.pmHeaderMenu->Popup(at.X, at.Y);
}

void TProcessView::OnColumnResize(TObject* sender, int column) {
  auto* grid = dynamic_cast<TNextGrid*>(sender);
  if (!grid) return;
  if (column == ActivityColumnOf(*this, grid)) {
    const int width = grid->Columns()[column]->Width();
    TNextGrid* grids[] = {gvInput, gvOutput, gvProcess, gvLean};
    std::vector<TNxColumnEvent> events;
    // Setting a width could raise the event again and re-enter this method, so the four handlers
    // are taken off first and put back, by the same index, once the widths are equal.
    for (TNextGrid* each : grids) events.push_back(std::exchange(each->OnColumnResize, nullptr));
    for (TNextGrid* each : grids) {
      const int activity = ActivityColumnOf(*this, each);
      // A grid that has not yet got its activity column is passed over.
      if (activity < each->Columns().Count()) each->Columns()[activity]->SetWidth(width);
    }
    for (std::size_t i = 0; i < events.size(); ++i) grids[i]->OnColumnResize = std::move(events[i]);
  }
  // Reached for any column, not just the activity column, so the rows are set to 18 after each
  // resize.
  grid->SetRowSize(kRowHeight);
}
