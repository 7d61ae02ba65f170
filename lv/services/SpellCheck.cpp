/*
 * Runs a spell check as a loop that stops at a misspelled word and is started again by the
 * dialog's buttons. RunSpellCheckDialog calls Setup and then Run; Run pulls words from the sink,
 * and ShowMisspelled shows the first bad one modally, so the handlers that call Run again work
 * inside that first call. Service and dialog share two word files: a handler stores a word in the
 * settings or the project, LoadDictionaries rewrites the files, and the engine is given them anew
 * before the next word is checked. Finish ends the modal loop when the sink has no more words.
 */
#include "lv/services/SpellCheck.h"

#include <algorithm>
#include <memory>

#include "core/document/DataStorage.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "lv/diagram/FormIdle.h"
#include "lv/dialogs/OptionsDialog.h"
#include "lv/viewbase/DialogBuild.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/text/Spelling.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/dialogs/SpellCheckDialogViewModel.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using lvdialog::Place;
using lvdialog::PlaceCaptioned;

namespace {

constexpr char16_t kNoSuggestions[] = u"(no suggestions)";

// The six options and the engine's filters they switch on.
struct SpellOption {
  const char16_t* item;
  platform::ESpellIgnore filter;
};
constexpr SpellOption kSpellOptions[] = {
    {u"IgnoreUppercase", platform::siUppercase},         {u"IgnoreNumbers", platform::siNumbers},
    {u"IgnoreAddresses", platform::siAddresses},         {u"IgnoreQuotes", platform::siQuotes},
    {u"IgnoreAbbreviations", platform::siAbbreviations}, {u"IgnoreDualCapitals", platform::siDualCapitals},
};

IRegistryService* SharedSettings() {
  return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
}

CProjectDocument* OpenProject() { return OpenProjectDocument(); }

std::u16string DictionaryFolder() {
  std::u16string product = GetProductName();
  if (product.empty()) product = u"Lumivane";
  return GetAppDataPath(u"Corvanta/" + product);
}

// Empty pieces are dropped, so a leading or doubled comma adds no word. In ",teh" the first comma
// is at 0 and gives nothing; from = 1 then finds no comma, the end of the text at 4 closes "teh",
// and from = 5 ends the loop.
std::vector<std::u16string> SplitCommas(const std::u16string& text) {
  std::vector<std::u16string> words;
  for (std::size_t from = 0; from <= text.size();) {
    const std::size_t comma = std::min(text.find(u',', from), text.size());
    if (comma > from) words.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return words;
}

// An empty path means there is no data folder, and the list is then not written.
void WriteWordList(const std::u16string& path, const std::vector<std::u16string>& words) {
  if (!path.empty()) platform::WriteFileAtomically(platform::ToUtf8(path), platform::FormatWordList(words));
}

// The project's storage of ignored words, or null while no word was ignored.
CDataStorage* FoundSkipWords(CProjectDocument& project) {
  CDataStorages* storages = project.GetStorages();
  return storages ? storages->FindStorage(kSkipWordsStorage) : nullptr;
}

// The same, made when missing: only a word the user ignores makes it, since a new storage
// is a change of the project.
CDataStorage* SkipWords(CProjectDocument& project) {
  if (CDataStorage* found = FoundSkipWords(project)) return found;
  CDataStorages* storages = project.GetStorages();
  if (!storages) return nullptr;
  auto* storage = new CDataStorage();
  storage->SetName(kSkipWordsStorage);
  // The collection is handed the raw pointer, and nothing here deletes it afterwards.
  storages->Add(storage);
  return storage;
}

// Looks only at characters below 256. A word such as "--" has no letter or digit, and CheckWord
// passes over it before the engine is asked.
bool HasLetterOrDigit(const std::u16string& word) {
  return std::any_of(word.begin(), word.end(), [](char16_t c) { return c < 256 && std::iswalnum(c); });
}

}  // namespace

std::u16string UserDictionaryPath() {
  const std::u16string folder = DictionaryFolder();
  // The name is appended without a separator, so the folder has to end in one. An empty folder
  // stays empty, or the bare file name would point into the current directory.
  return folder.empty() ? folder : folder + presenters::kUserDictionaryFile;
}

std::u16string ProjectDictionaryPath() {
  const std::u16string folder = DictionaryFolder();
  return folder.empty() ? folder : folder + presenters::kProjectDictionaryFile;
}

CSpellCheckService::CSpellCheckService() {
  m_advised = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  if (m_advised) m_advised->Advise(this);
}

CSpellCheckService::~CSpellCheckService() {
  groundwork::DeleteFile(UserDictionaryPath());
  // The project service may have gone or been replaced by now, so m_advised is only compared as a
  // pointer and is called only while the broker still gives the same one.
  if (m_advised && servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid) == m_advised)
    m_advised->Unadvise(this);
}

