#pragma once
// A table from GUID to the items that carry it, laid out flat: the GUIDs and the first
// item of each stand side by side in one array, probed in order from the GUID's hash, so
// that a lookup reads one or two neighbouring entries however many there are. The rare
// GUIDs that several items carry keep the others, in the order they were added, beside
// the table.

#include <cstddef>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Com.h"

template <class Item>
class CGuidTable {
 public:
  // The first item added with the GUID that is still there, or null.
  Item* Find(const GUID& guid) const {
    if (m_count == 0) return nullptr;
    for (std::size_t i = Home(guid);; i = (i + 1) & m_mask) {
      const Slot& slot = m_slots[i];
      if (slot.first == nullptr) return nullptr;
      if (Same(slot.key, guid)) return slot.first;
    }
  }

  // The items after the first with the GUID, in the order they were added; null when
  // there are none.
  const std::vector<Item*>* FindMore(const GUID& guid) const {
    if (m_more.empty()) return nullptr;
    const auto found = m_more.find(guid);
    return found == m_more.end() ? nullptr : &found->second;
  }

  // Adds `item` (not null) with `guid` (not the null GUID) after every item that carries
  // it already.
  void Add(const GUID& guid, Item* item) {
    if ((m_count + 1) * 4 > m_slots.size() * 3) Grow();
    std::size_t i = Home(guid);
    for (; m_slots[i].first != nullptr; i = (i + 1) & m_mask) {
      if (Same(m_slots[i].key, guid)) {
        m_more[guid].push_back(item);
        return;
      }
    }
    m_slots[i] = Slot{guid, item};
    ++m_count;
  }

  // Takes out `item`, added with `guid`; nothing when it is not there. The next item with
  // the GUID, if any, becomes the first.
  void Remove(const GUID& guid, const Item* item) {
    const std::size_t i = Locate(guid);
    if (i == kNowhere) return;
    const auto more = m_more.find(guid);
    if (m_slots[i].first != item) {
      if (more == m_more.end()) return;
      std::erase(more->second, item);
      if (more->second.empty()) m_more.erase(more);
      return;
    }
    if (more == m_more.end()) return Vacate(i);
    m_slots[i].first = more->second.front();
    more->second.erase(more->second.begin());
    if (more->second.empty()) m_more.erase(more);
  }

  void Clear() {
    m_slots.clear();
    m_mask = 0;
    m_count = 0;
    m_more.clear();
  }

 private:
  // An entry is free while `first` is null.
  struct Slot {
    GUID key{};
    Item* first = nullptr;
  };
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  static bool Same(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
  std::size_t Home(const GUID& guid) const { return std::hash<GUID>{}(guid)&m_mask; }

  std::size_t Locate(const GUID& guid) const {
    if (m_count == 0) return kNowhere;
    for (std::size_t i = Home(guid);; i = (i + 1) & m_mask) {
      if (m_slots[i].first == nullptr) return kNowhere;
      if (Same(m_slots[i].key, guid)) return i;
    }
  }

  // Frees entry `hole` and moves back every later entry of its run that may stand there,
  // so that no lookup ever stops short at a free entry.
  void Vacate(std::size_t hole) {
    for (std::size_t next = (hole + 1) & m_mask; m_slots[next].first != nullptr; next = (next + 1) & m_mask) {
      const std::size_t home = Home(m_slots[next].key);
      // The entry stays when its home lies cyclically after the hole, up to itself.
      const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      m_slots[hole] = m_slots[next];
      hole = next;
    }
    m_slots[hole] = Slot{};
    --m_count;
  }

  // Twice the entries (16 at first), filled again from the old ones.
  void Grow() {
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.empty() ? 16 : m_slots.size() * 2));
    m_mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
      if (slot.first == nullptr) continue;
      std::size_t i = Home(slot.key);
      while (m_slots[i].first != nullptr) i = (i + 1) & m_mask;
      m_slots[i] = slot;
    }
  }

  std::vector<Slot> m_slots;  // a power of two entries, at most three quarters in use
  std::size_t m_mask = 0;
  std::size_t m_count = 0;
  std::unordered_map<GUID, std::vector<Item*>> m_more;  // the items after the first, per GUID
};
