/*
 * Finds the view that suits a document, brings it to the front when it is open and has it opened
 * otherwise, and follows hyperlinks to documents, files and addresses. ShowDocument is the centre:
 * it settles the view class from a table, looks through the main window's children, and then
 * either opens a related document's file or asks the UI handler for a new view. FollowHyperlink
 * leads back to it for links inside the project. Status texts form a stack whose top the handler
 * shows, and RunPendingUpdates reads changed files back into their documents.
 */
#include "lv/services/ViewService.h"

#include <iterator>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CatalogItem.h"
#include "core/document/Hyperlink.h"
#include "core/document/LinkOpener.h"
#include "core/document/RelatedDocument.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/metrics/MetricDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/FileUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/dialogs/RelatedDialog.h"
#include "lv/services/LinkQuestion.h"
#include "lv/services/ViewUIHandler.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MainWindowHost.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The document classes in the order they are tested, each with its default view class and
// the classes it accepts (the default first). The data document's default depends on the
// hint and is worked out apart.
struct ViewClassRow {
  bool (*is)(CDocument*);
  GUID defaultClass;
  GUID accepted[3];
  // A count of 3 also marks the data document's row: GetViewClass then asks DataViewClass and
  // leaves defaultClass unused. Another row with three classes would be treated the same way.
  int acceptedCount;
};

template <class T>
bool Is(CDocument* document) {
  return dynamic_cast<T*>(document) != nullptr;
}

// clang-format off
const ViewClassRow kViewClasses[] = {
    {Is<CFormDocument>, CLSID_TFormView, {CLSID_TFormView}, 1},
    {Is<CFlowDocument>, CLSID_TFlowView, {CLSID_TFlowView}, 1},
    {Is<CTeamDocument>, CLSID_TTeamView, {CLSID_TTeamView}, 1},
    {Is<CTaskDocument>, CLSID_TTaskView, {CLSID_TTaskView}, 1},
    {Is<CBrainstormDocument>, CLSID_TBrainstormView, {CLSID_TBrainstormView}, 1},
    {Is<CRelatedDocument>, CLSID_RelatedDocument, {CLSID_RelatedDocument}, 1},
    {Is<CConsensusDocument>, CLSID_TConsensusView, {CLSID_TConsensusView}, 1},
    {Is<CMetricDocument>, CLSID_TMetricsView, {CLSID_TMetricsView}, 1},
    {Is<CDataDocument>, GUID_NULL, {CLSID_TProcessView, CLSID_TCustomDataView, CLSID_TCustomGridView}, 3},
    {Is<CProjectDocument>, CLSID_THomeView, {CLSID_THomeView, CLSID_TProjectView}, 2},
    {Is<CSlideDocument>, CLSID_TSlideView, {CLSID_TSlideView}, 1},
    {Is<CVsmDocument>, CLSID_TVsmView, {CLSID_TVsmView}, 1},
};
// clang-format on

const ViewClassRow* RowOf(CDocument* document) {
  if (!document) return nullptr;
  // The first row that fits wins, and the dynamic_cast also accepts derived classes, so a class
  // derived from another one in the table has to stand above it.
  for (const ViewClassRow& row : kViewClasses)
    if (row.is(document)) return &row;
  return nullptr;
}

// Null both for a missing service and for one that is not available, so callers test only the
// pointer.
IProjectService* AvailableProjectService() {
  auto* service = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return service && service->IsAvailable() ? service : nullptr;
}

// Null when a step of the chain is missing: the service, the open project, its data store or an
// item of that type.
CCatalogItem* CatalogItemOfType(const std::u16string& type) {
  IProjectService* service = AvailableProjectService();
  CProjectDocument* project = service ? service->GetProjectDoc() : nullptr;
  CDataStore* store = project ? project->GetDataStore() : nullptr;
  return store ? store->GetCatalogItemByType(type.c_str()) : nullptr;
}

// The hint is a catalog type. Without an item of that type, or with a built-in one, the process
// view is chosen; another item gets the custom data view when its flag 2 is "2" and the grid
// otherwise.
GUID DataViewClass(const std::u16string& hint) {
  CCatalogItem* item = CatalogItemOfType(hint);
  if (!item || item->IsBuiltInCatalog()) return CLSID_TProcessView;
  return item->GetItemFlag(2) == u"2" ? CLSID_TCustomDataView : CLSID_TCustomGridView;
}

bool IsCategoryView(const GUID& viewClass) {
  return viewClass == CLSID_TCustomGridView || viewClass == CLSID_TProjectView || viewClass == CLSID_TCustomDataView;
}

