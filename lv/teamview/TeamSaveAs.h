#pragma once
// The team view's part in the save-as and add-from-file commands: the two file dialogs,
// the writers of the team's tool file (the members as a fragment in "Contents.xml", with
// "CustomDataDef.xml" when team members have custom data definitions), of the data
// definitions alone, of the members' page as a web page, web archive, picture and text,
// and of their vCards; and the two imports. The view owns one; it borrows the view.
//
// Failure model: every writer makes the path end in an extension of its format and shows
// the busy cursor. A tool or definitions file that cannot be written shows the file error
// naming the target; without a project document no definitions file is written at all; a
// web archive that cannot be made shows the archive error, and its temporary page is
// removed in every case. Every file takes its place whole or not at all. A tool file to
// import that does not hold team members is refused with a message and imports nothing.
// User-interface thread only.

#include <string>

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/SaveToolAs.h"

class TTeamView;

class CTeamSaveAs final : public presenters::IToolSaveAsCallback,
                          public presenters::IAddFromFileCallback,
                          public presenters::IDependencyResolver {
 public:
  explicit CTeamSaveAs(TTeamView& view) : m_view(view) {}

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
  void SaveVCardFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveTextFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;

  // presenters::IAddFromFileCallback
  bool ShowOpenDialog(presenters::CAddFromFileState* state) override;
  void ImportVCardFile(const char16_t* path) override;
  void ImportProjectFile(const char16_t* path) override;

  // presenters::IDependencyResolver: both callbacks, the team document's name and the
  // project that owns the team.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  void SavePicture(const char16_t* path, presenters::ESaveAsSelectionType selection, int kind);

  TTeamView& m_view;
};
