#pragma once
// The form view's part in the save-as commands: the tool file (".lvf") and template
// (".lvt"), the web page (".htm"), the web archive (".mht"), the JPEG, PNG and BMP
// pictures of the page and its text (".txt", UTF-16 with its byte-order mark); the
// dialog, the formats and the messages are CPageSaveAs's. The view owns one; it borrows
// the view.
//
// A tool file or template first takes the page's design edits into the form document and
// sets aside the pictures the page no longer shows, so that they are not written; without
// the project service or the view service nothing is written. A file the service could
// not write is said with its path and the program goes on: the file is only a copy and
// the open project is untouched. User-interface thread only.

#include <string>

#include "lv/viewbase/PageSaveAs.h"

class TFormView;

class CFormSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CFormSaveAs(TFormView& view);

  // presenters::IDependencyResolver: the two callbacks and the form's name provider.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  std::unique_ptr<vcl::TBitmap> PagePicture(const std::string& page) override;
  bool WriteWebPage(const std::u16string& target, const std::string& page) override;
  bool WriteWebArchive(const std::u16string& target, const std::string& page) override;
  EPageWrite WriteToolFile(const std::u16string& target, bool selectionOnly, bool asTemplate) override;

  TFormView& m_view;
};
