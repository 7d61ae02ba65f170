/*
 * Implements a tree of components that own one another, string lists that carry object pointers,
 * and a byte stream held in a string. An owner keeps plain pointers to its components and deletes
 * them in its destructor, while free-notification links are recorded at both ends so that either
 * side may go first. TStrings builds its text, name=value and comma forms on a few virtual
 * primitives, which TStringList supplies over a vector. Changes made between BeginUpdate and
 * EndUpdate reach OnChange once, when the outermost pair closes. The stream keeps its position
 * within its data at all times, and its arithmetic relies on that.
 */
#include "platform/vcl/Classes.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>

#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"
#include "platform/base/Utf.h"

namespace vcl {

// The base is initialised before the member, so the UTF-8 text is made while message still holds
// its characters; only then is it moved.
Exception::Exception(std::u16string message)
    : std::runtime_error(platform::ToUtf8(message)), m_message(std::move(message)) {}

TObject::~TObject() = default;

// typeid sees the dynamic type, so a call from a constructor or destructor names the class whose
// constructor or destructor is running, not the most derived one.
std::u16string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // With no buffer given, the demangler allocates the result with malloc, hence the free below. On
  // failure the mangled name is used instead, and freeing null does nothing.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Keep the last component of a qualified name; template arguments stay.
  size_t angle = name.find('<');
  // The search runs backwards from the first '<', so a "::" inside template arguments is passed
  // over: "vcl::TBox<std::string>" becomes "TBox<std::string>". Without a '<' the whole name is
  // searched.
  size_t colon = name.rfind("::", angle);
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return platform::FromUtf8(name);
}

void TObject::Dispatch(TMessage& Message) { DefaultHandler(Message); }

// The end of the line for sources that no override understands; TStrings::Assign calls it for
// anything that is not a TStrings.
void TPersistent::Assign(const TPersistent& Source) {
  throw EInvalidOperation(u"Cannot assign a " + Source.ClassName() + u" to a " + ClassName());
}

// ---------------------------------------------------------------------------------------
// TComponent

bool IsValidIdent(std::u16string_view name) {
  // Only ASCII letters count: "Box_1" passes, while "1Box" and accented letters fail.
  auto alpha = [](char16_t c) { return platform::IsAsciiLetter(c) || c == u'_'; };
  if (name.empty() || !alpha(name[0])) return false;
  return std::all_of(name.begin() + 1, name.end(), [&](char16_t c) { return alpha(c) || platform::IsAsciiDigit(c); });
}

namespace {
bool SameName(std::u16string_view a, std::u16string_view b) { return platform::StrCmpI(a, b) == 0; }
}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  // The name is still empty here, so insertion cannot clash. The owner's opInsert notification
  // goes out before any derived constructor has run, so handlers must not count on the derived
  // part.
  if (AOwner) AOwner->InsertComponent(this);
}

// Derived parts are already gone, so virtual calls on this object reach the TComponent versions.
// The order is: linked components hear, owned ones are deleted, then the owner lets go and tells
// the siblings.
TComponent::~TComponent() {
  // Set first, so that handlers called from here on see Destroying() as true.
  m_state |= csDestroying;
  // Those who asked hear of the end first; each removes itself from our list.
  while (!m_freeNotifies.empty()) {
    TComponent* other = m_freeNotifies.back();
    // The link is cut at both ends before the call, so the loop moves on whatever the handler
    // does, and the other component keeps no pointer to this one.
    m_freeNotifies.pop_back();
    auto& back = other->m_freeNotifies;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    other->Notification(this, TOperation::opRemove);
  }
  DestroyComponents();
  if (m_owner) m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) throw EListError(u"List index out of bounds");
  return m_components[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!m_owner) return -1;
  auto& list = m_owner->m_components;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(std::u16string_view name) const {
  // Any number of components may be unnamed, so an empty name must not match one of them.
  if (name.empty()) return nullptr;
  for (TComponent* c : m_components)
    if (SameName(c->m_name, name)) return c;
  return nullptr;
}

