/*
 * Runs the find and replace dialog against a sink that does the searching and replacing; the
 * dialog itself never touches the document's text. CFindReplaceService makes a dialog for each
 * call, fills it with the values kept from the last one, and ends the sink's search once the
 * dialog closes. Setup must come before the dialog is shown, because the first idle pass after
 * that starts the search and obtains the context that later sink calls need. When the sink finds
 * nothing more, EndOfPass reports it and clears the state for a new pass.
 */
#include "lv/services/FindReplace.h"

#include <cwctype>
#include <memory>

#include "groundwork/Format.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FormIdle.h"
#include "lv/viewbase/DialogBuild.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using lvdialog::Place;
using lvdialog::PlaceCaptioned;

namespace {

constexpr WORD kF3 = 114;

// A single space or hyphen makes the answer false: "Phase2" is a word, "Phase 2" is not. Empty
// text would pass, so BeginSearch tests for that first.
bool IsWord(const std::u16string& text) {
  for (char16_t c : text)
    if (!std::iswalnum(static_cast<wint_t>(c))) return false;
  return true;
}

bool SameText(const std::u16string& a, const std::u16string& b, bool matchCase) {
  return matchCase ? a == b : groundwork::ToLower(a.c_str()) == groundwork::ToLower(b.c_str());
}

// Drops the spaces and line ends a selection may carry at its end: "cost \r\n" becomes "cost".
// Leading blanks stay.
std::u16string TrimRight(std::u16string text) {
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t' || text.back() == u'\r' || text.back() == u'\n'))
    text.pop_back();
  return text;
}

}  // namespace

TFindAndReplaceDialog::TFindAndReplaceDialog(TComponent* owner, IFindReplaceDialogViewModel* viewModel)
    : TTntForm(owner), m_viewModel(viewModel) {
  SetName(u"FindAndReplaceDialog");
  SetCaption(u"Find and Replace");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(430);
  SetClientHeight(150);
  // Lets the form see F3 before the edit box that has the focus.
  SetKeyPreview(true);
  BuildControls();
  m_helpAvailable = IsDialogHelpAvailable(ENoConfiguration::kNoHelp);
  btnHelp->SetEnabled(m_helpAvailable);
  btnHelp->SetVisible(m_helpAvailable);
  // Owned by the form and freed with it, so there is no delete.
  fiIdle = new TFormIdle(this);
  fiIdle->OnIdle = [this](TObject* s) { OnIdle(s); };
  OnShow = [this](TObject* s) { OnFormShow(s); };
  OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnFormKeyDown(s, key, shift); };
}

void TFindAndReplaceDialog::BuildControls() {
  lblFindWhat = PlaceCaptioned<TLabel>(this, this, u"lblFindWhat", u"Fi&nd what:", {8, 12, 80, 13});
  ebFindWhat = Place<TEdit>(this, this, u"ebFindWhat", {92, 8, 230, 21});
  ebFindWhat->OnChange = [this](TObject* s) { OnFindChange(s); };
  lblFindWhat->SetFocusControl(ebFindWhat);
  lblReplaceWith = PlaceCaptioned<TLabel>(this, this, u"lblReplaceWith", u"Re&place with:", {8, 40, 80, 13});
  ebReplaceWith = Place<TEdit>(this, this, u"ebReplaceWith", {92, 36, 230, 21});
  ebReplaceWith->OnChange = [this](TObject* s) { OnReplaceChange(s); };
  lblReplaceWith->SetFocusControl(ebReplaceWith);
  xbMatchWholeWordOnly =
      PlaceCaptioned<TCheckBox>(this, this, u"xbMatchWholeWordOnly", u"Match &whole word only", {8, 76, 160, 17});
  xbMatchCase = PlaceCaptioned<TCheckBox>(this, this, u"xbMatchCase", u"Match &case", {8, 98, 160, 17});
  for (TCheckBox* box : {xbMatchWholeWordOnly, xbMatchCase}) box->OnClick = [this](TObject* s) { OnFindChange(s); };
  gbDirection = PlaceCaptioned<TRadioGroup>(this, this, u"gbDirection", u"Direction", {176, 68, 146, 46});
  // The order counts: TakeOptions reads index 1, Down, as searching downwards.
  gbDirection->Items().Add(u"&Up");
  gbDirection->Items().Add(u"&Down");
  gbDirection->SetColumns(2);
  gbDirection->OnClick = [this](TObject* s) { OnFindChange(s); };
  btnFindNext = lvdialog::PlaceButton(*this, u"btnFindNext", u"&Find Next", mrNone, {334, 8, 88, 25});
  btnFindNext->SetDefault(true);
  btnFindNext->OnClick = [this](TObject* s) { OnFindNextClick(s); };
  btnReplace = lvdialog::PlaceButton(*this, u"btnReplace", u"&Replace", mrNone, {334, 38, 88, 25});
  btnReplace->OnClick = [this](TObject* s) { OnReplaceClick(s); };
  btnReplaceAll = lvdialog::PlaceButton(*this, u"btnReplaceAll", u"Replace &All", mrNone, {334, 68, 88, 25});
  btnReplaceAll->OnClick = [this](TObject* s) { OnReplaceAllClick(s); };
  btnClose = lvdialog::PlaceButton(*this, u"btnClose", u"Close", mrCancel, {334, 98, 88, 25});
  btnClose->SetCancel(true);
  btnHelp = lvdialog::PlaceButton(*this, u"btnHelp", u"Help", mrNone, {240, 120, 82, 25});
  btnHelp->OnClick = [this](TObject*) { Application->HelpContext(HelpContext()); };
}

