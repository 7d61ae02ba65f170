// The metric table of the metrics view: validating and storing a cell, rows and columns,
// clearing the measurements, rebuilding the table from the page markup, and undo.
#include <libxml/tree.h>

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/PropertyMap.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/metrics/MetricDocument.h"
#include "core/metrics/MetricTable.h"
#include "core/metrics/MetricXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/formdialogs/AddMultipleRowsOrColsDialog.h"
#include "lv/htmlview/AttachEvents.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/WinTypes.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/dom/HistoryPause.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;

namespace {

// The field's name for a screen reader, set on the field itself: no attribute node (and
// no interface object for one) is made for each of a table's thousands of fields.
void NameForReaders(IHTMLElement* field, const std::u16string& name) {
  ATL::CComBSTR text(name.c_str());
  VARIANT value;
  platform::VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = text.m_str;
  field->setAttribute(ATL::CComBSTR(u"aria-label"), value, 0);
}

std::u16string InnerText(IHTMLElement* element) {
  ATL::CComBSTR text;
  if (element) element->get_innerText(&text.m_str);
  return webtext::BstrText(text);
}

void SetInnerText(IHTMLElement* element, const std::u16string& text) {
  if (element) element->put_innerText(ATL::CComBSTR(text.c_str()));
}

bool IsContentEditable(IHTMLElement* element) {
  auto element3 = webtext::QueryAs<IHTMLElement3>(element, IID_IHTMLElement3);
  VARIANT_BOOL editable = VARIANT_FALSE;
  return element3 && SUCCEEDED(element3->get_isContentEditable(&editable)) && editable;
}

platform::ComPtr<IHTMLElement> AsElement(IUnknown* object) {
  return webtext::QueryAs<IHTMLElement>(object, IID_IHTMLElement);
}

// The first page control inside the element; null without one.
platform::ComPtr<IHTMLElement> FirstControlIn(IHTMLElement* element) {
  if (!element) return {};
  CHtmlElemFindCLVControls controls;
  IterateHtmlDocDown(element, &controls);
  platform::ComPtr<IHTMLElement> control;
  controls.GetElement(ComOut(control), 0);
  return control;
}

void ClearBrowserSelection(IHTMLDocument2* document) {
  auto target = webtext::QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (target) target->Exec(&CGID_MSHTML, IDM_CLEARSELECTION, 2, nullptr, nullptr);
}

}  // namespace

// The refused cell takes the caret back, its text selected, so that what the user types
// next replaces it. Leaving it by Tab or Enter moves the focus on after its blur handler
// refused the value, so the caret goes back once that move is done.
void TMetricsView::ShowCellRefusal(IHTMLElement* element, const std::u16string& message) {
  int x = 0, y = 0;
  GetElementPositionOnScreen(element, &x, &y);
  ShowBalloonHintAt(message, bkError, x, y);
  SelectControlText(element);
  m_refusedCell = element;
  vcl::PostMessage(Handle(), kRefocusCellMessage, 0, 0);
}

void TMetricsView::WndProc(vcl::TMessage& message) {
  if (message.Msg == kRefocusCellMessage) return RefocusRefusedCell();
  THtmlView::WndProc(message);
}

void TMetricsView::RefocusRefusedCell() {
  const platform::ComPtr<IHTMLElement> cell = std::move(m_refusedCell);
  if (!cell || !IsContentEditable(cell.get())) return;
  if (auto field = webtext::QueryAs<IHTMLElement2>(cell.get(), IID_IHTMLElement2)) field->focus();
  SelectControlText(cell.get());
}

bool TMetricsView::ValidateCell(IHTMLElement* element) {
  const std::u16string control = GetHTMLNodeAttributeText(element, u"clv:control");
  if ((control != u"text" && control != u"date") || !IsContentEditable(element) || !IsShownField(element)) return true;
  const std::u16string text = groundwork::Trim(InnerText(element).c_str());
  if (text.empty()) return true;
  if (control == u"date") {
    if (groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT)) {
      const std::u16string shown = FormatDateForDisplay(element, metricxml::StoredDate(text).c_str());
      if (!shown.empty() && shown != text) SetInnerText(element, shown);
      return true;
    }
    ShowCellRefusal(element, metricsview::InvalidDateMessage());
    return false;
  }
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  std::u16string message;
  if (!validation.Validate(text.c_str(), message, /*userForm=*/true)) {
    ShowCellRefusal(element, message);
    return false;
  }
  const std::u16string formatted = validation.Format(text.c_str(), /*userForm=*/true);
  if (formatted != text) SetInnerText(element, formatted);
  return true;
}

