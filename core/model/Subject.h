#pragma once
// Subjects and observers: the notification pattern of every watched object of the system.
//
// A notification is the triple (subject, event kind, data). Event kinds are plain
// integers, named below: kNotifyChanged (0) a property changed (data: the lower-case
// property name as a UTF-16 text, or 0), kNotifyDestroying (1) the subject is being
// destroyed (data 0), kNotifyMemberAdded (2) a member was added to a collection,
// kNotifyMemberRemoved (3) a member was removed (data: the member). Data that may carry a
// pointer is std::intptr_t.
//
// Everything runs on the user-interface thread; what the templates guard against is
// re-entrancy: observers attach, detach, suspend and notify again from inside OnNotify.
// A detach during a walk blanks the observer's entry, and blank entries are removed when
// the outermost walk ends.
//
// While a subject holds its notifications (BeginUpdate), they are queued once each, in
// the order in which they were first sent, and delivered by the EndUpdate that ends the
// hold. Two exceptions never wait: kNotifyDestroying, so that observers never keep a
// pointer to a subject that is gone (its queued notices are dropped), and removals that
// an owning collection reports right before it deletes the member (see
// ObjectCollection.h).
// A queued notification keeps its data value; a sender whose data points at something
// that lives only for the call (a key text built on the fly, a change record on the
// stack) uses NotifyText or NotifyCopy, whose queued record owns a copy of the payload.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

template <class T>
class CObserver;
template <class T>
class CSubject;

// The event kinds of notifications (see above); the values are part of the contract.
inline constexpr int kNotifyChanged = 0;
inline constexpr int kNotifyDestroying = 1;
inline constexpr int kNotifyMemberAdded = 2;
inline constexpr int kNotifyMemberRemoved = 3;

// The owned payload of a queued notification: what its data points at while it waits.
class CNotifPayload {
 public:
  virtual ~CNotifPayload() = default;
  // The data value delivered to the observers: the address of the copy (the characters
  // of a text).
  virtual std::intptr_t Data() const = 0;
  virtual bool Equals(const CNotifPayload& other) const = 0;
  virtual std::size_t Hash() const = 0;
};

// The data value that stands for a payload: the characters of a text, the address of
// any other value.
template <class P>
std::intptr_t NotifPayloadAddress(const P& payload) {
  if constexpr (std::is_same_v<P, std::u16string>)
    return reinterpret_cast<std::intptr_t>(payload.c_str());
  else
    return reinterpret_cast<std::intptr_t>(&payload);
}

template <class P>
class CNotifPayloadOf final : public CNotifPayload {
 public:
  explicit CNotifPayloadOf(P value) : m_value(std::move(value)) {}
  std::intptr_t Data() const override { return NotifPayloadAddress(m_value); }
  bool Equals(const CNotifPayload& other) const override {
    auto* same = dynamic_cast<const CNotifPayloadOf*>(&other);
    return same && same->m_value == m_value;
  }
  std::size_t Hash() const override {
    if constexpr (requires(const P& p) { std::hash<P>{}(p); })
      return std::hash<P>{}(m_value);
    else
      return typeid(P).hash_code();
  }

 private:
  P m_value;
};

// One notification held back while its subject holds notifications.
template <class T>
class CWaitingNotif {
 public:
  CWaitingNotif(T* subject, int kind, std::intptr_t data, std::shared_ptr<const CNotifPayload> payload = {})
      : m_subject(subject), m_kind(kind), m_data(data), m_payload(std::move(payload)) {}

  T* GetSubject() const { return m_subject; }
  int GetKind() const { return m_kind; }
  // The data to deliver: the payload's copy when the record owns one.
  std::intptr_t GetData() const { return m_payload ? m_payload->Data() : m_data; }
  bool OwnsPayload() const { return m_payload != nullptr; }

  // Equal records carry the same subject, kind and data value; records that own a
  // payload are equal when their payloads hold equal values.
  bool operator==(const CWaitingNotif& other) const {
    if (m_subject != other.m_subject || m_kind != other.m_kind) return false;
    if (m_payload || other.m_payload) return m_payload && other.m_payload && m_payload->Equals(*other.m_payload);
    return m_data == other.m_data;
  }

