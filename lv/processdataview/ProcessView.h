#pragma once
// The tool view of the project's process-map data: four grids on four tabs, the X
// variables, the Y variables, and for every activity its process data and its lean data.
// Every row is one global data item of the project's data store ("xvariable",
// "yvariable", "activity"), kept as the object of the row's cell in column 0; every column
// shows one property of that item by its lower-case name. An edit in a cell is written
// into the item at once, so the process maps, forms and charts see it; their edits reach
// the rows through the item and collection observers.
//
// Values written into items are in the raw form ("." as decimal separator): percentages
// as fractions, dates as day numbers, list choices as their list position and the
// activity of a variable as the activity's GUID text. The grids show the user's form.
//
// Failure model: a missing catalog item leaves its grid with the form's captions, no
// custom columns, no validation and no write-back; a missing project document leaves the
// process maps unobserved; a missing task-pane service makes the pane requests do
// nothing; every operation on the active grid does nothing while no grid is shown. Grid
// state read from the document is checked: out-of-range widths, positions, sort columns
// and sort kinds are ignored as absent. User-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/globaldata/DataStore.h"
#include "lv/processdataview/ProcessUndo.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "presenters/application/DependencyResolver.h"

class CBitmapPageProducer;
class CDataDocument;
class CProjectDocument;
class CCatalogItem;
class CProcessTaskPane;
class CProcessCommentsTaskPane;
class ITaskPane;
namespace presenters {
class IToolViewModelFactory;
class IProcessMapDataViewModel;
class IToolSaveAsCallback;
}  // namespace presenters
namespace vcl {
class TCell;
class TMenuItem;
class TNextGrid;
class TNxCustomColumn;
class TPopupMenu;
class TTabSet;
class TTBItemContainer;
class TTimer;
}  // namespace vcl

// The tabs, in their order; also the tab index of the undo entries and of message 4127.
enum EProcessTab : int { ptInput = 0, ptOutput = 1, ptProcess = 2, ptLean = 3, kProcessTabCount = 4 };

// The fixed columns of the four grids, by index (their creation order).
enum EInputColumn : int {
  icIcon = 0,
  icActivity = 1,
  icName = 2,
  icType = 3,
  icDataType = 4,
  icOptimal = 5,
  icLowerLimit = 6,
  icTarget = 7,
  icUpperLimit = 8,
  icStatus = 9,
  icAnalysis = 10,
  icResult = 11,
  icStatusDate = 12,
  icUnits = 13,
  kInputFixedColumns = 14,
};
enum EOutputColumn : int {
  ocIcon = 0,
  ocActivity = 1,
  ocName = 2,
  ocDataType = 3,
  ocUnits = 4,
  ocLowerLimit = 5,
  ocTarget = 6,
  ocUpperLimit = 7,
  kOutputFixedColumns = 8,
};
enum EProcessColumn : int {
  pcIcon = 0,
  pcSequenceId = 1,
  pcActivity = 2,
  pcName = 3,
  pcCaption = 4,
  pcDpmo = 5,
  pcScrap = 6,
  pcTradYield = 7,
  pcRework = 8,
  pcDefect = 9,
  pcRight1stYield = 10,
  kProcessFixedColumns = 11,
};
enum ELeanColumn : int {
  lcIcon = 0,
  lcSequenceId = 1,
  lcActivity = 2,
  lcName = 3,
  lcCaption = 4,
  lcCycleTime = 5,
  lcUnits = 6,
  lcStDev = 7,
  lcVaPct = 8,
  lcBvaPct = 9,
  lcNvaPct = 10,
  lcVaCt = 11,
  lcBvaCt = 12,
  lcNvaCt = 13,
  lcCost = 14,
  lcFte = 15,
  lcInventory = 16,
  lcMaxQueue = 17,
  lcAvgQueue = 18,
  kLeanFixedColumns = 19,
};

// Posted by the view to itself: complete the row just added from an input row.
inline constexpr UINT WM_PROCESS_FINISH_INPUT_ROW = 4125;
// Posted to the view (also by the process map's panes): show the tab of WParam.
inline constexpr UINT WM_PROCESS_SHOW_TAB = 4127;
// The background of the columns that show computed values: RGB 211, 211, 211.
inline constexpr vcl::TColor kProcessComputedColor = kComputedColumnColor;
inline constexpr char16_t kProcessClipboardFormatName[] = u"CLV Process Data Store Format";

