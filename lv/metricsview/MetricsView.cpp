/*
 * Shows a metric document as an editable HTML page with a chart and ties it to menus, routed
 * commands and two task panes. The XML in the document's storage is the master copy: it is read as
 * text or through a cached parse, and changes are written back to it before the page is refreshed.
 * The menus are built on construction, the page is loaded on initialisation, and the panes come
 * and go as the view is activated and deactivated. Commands that open a dialog first commit the
 * cell being edited, so that the dialog starts from current data. Uninitialising drops the
 * document pointer, which is why the storage methods test it.
 */
#include "lv/metricsview/MetricsView.h"

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/htmlview/Charts.h"
#include "lv/metricsview/MetricsDialog.h"
#include "lv/metricsview/MilestonesDialog.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Types.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HistoryPause.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlStreams.h"

using namespace vcl;

// The panes are given this before the view is fully built, which works because their constructors
// just keep the pointer. m_metrics is null for a document of another kind; CreateMetricsView turns
// such documents away, but the body tests it as well.
TMetricsView::TMetricsView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : THtmlView(owner, document),
      m_mainPane(std::make_unique<CMetricsTaskPane>(this)),
      m_displayPane(std::make_unique<CMetricsDisplayOptionsTaskPane>(this)),
      m_factory(factory),
      m_metrics(dynamic_cast<CMetricDocument*>(document)),
      m_chartWindows(document),
      m_projectObserver(std::make_unique<CObserverHelper<CDocument, TMetricsView>>()),
      m_keyboard(std::make_unique<CHtmlTableKeyboardHandler<TMetricsView>>(this)) {
  SetName(u"MetricsView");
  SetHelpContext(kHelpContext);
  SetCaption(LoadLvString(IDS_METRICS_CAPTION));
  // The order counts: the pop-up's Y Variables item links to miVariables, which CreateMenus makes.
  CreateMenus();
  CreatePopupMenus();
  m_projectObserver->SetOwner(this);
  if (m_metrics) {
    m_metrics->SetName(LoadLvString(IDS_METRICS_CAPTION).c_str());
    metricsview::WriteMissingDisplayDefaults(m_metrics->GetPropertyMap());
  }
}

TMetricsView::~TMetricsView() {
  // OnUninitialize detaches and clears m_observedProject, so this runs when the view is destroyed
  // without having been uninitialised. Otherwise the project would keep a pointer to an observer
  // that is gone.
  if (m_observedProject) m_observedProject->CSubject<CDocument>::Detach(m_projectObserver.get());
  // The host never keeps a pane of a destroyed view.
  if (ITaskPaneService* panes = TaskPanes()) {
    panes->RemovePane(m_mainPane.get());
    panes->RemovePane(m_displayPane.get());
  }
}

TBaseView* CreateMetricsView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  // The cast also gives null for a null document, so the caller gets no view in that case either.
  if (!dynamic_cast<CMetricDocument*>(document)) return nullptr;
  return New<TMetricsView>(owner, factory, document);
}

void TMetricsView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TMetricsView; }

// The item is created with the view as its owner and then added to parent for display. The tag
// lets a handler shared by several items tell from its sender which one was clicked.
TMenuItem* TMetricsView::AddItem(TMenuItem* parent, const char16_t* name, const char16_t* caption, int tag) {
  auto* item = New<TTBXItem>(this);
  item->SetName(name);
  item->SetCaption(caption);
  item->SetTag(tag);
  parent->Add(item);
  return item;
}

