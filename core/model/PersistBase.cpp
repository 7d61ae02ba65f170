/*
 * Hands out serial numbers and logs whose identity may have changed. Counter and log are function
 * statics made on first use, so static objects of other units can rely on them during start-up. A
 * caller keeps a generation and later asks what was logged since; false means the list is
 * incomplete.
 */
#include "core/model/PersistBase.h"

#include <random>
#include <vector>

#include "core/model/IdentityEvents.h"

namespace {

ULONG RandomStart() {
  std::random_device source;
  return static_cast<ULONG>(source());
}

ULONG& NextSerialNumber() {
  static ULONG next = RandomStart();
  return next;
}

// The recent identity events: events[i] is the object of generation first + i + 1, null
// for an unknown one. Full, it starts again, and what came before is no longer known.
struct CIdentityLog {
  uint64_t generation = 0;
  uint64_t first = 0;
  std::vector<const void*> events;
};

CIdentityLog& IdentityLog() {
  static CIdentityLog log;
  return log;
}

void LogIdentityEvent(const void* object) {
  CIdentityLog& log = IdentityLog();
  // Moving first up to generation keeps generation equal to first plus the event count.
  if (log.events.size() == kIdentityEventsKept) {
    log.events.clear();
    log.first = log.generation;
  }
  log.events.push_back(object);
  ++log.generation;
}

ULONG TakeSerialNumber() {
  ULONG& next = NextSerialNumber();
  // Zero can come from the random start, a reset or the wrap after 0xFFFFFFFF.
  if (next == 0) next = 1;
  return next++;
}

}  // namespace

CPersistBase::CPersistBase() : m_serialNumber(TakeSerialNumber()) {}

CPersistBase::CPersistBase(const CPersistBase&) : m_serialNumber(TakeSerialNumber()) {}

void CPersistBase::ResetSerialNumbers(ULONG next) { NextSerialNumber() = next; }

uint64_t CPersistBase::GetIdentityGeneration() { return IdentityLog().generation; }

void CPersistBase::IdentityMayHaveChanged() { LogIdentityEvent(nullptr); }

void IdentityOfObjectMayHaveChanged(const void* object) { LogIdentityEvent(object); }

void NameIdentityEventOfRead(const void* object) {
  // Names the newest event in place, so the generation does not move.
  std::vector<const void*>& events = IdentityLog().events;
  if (!events.empty() && events.back() == nullptr) events.back() = object;
}

bool GetIdentityEventsSince(uint64_t since, std::span<const void* const>& objects) {
  const CIdentityLog& log = IdentityLog();
  if (since < log.first || since > log.generation) return false;
  // With first 100 and since 102, two events are skipped. The span views the log itself, so the
  // next logged event may invalidate it.
  objects = std::span<const void* const>(log.events).subspan(since - log.first);
  for (const void* object : objects)
    if (object == nullptr) return false;
  return true;
}
