// The value stream map view: construction, the commands it serves, the lifecycle the main
// window drives, the view state kept in the document's property map and the timeline's
// hookup.
#include "lv/vsmview/VsmView.h"

#include <algorithm>

#include "core/catalog/CatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataStore.h"
#include "core/vsm/VsmDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/DiagramClipboard.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ToolLinkWatch.h"
#include "lv/viewbase/UnchangedProject.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/vsmview/VsmCommands.h"
#include "lv/vsmview/VsmMapDataTaskPane.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "lv/vsmview/VsmTaskPanes.h"
#include "lv/vsmview/VsmTimeline.h"
#include "platform/vcl/Clipbrd.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The zoom command's range, and its two fitting values.
constexpr int kMinZoom = 10, kMaxZoom = 400, kZoomPageWidth = -2, kZoomWholePage = -3;

// The default node size of the settings, in twips.

std::vector<std::u16string> ListNames(CCatalogItem& catalog, const char16_t* list) {
  // Keeps the catalog's own order and drops the values; a list with no entries gives an empty
  // vector.
  std::vector<std::u16string> names;
  for (const auto& [name, value] : catalog.GetListValues(list)) names.push_back(name);
  return names;
}

}  // namespace

// Accepts a document of another type: the cast then leaves FVsmDocument null, and the methods
// below that need the map test for it. A null factory is allowed too, and the view then works
// without a view model. Nothing is loaded or observed here; that waits for OnInitialize.
TVsmView::TVsmView(TComponent* owner, CDocument* document, presenters::IToolViewModelFactory* factory)
    : TDiagramView(owner, document), FVsmDocument(dynamic_cast<CVsmDocument*>(document)) {
  SetDefaultCaption(u"Value Stream Map");
  SetHelpContext(kHelpContext);
  if (factory) FViewModel.reset(factory->CreateValueStreamMapViewModel());
  if (FViewModel) FViewModel->AddDependencyResolver(&SaveAs());
  FUndoRedo = std::make_unique<CUndoRedoManager<CSimpleUndoRedo>>();
  m_binding = MakeBinding();
  if (CPropertyMap* map = document ? document->GetPropertyMap() : nullptr) {
    // Only reads the map, so constructing a view stores nothing. A key that is absent or does not
    // parse keeps the field's initial value: with no timeline key stored, FTimelineShown stays
    // true and FDataBoxShown stays false.
    const std::pair<const char16_t*, bool*> flags[] = {{kViewCommentsKey, &FShowCommentIcons},
                                                       {kViewTimelineKey, &FTimelineShown},
                                                       {kViewDemandAndTaktTimeKey, &FDataBoxShown}};
    for (const auto& [key, flag] : flags) *flag = ParseViewBoolean(map->FindValue(key)).value_or(*flag);
  }
  fcFlow->OnScrollChanged = nullptr;
  fcFlow->OnZoomChanged = nullptr;
  fcFlow->NodeType = ntVsmProcess;
  fcFlow->SetFlowFormat(kVsmDiagramClipboardFormat);
  fcFlow->SetPageX(kPageWidth);
  fcFlow->SetPageY(kPageHeight);
  // From here on the chart can call UpdateTimeline and UpdateDataBox through this raw pointer,
  // which the destructor takes back.
  fcFlow->SetVsmDataUpdater(this);
  InitDefaultStyles();
  // FStyles starts out all null, so the current style can be picked only after InitDefaultStyles
  // has run.
  FCurrentStyle = FStyles[kShapeStyle];
  FFormatPainter = std::make_unique<CFormatPainterHelper>(fcFlow);
  // Windows gives the same id for the same name throughout the session, which lets separate
  // processes exchange these formats. The ids are looked up per view and kept in memory, since
  // they are not constant from one session to the next.
  FRichTextFormat = RegisterClipboardFormat(kRichTextClipboardFormat);
  FActivityFormat = RegisterClipboardFormat(kVsmActivityClipboardFormat);
  FShapeDataPane = std::make_unique<CVsmShapeDataTaskPane>(this);
  FMapDataPane = std::make_unique<CVsmMapDataTaskPane>(this);
  FTasksPane = std::make_unique<CVsmMainTaskPane>(this);
  FInsertShapePane = std::make_unique<CVsmInsertShapeTaskPane>(this);
  FLayoutPane = std::make_unique<CVsmLayoutTaskPane>(this);
  FCoachPane = std::make_unique<CToolCoachPane>();
  // One helper for each kind of subject, since each forwards to the OnSubjectNotify overload of
  // its own type.
  FActivityObserver = std::make_unique<CObserverHelper<CVsmActivity, TVsmView>>();
  FActivityObserver->SetOwner(this);
  FDataItemObserver = std::make_unique<CObserverHelper<CDataItem, TVsmView>>();
  FDataItemObserver->SetOwner(this);
  FMapDataObserver = std::make_unique<CObserverHelper<CVsmMapData, TVsmView>>();
  FMapDataObserver->SetOwner(this);
  BindChartEvents();
  CreateMenus();
}