void TMetricsView::CreateMenus() {
  tbiView = MakeMenu<TTBItemContainer>(*this, u"tbiView");
  miViewStandard = AddItem(tbiView->Items(), u"miViewStandard", u"Re&ference Lines", 0);
  const auto display = [this](TObject* sender) { OnViewDisplaySettingsClick(sender); };
  miViewStandardBaseline = AddItem(miViewStandard, u"miViewStandardBaseline", u"&Baseline", kBaseline);
  miViewStandardGoal = AddItem(miViewStandard, u"miViewStandardGoal", u"G&oal", kGoal);
  miViewStandardStretchGoal = AddItem(miViewStandard, u"miViewStandardStretchGoal", u"&Stretch Goal", kStretchGoal);
  // The three lines share one handler, and the tags kBaseline, kGoal and kStretchGoal tell them
  // apart.
  for (TMenuItem* item : {miViewStandardBaseline, miViewStandardGoal, miViewStandardStretchGoal})
    item->OnClick = display;
  miViewYVariables = AddItem(tbiView->Items(), u"miViewYVariables", u"&Y Variables", 0);

  tbiMain = MakeMenu<TTBItemContainer>(*this, u"tbiMain");
  miActions = AddItem(tbiMain->Items(), u"miActions", u"&Actions", 0);
  miActionsMetrics = AddItem(miActions, u"miActionsMetrics", u"&Metrics...", 0);
  miActionsMilestones = AddItem(miActions, u"miActionsMilestones", u"Mi&lestones...", 0);
  miActionsMetrics->OnClick = [this](TObject*) { OnMetricsClick(); };
  miActionsMilestones->OnClick = [this](TObject*) { OnMilestonesClick(); };
  miActionsClearMeasurements = AddItem(miActions, u"miActionsClearMeasurements", u"&Clear Measurements", 0);
  miActionsClearMeasurements->OnClick = [this](TObject*) { OnClearMeasurementsClick(); };

  // The variables have a container of their own because OnActivate hands it to the command router
  // for kYVariables. The View menu and the pop-up link to the same miVariables, so its entries
  // exist once and need updating in one place.
  tbiVariables = MakeMenu<TTBItemContainer>(*this, u"tbiVariables");
  miVariables = AddItem(tbiVariables->Items(), u"miVariables", u"&Y Variables", 0);
  miViewYVariables->SetLinkSubitems(miVariables);
}

