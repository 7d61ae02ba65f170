#pragma once
// A real browser as the outside reader of the pages and archives the program writes:
// Debian's Chromium, headless, with a fresh profile in the test home, no network of its
// own (no background connections, no updates, no sync) and, only when the tests run as
// root, without its sandbox (it refuses to start as root otherwise). Missing, it is
// reported as ReportMissingTool reports (a skip, or a failure under CI).

#include <unistd.h>

#include <filesystem>
#include <string>

#include "testkit/TestFiles.h"

namespace lvtest {

inline bool HaveChromium() {
  if (HaveTool("chromium")) return true;
  ReportMissingTool("chromium");
  return false;
}

// Chromium's output for `arguments` (its own flags first), at most `seconds` long.
inline CommandResult RunChromium(const std::string& arguments, int seconds = 60) {
  static int profiles = 0;
  const std::string profile = HomeDir() + "chromium-profile-" + std::to_string(profiles++);
  std::string command = "timeout " + std::to_string(seconds) +
                        " chromium --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update --disable-sync"
                        " --hide-scrollbars --user-data-dir=" +
                        ShellQuoted(profile);
  if (::geteuid() == 0) command += " --no-sandbox";
  return RunCommand(command + " " + arguments);
}

// The page at `url` as Chromium has it after loading: its DOM, serialised.
inline std::string ChromiumDom(const std::string& url) { return RunChromium("--dump-dom " + ShellQuoted(url)).output; }

// What the script expression gives (as a string) in the page file as Chromium has it once
// loaded with its pictures, read as a ".htm" is (HTML): a copy of the page beside it gets
// a script at its end that writes the value into the DOM that Chromium dumps. "&", "<",
// ">" and quotes in the value come back as the serialiser escapes them.
inline std::string ChromiumProbe(const std::string& pagePath, const std::string& expression) {
  const std::string probe = pagePath + ".probe.htm";
  WriteAll(probe, ReadAll(pagePath) +
                      "<script>addEventListener('load',function(){document.body.setAttribute("
                      "'data-probe',String(" +
                      expression + "));});</script>");
  const std::string dom = ChromiumDom("file://" + probe);
  const std::string key = "data-probe=\"";
  const std::size_t at = dom.find(key);
  if (at == std::string::npos) return "<no value>";
  return dom.substr(at + key.size(), dom.find('"', at + key.size()) - at - key.size());
}

// The selectors of every rule of the page's style sheets as Chromium parsed them, joined
// by "|".
inline std::string ChromiumStyleRules(const std::string& pagePath) {
  return ChromiumProbe(pagePath,
                       "Array.from(document.styleSheets).map(function(t){return Array.from(t.cssRules).map("
                       "function(r){return r.selectorText}).join('|')}).join('|')");
}

// A picture of the page at `url` at the window size given, into `png`; true when written.
inline bool ChromiumScreenshot(const std::string& url, const std::string& png, int width, int height) {
  RunChromium("--screenshot=" + ShellQuoted(png) + " --window-size=" + std::to_string(width) + "," +
              std::to_string(height) + " " + ShellQuoted(url));
  return std::filesystem::exists(png) && std::filesystem::file_size(png) > 0;
}

}  // namespace lvtest
