#include "lv/mainwindow/PaneMgr.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

constexpr int kTitleHeight = 24;
constexpr int kButtonWidth = 22;

TSpeedButton* MakeNavigationButton(TPanel* parent, const char16_t* name, const char16_t* caption, int slot) {
  auto* button = new TSpeedButton(parent);
  button->SetLeft(slot * kButtonWidth);
  button->SetName(name);
  button->SetCaption(caption);
  button->SetWidth(kButtonWidth);
  button->SetAlign(TAlign::alLeft);
  button->SetEnabled(false);
  button->SetParent(parent);
  return button;
}

}  // namespace

TPaneManager::TPaneManager(TComponent* owner) : TFrame(owner) {
  SetName(u"PaneManager");
  pnlTitle = new TPanel(this);
  pnlTitle->SetName(u"pnlTitle");
  pnlTitle->SetCaption(u"");
  pnlTitle->SetHeight(kTitleHeight);
  pnlTitle->SetAlign(TAlign::alTop);
  pnlTitle->SetParent(this);
  btnBack = MakeNavigationButton(pnlTitle, u"btnBack", u"<", 0);
  btnForward = MakeNavigationButton(pnlTitle, u"btnForward", u">", 1);
  lblTitle = new TLabel(this);
  lblTitle->SetName(u"lblTitle");
  lblTitle->SetCaption(u"");
  lblTitle->SetAlign(TAlign::alClient);
  lblTitle->SetParent(pnlTitle);
  pnlPage = new TPanel(this);
  pnlPage->SetName(u"pnlPage");
  pnlPage->SetCaption(u"");
  pnlPage->SetAlign(TAlign::alClient);
  pnlPage->SetParent(this);
}

std::u16string TPaneManager::Title() const { return lblTitle->Caption(); }

void TPaneManager::SetTitle(const std::u16string& title) { lblTitle->SetCaption(title); }

void TPaneManager::ResetNavigationButtons() {
  btnBack->SetEnabled(false);
  btnForward->SetEnabled(false);
}

void TPaneManager::ClearPage() { SetTitle(u""); }