void TMetricsView::CreatePopupMenus() {
  pmTableRow = MakeMenu<TPopupMenu>(*this, u"pmTableRow");
  miAddRows = AddItem(pmTableRow->Items(), u"miAddRows", u"&Add Row", 0);
  miAddRowBefore = AddItem(miAddRows, u"miAddRowBefore", u"&Above", 0);
  miAddRowAfter = AddItem(miAddRows, u"miAddRowAfter", u"&Below", 1);
  miAddRowMultiple = AddItem(miAddRows, u"miAddRowMultiple", u"&Multiple...", 2);
  // One handler serves three items, told apart by tag: 0 adds above, 1 below, 2 several rows. The
  // column menu below follows the same scheme with left, right and several.
  for (TMenuItem* item : {miAddRowBefore, miAddRowAfter, miAddRowMultiple})
    item->OnClick = [this](TObject* sender) { OnAddRow(sender); };
  miDeleteRow = AddItem(pmTableRow->Items(), u"miDeleteRow", u"&Delete Row", 1);
  miDeleteRow->OnClick = [this](TObject*) { OnDeleteRow(); };

  pmTableCol = MakeMenu<TPopupMenu>(*this, u"pmTableCol");
  miAddColumns = AddItem(pmTableCol->Items(), u"miAddColumns", u"&Add Column", 0);
  miAddColumnBefore = AddItem(miAddColumns, u"miAddColumnBefore", u"&Left", 0);
  miAddColumnAfter = AddItem(miAddColumns, u"miAddColumnAfter", u"&Right", 1);
  miAddColumnMultiple = AddItem(miAddColumns, u"miAddColumnMultiple", u"&Multiple...", 2);
  for (TMenuItem* item : {miAddColumnBefore, miAddColumnAfter, miAddColumnMultiple})
    item->OnClick = [this](TObject* sender) { OnAddColumn(sender); };
  miDeleteColumn = AddItem(pmTableCol->Items(), u"miDeleteColumn", u"&Delete Column", 1);
  miDeleteColumn->OnClick = [this](TObject*) { OnDeleteColumn(); };

  pmView = MakeMenu<TPopupMenu>(*this, u"pmView");
  TMenuItem* root = pmView->Items();
  miAddRow = AddItem(root, u"miAddRow", u"Add Ro&w", 1);
  miAddRow->OnClick = [this](TObject*) { OnClickAddRow(); };
  miAddCol = AddItem(root, u"miAddCol", u"Add C&olumn", 1);
  miAddCol->OnClick = [this](TObject*) { OnClickAddCol(); };
  AddItem(root, u"miSep1", u"-", 0);
  const auto edit = [this](TObject* sender) { OnEditEvent(sender); };
  // For the edit items the tag is the command id. RegisterCommands also passes these items to
  // OnEditEvent as the sender, so a routed command and a click take the same path.
  miCut = AddItem(root, u"miCut", StandardCommand(cmd::kCut).caption, cmd::kCut);
  miCopy = AddItem(root, u"miCopy", StandardCommand(cmd::kCopy).caption, cmd::kCopy);
  miPaste = AddItem(root, u"miPaste", StandardCommand(cmd::kPaste).caption, cmd::kPaste);
  miDelete = AddItem(root, u"miDelete", StandardCommand(cmd::kDelete).caption, cmd::kDelete);
  AddItem(root, u"miSep2", u"-", 0);
  miSelect = AddItem(root, u"miSelect", u"S&elect", 0);
  // UpdateViewPopup keeps this item hidden, yet it is needed: the routed kSelectAll command runs
  // as a click on it. The visible counterpart is miSelectAllRoot.
  miSelectAll = AddItem(miSelect, u"miSelectAll", u"&All", cmd::kSelectAll);
  const auto table = [this](TObject* sender) { OnTableCommandClick(sender); };
  miSelectTable = AddItem(miSelect, u"miSelectTable", u"&Table", 0);
  miSelectRow = AddItem(miSelect, u"miSelectRow", u"&Row", 1);
  miSelectColumn = AddItem(miSelect, u"miSelectColumn", u"&Column", 2);
  miSelectCell = AddItem(miSelect, u"miSelectCell", u"C&ell", 3);
  for (TMenuItem* item : {miSelectTable, miSelectRow, miSelectColumn, miSelectCell}) item->OnClick = table;
  miSelectGraph = AddItem(miSelect, u"miSelectGraph", u"&Graph", 0);
  miSelectGraph->OnClick = [this](TObject*) { OnSelectGraphClick(); };
  miSelectAllRoot = AddItem(root, u"miSelectAllRoot", u"&Select All", cmd::kSelectAll);
  for (TMenuItem* item : {miCut, miCopy, miPaste, miDelete, miSelectAll, miSelectAllRoot}) item->OnClick = edit;
  AddItem(root, u"miSep3", u"-", 0);
  miMetrics = AddItem(root, u"miMetrics", u"&Metrics...", 0);
  miMilestones = AddItem(root, u"miMilestones", u"Mi&lestones...", 0);
  miMetrics->OnClick = [this](TObject*) { OnMetricsClick(); };
  miMilestones->OnClick = [this](TObject*) { OnMilestonesClick(); };
  miStandard = AddItem(root, u"miStandard", u"Re&ference Lines", 0);
  // These are separate items from those of the View menu. UpdateViewPopup copies check mark,
  // enabled state and caption over each time the pop-up opens.
  miStandardBaseline = AddItem(miStandard, u"miStandardBaseline", u"&Baseline", kBaseline);
  miStandardGoal = AddItem(miStandard, u"miStandardGoal", u"G&oal", kGoal);
  miStandardStretchGoal = AddItem(miStandard, u"miStandardStretchGoal", u"&Stretch Goal", kStretchGoal);
  for (TMenuItem* item : {miStandardBaseline, miStandardGoal, miStandardStretchGoal})
    item->OnClick = [this](TObject* sender) { OnViewDisplaySettingsClick(sender); };
  miYVariables = AddItem(root, u"miYVariables", u"&Y Variables", 0);
  miYVariables->SetLinkSubitems(miVariables);
  AddItem(root, u"miSep4", u"-", 0);
  miOpenChartInWindow = AddItem(root, u"miOpenChartInWindow", u"Open C&hart in Window", 0);
  miOpenChartInWindow->SetDefault(true);
  miOpenChartInWindow->OnClick = [this](TObject*) { OnOpenChartInWindowClick(); };
  pmView->OnPopup = [this](TObject*) { OnViewPopup(); };
  if (wbBrowser) wbBrowser->SetPopupMenu(pmView);
}

