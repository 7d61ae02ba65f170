/*
 * Builds a borderless, centred window that shows one of several stacked pictures and stays up for
 * a minimum time. When shown, it passes itself to the view model to be configured through the
 * setters. A close asked for too early is refused and a timer armed for the time left; that timer,
 * or a click on the standard picture, then closes the window regardless of the time.
 */
#include "lv/mainwindow/Splash.h"

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Timers.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 502, kClientHeight = 360;
constexpr int kCopyrightLeft = 6, kCopyrightTop = 332;
// Closes asked for with this little of the minimum time left go through at once.
constexpr int kCloseSlack = 100;

std::uint32_t Ticks() { return static_cast<std::uint32_t>(TimerClock().Now()); }

// The pictures are drawn here: a band in the edition's colour under the product's name.
void DrawPicture(TBitmap& bitmap, TColor band, const char16_t* subtitle) {
  bitmap.SetSize(kClientWidth, kClientHeight);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect(0, 0, kClientWidth, kClientHeight));
  canvas.Brush().SetColor(band);
  // The white texts below, at 116 and 180, are readable only inside this band, which runs from 96
  // to 216.
  canvas.FillRect(TRect(0, 96, kClientWidth, 216));
  canvas.Brush().SetColor(TColor(0xB0B0B0));
  canvas.FrameRect(TRect(0, 0, kClientWidth, kClientHeight));
  // With a solid brush, TextOut would fill a box in the frame's grey behind the letters.
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.Font().SetName(u"Sans Serif");
  canvas.Font().SetColor(clWhite);
  canvas.Font().SetSize(36);
  canvas.Font().SetStyle(fsBold);
  canvas.TextOut(32, 116, u"Lumivane");
  canvas.Font().SetSize(12);
  canvas.Font().SetStyle(0);
  canvas.TextOut(36, 180, subtitle);
}

}  // namespace

// The view model may be null; the splash then shows as built, with the standard picture.
TSplash::TSplash(TComponent* owner, presenters::ISplashScreenViewModel* viewModel)
    : TTntForm(owner), m_viewModel(viewModel) {
  SetName(u"Splash");
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  BuildControls();
  // The minimum display time counts from here, not from the moment the window appears.
  m_startTime = Ticks();
  OnShow = [this](TObject* s) { FormShow(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
  // The form frees itself once closed, so a pointer to it must not be used after that.
  OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
}

void TSplash::BuildControls() {
  pnlContainer = new TPanel(this);
  pnlContainer->SetName(u"pnlContainer");
  pnlContainer->SetParent(this);
  pnlContainer->SetAlign(alClient);
  pnlContainer->SetColor(clWhite);
  pnlContainer->SetBevelOuter(bvNone);
  pnlContainer->SetShowCaption(false);
  imgSplash = AddPicture(u"imgSplash", true);
  DrawPicture(imgSplash->Picture().Bitmap(), TColor(0x8A5A1F), u"Quality improvement projects");
  imgSplash->OnClick = [this](TObject* s) { CloseNow(s); };
  lblCopyright = new TLabel(this);
  lblCopyright->SetName(u"lblCopyright");
  lblCopyright->SetParent(pnlContainer);
  lblCopyright->SetLeft(kCopyrightLeft);
  lblCopyright->SetTop(kCopyrightTop);
  lblCopyright->SetTransparent(true);
  imgViewerSplash = AddPicture(u"imgViewerSplash", false);
  imgTessarinSplash = AddPicture(u"imgTessarinSplash", false);
  imgTessarinSplash->SetStretch(true);
  DrawPicture(imgTessarinSplash->Picture().Bitmap(), TColor(0x3C7A2E), u"Projects on the dashboard");
  tmrShutdown = new TTimer(this);
  tmrShutdown->SetName(u"tmrShutdown");
  // A TTimer starts out enabled; left so, it would force the window closed without any close
  // request.
  tmrShutdown->SetEnabled(false);
  tmrShutdown->OnTimer = [this](TObject* s) { CloseNow(s); };
}

TImage* TSplash::AddPicture(const char16_t* name, bool visible) {
  auto* picture = new TImage(this);
  picture->SetName(name);
  picture->SetParent(pnlContainer);
  picture->SetAlign(alClient);
  picture->SetVisible(visible);
  return picture;
}

void TSplash::SetCaption(const char16_t* caption) { TTntForm::SetCaption(caption ? caption : u""); }

// Each picture fills the whole panel, so exactly one may be visible at a time.
void TSplash::ShowOnly(TImage* picture) {
  for (TImage* each : {imgSplash, imgViewerSplash, imgTessarinSplash}) each->SetVisible(each == picture);
}

void TSplash::ShowStandardImage() { ShowOnly(imgSplash); }
void TSplash::ShowTessarinImage() { ShowOnly(imgTessarinSplash); }
void TSplash::SetMinimumDisplayTime(int milliseconds) { m_minimumDisplayTime = milliseconds; }
void TSplash::SetHeight(int pixels) { TTntForm::SetHeight(pixels); }
void TSplash::SetWidth(int pixels) { TTntForm::SetWidth(pixels); }
void TSplash::SetCopyrightText(const char16_t* text) { lblCopyright->SetCaption(text ? text : u""); }

void TSplash::FormShow(TObject*) {
  if (m_viewModel) m_viewModel->ConfigureSplashScreen(this);
}

// With a start of 10000 and a minimum of 3000, a close at 11000 leaves 2000: it is refused and the
// timer set to 2000. At 12950 only 50 is left, and the close goes through. Once the minimum has
// passed, the remainder is negative and passes too.
void TSplash::FormCloseQuery(TObject*, bool& canClose) {
  // Unsigned arithmetic read as signed: the tick count may wrap between start and now.
  const auto remaining =
      static_cast<std::int32_t>(m_startTime + static_cast<std::uint32_t>(m_minimumDisplayTime) - Ticks());
  if (remaining <= kCloseSlack || m_forcedClose) {
    canClose = true;
    return;
  }
  // A further early request sets the timer again, to the shorter time now left.
  tmrShutdown->SetInterval(static_cast<std::uint32_t>(remaining));
  tmrShutdown->SetEnabled(true);
  canClose = false;
}

void TSplash::CloseNow(TObject*) {
  tmrShutdown->SetEnabled(false);
  // Must be set before Close, which asks FormCloseQuery again; a click during the minimum time
  // would otherwise be refused.
  m_forcedClose = true;
  Close();
}
