#pragma once
// Persistent objects and persist maps.
//
// A persistent class T derives from CPersist<T>, declares itself with
// DECLARE_PERSIST_CLASS (or DECLARE_PERSIST_DERIVED_CLASS when it derives from another
// persistent class, whose part is then stored as a nested base part), and defines in its
// .cpp one IMPLEMENT_PERSIST_CLASS (its registration record, made at library load) and its
// persist map, one entry a line (the formatter leaves it as written):
//
//   // clang-format off
//   BEGIN_PERSIST_MAP(CIdea)
//     PersistEntry<&CIdea::m_name>("Name"),
//     PersistEntry<&CIdea::m_tag>("Tag", 1, kPersistKeepOnPaste),
//     PersistEntry<&CIdea::m_created, ptDateTime>("Created"),
//     PersistEntry<&CIdea::m_style, ptReference>("Style"),
//   END_PERSIST_MAP()
//   // clang-format on
//
// The value type of an entry follows from the member (LONG, double, bool, a 32-bit
// enumeration, std::string, std::u16string, GUID, a byte array, a persistent object held
// by value); date-times and the two pointer kinds are named explicitly and checked
// against the member. The generic writer and reader walk the map in order and hand each
// member to the storage under its stored name. Hooks OnPreLoad, OnPostLoad, OnPreSave
// and OnPostSave (each taking the storage) run only where the class itself declares them:
// a hook inherited from a persistent base class runs once, for the base part.
//
// An object held by value is stored like a base part (WriteObjectBase and ReadObjectBase
// with the member's name), so that a reader finds its nested element by its class.
//
// Loading assigns members directly: no setter runs, nothing is notified, no dirty flag
// changes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/model/PersistBase.h"
#include "core/model/PersistError.h"
#include "core/model/PersistStorage.h"
#include "core/model/RuntimeClass.h"
#include "core/model/RuntimeManager.h"
#include "platform/base/Com.h"

enum EPersistType {
  ptLong = 0,
  ptDouble = 1,
  ptBool = 2,
  ptEnum = 3,
  ptString = 4,
  ptWideString = 5,
  ptDateTime = 6,
  ptBytes = 7,
  ptObject = 8,
  ptOwnedObject = 9,
  ptReference = 10,
  ptGuid = 11,
};

// Entry flag: the member keeps its value when a fragment is read with runtime flag 4
// (a paste).
constexpr uint32_t kPersistKeepOnPaste = 1;
// Runtime flags that the reader consults.
constexpr int kPersistFlagTakeStoredGuid = 1;
constexpr int kPersistFlagKeepMarkedMembers = 4;

// One row of a persist map. The end row has a null name and version -1.
template <class T>
struct PERSIST_MAP_ENTRY {
  const char* name = nullptr;
  // The member inside an object of T.
  void* (*member)(T& object) = nullptr;
  // The member's size for the value types; 0 for the object types 8, 9 and 10.
  uint32_t size = 0;
  EPersistType type = ptLong;
  int32_t version = -1;
  uint32_t flags = 0;
  // Object types: the member's object (the pointer's target, or the embedded object) as
  // its persistent part, storing such a part back, deleting an owned target.
  CPersistBase* (*getObject)(T& object) = nullptr;
  void (*setObject)(T& object, CPersistBase* target) = nullptr;
  void (*destroyObject)(T& object) = nullptr;
  bool (*accepts)(CPersistBase* target) = nullptr;
};

