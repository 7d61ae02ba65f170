#pragma once
// The team view's part in the save-as and add-from-file commands: the open dialog, the
// writers of the team's tool file (the members as a fragment in "Contents.xml", with
// "CustomDataDef.xml" when team members have custom data definitions), of the data
// definitions alone, of the members' page as a web page, web archive, picture and text,
// and of their vCards; and the two imports. The save dialog, the formats and the messages
// are CPageSaveAs's. The view owns one; it borrows the view.
//
// A tool file to import that does not hold team members is refused with a message and
// imports nothing. User-interface thread only.

#include <string>

#include "lv/viewbase/PageSaveAs.h"
#include "presenters/application/UICallbacks.h"

class TTeamView;

class CTeamSaveAs final : private IPageSaveAsHost, public CPageSaveAs, public presenters::IAddFromFileCallback {
 public:
  explicit CTeamSaveAs(TTeamView& view);

  // presenters::IAddFromFileCallback
  bool ShowOpenDialog(presenters::CAddFromFileState* state) override;
  void ImportVCardFile(const char16_t* path) override;
  void ImportProjectFile(const char16_t* path) override;

  // presenters::IDependencyResolver: both callbacks, the team document's name and the
  // project that owns the team.
  bool Resolve(const GUID& iid, void** out) override;

 private:
  // IPageSaveAsHost
  vcl::TComponent* SaveAsOwner() override;
  bool HasSaveSelection() override;
  std::string SavedPage(bool selectionOnly) override;
  int PagePictureWidth() const override;
  std::u16string DefinitionsCategory() override { return u"teammember"; }
  std::string ToolContents(bool selectionOnly) override;
  bool WriteVCards(const std::u16string& target, bool selectionOnly) override;

  TTeamView& m_view;
};
