/*
 * Turns the stored target at the current position into an object, checks it against the rule and
 * reads it if new.
 */
#include "core/model/PersistStorage.h"

#include "core/model/UnownedObjects.h"

void CPersistStorage::ResolvePointer(CPersistBase** pointer, const CPersistPointerRule& rule) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  bool isReference = false;
  CPersistBase* object = manager.Create(this, isReference, rule.referenceId);
  if (object && rule.accepts && !rule.accepts(object)) {
    // A back-reference belongs to the pass already, so only a new object may be deleted.
    if (!isReference) delete object;
    object = nullptr;
  }
  if (object && rule.owning && !manager.AdoptObject(object)) {
    // Only a back-reference can name an object that is held already.
    if (!isReference) delete object;
    object = nullptr;
  }
  *pointer = object;
  if (!object || isReference) return;
  // Noted before Read, so the object is on record even if reading throws.
  if (!rule.owning) NoteUnownedObject(object);
  object->Read(this);
}
