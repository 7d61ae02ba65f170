#pragma once
// The operations that the upgrade steps share over the contents document (root "Package")
// and the XML documents that its storages keep as text, and the conventions for objects
// that steps add: a new object identity, counting up a collection, adding a property
// entry. None reports a failure: a missing node, an XPath without matches, storage text
// that is not XML or a missing resource leaves that part of the document as it was.
//
// XPaths are evaluated with the document's own namespace prefixes bound (CDoXPath), without
// a prefix for a default namespace; an element name without a prefix matches only elements
// in no namespace.

#include <libxml/tree.h>

#include <functional>
#include <string>
#include <vector>

namespace Upgrade {

using NodeList = std::vector<xmlNode*>;

// Appends the nodes that the XPath selects in the document, in document order.
void AppendXPathNodes(const char* xpath, xmlDoc* doc, NodeList& nodes);
NodeList XPathNodes(const char* xpath, xmlDoc* doc);
// The first node that the XPath selects, relative to the node; null when none.
xmlNode* FirstXPathNode(const char* xpath, xmlNode* context);

// Appends an empty child element of that name (in the parent's namespace) unless the
// parent has one; the new element, or null when there was one already.
xmlNode* EnsureChildElement(xmlNode* parent, const char* name);
// EnsureChildElement for every node that the XPath selects.
void EnsureChildElements(const char* xpath, xmlDoc* doc, const char* name);

// The text of a storage's "Data" element: its leading CDATA sections joined (a text that
// holds "]]>" is stored as several adjacent sections); empty when its first child is no
// CDATA section.
std::string GetStorageText(xmlNode* data);
// Replaces that text: a node without children gets a CDATA section, a node whose first
// child is a CDATA section gets the text in it and loses the sections that followed it;
// a node whose first child is of another kind is left alone.
void SetStorageText(xmlNode* data, const std::string& text);

// For every node that the XPath selects (fixed before any edit): parses its storage text
// and, when it parses, calls the step with the document and writes the document back,
// serialised, whether or not the step changed it.
void ForEachStorageDocument(const char* xpath, xmlDoc* doc, const std::function<void(xmlDoc*)>& step);

// The module whose resources the steps ask for.
inline constexpr char kUpgradeModule[] = "upgrade.dll";
// Moves the root of the XML resource under the parent, every "oid" in it renewed. False,
// with nothing changed, when the resource is missing, empty or not XML.
bool InsertResourceXml(xmlNode* parent, const char* resourceName);
// Writes the resource's text, unchanged, as the storage text of every selected node.
void ReplaceCDataFromResource(const char* xpath, xmlDoc* doc, const char* resourceName);

// A new object identity: a random GUID in braces, upper-case, 38 characters.
std::string NewObjectId();
// Adds one to the element's "count" (text that is no integer counts as 0).
void CountUp(xmlNode* collection);
// The element's content replaced by the text, stored literally.
void SetElementText(xmlNode* element, const char* text);
// Appends a "Property" object with the id, a new identity, "Name" and "Value" to the
// "Propertys" collection and counts it up; the new element.
xmlNode* AddPropertyEntry(xmlNode* propertys, const char* id, const char* name, const char* value);

}  // namespace Upgrade
