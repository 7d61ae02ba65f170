/*
 * Lets the user edit the metric list on records in memory and merges the result into the stored
 * XML on OK. Setup reads one CMetric per metric and ties it to a grid row; the grid's events then
 * keep records and cells in step. OnOkClick parses the stored XML afresh, updates or builds an
 * element per record, takes out the removed ones, reorders the rest and stores the document.
 * m_records owns the records for the dialog's whole life, while the grid cells and m_removed only
 * point to them, so a record must not be erased from it earlier.
 */
#include "lv/metricsview/MetricsDialog.h"

#include <libxml/tree.h>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/metrics/MetricDocument.h"
#include "core/metrics/MetricXml.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/metricsview/MetricCells.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridUtil.h"
#include "lv/viewbase/MessageBox.h"

using namespace vcl;

namespace {

_xmlNode* AddElement(_xmlNode* parent, const char* name,
                     std::initializer_list<std::pair<const char*, std::string>> attributes) {
  _xmlNode* node = CreateNode(parent, name, nullptr);
  for (const auto& [attribute, value] : attributes) SetNodeAttrib(node, attribute, value.c_str());
  return node;
}

}  // namespace

TMetricsDialog::TMetricsDialog(TComponent* owner)
    : TMetricsGridDialog(owner,
                         {u"MetricsDialog", u"Metrics", u"gvMetrics", u"btnRemoveMetric", u"btnMetricsSelectUp",
                          u"btnMetricsSelectDown"},
                         354, 237, kHelpContext) {
  // The base class has already made the grid and the buttons; these members are further names for
  // them, not separate controls.
  gvMetrics = Grid();
  btnRemoveMetric = RemoveButton();
  btnMetricsSelectUp = UpButton();
  btnMetricsSelectDown = DownButton();
  // The columns must be added in the order of EColumn, because the cells are addressed by its
  // numbers: kActive is 0 and kMetric is 1.
  gcActive = AddColumn(new TNxCheckBoxColumn(gvMetrics), u"gcActive", u"Active", 65);
  gcActive->Header().SetAlignment(taCenter);
  gcActive->SetSortType(stBoolean);
  gcMetric = AddColumn(new TNxTextColumn(gvMetrics), u"gcMetric", u"Metric Name", 243);
  gcMetric->SetOptions(gcMetric->Options() | coAutoSize);
  gcMetric->SetSortType(stCaseInsensitive);
  FitAutoSizedColumn(gcMetric);
  gvMetrics->SetInputCaption(u"Click here to add a metric");
  // A new metric passes through three of these handlers: OnAddMetric accepts or declines the typed
  // name, OnMetricAdded runs once the row exists, and it calls OnMetricsChange to give the row its
  // record.
  gvMetrics->OnChange = [this](TObject* s, int c, int r) { OnMetricsChange(s, c, r); };
  gvMetrics->OnInputAccept = [this](TObject* s, bool& a) { OnAddMetric(s, a); };
  gvMetrics->OnInputAdded = [this](TObject* s) { OnMetricAdded(s); };
  gvMetrics->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { OnGridKeyDown(s, k, sh); };
  btnRemoveMetric->OnClick = [this](TObject* s) { OnRemoveMetricClick(s); };
  btnOK->OnClick = [this](TObject* s) { OnOkClick(s); };
  aeEvents->OnHelp = [this](WORD c, std::intptr_t d, bool& call) { return CancelHelp(c, d, call); };
}

// The row's Active cell carries the record as its object reference. The static cast checks
// nothing, so only CMetric pointers may be stored there. The result is null for a row that has no
// record yet, which OnMetricsChange uses to recognize a new row.
CMetric* TMetricsDialog::RecordOf(int row) const {
  return static_cast<CMetric*>(gvMetrics->Cell(kActive, row).ObjectReference());
}

void TMetricsDialog::Setup(TMetricsView* view) { Setup(view ? view->GetMetricDocument() : nullptr, view); }

