#pragma once
// What the views, the services and the project tree ask of the main window, which sits
// above them all: they reach it through this interface, never through its class. The main
// window registers itself while it lives; without one (tests, the build tools) the
// lookup answers null and the askers do without.

#include "platform/base/WinTypes.h"
#include "servicehub/ViewService.h"

class CDocument;
class TBaseView;

// How the window shows: normally, or as a full-screen slide show.
enum class EScreenMode { kFullScreen = 0, kNormal = 1 };

// The window's own messages: 4025 refill the Quick Format box, 4125 run an idle pass at
// once, 4225 open Tools > Options; 4325 and 4326 are accepted and ignored. A closed view
// posts WM_VIEW_CLOSED.
inline constexpr UINT kRefreshStyleListMessage = 4025, kIdlePassMessage = 4125, kOpenOptionsMessage = 4225;
inline constexpr UINT kIgnoredMessage1 = 4325, kIgnoredMessage2 = 4326;

class IMainWindowHost {
 public:
  // Raised by the project tree while it opens a node, so that a second open waits.
  virtual void SetOpeningNode(bool opening) = 0;
  virtual bool IsOpeningNode() const = 0;
  // The project tree's coach pane with the document's coach, when that coach is on and
  // not meant for a window of its own; nothing without the task-pane service.
  virtual void ShowCoachPane(CDocument* document) = 0;
  // True when the kind's toolbar exists and sits in a dock (not floating).
  virtual bool IsToolbarDocked(EViewToolbarType kind) const = 0;
  // Shows or hides the kind's toolbar; nothing for a kind without one.
  virtual void SetToolbarVisible(EViewToolbarType kind, bool visible) = 0;
  // The slide view's full-screen command (the view is not used).
  virtual void SetFullScreenMode(TBaseView* view, EScreenMode mode) = 0;

 protected:
  ~IMainWindowHost() = default;
};

// The main window while one lives, else null. User-interface thread only.
IMainWindowHost* MainWindowHost();
// Called by the main window as it is made and as it goes (with null, only when it is the
// registered one).
void RegisterMainWindowHost(IMainWindowHost* host);
void UnregisterMainWindowHost(IMainWindowHost* host);
