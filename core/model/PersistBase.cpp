#include "core/model/PersistBase.h"

#include <random>

namespace {

ULONG RandomStart() {
  std::random_device source;
  return static_cast<ULONG>(source());
}

ULONG& NextSerialNumber() {
  static ULONG next = RandomStart();
  return next;
}

uint64_t& IdentityGeneration() {
  static uint64_t generation = 0;
  return generation;
}

ULONG TakeSerialNumber() {
  ULONG& next = NextSerialNumber();
  if (next == 0) next = 1;
  return next++;
}

}  // namespace

CPersistBase::CPersistBase() : m_serialNumber(TakeSerialNumber()) {}

CPersistBase::CPersistBase(const CPersistBase&) : m_serialNumber(TakeSerialNumber()) {}

void CPersistBase::ResetSerialNumbers(ULONG next) { NextSerialNumber() = next; }

uint64_t CPersistBase::GetIdentityGeneration() { return IdentityGeneration(); }

void CPersistBase::IdentityMayHaveChanged() { ++IdentityGeneration(); }
