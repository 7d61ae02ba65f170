#pragma once
// The process data view's part in "Save ... As": the save dialog, and the writers of the
// data definitions of the shown tab's item type (".lvd") and of the shown grid's page as
// a web page, a web archive, a picture (JPEG, PNG, bitmap) and text (UTF-16 with its byte
// order mark). The view's save-as command calls these through IToolSaveAsCallback; the
// object borrows the view.
//
// Failure model: every writer shows the busy cursor and makes the path end in an
// extension of its format; every file takes its place whole or not at all. Definitions
// that cannot be written show the file error naming the target; without the project
// service or a project document nothing is written and nothing is shown. A web archive
// that cannot be made shows the archive error; its temporary page lies in a folder of its
// own under the private temporary folder and is removed in every case. The page, picture
// and text writers report nothing. User-interface thread only.

#include <string>

#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"

class TProcessView;

class CProcessSaveAs final : public presenters::IToolSaveAsCallback, public presenters::IDependencyResolver {
 public:
  explicit CProcessSaveAs(TProcessView& view) : m_view(view) {}

  // presenters::IToolSaveAsCallback
  bool ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) override;
  void SaveToolFile(const char16_t*, presenters::ESaveAsSelectionType) override {}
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

  // presenters::IDependencyResolver: the save-as callback.
  bool Resolve(const GUID& iid, void** out) override;

  // The page of the shown grid (all rows, or the selected ones for a selection).
  std::string Page(presenters::ESaveAsSelectionType selection) const;

 private:
  TProcessView& m_view;
};

// Writes the page into a folder of its own under the private temporary folder (named
// after the target's file name up to its first "."), makes the single-file archive of it
// and writes that over the target. The folder is removed in every case. False when the
// archive was not written.
bool WriteWebArchiveOfPage(const std::u16string& target, const std::string& page, const std::u16string& product);
