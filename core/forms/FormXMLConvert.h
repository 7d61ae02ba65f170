#pragma once
// The conversion of a form's XHTML into its no-data XML (the format of FormDataXml.h): one
// element per control, with identity, data-source and default attributes taken from the
// control's "clv:" attributes, and the data tables with their sections, rows, cells and
// placeholders. The XHTML declares the XHTML namespace as its root's default namespace and
// the prefix "clv" for the program's namespace; elements are found through that binding.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDoXPath;

class CFormXMLDataConversion {
 public:
  // Runs the whole conversion. XHTML that does not parse is reported ("pDoc") and gives an
  // empty result.
  explicit CFormXMLDataConversion(const char* xhtml);
  ~CFormXMLDataConversion();
  CFormXMLDataConversion(const CFormXMLDataConversion&) = delete;
  CFormXMLDataConversion& operator=(const CFormXMLDataConversion&) = delete;

  const std::string& GetDataXML() const { return m_sDataXml; }

 private:
  _xmlNode* ConvertControls(_xmlNode* parent, _xmlNode* context, bool skipTableControls);
  void ConvertDataTables(_xmlNode* form, _xmlNode* root);
  void ConvertTableSection(_xmlNode* dataTable, _xmlNode* table, const char* section, const char* elementName);

  _xmlNode* CreateTextField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateRichTextField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateListField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateCheckField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateOptionGroupField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateFormulaField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateDateField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateRotatedTextField(_xmlNode* parent, _xmlNode* control);
  _xmlNode* CreateGraphNode(_xmlNode* parent, _xmlNode* control);

  static void SetFieldIdentity(_xmlNode* element, _xmlNode* control);
  static void CopyDataSourceAttributes(_xmlNode* element, _xmlNode* control);
  static std::string MakeKey(const std::string& name);

  // The "select" elements of the XHTML by id, in document order (made on first use).
  const std::vector<_xmlNode*>& SelectsWithId(const std::string& id);

  std::string m_sDataXml;
  std::unique_ptr<CDoXPath> m_pXPath;
  bool m_selectsIndexed = false;
  std::unordered_map<std::string, std::vector<_xmlNode*>> m_selectsById;
};

// The no-data XML of the XHTML; empty when the XHTML does not parse.
std::string ConvertXHTMLToFormXML(const char* xhtml);