bool TMetricsView::CommitCell(IHTMLElement* element) {
  // What a field the table was drawn again without holds is no edit.
  if (!element || !IsShownField(element)) return true;
  metricsview::SCellId cell;
  if (!metricsview::ParseCellId(webtext::ElementId(element), cell)) return false;
  std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  _xmlNode* node = doc ? metricsview::CellNode(doc.get(), cell) : nullptr;
  if (!node || !IsContentEditable(element)) return true;
  const std::string current = GetNodeAttrib(node, metricsview::CellAttribute(cell.kind));
  const std::u16string text = InnerText(element);
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  std::u16string message;
  std::u16string value = text;
  switch (cell.kind) {
    case metricsview::ECellKind::kDate: value = metricxml::StoredDate(groundwork::Trim(text.c_str())); break;
    case metricsview::ECellKind::kVariable:
      if (groundwork::Trim(text.c_str()).empty()) {
        ShowMessageBox(LoadLvString(IDS_METRICS_BLANK_VARIABLE), mtError, {mbOK});
        SetInnerText(element, groundwork::FromUtf8(current));
        SelectControlText(element);
        return false;
      }
      break;
    case metricsview::ECellKind::kValue: value = validation.UserToStorage(text.c_str()); break;
    case metricsview::ECellKind::kName: break;
  }
  const std::string stored = groundwork::ToUtf8(value);
  if (stored == current) return true;
  const std::u16string checked = cell.kind == metricsview::ECellKind::kValue ? value : text;
  if (!validation.Validate(checked.c_str(), message, cell.kind != metricsview::ECellKind::kValue)) return false;
  PushUndoState();
  metricsview::StoreCellValue(doc.get(), cell, stored);
  StoreMetricDoc(std::move(doc));
  return true;
}

void TMetricsView::CommitChangedElement(IHTMLElement* element) {
  if (!ValidateCell(element) || !CommitCell(element)) return;
  metricsview::SCellId cell;
  if (!metricsview::ParseCellId(webtext::ElementId(element), cell)) return;
  UpdateGraph();
  UpdateVariablesMenu();
  UpdateReferenceLineCaptions();
}

// ---- The page's controls ------------------------------------------------------------------

void TMetricsView::WireControls(IHTMLElement* root) {
  // The fields' formats and names are written from the metric: no edit of the user's.
  const webtext::HistoryPause pause(Document().get());
  CHtmlAttachEventHandler2<TMetricsView> events(this, &TMetricsView::OnCellKeyUp, &TMetricsView::OnCellFocus,
                                                &TMetricsView::OnCellBlur, nullptr);
  CHtmlApplyCtrlDataFormat formats;
  // The table's fields are found once for their tab order and their names.
  const platform::ComPtr<IHTMLElement> table = PageElement(kMetricTableId);
  const TFields fields = FieldsIn(table.get());
  LeaveLabelsOutOfTabOrder(root && !webtext::SameObject(root, table.get()) ? FieldsIn(root) : fields);
  if (root) {
    IterateHtmlDocDown(root, &events);
    IterateHtmlDocDown(root, &m_keyboard->Core());
    CHtmlElemEnableCLVControls enable;
    IterateHtmlDocDown(root, &enable);
    IterateHtmlDocDown(root, &formats);
  } else if (auto document = Document()) {
    IterateHtmlControls(document.get(), {&events, &formats});
  }
  NameFieldsForReaders(fields);
}

TMetricsView::TFields TMetricsView::FieldsIn(IHTMLElement* table) {
  TFields fields;
  if (!table) return fields;
  CHtmlElemFindCLVControls controls;
  IterateHtmlDocDown(table, &controls);
  fields.reserve(size_t(controls.GetNumberOfElements()));
  for (int i = 0; i < controls.GetNumberOfElements(); ++i) {
    platform::ComPtr<IHTMLElement> control;
    controls.GetElement(ComOut(control), i);
    if (control) fields.push_back(std::move(control));
  }
  return fields;
}

// What a screen reader says of each field of the table: a value by its row (the reference
// row's name or the measurement's date) and its variable, the names of rows and variables
// as what they are, a date by its measurement (which its calendar button tells too). Told
// again whenever a name or a date is stored.
void TMetricsView::NameFieldsForReaders() {
  const platform::ComPtr<IHTMLElement> table = PageElement(kMetricTableId);
  if (table) NameFieldsForReaders(FieldsIn(table.get()));
}

