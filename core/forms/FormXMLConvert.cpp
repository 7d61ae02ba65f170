/*
 * Walks a form's XHTML with XPath and writes a second XML document holding one element per
 * control. The constructor does all the work: it parses the page, converts the controls outside
 * data tables, then the tables section by section, and keeps the serialised result.
 * ConvertControls is shared by both passes and picks a creator from a table of control kinds. The
 * creators share helpers for identity and data-source attributes, and the list creator uses an
 * index of selects filled on first use.
 */
#include "core/forms/FormXMLConvert.h"

#include <libxml/tree.h>

#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;

namespace {

void SetIfNotEmpty(_xmlNode* element, const char* name, const std::string& value) {
  if (!value.empty()) SetNodeAttrib(element, name, value.c_str());
}

// With `always`, the attribute is written even when the control's value is empty; without it, an
// empty value writes nothing.
void CopyAttribute(_xmlNode* element, _xmlNode* control, const char* name, bool always) {
  const std::string value = GetNodeAttrib(control, name);
  if (always || !value.empty()) SetNodeAttrib(element, name, value.c_str());
}

}  // namespace

// The result string is assigned last, so either early return leaves it empty, which is how a
// caller recognises failure.
CFormXMLDataConversion::CFormXMLDataConversion(const char* xhtml) {
  groundwork::XmlDocHandle pDoc(ParseXML(xhtml, -1));
  if (!pDoc) return;  // a page that does not parse gives no form XML
  groundwork::XmlDocHandle result(NewXML(kForm));
  _xmlNode* form = GetXMLRoot(result.get());
  if (!form) return;
  // Declared as a namespace, so that rich-text content may use the prefix; the text is the
  // attribute "xmlns:clv" either way.
  xmlNewNs(form, groundwork::ToXmlChar(groundwork::kClvNamespaceURI), groundwork::ToXmlChar(groundwork::kClvPrefix));

  // The XPath object and the select index point into pDoc, which ends with this constructor.
  // Nothing may query them afterwards; the string is what outlives the conversion.
  m_pXPath = std::make_unique<CDoXPath>(pDoc.get(), "html");
  _xmlNode* root = GetXMLRoot(pDoc.get());
  // Controls in tables are skipped here because ConvertDataTables reaches them cell by cell;
  // without the skip they would appear twice. The order also puts the form-level fields before the
  // table elements.
  ConvertControls(form, root, /*skipTableControls=*/true);
  ConvertDataTables(form, root);
  m_sDataXml = GetXML(result.get());
}

// Defined here because the header just declares CDoXPath, and destroying the unique_ptr needs the
// complete type.
CFormXMLDataConversion::~CFormXMLDataConversion() = default;

// Appends the elements directly to `parent`, kind by kind in the order of the table below, and not
// in page order: a date that precedes a text box on the page follows it in the result. The return
// value comes from the last creator called, and is null when no control was found;
// ConvertTableSection uses it to place the repeating mark.
_xmlNode* CFormXMLDataConversion::ConvertControls(_xmlNode* parent, _xmlNode* context, bool skipTableControls) {
  using Creator = _xmlNode* (CFormXMLDataConversion::*)(_xmlNode*, _xmlNode*);
  struct Kind {
    const char* search;
    const char* value;
    Creator create;
  };
  // Each entry pairs the element to look for and its control value with a creator. The order of
  // entries decides the order of the output, so moving one also changes which element of a cell is
  // converted last.
  static const Kind kinds[] = {
      {".//html:span[@", "text", &CFormXMLDataConversion::CreateTextField},
      {".//html:div[@", "richtext", &CFormXMLDataConversion::CreateRichTextField},
      {".//html:select[@", "list", &CFormXMLDataConversion::CreateListField},
      {".//html:select[@", "dropdown", &CFormXMLDataConversion::CreateListField},
      {".//html:span[@", "check", &CFormXMLDataConversion::CreateCheckField},
      {".//html:span[@", "optiongroup", &CFormXMLDataConversion::CreateOptionGroupField},
      {".//html:span[@", "formula", &CFormXMLDataConversion::CreateFormulaField},
      {".//html:span[@", "date", &CFormXMLDataConversion::CreateDateField},
      {".//html:span[@", "rotatedtext", &CFormXMLDataConversion::CreateRotatedTextField},
      {".//html:div[@", "graph", &CFormXMLDataConversion::CreateGraphNode},
  };
  _xmlNode* last = nullptr;
  if (!context) return last;
  for (const Kind& kind : kinds) {
    // For the first entry this gives ".//html:span[@clv:control='text']". The leading dot keeps
    // the search below `context`; without it a cell would collect the controls of the whole page.
    const std::string expression = std::string(kind.search) + "clv:control" + "='" + kind.value + "']";
    std::vector<_xmlNode*> controls;
    m_pXPath->DoXPath(expression.c_str(), controls, context);
    for (_xmlNode* control : controls) {
      if (skipTableControls && IsNodeInDataTable(control)) continue;
      last = (this->*kind.create)(parent, control);
      // A creator may return null, as CreateCheckField does, and then there is nothing to copy to.
      // Graphs carry identity but no data-source attributes.
      if (last && kind.create != &CFormXMLDataConversion::CreateGraphNode) CopyDataSourceAttributes(last, control);
    }
  }
  return last;
}

