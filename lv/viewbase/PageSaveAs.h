#pragma once
// A page view's part in the save-as commands (task, team, custom grid, data page, process
// data, form, ballot, project data): the callbacks through which a command shows the save
// dialog and has the chosen format written, and the resolver that hands them out.
// CPageSaveAs owns the dialog, the busy cursor, the target's extension and the messages;
// the view's host (IPageSaveAsHost) only gives the page and, for the formats it offers,
// the content.
//
// Every save runs with the busy cursor and makes the path end in an extension of its
// format; every file takes its place whole or not at all (PageExport.h). A file that was
// not written is always said: the file error naming the target, or for a web archive
// the archive error; the host answers kQuiet where it has said so itself or there was
// nothing to write. A format the view does not offer writes nothing. The data
// definitions file is written only with a project and a category (an existing file
// otherwise keeps its content).
//
// Project Today and Y Metrics keep their plain save dialog (RunPageFileDialog, a filter of
// formats instead of the save-as dialog) and have the page they hand in written the same
// way by SavePage. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/tools/TemplateUploader.h"

class CProjectDocument;
namespace vcl {
class TBitmap;
class TComponent;
class TSaveDialog;
}  // namespace vcl

// The formats a page view offers beyond its page, its web archive and its pictures.
enum EPageFormat : std::uint8_t {
  kPageToolFile = 1,     // the tool file (".lvf")
  kPageDefinitions = 2,  // the data definitions alone (".lvd")
  kPageTemplate = 4,     // the template (".lvt")
  kPageText = 8,         // the page's text (".txt")
  kPageVCards = 16,      // the selected people's cards (".vcf")
};

// The formats of a page's plain save dialog (Project Today, Y Metrics), in the order of its
// filter: the dialog's filter index less one.
enum class EPageFileFormat : std::uint8_t { kWebPage, kWebArchive, kJpeg, kPng, kBitmap, kText };

// How a host's own writer went.
enum class EPageWrite {
  kWritten,
  kFailed,  // not written: the save-as says so
  kQuiet,   // not written, with nothing more to say (nothing to write, or said already)
};

// What the save-as needs of its view.
class IPageSaveAsHost {
 public:
  // The owner of the save dialog.
  virtual vcl::TComponent* SaveAsOwner() = 0;
  // Whether there is a selection the save may be limited to.
  virtual bool HasSaveSelection() = 0;
  // The page (UTF-8): the whole of it, or the selection.
  virtual std::string SavedPage(bool selectionOnly) = 0;

  // The page drawn for its pictures; null when it cannot be drawn. By default the page's
  // HTML laid out PagePictureWidth() pixels wide.
  virtual std::unique_ptr<vcl::TBitmap> PagePicture(const std::string& page);
  virtual int PagePictureWidth() const { return 640; }
  // Writes the page as a web page; by default its bytes as they are.
  virtual bool WriteWebPage(const std::u16string& target, const std::string& page);
  // Writes the page's web archive; by default WriteWebArchive of PageExport.h.
  virtual bool WriteWebArchive(const std::u16string& target, const std::string& page);

  // The project whose definitions make the definitions file; by default the open one.
  virtual CProjectDocument* DefinitionsProject();
  // The category whose data definitions go with the tool file and make the definitions
  // file; empty for none.
  virtual std::u16string DefinitionsCategory() { return {}; }
  // The contents of the tool file (a fragment of the exported objects).
  virtual std::string ToolContents(bool /*selectionOnly*/) { return {}; }
  // Writes the tool file or (asTemplate) the template; by default the package of
  // ToolContents with the category's definitions.
  virtual EPageWrite WriteToolFile(const std::u16string& target, bool selectionOnly, bool asTemplate);
  // Writes the cards of the people shown (or selected).
  virtual bool WriteVCards(const std::u16string& /*target*/, bool /*selectionOnly*/) { return false; }
  // The message of an archive that was not written; by default the one of every view.
  virtual std::u16string ArchiveErrorText();

 protected:
  ~IPageSaveAsHost() = default;
};

class CPageSaveAs : public presenters::IToolSaveAsCallback,
                    public presenters::ISaveAsTemplateCallback,
                    public presenters::IDependencyResolver {
 public:
  // `formats` combines EPageFormat values.
  CPageSaveAs(IPageSaveAsHost& host, unsigned formats) : m_host(host), m_formats(formats) {}
  virtual ~CPageSaveAs() = default;

  // presenters::IToolSaveAsCallback
  bool ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) override;
  void SaveToolFile(const char16_t* path, presenters::ESaveAsSelectionType selection) override;
  void SaveDataDefinitionsFile(const char16_t* path) override;
  void SaveTemplateFile(const char16_t* path) override;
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

  // presenters::ISaveAsTemplateCallback: the same file as SaveTemplateFile; true when it
  // was written.
  bool SaveAsTemplate(const char16_t* path) override;

  // presenters::IDependencyResolver: the save-as callback, and the template callback when
  // templates are offered. A view's own resolver adds what else it hands out.
  bool Resolve(const GUID& iid, void** out) override;

  // The plain save dialog's part: writes the page given in the format under the name (its
  // extension ensured) as the callbacks do, a failure said; true when it was written. The
  // text is written only when the view offers it.
  bool SavePage(EPageFileFormat format, const std::u16string& fileName, const std::string& page);

 private:
  bool Offers(EPageFormat format) const { return (m_formats & format) != 0; }
  bool WriteTemplate(const char16_t* path);
  // The host's page (or selection) in the format, with the busy cursor from the start.
  void SaveFormat(EPageFileFormat format, const char16_t* path, presenters::ESaveAsSelectionType selection);

  IPageSaveAsHost& m_host;
  unsigned m_formats;
};

// What a page's plain save dialog asks: its title, its filter (one entry a format, in the
// order of EPageFileFormat), the name it proposes and whether a selection may be saved.
struct CPageFileDialog {
  std::u16string title;
  std::u16string filter;
  std::u16string fileName;
  bool selectionOffered = false;
};
// What the user chose in it.
struct CPageFileChoice {
  EPageFileFormat format = EPageFileFormat::kWebPage;
  std::u16string fileName;
  bool selectionOnly = false;
};

// Shows the page's plain save dialog (`dialog`, made as "dlgSaveAs" for `owner` on first
// use; it prompts before overwriting) at its first format, remembering the folder chosen;
// false when it is cancelled.
bool RunPageFileDialog(vcl::TComponent& owner, vcl::TSaveDialog*& dialog, const CPageFileDialog& ask,
                       CPageFileChoice& choice);
