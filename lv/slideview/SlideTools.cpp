// Tools on slides: Insert > Tool, the tool placeholders' dialog and tools dragged from the
// project tree. A tool is rendered once, page by page, through its view; each page becomes
// a plain picture on a slide of its own or fills a placeholder (SlideToolPictures.cpp),
// and keeps no link to the tool.
#include "lv/slideview/SlideTools.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/homeview/HomeView.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/NodeData.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Graphics.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace slideview {

bool IsInsertableTool(int kind, const GUID& viewClass) {
  switch (kind) {
    case ENodeType::ntProject:
    case ENodeType::ntTeam:
    case ENodeType::ntTasks:
    case ENodeType::ntProjectToday:
    case ENodeType::ntProcessMapData:
    case ENodeType::ntYMetrics:
    case ENodeType::ntFinancial:
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: return true;
    // A presentation cannot show a presentation, and a related document has no view.
    case ENodeType::ntTool: return viewClass != CLSID_TSlideView && viewClass != CLSID_RelatedDocument;
    default: return false;
  }
}

GUID ToolViewClass(int kind) {
  switch (kind) {
    case ENodeType::ntProject:
    case ENodeType::ntFinancial: return CLSID_TProjectView;
    case ENodeType::ntProjectToday: return CLSID_THomeView;
    case ENodeType::ntProcessMapData: return CLSID_TProcessView;
    case ENodeType::ntCustomData: return CLSID_TCustomDataView;
    case ENodeType::ntCustomGrid: return CLSID_TCustomGridView;
    default: return GUID_NULL;
  }
}

std::u16string ToolPageName(int kind, int page) {
  static constexpr unsigned kProjectPages[] = {IDS_TH_PROJECT_DATA, IDS_TH_PROJECT_SUMMARY, IDS_TH_FINANCIAL_TAB,
                                               IDS_TH_CAPABILITY_METRICS};
  static constexpr unsigned kProcessPages[] = {IDS_TH_X_VARIABLES, IDS_TH_Y_VARIABLES, IDS_TH_PROCESS_DATA,
                                               IDS_TH_LEAN_DATA};
  if (page < 1 || page > 4) return {};
  if (kind == ENodeType::ntProject) return LoadLvString(kProjectPages[page - 1]);
  if (kind == ENodeType::ntProcessMapData) return LoadLvString(kProcessPages[page - 1]);
  return {};
}

int FirstToolPage(int kind, const std::u16string& hint) {
  if (kind == ENodeType::ntFinancial) return 3;
  if (hint.empty() || (kind != ENodeType::ntProject && kind != ENodeType::ntProcessMapData)) return 1;
  for (int page = 1; page <= 4; ++page)
    if (ToolPageName(kind, page) == hint) return page;
  return 1;
}

