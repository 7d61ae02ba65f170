/*
 * Shows one of three instruction texts, with a box that lets the user turn that kind off for
 * later. SetInstructionKind has to run before Execute: it loads the title, the text and the stored
 * flag, and Execute decides from the box whether anything is shown. SaveDontShow is a separate
 * call that writes the flag back. Without a settings store the dialog still opens, but nothing is
 * remembered.
 */
#include "lv/dialogs/InstructionsDialog.h"

#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/StartPageSettings.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr const char16_t* kDontShowKey = u"General\\DontShow";

// KindOf indexes kKinds with the numeric value of EInstructionKind, so the rows must keep the
// order of that enum.
struct SKind {
  // Name of the flag under kDontShowKey; renaming it would lose the choices users have stored.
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

// Null both when the service is missing and when it reports itself unavailable, so callers test
// one pointer.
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
  lblTitle = MakeLabel(this, this, u"lblTitle", u"", 12, 12);
  reInstructions = MakeControl<TRichEdit>(this, this, u"reInstructions", 12, 34, 336, 108);
  reInstructions->SetReadOnly(true);
  reInstructions->SetBorderStyle(TBorderStyle::bsNone);
  reInstructions->SetColor(clBtnFace);
  reInstructions->SetTabStop(false);
  xbDontShow = MakeControl<TCheckBox>(this, this, u"xbDontShow", 12, 150, 336, 17);
  xbDontShow->SetCaption(u"&Don't show this type of message again.");
  btnOk = MakeButton(this, this, u"btnOk", u"Go", 192, 178, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 273, 178, mrCancel, EButtonRole::Cancel);
}

const char16_t* TInstructionsDialog::SettingName(EInstructionKind kind) { return KindOf(kind).setting; }

void TInstructionsDialog::SetInstructionKind(EInstructionKind kind) {
  m_kind = kind;
  const SKind& k = KindOf(kind);
  lblTitle->SetCaption(LoadLvString(k.title));
  std::u16string rtf;
  // A missing resource leaves the text empty and the dialog opens with its title alone.
  try {
    rtf = LoadTextResource(k.resource, "TEXT");
  } catch (const EResNotFound&) {
  }
  reInstructions->SetRtfText(platform::ToUtf8(rtf));
  reInstructions->SetSelStart(0);
  IRegistryService* store = SettingsStore();
  xbDontShow->SetChecked(store && store->GetBool(kDontShowKey, k.setting, false));
}

// With the stored flag set, the caller gets mrOk as if the user had pressed Go.
TModalResult TInstructionsDialog::Execute() { return xbDontShow->Checked() ? mrOk : ShowModal(); }

void TInstructionsDialog::SaveDontShow() {
  IRegistryService* store = SettingsStore();
  // An unticked box writes nothing, so this method can set the flag but not remove it.
  if (!store || !xbDontShow->Checked()) return;
  CSettingsUpdateScope scope(*store);
  store->SetBool(kDontShowKey, KindOf(m_kind).setting, true);
}
