#pragma once
// A real browser as the outside reader of the pages and archives the program writes:
// Debian's Chromium, headless, with a fresh profile in the test home, no network of its
// own (no background connections, no updates, no sync) and, only when the tests run as
// root, without its sandbox (it refuses to start as root otherwise). Missing, it is
// reported as ReportMissingTool reports (a skip, or a failure under CI).

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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

// How many style rules Chromium reads from each page and how many the page holds, in one
// run: the pages are framed by one page in `folder`, each read as a ".htm" is (HTML), and
// for each the answer is "<read>/<held>". Read: the rules of the page's style sheets as
// Chromium parsed them (none of a sheet that did not load). Held: the rules Chromium's CSS parser finds in the text of
// each style element taken as an XML reader takes it (without the markers of a CDATA section) and in each linked
// sheet's file; a linked sheet that is not a file inside the page's folder counts 1000, so that it never matches. "<no
// value>" for a page that did not load.
inline std::vector<std::string> ChromiumStyleRuleCounts(const std::string& folder,
                                                        const std::vector<std::string>& pages) {
  std::string frames;
  for (const std::string& page : pages) frames += "<iframe src=\"file://" + page + "\"></iframe>";
  const std::string probe = folder + "style-rule-counts.htm";
  WriteAll(probe, "<html><body>" + frames +
                      "<script>"
                      "function rules(text){var s=new CSSStyleSheet();s.replaceSync(text);return s.cssRules.length}"
                      "function counts(d){var read=0,held=0,base=d.URL.replace(/[^/]*$/,'');"
                      "Array.from(d.styleSheets).forEach(function(s){try{read+=s.cssRules.length}catch(e){}});"
                      "Array.from(d.querySelectorAll('style')).forEach(function(e){"
                      "held+=rules(e.textContent.split('<![CDATA[').join('').split(']]>').join(''))});"
                      "Array.from(d.querySelectorAll('link[rel~=stylesheet]')).forEach(function(l){"
                      "if(l.href.indexOf(base)!=0){held+=1000;return}"
                      "var x=new XMLHttpRequest();x.open('GET',l.href,false);"
                      "try{x.send();held+=rules(x.responseText)}catch(e){held+=1000}});"
                      "return read+'/'+held}"
                      "addEventListener('load',function(){document.body.setAttribute('data-probe',"
                      "Array.from(document.querySelectorAll('iframe')).map(function(f){"
                      "try{return counts(f.contentDocument)}catch(e){return '<no value>'}}).join('|'))});"
                      "</script></body></html>");
  const std::string dom =
      RunChromium("--allow-file-access-from-files --dump-dom " + ShellQuoted("file://" + probe), 120).output;
  const std::string key = "data-probe=\"";
  const std::size_t at = dom.find(key);
  std::vector<std::string> answers;
  if (at != std::string::npos) {
    const std::string value = dom.substr(at + key.size(), dom.find('"', at + key.size()) - at - key.size());
    for (std::size_t from = 0;;) {
      const std::size_t bar = value.find('|', from);
      answers.push_back(value.substr(from, bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
  }
  answers.resize(pages.size(), "<no value>");
  return answers;
}

// A picture of the page at `url` at the window size given, into `png`; true when written.
inline bool ChromiumScreenshot(const std::string& url, const std::string& png, int width, int height) {
  RunChromium("--screenshot=" + ShellQuoted(png) + " --window-size=" + std::to_string(width) + "," +
              std::to_string(height) + " " + ShellQuoted(url));
  return std::filesystem::exists(png) && std::filesystem::file_size(png) > 0;
}

}  // namespace lvtest
