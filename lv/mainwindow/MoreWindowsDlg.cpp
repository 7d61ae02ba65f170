/*
 * Builds a dialog of fixed size, a list above an OK and a Cancel button, and reports which row was
 * chosen. The constructor creates the controls, the caller fills the list through SetWindowList,
 * and GetSelectedWindow gives the answer once the dialog has closed. A double click on a row ends
 * the dialog with the same result as OK.
 */
#include "lv/mainwindow/MoreWindowsDlg.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 320, kClientHeight = 260, kMargin = 8;
constexpr int kButtonWidth = 75, kButtonHeight = 25;

TButton* MakeButton(TMoreWindowsDialog& dialog, const char16_t* name, const char16_t* caption, TModalResult result,
                    int left) {
  auto* button = new TButton(&dialog);
  button->SetName(name);
  button->SetParent(&dialog);
  button->SetCaption(caption);
  button->SetModalResult(result);
  button->SetBounds(left, kClientHeight - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

TMoreWindowsDialog::TMoreWindowsDialog(TComponent* owner) : TForm(owner) {
  SetName(u"MoreWindowsDialog");
  SetCaption(u"Select Window to Display");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  lvWindows = new TListView(this);
  lvWindows->SetName(u"lvWindows");
  lvWindows->SetParent(this);
  // Three margins and the button row come off the height: 260 - 24 - 25 leaves 211.
  lvWindows->SetBounds(kMargin, kMargin, kClientWidth - 2 * kMargin, kClientHeight - 3 * kMargin - kButtonHeight);
  lvWindows->SetViewStyle(vsList);
  lvWindows->SetReadOnly(true);
  lvWindows->SetShowColumnHeaders(false);
  lvWindows->AddColumn();
  lvWindows->OnDblClick = [this](TObject* s) { OnListDoubleClick(s); };
  const int right = kClientWidth - kMargin;
  btnCancel = MakeButton(*this, u"btnCancel", u"Cancel", mrCancel, right - kButtonWidth);
  btnCancel->SetCancel(true);
  // With right at 312, Cancel starts at 237 and OK at 154, one margin apart.
  btnOk = MakeButton(*this, u"btnOk", u"OK", mrOk, right - 2 * kButtonWidth - kMargin);
  btnOk->SetDefault(true);
}

void TMoreWindowsDialog::SetWindowList(const std::vector<std::u16string>& captions) {
  lvWindows->Items().BeginUpdate();
  // Rows are appended, so a row's index equals its place in `captions` if the list was empty
  // before.
  for (const std::u16string& caption : captions) lvWindows->Items().Add()->SetCaption(caption);
  lvWindows->Items().EndUpdate();
  lvWindows->Column(0)->SetWidth(-1);
}

int TMoreWindowsDialog::GetSelectedWindow() const {
  TListItem* selected = lvWindows->Selected();
  return selected ? selected->Index() : -1;
}

void TMoreWindowsDialog::OnListDoubleClick(TObject*) {
  if (lvWindows->Selected()) SetModalResult(mrOk);
}