void TComponent::ValidateRename(std::u16string_view name) const {
  if (name.empty()) return;
  if (!IsValidIdent(name)) throw EComponentError(u"'" + std::u16string(name) + u"' is not a valid component name");
  if (m_owner) {
    TComponent* other = m_owner->FindComponent(name);
    // Finding itself is no clash, which lets a component change only the case of its name, as from
    // "button1" to "Button1".
    if (other && other != this)
      throw EComponentError(u"A component named " + std::u16string(name) + u" already exists");
  }
}

void TComponent::SetName(std::u16string_view name) {
  // An exact comparison, so a change of case alone still goes through.
  if (name == m_name) return;
  std::u16string unique(name);
  // An invalid name skips the search for a suffix, so that ValidateRename reports it as it was
  // given.
  if (RenamesOnClash() && m_owner && IsValidIdent(name)) {
    // The suffix goes on the requested name, not on the last attempt: with "AboutBox" and
    // "AboutBox_1" taken, n reaches 2 and gives "AboutBox_2". A component that already holds the
    // candidate keeps it.
    for (int n = 1; m_owner->FindComponent(unique) && m_owner->FindComponent(unique) != this; ++n)
      unique = std::u16string(name) + u"_" + platform::FromUtf8(std::to_string(n));
  }
  // Throws before m_name is touched, so a refused name leaves the old one in place.
  ValidateRename(unique);
  m_name = std::move(unique);
  NameChanged();
}

// The clash check precedes every change, so a component that is refused stays with its former
// owner.
void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->m_owner == this) return;
  // Our names must stay unique.
  if (!AComponent->m_name.empty() && FindComponent(AComponent->m_name))
    throw EComponentError(u"A component named " + AComponent->m_name + u" already exists");
  // Must come before m_owner is set below, since RemoveComponent resets it to null.
  if (AComponent->m_owner) AComponent->m_owner->RemoveComponent(AComponent);
  m_components.push_back(AComponent);
  AComponent->m_owner = this;
  Notification(AComponent, TOperation::opInsert);
}

// Detaches without deleting: afterwards the component has no owner, and whoever removed it must
// see to its end.
void TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find(m_components.begin(), m_components.end(), AComponent);
  if (it == m_components.end()) return;
  Notification(AComponent, TOperation::opRemove);
  // Searched again because handlers run by Notification may have changed the vector, which would
  // make the earlier iterator invalid.
  m_components.erase(std::find(m_components.begin(), m_components.end(), AComponent));
  AComponent->m_owner = nullptr;
}

// Components are freed with delete, so one that still has an owner at this point must have been
// made with new.
void TComponent::DestroyComponents() {
  // The last made goes first; each removes itself from the list as it goes.
  while (!m_components.empty()) delete m_components.back();
}

// The link works both ways: each side lists the other, and whichever is destroyed first notifies
// the one that remains. Both lists change together, so checking one is enough to ignore a repeated
// request.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), AComponent) == m_freeNotifies.end()) {
    m_freeNotifies.push_back(AComponent);
    AComponent->m_freeNotifies.push_back(this);
  }
}

// Can be called from either end of the link, and does nothing when there is none.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  };
  drop(m_freeNotifies, AComponent);
  if (AComponent) drop(AComponent->m_freeNotifies, this);
}

// An opRemove also ends the free-notification link with the leaving component, even if it only
// leaves its owner and lives on. Overrides need to call this version, since it is what passes the
// news down the tree.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && AComponent) RemoveFreeNotification(AComponent);
  NotifyOwned(AComponent, Operation);
}

