// The project tree's drawing (cut nodes dimmed, coach marks, the pictures of related
// documents) and its coach and link commands.

#include <algorithm>
#include <memory>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/CustomHelp.h"
#include "core/document/RelatedDocument.h"
#include "core/forms/FormDoc.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/EncodingUtil.h"
#include "lv/dialogs/RelatedDialog.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CoachPage.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/MainWindowHost.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// Paints the marks on the rows of the project tree, picks the pictures of linked documents and
// runs the coach and link commands. A node leads to its coach through its phase or its document,
// and a disabled coach gets no mark. Opening a coach leads to a window of its own, to the main
// window's pane, or to the tool's view. The project's coach pane is kept by the manager and lent
// to the task pane service, so it has to leave the service before it is destroyed.
constexpr int kCoachMarkImage = 16;  // of the standard images: the image of Edit Coach
constexpr int kProjectButtonWidth = 20;

// The enabled coach content of a node that shows a coach mark: the project, a phase, a
// tool or a template.
CCustomHelp* MarkedCoach(const CNodeData* data) {
  if (!data) return nullptr;
  switch (data->m_nType) {
    case ENodeType::ntProject:
    case ENodeType::ntPhase:
    case ENodeType::ntTool:
    case ENodeType::ntTemplate: break;
    default: return nullptr;
  }
  CCustomHelp* coach = CoachOfNode(data);
  // A missing coach and a disabled one both come back as null, so callers test just the pointer.
  return coach && coach->IsEnabled() ? coach : nullptr;
}

void DrawCoachMark(TCanvas& canvas, int x, int y) {
  if (UIModule && UIModule->imlStandard) UIModule->imlStandard->Draw(canvas, x, y, kCoachMarkImage);
}

// Hides the project node's expand button under the window colour.
void CoverProjectButton(TCustomTreeView& tree, TTreeNode& node) {
  // The filled area is fixed to x from 0 to 20 of the window, so it meets the button only while
  // the tree is not scrolled sideways. Both callers check that first.
  const TRect row = node.DisplayRect(false);
  tree.Canvas().Brush().SetColor(clWindow);
  tree.Canvas().Brush().SetStyle(bsSolid);
  tree.Canvas().FillRect(Rect(0, row.Top, kProjectButtonWidth, row.Bottom));
}

// The tools whose coach shows with their view once it is open.
bool IsToolWithCoachView(const CDocument* document) {
  return dynamic_cast<const CBrainstormDocument*>(document) || dynamic_cast<const CFlowDocument*>(document) ||
         dynamic_cast<const CFormDocument*>(document) || dynamic_cast<const CConsensusDocument*>(document) ||
         dynamic_cast<const CSlideDocument*>(document) || dynamic_cast<const CVsmDocument*>(document);
}

// The node data must not be null. Types without a case of their own, phases among them, give
// ckPhase.
ECoachKind CoachKindOf(const CNodeData* data) {
  switch (data->m_nType) {
    case ENodeType::ntProject: return ckProject;
    case ENodeType::ntTool: return ckTool;
    case ENodeType::ntOpenTemplates:
    case ENodeType::ntTemplate: return ckTemplate;
    default: return ckPhase;
  }
}

std::u16string CoachKey(const GUID& id) { return groundwork::GUIDToString(id, /*withoutBraces=*/false); }

}  // namespace

CCustomHelp* CoachOfNode(const CNodeData* data) {
  if (!data) return nullptr;
  if (data->m_pPhase) return data->m_pPhase->GetCustomHelp();
  return data->m_pDoc ? data->m_pDoc->GetCustomHelp() : nullptr;
}

// ---- Drawing ----------------------------------------------------------------------------

void TProjectManager::FillItemImages() {
  imlItemImages->Clear();
  AddItemImages(*imlItemImages);
  // The count taken between the two calls is the offset of the toolkit images: after 10 item
  // images, toolkit image 3 stands at 13. Swapping the calls would make the offset wrong wherever
  // it is added.
  m_nToolImageBase = imlItemImages->Count();
  AddToolkitImages(*imlItemImages);
}

void TProjectManager::OnTreeCustomDrawItem(TCustomTreeView* sender, TTreeNode* node, TCustomDrawState, bool&) {
  if (std::find(m_pCutNodes.begin(), m_pCutNodes.end(), node) != m_pCutNodes.end())
    sender->Canvas().Font().SetColor(clGrayText);
}

