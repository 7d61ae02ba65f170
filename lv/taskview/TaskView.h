#pragma once
// The tool view of a project's task list: one grid row per task of a CTaskDocument, an
// input row that makes new tasks, six filters, custom columns for the custom task fields
// and an undo history of persisted task states.
//
// Each row carries its CTask as the object of its Image cell (column 0). The view follows
// the task collection (rows come and go) and the data item of every task it was offered
// (rows are refilled); its own writes into cells run with the grid's change event
// unhooked, so that only the user's edits reach the edit handlers. The grid state
// (positions, visibility, widths, sort and filter) travels with the document in its
// property map as decimal texts.
//
// Failure model: a document that is not a task document gives a view without rows, and
// every step that needs the task document does nothing; a task document without a parent
// project leaves the tool items disabled; grid-state values that are no numbers read as 0,
// a sort column outside the columns or a sort kind other than 0 and 1 is ignored.
// User-interface thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/globaldata/DataDocument.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "lv/taskview/TaskUndo.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/GridEditing.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/vcl/NxGrid.h"

class CBitmapPageProducer;
class CPlaceholderValues;
class CTaskSaveAs;
class CTaskSummaryTaskPane;
class IViewService;
class CTaskTaskPane;
class ITaskPane;
class ITaskPaneService;
namespace presenters {
class IToolViewModelFactory;
class ITasksViewModel;
}  // namespace presenters
namespace vcl {
class TCell;
class TImageList;
class TStream;
class TMenuItem;
class TNextGrid;
class TNxComboBoxColumn;
class TNxSortKey;
class TPopupMenu;
class TTBItemContainer;
class TTimer;
}  // namespace vcl

// The fixed columns of the task grid, by index.
enum ETaskColumn : int {
  tcImage = 0,
  tcPriority = 1,
  tcTool = 2,
  tcID = 3,
  tcSubject = 4,
  tcAssignedTo = 5,
  tcStartDate = 6,
  tcDueDate = 7,
  tcActualStartDate = 8,
  tcCompletionDate = 9,
  tcStatus = 10,
  tcPercentComplete = 11,
  kTaskFixedColumns = 12,
};

// The task filters, in the order of their menu items.
enum ETaskFilter : int {
  tfAll = 0,
  tfHighPriority = 1,
  tfOverdue = 2,
  tfMyTasks = 3,
  tfCompleted = 4,
  tfUncompleted = 5,
  kTaskFilterCount = 6,
};

// Overdue: a due date is set, today (without time) is later than it, the task is not
// finished. One rule for the grid's red text, the markup and the filter.
bool IsTaskOverdue(const CTask& task, double today);
// The whole number of the decimal digits a text starts with ("25%" gives 25); 0 for none.
int LeadingWholeNumber(std::u16string_view text);

class TTaskView : public TBaseView {
 public:
  TTaskView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TTaskView() override;

  CTaskDocument* GetTaskDocument() const { return m_taskDocument; }
  CProjectDocument* GetProject() const { return m_project; }
  // The task of the one selected row; null for no or several rows or while the custom
  // columns are rebuilt.
  CTask* GetSingleSelectedTask() const;
  CTask* RowTask(int row) const;
  // The property key a column shows: fixed for columns 1 to 11, the custom field's key
  // beyond; empty for the Image column and columns without a field.
  std::u16string GetColumnPropertyName(int column) const;
  int GetFilter() const { return m_filter; }
  int GetSortColumn() const { return m_sortColumn; }

  // Rows (TaskGrid.cpp).
  void LoadGridState();
  enum class EFilterUse { kApply, kIgnore };
  void AddTaskRow(CTask* task, EFilterUse filter);
  void FillTaskRow(int row, CTask* task);
  void SaveGridState();
  void BuildHeaderMenu();
  void OnHeaderMenuColumnClick(int column);
  // True when the task passes the current filter.
  bool MatchesFilter(CTask* task) const;
  void SetFilter(int filter);

  // Undo (TaskUndo.cpp).
  void PushTaskUndo(CTask* task);
  void OnEditUndoClick();
  void OnEditRedoClick();
  void DoUndo(CTaskGridUndoRedo* record);
  void DoRedo(CTaskGridUndoRedo* record);
  CUndoRedoManager<CTaskGridUndoRedo>& UndoManager() { return *m_undo; }

  // Commands.
  void OnNewClick();
  void OnEditDeleteClick();
  void OnEditSelectAllClick();
  void OnPropertiesClick();
  void OnOpenToolClick();
  void OnRemoveToolClick();

  // Tool links (TaskToolLinks.cpp).
  void UpdateToolCell(int row);
  void ValidateToolLinks();

