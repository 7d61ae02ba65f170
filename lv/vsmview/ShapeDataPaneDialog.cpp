/*
 * Lets the user choose which catalog fields and separators the task pane displays, and in what
 * order. Setup fills two lists, the fields still available and those displayed; buttons and double
 * clicks move rows between them or up and down, and only OK writes the displayed list to the
 * document's property map. Each row carries an entry object that holds the catalog name behind the
 * shown text. The dialog owns the entries and keeps them while rows are deleted and added again,
 * so an entry's address identifies its row through every move.
 */
#include "lv/vsmview/ShapeDataPaneDialog.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/Document.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/NumberUtil.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"

using namespace vcl;

namespace {

// Also the value OK stores for a separator row, and what Setup compares the displayed names with.
constexpr const char16_t* kSeparatorName = u"separator";
// The names the pane shows in sections of their own, or not at all.
constexpr std::u16string_view kNeverOffered[] = {u"caption", u"comments", u"path"};

TBitBtn* MakeArrowButton(TForm* form, const char16_t* name, const char16_t* caption, int left, int top,
                         TNotifyEvent click) {
  auto* button = MakeControl<TBitBtn>(form, form, name, left, top, 32, 25);
  button->SetCaption(caption);
  button->OnClick = std::move(click);
  return button;
}

}  // namespace

// What a list entry stands for: a field of the catalog, or a separator.
class TShapeDataPaneDialog::TEntry : public TObject {
 public:
  explicit TEntry(std::u16string name) : Name(std::move(name)) {}
  const std::u16string Name;
};

TShapeDataPaneDialog::TShapeDataPaneDialog(TComponent* owner) : TForm(owner) {
  SetName(u"ShapeDataPaneDialog");
  SetCaption(u"Configure Task Pane");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(470);
  SetClientHeight(330);
  SetHelpContext(kHelpContext);
  BuildControls();
}

TShapeDataPaneDialog::~TShapeDataPaneDialog() = default;

void TShapeDataPaneDialog::BuildControls() {
  lblAvailable = MakeLabel(this, this, u"lblAvailable", u"&Available Data Fields:", 12, 10);
  lbAvailable = MakeControl<TListBox>(this, this, u"lbAvailable", 12, 28, 180, 250);
  lbAvailable->SetMultiSelect(true);
  // Only this list is sorted; the displayed one keeps the user's order, which OK stores.
  // OnMakeDisplayed and OnMakeAvailable count on the separator sorting to row 0.
  lbAvailable->SetSorted(true);
  lbAvailable->OnDblClick = [this](TObject* s) { OnMakeDisplayed(s); };
  lbAvailable->OnEnter = [this](TObject* s) { OnAvailableEnter(s); };
  lblAvailable->SetFocusControl(lbAvailable);
  btnMakeDisplayed =
      MakeArrowButton(this, u"btnMakeDisplayed", u">", 200, 110, [this](TObject* s) { OnMakeDisplayed(s); });
  btnMakeAvailable =
      MakeArrowButton(this, u"btnMakeAvailable", u"<", 200, 145, [this](TObject* s) { OnMakeAvailable(s); });
  lblDisplayed = MakeLabel(this, this, u"lblDisplayed", u"&Displayed on Task Pane:", 240, 10);
  lbDisplayed = MakeControl<TListBox>(this, this, u"lbDisplayed", 240, 28, 180, 250);
  lbDisplayed->SetMultiSelect(true);
  lbDisplayed->OnDblClick = [this](TObject* s) { OnMakeAvailable(s); };
  lbDisplayed->OnEnter = [this](TObject* s) { OnDisplayedEnter(s); };
  lblDisplayed->SetFocusControl(lbDisplayed);
  btnMoveUp = MakeArrowButton(this, u"btnMoveUp", u"Up", 428, 110, [this](TObject* s) { OnMoveUp(s); });
  btnMoveDown = MakeArrowButton(this, u"btnMoveDown", u"Dn", 428, 145, [this](TObject* s) { OnMoveDown(s); });
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 302, 294, mrOk, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 383, 294, mrCancel, EButtonRole::Cancel);
  btnHelp = MakeHelpButton(this, this, 12, 294, [this](TObject* s) { OnHelpClick(s); });
}

