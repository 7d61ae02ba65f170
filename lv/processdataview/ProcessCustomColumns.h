#pragma once
// The user-defined columns of the process data view: adding, editing and deleting a
// column through the field dialog as one undoable step, the custom columns of the four
// grids kept in step with the catalog after any change of the data definitions, and the
// row filter "Only Rows With Data" of the two activity grids.
//
// A column change is one undo group: an opening marker, the custom catalog item's state,
// the state of every row's data item, the catalog's state a second time and a closing
// marker, both markers counting the entries between them. A dialog closed without OK, or
// a deletion answered No, leaves no entry. A column whose property no longer has a column
// removes nothing. User-interface thread only.

#include <string>
#include <vector>

class CCatalogItem;
class CDataItem;
class TProcessView;
namespace vcl {
class TNextGrid;
}

// The item type and category of a grid's items: "xvariable" and "yvariable" without a
// category, "activity" with "process" or "lean"; empty for another control.
struct ProcessGridType {
  std::u16string type;
  std::u16string category;
};
ProcessGridType GridTypeOf(const TProcessView& view, const vcl::TNextGrid* grid);

// The commands of the column menus and the tasks pane, on the visible grid.
void OnProcessNewField(TProcessView& view);
void OnProcessEditField(TProcessView& view);
void OnProcessDeleteField(TProcessView& view);
// The field dialog for the field (empty: a new one) of the type and category, with its
// undo group.
void RunProcessFieldDialog(TProcessView& view, const std::u16string& type, const std::u16string& category,
                           const std::u16string& field);

// The three steps of a column change's undo group, on the visible grid.
void BeginColumnChangeUndo(TProcessView& view);
void CommitColumnChangeUndo(TProcessView& view);
void DiscardColumnChangeUndo(TProcessView& view);

// Brings the grid's custom columns in step with the custom catalog item attached to the
// type's catalog item, refills the rows and rebuilds the grid's column menu.
void SyncCustomColumns(TProcessView& view, vcl::TNextGrid* grid, CCatalogItem* typeCatalog);

// The column property strings that changed: what stands in both lists (one occurrence
// each) is struck from both, so `shown` keeps the columns to remove and `current` the
// fields to add.
void StrikeCommonStrings(std::vector<std::u16string>& shown, std::vector<std::u16string>& current);
// The property name of a property string: the text before its first comma.
std::u16string PropertyOfString(const std::u16string& propertyString);

// Whether an activity has a value in any data property or any property of the custom
// catalog item of activities (null: none).
bool ActivityItemHasData(CDataItem* item, CCatalogItem* customActivities);
