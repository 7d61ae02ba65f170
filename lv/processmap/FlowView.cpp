// The process-map view: construction, the commands it serves, the lifecycle the main
// window drives and the view state kept in the document's property map.
#include "lv/processmap/FlowView.h"

#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/processmap/FlowTaskPanes.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/processmap/VariablePanes.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/DiagramClipboard.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/vcl/Clipbrd.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"

using namespace vcl;

namespace {

// The default node size of the settings, in twips.

// The item kinds with a default style, each under "\Defaults\" + kind.
constexpr const char16_t* kStyleKinds[] = {u"Shape", u"Connector", u"Text Box", u"Department", u"Phase"};

}  // namespace

// The order of the steps matters: the styles and observers exist before anything is attached or
// bound, and panes and menus come last. The cast gives null for a document of another type, so
// FFlowDocument has to be tested before use; CreateFlowView turns such documents away beforehand.
TFlowView::TFlowView(TComponent* owner, CDocument* document, presenters::IToolViewModelFactory* factory)
    : TDiagramView(owner, document), FFlowDocument(dynamic_cast<CFlowDocument*>(document)) {
  SetDefaultCaption(u"Flow View");
  SetHelpContext(kHelpContext);
  // Without a factory the view has no view model, and FViewModel stays null.
  if (factory) FViewModel.reset(factory->CreateProcessMapViewModel());
  // The view model finds the Save As and Save As Template callbacks through the view's
  // save-as object (without them File > Save As did nothing).
  if (FViewModel) FViewModel->AddDependencyResolver(&SaveAs());
  FUndoRedo = std::make_unique<CUndoRedoManager<CSimpleUndoRedo>>();
  m_binding = MakeBinding();
  // ReadViewState reads this switch too, but not until the diagram has been loaded; here it gets
  // its stored value before any shape exists. A missing or unreadable value leaves the member's
  // default in place.
  if (CPropertyMap* map = document ? document->GetPropertyMap() : nullptr; map && map->FindValue(kViewCommentsKey))
    FShowCommentIcons = ParseViewBoolean(map->FindValue(kViewCommentsKey)).value_or(FShowCommentIcons);
  // The view is the panel's owner in the component sense and frees it, which is why the destructor
  // does not mention it.
  pnlView = new TPanel(this);
  pnlView->SetName(u"pnlView");
  fcFlow->NodeType = ntRectangle;
  fcFlow->LinkType = ltLine;
  fcFlow->SetPageX(kDiagramPageSize);
  fcFlow->SetPageY(kDiagramPageSize);
  InitDefaultStyles();
  FFormatPainter = std::make_unique<CFormatPainterHelper>(fcFlow);
  // Windows returns the same id for the same format name in every process of the session, so two
  // running instances can exchange these formats.
  FRichTextFormat = RegisterClipboardFormat(kRichTextClipboardFormat);
  FActivityFormat = RegisterClipboardFormat(kActivityClipboardFormat);
  // The helpers get their owner before AttachDataObservers and AttachHyperlinkObservers run, so no
  // notification can reach one that has no view behind it.
  FActivityObserver = std::make_unique<CObserverHelper<CFlowActivity, TFlowView>>();
  FActivityObserver->SetOwner(this);
  FDataItemsObserver = std::make_unique<CObserverHelper<CDataItems, TFlowView>>();
  FDataItemsObserver->SetOwner(this);
  FDataItemObserver = std::make_unique<CObserverHelper<CDataItem, TFlowView>>();
  FDataItemObserver->SetOwner(this);
  AttachDataObservers();
  AttachHyperlinkObservers();
  BindChartEvents();
  BindSelectionEvent();
  CreatePanes();
  CreateMenus();
}

TFlowView::~TFlowView() {
  // The observers go before the chart, which frees the shapes the activities stand behind.
  FActivityObserver.reset();
  FDocumentObserver.reset();
  FDocumentsObserver.reset();
  FCatalogItemObserver.reset();
  FCustomCatalogItemsObserver.reset();
  FDataItemObserver.reset();
  FDataItemsObserver.reset();
  // The chart is still alive here and its handlers capture this view. An item event raised while
  // the chart is being freed would otherwise call into a view that is already partly destroyed.
  if (fcFlow) {
    fcFlow->OnItemAdded = nullptr;
    fcFlow->OnItemRemoved = nullptr;
    fcFlow->OnItemChanged = nullptr;
    fcFlow->OnItemSelected = nullptr;
    fcFlow->OnEdited = nullptr;
  }
}