  // The field-change step (TaskCustomFields.cpp): Begin before a dialog that may change
  // the custom task fields, then exactly one End (push the group) or Cancel.
  void BeginCustomFieldEdit();
  void EndCustomFieldEdit();
  void CancelCustomFieldEdit();
  // The column commands: add a field, edit or delete the field of the header-menu column.
  // The columns follow the definitions through OnGlobalDataNotify.
  void OnNewField();
  void OnEditField();
  void OnDeleteField();
  void SetHeaderMenuColumn(int column) { m_headerColumn = column; }
  int HeaderMenuColumn() const { return m_headerColumn; }
  // The grid column of a property key: the fixed keys give columns 1 to 11, any other the
  // last custom column of that field; -1 for none.
  int GetPropertyColumn(const std::u16string& name) const;
  bool IsSynchronisingColumns() const { return m_columnSync; }
  // The field dialog for a field key (empty to add one) inside the field-change step.
  void RunFieldDialog(const std::u16string& field);

  // Markup (TaskMarkup.cpp): the page of the grid's rows, in grid order, in the "Table"
  // or "Memo" layout; written as UTF-8 after EF BB BF. A page width below 1 means 640.
  void BuildMarkup(bool selectedOnly, vcl::TStream& stream, const std::u16string& style, int pageWidth,
                   bool textOnly) const;
  std::u16string BuildMarkupText(bool selectedOnly, const std::u16string& style, int pageWidth, bool textOnly) const;
  std::u16string BuildPageFrame(const std::u16string& style, bool textOnly, int pageWidth) const;
  std::u16string BuildRowTemplate(bool selectedOnly, const std::u16string& style, bool textOnly) const;
  static std::u16string BuildDetailRow(bool show, const std::u16string& label, const std::u16string& placeholder);
  void FillTaskPlaceholders(std::u16string& text, CTask* task) const;
  // The picture tag of the task's tool (kind 2) or priority (kind 1); empty for none.
  std::u16string GetTaskImageHtml(CTask* task, int kind) const;
  // The tasks of the rows (all, or the selected ones), in grid order.
  std::vector<CTask*> ExportedTasks(bool selectedOnly) const;
  // Mail to assignees (TaskMail.cpp): the one-task page of a mail; the command of
  // "Noti&fy Assignees", which calls NotifyAssignees back for a selection.
  std::u16string GetTaskMailHtml(CTask* task) const;
  void NotifyAssignees();
  void OnNotifyAssigneeClick();
  // "Save Tasks As" (TaskSaveAs.cpp through the view model's command).
  void OnFileExport();
  CTaskSaveAs& SaveAs() { return *m_saveAs; }

  // Task panes (TaskTaskPanes.cpp). The panes follow the selection: the summary pane when
  // it is on show, else the tasks pane's command blocks; `force` redraws the summary pane
  // even for the task and message it shows.
  void UpdateTaskPanes(bool force);
  void OnTaskSummaryClick();
  CTaskTaskPane* TasksPane() const { return m_tasksPane.get(); }
  CTaskSummaryTaskPane* SummaryPane() const { return m_summaryPane.get(); }
  // The display name of the project's data category of that type; empty for none.
  std::u16string GetCategoryName(const std::u16string& hint) const;
  // A single click at a client point of the grid: on a task's Tool cell the link dialog
  // follows once the double-click time has passed without a double click.
  void OnGridClickAt(vcl::TPoint clientPoint);
  // The input row's own start at a click's point (after the grid's handling).
  void StartInputAt(vcl::TPoint clientPoint);
  void OnClickTimer();
  vcl::TTimer* ClickTimer() const { return tmrClick; }
  void OnDocumentNotify(CDocument* document, int hint);
  void OnProjectDocsNotify(int hint, CDocument* document);
  void OnToolDocsNotify(int hint, CDocument* document);
  void OnPhasesNotify(int hint, CPhase* phase);

  // Clipboard (TaskClipboard.cpp).
  void OnEditCopyClick();
  void OnEditCutClick();
  void OnEditPasteClick();
  // A double click at a client point of the grid.
  void OnGridDblClickAt(vcl::TPoint clientPoint);
  void OnGridKeyDown(WORD& key);

  // Editing (TaskEditing.cpp).
  void CompleteInputRow();
  bool ValidateDateInput(int column);

  vcl::TNextGrid* Grid() const { return gvTasks; }
  vcl::TPopupMenu* HeaderMenu() const { return pmHeaderMenu; }
  vcl::TPopupMenu* TaskMenu() const { return pmTask; }
  vcl::TMenuItem* ColumnsMenu() const { return miShowColumns; }
  vcl::TMenuItem* FilterItem(int filter) const { return m_filterItems[filter]; }
  CTask* InputTask() const { return m_inputTask.get(); }

