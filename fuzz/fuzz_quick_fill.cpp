// The quick-fill list of a form control (UTF-8 text, as "clv:quick-fill" holds it) on a
// control inside a data table and one outside it. Checks that every kind gives a list
// without a caption when there is no global data, that "column" lists are sorted and
// without repeats, and that a "custom" list has one value per ";" it holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/QuickFill.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

constexpr char kPage[] =
    "<html><body><span id=\"out\" clv:control=\"text\"></span><table id=\"T\"><tbody><tr><td>"
    "<span id=\"in\" clv:control=\"text\"></span></td></tr></tbody></table></body></html>";
constexpr char kData[] =
    "<Form><DataTable id=\"T\"><Body><Row><Field id=\"in\">b</Field></Row><Row><Field id=\"in\">a</Field></Row>"
    "<Row><Field id=\"in\">b</Field></Row></Body></DataTable></Form>";

platform::ComPtr<IHTMLElement> ById(IHTMLDocument2* document, const char16_t* id) {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  IHTMLElement* found = nullptr;
  if (document3) document3->getElementById(ATL::CComBSTR(id), &found);
  return platform::ComPtr<IHTMLElement>::Adopt(found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string quickFill = platform::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  // A page's attribute never holds U+0000: the HTML parser reads it as U+FFFD (and stored
  // XHTML cannot carry it). The whole input reaches the control, its NULs as a page holds them.
  std::replace(quickFill.begin(), quickFill.end(), u'\0', u'\uFFFD');
  IHTMLDocument2* loaded = nullptr;
  if (html::LoadDocument(kPage, &loaded) != S_OK || !loaded) return 0;
  auto document = platform::ComPtr<IHTMLDocument2>::Adopt(loaded);
  groundwork::XmlDocHandle dataXml(ParseXML(kData, static_cast<int>(sizeof kData - 1)));
  for (const char16_t* id : {u"out", u"in"}) {
    platform::ComPtr<IHTMLElement> control = ById(document.get(), id);
    FUZZ_CHECK(control);
    // The whole text, NULs included: the attribute is set from a string with its length.
    VARIANT value;
    platform::VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = platform::SysAllocStringLen(quickFill.data(), static_cast<UINT>(quickFill.size()));
    FUZZ_CHECK(control->setAttribute(ATL::CComBSTR(u"clv:quick-fill"), value, 0) == S_OK);
    platform::VariantClear(&value);
    const QuickFillItems items = GetQuickFillItems(control.get(), dataXml.get(), nullptr);
    FUZZ_CHECK(items.caption.empty());
    if (quickFill.starts_with(u"column")) {
      FUZZ_CHECK(std::is_sorted(items.values.begin(), items.values.end()));
      FUZZ_CHECK(std::adjacent_find(items.values.begin(), items.values.end()) == items.values.end());
    }
    if (quickFill.starts_with(u"custom") && quickFill.size() > 7)
      FUZZ_CHECK(items.values.size() >= static_cast<size_t>(std::count(quickFill.begin() + 7, quickFill.end(), u';')));
    if (!quickFill.starts_with(u"column") && !quickFill.starts_with(u"custom")) FUZZ_CHECK(items.values.empty());
  }
  return 0;
}
