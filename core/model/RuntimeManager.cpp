#include "core/model/RuntimeManager.h"

#include "core/model/IdentityEvents.h"
#include "core/model/ObjectCollection.h"
#include "core/model/PersistBase.h"
#include "core/model/PersistStorage.h"
#include "core/model/RuntimeClass.h"
#include "core/model/UnownedObjects.h"
#include "platform/base/Ascii.h"

namespace {

bool g_managerAlive = false;

// What loads brought along that no owner took (UnownedObjects.h).
struct CUnowned {
  const CPersistBase* root = nullptr;  // the load at hand's
  std::vector<CPersistBase*> noted;    // in the load at hand
  std::unordered_map<const CPersistBase*, std::vector<std::unique_ptr<CPersistBase>>> heldByRoot;
  std::unordered_map<const CPersistBase*, const CPersistBase*> rootOf;

  bool Empty() const { return !root && noted.empty() && heldByRoot.empty(); }
  // The end of the outermost pass: what an owner took goes with that owner's tree, the
  // rest with the root (without one nobody knows whom it belongs to, and it stays as it is).
  void Hold(const CRuntimeManager& manager) {
    std::vector<CPersistBase*> objects;
    objects.swap(noted);
    const CPersistBase* holder = root;
    root = nullptr;
    if (!holder) return;
    for (CPersistBase* object : objects) {
      if (object == holder || manager.IsAdopted(object)) continue;
      heldByRoot[holder].emplace_back(object);
      rootOf[object] = holder;
    }
  }
  // An object goes away: a held one is let go of, a root's held objects are destroyed.
  void Forget(const CPersistBase* object) {
    if (object == root) root = nullptr;
    if (!noted.empty()) std::erase(noted, object);
    if (auto holder = rootOf.find(object); holder != rootOf.end()) {
      auto held = heldByRoot.find(holder->second);
      for (auto& entry : held->second)
        if (entry.get() == object) (void)entry.release();
      std::erase(held->second, nullptr);
      if (held->second.empty()) heldByRoot.erase(held);
      rootOf.erase(holder);
    }
    auto held = heldByRoot.find(object);
    if (held == heldByRoot.end()) return;
    std::vector<std::unique_ptr<CPersistBase>> going = std::move(held->second);
    heldByRoot.erase(held);
    for (const auto& entry : going) rootOf.erase(entry.get());
    going.clear();  // with the tables already without them, as their destructors call back
  }
};

CUnowned& Unowned() {
  static CUnowned unowned;
  return unowned;
}

}  // namespace

void NoteUnownedObject(CPersistBase* object) {
  if (object) Unowned().noted.push_back(object);
}

CRuntimeManager::CRuntimeManager() : m_changes(std::make_unique<CPersistChanges>()) {
  Unowned();  // made first, so that it outlives the manager
  g_managerAlive = true;
}

CRuntimeManager::~CRuntimeManager() {
  // What roots still hold goes first, while the manager still answers their destructors.
  for (CUnowned& unowned = Unowned(); !unowned.heldByRoot.empty();) unowned.Forget(unowned.heldByRoot.begin()->first);
  g_managerAlive = false;
  // The records go with the manager; objects destroyed after this point leave none.
  m_changes.reset();
}

CRuntimeManager& CRuntimeManager::Instance() {
  static CRuntimeManager manager;
  return manager;
}

CRuntimeManager* CRuntimeManager::Existing() { return g_managerAlive ? &Instance() : nullptr; }

// ---- Classes ----

void CRuntimeManager::Register(CRuntimeClass* record) {
  if (!record) return;
  m_classes.push_back(record);
  // Lookups take the first record registered with a GUID or text.
  m_classesByText.emplace(platform::AsciiUpper(record->GetGuidText()), record);
  m_classesByGuid.emplace(record->GetGuid(), record);
}

std::string CRuntimeManager::ReadType(CPersistStorage* storage) {
  const char* text = storage->ReadGuid();
  return text ? text : "";
}

CPersistBase* CRuntimeManager::Create(GUID guid) {
  auto it = m_classesByGuid.find(guid);
  return it == m_classesByGuid.end() ? nullptr : it->second->CreateObject();
}

const CRuntimeClass* CRuntimeManager::FindClass(const char* guidText) const {
  // Asked for every object read: the key is folded into a buffer that keeps its room.
  thread_local std::string key;
  key.assign(guidText ? guidText : "");
  for (char& c : key) c = platform::ToUpperAscii(c);
  auto it = m_classesByText.find(key);
  return it == m_classesByText.end() ? nullptr : it->second;
}

CPersistBase* CRuntimeManager::Create(const char* guidText) {
  const CRuntimeClass* record = FindClass(guidText);
  return record ? record->CreateObject() : nullptr;
}

CPersistBase* CRuntimeManager::Create(CPersistStorage* storage, bool& isReference, ULONG* referenceId) {
  isReference = false;
  switch (storage->NextToken()) {
    case 1: {
      isReference = true;
      const ULONG id = storage->ReadMarker();
      if (referenceId) *referenceId = id;
      return GetRunningObject(id);
    }
    case 2: return Create(storage->ReadGuid());
    default: return nullptr;
  }
}

