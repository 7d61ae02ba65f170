/*
 * Runs a view of four tabbed grids over one data store: X variables, Y variables, and two grids
 * that show the same activity items under different columns. Constant tables, indexed by tab, set
 * the fixed columns; custom columns from the catalog come after them, and the property lookups
 * translate between column numbers and property names for both kinds. The constructor builds
 * controls, menus and panes, OnInitialize fills the rows, and OnActivate and OnDeactivate add and
 * remove the task panes. OnTabChange leaves one grid visible, and GetActiveGrid works from that
 * visibility, so commands and the comments pane follow the shown tab.
 */
#include "lv/processdataview/ProcessView.h"

#include <cmath>
#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/processmap/ActivityLookups.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/processdataview/ProcessCustomColumns.h"
#include "lv/processdataview/ProcessTaskPanes.h"
#include "lv/services/PageProducer.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TypedEdit.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "presenters/tools/ToolViewModels.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr int kHelpContext = 120;
// Milliseconds, as TTimer counts them; RestartActivityComboTimer starts the wait afresh.
constexpr int kActivityTimerInterval = 1000;
// The project document's interface, which the view model asks for.

// One fixed column of a grid, in its creation order.
enum class EKind { kImage, kCombo, kList, kText, kButton, kDate };
// A row's place in its table is its column number in the grid, and enumerators such as icStatus or
// pcActivity address columns by that number, so inserting or moving a row means changing them too.
// A table with more rows than its constant does not compile, but one with fewer does and ends in
// zeroed rows with null texts.
struct CColumnRow {
  const char16_t* name;
  EKind kind;
  const char16_t* caption;
  // Name of the item property shown in the column; GetColumnProperty and GetPropertyColumn read it
  // in both directions. The icon rows leave it empty.
  const char16_t* property;
  int width;  // 0: the grid's default
  // False for values the user cannot type, such as the yields and the activity path; MakeColumn
  // then leaves out coEditing.
  bool editing;
  bool sortable;
  TNxSortKind sortKind;
  bool hidden = false;
};
constexpr int kDefaultWidth = 75;
// clang-format off
constexpr CColumnRow kInputColumns[kInputFixedColumns] = {
    {u"gcInputIcon", EKind::kImage, u"", u"", 20, false, false, skAscending},
    {u"gcInputActivity", EKind::kList, u"Process Map - Activity", u"activity", 200, true, true, skAscending},
    {u"gcInputVariableName", EKind::kText, u"Name", u"name", 100, true, true, skDescending},
    {u"gcInputType", EKind::kList, u"Type", u"type", 0, true, true, skAscending},
    {u"gcInputDataType", EKind::kList, u"Data Type", u"datatype", 0, true, true, skAscending},
    {u"gvInputOptimal", EKind::kText, u"Optimal Setting", u"optimal", 0, true, true, skAscending},
    {u"gcInputLowerLimit", EKind::kText, u"Lower Limit", u"lowerlimit", 0, true, true, skAscending},
    {u"gcInputTarget", EKind::kText, u"Target", u"target", 0, true, true, skAscending},
    {u"gcInputUpperLim", EKind::kText, u"Upper Limit", u"upperlimit", 0, true, true, skAscending},
    {u"gvInputStatus", EKind::kButton, u"Status", u"status", 78, true, true, skAscending},
    {u"gcInputAnalysis", EKind::kText, u"Analysis/Tool", u"analysis", 90, true, true, skAscending},
    {u"gcInputResult", EKind::kText, u"Result", u"results", 0, true, true, skAscending},
    {u"gcInputDate", EKind::kDate, u"Status Update", u"statusdate", 0, true, true, skAscending},
    {u"gvInputUnits", EKind::kText, u"Units", u"units", 0, true, true, skAscending},
};
// Activity and name stand at columns 1 and 2 as in the input table. RefreshActivityPaths relies on
// the first of these, since it uses icActivity for both grids.
constexpr CColumnRow kOutputColumns[kOutputFixedColumns] = {
    {u"gcOutputIcon", EKind::kImage, u"", u"", 20, false, false, skAscending},
    {u"gcOutputActivity", EKind::kList, u"Process Map - Activity", u"activity", 200, true, true, skAscending},
    {u"gcOutputVariableName", EKind::kText, u"Name", u"name", 100, true, true, skAscending},
    {u"gcOutputDataType", EKind::kList, u"Data Type", u"datatype", 0, true, true, skAscending},
    {u"gvOutputUnits", EKind::kText, u"Units", u"units", 0, true, true, skAscending},
    {u"gcOutputLowerLimit", EKind::kText, u"Lower Limit", u"lowerlimit", 0, true, true, skAscending},
    {u"gcOutputTarget", EKind::kText, u"Target", u"target", 0, true, true, skAscending},
    {u"gcOutputUpperLimit", EKind::kText, u"Upper Limit", u"upperlimit", 0, true, true, skAscending},
};
// Columns 0 to 4 carry the same properties in the same order as in the lean table. That lets
// pcSequenceId and pcActivity serve for both activity grids, so a change to this leading part has
// to be made in both tables.
constexpr CColumnRow kProcessColumns[kProcessFixedColumns] = {
    {u"gcProcessIcon", EKind::kImage, u"", u"", 20, false, true, skAscending},
    {u"gcProcessSequenceID", EKind::kText, u"Seq ID", u"sequenceid", 70, true, true, skDescending},
    {u"gcProcessActivity", EKind::kCombo, u"Process Map - Activity", u"path", 200, false, true, skDescending},
    {u"gcProcessName", EKind::kText, u"Name", u"name", 0, true, true, skAscending},
    {u"gcProcessCaption", EKind::kText, u"Caption", u"caption", 0, false, true, skAscending, true},
    {u"gcProcessDPMO", EKind::kText, u"DPMO", u"dpmo", 0, true, true, skAscending},
    {u"gcProcessScrap", EKind::kText, u"Scrap %", u"scrap", 0, true, true, skAscending},
    {u"gcProcessTradYield", EKind::kText, u"Trad Yield %", u"yieldtraditional", 0, false, true, skAscending},
    {u"gcProcessRework", EKind::kText, u"Rework %", u"rework", 0, true, true, skAscending},
    {u"gcProcessDefect", EKind::kText, u"Defect %", u"defect", 0, false, true, skAscending},
    {u"gcProcessRight1stYield", EKind::kText, u"Right 1st Yield %", u"yieldthroughput", 0, false, true, skAscending},
};
// The three CT columns are not editable and get the computed colour in the constructor, as does
// the caption column, which starts hidden.
constexpr CColumnRow kLeanColumns[kLeanFixedColumns] = {
    {u"gvLeanIcon", EKind::kImage, u"", u"", 20, false, true, skAscending},
    {u"gcLeanSequenceID", EKind::kText, u"Seq ID", u"sequenceid", 70, true, true, skAscending},
    {u"gcLeanActivity", EKind::kCombo, u"Process Map - Activity", u"path", 200, false, true, skAscending},
    {u"gcLeanName", EKind::kText, u"Name", u"name", 0, true, true, skAscending},
    {u"gcLeanCaption", EKind::kText, u"Caption", u"caption", 0, false, true, skAscending, true},
    {u"gcLeanCycleTime", EKind::kText, u"Cycle Time", u"cycletime", 0, true, true, skAscending},
    {u"gcLeanUnits", EKind::kList, u"Units", u"units", 0, true, true, skAscending},
    {u"gcLeanStDev", EKind::kText, u"StDev", u"cycletimestdev", 0, true, true, skAscending},
    {u"gcLeanVAPct", EKind::kText, u"VA %", u"vapct", 0, true, true, skAscending},
    {u"gcLeanBVAPct", EKind::kText, u"BVA %", u"bvapct", 0, true, true, skAscending},
    {u"gcLeanNVAPct", EKind::kText, u"NVA %", u"nvapct", 0, true, true, skAscending},
    {u"gcLeanVACT", EKind::kText, u"VA CT", u"vact", 0, false, true, skAscending},
    {u"gcLeanBVACT", EKind::kText, u"BVA CT", u"bvact", 0, false, true, skAscending},
    {u"gcLeanNVACT", EKind::kText, u"NVA CT", u"nvact", 0, false, true, skAscending},
    {u"gcLeanCost", EKind::kText, u"$ per Unit", u"cost", 0, true, true, skAscending},
    {u"gcLeanFTE", EKind::kText, u"FTE", u"fte", 0, true, true, skAscending},
    {u"gcLeanInventory", EKind::kText, u"# Inventory Turns", u"inventory", 110, true, true, skAscending},
    {u"gcLeanMaxQueue", EKind::kText, u"Max Queue", u"maxqueue", 0, true, true, skAscending},
    {u"gcLeanAvgQueue", EKind::kText, u"Avg Queue", u"avgqueue", 0, true, true, skAscending},
};
// clang-format on

