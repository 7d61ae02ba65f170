#pragma once
// A set of addresses in one array: open addressing with linear probing, kept at most half
// full, an entry taken out by shifting the ones after it back (so no slot is ever marked
// dead). A hash set of the standard library takes a block for every entry; a chart's lists
// know each of their thousands of items this way without one. The address is only
// compared, never followed: an address whose object is gone may be asked for.

#include <cstddef>
#include <cstdint>
#include <vector>

class TPointerSet {
 public:
  size_t size() const { return m_count; }

  bool contains(const void* key) const { return key && !m_slots.empty() && m_slots[Find(key)] == key; }
  // False when the address was there already; none is never kept.
  bool insert(const void* key) {
    if (!key) return false;
    if (2 * (m_count + 1) > m_slots.size()) Rehash(2 * (m_count + 1));
    const size_t at = Find(key);
    if (m_slots[at] == key) return false;
    m_slots[at] = key;
    ++m_count;
    return true;
  }
  // False when the address was not there.
  bool erase(const void* key) {
    if (!contains(key)) return false;
    size_t hole = Find(key);
    m_slots[hole] = nullptr;
    --m_count;
    // Each entry after the hole in its run moves back into it unless its own home lies
    // after the hole, between it and where the entry is.
    for (size_t next = Next(hole); m_slots[next]; next = Next(next)) {
      const size_t home = Home(m_slots[next]);
      const bool stays = hole < next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      m_slots[hole] = m_slots[next];
      m_slots[next] = nullptr;
      hole = next;
    }
    return true;
  }
  // The slots past its home each entry lies, summed: the steps look-ups of all the entries
  // walk beyond their first slot.
  void clear() {
    m_slots = {};
    m_count = 0;
  }
  size_t Displacement() const {
    size_t steps = 0;
    for (size_t slot = 0; slot < m_slots.size(); ++slot)
      if (m_slots[slot]) steps += (slot - Home(m_slots[slot])) & Mask();
    return steps;
  }
  // Room for `count` addresses without growing.
  void reserve(size_t count) {
    if (2 * count > m_slots.size()) Rehash(2 * count);
  }

 private:
  size_t Mask() const { return m_slots.size() - 1; }
  size_t Next(size_t slot) const { return (slot + 1) & Mask(); }
  // The address's high bits folded into its low ones before the golden-ratio product: the
  // product alone left the heap's addresses of a large chart in runs of crowded slots that
  // grew with it, so every look-up walked further the more items there were.
  size_t Home(const void* key) const {
    uint64_t x = reinterpret_cast<uintptr_t>(key);
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    return static_cast<size_t>((x * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  // The slot holding the address, or the empty slot where it would go.
  size_t Find(const void* key) const {
    size_t at = Home(key);
    while (m_slots[at] && m_slots[at] != key) at = Next(at);
    return at;
  }
  void Rehash(size_t atLeast) {
    size_t room = 16;
    int bits = 4;
    while (room < atLeast) room *= 2, ++bits;
    std::vector<const void*> old(room, nullptr);
    old.swap(m_slots);
    m_shift = 64 - bits;
    for (const void* key : old)
      if (key) m_slots[Find(key)] = key;
  }

  std::vector<const void*> m_slots;
  size_t m_count = 0;
  int m_shift = 64;
};
