// The rows and columns of data tables: the menus of the table painter's icons and their
// commands. The data XML changes first, then the page the same way: new rows and columns
// are wired like the rest of the page, and a bound table whose shared data does not fill
// its rows is rebuilt whole instead.

#include <cstdlib>

#include "core/catalog/CatalogItem.h"
#include "core/document/GlobalDataUpdate.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/AddMultipleRowsOrColsDialog.h"
#include "lv/formdialogs/DataTableBindings.h"
#include "lv/formview/ControlValues.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/RotatedTextHeight.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Menus.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;
using vcl::TMenuItem;
using vcl::TObject;

// What differs between rows and columns: the items of their menu, the page's attributes
// and the data XML's.
struct TFormView::TLineNames {
  const char16_t* add;
  const char16_t* multiple;
  const char16_t* remove;
  const char16_t* fromProject;
  const char16_t* selectExisting;
  const char16_t* dataSrc;
  const char16_t* dataMode;
  const char* xmlDataMode;
  const char* xmlFilter;
  unsigned addCaption, multipleCaption, removeCaption;
};

namespace {

constexpr int kWithValuesTag = 100;

// A catalog flag counts as set when its text read as a number is not 0.
bool IsFlagSet(const CCatalogItem& type, int flag) {
  return std::atoi(groundwork::ToUtf8(type.GetItemFlag(flag)).c_str()) != 0;
}

std::string Utf8(const std::u16string& text) { return groundwork::ToUtf8(text); }

std::vector<ComPtr<IHTMLElement>> ControlsBelow(IHTMLElement* element) {
  CHtmlElemFindCLVControls finder;
  IterateHtmlDocDown(element, &finder);
  std::vector<ComPtr<IHTMLElement>> controls;
  for (int i = 0; i < finder.GetNumberOfElements(); ++i) {
    IHTMLElement* control = nullptr;
    finder.GetElement(&control, i);
    if (control) controls.push_back(ComPtr<IHTMLElement>::Adopt(control));
  }
  return controls;
}

}  // namespace

const TFormView::TLineNames& TFormView::NamesOf(ELine line) {
  static const TLineNames kRowNames{u"miAddRow",
                                    u"miAddMultipleRows",
                                    u"miDeleteRow",
                                    u"miDeleteRowItemFromProject",
                                    u"miSelectExistingRowItem",
                                    u"clv:datasrc-row",
                                    u"clv:datamode-row",
                                    "datamode-row",
                                    "filter-row-manual",
                                    IDS_FORM_ADD_ROW,
                                    IDS_FORM_MULTIPLE_ROWS,
                                    IDS_FORM_DELETE_ROW};
  static const TLineNames kColumnNames{u"miAddCol",
                                       u"miAddMultipleCols",
                                       u"miDeleteCol",
                                       u"miDeleteColItemFromProject",
                                       u"miSelectExistingColItem",
                                       u"clv:datasrc-col",
                                       u"clv:datamode-col",
                                       "datamode-col",
                                       "filter-col-manual",
                                       IDS_FORM_ADD_COLUMN,
                                       IDS_FORM_MULTIPLE_COLUMNS,
                                       IDS_FORM_DELETE_COLUMN};
  return line == ELine::kRow ? kRowNames : kColumnNames;
}

// ---- The painter's click and its menus ---------------------------------------------------

int TFormView::OnTablePainterClick(int x, int y, IDispatch* element, ETablePainterEvent event, int index,
                                   bool rightClick) {
  SaveActiveElementValue();
  const vcl::TPoint screen = ClientToScreen(vcl::TPoint{x, y});
  if (event == tpeRowIconClick || event == tpeColIconClick) {
    const ELine line = event == tpeRowIconClick ? ELine::kRow : ELine::kColumn;
    m_clickedTable = webtext::QueryAs<IHTMLTable>(element, IID_IHTMLTable);
    m_clickedIndex = index;
    auto table = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
    if (!table || !m_formDoc) return 0;
    PrepareLineMenu(line, table.get());
    (line == ELine::kRow ? pmTableRow : pmTableCol)->Popup(screen.X, screen.Y);
  } else if (event == tpeSortIconClick) {
    if (auto cell = webtext::QueryAs<IHTMLTableCell>(element, IID_IHTMLTableCell)) {
      m_sortCell = cell;
      pmSort->Popup(screen.X, screen.Y);
    }
  }
  // The view's menu answered the right click: the browser's context menu that follows it
  // does not open over it.
  if (rightClick) SuppressNextContextMenu();
  return 0;
}

