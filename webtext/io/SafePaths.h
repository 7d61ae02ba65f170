#pragma once
// Names taken from archives and documents made safe for the file system: a name is reduced
// to its last part (after the last '/' or '\'), without control characters; "", "." and
// ".." are no names. A path built from a folder and such a name is checked to lie inside
// the folder before anything is written there.

#include <string>
#include <string_view>

// The safe base name of `name`; empty when nothing usable is left.
std::u16string SafeBaseName(std::u16string_view name);
// Whether `path`, made lexically normal, lies strictly inside `folder` (both UTF-8).
bool IsPathInsideFolder(const std::string& path, const std::string& folder);
