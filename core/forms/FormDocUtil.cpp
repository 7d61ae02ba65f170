/*
 * Answers where a template node sits by walking up its ancestors, and tests whether an HTML text
 * survives the trip through form XML and stylesheet. The position queries share one upward search
 * and differ only in the test they pass. Nothing here keeps state between calls.
 */
#include "core/forms/FormDocUtil.h"

#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtilDetail.h"
#include "core/forms/FormXMLConvert.h"
#include "core/forms/FormXSLTConvert.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlRepair.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;
using namespace formdoc::detail;

namespace {

// The element itself or its nearest element ancestor for which the test holds; null when
// none does.
template <typename Test>
_xmlNode* FindSelfOrAncestor(_xmlNode* node, Test test) {
  // The root's parent is the document node, which is no element and so ends the walk. Starting
  // from a text node gives null at once, even inside a matching element.
  for (; node && node->type == XML_ELEMENT_NODE; node = node->parent) {
    if (test(node)) return node;
  }
  return nullptr;
}

bool IsDataTableElement(_xmlNode* node) { return GetNodeAttrib(node, "datatable") == "table"; }

}  // namespace

std::u16string CreateNewControlID() {
  return groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/true);
}

bool IsNodeInDataTable(_xmlNode* node) { return FindSelfOrAncestor(node, IsDataTableElement) != nullptr; }

// The walk does not stop at table borders, so a node in a table nested inside a repeated row
// counts too.
bool IsNodeInRepeatRow(_xmlNode* node) {
  return FindSelfOrAncestor(node, [](_xmlNode* n) {
           return IsElementNamed(n, "tr") && !GetNodeAttrib(n, "repeatrowindex").empty();
         }) != nullptr;
}

bool IsNodeInRepeatCol(_xmlNode* node) {
  return FindSelfOrAncestor(node, [](_xmlNode* n) {
           return IsElementNamed(n, "td") && !GetNodeAttrib(n, "repeatcolindex").empty();
         }) != nullptr;
}

std::string GetNodeDataTableId(_xmlNode* node) {
  _xmlNode* table = FindSelfOrAncestor(node, IsDataTableElement);
  return table ? GetNodeAttrib(table, "id") : std::string();
}

std::string GetNodeDataTableSection(_xmlNode* node) {
  std::string section;
  // An unrecognised tbody lets the walk go on outward: a plain tbody nested in a "body" one yields
  // "Body".
  FindSelfOrAncestor(node, [&section](_xmlNode* n) {
    if (!IsElementNamed(n, "tbody")) return false;
    const std::string value = GetNodeAttrib(n, "datatable");
    if (value == "header") section = "Header";
    if (value == "body") section = "Body";
    if (value == "footer") section = "Footer";
    return !section.empty();
  });
  return section;
}

bool ValidateHTML(const char* html) {
  if (!html || !*html) return false;
  const std::string xhtml = ConvertHtmlToXHtml(html, nullptr);
  if (xhtml.empty()) return false;
  const std::string dataXml = ConvertXHTMLToFormXML(xhtml.c_str());
  const std::string xslt = CreateFormXSLT(xhtml.c_str(), "");
  if (dataXml.empty() || xslt.empty()) return false;
  // Empty output counts as failure.
  return !DoRestrictedXSLT(xslt.c_str(), dataXml.c_str()).empty();
}