void TMetricsView::NameFieldsForReaders(const TFields& found) {
  if (found.empty()) return;
  // The table's fields by id, found in one walk: a look-up of each by id in the page would
  // walk the page once a field.
  // The map's keys view the ids the list holds, and one probe is reused: no id is copied
  // nor made again for each look-up.
  std::vector<std::pair<std::u16string, IHTMLElement*>> inOrder;
  std::unordered_map<std::u16string_view, IHTMLElement*> fields;
  inOrder.reserve(found.size());
  for (const platform::ComPtr<IHTMLElement>& control : found)
    inOrder.emplace_back(webtext::ElementId(control.get()), control.get());
  fields.reserve(inOrder.size());
  for (const auto& [id, control] : inOrder) fields.emplace(id, control);
  std::u16string probe, text;
  const auto shown = [&fields, &probe, &text](std::u16string_view prefix, std::u16string_view key) {
    probe.assign(prefix).append(key);
    // The model's text: reading it lays nothing out.
    text.clear();
    if (auto field = fields.find(probe); field != fields.end()) GetHTMLNodeText(field->second, text);
    return groundwork::Trim(text.c_str());
  };
  std::unordered_map<std::string, int> measurements;  // id to its place among the measurement rows
  for (const auto& [id, control] : inOrder) {
    metricsview::SCellId cell;
    if (!metricsview::ParseCellId(id, cell)) continue;
    std::u16string name;
    const std::u16string key = groundwork::FromUtf8(cell.key);
    switch (cell.kind) {
      case metricsview::ECellKind::kName: name = LoadLvString(IDS_METRICS_READER_ROW_NAME); break;
      case metricsview::ECellKind::kVariable: name = LoadLvString(IDS_METRICS_READER_VARIABLE_NAME); break;
      case metricsview::ECellKind::kDate: {
        const int place = measurements.emplace(cell.key, int(measurements.size()) + 1).first->second;
        name = groundwork::Format(LoadLvString(IDS_METRICS_READER_DATE).c_str(), place);
        break;
      }
      case metricsview::ECellKind::kValue: {
        std::u16string row = shown(u"name|", key);
        if (row.empty()) row = shown(u"date|", key);
        name = row + u", " + shown(u"variable|", groundwork::FromUtf8(cell.variable));
        break;
      }
    }
    NameForReaders(control, name);
  }
  NameChartForReaders();
}

// The chart, and the table cell that holds it, by the metric it shows.
void TMetricsView::NameChartForReaders() {
  platform::ComPtr<IHTMLElement> graph = PageElement(u"MetricGraph");
  platform::ComPtr<IHTMLElement> title = PageElement(u"TableTitle");
  if (!graph) return;
  std::u16string shown;
  if (title) GetHTMLNodeText(title.get(), shown);
  const std::u16string name =
      groundwork::Format(LoadLvString(IDS_METRICS_READER_CHART).c_str(), groundwork::Trim(shown.c_str()));
  SetHTMLNodeAttribute(graph.get(), u"aria-label", name.c_str());
  platform::ComPtr<IHTMLElement> cell;
  graph->get_parentElement(ComOut(cell));
  if (cell && webtext::TagName(cell.get()) == u"TD") SetHTMLNodeAttribute(cell.get(), u"aria-label", name.c_str());
}

// The names of the reference rows and of the variables are edited after a click; Tab
// passes over them from value to value.
void TMetricsView::LeaveLabelsOutOfTabOrder(const TFields& fields) {
  for (const platform::ComPtr<IHTMLElement>& control : fields) {
    metricsview::SCellId cell;
    if (!metricsview::ParseCellId(webtext::ElementId(control.get()), cell) ||
        (cell.kind != metricsview::ECellKind::kName && cell.kind != metricsview::ECellKind::kVariable))
      continue;
    auto focusable = webtext::QueryAs<IHTMLControlElement>(control.get(), IID_IHTMLControlElement);
    if (focusable) focusable->put_tabIndex(-1);
  }
}

// What is typed makes the project changed by the page field rule (OnHasTypedEdit), not
// a key going up: a key that changes nothing (End, an arrow) is no change.
void TMetricsView::OnCellKeyUp() {
  platform::ComPtr<IHTMLEventObj> event;
  if (auto document = Document()) GetLastEvent(document.get(), ComOut(event));
  LONG key = 0;
  if (event) event->get_keyCode(&key);
  if (key == 13) OnCellBlur();
}

