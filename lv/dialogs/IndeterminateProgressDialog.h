#pragma once
// The modal wait window of the server edition ("Uploading to the server"): a title, one
// line of text and a bar that runs from the left edge to the right and starts again,
// while a long server operation runs. Every 5 ms its timer moves the bar and asks the
// view model whether the operation has ended; the view model then closes the dialog
// with OK. It has no buttons, and closing the window by other means is refused: only the
// view model ends it.
//
// The view model is borrowed; the main window owns it and frees the dialog after
// ShowModal. User-interface thread only.

#include <cstdint>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"

class TIndeterminateProgressDialog : public vcl::TForm, public presenters::IIndeterminateProgressDialogView {
 public:
  static constexpr std::uint32_t kTickMs = 5;
  // The bar's width and the step it moves by at every tick.
  static constexpr int kBarWidth = 125;
  static constexpr int kStep = 5;

  TIndeterminateProgressDialog(vcl::TComponent* AOwner, presenters::IIndeterminateProgressDialogViewModel* viewModel);

  void SetMessage(const char16_t* message) override;
  void SetTitle(const char16_t* title) override;
  void Close() override;

  // Where the bar's left edge is drawn for an animation position: it enters at the left
  // (hidden by the picture's width) and wraps after the paint box's width.
  static int BarLeft(std::int64_t position, int boxWidth, int pictureWidth);
  std::int64_t Position() const { return m_position; }

  vcl::TLabel* lblFileUploadText;
  vcl::TImage* imgProgressBar;
  vcl::TPanel* pnlBorder;
  vcl::TPaintBox* pbProgress;
  vcl::TTimer* tmrUpdateTimer;

 protected:
  void DoShow() override;

 private:
  void OnTimer(vcl::TObject* Sender);
  void OnPaintProgress(vcl::TObject* Sender);
  void DrawBarPicture();

  presenters::IIndeterminateProgressDialogViewModel* m_viewModel;  // not owned
  std::int64_t m_position = 0;
  bool m_ended = false;  // the view model closed the dialog
};
