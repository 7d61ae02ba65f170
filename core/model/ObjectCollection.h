#pragma once
// Object collections: the ordered, observable containers of domain objects.
//
// A collection is a subject of its own type: its observers hear kind 2 for every member
// added, kind 3 for every member removed (the member as data, still intact) and kind 1
// when the collection is destroyed. The policy decides what becomes of a member that
// leaves: the default policy deletes it, the persist-default policy deletes it and marks
// the project dirty (and marks it on every add too), the shared policy leaves it alone.
//
// An owning collection reports a removal at once even while its notifications are held,
// and drops the queued notices about that member: the member is deleted right after, and
// a notice delivered later would hand the observers a deleted object.
//
// The lock count makes the collection refuse every change (the storage reader holds it
// while a member it is about to add loads itself; the runtime manager holds the change
// records' collection during a persist pass). CCollectionLock holds it for a scope.
//
// The revision changes with every change of membership, to a value no collection of the
// same type has had before: a collection and its revision name one state of its list, and
// while the last revision given to the type stays, no collection of that type has changed.
// That lets a reader keep what it worked out from such lists until a revision moves.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/model/RuntimeManager.h"
#include "core/model/Subject.h"

// Owns the members: deletes a member that leaves through Remove or RemoveAll.
template <class T>
class CDefaultObjectPolicy {
 public:
  static constexpr bool OwnsMembers = true;
  void OnAdd(T*) {}
  void Destroy(T* member) { delete member; }
};

// Refers to members owned elsewhere.
template <class T>
class CSharedObjectPolicy {
 public:
  static constexpr bool OwnsMembers = false;
  void OnAdd(T*) {}
  void Destroy(T*) {}
};

// Owns the members, and every member added or deleted counts as a change of the project.
template <class T>
class CPersistDefaultObjectPolicy {
 public:
  static constexpr bool OwnsMembers = true;
  void OnAdd(T*) { CRuntimeManager::Instance().SetDirty(true); }
  void Destroy(T* member) {
    delete member;
    CRuntimeManager::Instance().SetDirty(true);
  }
};

template <class T, class P = CDefaultObjectPolicy<T>>
class CObjectCollection : public CSubject<CObjectCollection<T, P>> {
 public:
  using ElementType = T;
  using PolicyType = P;

  CObjectCollection() = default;

  // Nothing blocks the clearing: every member is removed (and deleted by the owning
  // policies), then the observers hear kind 1.
  ~CObjectCollection() override {
    m_lockCount = 0;
    RemoveAll();
    this->Notify(Self(), kNotifyDestroying, 0);
  }

  // Appends the member; refuses null, a member already present and a locked collection.
  bool Add(T* member) {
    if (!member || IsLocked()) return false;
    m_items.push_back(member);
    if (!m_present.insert(member).second) {
      m_items.pop_back();
      return false;
    }
    m_policy.OnAdd(member);
    m_revision = NextRevision();
    this->Notify(Self(), kNotifyMemberAdded, reinterpret_cast<std::intptr_t>(member));
    return true;
  }

  // Takes the member out, reports it, then lets the policy destroy it.
  bool Remove(T* member) {
    if (!TakeOut(member)) return false;
    ReportRemoval(member);
    m_policy.Destroy(member);
    return true;
  }

  // Takes the member out and hands it back to the caller; nothing is destroyed.
  bool Extract(T* member) {
    if (!TakeOut(member)) return false;
    this->Notify(Self(), kNotifyMemberRemoved, reinterpret_cast<std::intptr_t>(member));
    return true;
  }

  // Removes from the front until the list is empty, so that members added by an
  // observer during the walk go too.
  void RemoveAll() {
    if (IsLocked()) return;
    while (m_head < m_items.size()) {
      T* member = m_items[m_head];
      m_items[m_head++] = nullptr;
      m_present.erase(member);
      m_revision = NextRevision();
      CompactFront();
      ReportRemoval(member);
      m_policy.Destroy(member);
    }
  }

  int32_t GetCount() const { return static_cast<int32_t>(m_items.size() - m_head); }

  T* GetAt(uint32_t index) const { return index < m_items.size() - m_head ? m_items[m_head + index] : nullptr; }

  uint64_t GetRevision() const { return m_revision; }
  // The revision last given to any collection of this type.
  static uint64_t GetLastRevision() { return LastRevision().load(std::memory_order_relaxed); }

  bool Contains(const T* member) const { return member && m_present.count(member) != 0; }

  // The first member, in list order, that the predicate accepts; null when none does.
  template <class Pred>
  T* Find(Pred pred) const {
    const uint32_t count = static_cast<uint32_t>(GetCount());
    for (uint32_t i = 0; i < count; ++i)
      if (T* member = GetAt(i); member && pred(member)) return member;
    return nullptr;
  }