void TMetricsView::OnCellFocus() {
  platform::ComPtr<IHTMLElement> source = EventSource();
  if (!source) return;
  ScrollElementIntoView(source.get());
  SelectControlText(source.get());
  // A refused cell that takes the caret back still holds what was typed.
  if (!m_typed.Remembers(source.get())) m_typed.Remember(source.get());
}

bool TMetricsView::OnHasTypedEdit() {
  platform::ComPtr<IHTMLElement> active;
  GetActiveElement(ComOut(active));
  return m_typed.HasTypedEdit(active.get());
}

bool TMetricsView::IsStorableAsTyped(IHTMLElement* element) {
  metricsview::SCellId cell;
  if (!element || !IsContentEditable(element) || !metricsview::ParseCellId(webtext::ElementId(element), cell))
    return false;
  const std::u16string text = groundwork::Trim(InnerText(element).c_str());
  if (text.empty()) return cell.kind != metricsview::ECellKind::kVariable;
  const std::u16string control = GetHTMLNodeAttributeText(element, u"clv:control");
  if (control == u"date") return groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT);
  if (control != u"text") return true;
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  std::u16string message;
  return validation.Validate(text.c_str(), message, /*userForm=*/true);
}

void TMetricsView::OnCommitEdits(ECommitEdits) {
  platform::ComPtr<IHTMLElement> active;
  GetActiveElement(ComOut(active));
  if (!m_typed.Remembers(active.get()) || !IsStorableAsTyped(active.get())) return;
  if (CommitCell(active.get())) m_typed.Remember(active.get());
}

void TMetricsView::OnCellBlur() {
  if (m_commitGuard) return;
  m_commitGuard = true;
  platform::ComPtr<IHTMLElement> source = EventSource();
  metricsview::SCellId cell;
  const bool stored = source && ValidateCell(source.get()) && CommitCell(source.get());
  if (stored) m_typed.Forget();
  if (stored && metricsview::ParseCellId(webtext::ElementId(source.get()), cell)) {
    if (cell.kind != metricsview::ECellKind::kValue) NameFieldsForReaders();
    UpdateGraph();
    UpdateVariablesMenu();
    UpdateReferenceLineCaptions();
  }
  m_commitGuard = false;
}

void TMetricsView::CollapseSelection() {
  platform::ComPtr<IHTMLElement> active;
  GetActiveElement(ComOut(active));
  if (!active) return;
  platform::ComPtr<IHTMLTxtRange> range;
  CreateTxtRange(active.get(), ComOut(range));
  if (!range) return;
  range->collapse(VARIANT_TRUE);
  range->select();
}

// ---- Tab ------------------------------------------------------------------------------------

bool TMetricsView::IsShownField(IHTMLElement* element) const {
  const std::u16string id = element ? webtext::ElementId(element) : u"";
  return !id.empty() && webtext::SameObject(PageElement(id.c_str()).get(), element);
}

bool TMetricsView::IsInTable(IHTMLElement* element) const {
  platform::ComPtr<IHTMLElement> table = PageElement(kMetricTableId);
  for (platform::ComPtr<IHTMLElement> at(element); at && table;) {
    if (webtext::SameObject(at.get(), table.get())) return true;
    platform::ComPtr<IHTMLElement> parent;
    at->get_parentElement(ComOut(parent));
    at = parent;
  }
  return false;
}

// Tab in a field of the metric table stays with the view, also at the page's last field.
bool TMetricsView::TakesTab(bool) {
  platform::ComPtr<IHTMLElement> active;
  if (auto document = Document()) document->get_activeElement(ComOut(active));
  return IsInTable(active.get());
}

// Tab and Shift+Tab (and Enter, which the page takes as Tab) go from value field to value
// field: the names of rows and variables are out of the page's tab order (WireControls).
// Where the page's order ends, Tab from the last value adds a measurement and goes to its
// date, and Shift+Tab from the first value leaves the table; the value just typed is
// stored first either way.
void TMetricsView::DoKeyDown() {
  auto document = Document();
  platform::ComPtr<IHTMLEventObj> event;
  if (document) GetLastEvent(document.get(), ComOut(event));
  if (!event) return;
  LONG key = 0;
  VARIANT_BOOL shift = VARIANT_FALSE, ctrl = VARIANT_FALSE, alt = VARIANT_FALSE;
  event->get_keyCode(&key);
  event->get_shiftKey(&shift);
  event->get_ctrlKey(&ctrl);
  event->get_altKey(&alt);
  if (key != VK_TAB || ctrl || alt || wbBrowser->Browser().Input().CanMoveFocus(!shift)) return;
  platform::ComPtr<IHTMLElement> source = EventSource();
  platform::ComPtr<IHTMLElement> table = PageElement(kMetricTableId);
  if (!source || !table || !IsInTable(source.get())) return;
  VARIANT no{};
  no.vt = VT_BOOL;
  no.boolVal = VARIANT_FALSE;
  event->put_returnValue(no);
  if (!shift) {
    auto tableDispatch = webtext::QueryAs<IDispatch>(table.get(), IID_IDispatch);
    AddRow(tableDispatch.get(), GetNumberOfRows(kMetricTableId, MetricXml()) - 3);
    return;
  }
  OnCellBlur();
  auto source2 = webtext::QueryAs<IHTMLElement2>(source.get(), IID_IHTMLElement2);
  if (source2) source2->blur();
  ClearBrowserSelection(document.get());
}

