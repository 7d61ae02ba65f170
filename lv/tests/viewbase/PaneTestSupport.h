#pragma once
// A view's task panes in the headless browser, as the task-pane host shows them: the
// pane's own page, the pane as the page's external object, and a stand-in for the host.

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace panetest {

// The host: records the panes added (with whether they are queued to show), removed and
// shown, and the pane ids asked for; any id but the null one is found. `active` is the
// pane on show.
class FakeTaskPanes : public ITaskPaneService {
 public:
  bool IsAvailable() override { return true; }
  void AddPane(ITaskPane* pane, bool show) override { added.emplace_back(pane, show); }
  void RemovePane(ITaskPane* pane) override { removed.push_back(pane); }
  ITaskPane* FindPaneByGuid(const GUID& id) override {
    asked.push_back(id);
    static char found;  // handed back to ShowPane only, never called
    return id == GUID_NULL ? nullptr : reinterpret_cast<ITaskPane*>(&found);
  }
  ITaskPane* GetActivePane() override { return active; }
  void ShowPane(ITaskPane* pane, int flags) override {
    shown.push_back(flags);
    showing.push_back(pane);
  }
  std::vector<GUID> asked;
  std::vector<int> shown;
  std::vector<ITaskPane*> showing;
  std::vector<std::pair<ITaskPane*, bool>> added;
  std::vector<ITaskPane*> removed;
  ITaskPane* active = nullptr;
};

// The page location the pane writes into the host's buffer.
inline std::string PagePath(ITaskPane& pane) {
  std::string page(kTaskPaneBufferBytes, '\0');
  pane.GetPage(page.data());
  page.resize(page.find('\0'));
  return page;
}

// Loads the pane's page, trusted, with `external` (the pane) as its external object, and
// tells the pane it has loaded; the page's path, or "" when it did not load.
inline std::string ShowPage(html::browser::HtmlBrowser& browser, ITaskPane& pane, IDispatch& external) {
  const std::string page = PagePath(pane);
  std::ifstream in(page, std::ios::binary);
  std::stringstream html;
  html << in.rdbuf();
  browser.SetExternal(&external);
  if (browser.Load(html.str(), u"file://" + platform::FromUtf8(page), /*trusted=*/true) != S_OK) return {};
  pane.OnDocumentComplete(browser.Document());
  return page;
}

// The value of a script expression on the page as UTF-8 ("" for a value that is no text).
inline std::string Eval(html::browser::HtmlBrowser& browser, const std::u16string& expression) {
  webtext::ScopedVariant result, code(expression.c_str());
  HtmlExecScript(browser.Document(), u"eval", &result.v, &code.v);
  return result.v.vt == VT_BSTR ? platform::ToUtf8(webtext::BstrText(ATL::CComBSTR(result.v.bstrVal))) : "";
}

}  // namespace panetest