// The two percentage rules, on the raw texts of an activity's properties. Scrap + rework
// may not exceed 100 %; VA + BVA + NVA must make 100 % unless all are empty or 0. Sums
// are compared with a tolerance of 1e-9, since the fractions of whole percentages do not
// add up exactly in binary (0.6 + 0.3 + 0.1 is 0.9999999999999999).
bool ScrapReworkRuleHolds(const std::u16string& scrap, const std::u16string& rework);
bool ValueSplitRuleHolds(const std::u16string& va, const std::u16string& bva, const std::u16string& nva);
// The image index of an activity's "shape" text: shape - 1 for 1 to 13, else 0.
int ActivityShapeImage(const std::u16string& shape);

class TProcessView : public TBaseView, public presenters::IDependencyResolver {
 public:
  TProcessView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TProcessView() override;

  // ---- The view (ProcessView.cpp) ----
  CDataDocument* GetDataDocument() const { return m_dataDocument; }
  CProjectDocument* GetProjectDocument() const { return m_project; }
  CDataStore* GetDataStore() const { return m_dataStore; }
  vcl::TNextGrid* GetActiveGrid() const;
  // "xvariable", "yvariable" or "activity"; null for anything but the four grids.
  const char16_t* GetItemTypeOfGrid(const vcl::TControl* grid) const;
  CCatalogItem* GetCatalogOfGrid(const vcl::TControl* grid) const;
  std::u16string GetColumnProperty(int column, const vcl::TControl* grid) const;
  int GetPropertyColumn(const std::u16string& property, const vcl::TControl* grid) const;
  // The grid of a tab and the tab of a grid (-1 for none).
  vcl::TNextGrid* GridOfTab(int tab) const;
  int TabOfGrid(const vcl::TControl* grid) const;
  int GetActiveTab() const { return m_activeTab; }
  void SetActiveTab(int tab);
  void ShowTabFromMessage(int tab);
  void OnTabChange(int tab);
  void LoadAllGrids();
  void RefillInputGrid();
  void RefillOutputGrid();
  void RefillActivityGrids();
  void RefreshActivityPaths(vcl::TNextGrid* grid);
  void RestartActivityComboTimer();
  void AttachFlowDocumentObservers();
  void FillComboLists();
  void UpdateCommentsPane(bool force);
  void ShowAdditionalDataPane();
  void RefreshCommentsPaneCaption();
  // Row filter of the activity grids: the activity has data in any shown column of
  // either activity grid; every activity while "Only Rows With Data" is unchecked.
  bool ActivityHasData(CDataItem* item) const;

  // ---- Filling the grids (ProcessGridFill.cpp) ----
  void AppendItemRow(CDataItem* item, vcl::TNextGrid* grid);
  void FillItemRow(int row, CDataItem* item, vcl::TNextGrid* grid);
  void UpdateActivityIconCell(vcl::TNextGrid* grid, int row);
  bool IsComputedCell(vcl::TNextGrid* grid, int row, int column) const;
  CDataItem* RowItem(vcl::TNextGrid* grid, int row) const;
  int FindItemRow(CDataItem* item, vcl::TNextGrid* grid) const;
  int RemoveItemRow(vcl::TNextGrid* grid, CDataItem* item);