void TFormView::PrepareLineMenu(ELine line, IHTMLElement* table) {
  const TLineNames& names = NamesOf(line);
  const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  const int count = line == ELine::kRow ? GetNumberOfRepeatingRowsFromXMLDoc(data, id.c_str())
                                        : GetNumberOfRepeatingColumnsFromXMLDoc(data, id.c_str());
  m_groupingValues.clear();
  MenuItem(names.add)->SetCaption(LoadLvString(names.addCaption));
  MenuItem(names.multiple)->SetCaption(LoadLvString(names.multipleCaption));
  MenuItem(names.remove)->SetCaption(LoadLvString(names.removeCaption));
  MenuItem(names.selectExisting)->SetCaption(u"Select");
  if (GetHTMLNodeAttributeText(table, names.dataSrc).empty()) {
    PreparePlainMenu(line, id, count);
  } else {
    PrepareDataBoundMenu(line, table, count);
  }
}

void TFormView::PreparePlainMenu(ELine line, const std::u16string& tableId, int repeatCount) {
  const TLineNames& names = NamesOf(line);
  if (line == ELine::kRow) {
    GetGroupingFieldValue(m_formDoc->GetDataXmlDoc(), tableId.c_str(), m_clickedIndex, m_groupingValues);
    FillWithValuesMenu();
  }
  MenuItem(names.add)->SetVisible(true);
  MenuItem(names.add)->SetEnabled(true);
  MenuItem(names.remove)->SetEnabled(repeatCount > 1);
  MenuItem(names.fromProject)->SetVisible(false);
  MenuItem(names.selectExisting)->SetVisible(false);
}

// One item per grouping value: the i-th repeats the values 0..i, joined by " / ".
void TFormView::FillWithValuesMenu() {
  TMenuItem* withValues = MenuItem(u"miAddRowWithValue");
  withValues->Clear();
  withValues->SetVisible(!m_groupingValues.empty());
  std::u16string caption;
  for (size_t i = 0; i < m_groupingValues.size(); ++i) {
    if (i) caption += u" / ";
    caption += m_groupingValues[i].second;
    auto* item = New<vcl::TTBXItem>(this);
    item->SetCaption(caption);
    item->SetTag(kWithValuesTag + static_cast<int>(i));
    item->OnClick = [this](TObject* sender) { OnAddRow(sender); };
    withValues->Add(item);
  }
}

