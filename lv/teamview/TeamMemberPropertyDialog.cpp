/*
 * Builds, fills and reads back the form on which one team member is edited. The constructor
 * creates the four tab pages and their controls in code; SetTeamMember then copies the member's
 * values into them, loads the choice lists from the team catalog and adds the custom data panel.
 * The form works on its controls until OK, which checks the input first and then writes the member
 * and commits the custom data. The member pointer is kept for that, so the member must outlive the
 * editing.
 */
#include "lv/teamview/TeamMemberPropertyDialog.h"

#include <cstdint>
#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/formdialogs/CustomDataTab.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The page control is 330 - 40 - 5 = 285 high and starts at 5, so it ends at 290, exactly where
// the button panel begins.
constexpr int kClientWidth = 400, kClientHeight = 330, kBorder = 5, kButtonsHeight = 40;
constexpr int kFieldLeft = 110, kFieldWidth = 260, kLabelLeft = 10;
constexpr int kGeneralHelp = 1007, kContactHelp = 1002, kCustomDataHelp = 1009, kOtherHelp = 1003;

// The owner frees the page with the form. Tabs appear in the order in which pages are attached to
// the page control, so the order of the calls is the order on screen. The help number is kept on
// the page for OnHelpClick.
TTabSheet* AddPage(TComponent* owner, TPageControl* pages, const char16_t* name, unsigned int caption, int help) {
  auto* page = new TTabSheet(owner);
  page->SetName(name);
  page->SetCaption(LoadLvString(caption));
  page->SetHelpContext(help);
  page->SetPageControl(pages);
  return page;
}

template <class T>
T* LabelledControl(TComponent* owner, TWinControl* page, const char16_t* name, const char16_t* labelName,
                   unsigned int label, int top) {
  auto* control = MakeControl<T>(owner, page, name, kFieldLeft, top, kFieldWidth, 21);
  // The label sits 4 pixels lower than the control, to line up with the text inside it. Linking
  // the two lets an access key in the caption move the focus to the control.
  MakeLabel(owner, page, labelName, LoadLvString(label).c_str(), kLabelLeft, top + 4)->SetFocusControl(control);
  return control;
}

}  // namespace

TTeamMemberPropertyDialog::TTeamMemberPropertyDialog(TComponent* owner) : TForm(owner) {
  SetName(u"TeamMemberPropertyDialog");
  SetCaption(LoadLvString(IDS_TEAM_PROPERTIES_TITLE));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetHelpContext(kGeneralHelp);
  BuildButtons();
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", kBorder, kBorder, kClientWidth - 2 * kBorder,
                                      kClientHeight - kButtonsHeight - kBorder);
  tsGeneral = AddPage(this, pcPages, u"tsGeneral", IDS_TEAM_PAGE_GENERAL, kGeneralHelp);
  tsContact = AddPage(this, pcPages, u"tsContact", IDS_TEAM_PAGE_CONTACT, kContactHelp);
  tsCustomData = AddPage(this, pcPages, u"tsCustomData", IDS_TEAM_PAGE_CUSTOM, kCustomDataHelp);
  tsOther = AddPage(this, pcPages, u"tsOther", IDS_TEAM_PAGE_OTHER, kOtherHelp);
  BuildGeneral();
  BuildContact();
  BuildOther();
  pcPages->SetActivePage(tsGeneral);
  // Kept beyond the constructor because CancelHelp answers from it: the button is hidden and help
  // requests are refused on the same condition.
  m_helpAvailable = IsDialogHelpAvailable();
  btnHelp->SetEnabled(m_helpAvailable);
  btnHelp->SetVisible(m_helpAvailable);
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

TTeamMemberPropertyDialog::~TTeamMemberPropertyDialog() = default;

void TTeamMemberPropertyDialog::BuildGeneral() {
  // Rows are 30 pixels apart, at 12, 42, 72 and 102, which leaves 9 pixels between controls 21
  // high.
  ebName = LabelledControl<TEdit>(this, tsGeneral, u"ebName", u"lblName", IDS_TEAM_LABEL_NAME, 12);
  cbRole = LabelledControl<TComboBox>(this, tsGeneral, u"cbRole", u"lblRole", IDS_TEAM_LABEL_ROLE, 42);
  cbDepartment =
      LabelledControl<TComboBox>(this, tsGeneral, u"cbDepartment", u"lblDepartment", IDS_TEAM_LABEL_DEPARTMENT, 72);
  cbDepartment->SetSorted(true);
  cbJobTitle =
      LabelledControl<TComboBox>(this, tsGeneral, u"cbJobTitle", u"lblJobTitle", IDS_TEAM_LABEL_JOB_TITLE, 102);
}

