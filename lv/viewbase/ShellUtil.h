#pragma once
// Handing work to the desktop: opening a file or address with the desktop's opener, asking
// whether a web address answers, the folder browser, and text resources of the program.
// User-interface thread only.

#include <string>
#include <string_view>

namespace vcl {
class TComponent;
}

// Opens the file (or address) with the desktop's opener, "xdg-open", started directly
// with an argument vector (no shell reads it): the file, then the parameters split at
// blanks outside double quotes. The verbs "open", "Open", "openas" and the empty verb
// open alike; any other verb starts nothing. The show mode is the desktop's business.
// No process handle is kept: `processHandle`, when given, receives null. True when the
// opener started.
bool ShellExecuteFile(const std::u16string& file, const std::u16string& parameters, int showMode,
                      const std::u16string& verb, void** processHandle = nullptr);

// Whether the text is an http or https address (the scheme in any case).
bool IsWebAddress(std::u16string_view text);

// Whether an http or https address answers at all (any HTTP status), asked through the
// user's proxy (the environment's) with a connect time-out of kUrlReachableTimeoutMs; TLS
// verified. Only for a check the user asked for: it connects to the address.
inline constexpr long kUrlReachableTimeoutMs = 500;
bool IsUrlReachable(const std::u16string& url);

// The folder the user picked in the folder browser ("Choose a folder", file-system folders
// only, starting at `initialFolder` when given), or empty when cancelled.
std::u16string BrowseForFolder(const std::u16string& initialFolder, vcl::TComponent* owner);

// The whole resource of the program as text, its bytes read in the system's ANSI code
// page. vcl::EResNotFound when there is no such resource.
std::u16string LoadTextResource(const char* name, const char* type);

// Whether the desktop has a web browser for the opener to start: the BROWSER variable
// names one, or one of the usual browser programs (Debian's x-www-browser first) is on
// the PATH.
bool HasWebBrowser();

// Opens a page the program offers (help on the web, the product's site, a mail address):
// a web address without a browser, a refused text, or an opener that does not start tells
// the user so in a message box. True when the opener started.
bool OpenWebPage(const char16_t* address);
