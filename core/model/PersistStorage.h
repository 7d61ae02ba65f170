#pragma once
// The one interface through which every persistent object is written and read.
//
// Persistent objects never know the format they are stored in: the generic writer and
// reader (core/model/Persist.h), the class hooks and the runtime manager only call these
// operations, in a fixed protocol: object begin, markers, fields, object end.
//
// Writing one object: WriteObjectBegin, [OnPreSave], then for a back-reference
// WriteMarker (id), WriteMarker (oid), WriteObjectEnd; otherwise [WriteGuid (classtype,
// only when the reader does not know the class)], WriteMarker (id), WriteMarker (oid),
// WriteVersion, [WriteObjectBase], one operation per member, WriteObjectFooter,
// [OnPostSave: collections], WriteObjectEnd.
// Reading one object: ReadObjectBegin, [OnPreLoad], ReadMarker, ReadMarker2, ReadVersion,
// [ReadObjectBase], one read per member, ReadObjectFooter, [OnPostLoad], ReadObjectEnd.
// Creating the object at the position (CRuntimeManager::Create): NextToken; 2 ReadGuid,
// 1 ReadMarker (a back-reference), 0 nothing.
//
// Texts returned by ReadGuid, ReadString and ReadWideString and the buffer of ReadByte
// belong to the storage and stay valid until its next read; callers copy them. Names are
// the stored field names of the persist maps; every narrow text other than a string value
// is ASCII. Missing items read as defaults (0, false, empty text, the all-zero GUID).

#include <cstdint>

#include "core/model/ObjectCollection.h"
#include "core/model/PersistBase.h"
#include "core/model/RuntimeManager.h"
#include "platform/base/Com.h"

// What a pointer member may hold: the class it points to (objects of other classes are
// not stored into it) and whether it owns its target (an object already held by another
// owner in the same pass is refused). A reader that needs to know which id a stored
// back-reference named passes where to put it; it stays as it was otherwise.
struct CPersistPointerRule {
  bool (*accepts)(CPersistBase* object) = nullptr;  // null: any persistent object
  bool owning = false;
  ULONG* referenceId = nullptr;
};

class CPersistStorage {
 public:
  virtual ~CPersistStorage() {}

  virtual bool IsReady() = 0;
  virtual void WriteObjectBegin(CPersistBase* object, const char* classGuidText) = 0;
  virtual void WriteObjectBase(CPersistBase* basePart, const char* name) = 0;
  virtual void WriteObjectFooter() = 0;
  virtual void WriteObjectEnd() = 0;
  virtual void WriteMarker(ULONG id) = 0;
  virtual void WriteMarker(GUID oid) = 0;
  virtual void WriteGuid(const char* classGuidText) = 0;
  virtual void WriteVersion(ULONG version) = 0;
  virtual void WriteBool(const char* name, bool value) = 0;
  virtual void WriteLong(const char* name, LONG value) = 0;
  virtual void WriteDouble(const char* name, double value) = 0;
  virtual void WriteDateTime(const char* name, double value) = 0;
  virtual void WriteString(const char* name, const char* text) = 0;
  virtual void WriteWideString(const char* name, const char16_t* text) = 0;
  virtual void WriteByte(const char* name, void* data, LONG size) = 0;
  // When the pointer is not null the storage writes the target with its Write (storage,
  // check reference true), so that a target already written becomes a back-reference.
  virtual void WritePointer(const char* name, CPersistBase** pointer) = 0;
  virtual void WriteCollectionBegin(const char* alias, const char* classGuidText, LONG count) = 0;
  virtual void WriteCollectionNext(UINT index) = 0;
  virtual void WriteCollectionEnd(const char* classGuidText) = 0;

