// The task view's tool links: the Tool cell of a row from its task's link, and the
// look of a link that the property dialog shares.

#include "lv/taskview/TaskToolLinks.h"

#include <cstdint>
#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/ToolHyperlinkDialog.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Timers.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

namespace {

constexpr char16_t kNoLinkHint[] = u"Click to add a value";
constexpr char16_t kLinkClick[] = u" - Click to edit the value.  Double click to open linked tool.";

// A view class with its picture (past the toolkit's pictures when `pastToolkit`) and its
// label (the document's name when none).
struct CToolLinkRow {
  GUID view;
  int image;
  bool pastToolkit;
  const char16_t* label;
};
// clang-format off
constexpr CToolLinkRow kToolLinks[] = {
    {CLSID_TTeamView, 4, true, u"Team Members"},
    {CLSID_TTaskView, 5, true, u"Tasks"},
    {CLSID_THomeView, 3, true, u"Project Today"},
    {CLSID_TProcessView, 6, true, u"Process Map Data"},
    {CLSID_TMetricsView, 7, true, u"Y Metrics"},
    {CLSID_TFlowView, 2, false, nullptr},
    {CLSID_TVsmView, 12, false, nullptr},
    {CLSID_TSlideView, 9, false, nullptr},
    {CLSID_TFormView, 3, false, nullptr},
    {CLSID_TConsensusView, 8, false, nullptr},
    {CLSID_TBrainstormView, 5, false, nullptr},
    {CLSID_RelatedDocument, 7, false, nullptr},
};
// clang-format on
constexpr int kProjectImage = 1;
constexpr int kProjectCategoryImage = 9;  // past the toolkit's
constexpr int kCustomGridImage = 11;      // past the toolkit's
constexpr int kCustomDataImage = 12;      // past the toolkit's
constexpr double kClickTimeFactor = 1.1;  // of the double-click time
constexpr int kToolLinkHelpContext = 1204;
// The answers of ValidateHyperlinks that ask for a repair.
constexpr int kLinkTargetGone = 1;
constexpr int kLinkToolNameStale = 2;
constexpr int kLinkViewHintStale = 3;

}  // namespace

CToolLinkLook ToolLinkLook(const GUID& view, const std::u16string& hint, const std::u16string& name,
                           const std::u16string& category, int toolkitCount) {
  if (view == GUID_NULL) return {};
  for (const CToolLinkRow& row : kToolLinks)
    if (row.view == view)
      return {EToolLinkState::kShown, row.image + (row.pastToolkit ? toolkitCount : 0), row.label ? row.label : name};
  if (view == CLSID_TProjectView && hint == u"project") return {EToolLinkState::kShown, kProjectImage, name};
  if (view == CLSID_TProjectView) return {EToolLinkState::kShown, toolkitCount + kProjectCategoryImage, category};
  if (view != CLSID_TCustomGridView && view != CLSID_TCustomDataView) return {EToolLinkState::kOtherView, 0, {}};
  if (category.empty()) return {EToolLinkState::kDangling, 0, {}};
  const int image = view == CLSID_TCustomGridView ? kCustomGridImage : kCustomDataImage;
  return {EToolLinkState::kShown, toolkitCount + image, category};
}

std::u16string CategoryDisplayName(CDocument* document, const std::u16string& hint) {
  CDataStore* store = document ? document->GetDataStore() : nullptr;
  CCatalogItem* item = store ? store->GetCatalogItemByType(hint.c_str()) : nullptr;
  return item ? item->GetItemFlag(IF_UINAME) : std::u16string();
}

std::u16string TTaskView::GetCategoryName(const std::u16string& hint) const {
  return CategoryDisplayName(m_project, hint);
}

void ClearToolLink(CTask* task) {
  task->SetToolGUID(GUID_NULL);
  task->SetToolViewGUID(GUID_NULL);
  task->SetToolViewHint(u"");
}

// The row's Tool cell from its task's link. A link whose document or data category is gone
// is cleared in the task; no undo step records that.
void TTaskView::UpdateToolCell(int row) {
  platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
  CTask* task = RowTask(row);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!task || !views || !views->IsAvailable()) return;
  GUID view = task->GetToolViewGUID();
  CDocument* tool = nullptr;
  if (task->GetToolGUID() != GUID_NULL && m_project) {
    tool = m_project->FindDocument(task->GetToolGUID());
    if (!tool) {
      task->SetToolGUID(GUID_NULL);
      task->SetToolViewGUID(GUID_NULL);
      view = GUID_NULL;
    }
  }
  if (view == GUID_NULL && tool) view = views->GetViewClass(tool, u"");
  const std::u16string hint = task->GetToolViewHint();
  const CToolLinkLook look = ToolLinkLook(view, hint, tool ? std::u16string(tool->GetName()) : std::u16string(),
                                          GetCategoryName(hint), ToolkitCount());
  if (look.state == EToolLinkState::kOtherView) return;
  if (look.state == EToolLinkState::kDangling) ClearToolLink(task);
  TCell& cell = gvTasks->Cell(tcTool, row);
  if (look.state != EToolLinkState::kShown) {
    cell.SetAsString(u"0");
    cell.SetHint(kNoLinkHint);
    return;
  }
  cell.SetAsString(groundwork::BaseIntToStr(look.image, 10));
  cell.SetHint(look.label + kLinkClick);
}

