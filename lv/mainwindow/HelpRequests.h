#pragma once
// Help requests of the program: the help commands of the application object (F1, the task
// panes' help links, the Getting Started pane) answered by the edition's help provider. The
// desktop edition shows the help set installed with the program in the locale's "help"
// folder in its help window (lv/startpage/HelpViewer.h); the server edition opens the web
// help of its installation through the help dispatcher, at the context of the request or
// at the current one, which every change of the active view resets. Nothing of the program
// waits for the help. The server's web help has no contents, no topics and nothing to
// close. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "lv/viewbase/PaneGuids.h"
#include "platform/base/Com.h"
#include "presenters/application/Edition.h"

namespace presenters {
class ITessarinApplicationSettings;
}

// The help command codes of the application's help requests.
enum EHelpRequest : WORD {
  hrContext = 1,
  hrQuit = 2,
  hrContents = 3,
  hrFinder = 11,
  hrTopic = 258,  // the data is a text (const char16_t*)
};
// Context ids below this one show the help's home page.
inline constexpr int kFirstTopicContext = 1000;

class IHelpProvider {
 public:
  virtual ~IHelpProvider() = default;
  virtual void ShowHome() = 0;
  virtual void ShowContext(int context) = 0;
  virtual void ShowContents() = 0;
  virtual void ShowTopic(const std::u16string& topic) = 0;
  virtual void Close() = 0;
  // A request that names no topic: the home page, or the server's current context.
  virtual void ShowCurrent() { ShowHome(); }
  // The active view changed; `context` is the new view's help context.
  virtual void ViewChanged(int context) {}
};

// The provider of the edition; null for an unknown edition. The server edition's reads
// its web help address from `serverSettings` (borrowed; without them it opens nothing).
std::unique_ptr<IHelpProvider> MakeHelpProvider(presenters::ESKUType edition,
                                                presenters::ITessarinApplicationSettings* serverSettings = nullptr);

// One request, as the table of help commands says: a context of kFirstTopicContext or more
// shows its topic, a smaller one the current help; quit, contents and topic go to the
// provider; the finder and any other command show the current help.
void AnswerHelpRequest(IHelpProvider& provider, WORD command, std::intptr_t data);