bool CSpellCheckService::SupportsService(const GUID& service, int) {
  return service == servicehub::kProjectServiceGuid;
}

// The ignored words belong to one project, so their file goes when it closes; the user's file
// stays until the service is destroyed.
void CSpellCheckService::OnProjectClosed(CProjectDocument*) { groundwork::DeleteFile(ProjectDictionaryPath()); }

// Rewrites both files from the settings and the project, which are where the words are really
// kept. Without the settings service it returns before either file is touched.
void CSpellCheckService::LoadDictionaries() {
  IRegistryService* settings = SharedSettings();
  if (!settings) return;
  // The added words are the names of the items under the key, not their values: OnAddClick sets an
  // item named after the word to true, and the names come back here joined by commas.
  const char16_t* added = settings->GetItemNames(kAddedWordsKey);
  WriteWordList(UserDictionaryPath(), SplitCommas(added ? added : u""));
  std::vector<std::u16string> ignored;
  if (CProjectDocument* project = OpenProject())
    if (CDataStorage* storage = FoundSkipWords(*project)) ignored = SplitCommas(storage->GetText());
  // Written even when no project is open or no word is ignored: the empty list replaces words left
  // from an earlier project.
  WriteWordList(ProjectDictionaryPath(), ignored);
}

void CSpellCheckService::CheckSpelling(ISpellCheckEvents* sink) {
  if (m_handler) m_handler->ShowSpellCheckDialog(sink);
}

TSpellCheckDialog::TSpellCheckDialog(TComponent* owner)
    : TTntForm(owner), m_engine(std::make_unique<platform::SpellingEngine>()) {
  SetName(u"SpellCheckDialog");
  SetCaption(u"Spelling");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(420);
  SetClientHeight(250);
  SetHelpContext(kHelpContext);
  // The controls must exist before the lines below set up btnHelp, and before Setup, since
  // ApplyOptions and ShowMisspelled use them unchecked.
  BuildControls();
  LoadMainDictionary();
  // The list lies beside the program: "/opt/app/run" has its last slash at 8, so substr(0, 9)
  // gives "/opt/app/". Without a slash, npos + 1 wraps to 0 and the bare name is left. If the file
  // cannot be read, m_neverSuggested stays empty.
  const std::string program = platform::ExecutablePath();
  std::string list;
  if (platform::ReadFileCapped(program.substr(0, program.rfind('/') + 1) + "nosuggest.lst", platform::kMaxWordListBytes,
                               list) == platform::FileRead::kRead)
    m_neverSuggested = platform::ParseWordList(list);
  m_helpAvailable = IsDialogHelpAvailable(ENoConfiguration::kNoHelp);
  btnHelp->SetEnabled(m_helpAvailable);
  btnHelp->SetVisible(m_helpAvailable);
  fiIdle = new TFormIdle(this);
  fiIdle->OnIdle = [this](TObject* s) { OnIdle(s); };
  OnShow = [this](TObject*) {
    if (ebNotFound->CanFocus()) ebNotFound->SetFocus();
  };
}

TSpellCheckDialog::~TSpellCheckDialog() = default;