void TMetricsView::OnEditEvent(TObject* sender) {
  // The command runs first, so that handlers of the event fired below find the cell already
  // changed. An edit made from a menu raises no key event of its own, and without the made-up one
  // the cell's onkeyup handlers would miss it.
  ExecuteEditCommand(sender);
  // The key code of the up arrow: the cell's handlers see an edit, not Enter.
  platform::ComPtr<IHTMLElement> active;
  GetActiveElement(ComOut(active));
  if (!active) return;
  auto document4 = webtext::QueryAs<IHTMLDocument4>(Document().get(), IID_IHTMLDocument4);
  auto element3 = webtext::QueryAs<IHTMLElement3>(active.get(), IID_IHTMLElement3);
  platform::ComPtr<IHTMLEventObj> event;
  if (!document4 || !element3 || FAILED(document4->createEventObject(nullptr, ComOut(event))) || !event) return;
  event->put_keyCode(38);
  VARIANT object;
  // The variant borrows the event pointer without adding a reference. The ComPtr above releases
  // the event, so the variant must not be cleared.
  object.vt = VT_DISPATCH;
  object.pdispVal = event.get();
  VARIANT_BOOL cancelled = VARIANT_FALSE;
  element3->fireEvent(ATL::CComBSTR(u"onkeyup"), &object, &cancelled);
}

TMetricsView::SCopyState TMetricsView::GetCopyCaption() {
  CHtmlEditStatus status;
  if (auto document = Document()) GetHtmlEditStatus(document.get(), &status, TEditMode::kFillOut, kStatusClipboard);
  const bool selected = HasSelection();
  // Without a selection the command offers to copy everything and is enabled whatever the edit
  // status says. With a selection, status.canCopy decides.
  if (!selected) return {LoadLvString(IDS_METRICS_COPY_ALL), true};
  return {LoadLvString(IDS_METRICS_COPY), status.canCopy};
}

void TMetricsView::OnViewPopup() {
  platform::ComPtr<IHTMLElement> clicked;
  if (auto document = Document()) GetElementFromLastEvent2(document.get(), ComOut(clicked));
  UpdateViewPopup(clicked.get());
}

// Sets up the pop-up for one of three places. In a table cell, Select offers Table, Row, Column
// and Cell; on a graph it offers Graph, and Open Chart in Window appears; elsewhere Select gives
// way to a plain Select All, if the edit status allows that. A null clicked element has no cell.
void TMetricsView::UpdateViewPopup(IHTMLElement* clicked) {
  auto document = Document();
  CHtmlEditStatus status;
  if (document) GetHtmlEditStatus(document.get(), &status, TEditMode::kFillOut, 15);
  const SCopyState copy = GetCopyCaption();
  miCopy->SetCaption(copy.caption);
  miCopy->SetEnabled(copy.enabled);
  const bool cells = status.canPopulateFromClipboard && ClipboardHoldsTable();
  miPaste->SetCaption(LoadLvString(cells ? IDS_METRICS_PASTE_CELLS : IDS_METRICS_PASTE));
  miPaste->SetEnabled(status.canPaste);
  const bool onGraph = NoteGraphAt(clicked);
  CHtmlElemFindByTagName findCell(u"TD", /*stopAtFirst=*/true);
  platform::ComPtr<IHTMLElement> cell;
  if (clicked) {
    // The walk goes up from the clicked element and stops at the first TD, so with nested tables
    // the innermost cell is found.
    IterateHtmlDocUp(clicked, &findCell);
    findCell.GetElement(ComOut(cell), 0);
  }
  // Set each time the pop-up opens, to null outside a cell, so that a later command cannot act on
  // the cell of an earlier click.
  m_contextCell = cell ? webtext::QueryAs<IHTMLTableCell>(cell.get(), IID_IHTMLTableCell) : nullptr;
  // A graph inside a table cell counts as a graph, so the table selection commands stay hidden
  // there.
  const bool onCell = cell && !onGraph;
  miCut->SetEnabled(status.canCut);
  miDelete->SetEnabled(status.canDelete);
  miSelectAllRoot->SetVisible(status.canSelectAll && !onCell && !onGraph);
  miSelect->SetVisible(onGraph || onCell);
  miSelectAll->SetVisible(false);
  miSelectGraph->SetVisible(onGraph);
  for (TMenuItem* item : {miSelectTable, miSelectRow, miSelectColumn, miSelectCell}) item->SetVisible(onCell);
  for (TMenuItem* item : {miMetrics, miMilestones, miStandard, miYVariables, miAddRow, miAddCol}) {
    item->SetVisible(true);
    item->SetEnabled(true);
  }
  // Both arrays list the lines in the same order, because the loop pairs them by index.
  TMenuItem* sources[] = {miViewStandardBaseline, miViewStandardGoal, miViewStandardStretchGoal};
  TMenuItem* copies[] = {miStandardBaseline, miStandardGoal, miStandardStretchGoal};
  for (int line = 0; line < 3; ++line) {
    copies[line]->SetChecked(sources[line]->Checked());
    copies[line]->SetEnabled(sources[line]->Enabled());
    copies[line]->SetCaption(sources[line]->Caption());
  }
  miOpenChartInWindow->SetVisible(onGraph);
  miOpenChartInWindow->SetEnabled(onGraph);
}

