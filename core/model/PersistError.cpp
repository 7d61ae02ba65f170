#include "core/model/PersistError.h"

// Defined here, so that the type has one home (libcore) and is caught by type in every
// library that links it.
CPersistError::~CPersistError() = default;
