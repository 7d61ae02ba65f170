// Chart markup shown on a page and rewritten in place: the markup shown, a NUL, and the
// new markup. Both come from a project's metric data (names, values) through the chart
// writer. Whatever the texts, nothing crashes and, where the page is patched rather than
// written whole, it then holds exactly what writing the new markup whole gives.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/PrefixedMarkupPatch.h"

namespace {

platform::ComPtr<IHTMLElement> ById(IHTMLDocument2* doc, const char16_t* id) {
  auto d3 = webtext::QueryAs<IHTMLDocument3>(doc, IID_IHTMLDocument3);
  IHTMLElement* element = nullptr;
  if (d3) d3->getElementById(ATL::CComBSTR(id), &element);
  return platform::ComPtr<IHTMLElement>::Adopt(element);
}

std::u16string Inner(IHTMLElement* element) {
  ATL::CComBSTR html;
  element->get_innerHTML(&html.m_str);
  return html.m_str ? std::u16string(html.m_str) : u"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string input = fuzz::Bytes(data, size);
  const std::size_t nul = input.find('\0');
  const std::string shown = input.substr(0, nul);
  const std::string markup = nul == std::string::npos ? std::string() : input.substr(nul + 1);
  IHTMLDocument2* loaded = nullptr;
  FUZZ_CHECK(html::LoadDocument("<div id='a'></div><div id='b'></div>", &loaded) == S_OK && loaded);
  const auto doc = platform::ComPtr<IHTMLDocument2>::Adopt(loaded);
  auto patched = ById(doc.get(), u"a");
  auto whole = ById(doc.get(), u"b");
  FUZZ_CHECK(patched && whole);
  patched->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(shown).c_str()));
  const std::u16string before = Inner(patched.get());
  if (!webtext::PatchPrefixedMarkup(patched.get(), shown, markup)) {
    FUZZ_CHECK(Inner(patched.get()) == before);  // refused: the page as it was
    return 0;
  }
  whole->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(markup).c_str()));
  FUZZ_CHECK(Inner(patched.get()) == Inner(whole.get()));
  return 0;
}