void TFormView::PrepareDataBoundMenu(ELine line, IHTMLElement* table, int repeatCount) {
  const TLineNames& names = NamesOf(line);
  if (line == ELine::kRow) MenuItem(u"miAddRowWithValue")->SetVisible(false);
  MenuItem(names.multiple)->SetCaption(LoadLvString(IDS_FORM_MULTIPLE));
  TMenuItem* add = MenuItem(names.add);
  TMenuItem* remove = MenuItem(names.remove);
  TMenuItem* fromProject = MenuItem(names.fromProject);
  TMenuItem* select = MenuItem(names.selectExisting);
  fromProject->SetVisible(false);
  if (!m_formDoc->GetDataStore() || GetHTMLNodeAttributeText(table, names.dataSrc).empty()) return;
  CCatalogItem* type = BoundType(table, line);
  if (!type) {
    for (TMenuItem* item : {add, remove, fromProject, select}) item->SetEnabled(false);
    return;
  }
  const std::u16string singular = type->GetItemFlag(IF_UINAME), plural = type->GetItemFlag(IF_UINAMEPLURAL);
  add->SetVisible(IsFlagSet(*type, IF_CANCREATE));
  add->SetCaption(FormatStringResource(IDS_FORM_CREATE_NEW_ITEM, {singular}));
  CHtmlElemFindByAttribute bound(u"clv:datasrc", /*stopAtFirst=*/true);
  IterateHtmlDocDown(table, &bound);
  const bool hasDataControls = bound.GetNumberOfElements() > 0;
  const bool canDelete = IsFlagSet(*type, IF_CANDELETE);
  auto grid = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  const GUID first = line == ELine::kRow ? GetDataIDFromRow(grid.get(), 1) : GetDataIDFromCol(grid.get(), 1);
  const bool emptyOnly = repeatCount == 1 && first == GUID_NULL;
  fromProject->SetVisible(canDelete);
  fromProject->SetEnabled(canDelete && !emptyOnly && hasDataControls);
  fromProject->SetCaption(FormatStringResource(IDS_FORM_DELETE_FROM_PROJECT, {singular}));
  const std::u16string mode = GetHTMLNodeAttributeText(table, names.dataMode);
  const bool manual = mode == u"manual";
  add->SetEnabled(manual || mode == u"all");
  remove->SetEnabled(manual && !emptyOnly);
  remove->SetCaption(FormatStringResource(IDS_FORM_DELETE_FROM_TABLE, {singular}));
  select->SetVisible(manual);
  select->SetCaption(FormatStringResource(IDS_FORM_SELECT_EXISTING, {plural}));
}

// The catalog type a bound table's rows or columns stand for; null for a plain table, a
// form without data store or a type the project lacks.
CCatalogItem* TFormView::BoundType(IHTMLElement* table, ELine line) {
  CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
  const std::u16string path = GetHTMLNodeAttributeText(table, NamesOf(line).dataSrc);
  if (!store || path.empty()) return nullptr;
  std::u16string item, property;
  SplitDataSrcPath(path.c_str(), item, property);
  return store->GetCatalogItemByType(item.c_str());
}

platform::ComPtr<IHTMLElement> TFormView::TableById(const std::u16string& id) const {
  auto page = Document() ? webtext::QueryAs<IHTMLDocument3>(Document().get(), IID_IHTMLDocument3) : nullptr;
  ComPtr<IHTMLElement> found;
  if (page && !id.empty()) page->getElementById(ATL::CComBSTR(id.c_str()), ComOut(found));
  return found;
}

// ---- Adding ---------------------------------------------------------------------------------

// The variant the sender's Tag names; false when the dialog was cancelled.
bool TFormView::AskLineRequest(ELine line, int tag, TLineRequest& request) {
  request = TLineRequest();
  if (tag == 0) request.before = true;
  if (tag >= kWithValuesTag && line == ELine::kRow) request.level = tag - kWithValuesTag;
  if (tag != 2) return true;
  std::vector<std::u16string> values;
  if (line == ELine::kRow)
    for (const auto& [field, value] : m_groupingValues) values.push_back(value);
  auto dialog = std::unique_ptr<TAddMutipleRowsOrColsDialog>(New<TAddMutipleRowsOrColsDialog>(this));
  dialog->Initialize(line == ELine::kRow ? TAddMutipleRowsOrColsDialog::kRows : TAddMutipleRowsOrColsDialog::kColumns,
                     kMaxAddedLines, values.empty() ? nullptr : &values);
  if (dialog->ShowModal() != vcl::mrOk) return false;
  request.before = dialog->IsBefore();
  request.count = dialog->GetCount();
  if (line == ELine::kRow) request.level = dialog->GetValueIndex();
  return true;
}

void TFormView::OnAddRow(TObject* sender) {
  vcl::TCursorGuard busy;
  CGlobalDataUpdate update(m_formDoc);
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  auto table = webtext::QueryAs<IHTMLElement>(m_clickedTable.get(), IID_IHTMLElement);
  if (!component || !table || !m_formDoc) return;
  PushFormUndo(*m_undo, table.get(), CFormUndoRedo::kDataTable, nullptr, m_formDoc->GetDataXmlDoc());
  TLineRequest request;
  if (AskLineRequest(ELine::kRow, component->Tag(), request)) AddRows(table.get(), m_clickedIndex, request);
}

