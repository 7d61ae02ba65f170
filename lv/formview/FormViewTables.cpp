// The Table menu of a design page, the sorting of a data table by a column and the paste
// of a block of clipboard cells into a data table of a fill-out page.

#include <cstdlib>

#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formdialogs/DataTableBindings.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Menus.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using vcl::TObject;

namespace {

using TCells = TReleasedList<IHTMLTableCell>;

ComPtr<IHTMLElement> TableOf(IHTMLTableCell* cell) {
  IHTMLTable* table = nullptr;
  GetContainingTable(cell, &table);
  return webtext::QueryAs<IHTMLElement>(ComPtr<IHTMLTable>::Adopt(table).get(), IID_IHTMLElement);
}

}  // namespace

int TFormView::InsertRoom(ELine line, ETableKind kind, int current) {
  const bool data = kind == ETableKind::kData;
  const int largest =
      line == ELine::kRow ? (data ? kMaxDataRows : kMaxLayoutRows) : (data ? kMaxDataColumns : kMaxLayoutColumns);
  return largest - current;
}

// The selected cells, the caret's cell when none is; else the cell of the last sort icon.
void TFormView::TakeCommandCells(TReleasedList<IHTMLTableCell>& cells, TElementCells elements) {
  GetSelectedTableCells(cells.items, Document().get(), TCaretCell::kTake, elements);
  if (!cells.items.empty() || !m_sortCell) return;
  m_sortCell->AddRef();
  cells.items.push_back(m_sortCell.get());
}

void TFormView::OnTableCommandClick(TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  if (!component || !Document()) return;
  TCells cells;
  TakeCommandCells(cells, TElementCells::kEnclosingCell);
  m_sortCell = nullptr;
  if (cells.items.empty()) return;
  ComPtr<IHTMLElement> table = TableOf(cells.items.front());
  if (!table) return;
  RunTableCommand(static_cast<ETableCommand>(component->Tag()), table.get(), cells.items);
}

void TFormView::RunTableCommand(ETableCommand command, IHTMLElement* table, const TABLECELL_VECTOR& cells) {
  auto grid = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  const ETableKind kind = IsDataTable(grid.get()) ? ETableKind::kData : ETableKind::kLayout;
  CTableHelper layout(grid.get());
  CDataTableHelper data(grid.get());
  if (command >= kSelectTable && command <= kSelectCell) {
    if (command == kSelectTable) layout.SelectTable();
    if (command == kSelectRows) layout.SelectRow(cells);
    if (command == kSelectColumns) layout.SelectColumn(cells);
    if (command == kSelectCell) layout.SelectCell(cells.front());
    HideCaret(Document().get());
    return;
  }
  CHtmlUndoRedo unit(Document().get(), u"");
  switch (command) {
    case kInsertRows:
    case kInsertColumns: InsertTableLines(command == kInsertRows ? ELine::kRow : ELine::kColumn, table, cells); break;
    case kDeleteTable: layout.DeleteTable(); break;
    case kDeleteRows:
      layout.DeleteRow(cells);
      RefreshElement(table);
      break;
    case kDeleteColumns:
      layout.DeleteColumn(cells);
      UpdateTableDataSources(table);
      break;
    case kMergeCells:
      layout.MergeCells(
          cells, BehaviorFactory(),
          kind == ETableKind::kData ? CTableHelper::TTableKind::kData : CTableHelper::TTableKind::kLayout);
      break;
    case kSplitCell: SplitCells(table, cells); break;
    case kSetRepeatCol:
    case kRemoveRepeatCol:
      if (command == kSetRepeatCol) data.SetAsRepeatCol(cells);
      if (command == kRemoveRepeatCol) data.RemoveRepeatCol();
      UpdateTableDataSources(table);
      InvalidateDocumentRect(nullptr);
      break;
    case kColumnWidth:
    case kRowHeight: SetCellSize(command == kColumnWidth ? ELine::kColumn : ELine::kRow, table, cells); break;
    case kDistributeColumns: layout.DistributeColumnWidths(cells); break;
    case kDistributeRows: layout.DistributeRowHeights(cells); break;
    default: break;
  }
}