  // TBaseView.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFocusLost() override;
  void OnUpdateCommands() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnHasTypedEdit() override;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  void RegisterCommands() override;
  void GetViewTypeId(GUID& viewType) override;
  // The picture of the rows and the print sink (TaskPrint.cpp).
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  void GetPrintSettings(PRINTJOBINFO* settings) override;
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override;
  void PrintPage(vcl::TCanvas* canvas, int page) override;
  // Hint 0 after a change of the project's data definitions: the custom columns follow.
  void OnGlobalDataNotify(int hint, const char16_t* name) override;

  // The observers' calls (CObserverHelper).
  void OnSubjectNotify(CTasks* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataItem* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocument* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocuments* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CPhaseDocuments* subject, int hint, std::intptr_t data);
  void OnSubjectNotify(CPhases* subject, int hint, std::intptr_t data);

 private:
  void BuildForm();
  void BuildColumns();
  enum class EHeaderFit { kAllColumns, kFixedSizeColumns };
  void FitHeaderWidths(EHeaderFit fit);
  void BuildMenus();
  void BuildTaskMenu();
  void BindGridEvents();
  void FillChoiceList(int column);
  void FillAssigneeChoices();
  void ReadSortState(int& sortKind);
  void ReadColumnState();
  void AddFilteredRows();
  // Sorts the rows again by the sorted column, as its header mark shows.
  void SortRowsAgain();
  void SetFilterCaption();
  void ShowFilterCount();
  std::u16string CellText(CTask* task, const std::u16string& key, std::u16string& hint) const;
  void CellSortKey(int column, const vcl::TCell& cell, vcl::TNxSortKey& key) const;
  bool ShowHeaderMenu(vcl::TPoint clientPoint);
  void WriteWidths();
  std::vector<CTask*> SelectedTasks() const;
  // The view's steps of the shared row commands (Delete, Paste).
  TGridRowHooks<CTaskGridUndoRedo, CTask> RowHooks();
  CTask* FindTask(const GUID& id) const;
  void UpdateEditCommands();
  void FollowToolLink(CTask* task, CDocument* tool);
  CDocument* LinkedDocument(CTask* task) const;
  int ToolkitCount() const { return m_toolkitCount; }
  void BuildToolPictures();
  bool InGridBody(vcl::TPoint clientPoint) const;
  // The cell a click or double click at that client point was given on: the one under the
  // press that began it, as the grid showed it then.
  vcl::TNxHitInfo ClickedCell(vcl::TPoint clientPoint) const;
  void WatchToolDocuments();
  void ResetToolCell(int row);
  // Undo helpers.
  // Takes one step off the stack and replays it; false when the stack was empty.
  bool ReplayStep(EUndoDirection direction, CTask*& select);
  void Replay(CTaskGridUndoRedo* record, EUndoDirection direction);
  void ReplayTask(CTaskGridUndoRedo* record);
  void RecreateTask(CTaskGridUndoRedo* record);
  void RemoveTask(CTaskGridUndoRedo* record, EUndoDirection direction);
  void ReplayCatalog(CTaskGridUndoRedo* record);
  void RefreshCustomData(CTask* task);
  CCustomCatalogItem* CustomCategory() const;
  using CFieldDefinitions = std::vector<std::pair<std::u16string, std::u16string>>;
  CFieldDefinitions CustomFieldDefinitions() const;
  void DecideCustomFieldEdit(const CFieldDefinitions& before);
  void RecordFieldEditTasks();
  void SyncCustomColumns();
  void RemoveCustomColumns(const std::vector<std::u16string>& gone);
  void AddCustomColumns(const std::vector<std::u16string>& added);
  void RememberDefinitions();
  void ShowAddedMemoFields(const std::vector<std::u16string>& added);
  // Markup helpers.
  void AddTaskPlaceholders(CPlaceholderValues& values, CTask* task) const;
  std::u16string ToolLinkText(CTask* task, IViewService& views) const;
  std::vector<int> MarkupColumns() const;
  std::u16string AssigneeAddresses(CTask* task) const;
  std::u16string CustomDetailRows() const;
  void PreparePrintBitmap(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, bool dialog);
  // Pane helpers.
  bool SummaryPaneShown() const;
  void CommitSummaryPaneTexts();
  // Editing helpers.
  void OnGridEditAccept(int column, int row, std::u16string& value, bool& accept);
  void OnGridChange(int column, int row);
  void OnGridInputAccept(bool& accept);
  void OnGridInputAdded();
  void OnGridAfterInputEdit(int column);
  void OnCellFormatting(int row, vcl::TColor& color, unsigned cellState);
  void OnGridCellEditorKeyPress(char16_t& key);
  CTask* TakeOverInputTask(int row);
  void ApplyCell(CTask* task, int column, int row, const std::u16string& text);
  void ApplyDate(CTask* task, int column, int row, double date);
  void ApplyCustomCell(CTask* task, int row, const std::u16string& key, std::u16string text);
  bool ValidateInputFields();
  bool CheckInputDateOrder(int startColumn, int endColumn, unsigned int message);
  void RefuseAtHeader(int column, const std::u16string& message);
  int FieldFlag(const std::u16string& key, int flag) const;