  struct Hash {
    std::size_t operator()(const CWaitingNotif& n) const noexcept {
      std::size_t h = std::hash<const void*>{}(n.m_subject);
      h ^= std::hash<int>{}(n.m_kind) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      const std::size_t d = n.m_payload ? n.m_payload->Hash() : std::hash<std::intptr_t>{}(n.m_data);
      h ^= d + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
      return h;
    }
  };

 private:
  T* m_subject;
  int m_kind;
  std::intptr_t m_data;
  std::shared_ptr<const CNotifPayload> m_payload;
};

template <class T>
class CSubject {
 public:
  CSubject() = default;
  CSubject(const CSubject&) = delete;
  CSubject& operator=(const CSubject&) = delete;

  // The observers forget this subject; queued notifications are discarded undelivered.
  // The derived class has sent kNotifyDestroying already.
  virtual ~CSubject() {
    for (std::size_t i = 0; i < m_observers.size(); ++i)
      if (CObserver<T>* observer = m_observers[i].observer) observer->RemoveSubject(this);
  }

  // Appends the observer (null and attached observers are ignored), unsuspended.
  virtual void Attach(CObserver<T>* observer) {
    if (!observer || IsAttached(observer)) return;
    m_observers.push_back({observer, 0});
    if (m_observerIndex)
      m_observerIndex->insert(observer);
    else if (m_observers.size() > kIndexedObservers)
      IndexObservers();
    observer->AddSubject(this);
  }

  // Takes the observer out; during a walk its entry is blanked where it stands. Observers
  // mostly leave in the order they came or the reverse (a collection torn down from either
  // end), often behind a few that stay: the search runs from both ends at once, and the
  // entries on the shorter side of the one that leaves move up one place.
  virtual void Detach(CObserver<T>* observer) {
    if (!observer || (m_observerIndex && !m_observerIndex->contains(observer))) return;
    std::size_t i = m_first;
    for (std::size_t back = m_observers.size(); i < back && m_observers[i].observer != observer; ++i) {
      if (m_observers[--back].observer == observer) {
        i = back;
        break;
      }
    }
    if (i >= m_observers.size() || m_observers[i].observer != observer) return;
    if (m_observerIndex) m_observerIndex->erase(observer);
    if (m_notifyDepth != 0) {
      m_observers[i] = {nullptr, 0};
    } else if (i + 1 == m_observers.size()) {
      m_observers.pop_back();
      if (m_observers.size() == m_first) DropLeadingBlanks();
    } else if (i - m_first < m_observers.size() - i) {
      std::move_backward(m_observers.begin() + static_cast<std::ptrdiff_t>(m_first),
                         m_observers.begin() + static_cast<std::ptrdiff_t>(i),
                         m_observers.begin() + static_cast<std::ptrdiff_t>(i + 1));
      m_observers[m_first] = {nullptr, 0};
      if (++m_first * 2 > m_observers.size()) DropLeadingBlanks();
    } else {
      m_observers.erase(m_observers.begin() + static_cast<std::ptrdiff_t>(i));
    }
    observer->RemoveSubject(this);
  }

  // Sends the notification to every attached, unsuspended observer in attachment order,
  // or queues it (once) while notifications are held. kNotifyDestroying is never held.
  virtual void Notify(T* subject, int kind, std::intptr_t data) { Post(CWaitingNotif<T>(subject, kind, data)); }

  virtual bool IsAttached(CObserver<T>* observer) const {
    if (m_observerIndex) return observer && m_observerIndex->contains(observer);
    for (const Entry& e : m_observers)
      if (e.observer == observer && observer) return true;
    return false;
  }

  virtual void BeginUpdate() { ++m_holdCount; }

  // Ends one hold; the last delivers the queued notifications in queue order. Holds
  // started by an observer during that delivery queue afresh and lose nothing.
  virtual void EndUpdate() {
    if (m_holdCount <= 0) return;
    if (--m_holdCount != 0) return;
    std::vector<CWaitingNotif<T>> held = std::move(m_held);
    m_held.clear();
    m_heldIndex.clear();
    for (const CWaitingNotif<T>& record : held) Post(record);
  }