void TMetricsDialog::Setup(CMetricDocument* document, TMetricsView* view) {
  m_view = view;
  m_document = document;
  // While this scope lives, OnMetricsChange returns at once. The Active cell is filled before its
  // record is attached, so a change handled in between would find no record and create a second
  // one for the row.
  CLoadingScope quiet(m_loading);
  groundwork::XmlDocHandle doc = ParseStored();
  // Records are appended. If Setup runs again, the earlier ones stay in m_records and only those
  // from this index on get rows.
  const std::size_t first = m_records.size();
  for (_xmlNode* node : metricsview::MetricNodes(doc.get(), "/metrics/metric")) {
    auto record = std::make_unique<CMetric>();
    record->name = groundwork::FromUtf8(GetNodeAttrib(node, "name"));
    record->id = groundwork::FromUtf8(GetNodeAttrib(node, "id"));
    record->selected = groundwork::FromUtf8(GetNodeAttrib(node, "selected"));
    m_records.push_back(std::move(record));
  }
  // Marks the border between records read from the XML and those added later by the user. With
  // three metrics loaded it is 3, and the first added metric gets index 3; OnOkClick builds
  // elements only from that index on.
  m_loadedRecords = m_records.size();
  gvMetrics->ClearRows();
  for (std::size_t i = first; i < m_records.size(); ++i) {
    // The raw pointer stays valid when m_records grows, because the vector then moves the
    // unique_ptrs and not the records.
    CMetric* record = m_records[i].get();
    gvMetrics->AddRow();
    const int row = gvMetrics->RowCount() - 1;
    gvMetrics->SetCells(kActive, row, record->selected == u"true" ? kTrue : kFalse);
    gvMetrics->Cell(kActive, row).SetObjectReference(record);
    gvMetrics->SetCells(kMetric, row, record->name);
  }
}

void TMetricsDialog::OnMetricsChange(TObject*, int col, int row) {
  if (col < 0 || col >= gvMetrics->Columns().Count() || row < 0 || row >= gvMetrics->RowCount() || m_loading) return;
  CMetric* record = RecordOf(row);
  if (!record) {
    auto created = std::make_unique<CMetric>();
    created->name = gvMetrics->Cells(kMetric, row);
    created->selected = gvMetrics->Cells(kActive, row) == kTrue ? u"true" : u"false";
    created->id = groundwork::FromUtf8(metricxml::NewId());
    // Taken before the move, after which `created` is null.
    record = created.get();
    m_records.push_back(std::move(created));
    AttachRecord(row, record);
  }
  // Runs before the record is updated, so record->name is still the last accepted name. A refused
  // change leaves the record untouched.
  if (RefuseName(col, row, kMetric, record->name, LoadLvString(IDS_METRICS_BLANK_METRIC),
                 LoadLvString(IDS_METRICS_DUPLICATE_METRIC)))
    return;
  const std::u16string name = gvMetrics->Cells(kMetric, row);
  const bool active = gvMetrics->Cells(kActive, row) == kTrue;
  record->selected = active ? u"true" : u"false";
  record->name = name;
  // Clearing the box of the only active row hands the mark to row 0. If that row is row 0 itself,
  // its box is ticked again.
  if (!active) {
    EnsureActiveMetric();
    return;
  }
  // The boxes act like radio buttons: if A is active and the user ticks B, A is cleared in the
  // grid and in its record. Both must change, since OK writes from the records and not from the
  // cells.
  for (int other = 0; other < gvMetrics->RowCount(); ++other) {
    if (other == row || gvMetrics->Cells(kActive, other) != kTrue) continue;
    SetCellQuietly(kActive, other, kFalse);
    if (CMetric* otherRecord = RecordOf(other)) otherRecord->selected = u"false";
  }
}

