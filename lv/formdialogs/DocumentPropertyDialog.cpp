/*
 * Builds a modal form of five pages in code, fills it from a borrowed document and writes the
 * edits back once OK has passed its checks. The constructor makes the controls and links the
 * events; SetDocument then stores the document and the mode flags, hides the pages that do not
 * apply and loads the others. OnOkClick checks first, writes through WriteDocument and then
 * applies the coach page; a refusal sets the modal result to mrNone so that the form stays open.
 * FIsProject and FToolFields steer both loading and writing, so a change to one side needs its
 * counterpart on the other. FSchedule holds the date and status rules.
 */
#include "lv/formdialogs/DocumentPropertyDialog.h"

#include <cmath>
#include <cstdint>

#include "core/document/CustomHelp.h"
#include "core/document/Document.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/project/StatusLogic.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/Format.h"
#include "groundwork/MathUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogPages.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/formdialogs/CustomDataTab.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CoachPage.h"
#include "lv/viewbase/DocumentNameLookup.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SchedulePage.h"
#include "lv/viewbase/UIUtil.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

using namespace vcl;

namespace {

// The page control gets what the button panel leaves: 313 - 40 - 5 = 268 pixels of height, so from
// its top at 5 it ends at 273, exactly where the panel begins.
constexpr int kClientWidth = 497, kClientHeight = 313, kBorder = 5, kButtonsHeight = 40;
constexpr int kFieldLeft = 130, kFieldWidth = 340, kLabelLeft = 10;
// How far the memos move up when category and keywords are hidden.
constexpr int kSummaryShift = 56;

constexpr int kGeneralHelp = 1601, kSummaryHelp = 1602, kScheduleHelp = 1603, kCoachHelp = 1604, kCustomHelp = 1636;

// The status choices in their order, each with its code.
constexpr struct {
  unsigned stringId;
  // Travels as the item's object and is read back from there by WriteDocument, so the stored code
  // does not depend on the item's position or its translated text.
  CStatusLogic::CStatusLevel level;
} kStatuses[] = {
    {IDS_STATUS_NOT_STARTED, CStatusLogic::slNotStarted}, {IDS_STATUS_IN_PROGRESS, CStatusLogic::slInProgress},
    {IDS_STATUS_COMPLETED, CStatusLogic::slCompleted},    {IDS_STATUS_WAITING, CStatusLogic::slWaiting},
    {IDS_STATUS_DEFERRED, CStatusLogic::slDeferred},
};

// Keeps a number in the object slot of a list item. The pointer refers to no object and must not
// be dereferenced or freed; ObjectInt turns it back. IntObject(0) is a null pointer, so a null
// object is the valid value 0 and does not mean that data is missing.
TObject* IntObject(std::intptr_t value) { return reinterpret_cast<TObject*>(value); }
int ObjectInt(const TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

}  // namespace

// Needs no document: everything that depends on one waits for SetDocument. The page control must
// exist before its sheets, the sheets before the Build methods that place controls on them, and
// btnHelp before FHelp is applied to it. The controls are created with the form as their owner,
// which frees them, so the raw pointers are never deleted here.
TDocumentPropertyDialog::TDocumentPropertyDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"DocumentPropertyDialog");
  SetCaption(u"Tool Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poOwnerFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetHelpContext(kGeneralHelp);
  BuildButtons();
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", kBorder, kBorder, kClientWidth - 2 * kBorder,
                                      kClientHeight - kButtonsHeight - kBorder);
  tsGeneral = MakeTabSheet(this, pcPages, u"tsGeneral", u"General", kGeneralHelp);
  tsSummary = MakeTabSheet(this, pcPages, u"tsSummary", u"Summary", kSummaryHelp);
  tsSchedule = MakeTabSheet(this, pcPages, u"tsSchedule", u"Schedule", kScheduleHelp);
  tsCoach = MakeTabSheet(this, pcPages, u"tsCoach", u"Coach", kCoachHelp);
  tsCustomData = MakeTabSheet(this, pcPages, u"tsCustomData", u"Custom Data", kCustomHelp);
  BuildGeneral();
  BuildSummary();
  BuildSchedule();
  CoachPage = new TCoachPage(this);
  CoachPage->SetParent(tsCoach);
  CoachPage->SetAlign(alClient);
  pnlCustomData = MakePanel(this, tsCustomData, u"pnlCustomData", 0, 0, 10, 10);
  // The 10 by 10 size given at creation is a placeholder, since alClient stretches the panel over
  // the whole sheet.
  pnlCustomData->SetAlign(alClient);
  // The custom data panel comes with the document: until then its tab stays hidden.
  tsCustomData->SetTabVisible(false);
  pcPages->SetActivePage(tsGeneral);
  FHelp.ApplyToButton(*btnHelp);
  // The first focus is chosen on show because SetDocument may still change the active page and
  // hide controls after construction.
  OnShow = [this](TObject* s) { OnFormShow(s); };
}

