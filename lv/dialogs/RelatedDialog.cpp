/*
 * Edits a related document through two fields, a display name and a link, plus a choice between a
 * stored copy and a plain link. SetDocument must run before the dialog is shown, because it fills
 * the fields and remembers the link as shown; without a document, OK does nothing. Changes to the
 * link, whether typed, picked as a file or brought back from the browser, restart a timer, and
 * only when that fires are the save options worked out again. OK runs Accept, which checks the
 * input, writes link and copy to the document and finally makes the name unique; a refusal leaves
 * the dialog open.
 */
#include "lv/dialogs/RelatedDialog.h"

#include <unistd.h>

#include "core/document/RelatedDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/InstructionsDialog.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Timers.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;

namespace {

constexpr int kClientWidth = 380, kClientHeight = 236;
constexpr int kLinkGap = 8;  // between the help link and OK
constexpr int kBalloonError = 1;
constexpr int kUpdateDelayMs = 500;
// This list decides the wording of the options. The list below, without .mht, decides in StoreCopy
// whether a web archive has to be written first.
constexpr const char16_t kWebExtensions[] = u".htm, .html, .mht";
constexpr const char16_t kArchivedExtensions[] = u".htm, .html";
constexpr const char16_t kFileFilter[] =
    u"All files (*.*)|*.*|Statistics files (*.csv;*.sav;*.mtw)|*.csv;*.sav;*.mtw|Microsoft Word Documents "
    u"(*.doc)|*.doc|Microsoft Excel files (*.xls)|*.xls|Microsoft PowerPoint Presentations (*.ppt)|*.ppt|Microsoft "
    u"Visio files (*.vsd)|*.vsd|Microsoft Project files (*.mpp)|*.mpp";

// The length test comes first, so a text shorter than the prefix never matches.
bool BeginsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && platform::EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

// The file-name part of a path or address.
std::u16string FileNamePart(const std::u16string& text) {
  const std::size_t slash = text.find_last_of(u"/\\");
  return slash == std::u16string::npos ? text : text.substr(slash + 1);
}

bool IsExistingFile(const std::u16string& link) { return !link.empty() && groundwork::FileExists(link); }

// Every document of the tree below (and with) `root`.
void CollectDocuments(CDocument* root, std::vector<CDocument*>& out) {
  // Ends the recursion and also covers a project that is not there: the list then stays as it was.
  // Parents come before their children.
  if (!root) return;
  out.push_back(root);
  if (CDocuments* children = root->GetDocs())
    for (uint32_t i = 0; i < static_cast<uint32_t>(children->GetCount()); ++i)
      CollectDocuments(children->GetAt(i), out);
}

}  // namespace

TRelatedDialog::TRelatedDialog(TComponent* AOwner) : TForm(AOwner) {
  TForm::SetName(u"RelatedDialog");
  SetCaption(u"Related Document");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetHelpContext(kHelpContext);
  ebDisplay = MakeControl<TEdit>(this, this, u"ebDisplay", 12, 28, 356, 21);
  MakeLabel(this, this, u"lblDisplay", u"&Name to display within project:", 12, 10)->SetFocusControl(ebDisplay);
  ebRelatedDocument = MakeControl<TEdit>(this, this, u"ebRelatedDocument", 12, 76, 356, 21);
  ebRelatedDocument->OnChange = [this](TObject* s) { OnLinkChange(s); };
  MakeLabel(this, this, u"lblRelated", u"Related document file or Web &page:", 12, 58)
      ->SetFocusControl(ebRelatedDocument);
  MakeLabel(this, this, u"lblBrowse", u"Browse for:", 12, 110);
  btnFile = MakeButton(this, this, u"btnFile", u"&File...", 88, 104, mrNone);
  btnFile->OnClick = [this](TObject* s) { OnFileClick(s); };
  btnWebPage = MakeButton(this, this, u"btnWebPage", u"&Web Page...", 170, 104, mrNone);
  btnWebPage->SetWidth(90);
  btnWebPage->OnClick = [this](TObject* s) { OnWebPageClick(s); };
  MakeLabel(this, this, u"lblOptions", u"Options", 12, 138);
  pnlOptions = MakePanel(this, this, u"pnlOptions", 20, 154, 348, 44);
  rbSaveInside = MakeControl<TRadioButton>(this, pnlOptions, u"rbSaveInside", 0, 2, 348, 17);
  rbSaveInside->SetCaption(u"&Save copy of document in the project");
  rbLinkToDocument = MakeControl<TRadioButton>(this, pnlOptions, u"rbLinkToDocument", 0, 24, 348, 17);
  rbLinkToDocument->SetCaption(u"&Link to external document");
  BuildButtons();
  dlgOpen = new TOpenDialog(this);
  tmUpdate = new TTimer(this);
  // The timer stays off until OnLinkChange starts it, so an untouched link is not checked again.
  tmUpdate->SetEnabled(false);
  tmUpdate->SetInterval(kUpdateDelayMs);
  tmUpdate->OnTimer = [this](TObject* s) { OnTimer(s); };
  aeEvents = new TApplicationEvents(this);
  aeEvents->OnActivate = [this](TObject* s) { OnApplicationActivate(s); };
  // Takes the storage choice from the document once more at show time, then places the focus
  // SetDocument was asked for.
  OnShow = [this](TObject*) {
    if (m_document) {
      rbSaveInside->SetChecked(m_document->GetInternalStorage());
      rbLinkToDocument->SetChecked(!m_document->GetInternalStorage());
    }
    SetActiveControl(m_focusLink ? ebRelatedDocument : ebDisplay);
  };
}

