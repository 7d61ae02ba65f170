// The presentation view: construction, the commands it serves, the lifecycle the main
// window drives, the command states, the drawing modes and the two view settings.
#include "lv/slideview/SlideView.h"

#include "core/document/PropertyMap.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/slideview/PageLayoutTaskPane.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlidePrint.h"
#include "lv/slideview/SlideSaveAs.h"
#include "lv/slideview/SlideTaskPane.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/DiagramClipboard.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/OpenTextEdit.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/RichEdit.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

// Percentages run from 10 to 400. The two negative values are modes, not percentages, so
// OnZoomEvent has to accept them by name beside the range test.
constexpr int kMinZoom = 10, kMaxZoom = 400, kZoomPageWidth = -2, kZoomWholePage = -3;
// The format commands: style and line colour work on any selection, the text formats not
// on freehand ink.
constexpr int kTextFormatCommands[] = {126, 127, 128, 129, 130, 131, 132, 133, 137, 138, 139, 141};

}  // namespace

// A null factory is allowed: the view then has no view model, and the uses of it here and in
// OnInitialize test for that. The chart's own settings come first, then the menus, and the events
// are bound once the menus exist.
TSlideView::TSlideView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TDiagramView(owner, document) {
  SetDefaultCaption(LoadLvString(IDS_SLIDE_VIEW_CAPTION));
  SetHelpContext(kHelpContext);
  if (factory) m_viewModel.reset(factory->CreatePresentationViewModel());
  m_undo = std::make_unique<CUndoRedoManager<CSlideUndoRedo>>();
  // Null when the document is of another class; CreateSlideView refuses such a document
  // beforehand. OnUninitialize clears the pointer again, so methods that can run later must test
  // it.
  m_document = dynamic_cast<CSlideDocument*>(document);
  m_listPane = std::make_unique<CPresentationListTaskPane>(this);
  CreateSlidePanes();
  m_formatPainter = std::make_unique<CFormatPainterHelper>(fcFlow);
  m_richTextFormat = RegisterClipboardFormat(kRichTextClipboardFormat);
  m_slideFormat = RegisterClipboardFormat(kSlideClipboardFormat);
  m_presentationFormat = RegisterClipboardFormat(kPresentationClipboardFormat);
  fcFlow->SetFlowFormat("LV Presentation Format");
  // The page breaks are the slide's border: a presentation that stored no choice shows it.
  fcFlow->PageBreaks().SetVisible(true);
  // The base shows the rulers; a slide is shown without them.
  ToggleRulers();
  BuildMenus();
  BuildDrawingMenus();
  BuildTitleMenus();
  BindChartEvents();
  InitDefaultStyles();
  BuildToolMenus();
  ArrangeSlideMenu();
  BindToolEvents();
  if (m_viewModel) m_viewModel->AddDependencyResolver(&SaveAs());
}

// The handlers capture this view, so they are taken off the chart before the members they use are
// freed; an event fired during the teardown would otherwise reach a half-destroyed view. The list
// mirrors BindChartEvents: a handler bound there needs its line here.
TSlideView::~TSlideView() {
  if (fcFlow) {
    fcFlow->OnItemAdded = nullptr;
    fcFlow->OnEdited = nullptr;
    fcFlow->OnItemResizeStart = nullptr;
    fcFlow->OnItemResizeEnd = nullptr;
    fcFlow->OnAdvancedCustomDraw = nullptr;
    fcFlow->OnKeyDown = nullptr;
    fcFlow->OnKeyUp = nullptr;
    fcFlow->OnMouseDown = nullptr;
    fcFlow->OnMouseUp = nullptr;
  }
  ReleaseDrawingEvents();
  UnbindToolEvents();
  m_undo.reset();
  m_listPane.reset();
  m_formatPainter.reset();
  m_viewModel.reset();
}

