#pragma once
// The missing-fields dialog ("Missing Fields Error"): the required fields of another
// dialog that are still empty; OK or a double click takes the user to one of them (its
// tab sheet made active, the field focused) and closes. User-interface thread only.

#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// Whether AddFieldIfEmpty's field holds a value.
enum class EFieldFilled { Empty, Filled };

class TRequiredFieldDialog : public vcl::TForm {
 public:
  // Borrows the target form (may be null), whose active control GoToField sets.
  TRequiredFieldDialog(vcl::TComponent* AOwner, vcl::TCustomForm* target);

  // Appends the caption carrying the control and widens the horizontal scroll width to
  // the caption's pixel width when that is wider.
  void AddField(const std::u16string& caption, vcl::TControl* control);
  void AddFieldIfEmpty(const std::u16string& caption, EFieldFilled filled, vcl::TControl* control);
  // Shows the dialog modally when it lists any field; false without showing it otherwise.
  bool ShowIfAny();
  void GoToField(int index);
  int ScrollWidth() const { return FScrollWidth; }

  vcl::TLabel* lblMessage;
  vcl::TListBox* lbFields;
  vcl::TButton* btnOk;

  void OnOkClick(vcl::TObject* Sender);
  void OnFieldsDblClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  vcl::TCustomForm* FTarget;  // not owned
  int FScrollWidth = 0;
};
