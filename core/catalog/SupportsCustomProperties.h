#pragma once
// Objects that can tell whether the items of a type carry user-defined properties.

#include <string>

class ISupportsCustomProperties {
 public:
  virtual ~ISupportsCustomProperties() = default;
  virtual bool HasCustomProperties(const std::u16string& itemType) = 0;
};