// Each handler is a lambda holding a bare pointer to the view, which does not keep the view alive.
// The destructor has to clear them all.
void TSlideView::BindChartEvents() {
  fcFlow->OnItemAdded = [this](TFlowChart* sender, TFlowItem* item) { OnItemAdded(sender, item); };
  fcFlow->OnEdited = [this](TFlowChart* sender, TFlowItem* item, std::u16string& text) {
    OnFlowEdited(sender, item, text);
  };
  fcFlow->OnItemResizeStart = [this](TFlowChart* sender, TFlowItem* item, THandleFlag handle) {
    OnItemResizeStart(sender, item, handle);
  };
  fcFlow->OnItemResizeEnd = [this](TFlowChart* sender, TFlowItem* item, THandleFlag handle) {
    OnItemResizeEnd(sender, item, handle);
  };
  fcFlow->OnAdvancedCustomDraw = [this](TFlowChart* sender, TCustomDrawStage stage) {
    OnSlideAdvancedCustomDraw(sender, stage);
  };
  fcFlow->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { OnSlideKeyDown(sender, key, shift); };
  fcFlow->OnKeyUp = [this](TObject* sender, WORD& key, TShiftState shift) { OnSlideKeyUp(sender, key, shift); };
  fcFlow->OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    OnSlideMouseDown(sender, button, shift, x, y);
  };
  fcFlow->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    OnSlideMouseUp(sender, button, shift, x, y);
  };
}