void TComponent::NotifyOwned(TComponent* AComponent, TOperation Operation) {
  // By index from the end: a handler may free components.
  for (size_t i = m_components.size(); i-- > 0;) {
    // A handler may shrink the list by several entries. If five shrink to one while i is 4, then
    // 3, 2 and 1 are skipped and 0 is still told.
    if (i >= m_components.size()) continue;
    TComponent* c = m_components[i];
    if (c != AComponent) c->Notification(AComponent, Operation);
  }
}

// ---------------------------------------------------------------------------------------
// TStrings

void TStrings::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count)
    throw EListError(u"List index out of bounds (" + platform::FromUtf8(std::to_string(index)) + u")");
}

int TStrings::CompareStrings(std::u16string_view a, std::u16string_view b) const {
  return platform::CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a, b);
}

// Appending is an insertion at Count(), so every InsertObject must accept that index.
int TStrings::AddObject(std::u16string_view text, TObject* object) {
  int index = Count();
  InsertObject(index, text, object);
  return index;
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  // Goes through the virtual AddObject, so a sorted list puts each line in its place and applies
  // its rule for duplicates.
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Strings(i), strings.Objects(i));
  EndUpdate();
}

// Copies the strings and object pointers; settings such as Sorted stay as they are in the target.
void TStrings::Assign(const TPersistent& Source) {
  auto* strings = dynamic_cast<const TStrings*>(&Source);
  if (!strings) return TPersistent::Assign(Source);
  // Without this, Clear would empty the source before it is read.
  if (strings == this) return;
  BeginUpdate();
  Clear();
  AddStrings(*strings);
  EndUpdate();
}

int TStrings::IndexOf(std::u16string_view text) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Strings(i), text) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (Objects(i) == object) return i;
  return -1;
}

std::u16string TStrings::Names(int index) const {
  const std::u16string& line = Strings(index);
  // The first '=' splits the line: "a=b=c" has the name "a". A line without one has an empty name.
  size_t eq = line.find(u'=');
  return eq == std::u16string::npos ? std::u16string() : line.substr(0, eq);
}

// Lines without '=' are passed over. The comparison is virtual, so CaseSensitive in TStringList
// governs names as well.
int TStrings::IndexOfName(std::u16string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::u16string& line = Strings(i);
    size_t eq = line.find(u'=');
    if (eq != std::u16string::npos && CompareStrings(std::u16string_view(line).substr(0, eq), name) == 0) return i;
  }
  return -1;
}

std::u16string TStrings::Values(std::u16string_view name) const {
  int i = IndexOfName(name);
  // The length is taken from the stored name, and 1 more skips the '='. For "size=10" that is
  // substr(5), which gives "10".
  return i < 0 ? std::u16string() : Strings(i).substr(Names(i).size() + 1);
}

void TStrings::SetValues(std::u16string_view name, std::u16string_view value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::u16string line = std::u16string(name) + u"=" + std::u16string(value);
  if (i < 0)
    Add(line);
  else
    SetStrings(i, line);
}

std::u16string TStrings::Text() const {
  std::u16string text;
  for (int i = 0; i < Count(); ++i) text.append(Strings(i)).append(u"\r\n");
  return text;
}

void TStrings::SetText(std::u16string_view text) {
  BeginUpdate();
  Clear();
  size_t start = 0;
  // A break ends a line rather than starting one: "a\r\n\nb\n" gives "a", "" and "b", with no
  // empty line at the end.
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    Add(text.substr(start, end - start));
    start = end;
    // CR and then LF are each skipped once, so CR LF counts as one break while LF CR counts as
    // two.
    if (start < text.size() && text[start] == u'\r') ++start;
    if (start < text.size() && text[start] == u'\n') ++start;
  }
  EndUpdate();
}