void TSpellCheckDialog::BuildControls() {
  lblNotFound = PlaceCaptioned<TLabel>(this, this, u"lblNotFound", u"&Not in Dictionary:", {8, 8, 200, 13});
  ebNotFound = Place<TEdit>(this, this, u"ebNotFound", {8, 24, 300, 21});
  lblChangeTo = PlaceCaptioned<TLabel>(this, this, u"lblChangeTo", u"Change &to:", {8, 52, 200, 13});
  ebReplaceWith = Place<TEdit>(this, this, u"ebReplaceWith", {8, 68, 300, 21});
  // Editing the replacement makes both change buttons usable, also after ShowMisspelled has
  // disabled them for want of suggestions.
  ebReplaceWith->OnChange = [this](TObject*) {
    btnChange->SetEnabled(true);
    btnChangeAll->SetEnabled(true);
  };
  lblSuggestions = PlaceCaptioned<TLabel>(this, this, u"lblSuggestions", u"Su&ggestions:", {8, 96, 200, 13});
  lbSuggestions = Place<TListBox>(this, this, u"lbSuggestions", {8, 112, 300, 130});
  lbSuggestions->OnClick = [this](TObject* s) { OnSuggestionsClick(s); };
  int top = 8;
  // Places a column of buttons 30 apart: Skip is at 8 and Cancel, the seventh, at 8 + 6 * 30 =
  // 188, which leaves 218 for the Help button placed by itself below.
  auto button = [&](TButton*& field, const char16_t* name, const char16_t* caption, auto handler) {
    field = lvdialog::PlaceButton(*this, name, caption, mrNone, {318, top, 94, 25});
    if (handler) field->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    top += 30;
  };
  using Handler = void (TSpellCheckDialog::*)(TObject*);
  button(btnSkip, u"btnSkip", u"&Skip", Handler(&TSpellCheckDialog::OnSkipClick));
  button(btnChange, u"btnChange", u"C&hange", Handler(&TSpellCheckDialog::OnChangeClick));
  button(btnChangeAll, u"btnChangeAll", u"&Change All", Handler(&TSpellCheckDialog::OnChangeAllClick));
  button(btnIgnoreAll, u"btnIgnoreAll", u"&Ignore All", Handler(&TSpellCheckDialog::OnIgnoreAllClick));
  button(btnAdd, u"btnAdd", u"&Add", Handler(&TSpellCheckDialog::OnAddClick));
  button(btnOptions, u"btnOptions", u"&Options", Handler(&TSpellCheckDialog::OnOptionsClick));
  btnOptions->SetEnabled(OptionsDialogFactory() != nullptr);
  // Cancel needs no handler, as its modal result closes the dialog. The null is cast because the
  // lambda's member call compiles only for a member pointer type.
  button(btnCancel, u"btnCancel", u"Cancel", Handler(nullptr));
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);
  btnHelp = lvdialog::PlaceButton(*this, u"btnHelp", u"Help", mrNone, {318, 218, 94, 25});
  btnHelp->OnClick = [this](TObject*) { Application->HelpContext(HelpContext()); };
}

// Tools > Options on its Spelling page; after OK the dictionary, the word lists and the
// ignore options are taken again.
void TSpellCheckDialog::OnOptionsClick(TObject*) {
  // The word on show is not checked again after OK; the new settings count from the next Run.
  if (!RunOptionsDialog(this, TOptionsDialog::kSpellingPage)) return;
  LoadMainDictionary();
  ConfigureDictionaries();
  ApplyOptions();
}

void TSpellCheckDialog::Setup(ISpellCheckEvents* sink) {
  m_sink = sink;
  m_finished = false;
  ConfigureDictionaries();
  ApplyOptions();
  // Cleared first, so it stays null when the sink sets no context.
  m_context = nullptr;
  if (m_sink) m_sink->BeginSpellCheck(&m_context);
}

void TSpellCheckDialog::LoadMainDictionary() {
  IRegistryService* settings = SharedSettings();
  const char16_t* dictionary =
      settings ? settings->GetString(kSpellingOptionsKey, u"Dictionary", u"american.adm") : u"american.adm";
  m_engine->LoadMainDictionary(dictionary ? dictionary : u"american.adm");
}

// The order matters: the service rewrites the files, the engine's old lists are cleared, and the
// files are added again. Without the clearing, each call would add the same two lists once more.
void TSpellCheckDialog::ConfigureDictionaries() {
  if (auto* service = servicehub::FindService<ISpellCheckService>(servicehub::kSpellCheckServiceGuid))
    service->LoadDictionaries();
  m_engine->ClearWordLists();
  m_engine->AddWordList(platform::ToUtf8(UserDictionaryPath()));
  m_engine->AddWordList(platform::ToUtf8(ProjectDictionaryPath()));
}

void TSpellCheckDialog::ApplyOptions() {
  IRegistryService* settings = SharedSettings();
  if (!settings) return;
  // Starts from 0, so an option switched off since the last call loses its filter.
  unsigned options = 0;
  for (const SpellOption& option : kSpellOptions)
    if (settings->GetBool(kSpellingOptionsKey, option.item, false)) options |= option.filter;
  m_engine->SetIgnoreOptions(options);
  btnCancel->SetCaption(u"Close");
}

// Returns at the first misspelled word or at the end of the content. The first call comes back
// only when the dialog closes; calls from the buttons find it visible, refill it and return to the
// modal loop.
void TSpellCheckDialog::Run() {
  if (!m_sink) return;
  for (;;) {
    // Zeroed for each word and one longer than kSpellWordMax; the terminator set after the call
    // ends a word that fills the whole buffer.
    char16_t buffer[kSpellWordMax + 1] = {};
    const bool more = m_sink->GetNextWord(buffer, m_context);
    buffer[kSpellWordMax] = u'\0';
    if (!more) {
      Finish();
      return;
    }
    if (!CheckWord(buffer)) return;
  }
}

bool TSpellCheckDialog::CheckWord(const std::u16string& word) {
  if (word.empty() || !HasLetterOrDigit(word) || m_engine->WordAcceptable(word)) return true;
  ShowMisspelled(word);
  return false;
}

