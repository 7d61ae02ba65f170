/*
 * Turns a form's XHTML page into an XSLT stylesheet that fills the page from the form's data XML.
 * CreateFormXSLT first hides the braces of the body and the charts, then the constructor of
 * CFormXSLTConversion does the whole job: it parses both texts, runs a table of searches over the
 * page, lets one rewrite per control kind replace the sample content by xsl instructions, and
 * copies the result into a template for /Form. Controls come before data tables, because the
 * rewrites ask GetFieldXPath for a path that depends on where the element sits in its table. The
 * paths are relative, so they fit only inside the loops that ConvertDataTable builds afterwards.
 */
#include "core/forms/FormXSLTConvert.h"

#include <libxml/tree.h>

#include <vector>

#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"

using groundwork::ToXmlChar;

namespace {

constexpr const char kXsltNamespaceURI[] = "http://www.w3.org/1999/XSL/Transform";
constexpr const char kVmlNamespaceURI[] = "urn:schemas-microsoft-com:vml";

// Replaces every character c at or after from by its marker.
void HideCharacter(std::string& text, size_t from, char c, const char* marker) {
  // Builds a second string in one pass instead of replacing in place, so the cost stays linear and
  // an inserted marker is not scanned again.
  std::string result;
  result.reserve(text.size());
  result.append(text, 0, from);
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == c) {
      result += marker;
    } else {
      result += text[i];
    }
  }
  text.swap(result);
}

// In a stylesheet, braces in the attributes of literal elements enclose an XPath expression.
// Braces that belong to the page must therefore be gone before the rewrites add their own.
void HideBraces(std::string& text, size_t from) {
  HideCharacter(text, from, '{', kFormLeftBraceMarker);
  HideCharacter(text, from, '}', kFormRightBraceMarker);
}

// All children of the element replaced by the text (stored literally; none when empty).
void Clear(_xmlNode* element, const char* text) {
  xmlNodeSetContent(element, nullptr);
  // xmlNewDocText takes the text as it is, whereas xmlNodeSetContent would expect ampersands to be
  // escaped already.
  if (text && *text) xmlAddChild(element, xmlNewDocText(element->doc, ToXmlChar(text)));
}

_xmlNode* AppendElement(_xmlNode* parent, const char* name,
                        std::initializer_list<std::pair<const char*, std::string>> attributes) {
  _xmlNode* element = CreateNode(parent, name, nullptr);
  for (const auto& [attribute, value] : attributes) SetNodeAttrib(element, attribute, value.c_str());
  return element;
}

// <xsl:if test="test"><xsl:attribute name="name">name</xsl:attribute></xsl:if>
void AppendConditionalFlag(_xmlNode* parent, const std::string& test, const char* name) {
  // HTML flags such as "checked" count by their presence, whatever their value. The attribute must
  // therefore be left out altogether when the test fails, which a value template in braces cannot
  // do.
  _xmlNode* condition = AppendElement(parent, "xsl:if", {{"test", test}});
  _xmlNode* attribute = AppendElement(condition, "xsl:attribute", {{"name", name}});
  SetNodeValue(attribute, name, /*escape=*/true);
}

// An attribute value template may not hold braces of its own: such a path gets no binding.
std::string AttributeValueTemplate(const std::string& path) {
  if (path.find_first_of("{}") != std::string::npos) return std::string();
  return "{" + path + "}";
}

_xmlNode* FirstChildElement(_xmlNode* element, const char* name) {
  for (_xmlNode* child = element->children; child; child = child->next) {
    // The namespace must match as well, so an element of the same name from another vocabulary is
    // passed over. Deeper descendants are not searched.
    if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, ToXmlChar(name)) && child->ns == element->ns) {
      return child;
    }
  }
  return nullptr;
}

// Puts an empty loop just before the node; the caller moves the node into it.
_xmlNode* WrapInLoop(_xmlNode* node, const std::string& select) {
  // The xsl prefix is simply part of the node's name here; it gets its meaning from the
  // declaration on the stylesheet root when the finished text is parsed.
  _xmlNode* loop =
      xmlNewDocNode(node->doc, node->parent ? node->parent->ns : nullptr, ToXmlChar("xsl:for-each"), nullptr);
  SetNodeAttrib(loop, "select", select.c_str());
  // Placed before the node while that is still linked, the loop keeps the node's position among
  // its siblings after the node has moved inside.
  xmlAddPrevSibling(node, loop);
  return loop;
}

}  // namespace