TComponent* TMetricsView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

void TMetricsView::RegisterCommands() {
  using V = TMetricsView;
  // Methods and items are given as pointers to members, so one constant table serves every
  // instance of the view.
  static constexpr TCommandRow<V> kRows[] = {
      {cmd::kSaveToolAs, &V::OnFileExport},
      {cmd::kUndo, &V::OnUndoOrRedo},
      {cmd::kRedo, &V::OnUndoOrRedo},
      {cmd::kEditMetrics, &V::OnMetricsClick},
      {cmd::kEditMilestones, &V::OnMilestonesClick},
      {cmd::kSelectedMetric, &V::OnSelectedMetricClick},
      // Run as clicks on the pop-up's items, which carry their ids as tags.
      {cmd::kCut, &V::OnEditEvent, &V::miCut},
      {cmd::kCopy, &V::OnEditEvent, &V::miCopy},
      {cmd::kPaste, &V::OnEditEvent, &V::miPaste},
      {cmd::kDelete, &V::OnEditEvent, &V::miDelete},
      {cmd::kSelectAll, &V::OnEditEvent, &V::miSelectAll},
      {cmd::kYVariables, &V::OnYVariablesClick},
  };
  RegisterCommandRows(*this, kRows);
}

void TMetricsView::OnInitialize() {
  wbBrowser->SetWidth(PageContentSize().first);
  wbBrowser->SetHeight(ClientHeight());
  if (CProjectDocument* project = OpenProjectDocument()) {
    // Remembered so that the detach later goes to the project that was attached to, even if
    // another one is open by then.
    m_observedProject = project;
    project->CSubject<CDocument>::Attach(m_projectObserver.get());
  }
  // The blank page the view's page is loaded into is no metrics page: nothing is wired
  // into it and no chart drawn for it.
  m_openingBlank = true;
  NavigateAndWait(wbBrowser, u"about:blank", nullptr);
  m_openingBlank = false;
  // What the chart reads is there first: the page draws its chart once, as it completes.
  WriteNewVariableKeys();
  ReadReferenceLineSettings();
  LoadPage();
  UpdateVariablesMenu();
  // The panes keep plain pointers into the view model, which the view owns. Without a factory they
  // are left with no help model.
  if (m_factory) m_viewModel.reset(m_factory->CreateYMetricsViewModel());
  if (m_viewModel) {
    m_mainPane->SetViewModel(m_viewModel->GetMainTaskPaneViewModel());
    m_displayPane->SetViewModel(m_viewModel->GetDisplayTaskPaneViewModel());
  }
}

void TMetricsView::OnSubjectNotify(CDocument*, int hint, std::intptr_t) {
  // This comes from the observed project, not from the metric document. Other hints do not redraw
  // the chart.
  if (hint == 0) UpdateGraph();
}

