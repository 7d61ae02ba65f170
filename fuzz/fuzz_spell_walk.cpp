// The spelling walk over a page of any bytes: the first byte picks design or fill-out mode
// and whether the walk starts from a selection of the whole text, the rest is the markup.
// The walk must end: every word it delivers lies ahead of the last, so it can deliver no
// more words than the page has characters (twice: once before and once after wrapping).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/base/ComBSTR.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/io/Htmltext.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view markup(reinterpret_cast<const char*>(data + 1), size - 1);
  IHTMLDocument2* document = nullptr;
  if (html::LoadDocument(markup, &document) != S_OK || !document) return 0;
  if (data[0] & 1) document->put_designMode(ATL::CComBSTR(u"On"));
  if (data[0] & 2) {
    IHTMLElement* body = nullptr;
    IHTMLTxtRange* range = nullptr;
    if (SUCCEEDED(document->get_body(&body)) && body) {
      IHTMLBodyElement* b = nullptr;
      if (SUCCEEDED(body->QueryInterface(IID_IHTMLBodyElement, reinterpret_cast<void**>(&b))) && b) {
        if (SUCCEEDED(b->createTextRange(&range)) && range) {
          range->select();
          range->Release();
        }
        b->Release();
      }
      body->Release();
    }
  }
  {
    CHtmlSpellCheckHelper helper(document);
    std::u16string word;
    std::size_t words = 0;
    const std::size_t bound = 2 * markup.size() + 4;
    while (words <= bound && helper.FindNextWord(word)) ++words;
    FUZZ_CHECK(words <= bound);
  }
  document->Release();
  return 0;
}