// ---- Pass state ----

void CRuntimeManager::Reset() {
  if (m_nesting > 0) Unowned().Hold(*this);
  m_nesting = 0;
  IsFragment(/*fragment=*/false, 1);
  ClearRunningObjects();
  if (m_passLockedChanges) {
    m_passLockedChanges = false;
    m_changes->Unlock();
  }
}

void CRuntimeManager::ClearRunningObjects() {
  m_running.clear();
  m_runningKeyCount.clear();
  m_aliases.clear();
  m_aliasKeys.clear();
  m_adopted.clear();
  m_referencedAhead.clear();
  m_referenceKey = 0;
  m_awaited.clear();
  m_awaitedParties.clear();
}

void CRuntimeManager::BeginPersist() {
  if (m_nesting == 0 && !m_fragment) {
    ClearRunningObjects();
    m_changes->Lock();
    m_passLockedChanges = true;
  }
  ++m_nesting;
}

void CRuntimeManager::EndPersist() {
  if (m_nesting <= 0) {
    m_nesting = 0;
    return;
  }
  if (--m_nesting != 0) return;
  Unowned().Hold(*this);
  if (!m_fragment) ClearRunningObjects();
  if (m_passLockedChanges) {
    m_passLockedChanges = false;
    m_changes->Unlock();
  }
}

// ---- Running objects and aliases ----

ULONG CRuntimeManager::GetRunningKey(const CPersistBase* object) { return object ? object->GetSerialNumber() : 0; }

void CRuntimeManager::SetRunningObjectAlias(ULONG key, ULONG alias) {
  auto [it, inserted] = m_aliases.try_emplace(key, alias);
  if (!inserted) {
    if (it->second == alias) return;
    auto keys = m_aliasKeys.find(it->second);
    keys->second.erase(key);
    if (keys->second.empty()) m_aliasKeys.erase(keys);
    it->second = alias;
  }
  m_aliasKeys[alias].insert(key);
}

ULONG CRuntimeManager::GetRunningObjectAlias(ULONG key) const {
  auto it = m_aliases.find(key);
  return it == m_aliases.end() ? key : it->second;
}

void CRuntimeManager::SetRunningObject(ULONG key, CPersistBase* object) {
  auto it = m_running.find(key);
  if (it != m_running.end()) {
    if (it->second == object) return;
    auto count = m_runningKeyCount.find(it->second);
    if (--count->second == 0) m_runningKeyCount.erase(count);
    if (object)
      it->second = object;
    else
      m_running.erase(it);
  } else if (object) {
    m_running.emplace(key, object);
  }
  if (!object) return;
  ++m_runningKeyCount[object];
  if (m_nesting == 0) m_adopted.insert(dynamic_cast<const void*>(object));
}

CPersistBase* CRuntimeManager::GetRunningObject(ULONG id) const {
  // The smallest key that carries the id as its alias stands for it.
  if (auto alias = m_aliasKeys.find(id); alias != m_aliasKeys.end()) id = *alias->second.begin();
  return FindRunningObject(id);
}

CPersistBase* CRuntimeManager::FindRunningObject(ULONG key) const {
  auto it = m_running.find(key);
  return it == m_running.end() ? nullptr : it->second;
}

bool CRuntimeManager::HasRunningObject(const CPersistBase* object) const {
  return object && m_runningKeyCount.count(object) != 0;
}

// ---- References in fragments ----

ULONG CRuntimeManager::BeginReference(CPersistBase* target) {
  const ULONG key = GetRunningKey(target);
  if (!FindRunningObject(key)) {
    SetRunningObject(key, target);
    m_referencedAhead.insert(key);
  }
  const ULONG previous = m_referenceKey;
  m_referenceKey = key;
  return previous;
}

bool CRuntimeManager::WritesBackReference(ULONG key) const {
  if (!FindRunningObject(key)) return false;
  return key == m_referenceKey || m_referencedAhead.empty() || m_referencedAhead.count(key) == 0;
}

void CRuntimeManager::SetWrittenObject(ULONG key, CPersistBase* object) {
  SetRunningObject(key, object);
  if (!m_referencedAhead.empty()) m_referencedAhead.erase(key);
}

void CRuntimeManager::AwaitObject(ULONG id, const CAwaitedReference& reference) {
  m_awaited.emplace(id, reference);
  ++m_awaitedParties[reference.owner];
  if (reference.resolved) ++m_awaitedParties[reference.resolved];
}

void CRuntimeManager::SetReadObject(ULONG id, CPersistBase* object) {
  SetRunningObject(id, object);
  if (m_awaited.empty()) return;
  auto [first, last] = m_awaited.equal_range(id);
  if (first == last) return;
  CPersistBase* target = GetRunningObject(id);
  for (auto it = first; it != last; ++it) {
    ReleaseAwaited(it->second);
    it->second.retarget(it->second, target);
  }
  m_awaited.erase(first, last);
}

void CRuntimeManager::ReleaseAwaited(const CAwaitedReference& reference) {
  for (const CPersistBase* party : {reference.owner, reference.resolved}) {
    if (!party) continue;
    auto count = m_awaitedParties.find(party);
    if (--count->second == 0) m_awaitedParties.erase(count);
  }
}