// The search covers the whole page, and each table found becomes a child of the form element. Its
// three sections are written in the order header, body, footer, whatever their order on the page.
void CFormXMLDataConversion::ConvertDataTables(_xmlNode* form, _xmlNode* root) {
  std::vector<_xmlNode*> tables;
  m_pXPath->DoXPath((std::string("//html:table[@") + "clv:datatable" + "='" + "table" + "']").c_str(), tables, root);
  for (_xmlNode* table : tables) {
    _xmlNode* dataTable = CreateNode(form, kDataTable, nullptr);
    SetNodeAttrib(dataTable, kId, GetNodeAttrib(table, "id").c_str());
    const std::string name = GetNodeAttrib(table, "controlname");
    SetNodeAttrib(dataTable, kName, name.c_str());
    SetNodeAttrib(dataTable, kKey, MakeKey(name).c_str());
    CopyDataSourceAttributes(dataTable, table);
    ConvertTableSection(dataTable, table, "header", kHeader);
    ConvertTableSection(dataTable, table, "body", kBody);
    ConvertTableSection(dataTable, table, "footer", kFooter);
  }
}

void CFormXMLDataConversion::ConvertTableSection(_xmlNode* dataTable, _xmlNode* table, const char* section,
                                                 const char* elementName) {
  // Made before the rows are looked up, so a table without this section still gets an empty
  // element for it.
  _xmlNode* sectionElement = CreateNode(dataTable, elementName, nullptr);
  std::vector<_xmlNode*> rows;
  // For the body this reads "html:tbody[@clv:datatable='body']/html:tr". The steps go from child
  // to child, so rows of a table nested in a cell are not taken for rows of this one. Several
  // tbody elements of the same section pool their rows.
  const std::string expression =
      std::string("html:tbody[@") + "clv" + ":" + "datatable" + "='" + section + "']/html:tr";
  m_pXPath->DoXPath(expression.c_str(), rows, table);
  // Counts across the rows of one section, so placeholder names do not repeat within it; the next
  // section starts at 1 again.
  int placeholders = 1;
  for (_xmlNode* row : rows) {
    _xmlNode* dataRow = CreateNode(sectionElement, kRow, nullptr);
    std::vector<_xmlNode*> cells;
    m_pXPath->DoXPath("html:td", cells, row);
    for (_xmlNode* cell : cells) {
      const std::string repeatColIndex = GetNodeAttrib(cell, "repeatcolindex");
      // Cells get no element of their own: their fields become direct children of the row, so a
      // cell without controls leaves no trace unless it repeats.
      _xmlNode* last = ConvertControls(dataRow, cell, /*skipTableControls=*/false);
      if (repeatColIndex.empty()) continue;
      // A repeating cell needs some element to carry the mark, so an empty one gets a numbered
      // placeholder. If a cell holds a text box and a date, the date gets the mark, because dates
      // are converted after text boxes.
      if (!last) last = CreateNode(dataRow, (kEmptyPrefix + std::to_string(placeholders++)).c_str(), nullptr);
      SetNodeAttrib(last, kRepeatCol, kTrue);
    }
  }
}

// ---- Creators -------------------------------------------------------------------------

std::string CFormXMLDataConversion::MakeKey(const std::string& name) {
  return groundwork::ToUtf8(groundwork::ToUpper(groundwork::FromUtf8(name).c_str()));
}