TVsmView::~TVsmView() {
  // The observers and the updater go before the chart, which frees the shapes.
  FToolLinks.reset();
  FActivityObserver.reset();
  FDataItemObserver.reset();
  FMapDataObserver.reset();
  if (fcFlow) {
    // The chart outlives this destructor's body and the view's members. Its handlers capture this,
    // so an event raised while the chart frees its shapes would otherwise run a method on members
    // already destroyed.
    fcFlow->SetVsmDataUpdater(nullptr);
    fcFlow->OnItemAdded = nullptr;
    fcFlow->OnItemRemoved = nullptr;
    fcFlow->OnItemChanged = nullptr;
    fcFlow->OnEdited = nullptr;
    fcFlow->OnItemResizeStart = nullptr;
    fcFlow->OnItemResizeEnd = nullptr;
    fcFlow->OnMouseDown = nullptr;
    fcFlow->OnMouseUp = nullptr;
    fcFlow->OnItemSelected = nullptr;
    fcFlow->OnHint = nullptr;
    fcFlow->OnDblClick = nullptr;
  }
}

// The lambdas hold a bare this and only adapt the chart's signatures to the view's methods. Text
// and hint are passed on by reference, so a handler can replace what the chart goes on to use.
void TVsmView::BindChartEvents() {
  fcFlow->OnItemAdded = [this](TFlowChart* sender, TFlowItem* item) { OnItemAdded(sender, item); };
  fcFlow->OnItemRemoved = [this](TFlowChart* sender, TFlowItem* item) { OnItemRemoved(sender, item); };
  fcFlow->OnItemChanged = [this](TFlowChart* sender, TFlowItem* item, TChangeType change) {
    OnItemChanged(sender, item, change);
  };
  fcFlow->OnEdited = [this](TFlowChart* sender, TFlowItem* item, std::u16string& text) {
    OnFlowEdited(sender, item, text);
  };
  fcFlow->OnItemResizeStart = [this](TFlowChart* sender, TFlowItem* item, THandleFlag handle) {
    OnItemResizeStart(sender, item, handle);
  };
  fcFlow->OnItemResizeEnd = [this](TFlowChart* sender, TFlowItem* item, THandleFlag handle) {
    OnItemResizeEnd(sender, item, handle);
  };
  fcFlow->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int, int) { OnFlowMouseDown(button); };
  fcFlow->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
    OnFlowMouseUp(button, TPoint(x, y));
  };
  // The key goes on by reference, so OnFlowKeyDown can change it for the chart; OnFlowKeyUp below
  // gets a copy and cannot.
  fcFlow->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { OnFlowKeyDown(key); };
  fcFlow->OnKeyUp = [this](TObject*, WORD& key, TShiftState) { OnFlowKeyUp(key); };
  BindSelectionEvent();
  fcFlow->OnHint = [this](TFlowChart*, int x, int y, TFlowItem* item, std::u16string& hint) {
    OnVsmHint(item, TPoint(x, y), hint);
  };
  fcFlow->OnDblClick = [this](TObject*) { OnFlowDblClick(); };
}

void TVsmView::OnInitialize() {
  TDiagramView::OnInitialize();
  LoadDiagram();
  ReadViewState();
  if (FViewModel) {
    FTasksPane->SetHelpViewModel(FViewModel->GetTasksTaskPaneViewModel());
    FShapeDataPane->SetHelpViewModel(FViewModel->GetShapeDataTaskPaneViewModel());
    FMapDataPane->SetHelpViewModel(FViewModel->GetMapDataTaskPaneViewModel());
    FInsertShapePane->SetHelpViewModel(FViewModel->GetInsertTaskPaneViewModel());
    FLayoutPane->SetHelpViewModel(FViewModel->GetLayoutTaskPaneViewModel());
  }
  AttachToolLinkWatch();
  // With another document type the view stops here: the panes have their help models, but there is
  // no map data to show or observe.
  if (!FVsmDocument) return;
  FMapDataPane->SetMapData(FVsmDocument->GetMapData());
  // The base is named to pick the subject that notifies about the map data. OnUninitialize
  // detaches the same observer through the same base, so the two calls must stay a pair.
  FVsmDocument->GetMapData()->CSubject<CVsmMapData>::Attach(FMapDataObserver.get());
}

