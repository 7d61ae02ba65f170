#pragma once
// Idle notification for forms and dialogs: each live TFormIdle hears every idle moment of
// the application, newest first, so that a form can update its commands then.
//
// The instances form one chain per process. The first one installs a single listener on
// the application's idle pass and the last one removes it again; instances may be freed
// in any order, since forms close in any order. User-interface thread only.

#include "platform/vcl/Classes.h"

namespace vcl {
class TApplicationEvents;
}

class TFormIdle : public vcl::TComponent {
 public:
  explicit TFormIdle(vcl::TComponent* AOwner);
  ~TFormIdle() override;

  // Raised once per idle moment; sender is the component.
  vcl::TNotifyEvent OnIdle;

  // The listener's procedure: lets the newest instance notify the chain.
  static void ForegroundIdleProc();
  // Whether the listener on the application's idle pass is installed (tests).
  static bool HookInstalled();

 protected:
  // Raises OnIdle, then lets the previous instance do the same.
  virtual void DoIdle();

 private:
  TFormIdle* m_previous = nullptr;  // not owned: the newest instance when this one was made
  bool m_chained = false;           // false for instances of the form designer
};