TDocumentPropertyDialog::~TDocumentPropertyDialog() = default;

void TDocumentPropertyDialog::BuildGeneral() {
  ebName = MakeControl<TEdit>(this, tsGeneral, u"ebName", kFieldLeft, 12, kFieldWidth, 21);
  ebName->SetMaxLength(kMaxNameLength);
  MakeLabel(this, tsGeneral, u"lblName", u"&Name:", kLabelLeft, 16)->SetFocusControl(ebName);
  cbAssignedTo = MakeControl<TComboBox>(this, tsGeneral, u"cbAssignedTo", kFieldLeft, 42, kFieldWidth, 21);
  // Sorting moves items as they are added, so an item's index says nothing about the member's
  // place in the team.
  cbAssignedTo->SetSorted(true);
  lblAssignedTo = MakeLabel(this, tsGeneral, u"lblAssignedTo", u"&Assigned to:", kLabelLeft, 46);
  lblAssignedTo->SetFocusControl(cbAssignedTo);
  MakeLabel(this, tsGeneral, u"lblCreated", u"Created:", kLabelLeft, 80);
  lblCreatedText = MakeLabel(this, tsGeneral, u"lblCreatedText", u"NA", kFieldLeft, 80);
  MakeLabel(this, tsGeneral, u"lblCreatedBy", u"Created by:", kLabelLeft, 104);
  lblCreatedByText = MakeLabel(this, tsGeneral, u"lblCreatedByText", u"", kFieldLeft, 104);
}

// The rows of category and keywords begin at 12 and 40 and the description memo at 68. The memo
// therefore moves up by 68 - 12 = 56, kSummaryShift, when the two rows are hidden; moving a row
// here means adjusting that constant.
void TDocumentPropertyDialog::BuildSummary() {
  ebCategory = MakeControl<TEdit>(this, tsSummary, u"ebCategory", kFieldLeft, 12, kFieldWidth, 21);
  lblCategory = MakeLabel(this, tsSummary, u"lblCategory", u"&Category:", kLabelLeft, 16);
  lblCategory->SetFocusControl(ebCategory);
  ebKeywords = MakeControl<TEdit>(this, tsSummary, u"ebKeywords", kFieldLeft, 40, kFieldWidth, 21);
  lblKeywords = MakeLabel(this, tsSummary, u"lblKeywords", u"&Keywords:", kLabelLeft, 44);
  lblKeywords->SetFocusControl(ebKeywords);
  const auto memo = [this](const char16_t* name, int top) {
    auto* m = MakeControl<TMemo>(this, tsSummary, name, kFieldLeft, top, kFieldWidth, 76);
    m->SetScrollBars(ssVertical);
    m->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnMemoKeyDown(s, key, shift); };
    return m;
  };
  mleDescription = memo(u"mleDescription", 68);
  lblDescription = MakeLabel(this, tsSummary, u"lblDescription", u"&Description:", kLabelLeft, 70);
  lblDescription->SetFocusControl(mleDescription);
  mleComments = memo(u"mleComments", 150);
  lblComments = MakeLabel(this, tsSummary, u"lblComments", u"C&omments:", kLabelLeft, 152);
  lblComments->SetFocusControl(mleComments);
}

