#pragma once
// Synchronisation of a form's data XML with a new no-data XML, when the form's HTML is
// replaced and the form keeps its user's entries: the new no-data XML is the skeleton of
// the result, and the values of the old data XML are carried into it, matched by "id"
// (field texts, check states, list selections, rich text, the bound data items, the number
// of body rows and of repeating-column instances, the hand-picked filters of tables).
// Whatever of the old document has no counterpart is dropped; new controls keep their
// defaults. Lookups are indexed once per call, so the cost grows with the rows linearly.

#include <libxml/tree.h>

#include <memory>
#include <string>

class CFormXMLSync {
 public:
  CFormXMLSync();
  ~CFormXMLSync();
  CFormXMLSync(const CFormXMLSync&) = delete;
  CFormXMLSync& operator=(const CFormXMLSync&) = delete;

  // The synchronised document as text; empty when either text does not parse.
  std::string Sync(const char* newNoDataXml, const char* oldDataXml);

 private:
  struct CState;

  void SyncField(_xmlNode*& newField, _xmlNode* oldField);
  void SyncSelection(_xmlNode* newField, _xmlNode* oldField);
  void SyncDataTable(_xmlNode* newTable, _xmlNode* oldTable);
  void SyncRepeatingColumns(_xmlNode* newTable, _xmlNode* oldTable);
  bool HasCommonRepeatingColumn(_xmlNode* newTable, _xmlNode* oldTable);
  void SyncRepeatingRows(_xmlNode* newTable, _xmlNode* oldTable);
  void SyncTableSection(_xmlNode* newTable, _xmlNode* oldTable, const char* section);

  std::unique_ptr<CState> m_state;
};

// Replaces dataXml by the result of CFormXMLSync::Sync. When that is empty (either text
// does not parse), dataXml keeps the user's entries as they were; false tells the caller.
bool SyncFormXMLData(const char* newNoDataXml, std::string& dataXml);

// Files of older releases hold entries without the "modified" mark, which Sync carries
// over. Marks every unmarked field of the data XML whose value (its content and "checked")
// differs from its counterpart in the no-data XML the data was made from: the field of the
// same id in the same section of the table of the same id, or outside tables. A field
// without counterpart is left as it is.
void MarkEntriesMadeWithoutMark(_xmlDoc* dataXml, _xmlDoc* noDataXml);
