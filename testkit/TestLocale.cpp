/*
 * Reads the override in force before installing the new tag, so nested scopes unwind to the outer
 * one's value.
 */
#include "testkit/TestLocale.h"

#include "platform/base/Locale.h"

namespace lvtest {

ScopedUserLocale::ScopedUserLocale(std::string tag) : m_previous(platform::UserLocaleOverrideForTesting()) {
  platform::SetUserLocaleForTesting(std::move(tag));
}

ScopedUserLocale::~ScopedUserLocale() { platform::SetUserLocaleForTesting(std::move(m_previous)); }

}  // namespace lvtest