// ---- Rows and columns ----------------------------------------------------------------------

int TMetricsView::OnTablePainterClick(int x, int y, IDispatch* element, ETablePainterEvent event, int index,
                                      bool rightClick) {
  (void)rightClick;  // the page's own menu does not open over the handles
  if (event != tpeRowIconClick && event != tpeColIconClick) return 0;
  const vcl::TPoint screen = ClientToScreen(vcl::TPoint{x, y});
  m_currentTable = webtext::QueryAs<IHTMLTable>(element, IID_IHTMLTable);
  m_clickedPosition = index;
  const std::string xml = MetricXml();
  if (event == tpeRowIconClick) {
    // Three reference rows and at least two measurements: one may go.
    miDeleteRow->SetEnabled(GetNumberOfRows(kMetricTableId, xml) > 4);
    pmTableRow->Popup(screen.X, screen.Y);
  } else {
    miDeleteColumn->SetEnabled(GetNumberOfColumns(kMetricTableId, xml) > 1);
    pmTableCol->Popup(screen.X, screen.Y);
  }
  return 0;
}

// Tag 0 adds one before, 1 one after; 2 asks how many (at most 50) and where.
bool TMetricsView::AskLineCount(int mode, TObject* sender, int& count, EPlace& place) {
  auto* component = dynamic_cast<TComponent*>(sender);
  if (!component) return false;
  count = 1;
  place = component->Tag() == 0 ? EPlace::kBefore : EPlace::kAfter;
  if (component->Tag() != 2) return true;
  auto* dialog = New<TAddMutipleRowsOrColsDialog>(this);
  dialog->Initialize(mode, 50, nullptr);
  const bool confirmed = dialog->ShowModal() == mrOk;
  count = dialog->GetCount();
  place = dialog->IsBefore() ? EPlace::kBefore : EPlace::kAfter;
  delete dialog;
  return confirmed;
}

// Every command that draws the table again draws it from what is stored, so the value being
// typed is stored first, as leaving its cell would store it; a value the cell refuses keeps
// its balloon and the command does nothing.
bool TMetricsView::CommitActiveCell() {
  if (!OnCanLeave()) return false;
  UpdateVariablesMenu();
  UpdateReferenceLineCaptions();
  return true;
}

void TMetricsView::OnAddRow(TObject* sender) {
  int count = 1;
  EPlace place = EPlace::kAfter;
  if (!m_currentTable || !CommitActiveCell() || !AskLineCount(TAddMutipleRowsOrColsDialog::kRows, sender, count, place))
    return;
  AddRows(m_clickedPosition, count, place);
  FocusFirstControlOfRow(m_clickedPosition + (place == EPlace::kBefore ? 3 : 4));
}

void TMetricsView::OnDeleteRow() {
  if (!m_currentTable || !CommitActiveCell()) return;
  const int before = GetNumberOfRows(kMetricTableId, MetricXml()) - 3;
  DeleteRow(m_clickedPosition);
  // The row that took the deleted one's place, or the new last row.
  FocusFirstControlOfRow(m_clickedPosition < before ? m_clickedPosition + 3 : m_clickedPosition + 2);
}

