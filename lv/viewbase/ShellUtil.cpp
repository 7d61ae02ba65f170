/*
 * Opens files and web pages through the desktop, tests addresses, asks for folders and loads text
 * resources. The functions keep no state between calls. A file goes to xdg-open as a detached
 * process, and a failure is only returned; a web page passes the link check and, for a web
 * address, the browser search, and there the user is told why nothing opened.
 */
#include "lv/viewbase/ShellUtil.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/document/LinkOpener.h"
#include "lv/LvStrings.h"
#include "lv/MainWindowStrings.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/CodePage.h"
#include "platform/base/Http.h"
#include "platform/base/Launch.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"

namespace {

constexpr char kAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0)";

// The spellings are matched exactly: "OPEN" is no open verb, and ShellExecuteFile then answers
// false.
bool IsOpenVerb(const std::u16string& verb) {
  return verb.empty() || verb == u"open" || verb == u"Open" || verb == u"openas";
}

// The parameters as arguments: split at blanks outside double quotes, the quotes dropped.
void AppendParameters(std::vector<std::string>& argv, const std::u16string& parameters) {
  std::vector<std::u16string> pieces;
  // For example, -a "my file" becomes the two arguments -a and my file; a piece that held nothing
  // but quotes is left out.
  SplitDelimitedText(&pieces, parameters, u" ", /*mergeDelimiters=*/true, u'"');
  for (std::u16string& piece : pieces) {
    std::erase(piece, u'"');
    if (!piece.empty()) argv.push_back(platform::ToUtf8(piece));
  }
}

}  // namespace

// The unnamed int is ignored, and a process handle asked for is set to null whatever the outcome.
// The parameters follow the file as separate arguments of xdg-open.
bool ShellExecuteFile(const std::u16string& file, const std::u16string& parameters, int, const std::u16string& verb,
                      void** processHandle) {
  if (processHandle) *processHandle = nullptr;
  if (file.empty() || !IsOpenVerb(verb)) return false;
  std::vector<std::string> argv = {"xdg-open", platform::ToUtf8(file)};
  AppendParameters(argv, parameters);
  return platform::LaunchDetached(argv);
}

bool IsWebAddress(std::u16string_view text) {
  const std::u16string lower = platform::AsciiLower(text);
  return lower.starts_with(u"http://") || lower.starts_with(u"https://");
}

bool IsUrlReachable(const std::u16string& url) {
  const std::string address = platform::ToUtf8(url);
  platform::HttpRequest request;
  request.url = address;
  request.method = "GET";
  request.userAgent = kAgent;
  request.connectTimeoutMs = kUrlReachableTimeoutMs;
  request.readBody = false;
  // Only the error field decides; the status of the answer is not looked at here, and its body is
  // not asked for.
  return platform::HttpSend(request).error == 0;
}

std::u16string BrowseForFolder(const std::u16string& initialFolder, vcl::TComponent* owner) {
  vcl::TFolderDialog dialog(owner);
  dialog.InitialFolder = initialFolder;
  // A cancel gives an empty string, which callers must take as no folder.
  return dialog.Execute() ? dialog.Folder : std::u16string();
}

// A null name or type is looked up as an empty one, and a missing resource throws. The text is
// taken by its size, so it needs no terminating zero.
std::u16string LoadTextResource(const char* name, const char* type) {
  const platform::ResourceBytes bytes = platform::FindResourceData(kLvModule, type ? type : "", name ? name : "");
  if (!bytes) throw vcl::EResNotFound(u"Resource " + platform::FromUtf8(name ? name : "") + u" not found");
  return platform::AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.size));
}

bool HasWebBrowser() {
  // A BROWSER that is set and not empty is enough; whether it names a program is not checked.
  if (const char* browser = std::getenv("BROWSER"); browser && *browser) return true;
  const char* path = std::getenv("PATH");
  if (!path) return false;
  static constexpr const char* kBrowsers[] = {
      "x-www-browser", "gnome-www-browser", "sensible-browser", "firefox",   "firefox-esr",
      "chromium",      "google-chrome",     "epiphany",         "konqueror", "falkon"};
  const std::string_view folders(path);
  std::size_t start = 0;
  // The <= lets the last folder in: "/a:/b" has length 5, start goes 0, 3, 6, and 6 ends the loop.
  // Empty entries are skipped.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string_view::npos) end = folders.size();
    const std::filesystem::path folder(std::string(folders.substr(start, end - start)));
    // With an error code, a folder that cannot be read counts as holding no browser instead of
    // throwing.
    std::error_code error;
    if (!folder.empty())
      for (const char* browser : kBrowsers)
        if (std::filesystem::is_regular_file(folder / browser, error)) return true;
    start = end + 1;
  }
  return false;
}

bool OpenWebPage(const char16_t* address) {
  if (!address || !*address) return false;
  const CLinkToOpen link = CheckLinkToOpen(address);
  const std::u16string text(address);
  // A prefix test, case-sensitive. Mail links skip the browser search, as they need no browser.
  const bool mail = text.rfind(u"mailto:", 0) == 0;
  if (link.target == ELinkTarget::ltWebAddress && !mail && !HasWebBrowser()) {
    ShowProductMessageBox(FormatMessageResource(IDS_NO_WEB_BROWSER, {text}), mikWarning, mbkOk);
    return false;
  }
  // Reached only when the browser search did not already report, so one failure shows one message.
  if (OpenCheckedLink(link)) return true;
  ShowProductMessageBox(FormatMessageResource(IDS_WEB_PAGE_NOT_OPENED, {text}), mikWarning, mbkOk);
  return false;
}
