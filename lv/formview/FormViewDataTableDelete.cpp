// The context menu's delete of the repeating rows or columns under the selected cells:
// from the form only, from the table (its items leave the manual list) or from the project
// (its items are deleted).

#include <cstdlib>
#include <set>

#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formview/ControlValues.h"
#include "lv/formview/FormView.h"
#include "lv/viewbase/MessageBox.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

int RepeatIndexOf(IHTMLElement* element, const char16_t* attribute) {
  // A missing element, a missing attribute and a text without a leading number all give 0, which
  // RepeatIndexes treats as no index.
  const std::u16string text = element ? GetHTMLNodeAttributeText(element, attribute) : u"";
  return text.empty() ? 0 : std::atoi(groundwork::ToUtf8(text).c_str());
}

// The repeat indexes of the rows (or the repeating columns) of the cells, ascending.
std::set<int> RepeatIndexes(const std::vector<IHTMLTableCell*>& cells, ELine line) {
  // The set removes duplicates as well as sorting: cells in rows 3, 1 and 3 give 1 and 3, so no
  // line is deleted twice.
  std::set<int> indexes;
  for (IHTMLTableCell* cell : cells) {
    auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
    if (!element) continue;
    int index = 0;
    // A column's index is stored on the cell itself, a row's index on the element that contains
    // the cell.
    if (line == ELine::kColumn) {
      index = RepeatIndexOf(element.get(), u"clv:repeatcolindex");
    } else {
      ComPtr<IHTMLElement> row;
      element->get_parentElement(ComOut(row));
      index = RepeatIndexOf(row.get(), u"clv:repeatrowindex");
    }
    // Valid indexes start at 1, so cells outside the repeating lines, such as those without the
    // attribute, drop out here.
    if (index > 0) indexes.insert(index);
  }
  return indexes;
}

}  // namespace

void TFormView::OnDataTableCommandClick(vcl::TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  // The Tag holds the EDataTableDelete value. Without a component the mildest row command is
  // taken, which changes only the form.
  const int tag = component ? component->Tag() : static_cast<int>(kDeleteRowsFromForm);
  TReleasedList<IHTMLTableCell> cells;
  if (auto document = Document())
    GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kEnclosingCell);
  DeleteDataTableLines(static_cast<EDataTableDelete>(tag), cells.items);
}

void TFormView::DeleteDataTableLines(EDataTableDelete command, const std::vector<IHTMLTableCell*>& cells) {
  // Relies on the order of the enum: the row commands come before kDeleteColumnsFromForm, the
  // column commands from it onwards. A new value has to respect that split.
  const ELine line = command < kDeleteColumnsFromForm ? ELine::kRow : ELine::kColumn;
  if (cells.empty() || !m_formDoc) return;
  IHTMLTable* rawTable = nullptr;
  // The first cell determines the table for all of them; the indexes collected below are applied
  // to that table only.
  GetContainingTable(cells.front(), &rawTable);
  auto table = webtext::QueryAs<IHTMLElement>(ComPtr<IHTMLTable>::Adopt(rawTable).get(), IID_IHTMLElement);
  if (!table) return;
  const std::set<int> indexes = RepeatIndexes(cells, line);
  if (command == kDeleteRowsFromForm || command == kDeleteColumnsFromForm) {
    DeleteLinesFromForm(table.get(), line, indexes);
  } else {
    // What remains is a delete from the table or from the project; both work on the bound items,
    // and only this flag separates them.
    const bool fromProject = command == kDeleteRowsFromProject || command == kDeleteColumnsFromProject;
    DeleteBoundLines(table.get(), line, indexes, fromProject ? EFromProject::kYes : EFromProject::kNo);
  }
}

