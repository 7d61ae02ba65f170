#pragma once
// The column menus of the process data view's four grids: per grid one checkable item per
// column that can be hidden, then "Add a Column...", "Edit Column..." and "Delete Column";
// for the X variables also the group items "Data" and "Status History", which switch whole
// groups of columns. The same items show in the header popup and in the View menu's
// "Columns" submenu (linked, never copied). Also the grids' context popups and the one
// width the four activity columns share.
//
// An item's grid is found from its name ("miInputColumn3" belongs to the X variables); an
// item's column is its tag. A column shows while its item is checked and enabled; an item
// greyed by its group cannot be toggled. Captions show an ampersand as it is. User-
// interface thread only.

#include <string>

class TProcessView;
namespace vcl {
class TComponent;
class TMenuItem;
class TNextGrid;
class TTBItemContainer;
struct TPoint;
}  // namespace vcl

// The tags of the column commands.
inline constexpr int kAddColumnTag = 10000;
inline constexpr int kCustomColumnCommandTag = 12345;
// The tags of the two group items of the X variables' menu.
inline constexpr int kDataGroupTag = -4;
inline constexpr int kStatusHistoryGroupTag = -5;

// The two column groups of the X variables, by property name (exact comparison).
bool IsDataGroupColumn(const std::u16string& property);
bool IsStatusHistoryColumn(const std::u16string& property);
// The name prefix of a grid's column items ("miInputColumn", ...); empty for another control.
std::u16string ColumnItemPrefix(const TProcessView& view, const vcl::TNextGrid* grid);
// Whether a grid's column gets no item: the icon column, and the activity and name columns
// of the variable grids or the activity path of the activity grids.
bool IsColumnWithoutItem(const TProcessView& view, const vcl::TNextGrid* grid, int column);

// The container of the active grid's items, or null.
vcl::TTBItemContainer* GetColumnMenuContainer(const TProcessView& view);
// The grid the item's name names, or null.
vcl::TNextGrid* GetGridOfMenuItem(const TProcessView& view, const vcl::TComponent* item);
// A column item was clicked: an enabled item toggles; its column follows the item.
void OnColumnItemClick(TProcessView& view, vcl::TMenuItem* item);
// Rebuilds the grid's column items from its columns as they are now (captions from the
// headers, checked as the columns show), keeping the X variables' group items and states.
void RebuildColumnMenu(TProcessView& view, vcl::TNextGrid* grid);
// The grids' context popup: `mouse` in the grid's client area, (-1, -1) from the keyboard;
// `handled` stops the grid's own popup menu.
void OnGridContextPopup(TProcessView& view, vcl::TNextGrid* grid, vcl::TPoint mouse, bool& handled);