void CFormXMLDataConversion::SetFieldIdentity(_xmlNode* element, _xmlNode* control) {
  const std::string name = GetNodeAttrib(control, "controlname");
  SetNodeAttrib(element, kName, name.c_str());
  SetNodeAttrib(element, kId, GetNodeAttrib(control, "id").c_str());
  SetNodeAttrib(element, kKey, MakeKey(name).c_str());
  SetIfNotEmpty(element, kDefaultValue, GetNodeAttrib(control, "default-value"));
}

// The data id is written even when empty; the data source and the table source attributes appear
// only when the control has a value for them.
void CFormXMLDataConversion::CopyDataSourceAttributes(_xmlNode* element, _xmlNode* control) {
  CopyAttribute(element, control, kDataSrc, /*always=*/false);
  CopyAttribute(element, control, kDataId, /*always=*/true);
  for (const char* name : kTableSourceAttributes) CopyAttribute(element, control, name, /*always=*/false);
}

// The default value ends up twice, as the field's text and as its default-value attribute. Unlike
// the list, check and formula creators, this one leaves the data type out when the control names
// none.
_xmlNode* CFormXMLDataConversion::CreateTextField(_xmlNode* parent, _xmlNode* control) {
  _xmlNode* field = CreateTextNode(parent, kField, GetNodeAttrib(control, "default-value").c_str());
  SetFieldIdentity(field, control);
  for (const char* name : {kDataType, kFormat, kAutoPopulate, kMergeCells})
    CopyAttribute(field, control, name, /*always=*/false);
  SetNodeAttrib(field, kDataForm, kSingle);
  return field;
}

_xmlNode* CFormXMLDataConversion::CreateRichTextField(_xmlNode* parent, _xmlNode* control) {
  _xmlNode* field = CreateNode(parent, kField, nullptr);
  SetFieldIdentity(field, control);
  SetNodeAttrib(field, kDataType, kRichText);
  SetNodeAttrib(field, kDataForm, kSingle);
  // The control's children as written in the XHTML (prefixes as they stand, no namespace
  // declarations), read under the data XML's own bindings.
  const std::string content = GetInnerXml(control);
  if (!content.empty()) SetInnerXml(field, content.c_str());
  return field;
}

const std::vector<_xmlNode*>& CFormXMLDataConversion::SelectsWithId(const std::string& id) {
  // The flag, not an empty map, records that the search was done, so a page without selects is not
  // searched again for each lookup.
  if (!m_selectsIndexed) {
    m_selectsIndexed = true;
    std::vector<_xmlNode*> selects;
    m_pXPath->DoXPath("//html:select", selects, nullptr);
    for (_xmlNode* select : selects) m_selectsById[GetNodeAttrib(select, "id")].push_back(select);
  }
  // A shared empty list lets the method return a reference when the id is unknown, and using find
  // instead of operator[] keeps unknown ids out of the map.
  static const std::vector<_xmlNode*> none;
  const auto found = m_selectsById.find(id);
  return found == m_selectsById.end() ? none : found->second;
}

// Serves both lists and dropdowns. If two selects share an id and have 3 and 2 options, the field
// of each gets 5 items.
_xmlNode* CFormXMLDataConversion::CreateListField(_xmlNode* parent, _xmlNode* control) {
  _xmlNode* field = CreateNode(parent, kField, nullptr);
  SetFieldIdentity(field, control);
  CopyAttribute(field, control, kDataType, /*always=*/true);
  SetNodeAttrib(field, kDataForm, kList);
  // The options of every select of the document with the control's id.
  for (_xmlNode* select : SelectsWithId(GetNodeAttrib(control, "id"))) {
    std::vector<_xmlNode*> options;
    m_pXPath->DoXPath("html:option", options, select);
    for (_xmlNode* option : options) {
      std::string text = GetNodeValue(option);
      // An option that shows the marker becomes an item with empty text but keeps its value.
      // CFormXMLSync::SyncSelection then recognises it by the value.
      if (text == kFormOptionalSectionMarker) text.clear();
      _xmlNode* item = CreateTextNode(field, kItem, text.c_str());
      SetNodeAttrib(item, kValue, GetNodeAttrib(option, "value").c_str());
      if (!GetNodeAttrib(option, "selected").empty()) SetNodeAttrib(item, kSelected, kTrue);
    }
  }
  return field;
}

