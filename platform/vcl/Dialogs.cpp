/*
 * Runs the standard dialogs as sessions: Execute prepares the session's state, fires OnShow, hands
 * the dialog to the modal driver and fires OnClose before it returns the driver's answer. In a
 * file dialog the typed text and the shown folder are the shared state, which PressOk resolves to
 * full names, checks and only then stores in FileName and Files. The print and page-properties
 * forms are built in code and copy their controls back only after mrOk. The print dialog works on
 * its own fields, and its Execute moves them to the printer once the dialog was accepted.
 */
#include "platform/vcl/Dialogs.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/base/Ascii.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ModalDriver.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

namespace {

constexpr UINT kMbOk = 0, kMbYesNo = 4, kMbIconWarning = 0x30;

// stat follows symbolic links, so a link to a folder counts as one; an empty path or a failed stat
// gives false.
bool IsFolder(std::u16string_view path) {
  struct stat info {};
  return !path.empty() && stat(platform::ToUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Anything that exists and is no folder counts. A missing path fails both this test and IsFolder,
// so neither is the other's opposite.
bool IsFile(std::u16string_view path) {
  struct stat info {};
  return !path.empty() && stat(platform::ToUtf8(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// An empty folder stays empty; a slash added to it would turn "no folder" into the root.
std::u16string WithSlash(std::u16string folder) {
  if (!folder.empty() && folder.back() != u'/') folder.push_back(u'/');
  return folder;
}

// Index of the first character after the last slash: 3 for "/a/b.txt", 0 without a slash, and the
// full length when the path ends in one.
size_t NameStart(std::u16string_view path) {
  size_t slash = path.find_last_of(u'/');
  return slash == std::u16string_view::npos ? 0 : slash + 1;
}

// Looks at the last dot of the name alone, which must have text on both sides: "a.txt" has an
// extension, ".profile" and "a." have none.
bool HasExtension(std::u16string_view path) {
  std::u16string_view name = path.substr(NameStart(path));
  size_t dot = name.find_last_of(u'.');
  return dot != std::u16string_view::npos && dot > 0 && dot + 1 < name.size();
}

// Keeps empty pieces, so "a||b" gives three, and returns at least one piece even for empty text;
// callers rely on that when they take front() or back().
std::vector<std::u16string> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    pieces.emplace_back(text.substr(start, at == std::u16string_view::npos ? std::u16string_view::npos : at - start));
    if (at == std::u16string_view::npos) break;
    start = at + 1;
  }
  return pieces;
}

}  // namespace

bool TCommonDialog::Execute() {
  // A handler that calls Execute again while the dialog is shown gets false, and the running
  // session keeps its state.
  if (m_showing) return false;
  const platform::AutoReset showing(m_showing, true);
  // Comes before OnShow, so that what the handler sets, such as another folder, is not overwritten
  // by the session's starting values.
  BeginSession();
  if (OnShow) OnShow(this);
  const bool accepted = ModalDriver().Execute(*this, [this] { return RunInteractive(); });
  // Fires after a cancel as well as after an acceptance.
  if (OnClose) OnClose(this);
  return accepted;
}

// The program's controls of a file dialog.

TFileDialogControls::Control* TFileDialogControls::Make(int id, Kind kind, std::u16string_view label) {
  // Groups, lists and check buttons share one range of ids. A second control with a used id is
  // refused, and the first stays as it was.
  if (Has(id)) return nullptr;
  Control& control = m_controls[id];
  control.kind = kind;
  control.label = label;
  m_order.push_back(id);
  return &control;
}

void TFileDialogControls::AddGroup(int id, std::u16string_view label) { Make(id, Kind::Group, label); }

void TFileDialogControls::AddRadioList(int id) { Make(id, Kind::RadioList, u""); }

// Ignored when the list is unknown, is no radio list or already has an item with this id.
void TFileDialogControls::AddItem(int listId, int itemId, std::u16string_view label) {
  Control* list = FindControl(listId);
  if (!list || list->kind != Kind::RadioList || FindItem(listId, itemId)) return;
  list->items.push_back({itemId, std::u16string(label)});
  // The first item added becomes the selection: after items 5 and 6 it is 5. Negative means none
  // here, so item ids should be 0 or more.
  if (list->selected < 0) list->selected = itemId;
}

void TFileDialogControls::AddCheckButton(int id, std::u16string_view label, bool checked) {
  if (Control* control = Make(id, Kind::CheckButton, label)) control->checked = checked;
}

TFileDialogControls::Control* TFileDialogControls::FindControl(int id) {
  auto found = m_controls.find(id);
  return found == m_controls.end() ? nullptr : &found->second;
}

const TFileDialogControls::Control* TFileDialogControls::Find(int id) const {
  auto found = m_controls.find(id);
  return found == m_controls.end() ? nullptr : &found->second;
}

const TFileDialogControls::Item* TFileDialogControls::FindItem(int listId, int itemId) const {
  const Control* list = Find(listId);
  if (!list) return nullptr;
  // Only radio lists are given items, so for a group or a check button the loop finds nothing.
  for (const Item& item : list->items)
    if (item.id == itemId) return &item;
  return nullptr;
}

TFileDialogControls::Item* TFileDialogControls::FindItem(int listId, int itemId) {
  // as_const picks the const overload; without it this function would call itself without end.
  // Casting const away is sound because this object is not const.
  return const_cast<Item*>(std::as_const(*this).FindItem(listId, itemId));
}

bool TFileDialogControls::SetLabel(int id, std::u16string_view label) {
  Control* c = FindControl(id);
  if (c) c->label = label;
  return c != nullptr;
}

std::u16string TFileDialogControls::Label(int id) const {
  const Control* c = Find(id);
  return c ? c->label : std::u16string();
}

bool TFileDialogControls::SetState(int id, int state) {
  Control* c = FindControl(id);
  // Bits other than enabled and visible are dropped, so State returns only these two.
  if (c) c->state = state & (kControlEnabled | kControlVisible);
  return c != nullptr;
}

int TFileDialogControls::State(int id) const {
  const Control* c = Find(id);
  return c ? c->state : 0;
}

bool TFileDialogControls::SetItemLabel(int listId, int itemId, std::u16string_view label) {
  Item* item = FindItem(listId, itemId);
  if (item) item->label = label;
  return item != nullptr;
}

std::u16string TFileDialogControls::ItemLabel(int listId, int itemId) const {
  const Item* item = FindItem(listId, itemId);
  return item ? item->label : std::u16string();
}

bool TFileDialogControls::SetItemState(int listId, int itemId, int state) {
  Item* item = FindItem(listId, itemId);
  if (item) item->state = state & (kControlEnabled | kControlVisible);
  return item != nullptr;
}

int TFileDialogControls::ItemState(int listId, int itemId) const {
  const Item* item = FindItem(listId, itemId);
  return item ? item->state : 0;
}

bool TFileDialogControls::SetSelectedItem(int listId, int itemId) {
  if (!FindItem(listId, itemId)) return false;
  // FindControl cannot return null here, since FindItem has just found an item in this list.
  FindControl(listId)->selected = itemId;
  return true;
}

int TFileDialogControls::SelectedItem(int listId) const {
  const Control* c = Find(listId);
  return c && c->kind == Kind::RadioList ? c->selected : -1;
}

bool TFileDialogControls::SetChecked(int id, bool checked) {
  Control* c = FindControl(id);
  if (!c || c->kind != Kind::CheckButton) return false;
  c->checked = checked;
  return true;
}

bool TFileDialogControls::Checked(int id) const {
  const Control* c = Find(id);
  return c && c->kind == Kind::CheckButton && c->checked;
}

// File dialogs.

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {
  // These keys are the complete set of button ids: SetButtonText changes existing entries and
  // never adds one.
  m_buttons[kFileDialogOk] = u"";
  m_buttons[kFileDialogCancel] = u"";
  m_buttons[kFileDialogHelp] = u"";
}

// Pairs the pieces two by two: "Text|*.txt|All|*" gives (Text, *.txt) and (All, *). A last
// description without a pattern is kept with an empty one.
std::vector<std::pair<std::u16string, std::u16string>> TOpenDialog::FilterPairs() const {
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  if (Filter.empty()) return pairs;
  std::vector<std::u16string> pieces = Split(Filter, u'|');
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) pairs.emplace_back(pieces[i], pieces[i + 1]);
  // A filter that ends in "|" closes its last entry: the empty piece after it is none.
  if (pieces.size() % 2 && !pieces.back().empty()) pairs.emplace_back(pieces.back(), u"");
  return pairs;
}

// A folder within FileName wins over InitialDir: "/docs/a.txt" shows "/docs/" with "a.txt" typed.
// Files is emptied at once, so it stays empty after a cancel, while FileName keeps its value.
void TOpenDialog::BeginSession() {
  size_t start = NameStart(FileName);
  std::u16string folder = start ? FileName.substr(0, start) : InitialDir;
  m_folder = folder.empty() ? std::u16string() : WithSlash(folder);
  m_input = FileName.substr(start);
  Files.clear();
}

// The folder is stored before the event, so the handler already reads the new one. BeginSession
// sets m_folder directly and therefore fires nothing.
void TOpenDialog::SetFolder(std::u16string_view folder) {
  m_folder = WithSlash(std::u16string(folder));
  if (OnFolderChange) OnFolderChange(this);
}

void TOpenDialog::ChooseType(int filterIndex) {
  int count = int(FilterPairs().size());
  // The index is 1-based; one outside the filter's pairs changes nothing and fires no event.
  if (filterIndex < 1 || filterIndex > count) return;
  FilterIndex = filterIndex;
  if (OnTypeChange) OnTypeChange(this);
}

bool TOpenDialog::SetButtonText(int id, std::u16string_view text) {
  auto found = m_buttons.find(id);
  if (found == m_buttons.end()) return false;
  found->second = text;
  return true;
}

std::u16string TOpenDialog::ButtonText(int id) const {
  auto found = m_buttons.find(id);
  return found == m_buttons.end() ? std::u16string() : found->second;
}

// Example: in "/docs/", with "*.txt;*.log" as the chosen type, "a" becomes "/docs/a.txt". A name
// that starts with a slash ignores the shown folder, and empty text stays empty.
std::u16string TOpenDialog::ResolveInput(std::u16string_view typed) const {
  std::u16string name(typed);
  if (name.empty()) return name;
  if (name.front() != u'/') name = m_folder + name;
  // The name of an existing folder gets no extension, so that PressOk can recognise it and open
  // it.
  if (!HasExtension(name) && !IsFolder(name)) {
    // The chosen type's first concrete extension, else the default one.
    std::u16string extension;
    auto pairs = FilterPairs();
    // FilterIndex is a public field that may hold any number, so it is checked before it is used
    // as an index.
    if (FilterIndex >= 1 && FilterIndex <= int(pairs.size())) {
      // Of several patterns only the first counts.
      std::u16string first = Split(pairs[size_t(FilterIndex - 1)].second, u';').front();
      // "*.txt" gives "txt"; "*.*" is rejected for the wildcard after the dot and "*." for having
      // nothing there, and both fall back to DefaultExt.
      if (first.size() > 2 && first.compare(0, 2, u"*.") == 0 && first.find_first_of(u"*?", 2) == std::u16string::npos)
        extension = first.substr(2);
    }
    if (extension.empty()) extension = DefaultExt;
    if (!extension.empty()) name += u"." + extension;
  }
  return name;
}

bool TOpenDialog::PressOk() {
  std::vector<std::u16string> names;
  if (Options & ofAllowMultiSelect) {
    // Several names typed as "a" "b".
    std::u16string_view input = m_input;
    size_t at = 0;
    while ((at = input.find(u'"', at)) != std::u16string_view::npos) {
      size_t end = input.find(u'"', at + 1);
      // A quote without its partner ends the scan, and the names read so far are kept.
      if (end == std::u16string_view::npos) break;
      names.push_back(ResolveInput(input.substr(at + 1, end - at - 1)));
      at = end + 1;
    }
  }
  // Reached without multiple selection and also when no complete quoted name was found: the whole
  // text is then one name.
  if (names.empty()) names.push_back(ResolveInput(m_input));
  if (names.front().empty()) return false;
  if (IsFolder(names.front())) {
    SetFolder(names.front());  // OK on a folder opens it
    m_input.clear();
    return false;
  }
  // The checks run in the order of the names, and the first failure keeps the dialog open with
  // FileName and Files unchanged.
  for (const std::u16string& name : names) {
    if ((Options & ofFileMustExist) && !IsFile(name)) {
      ModalDriver().MessageBox(name + u"\nFile not found.\nCheck the file name and try again.", Title,
                               kMbOk | kMbIconWarning);
      return false;
    }
    if (IsSave() && (Options & ofOverwritePrompt) && IsFile(name)) {
      std::u16string text = name.substr(NameStart(name)) + u" already exists.\nDo you want to replace it?";
      // Any answer other than Yes counts as a refusal.
      if (ModalDriver().MessageBox(text, Title, kMbYesNo | kMbIconWarning) != IDYES) return false;
    }
  }
  // FileName takes the new name before OnCanClose, so that the handler can examine it, and gets
  // the old one back if the handler refuses. Files is filled only after consent.
  std::u16string previous = FileName;
  FileName = names.front();
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  if (!canClose) {
    FileName = previous;
    return false;
  }
  Files = names;
  return true;
}

bool TOpenDialog::RunInteractive() { return RunFileDialog(*this, IsSave()); }

bool TColorDialog::RunInteractive() { return RunColorDialog(*this); }

// The folder browser.

bool TFolderDialog::OkEnabled() const { return m_selection.empty() || IsFolder(m_selection); }

// An empty selection leaves the button enabled in OkEnabled, but pressing it does not close the
// dialog.
bool TFolderDialog::PressOk() {
  if (m_selection.empty() || !IsFolder(m_selection)) return false;
  Folder = WithSlash(m_selection);
  return true;
}

bool TFolderDialog::RunInteractive() { return RunFolderDialog(*this); }

// Forms of the layer: built in code, named as a form's components are.

namespace {

// The form is passed as owner to the constructor and also set as parent, so callers only use the
// returned reference and do not delete the control.
template <class T>
T& Add(TCustomForm& form, std::u16string_view name, int left, int top, int width, int height) {
  T* control = new T(&form);
  control->SetName(name);
  control->SetParent(&form);
  control->SetBounds(left, top, width, height);
  return *control;
}

TLabel& AddLabel(TCustomForm& form, std::u16string_view name, std::u16string_view caption, int left, int top) {
  TLabel& label = Add<TLabel>(form, name, left, top, 90, 17);
  label.SetCaption(caption);
  return label;
}

// The two modal results are what the callers compare ShowModal's answer with.
void AddButtons(TCustomForm& form, int top) {
  TButton& ok = Add<TButton>(form, u"btnOk", 150, top, 75, 25);
  ok.SetCaption(u"OK");
  ok.SetDefault(true);
  ok.SetModalResult(mrOk);
  TButton& cancel = Add<TButton>(form, u"btnCancel", 235, top, 75, 25);
  cancel.SetCaption(u"Cancel");
  cancel.SetCancel(true);
  cancel.SetModalResult(mrCancel);
}

class TPagePropertiesForm : public TForm {
 public:
  explicit TPagePropertiesForm(TComponent* owner) : TForm(owner) {}
};

class TPrintSetupForm : public TForm {
 public:
  explicit TPrintSetupForm(TComponent* owner) : TForm(owner) {}
};

}  // namespace

bool ShowPageProperties(TPrinter& printer, TComponent* owner) {
  // A reference: the assignments below change the printer's own device mode.
  TDeviceMode& mode = printer.DeviceMode();
  std::vector<TPaper> papers = printer.Papers();
  std::unique_ptr<TPagePropertiesForm> form(new TPagePropertiesForm(owner));
  form->SetCaption(printer.DeviceName() + u" Properties");
  form->SetBounds(0, 0, 330, 200);
  AddLabel(*form, u"lblPaper", u"&Paper:", 10, 14);
  TComboBox& paper = Add<TComboBox>(*form, u"cbPaper", 110, 10, 200, 23);
  // Items are added in the order of `papers`, so the combo box's index is also an index into that
  // vector. A paper size not in the list selects nothing here.
  for (const TPaper& p : papers) {
    paper.Items().Add(p.name);
    if (p.number == mode.paperSize) paper.SetItemIndex(paper.Items().Count() - 1);
  }
  TRadioGroup& orientation = Add<TRadioGroup>(*form, u"rgOrientation", 10, 42, 300, 60);
  orientation.SetCaption(u"Orientation");
  orientation.Items().Add(u"P&ortrait");
  orientation.Items().Add(u"&Landscape");
  // Index 1 is landscape, after the order of the two items above; reading the choice back relies
  // on the same order.
  orientation.SetItemIndex(mode.orientation == DMORIENT_LANDSCAPE ? 1 : 0);
  AddLabel(*form, u"lblCopies", u"&Copies:", 10, 114);
  TSpinEdit& copies = Add<TSpinEdit>(*form, u"seCopies", 110, 110, 60, 23);
  copies.SetMin(1);
  copies.SetMax(9999);
  // A device mode with 0 or fewer copies is shown as 1.
  copies.SetValue(std::max<short>(1, mode.copies));
  AddButtons(*form, 150);
  // Nothing has been written to the device mode yet, so a cancel leaves it as it was.
  if (form->ShowModal() != mrOk) return false;
  // With no paper chosen, the size and its field bit stay untouched.
  if (paper.ItemIndex() >= 0 && paper.ItemIndex() < int(papers.size())) {
    mode.paperSize = short(papers[size_t(paper.ItemIndex())].number);
    mode.fields |= DM_PAPERSIZE;
  }
  mode.orientation = orientation.ItemIndex() == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  // The clamp comes before the cast, which keeps the value within the range of a short.
  mode.copies = short(std::clamp(copies.Value(), 1.0, 9999.0));
  mode.fields |= DM_ORIENTATION | DM_COPIES;
  return true;
}

// The print dialog.

void TPrintDialog::BeginSession() {
  TPrinter& printer = Printer();
  // The session starts from the printer's current settings, replacing Copies and Collate set by
  // the program; without printers those two keep their values.
  PrinterIndex = printer.PrinterIndex();
  if (printer.HasPrinters()) {
    Copies = std::max<int>(1, printer.DeviceMode().copies);
    Collate = printer.DeviceMode().collate == DMCOLLATE_TRUE;
  }
}

bool TPrintDialog::Execute() {
  if (!TCommonDialog::Execute()) return false;
  TPrinter& printer = Printer();
  // Without printers the acceptance still counts, but there is no device mode to write to.
  if (!printer.HasPrinters()) return true;
  // Selecting the printer must come before DeviceMode() is read, so that copies and collation go
  // to the chosen printer. An index out of range keeps the current one.
  if (PrinterIndex >= 0 && PrinterIndex < int(printer.Printers().size())) printer.SetPrinterIndex(PrinterIndex);
  TDeviceMode& mode = printer.DeviceMode();
  // Copies is a public field that can be set without passing through the spin box, so its limits
  // are applied again here.
  mode.copies = short(std::clamp(Copies, 1, 9999));
  mode.collate = Collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
  mode.fields |= DM_COPIES | DM_COLLATE;
  return true;
}

bool TPrintDialog::RunInteractive() {
  TPrinter& printer = Printer();
  std::unique_ptr<TPrintSetupForm> form(new TPrintSetupForm(nullptr));
  form->SetCaption(u"Print");
  form->SetBounds(0, 0, 330, 260);
  AddLabel(*form, u"lblPrinter", u"&Printer:", 10, 14);
  TComboBox& printers = Add<TComboBox>(*form, u"cbPrinter", 110, 10, 200, 23);
  for (const std::u16string& name : printer.Printers()) printers.Items().Add(name);
  printers.SetItemIndex(PrinterIndex);
  AddLabel(*form, u"lblCopies", u"&Copies:", 10, 44);
  TSpinEdit& copies = Add<TSpinEdit>(*form, u"seCopies", 110, 40, 60, 23);
  copies.SetMin(1);
  copies.SetMax(9999);
  copies.SetValue(Copies);
  TCheckBox& collate = Add<TCheckBox>(*form, u"cbCollate", 180, 40, 120, 23);
  collate.SetCaption(u"Co&llate");
  collate.SetChecked(Collate);
  TRadioGroup& range = Add<TRadioGroup>(*form, u"rgRange", 10, 72, 300, 80);
  range.SetCaption(u"Page range");
  range.Items().Add(u"&All");
  range.Items().Add(u"&Selection");
  range.Items().Add(u"Pa&ges");
  // The items above must stay in the order of TPrintRange, because the index is converted to the
  // enum here and back below.
  range.SetItemIndex(int(PrintRange));
  TSpinEdit& from = Add<TSpinEdit>(*form, u"seFrom", 110, 160, 60, 23);
  from.SetValue(FromPage);
  TSpinEdit& to = Add<TSpinEdit>(*form, u"seTo", 180, 160, 60, 23);
  to.SetValue(ToPage);
  AddButtons(*form, 200);
  if (form->ShowModal() != mrOk) return false;
  PrinterIndex = printers.ItemIndex();
  Copies = int(copies.Value());
  Collate = collate.Checked();
  // The clamp keeps the cast within the enum: an index of -1 becomes prAllPages.
  PrintRange = TPrintRange(std::clamp(range.ItemIndex(), 0, 2));
  FromPage = int(from.Value());
  ToPage = int(to.Value());
  return true;
}

// "~plan.txt" is a lock file only while "plan.txt" exists in the same folder; otherwise it is an
// ordinary file. A lone "~" is refused first, since removing it would leave the folder itself to
// test.
bool IsLockFileOfDialogs(const std::string& folder, const std::string& name) {
  if (name.size() < 2 || name[0] != '~') return false;
  std::error_code error;
  // The overload with an error code reports a failed lookup as false instead of throwing.
  return std::filesystem::is_regular_file(folder + name.substr(1), error);
}

}  // namespace vcl