// Builds the View menu and the slide's popup menu. The navigation commands stand in both, and
// their items are kept in one array: 0 to 3 for the View menu, 4 to 7 for the popup, each in the
// order first, previous, next, last. OnUpdateCommands pairs item k with item k + 4 and depends on
// that order.
void TSlideView::BuildMenus() {
  tbiMain = MakeMenu<TTBItemContainer>(*this, u"tbiMain");
  tbiView = MakeMenu<TTBItemContainer>(*this, u"tbiView");
  auto item = [this](TMenuItem& parent, const char16_t* name, const char16_t* caption, TNotifyEvent click) {
    return AddMenuItem(this, parent, name, caption, std::move(click));
  };
  TMenuItem& v = *tbiView->Items();
  miViewFullScreen = item(v, u"miViewFullScreen", u"Full &Screen", [this](TObject* s) { OnFullScreenClick(s); });
  item(v, u"miViewPresentationList", u"Sli&de List", [this](TObject*) { OnViewPresentationListClick(); });
  miViewPageBreaks = item(v, u"miViewPageBreaks", u"Page &Breaks", [this](TObject* s) { OnViewPageBreaksClick(s); });
  miViewSlideNumbers =
      item(v, u"miViewSlideNumbers", u"Slide N&umber", [this](TObject* s) { OnViewSlideNumbersClick(s); });
  item(v, u"miViewBirdsEyeView", u"Pa&n Window", [this](TObject* s) { OnBirdsEyeViewClick(s); });
  m_navigationItems[0] = item(v, u"miViewFirstPage", u"&First Slide", [this](TObject* s) { OnFirstPageClick(s); });
  m_navigationItems[1] = item(v, u"miViewPrevPage", u"Pre&v Slide", [this](TObject* s) { OnPrevPageClick(s); });
  m_navigationItems[2] = item(v, u"miViewNextPage", u"Ne&xt Slide", [this](TObject* s) { OnNextPageClick(s); });
  m_navigationItems[3] = item(v, u"miViewLastPage", u"&Last Slide", [this](TObject* s) { OnLastPageClick(s); });
  auto* popup = MakeMenu<TTBXPopupMenu>(*this, u"pmSlide");
  pmSlide = popup;
  TMenuItem& p = *popup->Items();
  m_navigationItems[4] = item(p, u"miSlideFirstPage", u"&First Slide", [this](TObject* s) { OnFirstPageClick(s); });
  m_navigationItems[5] = item(p, u"miSlidePrevPage", u"Pre&v Slide", [this](TObject* s) { OnPrevPageClick(s); });
  m_navigationItems[6] = item(p, u"miSlideNextPage", u"Ne&xt Slide", [this](TObject* s) { OnNextPageClick(s); });
  m_navigationItems[7] = item(p, u"miSlideLastPage", u"&Last Slide", [this](TObject* s) { OnLastPageClick(s); });
  item(p, u"miSlideFullScreen", u"Full &Screen", [this](TObject* s) { OnFullScreenClick(s); });
  BuildClipboardMenuItems(p);
  popup->OnPopup = [this](TObject* s) { OnPopupSlide(s); };
  fcFlow->SetPopupMenu(popup);
  BuildCommandMenus();
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void TSlideView::OnInitialize() {
  TDiagramView::OnInitialize();
  ShowActiveSlide(/*fromList=*/true);
  // The current visibility is the starting value, so a document with no stored choice keeps it.
  // TogglePageBreaks can only flip, hence the comparison: with the breaks shown by the
  // constructor, a stored false flips them once and a stored true changes nothing. Calling the
  // toggle directly also avoids writing the setting back, as the menu click would.
  bool pageBreaks = fcFlow->PageBreaks().Visible();
  RestoreViewValue(kViewPageBreaksKey, pageBreaks);
  if (pageBreaks != fcFlow->PageBreaks().Visible()) TogglePageBreaks();
  RestoreViewValue(kViewSlideNumbersKey, m_slideNumbers);
  if (m_viewModel) m_listPane->SetHelpViewModel(m_viewModel->GetListTaskPaneViewModel());
}

void TSlideView::OnUninitialize() {
  // A view closed during its show gives the main window its frame back first.
  if (IsFullScreen()) OnFullScreenClick(nullptr);
  // The open edit ends before the slide is saved, so that the typed text is part of what is saved.
  // The document pointer is cleared last, because saving still belongs to the open document.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  SaveSlide(ActiveSlide());
  TDiagramView::OnUninitialize();
  m_document = nullptr;
}

void TSlideView::OnActivate() {
  TDiagramView::OnActivate();
  if (ITaskPaneService* panes = TaskPanes()) {
    AddSlidePanes(panes);
    panes->AddPane(m_listPane.get(), /*show=*/false);
    // The first activation has no remembered pane and falls back to the slide tasks pane. Later
    // activations show the pane that was remembered, by OnDeactivate or by a tool insertion, for
    // example.
    if (!m_lastPane) m_lastPane = m_slideTasksPane.get();
    panes->ShowPane(m_lastPane, m_activated ? spOtherKindOnly : spShow);
  }
  // Set even when there is no pane service. From the second activation on, the pane is asked for
  // with spOtherKindOnly instead of spShow.
  m_activated = true;
  UpdateSlideChoices();
}

void TSlideView::OnDeactivate() {
  TDiagramView::OnDeactivate();
  // Leaves any insertion mode and the multiple insertion lock, so the view does not come back with
  // a half-chosen tool. This and the format painter are reset before the early return, because
  // they do not depend on the pane service.
  OnSelectMode(nullptr);
  m_formatPainter->SetActive(false);
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  // The active pane has to be asked for before the panes are removed. If it is the slide list, the
  // next OnActivate shows the list again.
  if (panes->GetActivePane() == m_listPane.get()) m_lastPane = m_listPane.get();
  panes->RemovePane(m_listPane.get());
  RemoveSlidePanes(panes);
}

// Ending the edit and keeping it open are two ways to get the typed text into the slide: the first
// closes the editor, the second stores the text while the user goes on typing. Either must come
// before SaveSlide, or the save would miss the text. Without an open edit the slide is still
// saved.
void TSlideView::OnCommitEdits(ECommitEdits commit) {
  if (commit == ECommitEdits::kEndEditing && fcFlow->IsEditing()) fcFlow->EndEdit();
  if (commit == ECommitEdits::kKeepEditing) StoreOpenEdit();
  SaveSlide(ActiveSlide());
}

void TSlideView::InitDefaultStyles() {
  // Style i belongs to kind i of kDefaultStyleKinds, so the two arrays must keep the same order
  // and length.
  for (int i = 0; i < 6; ++i) m_styles[i] = LoadDefaultStyle(GetDocument(), kDefaultStyleKinds[i]);
}

TComponent* TSlideView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

// Ties command ids to the methods that carry them out. Whether a command is enabled or checked is
// decided separately in OnUpdateCommands, so a new row here usually needs its rule there too.
void TSlideView::RegisterCommands() {
  using V = TSlideView;
  // The commands the view serves besides the drawing's (its clipboard works on slides).
  static constexpr TCommandRow<V> kCommands[] = {
      {cmd::kUndo, &V::OnEditUndoClick},
      {cmd::kRedo, &V::OnEditRedoClick},
      {cmd::kPaste, &V::OnClickSlidePaste},
      {cmd::kCopy, &V::OnClickSlideCopy},
      {cmd::kCut, &V::OnClickSlideCut},
      {cmd::kDelete, &V::OnClickSlideDelete},
      {cmd::kPasteSpecial, &V::OnEditPasteSpecial},
      {cmd::kZoom, &V::OnZoomEvent},
      {cmd::kFullScreen, &V::OnFullScreenClick},
      {cmd::kAutoPan, &V::OnAutoPanClick},
      {cmd::kPanWindow, &V::OnBirdsEyeViewClick},
      {cmd::kFirstSlide, &V::OnFirstPageClick},
      {cmd::kPrevSlide, &V::OnPrevPageClick},
      {cmd::kNextSlide, &V::OnNextPageClick},
      {cmd::kLastSlide, &V::OnLastPageClick},
      {cmd::kSelectSlide, &V::OnSelectedPageClick},
      {cmd::kSlideInsertTextBox, &V::OnTextMode},
      {cmd::kSlideNew, &V::OnInsertTitleOnlyPage},
      {cmd::kSlideInsertShape, &V::OnShapeMode},
      {cmd::kSlideInsertLine, &V::OnLineMode},
      {cmd::kSlideDrawFreehand, &V::OnDrawMode},
      {cmd::kSlideSelectMode, &V::OnSelectMode},
      {cmd::kSlideMultiInsert, &V::OnLockMode},
      {cmd::kExportPowerPoint, &V::OnExportToPowerPointClick},
      {cmd::kSlideInsertPicture, &V::OnInsertPicture},
      {cmd::kSlideInsertTool, &V::OnInsertTool},
      {cmd::kSaveToolAs, &V::OnFileExport},
      {cmd::kSaveAsTemplate, &V::OnFileSaveToolAsTemplate},
  };
  RegisterCommandRows(*this, kCommands);
  RegisterDrawingCommands();
}

// The mode counts for find and replace alone, where 0 and 1 are accepted. Printing is offered only
// while there is a slide to print, so the answer can change as slides come and go. For other
// services the answer is false, without asking the base class.
bool TSlideView::SupportsService(const GUID& service, int mode) {
  if (service == servicehub::kFindReplaceServiceGuid) return mode == 0 || mode == 1;
  if (service == servicehub::kSpellCheckServiceGuid) return true;
  if (service == servicehub::kPrintServiceGuid) return SlideCount() > 0;
  return false;
}

// ---------------------------------------------------------------------------------------
// Command states

void TSlideView::OnUpdateCommands() {
  // The base class sets its states first, so the assignments below have the last word on a command
  // both of them handle.
  TDiagramView::OnUpdateCommands();
  CEventHandler& router = CEventHandler::Instance();
  // The short names are the terms of the rules below: S means there is at least one slide, F that
  // the view is in full screen, A that something on the slide is selected. Editing commands carry
  // !F, since the show must not change the slides.
  const bool S = SlideCount() > 0;
  const bool F = IsFullScreen();
  const bool A = S && fcFlow->Selection().GetCount() > 0;
  const int i = IndexOfSlide(ActiveSlide());
  const int n = SlideCount();
  // What the selection holds, and whether text is being edited in place.
  bool ink = false, link = false, picture = false;
  TFlowItems& selection = fcFlow->Selection();
  for (int k = 0; A && k < selection.GetCount(); ++k) {
    TFlowItem* item = selection.GetItem(k);
    ink = ink || dynamic_cast<TFlowInk*>(item);
    link = link || dynamic_cast<TFlowLink*>(item);
    if (auto* node = dynamic_cast<TFlowNode*>(item)) picture = picture || node->Picture().Graphic();
  }
  // E means text is being edited in place, T that part of that text is selected. The editor is
  // touched only when an edit is open.
  const bool E = fcFlow->IsEditing();
  const bool T = E && fcFlow->Editor().SelLength() > 0;
  TClipboard& clipboard = Clipboard();
  const bool clipText = clipboard.HasFormat(CF_UNICODETEXT) || clipboard.HasFormat(m_richTextFormat);
  const bool clipAny = fcFlow->GetCanPaste() || clipText || clipboard.HasFormat(m_slideFormat);
  // While text is edited, copy, cut and delete need selected text: a bare caret turns them off.
  // Outside an edit a slide is enough, even with no item selected, because these commands also
  // work on slides.
  const bool editOk = S && (E ? T : true);
  // An open edit can take text only. With nothing but a copied slide on the clipboard, paste is on
  // outside an edit and off inside one.
  const bool pasteOk = S && (E ? clipText : clipAny);
  const bool pasteSpecialOk = S && !E && clipAny;
  // Refused only when the single selected item is freehand ink or a line. With two items selected
  // the count test fails and the command stays on, even if one of them is ink.
  const bool pictureOk = S && !(selection.GetCount() == 1 && (ink || link));
  for (int id : {cmd::kCopy, cmd::kCut, cmd::kDelete}) router.EnableCommand(id, !F && editOk);
  router.EnableCommand(cmd::kPaste, !F && pasteOk);
  router.EnableCommand(cmd::kPasteSpecial, !F && pasteSpecialOk);
  router.EnableCommand(cmd::kQuickFormat, !F && A);
  router.EnableCommand(cmd::kLineColor, !F && A);
  // One piece of ink in the selection is enough to turn the text formats off, even when other
  // selected items could take them.
  for (int id : kTextFormatCommands) router.EnableCommand(id, !F && A && !ink);
  // The command's own value in the router acts as the condition: zero or less keeps the export
  // off. It is read here, not set.
  router.EnableCommand(cmd::kExportPowerPoint, !F && router.GetValue(cmd::kExportPowerPoint) > 0);
  m_pictureOk = !F && pictureOk;
  FollowUndoManager(*m_undo, !F);
  for (int id : {cmd::kSaveToolAs, cmd::kSaveAsTemplate, cmd::kProperties, cmd::kSlideNew})
    router.EnableCommand(id, !F);
  for (int id : {cmd::kSelectAll, cmd::kSlideInsertTextBox, cmd::kSlideInsertPicture, cmd::kSlideInsertTool,
                 cmd::kSlideInsertLine, cmd::kSlideInsertShape, cmd::kSlideDrawFreehand, cmd::kSlideSelectMode,
                 cmd::kSlideMultiInsert})
    router.EnableCommand(id, !F && S);
  // Choosing a slide, zooming, panning and leaving full screen are needed during a show as well,
  // so these rules do not test F.
  router.EnableCommand(cmd::kSelectSlide, S);
  for (int id : {cmd::kZoom, cmd::kFullScreen, cmd::kAutoPan}) router.EnableCommand(id, true);
  router.EnableCommand(cmd::kPanWindow, fcFlow->Items().GetCount() > 0);
  // In the order first, previous, next, last. With three slides, index 0 gives off, off, on, on;
  // index 1 turns all four on; index 2 gives on, on, off, off. A negative index, meaning no active
  // slide, turns all four off.
  const bool navigation[4] = {S && i > 0, i > 0, i >= 0 && i < n - 1, S && i >= 0 && i < n - 1};
  for (int k = 0; k < 4; ++k) {
    // Adding k to the first id works only while the four navigation commands have consecutive ids
    // in the same order as the array above.
    router.EnableCommand(cmd::kFirstSlide + k, navigation[k]);
    for (TMenuItem* item : {m_navigationItems[k], m_navigationItems[k + 4]})
      if (item) item->SetEnabled(navigation[k]);
  }
  // An active painter keeps its command enabled even after the selection is gone, so that the user
  // can still switch it off.
  router.EnableCommand(cmd::kFormatPainter, !F && (A || m_formatPainter->IsActive()));
  // The check marks are read from the chart's mode rather than from the last command, so they stay
  // right when the mode changes in some other way.
  const TMouseMode mode = fcFlow->Mode();
  router.CheckCommand(cmd::kFullScreen, F);
  router.CheckCommand(cmd::kAutoPan, mode == mmAutoPan);
  router.CheckCommand(cmd::kPanWindow, GetPanWindow() != nullptr);
  router.CheckCommand(cmd::kSlideInsertShape, mode == mmShape);
  router.CheckCommand(cmd::kSlideInsertLine, mode == mmLink);
  router.CheckCommand(cmd::kSlideInsertTextBox, mode == mmText);
  router.CheckCommand(cmd::kSlideDrawFreehand, mode == mmInk);
  router.CheckCommand(cmd::kSlideSelectMode, mode == mmSelect);
  router.CheckCommand(cmd::kSlideInsertPicture, m_pictureInsert);
  router.CheckCommand(cmd::kSlideInsertTool, m_toolInsert);
  router.CheckCommand(cmd::kSlideMultiInsert, m_lockMode);
  router.CheckCommand(cmd::kFormatPainter, m_formatPainter->IsActive());
  router.SetValue(cmd::kSlideInsertShape, static_cast<int>(fcFlow->NodeType));
  router.SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
  router.SetCaption(cmd::kSaveToolAs, LoadLvString(IDS_SLIDE_SAVE_AS));
  router.SetCaption(cmd::kSaveAsTemplate, LoadLvString(IDS_SLIDE_SAVE_AS_TEMPLATE));
  if (miViewPageBreaks) {
    miViewPageBreaks->SetChecked(fcFlow->PageBreaks().Visible());
    miViewPageBreaks->SetEnabled(S);
  }
  if (miViewSlideNumbers) miViewSlideNumbers->SetChecked(m_slideNumbers);
  UpdateDrawingCommands();
  UpdateCommandMenus();
  UpdateTitleCommands();
  UpdateClipboardMenuItems(!F && editOk, !F && pasteOk, A);
}

// ---------------------------------------------------------------------------------------
// Zoom, pan and modes

void TSlideView::OnZoomEvent(TObject* sender) {
  CEventHandler& router = CEventHandler::Instance();
  // The wanted zoom is the router's value for the command; the sender is not looked at. A value
  // such as 500 or 5 is ignored.
  const int zoom = router.GetValue(cmd::kZoom);
  if ((zoom >= kMinZoom && zoom <= kMaxZoom) || zoom == kZoomPageWidth || zoom == kZoomWholePage) {
    SetZoom(zoom);
    // The slide keeps the value as requested, so a mode such as page width is stored as the mode
    // and not as the percentage it happens to give now.
    if (CSlide* slide = ActiveSlide()) slide->SetZoom(zoom);
    RecentreShow();
  }
  // Runs for refused values too: the percentage shown goes back to the zoom really in force.
  router.SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
}

// Leaving auto pan ends in select mode; the mode that was active before it is not remembered.
void TSlideView::OnAutoPanClick(TObject*) { fcFlow->SetMode(fcFlow->Mode() == mmAutoPan ? mmSelect : mmAutoPan); }

void TSlideView::OnBirdsEyeViewClick(TObject*) {
  if (!GetPanWindow()) SaveSlide(ActiveSlide());
  TogglePanWindow();
  // The window is asked for again because the toggle has just changed the answer: here it means
  // the window was opened, before which the slide was saved.
  if (GetPanWindow()) OnUpdateCommands();
}

void TSlideView::OnSelectMode(TObject*) {
  // The way back to the neutral state, also used by OnDeactivate and when the lock is switched
  // off. It must undo what the other modes set, including the connection sites that SetLineMode
  // shows on all items.
  m_lockMode = false;
  fcFlow->SetShowAllSites(false);
  if (fcFlow->Mode() != mmSelect) fcFlow->SetMode(mmSelect);
}

void TSlideView::OnLockMode(TObject* sender) {
  // The old state is kept because the flag is flipped before the cases are told apart. Switching
  // the lock off returns to select mode. Switching it on from select mode starts with rectangles,
  // as there would be nothing to insert repeatedly; any other mode just carries on, now locked.
  const bool wasOn = m_lockMode;
  m_lockMode = !m_lockMode;
  if (wasOn) {
    OnSelectMode(sender);
  } else if (fcFlow->Mode() == mmSelect) {
    SetShapeMode(ntRectangle);
  }
}

// Focus is asked for only if the chart can take it, since VCL raises an exception when SetFocus is
// called on a control that cannot. The connection sites are hidden in case line mode was active
// before.
void TSlideView::OnDrawMode(TObject*) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  fcFlow->SetShowAllSites(false);
  if (fcFlow->Mode() != mmInk) fcFlow->SetMode(mmInk);
}