std::string CreateFormXSLT(const char* xhtml, const char* graphXml) {
  std::string templateText = xhtml ? xhtml : "";
  const size_t body = templateText.find("<body");
  // Starts at the body, so braces in the head, such as those of style rules, stay as they are. A
  // page without a body tag is not changed at all.
  if (body != std::string::npos) HideBraces(templateText, body);
  std::string graphs = graphXml ? graphXml : "";
  // The whole chart text is treated, because ConvertGraph copies drawings from it into the page.
  HideBraces(graphs, 0);
  return CFormXSLTConversion(templateText.c_str(), graphs.c_str()).GetXSLT();
}

CFormXSLTConversion::CFormXSLTConversion(const char* xhtml, const char* graphXml) {
  std::u16string wide = groundwork::FromUtf8(xhtml ? xhtml : "");
  groundwork::StringReplace(wide, groundwork::FromUtf8(kFormOptionalSectionMarker).c_str(), u"");
  // The marker is removed from the text before parsing, so no rewrite has to deal with it.
  const std::string text = groundwork::ToUtf8(wide);
  // The page and its charts come from the project: a text that does not parse gives no
  // stylesheet (or a chart without its drawing), which the caller handles.
  groundwork::XmlDocHandle pDoc(ParseXML(text.c_str(), -1));
  if (graphXml && *graphXml) m_pGraphXML.reset(ParseXML(graphXml, -1));
  if (!pDoc) return;
  if (!GetXMLRoot(pDoc.get())) return;
  m_pXPath = std::make_unique<CDoXPath>(pDoc.get(), "html");

  using Rewrite = void (CFormXSLTConversion::*)(_xmlNode*);
  struct Search {
    const char* start;
    const char* attribute;
    const char* value;
    Rewrite rewrite;
    // True when AddFieldStateAttributes is to run after the rewrite. Such a rewrite must leave the
    // element itself alive and in place, because the same pointer is used again; ConvertGraph may
    // replace its element and so has false.
    bool state;
  };
  // The order matters: the data table entry comes last, since it removes repeat attributes and
  // moves rows and cells into loops, while the controls inside need the table in its original
  // shape to find their paths.
  static const Search searches[] = {
      {"//html:span[@", "clv:control", "text", &CFormXSLTConversion::ConvertTextBox, true},
      {"//html:div[@", "clv:control", "richtext", &CFormXSLTConversion::ConvertRichText, true},
      {"//html:select[@", "clv:control", "list", &CFormXSLTConversion::ConvertSelectList, true},
      {"//html:select[@", "clv:control", "dropdown", &CFormXSLTConversion::ConvertSelectList, true},
      {"//html:span[@", "clv:control", "check", &CFormXSLTConversion::ConvertCheckBox, true},
      {"//html:span[@", "clv:control", "optiongroup", &CFormXSLTConversion::ConvertOptionGroup, true},
      {"//html:span[@", "clv:control", "formula", &CFormXSLTConversion::ConvertFormula, true},
      {"//html:span[@", "clv:control", "date", &CFormXSLTConversion::ConvertDate, true},
      {"//html:span[@", "clv:control", "rotatedtext", &CFormXSLTConversion::ConvertRotatedText, true},
      {"//html:div[@", "clv:control", "optionalsectionbody", &CFormXSLTConversion::ConvertOptionalSectionBody, false},
      {"//html:div[@", "clv:control", "graph", &CFormXSLTConversion::ConvertGraph, false},
      {"//html:table[@", "clv:datatable", "table", &CFormXSLTConversion::ConvertDataTable, false},
  };
  for (const Search& search : searches) {
    // The first entry gives //html:span[@clv:control='text'].
    const std::string expression = std::string(search.start) + search.attribute + "='" + search.value + "']";
    std::vector<_xmlNode*> elements;
    // The root itself may have been replaced by an earlier rewrite.
    m_pXPath->DoXPath(expression.c_str(), elements, GetXMLRoot(pDoc.get()));
    // Innermost first: a rewrite that clears or replaces an element frees the elements
    // nested in it, which must have had their turn already.
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
      (this->*search.rewrite)(*element);
      if (search.state) AddFieldStateAttributes(*element);
    }
  }

  groundwork::XmlDocHandle stylesheet(NewXML("xsl:stylesheet"));
  _xmlNode* styleRoot = GetXMLRoot(stylesheet.get());
  SetNodeAttrib(styleRoot, "version", "1.0");
  // These declarations bind the xsl, clv and v prefixes that the rewrites and the copied drawings
  // use in their names.
  SetNodeAttrib(styleRoot, "xmlns:xsl", kXsltNamespaceURI);
  SetNodeAttrib(styleRoot, "xmlns:clv", groundwork::kClvNamespaceURI);
  SetNodeAttrib(styleRoot, "xmlns:v", kVmlNamespaceURI);
  // Form becomes the context node of the page, which is why a field path can start with Field or
  // DataTable without a leading slash.
  _xmlNode* rule = AppendElement(styleRoot, "xsl:template", {{"match", "/Form"}});
  // A deep copy is needed, as the page's nodes belong to pDoc, which is released at the end of the
  // constructor.
  AddChildNode(rule, xmlDocCopyNode(GetXMLRoot(pDoc.get()), stylesheet.get(), 1));
  m_sXslt = GetXML(stylesheet.get());
}

