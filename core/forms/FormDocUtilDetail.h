#pragma once
// The helpers that the sources of FormDocUtil.h share: element names, text of null
// pointers, queries, and the fields of a row by id. Not for use outside those sources.

#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/forms/FormDataXml.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

namespace formdoc::detail {

inline bool IsElementNamed(const _xmlNode* node, const char* name) {
  return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

inline std::string Utf8(const char16_t* text) { return text ? groundwork::ToUtf8(text) : std::string(); }
inline std::string Text(const char* text) { return text ? text : ""; }

inline std::vector<_xmlNode*> Query(_xmlDoc* doc, const std::string& expression) {
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(expression.c_str(), doc, nodes);
  return nodes;
}

inline std::string TablePath(const std::string& tableId) {
  return "/Form/DataTable[@id=" + formxml::XPathLiteral(tableId) + "]";
}

inline bool IsFieldWithId(_xmlNode* node, const std::string& id) {
  return node->type == XML_ELEMENT_NODE && IsElementNamed(node, formxml::kField) &&
         NodeAttribIs(node, formxml::kId, id);
}

// What "//DataTable[@id=...]" finds, walked directly: the first element "DataTable" in no
// namespace, in document order, whose "id" in no namespace is the id. The query's generic
// walk over every node cost a sort of a long table more than its comparisons.
inline _xmlNode* FindDataTable(_xmlDoc* doc, const std::string& id) {
  if (!doc) return nullptr;
  auto* const top = reinterpret_cast<_xmlNode*>(doc);
  for (_xmlNode* node = doc->children; node;) {
    if (node->type == XML_ELEMENT_NODE) {
      if (!node->ns && IsElementNamed(node, formxml::kDataTable) && NoNsNodeAttribIs(node, formxml::kId, id))
        return node;
      if (node->children) {
        node = node->children;
        continue;
      }
    }
    while (node != top && !node->next) node = node->parent;
    node = node == top ? nullptr : node->next;
  }
  return nullptr;
}

// The n-th (1-based) field child of the row with the id; null when the row holds fewer.
inline _xmlNode* NthFieldWithId(_xmlNode* row, const std::string& id, int n) {
  for (_xmlNode* child = row->children; child; child = child->next) {
    if (IsFieldWithId(child, id) && --n == 0) return child;
  }
  return nullptr;
}

}  // namespace formdoc::detail