std::u16string OrUnknown(const std::u16string& text) { return text.empty() ? u"(unknown)" : text; }

void ShowError(unsigned id, const std::u16string& argument) {
  ShowMessageBox(FormatMessageResource(id, {argument}), mtError, MsgDlgSet({mbOK}));
}

IMainWindowHost* MainWindow() {
  return Application ? dynamic_cast<IMainWindowHost*>(Application->MainForm()) : nullptr;
}

}  // namespace

// Made on the first call and shared by the whole process; RunPendingUpdates holds it while a
// changed file is read back.
std::mutex& WatchedFileLock() {
  static std::mutex lock;
  return lock;
}

CViewService::CViewService() {
  const std::u16string folder = GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER));
  // The age limit is 0 and subfolders are included, where the destructor uses 7 and leaves them
  // out. The test for an empty folder matters: without it the pattern would be a bare "*", no
  // longer tied to the temporary folder.
  if (!folder.empty()) DeleteFilesOlderThan(folder + u"*", 0, /*recursive=*/true);
}

CViewService::~CViewService() {
  // The service only points to the watches and does not delete them; clearing their flags leaves
  // none marked as watched once the list is gone.
  for (CFileWatch* watch : m_watches) watch->watching = watch->changed = false;
  m_watches.clear();
  const std::u16string folder = GetAppDataPath(LoadLvString(IDS_TEMP_RELATED_FOLDER));
  if (!folder.empty()) DeleteFilesOlderThan(folder + u"*", 7, /*recursive=*/false);
}

GUID CViewService::GetViewClass(CDocument* document, const std::u16string& hint) {
  const ViewClassRow* row = RowOf(document);
  if (!row) return GUID_NULL;
  return row->acceptedCount == 3 ? DataViewClass(hint) : row->defaultClass;
}

bool CViewService::IsViewClassOf(const GUID& viewClass, CDocument* document) {
  const ViewClassRow* row = RowOf(document);
  if (!row) return false;
  // Only the first acceptedCount entries count. The rest of the array is zero, so a scan of all
  // three would accept GUID_NULL for a row with one class.
  for (int i = 0; i < row->acceptedCount; ++i)
    if (row->accepted[i] == viewClass) return true;
  return false;
}

TBaseView* CViewService::OpenView(CDocument* document, const GUID& viewClass, const std::u16string& hint) {
  if (!m_handler) return nullptr;
  const GUID chosen = viewClass == GUID_NULL ? GetViewClass(document, std::u16string()) : viewClass;
  TBaseView* view = nullptr;
  m_handler->OpenView(chosen, document, &view, hint);
  return view;
}

TBaseView* CViewService::ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string& hint) {
  TCursorGuard hourglass;
  GUID chosen = viewClass ? *viewClass : GUID_NULL;
  // A class the document does not accept gives way to the default. A null viewClass takes the same
  // path, since no row accepts GUID_NULL.
  if (!IsViewClassOf(chosen, document)) chosen = GetViewClass(document, hint);
  SetStatusText(OpeningText(document, chosen, hint), 0);
  // Looked for first, so that showing a document again activates its open view and makes no second
  // one.
  TBaseView* result = ActivateOpenView(document, chosen, hint);
  if (!result) {
    // A related document is opened through its file or link and not in a view, so result stays
    // null here even when the opening succeeds.
    if (auto* related = dynamic_cast<CRelatedDocument*>(document);
        related && GetViewClass(document, hint) == CLSID_RelatedDocument)
      OpenRelatedDocument(*related);
    else
      result = OpenView(document, chosen, hint);
  }
  SetStatusText(std::u16string(), 0);
  return result;
}

std::u16string CViewService::OpeningText(CDocument* document, const GUID& viewClass, const std::u16string& hint) {
  // Category views take their name from flag 3 of the hint's catalog item, the others from
  // GetViewTitle. Without an item the text is empty.
  if (!IsCategoryView(viewClass))
    return FormatMessageResource(IDS_OPENING_VIEW, {GetViewTitle(document, viewClass, hint)});
  CCatalogItem* item = CatalogItemOfType(hint);
  return item ? FormatMessageResource(IDS_OPENING_VIEW, {item->GetItemFlag(3)}) : std::u16string();
}

