#pragma once
// The help of the server edition: the web help of the dashboard installation, opened in
// the desktop's browser at the page of a help context. The address is the configured help
// base with the query values "hid" (the context), "vn" (the help system version), "pc"
// ("T", the server edition) and "lc" (the locale code). Only an http or https address is
// handed on, as one argument of the desktop's opener; anything else opens nothing and no
// message shows.
//
// User-interface thread only. The edition settings are borrowed from the main window.

#include <string>

namespace presenters {
class ITessarinApplicationSettings;
}

class HelpDispatcher {
 public:
  // The context every view change sets, whatever the view.
  static constexpr int kDefaultContext = 2500;

  explicit HelpDispatcher(presenters::ITessarinApplicationSettings* settings) : m_settings(settings) {}

  // Opens the help page of the context; false when no address could be composed or it
  // was not an http(s) address.
  bool ShowContextHelp(int id);
  bool ShowCurrentHelp() { return ShowContextHelp(m_context); }
  // The active view changed: the current context becomes kDefaultContext.
  void ResetContext() { m_context = kDefaultContext; }
  int CurrentContext() const { return m_context; }

  // The composed address of the context's page; empty when the base does not parse.
  std::u16string HelpUrl(int id) const;

 private:
  presenters::ITessarinApplicationSettings* m_settings;  // not owned
  int m_context = 0;
};
