#pragma once
// The interface through which storages and the runtime manager see every persistent
// object, whatever its class.
//
// Every persistent part of an object (a class with a persisted base class has two) carries
// a serial number: a 32-bit number, never 0, unique among the live objects of the process.
// It is the part's running key while a pass writes it, the id written for it, and what
// callers pass to the runtime manager's alias functions. Outside tests the numbering starts
// at a random value, so that ids of different sessions seldom meet.

#include <cstdint>

#include "platform/base/WinTypes.h"

class CPersistStorage;

class CPersistBase {
 public:
  CPersistBase();
  // A copy is a new object: it gets a serial number of its own.
  CPersistBase(const CPersistBase&);
  CPersistBase& operator=(const CPersistBase&) { return *this; }
  virtual ~CPersistBase() {}

  virtual bool IsDirty() const = 0;
  virtual void SetDirty(bool dirty) = 0;
  virtual void SetTrackChanges(bool track) = 0;
  virtual void Read(CPersistStorage* storage) = 0;
  virtual void Write(CPersistStorage* storage, bool checkReference) = 0;

  ULONG GetSerialNumber() const { return m_serialNumber; }

  // Test seam: the next persistent part made gets `next` (0 is skipped), the following
  // ones count up from it.
  static void ResetSerialNumbers(ULONG next = 1);

  // Counts the events that may change what an object answers for its identity (its GUID,
  // its type): every object read from a storage, and every type or owner given afresh.
  // Indexes kept over those answers compare it to know when they must look again.
  static uint64_t GetIdentityGeneration();
  static void IdentityMayHaveChanged();

 private:
  ULONG m_serialNumber;
};
