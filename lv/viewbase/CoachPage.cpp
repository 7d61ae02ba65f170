/*
 * Builds the frame that edits one coach and the modal dialog around it. Setup copies the coach's
 * values into the controls; from then on the handlers work on the controls alone until the OK
 * handler calls Apply, which writes them back. A change of the location field restarts a timer,
 * and its expiry decides which save options are offered, while loads made by the code go around
 * that handler. The location shown at load is remembered, and both Apply and the focus handler
 * compare the field with it to tell an untouched field from a new choice.
 */
#include "lv/viewbase/CoachPage.h"

#include "core/document/CustomHelp.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/InstructionsDialog.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timers.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/MhtCreator.h"

using namespace vcl;

namespace {

constexpr int kBalloonError = 1;
constexpr char16_t kWebPrefix[] = u"www.", kHttpPrefix[] = u"http://";
constexpr char16_t kPageExtensions[] = u".htm, .html";

bool IsExistingFile(const std::u16string& path) { return !path.empty() && groundwork::FileExists(path); }

// The word of the coach kind after "Save copy of coach in the"; none for another kind.
std::u16string KindWord(ECoachKind kind) {
  // A value outside the four falls through to an empty word, so the caption built in Setup then
  // simply ends after "in the ".
  switch (kind) {
    case ckProject: return LoadLvString(IDS_COACH_KIND_PROJECT);
    case ckPhase: return LoadLvString(IDS_COACH_KIND_PHASE);
    case ckTool: return LoadLvString(IDS_COACH_KIND_TOOL);
    case ckTemplate: return LoadLvString(IDS_COACH_KIND_TEMPLATE);
  }
  return {};
}

// Holds the coach's notifications, so that its observers hear the changes once, at the end.
class CHeldNotifications {
 public:
  // Begin and end are paired by scope, so every return in Apply, refusals included, releases the
  // notifications. Copying is barred because a second object would end the same update twice.
  explicit CHeldNotifications(CCustomHelp& coach) : m_coach(coach) { m_coach.BeginUpdate(); }
  ~CHeldNotifications() { m_coach.EndUpdate(); }
  CHeldNotifications(const CHeldNotifications&) = delete;
  CHeldNotifications& operator=(const CHeldNotifications&) = delete;