  // ---- Editing and validation (ProcessEditing.cpp) ----
  void OnGridInputAccept(vcl::TObject* sender, bool& accept);
  void OnEditInputAccept(vcl::TObject* sender, int column, bool& accept, std::u16string& value);
  void OnGridInputAdded(vcl::TObject* sender);
  void FinishInputRowAdd();
  void OnGridEditAccept(vcl::TObject* sender, int column, int row, std::u16string& value, bool& accept);
  void OnGridChange(vcl::TObject* sender, int column, int row);
  void OnCellFormatting(vcl::TObject* sender, int column, int row);
  void OnEditStatusClick(vcl::TObject* sender);
  void OnInputActivitySelect(vcl::TObject* sender);
  void OnOutputActivitySelect(vcl::TObject* sender);
  void OnGridKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnGridEditKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnGridEditKeyPress(vcl::TObject* sender, char16_t& key);
  void OnInputGridDeselectCell();
  void OnUpdateActivityComboBoxTimerExpired();
  void OnGridBeforeSelect(vcl::TObject* sender, int column, int row, bool& accept);
  CDataItem* FindActivityInList(vcl::TNextGrid* grid, const std::u16string& text) const;
  void RecordItemChange(CDataItem* item);
  CDataItem* GetSelectedItem() const;
  std::u16string StatusIndexToName(int index) const;
  int StatusNameToIndex(const std::u16string& name) const;
  CDataItem* PendingXVariable() const { return m_newXVariable.get(); }
  CDataItem* PendingYVariable() const { return m_newYVariable.get(); }
  bool InputRowFlag() const { return m_inputRowFlag; }
  // The observers' calls.
  void OnSubjectNotify(CDataItems* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocument* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocuments* subject, int hint, std::intptr_t data);
  void OnDataItemsChanged(int hint, CDataItem* item);
  void OnDataItemChanged(CDataItem* item, int hint, std::intptr_t data);
  void OnFlowDocumentChanged(CDocument* document, int hint);
  void OnProjectDocumentsChanged(int hint, CDocument* document);

  // ---- Clipboard and undo (ProcessUndo.cpp) ----
  void OnEditCutClick();
  void OnEditCopyClick();
  void OnEditPasteClick();
  void OnEditDeleteClick();
  void OnEditSelectAllClick();
  void OnEditUndoClick();
  void OnEditRedoClick();
  void OnInsertCommentsClick();
  void OnEditPropertiesClick() {}
  void DoUndo(CProcessDataGridChangeUndoRedo* entry);
  void DoRedo(CProcessDataGridChangeUndoRedo* entry);
  CUndoRedoManager<CProcessDataGridChangeUndoRedo>& UndoManager() { return *m_undo; }
  bool CustomDataRefreshSuppressed() const { return m_refreshSuppressed; }
  // The copy's page: the HTML (UTF-8) of the selected rows of the grid. Set by the HTML
  // rendering; without it Copy uses SelectedRowsPage.
  std::function<std::string(vcl::TNextGrid* grid)> CopyPageBuilder;
  std::string SelectedRowsPage(vcl::TNextGrid* grid) const;

  // ---- Grid state (ProcessGridState.cpp) ----
  void LoadGridState();
  void SaveGridState();
  void OnGridColumnSort(vcl::TObject* sender, int column, bool ascending);
  void OnGridCompare(vcl::TObject* sender, vcl::TCell& cell1, vcl::TCell& cell2, int& compare);
  int GetSortColumn(const vcl::TControl* grid) const;

  // ---- Column menus, custom columns (built on this view) ----
  void BuildColumnMenu(vcl::TNextGrid* grid);
  void LinkColumnMenus(vcl::TNextGrid* grid);
  void OnToggleColumnGroup(vcl::TMenuItem* item);
  void OnViewColumnsPopup();
  void OnShowDataFilledRows();
  void OnColumnResize(vcl::TObject* sender, int column);
  void OnFileExport();
  // The column-item container of a grid; null for another control.
  vcl::TTBItemContainer* ColumnItemsOfGrid(const vcl::TControl* grid) const;
  GridColumnMap& CustomColumnProperties(int tab) { return m_customProperties[tab]; }
  GridColumnMap& CustomColumnStrings(int tab) { return m_customStrings[tab]; }
  const std::set<std::u16string>& BuiltInPropertyStrings(int set) const { return m_builtInStrings[set]; }
  int HeaderMenuColumn() const { return m_headerMenuColumn; }
  void SetHeaderMenuColumn(int column) { m_headerMenuColumn = column; }
  bool DataFilledRowsOnly() const;