void TFormView::OnAddColumn(TObject* sender) {
  CGlobalDataUpdate update(m_formDoc);
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  auto table = webtext::QueryAs<IHTMLElement>(m_clickedTable.get(), IID_IHTMLElement);
  if (!component || !table || !m_formDoc) return;
  vcl::TCursorGuard busy;
  PushFormUndo(*m_undo, table.get(), CFormUndoRedo::kDataTable, nullptr, m_formDoc->GetDataXmlDoc());
  TLineRequest request;
  if (AskLineRequest(ELine::kColumn, component->Tag(), request)) AddColumns(table.get(), m_clickedIndex, request);
}

void TFormView::AddRows(IHTMLElement* table, int index, const TLineRequest& request) {
  const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  FieldInitialValues grouping;
  for (int i = 0; i <= request.level && i < static_cast<int>(m_groupingValues.size()); ++i)
    grouping[m_groupingValues[static_cast<size_t>(i)].first] = m_groupingValues[static_cast<size_t>(i)].second;
  int position = request.before ? index : index + 1;
  CCatalogItem* type = BoundType(table, ELine::kRow);
  if (type && !IsFlagSet(*type, IF_CANCREATE)) return;
  if (type) {
    const bool noSharedData = !DoesDataTableHaveSharedData(data, Utf8(id).c_str(), /*rows=*/true);
    AddBoundLines(table, ELine::kRow, index, request, grouping);
    if (noSharedData) {
      SkipNextRefreshIfSplit(table);
      RefreshDataTable(table, ECaret::kLeave, EUndoHistory::kKeep);
      if (!request.before) --position;
    } else {
      ShowAddedRows(table, index, request, EBound::kYes);
    }
  } else {
    for (int i = 0; i < request.count; ++i) AddRowToXMLDoc(data, id.c_str(), index, request.before, &grouping);
    ShowAddedRows(table, index, request, EBound::kNo);
  }
  if (auto found = TableById(id)) {
    auto grid = webtext::QueryAs<IHTMLTable>(found.get(), IID_IHTMLTable);
    const int headerRows = CDataTableHelper(grid.get()).GetRowCountInSection(CDataTableHelper::tsHeader);
    FocusDataTableLine(found.get(), position + headerRows - 1, EFrom::kStart, ELine::kRow);
  }
  CRuntimeManager::Instance().SetDirty(true);
}

// Creates one data item per new line and copies the line for it in the data XML; a table
// whose lines a manual list chooses takes the items into that list.
bool TFormView::AddBoundLines(IHTMLElement* table, ELine line, int index, const TLineRequest& request,
                              const std::map<std::u16string, std::u16string>& grouping) {
  CCatalogItem* type = BoundType(table, line);
  CDataStore* store = m_formDoc->GetDataStore();
  if (!type || !store) return false;
  const TLineNames& names = NamesOf(line);
  const std::string id = Utf8(GetHTMLNodeAttributeText(table, u"id"));
  const std::u16string wideId = GetHTMLNodeAttributeText(table, u"id");
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  FieldInitialValues values(grouping.begin(), grouping.end());
  for (int i = 0; i < request.count; ++i) {
    CDataItem* item = type->CreateNewItem();
    if (!item) continue;
    type->AddItemToCollection(item);
    if (line == ELine::kRow)
      AddRowToXMLDoc(data, wideId.c_str(), index + i, request.before, &values, CPopulateNode(item));
    else
      for (const char16_t* section : {u"Header", u"Body", u"Footer"})
        AddColumnToSection(data, wideId.c_str(), section, index + i, request.before, CPopulateNode(item));
    if (GetAttribFromDataTable(data, id.c_str(), names.xmlDataMode) == "all") continue;
    const std::string filter = GetAttribFromDataTable(data, id.c_str(), names.xmlFilter);
    const std::u16string changed = AlterManualFilter(groundwork::FromUtf8(filter).c_str(), item, store, true);
    UpdateManualFilter(data, id.c_str(), names.xmlFilter, Utf8(changed).c_str());
  }
  ExecuteSharedData(data, store);
  return true;
}

