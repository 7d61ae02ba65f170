#pragma once
// The password dialog of form protection. In set mode the user chooses a password (and
// confirms it); in check mode the password whose hash was passed in must be typed. After
// a successful OK the mode is flipped and tells the caller the new protection level; the
// caller stores GetPasswordHash. The clear text never leaves the edit boxes.
//
// The hash is the MD5 of the text's UTF-16 code units in upper-case hex, which stored
// documents hold; an empty password gives an empty hash. Attempts are not limited: Cancel
// ends them. User-interface thread only.

#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// The protection levels the dialog moves between.
enum EPasswordMode : int { pmSet = 0, pmCheck = 1 };

class TPasswordDialog : public vcl::TForm {
 public:
  static constexpr int kSetHelpContext = 2153, kCheckHelpContext = 2154;
  static constexpr char16_t kMaskCharacter = u'\u25CF';

  explicit TPasswordDialog(vcl::TComponent* AOwner);

  // Mode 0 or below sets a password, above 0 checks the stored hash.
  void Setup(int mode, const std::u16string& storedHash);
  int GetMode() const { return FMode; }
  std::u16string GetPasswordHash() const;

  vcl::TBevel* bvlTop;
  vcl::TLabel* lblExplanation;
  vcl::TLabel* lblPassword;
  vcl::TEdit* ebPassword;
  vcl::TLabel* lblConfirm;
  vcl::TEdit* ebConfirm;
  vcl::TLabel* lblOptional;
  vcl::TButton* btnOk;
  vcl::TButton* btnHelp;
  vcl::TButton* btnCancel;

  void OnOkClick(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  void Refuse(unsigned int message);

  int FMode = pmSet;
  std::u16string FStoredHash;
};