void TTeamMemberPropertyDialog::BuildContact() {
  ebEmail = LabelledControl<TEdit>(this, tsContact, u"ebEmail", u"lblEmail", IDS_TEAM_LABEL_EMAIL, 12);
  ebBusinessPhone = LabelledControl<TEdit>(this, tsContact, u"ebBusinessPhone", u"lblBusinessPhone",
                                           IDS_TEAM_LABEL_BUSINESS_PHONE, 42);
  ebMobilePhone =
      LabelledControl<TEdit>(this, tsContact, u"ebMobilePhone", u"lblMobilePhone", IDS_TEAM_LABEL_MOBILE_PHONE, 72);
  mleAddress = MakeMemo(tsContact, u"mleAddress", 102, 120);
  MakeLabel(this, tsContact, u"lblAddress", LoadLvString(IDS_TEAM_LABEL_ADDRESS).c_str(), kLabelLeft, 106)
      ->SetFocusControl(mleAddress);
}

void TTeamMemberPropertyDialog::BuildOther() {
  MakeLabel(this, tsOther, u"lblComments", LoadLvString(IDS_TEAM_LABEL_COMMENTS).c_str(), kLabelLeft, 12);
  mleComments = MakeMemo(tsOther, u"mleComments", 30, 200);
  // The comments label stands above its box and not beside it, so the box moves to the label's
  // edge and grows to 110 + 260 - 10 = 360. Its right edge stays at 370, like that of the other
  // fields.
  mleComments->SetLeft(kLabelLeft);
  mleComments->SetWidth(kFieldLeft + kFieldWidth - kLabelLeft);
}

TMemo* TTeamMemberPropertyDialog::MakeMemo(TWinControl* page, const char16_t* name, int top, int height) {
  auto* memo = MakeControl<TMemo>(this, page, name, kFieldLeft, top, kFieldWidth, height);
  memo->SetScrollBars(ssVertical);
  // A multi-line edit box takes Esc for itself, so the key wouldn't reach the Cancel button
  // without this handler.
  memo->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnMemoKeyDown(s, key, shift); };
  return memo;
}

void TTeamMemberPropertyDialog::BuildButtons() {
  TPanel* buttons =
      MakePanel(this, this, u"pnlButtons", 0, kClientHeight - kButtonsHeight, kClientWidth, kButtonsHeight);
  // A click sets the form's modal result from the button before OnClick runs, so OnOkClick can
  // still take mrOk back and keep the form open.
  btnOk = MakeButton(this, buttons, u"btnOk", u"OK", 153, 8, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, buttons, u"btnCancel", u"Cancel", 234, 8, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, buttons, u"btnHelp", u"Help", 315, 8, mrNone);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel->OnClick = [this](TObject* s) { OnCancelClick(s); };
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
}

// ---- Filling ----

void TTeamMemberPropertyDialog::SetTeamMember(servicehub::IServiceBroker*, CTeamMember* member,
                                              EMemberEditing editing) {
  m_editing = editing;
  // Must be set before CreateCustomDataPanel, which uses it without a check. With a null member
  // the form stays blank and OK writes nothing.
  m_member = member;
  if (!member) return;
  ebName->SetText(member->GetName());
  // A member outside a document gets neither custom data nor choice lists, but its own values are
  // still shown.
  if (CTeamDocument* team = member->GetDocument()) {
    CreateCustomDataPanel();
    CCatalogItem* catalog = team->GetCatalogItem();
    InitComboBox(cbRole, catalog, u"role");
    InitComboBox(cbDepartment, catalog, u"department");
    InitComboBox(cbJobTitle, catalog, u"jobtitle");
  }
  for (TComboBox* box : {cbRole, cbDepartment, cbJobTitle}) box->SetSorted(true);
  // Texts are set only after the lists are filled and sorted, since emptying a combo box's list
  // also clears its edit text.
  cbDepartment->SetText(member->GetDepartment());
  cbRole->SetText(member->GetRole());
  cbJobTitle->SetText(member->GetJobTitle());
  ebEmail->SetText(member->GetEmail());
  ebBusinessPhone->SetText(member->GetBusinessPhone());
  ebMobilePhone->SetText(member->GetMobilePhone());
  mleAddress->SetText(member->GetAddress(/*rich=*/false));
  mleComments->SetText(member->GetComments(/*rich=*/false));
  // Comes last, when the values are in and the custom data controls exist.
  if (editing == EMemberEditing::kReadOnly) SetFormReadOnly(*this);
}