// A table bound by rows and columns to different types is refilled by the shared data of
// the new items: the rebuild that would follow is skipped once.
void TFormView::SkipNextRefreshIfSplit(IHTMLElement* table) {
  const std::u16string rows = GetHTMLNodeAttributeText(table, u"clv:datasrc-row");
  const std::u16string cols = GetHTMLNodeAttributeText(table, u"clv:datasrc-col");
  if (!platform::EqualsNoCaseAscii(rows, cols)) m_skipRefreshTables.insert(GetHTMLNodeAttributeText(table, u"id"));
}

void TFormView::ShowAddedRows(IHTMLElement* table, int index, const TLineRequest& request, EBound bound) {
  CUpdateDataTable updater(table);
  std::vector<IHTMLElement*> rows;
  updater.InsertRows(
      index - 1, request.before ? CUpdateDataTable::EPlace::kBefore : CUpdateDataTable::EPlace::kAfter, request.count,
      rows, m_columnGrouping ? CUpdateDataTable::EMergedCells::kAdjust : CUpdateDataTable::EMergedCells::kLeave);
  for (IHTMLElement* raw : rows) {
    auto row = ComPtr<IHTMLElement>::Adopt(raw);
    WireNewLine(row.get(), table, ELine::kRow, bound);
  }
  ScheduleFillOutUpdate(ERebuildPaths::kYes, table, ERun::kLater);
  if (bound == EBound::kYes) SkipNextRefreshIfSplit(table);
}

// A new row or cell: its controls get their behaviours, bound data ids, values and events.
void TFormView::WireNewLine(IHTMLElement* line, IHTMLElement* table, ELine kind, EBound bound) {
  if (IBehaviorFactory* factory = BehaviorFactory()) factory->SetElement(line);
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  if (bound == EBound::kYes) {
    const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
    const int repeat = std::atoi(
        Utf8(GetHTMLNodeAttributeText(line, kind == ELine::kRow ? u"clv:repeatrowindex" : u"clv:repeatcolindex"))
            .c_str());
    if (kind == ELine::kRow) {
      CHtmlElemResetDataIDForRow reset(data, id, repeat - 1);
      IterateHtmlDocDown(line, &reset);
    } else {
      CHtmlElemResetDataIDForCol reset(data, id, repeat - 1);
      IterateHtmlDocDown(line, &reset);
    }
  }
  for (const ComPtr<IHTMLElement>& control : ControlsBelow(line))
    LoadControlValue(control.get(), data, kLoadDisplayForm, nullptr, nullptr);
  AttachControlEvents(line);
  AttachTableKeyboard(line);
}

void TFormView::AddColumns(IHTMLElement* table, int index, const TLineRequest& request) {
  const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  int position = request.before ? index - 1 : index;
  CCatalogItem* type = BoundType(table, ELine::kColumn);
  if (type && IsFlagSet(*type, IF_CANCREATE)) {
    const bool noSharedData = !DoesDataTableHaveSharedData(data, Utf8(id).c_str(), /*rows=*/false);
    AddBoundLines(table, ELine::kColumn, index, request, {});
    if (noSharedData) {
      SkipNextRefreshIfSplit(table);
      RefreshDataTable(table, ECaret::kLeave, EUndoHistory::kKeep);
      if (!request.before) --position;
    } else {
      ShowAddedColumns(table, index, request, EBound::kYes);
    }
  } else {
    for (int i = 0; i < request.count; ++i) AddColumnToXMLDoc(data, id.c_str(), index + i, request.before);
    ShowAddedColumns(table, index, request, EBound::kNo);
  }
  if (auto found = TableById(id)) {
    CHtmlElemFindByAttribute first(u"clv:repeatcolindex", u"1", /*stopAtFirst=*/true);
    IterateHtmlDocDown(found.get(), &first);
    IHTMLElement* cellElement = nullptr;
    first.GetElement(&cellElement, 0);
    auto cell = webtext::QueryAs<IHTMLTableCell>(ComPtr<IHTMLElement>::Adopt(cellElement).get(), IID_IHTMLTableCell);
    LONG cellIndex = 0;
    if (cell && SUCCEEDED(cell->get_cellIndex(&cellIndex)) && cellIndex + position >= 0)
      FocusDataTableLine(found.get(), cellIndex + position, EFrom::kStart, ELine::kColumn);
  }
  CRuntimeManager::Instance().SetDirty(true);
}

