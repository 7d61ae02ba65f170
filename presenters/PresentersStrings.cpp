/*
 * Looks up presenters' texts by id in the table registered under kPresentersModule.
 */
#include "presenters/PresentersStrings.h"

#include "groundwork/ResourceUtil.h"

namespace presenters {

std::u16string LoadPresentersString(unsigned int id) { return groundwork::GetResourceString(id, kPresentersModule); }

}  // namespace presenters
