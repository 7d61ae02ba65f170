#include "core/globaldata/GlobalDataMonitor.h"

#include <algorithm>
#include <vector>

#include "core/document/PropertyMap.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormSharedData.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

namespace {

// The view state key that holds whether a form is being designed: the integer text of a
// boolean, -1 in design mode and 0 while filling in.
constexpr char16_t kDesignModeKey[] = u"\\View\\DesignMode";

// A decimal integer as the C library's wtol reads it: blanks, a sign, then digits up to
// the first other character; 0 when there are none.
long ReadLong(const char16_t* text) {
  while (*text == u' ' || (*text >= u'\t' && *text <= u'\r')) ++text;
  const bool negative = *text == u'-';
  if (*text == u'-' || *text == u'+') ++text;
  long value = 0;
  for (; platform::IsAsciiDigit(*text); ++text) {
    if (value > 100000000) break;  // far beyond any boolean: the sign is what counts
    value = value * 10 + (*text - u'0');
  }
  return negative ? -value : value;
}

}  // namespace

CGlobalDataMonitor& CGlobalDataMonitor::Instance() {
  static CGlobalDataMonitor monitor;
  return monitor;
}

CGlobalDataMonitor::~CGlobalDataMonitor() {
  StopTimer();
  DetachAll();
}

void CGlobalDataMonitor::StartMonitoring(CProjectDocument* project) {
  if (m_bMonitoring) return;
  // A form may leave while its locks are taken (through an observer): a snapshot.
  const std::vector<CFormDocInfo> forms = m_vecForms;
  for (const CFormDocInfo& info : forms)
    if (FindForm(info.m_pForm)) info.m_pForm->RestoreDataItemLockState();
  if (!project) return;
  CDataStore* store = project->GetDataStore();
  // Items still to be read are followed as they join.
  CDataItems* items = store ? store->GetDataItemsAsLoaded() : nullptr;
  if (!items) return;
  m_pItems = items;
  items->Attach(static_cast<CObserver<CDataItems>*>(this));
  for (uint32_t i = 0; CDataItem* item = items->GetAt(i); ++i) item->Attach(static_cast<CObserver<CDataItem>*>(this));
  m_bMonitoring = true;
}

void CGlobalDataMonitor::EndMonitoring() {
  // A run must not start on the forms of a project that is being loaded.
  StopTimer();
  if (!m_bMonitoring) return;
  DetachAll();
  m_bMonitoring = false;
}

void CGlobalDataMonitor::DetachAll() {
  const std::vector<CSubject<CDataItem>*> items(m_observedItems.begin(), m_observedItems.end());
  for (CSubject<CDataItem>* item : items) item->Detach(static_cast<CObserver<CDataItem>*>(this));
  m_observedItems.clear();
  if (m_pItems) m_pItems->Detach(static_cast<CObserver<CDataItems>*>(this));
  m_pItems = nullptr;
}

void CGlobalDataMonitor::OnNotify(CDataItem* item, int hint, std::intptr_t data) {
  CGlobalDataNotifyInfo info{item, hint, data};
  Notify(this, kMonitorItemNotice, reinterpret_cast<std::intptr_t>(&info));
  RestartAfterChange();
}

void CGlobalDataMonitor::OnNotify(CDataItems* collection, int kind, std::intptr_t data) {
  if (auto* item = reinterpret_cast<CDataItem*>(data)) {
    if (kind == kNotifyMemberAdded)
      item->Attach(static_cast<CObserver<CDataItem>*>(this));
    else if (kind == kNotifyMemberRemoved)
      item->Detach(static_cast<CObserver<CDataItem>*>(this));
  }
  CGlobalDataNotifyInfo info{collection, kind, data};
  Notify(this, kMonitorCollectionNotice, reinterpret_cast<std::intptr_t>(&info));
  RestartAfterChange();
}

void CGlobalDataMonitor::AddSubject(CSubject<CDataItem>* subject) {
  if (subject) m_observedItems.insert(subject);
}

void CGlobalDataMonitor::RemoveSubject(CSubject<CDataItem>* subject) { m_observedItems.erase(subject); }

// The store's collection dies with the store: the monitor then watches nothing.
void CGlobalDataMonitor::RemoveSubject(CSubject<CDataItems>* subject) {
  CObserver<CDataItems>::RemoveSubject(subject);
  if (subject != m_pItems) return;
  StopTimer();
  m_pItems = nullptr;
  const std::vector<CSubject<CDataItem>*> items(m_observedItems.begin(), m_observedItems.end());
  for (CSubject<CDataItem>* item : items) item->Detach(static_cast<CObserver<CDataItem>*>(this));
  m_observedItems.clear();
  m_bMonitoring = false;
}