// After the row is painted: the project node's button covered and the coach mark drawn,
// shifted with the tree's sideways scroll.
void TProjectManager::OnTreeAdvancedCustomDrawItem(TCustomTreeView* sender, TTreeNode* node, TCustomDrawState,
                                                   TCustomDrawStage stage, bool&, bool&) {
  if (stage != cdPostPaint) return;
  const CNodeData* data = NodeDataOf(node);
  const int scroll = static_cast<TTreeView*>(sender)->HorzScrollPos();
  // The cover goes before the mark, because both start at the left edge and the fill would paint
  // over the mark. With a scroll of 30 the mark is drawn at x = -30 and nothing is covered.
  if (data && data->m_nType == ENodeType::ntProject && scroll == 0) CoverProjectButton(*sender, *node);
  if (MarkedCoach(data)) DrawCoachMark(sender->Canvas(), -scroll, node->DisplayRect(false).Top);
}

void TProjectManager::PaintProjectCoachMark() {
  // Repeats the work of the row drawing for this one node, in the same order, and leaves a
  // scrolled tree alone.
  if (!m_pProjectNode || tvProject->HorzScrollPos() != 0) return;
  CoverProjectButton(*tvProject, *m_pProjectNode);
  if (MarkedCoach(NodeDataOf(m_pProjectNode)))
    DrawCoachMark(tvProject->Canvas(), 0, m_pProjectNode->DisplayRect(false).Top);
}

int TProjectManager::GetLinkImageIndex(const std::u16string& link) {
  const int fallback = m_nToolImageBase + tiRelatedDocument;
  std::u16string name = link;
  // A web address counts as a web page.
  if (name.rfind(u"http://", 0) == 0) name += u"default.htm";
  const auto slash = name.find_last_of(u"/\\");
  const auto dot = name.rfind(u'.');
  // The dot must come after the last slash to start an extension. In docs/Plan.PDF the slash is at
  // 4 and the dot at 9, which gives .pdf; in v1.2/readme the dot at 2 lies before the slash at 4,
  // so the fallback is used.
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return fallback;
  const std::u16string extension = platform::AsciiLower(std::u16string_view(name).substr(dot));
  if (auto it = m_IconCache.find(extension); it != m_IconCache.end()) return it->second;
  // The file type's picture joins the item images once; a type the icon theme draws no
  // picture for keeps the related-document image.
  const int added = AddFileTypeIcon(*imlItemImages, name);
  const int image = added >= 0 ? added : fallback;
  // The fallback is remembered as well, so a type without a picture is not looked up again. The
  // key is in lower case, so .PDF and .pdf share one entry.
  m_IconCache.emplace(extension, image);
  return image;
}

// ---- Coach commands ---------------------------------------------------------------------

CCustomHelp* TProjectManager::GetSelectedCoachContent() {
  CNodeData* data = GetSelectedData();
  if (!data) return nullptr;
  if (data->m_pPhase) return data->m_pPhase->GetCustomHelp();
  if (!data->m_pDoc) return nullptr;
  // Project Today and Financial Data show the project but have no coach of their own.
  if (data->m_pDoc == m_pProject && data->m_nType != ENodeType::ntProject) return nullptr;
  return data->m_pDoc->GetCustomHelp();
}

void TProjectManager::OnOpenCoachClick(TObject*) {
  TTreeNode* node = GetSelectedNode();
  CNodeData* data = NodeDataOf(node);
  if (!data) return;
  if (data->m_pDoc)
    OpenDocumentCoach(node, data->m_pDoc);
  else if (data->m_pPhase)
    OpenPhaseCoach(data->m_pPhase);
}

void TProjectManager::OpenDocumentCoach(TTreeNode* node, CDocument* document) {
  CCustomHelp* coach = document->GetCustomHelp();
  if (document == m_pProject || dynamic_cast<CRelatedDocument*>(document)) {
    if (!coach || !coach->IsEnabled()) return;
    if (coach->GetSeparateWindow())
      ShowCoachWindow(coach, CoachKey(document->GetPersistID()));
    else if (IMainWindowHost* main = MainWindowHost())
      main->ShowCoachPane(document);
    return;
  }
  // A tool's coach shows with its view: open it, then the main window shows its coach.
  if (!IsToolWithCoachView(document) || !coach || !coach->IsEnabled() || !*coach->GetLocation()) return;
  // The open command is given no node, so the node is selected first. The message is posted rather
  // than sent, so it is handled after this call has returned.
  tvProject->Select(node);
  OnOpenToolClick(tvProject);
  if (TCustomForm* main = Application->MainForm()) PostMessage(main->Handle(), kIdlePassMessage, 0, 0);
}

void TProjectManager::OpenPhaseCoach(CPhase* phase) {
  const std::u16string key = CoachKey(phase->GetPersistID());
  CCoachManager& coaches = CCoachManager::Instance();
  // An open window is raised before the coach is checked, so it can still be reached after its
  // coach was disabled.
  if (coaches.IsOpen(key)) {
    coaches.BringToFront(key);
    return;
  }
  CCustomHelp* coach = phase->GetCustomHelp();
  if (!coach || !coach->IsEnabled()) return;
  ShowCoachWindow(coach, key, m_pViewModel ? m_pViewModel->GetPhaseCoachViewModel() : nullptr);
}

