/*
 * Builds the About box in code and leaves its content to a view model. The constructor makes three
 * pictures that cover the whole client area, then two text boxes and a column of buttons. When the
 * box is shown it hands itself to the view model, which can fill and adjust it through the
 * setters, and button clicks go back to the same view model. A second, smaller dialog resizes
 * itself to fit its message label.
 */
#include "lv/viewbase/AboutDialog.h"

#include <string>

#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

// The layout of the box, in client units: the notice above, the lower text beside the
// button column.
constexpr int kMargin = 16;
// The painted band ends 8 units above this height, at 88. The credits start at 104 and the modules
// text and first button at 104 + 112 + 10 = 226.
constexpr int kHeaderHeight = 96;
constexpr int kButtonWidth = 136;
constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 6;
constexpr int kCreditsTop = kHeaderHeight + 8;
constexpr int kCreditsHeight = 112;
constexpr int kModulesTop = kCreditsTop + kCreditsHeight + 10;

struct PictureStyle {
  // A TColor holds blue, green and red from the high byte to the low one, so 0x8C4A1F is mostly
  // blue.
  TColor top, bottom, band;
  const char16_t* title;
  const char16_t* subtitle;
};

// The program's own pictures: a vertical blend under a title band.
constexpr PictureStyle kDesktopPicture = {0xF7EFE6, 0xFFFFFF, 0x8C4A1F, u"Lumivane", u"Quality improvement projects"};
constexpr PictureStyle kServerPicture = {0xEAF2E4, 0xFFFFFF, 0x3F6B1E, u"Tessarin Tools", u"Team edition"};
constexpr PictureStyle kViewerPicture = {0xEEEEEE, 0xFFFFFF, 0x606060, u"Lumivane Viewer", u""};

// Multiplies before dividing, since step / steps alone would be 0 in whole numbers. From 247 to
// 255 at step 50 of 100 gives 247 + 8 * 50 / 100 = 251. `steps` must not be zero.
int Blend(int a, int b, int step, int steps) { return a + (b - a) * step / steps; }

// Blends each byte separately so that no channel spills into the next. The top byte is dropped, so
// this takes plain colours and not system colours such as clWindow.
TColor BlendColor(TColor a, TColor b, int step, int steps) {
  return Blend(a & 0xFF, b & 0xFF, step, steps) | Blend(a >> 8 & 0xFF, b >> 8 & 0xFF, step, steps) << 8 |
         Blend(a >> 16 & 0xFF, b >> 16 & 0xFF, step, steps) << 16;
}

void DrawPicture(TBitmap& bitmap, const PictureStyle& style) {
  bitmap.SetSize(TAboutDialog::kClientWidth, TAboutDialog::kClientHeight);
  TCanvas& c = bitmap.Canvas();
  const int height = TAboutDialog::kClientHeight;
  // Paints strips 4 units high, each in one colour. The last strip may reach past the bitmap's
  // edge, where it has no effect.
  for (int y = 0; y < height; y += 4) {
    c.Brush().SetColor(BlendColor(style.top, style.bottom, y, height));
    c.FillRect(Rect(0, y, TAboutDialog::kClientWidth, y + 4));
  }
  c.Brush().SetColor(style.band);
  c.FillRect(Rect(0, 0, TAboutDialog::kClientWidth, kHeaderHeight - 8));
  // A clear brush lets the band show behind the letters; a solid one would paint a box around the
  // text.
  c.Brush().SetStyle(bsClear);
  c.Font().SetName(u"Tahoma");
  c.Font().SetColor(clWhite);
  c.Font().SetSize(24);
  c.Font().SetStyle(fsBold);
  c.TextOut(kMargin + 4, 14, style.title);
  c.Font().SetSize(10);
  c.Font().SetStyle(0);
  c.TextOut(kMargin + 6, 56, style.subtitle);
}

