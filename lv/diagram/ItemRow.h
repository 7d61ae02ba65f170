#pragma once
// The items of a list in order, in one block: empty, it holds no memory, so a shape's list of
// connectors costs nothing until it lists one (a deque took 576 bytes for every list, even an
// empty one). Taking the first item off is as cheap as the last: clearing a list and taking
// each item off every list it is in, front first, stays linear in the items.

#include <cstddef>
#include <vector>

class TFlowItem;

class TItemRow {
 public:
  using iterator = std::vector<TFlowItem*>::iterator;
  using const_iterator = std::vector<TFlowItem*>::const_iterator;
  using const_reverse_iterator = std::vector<TFlowItem*>::const_reverse_iterator;

  size_t size() const { return m_items.size() - m_head; }
  bool empty() const { return size() == 0; }
  TFlowItem* operator[](size_t index) const { return m_items[m_head + index]; }
  TFlowItem* front() const { return m_items[m_head]; }

  iterator begin() { return m_items.begin() + static_cast<std::ptrdiff_t>(m_head); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin() + static_cast<std::ptrdiff_t>(m_head); }
  const_iterator end() const { return m_items.end(); }
  const_reverse_iterator rbegin() const { return m_items.rbegin(); }
  const_reverse_iterator rend() const { return m_items.rend() - static_cast<std::ptrdiff_t>(m_head); }

  void push_back(TFlowItem* item) {
    Compact();
    m_items.push_back(item);
  }
  void insert(const_iterator at, TFlowItem* item) {
    const std::ptrdiff_t offset = at - begin();
    Compact();
    m_items.insert(begin() + offset, item);
  }
  void erase(const_iterator at) {
    if (at != begin()) {
      m_items.erase(at);
    } else if (++m_head == m_items.size()) {
      m_items.clear();
      m_head = 0;
    }
  }
  void clear() {
    m_items = {};
    m_head = 0;
  }

 private:
  // The room of items taken off the front goes back before the row grows again, once it is
  // as much as the row holds.
  void Compact() {
    if (m_head == 0 || m_head < size()) return;
    m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
    m_head = 0;
  }

  std::vector<TFlowItem*> m_items;
  size_t m_head = 0;  // the items before it are taken off
};