void TProjectManager::OnEditCoachClick(TObject*) {
  CNodeData* data = GetSelectedData();
  CCustomHelp* coach = nullptr;
  if (data)
    coach = data->m_pDoc ? data->m_pDoc->GetCustomHelp() : data->m_pPhase ? data->m_pPhase->GetCustomHelp() : nullptr;
  if (coach) {
    EditCoach(coach, CoachKindOf(data));
    if (tvProject->CanFocus()) tvProject->SetFocus();
  }
  // Editing may have enabled or disabled the coach, and the repaint brings the marks in line.
  tvProject->Invalidate();
}

void TProjectManager::ShowProjectCoachPane(CCustomHelp* coach) {
  auto* panes = TaskPanes();
  if (!panes || !m_pProject || !coach) return;
  // The pane is made once and reused. It gets its content before it is shown, and it is added,
  // hidden, only while the service finds no pane under this guid, so repeated calls do not add it
  // twice.
  if (!m_pProjectCoachPane) m_pProjectCoachPane = std::make_unique<CCustomTaskPane>();
  m_pProjectCoachPane->SetCustomHelp(coach, kProjectCoachPaneGuid);
  if (!panes->FindPaneByGuid(kProjectCoachPaneGuid)) panes->AddPane(m_pProjectCoachPane.get(), /*show=*/false);
  panes->ShowPane(m_pProjectCoachPane.get(), spShow | spOpenDock | spReload);
}

void TProjectManager::UpdateProjectCoachPane() {
  auto* panes = servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid);
  CCustomHelp* coach = m_pProject ? m_pProject->GetCustomHelp() : nullptr;
  if (!panes) return;
  if (!coach || !coach->IsEnabled() || coach->GetSeparateWindow()) {
    RemoveProjectCoachPane();
    return;
  }
  // This is read before the pane is created, so a newly made pane counts as not added and is
  // handed to the service below.
  const bool added = m_pProjectCoachPane && panes->FindPaneByGuid(kProjectCoachPaneGuid);
  if (!m_pProjectCoachPane) m_pProjectCoachPane = std::make_unique<CCustomTaskPane>();
  m_pProjectCoachPane->SetCustomHelp(coach, kProjectCoachPaneGuid);
  if (!added) panes->AddPane(m_pProjectCoachPane.get(), /*show=*/false);
  // Unlike ShowProjectCoachPane, an update passes spReload without spShow and spOpenDock.
  panes->ShowPane(m_pProjectCoachPane.get(), spReload);
}

void TProjectManager::RemoveProjectCoachPane() {
  if (!m_pProjectCoachPane) return;
  // The service was given a plain pointer, so the pane is taken out of it before the object is
  // destroyed.
  if (auto* panes = TaskPanes()) panes->RemovePane(m_pProjectCoachPane.get());
  m_pProjectCoachPane.reset();
}

// ---- Link settings ----------------------------------------------------------------------

void TProjectManager::OnEditLinkClick(TObject*) {
  TTreeNode* node = GetSelectedNode();
  CNodeData* data = NodeDataOf(node);
  auto* related = data ? dynamic_cast<CRelatedDocument*>(data->m_pDoc) : nullptr;
  if (!related) return;
  std::unique_ptr<TRelatedDialog> dialog(new TRelatedDialog(Application));
  const ERelatedEditing editing = miEditLink->Enabled() ? ERelatedEditing::Editable : ERelatedEditing::ReadOnly;
  dialog->SetDocument(related, editing, ERelatedFocus::Name);
  if (dialog->ShowModal() == mrOk) {
    // The link may have changed in the dialog, so its picture is worked out anew. Both indexes are
    // set, so the node looks the same whether selected or not.
    const int image = GetLinkImageIndex(related->GetLink());
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
  }
  // The dialog is destroyed here, not at the end of the method, so it is gone before the tree
  // takes the focus.
  dialog.reset();
  if (tvProject->CanFocus()) tvProject->SetFocus();
}

// ---- For the main window ----------------------------------------------------------------

void TProjectManager::SelectViewNode(TCustomForm* form) {
  TTreeNode* node = form ? FindNodeByView(tvProject, form) : nullptr;
  if (!node) return;
  // A multiple selection is cleared first, so that the view's node does not stay one of several. A
  // node that is already the single selection is not selected again.
  if (tvProject->SelectionCount() > 1) tvProject->ClearSelection();
  if (!node->Selected()) tvProject->Select(node);
}

void TProjectManager::DeleteViewDocument(TBaseView* view) {
  TTreeNode* node = view ? FindNodeByDocument(tvProject, view->GetDocument()) : nullptr;
  if (!node) return;
  int answer = 0;
  DeleteNode(node, answer);
}