// ---- Ownership within a pass ----

bool CRuntimeManager::AdoptObject(CPersistBase* object) {
  if (!object) return false;
  const void* whole = dynamic_cast<const void*>(object);
  // Taken before anything of the outermost pass is read: the root of a load.
  if (m_nesting == 1 && m_reading.empty() && !m_fragment) {
    CUnowned& unowned = Unowned();
    if (!unowned.root) unowned.root = object;
  }
  return m_reading.count(whole) == 0 && m_adopted.insert(whole).second;
}

CRuntimeManager::CReading::CReading(const CPersistBase* object) : m_object(dynamic_cast<const void*>(object)) {
  NameIdentityEventOfRead(m_object);
  ++Instance().m_reading[m_object];
}

CRuntimeManager::CReading::~CReading() {
  auto& reading = Instance().m_reading;
  auto it = reading.find(m_object);
  if (it != reading.end() && --it->second == 0) reading.erase(it);
}

bool CRuntimeManager::IsAdopted(CPersistBase* object) const {
  return object && m_adopted.count(dynamic_cast<const void*>(object)) != 0;
}

// ---- Persist identities ----

void CRuntimeManager::SetPersistIdentity(const CPersistBase* object, ULONG identity) {
  if (!object) return;
  if (identity == 0)
    m_identities.erase(object);
  else
    m_identities[object] = identity;
}

ULONG CRuntimeManager::GetPersistIdentity(const CPersistBase* object) const {
  auto it = m_identities.find(object);
  return it == m_identities.end() ? 0 : it->second;
}

void CRuntimeManager::ForgetObject(const CPersistBase* object) {
  m_identities.erase(object);
  if (CUnowned& unowned = Unowned(); !unowned.Empty()) unowned.Forget(object);
  if (!m_awaitedParties.empty() && m_awaitedParties.count(object) != 0) {
    // An awaited reference whose owner or target goes away is dropped: nothing may later
    // write through it.
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
      if (it->second.owner == object || it->second.resolved == object) {
        ReleaseAwaited(it->second);
        it = m_awaited.erase(it);
      } else {
        ++it;
      }
    }
  }
  auto count = m_runningKeyCount.find(object);
  if (count == m_runningKeyCount.end()) return;
  // Rare: an object destroyed while its pass still knows it. Back-references to it must
  // not resolve to freed memory.
  std::erase_if(m_running, [object](const auto& entry) { return entry.second == object; });
  m_runningKeyCount.erase(count);
}

// ---- Fragment mode ----

void CRuntimeManager::IsFragment(bool fragment, int flags) {
  m_fragment = fragment;
  m_flags = fragment ? flags : 1;
}

void CRuntimeManager::SetFileVersionAndFormat(const char* version, const char* format) {
  m_fileVersion = version ? version : "";
  m_fileFormat = format ? format : "";
}

// ---- A pass of its own ----

struct CRuntimeManager::CSeparatePass::CState {
  std::unordered_map<ULONG, CPersistBase*> running;
  std::unordered_map<const CPersistBase*, uint32_t> runningKeyCount;
  std::map<ULONG, ULONG> aliases;
  std::map<ULONG, std::set<ULONG>> aliasKeys;
  std::unordered_set<const void*> adopted;
  std::unordered_map<const void*, uint32_t> reading;
  std::unordered_set<ULONG> referencedAhead;
  ULONG referenceKey = 0;
  std::unordered_multimap<ULONG, CAwaitedReference> awaited;
  std::unordered_map<const CPersistBase*, uint32_t> awaitedParties;
  bool fragment = false;
  int32_t nesting = 0;
  int flags = 1;
  bool passLockedChanges = false;

  // Exchanges this state with the manager's: both ways, so that the same call sets the
  // pass under way aside and brings it back.
  void Swap(CRuntimeManager& m) {
    std::swap(running, m.m_running);
    std::swap(runningKeyCount, m.m_runningKeyCount);
    std::swap(aliases, m.m_aliases);
    std::swap(aliasKeys, m.m_aliasKeys);
    std::swap(adopted, m.m_adopted);
    std::swap(reading, m.m_reading);
    std::swap(referencedAhead, m.m_referencedAhead);
    std::swap(referenceKey, m.m_referenceKey);
    std::swap(awaited, m.m_awaited);
    std::swap(awaitedParties, m.m_awaitedParties);
    std::swap(fragment, m.m_fragment);
    std::swap(nesting, m.m_nesting);
    std::swap(flags, m.m_flags);
    std::swap(passLockedChanges, m.m_passLockedChanges);
  }
};

CRuntimeManager::CSeparatePass::CSeparatePass() : m_outer(std::make_unique<CState>()) { m_outer->Swap(Instance()); }

CRuntimeManager::CSeparatePass::~CSeparatePass() {
  CRuntimeManager& manager = Instance();
  // The separate pass ends idle (its own passes closed or reset); whatever it left goes.
  if (manager.m_passLockedChanges) manager.m_changes->Unlock();
  m_outer->Swap(manager);
}
