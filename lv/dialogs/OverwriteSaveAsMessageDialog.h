#pragma once
// The question before an upgraded project is saved over the file it came from:
// "&Overwrite" (modal result OK), "&Save As" (No) or "&Cancel". The dialog grows to fit its
// message. Without the configuration service its caption stays empty. User-interface
// thread only.

#include <memory>
#include <string>

#include "lv/viewbase/AboutDialog.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace presenters {
class IGenericDialogViewModel;
}

// What the caller makes of the dialog's result.
enum EOverwriteAnswer : int { oaOverwrite = 0, oaSaveAs = 1, oaCancel = 2 };

class TOverwriteSaveAsMessageDialog : public TAutoResizeDialog {
 public:
  static constexpr int kBaseLabelWidth = 450;
  static constexpr int kButtonGap = 4;

  explicit TOverwriteSaveAsMessageDialog(vcl::TComponent* AOwner);
  ~TOverwriteSaveAsMessageDialog() override;

  // Icon kinds: 1 error, 2 information, 3 question, any other the warning.
  void Setup(const std::u16string& message, int iconKind);
  static EOverwriteAnswer AnswerOf(vcl::TModalResult result);

  vcl::TLabel* lblMessage;
  vcl::TImage* imgImage;
  vcl::TButton* btnOverwrite;
  vcl::TButton* btnSaveAs;
  vcl::TButton* btnCancel;

 private:
  void CenterButtons();

  std::unique_ptr<presenters::IGenericDialogViewModel> FViewModel;
};
