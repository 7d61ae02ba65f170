// Form XHTML and chart XML from project files through the no-data XML conversion, the
// stylesheet generation and the restricted transform of the one over the other. The input
// is the XHTML, optionally followed by a NUL and the chart XML.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/forms/FormXMLConvert.h"
#include "core/forms/FormXSLTConvert.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  fuzz::ToleratePreconditionAsserts();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string xhtml = input.substr(0, split);
  const std::string graphs = split == std::string::npos ? std::string() : input.substr(split + 1);
  const std::string noData = ConvertXHTMLToFormXML(xhtml.c_str());
  const std::string xslt = CreateFormXSLT(xhtml.c_str(), graphs.c_str());
  if (!noData.empty() && !xslt.empty()) DoRestrictedXSLT(xslt.c_str(), noData.c_str());
  return 0;
}
