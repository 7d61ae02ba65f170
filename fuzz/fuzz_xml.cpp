// Outside XML through the document layer: parsing, the inner-XML replacement with its
// wrapper document, serialising, and XPath with the document's own prefixes.
// Input: expression, a zero byte, inner XML, a zero byte, document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16)) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t first = input.find('\0');
  const std::size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
  if (second == std::string::npos) return 0;
  const std::string expression = input.substr(0, first);
  const std::string inner = input.substr(first + 1, second - first - 1);
  const std::string text = input.substr(second + 1);

  groundwork::XmlDocHandle doc(ParseXML(text.data(), static_cast<int>(text.size())));
  if (!doc) return 0;
  std::vector<xmlNode*> nodes;
  DoXPath(expression.c_str(), doc.get(), nodes, "d");
  xmlNode* target = GetXMLRoot(doc.get());
  if (target && target->children && target->children->type == XML_ELEMENT_NODE) target = target->children;
  if (target && SetInnerXml(target, inner.c_str(), {{"p", "urn:p"}})) {
    GetInnerXml(target);
  }
  const std::string xml = GetXML(doc.get());
  groundwork::XmlDocHandle again(ParseXML(xml.c_str(), -1));
  CDoXPath evaluator(doc.get(), "d");
  evaluator.DoXPath(expression.c_str());
  GetNodeCount(expression.c_str(), doc.get(), "d");
  return 0;
}
