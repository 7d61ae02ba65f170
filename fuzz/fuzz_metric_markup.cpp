// The metric XML of a project file as the printed page of the metric document reads it:
// the table made read-only and the chart of the selected metric, with display keys written
// for variables without one. Input: the metric XML. The page is empty or well-formed, and
// asking again writes no further key.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/metrics/MetricDocument.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlUtil.h"

namespace {

constexpr char kStylesheet[] =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'"
    " xmlns:clv='http://schemas.corvanta.com/clv/2005'>"
    "<xsl:template match='/metrics'><HTML><BODY>"
    "<xsl:for-each select=\"metric[@selected='true']/variable\"><SPAN contenteditable='true'>"
    "<xsl:value-of select='@name'/></SPAN></xsl:for-each>"
    "<DIV id='MetricGraph' clv:control='graph'/><DIV clv:control='graph'/></BODY></HTML></xsl:template>"
    "</xsl:stylesheet>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Reader reader(data, size);
  const std::string xml = reader.Rest();
  CMetricDocument doc;
  doc.GetMetricsXSLT()->SetUTF8(kStylesheet);
  doc.GetMetricsXML()->SetUTF8(xml.c_str());
  const std::string page = doc.GetMarkup(0);
  if (!page.empty()) {
    groundwork::XmlDocHandle parsed(ParseXML(page.c_str(), -1));
    FUZZ_CHECK(parsed != nullptr);
  }
  const auto keys = doc.GetPropertyMap()->GetProperties()->GetCount();
  FUZZ_CHECK(doc.GetMarkup(5) == page);
  FUZZ_CHECK(doc.GetPropertyMap()->GetProperties()->GetCount() == keys);
  return 0;
}
