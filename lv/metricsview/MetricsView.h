#pragma once
// The Y-metrics tool view: an HTML view over the page the metric document makes from its
// metric XML. The page's metric table edits the selected metric (MetricsTable.cpp), the
// page element "MetricGraph" shows its scatterplot (MetricsGraph.cpp), and the display
// settings of the chart live in the document's property map (MetricCells.h names them).
//
// Every change works on a parse of the stored XML: the view records the whole old text for
// undo while it is still stored, then stores the new text whole. The view keeps the parse
// it read or wrote last, and parses again only when the storage holds another text. A missing
// project, session or view-model factory makes the step that needs it skip its work.
// User-interface thread only. The view owns its menus (through the form), its undo
// history, its chart windows' manager and its view model; the document is borrowed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SimpleUndoRedo.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/htmlview/HtmlTableKeyboard.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/metricsview/MetricCells.h"
#include "lv/metricsview/MetricsTaskPanes.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/TypedEdit.h"
#include "lv/viewbase/UndoRedoManager.h"

class CMetricDocument;
class CPageSaveAs;
class CScatterplotProxy;
struct _xmlDoc;
namespace presenters {
class IToolViewModelFactory;
class IYMetricsViewModel;
}  // namespace presenters
namespace vcl {
class TMenuItem;
class TPicture;
class TSaveDialog;
class TPopupMenu;
class TTBItemContainer;
}  // namespace vcl

class TMetricsView : public THtmlView, public IDataTableAction {
 public:
  TMetricsView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TMetricsView() override;

  // The id of the metric table in the page.
  static constexpr char16_t kMetricTableId[] = u"0FB80A3E-B6E1-440D-ABBC-EE8C38923E4E";
  static constexpr int kHelpContext = 130;
  // The tags of the generated Y-variable items beyond the variables' positions.
  static constexpr int kSelectAllVariables = 99;
  static constexpr int kClearAllVariables = 100;
  // The tags of the reference-line items.
  enum EReferenceLine : int { kBaseline = 0, kGoal = 1, kStretchGoal = 2 };

  // The containers merged into the main window's "view" and "main" menus, and the item
  // container of the Y variables command.
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TMenuItem* miViewStandard = nullptr;
  vcl::TMenuItem* miViewStandardBaseline = nullptr;
  vcl::TMenuItem* miViewStandardGoal = nullptr;
  vcl::TMenuItem* miViewStandardStretchGoal = nullptr;
  vcl::TMenuItem* miViewYVariables = nullptr;
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TMenuItem* miActions = nullptr;
  vcl::TMenuItem* miActionsMetrics = nullptr;
  vcl::TMenuItem* miActionsMilestones = nullptr;
  vcl::TMenuItem* miActionsClearMeasurements = nullptr;
  vcl::TTBItemContainer* tbiVariables = nullptr;
  vcl::TMenuItem* miVariables = nullptr;
  // The menus of a row handle and a column handle of the metric table.
  vcl::TPopupMenu* pmTableRow = nullptr;
  vcl::TMenuItem* miAddRows = nullptr;
  vcl::TMenuItem* miAddRowBefore = nullptr;
  vcl::TMenuItem* miAddRowAfter = nullptr;
  vcl::TMenuItem* miAddRowMultiple = nullptr;
  vcl::TMenuItem* miDeleteRow = nullptr;
  vcl::TPopupMenu* pmTableCol = nullptr;
  vcl::TMenuItem* miAddColumns = nullptr;
  vcl::TMenuItem* miAddColumnBefore = nullptr;
  vcl::TMenuItem* miAddColumnAfter = nullptr;
  vcl::TMenuItem* miAddColumnMultiple = nullptr;
  vcl::TMenuItem* miDeleteColumn = nullptr;
  // The browser's menu; the edit items are tagged with their command ids.
  vcl::TPopupMenu* pmView = nullptr;
  vcl::TMenuItem* miAddRow = nullptr;
  vcl::TMenuItem* miAddCol = nullptr;
  vcl::TMenuItem* miCut = nullptr;
  vcl::TMenuItem* miCopy = nullptr;
  vcl::TMenuItem* miPaste = nullptr;
  vcl::TMenuItem* miDelete = nullptr;
  vcl::TMenuItem* miSelect = nullptr;
  vcl::TMenuItem* miSelectAll = nullptr;
  vcl::TMenuItem* miSelectTable = nullptr;
  vcl::TMenuItem* miSelectRow = nullptr;
  vcl::TMenuItem* miSelectColumn = nullptr;
  vcl::TMenuItem* miSelectCell = nullptr;
  vcl::TMenuItem* miSelectGraph = nullptr;
  vcl::TMenuItem* miSelectAllRoot = nullptr;
  vcl::TMenuItem* miMetrics = nullptr;
  vcl::TMenuItem* miMilestones = nullptr;
  vcl::TMenuItem* miStandard = nullptr;
  vcl::TMenuItem* miStandardBaseline = nullptr;
  vcl::TMenuItem* miStandardGoal = nullptr;
  vcl::TMenuItem* miStandardStretchGoal = nullptr;
  vcl::TMenuItem* miYVariables = nullptr;
  vcl::TMenuItem* miOpenChartInWindow = nullptr;
  // Runs the sender's tag as an edit command of the page, then lets the cell's handlers
  // see a key-up.
  void OnEditEvent(vcl::TObject* sender);
  // Sets the browser menu's items by the edit status and by what lies under the mouse.
  void OnViewPopup();
  // The same for the element under the mouse (null for none).
  void UpdateViewPopup(IHTMLElement* clicked);
  // The copy command's caption and state: "&Copy" with a selection, "&Copy Y Metrics"
  // (the whole page) without one.
  struct SCopyState {
    std::u16string caption;
    bool enabled = false;
  };
  SCopyState GetCopyCaption();