// A table that is full opens no dialog: the room left is what may be asked for.
void TFormView::InsertTableLines(ELine line, IHTMLElement* table, const TABLECELL_VECTOR& cells) {
  auto grid = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  const ETableKind kind = IsDataTable(grid.get()) ? ETableKind::kData : ETableKind::kLayout;
  int rows = 0, columns = 0;
  CTableHelper layout(grid.get());
  layout.GetTableSize(&rows, &columns);
  const int room = InsertRoom(line, kind, line == ELine::kRow ? rows : columns);
  if (room < 1) return;
  TTableInsert insert;
  if (!AskTableInsert(line, room, insert)) return;
  const int count = std::min(insert.count, room);
  if (count < 1) return;
  if (kind == ETableKind::kLayout) {
    const auto place = insert.before ? CTableHelper::TInsert::kBefore : CTableHelper::TInsert::kAfter;
    if (line == ELine::kRow) layout.InsertRow(cells, place, count);
    if (line == ELine::kColumn) layout.InsertColumn(cells, place, count);
    return;
  }
  CDataTableHelper data(grid.get());
  const auto place = insert.before ? CDataTableHelper::TInsert::kBefore : CDataTableHelper::TInsert::kAfter;
  if (line == ELine::kRow) data.InsertRow(cells, place, count);
  if (line == ELine::kColumn) {
    data.InsertColumn(cells, place, count);
    NameNewColumnControls(table);
  }
}

void TFormView::SplitCells(IHTMLElement* table, const TABLECELL_VECTOR& cells) {
  TCellSplit split;
  if (!AskCellSplit(split) || split.count < 1) return;
  auto grid = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  for (IHTMLTableCell* cell : cells) {
    CTableHelper helper(grid.get());
    helper.SplitCell(cell, split.columns ? CTableHelper::TSplit::kColumns : CTableHelper::TSplit::kRows, split.count);
  }
}

void TFormView::SetCellSize(ELine line, IHTMLElement* table, const TABLECELL_VECTOR& cells) {
  CTableHelper helper(webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable).get());
  int size = line == ELine::kColumn ? helper.GetColumnWidth(cells) : helper.GetRowHeight(cells);
  if (!AskCellSize(line, size)) return;
  if (line == ELine::kColumn) helper.SetColumnWidth(cells, size);
  if (line == ELine::kRow) helper.SetRowHeight(cells, size);
}

// The bindings of a data table follow its columns.
void TFormView::UpdateTableDataSources(IHTMLElement* table) { CheckDataTableBindings(table); }

// Every control a data table's new column made carries the placeholder name until here.
void TFormView::NameNewColumnControls(IHTMLElement* table) {
  for (;;) {
    CHtmlElemFindByAttribute found(u"clv:controlname", CDataTableHelper::kTempControlName, /*stopAtFirst=*/true);
    IterateHtmlDocDown(table, &found);
    IHTMLElement* raw = nullptr;
    found.GetElement(&raw, 0);
    auto control = ComPtr<IHTMLElement>::Adopt(raw);
    if (!control) return;
    SetHTMLNodeAttribute(control.get(), u"clv:controlname", NewControlName().c_str());
    if (IBehaviorFactory* factory = BehaviorFactory()) factory->SetElement(control.get());
  }
}

// ---- Sorting --------------------------------------------------------------------------------

void TFormView::OnSortDataTable(TObject* sender) {
  auto* item = dynamic_cast<vcl::TMenuItem*>(sender);
  if (!item) return;
  vcl::TCursorGuard busy;
  SaveActiveElementValue();
  TCells cells;
  TakeCommandCells(cells, TElementCells::kCellsOnly);
  m_sortCell = nullptr;
  SortDataTableColumn(item->Tag() == 0 ? ESortOrder::kAscending : ESortOrder::kDescending, cells.items);
}

// The undo record goes on the stack only when there is something to sort.
void TFormView::SortDataTableColumn(ESortOrder order, const TABLECELL_VECTOR& cells) {
  if (cells.empty() || !m_formDoc) return;
  ComPtr<IHTMLElement> table = TableOf(cells.front());
  auto grid = webtext::QueryAs<IHTMLTable>(table.get(), IID_IHTMLTable);
  if (!grid || !IsDataTable(grid.get())) return;
  const std::u16string id = GetHTMLNodeAttributeText(table.get(), u"id");
  std::u16string name;
  int column = -1;
  CDataTableHelper(grid.get()).GetSortableCtrlNameInSelectedCol(cells, name, &column);
  if (id.empty() || name.empty()) return;
  PushFormUndo(*m_undo, table.get(), CFormUndoRedo::kDataTable, nullptr, m_formDoc->GetDataXmlDoc());
  SortDataTable(m_formDoc->GetDataXmlDoc(), id.c_str(), name.c_str(), order == ESortOrder::kAscending, column);
  CRuntimeManager::Instance().SetDirty(true);
  RefreshDataTable(table.get(), ECaret::kLeave, EUndoHistory::kKeep);
}

// ---- Pasting cells --------------------------------------------------------------------------

