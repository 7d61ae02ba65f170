#pragma once
// The custom grid view's part in the save-as command: the save dialog, and the writers of
// the single tool file (the items and the category's data definitions), the definitions
// alone, the grid page as a web page, web archive, picture and text. The view owns one; it
// borrows the view.
//
// Failure model: every writer makes the path end in an extension of its format and shows
// the busy cursor. A tool or definitions file that cannot be written shows the file error
// naming the target; a web archive that cannot be made shows the archive error, and its
// temporary page is removed in every case; the page, picture and text writers report
// nothing. Without the project service no definitions are written (the tool file's part is
// empty). Every file takes its place whole or not at all. User-interface thread only.

#include <string>

#include "presenters/application/DependencyResolver.h"
#include "presenters/commands/SaveToolAs.h"

class TCustomGridView;
namespace vcl {
class TBitmap;
}

// The picture kinds of the page exports.
enum class EPagePicture { kJpeg, kPng, kBitmap };

class CCustomGridSaveAs final : public presenters::IToolSaveAsCallback, public presenters::IDependencyResolver {
 public:
  explicit CCustomGridSaveAs(TCustomGridView& view) : m_view(view) {}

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

  // presenters::IDependencyResolver: the save-as callback.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  void SavePicture(const char16_t* path, presenters::ESaveAsSelectionType selection, EPagePicture kind);
  // The data definitions of the category; empty without the project service.
  std::string Definitions() const;

  TCustomGridView& m_view;
};

// Renders the page (UTF-8) at least `width` pixels wide and writes it as that kind of
// picture; nothing is written when it cannot be drawn.
void SaveHtmlAsPicture(const std::string& html, int width, const std::u16string& file, EPagePicture kind);
// Writes the drawn page as that kind of picture.
void SaveBitmapAsPicture(const vcl::TBitmap& bitmap, const std::u16string& file, EPagePicture kind);
// The bytes of a page's text file: FF FE, then the page's text in UTF-16 without the
// converter's closing zero (no text when the page does not convert).
std::string PageTextFileBytes(std::string html);
// Puts a page on the open clipboard three ways: drawn as a picture `width` pixels wide, as
// "HTML Format" and as its plain text. The caller opens, clears and closes the clipboard.
void PutPageOnClipboard(const std::string& page, int width);

// The temporary page of a web archive: the target's file name up to its first "." with
// ".htm", in the given folder.
std::u16string WebArchivePageName(const std::u16string& folder, const std::u16string& target);