// The list rows only borrow the pointer. An entry stays in m_entries when its row is deleted, and
// each separator gets an entry of its own, so rows with equal text can still be told apart.
TObject* TShapeDataPaneDialog::NewEntry(std::u16string name) {
  m_entries.push_back(std::make_unique<TEntry>(std::move(name)));
  return m_entries.back().get();
}

// Without a document, data store or catalog item both lists stay empty. Rows are appended and
// nothing is cleared first, so a second call would add them again.
void TShapeDataPaneDialog::Setup(CDocument* document) {
  m_document = document;
  CDataStore* store = document ? document->GetDataStore() : nullptr;
  CCatalogItem* catalog = store ? store->GetCatalogItemByType(u"vsmshapedata") : nullptr;
  if (!catalog) return;
  const std::vector<std::u16string> displayed = DisplayedFields(document);
  std::vector<std::u16string> available{kSeparatorName};
  for (const std::u16string& name : catalog->GetPropertyList()) {
    const bool shown = std::find(displayed.begin(), displayed.end(), name) != displayed.end();
    const bool never = std::find(std::begin(kNeverOffered), std::end(kNeverOffered), name) != std::end(kNeverOffered);
    if (!shown && !never && !catalog->IsCustomProperty(name.c_str())) available.push_back(name);
  }
  // A displayed name the catalog has no property for gets no row, and so is not among the names OK
  // writes back.
  auto fill = [this, catalog](TListBox& list, const std::vector<std::u16string>& names) {
    for (const std::u16string& name : names) {
      if (name == kSeparatorName)
        list.Items().AddObject(kSeparatorText, NewEntry(name));
      else if (catalog->GetProperty(name.c_str()))
        list.Items().AddObject(catalog->GetPropertyFlag(name.c_str(), PF_LONGNAME, nullptr), NewEntry(name));
    }
  };
  fill(*lbDisplayed, displayed);
  fill(*lbAvailable, available);
}

bool TShapeDataPaneDialog::IsSeparator(const TListBox& list, int index) {
  return list.Items().Strings(index).find(u'-') != std::u16string::npos;
}

// The name to store, not the text on show: a field's row shows the catalog's long name, while its
// entry keeps the property name. A row without an entry gives an empty text.
std::u16string TShapeDataPaneDialog::EntryName(const TListBox& list, int index) {
  if (IsSeparator(list, index)) return kSeparatorName;
  const auto* entry = dynamic_cast<const TEntry*>(list.Items().Objects(index));
  return entry ? entry->Name : u"";
}

std::vector<int> TShapeDataPaneDialog::ChosenIndices(const TListBox& list) {
  std::vector<int> chosen;
  for (int i = 0; i < list.Items().Count(); ++i)
    if (list.Selected(i)) chosen.push_back(i);
  return chosen;
}

// Remembers the selected rows by their objects rather than their indices, since the change may
// shift rows or a sorted list may insert above them. Rows the change adds come out unselected
// unless their object was selected in this list before.
void TShapeDataPaneDialog::KeepingSelection(TListBox& list, const std::function<void()>& change) {
  std::unordered_set<const TObject*> chosen;
  for (int i = 0; i < list.Items().Count(); ++i)
    if (list.Selected(i)) chosen.insert(list.Items().Objects(i));
  change();
  for (int i = 0; i < list.Items().Count(); ++i) list.SetSelected(i, chosen.contains(list.Items().Objects(i)));
}

// Both lists are wrapped, so the target keeps its own selection and the moved rows arrive there
// unselected.
void TShapeDataPaneDialog::MoveChosen(TListBox& from, TListBox& to) {
  const std::vector<int> chosen = ChosenIndices(from);
  KeepingSelection(from, [&] {
    KeepingSelection(to, [&] {
      for (int i : chosen) to.Items().AddObject(from.Items().Strings(i), from.Items().Objects(i));
      // Deleted from the highest index down, so that the indices still to come stay right: with
      // rows 1 and 3 chosen, deleting 1 first would turn row 3 into row 2.
      for (auto i = chosen.rbegin(); i != chosen.rend(); ++i) from.Items().Delete(*i);
    });
  });
}

