#include "presenters/dialogs/FolderSortOrder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>

#include "platform/base/AddressHash.h"
#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"
#include "presenters/dialogs/TessarinFileDialog.h"

namespace presenters {

namespace {

std::size_t HashOf(std::u16string_view id) { return std::hash<std::u16string_view>()(id); }

// Ids compared as bytes: the ids of a folder differ in their last digits only, which a
// comparison one code unit at a time reaches last.
bool SameId(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

int Sign(double a, double b) { return a == b ? 0 : a > b ? 1 : -1; }

// Whether CompareStringA certainly takes the text for no number of either kind, and so
// compares it with any other in natural order: a number has a digit, a plain decimal
// nothing but digits, "-" and one separator, any other number no ASCII letter but "e".
bool CertainlyText(std::u16string_view text) {
  bool digit = false, letter = false;
  int others = 0;
  for (const char16_t c : text) {
    if (platform::IsAsciiDigit(c)) {
      digit = true;
    } else if (c != u'-') {
      ++others;
      letter |= platform::IsAsciiLetter(c) && platform::ToLowerAscii(c) != u'e';
    }
  }
  return !digit || (letter && others >= 2);
}

// The value of a text of ASCII digits only with at most 15 significant digits, which
// CompareStringA reads as a plain decimal and compares exactly by its digits, as its
// value compares; no value for any other text.
std::optional<double> PlainInteger(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  int significant = 0;
  for (const char16_t c : text) {
    if (!platform::IsAsciiDigit(c)) return std::nullopt;
    if (value || c != u'0') ++significant;
    if (significant > 15) return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return static_cast<double>(value);
}

// The text a text property sorts by, up to a NUL as CompareStringA reads it.
std::u16string SortText(const CFolderItemViewModel& item, EFolderItemProperty property) {
  switch (property) {
    case fipName: return item.GetName().c_str();
    case fipSize: return item.GetSizeRaw().c_str();
    case fipLockedBy: return item.GetLockedBy().c_str();
    case fipUniqueId: return item.GetUniqueId().c_str();
    default: return {};
  }
}

}  // namespace

CFolderSortOrder::CFolderSortOrder(const std::vector<CFolderItemViewModel*>& items, EFolderItemProperty property)
    : m_property(property), m_kind(KindOf(property)) {
  m_keys.reserve(items.size());  // the entries' texts point into the keys
  m_rows.reserve(items.size());
  m_slots.assign(std::bit_ceil(2 * items.size() + 1), 0);
  for (CFolderItemViewModel* item : items) {
    const double date = property == fipDateCreated    ? item->GetCreated()
                        : property == fipDateModified ? item->GetModified()
                                                      : 0;
    AddRow(*item, date);
    Insert(m_rows.size() - 1);
  }
  const std::size_t own = std::bit_ceil(items.size() + items.size() / 2 + 2);  // 2 at least: shifts below 64
  m_own.assign(own, Own{});
  m_ownShift = 64 - static_cast<unsigned>(std::countr_zero(own));
  for (CFolderItemViewModel* item : items)
    if (const std::uint32_t row = Find(item->GetUniqueId());
        row != kNotListed && item->GetUniqueId().size() <= UINT32_MAX)
      InsertOwn(item->GetUniqueId(), m_rows[row].entry);
}

void CFolderSortOrder::AddRow(const CFolderItemViewModel& item, double date) {
  const std::u16string& id = item.GetUniqueId();
  const groundwork::CompareStringKey& key =
      m_keys.emplace_back(m_kind == EKind::kText ? SortText(item, m_property) : std::u16string());
  const std::optional<double> integer = m_kind == EKind::kText ? PlainInteger(key.Text()) : std::nullopt;
  Row& row = m_rows.emplace_back();
  row.hash = HashOf(id);
  Entry& entry = row.entry;
  entry.row = static_cast<std::uint32_t>(m_rows.size() - 1);
  entry.folder = item.GetIsFolder();
  entry.plainInteger = integer.has_value();
  entry.certainlyText = m_kind == EKind::kText && CertainlyText(key.Text());
  entry.payload = std::bit_cast<std::uint64_t>(integer.value_or(date));
  if (entry.certainlyText) {
    entry.payload = reinterpret_cast<std::uintptr_t>(key.Text().data());
    entry.textLength = static_cast<std::uint32_t>(std::min<std::size_t>(key.Text().size(), UINT32_MAX));
  }
  if (id.size() > kInlineId) {
    row.external = id;
    return;
  }
  std::copy(id.begin(), id.end(), row.inlineId.begin());
  row.inlineLength = static_cast<std::uint8_t>(id.size());
}

CFolderSortOrder::EKind CFolderSortOrder::KindOf(EFolderItemProperty property) {
  switch (property) {
    case fipName:
    case fipSize:
    case fipLockedBy:
    case fipUniqueId: return EKind::kText;
    case fipDateCreated:
    case fipDateModified: return EKind::kDate;
  }
  return EKind::kNone;
}

void CFolderSortOrder::Insert(std::size_t row) {
  const std::size_t mask = m_slots.size() - 1;
  const Row& r = m_rows[row];
  for (std::size_t at = r.hash & mask;; at = (at + 1) & mask) {
    std::uint32_t& slot = m_slots[at];
    const bool same = slot && m_rows[slot - 1].hash == r.hash && SameId(m_rows[slot - 1].Id(), r.Id());
    if (!slot || same) {
      slot = static_cast<std::uint32_t>(row + 1);  // a later item of the same id replaces the earlier
      return;
    }
  }
}

void CFolderSortOrder::InsertOwn(const std::u16string& id, const Entry& entry) {
  const std::size_t mask = m_own.size() - 1;
  for (std::size_t at = platform::AddressHash(id.data(), m_ownShift);; at = (at + 1) & mask) {
    Own& own = m_own[at];
    if (!own.data || (own.data == id.data() && own.entry.idSize == id.size())) {
      own = {id.data(), entry};
      own.entry.idSize = static_cast<std::uint32_t>(id.size());
      return;
    }
  }
}

std::uint32_t CFolderSortOrder::Find(std::u16string_view id) const {
  const std::size_t hash = HashOf(id);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t at = hash & mask; m_slots[at]; at = (at + 1) & mask) {
    const Row& row = m_rows[m_slots[at] - 1];
    if (row.hash == hash && SameId(row.Id(), id)) return m_slots[at] - 1;
  }
  return kNotListed;
}

const CFolderSortOrder::Entry* CFolderSortOrder::FindOwn(std::u16string_view id) const {
  const std::size_t mask = m_own.size() - 1;
  for (std::size_t at = platform::AddressHash(id.data(), m_ownShift); m_own[at].data; at = (at + 1) & mask)
    if (m_own[at].data == id.data() && m_own[at].entry.idSize == id.size()) return &m_own[at].entry;
  return nullptr;
}

const CFolderSortOrder::Entry* CFolderSortOrder::FindFor(int side, std::u16string_view id) const {
  if (m_ownMisses < kOwnMissesToStop) {
    const Entry* own = FindOwn(id);
    m_ownMisses = own ? 0 : m_ownMisses + 1;
    if (own) return own;
  }
  std::uint32_t& last = m_lastFound[side];
  if (last == kNotListed || !SameId(m_rows[last].Id(), id)) last = Find(id);
  return last == kNotListed ? nullptr : &m_rows[last].entry;
}

int CFolderSortOrder::Compare(std::u16string_view id1, std::u16string_view id2) const {
  const Entry* x = FindFor(0, id1);
  const Entry* y = FindFor(1, id2);
  return CompareEntries(x, y);
}

int CFolderSortOrder::CompareEntries(const Entry* x, const Entry* y) const {
  if (!x || !y) return 0;
  if (x->folder != y->folder) return x->folder ? -1 : 1;
  switch (m_kind) {
    case EKind::kText:
      if (x->certainlyText && y->certainlyText) return platform::StrCmpLogical(x->Text(), y->Text());
      if (x->plainInteger && y->plainInteger) return Sign(x->Value(), y->Value());
      return groundwork::CompareStringKeys(m_keys[x->row], m_keys[y->row]);
    case EKind::kDate: return Sign(x->Value(), y->Value());
    case EKind::kNone: return 0;
  }
  return 0;
}

void CFolderSortOrder::Sort(std::vector<std::u16string>& ids) const {
  // An id's entry, copied out of its row, with the id's place in the list: 32 bytes.
  struct Keyed {
    Entry entry;
    std::uint32_t index = 0;
    bool listed = false;
  };
  if (ids.size() > UINT32_MAX) return;
  std::vector<Keyed> keyed(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    keyed[i].index = static_cast<std::uint32_t>(i);
    if (const std::uint32_t row = Find(ids[i]); row != kNotListed) {
      keyed[i].entry = m_rows[row].entry;
      keyed[i].listed = true;
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [this](const Keyed& a, const Keyed& b) {
    return CompareEntries(a.listed ? &a.entry : nullptr, b.listed ? &b.entry : nullptr) < 0;
  });
  std::vector<std::u16string> sorted;
  sorted.reserve(ids.size());
  for (const Keyed& k : keyed) sorted.push_back(std::move(ids[k.index]));
  ids.swap(sorted);
}

}  // namespace presenters
