#pragma once
// The project data view's part in its save-as: the section shown (or the selection in it)
// as data definitions, web page, web archive and pictures, each without the page's tab
// strip. The page and its archive are written through the page's own data source, so
// that the pictures and files it refers to go with it; the pictures are as wide as the
// printable page. The dialog, the formats and the messages are CPageSaveAs's. The view
// owns one and hands it out as its save-as callback; it borrows the view.
// User-interface thread only.

#include <memory>
#include <string>

#include "lv/viewbase/PageSaveAs.h"

class TProjectView;

class CProjectSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CProjectSaveAs(TProjectView& view);

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  int PagePictureWidth() const override;
  bool WriteWebPage(const std::u16string& target, const std::string& page) override;
  bool WriteWebArchive(const std::u16string& target, const std::string& page) override;
  CProjectDocument* DefinitionsProject() override;
  std::u16string DefinitionsCategory() override;

  TProjectView& m_view;
};
