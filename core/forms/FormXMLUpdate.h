#pragma once
// Reading and writing the value of one control in a form's data XML (format:
// FormDataXml.h). An address (field id; for a data-table cell also the table id, the
// section element "Header", "Body" or "Footer", the 1-based row and column, 0 or less for
// every one, and the number of rows a merged cell spans) becomes one XPath over the data
// XML; the value is read or written as the control's kind prescribes, and every field that
// a write changed is marked "modified". Texts are UTF-8; the error text of a read is UTF-16.

#include <libxml/tree.h>

#include <string>
#include <vector>

enum EFormXMLControlType {
  fxctNone = 0,
  fxctText = 1,
  fxctRichText = 2,
  fxctDropDown = 3,
  fxctList = 4,
  fxctCheck = 5,
  fxctOptionGroup = 6,
  fxctDate = 7,
  fxctRotatedText = 8,
};

// The kind of a "clv:control" value, compared exactly; fxctNone for any other text.
EFormXMLControlType CtrlStringToCtrlType(const char* control);

// One "Item" of a list-type field as read.
class CListItemInfo {
 public:
  CListItemInfo() = default;
  CListItemInfo(std::string text, std::string value, bool selected)
      : m_strText(std::move(text)), m_strValue(std::move(value)), m_bSelected(selected) {}

  std::string m_strText;
  std::string m_strValue;
  bool m_bSelected = false;
};

class CFormXMLDataUpdate {
 public:
  // Borrows the document, which the form owns; a null document is reported ("m_pDoc").
  explicit CFormXMLDataUpdate(_xmlDoc* doc);

  // Writes the value into every field that the address selects; true when one changed.
  // Values: the text of text, date and rotated-text fields; the 0-based index of the
  // selected item of list-type fields as decimal text; "checked" (or anything else for
  // unchecked) for check boxes; an HTML fragment for rich text.
  bool Update(EFormXMLControlType type, const char* fieldId, const char* value, const char* tableId,
              const char* section, int row, int column, int rowCount);
  // The value of the first field that the address selects; appends the items of a
  // list-type field. Without a field, the outputs are left as they are.
  std::string GetData(EFormXMLControlType type, const char* fieldId, const char* tableId, const char* section, int row,
                      int column, std::vector<CListItemInfo>& items, bool* disabled, std::u16string* error);
  std::string CreateXPath(const char* fieldId, const char* tableId, const char* section, int row, int column,
                          int rowCount);

  bool UpdateValueData(_xmlNode* field, const char* value);
  bool UpdateSelectionData(_xmlNode* field, const char* value);
  bool UpdateCheckData(_xmlNode* field, const char* value);
  bool UpdateRichEditData(_xmlNode*& field, const char* value);
  void SetDirty(_xmlNode* field);

 private:
  _xmlDoc* m_pDoc;
};

void UpdateFormXMLData(_xmlDoc* doc, EFormXMLControlType type, const char* fieldId, const char* value,
                       const char* tableId, const char* section, int row, int column, int rowCount, bool* changed);
std::string GetFormXMLData(_xmlDoc* doc, EFormXMLControlType type, const char* fieldId, const char* tableId,
                           const char* section, int row, int column, std::vector<CListItemInfo>& items, bool* disabled,
                           std::u16string* error);

// Replaces the rich-text field's content by the HTML fragment repaired into XHTML; false,
// with nothing changed, when the fragment does not repair or differs from the content only
// in line breaks and the indentation after them. The field may be replaced by a new
// element (the reference then designates it). Links that carry "hyperlink-url" get their
// link attributes in the clv namespace.
bool UpdateRichEditXml(_xmlNode*& field, const char* fragment);
// Moves the element's unprefixed attribute of that name into the clv namespace.
void MoveAttribToCLVNamespace(_xmlNode* element, const char* name);
