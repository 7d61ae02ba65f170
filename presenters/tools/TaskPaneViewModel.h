#pragma once
// What every task pane asks its view model: which help the pane's help link opens and
// its text. Declared ahead of the task-pane view models that implement it.

namespace presenters {

// The help command codes of the help link.
enum EHelpCommand : int { hcHelpContext = 1, hcHelpFinder = 11 };

class IHelpTaskPane {
 public:
  virtual int GetHelpCommand() = 0;
  // 0 with hcHelpFinder.
  virtual int GetHelpContext() = 0;
  // Owned by the view model, valid while it lives.
  virtual const char16_t* GetHelpText() = 0;

 protected:
  ~IHelpTaskPane() = default;
};

}  // namespace presenters