std::u16string TStrings::CommaText() const {
  std::u16string out;
  for (int i = 0; i < Count(); ++i) {
    const std::u16string& s = Strings(i);
    if (i) out += u',';
    // An empty item is quoted so that a list holding one empty string differs from an empty list.
    // The items a, b c and d"e become a,"b c","d""e".
    bool quote = s.empty() || s.find_first_of(u" ,\"\t") != std::u16string::npos;
    if (!quote) {
      out += s;
      continue;
    }
    out += u'"';
    for (char16_t c : s) {
      if (c == u'"') out += u'"';
      out += c;
    }
    out += u'"';
  }
  return out;
}

void TStrings::SetCommaText(std::u16string_view text) {
  BeginUpdate();
  Clear();
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  };
  skipBlanks();
  while (i < text.size()) {
    std::u16string item;
    if (text[i] == u'"') {
      ++i;
      // Reads up to the closing quote, taking a doubled quote as one character. If no closing
      // quote follows, the item runs to the end of the text.
      while (i < text.size()) {
        if (text[i] == u'"') {
          if (i + 1 < text.size() && text[i + 1] == u'"') {
            item += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != u',' && text[i] != u' ' && text[i] != u'\t') item += text[i++];
    }
    Add(item);
    skipBlanks();
    // Blanks alone also separate items, so "a b,c" gives three. A comma at the very end stands for
    // one more empty item: "a," gives "a" and "".
    if (i < text.size() && text[i] == u',') {
      ++i;
      skipBlanks();
      if (i == text.size()) Add(u"");
    }
  }
  EndUpdate();
}

void TStrings::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  if (index1 == index2) return;
  BeginUpdate();
  // Copied because Strings returns a reference to text that the next assignment overwrites.
  std::u16string s1 = Strings(index1);
  TObject* o1 = Objects(index1);
  SetStrings(index1, Strings(index2));
  SetObjects(index1, Objects(index2));
  SetStrings(index2, s1);
  SetObjects(index2, o1);
  EndUpdate();
}

// newIndex is the place in the finished list: moving 0 to 2 in A B C D gives B C A D.
void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  BeginUpdate();
  std::u16string s = Strings(curIndex);
  TObject* o = Objects(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, o);
  EndUpdate();
}

void TStrings::BeginUpdate() {
  if (m_updateCount++ == 0) SetUpdateState(true);
}

// The count is back at 0 before SetUpdateState runs, so Changed no longer holds OnChange back.
// Calls beyond the matching BeginUpdate are ignored.
void TStrings::EndUpdate() {
  if (m_updateCount > 0 && --m_updateCount == 0) SetUpdateState(false);
}

// ---------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() {
  // Detached first, so that nothing the objects' destructors do to this list can reach a handler.
  OnChange = {};
  OnChanging = {};
  if (m_ownsObjects)
    for (Item& item : m_items) FreeObject(item.object);
}

void TStringList::FreeObject(TObject* object) {
  if (m_ownsObjects) delete object;
}