  virtual ULONG ReadObjectBegin(const char* classGuidText, ULONG identity) = 0;
  virtual void ReadObjectBase(CPersistBase* basePart, const char* name) = 0;
  virtual void ReadObjectFooter() = 0;
  virtual void ReadObjectEnd() = 0;
  virtual ULONG ReadMarker() = 0;
  virtual GUID ReadMarker2() = 0;
  virtual const char* ReadGuid() = 0;
  virtual ULONG ReadVersion() = 0;
  virtual bool ReadBool(const char* name) = 0;
  virtual LONG ReadLong(const char* name) = 0;
  virtual double ReadDouble(const char* name) = 0;
  virtual double ReadDateTime(const char* name) = 0;
  virtual const char* ReadString(const char* name) = 0;
  virtual const char16_t* ReadWideString(const char* name) = 0;
  virtual void* ReadByte(const char* name, LONG size) = 0;
  // Positions on the stored target and, when the stored pointer is valid, stores what
  // ResolvePointer makes of it; an empty stored pointer leaves the member untouched.
  virtual void ReadPointer(const char* name, CPersistBase** pointer, const CPersistPointerRule& rule) = 0;
  virtual UINT ReadCollectionBegin(const char* alias, const char* classGuidText) = 0;
  virtual void ReadCollectionNext(UINT index) = 0;
  virtual void ReadCollectionEnd(const char* classGuidText) = 0;
  virtual ULONG MarkerOrIdentity(ULONG marker, ULONG identity) = 0;
  // 2 an object at the position, 1 a back-reference, 0 nothing.
  virtual int NextToken() = 0;

  // Writes every member with its Save, WriteCollectionNext between two members.
  template <class T, class P>
  void WriteCollection(CObjectCollection<T, P>& collection, const char* alias);
  // Empties the collection, then adds the stored members: new ones after their Load,
  // back-references as they are. Members of another class are skipped (and destroyed
  // when new); an owning collection refuses a member that another owner already holds.
  template <class T, class P>
  void ReadCollection(CObjectCollection<T, P>& collection, const char* alias);

 protected:
  // For ReadPointer, once positioned on a valid stored pointer: creates or resolves the
  // target, checks it against the rule, stores it in the pointer (null when it cannot
  // be made or does not fit) and reads it when it is new. A new object that does not fit
  // is destroyed unread.
  void ResolvePointer(CPersistBase** pointer, const CPersistPointerRule& rule);
};

template <class T, class P>
void CPersistStorage::WriteCollection(CObjectCollection<T, P>& collection, const char* alias) {
  const LONG count = collection.GetCount();
  WriteCollectionBegin(alias, T::GetClassGuidString(), count);
  for (LONG i = 0; i < count; ++i) {
    if (T* member = collection.GetAt(static_cast<uint32_t>(i))) member->Save(this);
    if (i + 1 < count) WriteCollectionNext(static_cast<UINT>(i + 1));
  }
  WriteCollectionEnd(T::GetClassGuidString());
}

template <class T, class P>
void CPersistStorage::ReadCollection(CObjectCollection<T, P>& collection, const char* alias) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  collection.RemoveAll();
  const UINT count = ReadCollectionBegin(alias, T::GetClassGuidString());
  for (UINT i = 0; i < count; ++i) {
    // A stored count is outside input: the members end where the storage holds nothing.
    if (NextToken() == 0) break;
    bool isReference = false;
    CPersistBase* object = manager.Create(this, isReference);
    T* member = dynamic_cast<T*>(object);
    if (!member) {
      if (object && !isReference) delete object;
    } else if (isReference) {
      if (!P::OwnsMembers || manager.AdoptObject(object)) collection.Add(member);
    } else {
      if (P::OwnsMembers) manager.AdoptObject(object);
      try {
        CCollectionLock<CObjectCollection<T, P>> lock(collection);
        member->Load(this);
      } catch (...) {
        delete member;
        throw;
      }
      if (!collection.Add(member) && P::OwnsMembers) delete member;
    }
    if (i + 1 < count) ReadCollectionNext(i + 1);
  }
  ReadCollectionEnd(T::GetClassGuidString());
}