TBaseView* CViewService::ActivateOpenView(CDocument* document, const GUID& viewClass, const std::u16string& hint) {
  TCustomForm* frame = Application ? Application->MainForm() : nullptr;
  if (!frame) return nullptr;
  // The children are read by index in the frame's own order, which activation changes: the
  // match is found first, then activated.
  for (int i = 0; i < frame->MDIChildCount(); ++i) {
    auto* view = dynamic_cast<TBaseView*>(frame->MDIChildren(i));
    if (!view || !view->IsViewOf(document, viewClass, hint.c_str())) continue;
    if (view->WindowState() == wsMinimized) view->SetWindowState(wsNormal);
    view->OnGlobalDataNotify(3, hint.c_str());
    static_cast<TCustomForm*>(view)->Activate();
    if (view->CanFocus()) view->SetFocus();
    return view;
  }
  return nullptr;
}

void CViewService::OpenRelatedDocument(CRelatedDocument& document) {
  // A document stored inside the project needs a file before it can be opened: one already on disk
  // is used as it is, otherwise the content is written out. A document that is only a link is
  // handled further down.
  if (document.GetInternalStorage()) {
    std::u16string path = document.GetStoragePath() ? document.GetStoragePath() : u"";
    if (!FileExistsQuietly(path)) {
      IProjectService* service = AvailableProjectService();
      const bool extracted = service && document.SaveStorageToFile(service->GetProjectSource());
      // Read again, since the extraction may have changed the storage path. The error needs both a
      // failed extraction and no file at the path.
      path = document.GetStoragePath() ? document.GetStoragePath() : u"";
      if (!extracted && !FileExistsQuietly(path)) {
        ShowMessageBox(LoadLvString(IDS_RELATED_STORED_ERROR), mtInformation, MsgDlgSet({mbOK}));
        return;
      }
    }
    OpenLinkAfterQuestion(CheckLinkToOpen(path.c_str()), path);
    return;
  }
  const std::u16string path = document.GetStoragePath() ? document.GetStoragePath() : u"";
  const CLinkToOpen link = CheckLinkToOpen(path.c_str());
  // A refused link is split in two: when no file exists, the user may correct the link in the
  // dialog; when one does, only the error further down is shown.
  if (link.target == ELinkTarget::ltRefused && !FileExistsQuietly(path)) {
    SetStatusText(std::u16string(), 0);
    if (ShowMessageBox(FormatMessageResource(IDS_RELATED_MISSING_EDIT, {path.empty() ? u" " : path}), mtError,
                       MsgDlgSet({mbYes, mbNo})) != mrYes)
      return;
    // ShowDocument still holds the hourglass, so the normal cursor is set for as long as the
    // dialog is open.
    TCursorGuard normal(crDefault);
    std::unique_ptr<TRelatedDialog> dialog(New<TRelatedDialog>(Application));
    dialog->SetDocument(&document, ERelatedEditing::Editable, ERelatedFocus::Link);
    dialog->ShowModal();
    return;
  }
  if (link.target == ELinkTarget::ltRefused) {
    ShowError(IDS_HYPERLINK_OPEN_ERROR, OrUnknown(path));
    return;
  }
  OpenLinkAfterQuestion(link, path);
}

bool CViewService::IsToolbarDocked(EViewToolbarType toolbar) {
  IMainWindowHost* main = MainWindow();
  // No main window counts as not docked.
  return main && main->IsToolbarDocked(toolbar);
}

void CViewService::ShowToolbar(EViewToolbarType toolbar, bool show) {
  if (IMainWindowHost* main = MainWindow()) main->SetToolbarVisible(toolbar, show);
}

// A text is pushed and an empty one pops. After "A" and "B" the handler shows "B"; an empty text
// brings "A" back, the next one clears the line, and a further one finds the stack empty and
// changes nothing.
void CViewService::SetStatusText(const std::u16string& text, int kind) {
  if (!text.empty())
    m_status.push_back({text, kind});
  else if (!m_status.empty())
    m_status.pop_back();
  ShowStatusTop();
}

void CViewService::ShowStatusTop() {
  if (!m_handler) return;
  if (m_status.empty())
    m_handler->SetStatusText(std::u16string(), 0);
  else
    m_handler->SetStatusText(m_status.back().text, m_status.back().kind);
}

// Reaches only the handler: m_status keeps its entries.
void CViewService::ClearStatusText() {
  if (m_handler) m_handler->ClearStatusText();
}

void CViewService::SetStatusIndicator(int state, int indicator, const std::u16string& hint) {
  if (m_handler) m_handler->SetStatusIndicator(state, indicator, hint);
}