void TDocumentPropertyDialog::BuildSchedule() {
  FSchedule =
      std::make_unique<TSchedulePage>(*this, *tsSchedule, TSchedulePage::TLayout{kFieldLeft, kLabelLeft, 160, 160});
  // Has to come before the loop below, which already works on the dialog's own cbPercentComplete
  // pointer.
  ShareScheduleControls(*this, *FSchedule);
  const std::u16string format = LoadLvString(IDS_PERCENT_FORMAT);
  // Gives eleven items, 0 to 100 in steps of ten. The number goes along as the item's object, so
  // the text can follow the localized format without being parsed on the way back.
  for (int percent = 0; percent <= 100; percent += 10)
    cbPercentComplete->Items().AddObject(groundwork::Format(format.c_str(), percent), IntObject(percent));
}

void TDocumentPropertyDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, kClientHeight - kButtonsHeight, kClientWidth, kButtonsHeight);
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", 250, 8, mrOk, EButtonRole::Default);
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", 331, 8, mrCancel, EButtonRole::Cancel);
  // With mrNone a press on Help does not close the dialog, unlike the other two buttons, whose
  // results end the modal loop.
  btnHelp = MakeButton(this, pnlButtons, u"btnHelp", u"Help", 412, 8, mrNone);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel->OnClick = [this](TObject* s) { OnCancelClick(s); };
  btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
}

// ---------------------------------------------------------------------------------------
// Filling

void TDocumentPropertyDialog::SetDocument(CDocument* document, int startPage, EToolFields toolFields,
                                          EDocumentEditing editing) {
  FDocument = document;
  FToolFields = toolFields == EToolFields::Shown;
  FEditable = editing == EDocumentEditing::Editable;
  // Without a document the form stays as the constructor left it, and OK closes it without
  // writing.
  if (!document) return;
  const std::u16string name = document->GetName();
  SetCaption((name.empty() ? LoadLvString(IDS_UNTITLED) : name) + u" - Properties");
  FIsProject = dynamic_cast<CProjectDocument*>(document) != nullptr;
  // Relies on FDocument and FIsProject being set above, and must run before the read-only step at
  // the end so that the panel's controls exist by then.
  CreateCustomDataPanel();
  // Indexed by EStartPage, so the order here must match the enum: 2 opens tsSchedule, while -1 or
  // 7 fails the range test below and opens tsGeneral.
  TTabSheet* const pages[] = {tsGeneral, tsSummary, tsSchedule, tsCoach};
  if (FIsProject) {
    // A project document has no use for these three pages, so they are neither loaded here nor
    // written by OnOkClick.
    for (TTabSheet* page : {tsGeneral, tsSummary, tsSchedule}) page->SetTabVisible(false);
    pcPages->SetActivePage(tsCoach);
  } else {
    pcPages->SetActivePage(startPage >= spGeneral && startPage <= spCoach ? pages[startPage] : tsGeneral);
    LoadGeneral(toolFields);
  }
  // The coach page needs both the tool fields and a custom help object. CheckFields later looks at
  // the tab's visibility, so hiding it also switches off the coach check.
  if (document->GetCustomHelp() && FToolFields)
    CoachPage->Setup(document->GetCustomHelp(), FIsProject ? ckProject : ckTool);
  else
    tsCoach->SetTabVisible(false);
  // Comes last, when all pages are filled and the custom data panel has been built.
  if (!FEditable) SetFormReadOnly(*this);
}

