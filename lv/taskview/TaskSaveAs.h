#pragma once
// The task view's part in "Save Tasks As": the save dialog, the tool file (the tasks with
// the task category's data definitions), the definitions alone, and the "Memo" page of the
// tasks as a web page, web archive, picture and text. The view owns one and hands it to
// its view model as the dependency resolver; it borrows the view.
//
// Failure model: every writer makes the path end in an extension of its kind and shows the
// busy cursor. A tool or definitions file that cannot be written shows the file error
// naming the target; a web archive that cannot be made shows the archive error, and its
// temporary page is removed in every case. Without an open project the definitions file
// is not written at all (an existing file keeps its content). Every file takes its place
// whole or not at all. User-interface thread only.

#include <string>

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/SaveToolAs.h"

class TTaskView;

class CTaskSaveAs final : public presenters::IToolSaveAsCallback, public presenters::IDependencyResolver {
 public:
  explicit CTaskSaveAs(TTaskView& view) : m_view(view) {}

  // presenters::IToolSaveAsCallback
  bool ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) override;
  void SaveToolFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveDataDefinitionsFile(const char16_t* path) override;
  void SaveTemplateFile(const char16_t*) override {}
  void SaveWebPage(const char16_t* path, presenters::ESaveAsSelectionType selection,
                   presenters::ESaveComments comments) override;
  void SaveWebArchive(const char16_t* path, presenters::ESaveAsSelectionType selection,
                      presenters::ESaveComments comments) override;
  void SaveJpegPicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SavePngPicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveBitmapPicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveMetafilePicture(const char16_t*, presenters::ESaveAsSelectionType) override {}
  void SaveVCardFile(const char16_t*, presenters::ESaveAsSelectionType) override {}
  void SaveTextFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;

  // presenters::IDependencyResolver: the save-as and notify-assignee callbacks, the task
  // document's name and the project's custom-property question.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  std::string Page(presenters::ESaveAsSelectionType selection) const;

  struct CNotify final : presenters::INotifyAssigneeCallback {
    explicit CNotify(TTaskView& view) : view(view) {}
    void NotifyAssignee() override;
    TTaskView& view;
  };

  TTaskView& m_view;
  CNotify m_notify{m_view};
};
