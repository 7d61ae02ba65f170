#pragma once
// The cache of working copies over a document's objects, with which editors change
// objects without touching the document until they commit.
//
// A cache item holds the document's object, a private working copy made on first use and
// a change state. Edits go to the copy; Commit writes the copy back into the document's
// object when something changed. An object added by the editor (state ciAdded) belongs to
// its cache item until the commit hands it to the document (ReleaseObject); a cache item
// destroyed before that frees it, so an added object left with Escape never leaks.
//
// Destroying a cache item frees its copy (and an object it still owns) and tells its
// observers with kNotifyDestroying. CCacheItems owns its items. User-interface thread only.

#include <cstdint>
#include <memory>
#include <sstream>

#include "core/model/ObjectCollection.h"
#include "core/model/RuntimeManager.h"
#include "core/model/Subject.h"
#include "core/model/TextStorage.h"

// Copies every persisted attribute of `source` into `destination` through the text
// storage, leaving the destination's object identity alone.
template <class T>
void CopyThroughStorage(T& destination, T& source) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.ClearRunningObjects();
  manager.IsFragment(/*fragment=*/true, 4);
  std::stringstream written;
  CTextStorage writer(&written);
  source.Save(&writer);
  std::stringstream read(written.str());
  CTextStorage reader(&read);
  manager.ReadType(&reader);
  destination.Load(&reader);
  manager.IsFragment(/*fragment=*/false, 4);
  manager.ClearRunningObjects();
}

// Whether a cache item is given a document's object or one of its own.
enum class ECacheOwnership { Borrowed, Owned };

template <class T>
class CCacheItem : public CSubject<CCacheItem<T>> {
 public:
  enum ECacheState : int32_t { ciUnchanged = 0, ciAdded = 1, ciDeleted = 2, ciModified = 3 };

  explicit CCacheItem(T* object, ECacheOwnership ownership = ECacheOwnership::Borrowed)
      : m_object(object), m_owned(ownership == ECacheOwnership::Owned ? object : nullptr) {}
  ~CCacheItem() override { this->Notify(this, kNotifyDestroying, 0); }
  CCacheItem(const CCacheItem&) = delete;
  CCacheItem& operator=(const CCacheItem&) = delete;

  // The working copy, made from the object on first use; null without an object.
  T* GetCopy() {
    if (!m_copy && m_object) {
      m_copy = std::make_unique<T>();
      CopyThroughStorage(*m_copy, *m_object);
    }
    return m_copy.get();
  }
  // Writes a changed copy into the object; false without object or copy.
  bool Commit() {
    if (!m_object || !m_copy) return false;
    if (m_state != ciUnchanged) {
      CopyThroughStorage(*m_object, *m_copy);
      m_state = ciUnchanged;
    }
    return true;
  }
  // The object, with pending changes committed first.
  T* GetObject() {
    Commit();
    return m_object;
  }
  // An added item stays added when it is modified.
  void SetState(int32_t state) {
    if (m_state == ciAdded && state == ciModified) return;
    m_state = state;
  }
  int32_t GetState() const { return m_state; }

  // Whether the item still owns its object, and handing that object over (to the
  // document's collection): the item keeps pointing at it but no longer frees it.
  bool OwnsObject() const { return m_owned != nullptr; }
  T* ReleaseObject() { return m_owned.release(); }

 private:
  T* m_object;                 // the document's, or the one m_owned holds
  std::unique_ptr<T> m_owned;  // an added object not yet handed over
  std::unique_ptr<T> m_copy;
  int32_t m_state = ciUnchanged;
};

template <class T>
using CCacheItems = CObjectCollection<CCacheItem<T>, CDefaultObjectPolicy<CCacheItem<T>>>;