void TTeamMemberPropertyDialog::CreateCustomDataPanel() {
  CTeamDocument* team = m_member->GetDocument();
  CustomDataPanel =
      BuildCustomDataTab(*this, *tsCustomData, *tsCustomData, m_member, team ? team->GetCatalogItem() : nullptr);
}

// Empties the list even without a catalog, so no entries of an earlier member remain.
void TTeamMemberPropertyDialog::InitComboBox(TComboBox* box, CCatalogItem* catalog, const char16_t* key) {
  box->Items().Clear();
  if (!catalog) return;
  for (const auto& [name, value] : catalog->GetListValues(key)) {
    const auto number = static_cast<std::intptr_t>(groundwork::BaseStrToInt(value.c_str(), 0));
    // The object slot carries a plain number beside the name. It points to nothing and must not be
    // dereferenced or freed.
    box->Items().AddObject(name, reinterpret_cast<TObject*>(number));
  }
}

// ---- Buttons and keys ----

void TTeamMemberPropertyDialog::OnOkClick(TObject*) {
  if (ebName->Text().empty()) {
    // The name may be on a hidden page, so its page comes to the front before the balloon points
    // at the field.
    pcPages->SetActivePage(tsGeneral);
    ShowBalloonHintForControl(LoadLvString(IDS_TEAM_NAME_REQUIRED), bkError, ebName);
    // Takes back the mrOk that the button has already set; otherwise the form would close with the
    // name missing.
    SetModalResult(mrNone);
    return;
  }
  // Asked before anything is written, so a refused custom value leaves the member's standard
  // fields as they were.
  if (!AcceptCustomDataTab(CustomDataPanel, *this, *pcPages, *tsCustomData, *btnOk)) return;
  // In read-only use OK simply closes the form.
  if (!m_member || m_editing != EMemberEditing::kEditable) return;
  WriteMember();
  // Without the commit the panel would restore its old values when the form closes.
  if (CustomDataPanel) CustomDataPanel->Commit();
}

// The role is the caller's to write.
void TTeamMemberPropertyDialog::WriteMember() {
  m_member->SetName(ebName->Text().c_str());
  m_member->SetJobTitle(cbJobTitle->Text().c_str());
  m_member->SetDepartment(cbDepartment->Text().c_str());
  m_member->SetEmail(ebEmail->Text().c_str());
  m_member->SetBusinessPhone(ebBusinessPhone->Text().c_str());
  m_member->SetMobilePhone(ebMobilePhone->Text().c_str());
  m_member->SetAddress(mleAddress->Text().c_str(), /*rich=*/false);
  m_member->SetComments(mleComments->Text().c_str(), /*rich=*/false);
}

// The custom data panel puts its values back as the dialog closes without OK.
void TTeamMemberPropertyDialog::OnCancelClick(TObject*) {}

void TTeamMemberPropertyDialog::OnFormShow(TObject*) {
  // Focusing a disabled or hidden control raises an exception in VCL, and the name field may be
  // disabled when the form is read-only.
  if (ebName->Enabled() && ebName->Visible()) SetActiveControl(ebName);
}

void TTeamMemberPropertyDialog::OnHelpClick(TObject*) {
  // Help follows the page in front: 1007 on the general page, 1002 on the contact page.
  if (TTabSheet* page = pcPages->ActivePage()) Application->HelpContext(page->HelpContext());
}

// The two answers are opposites: with help available callHelp is true and the result false, so the
// request goes on; without it the request ends here.
bool TTeamMemberPropertyDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = m_helpAvailable;
  return !callHelp;
}

void TTeamMemberPropertyDialog::OnMemoKeyDown(TObject*, WORD& key, TShiftState) {
  // Closes the form as the Cancel button would, though without its click handler, which has
  // nothing to do.
  if (key == VK_ESCAPE) SetModalResult(mrCancel);
}
