#pragma once
// XPath 1.0 queries over the documents of XmlUtil. Two families:
// - CDoXPath and the DoXPath/GetNodeCount functions make the document's own namespace
//   prefixes usable in expressions (the first declaration of each prefix in document
//   order), and can bind the root's default namespace to a prefix the caller names;
// - CSimpleXPathHelper and SimpleDoXPath register no namespaces at all.
// Results are nodes of the evaluated document, never the caller's; they stay valid while
// the document lives. Vectors are appended to, never cleared. Expressions that fail or
// whose value is not a node set give no nodes. Nothing throws.

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <string>
#include <unordered_set>
#include <vector>

class CDoXPath {
 public:
  // Borrows the document (never frees it).
  CDoXPath(_xmlDoc* doc, const char* defaultPrefix);
  // Parses the text and owns the result; a text that does not parse gives an evaluator
  // that finds nothing.
  CDoXPath(const char* xml, const char* defaultPrefix);
  ~CDoXPath();
  CDoXPath(const CDoXPath&) = delete;
  CDoXPath& operator=(const CDoXPath&) = delete;

  // Creates the context on the document's root and binds the default prefix to the root's
  // default namespace. The document's prefixes are bound as expressions name them.
  void CreateContext(const char* defaultPrefix);

  // With a null context node, the node of the previous call (at first the root) is kept.
  _xmlNode* DoXPath(const char* expression, _xmlNode* contextNode = nullptr);
  void DoXPath(const char* expression, std::vector<_xmlNode*>& nodes, _xmlNode* contextNode = nullptr);

 private:
  xmlXPathObject* Evaluate(const char* expression, _xmlNode* contextNode);
  void BindPrefixesOf(const char* expression);

  bool m_ownsDocument;
  _xmlDoc* m_doc;
  xmlXPathContext* m_context;
  // Prefixes already looked for in the document, found or not.
  std::unordered_set<std::string> m_knownPrefixes;
};

// One evaluation each, with a CDoXPath on the document: against the document (context node
// its root) or against the node's document (context node the node).
void DoXPath(const char* expression, _xmlDoc* doc, std::vector<_xmlNode*>& nodes, const char* defaultPrefix = nullptr);
void DoXPath(const char* expression, _xmlNode* node, std::vector<_xmlNode*>& nodes,
             const char* defaultPrefix = nullptr);
_xmlNode* DoXPath(const char* expression, _xmlDoc* doc, const char* defaultPrefix = nullptr);
_xmlNode* DoXPath(const char* expression, _xmlNode* node, const char* defaultPrefix = nullptr);
int GetNodeCount(const char* expression, _xmlDoc* doc, const char* defaultPrefix = nullptr);
int GetNodeCount(const char* expression, _xmlNode* node, const char* defaultPrefix = nullptr);

class CSimpleXPathHelper {
 public:
  explicit CSimpleXPathHelper(_xmlDoc* doc);
  explicit CSimpleXPathHelper(_xmlNode* node);
  ~CSimpleXPathHelper();
  CSimpleXPathHelper(const CSimpleXPathHelper&) = delete;
  CSimpleXPathHelper& operator=(const CSimpleXPathHelper&) = delete;

  // A null context node means the root element, on every call.
  _xmlNode* DoXPath(const char* expression, _xmlNode* contextNode = nullptr);
  void DoXPath(const char* expression, std::vector<_xmlNode*>& nodes, _xmlNode* contextNode = nullptr);
  _xmlDoc* GetXMLDoc() const { return m_doc; }

 private:
  xmlXPathObject* Evaluate(const char* expression, _xmlNode* contextNode);

  _xmlDoc* m_doc;
  xmlXPathContext* m_context;
};

// One evaluation each without namespaces: context node the node, or the document's root.
_xmlNode* SimpleDoXPath(const char* expression, _xmlNode* node);
_xmlNode* SimpleDoXPath(const char* expression, _xmlDoc* doc);
void SimpleDoXPath(const char* expression, _xmlNode* node, std::vector<_xmlNode*>& nodes);
void SimpleDoXPath(const char* expression, _xmlDoc* doc, std::vector<_xmlNode*>& nodes);

// An XPath expression whose value is exactly the text: the text in double quotes, else in
// apostrophes, else a concat() of apostrophe-quoted pieces joined by "'".
std::string SafeXPathString(std::string text);