// The project document shows its own data item against the "project" fields, a tool its
// data item against the "tool" fields of its project; outside a project there are none.
void TDocumentPropertyDialog::CreateCustomDataPanel() {
  // A tool finds its project through its parent. A parent of another kind, or none, makes the cast
  // null, and the null then passes through store and catalog without ending the method.
  auto* project = dynamic_cast<CProjectDocument*>(FIsProject ? FDocument : FDocument->GetParent());
  CDataItem* item = FIsProject ? project->GetProjectDataItem() : FDocument->GetDataItem();
  // CustomDataPanel then stays null, which the code using it has to allow for.
  if (!item) return;
  CDataStore* store = project ? project->GetDataStore() : nullptr;
  CCatalogItem* catalog = store ? store->GetCatalogItemByType(FIsProject ? u"project" : u"tool") : nullptr;
  CustomDataPanel = BuildCustomDataTab(*this, *tsCustomData, *pnlCustomData, item, catalog);
}

void TDocumentPropertyDialog::LoadGeneral(EToolFields toolFields) {
  // The status items must be in the box before LoadSchedule selects one of them.
  for (const auto& status : kStatuses)
    cbStatus->Items().AddObject(LoadLvString(status.stringId), IntObject(status.level));
  if (toolFields == EToolFields::Shown) {
    FillTeamMembers();
  } else {
    cbAssignedTo->SetVisible(false);
    lblAssignedTo->SetVisible(false);
    HideToolSummaryFields();
  }
  ebName->SetText(FDocument->GetName());
  if (CDocumentSummary* summary = FDocument->GetSummary()) {
    // Stays NA unless the time stamp is positive and both the date and the time can be formatted;
    // a date alone is not shown.
    std::u16string created = u"NA", date, time;
    if (summary->GetCreated() > 0 && FormatDate(summary->GetCreated(), u"dddddd", date) &&
        FormatTime(summary->GetCreated(), nullptr, time))
      created = date + u" " + time;
    lblCreatedText->SetCaption(created);
    lblCreatedByText->SetCaption(summary->GetCreatedBy());
    ebCategory->SetText(summary->GetCategory());
    ebKeywords->SetText(summary->GetKeywords());
    // Read with the same markup argument that WriteDocument passes when it stores the texts, so
    // both directions use the same form of the text.
    mleDescription->SetText(summary->GetDescription(/*markup=*/false));
    mleComments->SetText(summary->GetComments(/*markup=*/false));
  }
  if (FToolFields && FDocument->GetSchedule())
    LoadSchedule();
  else
    tsSchedule->SetTabVisible(false);
}

void TDocumentPropertyDialog::FillTeamMembers() {
  cbAssignedTo->Items().Clear();
  // The team is looked up from the document by class. If there is none, the cast yields null and
  // the list stays empty, but LoadSchedule still shows the stored assignee as text.
  auto* team = dynamic_cast<CTeamDocument*>(FDocument->QueryDocument(CTeamDocument::GetClassGuid()));
  CTeamMembers* members = team ? team->GetTeamMembers() : nullptr;
  if (!members) return;
  // The member pointer is borrowed from the team. WriteDocument stores the text of the box and
  // does not read this object.
  for (int i = 0; i < members->GetCount(); ++i)
    if (CTeamMember* member = members->GetAt(i))
      cbAssignedTo->Items().AddObject(member->GetName(), reinterpret_cast<TObject*>(member));
}

void TDocumentPropertyDialog::HideToolSummaryFields() {
  for (TControl* control : std::initializer_list<TControl*>{ebCategory, lblCategory, ebKeywords, lblKeywords})
    control->SetVisible(false);
  // Labels and memos move by the same distance and so stay aligned: the description memo goes from
  // 68 to 12 and the comments memo from 150 to 94.
  for (TControl* control : std::initializer_list<TControl*>{mleDescription, lblDescription, mleComments, lblComments})
    control->SetTop(control->Top() - kSummaryShift);
}

