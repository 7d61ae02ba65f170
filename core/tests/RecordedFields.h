#pragma once
// What a recording storage holds for one saved object.

#include <string>
#include <vector>

#include "core/tests/RecordingStorage.h"

// The stored names of the object's members, in the order written.
inline std::vector<std::string> StoredNames(const CRecordedNode& element) {
  std::vector<std::string> names;
  for (const auto& child : element.children) names.push_back(child->name);
  return names;
}
