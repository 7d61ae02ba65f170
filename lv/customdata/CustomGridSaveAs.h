#pragma once
// The custom grid view's part in the save-as command: the single tool file (the items and
// the category's data definitions), the definitions alone, and the grid page as a web
// page, web archive, picture and text; the dialog, the formats and the messages are
// CPageSaveAs's. The view owns one; it borrows the view. User-interface thread only.

#include <string>

#include "lv/viewbase/PageSaveAs.h"

class TCustomGridView;

class CCustomGridSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CCustomGridSaveAs(TCustomGridView& view);

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  std::u16string DefinitionsCategory() override;
  std::string ToolContents(bool selectionOnly) override;

  TCustomGridView& m_view;
};