namespace persist_detail {

template <class M>
struct MemberPointer;
template <class C, class V>
struct MemberPointer<V C::*> {
  using Class = C;
  using Value = V;
};

template <class V>
struct IsByteArray : std::false_type {};
template <std::size_t N>
struct IsByteArray<std::array<uint8_t, N>> : std::true_type {};
template <std::size_t N>
struct IsByteArray<uint8_t[N]> : std::true_type {};

template <class V>
constexpr EPersistType DeducedType() {
  if constexpr (std::is_same_v<V, bool>)
    return ptBool;
  else if constexpr (std::is_same_v<V, LONG>)
    return ptLong;
  else if constexpr (std::is_same_v<V, double>)
    return ptDouble;
  else if constexpr (std::is_enum_v<V>)
    return ptEnum;
  else if constexpr (std::is_same_v<V, std::string>)
    return ptString;
  else if constexpr (std::is_same_v<V, std::u16string>)
    return ptWideString;
  else if constexpr (std::is_same_v<V, GUID>)
    return ptGuid;
  else if constexpr (IsByteArray<V>::value)
    return ptBytes;
  else if constexpr (std::is_base_of_v<CPersistBase, V>)
    return ptObject;
  else
    return static_cast<EPersistType>(-1);  // pointers: name ptOwnedObject or ptReference
}

// Value-type members, read and written through the storage (Persist.cpp).
void WriteValue(CPersistStorage* storage, EPersistType type, const char* name, void* member, uint32_t size);
void ReadValue(CPersistStorage* storage, EPersistType type, const char* name, void* member, uint32_t size, bool assign);

}  // namespace persist_detail

// A persist-map row for the member, its value type deduced (or given and checked).
template <auto Member, EPersistType Type = persist_detail::DeducedType<
                           typename persist_detail::MemberPointer<decltype(Member)>::Value>()>
constexpr PERSIST_MAP_ENTRY<typename persist_detail::MemberPointer<decltype(Member)>::Class> PersistEntry(
    const char* name, int32_t version = 1, uint32_t flags = 0) {
  using Class = typename persist_detail::MemberPointer<decltype(Member)>::Class;
  using Value = typename persist_detail::MemberPointer<decltype(Member)>::Value;
  PERSIST_MAP_ENTRY<Class> entry;
  entry.name = name;
  entry.type = Type;
  entry.version = version;
  entry.flags = flags;
  entry.member = [](Class& object) -> void* { return &(object.*Member); };
  if constexpr (Type == ptOwnedObject || Type == ptReference) {
    static_assert(std::is_pointer_v<Value>, "an owned object or reference member is a pointer");
    using Target = std::remove_pointer_t<Value>;
    entry.size = 0;
    entry.getObject = [](Class& object) -> CPersistBase* {
      Target* target = object.*Member;
      return target ? target->GetPersistObject() : nullptr;
    };
    entry.setObject = [](Class& object, CPersistBase* target) { object.*Member = dynamic_cast<Target*>(target); };
    entry.destroyObject = [](Class& object) {
      delete (object.*Member);
      object.*Member = nullptr;
    };
    entry.accepts = [](CPersistBase* target) { return dynamic_cast<Target*>(target) != nullptr; };
  } else if constexpr (Type == ptObject) {
    static_assert(std::is_base_of_v<CPersistBase, Value>, "an embedded object is persistent");
    entry.size = 0;
    entry.getObject = [](Class& object) -> CPersistBase* { return (object.*Member).GetPersistObject(); };
  } else {
    static_assert(Type != static_cast<EPersistType>(-1),
                  "pointer members are ptOwnedObject or ptReference; other types have no persist type");
    static_assert(Type != ptDateTime || std::is_same_v<Value, double>, "a date-time member is a double");
    static_assert(Type != ptEnum || sizeof(Value) == 4, "an enumeration member is held in 32 bits");
    static_assert(Type == ptDateTime || Type == ptEnum || Type == persist_detail::DeducedType<Value>(),
                  "the value type does not fit the member");
    entry.size = sizeof(Value);
  }
  return entry;
}

template <class T>
class CPersist;

// Brackets one Load or Save: a nested BeginPersist, and EndPersist, or Reset when the
// scope is left by an exception (which passes on unchanged).
class CPersistPass {
 public:
  CPersistPass();
  ~CPersistPass();
  CPersistPass(const CPersistPass&) = delete;
  CPersistPass& operator=(const CPersistPass&) = delete;
  // Whether this pass is the outermost one.
  bool IsOutermost() const { return m_outermost; }

 private:
  int m_uncaught;
  bool m_outermost;
};

template <class T>
class CPersist : public CPersistBase {
 public:
  // The object GUID is drawn when it is first asked for or written, so that an object a
  // read gives its stored GUID never draws one. A copy draws its own.
  CPersist() = default;
  CPersist(const CPersist& other) : CPersistBase(other), m_dirty(other.m_dirty), m_trackChanges(other.m_trackChanges) {}
  CPersist& operator=(const CPersist&) { return *this; }

