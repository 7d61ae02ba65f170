#pragma once
// The data page's part in the save-as command: the save dialog and the writers of the
// single tool file (the category's data item and its data definitions), the definitions
// alone, the page (or its selection) as a web page, web archive and picture. The page
// offers no template, metafile, card or text. The view owns one; it borrows the view.
//
// Failure model: every writer makes the path end in an extension of its format and shows
// the busy cursor. A tool or definitions file that cannot be written shows the file error
// naming the target; a web archive that cannot be made shows the archive error; the page
// and picture writers report nothing. Without the project service no definitions are
// written (the tool file's part is empty). Every file takes its place whole or not at all.
// User-interface thread only.

#include <string>

#include "lv/customdata/CustomGridSaveAs.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"

class TCustomDataView;

class CCustomDataSaveAs final : public presenters::IToolSaveAsCallback, public presenters::IDependencyResolver {
 public:
  explicit CCustomDataSaveAs(TCustomDataView& view) : m_view(view) {}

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
  void SaveTextFile(const char16_t*, presenters::ESaveAsSelectionType) override {}

  // presenters::IDependencyResolver: the save-as callback.
  bool Resolve(const GUID& iid, void** out) override;

  // The page's HTML (UTF-8), or only its selection.
  std::string PageHtml(presenters::ESaveAsSelectionType selection) const;

 private:
  void SavePicture(const char16_t* path, presenters::ESaveAsSelectionType selection, EPagePicture kind);
  std::string Definitions() const;

  TCustomDataView& m_view;
};
