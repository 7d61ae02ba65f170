#pragma once
// Help requests of the program: the help commands of the application object (F1, the task
// panes' help links, the Getting Started pane) answered by the edition's help provider. The
// desktop edition opens the help pages installed with the program in the locale's "help"
// folder; the server edition opens the web help. Both hand the address to the desktop's
// opener (ShellExecuteFile), so nothing of the program waits for the help. The server's web
// help has no contents, no topics and nothing to close. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "lv/viewbase/PaneGuids.h"
#include "platform/base/Com.h"
#include "presenters/application/Edition.h"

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
// The web help of the server edition.
inline constexpr char16_t kWebHelpAddress[] = u"https://help.lumivane.app/server/";

class IHelpProvider {
 public:
  virtual ~IHelpProvider() = default;
  virtual void ShowHome() = 0;
  virtual void ShowContext(int context) = 0;
  virtual void ShowContents() = 0;
  virtual void ShowTopic(const std::u16string& topic) = 0;
  virtual void Close() = 0;
};

// The provider of the edition; null for an unknown edition.
std::unique_ptr<IHelpProvider> MakeHelpProvider(presenters::ESKUType edition);

// One request, as the table of help commands says: a context of kFirstTopicContext or more
// shows its topic, a smaller one the home page; quit, contents and topic go to the provider;
// the finder and any other command show the home page.
void AnswerHelpRequest(IHelpProvider& provider, WORD command, std::intptr_t data);
