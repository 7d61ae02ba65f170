#pragma once
// The form view: the tool view of a form document (CFormDocument). It shows the form as an
// HTML page in the browser of THtmlView and works in one of two modes. In design mode the
// page is the form's template, edited in place, and written back into the document when
// the view leaves design mode, is deactivated or the page asks for it. In fill-out mode the
// page is generated from the form's stylesheet and data XML; the values typed are kept in
// the data XML, recorded for undo and followed by a refresh of formulas, charts and
// conditional formats. Every switch reloads the page through the "zid" protocol, which the
// view answers with the form page, a blank page or one of the form's storages.
//
// The mode is kept in the document's property map under "\View\DesignMode" (-1 design, 0
// fill-out); a form without the key opens in fill-out mode. User-interface thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"
#include "core/forms/FormDoc.h"
#include "lv/dialogs/PluginViewer.h"
#include "lv/formview/DataItemUpdateInfo.h"
#include "lv/formview/FormUndo.h"
#include "lv/formview/FormulaReferences.h"
#include "lv/formview/SharedData.h"
#include "lv/htmlview/Charts.h"
#include "lv/htmlview/CondFormats.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/HtmlTableKeyboard.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/EventSinks.h"
#include "lv/viewbase/FieldLeaveCheck.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/TypedEdit.h"
#include "presenters/application/DependencyResolver.h"
#include "webtext/dom/PageElementCache.h"

class CCatalogItem;
struct _xmlDoc;
class CDataDocument;
class CDataStorage;
class CFormCtrlResizeHelper;
class CFormDocument;
class CFormFieldIndex;
class CFormSaveAs;
class CGlobalDataMonitor;
namespace presenters {
class CFormViewModel;
class IToolViewModelFactory;
}  // namespace presenters
class CFormatPainterHelper;
class CHtmlElementProperties;
class CStyle;
struct CHtmlEditStatus;
struct TFormPanes;
class ITaskPane;
namespace vcl {
class TMenuItem;
class TPopupMenu;
class TTBItemContainer;
class TTBXPopupMenu;
class TTimer;
}  // namespace vcl

inline constexpr const char16_t* kFormDesignModeKey = u"\\View\\DesignMode";
// Whether the form's data tables merge equal cells of their grouping columns ("On", "Off").
inline constexpr const char16_t* kFormGroupingKey = u"\\View\\Grouping";
// The page the view answers for the "zid" domain "blank".
inline constexpr const char* kBlankFormPage = "<html><data></data></html>";