bool CViewService::FollowHyperlink(const CHyperlink& link) {
  const std::u16string display = link.GetDisplay();
  if (link.GetType() == CHyperlink::htExternal) {
    if (!OpenExternalLink(link.GetLink(), display)) return false;
    // The cursor guard in OpenExternalLink has ended by now, so the hourglass is set afresh.
    HoldHourglass();
    return true;
  }
  if (link.GetType() == CHyperlink::htInternal) {
    const std::u16string text = link.GetLink();
    // An internal link carries a document's GUID in braces. Only the opening brace is tested here;
    // a link that OpenToolLink cannot resolve falls through to the open error below, as does a
    // link of another type.
    if (text.empty() || text.front() != u'{') {
      ShowError(IDS_HYPERLINK_MISSING, OrUnknown(text));
      return false;
    }
    if (OpenToolLink(link)) return true;
  }
  ShowError(IDS_HYPERLINK_OPEN_ERROR, OrUnknown(display));
  return false;
}

bool CViewService::OpenExternalLink(const std::u16string& address, const std::u16string& display) {
  TCursorGuard hourglass;
  const CLinkToOpen link = CheckLinkToOpen(address.c_str());
  if (link.target == ELinkTarget::ltRefused) {
    // An existing file of a type that is never started from a link is no missing link.
    if (FileExistsQuietly(address))
      ShowError(IDS_HYPERLINK_OPEN_ERROR, OrUnknown(display));
    else
      ShowError(IDS_HYPERLINK_MISSING, OrUnknown(address));
    return false;
  }
  return OpenLinkAfterQuestion(link, address);
}

bool CViewService::OpenToolLink(const CHyperlink& link) {
  IProjectService* service = AvailableProjectService();
  CProjectDocument* project = service ? service->GetProjectDoc() : nullptr;
  if (!project) return false;
  const GUID viewClass = link.GetToolViewGuid();
  const std::u16string hint = link.GetToolViewHint();
  CDataStore* store = project->GetDataStore();
  // The two custom view classes need a hint that names an existing catalog item; the other classes
  // go on without one.
  const bool hasCategory = store && store->GetCatalogItemByType(hint.c_str());
  if (!hasCategory && (viewClass == CLSID_TCustomDataView || viewClass == CLSID_TCustomGridView)) return false;
  GUID documentGuid = GUID_NULL;
  if (FAILED(platform::CLSIDFromString(link.GetLink(), &documentGuid))) return false;
  CDocument* document = project->FindDocument(documentGuid);
  if (!document) return false;
  // The result is not used, since it is null for a related document opened through its file, and
  // that link still counts as followed.
  ShowDocument(document, &viewClass, hint);
  return true;
}

// The program goes on at once; the hourglass says for a moment that something starts.
void CViewService::HoldHourglass() {
  // Made on first use and run as a one-shot, since the callback switches the timer off again. The
  // callback captures this, and the service owns the timer.
  if (!m_hourglassTimer) {
    m_hourglassTimer = std::make_unique<TTimer>(nullptr);
    m_hourglassTimer->SetEnabled(false);
    m_hourglassTimer->SetInterval(kLinkStartPauseMs);
    m_hourglassTimer->OnTimer = [this](TObject*) {
      m_hourglassTimer->SetEnabled(false);
      if (m_hourglassShown && Screen) Screen->SetCursor(crDefault);
      m_hourglassShown = false;
    };
  }
  if (Screen) Screen->SetCursor(crHourGlass);
  m_hourglassShown = true;
  // Off and on again restarts the interval, so a second link within kLinkStartPauseMs gets the
  // full pause and not what is left of the first.
  m_hourglassTimer->SetEnabled(false);
  m_hourglassTimer->SetEnabled(true);
}

void CViewService::RequestIdleUpdate() {
  if (m_handler) m_handler->RequestIdleUpdate(true);
}

void CViewService::RunPendingUpdates() {
  for (CFileWatch* watch : m_watches) {
    if (!watch->changed) continue;
    // Cleared before the file is read, so a change noted during the reading sets it again and is
    // taken up by the next call.
    watch->changed = false;
    // Held until the end of this turn of the loop, so it covers the lookup as well as the load.
    std::lock_guard<std::mutex> guard(WatchedFileLock());
    IProjectService* service = AvailableProjectService();
    CProjectDocument* project = service ? service->GetProjectDoc() : nullptr;
    if (!project) continue;
    // The watch names its document by GUID, so one that has left the project is not found and is
    // passed over.
    if (auto* related = dynamic_cast<CRelatedDocument*>(project->FindDocument(watch->document)))
      related->LoadStorageFromFile(watch->path.c_str());
  }
}

std::u16string GetOpenViewTitle(TBaseView& view) {
  // Filled in by GetViewTypeId; it stays GUID_NULL when the view sets nothing.
  GUID viewClass = GUID_NULL;
  view.GetViewTypeId(viewClass);
  return GetViewTitle(view.GetDocument(), viewClass, view.CategoryName());
}
