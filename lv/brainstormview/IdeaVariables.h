#pragma once
// The instruction dialog shown before ideas become X or Y variables. Its "Don't show"
// box, once ticked and saved, switches off the dialog of both kinds in the shared
// settings ("General\DontShow"); nothing in the dialog switches it on again.
// User-interface thread only.

#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

// The kinds of variables made from ideas and imported as ideas.
enum EVariableKind : int { vkX = 0, vkY = 1 };

// The data-item type of the kind; null for any other value.
const char16_t* VariableType(int kind);

class TMakeVariablesDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1904;

  explicit TMakeVariablesDialog(vcl::TComponent* AOwner);

  // Texts, instructions and the tick of the kind; another kind keeps the designed texts.
  void Setup(int kind);
  // OK at once while the box is ticked; otherwise the dialog's own answer.
  int ShowIfNeeded();
  // With the box ticked, switches off the dialog of both kinds.
  void SaveDontShow();
  void OnHelpClick(vcl::TObject* sender);
  const std::u16string& DontShowValue() const { return FDontShowValue; }

  vcl::TLabel* lblTitle;
  vcl::TRichEdit* reInstructions;
  vcl::TCheckBox* xbDontShow;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TButton* btnHelp;

 private:
  std::u16string FDontShowValue;
};
