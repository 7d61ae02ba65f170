#pragma once
// The fixture of the shared data dialog's tests: the data dialogs' project, the element
// property map the dialog writes into, the dialog under test, showing it through the
// modal driver and finding its tree's nodes by text.

#include <functional>
#include <memory>
#include <string>

#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"

namespace lvtest {

class SharedDataDialogFixture : public DataDialogTest {
 protected:
  void TearDown() override {
    dialog.reset();
    DataDialogTest::TearDown();
  }
  // Shows the dialog, runs the script while it is shown (Cancel unless it set a result)
  // and returns the modal result.
  int Show(const std::function<void(TSharedDataDialog&)>& script) {
    vcltest::ExpectModal(u"SharedDataDialog", [&](vcl::TCustomForm&) {
      script(*dialog);
      if (dialog->ModalResult() == vcl::mrNone) dialog->SetModalResult(vcl::mrCancel);
    });
    return dialog->ShowModal();
  }
  // The first node of the tree with that text, or null.
  vcl::TTreeNode* Node(const std::u16string& text) const {
    for (vcl::TTreeNode* node = dialog->tvSharedData->Items().GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == text) return node;
    return nullptr;
  }

  CHtmlElementProperties map;
  std::unique_ptr<TSharedDataDialog> dialog;
};

}  // namespace lvtest