// Observes on two levels: one observer on the collection, and one shared by the existing X
// variables, Y variables and activity items. The loop reaches the items present at the time of the
// call, not those added afterwards. Without a flow document or a store nothing is attached.
void TFlowView::AttachDataObservers() {
  CDataStore* store = FFlowDocument ? FFlowDocument->GetDataStore() : nullptr;
  if (!store) return;
  if (CDataItems* items = store->GetDataItems()) items->Attach(FDataItemsObserver.get());
  for (const char16_t* type : {u"xvariable", u"yvariable", u"activity"})
    for (CDataItem* item : store->GetDataItemsOfType(type)) item->Attach(FDataItemObserver.get());
}

void TFlowView::BindChartEvents() {
  // The kind depends on the item alone, so this handler captures nothing.
  fcFlow->OnItemKind = [](const TFlowItem& item) { return ShapeKind(item); };
  fcFlow->OnItemAdded = [this](TFlowChart* sender, TFlowItem* item) { OnItemAdded(sender, item); };
  fcFlow->OnItemRemoved = [this](TFlowChart* sender, TFlowItem* item) { OnItemRemoved(sender, item); };
  fcFlow->OnItemChanged = [this](TFlowChart* sender, TFlowItem* item, TChangeType change) {
    OnItemChanged(sender, item, change);
  };
  // The text is passed by reference, so the handler can change what the edit leaves in the shape.
  fcFlow->OnEdited = [this](TFlowChart* sender, TFlowItem* item, std::u16string& text) {
    OnFlowEdited(sender, item, text);
  };
  fcFlow->OnItemResizeStart = [this](TFlowChart* sender, TFlowItem* item, THandleFlag handle) {
    OnItemResizeStart(sender, item, handle);
  };
  fcFlow->OnItemResizeEnd = [this](TFlowChart* sender, TFlowItem* item, THandleFlag handle) {
    OnItemResizeEnd(sender, item, handle);
  };
  fcFlow->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    OnFlowMouseDown(sender, button, shift, x, y);
  };
  fcFlow->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
    OnFlowMouseMove(sender, shift, x, y);
  };
  fcFlow->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    OnFlowMouseUp(sender, button, shift, x, y);
  };
  // The delete handler has to run first. The key is a reference, so it can alter the key before
  // the general handler sees it; in VCL a key set to zero counts as handled.
  fcFlow->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) {
    OnFlowDeleteKey(key);
    OnFlowKeyDown(sender, key, shift);
  };
  // The hint is an output: the handler fills in the string that the chart passed by reference.
  fcFlow->OnHint = [this](TFlowChart*, int x, int y, TFlowItem* item, std::u16string& hint) {
    OnFlowHint(x, y, item, hint);
  };
  fcFlow->OnDblClick = [this](TObject*) { OnFlowDblClk(); };
  fcFlow->OnKeyUp = [this](TObject* sender, WORD& key, TShiftState shift) { OnFlowKeyUp(sender, key, shift); };
  fcFlow->OnAdvancedCustomDraw = [this](TFlowChart* sender, TCustomDrawStage stage) {
    OnFlowCustomDraw(sender, stage);
  };
}

namespace {

using V = TFlowView;
// The commands the view serves, in the order they are registered.
constexpr TCommandRow<V> kCommands[] = {
    {cmd::kUndo, &V::OnEditUndo},
    {cmd::kRedo, &V::OnEditRedo},
    {cmd::kCut, &V::OnEditCut},
    {cmd::kCopy, &V::OnEditCopy},
    {cmd::kPaste, &V::OnEditPaste},
    {cmd::kPasteSpecial, &V::OnEditPasteSpecial},
    {cmd::kDelete, &V::OnEditDelete},
    {cmd::kFlowSelectMode, &V::OnSelectMode},
    {cmd::kFlowMultiInsert, &V::OnLockMode},
    {cmd::kFlowInsertShape, &V::OnShapeMode},
    {cmd::kFlowInsertConnector, &V::OnLinkMode},
    {cmd::kFlowInsertText, &V::OnTextMode},
    {cmd::kInsertDepartment, &V::OnInsertDepartment},
    {cmd::kInsertPhase, &V::OnInsertPhase},
    {cmd::kSelectAll, &V::OnEditSelectAll},
    {cmd::kProperties, &V::OnEditProperties},
    {cmd::kFormatPainter, &V::OnFormatPainterEvent},
    {cmd::kZoom, &V::OnZoomEvent},
    {cmd::kAutoPan, &V::OnAutoPanClick},
    {cmd::kShowGrid, &V::OnViewGridClick},
    {cmd::kPanWindow, &V::OnBirdsEyeViewClick},
    {cmd::kSaveToolAs, &V::OnFileExport},
    {cmd::kSaveAsTemplate, &V::OnFileSaveToolAsTemplate},
};

}  // namespace