// The form is both owner and parent of the image. All pictures have the same bounds, so which one
// is seen depends on visibility alone.
TImage* MakePicture(TAboutDialog& form, const char16_t* name, const PictureStyle& style, bool visible) {
  auto* image = new TImage(&form);
  image->SetName(name);
  image->SetParent(&form);
  image->SetBounds(0, 0, TAboutDialog::kClientWidth, TAboutDialog::kClientHeight);
  TBitmap bitmap;
  DrawPicture(bitmap, style);
  image->Picture().Assign(bitmap);
  image->SetVisible(visible);
  return image;
}

TRichEdit* MakeText(TAboutDialog& form, const char16_t* name, const TRect& bounds) {
  auto* edit = new TRichEdit(&form);
  edit->SetName(name);
  edit->SetParent(&form);
  edit->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  edit->SetReadOnly(true);
  edit->SetScrollBars(ssVertical);
  return edit;
}

// Null counts as empty text and clears the box.
void LoadText(TRichEdit& edit, const char16_t* text) {
  SetEditTextOrRtf(platform::ToUtf8(text ? std::u16string_view(text) : std::u16string_view()), edit);
}

void PlaceCaret(TRichEdit& edit, int position) {
  edit.SetSelStart(position);
  edit.SetSelLength(0);
}

// Scales from the current size and cuts off the fraction: 9 * 1.25 gives 11. A second call
// multiplies the already scaled size.
void ScaleFont(TControl& control, double factor) {
  TFont& font = control.Font();
  font.SetSize(static_cast<int>(font.Size() * factor));
}

}  // namespace

TAboutDialog::TAboutDialog(TComponent* owner, presenters::IAboutDialogViewModel* viewModel)
    : TTntForm(owner), m_viewModel(viewModel) {
  SetName(u"AboutDialog");
  SetCaption(u"About");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetColor(clWindow);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  CreatePictures();
  CreateTexts();
  CreateButtons();
  // Has to come after CreateButtons, which sets btnOk.
  SetActiveControl(btnOk);
}

void TAboutDialog::CreatePictures() {
  imgHeader = MakePicture(*this, u"imgHeader", kDesktopPicture, /*visible=*/true);
  imgViewer = MakePicture(*this, u"imgViewer", kViewerPicture, /*visible=*/false);
  imgTessarin = MakePicture(*this, u"imgTessarin", kServerPicture, /*visible=*/false);
}

void TAboutDialog::CreateTexts() {
  // Takes off three margins, at the left, between text and buttons, and at the right, plus the
  // button column: 48 + 136 = 184.
  const int textWidth = kClientWidth - 3 * kMargin - kButtonWidth;
  reCredits = MakeText(*this, u"reCredits", Bounds(kMargin, kCreditsTop, kClientWidth - 2 * kMargin, kCreditsHeight));
  reCredits->SetBorderVisible(false);
  // Lets the picture underneath show through the credits.
  reCredits->SetTransparent(true);
  reModules =
      MakeText(*this, u"reModules", Bounds(kMargin, kModulesTop, textWidth, kClientHeight - kModulesTop - kMargin));
}