void TRelatedDialog::BuildButtons() {
  lblLearnMore = MakeLabel(this, this, u"lblLearnMore", u"Learn more about save options", 12, 208);
  lblLearnMore->Font().SetColor(clBlue);
  lblLearnMore->OnClick = [](TObject*) { Application->HelpContext(kLinkHelpTopic); };
  lblLearnMore->OnMouseEnter = [this](TObject*) { lblLearnMore->Font().SetStyle({fsUnderline}); };
  lblLearnMore->OnMouseLeave = [this](TObject*) { lblLearnMore->Font().SetStyle({}); };
  // The result is mrNone so that a click does not close the dialog by itself; OnOkClick sets mrOk
  // once Accept has succeeded.
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 132, 202, mrNone, EButtonRole::Default);
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 212, 202, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 292, 202, mrNone);
  // The link wraps in the room left of the buttons rather than running under OK.
  lblLearnMore->SetTop(btnOk->Top());
  // With OK at 132 and the link at 12 this leaves 132 - 8 - 12 = 112 pixels, so the width must be
  // set after the button exists.
  lblLearnMore->SetWidth(btnOk->Left() - kLinkGap - lblLearnMore->Left());
  lblLearnMore->SetWordWrap(true);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnHelp->OnClick = [](TObject*) { Application->HelpContext(kHelpContext); };
  ApplyHelpButtonRule(*btnHelp);
  ApplyHelpButtonRule(*lblLearnMore);
}

// Fills the controls without triggering the reactions to typing. The document is borrowed and must
// outlive the dialog's use, since the timer, OnShow and Accept read it later.
void TRelatedDialog::SetDocument(CRelatedDocument* document, ERelatedEditing editing, ERelatedFocus focus) {
  m_document = document;
  m_editable = editing == ERelatedEditing::Editable;
  m_focusLink = focus == ERelatedFocus::Link;
  if (!document) return;
  ebDisplay->SetText(document->GetName() ? document->GetName() : u"");
  // A name the document already has counts as the user's own, so ProposeDisplayName will not
  // replace it. An empty one stays open to proposals.
  ebDisplay->SetModified(!ebDisplay->Text().empty());
  std::u16string link = document->GetLink();
  // For a stored copy only the file name is of interest: "C:\docs\plan.doc" is shown as
  // "plan.doc". A reachable address stays whole.
  if (document->GetInternalStorage() && !IsUrlReachable(link)) link = FileNamePart(link);
  // Accept compares the field with this text to tell an untouched link from a new one.
  m_shownLink = link;
  const TNotifyEvent change = ebRelatedDocument->OnChange;
  // The handler is taken off while the text is set, so that filling the field neither adds a
  // prefix nor starts the timer.
  ebRelatedDocument->OnChange = nullptr;
  ebRelatedDocument->SetText(link);
  ebRelatedDocument->OnChange = change;
  // Gets the full link, not the shortened one, as a bare file name would usually not be found on
  // disk. The call also checks the link option, so the stored choice has to be set after it.
  UpdateSaveOptions(document->GetLink());
  rbSaveInside->SetChecked(document->GetInternalStorage());
  rbLinkToDocument->SetChecked(!document->GetInternalStorage());
  if (link.empty())
    for (TControl* control : std::initializer_list<TControl*>{pnlOptions, rbSaveInside, rbLinkToDocument})
      control->SetEnabled(false);
  // Comes after UpdateSaveOptions, which can enable the options panel.
  if (!m_editable) SetFormReadOnly(*this);
}

