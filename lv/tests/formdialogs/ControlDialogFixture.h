#pragma once
// The fixture of the control property dialog tests: a form of the test project holding
// text boxes named "Cost" and "Qty" (the names in use), one dialog at a time made over it
// and shown through the modal driver, and the attributes of the page elements it writes.

#include <functional>
#include <memory>
#include <string>

#include "core/forms/FormDoc.h"
#include "groundwork/ClvNamespace.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "webtext/dom/HtmlAttributes.h"

namespace formdialogtest {

template <class Dialog>
class ControlDialogTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    form = new CFormDocument();
    project->GetDocs()->Add(form);
    const std::string html = std::string("<html xmlns:clv=\"") + groundwork::kClvNamespaceURI +
                             "\"><body><span clv:control=\"text\" id=\"c\" clv:controlname=\"Cost\"></span>"
                             "<span clv:control=\"text\" id=\"q\" clv:controlname=\"Qty\"></span></body></html>";
    form->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  }
  void TearDown() override {
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }
  // A fresh dialog over the form; the previous one is freed first.
  Dialog& Make() {
    dialog.reset();
    dialog = std::make_unique<Dialog>(vcl::Application);
    dialog->SetFormDocument(form);
    return *dialog;
  }
  // Shows the dialog, runs the script (Cancel unless it set a result); the modal result.
  int Show(const std::function<void(Dialog&)>& script) {
    return ShowWithScript<Dialog>(dialog->Name(), *dialog, script);
  }
  static std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
    std::u16string value;
    GetHTMLNodeAttribute(element, name, value);
    return value;
  }
  CFormDocument* form = nullptr;
  std::unique_ptr<Dialog> dialog;
};

}  // namespace formdialogtest
