// A stored form page as the optional section and rich edit properties dialogs read it:
// the first optional section and the first rich text control of the page are loaded into
// their dialogs and confirmed unchanged. Checks that a confirmed section is rebuilt with a
// known icon word and a body, and a confirmed rich text control with a read-only flag.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "lv/formdialogs/OptionalSectionPropertiesDialog.h"
#include "lv/formdialogs/RichEditPropertiesDialog.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"

using platform::ComPtr;

namespace {

ComPtr<IHTMLElement> First(IHTMLDocument2* document, const char16_t* kind) {
  CHtmlElemFindByAttribute find(u"clv:control", kind, /*stopAtFirst=*/true);
  IterateHtmlDoc(document, &find);
  IHTMLElement* found = nullptr;
  find.GetElement(&found, 0);
  return ComPtr<IHTMLElement>::Adopt(found);
}

void CheckSection(IHTMLDocument2* document) {
  const ComPtr<IHTMLElement> section = First(document, u"optionalsection");
  if (!section) return;
  TOptionalSectionPropertiesDialog dialog(vcl::Application);
  dialog.SetElement(section.get());
  dialog.btnOk->Click();                          // Enter
  if (dialog.ModalResult() != vcl::mrOk) return;  // a caption the checks refuse
  const ComPtr<IHTMLElement> rebuilt = First(document, u"optionalsection");
  FUZZ_CHECK(bool(rebuilt));
  static const std::set<std::u16string> kIcons = {u"orange-arrow", u"help", u"edit",  u"table",
                                                  u"check",        u"calc", u"graph", u"warning"};
  FUZZ_CHECK(kIcons.count(GetHTMLNodeAttributeText(rebuilt.get(), u"clv:opt-section-icon")) == 1);
  FUZZ_CHECK(bool(First(document, u"optionalsectionbody")));
}

void CheckRichEdit(IHTMLDocument2* document) {
  const ComPtr<IHTMLElement> control = First(document, u"richtext");
  if (!control) return;
  TRichEditPropertiesDialog dialog(vcl::Application);
  dialog.SetElement(control.get(), nullptr);
  dialog.btnOk->Click();
  if (dialog.ModalResult() != vcl::mrOk) return;  // a name the checks refuse
  const ComPtr<IHTMLElement> rebuilt = First(document, u"richtext");
  FUZZ_CHECK(bool(rebuilt));
  const std::u16string readOnly = GetHTMLNodeAttributeText(rebuilt.get(), u"clv:read-only");
  FUZZ_CHECK(readOnly == u"true" || readOnly == u"false");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1u << 18)) return 0;
  IHTMLDocument2* loaded = nullptr;
  if (FAILED(html::LoadDocument(std::string_view(reinterpret_cast<const char*>(data), size), &loaded)) || !loaded)
    return 0;
  const auto document = ComPtr<IHTMLDocument2>::Adopt(loaded);
  CheckSection(document.get());
  CheckRichEdit(document.get());
  return 0;
}
