#include "lv/viewbase/InstructionsDialog.h"

#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/DialogBuild.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/StartPageSettings.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using lvdialog::Place;
using lvdialog::PlaceButton;
using lvdialog::PlaceCaptioned;

namespace {

constexpr const char16_t* kDontShowKey = u"General\\DontShow";

struct SKind {
  const char16_t* setting;
  unsigned title;
  const char* resource;
};
// clang-format off
constexpr SKind kKinds[] = {
    {u"Related",   IDS_INSTRUCTIONS_RELATED,   "IDT_INST_RELATED"},
    {u"Coach",     IDS_INSTRUCTIONS_COACH,     "IDT_INST_COACH"},
    {u"Hyperlink", IDS_INSTRUCTIONS_HYPERLINK, "IDT_INST_HYPERLINK"},
};
// clang-format on

const SKind& KindOf(EInstructionKind kind) { return kKinds[static_cast<int>(kind)]; }

IRegistryService* SettingsStore() {
  auto* store = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  return store && store->IsAvailable() ? store : nullptr;
}

}  // namespace

TInstructionsDialog::TInstructionsDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"InstructionsDialog");
  SetCaption(u"Instructions");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(360);
  SetClientHeight(214);
  lblTitle = PlaceCaptioned<TLabel>(this, this, u"lblTitle", u"", {12, 12, 336, 13});
  reInstructions = Place<TRichEdit>(this, this, u"reInstructions", {12, 34, 336, 108});
  reInstructions->SetReadOnly(true);
  reInstructions->SetBorderStyle(TBorderStyle::bsNone);
  reInstructions->SetColor(clBtnFace);
  reInstructions->SetTabStop(false);
  xbDontShow = PlaceCaptioned<TCheckBox>(this, this, u"xbDontShow", u"&Don't show this type of message again.",
                                         {12, 150, 336, 17});
  btnOk = PlaceButton(*this, u"btnOk", u"Go", mrOk, {192, 178, 75, 25});
  btnOk->SetDefault(true);
  btnCancel = PlaceButton(*this, u"btnCancel", u"Cancel", mrCancel, {273, 178, 75, 25});
  btnCancel->SetCancel(true);
}

const char16_t* TInstructionsDialog::SettingName(EInstructionKind kind) { return KindOf(kind).setting; }

void TInstructionsDialog::SetInstructionKind(EInstructionKind kind) {
  m_kind = kind;
  const SKind& k = KindOf(kind);
  lblTitle->SetCaption(LoadLvString(k.title));
  std::u16string rtf;
  try {
    rtf = LoadTextResource(k.resource, "TEXT");
  } catch (const EResNotFound&) {
  }
  reInstructions->SetRtfText(platform::ToUtf8(rtf));
  reInstructions->SetSelStart(0);
  IRegistryService* store = SettingsStore();
  xbDontShow->SetChecked(store && store->GetBool(kDontShowKey, k.setting, false));
}

TModalResult TInstructionsDialog::Execute() { return xbDontShow->Checked() ? mrOk : ShowModal(); }

void TInstructionsDialog::SaveDontShow() {
  IRegistryService* store = SettingsStore();
  if (!store || !xbDontShow->Checked()) return;
  CSettingsUpdateScope scope(*store);
  store->SetBool(kDontShowKey, KindOf(m_kind).setting, true);
}

bool StartBrowserForWebPage(TComponent* owner, EInstructionKind kind, const std::u16string& start) {
  TInstructionsDialog instructions(owner);
  instructions.SetInstructionKind(kind);
  if (instructions.Execute() != mrOk) return false;
  instructions.SaveDontShow();
  const std::u16string target = groundwork::Trim(start.c_str());
  return ShellExecuteFile(IsWebAddress(target) ? target : u"about:blank", u"", 5, u"open");
}

std::u16string ClipboardWebAddress() {
  const std::u16string text = groundwork::Trim(Clipboard().AsText().c_str());
  if (!IsWebAddress(text) || text.find_first_of(u" \t\r\n") != std::u16string::npos) return {};
  return text;
}
