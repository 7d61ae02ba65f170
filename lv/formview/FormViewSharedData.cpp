// Shared data in the form view: global data changed elsewhere reaches the open form after
// a quiet period, without overwriting the control being edited; Reset Form empties the
// form and takes the shared values again; the status line names the data source of the
// focused control.

#include "core/forms/DataSrcNames.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormSharedData.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/formview/FormView.h"
#include "lv/formview/SharedData.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/RotatedTextHeight.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Timers.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"

using platform::ComPtr;

namespace {

constexpr int kDataSourceIndicator = 1;
constexpr int kIndicatorOff = 0;
constexpr int kIndicatorShown = 4;

// An option button shows the data source of its group.
std::u16string DataSourceOf(IHTMLElement* element) {
  if (GetHTMLNodeAttributeText(element, u"clv:control") != u"optionbutton")
    return GetHTMLNodeAttributeText(element, u"clv:datasrc");
  ComPtr<IHTMLElement> parent;
  element->get_parentElement(ComOut(parent));
  while (parent && GetHTMLNodeAttributeText(parent.get(), u"clv:control") != u"optiongroup") {
    ComPtr<IHTMLElement> next;
    parent->get_parentElement(ComOut(next));
    parent = next;
  }
  return parent ? GetHTMLNodeAttributeText(parent.get(), u"clv:datasrc") : std::u16string();
}

}  // namespace

// ---- Changes of global data -------------------------------------------------------------

// The changed items are always forgotten; the page is refreshed in fill-out mode, once at a
// time. The window that had the focus keeps it.
void TFormView::OnSharedDataTimerExpired(vcl::TObject*) {
  tSharedDataTimer->SetEnabled(false);
  const CDataItemUpdateSet changed = std::move(m_changedItems);
  m_changedItems.clear();
  auto document = Document();
  if (IsDesignMode() || m_sharedDataBusy || !document || !m_formDoc) return;
  vcl::TWinControl* focused = vcl::Screen ? vcl::Screen->ActiveControl() : nullptr;  // not owned
  m_sharedDataBusy = true;
  if (CDataStore* store = m_formDoc->GetDataStore()) ExecuteSharedData(m_formDoc->GetDataXmlDoc(), store);
  CHtmlUpdateSharedData shared(m_formDoc->GetDataXmlDoc(), changed, this);
  IterateHtmlDoc(document.get(), &shared);
  shared.ApplySharedDataUpdates(document.get());
  if (shared.HasChanged() || m_formulaGlobals.IsAffectedBy(changed))
    ScheduleFillOutUpdate(ERebuildPaths::kNo, nullptr, ERun::kLater);
  m_sharedDataBusy = false;
  if (focused && focused->CanFocus()) focused->SetFocus();
}

void TFormView::RefreshDataTable(IHTMLElement* table) {
  RefreshDataTable(table, ECaret::kRestore, EUndoHistory::kClear);
}

// The table's markup comes again from the form; its controls are formatted, sized and
// wired anew. The caret's cell is noted by its grid place, since the old cells go.
void TFormView::RefreshDataTable(IHTMLElement* table, ECaret caret, EUndoHistory history) {
  if (!table || !m_formDoc) return;
  const std::u16string id = GetHTMLNodeAttributeText(table, u"id");
  if (m_skipRefreshTables.erase(id)) return;
  int caretRow = -1, caretColumn = -1;
  if (caret == ECaret::kRestore && !FindDataTableCellOf(table, ActiveElement().get(), &caretRow, &caretColumn))
    caret = ECaret::kLeave;
  std::string markup;
  m_formDoc->GetDataTable(groundwork::ToUtf8(id).c_str(), markup);
  if (markup.empty()) return;
  const bool clicked =
      m_clickedTable && webtext::QueryAs<IHTMLElement>(m_clickedTable.get(), IID_IHTMLElement).get() == table;
  table->put_outerHTML(ATL::CComBSTR(groundwork::FromUtf8(markup).c_str()));
  auto page = Document() ? webtext::QueryAs<IHTMLDocument3>(Document().get(), IID_IHTMLDocument3) : nullptr;
  ComPtr<IHTMLElement> fresh;
  if (page) page->getElementById(ATL::CComBSTR(id.c_str()), ComOut(fresh));
  if (!fresh) return;
  if (clicked) m_clickedTable = webtext::QueryAs<IHTMLTable>(fresh.get(), IID_IHTMLTable);
  // The new markup is the form's: its data sources are checked against the project again,
  // and its controls get their designers and become editable as the page's did.
  CHtmlElemValidateDataSrcPath sources(m_formDoc->GetDataStore(), CHtmlElemValidateDataSrcPath::EMode::kMark);
  IterateHtmlDocDown(fresh.get(), &sources);
  if (IBehaviorFactory* factory = BehaviorFactory()) factory->SetElement(fresh.get());
  CHtmlElemEnableCLVControls enable;
  IterateHtmlDocDown(fresh.get(), &enable);
  CHtmlApplyCtrlDataFormat formats;
  IterateHtmlDocDown(fresh.get(), &formats);
  AttachControlEvents(fresh.get());
  AttachTableKeyboard(fresh.get());
  ResetRotatedTextHeightInTable(fresh.get());
  ScheduleFillOutUpdate(ERebuildPaths::kYes, fresh.get(), ERun::kNow);
  if (caret == ECaret::kRestore) FocusDataTableCell(fresh.get(), caretRow, caretColumn);
  if (history == EUndoHistory::kClear) m_undo->Clear();
}

void TFormView::RefreshBoundControl(IHTMLElement* control) { ReloadControl(control); }

// ---- Reset Form ---------------------------------------------------------------------------

// Asks nothing: the reset is one undo step.
void TFormView::OnClearFormClick() {
  if (!m_formDoc || !m_formDoc->GetNoDataXmlDoc()) return;
  PushFormUndo(*m_undo, nullptr, CFormUndoRedo::kWholeForm, nullptr, m_formDoc->GetDataXmlDoc());
  m_formDoc->SetDataXML(GetXML(m_formDoc->GetNoDataXmlDoc()).c_str());
  CRuntimeManager::Instance().SetDirty(true);
  if (CDataStore* store = m_formDoc->GetDataStore()) ExecuteSharedData(m_formDoc->GetDataXmlDoc(), store);
  ReloadFormPage();
}

// ---- The status line ------------------------------------------------------------------------

// With a focused control that shows global data (and may be written) the status line names
// its data source; otherwise the hint goes.
void TFormView::DoRotatedTextEditBegin(IHTMLElement* element) { UpdateDataSourceIndicator(element, EFocus::kGained); }

void TFormView::DoRotatedTextEditEnd() { UpdateDataSourceIndicator(nullptr, EFocus::kLost); }

void TFormView::UpdateDataSourceIndicator(IHTMLElement* element, EFocus focus) {
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!views) return;
  std::u16string source = element && focus == EFocus::kGained ? DataSourceOf(element) : std::u16string();
  if (!source.empty() && GetHTMLNodeAttributeText(element, u"clv:read-only") == u"true") source.clear();
  if (source.empty()) {
    views->SetStatusIndicator(kIndicatorOff, kDataSourceIndicator, u"");
    return;
  }
  CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
  views->SetStatusIndicator(
      kIndicatorShown, kDataSourceIndicator,
      LoadLvString(IDS_FORM_DATA_SOURCE_HINT) + u" " + DataSrcToUIPathName(source.c_str(), store));
}
