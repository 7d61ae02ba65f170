// Outside XML read into compact records (in place where it may be) against libxml2's own
// tree of a copy of the same text: the same answer (refused, recovered or not), every
// element, attribute and text the same to a reader, and the tree built back from the
// records writing the very same bytes.

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "groundwork/XmlCompactTree.h"
#include "groundwork/XmlUtil.h"

namespace {

using groundwork::CCompactXml;

bool IsTextNode(const xmlNode* node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

// The records of each element against its libxml2 node, as the contents storage reads them.
void CompareElements(const CCompactXml& tree, const xmlNode* top, const CCompactXml::Node* record) {
  std::vector<std::pair<const xmlNode*, const CCompactXml::Node*>> pending{{top, record}};
  while (!pending.empty()) {
    const auto [node, element] = pending.back();
    pending.pop_back();
    FUZZ_CHECK(element && element->kind == CCompactXml::Kind::kElement);
    FUZZ_CHECK(std::strcmp(reinterpret_cast<const char*>(node->name), element->name) == 0);
    int attributes = 0;
    for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next, ++attributes) {
      FUZZ_CHECK(attributes < element->attributes);
      const CCompactXml::Node* record = element + 1 + attributes;
      FUZZ_CHECK(std::strcmp(reinterpret_cast<const char*>(attribute->name), record->name) == 0);
      const xmlNode* value = attribute->children;
      FUZZ_CHECK(
          std::strcmp(value && value->content ? reinterpret_cast<const char*>(value->content) : "", record->text) == 0);
      // A name read finds the first attribute of that name, as libxml2's lookup does.
      const xmlAttr* first = xmlHasProp(const_cast<xmlNode*>(node), attribute->name);
      const CCompactXml::Node* found = CCompactXml::Attribute(element, record->name);
      FUZZ_CHECK(found && first && (first == attribute) == (found == record));
    }
    FUZZ_CHECK(attributes == element->attributes);
    FUZZ_CHECK(GetNodeValue(const_cast<xmlNode*>(node)) == tree.JoinedText(element));
    const xmlNode* child = node->children;
    if (child && !child->next && IsTextNode(child)) {
      FUZZ_CHECK(element->textKind != CCompactXml::Kind::kNone && !element->child);
      continue;
    }
    FUZZ_CHECK(element->textKind == CCompactXml::Kind::kNone);
    const CCompactXml::Node* next = tree.FirstChild(element);
    for (; child; child = child->next, next = tree.Next(next)) {
      FUZZ_CHECK(next);
      if (child->type == XML_ELEMENT_NODE)
        pending.emplace_back(child, next);
      else
        FUZZ_CHECK(next->kind != CCompactXml::Kind::kElement);
    }
    FUZZ_CHECK(!next);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text = fuzz::Bytes(data, size);
  bool expectedRecovered = false;
  groundwork::XmlDocHandle expected(ParseXMLRecovering(text, &expectedRecovered));
  CCompactXml tree;
  bool recovered = false;
  // Read in place where the text allows (a std::string ends in a zero byte).
  XmlParseRequest request;
  request.terminated = true;
  const bool parsed = tree.Parse(text, request, &recovered);
  const bool hasRoot = expected && xmlDocGetRootElement(expected.get());
  FUZZ_CHECK(parsed == hasRoot);
  if (!parsed) return 0;
  FUZZ_CHECK(recovered == expectedRecovered);
  if (tree.IsCompact()) {
    CompareElements(tree, xmlDocGetRootElement(expected.get()), tree.Root());
    FUZZ_CHECK(tree.Materialize());
  }
  FUZZ_CHECK(GetXML(tree.Document()) == GetXML(expected.get()));
  return 0;
}
