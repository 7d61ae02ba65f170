#pragma once
// The connectors attached to a shape, in the order they were attached. The list holds them
// and nothing else: it owns none of them, numbers none, tells no one of a change and keeps
// no index, so a chart's thousands of shapes each carry a list of a pointer or two instead
// of a whole item collection. A connector is on it at most once. Taking connectors off the
// front, as a shape going away does with each of its own, is as cheap as off the back.

#include <algorithm>

#include "lv/diagram/ItemRow.h"

class TNodeLinks {
 public:
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The connector at `index`; none outside the list.
  TFlowItem* GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
  }
  int IndexOf(const TFlowItem* item) const {
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
  }
  bool Contains(const TFlowItem* item) const { return IndexOf(item) >= 0; }

  // Appends the connector; nothing for none or one already listed.
  void Add(TFlowItem* item) {
    if (item && !Contains(item)) m_items.push_back(item);
  }
  // Appends a connector the caller knows is not listed, without looking: a shape that many
  // connectors join takes each of them at no cost of the others.
  void AddUnlisted(TFlowItem* item) { m_items.push_back(item); }
  // Puts the connector before or after `ref`; appended when `ref` is not listed; nothing
  // for none or one already listed.
  void Insert(TFlowItem* item, TFlowItem* ref, bool before) {
    if (!item || Contains(item)) return;
    const int at = IndexOf(ref);
    if (at < 0) {
      m_items.push_back(item);
      return;
    }
    m_items.insert(m_items.begin() + (before ? at : at + 1), item);
  }
  // Takes the connector off; nothing when it is not listed.
  void Remove(const TFlowItem* item) {
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it != m_items.end()) m_items.erase(it);
  }

 private:
  TItemRow m_items;
};