void TSlideView::OnTextMode(TObject*) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (fcFlow->Mode() == mmText) return;
  fcFlow->SetMode(mmText);
  fcFlow->SetShowAllSites(false);
  // Text boxes start as rectangles, whatever shape was chosen last. A later shape command still
  // takes effect, because SetShapeMode compares the mode as well as the shape.
  fcFlow->NodeType = ntRectangle;
}

namespace {
// The tag of the menu or toolbar item behind the sender (an action: the one that fired it).
std::optional<int> ItemTag(TObject* sender) {
  if (auto* action = dynamic_cast<TBasicAction*>(sender)) sender = action->ActionComponent();
  // Casting a null pointer gives null, so an action fired without a component ends here with no
  // tag. That differs from a tag of 0, which is a valid value, and is why the result is optional.
  auto* component = dynamic_cast<TComponent*>(sender);
  if (!component) return std::nullopt;
  return static_cast<int>(component->Tag());
}
}  // namespace

// One handler serves all the shape items: the item's tag is the number of the node type. A sender
// without a tag leaves the mode as it is. OnLineMode does the same with link types.
void TSlideView::OnShapeMode(TObject* sender) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (std::optional<int> tag = ItemTag(sender)) SetShapeMode(*tag);
}

void TSlideView::OnLineMode(TObject* sender) {
  if (fcFlow->CanFocus()) fcFlow->SetFocus();
  if (std::optional<int> tag = ItemTag(sender)) SetLineMode(*tag);
}