  virtual void SuspendObserver(CObserver<T>* observer) {
    if (Entry* e = FindEntry(observer)) ++e->suspendCount;
  }
  virtual void ResumeObserver(CObserver<T>* observer) {
    if (Entry* e = FindEntry(observer)) e->suspendCount = e->suspendCount > 1 ? e->suspendCount - 1 : 0;
  }

  virtual void BeginNotify() { ++m_notifyDepth; }
  virtual void EndNotify() {
    if (m_notifyDepth <= 0) return;
    if (--m_notifyDepth != 0) return;
    std::erase_if(m_observers, [](const Entry& e) { return e.observer == nullptr; });
    m_first = 0;
  }

  // Kind and text for data that lives only for this call: while held, the queued record
  // keeps a copy of the text and is de-duplicated by its content.
  void NotifyText(T* subject, int kind, const char16_t* text) {
    if (!text || m_holdCount == 0) {
      Notify(subject, kind, reinterpret_cast<std::intptr_t>(text));
      return;
    }
    NotifyCopy(subject, kind, std::u16string(text));
  }

  // Data that points at a value that lives only for this call: the observers receive the
  // address of the value, or of its copy while notifications are held (de-duplicated by
  // equal values).
  template <class P>
  void NotifyCopy(T* subject, int kind, const P& payload) {
    if (m_holdCount == 0) {
      Notify(subject, kind, NotifPayloadAddress(payload));
      return;
    }
    Post(CWaitingNotif<T>(subject, kind, 0, std::make_shared<const CNotifPayloadOf<P>>(payload)));
  }

  int GetHoldCount() const { return m_holdCount; }
  bool IsNotifying() const { return m_notifyDepth > 0; }
  std::size_t GetHeldCount() const { return m_held.size(); }

 protected:
  // Delivers at once even while notifications are held, and first drops the queued
  // records of this subject that carry the same data: used for a removal that is followed
  // by the member's deletion.
  void NotifyNow(T* subject, int kind, std::intptr_t data) {
    DropHeld([&](const CWaitingNotif<T>& r) { return r.GetSubject() == subject && r.GetData() == data; });
    Walk(subject, kind, data);
  }

 private:
  struct Entry {
    CObserver<T>* observer;
    int32_t suspendCount;
  };

  // Raises the notifying depth for one walk, and lowers it again however the walk ends.
  class CNotifyDepth {
   public:
    explicit CNotifyDepth(CSubject& subject) : m_subject(subject) { m_subject.BeginNotify(); }
    ~CNotifyDepth() { m_subject.EndNotify(); }
    CNotifyDepth(const CNotifyDepth&) = delete;
    CNotifyDepth& operator=(const CNotifyDepth&) = delete;

   private:
    CSubject& m_subject;
  };

  // The observers attached now, for a subject that has many.
  void IndexObservers() {
    m_observerIndex = std::make_unique<std::unordered_set<const CObserver<T>*>>();
    for (const Entry& e : m_observers)
      if (e.observer) m_observerIndex->insert(e.observer);
  }

  void DropLeadingBlanks() {
    m_observers.erase(m_observers.begin(), m_observers.begin() + static_cast<std::ptrdiff_t>(m_first));
    m_first = 0;
  }

  Entry* FindEntry(CObserver<T>* observer) {
    if (!observer) return nullptr;
    for (Entry& e : m_observers)
      if (e.observer == observer) return &e;
    return nullptr;
  }

  void Post(const CWaitingNotif<T>& record) {
    if (record.GetKind() == kNotifyDestroying) {
      // A subject on its way out is announced at once; nothing queued about it may
      // reach the observers afterwards.
      T* subject = record.GetSubject();
      DropHeld([&](const CWaitingNotif<T>& r) { return r.GetSubject() == subject; });
    } else if (m_holdCount != 0) {
      if (m_heldIndex.insert(record).second) m_held.push_back(record);
      return;
    }
    Walk(record.GetSubject(), record.GetKind(), record.GetData());
  }