  // TBaseView and THtmlView.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdateCommands() override;
  bool OnCanClose() override { return OnCanLeave(); }
  // Commits the cell being edited; false keeps the user in the view.
  bool OnCanLeave() override;
  // A save takes the value being typed as it stands, the cell left open as it is; a value
  // that may not be stored yet stays in its cell unstored, without a word.
  void OnCommitEdits(ECommitEdits commit) override;
  // The cell with the caret shows other text than when it took the focus or was stored
  // (the page field rule of TypedEdit.h).
  bool OnHasTypedEdit() override;
  // The page as a picture 640 pixels wide; false without a picture.
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;
  // Copy and print draw the page as a bitmap.
  int GetRenderFlags() override { return kRenderSelectionPicture; }
  // "main" and "view", in any case; null for any other name.
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  void RegisterCommands() override;
  void GetViewTypeId(GUID& viewType) override;
  void DoDocumentComplete() override;
  void DoElementTextChanged(IHTMLElement* element) override { CommitCell(element); }
  void DoClick() override;
  void DoDblClick() override;
  // Tab in the metric table: from value to value (MetricsTable.cpp).
  void DoKeyDown() override;
  bool TakesTab(bool forward) override;
  // Dragging over the page is refused; entering shows the no-drop cursor.
  void DoDrag(IHTMLElement*, bool& cancel) override { cancel = true; }
  void DoDragEnd(IHTMLElement* element, bool& cancel) override;
  void DoDragEnter(IHTMLElement* element, bool& cancel) override;
  void DoDragLeave(IHTMLElement* element, bool& cancel) override;
  void DoDragOver(IHTMLElement*, bool& cancel) override { cancel = true; }
  void DoDrop(IHTMLElement* element, bool& cancel) override;
  int OnTablePainterClick(int x, int y, IDispatch* element, ETablePainterEvent event, int index,
                          bool rightClick) override;
  void Paste() override;
  // The project document's notifications: hint 0 redraws the chart.
  using THtmlView::OnSubjectNotify;
  void OnSubjectNotify(CDocument* subject, int hint, std::intptr_t data);

  // Save-as (MetricsExport.cpp): the dialog, then the page or the selection in the
  // chosen format (filter index 1 to 6: web page, web archive, JPEG, PNG, bitmap, text).
  vcl::TSaveDialog* dlgSaveAs = nullptr;
  void OnFileExport();
  bool ExportPage(const std::string& page, int filterIndex, const std::u16string& fileName);
  // The page a save writes (UTF-8): the selection with the page's head when asked for and
  // there is one, else the whole page.
  std::string SavedPage(bool selectionOnly);
  // The page save-as the plain dialog's formats are written through; it borrows the view.
  std::unique_ptr<CPageSaveAs> PageSaveAs();
  // "<project> - Y Metrics", the project's name made a valid file name; "Y Metrics" alone
  // without one.
  std::u16string DefaultExportName() const;

