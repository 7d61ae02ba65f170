#pragma once
// The frame that the metrics and milestones dialogs share: a grid of records with an
// input row, Remove, Move Up and Move Down beside it, OK, Cancel and Help below, and an
// idle handler that enables the buttons by the selection. The dialogs keep their records
// in the first cell's object reference of each row and write the metric XML only on OK;
// Cancel writes nothing. User-interface thread only.

#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

class CMetricDocument;
class TMetricsView;
struct _xmlDoc;
struct _xmlNode;

class TMetricsGridDialog : public vcl::TForm {
 public:
  vcl::TNextGrid* Grid() const { return m_grid; }
  vcl::TBitBtn* RemoveButton() const { return m_remove; }
  vcl::TBitBtn* UpButton() const { return m_up; }
  vcl::TBitBtn* DownButton() const { return m_down; }
  vcl::TButton* btnOK = nullptr;
  vcl::TButton* btnCancel = nullptr;
  vcl::TBitBtn* btnHelp = nullptr;
  vcl::TApplicationEvents* aeEvents = nullptr;

  // The index of the one selected row; -1 when none or several are selected.
  int GetSingleSelectedRow() const;
  void OnSelectUpClick(vcl::TObject* sender);
  void OnSelectDownClick(vcl::TObject* sender);
  void OnGridViewEnter(vcl::TObject* sender);
  void OnIdle(vcl::TObject* sender, bool& done);
  void btnHelpClick(vcl::TObject* sender);
  // The help request of the dialog: let through only when help is available.
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);

 protected:
  struct SNames {
    const char16_t* form;
    const char16_t* caption;
    const char16_t* grid;
    const char16_t* remove;
    const char16_t* up;
    const char16_t* down;
  };
  TMetricsGridDialog(vcl::TComponent* owner, const SNames& names, int clientWidth, int clientHeight, int helpContext);

  // A column of the grid: centred check boxes, or a text or date column.
  vcl::TNxCustomColumn* AddColumn(vcl::TNxCustomColumn* column, const char16_t* name, const char16_t* caption,
                                  int width);
  static constexpr char16_t kTrue[] = u"True";
  static constexpr char16_t kFalse[] = u"False";
  static std::u16string Trimmed(const std::u16string& text);

  // The metric XML as stored, parsed afresh; null without a document.
  groundwork::XmlDocHandle ParseStored() const;
  // Gives the row its new record (under the loading flag) and scrolls to it.
  void AttachRecord(int row, void* record);
  // The name checks of a changed row: an emptied name cell (when the name column changed)
  // and a name another row holds exactly each show their message and put the record's
  // name back. True when the change was refused.
  bool RefuseName(int col, int row, int nameCol, const std::u16string& recordName, const std::u16string& blank,
                  const std::u16string& duplicate);
  // The ids of the rows' records in the rows' order.
  template <class Record>
  std::vector<std::string> RowIds() const {
    std::vector<std::string> ids;
    for (int row = 0; row < m_grid->RowCount(); ++row)
      if (auto* record = static_cast<Record*>(m_grid->Cell(0, row).ObjectReference()))
        ids.push_back(groundwork::ToUtf8(record->id));
    return ids;
  }
  // Takes the element of each removed record (found by its quoted id) out of the document.
  template <class Record>
  static void RemoveElements(_xmlDoc* doc, const std::vector<Record*>& removed,
                             std::string (*byId)(const std::string&)) {
    for (Record* record : removed) FreeElement(doc, byId(groundwork::ToUtf8(record->id)));
  }
  static void FreeElement(_xmlDoc* doc, const std::string& path);
  void ShowError(const std::u16string& message);

  // Narrows the auto-sized column so that the columns fit the grid without a scroll bar.
  void FitAutoSizedColumn(vcl::TNxCustomColumn* column);
  // Sets a cell without running the change handler.
  void SetCellQuietly(int col, int row, const std::u16string& text);
  // Whether another row than `row` holds exactly `name` in the column.
  bool HasOtherRowNamed(int col, int row, const std::u16string& name) const;
  // Deletes the selected rows that carry a record, from the top; the walk stays at the
  // index of a deleted row. Selects the row at the last deleted index. The records of the
  // deleted rows, in the order deleted.
  std::vector<void*> TakeSelectedRecords();
  // Opens the input row's cell of the column for editing with the text.
  void OpenInputCell(int col, const std::u16string& text);
  // The element of the metric XML that every "metric" or "milestone" is appended to.
  static _xmlNode* MetricsRoot(_xmlDoc* doc);
  // Unlinks every element of `all` and appends the one of each row's id to the root again,
  // in the rows' order; elements that no row names follow them.
  static void ReorderElements(_xmlDoc* doc, const char* all, const std::vector<std::string>& ids);
  // Serialises the document, lets the view record the old XML for undo, stores the text.
  void StoreXml(_xmlDoc* doc);

  CMetricDocument* m_document = nullptr;  // not owned
  TMetricsView* m_view = nullptr;         // not owned
  bool m_loading = false;
  bool m_helpAvailable = false;
  // The records loaded by Setup come first in the record list; only the others are new
  // elements at OK (a loaded element whose id finds nothing is left as it is).
  std::size_t m_loadedRecords = 0;

 private:
  void MoveSelected(int delta);

  vcl::TNextGrid* m_grid = nullptr;
  vcl::TBitBtn* m_remove = nullptr;
  vcl::TBitBtn* m_up = nullptr;
  vcl::TBitBtn* m_down = nullptr;
};

// A quiet section: the dialog's loading flag set for the scope.
class CLoadingScope {
 public:
  explicit CLoadingScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
  ~CLoadingScope() { m_flag = m_old; }
  CLoadingScope(const CLoadingScope&) = delete;
  CLoadingScope& operator=(const CLoadingScope&) = delete;

 private:
  bool& m_flag;
  bool m_old;
};