void TFindAndReplaceDialog::Setup(IFindReplaceEvents* sink, int mode, bool replaceAllowed) {
  m_sink = sink;
  m_replaceAllowed = replaceAllowed;
  SetMode(mode);
  m_found = m_searching = m_inEndMessage = false;
  m_options.bInSelection = 0;
  // Hidden until BeginSearch learns from the sink that it can search both ways.
  gbDirection->SetVisible(false);
}

void TFindAndReplaceDialog::SetMode(int mode) {
  // Any value other than fmReplace counts as find.
  m_mode = mode == fmReplace ? fmReplace : fmFind;
  const bool replace = m_mode == fmReplace;
  SetHelpContext(replace ? kReplaceHelpContext : kFindHelpContext);
  SetCaption(LoadLvString(replace ? IDS_REPLACE_CAPTION : IDS_FIND_CAPTION));
  lblReplaceWith->SetVisible(replace);
  ebReplaceWith->SetVisible(replace);
  // The Replace button is not hidden along with these, since in find mode it is what switches to
  // replace mode.
  btnReplaceAll->SetVisible(replace);
}

void TFindAndReplaceDialog::OnFormShow(TObject*) { m_showPending = true; }

bool TFindAndReplaceDialog::SupportsReplace() const {
  return m_replaceAllowed && m_sink && m_sink->SupportsService(servicehub::kFindReplaceServiceGuid, fmReplace);
}

void TFindAndReplaceDialog::OnIdle(TObject*) {
  if (!Visible()) return;
  if (m_showPending) {
    m_showPending = false;
    BeginSearch();
  }
  // Blanks alone do not count as text to find; with Find Next disabled, F3 does nothing either.
  const bool hasText = !groundwork::Trim(ebFindWhat->Text().c_str()).empty();
  const bool replace = SupportsReplace();
  btnFindNext->SetEnabled(hasText);
  // In find mode the button only changes the mode, so it needs no text. In replace mode it also
  // needs something to find.
  btnReplace->SetEnabled(m_mode == fmReplace ? replace && hasText : replace);
  btnReplaceAll->SetEnabled(btnReplace->Enabled() && m_mode == fmReplace);
  EnableControlTree(lblReplaceWith, replace, false);
}

// The first idle moment: the sink makes its context and tells what is selected.
void TFindAndReplaceDialog::BeginSearch() {
  // One place more than the longest selection, for the closing null. It is written again after the
  // call, so the cut at the first null stays inside the buffer even if the sink filled it
  // completely.
  std::u16string buffer(kFindSelectionMax + 1, u'\0');
  int scope = fsNoDirection;
  if (m_sink) m_sink->BeginFind(buffer.data(), &scope, &m_context);
  buffer.back() = u'\0';
  m_selection = TrimRight(buffer.substr(0, buffer.find(u'\0')));
  gbDirection->SetVisible(scope == fsDirection);
  if (scope == fsSelection) m_options.bInSelection = 1;
  // A one-word selection becomes the text to find, while a longer one limits the search to itself:
  // "valve" fills the box, "valve leak" sets bInSelection. With fsNoDirection the longer selection
  // has no effect.
  if (!m_selection.empty()) {
    if (IsWord(m_selection))
      ebFindWhat->SetText(m_selection);
    else if (scope != fsNoDirection)
      m_options.bInSelection = 1;
  }
  // Setting the focus on a control that cannot take it raises an error in VCL.
  if (ebFindWhat->CanFocus()) ebFindWhat->SetFocus();
}

void TFindAndReplaceDialog::TakeOptions() {
  m_options.bWholeWord = xbMatchWholeWordOnly->Checked();
  m_options.bMatchCase = xbMatchCase->Checked();
  m_options.bSearchDown = gbDirection->ItemIndex() == 1;
  // When the text to find is the selection itself, that selection is already a match. Searching
  // only inside it would be pointless, so the limit is lifted, and the pass counts as having found
  // something, which picks the "searched" message at its end over "not found".
  if (SameText(ebFindWhat->Text(), m_selection, m_options.bMatchCase)) {
    m_options.bInSelection = 0;
    m_found = true;
  }
}

void TFindAndReplaceDialog::OnFindNextClick(TObject*) {
  if (!m_sink) return;
  TakeOptions();
  if (m_sink->FindNext(ebFindWhat->Text().c_str(), &m_options, m_context)) {
    m_found = true;
    SetFocus();
  } else {
    EndOfPass();
  }
}