struct CGridTable {
  const CColumnRow* rows;
  int count;
};
// Indexed by tab number, so the order must match GridOfTab and the grid array in BuildColumns;
// otherwise a grid would get another grid's columns and property names.
constexpr CGridTable kTables[kProcessTabCount] = {{kInputColumns, kInputFixedColumns},
                                                  {kOutputColumns, kOutputFixedColumns},
                                                  {kProcessColumns, kProcessFixedColumns},
                                                  {kLeanColumns, kLeanFixedColumns}};
// The process and lean tabs share one item type, so GetCatalogOfGrid gives both the same catalog
// item. What sets their custom columns apart is the category passed to SetupCatalogColumns.
constexpr const char16_t* kItemTypes[kProcessTabCount] = {u"xvariable", u"yvariable", u"activity", u"activity"};

// Turns one table row into a grid column and appends it, so the order of calls decides the column
// numbers. The kind picks the class and the sort type, the flags pick the options. The grid is
// passed as the column's owner, so nothing here has to free it.
TNxCustomColumn* MakeColumn(TNextGrid* grid, const CColumnRow& row) {
  TNxCustomColumn* column = nullptr;
  switch (row.kind) {
    case EKind::kImage: column = new TNxImageColumn(grid); break;
    case EKind::kText: column = new TNxTextColumn(grid); break;
    case EKind::kButton: column = new TNxButtonColumn(grid); break;
    case EKind::kDate: {
      auto* date = new TNxDateColumn(grid);
      date->SetHideWhenEmpty(true);
      date->SetEmptyCaption(LoadLvString(IDS_PROCESS_NO_DATE));
      date->SetSortType(stDate);
      column = date;
      break;
    }
    case EKind::kCombo:
    case EKind::kList: {
      auto* combo = new TNxComboBoxColumn(grid);
      // A drop-down list accepts just its listed entries, while the plain drop-down style also has
      // a text part. The activity grids use the latter to show a path that need not be in a list.
      combo->SetStyle(row.kind == EKind::kList ? cbsDropDownList : cbsDropDown);
      column = combo;
      break;
    }
  }
  column->SetName(row.name);
  column->Header().SetCaption(row.caption);
  column->SetWidth(row.width > 0 ? row.width : kDefaultWidth);
  // Options are gathered from the flags: an editable, sortable text column ends with click, input,
  // editing and sort, while the input grid's icon column ends with click and disabled moving.
  TNxColumnOptions options = coCanClick | coCanInput;
  if (row.editing) options |= coEditing;
  if (row.sortable) options |= coCanSort;
  // Must come after the base options are set, because it takes coCanInput away again. The icon
  // also stays in place as the grid's first column.
  if (row.kind == EKind::kImage) options = (options | coDisableMoving) & ~coCanInput;
  column->SetOptions(options);
  if (row.kind == EKind::kImage) {
    column->SetSortType(stAlphabetic);
    column->SetTag(800);
  } else if (row.kind != EKind::kDate) {
    // Date columns got stDate above and are left out here, as this line would overwrite it. For
    // the custom sort, BindGridEvents routes the grid's OnCompare to OnGridCompare.
    column->SetSortType(stCustom);
  }
  column->SetSortKind(row.sortKind);
  if (row.hidden) column->SetVisible(false);
  grid->Columns().AddColumn(column);
  return column;
}

std::u16string SortHint(const std::u16string& caption) { return LoadLvString(IDS_PROCESS_SORT_BY) + u" " + caption; }

}  // namespace

// Maps a shape number held as text to a zero-based image index: "1" gives 0, "5" gives 4 and "13"
// gives 12. Text that is not a number counts as 0, and whatever lies outside 1 to 13, such as
// "14", falls back to image 0.
int ActivityShapeImage(const std::u16string& shape) {
  const int value = groundwork::BaseStrToInt(shape.c_str(), 0);
  return value >= 1 && value <= 13 ? value - 1 : 0;
}

