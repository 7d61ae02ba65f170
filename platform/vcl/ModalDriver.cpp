#include "platform/vcl/ModalDriver.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace vcl {

namespace {

// The program's driver: a nested message loop until the form has a result that
// OnCloseQuery accepts; message boxes and dialogs for real.
class ProgramModalDriver : public TModalDriver {
 public:
  TModalResult RunModal(TCustomForm& form) override {
    for (;;) {
      Application->HandleMessage();
      if (Application->Terminated()) {
        form.SetModalResult(mrCancel);
        break;
      }
      if (form.ModalResult() != mrNone) {
        form.CloseModal();
        if (form.ModalResult() != mrNone) break;
      }
    }
    return form.ModalResult();
  }

  int MessageBox(std::u16string_view text, std::u16string_view caption, UINT flags) override {
    return peer::MessageBox(text, caption, flags);
  }

  bool Execute(TComponent&, const std::function<bool()>& interactive) override { return interactive(); }
};

ProgramModalDriver g_programDriver;
TModalDriver* g_driver = nullptr;

}  // namespace

TModalDriver::~TModalDriver() = default;

TModalDriver& ModalDriver() { return g_driver ? *g_driver : g_programDriver; }

TModalDriver* SetModalDriver(TModalDriver* driver) {
  TModalDriver* previous = g_driver;
  g_driver = driver;
  return previous;
}

}  // namespace vcl
