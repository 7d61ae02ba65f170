#pragma once
// The step functions of the upgrade chain, by step number (1 to 68).

#include <string>

#include "upgrade/FileUpgrade.h"

namespace Upgrade {

constexpr int kUpgradeCaseCount = 68;

// The function of the step, or null while the step has none: a file whose upgrade would
// run such a step is not upgraded.
UpgradeCaseHandler GetUpgradeCaseHandler(int step);

// A "\Defaults\Display" value of a process map as a plain list of data-graphic keys
// ("cost,dpmo,xvariable") in the grouped form ("lean:cost,process:dpmo,xvariable:name");
// unknown keys are dropped.
std::string ConvertDisplayDefaults(const std::string& old);
// Mirrors the comparison operator of a filter expression, which stands between its first
// and second space (">" and "<", ">=" and "<="); false, with the text unchanged, otherwise.
bool MirrorFilterOperator(std::string& text);
// Every "&nbsp;" followed neither by another one nor by a blank (or standing last) as a
// plain blank; the text unchanged when there is none.
std::string RestoreSingleBlanks(const std::string& text);
// A grouped display value with its "lean:" and "process:" groups merged into one leading
// "activity:" group ("activity:<lean>|<process>,<rest>"; the "|" stands also where one
// list is empty).
std::string MergeActivityDisplayGroups(std::string value);

}  // namespace Upgrade
