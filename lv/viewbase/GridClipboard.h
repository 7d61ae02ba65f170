#pragma once
// The custom grid view's own clipboard content: the copied data items of one category as
// the text of an object-storage XML fragment in which the data document is identity 0.
//
// Any program can put text under the category's format, so the reader treats it as
// outside input: text above kMaxGridClipboardBytes, text that does not parse and objects
// of any class other than a custom data item of the category's type are dropped (each
// object read is freed when it is not kept); at most kMaxPastedGridItems items are read.
// An error of the storage mid-way keeps the items read before it. Fragment mode is left
// on every path. User-interface thread only (the process-wide runtime manager).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lv/viewbase/FragmentPass.h"

class CDataDocument;
class CDataItem;

inline constexpr std::size_t kMaxGridClipboardBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxPastedGridItems = 100000;

// The items in the given order; the document (may be null) is written as identity 0.
std::string WriteGridItems(CDataDocument* document, const std::vector<CDataItem*>& items);
// The items of `type` that the text holds, not yet in any collection, with new object GUIDs.
std::vector<std::unique_ptr<CDataItem>> ReadGridItems(std::string_view text, CDataDocument* document,
                                                      const std::u16string& type);
