#pragma once
// The fixture of the table dialog tests: the settings store of the data dialog fixture,
// whose display units a test sets, and a dialog shown through the modal driver.

#include <functional>

#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace formdialogtest {

class TableDialogTest : public lvtest::DataDialogTest {
 protected:
  static void SetUnits(int units) {
    servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid)
        ->SetNumeric(u"\\General\\Display", u"DisplayUnits", units);
  }
  template <class D>
  static int Show(D& dialog, const std::function<void(D&)>& script) {
    return ShowWithScript<D>(dialog.Name(), dialog, script);
  }
};

}  // namespace formdialogtest