platform::ComPtr<IHTMLElement> TMetricsView::EventSource() const {
  platform::ComPtr<IHTMLElement> source;
  if (auto document = Document()) GetEventSrc(document.get(), ComOut(source));
  return source;
}

void TMetricsView::DoDragEnter(IHTMLElement*, bool& cancel) {
  // Cancelling refuses the drop, and the cursor shows it. Leaving, ending the drag and dropping
  // all go through DoDragLeave, so the no-drop cursor does not stay behind.
  cancel = true;
  if (Screen) Screen->SetCursor(crNoDrop);
}

void TMetricsView::DoDragLeave(IHTMLElement*, bool& cancel) {
  cancel = true;
  if (Screen) Screen->SetCursor(crDefault);
}

void TMetricsView::DoDragEnd(IHTMLElement* element, bool& cancel) { DoDragLeave(element, cancel); }
void TMetricsView::DoDrop(IHTMLElement* element, bool& cancel) { DoDragLeave(element, cancel); }

void TMetricsView::LoadPage() {
  if (!m_metrics) return;
  std::string page;
  m_metrics->GetData(page);
  LoadDocumentFromStream(page);
}

void TMetricsView::DoDocumentComplete() {
  if (m_openingBlank) return;
  // What the open writes into the page (the fields' wiring, the chart) is the metric's, no
  // edit of the user's: the view's undo is its own.
  const webtext::HistoryPause pause(Document().get());
  // Done for each page that completes, since a newly loaded page brings a new document and the
  // handler has to be attached to that one.
  if (auto document = Document()) m_keyboard->Attach(document.get());
  WireControls(nullptr);
  UpdateGraph();
}

void TMetricsView::OnUninitialize() {
  // From here on MetricXml gives an empty string, StoredMetricDoc gives null, and LoadPage and
  // StoreMetricXml do nothing, so late calls find no document to work on.
  m_metrics = nullptr;
  m_parsedXml.reset();
  m_parsedXmlText.clear();
  // The observer has to be detached before it is destroyed below, or the project would notify a
  // dead object.
  if (m_observedProject) m_observedProject->CSubject<CDocument>::Detach(m_projectObserver.get());
  m_observedProject = nullptr;
  m_projectObserver.reset();
}

void TMetricsView::OnActivate() {
  THtmlView::OnActivate();
  CEventHandler& router = CEventHandler::Instance();
  router.SetCaption(cmd::kSaveToolAs, LoadLvString(IDS_METRICS_SAVE_AS_COMMAND));
  UpdateMetricList();
  // The router gets the view's own container while the view is active; OnDeactivate takes it back.
  router.SetItemContainer(cmd::kYVariables, tbiVariables);
  m_chartWindows.ShowViewer(kAllViewers);
  if (ITaskPaneService* panes = TaskPanes()) {
    panes->AddPane(m_mainPane.get(), /*show=*/true);
    panes->AddPane(m_displayPane.get(), /*show=*/false);
    // On the first activation the main pane is shown. Later it is whichever of the two panes was
    // active when the view was left. Both are added before either is shown.
    if (!m_paneToRestore) m_paneToRestore = m_mainPane.get();
    panes->ShowPane(m_paneToRestore, IsInitialised() ? spOtherKindOnly : spShow);
  }
}

void TMetricsView::OnDeactivate() {
  THtmlView::OnDeactivate();
  CEventHandler::Instance().SetItemContainer(cmd::kYVariables, nullptr);
  m_chartWindows.HideViewer(kAllViewers);
  if (ITaskPaneService* panes = TaskPanes()) {
    // Asked for before the panes are removed, since afterwards neither could be the active one. A
    // pane that belongs to someone else is not remembered, so the earlier choice stands.
    ITaskPane* current = panes->GetActivePane();
    if (current == m_mainPane.get() || current == m_displayPane.get()) m_paneToRestore = current;
    panes->RemovePane(m_mainPane.get());
    panes->RemovePane(m_displayPane.get());
  }
}

