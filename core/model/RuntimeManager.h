#pragma once
// The one load-and-save context of the process.
//
// It knows every persistent class by class GUID and GUID text and creates objects from a
// stream; during a pass it keeps the running objects (the objects already read or written,
// by id), the aliases under which callers have chosen objects to be written and found, the
// objects that an owner has already adopted, the references that a fragment meets ahead
// of their targets, the persist identities that storages hand out, the nesting count of
// BeginPersist/EndPersist and fragment mode with its flags word.
// Between passes it holds the process-wide dirty flag, the file version and format texts,
// and the change records of destroyed objects.
//
// Keys: while writing, an object's running key is its serial number
// (CPersistBase::GetSerialNumber); while reading, it is the id read from the stream.
// Callers that register objects for a fragment use the serial number too (GetRunningKey).
//
// User-interface thread only; nothing here takes a lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model/PersistChange.h"
#include "platform/base/Com.h"

class CPersistBase;
class CPersistStorage;
class CRuntimeClass;

class CRuntimeManager {
 public:
  // The singleton, made on first use.
  static CRuntimeManager& Instance();
  // The singleton if it exists and has not been destroyed at process exit, else null;
  // for destructors that may run late.
  static CRuntimeManager* Existing();

  CRuntimeManager(const CRuntimeManager&) = delete;
  CRuntimeManager& operator=(const CRuntimeManager&) = delete;

  // ---- Classes ----
  void Register(CRuntimeClass* record);
  // The class GUID text of the object element at hand (the storage's ReadGuid).
  std::string ReadType(CPersistStorage* storage);
  // A new object of the first class registered with the GUID; null when none.
  CPersistBase* Create(GUID guid);
  // A new object of the first class registered with the text, letter case ignored.
  CPersistBase* Create(const char* guidText);
  // Creates the object at the storage's position, or finds the running object that a
  // back-reference names (isReference true, and the id read goes to referenceId when
  // given); null when nothing can be made.
  CPersistBase* Create(CPersistStorage* storage, bool& isReference, ULONG* referenceId = nullptr);
  const CRuntimeClass* FindClass(const char* guidText) const;

  // ---- Pass state ----
  // Back to idle at once: nesting 0, fragment mode off (flags 1), running objects and
  // aliases cleared, and the change records unlocked if the pass had locked them.
  void Reset();
  void ClearRunningObjects();
  void BeginPersist();
  void EndPersist();
  bool IsStreaming() const { return m_nesting > 0; }
  int32_t GetNesting() const { return m_nesting; }
  // A pass of its own in the middle of whatever pass is under way (a part of a file read
  // at its first use, which may come during a save or a paste): the running objects,
  // aliases, adoptions, awaited references, nesting and fragment mode of the pass under way
  // are set aside until it ends, so that neither pass sees the other's ids.
  class CSeparatePass {
   public:
    CSeparatePass();
    ~CSeparatePass();
    CSeparatePass(const CSeparatePass&) = delete;
    CSeparatePass& operator=(const CSeparatePass&) = delete;

   private:
    struct CState;
    std::unique_ptr<CState> m_outer;
  };

  // ---- Running objects and aliases ----
  static ULONG GetRunningKey(const CPersistBase* object);
  void SetRunningObjectAlias(ULONG key, ULONG alias);
  ULONG GetRunningObjectAlias(ULONG key) const;
  // Registers the object under the key, replacing what was there. Objects registered
  // outside a pass (the objects around a fragment) count as owned elsewhere.
  void SetRunningObject(ULONG key, CPersistBase* object);
  // The object registered for an id, an alias standing for its key.
  CPersistBase* GetRunningObject(ULONG id) const;
  // The object registered under exactly this key, aliases not consulted.
  CPersistBase* FindRunningObject(ULONG key) const;
  bool HasRunningObject(const CPersistBase* object) const;

  // ---- References in fragments ----
  // A fragment never copies what it only refers to: a reference member is written as a
  // back-reference whether or not the pass has written its target. A target not written
  // yet is registered, so that a reader of the same fragment resolves it, but stays
  // "referenced ahead": if the fragment holds it, the pass still writes it in full where
  // its owner writes it, and the reader points the reference at the object read there.
  //
  // Brackets the write of a reference to the target: until EndReference (with what
  // BeginReference returned) the target writes a back-reference.
  ULONG BeginReference(CPersistBase* target);
  void EndReference(ULONG previous) { m_referenceKey = previous; }
  // Whether the object registered under the key is written as a back-reference: the pass
  // has written it in full, the caller registered it, or a reference to it is being
  // written.
  bool WritesBackReference(ULONG key) const;
  // Registers the object that the writer writes in full under its key.
  void SetWrittenObject(ULONG key, CPersistBase* object);