  // The operations of the panes and dialogs.
  CMetricDocument* GetMetricDocument() const { return m_metrics; }
  void SelectMetric(const std::string& metricId);
  // The metric list command: the names as quoted comma text and the last selected one.
  void UpdateMetricList();
  void OnSelectedMetricClick();
  // The Y Variables button only opens its drop-down of variables: the click itself does
  // nothing, and the view serves it so that the button is on.
  void OnYVariablesClick() {}
  void PushUndoState();
  // The metrics and milestones dialogs (cmd::kEditMetrics and cmd::kEditMilestones, the
  // items and the panes): only when the edited cell could be left; after OK the table, the
  // graph, the metric list and the display pane follow.
  void OnMetricsClick();
  void OnMilestonesClick();
  // Shows the display pane in the task-pane host.
  void ShowDisplayOptions();
  CMetricsTaskPane* MainPane() const { return m_mainPane.get(); }
  CMetricsDisplayOptionsTaskPane* DisplayPane() const { return m_displayPane.get(); }
  void AddRowAtEnd();
  void AddColumnAtEnd();

  // The metric XML as stored, and storing a parsed copy of it.
  std::string MetricXml() const;
  void StoreMetricXml(const std::string& xml);
  // The parse of the stored metric XML, shared by the view's reads; null without a storage
  // or for a text that does not parse. A caller that changes it stores it at once with
  // StoreMetricDoc, before anything else reads it.
  std::shared_ptr<_xmlDoc> StoredMetricDoc();
  // Stores the document's text, keeping the document as the parse of what is stored.
  void StoreMetricDoc(std::shared_ptr<_xmlDoc> doc);

  // Table editing (MetricsTable.cpp). Positions count measurements and variables from 1.
  bool ValidateCell(IHTMLElement* element);
  // Whether the cell's text may be stored as it stands, asked without a word to the user.
  bool IsStorableAsTyped(IHTMLElement* element);
  bool CommitCell(IHTMLElement* element);
  // Validates and stores the element, then redraws what its change affects.
  void CommitChangedElement(IHTMLElement* element);
  void OnUndoOrRedo(int command);
  enum class EPlace { kBefore, kAfter };
  void AddRows(int measurement, int count, EPlace place);
  void DeleteRow(int measurement);
  void AddColumns(int variable, int count, EPlace place);
  void DeleteColumn(int variable);
  void OnClearMeasurementsClick();
  void RefreshTable();
  // Stores the cell with the caret before a command draws the table again; false when the
  // cell refuses its value (the command then does nothing).
  bool CommitActiveCell();
  // The handle menus' items (by their tags) and the browser menu's "Add Row"/"Add Column".
  void OnAddRow(vcl::TObject* sender);
  void OnDeleteRow();
  void OnAddColumn(vcl::TObject* sender);
  void OnDeleteColumn();
  void OnClickAddRow();
  void OnClickAddCol();
  // Selects the table, the rows, the columns or the first cell of the selection (or of
  // the cell under the last right-click).
  void OnTableCommandClick(vcl::TObject* sender);
  void OnSelectTableClick();
  void CollapseSelection();
  // The handlers of the page's controls.
  void OnCellKeyUp();
  void OnCellFocus();
  void OnCellBlur();
  // IDataTableAction: Ctrl+Insert, Enter on the last row, Ctrl+Delete, Ctrl+Home/End.
  void AddRow(IDispatch* table, int dataRow) override;
  void DeleteRow(IDispatch* table, int dataRow) override;
  void Redraw(IDispatch*, int) override { InvalidateDocumentRect(nullptr); }
  void FocusRowStart(IDispatch* table, int tableRow) override;
  void FocusRowEnd(IDispatch* table, int tableRow) override;
  // The handle click's table and position (a measurement or variable, from 1).
  int ClickedPosition() const { return m_clickedPosition; }
  IHTMLTableCell* ContextCell() const { return m_contextCell.get(); }
  bool CanUndo() const { return m_undo.CanUndo(); }
  bool CanRedo() const { return m_undo.CanRedo(); }

