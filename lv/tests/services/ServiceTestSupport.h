#pragma once
// Helpers of the service tests: answering the program's message boxes and reading what
// they said.

#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

// The next message box answers `result`; its texts (every label, in order) are appended
// to `shown`.
inline void AnswerMessageBox(vcl::TModalResult result, std::vector<std::u16string>& shown) {
  vcltest::ExpectModal(u"TMessageForm", [&shown, result](vcl::TCustomForm& form) {
    std::u16string text;
    for (int i = 0; i < form.ControlCount(); ++i)
      if (auto* label = dynamic_cast<vcl::TLabel*>(form.Controls(i))) text += label->Caption();
    shown.push_back(text);
    form.SetModalResult(result);
  });
}

}  // namespace lvtest