void TShapeDataPaneDialog::OnMakeDisplayed(TObject*) {
  // Read before the move, which deletes the chosen rows; row 0 is where the separator is expected.
  const bool separator = lbAvailable->Items().Count() > 0 && lbAvailable->Selected(0);
  MoveChosen(*lbAvailable, *lbDisplayed);
  // The available list keeps offering one separator.
  if (separator)
    KeepingSelection(*lbAvailable,
                     [this] { lbAvailable->Items().AddObject(kSeparatorText, NewEntry(kSeparatorName)); });
}

void TShapeDataPaneDialog::OnMakeAvailable(TObject*) {
  MoveChosen(*lbDisplayed, *lbAvailable);
  // Separators moved back gather at the top of the sorted list. Deleting row 1 until it is no
  // separator leaves one: with separators in rows 0 to 2, two deletions do it.
  KeepingSelection(*lbAvailable, [this] {
    while (lbAvailable->Items().Count() >= 2 && IsSeparator(*lbAvailable, 1)) lbAvailable->Items().Delete(1);
  });
}

// The index `to` counts after the deletion: moving row 2 to 3 in a list of four inserts at the end
// of the remaining three.
void TShapeDataPaneDialog::MoveEntry(TListBox& list, int from, int to) {
  KeepingSelection(list, [&list, from, to] {
    TStrings& items = list.Items();
    const std::u16string text = items.Strings(from);
    TObject* object = items.Objects(from);
    items.Delete(from);
    items.InsertObject(to, text, object);
  });
  list.SetSelected(to, true);
}

void TShapeDataPaneDialog::OnMoveUp(TObject*) {
  const int count = lbDisplayed->Items().Count();
  // With row 0 selected nothing moves at all, so a selection never closes up against the top.
  if (count < 2 || lbDisplayed->Selected(0)) return;
  std::vector<int> chosen;
  for (int i = 1; i < count; ++i)
    if (lbDisplayed->Selected(i)) chosen.push_back(i);
  // Ascending, so each row moves into a place already vacated: in A B C D with C and D selected, C
  // goes to 1, then D from 3 to 2, giving A C D B.
  for (int i : chosen) MoveEntry(*lbDisplayed, i, i - 1);
}

void TShapeDataPaneDialog::OnMoveDown(TObject*) {
  const int count = lbDisplayed->Items().Count();
  if (count < 2 || lbDisplayed->Selected(count - 1)) return;
  std::vector<int> chosen;
  for (int i = count - 2; i >= 0; --i)
    if (lbDisplayed->Selected(i)) chosen.push_back(i);
  // Descending, the mirror of OnMoveUp: with B and C selected in A B C D, C goes to 3 first, then
  // B to 2, giving A D B C.
  for (int i : chosen) MoveEntry(*lbDisplayed, i, i + 1);
}

void TShapeDataPaneDialog::OnOkClick(TObject*) {
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  if (!map) return;
  // The old keys go first, as a shorter list would otherwise leave the higher numbers of the
  // longer one behind. The new keys are numbered from 0 in row order.
  map->Remove(kDisplayedFieldsKey, /*partial=*/true);
  for (int n = 0; n < lbDisplayed->Items().Count(); ++n) {
    const std::u16string key = kDisplayedFieldsKey + groundwork::BaseIntToStr(n, 10);
    map->SetValue(key.c_str(), EntryName(*lbDisplayed, n).c_str());
  }
}

void TShapeDataPaneDialog::OnHelpClick(TObject*) { Application->HelpContext(kHelpContext); }

// Acts only when no row or row 0 is the current one, so coming back to a list with a later row
// current leaves its selection alone.
void TShapeDataPaneDialog::SelectFirstOnEnter(TListBox& list) {
  if (list.Items().Count() > 0 && list.ItemIndex() <= 0 && !list.Selected(0)) list.SetSelected(0, true);
}

// One check settles both answers: callHelp takes its result and the return value is the opposite.
bool TShapeDataPaneDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  return !callHelp;
}