void TStringList::Changing() {
  if (!Updating() && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (!Updating() && OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

const std::u16string& TStringList::Strings(int index) const {
  CheckIndex(index, Count());
  return m_items[static_cast<size_t>(index)].text;
}

void TStringList::SetStrings(int index, std::u16string_view text) {
  // The text decides the place in a sorted list, so it cannot be replaced where it stands.
  // SetObjects has no such limit, as objects play no part in the order.
  if (m_sorted) throw EListError(u"Operation not allowed on sorted list");
  CheckIndex(index, Count());
  Changing();
  m_items[static_cast<size_t>(index)].text = text;
  Changed();
}

TObject* TStringList::Objects(int index) const {
  CheckIndex(index, Count());
  return m_items[static_cast<size_t>(index)].object;
}

void TStringList::SetObjects(int index, TObject* object) {
  CheckIndex(index, Count());
  Changing();
  TObject*& slot = m_items[static_cast<size_t>(index)].object;
  // Storing the same object again must not free it.
  if (slot != object) FreeObject(slot);
  slot = object;
  Changed();
}

void TStringList::Clear() {
  if (m_items.empty()) return;
  Changing();
  std::vector<Item> items;
  // Swapped out first, so the list is already empty when the objects' destructors run.
  items.swap(m_items);
  for (Item& item : items) FreeObject(item.object);
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  Changing();
  // Kept aside so that the object is freed only after its entry has left the list.
  TObject* object = m_items[static_cast<size_t>(index)].object;
  m_items.erase(m_items.begin() + index);
  FreeObject(object);
  Changed();
}

void TStringList::InsertObject(int index, std::u16string_view text, TObject* object) {
  if (m_sorted) throw EListError(u"Operation not allowed on sorted list");
  // An index equal to Count() appends. CheckIndex would reject it, so it is called only for an
  // index that is really out of range.
  if (index < 0 || index > Count()) CheckIndex(index, Count());
  Changing();
  m_items.insert(m_items.begin() + index, Item{std::u16string(text), object});
  Changed();
}

int TStringList::AddObject(std::u16string_view text, TObject* object) {
  if (!m_sorted) return TStrings::AddObject(text, object);
  int index = 0;
  // The duplicates setting matters only here, in a sorted list. With dupIgnore the existing index
  // comes back and the given object is not stored. With dupAccept the new entry goes behind its
  // equals: adding "b" to a b b starts at 1 and inserts at 3.
  if (Find(text, index)) {
    if (m_duplicates == TDuplicates::dupIgnore) return index;
    if (m_duplicates == TDuplicates::dupError) throw EListError(u"String list does not allow duplicates");
    while (index < Count() && CompareStrings(m_items[static_cast<size_t>(index)].text, text) == 0) ++index;
  }
  Changing();
  m_items.insert(m_items.begin() + index, Item{std::u16string(text), object});
  Changed();
  return index;
}

int TStringList::IndexOf(std::u16string_view text) const {
  if (!m_sorted) return TStrings::IndexOf(text);
  int index = 0;
  return Find(text, index) ? index : -1;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  if (index1 == index2) return;
  Changing();
  // Swaps whole items, so no object goes through SetObjects, which would free it in an owning
  // list.
  std::swap(m_items[static_cast<size_t>(index1)], m_items[static_cast<size_t>(index2)]);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  Changing();
  // The item travels whole instead of through Delete, which would free an owned object.
  Item item = std::move(m_items[static_cast<size_t>(curIndex)]);
  m_items.erase(m_items.begin() + curIndex);
  m_items.insert(m_items.begin() + newIndex, std::move(item));
  Changed();
}

bool TStringList::Find(std::u16string_view text, int& index) const {
  // The first of equal strings, as the sorted insert and IndexOf need.
  int lo = 0, hi = Count();
  // Everything before lo is less than the text, and everything from hi on is not. In a c c e,
  // looking for "c" narrows hi to 2, then 1, then lifts lo to 1, the first "c"; looking for "d"
  // ends at 3, where it would go.
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (CompareStrings(m_items[static_cast<size_t>(mid)].text, text) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  index = lo;
  return lo < Count() && CompareStrings(m_items[static_cast<size_t>(lo)].text, text) == 0;
}

int TStringList::CompareStrings(std::u16string_view a, std::u16string_view b) const {
  return platform::CompareString(LOCALE_USER_DEFAULT, m_caseSensitive ? 0 : NORM_IGNORECASE, a, b);
}

void TStringList::Sort() {
  CustomSort([](const TStringList& list, int a, int b) {
    return list.CompareStrings(list.m_items[static_cast<size_t>(a)].text, list.m_items[static_cast<size_t>(b)].text);
  });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  if (m_items.size() < 2) return;
  Changing();
  // Sort a permutation, since the comparer reads the list by index.
  std::vector<int> order(m_items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // The sort is stable, so equal entries keep their order. Each entry of order is an old index: c
  // a b gives 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(m_items.size());
  // The items may be moved from only now, when the comparer has finished reading them.
  for (int i : order) sorted.push_back(std::move(m_items[static_cast<size_t>(i)]));
  m_items.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == m_sorted) return;
  // Sorted before the flag is set, so the flag never promises Find an order that is not there yet.
  // An OnChange fired by this sort still sees Sorted() as false.
  if (sorted) Sort();
  m_sorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == m_caseSensitive) return;
  m_caseSensitive = caseSensitive;
  // The order depends on the case rule, and a binary search with the new rule over the old order
  // could miss entries.
  if (m_sorted) Sort();
}

// Has no owner and relies on free notification alone. Watching null makes Gone() true from the
// start.
TFreeWatch::TFreeWatch(TComponent* watched) : TComponent(nullptr), m_watched(watched) {
  if (m_watched) m_watched->FreeNotification(this);
}

TFreeWatch::~TFreeWatch() {
  // Ends the link before the base destructor runs, which would otherwise send the watched
  // component an opRemove for this watch.
  if (m_watched) m_watched->RemoveFreeNotification(this);
}

void TFreeWatch::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_watched) m_watched = nullptr;
}

// ---- Streams ----

std::int64_t TStream::Size() {
  const std::int64_t position = Position();
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  SetPosition(position);
  return size;
}

TStringStream::TStringStream(std::string data) : m_data(std::move(data)) {}

std::int64_t TStringStream::Read(void* buffer, std::int64_t count) {
  const std::int64_t available = static_cast<std::int64_t>(m_data.size()) - m_position;
  // The position never passes the end, so available is at least 0 and the clamp bounds are in
  // order. With 10 bytes and position 8, a request for 5 reads 2.
  const std::int64_t n = std::clamp<std::int64_t>(count, 0, available);
  if (n > 0) std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(n));
  m_position += n;
  return n;
}

