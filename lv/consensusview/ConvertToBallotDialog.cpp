// "Convert Data Table to Ballot": the column lists read from the form's data XML, the
// candidate and criteria choices with their column colours, and the scale.

#include "lv/consensusview/ConvertToBallotDialog.h"

#include <cstdint>

#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/SystemFacts.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;
using platform::ComPtr;

namespace {

// Lets the user choose which table columns become a ballot's candidates and criteria, and shows
// the choice as colours in the page. Setup reads the columns from the first row of the data XML,
// takes their captions from the page and fills the combo box and the grid. Both lists identify a
// column by the same key text, so comparing keys reveals a column chosen on both sides. The change
// handlers recolour through OnColumnColor, which therefore has to be assigned before Setup. After
// the dialog ends, the opener reads the result through GetCandidateKey, GetCriteria and GetScale.
constexpr int kInformationIcon = 104;

// Carries a number in an object slot of a list item or cell. The pointer is no address and must
// not be dereferenced; ObjectInt turns it back.
TObject* IntObject(int value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)); }
int ObjectInt(TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

std::u16string Attribute(_xmlNode* node, const char* name) { return platform::FromUtf8(GetNodeAttrib(node, name)); }

// "//DataTable[@name=...]" with the name as a literal.
std::string TablePath(const std::u16string& table) {
  // The first row stands for the table's columns, so a column is listed once however many rows
  // follow.
  return "//DataTable[@name=" + SafeXPathString(platform::ToUtf8(table)) + "]/Body/Row[1]/Field";
}

// Line breaks inside the text are dropped without a space in their place: " Price\r\n(net) "
// becomes "Price(net)". Text of nothing but white space gives an empty string.
std::u16string Trimmed(std::u16string text) {
  // The search starts at the beginning again after an erasure, so a pair that forms when its
  // neighbours close up is found too.
  for (size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.erase(at, 2);
  const size_t first = text.find_first_not_of(u" \t\r\n");
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

std::u16string ColumnKey(const std::u16string& id, int occurrence) {
  return id + u":" + platform::FromUtf8(std::to_string(occurrence));
}

// Counts the equal names before the index: for Price, Name, Price the index 2 gives 2. The index
// must lie within the list.
int Occurrence(const std::vector<std::u16string>& names, size_t index) {
  int occurrence = 1;
  for (size_t i = 0; i < index; ++i)
    if (names[i] == names[index]) ++occurrence;
  return occurrence;
}

}  // namespace

TConvertToBallotDialog::TConvertToBallotDialog(TComponent* owner) : TForm(owner) {
  SetName(u"ConvertToBallotDialog");
  SetCaption(LoadStringResource(IDS_CONVERT_BALLOT_CAPTION));
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetHelpContext(kHelpContext);
  SetClientWidth(400);
  SetClientHeight(374);
  TntLabel1 = MakeLabel(this, this, u"TntLabel1", u"&Candidates:", 12, 12);
  cbCandidates = MakeControl<TComboBox>(this, this, u"cbCandidates", 12, 30, 376, 21);
  cbCandidates->SetStyle(csDropDownList);
  cbCandidates->OnChange = [this](TObject* s) { OnCandidateChange(s); };
  TntLabel1->SetFocusControl(cbCandidates);
  lblCandidateHint = MakeLabel(this, this, u"lblCandidateHint", u"", 12, 55);
  gvCriteria = MakeControl<TNextGrid>(this, this, u"gvCriteria", 12, 80, 376, 150);
  gvCriteria->SetOptions(goGrid | goHeader | goSelectFullRow);
  gcCheck = new TNxCheckBoxColumn(gvCriteria);
  gcCheck->SetName(u"gcCheck");
  gcCheck->SetWidth(20);
  // The tick can be clicked but is not part of the input row; OnCriterionAdded sets it for a typed
  // criterion.
  gcCheck->SetOptions((gcCheck->Options() | coCanClick | coFixedSize) & ~coCanInput);
  gcCheck->SetSortType(stBoolean);
  // The two hidden columns keep the column key and the field name of a row, so the visible name
  // can be edited without losing the link to the table.
  gcGuid = new TNxTextColumn(gvCriteria);
  gcGuid->SetName(u"gcGuid");
  gcGuid->SetVisible(false);
  gcControl = new TNxTextColumn(gvCriteria);
  gcControl->SetName(u"gcControl");
  gcControl->Header().SetCaption(u"Control");
  gcControl->SetVisible(false);
  gcName = new TNxTextColumn(gvCriteria);
  gcName->SetName(u"gcName");
  gcName->Header().SetCaption(u"Criteria");
  gcName->SetWidth(350);
  // The order here must match EColumn, since the cells are addressed by those numbers.
  for (TNxCustomColumn* column : {static_cast<TNxCustomColumn*>(gcCheck), static_cast<TNxCustomColumn*>(gcGuid),
                                  static_cast<TNxCustomColumn*>(gcControl), static_cast<TNxCustomColumn*>(gcName)})
    gvCriteria->Columns().AddColumn(column);
  // Criteria of no column of the table can be typed into the input row.
  gvCriteria->SetShowInput(true);
  gvCriteria->SetInputCaption(u"Click here to add a criterion");
  gvCriteria->SetGridLinesColor(clSilver);
  gvCriteria->OnChange = [this](TObject* s, int c, int r) { OnGridChange(s, c, r); };
  gvCriteria->OnInputAccept = [this](TObject*, bool& accept) { OnAddCriterion(accept); };
  gvCriteria->OnInputAdded = [this](TObject*) { OnCriterionAdded(); };
  lblCriteriaHint = MakeLabel(this, this, u"lblCriteriaHint", u"", 12, 236);
  // With automatic sizing off, a long hint wraps within the fixed box instead of widening the
  // label.
  lblCriteriaHint->SetAutoSize(false);
  lblCriteriaHint->SetWordWrap(true);
  lblCriteriaHint->SetBounds(12, 236, 376, 30);
  TntLabel2 = MakeLabel(this, this, u"TntLabel2", u"&Scale:", 12, 274);
  cbScale = MakeControl<TComboBox>(this, this, u"cbScale", 60, 270, 80, 21);
  cbScale->SetStyle(csDropDownList);
  // The upper end of the scale travels with the item, so GetScale need not parse the caption.
  for (int top = 3; top <= 10; ++top)
    cbScale->AddItem(u"1..." + platform::FromUtf8(std::to_string(top)), IntObject(top));
  // Index 2 is the third entry, 3 + 2 = 5, the same scale GetScale falls back to.
  cbScale->SetItemIndex(2);
  TntLabel2->SetFocusControl(cbScale);
  shpScaleHint = MakePanel(this, this, u"shpScaleHint", 150, 266, 238, 34);
  shpScaleHint->SetColor(clInfoBk);
  imgScaleHint = MakeControl<TImage>(this, shpScaleHint, u"imgScaleHint", 6, 9, 16, 16);
  imgScaleHint->Picture().SetGraphic(SystemIcon(kInformationIcon));
  lblScaleHint = MakeLabel(this, shpScaleHint, u"lblScaleHint", u"", 28, 3);
  lblScaleHint->SetAutoSize(false);
  lblScaleHint->SetWordWrap(true);
  lblScaleHint->SetBounds(28, 3, 204, 30);
  btnHelp = MakeButton(this, this, u"btnHelp", u"Help", 12, 338, mrNone);
  btnHelp->OnClick = [this](TObject* s) { OnHelpClick(s); };
  // Disabled and hidden first, so that whatever the help button rule sets afterwards stands.
  btnHelp->SetEnabled(false);
  btnHelp->SetVisible(false);
  ApplyHelpButtonRule(*btnHelp);
  // OK carries no modal result of its own: OnOkClick must be able to keep the dialog open. Cancel
  // has no such check and carries mrCancel.
  btnOk = MakeButton(this, this, u"btnOk", u"OK", 232, 338, mrNone, EButtonRole::Default);
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = MakeButton(this, this, u"btnCancel", u"Cancel", 313, 338, mrCancel, EButtonRole::Cancel);
  OnClose = [this](TObject* s, TCloseAction& a) { OnFormClose(s, a); };
}

// Without a document, which means before Setup, the list is empty.
std::vector<std::u16string> TConvertToBallotDialog::ListFields(const std::u16string& table, EFieldKind kind) const {
  std::vector<std::u16string> names;
  if (!m_data) return names;
  std::vector<_xmlNode*> fields;
  SimpleDoXPath(TablePath(table).c_str(), m_data, fields);
  for (_xmlNode* field : fields) {
    const std::string type = GetNodeAttrib(field, "datatype");
    const std::string form = GetNodeAttrib(field, "dataform");
    // Candidates may be of any type but dates and true-false fields. Criteria must be single
    // integer or decimal fields without a formula. A plain integer field thus appears in both
    // lists, which is why OnOkClick compares the two choices.
    const bool qualifies = kind == fkCandidates ? type != "date" && form != "true-false"
                                                : form == "single" && (type == "integer" || type == "decimal") &&
                                                      GetNodeAttrib(field, "formula").empty();
    if (qualifies) names.push_back(Attribute(field, "name"));
  }
  return names;
}

// Repeated columns of one name get the same id from here; the occurrence in the key tells them
// apart. The id is empty when no field has the name.
std::u16string TConvertToBallotDialog::FieldId(const std::u16string& field) const {
  const std::string path = "//Field[@name=" + SafeXPathString(platform::ToUtf8(field)) + "][1]";
  _xmlNode* node = m_data ? SimpleDoXPath(path.c_str(), m_data) : nullptr;
  return node ? Attribute(node, "id") : std::u16string();
}

// Goes from the field's id in the data to the element with that id in the page, on to its table
// cell and the cell's position, and then reads the header over that position. If a step on the way
// to the position fails, the field name serves as caption.
std::u16string TConvertToBallotDialog::GetColumnCaption(const std::u16string& table, const std::u16string& field,
                                                        IHTMLElement* tableElement, int occurrence) const {
  const std::string path = "//DataTable[@name=" + SafeXPathString(platform::ToUtf8(table)) +
                           "]/Body/Row[1]/Field[@name=" + SafeXPathString(platform::ToUtf8(field)) + "][1]";
  _xmlNode* node = m_data ? SimpleDoXPath(path.c_str(), m_data) : nullptr;
  if (!node || !tableElement) return field;
  ComPtr<IDispatch> document;
  tableElement->get_document(ComOut(document));
  if (!document) return field;
  const std::u16string id = Attribute(node, "id");
  CHtmlElemFindByID find(id.c_str());
  IterateHtmlDoc(document.get(), &find);
  ComPtr<IHTMLElement> element;
  find.GetElement(ComOut(element));
  if (!element) return field;
  ComPtr<IHTMLTableCell> cell;
  GetEnclosingTableCell(element.get(), ComOut(cell));
  if (!cell) return field;
  // Starts at -1 so that a call that sets nothing ends in the fallback and not in column 0.
  LONG index = -1;
  cell->get_cellIndex(&index);
  if (index < 0) return field;
  // Columns of the same name are taken to stand side by side: with the first in cell 2, the third
  // is column 2 + 3 - 1 = 4, shown to the user as number 5 if it has no header text.
  const int column = static_cast<int>(index) + occurrence - 1;
  auto table2 = webtext::QueryAs<IHTMLTable>(tableElement, IID_IHTMLTable);
  std::u16string caption;
  if (table2) caption = CDataTableHelper(table2.get()).GetColumnHeaderText(column);
  if (caption.empty())
    caption = LoadStringResource(IDS_CONVERT_BALLOT_COLUMN) + platform::FromUtf8(std::to_string(column + 1));
  return caption;
}

// Rows, items and keys are appended to what is there, so this is meant to be called once for a
// dialog. A null document returns before the hints are set.
void TConvertToBallotDialog::Setup(_xmlDoc* data, const std::u16string& table, IHTMLElement* tableElement) {
  if (!data) return;
  // Set first because ListFields, FieldId and GetColumnCaption read it. The document is borrowed
  // and has to stay alive as long as these may be called.
  m_data = data;
  const std::vector<std::u16string> candidates = ListFields(table, fkCandidates);
  for (size_t i = 0; i < candidates.size(); ++i) {
    const int occurrence = Occurrence(candidates, i);
    const std::u16string caption = Trimmed(GetColumnCaption(table, candidates[i], tableElement, occurrence));
    cbCandidates->AddItem(caption, IntObject(occurrence));
    // One key for each combo box item, in the same order: the item index is later used directly as
    // the index into the keys.
    m_candidateKeys.push_back(ColumnKey(FieldId(candidates[i]), occurrence));
  }
  if (!m_candidateKeys.empty()) cbCandidates->SetItemIndex(0);
  // Remembers the column coloured on the next line, so that the first change of candidate knows
  // which one to clear.
  m_colouredCandidate = 0;
  if (!m_candidateKeys.empty()) Colour(m_candidateKeys[0], kCandidateColour);
  const std::vector<std::u16string> criteria = ListFields(table, fkCriteria);
  for (size_t i = 0; i < criteria.size(); ++i) {
    const int occurrence = Occurrence(criteria, i);
    gvCriteria->AddRow();
    const int row = gvCriteria->RowCount() - 1;
    gvCriteria->Cell(colCheck, row).SetAsBoolean(false);
    gvCriteria->SetCells(colControl, row, criteria[i]);
    gvCriteria->Cell(colControl, row).SetObjectReference(IntObject(occurrence));
    gvCriteria->SetCells(colName, row, GetColumnCaption(table, criteria[i], tableElement, occurrence));
    // The same key format as for the candidates. TickedRowWithKey and OnGridChange depend on the
    // two being equal for the same column.
    gvCriteria->SetCells(colGuid, row, ColumnKey(FieldId(criteria[i]), occurrence));
  }
  // An empty grid is left out of the tab order until OnCriterionAdded brings the first row.
  gvCriteria->SetTabStop(gvCriteria->RowCount() > 0);
  lblCriteriaHint->SetCaption(LoadStringResource(gvCriteria->RowCount() > 0 ? IDS_CONVERT_BALLOT_CRITERIA_HINT
                                                                            : IDS_CONVERT_BALLOT_NO_CRITERIA));
  lblCandidateHint->SetCaption(LoadStringResource(IDS_CONVERT_BALLOT_CANDIDATE_HINT));
  lblScaleHint->SetCaption(LoadStringResource(IDS_CONVERT_BALLOT_SCALE_HINT));
}

// The item index is -1 when nothing is selected, hence the lower bound.
std::u16string TConvertToBallotDialog::GetCandidateKey() const {
  const int index = cbCandidates->ItemIndex();
  if (index < 0 || index >= static_cast<int>(m_candidateKeys.size())) return {};
  return m_candidateKeys[static_cast<size_t>(index)];
}

// A ticked row named Price with the key "f7:1" gives "Price:f7:1". A typed row has an empty key
// cell, so its entry ends at the first colon added here.
void TConvertToBallotDialog::GetCriteria(std::vector<std::u16string>& criteria) const {
  for (int row = 0; row < gvCriteria->RowCount(); ++row)
    if (gvCriteria->Cell(colCheck, row).AsBoolean())
      criteria.push_back(gvCriteria->Cells(colName, row) + u":" + gvCriteria->Cells(colGuid, row));
}

// A missing selection yields 0, which fails the range test and becomes 5.
int TConvertToBallotDialog::GetScale() const {
  const int index = cbScale->ItemIndex();
  const int scale = index >= 0 && index < cbScale->Items().Count() ? ObjectInt(cbScale->Items().Objects(index)) : 0;
  return scale >= 3 && scale <= 10 ? scale : 5;
}

// Without a listener the dialog works the same, just without colours.
void TConvertToBallotDialog::Colour(const std::u16string& key, const std::u16string& colour) {
  if (OnColumnColor) OnColumnColor(*this, key, colour);
}

// Compares the whole key with its occurrence, so the second of two columns of one name does not
// match the first. Gives the first such row, or -1.
int TConvertToBallotDialog::TickedRowWithKey(const std::u16string& key) const {
  for (int row = 0; row < gvCriteria->RowCount(); ++row)
    if (gvCriteria->Cell(colCheck, row).AsBoolean() && gvCriteria->Cells(colGuid, row) == key) return row;
  return -1;
}

void TConvertToBallotDialog::OnCandidateChange(TObject*) {
  if (!OnColumnColor || m_candidateKeys.empty()) return;
  // The remembered index comes from the combo box and can be -1, so it is checked before use.
  if (m_colouredCandidate >= 0 && m_colouredCandidate < static_cast<int>(m_candidateKeys.size())) {
    const std::u16string& last = m_candidateKeys[static_cast<size_t>(m_colouredCandidate)];
    // The old candidate's colour is cleared first; if that column is also ticked as a criterion,
    // it then gets the criterion colour back.
    Colour(last, u"");
    if (TickedRowWithKey(last) >= 0) Colour(last, kCriterionColour);
  }
  // Recorded after the old column is dealt with, since the lines above still need the previous
  // index.
  m_colouredCandidate = cbCandidates->ItemIndex();
  const std::u16string key = GetCandidateKey();
  if (!key.empty()) Colour(key, kCandidateColour);
}

// Just the tick affects colours; renaming a criterion in the name column ends here.
void TConvertToBallotDialog::OnGridChange(TObject*, int column, int row) {
  if (column != colCheck || !OnColumnColor || row < 0 || row >= gvCriteria->RowCount()) return;
  const std::u16string key = gvCriteria->Cells(colGuid, row);
  if (key.empty()) return;  // a typed criterion has no column to colour
  // Ticking shows the criterion colour even on the candidate's column. Unticking that column
  // returns it to the candidate colour, any other to none.
  if (gvCriteria->Cell(colCheck, row).AsBoolean())
    Colour(key, kCriterionColour);
  else
    Colour(key, key == GetCandidateKey() ? kCandidateColour : u"");
}

// Refuses a blank caption and one that a row already has. The comparison is exact, so "Price" and
// "price" can stand side by side.
void TConvertToBallotDialog::OnAddCriterion(bool& accept) {
  const std::u16string caption = Trimmed(gcName->InputValue());
  // Written back so that the new row receives the trimmed text that was checked.
  gcName->SetInputValue(caption);
  accept = !caption.empty();
  for (int row = 0; accept && row < gvCriteria->RowCount(); ++row)
    if (gvCriteria->Cells(colName, row) == caption) accept = false;
  // A refused caption is emptied from the input row, so the next entry starts afresh.
  if (!accept) gcName->SetInputValue(u"");
}

// A typed criterion is meant to be rated: it comes ticked.
void TConvertToBallotDialog::OnCriterionAdded() {
  // The row just added is taken to be the last one.
  const int row = gvCriteria->RowCount() - 1;
  if (row < 0) return;
  gvCriteria->Cell(colCheck, row).SetAsBoolean(true);
  gvCriteria->SetTabStop(true);
  gvCriteria->Invalidate();
}

void TConvertToBallotDialog::OnOkClick(TObject*) {
  // One column cannot be both candidate and criterion. Returning without a modal result leaves the
  // dialog open for another choice.
  if (!m_candidateKeys.empty() && TickedRowWithKey(GetCandidateKey()) >= 0) {
    ShowMessageBox(LoadStringResource(IDS_CONVERT_BALLOT_SAME_COLUMN), mtError, MsgDlgSet({mbOK}));
    return;
  }
  SetModalResult(mrOk);
}

// Removes the colours however the dialog was closed, by OK or Cancel.
void TConvertToBallotDialog::OnFormClose(TObject*, TCloseAction&) {
  if (!OnColumnColor || m_candidateKeys.empty()) return;
  const std::u16string key = GetCandidateKey();
  // The occurrence is replaced to address the whole table: "f12:2" becomes "f12:-1".
  Colour(key.substr(0, key.find(u':')) + u":-1", kRemoveAllColours);
}

void TConvertToBallotDialog::OnHelpClick(TObject*) { Application->HelpContext(HelpContext()); }

// The decision goes out through callHelp; the return value is true in either case.
bool TConvertToBallotDialog::CancelHelp(WORD, std::intptr_t, bool& callHelp) {
  callHelp = IsHelpRequestAllowed();
  return true;
}
