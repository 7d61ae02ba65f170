/*
 * Shows a form for a feedback text with optional contact details and posts it to a server. The
 * constructor builds the controls and the version component; the caller may add a context with
 * SetContext before the user sends. OnSendClick gathers the fields and the facts about program and
 * machine, posts them and reports the outcome in a message box. The dialog closes itself only
 * after a successful post, so a failed one can be tried again with the text still in place.
 */
#include "lv/dialogs/FeedbackDialog.h"

#include <string>

#include "core/document/LinkOpener.h"
#include "lv/LvStrings.h"
#include "lv/diagram/VersionData.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/FeedbackRequest.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 380, kClientHeight = 482;
constexpr char16_t kInstructions[] =
    u"Do you have an idea for a new feature or a suggestion for an improvement?  Tell us about it.";
constexpr char16_t kSupportHint[] =
    u"Feedback should not be used in place of Technical Support.  If you need immediate assistance, please contact "
    u"Technical Support:";

// The facts about the program and the machine that go with every post.
FeedbackFacts GatherFacts(const TVersionData& version) {
  const OSVersion os = GetOSVersion();
  FeedbackFacts facts;
  facts.build = platform::ToUtf8(version.GetFileVersion());
  facts.screen = std::to_string(Screen->Width()) + "x" + std::to_string(Screen->Height());
  facts.platform = std::to_string(os.major) + "." + std::to_string(os.minor) + " / Linux";
  return facts;
}

// Packs the failed step and its value into one short code for the error message: step number 2
// with value 404 reads "2:404".
std::u16string StepText(const FeedbackOutcome& outcome) {
  return platform::FromUtf8(std::to_string(static_cast<int>(outcome.step)) + ":" + std::to_string(outcome.value));
}

}  // namespace

TFeedbackDialog::TFeedbackDialog(TComponent* owner) : TForm(owner) {
  SetName(u"FeedbackDialog");
  SetCaption(u"Feedback");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  CreateControls();
  vdInfo = new TVersionData(this);
  vdInfo->SetName(u"vdInfo");
  // Comes after CreateControls, since the memo must exist before it can take the focus.
  SetActiveControl(mleFeedback);
}

void TFeedbackDialog::CreateControls() {
  lblInstructions = MakeLabel(this, this, u"lblInstructions", kInstructions, 12, 10);
  lblInstructions->SetAutoSize(false);
  lblInstructions->SetWordWrap(true);
  lblInstructions->SetBounds(12, 10, kClientWidth - 24, 32);
  mleFeedback = MakeControl<TMemo>(this, this, u"mleFeedback", 12, 46, kClientWidth - 24, 170);
  mleFeedback->SetMaxLength(kFeedbackMaxLength);
  mleFeedback->SetScrollBars(ssVertical);
  mleFeedback->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { OnMemoKeyDown(key); };
  lblOptional = MakeLabel(this, this, u"lblOptional", u"Your contact information is optional:", 12, 228);
  // Pointers to the dialog's members let one loop create each pair and store it in its named
  // field; a new contact line needs a row here and its two fields.
  struct Row {
    TLabel* TFeedbackDialog::*label;
    TEdit* TFeedbackDialog::*edit;
    const char16_t* labelName;
    const char16_t* editName;
    const char16_t* caption;
  };
  const Row rows[] = {
      {&TFeedbackDialog::lblName, &TFeedbackDialog::ebName, u"lblName", u"ebName", u"&Name:"},
      {&TFeedbackDialog::lblOrganization, &TFeedbackDialog::ebOrganization, u"lblOrganization", u"ebOrganization",
       u"&Organization:"},
      {&TFeedbackDialog::lblContact, &TFeedbackDialog::ebContact, u"lblContact", u"ebContact", u"&Email or phone:"},
  };
  // The rows stand at 252, 280 and 308. The last edit ends at 329, just above the hint panel at
  // 342, so a fourth row would need the parts below moved. Labels sit 4 lower to line up with the
  // text in the edits.
  int top = 252;
  for (const Row& row : rows) {
    this->*row.label = MakeLabel(this, this, row.labelName, row.caption, 12, top + 4);
    this->*row.edit = MakeControl<TEdit>(this, this, row.editName, 120, top, kClientWidth - 132, 21);
    (this->*row.edit)->SetMaxLength(kContactMaxLength);
    (this->*row.label)->SetFocusControl(this->*row.edit);
    top += 28;
  }
  CreateSupportHint();
  // Send has no modal result, so a click does not close the dialog by itself; OnSendClick sets
  // mrOk once the post has succeeded.
  btnOk =
      MakeButton(this, this, u"btnOk", u"Send", kClientWidth - 174, kClientHeight - 37, mrNone, EButtonRole::Default);
  btnClose = MakeButton(this, this, u"btnClose", u"Close", kClientWidth - 87, kClientHeight - 37, mrCancel,
                        EButtonRole::Cancel);
  btnOk->OnClick = [this](TObject*) { OnSendClick(); };
}

