#pragma once
// The task view's part in "Save Tasks As": the tool file (the tasks with the task
// category's data definitions), the definitions alone, and the "Memo" page of the tasks as
// a web page, web archive, picture and text; the dialog, the formats and the messages are
// CPageSaveAs's. The view owns one and hands it to its view model as the dependency
// resolver; it borrows the view. User-interface thread only.

#include <string>

#include "lv/viewbase/PageSaveAs.h"
#include "presenters/application/UICallbacks.h"

class TTaskView;

class CTaskSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CTaskSaveAs(TTaskView& view);

  // presenters::IDependencyResolver: the save-as and notify-assignee callbacks, the task
  // document's name and the project's custom-property question.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  std::u16string DefinitionsCategory() override { return u"task"; }
  std::string ToolContents(bool selectionOnly) override;

  struct CNotify final : presenters::INotifyAssigneeCallback {
    explicit CNotify(TTaskView& view) : view(view) {}
    void NotifyAssignee() override;
    TTaskView& view;
  };

  TTaskView& m_view;
  CNotify m_notify{m_view};
};
