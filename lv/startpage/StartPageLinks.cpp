/*
 * Turns the addresses of the start page into command kinds, reads the numbers they carry and
 * passes web addresses to the desktop. A caller classifies an address first and then gives the
 * resulting kind back with the same address, because the kind decides where the digits begin.
 * Nothing is remembered here between calls, and the configured addresses come from an ini file
 * through ConfiguredLink.
 */
#include "lv/startpage/StartPageLinks.h"

#include <array>
#include <charconv>
#include <utility>

#include "groundwork/ProfileUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Launch.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"

namespace {

// clang-format off
constexpr std::array<std::pair<std::u16string_view, EStartPageLink>, 16> kSchemes{{
    {u"task:",               EStartPageLink::kTask},
    {u"tool:",               EStartPageLink::kTool},
    {u"property:",           EStartPageLink::kProperty},
    {u"customize:",          EStartPageLink::kCustomize},
    {u"taskview:",           EStartPageLink::kTaskView},
    {u"variablestore:",      EStartPageLink::kVariableStore},
    {u"financialview:",      EStartPageLink::kFinancialView},
    {u"projectview:",        EStartPageLink::kProjectView},
    {u"#",                   EStartPageLink::kAnchor},
    {u"add:",                EStartPageLink::kAddTool},
    {u"consensusview:",      EStartPageLink::kNewBallot},
    {u"help:",               EStartPageLink::kHelp},
    {u"clv:showhow/",        EStartPageLink::kShowHow},
    {u"clv:gettingstarted/", EStartPageLink::kGettingStarted},
    {u"toolspage:",          EStartPageLink::kToolsPage},
    {u"taskspage:",          EStartPageLink::kTasksPage},
}};
// clang-format on

// Where the number starts: after "task:" and "help:", "tool:0:", "property:2:" and
// "toolspage:" and "taskspage:".
size_t NumberStart(EStartPageLink link) {
  // For the other kinds npos is at least as large as any address length, so StartPageLinkNumber
  // answers -1 without reading anything.
  switch (link) {
    case EStartPageLink::kTask:
    case EStartPageLink::kHelp: return 5;
    case EStartPageLink::kTool: return 7;
    case EStartPageLink::kProperty: return 11;
    case EStartPageLink::kToolsPage:
    case EStartPageLink::kTasksPage: return 10;
    default: return std::u16string_view::npos;
  }
}

}  // namespace

// Table order decides between several matches: "task:12#a" is a task link because "task:" comes
// before "#", while "help:12#a" is an anchor because "help:" comes after it.
EStartPageLink ClassifyStartPageLink(std::u16string_view address) {
  for (const auto& [scheme, link] : kSchemes)
    if (address.find(scheme) != std::u16string_view::npos) return link;
  return EStartPageLink::kNone;
}

// The result is 64 bits wide so that -1 stays apart from every 32-bit number. "tool:0:42" is read
// from index 7 and gives 42.
std::int64_t StartPageLinkNumber(EStartPageLink link, std::u16string_view address) {
  const size_t start = NumberStart(link);
  if (start >= address.size()) return -1;
  const std::string digits = platform::ToUtf8(address.substr(start));
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A sign, a letter after the digits or a number above 32 bits fails here: "task:42x" stops at
  // the x and gives -1.
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return value;
}

int StartPageLinkPage(std::u16string_view address) {
  constexpr size_t kDigit = 9;
  // "property:" takes indexes 0 to 8, so "property:2:17" has its page digit 2 at index 9.
  if (address.size() <= kDigit || address[kDigit] < u'0' || address[kDigit] > u'9') return 0;
  return address[kDigit] - u'0';
}

std::u16string ConfiguredLink(const char16_t* name) {
  const std::u16string ini = platform::FromUtf8(platform::ProgramDataDir() + "lvan.ini");
  return groundwork::ReadProfileString(ini, u"Links", name);
}

std::u16string ConfiguredWebPage(EStartPageLink link) {
  return ConfiguredLink(link == EStartPageLink::kShowHow ? u"ShowHow" : u"GettingStarted");
}

bool IsHttpAddress(const std::u16string& address) {
  const std::string url = platform::ToUtf8(address);
  return platform::StartsWithNoCaseAscii(url, "http://") || platform::StartsWithNoCaseAscii(url, "https://");
}

bool OpenWebAddress(const std::u16string& address) {
  return IsHttpAddress(address) && platform::LaunchDetached({"xdg-open", platform::ToUtf8(address)});
}
