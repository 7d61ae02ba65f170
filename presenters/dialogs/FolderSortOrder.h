#pragma once
// A listed folder prepared for the comparisons of one sort: each item found by its id in a
// flat hash table, folders marked, and the sort property read once (the texts as
// groundwork::CompareStringKey, the dates as numbers), so that a comparison touches two
// rows and their keys rather than the items. Made under the user locale of the moment; it
// answers what comparing the items' properties with groundwork::CompareStringA answers.
//
// The file dialog's grid compares the items' own id strings: those are found by their
// address in a second table whose slots hold what a comparison needs, without reading or
// hashing the id, so that a comparison reads two slots and the two sort texts, much as a
// sort of the texts reads the texts.
//
// A caller that holds copies of the ids sorts them with Sort: each id is found once, and
// the sort moves and compares compact entries rather than finding two ids per comparison.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "groundwork/StringUtil.h"
#include "presenters/dialogs/FolderItemViewModel.h"

namespace presenters {

enum EFolderItemProperty : int;

class CFolderSortOrder {
 public:
  // The items are borrowed and must outlive the order. Of items with the same id, the
  // last one counts.
  CFolderSortOrder(const std::vector<CFolderItemViewModel*>& items, EFolderItemProperty property);
  CFolderSortOrder(const CFolderSortOrder&) = delete;  // the entries point into the keys
  CFolderSortOrder& operator=(const CFolderSortOrder&) = delete;

  EFolderItemProperty Property() const { return m_property; }
  // Folders before files, then ascending by the property; 0 when either id is not listed
  // or the property is none of the known ones.
  int Compare(std::u16string_view id1, std::u16string_view id2) const;
  // Puts the ids in the order a stable sort with Compare gives them (an unlisted id
  // compares equal to every other), finding each id once.
  void Sort(std::vector<std::u16string>& ids) const;

 private:
  // What a comparison reads of an item, 24 bytes: the key's text when it is certainly
  // text, else the value (a date, or a plain integer), else the key by its row.
  struct Entry {
    std::uint64_t payload = 0;  // the text's address or the value's bits
    std::uint32_t textLength = 0;
    std::uint32_t row = 0;     // of the item's key
    std::uint32_t idSize = 0;  // in the table of own ids
    bool folder = false;
    bool certainlyText = false;  // no number: compared with any text in natural order
    bool plainInteger = false;   // digits only, at most 15 significant: compared by value
    std::u16string_view Text() const {
      return {std::bit_cast<const char16_t*>(static_cast<std::uintptr_t>(payload)), textLength};
    }
    double Value() const { return std::bit_cast<double>(payload); }
  };
  // An id as long as a braced GUID text lies in the row itself, a longer one stays where
  // the item holds it, so that finding a row reads no item; the row's entry follows the
  // id, so that a lookup by the id's text and the comparison read the same two lines.
  static constexpr std::size_t kInlineId = 38;
  struct Row {
    std::size_t hash = 0;
    std::uint8_t inlineLength = 0;
    std::array<char16_t, kInlineId> inlineId{};
    Entry entry;
    std::u16string_view external;  // empty: the id is inline
    std::u16string_view Id() const {
      return inlineLength || external.empty() ? std::u16string_view(inlineId.data(), inlineLength) : external;
    }
  };
  // An item's own id string, by the address of its characters (its length in the entry),
  // with the entry of its id's row: 32 bytes, one read per side of a comparison.
  struct Own {
    const char16_t* data = nullptr;
    Entry entry;
  };
  static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};
  enum class EKind { kText, kDate, kNone };

  static EKind KindOf(EFolderItemProperty property);
  // Compare's answer for two rows' entries; 0 when either is null.
  int CompareEntries(const Entry* x, const Entry* y) const;
  void AddRow(const CFolderItemViewModel& item, double date);
  void Insert(std::size_t row);
  void InsertOwn(const std::u16string& id, const Entry& entry);
  std::uint32_t Find(std::u16string_view id) const;
  const Entry* FindOwn(std::u16string_view id) const;
  // An item's own id by its address, else Find, first trying the row found last for
  // that side of Compare: a sort compares one item with many others in a row.
  const Entry* FindFor(int side, std::u16string_view id) const;

  EFolderItemProperty m_property;
  EKind m_kind;
  std::vector<groundwork::CompareStringKey> m_keys;  // one per row; the entries see their texts
  std::vector<Row> m_rows;
  std::vector<std::uint32_t> m_slots;  // row + 1, 0 free; a power of two long
  std::vector<Own> m_own;              // a power of two long, free where data is null
  unsigned m_ownShift = 64;            // of the address hash, to an index of m_own
  mutable std::uint32_t m_lastFound[2] = {kNotListed, kNotListed};
  // A caller that compares copies of the ids finds none by address: after this many
  // misses in a row the order stops trying.
  static constexpr int kOwnMissesToStop = 16;
  mutable int m_ownMisses = 0;
};

}  // namespace presenters