void TDocumentPropertyDialog::LoadSchedule() {
  CDocumentSchedule* schedule = FDocument->GetSchedule();
  // The assignee is part of the schedule although its box sits on the General page, so it is
  // loaded and written together with the dates.
  cbAssignedTo->SetText(schedule->GetAssigned());
  // The order is start, due, actual start and completion; all four are dates, so the compiler
  // would not notice a swap.
  FSchedule->LoadDates({schedule->GetStartDate(), schedule->GetEndDate(), schedule->GetActualStartDate(),
                        schedule->GetCompletionDate()});
  FSchedule->SelectStatus(schedule->GetStatus());
  // A stored fraction of no whole percentage leaves the box without a selection.
  const double percent = Round(schedule->GetPercentComplete() * 100, -2);
  const int whole = static_cast<int>(percent);
  FSchedule->SelectPercent(percent == whole ? whole : -1);
}

// ---------------------------------------------------------------------------------------
// Dates

void TDocumentPropertyDialog::EnterDateText(TNxDatePicker* picker, const std::u16string& text) {
  FSchedule->EnterDateText(picker, text);
}

void TDocumentPropertyDialog::Dispatch(TMessage& Message) {
  // The schedule page sees each message first, and one it reports as handled does not reach the
  // form's own dispatch.
  if (!FSchedule->HandleMessage(Message)) TForm::Dispatch(Message);
}

// ---------------------------------------------------------------------------------------
// OK, Cancel and Help

TDocumentPropertyDialog::OkError TDocumentPropertyDialog::CheckFields() const {
  // With an empty name and a coach file without a title, the coach error is the one returned; the
  // name error shows at the next OK, once the title is there.
  OkError error;
  if (!FIsProject) {
    const std::u16string name = ebName->Text();
    CDocument* project = FDocument->QueryDocument(CProjectDocument::GetClassGuid());
    // Names are compared within one project, so a document outside a project has no rival. The
    // search can also return the edited document itself, which the test against FDocument below
    // lets pass.
    CDocument* other = project ? FindDocumentByName(project->GetDocs(), CDocumentFindByName(name.c_str())) : nullptr;
    if (name.empty())
      error = {IDS_ENTER_VALID_TOOL_NAME, tsGeneral, ebName};
    else if (other && other != FDocument)
      error = {IDS_TOOL_EXISTS, tsGeneral, ebName};
  }
  if (tsCoach->TabVisible() && !CoachPage->ebCoachFile->Text().empty() && CoachPage->ebTitle->Text().empty())
    error = {IDS_COACH_ENTER_TITLE, tsCoach, CoachPage->ebTitle};
  return error;
}

void TDocumentPropertyDialog::OnOkClick(TObject*) {
  // Keeps a second press out while the handler runs. A path that leaves the dialog open has to
  // enable the button again, or the user could no longer accept.
  btnOk->SetEnabled(false);
  // An invalid custom value stops OK before the other checks show theirs.
  if (FDocument && !FIsProject && !AcceptCustomDataTab(CustomDataPanel, *this, *pcPages, *tsCustomData, *btnOk)) return;
  const OkError error = FDocument ? CheckFields() : OkError{};
  if (error.stringId) {
    // The page comes to the front first, because the balloon points at a control that is not
    // visible on an inactive page.
    if (pcPages->ActivePage() != error.page) pcPages->SetActivePage(error.page);
    ShowBalloonHintForControl(LoadLvString(error.stringId), bkError, error.control);
    btnOk->SetEnabled(true);
    // The button has already set the form's result to mrOk before its click handler runs;
    // resetting it to mrNone is what keeps the dialog open.
    SetModalResult(mrNone);
    return;
  }
  if (!FDocument) return;
  if (!FIsProject) {
    WriteDocument();
    if (CustomDataPanel) CustomDataPanel->Commit();
  }
  CCustomHelp* coach = FDocument->GetCustomHelp();
  // Without a view model the coach page is given a null name provider. When Apply returns false,
  // the dialog stays open in the same way as after a failed check.
  if (FToolFields && coach &&
      !CoachPage->Apply(FHelp.ViewModel() ? FHelp.ViewModel()->GetProductNameProvider() : nullptr)) {
    btnOk->SetEnabled(true);
    SetModalResult(mrNone);
  }
}

