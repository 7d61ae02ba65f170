#pragma once
// Helpers for the views and dialogs that show data in a grid: columns built from the
// property definitions of a global-data catalog item, row selection, the screen point of
// a cell (for balloon messages), sorting the items of a drop-down column, whether the
// input row holds anything new, and keeping the status, percent-complete and actual-date
// controls of a schedule consistent through a status rule. They keep no state; none
// takes ownership of its arguments, and a null grid does nothing. User-interface thread.

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/project/StatusLogic.h"
#include "platform/vcl/Types.h"

class CCatalogItem;
namespace vcl {
class TComboBox;
class TDateTimePicker;
class TNextGrid;
class TNxCustomColumn;
class TNxComboBoxColumn;
}  // namespace vcl

// Column index to text: the property shown in the column, or its whole definition
// (CCatalogItem::GetPropertyString), which tells a view that a definition has changed.
using GridColumnMap = std::map<int, std::u16string>;

// The colour of a computed column, which takes no input.
inline constexpr vcl::TColor kComputedColumnColor = 13882323;

// Every column's input value is empty or its default value.
bool IsGridInputRowUnchanged(vcl::TNextGrid* grid);
// Every column's input value but those of `kept` goes back to its default: the input row
// is cleared (Escape on it).
void ClearGridInputRow(vcl::TNextGrid* grid, std::initializer_list<int> kept);
// The input row's column that a click or a typed key at `column` edits: the column itself
// when it is shown and takes input, else `promptColumn` (where the row's caption invites
// the typing), so that nothing typed on the row is lost.
int GridInputColumnAt(const vcl::TNextGrid& grid, int column, int promptColumn);
// Whether the column's editor takes free text (a text field, or a box whose list only
// offers choices); a date, a fixed list or a picture takes none.
bool GridColumnTakesText(const vcl::TNxCustomColumn& column);
// A click at a client point of the input row where its column takes no input opens the
// editor of `promptColumn` (the grid's own click opened none there). True when the point
// lies on the input row.
bool StartGridInputAt(vcl::TNextGrid& grid, vcl::TPoint clientPoint, int promptColumn);
// The step after the input row became a row: the rows sorted again by `sortColumn` (when
// it is one of the grid's) and the caret in the input row's `column`, empty. Taken at once,
// inside the Enter that added the row: a key or click the user sent meanwhile waits for it
// and then belongs to the next row.
void ReadyGridInputRow(vcl::TNextGrid& grid, int sortColumn, int column);
// Sorts the column's items by text without regard to case; each keeps its object.
void SortComboStrings(vcl::TNxComboBoxColumn* column);
// Selects the row (the last for one at or beyond the end, the input row when the grid has
// no rows, nothing for a negative one) and scrolls to it; a grid with rows also gets the
// focus without running its OnEnter.
void SelectGridRow(vcl::TNextGrid* grid, int row);
// The selected rows in order, read whole before a deletion removes any: the grid hands a
// removed row's selection to the row that takes its place, so reading the selection while
// rows go would take every row below the first selected one with them. Empty for a null grid.
std::vector<int> SelectedGridRows(vcl::TNextGrid* grid);
// The screen point at which to show a message for the cell: its left edge, 5 pixels below
// its top; row -1 is the input row (below the header when the grid shows none); (0, 0)
// without a grid, y 0 for the header of a column that does not exist.
vcl::TPoint GetGridCellScreenPos(vcl::TNextGrid* grid, int column, int row);
// Focuses the grid and selects the first row whose cell in the column refers to the
// object; nothing for a null object or a column out of range.
void SelectGridRowByObject(vcl::TNextGrid* grid, int column, const void* object);
// Reads the two dates (0 for an empty picker, else the whole day), the percentage (the
// selected item's object, 0 to 100) and the status (the object of the item whose text the
// box shows), lets the rule adjust them, and writes back what changed.
void UpdateStatusDateControls(vcl::TDateTimePicker* actualStart, vcl::TDateTimePicker* completion,
                              vcl::TComboBox* status, vcl::TComboBox* percent, CStatusLogic& rule);
// Adds a column for each property of the item whose Type equals the filter without regard
// to case (every property for a null or empty filter), in the item's order.
void FillGridColumns(vcl::TNextGrid* grid, CCatalogItem* item, GridColumnMap& names, const char16_t* typeFilter,
                     GridColumnMap& definitions);
// Adds the column of one property, whatever its Type, and scrolls to the last column.
void FillGridColumn(vcl::TNextGrid* grid, CCatalogItem* item, GridColumnMap& names, const char16_t* property,
                    GridColumnMap& definitions);
void SetGridColumnsFontName(vcl::TNextGrid* grid, const char16_t* fontName);