  // The chart and its display settings (MetricsGraph.cpp).
  void UpdateGraph();
  void UpdateVariablesMenu();
  // The display keys of the variables that have none yet, written as shown.
  void WriteNewVariableKeys();
  void OnVariableItemClick(vcl::TObject* sender);
  void UpdateReferenceLineCaptions();
  // Only the checks, by the three flags: cheap enough for every command update.
  void UpdateReferenceLineChecks();
  void ReadReferenceLineSettings();
  void SetMilestoneLabelAngle(int angle);
  void OnViewDisplaySettingsClick(vcl::TObject* sender);
  bool ShowsReferenceLine(EReferenceLine line) const { return m_showLines[line]; }
  // The charts built so far, each from the whole metric.
  int ChartBuildCount() const { return m_chartBuilds; }
  CGraphManager& ChartWindows() { return m_chartWindows; }
  // Whether the last DOM event happened inside the chart; the chart is then remembered.
  bool IsEventOnGraph();
  // Whether the element lies in the chart's DIV; the chart is then remembered.
  bool NoteGraphAt(IHTMLElement* element);
  void OnSelectGraphClick();
  void OnOpenChartInWindowClick();

 private:
  void CreateMenus();
  void CreatePopupMenus();
  vcl::TMenuItem* AddItem(vcl::TMenuItem* parent, const char16_t* name, const char16_t* caption, int tag);
  void LoadPage();
  platform::ComPtr<IHTMLElement> PageElement(const char16_t* id) const;
  platform::ComPtr<IHTMLElement> EventSource() const;
  // Hooks the control handlers, the keyboard and the data formats to the page or to one
  // rebuilt table.
  void WireControls(IHTMLElement* root);
  using TFields = std::vector<platform::ComPtr<IHTMLElement>>;
  // The form controls in the table, in source order (none without a table).
  static TFields FieldsIn(IHTMLElement* table);
  void LeaveLabelsOutOfTabOrder(const TFields& fields);
  void NameFieldsForReaders();
  void NameFieldsForReaders(const TFields& fields);
  void NameChartForReaders();
  bool IsInTable(IHTMLElement* element) const;
  // Whether the field is the one the page shows under its id: a field the table was drawn
  // again without (a paste or an undo under the caret) still holds what the table held.
  bool IsShownField(IHTMLElement* element) const;
  platform::ComPtr<IHTMLTable> RebuildTable(IHTMLElement* table);
  bool AskLineCount(int mode, vcl::TObject* sender, int& count, EPlace& place);
  void FocusFirstControlOfRow(int tableRow);
  void FocusRowControl(IDispatch* table, int tableRow, bool last);
  void PasteCells();
  void ShowCellRefusal(IHTMLElement* element, const std::u16string& message);
  // The refused cell takes the caret back once the key or click that left it is done.
  static constexpr UINT kRefocusCellMessage = 4128;
  void WndProc(vcl::TMessage& message) override;
  void RefocusRefusedCell();
  void UpdateChartWindow(IHTMLElement* graph);
  std::string BuildChart(IHTMLElement* graph);
  void AddSeries(CScatterplotProxy& chart, _xmlDoc* doc);

  std::unique_ptr<CMetricsTaskPane> m_mainPane;
  std::unique_ptr<CMetricsDisplayOptionsTaskPane> m_displayPane;
  ITaskPane* m_paneToRestore = nullptr;          // not owned; one of the two panes, or null
  presenters::IToolViewModelFactory* m_factory;  // not owned
  CMetricDocument* m_metrics;                    // not owned; null after OnUninitialize
  bool m_showLines[3] = {true, true, true};
  bool m_commitGuard = false;
  bool m_openingBlank = false;  // while the blank page the view's page loads into opens
  int m_chartBuilds = 0;
  int m_clickedPosition = 0;
  platform::ComPtr<IHTMLTable> m_currentTable;
  platform::ComPtr<IHTMLTableCell> m_contextCell;
  platform::ComPtr<IHTMLElement> m_refusedCell;  // until it has the caret back
  platform::ComPtr<IHTMLElement> m_graphElement;
  // What StoredMetricDoc hands out, and the text it is the parse of.
  std::shared_ptr<_xmlDoc> m_parsedXml;
  std::string m_parsedXmlText;
  // The chart markup last written to the page, and its hash.
  std::string m_shownChart;
  std::u16string m_shownChartHash;
  CGraphManager m_chartWindows;
  std::unique_ptr<presenters::IYMetricsViewModel> m_viewModel;
  std::unique_ptr<CObserverHelper<CDocument, TMetricsView>> m_projectObserver;
  CDocument* m_observedProject = nullptr;  // not owned
  std::unique_ptr<CHtmlTableKeyboardHandler<TMetricsView>> m_keyboard;
  CUndoRedoManager<CSimpleUndoRedo> m_undo;
  CTypedPageField m_typed;  // the cell being typed into
};

TBaseView* CreateMetricsView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
