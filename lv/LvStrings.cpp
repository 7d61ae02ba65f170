/*
 * Looks up the program's own texts in the string table registered for kLvModule.
 */
#include "lv/LvStrings.h"

#include "groundwork/ResourceUtil.h"

std::u16string LoadLvString(unsigned int id) { return groundwork::GetResourceString(id, kLvModule); }
