#pragma once
// The process-map view's part in the save-as commands: the callbacks through which a
// command shows the save dialog and has the chosen format written, and the resolver that
// hands them out. The view owns one; it borrows the view.
//
// Every save runs with the busy cursor and makes the path end in an extension of its
// format. A save the project service cannot do (none, or no project) writes nothing; a
// result the service calls unrecoverable ends the program. User-interface thread only.

#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/tools/TemplateUploader.h"

class TFlowView;

class CFlowSaveAs final : public presenters::IToolSaveAsCallback,
                          public presenters::ISaveAsTemplateCallback,
                          public presenters::IDependencyResolver {
 public:
  explicit CFlowSaveAs(TFlowView& view) : m_view(view) {}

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
  void SaveMetafilePicture(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveVCardFile(const char16_t*, presenters::ESaveAsSelectionType) override {}
  void SaveTextFile(const char16_t*, presenters::ESaveAsSelectionType) override {}

  // presenters::ISaveAsTemplateCallback: the same file as SaveTemplateFile.
  bool SaveAsTemplate(const char16_t* path) override;

  // presenters::IDependencyResolver: the two callbacks and the document's name provider.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  enum class EPicture { kJpeg, kPng, kBitmap, kMetafile };
  void SavePicture(const char16_t* path, presenters::ESaveAsSelectionType selection, EPicture kind);

  TFlowView& m_view;
};

// The page of the web export: UTF-8, the picture named through the supporting-files
// folder with "/" and the folder name percent-encoded, in a quoted attribute.
std::string FlowExportPageText(const std::u16string& thicketName);