  // An object that a storage had given a persist identity leaves a change record unless
  // the change records are locked (a persist pass, a project shutdown).
  ~CPersist() override {
    CRuntimeManager* manager = CRuntimeManager::Existing();
    if (!manager) return;
    if (const ULONG identity = manager->GetPersistIdentity(this)) {
      auto* record = new CPersistChange(T::GetClassGuidString(), identity, CPersistChange::ctObjectDeleted);
      if (!manager->GetChanges()->Add(record)) delete record;
    }
    manager->ForgetObject(this);
  }

  bool IsDirty() const override { return m_dirty; }
  // While changes are tracked, the process-wide flag follows (clearing included).
  void SetDirty(bool dirty) override {
    m_dirty = dirty;
    if (m_trackChanges) CRuntimeManager::Instance().SetDirty(dirty);
  }
  void SetTrackChanges(bool track) override { m_trackChanges = track; }
  bool IsTrackingChanges() const { return m_trackChanges; }

  virtual GUID GetPersistID() const { return GetPersistGuid(); }

  void Write(CPersistStorage* storage, bool checkReference) override;
  void Read(CPersistStorage* storage) override;

 protected:
  // The object GUID of this part, whatever the most derived class answers.
  const GUID& GetPersistGuid() const {
    if (!m_guidDrawn) {
      platform::CoCreateGuid(&m_guid);
      m_guidDrawn = true;
    }
    return m_guid;
  }

  // The bodies of the class's Load and Save.
  void LoadObject(CPersistStorage* storage) {
    CPersistPass pass;
    // The root of a load is held by whoever loads it.
    if (pass.IsOutermost()) CRuntimeManager::Instance().AdoptObject(this);
    CPersist<T>::Read(storage);
  }
  void SaveObject(CPersistStorage* storage) {
    CPersistPass pass;
    CPersist<T>::Write(storage, /*checkReference=*/true);
  }

 private:
  // Whether T itself declares the hook (a hook found only in a base class does not count:
  // it runs for the base part). Checked here, where T's private hooks are accessible.
#define LV_PERSIST_OWN_HOOK(Hook)                                               \
  static constexpr bool HasOwn##Hook() {                                        \
    if constexpr (requires { &T::Hook; })                                       \
      return std::is_same_v<decltype(&T::Hook), void (T::*)(CPersistStorage*)>; \
    else                                                                        \
      return false;                                                             \
  }
  LV_PERSIST_OWN_HOOK(OnPreLoad)
  LV_PERSIST_OWN_HOOK(OnPostLoad)
  LV_PERSIST_OWN_HOOK(OnPreSave)
  LV_PERSIST_OWN_HOOK(OnPostSave)
#undef LV_PERSIST_OWN_HOOK

  // Points a reference member that a fragment read ahead of its target at the object read
  // in full under the target's id, if the member still holds what it took then.
  static void RetargetReference(const CRuntimeManager::CAwaitedReference& reference, CPersistBase* object) {
    T& self = static_cast<T&>(*static_cast<CPersist<T>*>(reference.owner));
    const auto* e = static_cast<const PERSIST_MAP_ENTRY<T>*>(reference.entry);
    if (e->getObject(self) == reference.resolved && e->accepts(object)) e->setObject(self, object);
  }

  static CPersistBase* BasePart(T& self) {
    using Base = typename T::PersistBaseClass;
    return static_cast<CPersist<Base>*>(static_cast<Base*>(&self));
  }

  // The object GUID: drawn at the first ask, unless a read gave it first.
  mutable GUID m_guid{};
  mutable bool m_guidDrawn = false;
  bool m_dirty = false;
  bool m_trackChanges = true;
};