void TFormView::PasteIntoDataTable() {
  std::vector<std::vector<std::u16string>> rows;
  ReadClipboardTable(rows, /*trimCells=*/false);
  if (rows.empty() || !m_formDoc) return;
  TCells cells;
  GetSelectedTableCells(cells.items, Document().get(), TCaretCell::kTake, TElementCells::kCellsOnly);
  if (cells.items.empty()) return;
  IHTMLTableCell* cell = cells.items.front();
  ComPtr<IHTMLElement> table = TableOf(cell);
  auto grid = webtext::QueryAs<IHTMLTable>(table.get(), IID_IHTMLTable);
  auto cellElement = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  ComPtr<IHTMLElement> row;
  if (cellElement) cellElement->get_parentElement(ComOut(row));
  if (!grid || !row || !IsDataTable(grid.get())) return;
  const std::u16string repeatRow = GetHTMLNodeAttributeText(row.get(), u"clv:repeatrowindex");
  const std::u16string repeatCol = GetHTMLNodeAttributeText(cellElement.get(), u"clv:repeatcolindex");
  const std::u16string id = GetHTMLNodeAttributeText(table.get(), u"id");
  if (repeatRow.empty() && repeatCol.empty()) return;
  if (CDataTableHelper(grid.get()).CanPopulateFromClipboard(cell)) {
    CHtmlElemFindCLVControls controls;
    IterateHtmlDocDown(cellElement.get(), &controls);
    IHTMLElement* raw = nullptr;
    controls.GetElement(&raw, 0);
    auto control = ComPtr<IHTMLElement>::Adopt(raw);
    const std::u16string controlId = control ? GetHTMLNodeAttributeText(control.get(), u"id") : u"";
    PushFormUndo(*m_undo, table.get(), CFormUndoRedo::kDataTable, nullptr, m_formDoc->GetDataXmlDoc());
    const int rowIndex = std::atoi(groundwork::ToUtf8(repeatRow).c_str());
    const int colIndex = repeatCol.empty() ? -1 : std::atoi(groundwork::ToUtf8(repeatCol).c_str());
    if (!id.empty() && !controlId.empty())
      PasteRowsInto(table.get(), cellElement.get(), rows, rowIndex, colIndex, controlId);
  }
  WriteBoundControlsOf(id);
}

void TFormView::PasteRowsInto(IHTMLElement* table, IHTMLElement* cell,
                              const std::vector<std::vector<std::u16string>>& rows, int rowIndex, int colIndex,
                              const std::u16string& controlId) {
  const std::string text = GetXML(m_formDoc->GetDataXmlDoc());
  groundwork::XmlDocHandle copy(ParseXML(text.c_str(), static_cast<int>(text.size())));
  if (!copy) return;
  const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
  std::u16string message;
  if (!PopulateDataTable(copy.get(), id.c_str(), rowIndex, colIndex, controlId.c_str(), rows, message)) {
    auto placed = webtext::QueryAs<IHTMLElement2>(cell, IID_IHTMLElement2);
    ComPtr<IHTMLRect> rect;
    if (placed) placed->getBoundingClientRect(ComOut(rect));
    LONG left = 0, bottom = 0;
    if (rect) {
      rect->get_left(&left);
      rect->get_bottom(&bottom);
    }
    const vcl::TPoint screen = ClientToScreen(vcl::TPoint{static_cast<int>(left), static_cast<int>(bottom)});
    ShowBalloonHintAt(message, bkError, screen.X, screen.Y);
    return;
  }
  m_formDoc->SetDataXML(GetXML(copy.get()).c_str());
  CRuntimeManager::Instance().SetDirty(true);
  RefreshDataTable(table, ECaret::kRestore, EUndoHistory::kKeep);
}

// A bound table passes the pasted values on to its data items.
void TFormView::WriteBoundControlsOf(const std::u16string& tableId) {
  ComPtr<IHTMLElement> table = TableById(tableId);
  if (!table) return;
  if (GetHTMLNodeAttributeText(table.get(), u"clv:datasrc-row").empty() &&
      GetHTMLNodeAttributeText(table.get(), u"clv:datasrc-col").empty())
    return;
  CHtmlElemFindByAttribute bound(u"clv:datasrc", /*stopAtFirst=*/false);
  IterateHtmlDocDown(table.get(), &bound);
  for (int i = 0; i < bound.GetNumberOfElements(); ++i) {
    IHTMLElement* raw = nullptr;
    bound.GetElement(&raw, i);
    auto control = ComPtr<IHTMLElement>::Adopt(raw);
    if (control) WriteControlValueToGlobalData(control.get());
  }
}