// Row 0 is the fallback when no row is ticked; an existing tick is left alone. Its record is
// changed along with the cell so that OK writes the same state.
void TMetricsDialog::EnsureActiveMetric() {
  if (gvMetrics->RowCount() == 0) return;
  for (int row = 0; row < gvMetrics->RowCount(); ++row)
    if (gvMetrics->Cells(kActive, row) == kTrue) return;
  SetCellQuietly(kActive, 0, kTrue);
  if (CMetric* record = RecordOf(0)) record->selected = u"true";
}

void TMetricsDialog::OnAddMetric(TObject*, bool& accept) {
  const std::u16string typed = gcMetric->InputValue();
  if (Trimmed(typed).empty()) {
    accept = false;
    return;
  }
  for (int row = 0; row < gvMetrics->RowCount(); ++row) {
    // The comparison is exact, with case and outer spaces counting; trimming is used above only to
    // detect a blank name.
    if (gvMetrics->Cells(kMetric, row) != typed) continue;
    ShowError(LoadLvString(IDS_METRICS_DUPLICATE_METRIC));
    accept = false;
    OpenInputCell(kMetric, typed);
    gcMetric->SetInputValue(typed);
    SetModalResult(mrNone);
    return;
  }
  accept = true;
}

// A new metric is never active unless it is the only one: the change handler then gives
// the row its record and activates row 0 when no metric is active.
void TMetricsDialog::OnMetricAdded(TObject* sender) {
  if (gvMetrics->RowCount() == 0) return;
  const int row = gvMetrics->RowCount() - 1;
  gvMetrics->SetCells(kActive, row, kFalse);
  OnMetricsChange(sender, kActive, row);
}

void TMetricsDialog::OnGridKeyDown(TObject* sender, WORD& key, TShiftState) {
  // This key takes the same way as the Remove button, including the question.
  if (key == 46 && gvMetrics->SelectedCount() > 0) OnRemoveMetricClick(sender);
}

