/*
 * Edits the contents document of a project and the XML documents that it holds as CDATA text.
 * ForEachStorageDocument parses such a text, makes an evaluator for it current, runs the step and
 * writes the serialised result back through ReplaceStorageText. AppendXPathNodes uses the current
 * evaluator when it is asked about that same document and otherwise makes one for the single
 * query. InsertResourceXml and AddPropertyEntry take new identities from NewObjectId for what they
 * add. Queries give complete node lists before an edit starts, so the edits do not disturb the
 * loops.
 */
#include "upgrade/UpgradeOperations.h"

#include <string_view>

#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace Upgrade {

namespace {

constexpr char kPropertyClass[] = "7B0900F4-32F2-4c4d-AA31-E0D3EBE70FAE";

bool IsCData(const xmlNode* node) { return node && node->type == XML_CDATA_SECTION_NODE; }

// The resource's text, exactly its bytes; empty when there is none.
std::string ResourceText(const char* name) {
  void* data = nullptr;
  int size = 0;
  if (!groundwork::GetResourceData(name, "XML", kUpgradeModule, &data, &size) || !data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The evaluator of the storage document that a step is editing: binding a prefix walks the
// whole document, so one evaluator serves every query of a visit. It lives only while the
// step runs on that document.
struct CurrentEvaluator {
  xmlDoc* doc = nullptr;
  CDoXPath* evaluator = nullptr;
};
// Per thread, so a step never meets the evaluator of another thread's document. A null doc means
// that none is current; AppendXPathNodes turns away a null document first, so it cannot match that
// state.
thread_local CurrentEvaluator g_current;

// Makes an evaluator current for one scope. The destructor puts back the one before, so a storage
// document handled inside another's step leaves the outer step its own evaluator.
class CScopedEvaluator {
 public:
  explicit CScopedEvaluator(xmlDoc* doc) : m_previous(g_current), m_evaluator(doc, nullptr) {
    g_current = {doc, &m_evaluator};
  }
  ~CScopedEvaluator() { g_current = m_previous; }
  CScopedEvaluator(const CScopedEvaluator&) = delete;
  CScopedEvaluator& operator=(const CScopedEvaluator&) = delete;

 private:
  CurrentEvaluator m_previous;
  CDoXPath m_evaluator;
};

}  // namespace

void AppendXPathNodes(const char* xpath, xmlDoc* doc, NodeList& nodes) {
  if (!doc || !GetXMLRoot(doc)) return;
  if (g_current.doc == doc) {
    g_current.evaluator->DoXPath(xpath, nodes);
    return;
  }
  CDoXPath evaluator(doc, nullptr);
  evaluator.DoXPath(xpath, nodes);
}

NodeList XPathNodes(const char* xpath, xmlDoc* doc) {
  NodeList nodes;
  AppendXPathNodes(xpath, doc, nodes);
  return nodes;
}

xmlNode* FirstXPathNode(const char* xpath, xmlNode* context) {
  return context && context->doc ? DoXPath(xpath, context) : nullptr;
}

xmlNode* EnsureChildElement(xmlNode* parent, const char* name) {
  if (!parent || FirstXPathNode(name, parent)) return nullptr;
  return CreateNode(parent, name, nullptr);
}

void EnsureChildElements(const char* xpath, xmlDoc* doc, const char* name) {
  for (xmlNode* node : XPathNodes(xpath, doc)) EnsureChildElement(node, name);
}

std::string GetStorageText(xmlNode* data) {
  std::string text;
  // Stops at the first child of another kind, so sections after it are not part of the text.
  for (xmlNode* child = data ? data->children : nullptr; IsCData(child); child = child->next)
    if (child->content) text += groundwork::FromXmlChar(child->content);
  return text;
}

namespace {

void ReplaceStorageText(xmlNode* data, const char* text) {
  if (!data) return;
  xmlNode* first = data->children;
  if (first && !IsCData(first)) return;
  SetCDataValue(data, text);
  // Looked up again, because a node that had no children has its section only now. The sections
  // after it still hold the old text and go.
  first = data->children;
  while (first && IsCData(first->next)) DeleteNode(first->next);
}

}  // namespace

void SetStorageText(xmlNode* data, const std::string& text) { ReplaceStorageText(data, text.c_str()); }

void ForEachStorageDocument(const char* xpath, xmlDoc* doc, const std::function<void(xmlDoc*)>& step) {
  for (xmlNode* node : XPathNodes(xpath, doc)) {
    // A single section is parsed where it stands; adjacent ones are joined first.
    xmlNode* first = node->children;
    if (!IsCData(first)) continue;
    std::string joined;
    // The view points into the joined string or into the node itself, so both must stay unchanged
    // until ParseXML has read it.
    std::string_view text;
    if (IsCData(first->next)) {
      joined = GetStorageText(node);
      text = joined;
    } else if (first->content) {
      text = groundwork::FromXmlChar(first->content);
    }
    if (text.empty()) continue;
    xmlDoc* storage = ParseXML(text.data(), static_cast<int>(text.size()));
    if (!storage) continue;
    groundwork::XmlDocHandle owner(storage);
    {
      // The block ends before the document is serialised, and the evaluator goes before the owner
      // frees the document it is bound to.
      const CScopedEvaluator evaluator(storage);
      step(storage);
    }
    // Serialised as GetXML does, and written back without a copy in between.
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(storage, &out, &size, "UTF-8", 1);
    const groundwork::XmlStringHandle serialised(out);
    ReplaceStorageText(node, serialised && size > 0 ? groundwork::FromXmlChar(serialised.get()) : "");
  }
}

bool InsertResourceXml(xmlNode* parent, const char* resourceName) {
  if (!parent) return false;
  const std::string text = ResourceText(resourceName);
  if (text.empty()) return false;
  xmlDoc* resource = ParseXML(text.c_str(), static_cast<int>(text.size()));
  if (!resource) return false;
  // Done before the move, while the query still runs on the resource alone, so oids already in the
  // target keep their values.
  for (xmlNode* node : XPathNodes("//*[@oid]", resource)) SetNodeAttrib(node, "oid", NewObjectId().c_str());
  xmlNode* root = GetXMLRoot(resource);
  if (root) MoveNode(root, parent);
  // The moved root no longer belongs to this document, so only the remainder is freed.
  FreeXMLDoc(resource);
  return root != nullptr;
}

void ReplaceCDataFromResource(const char* xpath, xmlDoc* doc, const char* resourceName) {
  const std::string text = ResourceText(resourceName);
  if (text.empty()) return;
  for (xmlNode* node : XPathNodes(xpath, doc)) SetStorageText(node, text);
}

std::string NewObjectId() {
  return groundwork::ToUtf8(groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/false));
}

void CountUp(xmlNode* collection) {
  if (!collection) return;
  // A count of "2" becomes "3"; "x" or a missing attribute reads as 0 and becomes "1".
  const int count = groundwork::BaseStrToInt(groundwork::FromUtf8(GetNodeAttrib(collection, "count")).c_str(), 0);
  SetNodeAttrib(collection, "count", std::to_string(count + 1).c_str());
}

void SetElementText(xmlNode* element, const char* text) {
  if (element) SetNodeValue(element, text ? text : "", /*escape=*/true);
}

xmlNode* AddPropertyEntry(xmlNode* propertys, const char* id, const char* name, const char* value) {
  if (!propertys) return nullptr;
  xmlNode* property = CreateNode(propertys, "Property", nullptr);
  SetNodeAttrib(property, "classtype", kPropertyClass);
  SetNodeAttrib(property, "id", id);
  SetNodeAttrib(property, "oid", NewObjectId().c_str());
  SetNodeAttrib(property, "version", "1");
  SetElementText(CreateNode(property, "Name", nullptr), name);
  SetElementText(CreateNode(property, "Value", nullptr), value);
  CountUp(propertys);
  return property;
}

}  // namespace Upgrade
