#include "lv/viewbase/BalloonHint.h"

#include <algorithm>
#include <array>

#include "groundwork/TextExtent.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/WindowActivation.h"

using namespace vcl;

namespace {

constexpr char16_t kFontName[] = u"MS Sans Serif";
constexpr int kFontSize = 8;
constexpr int kTailHeight = 10, kCorner = 15;

// The input messages that close every balloon.
constexpr std::array<UINT, 9> kClosingMessages = {WM_KEYDOWN,
                                                  WM_SYSKEYDOWN,
                                                  0x0201 /*WM_LBUTTONDOWN*/,
                                                  0x0204 /*WM_RBUTTONDOWN*/,
                                                  0x0207 /*WM_MBUTTONDOWN*/,
                                                  0x00A1 /*WM_NCLBUTTONDOWN*/,
                                                  0x00A4 /*WM_NCRBUTTONDOWN*/,
                                                  0x00A7 /*WM_NCMBUTTONDOWN*/,
                                                  0x001C /*WM_ACTIVATEAPP*/};

struct BalloonKind {
  const char16_t* title;
  int icon;
  const char16_t* sound;
};
constexpr std::array<BalloonKind, 3> kKinds = {{
    {u"Warning", kIconWarning, u"SystemAsterisk"},
    {u"Error", kIconError, u"SystemExclamation"},
    {u"Information", kIconInformation, u"SystemQuestion"},
}};

std::u16string DoubleAmpersands(const std::u16string& text) {
  std::u16string shown;
  for (char16_t c : text) {
    shown += c;
    if (c == u'&') shown += c;
  }
  return shown;
}

void SetFont(TFont& font, TFontStyles style) {
  font.SetName(kFontName);
  font.SetSize(kFontSize);
  font.SetStyle(style);
}

TLabel* MakeLabel(TBalloonHint& form, const char16_t* name, int left, int top, const char16_t* caption) {
  auto* label = new TLabel(&form);
  label->SetName(name);
  label->SetParent(&form);
  label->SetLeft(left);
  label->SetTop(top);
  label->SetCaption(caption);
  label->SetTransparent(true);  // on the balloon's colour
  return label;
}

}  // namespace

// The parts start null: a reader told of the caption set below asks for the description
// before the labels are made.
TBalloonHint::TBalloonHint(TComponent* AOwner)
    : TForm(AOwner), imlImage(nullptr), lblTitle(nullptr), lblMessage(nullptr), tmrFade(nullptr), appEvents(nullptr) {
  SetName(u"BalloonHint");
  SetCaption(u"Message Balloon");
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  // It points at a field and leaves the keys to it: the next key typed goes to the field.
  SetActivatesOnShow(*this, false);
  SetColor(clInfoBk);
  SetFont(Font(), 0);
  SetClientWidth(254);
  SetClientHeight(72);
  imlImage = new TImage(this);
  imlImage->SetName(u"imlImage");
  imlImage->SetParent(this);
  imlImage->SetBounds(8, 4, 16, 16);
  lblTitle = MakeLabel(*this, u"lblTitle", 32, 6, u"Title");
  SetFont(lblTitle->Font(), fsBold);
  lblMessage = MakeLabel(*this, u"lblMessage", 32, 28, u"Message goes here");
  lblMessage->SetAutoSize(false);
  lblMessage->SetWordWrap(true);
  lblMessage->SetBounds(32, 28, 213, 25);
  tmrFade = new TTimer(this);
  tmrFade->SetName(u"tmrFade");
  tmrFade->SetEnabled(false);
  tmrFade->OnTimer = [this](TObject* s) { OnStartFade(s); };
  appEvents = new TApplicationEvents(this);
  appEvents->SetName(u"appEvents");
  appEvents->OnMessage = [this](TMsg& m, bool& handled) { OnMessage(m, handled); };
  appEvents->OnDeactivate = [this](TObject* s) { OnMinimizeOrDeactivate(s); };
  TForm::OnShow = [this](TObject* s) { OnShow(s); };
  TForm::OnClose = [this](TObject* s, TCloseAction& a) { OnClose(s, a); };
  TForm::OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { OnMouseMove(s, sh, x, y); };
}

void TBalloonHint::PrepareBalloon(const std::u16string& text, int kind, int displayTime, int y, int x) {
  lblMessage->SetCaption(DoubleAmpersands(text));
  WidenToWords(text);
  GrowToWrappedHeight();
  SetLeft(x);
  SetTop(y - ClientHeight());
  ApplyKind(kind);
  m_displayTime = displayTime == 0 ? kDefaultDisplayTime : displayTime;
  Shape(x);
}

// Every word that a blank follows, measured with its blank, must fit on one line; the
// last word is not measured.
void TBalloonHint::WidenToWords(const std::u16string& text) {
  int widest = 0;
  std::size_t start = 0;
  for (std::size_t blank = text.find(u' '); blank != std::u16string::npos; blank = text.find(u' ', start)) {
    const std::u16string piece = text.substr(start, blank + 1 - start);
    SIZE size{};
    groundwork::GetTextExtent(piece.c_str(), kFontSize, kFontName, &size);
    widest = std::max(widest, static_cast<int>(size.cx));
    start = blank + 1;
  }
  const int extra = widest - lblMessage->Width();
  if (extra <= 0) return;
  lblMessage->SetWidth(widest);
  SetWidth(Width() + extra);
}