CFormXSLTConversion::~CFormXSLTConversion() = default;

// ---- Field paths ----------------------------------------------------------------------

std::string CFormXSLTConversion::GetFieldXPath(_xmlNode* element, const std::string& id) {
  // The path depends on the context node at the element's place: Form outside tables, Row inside a
  // repeating row, and the Field itself inside a repeating column.
  const std::string fieldTest = std::string("Field[@id=") + formxml::XPathLiteral(id) + "]";
  if (GetNodeDataTableId(element).empty()) return fieldTest;
  // Tested before the row, because a repeating cell in a repeating row sits in the inner loop,
  // where the current node is already the Field.
  if (IsNodeInRepeatCol(element)) return ".";
  if (IsNodeInRepeatRow(element)) return fieldTest;
  // Fixed rows have no loop around them, so the path has to lead down from Form.
  return "DataTable/" + GetNodeDataTableSection(element) + "/Row/" + fieldTest;
}

void CFormXSLTConversion::AddFieldStateAttributes(_xmlNode* element) {
  const std::string path = GetFieldXPath(element, GetNodeAttrib(element, "id"));
  RemoveNodeAttrib(element, "dataid");
  // For a field "a" outside tables the value is a template for Field[@id='a']/@dataid in braces;
  // it yields an empty attribute when the data has none.
  SetNodeAttrib(element, "clv:dataid", AttributeValueTemplate(path + "/@" + "dataid").c_str());
  RemoveNodeAttrib(element, "disabled");
  SetNodeAttrib(element, "clv:disabled", AttributeValueTemplate(path + "/@" + "disabled").c_str());
}

// ---- Single controls ------------------------------------------------------------------

void CFormXSLTConversion::ConvertTextBox(_xmlNode* element) {
  const std::string path = GetFieldXPath(element, GetNodeAttrib(element, "id"));
  // The sample text goes away, but the element and its attributes stay for
  // AddFieldStateAttributes.
  Clear(element, "");
  AppendElement(element, "xsl:value-of", {{"select", path}});
}

void CFormXSLTConversion::ConvertDate(_xmlNode* element) { ConvertTextBox(element); }

void CFormXSLTConversion::ConvertRichText(_xmlNode* element) {
  const std::string path = GetFieldXPath(element, GetNodeAttrib(element, "id"));
  // The marker gives the element some content even when the field is empty;
  // ConvertOptionalSectionBody uses it for the same purpose.
  Clear(element, kFormDeleteAfterXsltMarker);
  // Copies the child nodes with their markup, where value-of would reduce them to plain text.
  AppendElement(element, "xsl:copy-of", {{"select", path + "/node()"}});
}

void CFormXSLTConversion::ConvertSelectList(_xmlNode* element) {
  const std::string path = GetFieldXPath(element, GetNodeAttrib(element, "id"));
  Clear(element, kFormDeleteAfterXsltMarker);
  _xmlNode* loop = AppendElement(element, "xsl:for-each", {{"select", path + "/Item"}});
  _xmlNode* option = AppendElement(loop, "option", {{"value", "{@value}"}});
  // Must come before the option's text, because XSLT accepts an attribute only before the
  // element's content.
  AppendConditionalFlag(option, "@selected='true'", "selected");
  AppendElement(option, "xsl:value-of", {{"select", "."}});
}

