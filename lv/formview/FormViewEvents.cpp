// The form view's answers to the page's DOM events: clicks and double clicks on controls,
// the format painter's release, drags and drops inside a design page, typing pauses for
// the fill-out update, the width fix of a resized control, and the names of pasted and
// dropped controls.
#include <cmath>
#include <set>
#include <string>

#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/formview/FormView.h"
#include "lv/formview/FormulaReferences.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Timers.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlFormat.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// Set while a drag that started in a form page runs; one for all form views.
bool g_dragStartedHere = false;

// The id of pasted and dropped controls until they are named.
constexpr const char16_t* kTemporaryId = u"{00000000-0000-0000-0000-000000000000}";

ComPtr<IHTMLEventObj> LastEvent(IHTMLDocument2* document) {
  ComPtr<IHTMLEventObj> event;
  GetLastEvent(document, ComOut(event));
  return event;
}

// The data transfer of the drag event in progress, or null.
ComPtr<IHTMLDataTransfer> DataTransfer(IHTMLEventObj* event) {
  auto drag = webtext::QueryAs<IHTMLEventObj2>(event, IID_IHTMLEventObj2);
  ComPtr<IHTMLDataTransfer> transfer;
  if (drag) drag->get_dataTransfer(ComOut(transfer));
  return transfer;
}

std::u16string InlineWidth(IHTMLStyle* style) {
  webtext::ScopedVariant width;
  if (style) style->get_width(&width.v);
  return width.v.vt == VT_BSTR && width.v.bstrVal ? std::u16string(width.v.bstrVal) : u"";
}

ComPtr<IHTMLElement> ControlAround(IHTMLElement* start, std::initializer_list<const char16_t*> skipped = {}) {
  if (!start) return {};
  CHtmlElemFindCLVControls find;
  for (const char16_t* kind : skipped) find.AddToExcludeList(kind);
  IterateHtmlDocUp(start, &find);
  ComPtr<IHTMLElement> control;
  find.GetElement(ComOut(control), 0);
  return control;
}

ComPtr<IHTMLTxtRange> RangeOf(IHTMLElement* element) {
  ComPtr<IHTMLTxtRange> range;
  if (element) CreateTxtRange(element, ComOut(range));
  return range;
}

// The comparison of two range end points, or nothing when the ranges cannot be compared.
bool Compare(IHTMLTxtRange* range, const char16_t* how, IHTMLTxtRange* other, LONG& result) {
  return range && other && SUCCEEDED(range->compareEndPoints(ATL::CComBSTR(how), other, &result));
}

ComPtr<IHTMLTxtRange> SelectedRange(IHTMLDocument2* document) {
  ComPtr<IHTMLTxtRange> range;
  CreateTxtRangeFromSelection(document, ComOut(range));
  return range;
}

ComPtr<IHTMLElement> ParentOf(IHTMLTxtRange* range) {
  ComPtr<IHTMLElement> parent;
  if (range) range->parentElement(ComOut(parent));
  return parent;
}

ComPtr<IHTMLTableCell> CellAround(IHTMLElement* element) {
  ComPtr<IHTMLTableCell> cell;
  if (element) GetEnclosingTableCell(element, ComOut(cell));
  return cell;
}

void ClearSelection(IHTMLDocument2* document) {
  auto target = webtext::QueryAs<IOleCommandTarget>(document, IID_IOleCommandTarget);
  if (target) target->Exec(&CGID_MSHTML, IDM_CLEARSELECTION, 2, nullptr, nullptr);
}

// The number a width text starts with ("60%" gives 60).
double LeadingNumber(const std::u16string& text) { return std::atof(groundwork::ToUtf8(text).c_str()); }

std::u16string PixelText(double pixels) {
  return groundwork::FromUtf8(std::to_string(static_cast<int>(pixels))) + u"px";
}

}  // namespace

// ---- Clicks ----------------------------------------------------------------------------

ComPtr<IHTMLElement> TFormView::EventControl(IHTMLDocument2* document) {
  ComPtr<IHTMLElement> source;
  GetEventSrc(document, ComOut(source));
  return ControlAround(source.get());
}

