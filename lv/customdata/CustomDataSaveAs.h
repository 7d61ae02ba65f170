#pragma once
// The data page's part in the save-as command: the single tool file (the category's data
// item and its data definitions), the definitions alone, and the page (or its selection)
// as a web page, web archive and picture, written with what the page refers to; the page
// offers no template, metafile, card or text. The dialog, the formats and the messages are
// CPageSaveAs's. The view owns one; it borrows the view. User-interface thread only.

#include <string>

#include "lv/viewbase/PageSaveAs.h"

class TCustomDataView;

class CCustomDataSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CCustomDataSaveAs(TCustomDataView& view);

  // The page's HTML (UTF-8), or only its selection.
  std::string PageHtml(presenters::ESaveAsSelectionType selection) const;

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  bool WriteWebPage(const std::u16string& target, const std::string& page) override;
  bool WriteWebArchive(const std::u16string& target, const std::string& page) override;
  std::u16string DefinitionsCategory() override;
  std::string ToolContents(bool selectionOnly) override;

  TCustomDataView& m_view;
};