bool WaitForPage(const std::function<bool()>& loaded, std::uint32_t limitMs) {
  const DWORD start = GetTickCount();
  while (!loaded()) {
    if (GetTickCount() - start >= limitMs) return false;
    TMsg message;
    // Posted, paint and sent messages only: the user's input waits for the insertion.
    if (PeekMessage(&message, 0, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
  return true;
}

}  // namespace slideview

namespace {

using slideview::kLastPageDrawn;

// The help context of the tool dialog of Insert > Tool and of the tool placeholders.
constexpr int kInsertToolHelpContext = 2802;

IViewService* AvailableViews() {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  return views && views->IsAvailable() ? views : nullptr;
}

// The project tree's node view when its nodes are dragged, or null when the drag comes
// from anywhere else (files or items of another window are no tools), or there is no main
// window.
TTreeView* DraggingTree(TObject* source) {
  auto* nodes = dynamic_cast<TTreeView*>(source);
  if (!nodes || !Application || !Application->MainForm()) return nullptr;
  for (TComponent* owner = nodes->Owner(); owner; owner = owner->Owner())
    if (auto* tree = dynamic_cast<INodeTreeOwner*>(owner)) return tree->NodeTree() == nodes ? nodes : nullptr;
  return nullptr;
}

bool IsFourPageTool(int kind) { return kind == ENodeType::ntProject || kind == ENodeType::ntProcessMapData; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Tools

void TSlideView::ResolveCategoryHint(CNodeData& selection) {
  if (selection.m_nType != ENodeType::ntCustomData && selection.m_nType != ENodeType::ntCustomGrid) return;
  CProjectDocument* project = OpenProjectDocument();
  CDataDocument* data = project ? project->GetDataDoc() : nullptr;
  CCustomCatalogItems* items = data ? data->GetCustomCatalogItems() : nullptr;
  for (int i = 0; items && i < items->GetCount(); ++i) {
    CCustomCatalogItem* item = items->GetAt(static_cast<uint32_t>(i));
    if (item && item->GetItemFlag(IF_UINAME) == selection.m_strName) {
      selection.m_strName = item->GetItemFlag(IF_TYPE);
      return;
    }
  }
}

void TSlideView::FillToolPlaceholderFromDialog(TFlowNode* placeholder) {
  CHyperlink hyperlink;
  std::unique_ptr<TToolHyperlinkDialog> dialog(New<TToolHyperlinkDialog>(this));
  dialog->Setup(&hyperlink, kSlideItemMode, kInsertToolHelpContext);
  if (dialog->ShowModal() != mrOk) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  if (!dialog->GetSelection()) return;
  CNodeData selection = *dialog->GetSelection();
  ResolveCategoryHint(selection);
  InsertTool(selection, /*asNewSlides=*/false, placeholder);
}

int TSlideView::InsertTool(CNodeData& selection, bool asNewSlides, TFlowNode* placeholder) {
  const int kind = selection.m_nType;
  if (!m_document || !selection.m_pDoc || !slideview::IsInsertableTool(kind, selection.m_guidView)) return 0;
  IViewService* views = AvailableViews();
  if (!views) return 0;
  const int before = SlideCount();
  if (!selection.m_pView) {
    const GUID viewClass = slideview::ToolViewClass(kind);
    const bool category = kind == ENodeType::ntCustomData || kind == ENodeType::ntCustomGrid;
    selection.m_pView = views->ShowDocument(selection.m_pDoc, &viewClass, category ? selection.m_strName : u"");
    // The home view draws what its page shows; our pages load at once, the wait is bounded.
    if (auto* home = dynamic_cast<THomeView*>(selection.m_pView); home && kind == ENodeType::ntProjectToday)
      slideview::WaitForPage([home] { return home->IsPageLoaded(); }, slideview::kPageLoadWaitMs);
  }
  const bool onlyChosenPage = !selection.m_strName.empty() && IsFourPageTool(kind);
  int state = slideview::FirstToolPage(kind, selection.m_strName);
  const std::u16string viewTitle = GetViewTitle(selection.m_pDoc, selection.m_guidView, selection.m_strName);
  // Bounded twice: a view that never reaches the end, or stops advancing, still ends.
  for (int pages = 0; selection.m_pView && state != kLastPageDrawn && pages < slideview::kMaxToolPages; ++pages) {
    TPicture picture;
    const int page = state;
    const bool drawn = selection.m_pView->RenderToPicture(&picture, &state);
    if (state == page) state = kLastPageDrawn;
    std::u16string title = viewTitle;
    if (kind == ENodeType::ntFinancial) {
      title = LoadLvString(IDS_TITLE_FINANCIAL);
      state = kLastPageDrawn;
    } else if (const std::u16string name = slideview::ToolPageName(kind, page); !name.empty()) {
      title += u" - " + name;
    }
    if (!drawn || picture.Width() <= 0 || picture.Height() <= 0) {
      ShowMessageBox(FormatMessageResource(IDS_SLIDE_TOOL_PICTURE_MISSING, {title}), mtError, MsgDlgSet({mbOK}));
      continue;
    }
    if (asNewSlides) {
      SaveSlide(ActiveSlide());
      AddToolSlide(&picture, title);
      if (onlyChosenPage) state = kLastPageDrawn;
      continue;
    }
    FillToolPlaceholder(placeholder, &picture, title);
    state = kLastPageDrawn;
  }
  // Back to the presentation, with its slide list.
  m_lastPane = m_listPane.get();
  views->ShowDocument(m_document, &GUID_NULL, u"");
  ShowSlideList();
  return SlideCount() - before;
}

void TSlideView::RecordAddedSlides(int added) {
  const int last = IndexOfSlide(ActiveSlide());
  if (added <= 0 || last + 1 < added) return;
  if (added > 1) BeginUndoGroup();
  for (int i = last - added + 1; i <= last; ++i) PushSlideUndo(sukAdded, SlideAt(i));
  EndUndoGroup();
}

void TSlideView::OnInsertTool(TObject*) {
  SetInsertFlags(m_pictureInsert, true);
  CHyperlink hyperlink;
  std::unique_ptr<TToolHyperlinkDialog> dialog(New<TToolHyperlinkDialog>(this));
  dialog->Setup(&hyperlink, kSlideInsertMode, kInsertToolHelpContext);
  if (dialog->ShowModal() == mrOk && dialog->GetSelection()) {
    CNodeData selection = *dialog->GetSelection();
    ResolveCategoryHint(selection);
    // The new slides are recorded together once they are all there: one undo step.
    m_undo->Suspend();
    const int added = InsertTool(selection, /*asNewSlides=*/true, nullptr);
    m_undo->Resume();
    RecordAddedSlides(added);
  }
  dialog.reset();
  SetInsertFlags(m_pictureInsert, false);
}

// ---------------------------------------------------------------------------------------
// Tools dragged from the project tree

void TSlideView::OnSlideDragOver(TObject* sender, TObject* source, int, int y, TDragState, bool& accept) {
  accept = false;
  TTreeView* nodes = DraggingTree(source);
  if (!nodes || !IsSlideChart(sender)) return;
  for (int i = 0; !IsFullScreen() && i < nodes->SelectionCount() && !accept; ++i) {
    const CNodeData* data = NodeDataOf(nodes->Selections(i));
    accept = data && slideview::IsInsertableTool(data->m_nType, data->m_guidView);
  }
  if (nodes->DragScroll(y)) nodes->Repaint();
}

void TSlideView::OnSlideDragDrop(TObject* sender, TObject* source, int, int) {
  TTreeView* tree = DraggingTree(source);
  if (!tree || !IsSlideChart(sender)) return;
  IViewService* views = AvailableViews();
  if (views) views->SetDropInProgress(true);
  {
    const TCursorGuard busy;
    std::vector<TTreeNode*> nodes;
    for (int i = 0; i < tree->SelectionCount(); ++i) nodes.push_back(tree->Selections(i));
    std::stable_sort(nodes.begin(), nodes.end(), [](TTreeNode* a, TTreeNode* b) { return a->Index() < b->Index(); });
    int added = 0;
    m_undo->Suspend();
    for (TTreeNode* node : nodes) {
      const CNodeData* data = NodeDataOf(node);
      if (!data) continue;
      // The tree's record stays as the tree keeps it; the insertion works on a copy. A
      // four-page tool dropped gives all its pages.
      CNodeData record = *data;
      if (IsFourPageTool(record.m_nType)) record.m_strName.clear();
      added += InsertTool(record, /*asNewSlides=*/true, nullptr);
    }
    m_undo->Resume();
    RecordAddedSlides(added);
  }
  if (views) views->SetDropInProgress(false);
}