void TFeedbackDialog::CreateSupportHint() {
  pnlSupportHint =
      MakeHintPanel(this, this, u"pnlSupportHint", kIconInformation, kSupportHint, 12, 342, kClientWidth - 24, 86);
  // Placed on the hint panel below its wrapped text, at the same left edge of 28. The panel's
  // height of 86 leaves room for this line, so a longer hint text needs both numbers changed.
  lblTechSupport = MakeLabel(this, pnlSupportHint, u"lblTechSupport", kSupportAddress, 28, 62);
  lblTechSupport->Font().SetColor(clBlue);
  lblTechSupport->SetCursor(crHandPoint);
  lblTechSupport->OnMouseEnter = [this](TObject*) { lblTechSupport->Font().SetStyle(fsUnderline); };
  lblTechSupport->OnMouseLeave = [this](TObject*) { lblTechSupport->Font().SetStyle(0); };
  // The address goes through CheckLinkToOpen first, and OpenCheckedLink receives that result
  // rather than the plain text.
  lblTechSupport->OnClick = [](TObject*) { OpenCheckedLink(CheckLinkToOpen(kSupportAddress)); };
}

// Only the ASCII letters are lowered; other characters stay as given. Call it before the user
// sends, because OnSendClick reads the context at that moment.
void TFeedbackDialog::SetContext(const std::u16string& context) { m_context = platform::AsciiLower(context); }

// A stored address takes precedence over the built-in one. Without the settings service, or with
// an empty stored value, the built-in address is used.
std::string TFeedbackDialog::FeedbackServer() const {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  const char16_t* address =
      settings ? settings->GetString(kFeedbackSettingsKey, kFeedbackSettingsValue, kFeedbackAddress) : nullptr;
  return platform::ToUtf8(address && *address ? address : kFeedbackAddress);
}

void TFeedbackDialog::OnSendClick() {
  const FeedbackFields fields{m_context, mleFeedback->Text(), ebName->Text(), ebOrganization->Text(),
                              ebContact->Text()};
  // The post returns its outcome directly, so the dialog waits here until it is done. The facts
  // are gathered anew for each attempt.
  const FeedbackOutcome outcome = PostFeedback(FeedbackServer(), FeedbackBody(GatherFacts(*vdInfo), fields));
  if (outcome.step != EFeedbackStep::kSent) {
    ShowMessageBox(FormatStringResource(IDS_FEEDBACK_FAILED, {kFeedbackMailAddress, StepText(outcome)}), mtError,
                   MsgDlgSet({mbOK}));
    // Leaves without a modal result, which keeps the dialog and its fields open after the error
    // message.
    return;
  }
  ShowMessageBox(LoadStringResource(IDS_FEEDBACK_SENT), mtInformation, MsgDlgSet({mbOK}));
  SetModalResult(mrOk);
}

// Makes Escape close the dialog while the memo has the focus, with the same result as the Close
// button. Other keys pass through unchanged.
void TFeedbackDialog::OnMemoKeyDown(WORD& key) {
  if (key != VK_ESCAPE) return;
  // Zero marks the key as handled, so it is not processed a second time.
  key = 0;
  SetModalResult(mrCancel);
}
