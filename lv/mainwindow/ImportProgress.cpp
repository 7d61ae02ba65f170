/*
 * Builds the form in code rather than from a form resource, then lets the import's own loop drive
 * it. The constructor notes the start time and creates the controls, and Step is called page by
 * page and answers whether to go on. Cancel only sets a flag, so the import stops when its caller
 * acts on Step's answer.
 */
#include "lv/mainwindow/ImportProgress.h"

#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/FileDialogs.h"

using namespace vcl;

namespace {
constexpr int kClientWidth = 320, kClientHeight = 90, kMargin = 12;
constexpr int kButtonWidth = 75, kButtonHeight = 25;
}  // namespace

TImportProgressDialog::TImportProgressDialog(TComponent* owner) : TForm(owner), m_started(GetTickCount()) {
  SetName(u"ImportProgressDialog");
  SetCaption(LoadStringResource(IDS_IMPORT_TITLE));
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  lblProgress = new TLabel(this);
  lblProgress->SetName(u"lblProgress");
  lblProgress->SetParent(this);
  lblProgress->SetBounds(kMargin, kMargin, kClientWidth - 2 * kMargin, 20);
  btnCancel = new TButton(this);
  btnCancel->SetName(u"btnCancel");
  btnCancel->SetParent(this);
  btnCancel->SetCaption(u"Cancel");
  btnCancel->SetCancel(true);
  btnCancel->SetBounds(kClientWidth - kMargin - kButtonWidth, kClientHeight - kMargin - kButtonHeight, kButtonWidth,
                       kButtonHeight);
  btnCancel->OnClick = [this](TObject*) { m_cancelled = true; };
}

bool TImportProgressDialog::Step(std::size_t page, std::size_t pages) {
  if (m_cancelled) return false;
  // Unsigned subtraction survives the wrap of the tick count: started at 0xFFFFFF00 and now at
  // 0x100 gives 512 ms, so the form stays hidden.
  if (!Visible() && GetTickCount() - m_started < kShowAfterMs) return true;
  lblProgress->SetCaption(FormatStringResource(
      IDS_IMPORT_PROGRESS,
      {groundwork::BaseIntToStr(static_cast<int>(page), 10), groundwork::BaseIntToStr(static_cast<int>(pages), 10)}));
  if (!Visible()) Show();
  Application->ProcessMessages();
  // The click handler runs inside ProcessMessages, so the flag may have changed since the first
  // test.
  return !m_cancelled;
}