// The order of the steps matters: the form comes first because later steps use its grids, the
// panes come before the first tab is shown, catalog names come before fixed captions, and widths
// are fitted once the captions are final. A null document is accepted; the store, data document
// and project pointers then stay null and the steps that need them are skipped. Rows are not
// loaded here but in OnInitialize.
TProcessView::TProcessView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TBaseView(owner, document),
      m_factory(factory),
      m_undo(std::make_unique<CUndoRedoManager<CProcessDataGridChangeUndoRedo>>()),
      m_dataItemsObserver(std::make_unique<CObserverHelper<CDataItems, TProcessView>>()),
      m_dataItemObserver(std::make_unique<CObserverHelper<CDataItem, TProcessView>>()),
      m_flowDocumentObserver(std::make_unique<CObserverHelper<CDocument, TProcessView>>()),
      m_documentsObserver(std::make_unique<CObserverHelper<CDocuments, TProcessView>>()) {
  SetHelpContext(kHelpContext);
  SetCaption(LoadLvString(IDS_PROCESS_CAPTION));
  m_dataDocument = dynamic_cast<CDataDocument*>(document);
  m_dataStore = document ? document->GetDataStore() : nullptr;
  // Null when the parent is no project document; the uses of m_project test for that.
  m_project = document ? dynamic_cast<CProjectDocument*>(document->GetParent()) : nullptr;
  if (m_dataDocument) m_dataDocument->SetName(LoadLvString(IDS_PROCESS_CAPTION).c_str());
  BuildForm();
  m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
  m_tasksPane = std::make_unique<CProcessTaskPane>(this);
  m_commentsPane = std::make_unique<CProcessCommentsTaskPane>(this);
  // The observers learn their owner before the first Attach below, so a notification already has a
  // view to go to.
  m_dataItemsObserver->SetOwner(this);
  m_dataItemObserver->SetOwner(this);
  m_flowDocumentObserver->SetOwner(this);
  m_documentsObserver->SetOwner(this);
  if (m_project && m_project->GetDocs()) m_project->GetDocs()->Attach(m_documentsObserver.get());
  // Windows gives the same number for the same name in every process, so rows copied in one
  // running instance can be recognised in another. UpdateEditCommands tests for this format when
  // no cell is being edited.
  m_clipboardFormat = RegisterClipboardFormat(kProcessClipboardFormatName);
  // Has to follow the creation of the panes, because OnTabChange uses m_tasksPane without a null
  // test.
  SetActiveTab(ptInput);
  // Marks the columns whose values are not typed into the grid. They match the rows with editing
  // off in the tables, apart from the icon and the activity path.
  for (int column : {lcVaCt, lcBvaCt, lcNvaCt, lcCaption}) gvLean->Columns()[column]->SetColor(m_computedColor);
  for (int column : {pcTradYield, pcDefect, pcRight1stYield, pcCaption})
    gvProcess->Columns()[column]->SetColor(m_computedColor);
  // Both the default and the current input value are set, so the new-row line starts with no
  // status date now and for later rows. The status column gets its starting text in the same two
  // steps.
  gvInput->Columns()[icStatusDate]->SetDefaultValue(u"");
  gvInput->Columns()[icStatusDate]->SetInputValue(u"");
  gvInput->Columns()[icStatus]->SetDefaultValue(LoadLvString(IDS_PROCESS_STATUS_POTENTIAL));
  gvInput->Columns()[icStatus]->SetInputValue(LoadLvString(IDS_PROCESS_STATUS_POTENTIAL));
  CCatalogItem* xCatalog = GetCatalogOfGrid(gvInput);
  CCatalogItem* yCatalog = GetCatalogOfGrid(gvOutput);
  SetupCatalogColumns(gvInput, xCatalog, ptInput, nullptr);
  CollectBuiltInStrings(xCatalog, 0, nullptr);
  SetupCatalogColumns(gvOutput, yCatalog, ptOutput, nullptr);
  CollectBuiltInStrings(yCatalog, 1, nullptr);
  if (CCatalogItem* activities = GetCatalogOfGrid(gvProcess)) {
    SetupCatalogColumns(gvProcess, activities, ptProcess, u"process");
    SetupCatalogColumns(gvLean, activities, ptLean, u"lean");
    for (const std::u16string& property : activities->GetPropertyList()) {
      const bool lean = activities->GetPropertyFlag(property.c_str(), 7, nullptr) == u"lean";
      m_builtInStrings[lean ? 2 : 3].insert(activities->GetPropertyString(property.c_str()));
    }
  }
  // The view takes ownership of the two items made here. Neither is made unless both catalogs
  // exist, so the two pointers are filled together or not at all.
  if (xCatalog && yCatalog) {
    m_newXVariable.reset(xCatalog->CreateNewItem());
    m_newYVariable.reset(yCatalog->CreateNewItem());
  }
  gvInput->Columns()[0]->Header().SetHint(u"");
  gvOutput->Columns()[0]->Header().SetHint(u"");
  for (TNextGrid* grid : {gvProcess, gvLean})
    grid->Columns()[0]->Header().SetHint(SortHint(LoadLvString(IDS_PROCESS_SHAPE)));
  // These captions must be set after SetupCatalogColumns, which would otherwise replace them with
  // the catalog's names. The hints are built again to carry the same text.
  gvProcess->Columns()[pcTradYield]->Header().SetCaption(u"Yield.TRAD%");
  gvProcess->Columns()[pcTradYield]->Header().SetHint(SortHint(u"Yield.TRAD%"));
  gvProcess->Columns()[pcRight1stYield]->Header().SetCaption(u"Yield.TP%");
  gvProcess->Columns()[pcRight1stYield]->Header().SetHint(SortHint(u"Yield.TP%"));
  FillComboLists();
  // Runs after the last caption change, since the width is measured from the caption text.
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) FitHeaderWidths(grid);
  // Connected after FitHeaderWidths, so that the widths set during construction do not arrive in
  // OnColumnResize as if the user had dragged a header.
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean})
    grid->OnColumnResize = [this](TObject* sender, int column) { OnColumnResize(sender, column); };
  // Attached late, when the columns and combo lists are in place, so a change to the data items
  // does not meet a half-built form.
  if (m_dataStore && m_dataStore->GetDataItems()) m_dataStore->GetDataItems()->Attach(m_dataItemsObserver.get());
  if (auto* status = dynamic_cast<TNxButtonColumn*>(gvInput->Columns()[icStatus])) {
    status->SetButtonCaption(u"...");
    status->OnButtonClick = [this](TObject* sender) { OnEditStatusClick(sender); };
  }
  // Runs once the custom columns have been added, so the menus are built over the full set of
  // columns.
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) BuildColumnMenu(grid);
  InstallOutputs();
}

// Repeats OnUninitialize for a view that is destroyed without it; resetting an empty pointer does
// nothing, so running both is fine. The helpers go before the grids and panes that their
// notifications would touch.
TProcessView::~TProcessView() {
  m_dataItemObserver.reset();
  m_dataItemsObserver.reset();
  m_flowDocumentObserver.reset();
  m_documentsObserver.reset();
}

TBaseView* CreateProcessView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  return New<TProcessView>(owner, factory, document);
}

// ---- Form ----

// A column never starts narrower than its header caption with the sort mark beside it.
void TProcessView::FitHeaderWidths(TNextGrid* grid) {
  constexpr int kCaptionRoom = 20;
  TCanvas& canvas = grid->Canvas();
  // The canvas must carry the grid's font before TextWidth is asked, or the measure would belong
  // to another font.
  canvas.Font().Assign(grid->Font());
  for (int i = 0; i < grid->Columns().Count(); ++i) {
    TNxCustomColumn* column = grid->Columns()[i];
    const std::u16string& caption = column->Header().Caption();
    if (caption.empty()) continue;
    // Widens but does not narrow: a column of 75 whose caption measures 70 becomes 90, while one
    // of 200 with the same caption stays at 200.
    column->SetWidth(std::max(column->Width(), canvas.TextWidth(caption) + kCaptionRoom));
  }
}

// Takes the member pointer by reference, so the view's field is set by the call. The view owns the
// grid as its component. The input flag decides whether the grid has a new-row line, and each grid
// starts hidden until OnTabChange shows one of them.
void TProcessView::BuildGrid(TNextGrid*& grid, const char16_t* name, bool input) {
  grid = new TNextGrid(this);
  grid->SetName(name);
  grid->SetParent(this);
  grid->SetAlign(alClient);
  grid->SetOptions(goGrid | goHeader | goMultiSelect | goSelectFullRow);
  grid->SetHeaderSize(22);
  grid->SetRowSize(18);
  grid->SetShowInput(input);
  grid->SetGridLinesColor(clSilver);
  grid->SetVisible(false);
}

