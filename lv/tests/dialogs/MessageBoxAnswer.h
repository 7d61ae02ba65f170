#pragma once
// Answers the program's next message box in a dialog test.

#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

// The next message box records its text into `asked` and answers `result`.
inline void AnswerMessageBox(vcl::TModalResult result, std::u16string* asked = nullptr) {
  vcltest::ExpectModal(u"TMessageForm", [result, asked](vcl::TCustomForm& form) {
    if (asked) *asked = vcltest::Find<vcl::TLabel>(form, u"Message").Caption();
    form.SetModalResult(result);
  });
}

}  // namespace lvtest