// ---- Registered forms and the run ------------------------------------------------------

CGlobalDataMonitor::CFormDocInfo* CGlobalDataMonitor::FindForm(CFormDocument* form) {
  if (!form) return nullptr;
  for (CFormDocInfo& info : m_vecForms)
    if (info.m_pForm == form) return &info;
  return nullptr;
}

void CGlobalDataMonitor::Add(CFormDocument* form) {
  if (!form || FindForm(form)) return;
  CFormDocInfo info;
  info.m_pForm = form;
  info.m_bUsesSETDATA = UsesSETDATA(form);
  // Without the key the form counts as filled in, as its view treats it.
  if (CPropertyMap* map = form->GetPropertyMap())
    if (const char16_t* designMode = map->FindValue(kDesignModeKey)) info.m_bAutoUpdate = ReadLong(designMode) == 0;
  m_vecForms.push_back(info);
}

void CGlobalDataMonitor::Remove(CFormDocument* form) {
  const auto entry = std::find_if(m_vecForms.begin(), m_vecForms.end(),
                                  [form](const CFormDocInfo& info) { return info.m_pForm == form; });
  if (entry != m_vecForms.end()) m_vecForms.erase(entry);
  // A later form at the same address must not inherit the skip.
  m_setSkip.erase(form);
  if (m_bMonitoring && m_vecForms.empty()) EndMonitoring();
}

void CGlobalDataMonitor::Update(CFormDocument* form, bool autoUpdate) {
  CFormDocInfo* info = FindForm(form);
  if (!info) return;
  info->m_bAutoUpdate = autoUpdate;
  info->m_bUsesSETDATA = autoUpdate && UsesSETDATA(form);
}

void CGlobalDataMonitor::SkipAutoUpdate(CFormDocument* form) { m_setSkip.insert(form); }

bool CGlobalDataMonitor::UsesSETDATA(CFormDocument* form) const {
  _xmlDoc* noData = form ? form->GetNoDataXmlDoc() : nullptr;
  if (!noData) return false;
  std::vector<_xmlNode*> nodes;
  SimpleDoXPath("//*[@formula]", noData, nodes);
  for (_xmlNode* node : nodes) {
    const std::u16string formula = groundwork::FromUtf8(GetNodeAttrib(node, "formula"));
    if (groundwork::Trim(groundwork::ToUpper(formula.c_str()).c_str()).rfind(u"SETDATA", 0) == 0) return true;
  }
  return false;
}

namespace {
constexpr int kMaxSelfFedRuns = 3;
}  // namespace

void CGlobalDataMonitor::RestartAfterChange() {
  if (!m_bInRun) {
    m_nSelfFedRuns = 0;
    StartTimer();
  } else if (m_nSelfFedRuns < kMaxSelfFedRuns) {
    m_bRestartedInRun = true;
    StartTimer();
  }
}

void CGlobalDataMonitor::ExecuteDataSharingAndFormula() {
  struct RunScope {
    CGlobalDataMonitor& monitor;
    explicit RunScope(CGlobalDataMonitor& m) : monitor(m) {
      monitor.m_bInRun = true;
      monitor.m_bRestartedInRun = false;
    }
    ~RunScope() {
      monitor.m_bInRun = false;
      if (monitor.m_bRestartedInRun) ++monitor.m_nSelfFedRuns;
      monitor.m_bRestartedInRun = false;
    }
  } scope(*this);
  // A run may destroy forms (through observers of global data): it walks a snapshot and
  // passes over the forms that have left meanwhile.
  const std::vector<CFormDocInfo> forms = m_vecForms;
  for (const CFormDocInfo& snapshot : forms) {
    const CFormDocInfo* info = FindForm(snapshot.m_pForm);
    if (!info || !info->m_bAutoUpdate || !info->m_bUsesSETDATA || m_setSkip.count(info->m_pForm)) continue;
    CFormDocument* form = info->m_pForm;
    if (CDataStore* store = form->GetDataStore()) ExecuteSharedData(form->GetDataXmlDoc(), store);
    // The form's formulas run next, SETDATA included.
    ExecuteFormula(form);
  }
  m_setSkip.clear();
}

void CGlobalDataMonitor::StartTimer() {
  StopTimer();
  m_nTimerId = platform::SetThreadTimer(kRunDelayMs, [] { CGlobalDataMonitor::Instance().TimerExpired(); });
}

void CGlobalDataMonitor::StopTimer() {
  if (m_nTimerId == 0) return;
  platform::KillThreadTimer(m_nTimerId);
  m_nTimerId = 0;
}

void CGlobalDataMonitor::TimerExpired() {
  if (m_nTimerId == 0) return;
  StopTimer();
  if (m_bMonitoring) ExecuteDataSharingAndFormula();
}