// Each row's link checked against the open project when the grid is loaded: a vanished
// target empties the view hint and the cell's hint, a stale tool name renews the cell's
// hint, a stale view hint is renewed in the task.
void TTaskView::ValidateToolLinks() {
  CProjectDocument* project = OpenProjectDocument();
  if (!project) return;
  platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
  for (int row = 0; row < gvTasks->RowCount(); ++row) {
    CTask* task = RowTask(row);
    if (!task) continue;
    TCell& cell = gvTasks->Cell(tcTool, row);
    const std::u16string viewGuid = groundwork::GUIDToString(task->GetToolViewGUID(), /*withoutBraces=*/false);
    std::u16string result;
    switch (ValidateHyperlinks(u"", cell.Hint().c_str(), viewGuid.c_str(), task->GetToolViewHint(), project, result)) {
      case kLinkTargetGone:
        task->SetToolViewHint(u"");
        cell.SetHint(u"");
        break;
      case kLinkToolNameStale: cell.SetHint(result); break;
      case kLinkViewHintStale: task->SetToolViewHint(result.c_str()); break;
      default: break;
    }
  }
}

// ---- Setting a link ----

void TTaskView::OnGridClickAt(TPoint clientPoint) {
  if (!InGridBody(clientPoint)) return;
  // What counts is the row clicked, not the one selected before. A click on the input row
  // has opened the editor of its field: it stays, so that the typing and Tab go on from
  // that field.
  const TNxHitInfo hit = ClickedCell(clientPoint);
  if (hit.area == TNxHitInfo::Area::Input) return;
  if (gvTasks->Editing()) gvTasks->EndEditing();
  if (hit.area != TNxHitInfo::Area::Cell || hit.row < 0 || hit.row >= gvTasks->RowCount()) return;
  if (gvTasks->Columns()[hit.col]->Position() != gvTasks->Columns()[tcTool]->Position()) return;
  tmrClick->SetInterval(static_cast<std::uint32_t>(GetDoubleClickTime() * kClickTimeFactor));
  tmrClick->SetEnabled(true);
  m_linkRow = hit.row;
}

// The link dialog for the clicked row; OK records the task's state, then writes the link
// with the view's data observer suspended. The selected row's Tool cell is refreshed
// either way.
void TTaskView::OnClickTimer() {
  tmrClick->SetEnabled(false);
  const int selected = gvTasks->SelectedRow();
  CHyperlink link;
  std::unique_ptr<TToolHyperlinkDialog> dialog(New<TToolHyperlinkDialog>(this));
  dialog->Setup(&link, kHyperlinkDialogMode, kToolLinkHelpContext);
  CTask* task = RowTask(m_linkRow);
  if (dialog->ShowModal() == mrOk && task) {
    PushTaskUndo(task);
    auto* item = static_cast<CDataItem*>(task);
    item->SuspendObserver(m_taskDataObserver.get());
    task->SetToolGUID(groundwork::StringToGUID(link.GetLink()));
    task->SetToolViewGUID(link.GetToolViewGuid());
    task->SetToolViewHint(link.GetToolViewHint());
    item->ResumeObserver(m_taskDataObserver.get());
  }
  if (selected < 0) return;
  SelectGridRow(gvTasks, selected);
  UpdateToolCell(selected);
}

// ---- Observers ----

namespace {
template <class Helper>
std::unique_ptr<Helper> MakeObserver(TTaskView* owner) {
  auto helper = std::make_unique<Helper>();
  helper->SetOwner(owner);
  return helper;
}
}  // namespace