void TMetricsView::OnAddColumn(TObject* sender) {
  int count = 1;
  EPlace place = EPlace::kAfter;
  if (!m_currentTable || !CommitActiveCell() ||
      !AskLineCount(TAddMutipleRowsOrColsDialog::kColumns, sender, count, place))
    return;
  AddColumns(m_clickedPosition, count, place);
  // The header cell of the first new column: variable n (from 1) stands in cell n + 1 of the
  // header row, after the rows' label and the date; the first new one is the clicked
  // variable's number when added left of it, the next when added right.
  auto table = webtext::QueryAs<IHTMLTable>(PageElement(kMetricTableId).get(), IID_IHTMLTable);
  m_currentTable = table;
  IHTMLTableCell* raw = nullptr;
  if (table) GetTableCell(table.get(), 0, m_clickedPosition + (place == EPlace::kBefore ? 1 : 2), &raw);
  auto header = AsElement(platform::ComPtr<IHTMLTableCell>::Adopt(raw).get());
  if (!header) return;
  ScrollElementIntoView(header.get());
  CHtmlElemFindByTagName spans(u"SPAN", /*stopAtFirst=*/true);
  IterateHtmlDocDown(header.get(), &spans);
  platform::ComPtr<IHTMLElement> span;
  spans.GetElement(ComOut(span), 0);
  if (!span) return;
  // The name takes the caret as a field does, so that what is typed into it is committed
  // and stored with the next save, as a field's value is.
  if (auto field = webtext::QueryAs<IHTMLElement2>(span.get(), IID_IHTMLElement2)) field->focus();
  SelectControlText(span.get());
  TakeKeyboardBack();
}

void TMetricsView::OnDeleteColumn() {
  if (!m_currentTable || !CommitActiveCell()) return;
  DeleteColumn(m_clickedPosition);
  wbBrowser->SetWidth(PageContentSize().first);
  UpdateScrollBars(/*force=*/true);
}

void TMetricsView::OnClickAddRow() {
  m_currentTable = webtext::QueryAs<IHTMLTable>(PageElement(kMetricTableId).get(), IID_IHTMLTable);
  // The table's rows less the header and the three reference rows: the last measurement.
  m_clickedPosition = GetNumberOfRows(kMetricTableId, MetricXml()) - 3;
  miAddRowAfter->Click();
}

void TMetricsView::OnClickAddCol() {
  m_currentTable = webtext::QueryAs<IHTMLTable>(PageElement(kMetricTableId).get(), IID_IHTMLTable);
  m_clickedPosition = GetNumberOfColumns(kMetricTableId, MetricXml());
  miAddColumnAfter->Click();
}

void TMetricsView::AddRowAtEnd() { OnClickAddRow(); }
void TMetricsView::AddColumnAtEnd() { OnClickAddCol(); }

// The row's first field takes the caret and the keys, wherever the command came from (the
// task pane's link keeps the keys in the pane otherwise), and the row is scrolled into view:
// up until its bottom stands 4 px above the view's bottom edge, or down to its top when it
// begins above the view.
void TMetricsView::FocusFirstControlOfRow(int tableRow) {
  auto table = PageElement(kMetricTableId);
  if (!table) return;
  FocusRowControl(table.get(), tableRow, /*last=*/false);
  IHTMLTableCell* raw = nullptr;
  if (auto grid = webtext::QueryAs<IHTMLTable>(table.get(), IID_IHTMLTable))
    GetTableCell(grid.get(), tableRow, 0, &raw);
  auto cell = AsElement(platform::ComPtr<IHTMLTableCell>::Adopt(raw).get());
  platform::ComPtr<IHTMLElement> row;
  if (cell) cell->get_parentElement(ComOut(row));
  if (row) {
    constexpr int kBelowRowMargin = 4;
    const vcl::TPoint at = GetScrollPosition();
    gfx::Rect box;
    GetElementPosition(row.get(), &box);
    const int view = GetViewHeight();
    if (box.bottom > at.Y + view)
      ScrollTo(at.X, std::max(0, box.bottom + kBelowRowMargin - view));
    else if (box.top < at.Y)
      ScrollTo(at.X, std::max(0, box.top));
  }
  TakeKeyboardBack();
}

void TMetricsView::FocusRowControl(IDispatch* table, int tableRow, bool last) {
  FocusDataTableLine(table, tableRow, last ? EFrom::kEnd : EFrom::kStart, ELine::kRow);
}

void TMetricsView::AddRow(IDispatch* table, int dataRow) {
  m_currentTable = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  m_clickedPosition = dataRow;
  miAddRowAfter->Click();
}

void TMetricsView::DeleteRow(IDispatch* table, int dataRow) {
  m_currentTable = webtext::QueryAs<IHTMLTable>(table, IID_IHTMLTable);
  m_clickedPosition = dataRow;
  OnDeleteRow();
}

void TMetricsView::FocusRowStart(IDispatch* table, int tableRow) { FocusRowControl(table, tableRow, false); }
void TMetricsView::FocusRowEnd(IDispatch* table, int tableRow) { FocusRowControl(table, tableRow, true); }