// Derives a display name from a path or address, but gives way to a name the user typed.
void TRelatedDialog::ProposeDisplayName(const std::u16string& text) {
  if (!ebDisplay->Text().empty() && ebDisplay->Modified()) return;
  std::u16string name = FileNamePart(text);
  if (name.substr(0, 2) == u"//") name = name.substr(2);
  ebDisplay->SetText(name.empty() ? text : name);
  // Marks the name as proposed rather than typed, so the next file or page may replace it.
  ebDisplay->SetModified(false);
}

// Adapts the options to the link: usable only for an existing file or a reachable address, and
// worded for a web page or a document. Each call puts the choice back to linking, so a caller that
// wants to keep another choice must set it afterwards.
void TRelatedDialog::UpdateSaveOptions(const std::u16string& link) {
  const TCursorGuard busy(crHourGlass);
  rbLinkToDocument->SetChecked(true);
  pnlOptions->SetEnabled(IsExistingFile(link) || IsUrlReachable(link));
  const bool web = IsWebPageOrWebFile(link.c_str(), kWebExtensions);
  const std::u16string kind = LoadLvString(web ? IDS_RELATED_KIND_WEB_PAGE : IDS_RELATED_KIND_DOCUMENT);
  rbSaveInside->SetCaption(FormatStringResource(IDS_RELATED_SAVE_COPY, {kind}));
  rbLinkToDocument->SetCaption(FormatStringResource(IDS_RELATED_LINK_TO, {kind}));
  // While the form is still hidden the focus is left to OnShow.
  if (Visible() && ebRelatedDocument->CanFocus()) SetActiveControl(ebRelatedDocument);
}

void TRelatedDialog::OnFileClick(TObject*) {
  dlgOpen->FilterIndex = 1;
  dlgOpen->FileName.clear();
  dlgOpen->Filter = kFileFilter;
  dlgOpen->Title = u"Add Related Document";
  InitFileDialog(*dlgOpen, nullptr);
  // Cancelling leaves the link and the name as they were.
  if (!dlgOpen->Execute()) return;
  StoreFileDialogFolder(*dlgOpen);
  ebRelatedDocument->SetText(dlgOpen->FileName);
  ProposeDisplayName(dlgOpen->FileName);
}

// The desktop's browser opens; the address comes back through the clipboard.
void TRelatedDialog::OnWebPageClick(TObject*) {
  // The flag is set only when the browser was started, so that other activations of the program do
  // not touch the link.
  if (StartBrowserForWebPage(this, EInstructionKind::kRelated, ebRelatedDocument->Text())) m_waitingForBrowser = true;
}

void TRelatedDialog::OnApplicationActivate(TObject*) {
  if (!m_waitingForBrowser) return;
  // Cleared before the clipboard is read: one trip to the browser gets one attempt, and a later
  // activation cannot overwrite what the user has typed since.
  m_waitingForBrowser = false;
  const std::u16string address = ClipboardWebAddress();
  if (address.empty()) return;
  ebRelatedDocument->SetText(address);
  ProposeDisplayName(address);
}

// Completes an address typed without its scheme and puts off the check of the link until typing
// pauses.
void TRelatedDialog::OnLinkChange(TObject*) {
  // Turning the timer off here and on at the end restarts its wait. Changes at 0, 200 and 400 ms
  // lead to one check, at about 900 ms, instead of three.
  tmUpdate->SetEnabled(false);
  const std::u16string text = ebRelatedDocument->Text();
  const std::u16string www = LoadLvString(IDS_RELATED_WWW), http = LoadLvString(IDS_RELATED_HTTP);
  if (!www.empty() && BeginsWithNoCase(text, www)) {
    // The caret is read before the text is replaced and then moved by the length of the prefix.
    // With a caret at 4 and a prefix of 7 characters it lands at 11, still behind the same letter.
    const int caret = ebRelatedDocument->SelStart();
    ebRelatedDocument->SetText(http + text);
    ebRelatedDocument->SetSelStart(caret + static_cast<int>(http.size()));
  }
  tmUpdate->SetEnabled(true);
}

void TRelatedDialog::OnTimer(TObject*) {
  // Makes the timer fire once per pause; the next change starts it again.
  tmUpdate->SetEnabled(false);
  const std::u16string link = m_document ? std::u16string(m_document->GetLink()) : std::u16string();
  // If the field holds just the file name of the stored link, the full link is checked in its
  // place. With "C:\docs\plan.doc" stored, "plan.doc" still stands for that file.
  UpdateSaveOptions(ebRelatedDocument->Text() == FileNamePart(link) ? link : ebRelatedDocument->Text());
}

