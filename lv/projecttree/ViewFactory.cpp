/*
 * Finds a view class GUID in a fixed table, constructs the view for a document and brings it on
 * screen. Registration, lookup and the image query share one table without locking. CreateView
 * works through a row in a set order: constructor, follow-up step, window state, show. Rows()
 * already names a constructor for each row, and RegisterViewClass can replace or empty it, but no
 * new GUID can be added at run time.
 */
#include "lv/projecttree/ViewFactory.h"

#include <array>

#include "lv/brainstormview/BrainstormView.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/formview/FormView.h"
#include "lv/homeview/HomeView.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/processmap/FlowView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/slideview/SlideView.h"
#include "lv/taskview/TaskView.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/BaseView.h"
#include "lv/vsmview/VsmView.h"
#include "presenters/application/ProjectManagerViewModel.h"

using namespace vcl;

namespace {

struct ViewRow {
  GUID viewClass;
  int toolImage;  // -1: none
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
};

// In the order of comparison; the first equal GUID wins.
// clang-format off
std::array<ViewRow, 14>& Rows() {
  // Built on the first call, so a registration made while another file's static objects are being
  // set up still finds its row.
  static std::array<ViewRow, 14> rows{{
      {CLSID_TFlowView, tiProcessMap, CreateFlowView},
      {CLSID_TFormView, tiForm, CreateFormView},
      {CLSID_TBrainstormView, tiBrainstorm, &NewBrainstormView},
      {CLSID_TConsensusView, tiBallot, CreateConsensusView},
      {CLSID_TTeamView, -1, CreateTeamView},
      {CLSID_TTaskView, -1, CreateTaskView},
      {CLSID_THomeView, -1, CreateHomeView},
      {CLSID_TProcessView, -1, CreateProcessView},
      {CLSID_TMetricsView, -1, CreateMetricsView},
      {CLSID_TSlideView, tiPresentation, CreateSlideView},
      {CLSID_TVsmView, tiValueStreamMap, CreateVsmView},
      {CLSID_TProjectView, -1, CreateProjectView, SetProjectViewSection},
      {CLSID_TCustomGridView, -1, CreateCustomGridView, SetCustomGridCategory},
      {CLSID_TCustomDataView, -1, CreateCustomDataView, SetCustomDataCategory},
  }};
  return rows;
}
// clang-format on

ViewRow* FindRow(const GUID& viewClass) {
  for (ViewRow& row : Rows())
    if (row.viewClass == viewClass) return &row;
  return nullptr;
}

// Holds the MDI area's drawing while the first view opens; released on every path.
class CFirstViewLock {
 public:
  CFirstViewLock() {
    auto* main = Application ? Application->MainForm() : nullptr;
    // Counted before the view is constructed, so the new window is not in the count. Without a
    // main form the view also counts as first, but nothing is locked.
    m_first = !main || main->MDIChildCount() == 0;
    // Windows lets one window be locked at a time and the call can fail. The result is kept so
    // that the destructor releases only a lock taken here.
    if (m_first && main && main->ClientHandle()) m_locked = LockWindowUpdate(main->ClientHandle());
  }
  ~CFirstViewLock() {
    if (m_locked) LockWindowUpdate(0);
  }
  CFirstViewLock(const CFirstViewLock&) = delete;
  CFirstViewLock& operator=(const CFirstViewLock&) = delete;
  bool First() const { return m_first; }

 private:
  bool m_first = false;
  bool m_locked = false;
};

}  // namespace

bool RegisterViewClass(const GUID& viewClass, ViewConstructor construct, ViewFollowUp followUp) {
  ViewRow* row = FindRow(viewClass);
  if (!row) return false;
  row->construct = construct;
  // A row without a constructor keeps no follow-up either.
  row->followUp = construct ? followUp : nullptr;
  return true;
}

bool FindViewClass(const GUID& viewClass, ViewConstructor& construct, ViewFollowUp& followUp) {
  const ViewRow* row = FindRow(viewClass);
  // An emptied row and an unknown GUID look the same to the caller, and both output arguments are
  // left unchanged.
  if (!row || !row->construct) return false;
  construct = row->construct;
  followUp = row->followUp;
  return true;
}

// Unlike FindViewClass, this stays true for a row whose constructor has been emptied.
bool IsFactoryViewClass(const GUID& viewClass) { return FindRow(viewClass) != nullptr; }

int ToolImageOf(const GUID& viewClass) {
  // A tree build asks for the same few classes over and over, and a row's image never
  // changes: the last answer is kept (the null class has none). User-interface thread only.
  static GUID lastClass = GUID_NULL;
  static int lastImage = -1;
  if (viewClass == lastClass) return lastImage;
  const ViewRow* row = FindRow(viewClass);
  lastClass = viewClass;
  lastImage = row ? row->toolImage : -1;
  return lastImage;
}

bool TProjectManager::CreateView(CDocument* document, TBaseView*& view, const std::u16string& hint,
                                 const GUID& viewClass) {
  // Declared first so that it is released last, after the view has been maximised and shown; the
  // steps between are not drawn.
  CFirstViewLock lock;
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  // A view passed in is not constructed again and gets no follow-up, but it is still maximised
  // when first, shown if hidden, and reported as success.
  if (!view && FindViewClass(viewClass, construct, followUp)) {
    presenters::IToolViewModelFactory* factory = m_pViewModel ? m_pViewModel->GetToolFactory() : nullptr;
    view = construct(Application, factory, document);
    if (view && followUp) followUp(view, hint, m_pProject);
  }
  if (view && lock.First()) view->SetWindowState(wsMaximized);
  // A tool view is a child window of the main window, which shows it as it is made.
  if (view && view->FormStyle() == fsMDIChild && !view->Visible()) view->Show();
  return view != nullptr;
}
