#pragma once
// The dialog that edits one task's properties, as the start page's "task:" links open it.
// The task view's module registers its dialog here; until one is registered the links
// open nothing. The editor is borrowed: whoever registers it unregisters it (null) before
// it goes. User-interface thread only.

namespace vcl {
class TComponent;
}
class CTask;

class ITaskPropertyEditor {
 public:
  virtual ~ITaskPropertyEditor() = default;
  // Shows the dialog for the task, owned by `owner`; the dialog writes its changes into the
  // task before it returns.
  virtual void EditTask(vcl::TComponent* owner, CTask* task) = 0;
};

void SetTaskPropertyEditor(ITaskPropertyEditor* editor);
ITaskPropertyEditor* GetTaskPropertyEditor();
