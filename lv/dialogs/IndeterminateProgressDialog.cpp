#include "lv/dialogs/IndeterminateProgressDialog.h"

#include "lv/dialogs/DialogSupport.h"

using namespace vcl;

TIndeterminateProgressDialog::TIndeterminateProgressDialog(TComponent* AOwner,
                                                           presenters::IIndeterminateProgressDialogViewModel* viewModel)
    : TForm(AOwner), m_viewModel(viewModel) {
  SetName(u"IndeterminateProgressDialog");
  SetCaption(u"Uploading to the server");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(330);
  SetClientHeight(72);
  lblFileUploadText = MakeLabel(this, this, u"lblFileUploadText", u"Uploading Your File.lvp", 12, 12);
  imgProgressBar = MakeControl<TImage>(this, this, u"imgProgressBar", 12, 34, kBarWidth, 7);
  imgProgressBar->SetVisible(false);
  DrawBarPicture();
  pnlBorder = MakePanel(this, this, u"pnlBorder", 12, 36, 306, 15);
  pnlBorder->SetBevelOuter(TBevelCut::bvLowered);
  pbProgress = MakeControl<TPaintBox>(this, pnlBorder, u"pbProgress", 2, 2, 302, 11);
  pbProgress->OnPaint = [this](TObject* s) { OnPaintProgress(s); };
  tmrUpdateTimer = new TTimer(this);
  tmrUpdateTimer->SetName(u"tmrUpdateTimer");
  tmrUpdateTimer->SetInterval(kTickMs);
  tmrUpdateTimer->OnTimer = [this](TObject* s) { OnTimer(s); };
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = m_ended; };
}

// The picture holds the bar strip itself: five blocks in the selection colour.
void TIndeterminateProgressDialog::DrawBarPicture() {
  TBitmap& bitmap = imgProgressBar->Picture().Bitmap();
  bitmap.SetSize(kBarWidth, 7);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clBtnFace);
  canvas.FillRect(TRect(0, 0, kBarWidth, 7));
  canvas.Brush().SetColor(clHighlight);
  for (int left = 0; left < kBarWidth; left += 25) canvas.FillRect(TRect(left + 2, 0, left + 23, 7));
}

void TIndeterminateProgressDialog::DoShow() {
  TForm::DoShow();
  if (m_viewModel) m_viewModel->Initialize(this);
  tmrUpdateTimer->SetEnabled(true);
}

void TIndeterminateProgressDialog::SetMessage(const char16_t* message) {
  lblFileUploadText->SetCaption(message ? message : u"");
}

void TIndeterminateProgressDialog::SetTitle(const char16_t* title) { SetCaption(title ? title : u""); }

void TIndeterminateProgressDialog::Close() {
  m_ended = true;
  tmrUpdateTimer->SetEnabled(false);
  SetModalResult(mrOk);
}

int TIndeterminateProgressDialog::BarLeft(std::int64_t position, int boxWidth, int pictureWidth) {
  const std::int64_t period = static_cast<std::int64_t>(boxWidth) + pictureWidth;
  if (period <= 0) return 0;
  return static_cast<int>(position % period) - pictureWidth;
}

void TIndeterminateProgressDialog::OnTimer(TObject*) {
  m_position += kStep;
  pbProgress->Invalidate();
  if (m_viewModel) m_viewModel->CheckCompletion();
}

void TIndeterminateProgressDialog::OnPaintProgress(TObject*) {
  const int x = BarLeft(m_position, pbProgress->Width(), imgProgressBar->Width());
  pbProgress->Canvas().StretchDraw(TRect(x, 0, x + kBarWidth, 11), imgProgressBar->Picture().Bitmap());
}
