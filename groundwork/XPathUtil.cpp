#include "groundwork/XPathUtil.h"

#include <libxml/xpathInternals.h>

#include <memory>
#include <string_view>

#include "groundwork/DebugHelper.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

using groundwork::ToXmlChar;

namespace {

struct XPathObjectFree {
  void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
using XPathObjectHandle = std::unique_ptr<xmlXPathObject, XPathObjectFree>;

// Evaluates on the context with the given context node.
XPathObjectHandle Evaluate(xmlXPathContext* context, const char* expression, xmlNode* contextNode) {
  if (!context || !expression) return nullptr;
  if (contextNode) context->node = contextNode;
  XPathObjectHandle result(xmlXPathEvalExpression(ToXmlChar(expression), context));
  groundwork::ResetFPU();
  return result;
}

// Namespace nodes of a result are copies that die with the result object, so they are
// never handed out; every other node belongs to the document.
bool IsDocumentNode(const xmlNode* node) { return node && node->type != XML_NAMESPACE_DECL; }

xmlNode* FirstNode(const XPathObjectHandle& result) {
  if (!result || result->type != XPATH_NODESET || !result->nodesetval) return nullptr;
  const xmlNodeSet* set = result->nodesetval;
  for (int i = 0; i < set->nodeNr; ++i) {
    if (IsDocumentNode(set->nodeTab[i])) return set->nodeTab[i];
  }
  return nullptr;
}

void AppendNodes(const XPathObjectHandle& result, std::vector<xmlNode*>& nodes) {
  if (!result || result->type != XPATH_NODESET || !result->nodesetval) return;
  const xmlNodeSet* set = result->nodesetval;
  if (set->nodeNr <= 0) return;
  nodes.reserve(nodes.size() + static_cast<size_t>(set->nodeNr));
  for (int i = 0; i < set->nodeNr; ++i) {
    if (IsDocumentNode(set->nodeTab[i])) nodes.push_back(set->nodeTab[i]);
  }
}

bool IsNameStart(unsigned char c) { return platform::IsAsciiLetter(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || platform::IsAsciiDigit(c) || c == '-' || c == '.'; }

// Every word of the expression that stands before a single ":", the prefixes it may use.
// Words inside string literals are taken too; looking them up is merely wasted.
std::vector<std::string> PrefixesIn(const char* expression) {
  std::vector<std::string> prefixes;
  const std::string_view text(expression);
  for (std::size_t i = 0; i < text.size();) {
    if (!IsNameStart(static_cast<unsigned char>(text[i])) ||
        (i > 0 && IsNameChar(static_cast<unsigned char>(text[i - 1])))) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && IsNameChar(static_cast<unsigned char>(text[end]))) ++end;
    if (end < text.size() && text[end] == ':' && (end + 1 == text.size() || text[end + 1] != ':')) {
      prefixes.emplace_back(text.substr(i, end - i));
    }
    i = end;
  }
  return prefixes;
}

xmlNode* FirstElement(xmlNode* node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

// The element after `node` in document order within root's tree, children first.
xmlNode* NextElementInTree(xmlNode* node, xmlNode* root) {
  if (xmlNode* child = FirstElement(node->children)) return child;
  for (; node && node != root; node = node->parent) {
    if (xmlNode* sibling = FirstElement(node->next)) return sibling;
  }
  return nullptr;
}

// Rejected expressions are reported by their empty result, not printed.
void IgnoreError(void*, xmlErrorPtr) {}

xmlXPathContext* NewContext(xmlDoc* doc) {
  xmlXPathContext* context = doc ? xmlXPathNewContext(doc) : nullptr;
  if (context) context->error = &IgnoreError;
  return context;
}

}  // namespace

// ---- CDoXPath ---------------------------------------------------------------------------

CDoXPath::CDoXPath(_xmlDoc* doc, const char* defaultPrefix) : m_ownsDocument(false), m_doc(doc), m_context(nullptr) {
  CreateContext(defaultPrefix);
}

CDoXPath::CDoXPath(const char* xml, const char* defaultPrefix)
    : m_ownsDocument(true), m_doc(ParseXML(xml, -1)), m_context(nullptr) {
  CreateContext(defaultPrefix);
}

CDoXPath::~CDoXPath() {
  if (m_context) xmlXPathFreeContext(m_context);
  if (m_ownsDocument) FreeXMLDoc(m_doc);
}

void CDoXPath::CreateContext(const char* defaultPrefix) {
  if (!m_doc) return;
  if (m_context) xmlXPathFreeContext(m_context);
  m_knownPrefixes.clear();
  m_context = NewContext(m_doc);
  if (!m_context) return;
  xmlNode* root = xmlDocGetRootElement(m_doc);
  if (!root) return;
  m_context->node = root;
  if (!defaultPrefix) return;
  for (xmlNs* ns = root->nsDef; ns; ns = ns->next) {
    if (!ns->prefix) {
      if (ns->href) xmlXPathRegisterNs(m_context, ToXmlChar(defaultPrefix), ns->href);
      break;
    }
  }
}

// Binds each prefix that the expression may use and that was not looked for yet to its
// first declaration in document order (root first, then children in pre-order). The walk
// ends as soon as every wanted prefix is found, so expressions without prefixes cost nothing.
void CDoXPath::BindPrefixesOf(const char* expression) {
  xmlNode* root = m_context && expression ? xmlDocGetRootElement(m_doc) : nullptr;
  if (!root) return;
  std::vector<std::string> wanted;
  for (std::string& prefix : PrefixesIn(expression)) {
    if (m_knownPrefixes.insert(prefix).second) wanted.push_back(std::move(prefix));
  }
  std::size_t remaining = wanted.size();
  for (xmlNode* element = root; element && remaining > 0; element = NextElementInTree(element, root)) {
    for (xmlNs* ns = element->nsDef; ns && remaining > 0; ns = ns->next) {
      if (!ns->prefix || !ns->href) continue;
      for (std::string& prefix : wanted) {
        if (!prefix.empty() && prefix == groundwork::FromXmlChar(ns->prefix)) {
          xmlXPathRegisterNs(m_context, ns->prefix, ns->href);
          prefix.clear();  // found: later declarations do not count
          --remaining;
          break;
        }
      }
    }
  }
}

xmlXPathObject* CDoXPath::Evaluate(const char* expression, _xmlNode* contextNode) {
  BindPrefixesOf(expression);
  return ::Evaluate(m_context, expression, contextNode).release();
}

_xmlNode* CDoXPath::DoXPath(const char* expression, _xmlNode* contextNode) {
  return FirstNode(XPathObjectHandle(Evaluate(expression, contextNode)));
}

void CDoXPath::DoXPath(const char* expression, std::vector<_xmlNode*>& nodes, _xmlNode* contextNode) {
  AppendNodes(XPathObjectHandle(Evaluate(expression, contextNode)), nodes);
}

// ---- Free functions with namespaces -----------------------------------------------------

void DoXPath(const char* expression, _xmlDoc* doc, std::vector<_xmlNode*>& nodes, const char* defaultPrefix) {
  if (!doc || !expression) return;
  CDoXPath(doc, defaultPrefix).DoXPath(expression, nodes);
}

void DoXPath(const char* expression, _xmlNode* node, std::vector<_xmlNode*>& nodes, const char* defaultPrefix) {
  if (!node || !node->doc || !expression) return;
  CDoXPath(node->doc, defaultPrefix).DoXPath(expression, nodes, node);
}

_xmlNode* DoXPath(const char* expression, _xmlDoc* doc, const char* defaultPrefix) {
  if (!doc || !expression) return nullptr;
  return CDoXPath(doc, defaultPrefix).DoXPath(expression);
}

_xmlNode* DoXPath(const char* expression, _xmlNode* node, const char* defaultPrefix) {
  if (!node || !node->doc || !expression) return nullptr;
  return CDoXPath(node->doc, defaultPrefix).DoXPath(expression, node);
}

int GetNodeCount(const char* expression, _xmlDoc* doc, const char* defaultPrefix) {
  std::vector<_xmlNode*> nodes;
  DoXPath(expression, doc, nodes, defaultPrefix);
  return static_cast<int>(nodes.size());
}

int GetNodeCount(const char* expression, _xmlNode* node, const char* defaultPrefix) {
  std::vector<_xmlNode*> nodes;
  DoXPath(expression, node, nodes, defaultPrefix);
  return static_cast<int>(nodes.size());
}

// ---- Without namespaces -----------------------------------------------------------------

CSimpleXPathHelper::CSimpleXPathHelper(_xmlDoc* doc) : m_doc(doc), m_context(NewContext(doc)) {}

CSimpleXPathHelper::CSimpleXPathHelper(_xmlNode* node)
    : m_doc(node ? node->doc : nullptr), m_context(NewContext(m_doc)) {}

CSimpleXPathHelper::~CSimpleXPathHelper() {
  if (m_context) xmlXPathFreeContext(m_context);
}

xmlXPathObject* CSimpleXPathHelper::Evaluate(const char* expression, _xmlNode* contextNode) {
  if (!m_doc) return nullptr;
  xmlNode* node = contextNode ? contextNode : xmlDocGetRootElement(m_doc);
  if (!node) return nullptr;
  return ::Evaluate(m_context, expression, node).release();
}

_xmlNode* CSimpleXPathHelper::DoXPath(const char* expression, _xmlNode* contextNode) {
  return FirstNode(XPathObjectHandle(Evaluate(expression, contextNode)));
}

void CSimpleXPathHelper::DoXPath(const char* expression, std::vector<_xmlNode*>& nodes, _xmlNode* contextNode) {
  AppendNodes(XPathObjectHandle(Evaluate(expression, contextNode)), nodes);
}

_xmlNode* SimpleDoXPath(const char* expression, _xmlNode* node) {
  return node ? CSimpleXPathHelper(node).DoXPath(expression, node) : nullptr;
}

_xmlNode* SimpleDoXPath(const char* expression, _xmlDoc* doc) { return CSimpleXPathHelper(doc).DoXPath(expression); }

void SimpleDoXPath(const char* expression, _xmlNode* node, std::vector<_xmlNode*>& nodes) {
  if (node) CSimpleXPathHelper(node).DoXPath(expression, nodes, node);
}

void SimpleDoXPath(const char* expression, _xmlDoc* doc, std::vector<_xmlNode*>& nodes) {
  CSimpleXPathHelper(doc).DoXPath(expression, nodes);
}

// ---- String literals --------------------------------------------------------------------

std::string SafeXPathString(std::string text) {
  const bool hasQuote = text.find('"') != std::string::npos;
  if (!hasQuote) return '"' + text + '"';
  if (text.find('\'') == std::string::npos) return '\'' + text + '\'';
  // Both occur: apostrophe-quoted pieces joined by the apostrophe as a double-quoted string.
  // (The apostrophe never occurs inside a multi-byte UTF-8 sequence.)
  std::string result = "concat('";
  for (char c : text) {
    if (c == '\'') {
      result += "',\"'\",'";
    } else {
      result += c;
    }
  }
  result += "')";
  return result;
}
