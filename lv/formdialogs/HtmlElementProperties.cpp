#include "lv/formdialogs/HtmlElementProperties.h"

std::u16string CHtmlElementProperties::GetProperty(const CHtmlElementProperties& map, const std::u16string& name) {
  if (name.empty()) return {};
  const auto found = map.find(kPrefix + name);
  return found == map.end() ? std::u16string() : found->second;
}

void CHtmlElementProperties::SetProperty(CHtmlElementProperties& map, const std::u16string& name,
                                         const char16_t* value) {
  if (name.empty()) return;
  map[kPrefix + name] = value ? value : u"";
}

bool CHtmlElementProperties::HasProperty(const CHtmlElementProperties& map, const std::u16string& name) {
  return !name.empty() && map.count(kPrefix + name) != 0;
}
