/*
 * Lets the user edit the milestones of a metric document in a grid, working on copies until OK.
 * Setup reads the stored XML into CMilestone records, and the check cell of each row points at the
 * row's record. Grid edits pass through OnMilestonesChange into those records, while the input row
 * goes through OnAddMilestone and OnMilestoneAdded first. Removed records are only noted, and the
 * row order lives in the grid alone. OnOkClick then parses the stored XML afresh, applies records,
 * removals and order in that sequence, and stores the result whole.
 */
#include "lv/metricsview/MilestonesDialog.h"

#include <libxml/tree.h>

#include "core/document/DataStorage.h"
#include "core/metrics/MetricDocument.h"
#include "core/metrics/MetricXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/metricsview/MetricCells.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Collator.h"

using namespace vcl;

namespace {

// The date of a text in the user's locale; false (and 0) when it is no date.
bool ReadDate(const std::u16string& text, double& date) {
  date = 0;
  if (!groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT)) {
    date = 0;
    return false;
  }
  return true;
}

// Zero stands for "no date" throughout the dialog and gives empty text, so a milestone whose
// stored date could not be read shows a blank cell.
std::u16string ShortDate(double date) {
  std::u16string text;
  if (date != 0) groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT);
  return text;
}

}  // namespace

TMilestonesDialog::TMilestonesDialog(TComponent* owner)
    : TMetricsGridDialog(owner,
                         {u"MilestonesDialog", u"Milestones", u"gvMilestones", u"btnRemoveMilestone",
                          u"btnMilestonesSelectUp", u"btnMilestonesSelectDown"},
                         448, 244, kHelpContext) {
  gvMilestones = Grid();
  btnRemoveMilestone = RemoveButton();
  btnMilestonesSelectUp = UpButton();
  btnMilestonesSelectDown = DownButton();
  gcCheck = AddColumn(new TNxCheckBoxColumn(gvMilestones), u"gcCheck", u"Display", 70);
  gcCheck->Header().SetAlignment(taCenter);
  gcCheck->SetSortType(stBoolean);
  gcMilestone = AddColumn(new TNxTextColumn(gvMilestones), u"gcMilestone", u"Milestone Name", 230);
  gcMilestone->SetOptions(gcMilestone->Options() | coAutoSize);
  gcMilestone->SetSortType(stCaseInsensitive);
  auto* date = new TNxDateColumn(gvMilestones);
  date->SetHideWhenEmpty(true);
  date->SetEmptyCaption(u"");
  gcDate = AddColumn(date, u"gcDate", u"Date", 100);
  gcDate->SetSortType(stDate);
  FitAutoSizedColumn(gcMilestone);
  gvMilestones->SetInputCaption(u"Click here to add a milestone");
  gvMilestones->OnChange = [this](TObject* s, int c, int r) { OnMilestonesChange(s, c, r); };
  gvMilestones->OnEditAccept = [this](TObject* s, int c, int r, std::u16string& v, bool& a) {
    OnEditAcceptMilestone(s, c, r, v, a);
  };
  gvMilestones->OnInputAccept = [this](TObject* s, bool& a) { OnAddMilestone(s, a); };
  gvMilestones->OnInputAdded = [this](TObject* s) { OnMilestoneAdded(s); };
  gvMilestones->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { OnGridKeyDown(s, k, sh); };
  btnRemoveMilestone->OnClick = [this](TObject* s) { OnRemoveMilestoneClick(s); };
  btnOK->OnClick = [this](TObject* s) { OnOkClick(s); };
  aeEvents->OnHelp = [this](WORD c, std::intptr_t d, bool& call) { return CancelHelp(c, d, call); };
}

// Null for a row that has no record yet, which is how OnMilestonesChange recognises a newly added
// one. The pointer is borrowed from m_records.
CMilestone* TMilestonesDialog::RecordOf(int row) const {
  return static_cast<CMilestone*>(gvMilestones->Cell(kCheck, row).ObjectReference());
}

void TMilestonesDialog::Setup(TMetricsView* view) { Setup(view ? view->GetMetricDocument() : nullptr, view); }