// Repeats the constructor's reading for three flags, adds the hyperlink icons, and hands the
// timeline and data box flags to the chart, which keeps copies of its own.
void TVsmView::ReadViewState() {
  RestoreViewValue(kViewCommentsKey, FShowCommentIcons);
  RestoreViewValue(kViewHyperlinkKey, FShowHyperlinkIcons);
  RestoreViewValue(kViewTimelineKey, FTimelineShown);
  fcFlow->ShowTimeline = FTimelineShown;
  RestoreViewValue(kViewDemandAndTaktTimeKey, FDataBoxShown);
  fcFlow->ShowVsmDataBox = FDataBoxShown;
  ReadDiagramSwitches(/*snapByDefault=*/false, FRulerVisible);
}

void TVsmView::OnUninitialize() {
  TDiagramView::OnUninitialize();
  // Must come before FVsmDocument is cleared below, as the map data is reached through it. Once it
  // is null, a late paint finds no document and the two update methods return without filling
  // anything, and a second call skips the detach.
  if (FVsmDocument) FVsmDocument->GetMapData()->CSubject<CVsmMapData>::Detach(FMapDataObserver.get());
  FMapDataPane->ForgetMapData();
  FVsmDocument = nullptr;
}

void TVsmView::OnActivate() {
  TDiagramView::OnActivate();
  CEventHandler::Instance().SetCaption(cmd::kSaveToolAs, LoadLvString(IDS_SAVE_VSM_AS));
  CEventHandler::Instance().SetCaption(cmd::kSaveAsTemplate, LoadLvString(IDS_SAVE_VSM_AS_TEMPLATE));
  auto* panes = TaskPanes();
  if (!panes) return;
  // The panes are in the host only while the view is active: OnDeactivate removes what is added
  // here, so the two lists must match.
  panes->AddPane(FTasksPane.get(), /*show=*/true);
  for (ITaskPane* pane : SecondaryPanes()) panes->AddPane(pane, /*show=*/false);
  FCoachPane->AddTo(*panes, GetDocument());
  // A coach pane left on show gives way to the tasks pane once its coach is gone from panes.
  if (FActivePane == &FCoachPane->Pane() && !FCoachPane->InHost()) FActivePane = nullptr;
  // On the first activation nothing is remembered yet, so the tasks pane is chosen; later ones
  // return to the pane OnDeactivate noted.
  if (!FActivePane) FActivePane = FTasksPane.get();
  panes->ShowPane(FActivePane, spOtherKindOnly);
}

void TVsmView::OnDeactivate() {
  TDiagramView::OnDeactivate();
  // Ends a pending insert mode, and the format painter next, so neither is still on when the user
  // comes back.
  OnSelectMode(nullptr);
  FFormatPainter->SetActive(false);
  auto* panes = TaskPanes();
  if (!panes) return;
  // Only a pane of this view is shown again: another one may be gone by then.
  ITaskPane* shown = panes->GetActivePane();
  // The shown pane is asked for before the removals below, after which the host could no longer
  // name it. If it is null or belongs to someone else, FActivePane keeps its earlier value.
  const std::array<ITaskPane*, 4> own = SecondaryPanes();
  if (shown == FTasksPane.get() || shown == &FCoachPane->Pane() ||
      std::find(own.begin(), own.end(), shown) != own.end())
    FActivePane = shown;
  panes->RemovePane(FTasksPane.get());
  for (ITaskPane* pane : own) panes->RemovePane(pane);
  FCoachPane->RemoveFrom(*panes);
}

CCustomTaskPane& TVsmView::CoachPane() const { return FCoachPane->Pane(); }

void TVsmView::OnCustomHelpNotify(CCustomHelp*, int hint, std::intptr_t) {
  FCoachPane->Follow(GetDocument(), IsActive(), hint, FTasksPane.get());
}

// OnActivate adds these panes and OnDeactivate both recognises and removes them from this one
// list, so a new pane belongs here, with the array size raised in each place that names it. The
// pointers are borrowed from the view's members.
std::array<ITaskPane*, 4> TVsmView::SecondaryPanes() const {
  return {FShapeDataPane.get(), FMapDataPane.get(), FInsertShapePane.get(), FLayoutPane.get()};
}

void TVsmView::ShowOwnPane(ITaskPane* pane) {
  auto* panes = TaskPanes();
  if (panes) panes->ShowPane(pane, spOpenDock);
  // Posted, not sent: the focus moves only when the message queue gets to it, after the current
  // command handler has returned.
  PostMessage(Handle(), kVsmTaskPaneFocusMessage, 0, 0);
}

