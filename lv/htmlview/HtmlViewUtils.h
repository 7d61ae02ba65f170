#pragma once
// Element visitors and routines of the HTML views: control widths after a paste or drop,
// the check of where pasted or dropped HTML may go, the text of a table selection with its
// merged cells repeated, the focus on a form's first field, the lock test of a control and
// the storing of a picture pasted into a rich-text field. User-interface thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlTable.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

class CDataItem;
class CDataStore;
class THtmlView;
struct IBehaviorFactory;

// An out argument that lands in a ComPtr, taking over the reference the callee gave:
// `GetThing(ComOut(thing))`; the pointer is filled once the call's full expression ends.
template <class T>
class ComOut {
 public:
  explicit ComOut(platform::ComPtr<T>& target) : m_target(target) {}
  ~ComOut() { m_target = platform::ComPtr<T>::Adopt(m_raw); }
  ComOut(const ComOut&) = delete;
  ComOut& operator=(const ComOut&) = delete;
  operator T**() { return &m_raw; }  // NOLINT: stands where the out pointer goes

 private:
  platform::ComPtr<T>& m_target;
  T* m_raw = nullptr;
};

// Releases the references a selection list holds.
template <class T>
struct TReleasedList {
  std::vector<T*> items;
  ~TReleasedList() {
    for (T* item : items)
      if (item) item->Release();
  }
};

// True when one of the control's lock attributes ("clv:read-only", "clv:disabled",
// "clv:invalid-datasrc", "clv:datashared-to-locked-field") is exactly "true"; false for null.
bool IsControlReadOnly(IHTMLElement* element);

// Walked down over inserted content: form controls 150 pixels wide outside tables and
// 100% inside them; an optional section outside tables as wide as the page less 40.
class CHtmlResetCtrlWidth : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
};

// Finds a VML element ("v:" tags) that is not part of a chart ("clv:control" "graph").
class CHtmlFindPartialVMLNode : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  bool IsFound() const { return m_found; }

 private:
  bool m_found = false;
};

// Whether a replaced control is given for the HTML.
enum class EReplaceControl { kNo, kYes };

// Decides whether HTML may be pasted or dropped at a target element: never into the body
// itself or (designing) into a control; no optional section or page break into a section
// or a data table; no data table into a data table; one control at most into a data-table
// cell, and into a cell holding one only as its replacement; no VML outside its chart.
class CHtmlDragDropHandler {
 public:
  CHtmlDragDropHandler(bool designMode, THtmlView* view, EReplaceControl replace);
  bool CanInsert(std::u16string_view html, IHTMLElement* target);
  // Pastes the HTML into the range when CanInsert allows it, hands the new content to the
  // factory and resets its control widths. False when refused or when an argument is null.
  bool Drop(std::u16string_view html, IHTMLElement* target, IHTMLTxtRange* range, IBehaviorFactory* factory);

 private:
  void AnalyseTarget(IHTMLElement* target);

  bool m_inDataTable = false;
  bool m_inOptionalSection = false;
  bool m_insideControl = false;
  bool m_cellHasControl = false;
  bool m_targetIsBody = false;
  bool m_designMode;
  bool m_mayReplace;
  THtmlView* m_view;  // not owned; may be null
};

// Collects the text of the selected cells of one table, a cell that spans rows repeated in
// each of them: rows joined by CR LF, cells of a row by tabs in grid-column order.
class CHtmlTableCopyGroupedTable : public CHtmlTableAccess {
 public:
  // The cells stay the caller's.
  explicit CHtmlTableCopyGroupedTable(const TABLECELL_VECTOR& cells);
  ~CHtmlTableCopyGroupedTable();
  bool OnTableRowFound(IHTMLTableRow* row) override;
  bool OnTableCellFound(IHTMLTableCell* cell) override;
  std::u16string GetText() const;

 private:
  bool IsSelected(IHTMLTableCell* cell) const;

  const TABLECELL_VECTOR& m_cells;
  std::unique_ptr<CTableHelper> m_table;
  int m_row = -1;
  int m_firstRow = -1;
  std::vector<std::map<int, std::u16string>> m_result;
};

// Walked over DIV and SPAN elements in the page's order: focuses the first text, rich-text
// or date field that is not locked and selects what it holds (the caret at its end).
class CHtmlElemFocusOnFirstCtrl : public CHtmlElemAccess {
 public:
  CHtmlElemFocusOnFirstCtrl();
  bool OnElementFound(IHTMLElement* element) override;
  bool IsCtrlFound() const { return m_controlFound; }
  bool IsRichTextFound() const { return m_richTextFound; }

 private:
  bool m_controlFound = false;
  bool m_richTextFound = false;
};

// Walked over a filled-out form's TD and SPAN elements: tells a screen reader what the
// page's markup does not. A data table's header cells head their columns (role
// "columnheader"), and a text field is one line (aria-multiline "false"): it may wrap what
// it holds, but Return never makes a new line in it. Set on the shown page only, never
// written into the form.
class CHtmlElemMarkForReaders : public CHtmlElemAccess {
 public:
  CHtmlElemMarkForReaders();
  bool OnElementFound(IHTMLElement* element) override;
};

// Adds the picture to the picture list of the rich-text field around the document's
// selection: the data item is `item` when given, else the field's "clv:dataid" in the
// store. `reference` receives the picture's "zid://picture/" item. False when nothing was
// stored.
bool StoreRichTextImage(IHTMLDocument2* document, std::string_view picture, CDataStore* store, CDataItem* item,
                        std::u16string& reference);