void CFormXSLTConversion::ConvertCheckBox(_xmlNode* element) {
  const std::string path = GetFieldXPath(element, GetNodeAttrib(element, "id"));
  if (element->children) {
    _xmlNode* variable = CreateNode(nullptr, "xsl:variable", nullptr);
    // A variable is visible only to the siblings after it and their descendants, so it has to
    // stand before the input and the label.
    xmlAddPrevSibling(element->children, variable);
    SetNodeAttrib(variable, "name", "UNIQUE_ID");
    // The id is generated from the field node, so a check box repeated in ten rows gets ten
    // different ids, and each label still points to its own input.
    SetNodeAttrib(variable, "select", ("generate-id(" + path + ")").c_str());
  }
  if (_xmlNode* input = FirstChildElement(element, "input")) {
    // A fixed flag from the page would show the box as checked whatever the data says; the
    // condition below decides instead.
    RemoveNodeAttrib(input, "checked");
    SetNodeAttrib(input, "id", "{$UNIQUE_ID}");
    AppendConditionalFlag(input, path + "/@checked='true'", "checked");
  }
  if (_xmlNode* label = FirstChildElement(element, "label")) SetNodeAttrib(label, "for", "{$UNIQUE_ID}");
}

void CFormXSLTConversion::ConvertOptionGroup(_xmlNode* element) {
  const std::string path = GetFieldXPath(element, GetNodeAttrib(element, "id"));
  const std::string layout = GetNodeAttrib(element, "controllayout");
  Clear(element, kFormDeleteAfterXsltMarker);
  // Declared outside the loop, where the path still starts from the right context node. The radio
  // buttons share it as their name, which makes them one group, while the item id inside the loop
  // ties each label to its button.
  AppendElement(element, "xsl:variable", {{"name", "UNIQUE_GROUP_ID"}, {"select", "generate-id(" + path + ")"}});
  _xmlNode* loop = AppendElement(element, "xsl:for-each", {{"select", path + "/Item"}});
  AppendElement(loop, "xsl:variable", {{"name", "UNIQUE_ITEM_ID"}, {"select", "generate-id(.)"}});
  _xmlNode* input = AppendElement(loop, "input",
                                  {{"clv:control", "optionbutton"},
                                   {"type", "radio"},
                                   {"value", "{@value}"},
                                   {"name", "{$UNIQUE_GROUP_ID}"},
                                   {"id", "{$UNIQUE_ITEM_ID}"},
                                   {"disabled", "disabled"}});
  AppendConditionalFlag(input, "@selected='true'", "checked");
  _xmlNode* label = AppendElement(loop, "label", {{"for", "{$UNIQUE_ITEM_ID}"}});
  AppendElement(label, "xsl:value-of", {{"select", "."}});
  // A stacked group breaks the line after each item; other layouts put a no-break space there.
  if (layout == "stack") {
    CreateNode(loop, "br", nullptr);
  } else {
    CreateNode(loop, "xsl:text", "&#160;");
  }
}

void CFormXSLTConversion::ConvertFormula(_xmlNode* element) {
  RemoveNodeAttrib(element, "html:value");
  // A blank needs xsl:text around it, since text of mere whitespace is otherwise stripped from a
  // stylesheet.
  CreateTextNode(element, "xsl:text", " ");
}

void CFormXSLTConversion::ConvertRotatedText(_xmlNode* element) {
  const std::string path = GetFieldXPath(element, GetNodeAttrib(element, "id"));
  RemoveNodeAttrib(element, "value");
  Clear(element, kFormDeleteAfterXsltMarker);
  // The text goes into an attribute instead of the content, which holds just the marker.
  SetNodeAttrib(element, "clv:value", AttributeValueTemplate(path).c_str());
}

void CFormXSLTConversion::ConvertOptionalSectionBody(_xmlNode* element) {
  if (GetInnerXml(element).empty()) Clear(element, kFormDeleteAfterXsltMarker);
}

void CFormXSLTConversion::ConvertGraph(_xmlNode* element) {
  // Read before the element is emptied, because from then on fresh is the node to work with and
  // element may no longer exist.
  const std::string id = GetNodeAttrib(element, "id");
  _xmlNode* fresh = EmptyNode(element, /*dropAttributes=*/false);
  _xmlNode* pNodeGraph = nullptr;
  if (m_pGraphXML) {
    // A chart the graph XML does not hold stays empty: a damaged page, not a failed check.
    pNodeGraph = DoXPath(("//Graph[@id=" + formxml::XPathLiteral(id) + "]/v:group").c_str(), m_pGraphXML.get());
  }
  // The drawing is copied, as the original stays the property of the graph document.
  if (pNodeGraph && fresh) AddChildNode(fresh, xmlDocCopyNode(pNodeGraph, fresh->doc, 1));
}

// ---- Data tables ----------------------------------------------------------------------

