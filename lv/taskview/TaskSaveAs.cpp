// The task view's save-as: the tasks' tool file and the "Memo" page of the tasks.
#include "lv/taskview/TaskSaveAs.h"

#include "core/project/ProjectDocument.h"
#include "lv/taskview/TaskClipboard.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/application/InterfaceIds.h"

// The base receives this object as its host before m_view is bound, so no host method may be
// called until construction has finished.
CTaskSaveAs::CTaskSaveAs(TTaskView& view)
    : CPageSaveAs(*this, kPageToolFile | kPageDefinitions | kPageText), m_view(view) {}

vcl::TComponent* CTaskSaveAs::SaveAsOwner() { return &m_view; }
bool CTaskSaveAs::HasSaveSelection() { return m_view.Grid()->SelectedCount() > 0; }

std::string CTaskSaveAs::SavedPage(bool selectionOnly) {
  vcl::TStringStream stream;
  m_view.BuildMarkup(selectionOnly, stream, u"Memo", -1, /*textOnly=*/false);
  return stream.DataString();
}

std::string CTaskSaveAs::ToolContents(bool selectionOnly) {
  return WriteTaskFragment(m_view.GetTaskDocument(), m_view.ExportedTasks(selectionOnly));
}

void CTaskSaveAs::CNotify::NotifyAssignee() { view.NotifyAssignees(); }

bool CTaskSaveAs::Resolve(const GUID& iid, void** out) {
  // The base answers first; only interfaces it doesn't know are looked up here.
  if (CPageSaveAs::Resolve(iid, out)) return true;
  if (!out) return false;
  // May be null, in which case the name provider is reported as unsupported, as custom properties
  // are when the view has no project.
  CTaskDocument* tasks = m_view.GetTaskDocument();
  // Each cast selects the requested interface's own address. A void pointer loses the type, so
  // under multiple inheritance an unconverted pointer could lead the caller to the wrong vtable.
  if (iid == presenters::IID_INotifyAssigneeCallback)
    *out = static_cast<presenters::INotifyAssigneeCallback*>(&m_notify);
  else if (iid == IID_INameProvider && tasks)
    *out = static_cast<INameProvider*>(tasks);
  else if (iid == presenters::IID_ISupportsCustomProperties && m_view.GetProject())
    *out = static_cast<ISupportsCustomProperties*>(m_view.GetProject());
  return *out != nullptr;
}
