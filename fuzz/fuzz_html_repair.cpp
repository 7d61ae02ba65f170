// HTML and damaged XML from outside (form pages, server replies, chart markup) through the
// language pre-pass and the libtidy repair. The pre-pass only ever removes text; a
// repaired page parses as XML.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "groundwork/HtmlRepair.h"
#include "groundwork/XmlUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string text = input.substr(0, input.find('\0'));

  const std::string prepared = groundwork::RemoveLanguageAttributes(text);
  if (prepared.size() > text.size()) std::abort();

  std::string report;
  const std::string xhtml = ConvertHtmlToXHtml(text.c_str(), &report);
  (void)xhtml;

  std::string fixed;
  if (FixXml(text.c_str(), fixed, &report) && fixed.empty()) std::abort();
  return 0;
}
