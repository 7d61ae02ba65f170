#pragma once
// The step functions of the upgrade chain, by step number (1 to 68).

#include "upgrade/FileUpgrade.h"

namespace Upgrade {

constexpr int kUpgradeCaseCount = 68;

// The function of the step, or null while the step has none: a file whose upgrade would
// run such a step is not upgraded.
UpgradeCaseHandler GetUpgradeCaseHandler(int step);

}  // namespace Upgrade