void TRelatedDialog::OnOkClick(TObject*) {
  // Keeps a second click from starting Accept again while files are copied or a message is open.
  btnOk->SetEnabled(false);
  if (Accept()) {
    SetModalResult(mrOk);
    return;
  }
  btnOk->SetEnabled(true);
  SetModalResult(mrNone);
}

// The steps of OK; false keeps the dialog open.
bool TRelatedDialog::Accept() {
  if (!m_document) return false;
  const std::u16string name = ebDisplay->Text(), link = ebRelatedDocument->Text();
  if (name.empty()) {
    ShowBalloonHintForControl(LoadLvString(IDS_RELATED_ENTER_NAME), kBalloonError, ebDisplay);
    return false;
  }
  // MakeNameUnique writes the name again at the end, with a number if another document has it.
  m_document->SetName(name.c_str());
  const bool saveInside = rbSaveInside->Checked();
  // A copy is wanted, but the link is neither a file nor a reachable address. That is an error
  // only for a link the user changed; an untouched one belongs to a copy already stored, which is
  // kept without loading it again.
  if (!IsUrlReachable(link) && !IsExistingFile(link) && saveInside) {
    if (ebRelatedDocument->Modified() && link != m_shownLink) {
      ShowMessageBox(FormatMessageResource(IDS_RELATED_FILE_MISSING, {link}), mtError, {mbOK});
      return false;
    }
  } else {
    // The field may show only the file name of the stored link. When the two agree the link is
    // left alone, or its folder would be lost.
    if (FileNamePart(m_document->GetLink()) != link) m_document->SetLink(link.c_str());
    if (saveInside && !StoreCopy(link)) return false;
  }
  MakeNameUnique(name);
  m_document->SetInternalStorage(saveInside);
  return true;
}

// Chooses how the copy is made: web pages and HTML files become one archive, other files are
// loaded into the document as they are.
bool TRelatedDialog::StoreCopy(const std::u16string& link) {
  if (IsWebPageOrWebFile(link.c_str(), kArchivedExtensions)) return StoreWebArchive(link);
  if (m_document->LoadStorageFromFile(link.c_str())) return true;
  const std::u16string shown = m_document->GetLink()[0] ? std::u16string(m_document->GetLink()) : u" ";
  ShowMessageBox(FormatMessageResource(IDS_RELATED_EMBED_ERROR, {shown}), mtError, {mbOK});
  return false;
}

bool TRelatedDialog::StoreWebArchive(const std::u16string& link) {
  const TCursorGuard busy(crHourGlass);
  std::string archive;
  if (!ArchiveAddress(link, GetProductName(), 0, archive)) {
    ShowMessageBox(LoadLvString(IDS_RELATED_CANNOT_STORE), mtInformation, {mbOK});
    return false;
  }
  // The archive passes through a private folder of its own, which goes with it.
  const platform::TScopedPrivateFolder folder("related-");
  const std::string path = folder.Path() + "page.mht";
  // The order of the conditions matters: the file is written only into a folder that is ready, and
  // loaded only after it has been written.
  return folder.IsReady() && platform::WriteFileAtomically(path, archive, platform::FileKind::kPrivate) &&
         m_document->LoadStorageFromFile(platform::FromUtf8(path).c_str());
}

// Another document of the project with the name makes it "name 1", "name 2" and so on.
void TRelatedDialog::MakeNameUnique(const std::u16string& name) {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  std::vector<CDocument*> documents;
  // Without a project the list is empty, and the name is used unchanged.
  CollectDocuments(projects ? projects->GetProjectDoc() : nullptr, documents);
  std::u16string candidate = name;
  auto taken = [&](const std::u16string& text) {
    // The edited document is skipped, since it already carries the name and would otherwise clash
    // with itself.
    for (CDocument* document : documents)
      if (document != m_document && groundwork::StringsEqual(document->GetName(), text.c_str(), false)) return true;
    return false;
  };
  // Numbers are added to the original name, not to the last candidate: with "Plan" and "Plan 1"
  // taken the result is "Plan 2", not "Plan 1 2".
  for (int count = 1; taken(candidate); ++count) candidate = name + u" " + platform::FromUtf8(std::to_string(count));
  m_document->SetName(candidate.c_str());
}