std::int64_t TStringStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // m_position + count, held to the int64 range: an end beyond any string fails in SetSize.
  const std::int64_t end = count > std::numeric_limits<std::int64_t>::max() - m_position
                               ? std::numeric_limits<std::int64_t>::max()
                               : m_position + count;
  // Grows before copying, so a failure throws with data and position unchanged. Writing 5 bytes at
  // position 8 of 10 replaces two and extends the size to 13.
  if (end > static_cast<std::int64_t>(m_data.size())) SetSize(end);
  std::memcpy(m_data.data() + m_position, buffer, static_cast<size_t>(count));
  m_position += count;
  return count;
}

std::int64_t TStringStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t size = static_cast<std::int64_t>(m_data.size());
  // With size 10 and position 4, moving by -7 from the current position clamps the offset to -4
  // and lands on 0.
  const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent ? m_position
                                                               : size;
  // Both lie in [0, size], so an offset beyond the stream's reach cannot overflow the sum.
  m_position = std::clamp(offset, -base, size - base) + base;
  return m_position;
}

void TStringStream::SetSize(std::int64_t size) {
  size = std::max<std::int64_t>(size, 0);
  // Checked beforehand because resize reports a length above max_size with std::length_error,
  // which the handler below does not catch.
  if (static_cast<std::uint64_t>(size) > m_data.max_size())
    throw EStreamError(u"Out of memory while expanding the stream");
  try {
    m_data.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    throw EStreamError(u"Out of memory while expanding the stream");
  }
  // Keeps the position within the data after a cut, as the clamps in Read and Seek require.
  m_position = std::min(m_position, size);
}

std::string TStringStream::ReadString(std::int64_t count) {
  const std::int64_t available = static_cast<std::int64_t>(m_data.size()) - m_position;
  // Limited to what is left before the string is allocated, so a huge count costs no more memory
  // than the remaining bytes.
  std::string text(static_cast<size_t>(std::clamp<std::int64_t>(count, 0, available)), '\0');
  Read(text.data(), static_cast<std::int64_t>(text.size()));
  return text;
}

}  // namespace vcl