void TSlideView::SetShapeMode(int nodeType) {
  fcFlow->SetShowAllSites(false);
  // Both parts are compared, so picking another shape while already in shape mode still takes
  // effect. The type is set before the mode, so the mode starts with the right shape.
  if (fcFlow->Mode() != mmShape || fcFlow->NodeType != static_cast<TNodeType>(nodeType)) {
    fcFlow->NodeType = static_cast<TNodeType>(nodeType);
    fcFlow->SetMode(mmShape);
  }
}

// Clears the selection and shows the connection sites of all items, so the user can see where a
// line may be attached. The other insertion modes and OnSelectMode hide the sites again.
void TSlideView::SetLineMode(int linkType) {
  fcFlow->Selection().Clear();
  fcFlow->SetShowAllSites(true);
  if (fcFlow->Mode() != mmLink || fcFlow->LinkType != static_cast<TLinkType>(linkType)) {
    fcFlow->LinkType = static_cast<TLinkType>(linkType);
    fcFlow->SetMode(mmLink);
  }
}

void TSlideView::OnViewPageBreaksClick(TObject*) {
  TogglePageBreaks();
  // The visibility is read after the toggle, so the new state is what gets stored. Once the view
  // is uninitialized there is no document to store it in.
  if (m_document) WriteViewBoolean(kViewPageBreaksKey, fcFlow->PageBreaks().Visible());
}

