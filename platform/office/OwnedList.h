#pragma once
// The collections of the object models (documents, presentations, slides): objects owned
// by the list, numbered from 1 as the automation interfaces number them. An object keeps
// its address while the list lives.

#include <memory>
#include <vector>

namespace office {

template <typename T>
class OwnedList {
 public:
  int Count() const { return static_cast<int>(m_items.size()); }
  // Null outside 1..Count().
  T* Item(int index) { return Fits(index) ? m_items[static_cast<std::size_t>(index - 1)].get() : nullptr; }
  const T* Item(int index) const { return Fits(index) ? m_items[static_cast<std::size_t>(index - 1)].get() : nullptr; }
  // Puts the item at `index` (1 to Count() + 1); the item, or null (and dropped) outside.
  T* Insert(int index, std::unique_ptr<T> item) {
    if (index < 1 || index > Count() + 1) return nullptr;
    return m_items.insert(m_items.begin() + (index - 1), std::move(item))->get();
  }
  T* Append(std::unique_ptr<T> item) { return Insert(Count() + 1, std::move(item)); }

 private:
  bool Fits(int index) const { return index >= 1 && index <= Count(); }
  std::vector<std::unique_ptr<T>> m_items;
};

}  // namespace office
