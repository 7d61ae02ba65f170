#pragma once
// Shows a dialog of the form-control tests through the modal driver: the script runs while
// it is shown, and the dialog closes with Cancel unless the script set a result.

#include <functional>
#include <string_view>

#include "platform/vcl/testkit/VclTestKit.h"

namespace formdialogtest {

template <class Dialog>
int ShowWithScript(std::u16string_view name, Dialog& dialog, const std::function<void(Dialog&)>& script) {
  vcltest::ExpectModal(name, [&](vcl::TCustomForm&) {
    script(dialog);
    if (dialog.ModalResult() == vcl::mrNone) dialog.SetModalResult(vcl::mrCancel);
  });
  return dialog.ShowModal();
}

}  // namespace formdialogtest