void TVsmView::OnInsertVsmShapeData(TObject*) { ShowOwnPane(FShapeDataPane.get()); }

void TVsmView::OnInsertVsmProjectData(TObject*) { ShowOwnPane(FMapDataPane.get()); }

// Asks whichever pane the host shows, even one that is not this view's. Without a host or a shown
// pane there is nothing to refuse, so the answer is true.
bool TVsmView::OnCanLeave() {
  auto* panes = TaskPanes();
  ITaskPane* shown = panes ? panes->GetActivePane() : nullptr;
  return !shown || shown->CanLeave();
}

void TVsmView::OnCommitEdits(ECommitEdits commit) {
  // The open edit is closed first, so that its text is in the diagram when StoreDiagram writes it.
  m_binding->CommitOpenEdit(commit);
  StoreDiagram();
}

void TVsmView::OnApplyOptions() { ApplyShapeDiagramOptions(); }

void TVsmView::RefreshPanWindow() {
  // With the pan window closed the diagram is not stored here at all, which spares callers the
  // cost of writing it out.
  if (!GetPanWindow()) return;
  StoreDiagram();
  UpdatePanWindow();
}

void TVsmView::OnZoomEvent(TObject*) {
  const int zoom = CEventHandler::Instance().GetValue(cmd::kZoom);
  // For example 150, 10 and 400 are applied, as are -2 and -3, while 5, 401 and -1 are ignored.
  if ((zoom >= kMinZoom && zoom <= kMaxZoom) || zoom == kZoomPageWidth || zoom == kZoomWholePage) SetZoom(zoom);
  // Runs after a refused value too, so the command shows the zoom the chart really has.
  CEventHandler::Instance().SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
}

// Fills the chart's own slots in place. When the document, its store or the shape data catalog is
// absent, they stay as the chart passed them.
void TVsmView::UpdateTimeline(std::vector<TProcessSlot>& processes, std::vector<TInventorySlot>& inventories,
                              TSummaryBox& totals) {
  CDataStore* store = FVsmDocument ? FVsmDocument->GetDataStore() : nullptr;
  CCatalogItem* catalog = store ? store->GetCatalogItemByType(u"vsmshapedata") : nullptr;
  if (!catalog) return;
  // The unchecked cast relies on a shape's Data holding a CVsmActivity or null; a null stays null,
  // so the timeline may be handed shapes without an activity.
  auto activityOf = [](const TFlowShape* shape) { return static_cast<CVsmActivity*>(shape->Data); };
  // The totals follow from the activities: storing them anew as the timeline is drawn is no
  // change of the user's (a change of an activity marks the project itself).
  CUnchangedProject unchanged;
  // The document is not null here, since the catalog was reached through it. The unit names are
  // read afresh on each call, so an edited list shows at the next paint.
  CVsmTimeline timeline(*FVsmDocument->GetMapData(), ListNames(*catalog, u"cycletimeunits"),
                        ListNames(*catalog, u"distanceunits"), activityOf);
  timeline.Update(processes, inventories, totals);
}

void TVsmView::UpdateDataBox(TVsmDataBox& box) {
  if (FVsmDocument) FillDataBox(*FVsmDocument->GetMapData(), box);
}

void TVsmView::OnViewTimeline(TObject*) {
  // The flag lives in three places, the field, the property map and the chart, and all must change
  // together; the repaint comes last so that it draws the new state.
  FTimelineShown = !FTimelineShown;
  WriteViewBoolean(kViewTimelineKey, FTimelineShown);
  fcFlow->ShowTimeline = FTimelineShown;
  fcFlow->Invalidate();
}

void TVsmView::OnViewDemandAndTaktTime(TObject*) {
  // The toggle comes first because the pane is given the new state. ToggleDataBox alone does not
  // tell the pane, so a direct caller has to keep the pane in step itself.
  ToggleDataBox();
  FMapDataPane->SetShowCustomerDemandBox(FDataBoxShown);
}

void TVsmView::ToggleDataBox() {
  FDataBoxShown = !FDataBoxShown;
  WriteViewBoolean(kViewDemandAndTaktTimeKey, FDataBoxShown);
  fcFlow->ShowVsmDataBox = FDataBoxShown;
  fcFlow->Invalidate();
}

TBaseView* CreateVsmView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  // Also turns away a null document, since the cast of null is null. A view made here therefore
  // starts with FVsmDocument set.
  if (!dynamic_cast<CVsmDocument*>(document)) return nullptr;
  return New<TVsmView>(owner, document, factory);
}
