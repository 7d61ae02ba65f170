// Stylesheets that come with project files (forms, metric pages, diagram markup) applied
// to any XML through the restricted transform, once from the texts and once compiled: every
// transform ends within a budget of its own, so both answer alike, and a result is XML
// that reads back. Input: the stylesheet, NUL, the input document.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"

using groundwork::XmlDocHandle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  fuzz::Reader in(data, size);
  const std::string stylesheet = in.Text();
  const std::string input = in.Text();
  const std::string result = DoRestrictedXSLT(stylesheet.c_str(), input.c_str());
  if (!result.empty()) FUZZ_CHECK(XmlDocHandle(ParseXML(result.c_str(), int(result.size()))) != nullptr);

  XmlDocHandle styleDoc(ParseXML(stylesheet.c_str(), -1));
  XmlDocHandle inputDoc(ParseXML(input.c_str(), -1));
  if (!styleDoc || !inputDoc) return 0;
  const CRestrictedStylesheet compiled(styleDoc.get());
  XmlDocHandle applied(compiled.Apply(inputDoc.get()));
  FUZZ_CHECK(GetXML(applied.get()) == result);
  return 0;
}
