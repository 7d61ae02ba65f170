#include "core/project/Phase.h"

#include <algorithm>
#include <vector>

#include "core/document/CustomHelp.h"
#include "platform/base/AutoReset.h"

IMPLEMENT_PERSIST_CLASS(CPhase, "1F85DEDC-602D-47c2-8D97-B2950945D42B")
// clang-format off
BEGIN_PERSIST_MAP(CPhase)
  PersistEntry<&CPhase::m_name>("Name"),
  PersistEntry<&CPhase::m_customHelp, ptOwnedObject>("CustomHelp"),
END_PERSIST_MAP()
// clang-format on

namespace {
// The updates of the documents' lists alive (CPhase::CDocsUpdate), and the phases whose
// lists changed meanwhile, in the order they first changed. User-interface thread only.
int g_docsUpdates = 0;
std::vector<CPhase*>& HeldPhases() {
  static std::vector<CPhase*> phases;
  return phases;
}
}  // namespace

CPhase::CDocsUpdate::CDocsUpdate() { ++g_docsUpdates; }

// The phases are taken one at a time, so that a phase freed by an observer of an earlier
// one's documents has left the list before its turn. An end of scope cannot pass an
// exception on: an observer that throws ends its own phase's notices, and the phases after
// it are still told.
CPhase::CDocsUpdate::~CDocsUpdate() {
  if (--g_docsUpdates != 0) return;
  std::vector<CPhase*>& held = HeldPhases();
  while (!held.empty() && g_docsUpdates == 0) {
    CPhase* phase = held.front();
    held.erase(held.begin());
    phase->m_docsHeld = false;
    try {
      phase->NotifyPhaseDocs(nullptr);
    } catch (...) {
    }
  }
}

CPhase::CPhase() : m_customHelp(new CCustomHelp()), m_docs(new CPhaseDocuments()) { m_docs->Attach(this); }

CPhase::~CPhase() {
  CSubject<CPhase>::Notify(this, kNotifyDestroying, 0);
  delete m_customHelp;
  // Taking the documents out clears their phase; the documents stay. They hear of it once
  // each when all are out, not once for every document taken out before them.
  std::vector<CDocument*> former;
  former.reserve(static_cast<std::size_t>(m_docs->GetCount()));
  for (int32_t i = 0; i < m_docs->GetCount(); ++i) former.push_back(m_docs->GetAt(static_cast<uint32_t>(i)));
  {
    const platform::AutoReset batch(m_batchDocs, true);
    delete m_docs;
    m_docs = nullptr;
  }
  // Its documents are told below that they left; nothing waits for the updates' end.
  if (m_docsHeld) std::erase(HeldPhases(), this);
  for (CDocument* document : former)
    if (document) document->CSubject<CDocument>::NotifyText(document, kNotifyChanged, nullptr);
}

void CPhase::SetName(const char16_t* name) {
  const std::u16string_view text = name ? std::u16string_view(name) : std::u16string_view();
  if (m_name == text) return;
  m_name.assign(text);
  Changed(u"phase");
}

void CPhase::SetDisplayOrder(int order) {
  if (m_displayOrder == order) return;
  m_displayOrder = order;
  Changed(u"displayorder");
}

void CPhase::NotifyPhaseDocs(const char16_t* key) {
  if (!m_docs) return;
  for (int32_t i = 0; i < m_docs->GetCount(); ++i)
    if (CDocument* document = m_docs->GetAt(static_cast<uint32_t>(i)))
      document->CSubject<CDocument>::NotifyText(document, kNotifyChanged, key);
}

void CPhase::OnNotify(CPhaseDocuments*, int kind, std::intptr_t data) {
  if (auto* document = reinterpret_cast<CDocument*>(data)) {
    if (kind == kNotifyMemberRemoved) document->SetPhase(nullptr);
    if (kind == kNotifyMemberAdded) document->SetPhase(this);
  }
  // While the collection is read or emptied whole, its documents hear of it once, at the
  // end: a note per document would make every document notify once for each other one.
  if (!m_batchDocs) DocsChanged();
}

void CPhase::DocsChanged() {
  if (g_docsUpdates == 0) return NotifyPhaseDocs(nullptr);
  if (m_docsHeld) return;
  m_docsHeld = true;
  HeldPhases().push_back(this);
}

void CPhase::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_docs, nullptr); }

void CPhase::OnPostLoad(CPersistStorage* storage) {
  {
    const platform::AutoReset reading(m_batchDocs, true);
    storage->ReadCollection(*m_docs, nullptr);
  }
  NotifyPhaseDocs(nullptr);
}

// Observers of the phase refresh it whole; the documents learn which property changed.
void CPhase::Changed(const char16_t* documentKey) {
  CSubject<CPhase>::Notify(this, kNotifyChanged, 0);
  NotifyPhaseDocs(documentKey);
  SetDirty(true);
}
