// The fill-out update of the form view: one combined refresh of the page after a quiet
// period, and the page passes it runs.

#include <optional>

#include "core/forms/FormDoc.h"
#include "core/formulas/FormFieldIndex.h"
#include "core/formulas/FormFormulaRun.h"
#include "lv/formview/FormView.h"
#include "lv/htmlview/AttachEvents.h"
#include "lv/htmlview/Charts.h"
#include "lv/htmlview/CondFormats.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/MergedCells.h"
#include "lv/htmlview/SetDataLockStatus.h"
#include "platform/base/Diagnostics.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Timers.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;

void TFormView::ScheduleFillOutUpdate(ERebuildPaths rebuild, IDispatch* table, ERun run) {
  if (rebuild == ERebuildPaths::kYes) m_rebuildFormulaPaths = true;
  if (table) {
    QueueTable(table);
    if (tFillOutUpdateTimer->Interval() == kFirstUpdateInterval) tFillOutUpdateTimer->SetInterval(kSlowUpdateInterval);
  }
  if (run == ERun::kLater) {
    tFillOutUpdateTimer->SetEnabled(false);
    tFillOutUpdateTimer->SetEnabled(true);
    return;
  }
  if (!IsDesignMode()) RunFillOutUpdate();
  tFillOutUpdateTimer->SetEnabled(false);
}

void TFormView::OnFillOutTimerExpired(vcl::TObject*) { ScheduleFillOutUpdate(ERebuildPaths::kNo, nullptr, ERun::kNow); }

void TFormView::QueueTable(IDispatch* table) {
  for (const ComPtr<IDispatch>& queued : m_queuedTables)
    if (queued.get() == table) return;
  m_queuedTables.emplace_back(table);
}

void TFormView::RestartRunningUpdate() {
  if (!tFillOutUpdateTimer->Enabled()) return;
  tFillOutUpdateTimer->SetEnabled(false);
  tFillOutUpdateTimer->SetEnabled(true);
}

void TFormView::RunFillOutUpdate() {
  m_lastRunBusy = tFillOutUpdateTimer->Interval() == kSlowUpdateInterval;
  std::optional<vcl::TCursorGuard> busy;
  if (m_lastRunBusy) busy.emplace();
  const uint32_t start = platform::TimeGetTime();
  _xmlDoc* data = m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr;
  // Neither pass adds or removes fields, so one index serves both.
  std::optional<CFormFieldIndex> fields;
  if (data) fields.emplace(data);
  RecalculateFormulas(m_rebuildFormulaPaths, fields ? &*fields : nullptr);
  ApplyConditionalFormats(fields ? &*fields : nullptr);
  UpdateCharts();
  if (m_columnGrouping) {
    for (const ComPtr<IDispatch>& queued : m_queuedTables)
      if (auto table = webtext::QueryAs<IHTMLTable>(queued.get(), IID_IHTMLTable)) MergeEqualCells(table.get(), data);
  }
  m_rebuildFormulaPaths = false;
  m_queuedTables.clear();
  const unsigned interval = NextUpdateInterval(platform::TimeGetTime() - start);
  if (tFillOutUpdateTimer->Interval() != interval) tFillOutUpdateTimer->SetInterval(interval);
  ++m_fillOutRuns;
}

// ---- The page passes ------------------------------------------------------------------

namespace {

// The markers of the page's control list, in the order MakePageControlCache names them:
// each pass visits only the elements it acts on.
constexpr uint32_t kControlMarker = 1u << 0;     // the formula pass
constexpr uint32_t kCondFormatMarker = 1u << 1;  // the conditional formats
constexpr uint32_t kDataSrcMarker = 1u << 2;     // the lock marks

}  // namespace

// The formula, conditional-format and lock passes visit only elements with one of these
// attributes. They write the attributes named second on every pass and derive nothing
// from them, so writing them keeps the list and what the passes learnt from it.
CHtmlPageElementCache TFormView::MakePageControlCache() {
  return CHtmlPageElementCache(
      {u"clv:control", u"clv:cond-format-count", u"clv:datasrc"},
      {u"title", u"style", u"contenteditable", u"clv:cond-format-applied", u"clv:datashared-to-locked-field"});
}

// A new list forgets what the passes learnt from the old one.
CHtmlPageElementCache::List TFormView::PageControls(IDispatch* document) {
  CHtmlPageElementCache::EReuse reuse = CHtmlPageElementCache::EReuse::kCollected;
  CHtmlPageElementCache::List controls = m_pageControls.Elements(document, &reuse);
  if (reuse == CHtmlPageElementCache::EReuse::kCollected) {
    m_formulaControls.Clear();
    m_condFormatControls.Clear();
  }
  return controls;
}

void TFormView::RecalculateFormulas(bool rebuildPaths, const CFormFieldIndex* fields) {
  if (!m_formDoc) return;
  m_formDoc->VerifyLockState();
  if (fields)
    ExecuteFormula(m_formDoc, *fields);
  else
    ExecuteFormula(m_formDoc);
  auto document = Document();
  if (!document) return;
  CHtmlSetFormulaResult results(
      m_formDoc->GetDataXmlDoc(),
      rebuildPaths ? CHtmlSetFormulaResult::EPaths::kRebuild : CHtmlSetFormulaResult::EPaths::kKeepStored,
      &m_formulaControls);
  OfferPageElements(*PageControls(document.get()), &results, kControlMarker);
  RefreshSetDataLockStatus();
}

void TFormView::RefreshSetDataLockStatus() {
  auto document = Document();
  if (!document || !m_formDoc) return;
  CHtmlUpdateSETDATALockStatus locks(m_formDoc->GetDataStore(), CHtmlUpdateSETDATALockStatus::kByDataId,
                                     CHtmlUpdateSETDATALockStatus::EBackground::kLeave);
  OfferPageElements(*PageControls(document.get()), &locks, kDataSrcMarker);
}

void TFormView::UpdateCharts() {
  auto document = Document();
  if (!document || !m_formDoc) return;
  CHtmlUpdateGraphs graphs(m_formDoc->GetDataXmlDoc(),
                           IsDesignMode() ? CHtmlUpdateGraphs::EMode::kDesign : CHtmlUpdateGraphs::EMode::kFillOut);
  graphs.SetGraphManager(m_graphViewers.get());
  IterateHtmlDoc(document.get(), &graphs);
  graphs.ApplyGraphUpdates();
}

// The page is walked until it is known to have no conditional format; a new page is walked
// again.
void TFormView::ApplyConditionalFormats(const CFormFieldIndex* fields) {
  auto document = Document();
  if (!document || m_condFormatState == 2) return;
  CHtmlElemCondFormat formats(m_formDoc, &m_condFormatControls, fields);
  OfferPageElements(*PageControls(document.get()), &formats, kCondFormatMarker);
  m_condFormatState = formats.FoundCondFormats() ? 1 : 2;
}

void TFormView::AttachControlEvents(IHTMLElement* element) {
  CHtmlAttachEventHandler2<TFormView> events(this, &TFormView::OnControlChange, &TFormView::OnControlFocus,
                                             &TFormView::OnControlBlur, &TFormView::OnControlKeyUp);
  if (element)
    IterateHtmlDocDown(element, &events);
  else if (auto document = Document())
    IterateHtmlDoc(document.get(), &events);
}