void TMilestonesDialog::Setup(CMetricDocument* document, TMetricsView* view) {
  m_view = view;
  m_document = document;
  // Filling the cells below must not count as editing: while loading, OnMilestonesChange returns
  // at once, so a half-filled row can't overwrite its record.
  CLoadingScope quiet(m_loading);
  groundwork::XmlDocHandle doc = ParseStored();
  // Records are appended, and only those from this index on get a row.
  const std::size_t first = m_records.size();
  for (_xmlNode* node : metricsview::MetricNodes(doc.get(), metricxml::kMilestones)) {
    auto record = std::make_unique<CMilestone>();
    record->id = groundwork::FromUtf8(GetNodeAttrib(node, "id"));
    record->name = groundwork::FromUtf8(GetNodeAttrib(node, "name"));
    ReadDate(groundwork::FromUtf8(GetNodeAttrib(node, "date")), record->date);
    // Only the exact text "true" turns the display on; a missing attribute or other spelling reads
    // as off.
    record->display = GetNodeAttrib(node, "display") == "true";
    m_records.push_back(std::move(record));
  }
  // Splits m_records in two: entries below this index came from the XML, later ones were added in
  // the dialog. OnOkClick relies on it, so new records must go at the end.
  m_loadedRecords = m_records.size();
  gvMilestones->ClearRows();
  for (std::size_t i = first; i < m_records.size(); ++i) {
    CMilestone* record = m_records[i].get();
    gvMilestones->AddRow();
    const int row = gvMilestones->RowCount() - 1;
    gvMilestones->SetCells(kCheck, row, record->display ? kTrue : kFalse);
    // The raw pointer stays valid when m_records grows, because the vector moves its unique_ptrs
    // and not the records they own.
    gvMilestones->Cell(kCheck, row).SetObjectReference(record);
    gvMilestones->SetCells(kMilestone, row, record->name);
    gvMilestones->SetCells(kDate, row, ShortDate(record->date));
  }
}

void TMilestonesDialog::OnMilestonesChange(TObject*, int col, int row) {
  if (col < 0 || col >= gvMilestones->Columns().Count() || row < 0 || row >= gvMilestones->RowCount() || m_loading)
    return;
  // A row without a record came from the input row. Its record gets a new id here, which later
  // ties it to its XML node.
  CMilestone* record = RecordOf(row);
  if (!record) {
    auto created = std::make_unique<CMilestone>();
    created->id = groundwork::FromUtf8(metricxml::NewId());
    created->name = gvMilestones->Cells(kMilestone, row);
    ReadDate(gvMilestones->Cells(kDate, row), created->date);
    created->display = platform::StrCmpI(gvMilestones->Cells(kCheck, row), u"true") == 0;
    record = created.get();
    m_records.push_back(std::move(created));
    AttachRecord(row, record);
  }
  // Name and date are both checked before the record is written, so a refused edit leaves the
  // record's earlier values in place to restore from.
  if (RefuseName(col, row, kMilestone, record->name, LoadLvString(IDS_MILESTONES_BLANK),
                 LoadLvString(IDS_MILESTONES_DUPLICATE)))
    return;
  const std::u16string name = gvMilestones->Cells(kMilestone, row);
  const std::u16string dateText = gvMilestones->Cells(kDate, row);
  double date = 0;
  // Blank text skips the check and leaves the date at 0; other text must convert.
  if (!Trimmed(dateText).empty() && !ReadDate(dateText, date)) {
    ShowError(metricsview::InvalidDateMessage());
    SetCellQuietly(kDate, row, ShortDate(record->date));
    return;
  }
  record->name = name;
  record->date = date;
  record->display = gvMilestones->Cells(kCheck, row) == kTrue;
}

// A date can be changed in place but not cleared.
void TMilestonesDialog::OnEditAcceptMilestone(TObject*, int col, int, std::u16string& value, bool& accept) {
  if (col != kDate) return;
  double date = 0;
  // The test for 0 also refuses text that converts to the value meaning "no date".
  if (!ReadDate(value, date) || date == 0) {
    ShowError(metricsview::InvalidDateMessage());
    accept = false;
  }
}

