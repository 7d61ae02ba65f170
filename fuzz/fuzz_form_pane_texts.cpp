// What the form view's task panes read from files and projects: the wizard list, whose
// wizards of each mode the panes list, and a control's "clv:format", which the Control
// Summary shows. The list yields at most kMaxFormWizards wizards, numbered in document
// order; the format's read-out is text with "<br>" after each declaration and no other
// markup.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "lv/formview/FormTaskPanes.h"
#include "platform/base/Utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (EWizardMode mode : {EWizardMode::kFillOut, EWizardMode::kDesign}) {
    const std::vector<TFormWizard> wizards = FormWizardCaptions(bytes, mode);
    FUZZ_CHECK(wizards.size() <= kMaxFormWizards);
    int previous = 0;
    for (const TFormWizard& wizard : wizards) {
      FUZZ_CHECK(wizard.number > previous);
      previous = wizard.number;
    }
  }
  std::u16string shown = FormatSummaryHtml(platform::FromUtf8(bytes));
  for (std::size_t at = shown.find(u"<br>"); at != std::u16string::npos; at = shown.find(u"<br>", at))
    shown.erase(at, 4);
  FUZZ_CHECK(shown.find(u'<') == std::u16string::npos && shown.find(u'>') == std::u16string::npos);
  return 0;
}
