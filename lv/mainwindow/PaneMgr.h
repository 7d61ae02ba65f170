#pragma once
// The task-pane host: the frame in the main window's right dock that shows one task pane at
// a time under a title bar with back and forward buttons. This is the frame the main window
// lays out; the panes themselves (the home pane, the coach pane, the views' panes) are added
// through the task-pane service, which fills the page area. User-interface thread only.

#include <string>

#include "platform/vcl/Forms.h"

namespace vcl {
class TLabel;
class TPanel;
class TSpeedButton;
}  // namespace vcl

class TPaneManager : public vcl::TFrame {
 public:
  explicit TPaneManager(vcl::TComponent* owner);

  // The title of the pane on show; empty while the page is blank.
  std::u16string Title() const;
  void SetTitle(const std::u16string& title);
  // Back and forward go disabled (a project has just opened).
  void ResetNavigationButtons();
  // Shows a blank page without a title.
  void ClearPage();

  // Form components, owned by the frame.
  vcl::TPanel* pnlTitle = nullptr;
  vcl::TLabel* lblTitle = nullptr;
  vcl::TSpeedButton* btnBack = nullptr;
  vcl::TSpeedButton* btnForward = nullptr;
  vcl::TPanel* pnlPage = nullptr;
};