// ---- Selecting -----------------------------------------------------------------------------

void TMetricsView::OnTableCommandClick(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  TReleasedList<IHTMLTableCell> cells;
  if (auto document = Document())
    GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kEnclosingCell);
  if (cells.items.empty() && m_contextCell) {
    m_contextCell->AddRef();
    cells.items.push_back(m_contextCell.get());
  }
  if (component && !cells.items.empty()) {
    IHTMLTable* raw = nullptr;
    GetContainingTable(cells.items.front(), &raw);
    auto table = platform::ComPtr<IHTMLTable>::Adopt(raw);
    if (table) {
      CTableHelper helper(table.get());
      switch (component->Tag()) {
        case 0: helper.SelectTable(); break;
        case 1: helper.SelectRow(cells.items); break;
        case 2: helper.SelectColumn(cells.items); break;
        default: helper.SelectCell(cells.items.front()); break;
      }
      if (auto document = Document()) HideCaret(document.get());
    }
  }
  m_contextCell = nullptr;
}

void TMetricsView::OnSelectTableClick() {
  platform::ComPtr<IHTMLElement> element = PageElement(kMetricTableId);
  auto table = webtext::QueryAs<IHTMLTable>(element.get(), IID_IHTMLTable);
  if (!table) return;
  if (auto document = Document()) ClearBrowserSelection(document.get());
  if (ITableSelector* selector = TableSelector()) selector->ClearSelection();
  ClearTableSelection(element.get());
  ClearSelectionList(element.get());
  CTableHelper(table.get()).SelectTable();
}

// ---- Paste ---------------------------------------------------------------------------------

void TMetricsView::Paste() {
  CHtmlEditStatus status;
  // Whether the cell takes a table is part of the table group of the status.
  if (auto document = Document())
    GetHtmlEditStatus(document.get(), &status, TEditMode::kFillOut, kStatusClipboard | kStatusTable);
  if (status.canPopulateFromClipboard && ClipboardHoldsTable()) {
    PasteCells();
    return;
  }
  THtmlView::Paste();
}

void TMetricsView::PasteCells() {
  std::vector<std::vector<std::u16string>> rows;
  ReadClipboardTable(rows, /*trimCells=*/false);
  if (rows.empty()) return;
  TReleasedList<IHTMLTableCell> cells;
  if (auto document = Document())
    GetSelectedTableCells(cells.items, document.get(), TCaretCell::kTake, TElementCells::kCellsOnly);
  if (cells.items.empty()) return;
  IHTMLTableCell* first = cells.items.front();
  IHTMLTable* rawTable = nullptr;
  GetContainingTable(first, &rawTable);
  auto table = platform::ComPtr<IHTMLTable>::Adopt(rawTable);
  auto cell = AsElement(first);
  platform::ComPtr<IHTMLElement> row;
  if (cell) cell->get_parentElement(ComOut(row));
  if (table && row && IsDataTable(table.get())) {
    const std::u16string repeatRow = GetHTMLNodeAttributeText(row.get(), u"clv:repeatrowindex");
    const std::u16string repeatCol = GetHTMLNodeAttributeText(cell.get(), u"clv:repeatcolindex");
    platform::ComPtr<IHTMLElement> control = FirstControlIn(cell.get());
    const std::u16string controlId = control ? webtext::ElementId(control.get()) : u"";
    const std::size_t bar = controlId.find(u'|');
    if (!repeatRow.empty() && bar != std::u16string::npos &&
        CDataTableHelper(table.get()).CanPopulateFromClipboard(first)) {
      std::string xml = MetricXml();
      std::u16string message;
      const int rowIndex = groundwork::LeadingIntToInt(repeatRow.c_str());
      const int colIndex = repeatCol.empty() ? -1 : groundwork::LeadingIntToInt(repeatCol.c_str());
      const std::u16string variable = controlId.substr(bar + 1);
      if (PopulateMetricTable(xml, kMetricTableId, rowIndex, colIndex, variable.c_str(), rows, message)) {
        PushUndoState();
        StoreMetricXml(xml);
        RefreshTable();
      } else {
        int x = 0, y = 0;
        GetElementPositionOnScreen(cell.get(), &x, &y);
        ShowBalloonHintAt(message, bkError, x, y);
      }
    }
  }
  UpdateGraph();
}

