// The form page's stored data path of a formula control: the input's first line is the
// control's id, the rest the stored "clv:formula-xpath-to-data" (UTF-8). Checks that a
// path accepted as stored can select nothing but fields with the control's id, and that
// the paths the rule builds for that id are always accepted.

#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/htmlview/FormulaResults.h"
#include "platform/base/Utf.h"

namespace {

// A data XML with the id's field at every place a path can name, and fields of other ids.
groundwork::XmlDocHandle DataFor(const std::string& id) {
  groundwork::XmlDocHandle doc(NewXML("Form"));
  _xmlNode* root = GetXMLRoot(doc.get());
  _xmlNode* table = CreateNode(root, "DataTable", nullptr);
  SetNodeAttrib(table, "id", id.c_str());
  for (const char* section : {"Header", "Body"}) {
    _xmlNode* row = CreateNode(CreateNode(table, section, nullptr), "Row", nullptr);
    for (const char* other : {"", "x"}) SetNodeAttrib(CreateNode(row, "Field", "v"), "id", (id + other).c_str());
  }
  SetNodeAttrib(CreateNode(root, "Field", "v"), "id", id.c_str());
  SetNodeAttrib(CreateNode(root, "Field", "secret"), "id", "other");
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string id = input.substr(0, newline);
  const std::string path = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  const std::u16string wideId = platform::FromUtf8(id);
  const std::string utf8Id = platform::ToUtf8(wideId);

  for (int row : {-1, 0, 3})
    for (const char16_t* section : {u"", u"body", u"footer"})
      FUZZ_CHECK(IsFormulaDataPathShape(FormulaDataPath(wideId, {wideId, section, row, row}), wideId));
  FUZZ_CHECK(IsFormulaDataPathShape(FormulaDataPath(wideId, {}), wideId));

  if (!IsFormulaDataPathShape(path, wideId)) return 0;
  groundwork::XmlDocHandle doc = DataFor(utf8Id);
  std::vector<_xmlNode*> nodes;
  DoXPath(path.c_str(), doc.get(), nodes);
  for (_xmlNode* node : nodes) {
    FUZZ_CHECK(node->type == XML_ELEMENT_NODE && GetNodeName(node) == "Field");
    FUZZ_CHECK(GetNodeAttrib(node, "id") == utf8Id);
  }
  return 0;
}