template <class T>
void CPersist<T>::Write(CPersistStorage* storage, bool checkReference) {
  T& self = static_cast<T&>(*this);
  CRuntimeManager& manager = CRuntimeManager::Instance();
  const ULONG key = GetSerialNumber();
  storage->WriteObjectBegin(this, T::GetClassGuidString());
  if constexpr (HasOwnOnPreSave()) self.OnPreSave(storage);
  if (checkReference) {
    if (manager.WritesBackReference(key)) {
      // Written before in this pass, registered around a fragment, or named by the
      // reference of a fragment that is being written: id and oid only.
      storage->WriteMarker(manager.GetRunningObjectAlias(key));
      storage->WriteMarker(GetPersistGuid());
      storage->WriteObjectEnd();
      return;
    }
    storage->WriteGuid(T::GetClassGuidString());
  }
  storage->WriteMarker(manager.GetRunningObjectAlias(key));
  storage->WriteMarker(GetPersistGuid());
  storage->WriteVersion(T::PersistClassVersion);
  // From here on every further reference is a back-reference, which also ends cycles.
  manager.SetWrittenObject(key, this);
  if constexpr (!std::is_void_v<typename T::PersistBaseClass>) storage->WriteObjectBase(BasePart(self), nullptr);

  for (const PERSIST_MAP_ENTRY<T>* e = T::GetPersistMap(); e->version != -1; ++e) {
    if (e->size != 0) {
      if (e->type < ptObject || e->type == ptGuid)
        persist_detail::WriteValue(storage, e->type, e->name, e->member(self), e->size);
      continue;
    }
    switch (e->type) {
      case ptObject:
        // Nested like a base part, so that the reader finds it by its class.
        storage->WriteObjectBase(e->getObject(self), e->name);
        break;
      case ptOwnedObject: {
        CPersistBase* target = e->getObject(self);
        storage->WritePointer(e->name, &target);
        break;
      }
      case ptReference: {
        CPersistBase* target = e->getObject(self);
        if (target && manager.IsFragment()) {
          // A fragment writes the target as a back-reference, not as a copy; one that the
          // fragment holds is still written in full by its owner.
          const ULONG previous = manager.BeginReference(target);
          storage->WritePointer(e->name, &target);
          manager.EndReference(previous);
        } else {
          storage->WritePointer(e->name, &target);
        }
        break;
      }
      default: break;  // a value type without a size: skipped
    }
  }
  storage->WriteObjectFooter();
  if constexpr (HasOwnOnPostSave()) self.OnPostSave(storage);
  storage->WriteObjectEnd();
}

template <class T>
void CPersist<T>::Read(CPersistStorage* storage) {
  T& self = static_cast<T&>(*this);
  CRuntimeManager& manager = CRuntimeManager::Instance();
  // The read may give the object another GUID and the fields its type is made of.
  CPersistBase::IdentityMayHaveChanged();
  const CRuntimeManager::CReading reading(this);
  const ULONG identity = storage->ReadObjectBegin(T::GetClassGuidString(), manager.GetPersistIdentity(this));
  manager.SetPersistIdentity(this, identity);
  if constexpr (HasOwnOnPreLoad()) self.OnPreLoad(storage);
  // The stored id is this object's running key for the rest of the pass.
  manager.SetReadObject(storage->ReadMarker(), this);
  const int flags = manager.GetFlags();
  const GUID oid = storage->ReadMarker2();
  if (!manager.IsFragment() || (flags & kPersistFlagTakeStoredGuid)) {
    m_guid = oid;
    m_guidDrawn = true;
  }
  if (storage->ReadVersion() > T::PersistClassVersion)
    throw CPersistError(CPersistError::Reason::NewerVersion, "stream version error");
  if constexpr (!std::is_void_v<typename T::PersistBaseClass>) {
    CPersistBase* base = BasePart(self);
    manager.SetPersistIdentity(base, identity);
    storage->ReadObjectBase(base, nullptr);
  }

  const bool keepMarked = (flags & kPersistFlagKeepMarkedMembers) != 0;
  for (const PERSIST_MAP_ENTRY<T>* e = T::GetPersistMap(); e->version != -1; ++e) {
    if (e->size != 0) {
      if (e->type < ptObject || e->type == ptGuid) {
        const bool assign = !(keepMarked && (e->flags & kPersistKeepOnPaste));
        persist_detail::ReadValue(storage, e->type, e->name, e->member(self), e->size, assign);
      }
      continue;
    }
    switch (e->type) {
      case ptObject: storage->ReadObjectBase(e->getObject(self), e->name); break;
      case ptOwnedObject:
      case ptReference: {
        CPersistBase* target = e->getObject(self);
        if (e->type == ptOwnedObject && target && !manager.HasRunningObject(target)) {
          // The object the constructor made gives way to the stored one.
          e->destroyObject(self);
          target = nullptr;
        }
        // In a fragment a reference may come before the object it names.
        ULONG referenceId = 0;
        const bool awaits = e->type == ptReference && manager.IsFragment();
        const CPersistPointerRule rule{e->accepts, e->type == ptOwnedObject, awaits ? &referenceId : nullptr};
        try {
          storage->ReadPointer(e->name, &target, rule);
        } catch (...) {
          // The target stored so far stays with its owner, who frees it as usual.
          e->setObject(self, target);
          throw;
        }
        e->setObject(self, target);
        if (referenceId != 0)
          manager.AwaitObject(referenceId, {this, e, e->getObject(self), &CPersist<T>::RetargetReference});
        break;
      }
      default: break;
    }
  }
  storage->ReadObjectFooter();
  if constexpr (HasOwnOnPostLoad()) self.OnPostLoad(storage);
  storage->ReadObjectEnd();
}