void TMetricsView::OnUndoOrRedo(int command) {
  CSimpleUndoRedo* item = nullptr;
  if (command == cmd::kUndo && m_undo.CanUndo()) item = m_undo.Undo();
  if (command == cmd::kRedo && m_undo.CanRedo()) item = m_undo.Redo();
  if (!item) return;
  const std::string kept = item->GetState();
  item->SetState(MetricXml().c_str());
  StoreMetricXml(kept);
  RefreshTable();
  UpdateGraph();
  UpdateVariablesMenu();
  UpdateReferenceLineCaptions();
  UpdateMetricList();
}

void TMetricsView::AddRows(int measurement, int count, EPlace place) {
  std::string xml = MetricXml();
  for (int i = 0; i < count; ++i) AddRowToXMLData(xml, measurement, place == EPlace::kBefore);
  PushUndoState();
  StoreMetricXml(xml);
  RefreshTable();
  UpdateGraph();
}

void TMetricsView::DeleteRow(int measurement) {
  std::string xml = MetricXml();
  DeleteRowFromXMLData(xml, measurement);
  PushUndoState();
  StoreMetricXml(xml);
  RefreshTable();
  UpdateGraph();
}

void TMetricsView::AddColumns(int variable, int count, EPlace place) {
  std::string xml = MetricXml();
  PushUndoState();
  CPropertyMap* map = m_metrics ? m_metrics->GetPropertyMap() : nullptr;
  for (int i = 0; i < count; ++i) {
    const std::string id = AddColumnToXMLData(xml, variable + i, place == EPlace::kBefore);
    if (!id.empty()) metricsview::WriteDisplayValue(map, metricsview::VariableDisplayKey(id).c_str(), 1);
  }
  StoreMetricXml(xml);
  UpdateVariablesMenu();
  RefreshTable();
  UpdateGraph();
}

void TMetricsView::DeleteColumn(int variable) {
  std::string xml = MetricXml();
  const std::string id = DeleteColumnFromXMLData(xml, variable);
  PushUndoState();
  StoreMetricXml(xml);
  if (CPropertyMap* map = m_metrics ? m_metrics->GetPropertyMap() : nullptr; map && !id.empty())
    map->Remove(metricsview::VariableDisplayKey(id).c_str(), /*partial=*/false);
  UpdateVariablesMenu();
  RefreshTable();
  UpdateGraph();
}

void TMetricsView::OnClearMeasurementsClick() {
  if (!CommitActiveCell()) return;
  groundwork::XmlDocHandle doc(ParseXML(MetricXml().c_str(), -1));
  if (!doc) return;
  metricsview::ClearMeasurements(doc.get());
  PushUndoState();
  StoreMetricXml(GetXML(doc.get()));
  RefreshTable();
  UpdateGraph();
}

platform::ComPtr<IHTMLTable> TMetricsView::RebuildTable(IHTMLElement* table) {
  if (!m_metrics || !table) return {};
  const std::u16string id = webtext::ElementId(table);
  std::string page;
  m_metrics->GetData(page);
  groundwork::XmlDocHandle markup(ParseXML(page.c_str(), -1));
  const std::string path = "//HTML:TABLE[@id=" + SafeXPathString(groundwork::ToUtf8(kMetricTableId)) + "]";
  _xmlNode* fresh = markup ? DoXPath(path.c_str(), markup.get(), "HTML") : nullptr;
  if (!fresh) return {};
  table->put_outerHTML(ATL::CComBSTR(groundwork::FromUtf8(GetOuterXml(fresh)).c_str()));
  platform::ComPtr<IHTMLElement> rebuilt = PageElement(id.c_str());
  if (!rebuilt) return {};
  if (BehaviorFactory()) BehaviorFactory()->SetElement(rebuilt.get());
  WireControls(rebuilt.get());
  return webtext::QueryAs<IHTMLTable>(rebuilt.get(), IID_IHTMLTable);
}

void TMetricsView::RefreshTable() {
  if (!m_metrics) return;
  if (auto table = PageElement(kMetricTableId)) {
    platform::ComPtr<IHTMLTable> rebuilt = RebuildTable(table.get());
    if (m_currentTable) m_currentTable = rebuilt;
  }
  const std::shared_ptr<_xmlDoc> doc = StoredMetricDoc();
  _xmlNode* metric = doc ? SimpleDoXPath(metricxml::kSelectedMetric, doc.get()) : nullptr;
  if (auto title = PageElement(u"TableTitle"))
    SetInnerText(title.get(), metric ? groundwork::FromUtf8(GetNodeAttrib(metric, "name")) : std::u16string());
  NameChartForReaders();
}