void TBalloonHint::GrowToWrappedHeight() {
  const int lines = std::max<int>(1, static_cast<int>(lblMessage->WrappedLines().size()));
  const int needed = lines * lblMessage->Canvas().TextHeight(u"Wg");
  const int extra = needed - lblMessage->Height();
  if (extra <= 0) return;
  lblMessage->SetHeight(needed);
  SetClientHeight(ClientHeight() + extra);
}

void TBalloonHint::ApplyKind(int kind) {
  if (kind >= 0 && kind < static_cast<int>(kKinds.size())) {
    const BalloonKind& k = kKinds[static_cast<std::size_t>(kind)];
    lblTitle->SetCaption(k.title);
    m_iconNumber = k.icon;
    m_sound = k.sound;
  }
  imlImage->Picture().SetGraphic(SystemIcon(m_iconNumber));
}

// A rounded body with a tail at the bottom: near the left edge, or near the right edge
// when the balloon would leave the screen, moving it to the left of the point. The tail is
// the triangle (16, h - 12), (16, h), (28, h - 12) (mirrored at the right); regions add up
// by alternate fill, so only its part below the body is added, which gives the same union.
void TBalloonHint::Shape(int x) {
  const int w = ClientWidth(), h = ClientHeight(), bodyBottom = h - kTailHeight;
  std::array<TPoint, 3> tail = {TPoint{16, bodyBottom}, TPoint{16, h}, TPoint{26, bodyBottom}};
  if (Left() + Width() > Screen->Width()) {
    SetLeft(x - w + 28);
    tail = {TPoint{w - 12, bodyBottom}, TPoint{w - 12, h}, TPoint{w - 22, bodyBottom}};
  }
  HRGN region = CreateRoundRectRgn(0, 0, w, bodyBottom, kCorner, kCorner);
  const HRGN tip = CreatePolygonRgn(tail.data(), static_cast<int>(tail.size()), 1);
  region->polygons.insert(region->polygons.end(), tip->polygons.begin(), tip->polygons.end());
  SetWindowRgn(Handle(), region, /*redraw=*/true);
}

void TBalloonHint::OnShow(TObject*) {
  PlaySound(m_sound.c_str(), 0, SND_ALIAS | SND_ASYNC | SND_NODEFAULT);
  tmrFade->SetInterval(static_cast<std::uint32_t>(m_displayTime));
  tmrFade->SetEnabled(true);
  NotifyAccessible(*this, aeAlert);
}

void TBalloonHint::DescribeAccessible(TAccessibleInfo& info) const {
  // A notification, which a reader reads out as it shows (an alert it reads only when its
  // window is activated, and a balloon takes no activation).
  info.role = arNotification;
  if (lblMessage) info.name = PlainCaption(lblMessage->Caption());
  if (lblTitle) info.description = lblTitle->Caption();
}

void TBalloonHint::OnStartFade(TObject*) {
  tmrFade->SetEnabled(false);
  tmrFade->SetInterval(kFadeInterval);
  tmrFade->OnTimer = [this](TObject* s) { OnFadeout(s); };
  m_fading = true;
  SetAlphaBlendValue(255);
  SetAlphaBlend(true);
  tmrFade->SetEnabled(true);
}

void TBalloonHint::OnFadeout(TObject*) {
  tmrFade->SetEnabled(false);
  if (AlphaBlendValue() > kFadeStep) {
    SetAlphaBlendValue(AlphaBlendValue() - kFadeStep);
    tmrFade->SetEnabled(true);
    return;
  }
  SetModalResult(kFadedOut);
  Close();  // frees the balloon
}

void TBalloonHint::OnMouseMove(TObject*, TShiftState, int, int) {
  if (!m_fading) return;
  tmrFade->SetEnabled(false);
  tmrFade->SetInterval(static_cast<std::uint32_t>(m_displayTime));
  tmrFade->OnTimer = [this](TObject* s) { OnStartFade(s); };
  SetAlphaBlendValue(255);
  SetAlphaBlend(false);
  m_fading = false;
  tmrFade->SetEnabled(true);
}

void TBalloonHint::OnClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TBalloonHint::OnMessage(TMsg& Msg, bool&) {
  if (Msg.message == WM_CLOSE_BALLOONS ||
      std::find(kClosingMessages.begin(), kClosingMessages.end(), Msg.message) != kClosingMessages.end())
    Close();
}

void TBalloonHint::OnMinimizeOrDeactivate(TObject*) { Close(); }

void TBalloonHint::Paint() {
  const HRGN region = GetWindowRgn(Handle());
  if (!region) return;
  TCanvas& canvas = ControlCanvas();
  canvas.Pen().SetColor(clBlack);
  for (std::vector<TPoint> outline : region->polygons) {
    if (outline.empty()) continue;
    outline.push_back(outline.front());
    canvas.Polyline(outline);
  }
}

void ShowBalloonHintForControl(const std::u16string& text, int kind, TControl* control) {
  TPoint at{0, 0};
  if (control && control->Parent()) at = control->Parent()->ClientToScreen(TPoint{control->Left(), control->Top()});
  auto* balloon = new TBalloonHint(Application);
  balloon->PrepareBalloon(text, kind, 0, at.Y, at.X);
  balloon->Show();
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->CanFocus()) windowed->SetFocus();
}

void ShowBalloonHintAt(const std::u16string& text, int kind, int x, int y) {
  TCustomForm* earlier = Screen->ActiveForm();
  auto* balloon = new TBalloonHint(Application);
  balloon->PrepareBalloon(text, kind, 0, y, x);
  balloon->Show();
  if (earlier && earlier != balloon) earlier->Activate();
}