// Creates the controls in order of need: the grids before their columns, and both before the menus
// and events that refer to them. The grids are created in tab order.
void TProcessView::BuildForm() {
  tbxTabs = new TTabSet(this);
  tbxTabs->SetName(u"tbxTabs");
  tbxTabs->SetParent(this);
  tbxTabs->SetAlign(alBottom);
  tbxTabs->SetHeight(24);
  for (unsigned id : {IDS_PROCESS_TAB_X, IDS_PROCESS_TAB_Y, IDS_PROCESS_TAB_PROCESS, IDS_PROCESS_TAB_LEAN})
    tbxTabs->Tabs().Add(LoadLvString(id));
  // Set after the tabs are added and before the grids exist, so nothing must change the tab until
  // BuildForm is done. The flag that could refuse the change is left as it is, so a tab change
  // goes through.
  tbxTabs->OnChange = [this](TObject*, int tab, bool&) { OnTabChange(tab); };
  BuildGrid(gvInput, u"gvInput", true);
  BuildGrid(gvOutput, u"gvOutput", true);
  BuildGrid(gvProcess, u"gvProcess", false);
  BuildGrid(gvLean, u"gvLean", false);
  BuildColumns();
  gvInput->SetInputCaption(LoadLvString(IDS_PROCESS_ADD_X));
  gvOutput->SetInputCaption(LoadLvString(IDS_PROCESS_ADD_Y));
  BuildMenus();
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) BindGridEvents(grid);
  tUpdateActivityComboBoxTimer = new TTimer(this);
  tUpdateActivityComboBoxTimer->SetName(u"tUpdateActivityComboBoxTimer");
  tUpdateActivityComboBoxTimer->SetInterval(kActivityTimerInterval);
  // Stays off until the rows are loaded; LoadAllGrids starts it through RestartActivityComboTimer.
  tUpdateActivityComboBoxTimer->SetEnabled(false);
  tUpdateActivityComboBoxTimer->OnTimer = [this](TObject*) { OnUpdateActivityComboBoxTimerExpired(); };
}

// Fills each grid from its table. The casts to TNxImageColumn are unchecked and hold because row 0
// of each table is of kind kImage. If UIModule or an image list is missing, the icon columns
// simply have no pictures.
void TProcessView::BuildColumns() {
  TNextGrid* grids[kProcessTabCount] = {gvInput, gvOutput, gvProcess, gvLean};
  for (int tab = 0; tab < kProcessTabCount; ++tab)
    for (int i = 0; i < kTables[tab].count; ++i) MakeColumn(grids[tab], kTables[tab].rows[i]);
  for (TNextGrid* grid : {gvProcess, gvLean})
    if (UIModule && UIModule->imlFlowShapes)
      static_cast<TNxImageColumn*>(grid->Columns()[0])->SetImages(UIModule->imlFlowShapes);
  if (UIModule && UIModule->imlStandard)
    for (TNextGrid* grid : {gvInput, gvOutput})
      static_cast<TNxImageColumn*>(grid->Columns()[0])->SetImages(UIModule->imlStandard);
}

namespace {

using V = TProcessView;
using Row = TMenuRow<TProcessView>;

// clang-format off
constexpr Row kActionRows[] = {
    {0, u"miActions", u"&Actions"},
    {1, u"miActionsInsertComments", u"&Insert Additional Data...", 0, &V::OnInsertCommentsClick},
    {1, u"tbiActionSeparator", u"-"},
    {1, u"miActionsAddColumn", u"Add a &Column..."},
};
// These items sit at the top level of the View menu. OnUpdateCommands shows the row filter item
// just for the activity grids, whose rows it affects.
constexpr Row kViewRows[] = {
    {0, u"miShowColumns", u"&Columns"},
    {0, u"miShowDataFilledRows", u"Only &Rows With Data", 0, &V::OnShowDataFilledRows},
};
// The X variables' two column groups before their column items; their negative tags name
// no column.
constexpr Row kInputGroupRows[] = {
    {0, u"miInputShowData", u"Data", -4},
    {0, u"miInputShowStatusHistory", u"Status History", -5},
    {0, u"tbiInputSeparator", u"-", -1},
};
// Cut, copy, paste, delete and select all run the same handlers that RegisterCommands binds, so
// the popup and the main menu act alike. UpdateEditCommands sets the enabled state for both.
constexpr Row kGridRows[] = {
    StandardMenuRow<V>(cmd::kCut, &V::OnEditCutClick),
    StandardMenuRow<V>(cmd::kCopy, &V::OnEditCopyClick),
    StandardMenuRow<V>(cmd::kPaste, &V::OnEditPasteClick),
    {0, u"miPasteSeparator", u"-"},
    StandardMenuRow<V>(cmd::kDelete, &V::OnEditDeleteClick),
    StandardMenuRow<V>(cmd::kSelectAll, &V::OnEditSelectAllClick),
    {0, u"miSelectAllSeparator", u"-"},
    {0, u"miInsertComments", u"&Insert Additional Data...", 0, &V::OnInsertCommentsClick},
};
// The items the view reaches by member.
constexpr std::pair<const char16_t*, TMenuItem* V::*> kMembers[] = {
    {u"miActions", &V::miActions}, {u"miActionsInsertComments", &V::miActionsInsertComments},
    {u"miActionsAddColumn", &V::miActionsAddColumn}, {u"miShowColumns", &V::miShowColumns},
    {u"miShowDataFilledRows", &V::miShowDataFilledRows}, {u"miInputShowData", &V::miInputShowData},
    {u"miInputShowStatusHistory", &V::miInputShowStatusHistory}, {u"miCut", &V::miCut}, {u"miCopy", &V::miCopy},
    {u"miPaste", &V::miPaste}, {u"miDelete", &V::miDelete}, {u"miSelectAll", &V::miSelectAll},
    {u"miInsertComments", &V::miInsertComments},
};
// clang-format on

}  // namespace

// Builds the menus from the row tables and then fetches the items the view needs by name. One
// popup and one header popup serve the four grids; OnTabChange and OnActivate call LinkColumnMenus
// with the shown grid for its column items.
void TProcessView::BuildMenus() {
  CMenuItems items;
  tbiMain = items.AddMenu<TTBItemContainer>(*this, u"tbiMain", kActionRows);
  tbiView = items.AddMenu<TTBItemContainer>(*this, u"tbiView", kViewRows);
  // The column items of each grid, shown by the View menu's Columns and the header menu.
  tbiMenuItemsInput = items.AddMenu<TTBItemContainer>(*this, u"tbiMenuItemsInput", kInputGroupRows);
  tbiMenuItemsOutput = MakeMenu<TTBItemContainer>(*this, u"tbiMenuItemsOutput");
  tbiMenuItemsProcess = MakeMenu<TTBItemContainer>(*this, u"tbiMenuItemsProcess");
  tbiMenuItemsLean = MakeMenu<TTBItemContainer>(*this, u"tbiMenuItemsLean");
  pmProcess = items.AddMenu<TPopupMenu>(*this, u"pmProcess", kGridRows);
  pmHeaderMenu = MakeMenu<TPopupMenu>(*this, u"pmHeaderMenu");
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) {
    grid->SetPopupMenu(pmProcess);
    grid->SetHeaderPopupMenu(pmHeaderMenu);
  }

  // Names here must match those in the row tables, because the lines below use the members without
  // a null test.
  for (const auto& [name, member] : kMembers) this->*member = items.Find(name);
  miActionsAddColumn->OnClick = [this](TObject*) { OnProcessNewField(*this); };
  miShowColumns->OnPopup = [this](TObject*) { OnViewColumnsPopup(); };
  // A group's item toggles its columns and shows them on at first.
  for (TMenuItem* group : {miInputShowData, miInputShowStatusHistory}) {
    // The group pointer is captured by value, since the handler runs long after the loop variable
    // is gone.
    group->OnClick = [this, group](TObject*) { OnToggleColumnGroup(group); };
    group->SetChecked(true);
  }
}