  // One walk to the list's current end: observers attached during the walk receive the
  // notification, those detached during it are skipped. An exception from OnNotify ends
  // the walk and passes on.
  void Walk(T* subject, int kind, std::intptr_t data) {
    CNotifyDepth depth(*this);
    for (std::size_t i = 0; i < m_observers.size(); ++i) {
      const Entry e = m_observers[i];
      if (e.observer && e.suspendCount == 0) e.observer->OnNotify(subject, kind, data);
    }
  }

  template <class Pred>
  void DropHeld(Pred pred) {
    if (m_held.empty()) return;
    if (std::erase_if(m_held, pred) == 0) return;
    m_heldIndex.clear();
    m_heldIndex.insert(m_held.begin(), m_held.end());
  }

  std::vector<Entry> m_observers;
  // Outside a walk, the entries before this one are blanks left by the first observers to
  // go; they are dropped once they are half the list.
  std::size_t m_first = 0;
  // Beyond this many observers the index answers whether one is attached, so that a
  // document observed by each of its thousands of records attaches them in linear time.
  static constexpr std::size_t kIndexedObservers = 32;
  std::unique_ptr<std::unordered_set<const CObserver<T>*>> m_observerIndex;  // null below that
  std::vector<CWaitingNotif<T>> m_held;
  std::unordered_set<CWaitingNotif<T>, typename CWaitingNotif<T>::Hash> m_heldIndex;
  int32_t m_holdCount = 0;
  int32_t m_notifyDepth = 0;
};

template <class T>
class CObserver {
 public:
  CObserver() = default;
  CObserver(const CObserver&) = delete;
  CObserver& operator=(const CObserver&) = delete;

  // Detaches from every subject; their detach calls back RemoveSubject, which the flag
  // turns into a no-op so that the list stays intact during the walk.
  virtual ~CObserver() {
    m_beingDestroyed = true;
    for (std::size_t i = m_first; i < m_subjects.size(); ++i) m_subjects[i]->Detach(this);
  }

  virtual void OnNotify(T* subject, int kind, std::intptr_t data) = 0;

  // Called by the subject side only.
  virtual void AddSubject(CSubject<T>* subject) {
    if (subject) m_subjects.push_back(subject);
  }
  // Subjects mostly leave in the order they came or the reverse (a collection torn down
  // from either end): the search runs from both ends at once, and the first subject leaves
  // without moving the others.
  virtual void RemoveSubject(CSubject<T>* subject) {
    if (m_beingDestroyed) return;
    for (std::size_t front = m_first, back = m_subjects.size(); front < back; ++front) {
      if (m_subjects[front] == subject) {
        if (front == m_first) {
          if (++m_first * 2 > m_subjects.size()) {
            m_subjects.erase(m_subjects.begin(), m_subjects.begin() + static_cast<std::ptrdiff_t>(m_first));
            m_first = 0;
          }
        } else {
          m_subjects.erase(m_subjects.begin() + static_cast<std::ptrdiff_t>(front));
        }
        return;
      }
      if (m_subjects[--back] == subject) {
        m_subjects.erase(m_subjects.begin() + static_cast<std::ptrdiff_t>(back));
        return;
      }
    }
  }

  std::size_t GetSubjectCount() const { return m_subjects.size() - m_first; }
  // The subject at an index of those attached, in the order they came (index below
  // GetSubjectCount).
  CSubject<T>* GetSubject(std::size_t index) const { return m_subjects[m_first + index]; }
  // The subject attached last, or null.
  CSubject<T>* GetLastSubject() const { return GetSubjectCount() ? m_subjects.back() : nullptr; }

 private:
  std::vector<CSubject<T>*> m_subjects;
  std::size_t m_first = 0;  // the subjects before it have left
  bool m_beingDestroyed = false;
};

// Detaches the observer from every subject it is attached to, the last attached first.
template <class T>
void DetachFromAllSubjects(CObserver<T>* observer) {
  while (CSubject<T>* subject = observer ? observer->GetLastSubject() : nullptr) {
    const std::size_t before = observer->GetSubjectCount();
    subject->Detach(observer);
    if (observer->GetSubjectCount() == before) break;  // a subject that does not let go
  }
}
