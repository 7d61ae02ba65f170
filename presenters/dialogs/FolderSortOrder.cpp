#include "presenters/dialogs/FolderSortOrder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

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
  m_rows.reserve(items.size());
  m_slots.assign(std::bit_ceil(2 * items.size() + 1), 0);
  for (CFolderItemViewModel* item : items) {
    const double date = property == fipDateCreated    ? item->GetCreated()
                        : property == fipDateModified ? item->GetModified()
                                                      : 0;
    AddRow(*item, date);
    Insert(m_rows.size() - 1);
  }
}

void CFolderSortOrder::AddRow(const CFolderItemViewModel& item, double date) {
  const std::u16string& id = item.GetUniqueId();
  Row& row =
      m_rows.emplace_back(Row{HashOf(id),
                              item.GetIsFolder(),
                              0,
                              {},
                              groundwork::CompareStringKey(m_kind == EKind::kText ? SortText(item, m_property) : u""),
                              date,
                              {}});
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

const CFolderSortOrder::Row* CFolderSortOrder::Find(std::u16string_view id) const {
  const std::size_t hash = HashOf(id);
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t at = hash & mask; m_slots[at]; at = (at + 1) & mask) {
    const Row& row = m_rows[m_slots[at] - 1];
    if (row.hash == hash && SameId(row.Id(), id)) return &row;
  }
  return nullptr;
}

const CFolderSortOrder::Row* CFolderSortOrder::FindFor(int side, std::u16string_view id) const {
  const Row*& last = m_lastFound[side];
  if (!last || !SameId(last->Id(), id)) last = Find(id);
  return last;
}

int CFolderSortOrder::Compare(std::u16string_view id1, std::u16string_view id2) const {
  const Row* a = FindFor(0, id1);
  const Row* b = FindFor(1, id2);
  if (!a || !b) return 0;
  if (a->folder != b->folder) return a->folder ? -1 : 1;
  switch (m_kind) {
    case EKind::kText: return groundwork::CompareStringKeys(a->key, b->key);
    case EKind::kDate: return Sign(a->date, b->date);
    case EKind::kNone: return 0;
  }
  return 0;
}

}  // namespace presenters
