#pragma once
// The paste special dialog: the clipboard formats the calling view can paste, each with an
// id of the caller's; on OK the caller pastes in GetSelectedFormat. User-interface thread
// only.

#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

// Whether AddFormat selects the new entry (the first entry is selected in any case).
enum class EFormatSelection { Keep, Select };

class TPasteSpecialDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1633;

  explicit TPasteSpecialDialog(vcl::TComponent* AOwner);

  void AddFormat(int id, const std::u16string& caption, EFormatSelection selection);
  // The id of the selected entry, -1 when none is.
  int GetSelectedFormat() const;

  vcl::TLabel* lblFormats;
  vcl::TListBox* lbFormats;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnHelp;

  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);
};
