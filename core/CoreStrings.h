#pragma once
// The texts of core's string table (core/core.strings), registered under the module name
// "core.dll". A text the table lacks reads as empty.

#include <string>

#include "groundwork/ResourceUtil.h"

inline constexpr const char* kCoreModule = "core.dll";

inline std::u16string CoreString(unsigned int id) { return groundwork::GetResourceString(id, kCoreModule); }
