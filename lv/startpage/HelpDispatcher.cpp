/*
 * Composes a web help address from the settings and opens it; an empty string carries a failure to
 * compose from HelpUrl to ShowContextHelp, which then opens nothing.
 */
#include "lv/startpage/HelpDispatcher.h"

#include <string>

#include "groundwork/UrlBuilder.h"
#include "lv/startpage/StartPageLinks.h"
#include "platform/base/Utf.h"
#include "presenters/application/ApplicationSettings.h"

namespace {

// Turns a null text into an empty one, because a std::u16string cannot be built from a null
// pointer.
const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

}  // namespace

std::u16string HelpDispatcher::HelpUrl(int id) const {
  if (!m_settings) return {};
  UrlBuilder builder;
  if (!builder.Init(OrEmpty(m_settings->GetHelpBaseUrl()))) return {};
  const std::u16string hid = platform::FromUtf8(std::to_string(id));
  builder.AddQueryStringValue(u"hid", hid.c_str());
  builder.AddQueryStringValue(u"vn", OrEmpty(m_settings->GetHelpSystemVersion()));
  builder.AddQueryStringValue(u"pc", u"T");
  builder.AddQueryStringValue(u"lc", OrEmpty(m_settings->GetLocaleCode()));
  return OrEmpty(builder.GetUrl());
}

bool HelpDispatcher::ShowContextHelp(int id) {
  const std::u16string url = HelpUrl(id);
  return !url.empty() && OpenWebAddress(url);
}