void TAboutDialog::CreateButtons() {
  struct Row {
    // A pointer to the member, so one loop can build the buttons and still fill the named fields.
    TButton* TAboutDialog::*field;
    const char16_t* name;
    const char16_t* caption;
  };
  const Row rows[] = {{&TAboutDialog::btnContact, u"btnContact", u"&Contact Us"},
                      {&TAboutDialog::btnModules, u"btnModules", u"&Installed Products"},
                      {&TAboutDialog::btnSysInfo, u"btnSysInfo", u"&System Info"},
                      {&TAboutDialog::btnOk, u"btnOk", u"OK"}};
  int top = kModulesTop;
  for (const Row& row : rows) {
    auto* button = new TButton(this);
    button->SetName(row.name);
    button->SetCaption(row.caption);
    button->SetParent(this);
    // The first three buttons stack downwards from 226 in steps of 31, at 226, 257 and 288. OK is
    // set against the bottom margin instead, and is the last row so that no other button follows
    // from its position.
    if (row.field == &TAboutDialog::btnOk) top = kClientHeight - kMargin - kButtonHeight;
    button->SetBounds(kClientWidth - kMargin - kButtonWidth, top, kButtonWidth, kButtonHeight);
    top += kButtonHeight + kButtonGap;
    this->*row.field = button;
  }
  // Enter and Esc both press OK, which closes the modal box with mrOk.
  btnOk->SetDefault(true);
  btnOk->SetCancel(true);
  btnOk->SetModalResult(mrOk);
  btnContact->OnClick = [this](TObject*) {
    if (m_viewModel) m_viewModel->ShowContactInformation();
  };
  btnModules->OnClick = [this](TObject*) {
    if (m_viewModel) m_viewModel->ShowInstalledProducts();
  };
  btnSysInfo->OnClick = [this](TObject*) {
    if (m_viewModel) m_viewModel->ShowSystemInformation();
  };
}

// The view model runs before the base class shows the form, so its changes are in place by then.
// This happens on each showing, not just the first.
void TAboutDialog::DoShow() {
  if (m_viewModel) m_viewModel->Initialize(this);
  TTntForm::DoShow();
}

void TAboutDialog::SetCreditsText(const char16_t* text) { LoadText(*reCredits, text); }
void TAboutDialog::SetCreditsCaret(int position) { PlaceCaret(*reCredits, position); }
void TAboutDialog::ScrollCreditsToCaret() { reCredits->ScrollToCaret(); }
void TAboutDialog::SetModulesText(const char16_t* text) { LoadText(*reModules, text); }
void TAboutDialog::SetModulesCaret(int position) { PlaceCaret(*reModules, position); }
void TAboutDialog::ScrollModulesToCaret() { reModules->ScrollToCaret(); }

// Hides the other pictures in the same pass, so at most one is visible.
void TAboutDialog::ShowOnly(TImage* picture) {
  for (TImage* image : {imgHeader, imgViewer, imgTessarin}) image->SetVisible(image == picture);
}

void TAboutDialog::ShowServerEditionImage() { ShowOnly(imgTessarin); }
void TAboutDialog::ShowDesktopEditionImage() { ShowOnly(imgHeader); }
void TAboutDialog::SetCaption(const char16_t* caption) { TTntForm::SetCaption(caption ? caption : u""); }

// The lettering in the pictures is painted into their bitmaps and does not scale.
void TAboutDialog::ScaleFonts(double factor) {
  for (TControl* control :
       std::initializer_list<TControl*>{btnOk, btnSysInfo, btnModules, btnContact, reModules, reCredits})
    ScaleFont(*control, factor);
}

void TAboutDialog::ShowSystemInfoButton(bool show) { btnSysInfo->SetVisible(show); }

TAutoResizeDialog::TAutoResizeDialog(TComponent* owner) : TTntForm(owner) {
  SetName(u"AutoResizeDialog");
  Font().SetName(u"Tahoma");
  Font().SetSize(8);
}

// Compares the label with its reference size and passes the difference on to the dialog. Without a
// label it does nothing.
void TAutoResizeDialog::FitToMessage() {
  if (!m_messageLabel) return;
  // A label narrower than the reference is widened to it. With a reference of 300 and a label of
  // 380 the dialog grows by 80 instead.
  if (m_messageLabel->Width() < m_referenceWidth)
    m_messageLabel->SetWidth(m_referenceWidth);
  else
    SetWidth(Width() + m_messageLabel->Width() - m_referenceWidth);
  // Switching the automatic size off and on measures the text anew.
  m_messageLabel->SetAutoSize(false);
  m_messageLabel->SetAutoSize(true);
  // The dialog grows for a taller message but does not shrink for a shorter one.
  if (m_messageLabel->Height() > m_referenceHeight) SetHeight(Height() + m_messageLabel->Height() - m_referenceHeight);
}