class TFormView : public THtmlView,
                  public presenters::IDependencyResolver,
                  public IDataSourceEvents,
                  public IDataTableAction,
                  public ISharedDataRefresh,
                  public IPluginViewerHost {
 public:
  TFormView(vcl::TComponent* owner, CDocument* document, presenters::IToolViewModelFactory* factory);
  ~TFormView() override;

  // Timers of the fill-out update and of shared data changed elsewhere.
  vcl::TTimer* tFillOutUpdateTimer = nullptr;
  vcl::TTimer* tSharedDataTimer = nullptr;

  // TBaseView.
  void OnInitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnCanClose() override { return OnCanLeave(); }
  bool OnCanLeave() override;
  // The focused control shows other text than when it took the focus or was last stored
  // (the page field's rule of TypedEdit.h).
  bool OnHasTypedEdit() override;
  void GetViewTypeId(GUID& viewType) override;
  // The page as it is shown, drawn into the picture's bitmap; false without a picture.
  bool RenderToPicture(vcl::TPicture* picture, int* state) override;

  // THtmlView.
  void DoDocumentComplete() override;
  void NotifyDocumentEvent(int event) override;
  bool ProvideProtocolData(const std::u16string& url, const std::u16string& protocol, const std::u16string& domain,
                           const std::u16string& item, VARIANT_BOOL& isBinary, std::string& data) override;

  // Modes. Whether the switch asked for may be skipped when the view is in that mode.
  enum class ESwitch { kIfChanged, kForce };
  // True when the mode was entered (also again, with kForce); false when nothing changed
  // or the control being edited refused to be left.
  bool SwitchDesignFillout(EHtmlPageMode mode, ESwitch force);
  // Writes a design page into the document (rebuilding the data XML when asked); nothing
  // in fill-out mode, without a page, or while the form's stored page is damaged (the
  // blank page shown in its place never replaces it).
  enum class ERebuildData { kNo, kYes };
  void StoreDesignEdits(ERebuildData rebuild);
  // Loads the page of the current mode from the document. A page that cannot be rendered
  // (its stored documents damaged) leaves the view blank and, the first time, tells the
  // user which form cannot be shown; the rest of the project goes on working.
  void ReloadFormPage();
  // The rendered page of the current mode, or the blank page when the form's page is damaged.
  std::string RenderedPage();

  // Fill-out values. A value is validated before it is stored; a refused one is reported in
  // a balloon beside the control, which keeps the focus.
  bool ValidateElementValue(IHTMLElement* element);
  enum class EReformat { kNo, kYes };
  // True when the value was stored. A refused value stays as typed while its control keeps
  // the focus (the balloon gives it back), to be corrected; a list, or a control that could
  // not take the focus back, shows the stored value again.
  bool CommitElementValue(IHTMLElement* element, EReformat reformat);
  void ReformatElementValue(IHTMLElement* element);
  void RedisplayElementValue(IHTMLElement* element);
  void StoreActiveRichText();
  void DoBeforeNavigate(const std::u16string& url, bool& cancel) override;
  void StoreElementValue(IHTMLElement* element, bool flag) override;

  // Storing. SaveControlValue writes the control's value into the data XML as one undo
  // step, passes it on to the global data item the control is bound to and schedules the
  // fill-out update; true when the data changed. A control that shows a locked property
  // (or whose bound property is locked) keeps the stored value and writes nothing.
  bool SaveControlValue(IHTMLElement* element);
  void SaveActiveElementValue();
  // Records the open or closed state of every optional section of the page in the
  // document's property map (the states recorded before are dropped); the fill-out page
  // shows them again when it is next loaded.
  void ResetOptionalSectionStates();
  void WriteControlValueToGlobalData(IHTMLElement* element);
  // The value in storage form, or false with the error to show.
  bool GetControlStorageValue(IHTMLElement* element, std::u16string& value, std::u16string& error);
  void ReloadControl(IHTMLElement* element);

  // Undo and redo: in fill-out mode the form's own history, in design mode the page's.
  enum class EUndoStep { kUndo, kRedo };
  void UndoOrRedo(EUndoStep step);

  // Pop-up editors: the rotated-text value and the commit of an edited value, refused
  // (with its message) when the catalog type or the control's data type rejects it.
  using THtmlView::CommitControlValue;
  std::u16string GetRotatedTextValue(IHTMLElement* element) override;
  bool CommitControlValue(IHTMLElement* element, const std::u16string& text, std::u16string& message) override;
  // While the rotated-text editor is open the status bar names the field's data source.
  void DoRotatedTextEditBegin(IHTMLElement* element) override;
  void DoRotatedTextEditEnd() override;

  // Quick fill. Nothing is offered or written for a locked control.
  void OnQuickFillHasItems(IDispatch* element, VARIANT_BOOL* hasItems) override;
  void OnQuickFillClick(IDispatch* element) override;
  void OnQuickFillPopupClick(vcl::TObject* sender);
  vcl::TPopupMenu* pmQuickFill = nullptr;

  // The control events of a fill-out page, bound by the event attacher.
  void OnControlChange();
  void OnControlFocus();
  void OnControlBlur();
  void OnControlKeyUp();
  // Stores the value of the control the caret leaves; false when the value was refused and
  // the control took the focus back.
  bool CommitLeftControl(IHTMLElement* control);
  // The focused control and what it showed when it took the focus or was last stored.
  CTypedPageField m_typedField;
  // The control the blur handler is storing: should it take the focus back, it keeps what
  // was typed into it (not borrowed beyond that handler).
  IHTMLElement* m_leavingControl = nullptr;
  CFieldLeaveCheck m_leaveCheck;

  // The fill-out update: requests gather the work and restart the timer, so that one run
  // follows a quiet period; a run recomputes the formulas, lock marks, conditional formats,
  // charts and the merged cells of the queued tables. The first interval is 1 ms; a queued
  // table makes it 2000 ms, and each run sets it by how long it took. A run that waited
  // 2000 ms shows the busy cursor.
  static constexpr unsigned kFirstUpdateInterval = 1;
  static constexpr unsigned kQuickUpdateInterval = 100;
  static constexpr unsigned kSlowUpdateInterval = 2000;
  static constexpr unsigned kSlowRunMs = 500;
  static unsigned NextUpdateInterval(unsigned elapsedMs) {
    return elapsedMs > kSlowRunMs ? kSlowUpdateInterval : kQuickUpdateInterval;
  }
  enum class ERebuildPaths { kNo, kYes };
  enum class ERun { kLater, kNow };
  void ScheduleFillOutUpdate(ERebuildPaths rebuild, IDispatch* table, ERun run);
  void OnFillOutTimerExpired(vcl::TObject* sender);
  int FillOutRunCount() const { return m_fillOutRuns; }
  bool WasBusyDuringLastRun() const { return m_lastRunBusy; }
  void SetColumnGrouping(bool on) { m_columnGrouping = on; }

  // The refresh passes of the fill-out page. One update run hands both passes that read the
  // data XML one index of its fields, made once; without one each pass finds them itself.
  void RecalculateFormulas(bool rebuildPaths, const CFormFieldIndex* fields = nullptr);
  void RefreshSetDataLockStatus();
  void UpdateCharts();
  void ApplyConditionalFormats(const CFormFieldIndex* fields = nullptr);

  // Names of new controls, data tables and charts: the prefix ("Control", "DataTable",
  // "Graph") and the first number not taken in any letter case in the form; a design page
  // is stored first so that its names count. A control id is a new GUID without braces.
  std::u16string NewControlName() override;
  std::u16string NewDataTableName() override;
  virtual std::u16string NewGraphName();
  std::u16string NewControlID() override;

  // The chart viewer windows of the form's charts: shown while the view is active, hidden
  // while it is not, closed when the view leaves fill-out mode.
  void SetGraphViewers(std::unique_ptr<IGraphViewers> viewers) { m_graphViewers = std::move(viewers); }
  IGraphViewers& GraphViewers() { return *m_graphViewers; }
  // The chart commands. Select Graph selects the whole chart under the last context menu;
  // Open Chart in Window (fill-out mode) shows it in a viewer window, the one already open
  // for it when there is one. Either clears the context chart.
  void OnSelectGraphClick(vcl::TObject* sender);
  void OnOpenChartInWindowClick(vcl::TObject* sender);
  void OpenChartWindow(IHTMLElement* chart);
  // The properties of the data table of the selected (or right-clicked) cell, through
  // its dialog.
  void OnClickDataTableProperties(vcl::TObject* sender);

  // Editing hooks. A fill-out paste of data-table cells fills the table; a picture pasted
  // into a fill-out rich-text control is kept with the control's data item; a cut stores
  // the control it cut from; find, replace and spelling changes reach the form data.
  void Paste() override;
  std::u16string StorePastedImage(std::string_view bytes) override;
  void DoAfterCut() override;
  IFindReplaceHelperEvents* CreateFindReplaceEvents() override;
  ISpellCheckHelperEvents* CreateSpellCheckEvents() override;
  // Tab and Shift+Tab in a design table: the move the table keyboard asked for runs at
  // the next command update, to the next (previous) grid cell that is not the same
  // merged cell; from the last (first) cell nothing moves.
  enum class ECellMove { kNone, kNext, kPrevious };
  void RequestCellMove(ECellMove move) { m_cellMove = move; }
  void MoveToAdjacentCell();
  // IDataSourceEvents: the form document was changed from outside; the page is loaded
  // anew from it.
  void OnDataChanged() override;

  CFormDocument* FormDocument() const { return m_formDoc; }
  CFormUndoHistory& UndoHistory() { return *m_undo; }
  presenters::CFormViewModel* ViewModel() const { return m_viewModel.get(); }

  // The Tag of Insert > Hyperlink, the control kind it inserts.
  static constexpr int kHyperlinkKind = 14;
  // A toolbar item of cmd::kFormInsertControl at or above this Tag inserts the HTML piece
  // of its Tag less this.
  static constexpr int kHtmlPieceTagBase = 100;
  // The choices of Paste Special.
  enum EPasteChoice : int { kPasteHtml, kPasteText, kPasteTextNoWrap, kPasteBitmap, kPasteEmf, kPasteWmf };

  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TTBXPopupMenu* pmView = nullptr;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  // The item of that name in any of the view's menus; null for none.
  vcl::TMenuItem* MenuItem(std::u16string_view name) const;
  void RegisterCommands() override;
  void OnUpdateCommands() override;
  CFormatPainterHelper& FormatPainter() { return *m_formatPainter; }

  void OnFileExport(vcl::TObject* sender);
  void OnFileSaveToolAsTemplate(vcl::TObject* sender);
  // Shows the Protect Document pane with the form's protection.
  void OnProtectClick(vcl::TObject* sender);
  void OnUndoOrRedo(vcl::TObject* sender);
  void OnEditEvent(vcl::TObject* sender);
  void OnPasteSpecial(vcl::TObject* sender);
  void OnPropertiesClick(vcl::TObject* sender);
  void OnFormatPainterEvent(vcl::TObject* sender);
  void OnFormatEvent(vcl::TObject* sender);
  void OnDesignClick(vcl::TObject* sender);
  void OnFillOutClick(vcl::TObject* sender);
  void OnToggleDesignFillout(vcl::TObject* sender);
  void OnInsertItemOrHtmlClick(vcl::TObject* sender);
  void OnInsertTableClick(vcl::TObject* sender);
  void OnInsertHyperlinkClick(vcl::TObject* sender);
  void OnInsertControlClick(vcl::TObject* sender);
  void OnInsertHtmlClick(vcl::TObject* sender);
  void OnInsertPictureClick(vcl::TObject* sender);
  void OnShowInsertPicture(vcl::TObject* sender);
  void OnShowPageBreaksClick(vcl::TObject* sender);
  void OnFormatTextClick(vcl::TObject* sender);
  void OnFormatBordersClick(vcl::TObject* sender);
  void OnFormatShadingClick(vcl::TObject* sender);
  void OnFormatStyleClick(vcl::TObject* sender);
  void OnFormatConditionalFormat(vcl::TObject* sender);
  void OnFormatResetPageWidthClick(vcl::TObject* sender);
  void OnApplyColumnGrouping(vcl::TObject* sender);
  void OnShowHTMLClick(vcl::TObject* sender);
  void OnInsertWizardClick(vcl::TObject* sender);
  void OnClearFormMenuClick(vcl::TObject* sender) { OnClearFormClick(); }
  // Create Ballot from Table: the data table around the caret goes to the ballot service
  // as a rating ballot (candidates from the chosen column of every row, criteria from
  // other columns) and the new ballot's view opens. What the convert dialog answers:
  // the candidate source "field id:position" (the position counts the field's repeated
  // columns from 1), each criterion "name:field id:position" and the scale (3 to 10, any
  // other value counts as 5).
  struct TBallotRequest {
    std::u16string candidateSource;
    std::vector<std::u16string> criteria;
    int scale = 5;
  };
  // The convert dialog: given the form data, the table's name and element, it fills the
  // request and answers true for OK. Without one set, the view shows TConvertToBallotDialog.
  using TBallotDialog = std::function<bool(TFormView& view, _xmlDoc* data, const std::u16string& table,
                                           IHTMLElement* element, TBallotRequest& request)>;
  void SetBallotDialog(TBallotDialog dialog) { m_ballotDialog = std::move(dialog); }
  void OnConvertToBallotClick(vcl::TObject* sender);
  // Hands a confirmed request to the ballot service; the id of the new ballot document,
  // or the null GUID.
  GUID CreateBallotFromTable(_xmlDoc* data, const TBallotRequest& request);
  // Opens wizard `index` (from 0) of the locale's wizard list for this form; false when
  // none opened.
  bool RunFormWizard(int index);
  // IPluginViewerHost: what a wizard reads and changes.
  CFormDocument* GetFormDocument() override { return m_formDoc; }
  // Borrowed: the browser keeps the page alive while the view shows it.
  IHTMLDocument2* GetHtmlDocument() override { return Document().get(); }
  // The file Insert > Picture inserts, asked of the user; empty when none was picked.
  virtual std::u16string AskPictureFile();

  // Control insertion and properties. InsertControl inserts the control kind held as the
  // value of cmd::kFormInsertControl at the caret of a design page (in a fill-out page
  // only a hyperlink): "100%" wide inside a table, else 150 pixels. An optional section never
  // goes into another or into a data table. InsertHtml inserts the piece its sender's Tag
  // names: 1 a layout table, 2 a data table, 3 a symbol, 6 a line break, 7 and 8 a line.
  virtual void InsertControl();
  virtual void InsertHtml(vcl::TObject* sender);
  virtual void InsertLayoutTable();
  virtual void InsertDataTable();
  // The width offered to a new table, in pixels.
  int NewTableWidth();
  // The markup of a symbol taken in the symbol dialog: the first one wrapped in the
  // caret's formatting (the font name escaped), a later one pasted with the one character
  // before the caret.
  enum class ESymbol { kFirst, kLater };
  static std::u16string SymbolHtml(const std::u16string& symbol, ESymbol which, const CStyle& style,
                                   const std::u16string& previous);
  // Opens the properties dialog of the control; a rename rewrites the page's formulas that
  // name it and reloads the page.
  virtual void EditControlProperties(IHTMLElement* element);
  // Renders the element again and hands the new one to the behaviour factory.
  void RefreshElement(IHTMLElement* element);
  // Shows the names of all controls (while a dialog that names them is open) or not.
  void ShowAllLabels(bool on);
  // The page's list and drop-down controls (SELECT elements). The page draws them itself,
  // so they carry the form painter's name labels like the other controls, and right
  // clicks and the wheel reach the page. InvalidateListWindows repaints them;
  // DisableListWindows leaves them inert in design mode, where the page opens no list and
  // a list left open closes.
  void InvalidateListWindows();
  void DisableListWindows();

  // The page's DOM events and the paste hooks. A drag may start only in a design page and
  // not across table cells or in the text of an option or check box; a drop takes the
  // drag's HTML only when the drag started in a form page, else its text.
  void DoClick() override;
  void DoDblClick() override;
  void DoMouseUp() override;
  void DoDragStart(IHTMLElement* element, bool& cancel) override;
  void DoDragEnd(IHTMLElement* element, bool& cancel) override;
  void DoDragOver(IHTMLElement* element, bool& cancel) override;
  void DoDrop(IHTMLElement* element, bool& cancel) override;
  void DoSelectionChange() override;
  void DoKeyDown() override;
  void DoKeyPress() override;
  // Form controls and pictures are resized by the view's resizer (the browser's own
  // resize is cancelled for them); the mouse-up notes the resized control, whose width
  // the next command update fixes for its cell.
  void DoResizeStart(IHTMLElement* element, bool& cancel) override;
  void DoMouseMove() override;
  CFormCtrlResizeHelper& ControlResizer() { return *m_resizer; }
  void FocusControl(IHTMLElement* element) override;
  void DoElementTextChanged(IHTMLElement* element) override;
  bool CanPasteHtml(const std::u16string& page) override;
  int GetRenderFlags() override { return kRenderSelectionPicture; }
  void DoAfterPaste() override;
  // Pasted and dropped controls (id the braced null GUID) keep their old name and id when
  // the name is free among those of their kind, else get new ones.
  void DoAfterInsertHtml() override;
  // The inline width of the control the mouse resized last, fixed for its table cell: a
  // percentage becomes pixels, a pixel width as wide as the cell becomes "100%".
  void FixControlPercentWidth(IHTMLElement* control);
  IHTMLElement* ResizedControl() const { return m_resizedControl.get(); }
  // The mouse-up of a resize: the control is noted and the resize ends.
  void FinishControlResize();
  // Follows the link of a hyperlink control in a fill-out page.
  virtual void FollowHyperlinkControl(IHTMLElement* link);
  // Hyperlink controls. The context menu's commands (by the sender's Tag) act on the
  // hyperlink under the last context menu. A link without an address opens nothing.
  enum EHyperlinkCommand : int { kEditHyperlink = 0, kOpenHyperlink = 1, kDeleteHyperlink = 2 };
  void OnHyperlinkCommandClick(vcl::TObject* sender);
  void OpenFormHyperlink(IHTMLElement* element);
  void EditFormHyperlink(IHTMLElement* element);

  // IDataTableAction, asked by the keyboard in the page's data tables: the caret goes to
  // the first or last control of a grid row; Ctrl+Insert (and Enter at the end) adds a
  // row below (never in a table whose rows a filter chooses), Ctrl+Delete deletes the row.
  void AddRow(IDispatch* table, int dataRow) override;
  void DeleteRow(IDispatch* table, int dataRow) override;
  void Redraw(IDispatch* table, int index) override;
  void FocusRowStart(IDispatch* table, int tableRow) override;
  void FocusRowEnd(IDispatch* table, int tableRow) override;

  // Data-table rows and columns. The table painter's row and column icons open pmTableRow
  // and pmTableCol, its sort icon pmSort; their commands act on the table and the index
  // (1-based: a row's place in the body, a column's among the repeating ones) of the last
  // icon click. A plain table's rows and columns are copied in the form's data XML; those
  // of a bound table ("clv:datasrc-row", "clv:datasrc-col") stand for data items of a
  // catalog type, which adding creates. Every command but the delete of data from the
  // project is one undo step. The handlers pick their variant by the sender's Tag: 0
  // above (left), 1 below (right), 2 several through a dialog, 100 + i one row below with
  // the grouping values 0..i of the clicked row.
  int OnTablePainterClick(int x, int y, IDispatch* element, ETablePainterEvent event, int index,
                          bool rightClick) override;
  void OnAddRow(vcl::TObject* sender);
  void OnAddColumn(vcl::TObject* sender);
  void OnDeleteRow(vcl::TObject* sender);
  void OnDeleteColumn(vcl::TObject* sender);
  // "Select Existing" of a bound table whose rows (Tag 0) or columns (Tag
  // kSelectExistingColumns) a manual list chooses: the ticked items of the bound category
  // become the whole list, in one undo step. No table, no data store or a source without
  // a category does nothing; Cancel changes nothing.
  static constexpr int kSelectExistingColumns = 1;
  void OnSelectExistingItemClick(vcl::TObject* sender);
  vcl::TTBXPopupMenu* pmTableRow = nullptr;
  vcl::TTBXPopupMenu* pmTableCol = nullptr;
  vcl::TTBXPopupMenu* pmSort = nullptr;
  // The largest count the dialog of several rows or columns offers.
  static constexpr int kMaxAddedLines = 50;
  IHTMLTable* ClickedTable() const { return m_clickedTable.get(); }
  int ClickedIndex() const { return m_clickedIndex; }

  // The Table menu of a design page; the sender's Tag names the command. A command acts
  // on the selected cells, the caret's cell or the cell of the last sort icon, and is one
  // step of the page's undo.
  enum ETableCommand : int {
    kInsertRows = 1,
    kInsertColumns = 2,
    kDeleteTable = 3,
    kDeleteRows = 4,
    kDeleteColumns = 5,
    kMergeCells = 6,
    kSplitCell = 7,
    kSelectTable = 8,
    kSelectRows = 9,
    kSelectColumns = 10,
    kSelectCell = 11,
    kSetRepeatCol = 12,
    kRemoveRepeatCol = 13,
    kColumnWidth = 14,
    kDistributeColumns = 15,
    kRowHeight = 16,
    kDistributeRows = 17,
  };
  void OnTableCommandClick(vcl::TObject* sender);
  // How many rows or columns a table of that kind may still take (below 1: none).
  enum class ETableKind { kLayout, kData };
  static int InsertRoom(ELine line, ETableKind kind, int current);
  // The answers of the dialogs of the table commands: rows or columns to insert (at most
  // `maximum`), the split of a cell, a column width or row height, each from its dialog.
  // False (Cancel) leaves the table as it is.
  struct TTableInsert {
    bool before = false;
    int count = 1;
  };
  struct TCellSplit {
    bool columns = true;
    int count = 2;
  };
  virtual bool AskTableInsert(ELine line, int maximum, TTableInsert& insert);
  virtual bool AskCellSplit(TCellSplit& split);
  virtual bool AskCellSize(ELine line, int& size);
  // The controls of new data-table columns carry a placeholder name until they get theirs.
  void NameNewColumnControls(IHTMLElement* table);
  // Sorting a data table by the column of the first cell (the sort menus' Tag 0 ascends);
  // the undo record is pushed only when there is something to sort.
  enum class ESortOrder { kAscending, kDescending };
  void OnSortDataTable(vcl::TObject* sender);
  void SortDataTableColumn(ESortOrder order, const std::vector<IHTMLTableCell*>& cells);
  // The paste of clipboard cells into the repeating row or column of a fill-out data table.
  void PasteIntoDataTable();

  // Picture storages: a commit sets aside those of pictures the form no longer shows (the
  // view owns them); after an undo or redo those whose pictures are back return to the
  // form.
  void RestorePictureStorages();
  size_t SetAsidePictureCount() const { return m_removedPictureStorages.size(); }
  // The ballot dialog's column pick: cellRef is an element id, ":" and a column offset (1
  // the element's own column); the colour marks that column ("clv:highlight" on its COL),
  // an empty one unmarks it, kRemoveAllColours unmarks every column of the table.
  static constexpr const char16_t* kRemoveAllColours = u"RemoveAllColors";
  void HighlightCandidateColumn(const std::u16string& cellRef, const std::u16string& colour);

  // The context menu's pop-up: sets every item of pmView and notes the elements its
  // commands act on (each cleared when nothing of its kind lies under the mouse).
  void OnViewPopup(vcl::TObject* sender);
  // The same for the element the mouse is over (null for none).
  void UpdateViewPopup(IHTMLElement* clicked);
  IHTMLElement* ContextChart() const { return m_contextChart.get(); }
  IHTMLElement* ContextRotatedText() const { return m_contextRotatedText.get(); }
  IHTMLTableCell* ContextCell() const { return m_contextCell.get(); }
  IHTMLElement* ContextHyperlink() const { return m_contextHyperlink.get(); }

  // The context menu's delete of the repeating rows or columns under the selected cells,
  // by the sender's Tag (a sender of another kind deletes rows from the form).
  enum EDataTableDelete : int {
    kDeleteRowsFromForm = 0,
    kDeleteRowsFromTable = 1,
    kDeleteRowsFromProject = 2,
    kDeleteColumnsFromForm = 3,
    kDeleteColumnsFromTable = 4,
    kDeleteColumnsFromProject = 5,
  };
  void OnDataTableCommandClick(vcl::TObject* sender);
  void DeleteDataTableLines(EDataTableDelete command, const std::vector<IHTMLTableCell*>& cells);

  // IDependencyResolver: the save-as callbacks and the form document's name provider.
  bool Resolve(const GUID& iid, void** out) override;
  // The save-as part of the view, made when first asked for.
  CFormSaveAs& SaveAs();

  // The six observers. The global data monitor's changes of data items are collected for
  // the shared-data refresh; the project's catalog items, documents and data document are
  // observed so that members added later are observed too.
  void OnSubjectNotify(CGlobalDataMonitor* monitor, int hint, std::intptr_t data);
  void OnSubjectNotify(CCustomCatalogItems* items, int hint, std::intptr_t data);
  void OnSubjectNotify(CCatalogItem* item, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocuments* documents, int hint, std::intptr_t data);
  void OnSubjectNotify(CDocument* document, int hint, std::intptr_t data);
  void OnSubjectNotify(CDataDocument* document, int hint, std::intptr_t data);
  // The changed items waiting for the shared-data timer, and whether a change of an item's
  // membership asks the next command update for a fill-out update.
  const CDataItemUpdateSet& ChangedItems() const { return m_changedItems; }
  bool IsUpdatePending() const { return m_updatePending; }
  // After a change of data definitions the next command update runs the shared data
  // again: a design page is stored first, a fill-out form takes the shared values anew;
  // then the page is reloaded. Nothing without the project's data store.
  bool IsSharedDataPending() const { return m_sharedDataPending; }
  void ApplyPendingSharedData();

  // Shared data: the timer's expiry takes the current shared values into the data XML and
  // refreshes the data tables and controls that depend on the changed items (never the
  // control being edited), then schedules a fill-out update when anything changed or a
  // formula reads a changed item.
  void OnSharedDataTimerExpired(vcl::TObject* sender);
  // The shared-data refill: the caret goes back into its cell, the undo history is emptied.
  void RefreshDataTable(IHTMLElement* table) override;
  // Rebuilds one data table's markup from the form and wires it anew; with kRestore a
  // caret in one of its cells goes back into the same cell of the new table.
  enum class ECaret { kLeave, kRestore };
  enum class EUndoHistory { kKeep, kClear };
  void RefreshDataTable(IHTMLElement* table, ECaret caret, EUndoHistory history);
  void RefreshBoundControl(IHTMLElement* control) override;
  // Reset Form: empties the form's data as one undo step and takes the shared values again.
  void OnClearFormClick();
  // The status line's data-source hint for a control that gained or lost the focus (or
  // none, which clears it).
  enum class EFocus { kGained, kLost };
  void UpdateDataSourceIndicator(IHTMLElement* element, EFocus focus);

  // The task panes. The view adds the Form Tasks pane (and in design mode the Insert
  // Controls and Control Summary panes) while it is active, shows again the pane it left
  // on, and keeps the panes' states with the mode, the selection and the protection.
  TFormPanes& Panes() { return *m_panes; }
  void ShowWizardPane();
  void ShowControlTaskPane();
  void ShowControlSummaryPane();
  void ShowDocumentProperties();
  // Ends the protection of a form protected without a password; otherwise asks for the
  // password and stores the protection the dialog gives. The Protect Document pane
  // follows in both cases.
  void ChangeProtection();
  bool IsProtected();
  // Gives the keyboard focus back to the page.
  void FocusView();

 private:
  // Control insertion.
  struct TNewControl {
    std::u16string html;
    std::u16string name;
    bool dialog = false;  // made by a properties dialog: the page takes the focus back
  };
  struct TInsertPlace {
    bool inTable = false, inDataTable = false, inOptionalSection = false;
    std::u16string width;
  };
  class TAllLabelsShown {
   public:
    explicit TAllLabelsShown(TFormView& view);
    ~TAllLabelsShown();

   private:
    TFormView& m_view;
  };
  platform::ComPtr<IHTMLElement> InsertionPlace();
  TNewControl MakeControl(int kind, const TInsertPlace& place, CHtmlElementProperties& record);
  TNewControl MakeCheck(const std::u16string& name, const TInsertPlace& place);
  TNewControl MakeList(int kind, const std::u16string& name, const TInsertPlace& place, CHtmlElementProperties& record);
  TNewControl MakeFormula(const std::u16string& name, const TInsertPlace& place, CHtmlElementProperties& record);
  TNewControl MakeOptionalSection(const TInsertPlace& place);
  TNewControl MakeHyperlink();
  bool ShowPropertiesDialog(IHTMLElement* element, CHtmlElementProperties& record);
  void CreateMenus();
  vcl::TComponent* CommandSender(int id);
  void UpdateViewAndActionItems();
  void UpdateInsertItems(const CHtmlEditStatus& status);
  void UpdateTableItems(const CHtmlEditStatus& status);
  void UpdateEditCommands(const CHtmlEditStatus& status);
  void UpdateFormatItems(const CHtmlEditStatus& status);
  void UpdateTextCommands(const CHtmlEditStatus& status);
  void RunPageFixUps(IHTMLDocument2* document);
  void RunPendingWork(IHTMLDocument2* document);
  bool CanPasteCells(const CHtmlEditStatus& status);
  void EnableItem(const char16_t* name, bool enabled);
  platform::ComPtr<IHTMLElement> EventControl(IHTMLDocument2* document);
  void MoveCaretOutOfControl(IHTMLDocument2* document);
  bool IsDragAcrossCells(IHTMLDocument2* document);
  std::u16string DroppedData(IHTMLDocument2* document);
  void RenameInsertedControl(IHTMLElement* element, std::set<std::u16string> (&keys)[3]);
  enum class ENameKind { kControl, kDataTable, kGraph };
  std::u16string NewName(const char16_t* prefix, ENameKind kind);
  void CreateObservers();
  void AttachProjectObservers();
  void ReadStoredMode(EHtmlPageMode& mode);
  void ReadStoredGrouping();
  void WriteStoredMode();
  void PrepareFillOutPage(IHTMLDocument2* document);
  void SizeFillOutFields(IHTMLDocument2* document);
  void LeaveFillOut();
  platform::ComPtr<IHTMLElement> ActiveElement() const;
  platform::ComPtr<IHTMLElement> EditedElement() const;
  platform::ComPtr<IHTMLElement> EventSource() const;
  bool IsBoundPropertyLocked(IHTMLElement* element);
  void ShowValueError(IHTMLElement* element, const std::u16string& message);
  void AttachControlEvents(IHTMLElement* element);
  // The table keyboard over the whole page (null) or below one new element.
  void AttachTableKeyboard(IHTMLElement* element);
  void QueueTable(IDispatch* table);
  void RestartRunningUpdate();
  void RunFillOutUpdate();
  CHtmlPageElementCache::List PageControls(IDispatch* document);
  static CHtmlPageElementCache MakePageControlCache();
  void ShowRestoredRecord(const CFormUndoRedo& record);
  void FixGhostColumns();

  // Data-table rows and columns.
  struct TLineRequest {
    bool before = false;
    int count = 1;
    int level = -1;  // the last grouping value the new rows take; -1 none
  };
  struct TLineNames;
  static const TLineNames& NamesOf(ELine line);
  void CreateTableMenus();
  void PrepareLineMenu(ELine line, IHTMLElement* table);
  void PreparePlainMenu(ELine line, const std::u16string& tableId, int repeatCount);
  void PrepareDataBoundMenu(ELine line, IHTMLElement* table, int repeatCount);
  void FillWithValuesMenu();
  bool AskLineRequest(ELine line, int tag, TLineRequest& request);
  CCatalogItem* BoundType(IHTMLElement* table, ELine line);
  void AddRows(IHTMLElement* table, int index, const TLineRequest& request);
  void AddColumns(IHTMLElement* table, int index, const TLineRequest& request);
  enum class EBound { kNo, kYes };
  bool AddBoundLines(IHTMLElement* table, ELine line, int index, const TLineRequest& request,
                     const std::map<std::u16string, std::u16string>& grouping);
  void ShowAddedRows(IHTMLElement* table, int index, const TLineRequest& request, EBound bound);
  void ShowAddedColumns(IHTMLElement* table, int index, const TLineRequest& request, EBound bound);
  void WireNewLine(IHTMLElement* line, IHTMLElement* table, ELine kind, EBound bound);
  void SkipNextRefreshIfSplit(IHTMLElement* table);
  enum class EFromProject { kNo, kYes };
  void DeleteLine(IHTMLElement* table, ELine line, int index, EFromProject fromProject);
  void DeleteLinesFromForm(IHTMLElement* table, ELine line, const std::set<int>& indexes);
  void DeleteBoundLines(IHTMLElement* table, ELine line, const std::set<int>& indexes, EFromProject fromProject);
  bool DropFromManualFilter(IHTMLElement* table, ELine line, int index);
  void ReloadKeptLines(const std::vector<platform::ComPtr<IHTMLElement>>& kept, bool enable);
  void DeleteDataItemFromProject(IHTMLElement* table, int index, ELine line);
  platform::ComPtr<IHTMLElement> TableById(const std::u16string& id) const;

  void TakeCommandCells(TReleasedList<IHTMLTableCell>& cells, TElementCells elements);
  void RunTableCommand(ETableCommand command, IHTMLElement* table, const std::vector<IHTMLTableCell*>& cells);
  void InsertTableLines(ELine line, IHTMLElement* table, const std::vector<IHTMLTableCell*>& cells);
  void SplitCells(IHTMLElement* table, const std::vector<IHTMLTableCell*>& cells);
  void SetCellSize(ELine line, IHTMLElement* table, const std::vector<IHTMLTableCell*>& cells);
  void UpdateTableDataSources(IHTMLElement* table);
  void PasteRowsInto(IHTMLElement* table, IHTMLElement* cell, const std::vector<std::vector<std::u16string>>& rows,
                     int rowIndex, int colIndex, const std::u16string& controlId);
  void WriteBoundControlsOf(const std::u16string& tableId);
  void SetAsideUnusedPictures();
  std::vector<std::unique_ptr<CDataStorage>> m_removedPictureStorages;
  struct TPopupContext;
  void ShowItem(const char16_t* name, bool shown);
  TPopupContext NoteContextElements(IHTMLElement* clicked);
  void UpdatePopupClipboardItems(const CHtmlEditStatus& status);
  void UpdatePopupSelectItems(const CHtmlEditStatus& status, const TPopupContext& context);
  void UpdatePopupDeleteItems(const CHtmlEditStatus& status);
  void UpdateDataTableDeleteItems(const CHtmlEditStatus& status);
  bool UpdateDataTableDeleteLine(IHTMLElement* table, ELine line, bool canDelete);
  void UpdatePopupTableItems(const CHtmlEditStatus& status, const TPopupContext& context);
  void UpdatePopupElementItems(const CHtmlEditStatus& status, const TPopupContext& context);
  platform::ComPtr<IHTMLElement> m_contextChart;
  platform::ComPtr<IHTMLElement> m_contextRotatedText;
  platform::ComPtr<IHTMLTableCell> m_contextCell;
  platform::ComPtr<IHTMLElement> m_contextHyperlink;
  platform::ComPtr<IHTMLTable> m_clickedTable;
  int m_clickedIndex = 0;
  std::vector<std::pair<std::u16string, std::u16string>> m_groupingValues;
  platform::ComPtr<IHTMLTableCell> m_sortCell;
  // Tables whose next RefreshDataTable does nothing (one skip per entry).
  std::set<std::u16string> m_skipRefreshTables;
  CMenuItems m_menus;
  vcl::TComponent* m_commandSender = nullptr;  // owned by the view; carries the router's ids
  std::unique_ptr<CFormatPainterHelper> m_formatPainter;
  platform::ComPtr<IHTMLElement> m_draggedImage;
  platform::ComPtr<IHTMLElement> m_resizedControl;
  std::unique_ptr<CFormCtrlResizeHelper> m_resizer;
  TBallotDialog m_ballotDialog;
  ECellMove m_cellMove = ECellMove::kNone;
  std::shared_ptr<IFindReplaceHelperEvents> m_findEvents;
  std::shared_ptr<ISpellCheckHelperEvents> m_spellEvents;
  void CommitEngineChange(IHTMLElement* element);
  TNewControl MakeChart(int kind);
  bool EditChartProperties(IHTMLElement* chart);
  platform::ComPtr<IHTMLElement> m_quickFillTarget;
  CFormDocument* m_formDoc = nullptr;                      // not owned; null for a document of another kind
  presenters::IToolViewModelFactory* m_factory = nullptr;  // not owned
  std::unique_ptr<CFormUndoHistory> m_undo;
  std::unique_ptr<presenters::CFormViewModel> m_viewModel;
  std::unique_ptr<IGraphViewers> m_graphViewers = std::make_unique<CNoGraphViewers>();
  std::unique_ptr<CHtmlTableKeyboardHandler<TFormView>> m_tableKeyboard;
  // Saving: the writers set aside unused pictures before a tool file is written.
  friend class CFormSaveAs;
  std::unique_ptr<CFormSaveAs> m_saveAs;
  // Destroying an observer detaches it from its subjects.
  std::unique_ptr<CObserverHelper<CGlobalDataMonitor, TFormView>> m_monitorObserver;
  std::unique_ptr<CObserverHelper<CCustomCatalogItems, TFormView>> m_customCatalogObserver;
  std::unique_ptr<CObserverHelper<CCatalogItem, TFormView>> m_catalogItemObserver;
  std::unique_ptr<CObserverHelper<CDocuments, TFormView>> m_documentsObserver;
  std::unique_ptr<CObserverHelper<CDocument, TFormView>> m_documentObserver;
  std::unique_ptr<CObserverHelper<CDataDocument, TFormView>> m_dataDocumentObserver;
  CDataItemUpdateSet m_changedItems;
  bool m_updatePending = false;
  // Hyperlinks following the project: the page, the form data and, in fill-out mode, the
  // stylesheet.
  void RenameHyperlinks(const std::u16string& newHint, const std::u16string& oldHint, const std::u16string& name);
  void RemoveHyperlinks(const std::u16string& hint, const std::u16string& name);
  void CheckHyperlinksOnOpen(IHTMLDocument2* document);
  // Set when the view is initialised: the first page loaded checks the links.
  bool m_applyHyperlinksOnOpen = false;
  bool m_sharedDataPending = false;
  bool m_sharedDataBusy = false;
  CGlobalDataAccessedFromFormula m_formulaGlobals;
  bool m_skipDocumentComplete = false;
  bool m_focusFirstControl = false;
  bool m_pageDamaged = false;         // the last rendering failed: the stored page is damaged
  bool m_pageDamageReported = false;  // the user was told (once a view)
  int m_condFormatState = 0;          // 0 unknown, 1 the page has conditional formats, 2 none
  bool m_columnGrouping = false;
  // The page's controls and what the page passes read from them, kept between passes
  // while the page is unchanged.
  CHtmlPageElementCache m_pageControls = MakePageControlCache();
  CFormulaControlCache m_formulaControls;
  CCondFormatCache m_condFormatControls;
  // The pending work of the next fill-out update.
  bool m_rebuildFormulaPaths = false;
  std::vector<platform::ComPtr<IDispatch>> m_queuedTables;
  int m_fillOutRuns = 0;
  bool m_lastRunBusy = false;

  // The task panes.
  void AddPanes();
  void RemovePanes();
  void OnCustomHelpNotify(CCustomHelp* subject, int hint, std::intptr_t data) override;
  void AddPane(ITaskPane* pane, bool show);
  void ShowPane(ITaskPane* pane, int flags);
  void UpdatePaneStates(const CHtmlEditStatus& status);
  void EnterModePanes(EHtmlPageMode mode);
  std::unique_ptr<TFormPanes> m_panes;
  ITaskPane* m_lastActivePane = nullptr;  // not owned: the pane on show when the view last left
};

TBaseView* CreateFormView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