  // ---- Outputs: save-as, pictures and printing (ProcessSaveAs.cpp, ProcessPrint.cpp) ----
  // Makes the save-as part (the view model's callback) and the copy's page builder.
  void InstallOutputs();
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  void GetPrintSettings(PRINTJOBINFO* settings) override;
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override;
  void PrintPage(vcl::TCanvas* canvas, int page) override;
  // Renders the active grid into the page producer; counting prints every row.
  void PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, bool counting);
  CBitmapPageProducer* PageProducer() const { return m_pageProducer.get(); }
  bool Dragging() const { return m_dragging; }
  std::set<std::u16string>& BuiltInPropertyStrings(int set) { return m_builtInStrings[set]; }

  // ---- Panes ----
  CProcessTaskPane* TasksPane() const { return m_tasksPane.get(); }
  CProcessCommentsTaskPane* CommentsPane() const { return m_commentsPane.get(); }
  // What the comments pane was last given (UpdateCommentsPane): the item, or none and
  // the message.
  CDataItem* CommentsPaneItem() const { return m_commentsItem; }
  const std::u16string& CommentsPaneMessage() const { return m_commentsMessage; }
  presenters::IProcessMapDataViewModel* ViewModel() const { return m_viewModel.get(); }
  // The save-as callback the view model is given (the view's own saving when set).
  void SetSaveAsCallback(presenters::IToolSaveAsCallback* callback) { m_saveAsCallback = callback; }

  // ---- The form's parts ----
  vcl::TNextGrid* gvInput = nullptr;
  vcl::TNextGrid* gvOutput = nullptr;
  vcl::TNextGrid* gvProcess = nullptr;
  vcl::TNextGrid* gvLean = nullptr;
  vcl::TTabSet* tbxTabs = nullptr;
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TMenuItem* miActions = nullptr;
  vcl::TMenuItem* miActionsInsertComments = nullptr;
  vcl::TMenuItem* miActionsAddColumn = nullptr;
  vcl::TMenuItem* miShowColumns = nullptr;
  vcl::TMenuItem* miShowDataFilledRows = nullptr;
  vcl::TTBItemContainer* tbiMenuItemsInput = nullptr;
  vcl::TTBItemContainer* tbiMenuItemsOutput = nullptr;
  vcl::TTBItemContainer* tbiMenuItemsProcess = nullptr;
  vcl::TTBItemContainer* tbiMenuItemsLean = nullptr;
  vcl::TMenuItem* miInputShowData = nullptr;
  vcl::TMenuItem* miInputShowStatusHistory = nullptr;
  vcl::TPopupMenu* pmProcess = nullptr;
  vcl::TPopupMenu* pmHeaderMenu = nullptr;
  vcl::TMenuItem* miCut = nullptr;
  vcl::TMenuItem* miCopy = nullptr;
  vcl::TMenuItem* miPaste = nullptr;
  vcl::TMenuItem* miDelete = nullptr;
  vcl::TMenuItem* miSelectAll = nullptr;
  vcl::TMenuItem* miInsertComments = nullptr;
  vcl::TTimer* tUpdateActivityComboBoxTimer = nullptr;

  // presenters::IDependencyResolver: the save-as callback and the project document.
  bool Resolve(const GUID& iid, void** out) override;

  // TBaseView.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdateCommands() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnHasTypedEdit() override;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  void RegisterCommands() override;
  void GetViewTypeId(GUID& viewType) override;
  void OnGlobalDataNotify(int hint, const char16_t* name) override;

 protected:
  void Dispatch(vcl::TMessage& message) override;

 private:
  void BuildForm();
  void BuildGrid(vcl::TNextGrid*& grid, const char16_t* name, bool input);
  void BuildColumns();
  void FitHeaderWidths(vcl::TNextGrid* grid);
  void BuildMenus();
  void BindGridEvents(vcl::TNextGrid* grid);
  void SetupCatalogColumns(vcl::TNextGrid* grid, CCatalogItem* catalog, int tab, const char16_t* category);
  void CollectBuiltInStrings(CCatalogItem* catalog, int set, const char16_t* leanOnly);
  void UpdateEditCommands(vcl::TNextGrid* grid);
  std::u16string CellValue(vcl::TNextGrid* grid, int column, CDataItem* item, CCatalogItem* catalog,
                           std::u16string& hint) const;
  bool IsPercentColumn(const vcl::TNextGrid* grid, int column) const;
  int PropertyFlag(CCatalogItem* catalog, const std::u16string& property, int flag) const;
  void WriteBack(vcl::TNextGrid* grid, int column, int row);
  CDataItem* TakeOverPendingItem(vcl::TNextGrid* grid, int row);
  void ShowCellBalloon(vcl::TNextGrid* grid, int column, int row, const std::u16string& text);
  std::vector<CDataItem*> SelectedItems(vcl::TNextGrid* grid) const;
  void ResortGrid(vcl::TNextGrid* grid);
  // Undo helpers.
  void ReplayTop(EUndoDirection direction);
  void Replay(CProcessDataGridChangeUndoRedo* entry, EUndoDirection direction);
  CDataItem* FindItemByGuid(const GUID& id) const;
  void RemoveItem(CDataItem* item);
  void RecreateItem(CProcessDataGridChangeUndoRedo* entry);
  void RestoreItem(CProcessDataGridChangeUndoRedo* entry, CDataItem* item);
  void ReplayCatalog(CProcessDataGridChangeUndoRedo* entry);
  void RefreshCustomData(CDataItem* item);
  // Grid state helpers.
  void LoadGridStateOf(vcl::TNextGrid* grid, const std::u16string& prefix);
  void SaveGridStateOf(vcl::TNextGrid* grid, const std::u16string& prefix);
  int& SortColumnRef(const vcl::TControl* grid);

  CDataDocument* m_dataDocument = nullptr;  // not owned
  CProjectDocument* m_project = nullptr;    // not owned
  CDataStore* m_dataStore = nullptr;        // not owned
  bool m_inputRowFlag = true;
  std::unique_ptr<presenters::IProcessMapDataViewModel> m_viewModel;
  presenters::IToolViewModelFactory* m_factory = nullptr;  // not owned
  presenters::IToolSaveAsCallback* m_saveAsCallback = nullptr;
  // By tab: column index to the property name, and to the catalog's property string, of
  // the custom columns.
  GridColumnMap m_customProperties[kProcessTabCount];
  GridColumnMap m_customStrings[kProcessTabCount];
  // The property strings of the built-in properties: X, Y, lean activity, process activity.
  std::set<std::u16string> m_builtInStrings[4];
  std::unique_ptr<CUndoRedoManager<CProcessDataGridChangeUndoRedo>> m_undo;
  vcl::TColor m_computedColor = kProcessComputedColor;
  int m_sortColumns[kProcessTabCount] = {icActivity, ocLowerLimit, pcActivity, lcActivity};
  int m_headerMenuColumn = 0;
  int m_activeTab = -1;
  bool m_dragging = false;
  bool m_selectionSuspended = false;
  bool m_refreshSuppressed = false;
  bool m_finishPosted = false;
  unsigned int m_clipboardFormat = 0;
  std::unique_ptr<CDataItem> m_newXVariable;
  std::unique_ptr<CDataItem> m_newYVariable;
  std::unique_ptr<CProcessTaskPane> m_tasksPane;
  std::unique_ptr<CProcessCommentsTaskPane> m_commentsPane;
  ITaskPane* m_rememberedPane = nullptr;  // not owned
  CDataItem* m_commentsItem = nullptr;    // not owned
  std::u16string m_commentsMessage;
  std::unique_ptr<CObserverHelper<CDataItems, TProcessView>> m_dataItemsObserver;
  std::unique_ptr<CObserverHelper<CDataItem, TProcessView>> m_dataItemObserver;
  std::unique_ptr<CObserverHelper<CDocument, TProcessView>> m_flowDocumentObserver;
  std::unique_ptr<CObserverHelper<CDocuments, TProcessView>> m_documentsObserver;
  std::unique_ptr<CBitmapPageProducer> m_pageProducer;
  std::shared_ptr<presenters::IToolSaveAsCallback> m_ownSaveAs;

 public:
  // The column change of the custom columns keeps its field-change step here until it is
  // pushed: the catalog entry and the row entries.
  std::unique_ptr<CProcessDataGridChangeUndoRedo> m_pendingCatalogUndo;
  std::vector<std::unique_ptr<CProcessDataGridChangeUndoRedo>> m_pendingEntries;
};

TBaseView* CreateProcessView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