void TMetricsView::OnUpdateCommands() {
  THtmlView::OnUpdateCommands();
  CEventHandler& router = CEventHandler::Instance();
  UpdateReferenceLineChecks();
  FollowUndoManager(m_undo);
  CHtmlEditStatus status;
  if (auto document = Document()) GetHtmlEditStatus(document.get(), &status, TEditMode::kFillOut, 15);
  const bool cells = status.canPopulateFromClipboard && ClipboardHoldsTable();
  router.EnableCommand(cmd::kPaste, cells || status.canPaste);
  router.SetCaption(cmd::kPaste, LoadLvString(cells ? IDS_METRICS_PASTE_CELLS : IDS_METRICS_PASTE));
  const SCopyState copy = GetCopyCaption();
  router.SetCaption(cmd::kCopy, copy.caption);
  router.EnableCommand(cmd::kCopy, copy.enabled);
  router.EnableCommand(cmd::kCut, status.canCut);
  router.EnableCommand(cmd::kDelete, status.canDelete);
  router.EnableCommand(cmd::kSelectAll, status.canSelectAll);
  router.EnableCommand(cmd::kSaveToolAs, true);
  router.EnableCommand(cmd::kEditMetrics, true);
  router.EnableCommand(cmd::kEditMilestones, true);
  // Carries out the reload that onMetricChange put off. By now the page's script call has
  // returned, so the page is not replaced while it is still running.
  m_displayPane->RefreshIfChanged();
}

// Returns false when the cell being edited holds something that cannot be validated or committed,
// and callers then give up their command. An active element that is not editable does not stand in
// the way.
bool TMetricsView::OnCanLeave() {
  // Validating or committing can lead back here, and the nested call then answers true without
  // starting a second commit.
  if (m_commitGuard) return true;
  m_commitGuard = true;
  bool answer = true;
  platform::ComPtr<IHTMLElement> active;
  VARIANT_BOOL editable = VARIANT_FALSE;
  GetActiveElement(ComOut(active));
  if (active) {
    auto element3 = webtext::QueryAs<IHTMLElement3>(active.get(), IID_IHTMLElement3);
    if (element3 && SUCCEEDED(element3->get_isContentEditable(&editable)) && editable)
      answer = ValidateCell(active.get()) && CommitCell(active.get());
    // What the cell shows is stored: it is no typing any more.
    if (answer && m_typed.Remembers(active.get())) m_typed.Remember(active.get());
  }
  // There is no return between setting and clearing the guard. An early one added there would
  // leave it set, and later calls would answer true without committing anything.
  m_commitGuard = false;
  return answer;
}

std::string TMetricsView::MetricXml() const {
  const CDataStorage* storage = m_metrics ? m_metrics->GetMetricsXML() : nullptr;
  return storage ? std::string(storage->GetUTF8()) : std::string();
}

// Leaves the cached parse alone. StoredMetricDoc compares texts and so notices the change by
// itself.
void TMetricsView::StoreMetricXml(const std::string& xml) {
  if (CDataStorage* storage = m_metrics ? m_metrics->GetMetricsXML() : nullptr) storage->SetUTF8(xml.c_str());
}

// Gives the tree the cache holds, not a copy. Whoever edits it has to pass it to StoreMetricDoc;
// otherwise the stored text still matches m_parsedXmlText and later readers get edits that were
// not stored. The shared pointer keeps a caller's tree alive when the cache moves on to a new one.
std::shared_ptr<_xmlDoc> TMetricsView::StoredMetricDoc() {
  const CDataStorage* storage = m_metrics ? m_metrics->GetMetricsXML() : nullptr;
  if (!storage) return nullptr;
  const std::string_view stored = storage->GetUTF8();
  // Comparing the whole text also catches changes written past the cache, such as those the
  // display pane makes through StoreMetricXml. Text that does not parse leaves the cache null and
  // is tried again on the next call.
  if (!m_parsedXml || stored != m_parsedXmlText) {
    m_parsedXmlText.assign(stored);
    m_parsedXml.reset(ParseXML(m_parsedXmlText.c_str(), -1), groundwork::XmlDocFree());
  }
  return m_parsedXml;
}