// ---- Declarations of a persistent class ----

#define LV_PERSIST_CLASS_MEMBERS(Class)                                     \
 public:                                                                    \
  static constexpr ULONG PersistClassVersion = 1;                           \
  static CRuntimeClass class##Class;                                        \
  static CPersistBase* CreateObject();                                      \
  static GUID GetClassGuid();                                               \
  static const char* GetClassGuidString();                                  \
  static const PERSIST_MAP_ENTRY<Class>* GetPersistMap();                   \
  GUID GetPersistID() const override;                                       \
  /* The persistent part of the whole object (the most derived class's). */ \
  virtual CPersistBase* GetPersistObject();                                 \
  virtual void Load(CPersistStorage* storage);                              \
  virtual void Save(CPersistStorage* storage);                              \
  friend class CPersist<Class>;

// In the class body of a persistent class without a persistent base class.
#define DECLARE_PERSIST_CLASS(Class) \
 public:                             \
  using PersistBaseClass = void;     \
  LV_PERSIST_CLASS_MEMBERS(Class)

// In the class body of a persistent class derived from the persistent class Base.
#define DECLARE_PERSIST_DERIVED_CLASS(Class, Base) \
 public:                                           \
  using PersistBaseClass = Base;                   \
  LV_PERSIST_CLASS_MEMBERS(Class)

// In the class's .cpp: its registration record, made at library load, and its statics.
#define IMPLEMENT_PERSIST_CLASS(Class, GuidText)                                               \
  CRuntimeClass Class::class##Class(ParseClassGuid(GuidText), GuidText, &Class::CreateObject); \
  CPersistBase* Class::CreateObject() { return static_cast<CPersist<Class>*>(new Class()); }   \
  GUID Class::GetClassGuid() {                                                                 \
    static constexpr GUID guid = ParseClassGuid(GuidText);                                     \
    return guid;                                                                               \
  }                                                                                            \
  const char* Class::GetClassGuidString() { return GuidText; }                                 \
  GUID Class::GetPersistID() const { return CPersist<Class>::GetPersistGuid(); }               \
  CPersistBase* Class::GetPersistObject() { return static_cast<CPersist<Class>*>(this); }      \
  void Class::Load(CPersistStorage* storage) { CPersist<Class>::LoadObject(storage); }         \
  void Class::Save(CPersistStorage* storage) { CPersist<Class>::SaveObject(storage); }

#define BEGIN_PERSIST_MAP(Class)                           \
  const PERSIST_MAP_ENTRY<Class>* Class::GetPersistMap() { \
    using PersistMapClass = Class;                         \
    static constexpr PERSIST_MAP_ENTRY<Class> persistMap[] = {
#define END_PERSIST_MAP()               \
  PERSIST_MAP_ENTRY<PersistMapClass> {} \
  }                                     \
  ;                                     \
  return persistMap;                    \
  }