// The data XML loses the lines from the last one on, so that the earlier indexes hold;
// the page loses the same rows one by one in the same order.
void TFormView::DeleteLinesFromForm(IHTMLElement* table, ELine line, const std::set<int>& indexes) {
  // Leaves before the undo step is pushed, so a selection without repeating lines adds no empty
  // step.
  if (indexes.empty()) return;
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
  // Pushed before the first change, because the step has to hold the table and its data as they
  // were.
  PushFormUndo(*m_undo, table, CFormUndoRedo::kDataTable, nullptr, data);
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
    if (line == ELine::kRow) DeleteRowFromXMLDoc(data, id.c_str(), *it);
    if (line == ELine::kColumn) DeleteColumnFromXMLDoc(data, id.c_str(), *it);
  }
  // Deleted columns are shown by refreshing the whole table from the changed data. Deleted rows
  // are taken out of the page in place, after which only the kept rows are reloaded.
  if (line == ELine::kColumn) {
    RefreshDataTable(table, ECaret::kLeave, EUndoHistory::kKeep);
  } else {
    CUpdateDataTable updater(table);
    std::vector<ComPtr<IHTMLElement>> kept;
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
      IHTMLElement* keptRow = nullptr;
      // DeleteRows counts from 0 and the repeat index from 1. For the indexes 1 and 3 it is called
      // with 2 and then with 0, one row each time; the other way round, the third row would have
      // moved up before its turn.
      updater.DeleteRows(
          *it - 1, 1, &keptRow,
          m_columnGrouping ? CUpdateDataTable::EMergedCells::kAdjust : CUpdateDataTable::EMergedCells::kLeave);
      // A row handed back comes with a reference that the list takes over, so it lives until
      // ReloadKeptLines has used it.
      if (keptRow) kept.push_back(ComPtr<IHTMLElement>::Adopt(keptRow));
    }
    ReloadKeptLines(kept, /*enable=*/false);
    ScheduleFillOutUpdate(ERebuildPaths::kYes, table, ERun::kLater);
  }
  CRuntimeManager::Instance().SetDirty(true);
}

void TFormView::DeleteBoundLines(IHTMLElement* table, ELine line, const std::set<int>& indexes,
                                 EFromProject fromProject) {
  CDataStore* store = m_formDoc->GetDataStore();
  auto grid = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  if (!store || !store->GetDataItems() || !grid) return;
  std::vector<CDataItem*> items;
  // All items are resolved before anything changes, while the table's rows and columns still match
  // the indexes. A line whose GUID finds no item is skipped.
  for (int index : indexes) {
    const GUID guid = line == ELine::kRow ? GetDataIDFromRow(grid.get(), index) : GetDataIDFromCol(grid.get(), index);
    if (CDataItem* item = store->GetDataItems()->Find(CDataItemFindByGUID(guid))) items.push_back(item);
  }
  if (fromProject == EFromProject::kYes) {
    // Asked before the first removal; any answer but Yes leaves the project and the undo history
    // unchanged.
    if (ShowMessageBox(LoadLvString(IDS_FORM_CANNOT_UNDO_CONTINUE), vcl::mtWarning,
                       vcl::MsgDlgSet({vcl::mbYes, vcl::mbNo})) != vcl::mrYes)
      return;
    for (CDataItem* item : items) store->GetDataItems()->Remove(item);
    // The removal can't be undone, and older steps could bring back a form state that refers to
    // the removed items, so the history is dropped.
    m_undo->Clear();
    return;
  }
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  const std::string id = groundwork::ToUtf8(GetHTMLNodeAttributeText(table, u"id"));
  const char* name = line == ELine::kRow ? "filter-row-manual" : "filter-col-manual";
  std::u16string filter = groundwork::FromUtf8(GetAttribFromDataTable(data, id.c_str(), name));
  // Each pass takes the filter left by the previous one, so all items leave the manual list in a
  // single update of the data.
  for (CDataItem* item : items) filter = AlterManualFilter(filter.c_str(), item, store, /*add=*/false);
  // Comes after the new filter is worked out but before it is written, so the undo step still
  // holds the old list.
  PushFormUndo(*m_undo, table, CFormUndoRedo::kDataTable, nullptr, data);
  UpdateManualFilter(data, id.c_str(), name, groundwork::ToUtf8(filter).c_str());
  // The shared data is evaluated with the new filter first, and the page's table is refreshed from
  // the result. kKeep preserves the undo step just pushed.
  ExecuteSharedData(data, store);
  RefreshDataTable(table, ECaret::kLeave, EUndoHistory::kKeep);
}