// Forwards the grid's events to the view's handlers. The sender is passed on where one handler
// serves several grids, so that it can tell them apart.
void TProcessView::BindGridEvents(TNextGrid* grid) {
  grid->OnEditAccept = [this](TObject* s, int c, int r, std::u16string& v, bool& a) {
    OnGridEditAccept(s, c, r, v, a);
  };
  grid->OnChange = [this](TObject* s, int c, int r) { OnGridChange(s, c, r); };
  // The colour, font style and cell state parameters are dropped, so OnCellFormatting cannot
  // change them through this event; it receives the sender, column and row.
  grid->OnCellFormating = [this](TObject* s, int c, int r, TColor&, TFontStyles&, TNxCellState) {
    OnCellFormatting(s, c, r);
  };
  grid->OnSortColumn = [this](TObject* s, int c, bool ascending) { OnGridColumnSort(s, c, ascending); };
  grid->OnCompare = [this](TObject* s, TCell& a, TCell& b, int& compare) { OnGridCompare(s, a, b, compare); };
  grid->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnGridKeyDown(s, key, shift); };
  grid->OnCellEditorKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnGridEditKeyDown(s, key, shift); };
  grid->OnCellEditorKeyPress = [this](TObject* s, char16_t& key) { OnGridEditKeyPress(s, key); };
  grid->OnBeforeSelect = [this](TObject* s, int c, int r, bool& a) { OnGridBeforeSelect(s, c, r, a); };
  // The grid is captured by value for use after this method has returned. A new selection may mean
  // a different item, so the comments pane reads its caption again.
  grid->OnSelectCell = [this, grid](TObject*, int, int) {
    if (grid == gvInput) OnInputGridDeselectCell();
    RefreshCommentsPaneCaption();
  };
  // The activity grids were built without a new-row line, so the input events below concern the
  // two variable grids.
  if (grid != gvInput && grid != gvOutput) return;
  grid->OnInputAccept = [this](TObject* s, bool& a) { OnGridInputAccept(s, a); };
  grid->OnInputAdded = [this](TObject* s) { OnGridInputAdded(s); };
  if (grid == gvInput)
    grid->OnInputEditAccept = [this](TObject* s, int c, bool& a, std::u16string& v) { OnEditInputAccept(s, c, a, v); };
  grid->OnInputSelectCell = [this](TObject*, int) { RefreshCommentsPaneCaption(); };
  if (grid == gvOutput) grid->OnBeforeInputEdit = [this](TObject*, int, bool&) { RefreshCommentsPaneCaption(); };
}

// Captions and hints from the catalog's names, then the custom columns of the category.
void TProcessView::SetupCatalogColumns(TNextGrid* grid, CCatalogItem* catalog, int tab, const char16_t* category) {
  // Without a catalog the columns keep the captions of the tables and no custom columns are added.
  if (!catalog) return;
  const bool activity = grid == gvProcess || grid == gvLean;
  for (int i = 0; i < grid->Columns().Count(); ++i) {
    const std::u16string property = GetColumnProperty(i, grid);
    if (property.empty()) continue;
    const std::u16string name = catalog->GetPropertyFlag(property.c_str(), 2, nullptr);
    // An empty catalog name leaves the table's caption in place.
    if (name.empty()) continue;
    // The sequence column of both activity grids keeps its short table caption, since the two
    // share the column number, but it still gets a hint with the catalog's full name.
    if (!(activity && i == pcSequenceId)) grid->Columns()[i]->Header().SetCaption(name);
    grid->Columns()[i]->Header().SetHint(SortHint(name));
  }
  // Custom columns are appended after the fixed ones. The map filled here, from column number to
  // property, is what GetColumnProperty and GetPropertyColumn consult beyond the fixed part.
  if (CCatalogItem* custom = catalog->GetAttachedCatalogItem())
    FillGridColumns(grid, custom, m_customProperties[tab], category, m_customStrings[tab]);
}

void TProcessView::CollectBuiltInStrings(CCatalogItem* catalog, int set, const char16_t*) {
  if (!catalog) return;
  for (const std::u16string& property : catalog->GetPropertyList())
    m_builtInStrings[set].insert(catalog->GetPropertyString(property.c_str()));
}

// Fills the lists whose entries are fixed. Each entry's object slot holds a small integer code,
// not a pointer, so it must not be dereferenced or freed. The first entry is blank with code 0 and
// stands for no choice.
void TProcessView::FillComboLists() {
  if (auto* units = dynamic_cast<TNxComboBoxColumn*>(gvLean->Columns()[lcUnits])) {
    units->Items().Clear();
    units->Items().AddObject(u"", reinterpret_cast<TObject*>(std::intptr_t{0}));
    const unsigned ids[] = {IDS_PROCESS_UNIT_SEC,  IDS_PROCESS_UNIT_MIN,   IDS_PROCESS_UNIT_HOURS,
                            IDS_PROCESS_UNIT_DAYS, IDS_PROCESS_UNIT_WEEKS, IDS_PROCESS_UNIT_MONTHS};
    // The codes follow the order of the array: seconds get 1, minutes 2 and so on to months with
    // 6. Reordering the array would change which code belongs to which unit.
    for (std::intptr_t i = 0; i < 6; ++i)
      units->Items().AddObject(LoadLvString(ids[i]), reinterpret_cast<TObject*>(i + 1));
  }
  if (auto* type = dynamic_cast<TNxComboBoxColumn*>(gvInput->Columns()[icType])) {
    type->Items().Clear();
    type->Items().AddObject(u"", reinterpret_cast<TObject*>(std::intptr_t{0}));
    // Counts up in the loop: controllable gets 1, SOP 2 and noise 3.
    std::intptr_t code = 1;
    for (unsigned id : {IDS_PROCESS_TYPE_CONTROLLABLE, IDS_PROCESS_TYPE_SOP, IDS_PROCESS_TYPE_NOISE})
      type->Items().AddObject(LoadLvString(id), reinterpret_cast<TObject*>(code++));
  }
  auto* inputData = dynamic_cast<TNxComboBoxColumn*>(gvInput->Columns()[icDataType]);
  auto* outputData = dynamic_cast<TNxComboBoxColumn*>(gvOutput->Columns()[ocDataType]);
  // The two data type lists are filled together or not at all.
  if (!inputData || !outputData) return;
  inputData->Items().Clear();
  inputData->Items().AddObject(u"", reinterpret_cast<TObject*>(std::intptr_t{0}));
  inputData->Items().AddObject(LoadLvString(IDS_PROCESS_DATATYPE_CONTINUOUS),
                               reinterpret_cast<TObject*>(std::intptr_t{1}));
  inputData->Items().AddObject(LoadLvString(IDS_PROCESS_DATATYPE_ATTRIBUTE),
                               reinterpret_cast<TObject*>(std::intptr_t{2}));
  // Copies texts and codes alike, so both variable grids use 1 for continuous and 2 for attribute.
  outputData->Items().Assign(inputData->Items());
}