void TFormView::ShowAddedColumns(IHTMLElement* table, int index, const TLineRequest& request, EBound bound) {
  CUpdateDataTable updater(table);
  std::vector<IHTMLElement*> cells;
  updater.InsertColumns(index - 1,
                        request.before ? CUpdateDataTable::EPlace::kBefore : CUpdateDataTable::EPlace::kAfter,
                        request.count, cells);
  for (IHTMLElement* raw : cells) {
    auto cell = ComPtr<IHTMLElement>::Adopt(raw);
    WireNewLine(cell.get(), table, ELine::kColumn, bound);
  }
  ResetRotatedTextHeightInTable(table);
  ScheduleFillOutUpdate(ERebuildPaths::kYes, table, ERun::kLater);
  if (bound == EBound::kYes) SkipNextRefreshIfSplit(table);
}

// ---- Deleting -------------------------------------------------------------------------------

void TFormView::OnDeleteRow(TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  auto table = webtext::QueryAs<IHTMLElement>(m_clickedTable.get(), IID_IHTMLElement);
  if (!component || !table || !m_formDoc) return;
  const bool fromProject = component == MenuItem(u"miDeleteRowItemFromProject");
  DeleteLine(table.get(), ELine::kRow, m_clickedIndex, fromProject ? EFromProject::kYes : EFromProject::kNo);
}

void TFormView::OnDeleteColumn(TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  auto table = webtext::QueryAs<IHTMLElement>(m_clickedTable.get(), IID_IHTMLElement);
  if (!component || !table || !m_formDoc) return;
  const bool fromProject = component == MenuItem(u"miDeleteColItemFromProject");
  DeleteLine(table.get(), ELine::kColumn, m_clickedIndex, fromProject ? EFromProject::kYes : EFromProject::kNo);
}

void TFormView::DeleteLine(IHTMLElement* table, ELine line, int index, EFromProject fromProject) {
  vcl::TCursorGuard busy;
  const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
  if (fromProject == EFromProject::kYes) {
    if (ShowMessageBox(LoadLvString(IDS_FORM_CANNOT_UNDO_CONTINUE), vcl::mtWarning,
                       vcl::MsgDlgSet({vcl::mbYes, vcl::mbNo})) != vcl::mrYes)
      return;
    DeleteDataItemFromProject(table, index, line);
    m_undo->Clear();
  } else {
    PushFormUndo(*m_undo, table, CFormUndoRedo::kDataTable, nullptr, m_formDoc->GetDataXmlDoc());
  }
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  if (line == ELine::kRow)
    DeleteRowFromXMLDoc(data, id.c_str(), index);
  else
    DeleteColumnFromXMLDoc(data, id.c_str(), index);
  CRuntimeManager::Instance().SetDirty(true);
  const bool filterChanged = DropFromManualFilter(table, line, index);
  CUpdateDataTable updater(table);
  std::vector<ComPtr<IHTMLElement>> kept;
  if (line == ELine::kRow) {
    IHTMLElement* keptRow = nullptr;
    updater.DeleteRows(
        index - 1, 1, &keptRow,
        m_columnGrouping ? CUpdateDataTable::EMergedCells::kAdjust : CUpdateDataTable::EMergedCells::kLeave);
    if (keptRow) kept.push_back(ComPtr<IHTMLElement>::Adopt(keptRow));
  } else {
    std::vector<IHTMLElement*> keptCells;
    updater.DeleteColumns(index - 1, 1, keptCells);
    for (IHTMLElement* cell : keptCells) kept.push_back(ComPtr<IHTMLElement>::Adopt(cell));
  }
  ReloadKeptLines(kept, filterChanged);
  ScheduleFillOutUpdate(ERebuildPaths::kYes, table, ERun::kLater);
  if (line == ELine::kColumn || (filterChanged && !kept.empty())) return;
  if (auto found = TableById(id)) {
    CDataTableHelper grid(webtext::QueryAs<IHTMLTable>(found.get(), IID_IHTMLTable).get());
    const int headerRows = grid.GetRowCountInSection(CDataTableHelper::tsHeader);
    const int bodyRows = grid.GetRowCountInSection(CDataTableHelper::tsBody);
    const int t = bodyRows < index ? index - 1 : index;
    FocusDataTableLine(found.get(), headerRows + t - 1, EFrom::kStart, ELine::kRow);
  }
}