// Every document of the project, every document collection and the phases are followed,
// so that links follow names and vanish with their documents.
void TTaskView::WatchToolDocuments() {
  if (!m_project) return;
  m_toolObserver = MakeObserver<CObserverHelper<CDocument, TTaskView>>(this);
  m_projectDocsObserver = MakeObserver<CObserverHelper<CDocuments, TTaskView>>(this);
  m_toolDocsObserver = MakeObserver<CObserverHelper<CPhaseDocuments, TTaskView>>(this);
  m_phasesObserver = MakeObserver<CObserverHelper<CPhases, TTaskView>>(this);
  auto watch = [this](auto* documents) {
    for (int32_t i = 0; documents && i < documents->GetCount(); ++i)
      if (CDocument* document = documents->GetAt(static_cast<uint32_t>(i)))
        static_cast<CSubject<CDocument>*>(document)->Attach(m_toolObserver.get());
  };
  CDocument* owned[] = {m_project->GetTaskDoc(), m_project->GetTeamDoc(), m_project->GetMetricDoc(),
                        m_project->GetDataDoc()};
  for (CDocument* document : owned)
    if (document) static_cast<CSubject<CDocument>*>(document)->Attach(m_toolObserver.get());
  if (CDocuments* docs = m_project->GetDocs()) {
    docs->Attach(m_projectDocsObserver.get());
    watch(docs);
  }
  if (CProjectDocuments* docs = m_project->GetProjectDocs()) {
    docs->Attach(m_toolDocsObserver.get());
    watch(docs);
  }
  CPhases* phases = m_project->GetPhases();
  if (phases) phases->Attach(m_phasesObserver.get());
  for (int32_t i = 0; phases && i < phases->GetCount(); ++i) {
    CPhaseDocuments* docs = phases->GetAt(static_cast<uint32_t>(i))->GetDocs();
    if (docs) docs->Attach(m_toolDocsObserver.get());
    watch(docs);
  }
}

void TTaskView::OnSubjectNotify(CDocument* subject, int hint, std::intptr_t) { OnDocumentNotify(subject, hint); }
void TTaskView::OnSubjectNotify(CDocuments*, int hint, std::intptr_t data) {
  OnProjectDocsNotify(hint, reinterpret_cast<CDocument*>(data));
}
void TTaskView::OnSubjectNotify(CPhaseDocuments*, int hint, std::intptr_t data) {
  OnToolDocsNotify(hint, reinterpret_cast<CDocument*>(data));
}
void TTaskView::OnSubjectNotify(CPhases*, int hint, std::intptr_t data) {
  OnPhasesNotify(hint, reinterpret_cast<CPhase*>(data));
}

// A renamed tool gives its rows the new name; a destroyed one leaves no link behind.
void TTaskView::OnDocumentNotify(CDocument* document, int hint) {
  if (!document || !m_taskDocument || (hint != kNotifyChanged && hint != kNotifyDestroying)) return;
  if (gvTasks->Editing()) gvTasks->ApplyEditing();
  if (gvTasks->Editing()) gvTasks->EndEditing();
  platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
  const GUID id = document->GetPersistID();
  for (int row = 0; row < gvTasks->RowCount(); ++row) {
    CTask* task = RowTask(row);
    if (!task || task->GetToolGUID() == GUID_NULL) continue;
    if (hint == kNotifyChanged) {
      if (task->GetToolGUID() == id) gvTasks->Cell(tcTool, row).SetHint(document->GetName());
      continue;
    }
    if (task->GetToolGUID() != id && m_project && m_project->FindDocument(task->GetToolGUID())) continue;
    gvTasks->Cell(tcTool, row).SetHint(u"");
    ClearToolLink(task);
  }
  if (hint != kNotifyChanged) return;
  for (int row = 0; row < gvTasks->RowCount(); ++row) UpdateToolCell(row);
}

void TTaskView::ResetToolCell(int row) {
  platform::AutoReset<TNxCellEvent> quiet(gvTasks->OnChange, nullptr);
  TCell& cell = gvTasks->Cell(tcTool, row);
  cell.SetAsString(u"0");
  cell.SetHint(u"");
}

void TTaskView::OnProjectDocsNotify(int hint, CDocument* document) {
  if (!document || !m_toolObserver) return;
  if (hint == kNotifyMemberAdded) return static_cast<CSubject<CDocument>*>(document)->Attach(m_toolObserver.get());
  if (hint != kNotifyMemberRemoved || !m_project) return;
  for (int row = 0; row < gvTasks->RowCount(); ++row)
    if (CTask* task = RowTask(row))
      if (task->GetToolGUID() != GUID_NULL && m_project->FindDocument(task->GetToolGUID()) == document)
        ResetToolCell(row);
}

void TTaskView::OnToolDocsNotify(int hint, CDocument* document) {
  if (hint == kNotifyMemberAdded && document && m_toolObserver)
    static_cast<CSubject<CDocument>*>(document)->Attach(m_toolObserver.get());
}

void TTaskView::OnPhasesNotify(int hint, CPhase* phase) {
  if (hint != kNotifyMemberAdded || !phase || !m_toolDocsObserver) return;
  if (CPhaseDocuments* docs = phase->GetDocs()) docs->Attach(m_toolDocsObserver.get());
}
