#include "lv/formdialogs/RichEditPropertiesDialog.h"

#include "core/forms/FormDoc.h"
#include "core/forms/FormRichEditProxy.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "webtext/dom/HtmlAttributes.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 420, kClientHeight = 300, kPageHeight = kClientHeight - 48, kFieldLeft = 110;

}  // namespace

TRichEditPropertiesDialog::TRichEditPropertiesDialog(TComponent* AOwner) : CControlPropertiesDialog(AOwner) {
  SetName(u"RichEditPropertiesDialog");
  SetCaption(u"Rich Edit Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  BuildControls();
  SetHelpContext(kHelpContext);
  OnShow = [this](TObject* s) { OnShowDlg(s); };
}

// No event may reach a dying dialog.
TRichEditPropertiesDialog::~TRichEditPropertiesDialog() {
  sharing->cbDataSharing->OnChange = nullptr;
  sharing->btnDataSource->OnClick = nullptr;
}

void TRichEditPropertiesDialog::BuildControls() {
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", 4, 4, kClientWidth - 8, kPageHeight);
  tsGeneral = MakeDialogPage(this, pcPages, u"tsGeneral", u"General", kHelpContext);
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", kFieldLeft, 8, 200, 21);
  ebName->SetMaxLength(kNameLimit);
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", 8, 12)->SetFocusControl(ebName);
  sharing = std::make_unique<TDataSharingPanel>(this, tsGeneral, 40, kClientWidth - 16, nullptr, nullptr);
  mleDefaultValue = MakeControl<TMemo>(this, sharing->pnlNoSharing, u"mleDefaultValue", kFieldLeft, 4, 270, 88);
  mleDefaultValue->SetScrollBars(ssVertical);
  MakeLabel(this, sharing->pnlNoSharing, u"lblDefaultValue", u"Default &value:", 8, 8)
      ->SetFocusControl(mleDefaultValue);
  pcPages->SetActivePage(tsGeneral);
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
  btnCancel = foot.cancel;
}

// A stored source that the project cannot serve (unknown, or unfit for rich text) is
// dropped; the stored line breaks become the memo's lines.
void TRichEditPropertiesDialog::LoadFromElement() {
  if (!FElement) return;
  const CControlElementBasics basics = ReadControlElement(FElement.get(), FStyle, EStyleParts::kWithParagraph);
  FControlId = basics.id;
  FStoredName = basics.name;
  ebName->SetText(FStoredName);
  sharing->xbReadOnly->SetChecked(GetHTMLNodeAttributeText(FElement.get(), u"clv:read-only") == u"true");
  std::u16string path;
  if (CheckControlDataSource(FElement.get(), FForm ? FForm->GetDataStore() : nullptr) == kDataSourceGood)
    GetHTMLNodeAttribute(FElement.get(), u"clv:datasrc", path);
  sharing->SetPath(path);
  std::u16string value = GetHTMLNodeAttributeText(FElement.get(), u"clv:default-value");
  groundwork::StringReplace(value, u"<br>", u"\r\n");
  groundwork::StringReplace(value, u"<br/>", u"\r\n");
  mleDefaultValue->SetText(value);
  FWidth = basics.width;
  FHeight = basics.height;
}

void TRichEditPropertiesDialog::OnShowDlg(TObject*) {
  pcPages->SetActivePage(tsGeneral);
  TakeActivePageHelpContext(*this, *pcPages);
  ebName->SetFocus();
  sharing->Update();
}

// Sharing chosen without a source: the balloon stands at the choice, the focus goes to
// the button that gives one.
bool TRichEditPropertiesDialog::CheckSource() {
  if (sharing->cbDataSharing->ItemIndex() != TDataSharingPanel::kApplySharing || !sharing->Path().empty()) return true;
  ShowDialogProblem(pcPages, tsGeneral, sharing->cbDataSharing, LoadLvString(IDS_LISTBOX_NEEDS_SOURCE));
  sharing->btnDataSource->SetFocus();
  return false;
}

void TRichEditPropertiesDialog::OnOKClick(TObject*) {
  std::u16string message;
  if (!CheckEditedControlName(ebName->Text(), FStoredName, FForm, EUnchangedName::kPasses, message)) {
    ShowDialogProblem(pcPages, tsGeneral, ebName, message);
    SetModalResult(mrNone);
    return;
  }
  if (!CheckSource()) {
    SetModalResult(mrNone);
    return;
  }
  if (FElement) ReplaceElementMarkup(FElement.get(), GetHtml());
}

std::u16string TRichEditPropertiesDialog::GetHtml() {
  CFormRichEditProxy proxy;
  proxy.SetName(ebName->Text().c_str());
  proxy.SetID(FControlId.c_str());
  if (sharing->cbDataSharing->ItemIndex() == TDataSharingPanel::kApplySharing) {
    proxy.SetDataSrc(sharing->Path().c_str());
    proxy.SetReadOnly(sharing->xbReadOnly->Checked());
  } else {
    proxy.SetDefaultValue(mleDefaultValue->Text().c_str());
  }
  CFormCtrlStyleProxy* style = proxy.GetStyleProxy();
  style->SetStyle(FStyle);
  style->SetWidth(FWidth.c_str());
  style->SetHeight(FHeight.c_str());
  const std::u16string html = proxy.CreateHTML();
  FControlId = proxy.GetID();
  return html;
}

bool TRichEditPropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}