void TMetricsView::StoreMetricDoc(std::shared_ptr<_xmlDoc> doc) {
  // A null tree leaves the stored XML as it is.
  if (!doc) return;
  // The parse is current before the storage tells its observers of the change.
  m_parsedXmlText = GetXML(doc.get());
  m_parsedXml = std::move(doc);
  StoreMetricXml(m_parsedXmlText);
}

void TMetricsView::PushUndoState() {
  // The snapshot is taken from the storage, so this has to be called before the change is stored.
  // Otherwise undo would bring back the new state.
  m_undo.Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, "", MetricXml().c_str()));
}

// Null when there is no document or no element has that id, so callers have to test the result.
platform::ComPtr<IHTMLElement> TMetricsView::PageElement(const char16_t* id) const {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(Document().get(), IID_IHTMLDocument3);
  platform::ComPtr<IHTMLElement> found;
  if (document3) document3->getElementById(ATL::CComBSTR(id), ComOut(found));
  return found;
}

void TMetricsView::UpdateMetricList() {
  const std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  const metricsview::SMetricList list = metricsview::ReadMetricList(doc.get());
  TStringList names;
  for (const std::string& name : list.names) names.Add(groundwork::FromUtf8(name));
  CEventHandler& router = CEventHandler::Instance();
  router.SetValue(cmd::kSelectedMetric, list.selected);
  // CommaText quotes a name that contains a comma or a space, so a metric called "Size, total"
  // stays one entry in the list and the selected index still fits.
  router.SetItems(cmd::kSelectedMetric, names.CommaText());
}

void TMetricsView::OnSelectedMetricClick() {
  const std::u16string name = CEventHandler::Instance().GetText(cmd::kSelectedMetric);
  if (name.empty()) return;
  const std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  // The router gives the chosen name, while SelectMetric wants an id, so the name is looked up in
  // the XML first.
  SelectMetric(metricsview::MetricIdByName(doc.get(), groundwork::ToUtf8(name)));
  // Reloaded at once, because this call does not come from the pane's page. onMetricChange has to
  // wait, since it runs inside a call from that page.
  m_displayPane->RefreshMetricsPane();
}

void TMetricsView::SelectMetric(const std::string& metricId) {
  CollapseSelection();
  std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  if (!doc) return;
  // Comes after the test for a parse, so a failed call leaves no undo step, and before
  // StoreMetricDoc, so the snapshot holds the earlier selection.
  PushUndoState();
  metricsview::SelectMetricById(doc.get(), metricId);
  StoreMetricDoc(std::move(doc));
  // The table, the graph and the menu are renewed after the XML is stored, because they show the
  // newly selected metric. The metric list and the display pane are left to the callers.
  RefreshTable();
  UpdateGraph();
  UpdateVariablesMenu();
}

void TMetricsView::OnMetricsClick() {
  // Stores what is being typed before the dialog opens. If the cell does not validate, the dialog
  // stays closed and the text remains to be corrected.
  if (!OnCanLeave()) return;
  CollapseSelection();
  // Application is the dialog's owner, but the unique_ptr frees it on each way out, so closed
  // dialogs do not pile up until the program ends.
  std::unique_ptr<TMetricsDialog> dialog(New<TMetricsDialog>(Application));
  dialog->Setup(this);
  if (dialog->ShowModal() != mrOk) return;
  RefreshTable();
  UpdateGraph();
  m_displayPane->RefreshMetricsPane();
  UpdateMetricList();
}

void TMetricsView::OnMilestonesClick() {
  if (!OnCanLeave()) return;
  std::unique_ptr<TMilestonesDialog> dialog(New<TMilestonesDialog>(Application));
  dialog->Setup(this);
  if (dialog->ShowModal() != mrOk) return;
  // Unlike after the metrics dialog, the table and the metric list are not refreshed, as
  // milestones show in the graph and the display pane.
  UpdateGraph();
  m_displayPane->RefreshMetricsPane();
}

void TMetricsView::ShowDisplayOptions() {
  // Does nothing without a task pane service. OnActivate has already added the pane, so here it
  // just has to be brought to the front.
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_displayPane.get(), spOpenDock);
}
