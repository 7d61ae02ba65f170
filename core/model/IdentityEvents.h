#pragma once
// The recent events counted by CPersistBase::GetIdentityGeneration, each with the object it
// concerns where that is known, so that an index over many objects asks again only the
// objects named instead of all of them.
//
// An object is named by its most-derived address (dynamic_cast<const void*>). The
// addresses are names only: their objects may be gone, and a new object may have the
// address of a gone one. The last kIdentityEventsKept events are kept. User-interface
// thread only, as the counter.

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kIdentityEventsKept = 4096;

// Counts an event of the object.
void IdentityOfObjectMayHaveChanged(const void* object);

// The read of an object begins: names the event its read has just counted. Called by the
// runtime manager's reading bracket only, which every read opens right after counting.
void NameIdentityEventOfRead(const void* object);

// The objects of the events after generation `since`, oldest first, into `objects`; false
// when one of them names no object or is no longer kept.
bool GetIdentityEventsSince(uint64_t since, std::span<const void* const>& objects);
