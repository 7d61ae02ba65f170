// The diagram markup over crafted diagram XML: the colour rewrite and a copying transform
// stay bounded and never read outside the tree.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/processmap/DiagramMarkup.h"

namespace {

const std::string kCopySheet =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"@*|node()\"><xsl:copy><xsl:apply-templates select=\"@*|node()\"/></xsl:copy>"
    "</xsl:template></xsl:stylesheet>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TransformDiagramXml(text.c_str(), kCopySheet.c_str(), static_cast<int>(kCopySheet.size()));
  return 0;
}