void CFormXSLTConversion::ConvertDataTable(_xmlNode* table) {
  const std::string tableId = GetNodeAttrib(table, "id");
  // Columns are handled before the body rows: the cell search expects each row directly under its
  // tbody and would find nothing once a loop stands between them.
  ConvertRepeatColumnGroup(table, tableId);
  ConvertRepeatColumnCells(table, tableId, "header", "Header", /*qualified=*/true);
  // Body cells end up inside the row loop, whose current node is a Row, so their select needs no
  // prefix. Header and footer rows get no loop and need the full path from Form.
  ConvertRepeatColumnCells(table, tableId, "body", "Body", /*qualified=*/false);
  ConvertRepeatColumnCells(table, tableId, "footer", "Footer", /*qualified=*/true);

  std::vector<_xmlNode*> rows;
  m_pXPath->DoXPath((std::string("html:tbody[@") + "clv:datatable" + "='" + "body" + "']/html:tr").c_str(), rows,
                    table);
  const std::string select = "DataTable[@id=" + formxml::XPathLiteral(tableId) + "]/Body/Row";
  for (_xmlNode* row : rows) {
    RemoveNodeAttrib(row, "repeatrowindex");
    // Evaluated in the row loop, position() gives the 1-based number of the current Row: three Row
    // elements produce table rows numbered 1, 2 and 3.
    SetNodeAttrib(row, "clv:repeatrowindex", "{position()}");
    _xmlNode* loop = WrapInLoop(row, select);
    UnlinkXMLNode(row);
    xmlAddChild(loop, row);
  }
}

void CFormXSLTConversion::ConvertRepeatColumnGroup(_xmlNode* table, const std::string& tableId) {
  _xmlNode* column =
      m_pXPath->DoXPath((std::string("html:colgroup/html:col[@") + "clv:repeatcol" + "]").c_str(), table);
  if (!column) return;
  // One body row is enough to count the column instances; going through all rows would multiply
  // the col elements. The outer loop moves to that first Row, the inner one repeats the col once
  // per child that carries repeatcol.
  _xmlNode* outer =
      WrapInLoop(column, "DataTable[@id=" + formxml::XPathLiteral(tableId) + "]/*[name()='Body'][1]/Row[1]");
  _xmlNode* inner = AppendElement(outer, "xsl:for-each", {{"select", std::string("*[@") + "repeatcol" + "]"}});
  UnlinkXMLNode(column);
  xmlAddChild(inner, column);
}

void CFormXSLTConversion::ConvertRepeatColumnCells(_xmlNode* table, const std::string& tableId, const char* section,
                                                   const char* sectionElement, bool qualified) {
  std::vector<_xmlNode*> cells;
  const std::string expression = std::string("html:tbody[@") + "clv:datatable" + "='" + section + "']" +
                                 "/html:tr/html:td[@" + "clv:repeatcolindex" + "]";
  m_pXPath->DoXPath(expression.c_str(), cells, table);
  // Cells without a control have no field id, so they are matched by a running element name: the
  // prefix followed by 1, 2 and so on. The count restarts with each section and follows document
  // order.
  int placeholders = 1;
  const std::string prefix =
      qualified ? "DataTable[@id=" + formxml::XPathLiteral(tableId) + "]" + "/" + sectionElement + "/Row/"
                : std::string();
  for (_xmlNode* cell : cells) {
    RemoveNodeAttrib(cell, "repeatcolindex");
    _xmlNode* control = m_pXPath->DoXPath((std::string(".//*[@") + "clv:control" + "]").c_str(), cell);
    // With a control "a" in the header of table "t", the path is
    // DataTable[@id='t']/Header/Row/Field[@id='a']; in the body it is Field[@id='a'] alone.
    const std::string select =
        prefix + (control ? "Field[@id=" + formxml::XPathLiteral(GetNodeAttrib(control, "id")) + "]"
                          : formxml::kEmptyPrefix + std::to_string(placeholders++));
    _xmlNode* loop = WrapInLoop(cell, select);
    // Keeps the 1-based number of the instance, so the third copy of the cell gets
    // clv:repeatcolindex 3.
    AppendElement(loop, "xsl:variable", {{"name", "REPEATCOL_INDEX"}, {"select", "position()"}});
    _xmlNode* attribute = CreateNode(nullptr, "xsl:attribute", nullptr);
    // The xsl:attribute has to precede the cell's other content, or XSLT would not add it to the
    // cell. An empty cell has no first child to insert before.
    if (cell->children) {
      xmlAddPrevSibling(cell->children, attribute);
    } else {
      xmlAddChild(cell, attribute);
    }
    SetNodeAttrib(attribute, "name", "clv:repeatcolindex");
    AppendElement(attribute, "xsl:value-of", {{"select", "$REPEATCOL_INDEX"}});
    UnlinkXMLNode(cell);
    xmlAddChild(loop, cell);
  }
}
