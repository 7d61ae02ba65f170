#pragma once
// The "Instructions" shown before the program starts the web browser: how to bring the
// address of a web page back into the dialog that asked (start the browser with Go,
// navigate to the page, return to the program). The user can switch them off per kind;
// Execute then answers Go at once without showing anything. The choice is the boolean
// item of the kind under "General\DontShow" of the settings store; a box left unticked
// never clears an earlier choice.
//
// Callers: construct, SetInstructionKind, Execute; on OK SaveDontShow, then start the
// browser (StartBrowserForWebPage does all of it). No browser tells the program which page
// it shows: the user copies the page's address, and the dialog takes it from the clipboard
// when the program is active again (ClipboardWebAddress). User-interface thread only.

#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

enum class EInstructionKind { kRelated = 0, kCoach = 1, kHyperlink = 2 };

class TInstructionsDialog : public vcl::TForm {
 public:
  explicit TInstructionsDialog(vcl::TComponent* AOwner);

  void SetInstructionKind(EInstructionKind kind);
  // mrOk at once when the kind's instructions are switched off; else the modal result.
  vcl::TModalResult Execute();
  // Writes true for the kind when the box is ticked; nothing otherwise.
  void SaveDontShow();

  EInstructionKind Kind() const { return m_kind; }
  // The item name of the kind under "General\DontShow".
  static const char16_t* SettingName(EInstructionKind kind);

  vcl::TLabel* lblTitle;
  vcl::TRichEdit* reInstructions;
  vcl::TCheckBox* xbDontShow;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

 private:
  EInstructionKind m_kind = EInstructionKind::kRelated;
};

// Shows the instructions of the kind (owned by `owner`) and, on Go, starts the desktop's
// browser at `start` when that is a web address, else on a blank page. True when the
// browser was started.
bool StartBrowserForWebPage(vcl::TComponent* owner, EInstructionKind kind, const std::u16string& start);
// The clipboard's text, trimmed, when it is one http or https address; empty otherwise.
std::u16string ClipboardWebAddress();
