#include "core/document/Document.h"

#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/DocumentSummary.h"
#include "core/document/PageSetup.h"
#include "core/document/PropertyMap.h"
#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/globaldata/DocumentDataItem.h"

IMPLEMENT_PERSIST_CLASS(CDocument, "86217B86-6E7B-4280-A6A9-11041045799E")
// clang-format off
BEGIN_PERSIST_MAP(CDocument)
  PersistEntry<&CDocument::m_name>("Name"),
  PersistEntry<&CDocument::m_owner>("Owner"),
  PersistEntry<&CDocument::m_templateKey>("TemplateKey"),
  PersistEntry<&CDocument::m_password>("Password"),
  PersistEntry<&CDocument::m_protection>("Protection"),
  PersistEntry<&CDocument::m_summary, ptOwnedObject>("Summary"),
  PersistEntry<&CDocument::m_schedule, ptOwnedObject>("Schedule"),
  PersistEntry<&CDocument::m_customHelp, ptOwnedObject>("CustomHelp"),
  PersistEntry<&CDocument::m_pageSetup, ptOwnedObject>("PageSetup"),
  PersistEntry<&CDocument::m_propertyMap, ptOwnedObject>("PropertyMap"),
  PersistEntry<&CDocument::m_dataItem, ptOwnedObject>("DocumentDataItem"),
END_PERSIST_MAP()
// clang-format on

namespace {
constexpr char16_t kToolItemType[] = u"tool";
}

CDocument::CDocument(CDocument* parent) {
  SetParent(parent);
  m_summary = new CDocumentSummary();
  m_schedule = new CDocumentSchedule();
  m_pageSetup = new CPageSetup();
  m_propertyMap = new CPropertyMap();
  m_storages = new CDataStorages();
  m_styles = new CStyles();
  m_docs = new CDocuments();
  m_docs->Attach(static_cast<CObserver<CDocuments>*>(this));
  m_dataItem = new CDocumentDataItem(this, kToolItemType);
}

CDocument::~CDocument() {
  CSubject<CDocument>::Notify(this, kNotifyDestroying, 0);
  delete m_summary;
  delete m_schedule;
  delete m_pageSetup;
  delete m_propertyMap;
  delete m_storages;
  delete m_styles;
  // The children leave one by one and reach OnNotify while this document is still whole;
  // a document that goes takes its children with it, which is no change to save.
  m_destroying = true;
  delete m_docs;
  m_docs = nullptr;
  delete m_dataItem;
  // A custom help that the concrete class did not take (a class without custom help that
  // read one from a stream) is not left behind.
  delete m_customHelp;
}

void CDocument::SetName(const char16_t* name) { AssignText(m_name, name, u"name"); }
void CDocument::SetOwner(const char16_t* owner) { AssignText(m_owner, owner, nullptr); }
void CDocument::SetPassword(const char16_t* digest) { AssignText(m_password, digest, nullptr); }

void CDocument::SetProtection(int level) {
  if (level < 0) level = 0;
  // A protected document with an empty password is valid: the form view then lifts the
  // protection without asking for one.
  if (m_protection == level) return;
  m_protection = level;
  Changed(nullptr);
}

CDocument* CDocument::QueryDocument(const GUID& classGuid) {
  return m_parent ? m_parent->QueryDocument(classGuid) : nullptr;
}

CDocument* CDocument::FindDocument(const GUID& objectGuid) {
  return m_parent ? m_parent->FindDocument(objectGuid) : nullptr;
}

CDataStore* CDocument::GetDataStore() { return m_parent ? m_parent->GetDataStore() : nullptr; }

CDataItem* CDocument::GetDataItem() const { return m_dataItem; }

void CDocument::BeginGlobalDataUpdate() { CCustomFormulaFieldExecutor::Instance().BeginUpdate(); }
void CDocument::EndGlobalDataUpdate() { CCustomFormulaFieldExecutor::Instance().EndUpdate(); }

void CDocument::OnNotify(CDocuments*, int kind, std::intptr_t data) {
  auto* child = reinterpret_cast<CDocument*>(data);
  if (!child) return;
  if (kind == kNotifyMemberAdded) {
    child->SetParent(this);
    child->CSubject<CDocument>::Attach(static_cast<CObserver<CDocument>*>(this));
  } else if (kind == kNotifyMemberRemoved) {
    child->CSubject<CDocument>::Detach(static_cast<CObserver<CDocument>*>(this));
    if (!m_destroying) SetDirty(true);
  }
}

// A child destroyed directly while a member leaves the collection; the collection's own
// removals have detached this document before they destroy a child.
void CDocument::OnNotify(CDocument* child, int kind, std::intptr_t) {
  if (kind != kNotifyDestroying || !m_docs || !child || m_docs->IsLocked()) return;
  m_docs->Extract(child);
}

void CDocument::OnPostSave(CPersistStorage* storage) {
  storage->WriteCollection(*m_storages, nullptr);
  storage->WriteCollection(*m_styles, nullptr);
  storage->WriteCollection(*m_docs, nullptr);
}

void CDocument::OnPostLoad(CPersistStorage* storage) {
  storage->ReadCollection(*m_storages, nullptr);
  storage->ReadCollection(*m_styles, nullptr);
  // Code all over the system reaches these parts without a check: a stream that stored
  // one as absent gets a default one.
  if (!m_summary) m_summary = new CDocumentSummary();
  if (!m_schedule) m_schedule = new CDocumentSchedule();
  if (!m_pageSetup) m_pageSetup = new CPageSetup();
  if (!m_propertyMap) m_propertyMap = new CPropertyMap();
  if (!m_dataItem) m_dataItem = new CDocumentDataItem();
  m_dataItem->Init(this, kToolItemType);
  m_dataItem->Connect();
  storage->ReadCollection(*m_docs, nullptr);
  for (int32_t i = 0; i < m_docs->GetCount(); ++i)
    if (CDocument* child = m_docs->GetAt(static_cast<uint32_t>(i))) child->SetParent(this);
}

void CDocument::AssignText(std::u16string& field, const char16_t* value, const char16_t* key) {
  const std::u16string_view text = value ? std::u16string_view(value) : std::u16string_view();
  if (field == text) return;
  field.assign(text);
  Changed(key);
}

void CDocument::Changed(const char16_t* key) {
  CSubject<CDocument>::NotifyText(this, kNotifyChanged, key);
  SetDirty(true);
}