void TFindAndReplaceDialog::OnReplaceClick(TObject*) {
  // The first click in find mode only reveals the replace controls; nothing is replaced until the
  // next one.
  if (m_mode == fmFind) {
    SetMode(fmReplace);
    return;
  }
  if (!m_sink) return;
  TakeOptions();
  if (m_sink->ReplaceNext(ebFindWhat->Text().c_str(), ebReplaceWith->Text().c_str(), &m_options, false, m_context)) {
    m_found = true;
    SetFocus();
  } else {
    EndOfPass();
  }
}

void TFindAndReplaceDialog::OnReplaceAllClick(TObject*) {
  if (!m_sink) return;
  TakeOptions();
  // The sink's counter runs on within the context, so earlier single replacements are in it. With
  // 3 before and 8 after, this pass made 5.
  const int before = m_sink->ReplacementsMade(m_context);
  // Ends only when the sink returns false, so the sink has to move past each replacement it makes.
  while (m_sink->ReplaceNext(ebFindWhat->Text().c_str(), ebReplaceWith->Text().c_str(), &m_options, true, m_context))
    m_found = true;
  const int replaced = m_sink->ReplacementsMade(m_context) - before;
  // The last call replaces the last match and finds no next one.
  if (replaced > 0) m_found = true;
  EndOfPass(replaced);
}

std::u16string ReplacementsMadeMessage(int count) {
  if (count == 0) return LoadLvString(IDS_NO_REPLACEMENTS_MADE);
  if (count == 1) return LoadLvString(IDS_ONE_REPLACEMENT_MADE);
  return groundwork::Format(LoadLvString(IDS_REPLACEMENTS_MADE).c_str(), count);
}

void TFindAndReplaceDialog::EndOfPass(std::optional<int> replaced) {
  // The message box runs its own message loop, so another search could reach this point while it
  // is open; the flag keeps a second box from appearing.
  if (m_inEndMessage) return;
  m_inEndMessage = m_searching = true;
  std::u16string text;
  if (m_viewModel) {
    const bool selection = m_options.bInSelection != 0;
    if (m_found)
      text = selection ? m_viewModel->GetSelectionSearchedMessage() : m_viewModel->GetDocumentSearchedMessage();
    else
      text = selection ? m_viewModel->GetSelectionNotFoundMessage() : m_viewModel->GetDocumentNotFoundMessage();
  }
  // The count is added only after Replace All and only if something was found. Without a view
  // model it stands alone, with no line break before it.
  if (m_found && replaced) text += (text.empty() ? u"" : u"\n") + ReplacementsMadeMessage(*replaced);
  ShowMessageBox(text, mtInformation, MsgDlgSet({mbOK}));
  // The next pass starts fresh, so if it finds nothing it reports "not found" even though this one
  // had matches.
  m_inEndMessage = m_searching = m_found = false;
  SetFocus();
}

// A new text or option makes it a different search, so earlier matches no longer count. Changing
// the replacement text, below, keeps m_found because the matches are still the same.
void TFindAndReplaceDialog::OnFindChange(TObject*) { m_searching = m_found = false; }
void TFindAndReplaceDialog::OnReplaceChange(TObject*) { m_searching = false; }

void TFindAndReplaceDialog::OnFormKeyDown(TObject*, WORD& key, TShiftState) {
  // F3 obeys the button's state, and the key is zeroed so the focused control does not handle it
  // as well.
  if (key != kF3 || !btnFindNext->Enabled()) return;
  key = 0;
  OnFindNextClick(btnFindNext);
}

bool TFindAndReplaceDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = m_helpAvailable;
  return !m_helpAvailable;
}

void CFindReplaceService::ShowDialog(IFindReplaceEvents* sink, int mode) {
  std::unique_ptr<TFindAndReplaceDialog> dialog(
      New<TFindAndReplaceDialog>(Application ? Application->MainForm() : nullptr, m_viewModel));
  dialog->ebFindWhat->SetText(m_findText);
  dialog->Setup(sink, mode, /*replaceAllowed=*/true);
  dialog->ebFindWhat->SetText(m_findText);
  dialog->xbMatchWholeWordOnly->SetChecked(m_wholeWord);
  dialog->xbMatchCase->SetChecked(m_matchCase);
  dialog->gbDirection->SetItemIndex(m_direction);
  dialog->ShowModal();
  // Called while the dialog still exists, because the dialog holds the context that BeginFind
  // filled in.
  if (sink) sink->EndFind(dialog->GetContext());
  // Kept however the dialog was closed, Escape included. A word that BeginSearch took from the
  // selection is remembered too, as if it had been typed.
  m_findText = dialog->ebFindWhat->Text();
  m_wholeWord = dialog->xbMatchWholeWordOnly->Checked();
  m_matchCase = dialog->xbMatchCase->Checked();
  m_direction = dialog->gbDirection->ItemIndex();
}