// ---- Grids, tabs and columns ----

TNextGrid* TProcessView::GetActiveGrid() const {
  // Goes by visibility and not by m_activeTab. The result is null while LoadAllGrids keeps the
  // input grid hidden on the input tab, so callers test for it.
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean})
    if (grid && grid->Visible()) return grid;
  return nullptr;
}

TNextGrid* TProcessView::GridOfTab(int tab) const {
  switch (tab) {
    case ptInput: return gvInput;
    case ptOutput: return gvOutput;
    case ptProcess: return gvProcess;
    case ptLean: return gvLean;
    default: return nullptr;
  }
}

// The reverse of GridOfTab, with -1 for null or for a control that is not one of the four grids.
// The null test comes first, as a null argument could otherwise match a grid member that is still
// null.
int TProcessView::TabOfGrid(const TControl* grid) const {
  if (!grid) return -1;
  for (int tab = 0; tab < kProcessTabCount; ++tab)
    if (GridOfTab(tab) == grid) return tab;
  return -1;
}

const char16_t* TProcessView::GetItemTypeOfGrid(const TControl* grid) const {
  const int tab = TabOfGrid(grid);
  return tab < 0 ? nullptr : kItemTypes[tab];
}

// Null when the control is not one of the grids or when there is no data store.
CCatalogItem* TProcessView::GetCatalogOfGrid(const TControl* grid) const {
  const char16_t* type = GetItemTypeOfGrid(grid);
  return type && m_dataStore ? m_dataStore->GetCatalogItemByType(type) : nullptr;
}

// Gives an empty name for a foreign grid, for the icon column at 0 and for a column that neither
// the table nor the custom map knows. On the input grid, column 13 gives "units"; from 14 on the
// custom map is asked.
std::u16string TProcessView::GetColumnProperty(int column, const TControl* grid) const {
  const int tab = TabOfGrid(grid);
  if (tab < 0 || column <= 0) return {};
  if (column < kTables[tab].count) return kTables[tab].rows[column].property;
  const auto found = m_customProperties[tab].find(column);
  return found == m_customProperties[tab].end() ? std::u16string() : found->second;
}

// The reverse of GetColumnProperty, with -1 when nothing matches. The same name can sit at
// different places: "units" gives 13 on the input grid, 4 on the output grid and 6 on the lean
// grid.
int TProcessView::GetPropertyColumn(const std::u16string& property, const TControl* grid) const {
  const int tab = TabOfGrid(grid);
  if (tab < 0) return -1;
  // The activity grids show the shape as the picture in column 0, whose table row has no property
  // name, so the search below could not find it.
  if ((tab == ptProcess || tab == ptLean) && property == u"shape") return 0;
  // Starts at 1 to pass over the icon row and its empty name. Fixed columns are searched first, so
  // they win over a custom property of the same name.
  for (int i = 1; i < kTables[tab].count; ++i)
    if (property == kTables[tab].rows[i].property) return i;
  int found = -1;
  for (const auto& [index, name] : m_customProperties[tab])
    if (name == property) found = index;
  return found;
}

void TProcessView::SetActiveTab(int tab) {
  if (tab < 0 || tab >= kProcessTabCount) return;
  if (tbxTabs->TabIndex() != tab) {
    tbxTabs->SetTabIndex(tab);  // OnChange shows the grid
    // Setting the index has normally run OnTabChange already, which records the tab in
    // m_activeTab, and a second run is avoided. If the tab set raised no event, or already stood
    // on this tab as it can at construction, the call below does the work.
    if (m_activeTab == tab) return;
  }
  OnTabChange(tab);
}

void TProcessView::ShowTabFromMessage(int tab) { SetActiveTab(tab); }

// Makes one grid the active one and brings commands, tasks pane, column menus and focus in line
// with it. A tab number without a grid changes nothing.
void TProcessView::OnTabChange(int tab) {
  TNextGrid* shown = GridOfTab(tab);
  if (!shown) return;
  m_activeTab = tab;
  // Must come before OnUpdateCommands, which finds its grid through GetActiveGrid and so through
  // this visibility.
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) grid->SetVisible(grid == shown);
  if (IsInitialised()) OnUpdateCommands();
  if (auto* panes = TaskPanes()) panes->ShowPane(m_tasksPane.get(), spShow);
  m_tasksPane->SetItemType(kItemTypes[tab]);
  LinkColumnMenus(shown);
  // SetFocus on a control that cannot take it raises an exception in the VCL, for instance while
  // the form is not yet on screen.
  if (shown->CanFocus()) shown->SetFocus();
}

// ---- Rows ----

void TProcessView::RefillInputGrid() {
  // An open cell edit is applied before the rows go, since clearing them first would lose what the
  // user typed.
  if (gvInput->Editing()) gvInput->ApplyEditing();
  gvInput->EndEditing();
  gvInput->ClearRows();
  // Without a store the grid is left empty.
  if (!m_dataStore) return;
  CDataTypeFilter filter(u"xvariable");
  CDataItems* items = m_dataStore->GetDataItems();
  // Holds back repainting while rows are added; each BeginUpdate needs its EndUpdate, so do not
  // return from between them.
  gvInput->BeginUpdate();
  for (int i = 0; i < items->GetCount(); ++i)
    if (filter.IsValid(items->GetAt(i))) AppendItemRow(items->GetAt(i), gvInput);
  gvInput->EndUpdate();
}

// Works like RefillInputGrid, with the filter set to the Y variables.
void TProcessView::RefillOutputGrid() {
  if (gvOutput->Editing()) gvOutput->ApplyEditing();
  gvOutput->EndEditing();
  gvOutput->ClearRows();
  if (!m_dataStore) return;
  CDataTypeFilter filter(u"yvariable");
  CDataItems* items = m_dataStore->GetDataItems();
  gvOutput->BeginUpdate();
  for (int i = 0; i < items->GetCount(); ++i)
    if (filter.IsValid(items->GetAt(i))) AppendItemRow(items->GetAt(i), gvOutput);
  gvOutput->EndUpdate();
}

// Fills both activity grids in one pass over the items, so they receive the same activities in the
// same order. Both are cleared before the store is tested, so without a store both end up empty.
void TProcessView::RefillActivityGrids() {
  for (TNextGrid* grid : {gvProcess, gvLean}) {
    if (grid->Editing()) grid->ApplyEditing();
    grid->EndEditing();
    grid->ClearRows();
  }
  if (!m_dataStore) return;
  CDataTypeFilter filter(u"activity");
  CDataItems* items = m_dataStore->GetDataItems();
  gvProcess->BeginUpdate();
  gvLean->BeginUpdate();
  for (int i = 0; i < items->GetCount(); ++i) {
    CDataItem* item = items->GetAt(i);
    // Besides the type, ActivityHasData must accept the item; a refused activity is missing from
    // both grids.
    if (!filter.IsValid(item) || !ActivityHasData(item)) continue;
    AppendItemRow(item, gvProcess);
    AppendItemRow(item, gvLean);
  }
  gvLean->EndUpdate();
  gvProcess->EndUpdate();
}

