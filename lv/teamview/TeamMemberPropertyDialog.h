#pragma once
// The modal dialog in which the user edits one team member: name, role, department and
// job title, the contact fields, the address, the comments and the member's custom data.
//
// Filled once by SetTeamMember; OK writes every field back to the member except the
// role, which the caller reads from cbRole after OK and sets itself. An empty name is
// refused in a balloon on the name box and the dialog stays open; a name of blanks is
// accepted. The Custom Data page writes through while the user edits it: OK refuses an
// invalid value there and keeps the dialog open on that page, and closing without OK
// (Cancel, Escape, the close box) puts the member's custom values back as they were.
// Nothing else is written before OK. A read-only dialog shows the member and accepts no
// change. Escape in either memo closes the dialog as Cancel. Help shows exactly when the
// configuration service's generic dialog model says help is available. User-interface
// thread only.

#include <cstdint>

#include "platform/vcl/Forms.h"

class CCatalogItem;
class CTeamMember;
class TCustomDataPanel;
namespace servicehub {
class IServiceBroker;
}  // namespace servicehub
namespace vcl {
class TButton;
class TComboBox;
class TEdit;
class TMemo;
class TPageControl;
class TPanel;
class TTabSheet;
}  // namespace vcl

enum class EMemberEditing { kReadOnly, kEditable };

class TTeamMemberPropertyDialog : public vcl::TForm {
 public:
  explicit TTeamMemberPropertyDialog(vcl::TComponent* owner);
  ~TTeamMemberPropertyDialog() override;

  // The broker is not used; call once, before showing.
  void SetTeamMember(servicehub::IServiceBroker* broker, CTeamMember* member, EMemberEditing editing);

  void OnFormShow(vcl::TObject* sender);
  void OnOkClick(vcl::TObject* sender);
  void OnCancelClick(vcl::TObject* sender);
  void OnHelpClick(vcl::TObject* sender);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);
  void OnMemoKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  // Fills the box with the display texts of the catalog's list of the key, each with its
  // value read as a decimal integer as the item's object.
  void InitComboBox(vcl::TComboBox* box, CCatalogItem* catalog, const char16_t* key);

  vcl::TPageControl* pcPages = nullptr;
  vcl::TTabSheet* tsGeneral = nullptr;
  vcl::TTabSheet* tsContact = nullptr;
  vcl::TTabSheet* tsCustomData = nullptr;
  vcl::TTabSheet* tsOther = nullptr;
  vcl::TEdit* ebName = nullptr;
  vcl::TComboBox* cbRole = nullptr;
  vcl::TComboBox* cbDepartment = nullptr;
  vcl::TComboBox* cbJobTitle = nullptr;
  vcl::TEdit* ebEmail = nullptr;
  vcl::TEdit* ebBusinessPhone = nullptr;
  vcl::TEdit* ebMobilePhone = nullptr;
  vcl::TMemo* mleAddress = nullptr;
  vcl::TMemo* mleComments = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TButton* btnHelp = nullptr;
  TCustomDataPanel* CustomDataPanel = nullptr;  // owned by the form; null without the team catalog

 private:
  void BuildGeneral();
  void BuildContact();
  void BuildOther();
  void BuildButtons();
  void CreateCustomDataPanel();
  vcl::TMemo* MakeMemo(vcl::TWinControl* page, const char16_t* name, int top, int height);
  void WriteMember();

  CTeamMember* m_member = nullptr;  // not owned
  EMemberEditing m_editing = EMemberEditing::kEditable;
  bool m_helpAvailable = false;  // asked once at construction
};