void TFormView::DoClick() {
  auto document = Document();
  if (!document) return;
  if (!IsDesignMode()) {
    ComPtr<IHTMLElement> control = EventControl(document.get());
    const ESelectedHtmlItem kind = control ? CheckSelectedControlType(control.get(), nullptr) : eSelNone;
    if (kind == eSelChart) {
      ClearSelection(document.get());
      ComPtr<IHTMLElement> parent;
      control->get_parentElement(ComOut(parent));
      if (parent) SelectElementText(parent.get());
    }
    if (kind == eSelHyperlink) FollowHyperlinkControl(control.get());
    return;
  }
  ComPtr<IHTMLEventObj> event = LastEvent(document.get());
  VARIANT_BOOL ctrl = VARIANT_FALSE;
  if (event && SUCCEEDED(event->get_ctrlKey(&ctrl)) && ctrl) MoveCaretOutOfControl(document.get());
}

// A Ctrl click in a control puts the caret before it, or inside an optional section's body
// when the selection reaches out of the body.
void TFormView::MoveCaretOutOfControl(IHTMLDocument2* document) {
  ComPtr<IHTMLTxtRange> selection = SelectedRange(document);
  ComPtr<IHTMLElement> control =
      ControlAround(ParentOf(selection.get()).get(), {u"optionalsectionbody", u"hyperlink", u"pagebreak"});
  if (!control) return;
  LONG first = 0, second = 0;
  if (CheckSelectedControlType(control.get(), nullptr) == eSelOptionalSection) {
    CHtmlElemFindByAttribute find(u"clv:control", u"optionalsectionbody", /*stopAtFirst=*/true);
    IterateHtmlDocDown(control.get(), &find);
    ComPtr<IHTMLElement> body;
    find.GetElement(ComOut(body), 0);
    ComPtr<IHTMLTxtRange> bodyRange = RangeOf(body.get());
    if (Compare(selection.get(), u"StartToStart", bodyRange.get(), first) &&
        Compare(selection.get(), u"EndToEnd", bodyRange.get(), second) && (first < 0 || second > 0))
      bodyRange->select();
    return;
  }
  ComPtr<IHTMLTxtRange> controlRange = RangeOf(control.get());
  if (!Compare(controlRange.get(), u"EndToStart", selection.get(), first) || first < 0) return;
  ComPtr<IHTMLElement> parent;
  control->get_parentElement(ComOut(parent));
  if (ComPtr<IHTMLTxtRange> parentRange = RangeOf(parent.get())) {
    parentRange->collapse(VARIANT_TRUE);
    parentRange->select();
  }
}

void TFormView::DoDblClick() {
  auto document = Document();
  if (!document) return;
  ComPtr<IHTMLElement> control = EventControl(document.get());
  const ESelectedHtmlItem kind = control ? CheckSelectedControlType(control.get(), nullptr) : eSelNone;
  if (kind < eSelTextBox) return;
  if (IsDesignMode()) {
    EditControlProperties(control.get());
    return;
  }
  if (kind == eSelChart) OpenChartWindow(control.get());
}

void TFormView::DoMouseUp() {
  FinishControlResize();
  auto document = Document();
  if (!IsDesignMode() || !document || !m_formatPainter->IsActive()) return;
  IHTMLElement* raw = nullptr;
  QuerySelection(&raw, nullptr);
  const ComPtr<IHTMLElement> selected = ComPtr<IHTMLElement>::Adopt(raw);
  if (!selected) {
    m_formatPainter->SetActive(false);
    return;
  }
  bool isControl = false;
  CheckSelectedControlType(selected.get(), &isControl);
  if (!isControl) return;
  {
    CHtmlUndoRedo unit(document.get(), u"");
    CFormatHtml(document.get()).SetStyle(&m_formatPainter->Style(), 0);
  }
  if (!m_formatPainter->IsLocked()) m_formatPainter->SetActive(false);
}

// ---- Drag and drop ---------------------------------------------------------------------

// A selection from one table cell into another, or into or out of a cell.
bool TFormView::IsDragAcrossCells(IHTMLDocument2* document) {
  ComPtr<IHTMLTxtRange> start = SelectedRange(document);
  ComPtr<IHTMLTxtRange> end;
  if (start) start->duplicate(ComOut(end));
  if (!start || !end) return false;
  start->collapse(VARIANT_TRUE);
  end->collapse(VARIANT_FALSE);
  ComPtr<IHTMLElement> first = ParentOf(start.get()), last = ParentOf(end.get());
  if (!first || !last) return false;
  ComPtr<IHTMLTableCell> firstCell = CellAround(first.get()), lastCell = CellAround(last.get());
  if (!firstCell && !lastCell) return false;
  return !firstCell || !lastCell || !webtext::SameObject(firstCell.get(), lastCell.get());
}