void TMetricsDialog::OnRemoveMetricClick(TObject*) {
  if (gvMetrics->SelectedCount() == 0) return;
  if (ShowMessageBox(LoadLvString(IDS_METRICS_DELETE_QUESTION), mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes)
    return;
  // The rows leave the grid, but the records stay owned by m_records, and m_removed notes them for
  // OK. A removed record keeps its "selected" text, which OnOkClick reads later.
  for (void* record : TakeSelectedRecords()) m_removed.push_back(static_cast<CMetric*>(record));
  EnsureActiveMetric();
}

void TMetricsDialog::BuildMetric(_xmlDoc* doc, const CMetric& record, const std::string (&lineNames)[3]) {
  _xmlNode* root = MetricsRoot(doc);
  if (!root) return;
  const std::string id = groundwork::ToUtf8(record.id);
  _xmlNode* metric = AddElement(
      root, "metric",
      {{"id", id}, {"selected", groundwork::ToUtf8(record.selected)}, {"name", groundwork::ToUtf8(record.name)}});
  // The id is made once and kept, since both the variable element and its display key in the
  // property map are built from it.
  const std::string variableId = metricxml::NewId();
  AddElement(metric, "variable", {{"id", variableId}, {"name", "Project Y"}, {"projecty", "true"}});
  CPropertyMap* map = m_document ? m_document->GetPropertyMap() : nullptr;
  const std::u16string key = metricsview::VariableDisplayKey(variableId);
  if (map && !map->Contains(key.c_str(), /*partial=*/false)) metricsview::WriteDisplayValue(map, key.c_str(), 1);
  std::vector<_xmlNode*> measurements;
  // The three static rows and five dynamic ones make eight measurements. Static rows take their
  // names from `lineNames`, so the new metric shares the reference-row names of the others.
  for (const std::string& name : lineNames)
    measurements.push_back(AddElement(metric, "measurement",
                                      {{"id", metricxml::NewId()}, {"date", ""}, {"name", name}, {"type", "static"}}));
  for (int i = 0; i < 5; ++i)
    measurements.push_back(AddElement(metric, "measurement",
                                      {{"id", metricxml::NewId()}, {"date", ""}, {"name", ""}, {"type", "dynamic"}}));
  std::vector<_xmlNode*> variables;
  // The variables are read back from the document by the new metric's id, so the metric must
  // already hang under the root. Each measurement gets one empty item per variable, here eight
  // items for the single variable, and the item's id is the variable's id.
  SimpleDoXPath((metricxml::MetricById(id) + "/variable").c_str(), doc, variables);
  for (_xmlNode* measurement : measurements)
    for (_xmlNode* variable : variables)
      AddElement(measurement, "item", {{"id", GetNodeAttrib(variable, "id")}, {"value", ""}});
}

void TMetricsDialog::OnOkClick(TObject*) {
  // An open cell editor and a filled input row hold text that has not reached the records yet, so
  // both are brought in before the rows are counted.
  gvMetrics->ApplyEditing();
  if (!IsGridInputRowUnchanged(gvMetrics)) gvMetrics->AcceptInput();
  if (gvMetrics->RowCount() == 0) {
    const TPoint at = GetGridCellScreenPos(gvMetrics, kMetric, -1);
    ShowBalloonHintAt(LoadLvString(IDS_METRICS_NEED_ONE), bkError, at.X, at.Y);
    SetModalResult(mrNone);
    return;
  }
  // The changes below go into this fresh copy and reach the storage through StoreXml at the end.
  groundwork::XmlDocHandle doc = ParseStored();
  if (!doc) {
    SetModalResult(mrNone);
    return;
  }
  // Read before the loop below changes the selected marks, because the path follows the selected
  // metric. With only two lines found, the third name stays empty.
  std::string lineNames[3];
  std::vector<_xmlNode*> lines;
  SimpleDoXPath(metricxml::kStaticMeasurements, doc.get(), lines);
  for (std::size_t i = 0; i < 3 && i < lines.size(); ++i) lineNames[i] = GetNodeAttrib(lines[i], "name");

  // The index is needed for the comparison with m_loadedRecords. A loaded record whose element is
  // no longer in the XML is skipped and not built anew. Removed records pass through here too, so
  // a metric added and removed in one session is built first and then taken out below.
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    const auto& record = m_records[i];
    if (_xmlNode* node = SimpleDoXPath(metricxml::MetricById(groundwork::ToUtf8(record->id)).c_str(), doc.get())) {
      SetNodeAttrib(node, "name", groundwork::ToUtf8(record->name).c_str());
      SetNodeAttrib(node, "selected", groundwork::ToUtf8(record->selected).c_str());
    } else if (i >= m_loadedRecords) {
      BuildMetric(doc.get(), *record, lineNames);
    }
  }
  bool removedSelected = false;
  for (CMetric* record : m_removed) removedSelected = removedSelected || record->selected == u"true";
  RemoveElements(doc.get(), m_removed, metricxml::MetricById);
  const std::vector<std::string> order = RowIds<CMetric>();
  // Comes after building and removing, so that new elements take their places and the order names
  // just the metrics that still have a row.
  ReorderElements(doc.get(), "/metrics/metric", order);
  // The first row takes over from a removed active metric, unless the user has made
  // another row active since: one metric stays selected.
  if (removedSelected && !order.empty() && !SimpleDoXPath(metricxml::kSelectedMetric, doc.get()))
    if (_xmlNode* first = SimpleDoXPath(metricxml::MetricById(order.front()).c_str(), doc.get()))
      SetNodeAttrib(first, "selected", "true");
  StoreXml(doc.get());
  // Follows the store so that the menu is refreshed when the new XML is in place. There is no view
  // when the dialog was set up over a document alone.
  if (m_view) m_view->UpdateVariablesMenu();
  SetModalResult(mrOk);
}
