/*
 * Lays out the dialog from its client size and supplies the row and XML operations that derived
 * dialogs build on. The user's changes stay in the grid until they are applied to a fresh parse:
 * ParseStored gives a separate tree, FreeElement and ReorderElements change it, and StoreXml
 * writes it back. Clicks on Move Up and Move Down change the rows at once, while the state of the
 * side buttons is worked out from the selection on idle. Cell writes made by the program run under
 * m_loading, so that they can be told from the user's.
 */
#include "lv/metricsview/MetricsGridDialog.h"

#include <libxml/tree.h>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/viewbase/DialogBuild.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"

using namespace vcl;

namespace {

constexpr int kSideButtonSize = 25;

TBitBtn* SideButton(TForm& form, const char16_t* name, const char16_t* glyph, int left, int top) {
  auto* button =
      lvdialog::PlaceCaptioned<TBitBtn>(&form, &form, name, glyph, {left, top, kSideButtonSize, kSideButtonSize});
  button->SetShowHint(true);
  return button;
}

}  // namespace

TMetricsGridDialog::TMetricsGridDialog(TComponent* owner, const SNames& names, int clientWidth, int clientHeight,
                                       int helpContext)
    : TForm(owner) {
  SetName(names.form);
  SetCaption(names.caption);
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(clientWidth);
  SetClientHeight(clientHeight);
  SetHelpContext(helpContext);
  // Leaves margins of 8 on both sides and between grid and side buttons. With a client width of
  // 500 the grid is 451 wide, the side buttons start at 467 and end at 492.
  const int gridWidth = clientWidth - 16 - kSideButtonSize - 8;
  const int buttonsTop = clientHeight - 33;
  m_grid = lvdialog::Place<TNextGrid>(this, this, names.grid, {8, 8, gridWidth, buttonsTop - 16});
  m_grid->SetOptions(goGrid | goHeader | goMultiSelect | goSelectFullRow);
  m_grid->SetShowInput(true);
  m_grid->SetGridLinesColor(clSilver);
  m_grid->SetTabStop(true);
  const int side = 8 + gridWidth + 8;
  // The hint of this button is set in OnIdle, since its wording depends on how many rows are
  // selected.
  m_remove = SideButton(*this, names.remove, u"\u2715", side, 8);
  m_up = SideButton(*this, names.up, u"\u25B2", side, 8 + kSideButtonSize + 8);
  m_up->SetHint(LoadLvString(IDS_METRICS_MOVE_UP));
  m_down = SideButton(*this, names.down, u"\u25BC", side, 8 + 2 * (kSideButtonSize + 8));
  m_down->SetHint(LoadLvString(IDS_METRICS_MOVE_DOWN));
  m_up->OnClick = [this](TObject* s) { OnSelectUpClick(s); };
  m_down->OnClick = [this](TObject* s) { OnSelectDownClick(s); };
  m_grid->OnEnter = [this](TObject* s) { OnGridViewEnter(s); };

  // Each button is 75 wide with a gap of 8, hence the step of 83. With a client width of 500 they
  // start at 251, 334 and 417, and the last ends at 492, in line with the side buttons.
  btnOK = lvdialog::PlaceButton(*this, u"btnOK", u"OK", mrOk, {clientWidth - 3 * 83, buttonsTop, 75, 25});
  btnOK->SetDefault(true);
  btnCancel =
      lvdialog::PlaceButton(*this, u"btnCancel", u"Cancel", mrCancel, {clientWidth - 2 * 83, buttonsTop, 75, 25});
  btnCancel->SetCancel(true);
  btnHelp = lvdialog::PlaceCaptioned<TBitBtn>(this, this, u"btnHelp", u"Help", {clientWidth - 83, buttonsTop, 75, 25});
  m_helpAvailable = IsDialogHelpAvailable(ENoConfiguration::kNoHelp);
  btnHelp->SetEnabled(m_helpAvailable);
  btnHelp->SetVisible(m_helpAvailable);
  btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
  // The form owns this component and frees it, so the handler's captured pointer does not outlive
  // the dialog.
  aeEvents = new TApplicationEvents(this);
  aeEvents->SetName(u"aeEvents");
  aeEvents->OnIdle = [this](TObject* s, bool& done) { OnIdle(s, done); };
}

TNxCustomColumn* TMetricsGridDialog::AddColumn(TNxCustomColumn* column, const char16_t* name, const char16_t* caption,
                                               int width) {
  column->SetName(name);
  column->Header().SetCaption(caption);
  column->SetWidth(width);
  // The flags are added to those the column already has, so options that a column type sets for
  // itself are kept.
  column->SetOptions(column->Options() | coDisableMoving | coEditing | coCanSort | coCanInput);
  column->SetDefaultValue(u"");
  column->SetInputValue(u"");
  m_grid->Columns().AddColumn(column);
  return column;
}