// Loads the rows of all four grids. The input grid is hidden during the load and shown again just
// when its tab is the active one; showing it regardless would leave two grids visible and mislead
// GetActiveGrid. The saved grid state is loaded last, when the rows are there.
void TProcessView::LoadAllGrids() {
  gvInput->SetVisible(false);
  RefillInputGrid();
  gvInput->InputColumn(icName, u"");
  gvInput->EndEditing();
  RefillOutputGrid();
  gvOutput->InputColumn(ocName, u"");
  gvOutput->EndEditing();
  RefillActivityGrids();
  for (TNextGrid* grid : {gvProcess, gvLean})
    if (grid->RowCount() > 1) grid->SetSelectedRow(1);
  AttachFlowDocumentObservers();
  RestartActivityComboTimer();
  gvInput->SetVisible(GridOfTab(m_activeTab) == gvInput);
  LoadGridState();
}

// Watches the project's flow documents with one shared observer; documents of other kinds fail the
// cast and are passed over. It hands out m_flowDocumentObserver, so it must not run after
// OnUninitialize has dropped it.
void TProcessView::AttachFlowDocumentObservers() {
  if (!m_project || !m_project->GetDocs()) return;
  CDocuments* docs = m_project->GetDocs();
  for (int i = 0; i < docs->GetCount(); ++i)
    if (auto* flow = dynamic_cast<CFlowDocument*>(docs->GetAt(i))) flow->Attach(m_flowDocumentObserver.get());
}

// Switching off and on starts the interval from the beginning. Calls at 0 and 600 ms lead to one
// tick at 1600 ms instead of one at 1000, so a burst of changes is met by a single refresh after
// it.
void TProcessView::RestartActivityComboTimer() {
  tUpdateActivityComboBoxTimer->SetEnabled(false);
  tUpdateActivityComboBoxTimer->SetEnabled(true);
}

// Brings the activity column up to date with the process map. A variable shows the path of the
// activity it is linked to, while an activity row shows its own. Rows that yield no activity are
// left as they are.
void TProcessView::RefreshActivityPaths(TNextGrid* grid) {
  if (!grid) return;
  const bool variables = grid == gvInput || grid == gvOutput;
  // One enumerator serves each pair of grids, because the activity column has the same number in
  // both grids of a pair.
  const int column = variables ? static_cast<int>(icActivity) : static_cast<int>(pcActivity);
  // The change handler is taken off so that the cells written below do not count as edits by the
  // user. It is set to null explicitly, since a moved-from function object has no defined content,
  // and it is put back at the end; do not leave the method in between.
  auto change = std::move(grid->OnChange);
  grid->OnChange = nullptr;
  for (int row = 0; row < grid->RowCount(); ++row) {
    CDataItem* item = RowItem(grid, row);
    CDataItem* activity = variables && item ? GetActivityFromVariable(item, m_dataStore) : item;
    if (!activity) continue;
    const std::u16string path = activity->GetProperty(u"path");
    // Writing just the cells that differ spares needless repainting.
    if (grid->Cells(column, row) != path) grid->SetCells(column, row, path);
  }
  grid->OnChange = std::move(change);
}

// Gives the comments pane the item of the single selected row, or a message asking for one when no
// row or several rows are selected, or while the selection is suspended.
void TProcessView::UpdateCommentsPane(bool force) {
  TNextGrid* grid = GetActiveGrid();
  if (!grid) return;
  CDataItem* item = nullptr;
  std::u16string message;
  if (grid->SelectedCount() == 1 && !m_selectionSuspended) {
    int row = grid->SelectedRow();
    // The selected row number can lie past the last row; the first row marked as selected is then
    // looked up instead. The loop has no body because its condition does the search.
    if (row >= grid->RowCount())
      for (row = 0; row < grid->RowCount() && !grid->Selected(row); ++row) {
      }
    item = RowItem(grid, row);
  } else {
    message = LoadLvString(IDS_PROCESS_SELECT_SINGLE_ROW);
  }
  m_commentsItem = item;
  m_commentsMessage = message;
  // The pane shows the section and the custom memo fields of the grid's items.
  const ProcessGridType kind = GridTypeOf(*this, grid);
  m_commentsPane->SetItem(item, message, force, kind.type.c_str(), kind.category.c_str());
}

// The comments pane, when it is on show, reads its caption again.
void TProcessView::RefreshCommentsPaneCaption() {
  if (auto* panes = TaskPanes()) panes->ShowPane(m_commentsPane.get(), spReload);
}

void TProcessView::ShowAdditionalDataPane() {
  if (auto* panes = TaskPanes()) panes->ShowPane(m_commentsPane.get(), spOpenDock);
}

void TProcessView::OnInsertCommentsClick() { ShowAdditionalDataPane(); }

// ---- Base slots ----

void TProcessView::OnInitialize() {
  // The view model comes before the rows, so the panes already have theirs when loading starts.
  // Without a factory the panes go without view models and the grids are loaded all the same.
  if (m_factory) m_viewModel.reset(m_factory->CreateProcessMapDataViewModel(this));
  // The panes take their help from the view model's panes.
  if (m_viewModel) {
    m_tasksPane->SetViewModel(m_viewModel->GetTasksTaskPaneViewModel());
    m_commentsPane->SetViewModel(m_viewModel->GetCommentsTaskPaneViewModel());
  }
  LoadAllGrids();
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) SetGridColumnsFontName(grid, u"Tahoma");
}

// Dropping the observers ends the view's interest in the documents before the view itself goes.
void TProcessView::OnUninitialize() {
  m_dataItemObserver.reset();
  m_dataItemsObserver.reset();
  m_flowDocumentObserver.reset();
  m_documentsObserver.reset();
}

void TProcessView::OnActivate() {
  if (auto* panes = TaskPanes()) {
    panes->AddPane(m_tasksPane.get(), /*show=*/true);
    panes->AddPane(m_commentsPane.get(), /*show=*/false);
    // Runs after both panes are added, because updating the commands also refreshes the comments
    // pane, and before the remembered pane is brought up.
    OnUpdateCommands();
    // On the first activation nothing is remembered yet, so the tasks pane is used.
    if (!m_rememberedPane) m_rememberedPane = m_tasksPane.get();
    panes->ShowPane(m_rememberedPane, spOtherKindOnly);
  } else {
    OnUpdateCommands();
  }
  if (TNextGrid* grid = GetActiveGrid()) {
    if (grid->CanFocus()) grid->SetFocus();
    grid->Invalidate();
    LinkColumnMenus(grid);
  }
}

// Finishes open edits in the four grids, not just in the visible one, so no value stays behind in
// an editor.
void TProcessView::OnDeactivate() {
  for (TNextGrid* grid : {gvInput, gvOutput, gvProcess, gvLean}) {
    if (grid->Editing()) grid->ApplyEditing();
    grid->EndEditing();
  }
  if (auto* panes = TaskPanes()) {
    // Asked before the panes are removed, as afterwards the service could no longer name this
    // view's pane. OnActivate shows it again.
    m_rememberedPane = panes->GetActivePane();
    panes->RemovePane(m_tasksPane.get());
    panes->RemovePane(m_commentsPane.get());
  }
}

