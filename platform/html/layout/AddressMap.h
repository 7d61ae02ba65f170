#pragma once
// A map keyed by an object's address, laid out flat in one block: the layout keeps one entry
// for each node and each piece of text of a page, and a look-up then reads one place of that
// block rather than a bucket and a node of its own (a heap block for every entry, scattered
// over a long page's memory).
//
// Entries are found by linear probing from the address's hash; an erased entry leaves a
// mark that later look-ups step over and the next growth drops. Unlike std::unordered_map,
// adding an entry may move every other: a reference to a value lasts only until the next
// entry is added. Iteration goes in the block's order; erasing does not move other entries,
// so erase(iterator) goes on with the next.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace html::layout {

template <typename Key, typename Value>
class AddressMap {
  static_assert(std::is_pointer_v<Key>, "keyed by addresses");

 public:
  using value_type = std::pair<Key, Value>;

 private:
  using Entry = value_type;

 public:
  template <bool Const>
  class Iter {
    using Slots = std::conditional_t<Const, const std::vector<Entry>, std::vector<Entry>>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const Entry&, Entry&>;
    using pointer = std::conditional_t<Const, const Entry*, Entry*>;
    Iter() = default;
    Iter(Slots* slots, size_t at) : slots_(slots), at_(at) { SkipFree(); }
    operator Iter<true>() const { return Iter<true>(slots_, at_); }  // NOLINT: as the standard maps convert
    reference operator*() const { return (*slots_)[at_]; }
    pointer operator->() const { return &(*slots_)[at_]; }
    Iter& operator++() {
      ++at_;
      SkipFree();
      return *this;
    }
    bool operator==(const Iter& other) const { return at_ == other.at_; }
    size_t Slot() const { return at_; }

   private:
    void SkipFree() {
      while (at_ < slots_->size() && !IsKey((*slots_)[at_].first)) ++at_;
    }
    Slots* slots_ = nullptr;
    size_t at_ = 0;
  };
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  iterator begin() { return iterator(&slots_, 0); }
  iterator end() { return iterator(&slots_, slots_.size()); }
  const_iterator begin() const { return const_iterator(&slots_, 0); }
  const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Forgets every entry, keeping the block.
  void clear() {
    if (used_ == 0) return;
    for (value_type& slot : slots_) slot = value_type{};
    size_ = used_ = 0;
  }

  // Makes room for `n` entries at once, so that adding them moves none.
  void reserve(size_t n) {
    if (Fits(n, slots_.size())) return;
    size_t capacity = kFewest;
    while (!Fits(n, capacity)) capacity *= 2;
    Rehash(capacity);
  }

  iterator find(Key key) { return iterator(&slots_, Find(key)); }
  const_iterator find(Key key) const { return const_iterator(&slots_, Find(key)); }
  size_t count(Key key) const { return Find(key) < slots_.size() ? 1 : 0; }

  Value& operator[](Key key) {
    if (size_t at = Find(key); at < slots_.size()) return slots_[at].second;
    // Full of entries, the block doubles; full of marks, it is laid out again at its size
    // (at most half full then, so that erasing and adding in turn does not lay it out at
    // every entry).
    if (!Fits(used_ + 1, slots_.size())) Rehash((size_ + 1) * 2 <= slots_.size() ? slots_.size() : Grown());
    size_t at = Home(key);
    while (IsKey(slots_[at].first)) at = (at + 1) & Mask();
    if (slots_[at].first == nullptr) ++used_;  // a mark of an erased entry is taken over
    slots_[at].first = key;
    ++size_;
    return slots_[at].second;
  }

  size_t erase(Key key) {
    const size_t at = Find(key);
    if (at >= slots_.size()) return 0;
    EraseAt(at);
    return 1;
  }
  iterator erase(const_iterator it) {
    const size_t at = it.Slot();
    EraseAt(at);
    return iterator(&slots_, at + 1);
  }

  // Erases the entries `pred` holds for; returns how many.
  template <typename Pred>
  size_t EraseIf(Pred pred) {
    size_t erased = 0;
    for (size_t at = 0; at < slots_.size(); ++at)
      if (IsKey(slots_[at].first) && pred(std::as_const(slots_[at]))) {
        EraseAt(at);
        ++erased;
      }
    return erased;
  }

 private:
  static constexpr size_t kFewest = 16;
  // Kept below three quarters full, counting the marks of erased entries.
  static bool Fits(size_t n, size_t capacity) { return n * 4 <= capacity * 3; }
  static Key Erased() { return reinterpret_cast<Key>(uintptr_t{1}); }
  static bool IsKey(Key k) { return k != nullptr && k != Erased(); }

  size_t Mask() const { return slots_.size() - 1; }
  size_t Grown() const { return slots_.empty() ? kFewest : slots_.size() * 2; }
  // The high bits of the address times the golden ratio: objects of one size, laid out one
  // after another, spread over the whole block.
  size_t Home(Key key) const {
    const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return size_t(h >> (64 - shift_));
  }

  size_t Find(Key key) const {
    if (size_ == 0 || !IsKey(key)) return slots_.size();
    for (size_t at = Home(key);; at = (at + 1) & Mask()) {
      if (slots_[at].first == key) return at;
      if (slots_[at].first == nullptr) return slots_.size();
    }
  }

  void EraseAt(size_t at) {
    slots_[at] = value_type{Erased(), Value{}};
    --size_;
  }

  void Rehash(size_t capacity) {
    std::vector<value_type> old(capacity);
    old.swap(slots_);
    shift_ = 0;
    while ((size_t{1} << shift_) < capacity) ++shift_;
    size_ = used_ = 0;
    for (value_type& slot : old) {
      if (!IsKey(slot.first)) continue;
      size_t at = Home(slot.first);
      while (slots_[at].first != nullptr) at = (at + 1) & Mask();
      slots_[at] = std::move(slot);
      ++size_;
      ++used_;
    }
  }

  std::vector<value_type> slots_;
  size_t size_ = 0;  // entries
  size_t used_ = 0;  // entries and marks of erased ones
  int shift_ = 0;    // log2 of the block's size
};

}  // namespace html::layout