_xmlNode* CFormXMLDataConversion::CreateCheckField(_xmlNode* parent, _xmlNode* control) {
  // Looked up before the field is made, so a control without an input leaves no half-filled
  // element behind.
  _xmlNode* input = m_pXPath->DoXPath("html:input", control);
  if (!input) return nullptr;
  _xmlNode* field = CreateNode(parent, kField, nullptr);
  SetFieldIdentity(field, control);
  CopyAttribute(field, control, kDataType, /*always=*/true);
  SetNodeAttrib(field, kDataForm, kTrueFalse);
  CopyAttribute(field, control, kValueChecked, /*always=*/true);
  CopyAttribute(field, control, kValueUnchecked, /*always=*/true);
  SetNodeAttrib(field, kChecked, GetNodeAttrib(input, "checked").empty() ? kFalse : kTrue);
  return field;
}

_xmlNode* CFormXMLDataConversion::CreateOptionGroupField(_xmlNode* parent, _xmlNode* control) {
  _xmlNode* field = CreateNode(parent, kField, nullptr);
  SetFieldIdentity(field, control);
  CopyAttribute(field, control, kDataType, /*always=*/true);
  SetNodeAttrib(field, kDataForm, kList);
  std::vector<_xmlNode*> inputs;
  std::vector<_xmlNode*> labels;
  m_pXPath->DoXPath("html:input", inputs, control);
  m_pXPath->DoXPath("html:label", labels, control);
  // Inputs and labels are paired by position, not by any reference between them. With 3 inputs and
  // 2 labels, the third item has empty text; surplus labels are ignored.
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string text = i < labels.size() ? GetNodeValue(labels[i]) : std::string();
    _xmlNode* item = CreateTextNode(field, kItem, text.c_str());
    SetNodeAttrib(item, kValue, GetNodeAttrib(inputs[i], "value").c_str());
    if (!GetNodeAttrib(inputs[i], "checked").empty()) SetNodeAttrib(item, kSelected, kTrue);
  }
  return field;
}

_xmlNode* CFormXMLDataConversion::CreateFormulaField(_xmlNode* parent, _xmlNode* control) {
  _xmlNode* field = CreateNode(parent, kField, nullptr);
  SetFieldIdentity(field, control);
  CopyAttribute(field, control, kFormula, /*always=*/true);
  CopyAttribute(field, control, kDataType, /*always=*/true);
  SetNodeAttrib(field, kDataForm, kSingle);
  return field;
}

_xmlNode* CFormXMLDataConversion::CreateDateField(_xmlNode* parent, _xmlNode* control) {
  _xmlNode* field = CreateTextNode(parent, kField, GetNodeAttrib(control, "default-value").c_str());
  SetFieldIdentity(field, control);
  // The type is fixed here; a data type on the control itself is not read.
  SetNodeAttrib(field, kDataType, kDate);
  SetNodeAttrib(field, kDataForm, kSingle);
  return field;
}

_xmlNode* CFormXMLDataConversion::CreateRotatedTextField(_xmlNode* parent, _xmlNode* control) {
  // A rotated text box has an empty span, so its text comes from the value attribute, which
  // CFormTextBoxProxy::CreateHTML fills with the unformatted default value.
  _xmlNode* field = CreateTextNode(parent, kField, GetNodeAttrib(control, "value").c_str());
  SetFieldIdentity(field, control);
  CopyAttribute(field, control, kDataType, /*always=*/true);
  SetNodeAttrib(field, kDataForm, kSingle);
  CopyAttribute(field, control, kAutoPopulate, /*always=*/false);
  CopyAttribute(field, control, kMergeCells, /*always=*/false);
  return field;
}

_xmlNode* CFormXMLDataConversion::CreateGraphNode(_xmlNode* parent, _xmlNode* control) {
  _xmlNode* graph = CreateNode(parent, kGraph, nullptr);
  SetFieldIdentity(graph, control);
  return graph;
}

// The converter is a temporary; the string is copied out of it before it is destroyed at the end
// of the statement.
std::string ConvertXHTMLToFormXML(const char* xhtml) { return CFormXMLDataConversion(xhtml).GetDataXML(); }
