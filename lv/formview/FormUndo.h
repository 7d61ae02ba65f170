#pragma once
// The fill-out undo history of a form: each record keeps the form's data XML as it was
// before one change, with what is needed to find the changed control or data table again
// in a page whose rows and columns may have been rebuilt. Undo and redo swap a record's
// data XML with the current one. The history is bounded: a long session on a large form
// keeps at most kMaxRecords records and kMaxDataXmlBytes of data-XML text, dropping the
// oldest records first. User-interface thread only.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlTable.h"

struct _xmlDoc;

class CFormUndoRedo {
 public:
  enum EKind : int { kNone = 0, kControlValue = 1, kDataTable = 2, kWholeForm = 3 };

  // The kind and the element's identification: for a control its id and its place in a
  // data table, for a data table its id; for any kind whether the element's column is
  // grouped, with the row span of its cell.
  void Capture(int kind, IHTMLElement* element);
  void SetDataXml(std::string xml) { m_dataXml = std::move(xml); }
  const std::string& GetDataXml() const { return m_dataXml; }
  // The same change: kind, data XML, ids, section, row and column equal (the merge
  // information is not compared).
  bool IsSame(const CFormUndoRedo* other) const;

  // Kind 1: the page's controls to refresh, one per row of a merged run.
  void FindControls(IDispatch* document, std::vector<platform::ComPtr<IHTMLElement>>& controls) const;
  // Kind 2: the table element (null when it is gone).
  platform::ComPtr<IHTMLElement> FindTable(IDispatch* document) const;

  int GetKind() const { return m_kind; }
  const std::u16string& GetElementId() const { return m_elementId; }
  const std::u16string& GetTableId() const { return m_tableId; }
  const std::u16string& GetSection() const { return m_section; }
  int GetRow() const { return m_row; }
  int GetColumn() const { return m_column; }
  bool IsMerged() const { return m_merged; }
  int GetRowSpan() const { return m_rowSpan; }

 private:
  int m_kind = kNone;
  std::string m_dataXml;
  std::u16string m_elementId;
  std::u16string m_tableId;
  std::u16string m_section;  // "header", "body" or "footer"
  int m_row = -1;            // repeat row index, 1-based; -1 in the header and footer
  int m_column = -1;         // repeat column index, 1-based
  bool m_merged = false;
  int m_rowSpan = 0;
};

// Walked over a data table: the control of the id in one section, in the row of the index
// within that section and the cell whose repeat column is the column index + 1 (0-based
// indexes; a negative one means any).
class CHtmlFindCtrlInDataTable : public CHtmlTableAccess {
 public:
  CHtmlFindCtrlInDataTable(const char16_t* controlId, const char16_t* section, int row, int column);
  virtual ~CHtmlFindCtrlInDataTable() = default;
  bool OnTableSectionFound(IHTMLTableSection* section) override;
  bool OnTableRowFound(IHTMLTableRow* row) override;
  bool OnTableCellFound(IHTMLTableCell* cell) override;
  void GetFoundElement(IHTMLElement** element) const;

 private:
  bool Search(IUnknown* start);

  std::u16string m_controlId;
  std::u16string m_section;
  int m_row;
  int m_column;
  std::u16string m_visitedSection;
  platform::ComPtr<IHTMLElement> m_found;
};

// The two stacks of fill-out undo, owning their records.
class CFormUndoHistory {
 public:
  static constexpr size_t kMaxRecords = 1000;
  static constexpr size_t kMaxDataXmlBytes = size_t{64} << 20;

  // Takes the record: dropped while suspended or when it is the same as the top of the
  // undo stack; else pushed, the redo stack emptied and the oldest records dropped while
  // the history is over its bounds (the new record always stays).
  void Add(std::unique_ptr<CFormUndoRedo> record);
  // The record moved to the other stack (still owned here), or null when there is none.
  CFormUndoRedo* Undo();
  CFormUndoRedo* Redo();
  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  void Clear();
  void Suspend() { ++m_suspended; }
  void Resume() {
    if (m_suspended > 0) --m_suspended;
  }
  bool IsSuspended() const { return m_suspended > 0; }
  size_t GetRecordCount() const { return m_undo.size() + m_redo.size(); }
  size_t GetDataXmlBytes() const { return m_bytes; }

 private:
  // Double-ended, so that dropping the oldest records costs nothing per record held.
  using Stack = std::deque<std::unique_ptr<CFormUndoRedo>>;
  CFormUndoRedo* Move(Stack& from, Stack& to);
  void DropRedo();

  Stack m_undo;  // the top is the last element
  Stack m_redo;
  size_t m_bytes = 0;
  int m_suspended = 0;
};

// Records one change of the form's data: the element's identification (an option or check
// button stands for its group) and the data XML before the change, given as text or, when
// null, taken from `currentData` as it is now. The element may be null (the whole form).
void PushFormUndo(CFormUndoHistory& history, IHTMLElement* element, int kind, const char* previousDataXml,
                  _xmlDoc* currentData);
// The same with the data XML before the change handed over: the record keeps that text
// without a copy.
void PushFormUndo(CFormUndoHistory& history, IHTMLElement* element, int kind, std::string previousDataXml);
