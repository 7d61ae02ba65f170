#pragma once
// The conversion of a form's XHTML template into the XSLT 1.0 stylesheet that renders the
// filled-in form page from its data XML (format: FormDataXml.h). The stylesheet is the
// template itself inside one rule for "/Form", with every control's content replaced by
// instructions that read the control's field, and every data table rewritten into loops
// over its rows and repeating columns.
//
// The rendering side applies the stylesheet with DoRestrictedXSLT (the stylesheet travels
// in project files) and then, in this order, replaces kFormLeftBraceMarker by "{",
// kFormRightBraceMarker by "}" and deletes kFormDeleteAfterXsltMarker.

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "groundwork/XmlUtil.h"

class CDoXPath;

class CFormXSLTConversion {
 public:
  // Runs the whole conversion. graphXml holds the charts of the graph controls ("Graphs"
  // with one "Graph" per control, its "id" and its "v:group"); null or empty means none.
  CFormXSLTConversion(const char* xhtml, const char* graphXml);
  ~CFormXSLTConversion();
  CFormXSLTConversion(const CFormXSLTConversion&) = delete;
  CFormXSLTConversion& operator=(const CFormXSLTConversion&) = delete;

  // Empty when the template does not parse.
  const char* GetXSLT() const { return m_sXslt.c_str(); }

 private:
  void ConvertTextBox(_xmlNode* element);
  void ConvertRichText(_xmlNode* element);
  void ConvertSelectList(_xmlNode* element);
  void ConvertCheckBox(_xmlNode* element);
  void ConvertOptionGroup(_xmlNode* element);
  void ConvertFormula(_xmlNode* element);
  void ConvertDate(_xmlNode* element);
  void ConvertRotatedText(_xmlNode* element);
  void ConvertOptionalSectionBody(_xmlNode* element);
  void ConvertGraph(_xmlNode* element);
  void ConvertDataTable(_xmlNode* table);
  void ConvertRepeatColumnGroup(_xmlNode* table, const std::string& tableId);
  void ConvertRepeatColumnCells(_xmlNode* table, const std::string& tableId, const char* section,
                                const char* sectionElement, bool qualified);
  std::string GetFieldXPath(_xmlNode* element, const std::string& id);
  void AddFieldStateAttributes(_xmlNode* element);

  std::string m_sXslt;
  groundwork::XmlDocHandle m_pGraphXML;
  std::unique_ptr<CDoXPath> m_pXPath;
};

// The stylesheet of the template; empty when the template does not parse. Every "{" and
// "}" of the template from its first "<body" on, and of the graph XML, is hidden behind
// its marker text first, so that the form's own text is never read as an attribute value
// template.
std::string CreateFormXSLT(const char* xhtml, const char* graphXml);
