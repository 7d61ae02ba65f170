#pragma once
// Objects a load made for a pointer that does not own its target. An object stored alone
// brings the objects it points to along (an item its parents); only an owner met later in
// the same load may take them. Those no owner took are held by the root of the load (the
// object whose Load began the pass) and destroyed with it, or with the runtime manager.

class CPersistBase;

// Called by the storage for each such object, before it is read.
void NoteUnownedObject(CPersistBase* object);