  // The form's parts; owned by the form.
  vcl::TNextGrid* gvTasks = nullptr;
  // The Tool column's pictures: a blank one, then those of the shared toolkit and item
  // lists (ToolkitCount is the toolkit's share, noted as the list was made).
  vcl::TImageList* imlToolCol = nullptr;
  vcl::TPopupMenu* pmTask = nullptr;
  vcl::TPopupMenu* pmHeaderMenu = nullptr;
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TMenuItem* miShowColumns = nullptr;
  vcl::TTimer* tmrClick = nullptr;
  vcl::TMenuItem* m_filterItems[kTaskFilterCount] = {};
  std::vector<vcl::TMenuItem*> m_toolItems;    // "&Open Tool" and "&Remove Tool" of both menus
  std::vector<vcl::TMenuItem*> m_notifyItems;  // "Noti&fy Assignees" of both menus

  CTaskDocument* m_taskDocument = nullptr;       // not owned; null for another document
  CProjectDocument* m_project = nullptr;         // not owned; null without a parent project
  presenters::IToolViewModelFactory* m_factory;  // not owned
  std::unique_ptr<presenters::ITasksViewModel> m_viewModel;
  std::unique_ptr<CUndoRedoManager<CTaskGridUndoRedo>> m_undo;
  std::unique_ptr<CObserverHelper<CTasks, TTaskView>> m_tasksObserver;
  std::unique_ptr<CObserverHelper<CDataItem, TTaskView>> m_taskDataObserver;
  // The tool documents, the project's documents, those of every phase and the phases.
  std::unique_ptr<CObserverHelper<CDocument, TTaskView>> m_toolObserver;
  std::unique_ptr<CObserverHelper<CDocuments, TTaskView>> m_projectDocsObserver;
  std::unique_ptr<CObserverHelper<CPhaseDocuments, TTaskView>> m_toolDocsObserver;
  std::unique_ptr<CObserverHelper<CPhases, TTaskView>> m_phasesObserver;
  std::unique_ptr<CBitmapPageProducer> m_pageProducer;  // the pages of the last print layout
  std::unique_ptr<CTaskSaveAs> m_saveAs;                // the view model's resolver
  std::unique_ptr<CTaskTaskPane> m_tasksPane;
  std::unique_ptr<CTaskSummaryTaskPane> m_summaryPane;
  ITaskPane* m_rememberedPane = nullptr;  // not owned; the pane on show at the last deactivation
  std::unique_ptr<CTask> m_inputTask;     // backs the input row; never in the collection
  GridColumnMap m_columnNames;            // custom column -> field key
  GridColumnMap m_columnDefinitions;      // custom column -> the field's definition text
  std::set<std::u16string> m_definitions;
  std::unique_ptr<CTaskGridUndoRedo> m_pendingCatalog;  // the field-change step's, until End or Cancel
  std::vector<std::unique_ptr<CTaskGridUndoRedo>> m_pendingTasks;
  bool m_pendingTasksRecorded = false;
  // Tells the step when the project's custom values are about to change; it watches the
  // data document from its making to its end.
  class CFieldEditWatcher : public ICustomDataUpdateWatcher {
   public:
    CFieldEditWatcher(TTaskView& view, CDataDocument& data);
    ~CFieldEditWatcher() override;
    void OnCustomDataUpdating(CDataDocument* document) override;

   private:
    TTaskView& m_view;
    CDataDocument& m_data;
  };
  std::unique_ptr<CFieldEditWatcher> m_fieldEditWatcher;  // during the step only
  unsigned int m_clipboardFormat = 0;
  int m_filter = tfAll;
  int m_sortColumn = tcID;
  int m_headerColumn = 0;
  int m_linkRow = -1;  // the row whose Tool cell was clicked last
  // Where the last press of the left button (not a double click's second) landed, taken
  // before the grid scrolled the row it selects into view; null point: none yet.
  vcl::TNxHitInfo m_pressed;
  vcl::TPoint m_pressedAt{-1, -1};
  int m_toolkitCount = 0;
  bool m_columnSync = false;
  bool m_panesShown = false;  // the panes were put on show at an earlier activation
  bool m_fieldChange = false;
};

TBaseView* CreateTaskView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
