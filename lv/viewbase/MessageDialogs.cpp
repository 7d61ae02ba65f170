/*
 * Builds each of its three forms entirely in the constructor, at fixed pixel positions, and ties
 * the buttons to a modal result, a handler or both. A caller constructs a dialog, fills it through
 * its setter, which works on the controls the constructor placed, then runs it and acts on the
 * result. The long-text form saves and prints straight from its rich edit, so both use the text on
 * show. The word editor keeps a pointer to the caller's list and writes to it from its OK handler
 * alone, so any other way out changes nothing.
 */
#include "lv/viewbase/MessageDialogs.h"

#include <algorithm>

#include "lv/viewbase/DialogBuild.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/PrintToFile.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;
using lvdialog::Place;
using lvdialog::PlaceCaptioned;

namespace {

// Fills the first "%s" alone and never scans the inserted value, so a file name that itself
// contains "%s" stays as it is. A format without "%s" comes back unchanged. Example: "by '%s'"
// with "desk 4" gives "by 'desk 4'".
std::u16string Formatted(const std::u16string& format, const std::u16string& value) {
  std::u16string text = format;
  if (const std::size_t at = text.find(u"%s"); at != std::u16string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace

TErrorMessageDialog::TErrorMessageDialog(TComponent* owner) : TTntForm(owner) {
  SetName(u"ErrorMessageDialog");
  SetCaption(u"Error Messages");
  SetPosition(poScreenCenter);
  SetClientWidth(584);
  SetClientHeight(282);
  tbTools = Place<TPanel>(this, this, u"tbTools", {0, 0, 584, 28});
  tbTools->SetAlign(alTop);
  btnSave = PlaceCaptioned<TButton>(this, tbTools, u"btnSave", u"Save As", {2, 2, 64, 24});
  btnSave->SetHint(u"Save As");
  btnSave->OnClick = [this](TObject* s) { OnSaveAsClick(s); };
  btnPrint = PlaceCaptioned<TButton>(this, tbTools, u"btnPrint", u"Print", {68, 2, 64, 24});
  btnPrint->SetHint(u"Print");
  btnPrint->OnClick = [this](TObject* s) { OnPrintClick(s); };
  auto* bottom = Place<TPanel>(this, this, u"pnlButtons", {0, 0, 584, 36});
  bottom->SetAlign(alBottom);
  btnClose = PlaceCaptioned<TButton>(this, bottom, u"btnClose", u"Close", {500, 6, 75, 25});
  btnClose->SetModalResult(mrOk);
  btnClose->SetDefault(true);
  btnClose->SetAnchors(akRight | akTop);
  // The rich edit takes what the two panels leave: 282 - 28 - 36 = 218 pixels at the initial size,
  // and more or less as the form is resized.
  reSource = Place<TRichEdit>(this, this, u"reSource", {0, 28, 584, 218});
  reSource->SetAlign(alClient);
  reSource->SetPlainText(true);
  reSource->SetReadOnly(true);
  // Without wrapping, a line of the control is a line of the text, which matters because saving
  // goes through the control's lines one by one.
  reSource->SetWordWrap(false);
  reSource->SetScrollBars(TScrollStyle::ssBoth);
  // Both dialogs are owned by the form, which frees its components with itself, so nothing here
  // deletes them.
  dlgSaveAs = new TSaveDialog(this);
  dlgSaveAs->Filter = u"Error message log (*.txt)|*.txt";
  dlgSaveAs->Options = dlgSaveAs->Options | ofOverwritePrompt;
  dlgPrint = new TPrintDialog(this);
}

void TErrorMessageDialog::SetText(const std::u16string& text) { reSource->SetText(text); }

// InitFileDialog and FreeFileDialogEvents form a pair around the dialog's run, and the second is
// reached after a cancel too. The folder is stored only once the user has confirmed a file.
void TErrorMessageDialog::OnSaveAsClick(TObject*) {
  InitFileDialog(*dlgSaveAs, nullptr);
  if (dlgSaveAs->Execute()) {
    StoreFileDialogFolder(*dlgSaveAs);
    const std::u16string path = EnsureFileExtension(dlgSaveAs->FileName, u".txt");
    std::string lines;
    // The file is UTF-8 and every line, the last included, ends in a line feed: the two lines "a"
    // and "b" are saved as the four bytes "a\nb\n".
    for (int i = 0; i < reSource->Lines().Count(); ++i) lines += platform::ToUtf8(reSource->Lines().Strings(i)) + "\n";
    platform::WriteFileAtomically(platform::ToUtf8(path), lines);
  }
  FreeFileDialogEvents(*dlgSaveAs);
}

void TErrorMessageDialog::OnPrintClick(TObject*) {
  if (!dlgPrint->Execute()) return;
  const std::u16string title = Application ? Application->Title() : std::u16string();
  // Must stay in scope until Print returns, as it stands for the job's output. When Chosen() is
  // false the print is skipped without a failure report; only a Print that returns false is
  // reported.
  const TPrintJobFile outputFile(title);
  if (outputFile.Chosen() && !reSource->Print(title)) ReportPrintFailure();
}

TFileInUseDialog::TFileInUseDialog(TComponent* owner) : TTntForm(owner) {
  SetName(u"FileInUseDialog");
  SetCaption(u"File Cannot Be Edited");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(389);
  SetClientHeight(99);
  lblFileLocked =
      PlaceCaptioned<TLabel>(this, this, u"lblFileLocked", u"'%s' is locked for editing", {12, 10, 365, 13});
  lblOpenedBy = PlaceCaptioned<TLabel>(this, this, u"lblOpenedBy", u"by '%s'", {12, 26, 365, 13});
  // Covers exactly the area of the two lines above it, from 10 to 26 + 13 = 39, so SetFileInfo
  // must show either this label or those two, never both.
  lblCustomMsg = PlaceCaptioned<TLabel>(this, this, u"lblCustomMsg", u"", {12, 10, 365, 29});
  lblCustomMsg->SetWordWrap(true);
  lblCustomMsg->SetAutoSize(false);
  lblCustomMsg->SetBounds(12, 10, 365, 29);  // sizing to the caption made it one long line
  lblCustomMsg->SetVisible(false);
  lblReadOnlyMsg = PlaceCaptioned<TLabel>(
      this, this, u"lblReadOnlyMsg",
      u"Click 'Read Only' to open file as read-only.  You will not be able to overwrite the file. ", {12, 42, 365, 26});
  lblReadOnlyMsg->SetWordWrap(true);
  lblReadOnlyMsg->SetAutoSize(false);
  lblReadOnlyMsg->SetBounds(12, 42, 365, 26);
  btnReadOnly = lvdialog::PlaceButton(*this, u"btnReadOnly", u"&Read Only", mrOk, {222, 70, 75, 25});
  btnReadOnly->SetDefault(true);
  btnCancel = lvdialog::PlaceButton(*this, u"btnCancel", u"Cancel", mrCancel, {304, 70, 75, 25});
  btnCancel->SetCancel(true);
}

// The captions of the two labels are themselves the formats, so filling them uses up their "%s".
// Call this once per dialog; a later call would find nothing left to replace.
void TFileInUseDialog::SetFileInfo(const std::u16string& fileName, const std::u16string& lockedBy,
                                   const std::u16string& caption, const std::u16string& message) {
  const bool own = !message.empty();
  lblCustomMsg->SetCaption(message);
  lblCustomMsg->SetVisible(own);
  lblFileLocked->SetVisible(!own);
  lblOpenedBy->SetVisible(!own);
  if (!own) {
    lblFileLocked->SetCaption(Formatted(lblFileLocked->Caption(), fileName));
    lblOpenedBy->SetCaption(Formatted(lblOpenedBy->Caption(), lockedBy));
  }
  if (!caption.empty()) SetCaption(caption);
}

TDictionaryDialog::TDictionaryDialog(TComponent* owner) : TTntForm(owner) {
  SetName(u"DictionaryDialog");
  SetCaption(u"Edit Dictionary");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(191);
  SetClientHeight(231);
  lblWordList = PlaceCaptioned<TLabel>(this, this, u"lblWordList", u"&Word list:", {8, 8, 120, 13});
  mleWordList = Place<TMemo>(this, this, u"mleWordList", {8, 24, 175, 166});
  mleWordList->SetScrollBars(TScrollStyle::ssBoth);
  mleWordList->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnMemoKeyDown(s, key, shift); };
  lblWordList->SetFocusControl(mleWordList);
  btnOk = lvdialog::PlaceButton(*this, u"btnOk", u"OK", mrOk, {26, 198, 75, 25});
  btnOk->SetDefault(true);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = lvdialog::PlaceButton(*this, u"btnCancel", u"Cancel", mrCancel, {108, 198, 75, 25});
  btnCancel->SetCancel(true);
}

// Sorts a copy, so the caller's list keeps its order until OK. The order is by UTF-16 code unit,
// which puts "Zebra" before "apple". The pointer is kept for OnOkClick, so the list must outlive
// the dialog's run; null shows an empty memo and makes OK write nothing.
void TDictionaryDialog::SetDictionary(std::vector<std::u16string>* words) {
  m_words = words;
  std::vector<std::u16string> sorted = words ? *words : std::vector<std::u16string>();
  std::sort(sorted.begin(), sorted.end());
  mleWordList->Lines().Clear();
  for (const std::u16string& word : sorted) mleWordList->Lines().Add(word);
}

// Replaces the whole list with the memo's lines, in the order they stand there, and keeps
// duplicates. A line "colour x" yields "colour"; in a line without a blank, find gives npos and
// substr takes it all.
void TDictionaryDialog::OnOkClick(TObject*) {
  if (!m_words) return;
  m_words->clear();
  for (int i = 0; i < mleWordList->Lines().Count(); ++i) {
    const std::u16string& line = mleWordList->Lines().Strings(i);
    m_words->push_back(line.substr(0, line.find(u' ')));
  }
}

// Handles Escape while the memo has the focus. Zeroing the key stops the memo from processing it
// further, and the modal result then ends the dialog as the Cancel button would.
void TDictionaryDialog::OnMemoKeyDown(TObject*, WORD& key, TShiftState) {
  if (key != VK_ESCAPE) return;
  key = 0;
  SetModalResult(mrCancel);
}
