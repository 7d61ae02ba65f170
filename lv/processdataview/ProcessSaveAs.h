#pragma once
// The process data view's part in "Save ... As": the data definitions of the shown tab's
// item type (".lvd") and the shown grid's page as a web page, a web archive, a picture
// (JPEG, PNG, bitmap) and text (UTF-16 with its byte order mark); the dialog, the formats
// and the messages are CPageSaveAs's. The view's save-as command calls these through
// IToolSaveAsCallback; the object borrows the view. User-interface thread only.

#include <string>

#include "lv/viewbase/PageSaveAs.h"

class TProcessView;

class CProcessSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CProcessSaveAs(TProcessView& view);

  // The page of the shown grid (all rows, or the selected ones for a selection).
  std::string Page(presenters::ESaveAsSelectionType selection) const;

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  int PagePictureWidth() const override;
  std::u16string DefinitionsCategory() override;

  TProcessView& m_view;
};
