#pragma once
// What the project's three records (summary, financial figures, capability metrics) have
// in common: each is a persistent object, its own subject and a global data item at once,
// reads and writes its properties through one table of keys, and leaves the project's data
// store when it is destroyed.

#include <cstddef>
#include <string_view>

#include "core/globaldata/DataItem.h"
#include "core/globaldata/RecordFields.h"

class CProjectDocument;

namespace project_record {

// The row of the table whose key equals the key exactly (case counting), or null; a null
// key reads as the empty text and matches no row.
template <class Row, std::size_t N>
const Row* FindKey(const Row (&rows)[N], const char16_t* key) {
  const std::u16string_view k = key ? key : u"";
  for (const Row& row : rows)
    if (k == row.key) return &row;
  return nullptr;
}

// Takes the item out of the project's data items and tells that collection's observers;
// nothing happens without a project or store, while the collection is locked, or when the
// item is not in it.
void LeaveProjectStore(CProjectDocument* project, CDataItem* item);

}  // namespace project_record
