#pragma once
// The one seam every modal interaction goes through: modal forms, message boxes, and the
// dialogs and popup menus that run a loop of their own. The program's driver runs them for
// real; the test kit's driver answers from scripts and fails at once when nothing expects
// the modal, so no test can hang on one.

#include <functional>
#include <string_view>

#include "platform/vcl/Types.h"

namespace vcl {

class TComponent;
class TCustomForm;

class TModalDriver {
 public:
  virtual ~TModalDriver();
  // Runs a form modally and returns its modal result. The form is prepared by
  // TCustomForm::BeginModal and finished by EndModal around this call.
  virtual TModalResult RunModal(TCustomForm& form) = 0;
  // A message box: returns the button pressed (IDOK ... IDNO).
  virtual int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) = 0;
  // A dialog or popup menu component that runs its own loop (open, save, colour and folder
  // dialogs, popup menus). `interactive` shows it for real; the result says whether the
  // user accepted it (a menu: chose an item). A test driver scripts the component instead.
  virtual bool Execute(TComponent& dialog, const std::function<bool()>& interactive) = 0;
};

// The driver in use; SetModalDriver(nullptr) goes back to the program's own. Returns the
// previous one.
TModalDriver& ModalDriver();
TModalDriver* SetModalDriver(TModalDriver* driver);

}  // namespace vcl
