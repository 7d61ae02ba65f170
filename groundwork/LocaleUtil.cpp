#include "groundwork/LocaleUtil.h"

#include <map>

#include "platform/base/Locale.h"

namespace groundwork {
namespace {

struct LocaleCaches {
  bool enumerated = false;
  std::vector<LCID> installed;
  std::map<LCID, std::map<LCTYPE, std::u16string>> values;

  LocaleCaches() {
    platform::OnLocaleCacheReset([this] {
      enumerated = false;
      installed.clear();
      values.clear();
    });
  }
};

LocaleCaches& Caches() {
  static LocaleCaches caches;
  return caches;
}

}  // namespace

void GetSystemLocales(std::vector<LCID>& locales) {
  LocaleCaches& caches = Caches();
  if (!caches.enumerated) {
    caches.installed = platform::EnumInstalledLocales();
    caches.enumerated = true;
  }
  locales = caches.installed;
}

std::u16string GetLocaleInfoA(LCID lcid, LCTYPE type) {
  LocaleCaches& caches = Caches();
  if (auto outer = caches.values.find(lcid); outer != caches.values.end()) {
    if (auto inner = outer->second.find(type); inner != outer->second.end() && !inner->second.empty())
      return inner->second;
  }
  if (!platform::IsValidLocale(lcid, LCID_INSTALLED)) return {};
  std::optional<std::u16string> value = platform::GetLocaleInfo(lcid, type);
  if (!value) return {};
  caches.values[lcid][type] = *value;
  return std::move(*value);
}

}  // namespace groundwork
