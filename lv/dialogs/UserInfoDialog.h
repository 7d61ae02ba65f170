#pragma once
// The user information dialog: the user's name and details, kept as strings in the
// shared settings under "\User" ("Name", "JobTitle", "Department", "Email",
// "BusinessPhone", "MobilePhone", "Address"). An empty stored name shows the logon name.
// Opened without Cancel, Escape in the address still leaves it.
//
// An empty name is refused with a balloon. Without a settings store nothing is loaded or
// saved. User-interface thread only.

#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// Whether the dialog may be left with Cancel.
enum class EUserInfoCancel { Forbidden, Allowed };

class TUserInfoDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1630;
  static constexpr int kCollapsedHeight = 154, kExpandedHeight = 402;  // 96-dpi units
  static constexpr std::size_t kMaxLogonName = 80;
  static constexpr const char16_t* kSettingsKey = u"\\User";

  TUserInfoDialog(vcl::TComponent* AOwner, EUserInfoCancel cancel);

  // A non-empty name replaces the name field.
  void SetName(const std::u16string& name);
  std::u16string GetName() const { return ebName->Text(); }
  bool DetailsShown() const { return pnlDetails->Visible(); }

  vcl::TLabel* lblInfo;
  vcl::TEdit* ebName;
  vcl::TButton* btnDetails;
  vcl::TPanel* pnlDetails;
  vcl::TEdit* ebJobTitle;
  vcl::TEdit* ebDepartment;
  vcl::TEdit* ebEmail;
  vcl::TEdit* ebBusinessPhone;
  vcl::TEdit* ebMobilePhone;
  vcl::TMemo* mleAddress;
  vcl::TPanel* pnlButtons;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnHelp;

  void OnDetailsClick(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnMemoKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void btnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  void BuildDetails();
  void BuildButtons();
  void LoadDetails();
  // The settings items with their fields, in the stored order.
  struct Item {
    const char16_t* name;
    vcl::TCustomEdit* field;
  };
  std::vector<Item> Items() const;
};