void TMilestonesDialog::OnAddMilestone(TObject*, bool& accept) {
  gvMilestones->EndEditing();
  const std::u16string name = gcMilestone->InputValue();
  const std::u16string dateText = gcDate->InputValue();
  // Refusal is the default, so each early return below keeps the row out. A blank name is dropped
  // without a message.
  accept = false;
  if (Trimmed(name).empty()) return;
  for (int row = 0; row < gvMilestones->RowCount(); ++row) {
    // The comparison is exact: "Beta" and "beta" pass this check as two different names.
    if (gvMilestones->Cells(kMilestone, row) != name) continue;
    ShowError(LoadLvString(IDS_MILESTONES_DUPLICATE));
    OpenInputCell(kMilestone, name);
    gcMilestone->SetInputValue(name);
    SetModalResult(mrNone);
    return;
  }
  double date = 0;
  if (Trimmed(dateText).empty() || !ReadDate(dateText, date)) {
    ShowError(metricsview::InvalidDateMessage());
    OpenInputCell(kDate, dateText);
    gcMilestone->SetInputValue(name);
    gcDate->SetInputValue(dateText);
    SetModalResult(mrNone);
    return;
  }
  // The accepted date is rewritten in the form ShortDate gives loaded rows, so the column reads
  // alike however it was typed.
  const std::u16string normalised = ShortDate(date);
  if (!normalised.empty() && normalised != dateText) gcDate->SetInputValue(normalised);
  accept = true;
}

void TMilestonesDialog::OnMilestoneAdded(TObject* sender) {
  if (gvMilestones->RowCount() == 0) return;
  // Takes the added row to be the last one.
  const int row = gvMilestones->RowCount() - 1;
  gvMilestones->SetCells(kCheck, row, kTrue);
  // Called directly so that the new row gets its record, checked and attached, before anything
  // else needs it.
  OnMilestonesChange(sender, kCheck, row);
  // Posted rather than called, so the input cell opens again only after the grid has finished the
  // current event.
  PostMessage(Handle(), kAfterMilestoneAddedMessage, 0, 0);
}

void TMilestonesDialog::Dispatch(TMessage& message) {
  if (message.Msg != kAfterMilestoneAddedMessage) return TMetricsGridDialog::Dispatch(message);
  OnAfterMilestoneAdded();
}

// Ready for the next milestone.
void TMilestonesDialog::OnAfterMilestoneAdded() {
  if (!gvMilestones) return;
  gvMilestones->ScrollToColumn(kMilestone);
  OpenInputCell(kMilestone, u"");
}

void TMilestonesDialog::OnGridKeyDown(TObject* sender, WORD& key, TShiftState) {
  if (key == 46 && gvMilestones->SelectedCount() > 0) OnRemoveMilestoneClick(sender);
}

void TMilestonesDialog::OnRemoveMilestoneClick(TObject*) {
  if (gvMilestones->SelectedCount() == 0) return;
  // The records stay in m_records, which keeps these pointers valid until OK uses their ids.
  for (void* record : TakeSelectedRecords()) m_removed.push_back(static_cast<CMilestone*>(record));
}

void TMilestonesDialog::OnOkClick(TObject*) {
  // The open cell editor and a filled input row are finished first, since only what has reached
  // the records is stored.
  gvMilestones->ApplyEditing();
  if (!IsGridInputRowUnchanged(gvMilestones)) gvMilestones->AcceptInput();
  groundwork::XmlDocHandle doc = ParseStored();
  if (!doc) {
    SetModalResult(mrNone);
    return;
  }
  _xmlNode* root = MetricsRoot(doc.get());
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    const auto& record = m_records[i];
    std::u16string date;
    groundwork::ConvertDateToStr(record->date, u"yyyy-MM-dd", date, LOCALE_USER_DEFAULT);
    const std::string id = groundwork::ToUtf8(record->id);
    _xmlNode* node = metricsview::MetricNode(doc.get(), metricxml::MilestoneById(id));
    // Only records added here get a new node. With 3 loaded and 1 added, index 3 is created if
    // absent, while a loaded record at index 1 whose node has vanished is skipped.
    if (!node && root && i >= m_loadedRecords) node = CreateNode(root, "milestone", nullptr);
    if (!node) continue;
    // A new node needs its id now, because the removal and reordering below go by id.
    SetNodeAttrib(node, "id", id.c_str());
    SetNodeAttrib(node, "name", groundwork::ToUtf8(record->name).c_str());
    SetNodeAttrib(node, "date", groundwork::ToUtf8(date).c_str());
    SetNodeAttrib(node, "display", record->display ? "true" : "false");
  }
  // Comes after the loop, which also writes a node for a milestone both added and removed in this
  // dialog; that node is taken out again here.
  RemoveElements(doc.get(), m_removed, metricxml::MilestoneById);
  ReorderElements(doc.get(), metricxml::kMilestones, RowIds<CMilestone>());
  StoreXml(doc.get());
  SetModalResult(mrOk);
}