void TFlowView::RegisterCommands() {
  RegisterCommandRows(*this, kCommands);
  // The router's sender carries no command id: each format id is bound with its own.
  RegisterFormatCommands(*this, &V::FormatSelection);
}

// Finds or makes the default style of each kind in three steps: the style named in the property
// map, then a style named like the kind, then a new one. For "Shape" with no stored value and no
// style of that name, a user-defined "Default Shape" is added and its name stored under
// "\Defaults\Shape", so the next call finds it in the first step.
void TFlowView::InitDefaultStyles() {
  // Runs parallel to kStyleKinds: entry i receives the style of kind i, so both lists must keep
  // the same order and length.
  CStyle** targets[] = {&FShapeStyle, &FConnectorStyle, &FTextBoxStyle, &FDepartmentStyle, &FPhaseStyle};
  CDocument* document = GetDocument();
  CStyles* styles = document ? document->GetStyles() : nullptr;
  CPropertyMap* map = document ? document->GetPropertyMap() : nullptr;
  // Without styles or a property map the five members keep the values they had.
  if (!styles || !map) return;
  for (size_t i = 0; i < std::size(kStyleKinds); ++i) {
    const std::u16string kind = kStyleKinds[i], key = u"\\Defaults\\" + kind;
    const char16_t* wanted = map->FindValue(key.c_str());
    // A stored name whose style no longer exists is treated like a missing one, and the steps
    // below replace it.
    CStyle* style = wanted ? styles->Find(CStyleFindByName(wanted)) : nullptr;
    // The assignment inside the condition is intended: the map is rewritten only if this second
    // lookup finds a style.
    if (!style && (style = styles->Find(CStyleFindByName(kind.c_str())))) map->SetValue(key.c_str(), kind.c_str());
    if (!style) {
      const std::u16string name = u"Default " + kind;
      style = new CStyle();
      style->SetName(name.c_str());
      style->SetType(CStyle::styUserDefined);
      styles->Add(style);
      map->SetValue(key.c_str(), name.c_str());
    }
    *targets[i] = style;
  }
}

// The stored switches are read after the diagram is loaded, so they have the last word over
// anything loading sets.
void TFlowView::OnInitialize() {
  TDiagramView::OnInitialize();
  LoadDiagram();
  ReadViewState();
}

void TFlowView::ReadViewState() {
  RestoreViewValue(kViewCommentsKey, FShowCommentIcons);
  RestoreViewValue(kViewHyperlinkKey, FShowHyperlinkIcons);
  // For a map without a stored choice, snapping starts switched on.
  ReadDiagramSwitches(/*snapByDefault=*/true, FRulerVisible);
}

// The base class finishes while FFlowDocument is still set. After that the pointer is cleared, not
// deleted, since the view does not own the document.
void TFlowView::OnUninitialize() {
  TDiagramView::OnUninitialize();
  FFlowDocument = nullptr;
}

void TFlowView::OnActivate() {
  TDiagramView::OnActivate();
  // The captions sit in one process-wide handler, so they are set at every activation and not just
  // once at construction.
  CEventHandler::Instance().SetCaption(cmd::kSaveToolAs, LoadLvString(IDS_SAVE_PROCESS_MAP_AS));
  CEventHandler::Instance().SetCaption(cmd::kSaveAsTemplate, LoadLvString(IDS_SAVE_PROCESS_MAP_AS_TEMPLATE));
  AddPanesToHost();
}

void TFlowView::OnDeactivate() {
  TDiagramView::OnDeactivate();
  // Ends a running insert mode and the format painter, so that neither is still on when the view
  // is activated again. The null sender marks a direct call, not one from a command.
  OnSelectMode(nullptr);
  FFormatPainter->SetActive(false);
  RemovePanesFromHost();
}

void TFlowView::OnCommitEdits(ECommitEdits commit) {
  // The open edit is committed first so that its text is already in the diagram when StoreDiagram
  // writes it to the document.
  m_binding->CommitOpenEdit(commit);
  StoreDiagram();
}

void TFlowView::OnApplyOptions() { ApplyShapeDiagramOptions(); }

void TFlowView::RefreshPanWindow() {
  // Storing the diagram is work that is done here just for an open pan window, so without one the
  // call ends at once. The store comes before the update so that the document is current when the
  // window is refreshed.
  if (!GetPanWindow()) return;
  StoreDiagram();
  UpdatePanWindow();
}

// Returns null for a document that is not a flow document, including a null one, so the caller has
// to test the result. The check comes before construction, and no half-usable view is made.
TBaseView* CreateFlowView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  if (!dynamic_cast<CFlowDocument*>(document)) return nullptr;
  return New<TFlowView>(owner, document, factory);
}
