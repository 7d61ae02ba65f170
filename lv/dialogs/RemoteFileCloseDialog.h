#pragma once
// The check-in question when a project checked out of a SharePoint library is closed:
// check in, keep checked out, or discard changes, with the choices of a changed file when
// there are unsaved changes. The caller shows it modally and acts on GetAction.
// User-interface thread only.

#include <string>

#include "lv/viewbase/AboutDialog.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

// What the user chose to do with the check-out.
enum ECheckInAction : int {
  ciCheckIn = 0,
  ciKeepCheckedOut = 1,
  ciDiscardAndKeepCheckedOut = 2,
  ciDiscardAndUndoCheckOut = 3,
  ciSaveAndKeepCheckedOut = 4,
  ciSaveAndCheckIn = 5,
};

// Whether the closed project has unsaved changes.
enum class EFileChanges { Unchanged, Changed };

class TRemoteFileCloseDialog : public TAutoResizeDialog {
 public:
  static constexpr int kHelpContext = 1635;

  explicit TRemoteFileCloseDialog(vcl::TComponent* AOwner);

  // The header names the file (the URL's last part, decoded); the options of a clean or a
  // changed file are shown with the first one checked.
  void Setup(const std::u16string& url, EFileChanges changes);
  ECheckInAction GetAction() const;

  vcl::TLabel* lblHeader;
  vcl::TLabel* lblQuestion;
  vcl::TPanel* pnlClean;
  vcl::TRadioButton* rbCheckIn;
  vcl::TRadioButton* rbKeepCheckedOut;
  vcl::TRadioButton* rbCleanUndoCheckOut;
  vcl::TPanel* pnlChanged;
  vcl::TRadioButton* rbSaveAndCheckIn;
  vcl::TRadioButton* rbSaveAndKeep;
  vcl::TRadioButton* rbChangedUndoCheckOut;
  vcl::TRadioButton* rbDiscardAndKeep;
  vcl::TPanel* pnlButtons;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnHelp;

  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  struct TOption {
    vcl::TRadioButton** button;
    const char16_t* name;
    const char16_t* caption;
  };
  vcl::TPanel* BuildOptions(const char16_t* name, std::initializer_list<TOption> options);
};