  // A reference member that a fragment read as a back-reference. Should the pass read an
  // object in full under that id later, `retarget` points the member at what the id then
  // stands for, unless the member has changed since.
  struct CAwaitedReference {
    CPersistBase* owner = nullptr;     // the persistent part holding the member
    const void* entry = nullptr;       // its persist-map row
    CPersistBase* resolved = nullptr;  // what the member took when it was read
    void (*retarget)(const CAwaitedReference& reference, CPersistBase* object) = nullptr;
  };
  void AwaitObject(ULONG id, const CAwaitedReference& reference);
  // Registers the object that the reader reads in full under its stored id, and retargets
  // the references awaiting that id.
  void SetReadObject(ULONG id, CPersistBase* object);

  // ---- Ownership within a pass ----
  // Notes that an owner takes the object; false when an owner already holds it in this
  // pass (the root of a load counts as held), or when the object is being read: every
  // owner met meanwhile lies inside it, so taking it would make it its own ancestor (a
  // crafted back-reference to an enclosing object).
  bool AdoptObject(CPersistBase* object);
  bool IsAdopted(CPersistBase* object) const;
  // Brackets the read of one object in full (its base parts count as the object).
  class CReading {
   public:
    explicit CReading(const CPersistBase* object);
    ~CReading();
    CReading(const CReading&) = delete;
    CReading& operator=(const CReading&) = delete;

   private:
    const void* m_object;
  };

  // ---- Persist identities ----
  // Identity 0 removes the entry.
  void SetPersistIdentity(const CPersistBase* object, ULONG identity);
  ULONG GetPersistIdentity(const CPersistBase* object) const;
  // A persistent part is going away: its identity and running entries are removed.
  void ForgetObject(const CPersistBase* object);

  // ---- Fragment mode ----
  // Switching on takes the flags; switching off sets the flags word to 1.
  void IsFragment(bool fragment, int flags);
  bool IsFragment() const { return m_fragment; }
  void SetFlags(int flags) { m_flags = flags; }
  int GetFlags() const { return m_flags; }

  void SetDefaultStorage(CPersistStorage* storage) { m_defaultStorage = storage; }
  CPersistStorage* GetDefaultStorage() const { return m_defaultStorage; }

  // ---- Process-wide state ----
  // Read by the auto-save watch on its own thread, hence atomic.
  bool IsDirty() const { return m_dirty.load(std::memory_order_relaxed); }
  void SetDirty(bool dirty) { m_dirty.store(dirty, std::memory_order_relaxed); }
  void SetFileVersionAndFormat(const char* version, const char* format);
  const char* GetFileVersion() const { return m_fileVersion.c_str(); }
  const char* GetFileFormat() const { return m_fileFormat.c_str(); }

  CPersistChanges* GetChanges() { return m_changes.get(); }

 private:
  CRuntimeManager();
  ~CRuntimeManager();
  // Lowers the counts of the reference's owner and resolved object among the parties.
  void ReleaseAwaited(const CAwaitedReference& reference);

  std::vector<CRuntimeClass*> m_classes;
  std::unordered_map<std::string, CRuntimeClass*> m_classesByText;  // upper-case text
  std::unordered_map<GUID, CRuntimeClass*> m_classesByGuid;

  std::unordered_map<ULONG, CPersistBase*> m_running;
  std::unordered_map<const CPersistBase*, uint32_t> m_runningKeyCount;
  std::map<ULONG, ULONG> m_aliases;                                    // key -> alias
  std::map<ULONG, std::set<ULONG>> m_aliasKeys;                        // alias -> keys carrying it
  std::unordered_set<const void*> m_adopted;                           // most-derived objects
  std::unordered_map<const void*, uint32_t> m_reading;                 // most-derived objects being read
  std::unordered_set<ULONG> m_referencedAhead;                         // keys registered by a reference only
  ULONG m_referenceKey = 0;                                            // the target of the reference being written
  std::unordered_multimap<ULONG, CAwaitedReference> m_awaited;         // by id
  std::unordered_map<const CPersistBase*, uint32_t> m_awaitedParties;  // owners and resolved objects
  std::unordered_map<const CPersistBase*, ULONG> m_identities;

  bool m_fragment = false;
  int32_t m_nesting = 0;
  int m_flags = 1;
  bool m_passLockedChanges = false;
  CPersistStorage* m_defaultStorage = nullptr;
  std::unique_ptr<CPersistChanges> m_changes;
  std::atomic<bool> m_dirty{false};
  std::string m_fileVersion = "unknown";
  std::string m_fileFormat = "unknown";
};