std::u16string TMetricsGridDialog::Trimmed(const std::u16string& text) {
  const auto first = text.find_first_not_of(u" \t\r\n");
  // A text of blanks alone has to leave here, because substr throws when it starts at npos.
  // Otherwise, for two blanks, "a b" and one blank, first is 2, the last position is 4 and the
  // length 3.
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

// The caller owns the tree, and changes to it do not reach the storage until StoreXml is called.
groundwork::XmlDocHandle TMetricsGridDialog::ParseStored() const {
  const CDataStorage* storage = m_document ? m_document->GetMetricsXML() : nullptr;
  return groundwork::XmlDocHandle(storage ? ParseXML(storage->GetUTF8(), -1) : nullptr);
}

void TMetricsGridDialog::AttachRecord(int row, void* record) {
  CLoadingScope quiet(m_loading);
  m_grid->Cell(0, row).SetObjectReference(record);
  m_grid->ScrollToRow(row);
}

void TMetricsGridDialog::ShowError(const std::u16string& message) {
  ShowMessageBox(message, mtError, MsgDlgSet({mbOK}));
}

bool TMetricsGridDialog::RefuseName(int col, int row, int nameCol, const std::u16string& recordName,
                                    const std::u16string& blank, const std::u16string& duplicate) {
  const std::u16string& name = m_grid->Cells(nameCol, row);
  // An empty name is reported only when the name cell itself was changed, whereas the duplicate
  // check below runs for a change in any column.
  if (name.empty() && col == nameCol) {
    ShowError(blank);
    SetCellQuietly(nameCol, row, recordName);
    if (m_grid->CanFocus()) m_grid->SetFocus();
    return true;
  }
  if (!HasOtherRowNamed(nameCol, row, name)) return false;
  ShowError(duplicate);
  SetCellQuietly(nameCol, row, recordName);
  return true;
}

void TMetricsGridDialog::FreeElement(_xmlDoc* doc, const std::string& path) {
  if (_xmlNode* node = doc ? SimpleDoXPath(path.c_str(), doc) : nullptr) {
    // The node is taken out of the tree before it is freed, or its parent and siblings would still
    // point to it. A path that finds nothing changes nothing.
    UnlinkXMLNode(node);
    FreeXMLNode(node);
  }
}

void TMetricsGridDialog::FitAutoSizedColumn(TNxCustomColumn* column) {
  int others = 0;
  for (int i = 0; i < m_grid->Columns().Count(); ++i)
    if (m_grid->Columns()[i] != column) others += m_grid->Columns()[i]->Width();
  // Only ever narrows the column. With a client width of 400 and 250 taken by the others, room is
  // 148: a width of 200 becomes 148, and 120 stays. If the others leave no room, the width is not
  // touched.
  const int room = m_grid->ClientWidth() - others - 2;
  if (room > 0 && column->Width() > room) column->SetWidth(room);
}

void TMetricsGridDialog::SetCellQuietly(int col, int row, const std::u16string& text) {
  // The scope puts back the flag's former value, so a call made inside another quiet section does
  // not end that section.
  CLoadingScope quiet(m_loading);
  m_grid->SetCells(col, row, text);
}

bool TMetricsGridDialog::HasOtherRowNamed(int col, int row, const std::u16string& name) const {
  for (int other = 0; other < m_grid->RowCount(); ++other)
    if (other != row && m_grid->Cells(col, other) == name) return true;
  return false;
}

int TMetricsGridDialog::GetSingleSelectedRow() const {
  if (m_grid->SelectedCount() != 1) return -1;
  for (int row = 0; row < m_grid->RowCount(); ++row)
    if (m_grid->Selected(row)) return row;
  return -1;
}

// The records are not freed here; they are handed to the caller. A selected row that carries no
// record is not deleted.
std::vector<void*> TMetricsGridDialog::TakeSelectedRecords() {
  m_grid->EndEditing();
  // The records are taken first: deleting a row may move the selection to its neighbour.
  std::vector<void*> removed;
  for (int row = 0; row < m_grid->RowCount(); ++row)
    if (void* record = m_grid->Cell(0, row).ObjectReference(); record && m_grid->Selected(row))
      removed.push_back(record);
  int last = -1;
  for (void* record : removed) {
    // Row numbers shift with each deletion, so each record's row is looked up anew. With rows 1
    // and 3 of five selected, row 1 goes first, the second record is then found at row 2, and row
    // 2, formerly row 4, ends up selected.
    last = m_grid->FindObjectRow(0, record);
    m_grid->ScrollToRow(last);
    m_grid->DeleteRow(last);
  }
  if (last >= 0) SelectGridRow(m_grid, last);
  return removed;
}

void TMetricsGridDialog::MoveSelected(int delta) {
  const int row = GetSingleSelectedRow();
  const int target = row + delta;
  // The test of row is needed besides that of target: with no single selection row is -1, and
  // moving down would give the seemingly valid target 0.
  if (row >= 0 && target >= 0 && target < m_grid->RowCount()) {
    m_grid->SetSelected(row, false);
    m_grid->MoveRow(row, target);
    m_grid->SetSelected(target, true);
    m_grid->SetSelectedRow(target);
  }
  if (m_grid->SelectedRow() >= 0) m_grid->ScrollToRow(m_grid->SelectedRow());
  m_grid->Invalidate();
  // Once the user has moved rows, entering the grid no longer opens the input row.
  m_grid->OnEnter = nullptr;
  // The enter handler has to be gone before this call, because setting the focus can run it.
  if (m_grid->CanFocus()) m_grid->SetFocus();
}

void TMetricsGridDialog::OnSelectUpClick(TObject*) { MoveSelected(-1); }
void TMetricsGridDialog::OnSelectDownClick(TObject*) { MoveSelected(+1); }

void TMetricsGridDialog::OpenInputCell(int col, const std::u16string& text) { m_grid->InputColumn(col, text); }

// Focus that comes back from the input row's own editor finds the input row selected and
// leaves the typed value alone.
void TMetricsGridDialog::OnGridViewEnter(TObject*) {
  if (m_grid->SelectedCount() == 0 && !m_grid->InputSelected() && !m_grid->Editing()) OpenInputCell(1, u"");
}

void TMetricsGridDialog::OnIdle(TObject*, bool&) {
  const int single = GetSingleSelectedRow();
  const int selected = m_grid->SelectedCount();
  // Both -1 and 0 fail the first test, so Move Up is off without a single selection and on the top
  // row. With three rows, Move Down is on for rows 0 and 1.
  EnableControlTree(m_up, single > 0, true);
  EnableControlTree(m_down, single >= 0 && single < m_grid->RowCount() - 1, true);
  EnableControlTree(m_remove, selected > 0, true);
  m_remove->SetHint(LoadLvString(selected < 2 ? IDS_METRICS_REMOVE_ONE : IDS_METRICS_REMOVE_MANY));
}

void TMetricsGridDialog::btnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

// Asks again whether help is available instead of using the constructor's answer. The return value
// is the opposite of callHelp: true means that the request was stopped here.
bool TMetricsGridDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  const bool available = IsDialogHelpAvailable(ENoConfiguration::kNoHelp);
  callHelp = available;
  return !available;
}