// Expects a name that CheckFields has accepted, as it does no checking of its own.
void TDocumentPropertyDialog::WriteDocument() {
  FDocument->SetName(ebName->Text().c_str());
  if (CDocumentSummary* summary = FDocument->GetSummary()) {
    // When the tool fields are hidden, these two boxes still hold what LoadGeneral put there, so
    // writing them returns the stored texts.
    summary->SetCategory(ebCategory->Text().c_str());
    summary->SetKeywords(ebKeywords->Text().c_str());
    summary->SetDescription(mleDescription->Text().c_str(), /*markup=*/false);
    summary->SetComments(mleComments->Text().c_str(), /*markup=*/false);
  }
  CDocumentSchedule* schedule = FDocument->GetSchedule();
  // In both cases LoadSchedule did not run, and the empty controls would overwrite the stored
  // assignee and dates.
  if (!FToolFields || !schedule) return;
  schedule->SetAssigned(cbAssignedTo->Text().c_str());
  // The status and percentage first: the rules they run settle on the dates set after.
  // A box without a selection keeps the stored value.
  if (cbStatus->ItemIndex() >= 0) schedule->SetStatus(ObjectInt(cbStatus->Items().Objects(cbStatus->ItemIndex())));
  // The inverse of the loading step: item 70 is stored as 0.7.
  if (cbPercentComplete->ItemIndex() >= 0)
    schedule->SetPercentComplete(ObjectInt(cbPercentComplete->Items().Objects(cbPercentComplete->ItemIndex())) * 0.01);
  schedule->SetStartDate(FSchedule->WholeDay(TSchedulePage::dfStart));
  schedule->SetEndDate(FSchedule->WholeDay(TSchedulePage::dfDue));
  schedule->SetActualStartDate(FSchedule->WholeDay(TSchedulePage::dfActualStart));
  schedule->SetCompletionDate(FSchedule->WholeDay(TSchedulePage::dfCompletion));
}

// The custom data panel puts its values back as the dialog closes without OK.
void TDocumentPropertyDialog::OnCancelClick(TObject*) {}

void TDocumentPropertyDialog::OnFormShow(TObject*) {
  TTabSheet* page = pcPages->ActivePage();
  TWinControl* first = nullptr;
  if (page == tsGeneral)
    first = ebName;
  else if (page == tsSummary)
    first = ebCategory;
  else if (page == tsSchedule)
    first = dtpStartDate;
  else if (page == tsCoach)
    first = CoachPage->ebTitle;
  // A hidden or disabled control cannot take the focus. With the tool fields hidden, ebCategory is
  // invisible and no control is chosen; the Custom Data page has no entry above and also leaves
  // the focus alone.
  if (first && first->Enabled() && first->Visible()) SetActiveControl(first);
}

// Gives Escape inside a memo the same result as the Cancel button, without depending on the memo
// to pass the key on.
void TDocumentPropertyDialog::OnMemoKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

void TDocumentPropertyDialog::btnHelpClick(TObject*) {
  // Asks for the topic of the page in front, not of the form: with Schedule active the context is
  // kScheduleHelp.
  if (TTabSheet* page = pcPages->ActivePage()) Application->HelpContext(page->HelpContext());
}

// Command and data play no part, so one rule decides for every help request of the form.
bool TDocumentPropertyDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) { return FHelp.CancelHelp(CallHelp); }

void ShowToolPropertyDialog(TBaseView& view, int startPage) {
  CDocument* document = view.GetDocument();
  if (!document) return;
  // Lives on the stack, with the view as its component owner, and is destroyed when the function
  // returns. The result of ShowModal is not needed because OnOkClick has written the document by
  // then.
  TDocumentPropertyDialog dialog(&view);
  dialog.SetDocument(document, startPage, EToolFields::Shown,
                     view.IsEditable() ? EDocumentEditing::Editable : EDocumentEditing::ReadOnly);
  dialog.ShowModal();
}