// The selection or the clipboard may have changed since the last update, so the states are worked
// out again as the popup opens.
void TSlideView::OnPopupSlide(TObject*) { OnUpdateCommands(); }

// The menu item's check mark is itself the full screen state; there is no separate flag. Code that
// enters or leaves the show must keep the mark right, since the command states and the mouse
// handling rely on it. Before BuildMenus has made the item the answer is false.
bool TSlideView::IsFullScreen() const { return miViewFullScreen && miViewFullScreen->Checked(); }

void TSlideView::RefreshPanWindow() {
  if (GetPanWindow()) UpdatePanWindow();
}

void TSlideView::OnViewPresentationListClick() {
  // The list is displayed only when ShowTasksInsteadOf answers false, that is, when it has not
  // dealt with the click itself.
  if (!ShowTasksInsteadOf(m_listPane.get())) OnDisplayPresentationListClick();
}

void TSlideView::RefreshSlideList() {
  ITaskPaneService* panes = TaskPanes();
  // Shown again only if the list is already the active pane, so that a change to the slides does
  // not push another pane aside.
  if (panes && panes->GetActivePane() == m_listPane.get()) panes->ShowPane(m_listPane.get(), spOpenDock);
}

// ---------------------------------------------------------------------------------------
// Item events

void TSlideView::OnFlowEdited(TFlowChart* sender, TFlowItem* item, std::u16string& text) {
  // An auto-save during the edit made the edit's record already (StoreOpenEdit).
  RecordAtEditEnd(*sender, [this] { PushSlideUndo(sukChanged, ActiveSlide()); });
  m_undo->Resume();
  MarkSlideChanged();
  SyncSlideTitle(ActiveSlide(), text, item);
}

void TSlideView::OnSlideMouseDown(TObject*, TMouseButton button, TShiftState, int, int) {
  // During a show a press goes to the show's own handling and never reaches the undo code below.
  if (IsFullScreen()) return OnShowMouseDown(button);
  const TMouseMode mode = fcFlow->Mode();
  // In text and shape mode a press can start a new item, so the slide's state is recorded now,
  // before the chart changes it. While that press is held, another button going down makes no
  // second record.
  if ((mode == mmText || mode == mmShape) && ActiveSlide() && !m_pressUndo.IsHeld()) {
    PushSlideUndo(sukChanged, ActiveSlide());
    m_pressUndo.Begin(*m_undo);
  }
}

// Answers null for a document that is not a presentation, so callers must test the result. The
// factory is passed on unchecked, as the constructor accepts a null one.
TBaseView* CreateSlideView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  if (!dynamic_cast<CSlideDocument*>(document)) return nullptr;
  return New<TSlideView>(owner, factory, document);
}