_xmlNode* TMetricsGridDialog::MetricsRoot(_xmlDoc* doc) { return doc ? SimpleDoXPath("/metrics", doc) : nullptr; }

void TMetricsGridDialog::ReorderElements(_xmlDoc* doc, const char* all, const std::vector<std::string>& ids) {
  _xmlNode* root = MetricsRoot(doc);
  // Leaves before anything is unlinked, since detached elements would have no root to return to.
  if (!root) return;
  std::vector<_xmlNode*> unlinked;
  SimpleDoXPath(all, doc, unlinked);
  for (_xmlNode* node : unlinked) UnlinkXMLNode(node);
  for (const std::string& id : ids) {
    for (_xmlNode*& node : unlinked) {
      if (node && GetNodeAttrib(node, "id") == id) {
        AddChildNode(root, node);
        // A used element is cleared from the list, so it is appended once only and a repeated id
        // takes the next element with that id. Elements a, b, c with the row ids c, a end up as c,
        // a, b.
        node = nullptr;
        break;
      }
    }
  }
  // An element that no row names (a second element of a file's duplicate id) keeps its
  // data and follows the rows' elements.
  for (_xmlNode* node : unlinked)
    if (node) AddChildNode(root, node);
}

void TMetricsGridDialog::StoreXml(_xmlDoc* doc) {
  const std::string text = GetXML(doc);
  // The undo state has to be recorded before the new text is stored, or it would hold the changed
  // XML.
  if (m_view) m_view->PushUndoState();
  if (CDataStorage* storage = m_document ? m_document->GetMetricsXML() : nullptr) storage->SetUTF8(text.c_str());
}