// The item of a deleted bound line leaves the table's manual list; true when it did.
bool TFormView::DropFromManualFilter(IHTMLElement* table, ELine line, int index) {
  CDataStore* store = m_formDoc->GetDataStore();
  auto grid = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  if (!store || !grid || !store->GetDataItems()) return false;
  const GUID guid = line == ELine::kRow ? GetDataIDFromRow(grid.get(), index) : GetDataIDFromCol(grid.get(), index);
  CDataItem* item = store->GetDataItems()->Find(CDataItemFindByGUID(guid));
  if (!item) return false;
  const std::string id = Utf8(GetHTMLNodeAttributeText(table, u"id"));
  const char* name = NamesOf(line).xmlFilter;
  _xmlDoc* data = m_formDoc->GetDataXmlDoc();
  const std::string filter = GetAttribFromDataTable(data, id.c_str(), name);
  const std::u16string changed = AlterManualFilter(groundwork::FromUtf8(filter).c_str(), item, store, false);
  UpdateManualFilter(data, id.c_str(), name, Utf8(changed).c_str());
  ExecuteSharedData(data, store);
  return true;
}

// The line a table keeps when its last one was deleted shows the emptied data.
void TFormView::ReloadKeptLines(const std::vector<ComPtr<IHTMLElement>>& kept, bool enable) {
  for (const ComPtr<IHTMLElement>& line : kept) {
    for (const ComPtr<IHTMLElement>& control : ControlsBelow(line.get())) {
      LoadControlValue(control.get(), m_formDoc->GetDataXmlDoc(), kLoadDisplayForm, nullptr, nullptr);
      if (!enable) continue;
      CHtmlElemEnableCLVControls enabler;
      IterateHtmlDocDown(control.get(), &enabler);
    }
  }
}

void TFormView::DeleteDataItemFromProject(IHTMLElement* table, int index, ELine line) {
  CDataStore* store = m_formDoc->GetDataStore();
  auto grid = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  if (!store || !grid || !store->GetDataItems()) return;
  const GUID guid = line == ELine::kRow ? GetDataIDFromRow(grid.get(), index) : GetDataIDFromCol(grid.get(), index);
  if (CDataItem* item = store->GetDataItems()->Find(CDataItemFindByGUID(guid))) store->GetDataItems()->Remove(item);
}

// ---- The keyboard's row actions ---------------------------------------------------------------

void TFormView::AddRow(IDispatch* table, int dataRow) {
  auto element = webtext::QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  if (!element || !m_formDoc || GetHTMLNodeAttributeText(element.get(), u"clv:datamode-row") == u"filter") return;
  SaveActiveElementValue();
  CGlobalDataUpdate update(m_formDoc);
  vcl::TCursorGuard busy;
  m_clickedTable = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  m_clickedIndex = dataRow;
  m_groupingValues.clear();
  PushFormUndo(*m_undo, element.get(), CFormUndoRedo::kDataTable, nullptr, m_formDoc->GetDataXmlDoc());
  AddRows(element.get(), dataRow, TLineRequest());
}

void TFormView::DeleteRow(IDispatch* table, int dataRow) {
  auto element = webtext::QueryAs<IHTMLElement>(table, IID_IHTMLElement);
  if (!element || !m_formDoc) return;
  DeleteLine(element.get(), ELine::kRow, dataRow, EFromProject::kNo);
}
