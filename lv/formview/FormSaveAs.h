#pragma once
// The form view's part in the save-as commands: the save dialog and the writers of the
// tool file (".lvf") and template (".lvt"), the web page (".htm"), the web archive
// (".mht"), the JPEG, PNG and BMP pictures of the page and its text (".txt", UTF-16 with
// its byte-order mark). The view owns one; it borrows the view.
//
// Every writer runs with the busy cursor and makes the path end in an extension of its
// format. A tool file or template first takes the page's design edits into the form
// document and sets aside the pictures the page no longer shows, so that they are not
// written; without the project service or the view service nothing is written. A tool
// file the service calls unrecoverable is reported with its path and the program goes on:
// the file is only a copy and the open project is untouched. A web archive that is not
// written is reported; the page, the pictures and the text report nothing.
// User-interface thread only.

#include <string>

#include "lv/customdata/CustomGridSaveAs.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/tools/TemplateUploader.h"

class TFormView;

class CFormSaveAs final : public presenters::IToolSaveAsCallback,
                          public presenters::ISaveAsTemplateCallback,
                          public presenters::IDependencyResolver {
 public:
  explicit CFormSaveAs(TFormView& view) : m_view(view) {}

  // presenters::IToolSaveAsCallback
  bool ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) override;
  void SaveToolFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveDataDefinitionsFile(const char16_t*) override {}
  void SaveTemplateFile(const char16_t* path) override;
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

  // presenters::ISaveAsTemplateCallback: the same file as SaveTemplateFile.
  bool SaveAsTemplate(const char16_t* path) override;

  // presenters::IDependencyResolver: the two callbacks and the form's name provider.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  void WriteToolFile(const std::u16string& path);
  void SavePicture(const char16_t* path, presenters::ESaveAsSelectionType selection, EPagePicture kind);
  std::string PageHtml(presenters::ESaveAsSelectionType selection);

  TFormView& m_view;
};