  // Where Move puts a member beside another.
  enum class EPlace { kBefore, kAfter };
  // Moves a member to just before or just after another member and notifies a change
  // (kind 0, no data). False, with nothing changed, when either is not a member, both are
  // the same or the collection is locked.
  bool Move(T* member, T* other, EPlace place) {
    if (IsLocked() || member == other || !Contains(member) || !Contains(other)) return false;
    const auto first = m_items.begin() + static_cast<std::ptrdiff_t>(m_head);
    m_items.erase(std::find(first, m_items.end(), member));
    auto at = std::find(m_items.begin() + static_cast<std::ptrdiff_t>(m_head), m_items.end(), other);
    if (place == EPlace::kAfter) ++at;
    m_items.insert(at, member);
    m_revision = NextRevision();
    this->Notify(Self(), kNotifyChanged, 0);
    return true;
  }

  void Lock() { ++m_lockCount; }
  // True when the collection is unlocked afterwards.
  bool Unlock() {
    if (m_lockCount == 0) return true;
    if (--m_lockCount == 0 && m_onUnlocked) m_onUnlocked(m_onUnlockedContext);
    return m_lockCount == 0;
  }
  bool IsLocked() const { return m_lockCount > 0; }
  // Called when the last lock is released, so that changes refused meanwhile can be made.
  void SetUnlockHandler(void (*handler)(void*), void* context) {
    m_onUnlocked = handler;
    m_onUnlockedContext = context;
  }

 private:
  CObjectCollection* Self() { return this; }

  static std::atomic<uint64_t>& LastRevision() {
    static std::atomic<uint64_t> last{0};
    return last;
  }
  static uint64_t NextRevision() { return LastRevision().fetch_add(1, std::memory_order_relaxed) + 1; }

  // Members leaving from either end (the usual order when a store or document is torn
  // down) cost constant time. A member from the middle is looked for from both ends at
  // once and its gap closed on the nearer side, so a run of members leaving near either end
  // (the tasks of a project leaving its store) costs time in its distance from that end.
  bool TakeOut(T* member) {
    if (!member || IsLocked()) return false;
    const auto present = m_present.find(member);
    if (present == m_present.end()) return false;
    if (m_items.back() == member) {
      m_items.pop_back();
    } else if (m_items[m_head] == member) {
      m_items[m_head++] = nullptr;
    } else {
      // Present and at neither end: it lies between m_head + 1 and size - 2.
      std::size_t front = m_head + 1;
      std::size_t back = m_items.size() - 2;
      while (m_items[front] != member && m_items[back] != member) {
        ++front;
        --back;
      }
      const auto begin = m_items.begin();
      if (m_items[front] == member) {
        std::move_backward(begin + static_cast<std::ptrdiff_t>(m_head), begin + static_cast<std::ptrdiff_t>(front),
                           begin + static_cast<std::ptrdiff_t>(front + 1));
        m_items[m_head++] = nullptr;
      } else {
        m_items.erase(begin + static_cast<std::ptrdiff_t>(back));
      }
    }
    m_present.erase(present);
    m_revision = NextRevision();
    CompactFront();
    return true;
  }

  void ReportRemoval(T* member) {
    const auto data = reinterpret_cast<std::intptr_t>(member);
    if constexpr (P::OwnsMembers)
      this->NotifyNow(Self(), kNotifyMemberRemoved, data);
    else
      this->Notify(Self(), kNotifyMemberRemoved, data);
  }

  // Removal from the front leaves a gap that is closed once it is half the list, so
  // clearing a collection costs linear time.
  void CompactFront() {
    if (m_head == m_items.size()) {
      m_items.clear();
      m_head = 0;
    } else if (m_head >= 32 && m_head * 2 >= m_items.size()) {
      m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
      m_head = 0;
    }
  }

  std::vector<T*> m_items;  // members from m_head on, in the order they were added
  std::size_t m_head = 0;
  std::unordered_set<const T*> m_present;
  [[no_unique_address]] P m_policy;
  int32_t m_lockCount = 0;
  uint64_t m_revision = NextRevision();
  void (*m_onUnlocked)(void*) = nullptr;
  void* m_onUnlockedContext = nullptr;
};

// Holds a collection's lock for a scope.
template <class C>
class CCollectionLock {
 public:
  explicit CCollectionLock(C& collection) : m_collection(collection) { m_collection.Lock(); }
  ~CCollectionLock() { m_collection.Unlock(); }
  CCollectionLock(const CCollectionLock&) = delete;
  CCollectionLock& operator=(const CCollectionLock&) = delete;

 private:
  C& m_collection;
};

// Walks the members that a filter accepts (F: any class with bool IsValid(T*)).
template <class T, class C, class F>
class CObjectIterator {
 public:
  CObjectIterator(C* collection, F* filter) : m_collection(collection), m_filter(filter) {}
  virtual ~CObjectIterator() = default;

  T* First() {
    m_position = 0;
    return GetCurrent();
  }
  T* Next() {
    ++m_position;
    return GetCurrent();
  }
  // The first accepted member at or after the position, which moves onto it.
  T* GetCurrent() {
    for (;; ++m_position) {
      T* member = m_collection->GetAt(m_position);
      if (!member || m_filter->IsValid(member)) return member;
    }
  }
  uint32_t GetCount() const {
    uint32_t count = 0;
    for (uint32_t i = 0; T* member = m_collection->GetAt(i); ++i)
      if (m_filter->IsValid(member)) ++count;
    return count;
  }

 private:
  C* m_collection;
  F* m_filter;
  uint32_t m_position = 0;
};
