#pragma once
// The bindings of the controls inside a data table, kept fitting the table's sources: a
// control in a repeating row takes its data from the row's item type, one in the
// repeating column from the column's, one where they meet takes none, and one in a fixed
// cell only names a single item. And the data ids that the controls of a new row or
// column of a repeating table take from the form's data XML. User-interface thread only.

#include <string>

#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

struct _xmlDoc;

// Unbinds every control below the table that no longer fits its sources, and drops the
// column source of a table without a repeating column. A control in a fixed cell whose
// item type is unknown, or with no project open, keeps its binding (the data-source check
// marks it when the page loads).
void CheckDataTableBindings(IHTMLElement* table);

// Hands one data id to every control below the walked element that has a control kind
// and a data id already; others are left alone. The walk always goes on.
class CHtmlElemResetDataID : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  const std::u16string& DataID() const { return m_dataId; }

 protected:
  explicit CHtmlElemResetDataID(std::u16string dataId) : m_dataId(std::move(dataId)) {}

 private:
  std::u16string m_dataId;
};

// The data id of the table's body row (0-based among the rows of its Body): that of the
// row's first field with a non-empty data id; empty when the data XML has none.
class CHtmlElemResetDataIDForRow : public CHtmlElemResetDataID {
 public:
  CHtmlElemResetDataIDForRow(_xmlDoc* dataXml, const std::u16string& tableId, int rowIndex);
};

// The data id of the table's repeating column (0-based among the repeating-column fields
// of its first such row that carry a non-empty data id); empty when there are fewer.
class CHtmlElemResetDataIDForCol : public CHtmlElemResetDataID {
 public:
  CHtmlElemResetDataIDForCol(_xmlDoc* dataXml, const std::u16string& tableId, int columnIndex);
};
