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
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Document.h"
#include "lv/formview/Charts.h"
#include "lv/formview/CondFormats.h"
#include "lv/formview/DataItemUpdateInfo.h"
#include "lv/formview/FormUndo.h"
#include "lv/formview/FormulaReferences.h"
#include "lv/formview/FormulaResults.h"
#include "lv/formview/SharedData.h"
#include "lv/htmlview/HtmlTableKeyboard.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/viewbase/EventSinks.h"
#include "presenters/application/DependencyResolver.h"
#include "webtext/dom/PageElementCache.h"

class CCatalogItem;
class CDataDocument;
class CFormDocument;
class CGlobalDataMonitor;
namespace presenters {
class CFormViewModel;
class IToolViewModelFactory;
}  // namespace presenters
namespace vcl {
class TPopupMenu;
class TTimer;
}  // namespace vcl

inline constexpr const char16_t* kFormDesignModeKey = u"\\View\\DesignMode";
// The page the view answers for the "zid" domain "blank".
inline constexpr const char* kBlankFormPage = "<html><data></data></html>";

class TFormView : public THtmlView,
                  public presenters::IDependencyResolver,
                  public IDataTableAction,
                  public ISharedDataRefresh {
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
  void GetViewTypeId(GUID& viewType) override;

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
  // in fill-out mode or without a page.
  enum class ERebuildData { kNo, kYes };
  void StoreDesignEdits(ERebuildData rebuild);
  // Loads the page of the current mode from the document.
  void ReloadFormPage();

  // Fill-out values. A value is validated before it is stored; a refused one is reported in
  // a balloon beside the control, which keeps the focus.
  bool ValidateElementValue(IHTMLElement* element);
  enum class EReformat { kNo, kYes };
  // True when the value was stored; a refused value is shown as stored again.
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

  // The refresh passes of the fill-out page.
  void RecalculateFormulas(bool rebuildPaths);
  void RefreshSetDataLockStatus();
  void UpdateCharts();
  void ApplyConditionalFormats();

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

  CFormDocument* FormDocument() const { return m_formDoc; }
  CFormUndoHistory& UndoHistory() { return *m_undo; }
  presenters::CFormViewModel* ViewModel() const { return m_viewModel.get(); }

  // IDataTableAction, asked by the keyboard in the page's data tables: the caret goes to
  // the first or last control of a grid row; adding and deleting rows from the keyboard
  // come with the table commands and do nothing yet.
  void AddRow(IDispatch* table, int dataRow) override;
  void DeleteRow(IDispatch* table, int dataRow) override;
  void Redraw(IDispatch* table, int index) override;
  void FocusRowStart(IDispatch* table, int tableRow) override;
  void FocusRowEnd(IDispatch* table, int tableRow) override;

  // IDependencyResolver: the form document's name provider; the save-as parts come with
  // the save commands.
  bool Resolve(const GUID& iid, void** out) override;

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

 private:
  enum class ENameKind { kControl, kDataTable, kGraph };
  std::u16string NewName(const char16_t* prefix, ENameKind kind);
  void CreateObservers();
  void AttachProjectObservers();
  void ReadStoredMode(EHtmlPageMode& mode);
  void WriteStoredMode();
  void PrepareFillOutPage(IHTMLDocument2* document);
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

  platform::ComPtr<IHTMLElement> m_quickFillTarget;
  CFormDocument* m_formDoc = nullptr;                      // not owned; null for a document of another kind
  presenters::IToolViewModelFactory* m_factory = nullptr;  // not owned
  std::unique_ptr<CFormUndoHistory> m_undo;
  std::unique_ptr<presenters::CFormViewModel> m_viewModel;
  std::unique_ptr<IGraphViewers> m_graphViewers = std::make_unique<CNoGraphViewers>();
  std::unique_ptr<CHtmlTableKeyboardHandler<TFormView>> m_tableKeyboard;
  // Destroying an observer detaches it from its subjects.
  std::unique_ptr<CObserverHelper<CGlobalDataMonitor, TFormView>> m_monitorObserver;
  std::unique_ptr<CObserverHelper<CCustomCatalogItems, TFormView>> m_customCatalogObserver;
  std::unique_ptr<CObserverHelper<CCatalogItem, TFormView>> m_catalogItemObserver;
  std::unique_ptr<CObserverHelper<CDocuments, TFormView>> m_documentsObserver;
  std::unique_ptr<CObserverHelper<CDocument, TFormView>> m_documentObserver;
  std::unique_ptr<CObserverHelper<CDataDocument, TFormView>> m_dataDocumentObserver;
  CDataItemUpdateSet m_changedItems;
  bool m_updatePending = false;
  bool m_sharedDataBusy = false;
  CGlobalDataAccessedFromFormula m_formulaGlobals;
  bool m_skipDocumentComplete = false;
  bool m_focusFirstControl = false;
  int m_condFormatState = 0;  // 0 unknown, 1 the page has conditional formats, 2 none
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
};

TBaseView* CreateFormView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