void TSpellCheckDialog::ShowMisspelled(const std::u16string& word) {
  // Kept for Skip, Ignore All and Add, which work on the word found and not on the edit boxes,
  // whose text the user may have changed.
  m_word = word;
  // The view selects the word later, in OnIdle, because ShowModal below returns only when the
  // dialog closes.
  m_selectPending = true;
  ebNotFound->SetText(word);
  ebReplaceWith->SetText(u"");
  lbSuggestions->Items().Clear();
  for (const std::u16string& suggestion : m_engine->Suggestions(word))
    if (std::find(m_neverSuggested.begin(), m_neverSuggested.end(), suggestion) == m_neverSuggested.end())
      lbSuggestions->Items().Add(suggestion);
  const bool any = lbSuggestions->Items().Count() > 0;
  if (any) {
    ebReplaceWith->SetText(lbSuggestions->Items().Strings(0));
    lbSuggestions->SetItemIndex(0);
  } else {
    // Without suggestions the word itself is offered for editing. The placeholder goes into a list
    // that is disabled below, which keeps OnSuggestionsClick from copying it.
    ebReplaceWith->SetText(word);
    lbSuggestions->Items().Add(kNoSuggestions);
  }
  lbSuggestions->SetEnabled(any);
  // Set after the texts, so that an OnChange raised by SetText cannot leave the buttons enabled.
  btnChange->SetEnabled(any);
  btnChangeAll->SetEnabled(any);
  // Only the first misspelled word opens the modal loop; a Run called from a button must not open
  // a second one inside it.
  if (Visible()) {
    if (ebNotFound->CanFocus()) ebNotFound->SetFocus();
  } else {
    ShowModal();
  }
}

void TSpellCheckDialog::Finish() {
  if (m_sink) m_sink->EndSpellCheck(m_context);
  // The context has ended, so the pointer must not reach the sink again through OnIdle or the
  // host.
  m_context = nullptr;
  m_finished = true;
  SetModalResult(mrCancel);
  const std::u16string product = GetProductName();
  const auto edition = product.empty() || product == u"Lumivane" ? presenters::skuTraditional : presenters::skuTessarin;
  ShowMessageBox(presenters::SpellCheckFinishedMessage(edition), mtInformation, MsgDlgSet({mbOK}));
}

void TSpellCheckDialog::OnIdle(TObject*) {
  if (!m_selectPending) return;
  // Cleared before the sink is called, so a word is selected once however many idle calls follow.
  m_selectPending = false;
  if (m_sink) m_sink->SelectWord(m_context);
}

void TSpellCheckDialog::OnSkipClick(TObject*) {
  m_engine->IgnoreOccurrence(m_word);
  btnCancel->SetCaption(u"Close");
  Run();
}

void TSpellCheckDialog::OnChangeClick(TObject*) {
  btnCancel->SetCaption(u"Close");
  if (m_sink) m_sink->ReplaceWord(ebReplaceWith->Text().c_str(), false, m_context);
  Run();
}

void TSpellCheckDialog::OnChangeAllClick(TObject*) {
  btnCancel->SetCaption(u"Close");
  if (m_sink) m_sink->ReplaceWord(ebReplaceWith->Text().c_str(), true, m_context);
  Run();
}

void TSpellCheckDialog::OnIgnoreAllClick(TObject*) {
  // The comma goes before the word, so the first ignored word is stored as ",word" and SplitCommas
  // drops the empty piece.
  if (CProjectDocument* project = OpenProject())
    if (CDataStorage* storage = SkipWords(*project)) storage->SetText((storage->GetText() + (u"," + m_word)).c_str());
  btnCancel->SetCaption(u"Close");
  ConfigureDictionaries();
  Run();
}

void TSpellCheckDialog::OnAddClick(TObject*) {
  if (IRegistryService* settings = SharedSettings()) settings->SetBool(kAddedWordsKey, m_word.c_str(), true);
  btnCancel->SetCaption(u"Close");
  // The new word reaches the engine only through the rewritten file, so this has to come before
  // Run.
  ConfigureDictionaries();
  Run();
}

void TSpellCheckDialog::OnSuggestionsClick(TObject*) {
  const int index = lbSuggestions->ItemIndex();
  if (index >= 0 && lbSuggestions->Enabled()) ebReplaceWith->SetText(lbSuggestions->Items().Strings(index));
}

// The context is read after Run and before the dialog is destroyed at the end of the scope.
void RunSpellCheckDialog(ISpellCheckEvents* sink) {
  std::unique_ptr<TSpellCheckDialog> dialog(New<TSpellCheckDialog>(Application));
  dialog->Setup(sink);
  dialog->Run();
  if (sink) sink->EndSpellCheck(dialog->GetContext());
}
