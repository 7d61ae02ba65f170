#pragma once
// The consensus view's part in the save-as commands: the save dialog and the writers of
// the ballot as a tool file (".lvf") and as a template (".lvt"), and of its page as a web
// page (".htm"), a web archive (".mht"), a JPEG, PNG or BMP picture and text (".txt",
// UTF-16 with its byte-order mark). The view owns one; it borrows the view.
//
// The tool file and the template are copies of the ballot: in the set-up states of the
// set-up frame's working copy, else of the view's ballot. A template keeps the issue,
// the voters, the candidates, the criteria and the settings, but no votes: voting state
// 0, every voter unfinished and without stored answers. A copy that cannot be written is
// reported with its path and the program goes on, the open project untouched. A web
// archive that is not written is reported; the page, the pictures and the text report
// nothing. User-interface thread only.

#include <string>

#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/tools/TemplateUploader.h"

class TConsensusView;
enum class EPagePicture;

class CBallotSaveAs final : public presenters::IToolSaveAsCallback,
                            public presenters::ISaveAsTemplateCallback,
                            public presenters::IDependencyResolver {
 public:
  explicit CBallotSaveAs(TConsensusView& view) : m_view(view) {}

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

  // presenters::IDependencyResolver: the two callbacks.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  void SavePicture(const char16_t* path, presenters::ESaveAsSelectionType selection, EPagePicture kind);
  std::string PageHtml(presenters::ESaveAsSelectionType selection);

  TConsensusView& m_view;
};
