#pragma once
// A listed folder prepared for the comparisons of one sort: each item found by its id in a
// flat hash table, folders marked, and the sort property read once (the texts as
// groundwork::CompareStringKey, the dates as numbers), so that a comparison touches two
// rows and their keys rather than the items. Made under the user locale of the moment; it
// answers what comparing the items' properties with groundwork::CompareStringA answers.

#include <array>
#include <cstdint>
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

  EFolderItemProperty Property() const { return m_property; }
  // Folders before files, then ascending by the property; 0 when either id is not listed
  // or the property is none of the known ones.
  int Compare(std::u16string_view id1, std::u16string_view id2) const;

 private:
  // An id as long as a braced GUID text lies in the row itself, a longer one stays where
  // the item holds it, so that finding a row reads no item; the key lies in the row too,
  // so that a comparison reads two rows and little else.
  static constexpr std::size_t kInlineId = 38;
  // The fields a lookup reads come first, then the key, then what dates and long ids need.
  struct Row {
    std::size_t hash;
    bool folder;
    std::uint8_t inlineLength;
    std::array<char16_t, kInlineId> inlineId;
    groundwork::CompareStringKey key;  // the text properties
    double date;                       // the date properties
    std::u16string_view external;      // empty: the id is inline
    std::u16string_view Id() const {
      return inlineLength || external.empty() ? std::u16string_view(inlineId.data(), inlineLength) : external;
    }
  };
  enum class EKind { kText, kDate, kNone };

  static EKind KindOf(EFolderItemProperty property);
  void AddRow(const CFolderItemViewModel& item, double date);
  void Insert(std::size_t row);
  const Row* Find(std::u16string_view id) const;
  // Find, first trying the row found last for that side of Compare: a sort compares one
  // item with many others in a row.
  const Row* FindFor(int side, std::u16string_view id) const;

  EFolderItemProperty m_property;
  EKind m_kind;
  std::vector<Row> m_rows;
  std::vector<std::uint32_t> m_slots;  // row + 1, 0 free; a power of two long
  mutable const Row* m_lastFound[2] = {};
};

}  // namespace presenters
