#pragma once
// The property map of the form element being edited, which the form-control property
// dialogs keep and the shared data dialog writes into: wide names to wide values, every
// name stored and looked up with the prefix "clv:". User-interface thread only.

#include <map>
#include <string>

class CHtmlElementProperties : public std::map<std::u16string, std::u16string> {
 public:
  static constexpr const char16_t* kPrefix = u"clv:";

  // The value stored under "clv:" + name, or an empty text (also for an empty name).
  static std::u16string GetProperty(const CHtmlElementProperties& map, const std::u16string& name);
  // Stores the value under "clv:" + name, replacing an earlier one; an empty name does
  // nothing; a null value is stored as an empty text.
  static void SetProperty(CHtmlElementProperties& map, const std::u16string& name, const char16_t* value);
  // Whether "clv:" + name is present; false for an empty name.
  static bool HasProperty(const CHtmlElementProperties& map, const std::u16string& name);
};