void TFormView::DoDragStart(IHTMLElement*, bool& cancel) {
  auto document = Document();
  cancel = true;
  if (!IsDesignMode() || !document) return;
  if (IsDragAcrossCells(document.get()) || IsTextSelectedInOptionOrCheckBoxCtrl(document.get())) return;
  cancel = false;
  g_dragStartedHere = true;
  ComPtr<IHTMLDataTransfer> transfer = DataTransfer(LastEvent(document.get()).get());
  if (transfer) transfer->put_effectAllowed(ATL::CComBSTR(u"move"));
  ComPtr<IHTMLElement> source;
  GetEventSrc(document.get(), ComOut(source));
  const bool picture = source && CheckSelectedControlType(source.get(), nullptr) == eSelImage;
  m_draggedImage = picture ? source : ComPtr<IHTMLElement>();
  if (TableSelector()) TableSelector()->AbortSelection();
}

void TFormView::DoDragEnd(IHTMLElement*, bool& cancel) {
  g_dragStartedHere = false;
  cancel = true;
}

void TFormView::DoDragOver(IHTMLElement*, bool& cancel) { cancel = IsDesignMode(); }

// The drag's HTML when it started in a form page, else the drop's text.
std::u16string TFormView::DroppedData(IHTMLDocument2* document) {
  std::string bytes;
  if (g_dragStartedHere && GetDroppedData(document, vcl::RegisterClipboardFormat(u"HTML Format"), bytes))
    return ExtractHtmlFromClipFmtHtml(groundwork::FromUtf8(bytes));
  ComPtr<IHTMLDataTransfer> transfer = DataTransfer(LastEvent(document).get());
  webtext::ScopedVariant text;
  if (transfer) transfer->getData(ATL::CComBSTR(u"Text"), &text.v);
  return text.v.vt == VT_BSTR && text.v.bstrVal ? std::u16string(text.v.bstrVal) : u"";
}

void TFormView::DoDrop(IHTMLElement*, bool& cancel) {
  cancel = true;
  auto document = Document();
  if (!IsDesignMode() || !document) return;
  CHtmlUndoRedo unit(document.get(), u"");
  const std::u16string data = DroppedData(document.get());
  ComPtr<IHTMLEventObj> event = LastEvent(document.get());
  ComPtr<IHTMLElement> body, target;
  document->get_body(ComOut(body));
  GetEventSrc(document.get(), ComOut(target));
  ComPtr<IHTMLTxtRange> range = RangeOf(body.get());
  LONG x = 0, y = 0;
  if (event && range) {
    event->get_clientX(&x);
    event->get_clientY(&y);
    range->moveToPoint(x, y);
  }
  ComPtr<IHTMLDataTransfer> transfer = DataTransfer(event.get());
  if (data.empty() || !range || !target) return;
  CHtmlDragDropHandler handler(/*designMode=*/true, this, EReplaceControl::kNo);
  const bool dropped = handler.Drop(data, target.get(), range.get(), BehaviorFactory());
  if (transfer) transfer->put_dropEffect(ATL::CComBSTR(dropped ? u"move" : u"none"));
  if (dropped && m_draggedImage) m_draggedImage->put_outerHTML(ATL::CComBSTR(u""));
  m_draggedImage.Reset();
}

// ---- Typing, selection and values ------------------------------------------------------

void TFormView::DoSelectionChange() {
  if (IsDesignMode()) InvalidateDocumentRect(nullptr);
}

void TFormView::DoKeyPress() {
  if (!tFillOutUpdateTimer->Enabled()) return;
  tFillOutUpdateTimer->SetEnabled(false);
  tFillOutUpdateTimer->SetEnabled(true);
}

void TFormView::FocusControl(IHTMLElement* element) {
  RedisplayElementValue(element);
  SelectControlText(element);
}

void TFormView::DoElementTextChanged(IHTMLElement* element) { CommitElementValue(element, EReformat::kNo); }

bool TFormView::CanPasteHtml(const std::u16string& page) { return ValidateHTML(groundwork::ToUtf8(page).c_str()); }

void TFormView::DoAfterPaste() {
  auto document = Document();
  if (!document || !IsInsideRichEdit(document.get())) return;
  ComPtr<IHTMLElement> parent = ParentOf(SelectedRange(document.get()).get());
  if (!parent) return;
  CHtmlElemFindByAttribute find(u"clv:control", u"richtext", /*stopAtFirst=*/true);
  IterateHtmlDocUp(parent.get(), &find);
  ComPtr<IHTMLElement> control;
  find.GetElement(ComOut(control), 0);
  if (control) SaveControlValue(control.get());
}

// ---- Pasted and dropped controls -------------------------------------------------------

