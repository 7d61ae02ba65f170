// The text helpers between HTML and plain text over outside text, one per selector value
// (the input's first byte; the rest is UTF-8 text):
//   0  escaping and unescaping: what HtmlEscape wrote, HtmlUnescape gives back unchanged
//      (text without CR LF, which escaping turns into a space or a line-break tag);
//   1  escaping with each set of options, in UTF-16 and UTF-8: no markup character survives;
//   2  HTML to plain text, with and without line breaks: never longer than the markup;
//   3  the removal of the declarations before an HTML text is embedded: removal only;
//   4  the web-page test: the path, a NUL, the list of extensions.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"

namespace {

bool HoldsMarkup(const std::u16string& text) { return text.find_first_of(u"<>\"") != std::u16string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t selector = in.Byte();
  switch (selector % 5) {
    case 0: {
      const std::u16string text = fuzz::UpToNul(groundwork::FromUtf8(in.Rest()));
      if (text.find(u"\r\n") != std::u16string::npos) return 0;
      const std::u16string escaped = groundwork::HtmlEscape(text.c_str(), false, false, false);
      FUZZ_CHECK(groundwork::HtmlUnescape(escaped.c_str()) == text);
      break;
    }
    case 1: {
      const std::string utf8 = fuzz::UpToNul(in.Rest());
      const std::u16string text = groundwork::FromUtf8(utf8);
      for (int flags = 0; flags < 8; ++flags) {
        const std::u16string wide = groundwork::HtmlEscape(text.c_str(), flags & 1, flags & 2, flags & 4);
        const std::u16string fromNarrow =
            groundwork::FromUtf8(groundwork::HtmlEscape(utf8.c_str(), flags & 1, flags & 2, flags & 4));
        // Line-break tags are the one markup escaping writes.
        std::u16string withoutBreaks = wide;
        for (std::size_t at; (at = withoutBreaks.find(u"<br/>")) != std::u16string::npos;) withoutBreaks.erase(at, 5);
        FUZZ_CHECK(!HoldsMarkup(withoutBreaks));
        FUZZ_CHECK(fromNarrow == wide);
      }
      break;
    }
    case 2: {
      const std::u16string html = fuzz::UpToNul(groundwork::FromUtf8(in.Rest()));
      for (bool keep : {false, true})
        FUZZ_CHECK(groundwork::ConvertHtmlToPlainText(html.c_str(), keep).size() <= html.size());
      break;
    }
    case 3: {
      const std::string html = fuzz::UpToNul(in.Rest());
      FUZZ_CHECK(groundwork::SafeHtml(html.c_str()).size() <= html.size());
      break;
    }
    case 4: {
      const std::u16string path = groundwork::FromUtf8(in.Text());
      const std::u16string extensions = groundwork::FromUtf8(fuzz::UpToNul(in.Rest()));
      (void)groundwork::IsWebPageOrWebFile(path.c_str(), extensions.c_str());
      break;
    }
  }
  return 0;
}