 private:
  // Only a reference: the coach must outlive this object.
  CCustomHelp& m_coach;
};

// Creates a control that its owner frees, so callers keep plain pointers. The rectangle gives
// edges, not a size: Rect(8, 24, 410, 45) makes a box 402 wide and 21 high. In the VCL a control
// may take its name as its caption, so the caption is set after the name; the other order could
// leave an edit field showing its own name.
template <class Control>
Control* Place(TWinControl* parent, TComponent* owner, const char16_t* name, const char16_t* caption, TRect bounds) {
  auto* control = new Control(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetCaption(caption);
  control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return control;
}

}  // namespace

// ---- TCoachPage -------------------------------------------------------------------------

TCoachPage::TCoachPage(TComponent* owner) : TFrame(owner) {
  SetName(u"CoachPage");
  SetWidth(418);
  SetHeight(240);
  SetHelpContext(kHelpContext);
  CreateComponents();
  // Bound last, because the handler touches the link label and the radio buttons that
  // CreateComponents makes.
  OnEnter = [this](TObject* sender) { OnCoachSelectorShow(sender); };
}

void TCoachPage::CreateComponents() {
  lblTitle = Place<TLabel>(this, this, u"lblTitle", u"&Title:", Rect(8, 8, 200, 21));
  ebTitle = Place<TEdit>(this, this, u"ebTitle", u"", Rect(8, 24, 410, 45));
  // Limits what is typed; SuggestTitle cuts its proposals to the same length itself.
  ebTitle->SetMaxLength(kMaxTitle);
  lblTitle->SetFocusControl(ebTitle);
  lblCoachFile = Place<TLabel>(this, this, u"lblCoachFile", u"Coach file or Web &page:", Rect(8, 52, 300, 65));
  ebCoachFile = Place<TEdit>(this, this, u"ebCoachFile", u"", Rect(8, 68, 410, 89));
  lblCoachFile->SetFocusControl(ebCoachFile);
  ebCoachFile->OnChange = [this](TObject* sender) { OnFileWebPageChange(sender); };
  lblBrowseFor = Place<TLabel>(this, this, u"lblBrowseFor", u"Browse for:", Rect(8, 100, 80, 113));
  btnFile = Place<TButton>(this, this, u"btnFile", u"&File...", Rect(88, 95, 178, 120));
  btnFile->OnClick = [this](TObject* sender) { OnBrowseFileClick(sender); };
  btnWebPage = Place<TButton>(this, this, u"btnWebPage", u"&Web Page...", Rect(186, 95, 276, 120));
  btnWebPage->OnClick = [this](TObject* sender) { OnBrowseWebPageClick(sender); };
  CreateSaveOptions();
  btnClear = Place<TButton>(this, this, u"btnClear", u"&Clear Coach", Rect(8, 210, 108, 235));
  btnClear->OnClick = [this](TObject* sender) { OnClearCoachClick(sender); };
  dlgOpen = new TOpenDialog(this);
  dlgOpen->SetName(u"dlgOpen");
  dlgOpen->Options = ofHideReadOnly | ofNoChangeDir | ofPathMustExist | ofFileMustExist | ofEnableSizing;
  // These events come from the whole application: idle keeps the Clear button in step with the
  // fields, and activation notices the return from the browser.
  aeEvents = new TApplicationEvents(this);
  aeEvents->OnIdle = [this](TObject* sender, bool& done) { OnCoachSelectorIdle(sender, done); };
  aeEvents->OnActivate = [this](TObject* sender) { OnCoachSelectorActivate(sender); };
  tTimer = new TTimer(this);
  // The timer waits switched off; OnFileWebPageChange is what starts it.
  tTimer->SetEnabled(false);
  tTimer->SetInterval(kSaveOptionsDelayMs);
  tTimer->OnTimer = [this](TObject* sender) { OnTimerExpired(sender); };
}

void TCoachPage::CreateSaveOptions() {
  lblOptions = Place<TLabel>(this, this, u"lblOptions", u"Options", Rect(8, 128, 60, 141));
  bvSaveOptions = new TBevel(this);
  bvSaveOptions->SetName(u"bvSaveOptions");
  bvSaveOptions->SetParent(this);
  bvSaveOptions->SetShape(bsTopLine);
  bvSaveOptions->SetBounds(60, 134, 350, 2);
  pnlSaveOptions = Place<TPanel>(this, this, u"pnlSaveOptions", u"", Rect(16, 142, 410, 182));
  pnlSaveOptions->SetBevelOuter(bvNone);
  // Both radio buttons are children of the panel, so one EnableControlTree call on the panel
  // switches them together. The check box below sits on the frame and stays usable while they are
  // disabled.
  rbSaveInside =
      Place<TRadioButton>(pnlSaveOptions, this, u"rbSaveInside", u"&Save copy of coach in the ", Rect(0, 2, 390, 19));
  rbSaveInside->SetChecked(true);
  rbLinkToCoach = Place<TRadioButton>(pnlSaveOptions, this, u"rbLinkToCoach", u"&Link to external coach document",
                                      Rect(0, 22, 390, 39));
  xbSeparateWindow =
      Place<TCheckBox>(this, this, u"xbSeparateWindow", u"&Display coach in a separate window instead of a task pane",
                       Rect(16, 186, 410, 203));
  lblLink = Place<TLabel>(this, this, u"lblLink", u"Learn more about save options", Rect(250, 215, 410, 228));
  lblLink->Font().SetColor(clBlue);
  lblLink->SetVisible(false);
  lblLink->SetEnabled(false);
  lblLink->OnClick = [this](TObject* sender) { OnLinkClick(sender); };
  lblLink->OnMouseEnter = [this](TObject* sender) { OnLinkMouseEnter(sender); };
  lblLink->OnMouseLeave = [this](TObject* sender) { OnLinkMouseLeave(sender); };
}

void TCoachPage::ShowLocationQuietly(const std::u16string& text) {
  const TNotifyEvent change = std::move(ebCoachFile->OnChange);
  ebCoachFile->OnChange = nullptr;
  ebCoachFile->SetText(text);
  ebCoachFile->OnChange = change;
}

void TCoachPage::Setup(CCustomHelp* coach, ECoachKind kind) {
  m_pCoach = coach;
  // Without a coach the controls stay as built, and a later Apply accepts without writing
  // anything.
  if (!coach) return;
  xbSeparateWindow->SetVisible(true);
  xbSeparateWindow->SetChecked(coach->GetSeparateWindow());
  // The word is added to the caption already there, so a second Setup on the same frame would add
  // a second word.
  rbSaveInside->SetCaption(rbSaveInside->Caption() + KindWord(kind));
  // A phase's coach always opens in a window of its own.
  if (kind == ckPhase) {
    xbSeparateWindow->SetVisible(false);
    xbSeparateWindow->SetChecked(true);
  }
  ebTitle->SetText(coach->GetTitle());
  // A stored title counts as typed, so browsing for another page does not replace it; an empty one
  // is open to a proposal.
  ebTitle->SetModified(!ebTitle->Text().empty());
  const std::u16string location = coach->GetLocation();
  const bool stored = coach->GetInternalStorage();
  // A stored copy of a page file shows its name only: "/docs/coach.htm" appears as "coach.htm".
  // Linked files and web addresses appear in full.
  m_initialLocation = stored && !groundwork::IsWebPageOrWebFile(location.c_str(), u"")
                          ? groundwork::ExtractFileName(location)
                          : location;
  ShowLocationQuietly(m_initialLocation);
  // This gets the full location, as the bare name in the field would not lead to the file. It also
  // picks a radio button from what it finds, so the stored choice has to be set after it.
  UpdateSaveOptions(location);
  rbSaveInside->SetChecked(stored);
  rbLinkToCoach->SetChecked(!stored);
  if (ebCoachFile->Text().empty()) EnableControlTree(pnlSaveOptions, false, /*children=*/true);
}

void TCoachPage::SuggestTitle(const std::u16string& text) {
  // Proposals are marked as unmodified at the end, so a later one may replace an earlier one. A
  // title the user typed and then emptied is open to a proposal again.
  if (!ebTitle->Text().empty() && ebTitle->Modified()) return;
  // A web address keeps its host and path ("http://www.example.org/a.htm" gives
  // "www.example.org/a.htm"): only a backslash or a colon ends its leading part. A file
  // gives its name.
  std::u16string name;
  if (IsWebAddress(text)) {
    const std::size_t last = text.find_last_of(u"\\:");
    name = groundwork::Trim(text.substr(last == std::u16string::npos ? 0 : last + 1).c_str());
  } else {
    name = groundwork::Trim(groundwork::ExtractFileName(text).c_str());
  }
  if (name.starts_with(u"//")) name.erase(0, 2);
  // A text that ends in its separator leaves no name, so the whole text serves as the title.
  if (name.empty()) name = text;
  ebTitle->SetText(name.substr(0, kMaxTitle));
  ebTitle->SetModified(false);
}

void TCoachPage::UpdateSaveOptions(const std::u16string& path) {
  Corvanta::TAutoCursor wait;
  // An existing file allows both choices and preselects the copy. Anything else preselects the
  // link, and the panel is then enabled only for an address that answers. The order of the last
  // test keeps the network out of it for a text that is no web address.
  if (IsExistingFile(path)) {
    EnableControlTree(pnlSaveOptions, true, /*children=*/true);
    rbSaveInside->SetChecked(true);
    return;
  }
  rbLinkToCoach->SetChecked(true);
  EnableControlTree(pnlSaveOptions, IsWebAddress(path) && IsUrlReachable(path), /*children=*/true);
}

// ---- Apply ----

bool TCoachPage::Apply(presenters::IProductNameProvider* provider) {
  if (!m_pCoach) return true;
  const std::u16string text = ebCoachFile->Text();
  const std::u16string sender = provider && provider->GetProductName() ? provider->GetProductName() : u"";
  const CHeldNotifications held(*m_pCoach);
  // An empty location means removal, not an error; the title field is not looked at.
  if (text.empty()) {
    RemoveCoach();
    return true;
  }
  if (!groundwork::IsWebPageOrWebFile(text.c_str(), kPageExtensions)) {
    ShowMessageBox(LoadLvString(IDS_COACH_NOT_A_PAGE), mtError, MsgDlgSet({mbOK}));
    return false;
  }
  return ApplyPage(text, sender);
}

void TCoachPage::RemoveCoach() {
  m_pCoach->SetTitle(u"");
  m_pCoach->SetLocation(u"");
  // A coach may have no storage object, and then there is no copy to clear.
  if (CDataStorage* storage = m_pCoach->GetStorage()) storage->Clear();
  m_pCoach->SetSeparateWindow(xbSeparateWindow->Checked());
}

// Checks and archives first and writes only when all of it worked, so that a refusal
// leaves the coach as it was.
bool TCoachPage::ApplyPage(const std::u16string& text, const std::u16string& sender) {
  const bool saveInside = rbSaveInside->Checked();
  const bool found = IsExistingFile(text) || (IsWebAddress(text) && IsUrlReachable(text));
  // Refuses only when a copy is wanted of a new entry that cannot be found. An untouched field
  // passes, so the title of a stored copy can still be edited after its source file has gone.
  if (saveInside && !found && ebCoachFile->Modified() && text != m_initialLocation) {
    ShowMessageBox(FormatMessageResource(IDS_COACH_FILE_MISSING, {text}), mtError, MsgDlgSet({mbOK}));
    return false;
  }
  // Tells whether location and storage are rewritten. Take a stored "/docs/coach.htm" shown as
  // "coach.htm": if that bare name finds no file, saveInside makes this false, and only the title
  // and the window choice are written. A link is rewritten even when its target does not answer.
  const bool relink = found || !saveInside;
  // The field still shows the file name of a stored copy: its full location stays.
  const bool keepLocation = groundwork::ExtractFileName(m_pCoach->GetLocation()) == text;
  // The archive is made from the full location, since the shown name alone need not lead to the
  // page.
  const std::u16string location = keepLocation ? std::u16string(m_pCoach->GetLocation()) : text;
  std::string archive;
  if (relink && saveInside) {
    const Corvanta::TAutoCursor wait;
    // The last step that can refuse; the setters must stay below it, or a failed archive would
    // leave the coach half changed.
    if (!ArchiveAddress(location, sender, CMhtCreator::kWriteBaseLocation, archive)) {
      ShowMessageBox(LoadLvString(IDS_COACH_NOT_ARCHIVED), mtInformation, MsgDlgSet({mbOK}));
      return false;
    }
  }
  m_pCoach->SetTitle(ebTitle->Text().c_str());
  m_pCoach->SetSeparateWindow(xbSeparateWindow->Checked());
  if (!relink) return true;  // a stored copy whose file has gone stays as it is
  if (!keepLocation) m_pCoach->SetLocation(text.c_str());
  if (CDataStorage* storage = m_pCoach->GetStorage()) {
    // A link keeps no copy, so whatever an earlier choice stored is cleared.
    if (saveInside)
      storage->SetBinary(reinterpret_cast<const unsigned char*>(archive.data()), static_cast<int32_t>(archive.size()));
    else
      storage->Clear();
  }
  return true;
}

// ---- Typing and browsing ----

void TCoachPage::OnFileWebPageChange(TObject*) {
  // Stopping and restarting counts the 500 ms from the latest change, so typing an address does
  // not test its reachability letter by letter.
  tTimer->SetEnabled(false);
  const std::u16string text = ebCoachFile->Text();
  if (platform::AsciiLower(text).starts_with(kWebPrefix)) {
    const int caret = ebCoachFile->SelStart();
    const std::u16string http = kHttpPrefix;
    ebCoachFile->SetText(http + text);
    // Setting the text by code clears the edit control's modified flag, and ApplyPage reads that
    // flag to recognise a user's entry. The browse handlers set it for the same reason.
    ebCoachFile->SetModified(true);
    ebCoachFile->SetSelStart(caret + static_cast<int>(http.size()));
  }
  tTimer->SetEnabled(true);
}

void TCoachPage::OnTimerExpired(TObject*) {
  // A VCL timer repeats until it is disabled; one test per pause in typing is enough.
  tTimer->SetEnabled(false);
  const std::u16string stored = m_pCoach ? m_pCoach->GetLocation() : u"";
  const std::u16string text = ebCoachFile->Text();
  // A field that still shows the bare name of the stored location is tested by its full location
  // instead.
  UpdateSaveOptions(!stored.empty() && text == groundwork::ExtractFileName(stored) ? stored : text);
}

void TCoachPage::OnBrowseFileClick(TObject*) {
  dlgOpen->FilterIndex = 1;
  dlgOpen->FileName.clear();
  dlgOpen->Filter = LoadLvString(IDS_COACH_OPEN_FILTER);
  dlgOpen->Title = LoadLvString(IDS_COACH_OPEN_TITLE);
  dlgOpen->Options |= ofNoChangeDir;
  InitFileDialog(*dlgOpen, nullptr);
  dlgOpen->OnShow = [this](TObject*) { SetFileDialogButtonText(*dlgOpen, 0, LoadLvString(IDS_COACH_OPEN_BUTTON)); };
  if (dlgOpen->Execute()) {
    StoreFileDialogFolder(*dlgOpen);
    ebCoachFile->SetText(dlgOpen->FileName);
    ebCoachFile->SetModified(true);
    SuggestTitle(groundwork::ExtractFileName(dlgOpen->FileName));
  }
  // Runs after a cancelled dialog too, because the set-up above was done before Execute.
  FreeFileDialogEvents(*dlgOpen);
}

void TCoachPage::OnBrowseWebPageClick(TObject*) {
  // The flag is raised only when the browser was started; otherwise the next activation would put
  // an unrelated clipboard address into the field.
  if (StartBrowserForWebPage(this, EInstructionKind::kCoach, ebCoachFile->Text())) m_waitingForBrowser = true;
}

// Back from the browser: the address the user copied there.
void TCoachPage::OnCoachSelectorActivate(TObject*) {
  if (!m_waitingForBrowser) return;
  // Lowered before the clipboard is read, so only the first return counts, whether or not it
  // brings an address.
  m_waitingForBrowser = false;
  const std::u16string address = ClipboardWebAddress();
  if (address.empty()) return;
  ebCoachFile->SetText(address);
  ebCoachFile->SetModified(true);
  SuggestTitle(address);
}

void TCoachPage::OnClearCoachClick(TObject*) {
  // Clearing changes the controls only. The coach itself is emptied when OK calls Apply with the
  // empty location, so Cancel still keeps it.
  btnClear->SetEnabled(false);
  ebTitle->SetText(u"");
  ShowLocationQuietly(u"");
  // The quiet assignment starts no timer, so the options are updated here directly; an empty path
  // disables them.
  UpdateSaveOptions(u"");
  xbSeparateWindow->SetChecked(false);
  btnClear->SetEnabled(true);
}

void TCoachPage::OnCoachSelectorIdle(TObject*, bool&) {
  // Worked out on idle, so it holds whichever handler changed the fields.
  btnClear->SetEnabled(!ebTitle->Text().empty() || !ebCoachFile->Text().empty());
}

// When the focus enters the frame the stored choice shows again, unless another location
// has been chosen since: its options follow that location (re-activating the dialog after
// the file dialog, say, keeps them).
void TCoachPage::OnCoachSelectorShow(TObject*) {
  lblLink->Font().SetColor(clBlue);
  if (ebCoachFile->Text() != m_initialLocation) return;
  const bool stored = m_pCoach && m_pCoach->GetInternalStorage();
  rbSaveInside->SetChecked(stored);
  rbLinkToCoach->SetChecked(!stored);
}

void TCoachPage::OnLinkClick(TObject*) { Application->HelpContext(HelpContext()); }

void TCoachPage::OnLinkMouseEnter(TObject*) {
  lblLink->Font().SetStyle(lblLink->Font().Style() | fsUnderline);
  lblLink->SetCursor(crHandPoint);
}

void TCoachPage::OnLinkMouseLeave(TObject*) {
  lblLink->Font().SetStyle(lblLink->Font().Style() & ~static_cast<TFontStyles>(fsUnderline));
  lblLink->SetCursor(crDefault);
}

// ---- TCoachDialog -----------------------------------------------------------------------

TCoachDialog::TCoachDialog(TComponent* owner) : TForm(owner) {
  SetName(u"CoachDialog");
  SetCaption(u"Edit Coach");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(418);
  SetClientHeight(287);
  CoachPage = new TCoachPage(this);
  CoachPage->SetParent(this);
  CoachPage->SetBounds(0, 0, 418, 244);
  btnOK = AddButton(u"btnOK", u"OK", mrOk, 176);
  btnOK->SetDefault(true);
  btnOK->OnClick = [this](TObject* sender) { OnOkClick(sender); };
  btnCancel = AddButton(u"btnCancel", u"Cancel", mrCancel, 256);
  btnCancel->SetCancel(true);
  btnHelp = new TBitBtn(this);
  btnHelp->SetName(u"btnHelp");
  btnHelp->SetParent(this);
  btnHelp->SetCaption(u"Help");
  btnHelp->SetBounds(336, 252, 75, 25);
  btnHelp->SetEnabled(false);
  btnHelp->SetVisible(false);
  btnHelp->OnClick = [this](TObject* sender) { OnHelpClick(sender); };
  OnShow = [this](TObject* sender) { OnFormShow(sender); };
  // The button starts hidden and disabled; this call then applies the help rule to it.
  m_help.ApplyToButton(*btnHelp);
}

TCoachDialog::~TCoachDialog() = default;

TButton* TCoachDialog::AddButton(const char16_t* name, const char16_t* caption, TModalResult result, int left) {
  auto* button = Place<TButton>(this, this, name, caption, Rect(left, 252, left + 75, 277));
  button->SetModalResult(result);
  return button;
}

void TCoachDialog::Setup(CCustomHelp* coach, EEditable editable, ECoachKind kind) {
  SetHelpContext(kHelpContext);
  if (coach) {
    CoachPage->Setup(coach, kind);
    SetCaption(LoadLvString(coach->IsEnabled() ? IDS_COACH_EDIT_CAPTION : IDS_COACH_ADD_CAPTION));
  }
  if (editable == EEditable::kReadOnly) SetFormReadOnly(*this);
}

void TCoachDialog::OnOkClick(TObject*) {
  // Apply may wait for the network, and a second click must not start it again meanwhile.
  btnOK->SetEnabled(false);
  bool accepted = false;
  // A location needs a title. With both fields empty the call goes on to Apply, which removes the
  // coach.
  if (!CoachPage->ebCoachFile->Text().empty() && CoachPage->ebTitle->Text().empty())
    ShowBalloonHintForControl(LoadLvString(IDS_COACH_ENTER_TITLE), kBalloonError, CoachPage->ebTitle);
  else
    accepted = CoachPage->Apply(m_help.ViewModel() ? m_help.ViewModel()->GetProductNameProvider() : nullptr);
  // The button carries mrOk by itself; the value set here replaces it, and mrNone keeps the dialog
  // open.
  SetModalResult(accepted ? mrOk : mrNone);
  btnOK->SetEnabled(true);
}

void TCoachDialog::OnFormShow(TObject*) {
  // Focusing a disabled or hidden control raises an error in the VCL, hence the test.
  if (CoachPage->ebTitle->CanFocus()) CoachPage->ebTitle->SetFocus();
}

void TCoachDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

void EditCoach(CCustomHelp* coach, ECoachKind kind) {
  // The pointer frees the dialog when the call ends. Application is its owner too, but a VCL
  // component leaves its owner's list when it is destroyed, so it is not freed twice.
  std::unique_ptr<TCoachDialog> dialog(new TCoachDialog(Application));
  dialog->Setup(coach, TCoachDialog::EEditable::kEditable, kind);
  dialog->ShowModal();
}