bool TProcessView::OnHasTypedEdit() {
  const TNextGrid* grid = GetActiveGrid();
  return grid && HasTypedCellEdit(*grid);
}

// The lambda lets CommitCellEdit find the data item behind a row without knowing this view. The
// grid state is saved whether or not an edit was open.
void TProcessView::OnCommitEdits(ECommitEdits commit) {
  TNextGrid* grid = GetActiveGrid();
  CommitCellEdit(grid, commit, [this, grid](int row) { return RowItem(grid, row); });
  SaveGridState();
}

TComponent* TProcessView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

void TProcessView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TProcessView; }

// Binds the program's commands to this view's handlers. Being bound does not make a command
// available: UpdateEditCommands switches the edit commands on and off.
void TProcessView::RegisterCommands() {
  using V = TProcessView;
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kUndo, &V::OnEditUndoClick},     {cmd::kRedo, &V::OnEditRedoClick},
      {cmd::kDelete, &V::OnEditDeleteClick}, {cmd::kSelectAll, &V::OnEditSelectAllClick},
      {cmd::kCut, &V::OnEditCutClick},       {cmd::kCopy, &V::OnEditCopyClick},
      {cmd::kPaste, &V::OnEditPasteClick},   {cmd::kProperties, &V::OnEditPropertiesClick},
      {cmd::kSaveToolAs, &V::OnFileExport},
  };
  RegisterCommandRows(*this, kRows);
}

// Hands out a borrowed pointer, with no reference added. The output is cleared first, so an
// unknown interface gives null and false, and so does a known one whose object is not there.
bool TProcessView::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = m_saveAsCallback;
  else if (iid == presenters::IID_ISupportsCustomProperties && m_project)
    // The interface's own address within the project: the project's is another base's.
    *out = static_cast<ISupportsCustomProperties*>(m_project);
  return *out != nullptr;
}

void TProcessView::Dispatch(TMessage& message) {
  if (message.Msg == WM_PROCESS_FINISH_INPUT_ROW) {
    // Lowered before the row is finished, so the flag is already down if FinishInputRowAdd causes
    // another post.
    m_finishPosted = false;
    return FinishInputRowAdd();
  }
  // The tab number travels in WParam. SetActiveTab ignores values outside the tab range, so a 4
  // would change nothing.
  if (message.Msg == WM_PROCESS_SHOW_TAB) return ShowTabFromMessage(static_cast<int>(message.WParam));
  TBaseView::Dispatch(message);
}

// ---- Commands ----

void TProcessView::UpdateEditCommands(TNextGrid* grid) {
  // Works out each state once and gives it to both the popup items and the command router, so the
  // two cannot disagree. With two rows selected and no open editor, an editable output grid allows
  // cut, copy and delete, while the lean grid allows just copy.
  const bool editing = grid->Editing();
  auto* editor = dynamic_cast<TCustomEdit*>(grid->InplaceEditor());
  const bool editorSelection = editor && editor->SelLength() > 0;
  const bool rows = grid->SelectedCount() > 0;
  const bool activityGrid = grid == gvProcess || grid == gvLean;
  // During an edit the selected rows no longer count; copying then depends on text selected in the
  // editor.
  const bool copy = (rows && !editing) || editorSelection;
  // An open editor takes plain text, while the grid itself takes rows in the view's own clipboard
  // format.
  const bool paste = editing ? Clipboard().HasFormat(CF_UNICODETEXT) || Clipboard().HasFormat(CF_TEXT)
                             : Clipboard().HasFormat(m_clipboardFormat);
  // Activity rows cannot be cut or deleted from their grids, but selected text in a cell editor
  // can be, there too.
  const bool cut = (IsEditable() && rows && !editing && !activityGrid) || editorSelection;
  const bool selectAll = editing || grid->RowCount() > 0;
  miCut->SetEnabled(cut);
  miCopy->SetEnabled(copy);
  miPaste->SetEnabled(paste);
  miSelectAll->SetEnabled(selectAll);
  miDelete->SetEnabled(cut);
  CEventHandler& router = CEventHandler::Instance();
  FollowUndoManager(*m_undo);
  router.EnableCommand(cmd::kDelete, cut);
  // The grids add their rows in their own new-row lines: Edit > New has nothing to make here.
  router.EnableCommand(cmd::kNew, false);
  router.EnableCommand(cmd::kCut, cut);
  router.EnableCommand(cmd::kCopy, copy);
  router.EnableCommand(cmd::kPaste, paste);
  router.EnableCommand(cmd::kProperties, false);
  router.EnableCommand(cmd::kSelectAll, selectAll);
}

// Called after tab changes and activation to bring menus, comments pane and commands in line with
// the visible grid. It does nothing while no grid is visible.
void TProcessView::OnUpdateCommands() {
  TNextGrid* grid = GetActiveGrid();
  if (!grid) return;
  if (TTBItemContainer* items = ColumnItemsOfGrid(grid)) {
    TMenuItem* root = items->Items();
    for (int i = 0; i < root->Count(); ++i) {
      TMenuItem* item = root->Items(i);
      const auto tag = static_cast<int>(item->Tag());
      // Negative tags belong to groups and separators, which name no column; disabled items keep
      // their mark.
      if (tag < 0 || !item->Enabled()) continue;
      // The tag is a column number. It is compared with the count first, so an item whose column
      // does not exist is unmarked instead of reaching past the end.
      item->SetChecked(tag < grid->Columns().Count() && grid->Columns()[tag]->Visible());
    }
  }
  UpdateCommentsPane(false);
  miDelete->SetVisible(grid == gvInput || grid == gvOutput);
  miShowDataFilledRows->SetVisible(grid == gvProcess || grid == gvLean);
  UpdateEditCommands(grid);
  const unsigned captions[kProcessTabCount] = {IDS_PROCESS_SAVE_X_AS, IDS_PROCESS_SAVE_Y_AS,
                                               IDS_PROCESS_SAVE_PROCESS_AS, IDS_PROCESS_SAVE_LEAN_AS};
  // The tab number is a valid index here, since GetActiveGrid returns one of the four grids or
  // null, and null has left the method above.
  CEventHandler::Instance().SetCaption(cmd::kSaveToolAs, LoadLvString(captions[TabOfGrid(grid)]));
}

// ---- Column menus and custom columns: the plain forms that the column menus refine ----

TTBItemContainer* TProcessView::ColumnItemsOfGrid(const TControl* grid) const {
  switch (TabOfGrid(grid)) {
    case ptInput: return tbiMenuItemsInput;
    case ptOutput: return tbiMenuItemsOutput;
    case ptProcess: return tbiMenuItemsProcess;
    case ptLean: return tbiMenuItemsLean;
    default: return nullptr;
  }
}

// Answers false while the menu item does not exist yet, so it can be asked before BuildMenus has
// run.
bool TProcessView::DataFilledRowsOnly() const { return miShowDataFilledRows && miShowDataFilledRows->Checked(); }

void TProcessView::OnShowDataFilledRows() {
  // Turned before the refill, so DataFilledRowsOnly already gives the new setting while the rows
  // are chosen.
  miShowDataFilledRows->SetChecked(!miShowDataFilledRows->Checked());
  RefillActivityGrids();
}