void TFormView::DoAfterInsertHtml() {
  auto document = Document();
  if (!document) return;
  StoreDesignEdits(ERebuildData::kNo);
  // The names in use: fields, data tables and charts.
  std::set<std::u16string> keys[3];
  if (m_formDoc) {
    GetFieldKeys(m_formDoc->GetNoDataXmlDoc(), keys[0]);
    GetDataTableKeys(m_formDoc->GetNoDataXmlDoc(), keys[1]);
    GetGraphKeys(m_formDoc->GetNoDataXmlDoc(), keys[2]);
  }
  for (;;) {
    ComPtr<IHTMLElement> element;
    FindElementByID(kTemporaryId, document.get(), ComOut(element));
    if (!element) break;
    RenameInsertedControl(element.get(), keys);
  }
  // A pasted control keeps no data source that it cannot share where it now sits.
  CDataStore* store = GetDocument() ? GetDocument()->GetDataStore() : nullptr;
  CHtmlElemValidateDataSrcPath sources(
      store, IsDesignMode() ? CHtmlElemValidateDataSrcPath::EMode::kStrip : CHtmlElemValidateDataSrcPath::EMode::kMark);
  IterateHtmlDoc(document.get(), &sources);
  CHtmlValidateSetDataFunction setData(store);
  IterateHtmlDoc(document.get(), &setData);
}

void TFormView::RenameInsertedControl(IHTMLElement* element, std::set<std::u16string> (&keys)[3]) {
  const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
  const std::u16string name = GetHTMLNodeAttributeText(element, u"clv:temp-controlname");
  const std::u16string oldId = GetHTMLNodeAttributeText(element, u"clv:temp-id");
  RemoveHTMLNodeAttribute(element, u"clv:temp-controlname");
  RemoveHTMLNodeAttribute(element, u"clv:temp-id");
  const std::u16string key = platform::AsciiUpper(name);
  std::u16string marker;
  const bool table = GetHTMLNodeAttribute(element, u"clv:datatable", marker);
  const bool chart = kind == u"graph";
  std::set<std::u16string>& names = keys[table ? 1 : chart ? 2 : 0];
  std::u16string newName = name, newId = oldId;
  if (key.empty() || oldId.empty() || names.count(key)) {
    newName = table ? NewDataTableName() : chart ? NewGraphName() : NewControlName();
    newId = NewControlID();
  } else {
    names.insert(key);
  }
  if (kind != u"optionalsection") SetHTMLNodeAttribute(element, u"clv:controlname", newName.c_str());
  element->put_id(ATL::CComBSTR(newId.c_str()));
  if (IBehaviorFactory* factory = BehaviorFactory()) factory->SetElement(element);
}

// ---- Resized controls ------------------------------------------------------------------

void TFormView::FixControlPercentWidth(IHTMLElement* control) {
  if (!control) return;
  const std::u16string kind = GetHTMLNodeAttributeText(control, u"clv:control");
  ComPtr<IHTMLStyle> style;
  control->get_style(ComOut(style));
  const std::u16string width = InlineWidth(style.get());
  auto cellElement = webtext::QueryAs<IHTMLElement>(CellAround(control).get(), IID_IHTMLElement);
  LONG cellWidth = 0;
  if (cellElement) cellElement->get_offsetWidth(&cellWidth);
  auto setWidth = [&](const std::u16string& text) {
    webtext::ScopedVariant value(text.c_str());
    if (style) style->put_width(value.v);
  };
  const bool section = kind == u"optionalsection";
  std::u16string fixed = width;
  if (cellElement && !width.empty()) {
    if (width.find(u'%') != std::u16string::npos && width.rfind(u"100", 0) != 0) {
      const int margin = section ? 32 : 2;
      fixed = PixelText(std::trunc(LeadingNumber(width) * (cellWidth - margin) * 0.01));
    } else if (width.find(u"px") != std::u16string::npos && !kind.empty() && kind != u"graph" &&
               LeadingNumber(width) >= cellWidth) {
      fixed = u"100%";
    }
    if (fixed != width) setWidth(fixed);
  }
  const bool percent = fixed.find(u'%') != std::u16string::npos;
  if (!section || !percent) return;
  ComPtr<IHTMLElement> body;
  if (auto document = Document()) document->get_body(ComOut(body));
  auto scrolled = webtext::QueryAs<IHTMLElement2>(body.get(), IID_IHTMLElement2);
  LONG documentWidth = 0;
  if (scrolled) scrolled->get_scrollWidth(&documentWidth);
  setWidth(PixelText(std::trunc((documentWidth - 40) * LeadingNumber(fixed) * 0.01)));
}
