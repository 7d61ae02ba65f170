#include "upgrade/UpgradeCases.h"

namespace Upgrade {

namespace {

// Indexed by step number; index 0 is unused.
constexpr UpgradeCaseHandler kHandlers[kUpgradeCaseCount + 1] = {};

}  // namespace

UpgradeCaseHandler GetUpgradeCaseHandler(int step) {
  return step >= 1 && step <= kUpgradeCaseCount ? kHandlers[step] : nullptr;
}

}  // namespace Upgrade
