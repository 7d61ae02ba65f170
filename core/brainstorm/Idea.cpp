#include "core/brainstorm/Idea.h"

#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/RecordFields.h"

IMPLEMENT_PERSIST_CLASS(CIdea, "30CF563D-8B98-49e8-8E65-FD6C7592E2D5")
// clang-format off
BEGIN_PERSIST_MAP(CIdea)
  PersistEntry<&CIdea::m_tag>("Tag", 1, kPersistKeepOnPaste),
  PersistEntry<&CIdea::m_type, ptEnum>("Type"),
  PersistEntry<&CIdea::m_caption>("Caption"),
  PersistEntry<&CIdea::m_name>("Name"),
  PersistEntry<&CIdea::m_priority, ptEnum>("Priority"),
  PersistEntry<&CIdea::m_comments>("Comments"),
  PersistEntry<&CIdea::m_hyperlink, ptOwnedObject>("Hyperlink"),
  PersistEntry<&CIdea::m_document, ptReference>("Brainstorm"),
  PersistEntry<&CIdea::m_style, ptReference>("Style"),
END_PERSIST_MAP()
// clang-format on

namespace {

// The walks up the tree end here whatever the parent links hold.
constexpr int kMaxTreeWalk = 1 << 20;

std::vector<CIdea*> Members(const CSharedIdeas* ideas) {
  std::vector<CIdea*> members;
  if (!ideas) return members;
  for (uint32_t i = 0; CIdea* idea = ideas->GetAt(i); ++i) members.push_back(idea);
  return members;
}

}  // namespace

CIdea::CIdea(CBrainstormDocument* document) : m_document(document), m_subIdeas(new CSharedIdeas()) {
  if (m_document) {
    m_document->GetIdeas()->Add(this);
    m_tag = m_document->GetNextTag();
  }
  m_subIdeas->Attach(static_cast<CObserver<CSharedIdeas>*>(this));
}

// The subtree stays, without parents; the parent and the document hear kind 1.
CIdea::~CIdea() {
  UnassignSubIdeas(true);
  CSubject<CIdea>::Notify(this, 1, 0);
  delete m_subIdeas;
  m_subIdeas = nullptr;
  delete m_hyperlink;
  m_hyperlink = nullptr;
}

CHyperlink* CIdea::GetHyperlink() const { return EnsureHyperlink(m_hyperlink); }

void CIdea::Changed() {
  CSubject<CIdea>::Notify(this, 0, 0);
  CPersist<CIdea>::SetDirty(true);
}

void CIdea::SetTag(int tag) {
  if (m_tag == tag) return;
  m_tag = tag;
  Changed();
}

void CIdea::SetType(EIdeaTypes type) {
  if (m_type == type) return;
  m_type = type;
  Changed();
}

void CIdea::SetCaption(const char16_t* caption) {
  if (m_caption == RecordText(caption)) return;
  m_caption.assign(RecordText(caption));
  Changed();
}

void CIdea::SetName(const char16_t* name) {
  if (m_name == RecordText(name)) return;
  m_name.assign(RecordText(name));
  Changed();
}

void CIdea::SetPriority(EIdeaPriorities priority) {
  if (m_priority == priority) return;
  m_priority = priority;
  Changed();
}

void CIdea::SetComments(const char16_t* comments) {
  if (m_comments == RecordText(comments)) return;
  m_comments.assign(RecordText(comments));
  Changed();
}

void CIdea::SetParent(CIdea* parent) {
  if (m_parent == parent) return;
  m_parent = parent;
  Changed();
}

void CIdea::SetDocument(CBrainstormDocument* document) {
  if (m_document) return;
  m_document = document;
  if (m_document && m_tag == -1) {
    m_tag = m_document->GetNextTag();
    m_document->GetIdeas()->Add(this);
  }
  Changed();
}

void CIdea::SetStyle(CStyle* style) {
  if (m_style == style) return;
  auto* observer = static_cast<CObserver<CStyle>*>(this);
  if (m_style) m_style->Detach(observer);
  m_style = style;
  if (m_style) m_style->Attach(observer);
  Changed();
}

int CIdea::GetLevel() const {
  int level = 0;
  for (const CIdea* idea = m_parent; idea && level < kMaxTreeWalk; idea = idea->m_parent) ++level;
  return level;
}

bool CIdea::HasAsParent(const CIdea* candidate) const {
  if (!candidate) return false;
  int steps = 0;
  for (const CIdea* idea = m_parent; idea && steps < kMaxTreeWalk; idea = idea->m_parent, ++steps)
    if (idea == candidate) return true;
  return false;
}

CIdea* CIdea::GetAffinity() {
  CIdea* idea = this;
  for (int steps = 0; idea && idea->m_parent && steps < kMaxTreeWalk; idea = idea->m_parent, ++steps)
    if (idea->m_type != itIdea) return idea;
  return nullptr;
}

CIdea* CIdea::GetCentralQuestion() {
  CIdea* idea = this;
  for (int steps = 0; idea && steps < kMaxTreeWalk; idea = idea->m_parent, ++steps)
    if (idea->m_type == itCentralQuestion) return idea;
  return nullptr;
}

// The operations over the subtree work on a snapshot of the members: a member the
// collection refuses to give up stays where it is, and every operation ends. An idea met
// again (shared below two parents, or a loop of sub-idea collections) is handled once.
void CIdea::UnassignSubIdeas(bool wholeSubtree) {
  std::unordered_set<const CIdea*> visited;
  UnassignSubIdeas(wholeSubtree, visited);
}

void CIdea::UnassignSubIdeas(bool wholeSubtree, std::unordered_set<const CIdea*>& visited) {
  visited.insert(this);
  for (CIdea* member : Members(m_subIdeas)) {
    if (!m_subIdeas->Contains(member)) continue;
    if (wholeSubtree && visited.insert(member).second) member->UnassignSubIdeas(/*wholeSubtree=*/true, visited);
    m_subIdeas->Remove(member);
  }
}

void CIdea::DeleteSubIdeas(bool wholeSubtree) {
  std::unordered_set<const CIdea*> visited;
  DeleteSubIdeas(wholeSubtree, visited);
}

void CIdea::DeleteSubIdeas(bool wholeSubtree, std::unordered_set<const CIdea*>& visited) {
  visited.insert(this);
  for (CIdea* member : Members(m_subIdeas)) {
    // Gone with an earlier member, or an idea whose own operation is under way.
    if (!m_subIdeas->Contains(member) || !visited.insert(member).second) continue;
    if (wholeSubtree) member->DeleteSubIdeas(/*wholeSubtree=*/true, visited);
    // Only the document's collection destroys an idea; without one the member stays. So
    // does a member that this idea's locked sub-ideas could not let go of when it dies.
    if (m_document && !m_subIdeas->IsLocked()) m_document->GetIdeas()->Remove(member);
  }
}

void CIdea::SetDescendantsIdeaType() {
  std::unordered_set<const CIdea*> visited;
  SetDescendantsIdeaType(visited);
}

void CIdea::SetDescendantsIdeaType(std::unordered_set<const CIdea*>& visited) {
  visited.insert(this);
  for (CIdea* member : Members(m_subIdeas)) {
    if (!m_subIdeas->Contains(member) || !visited.insert(member).second) continue;
    member->SetDescendantsIdeaType(visited);
    member->SetType(itIdea);
  }
}

void CIdea::OnNotify(CIdea* subject, int hint, std::intptr_t) {
  if (hint != 1 || !subject || !m_subIdeas || m_subIdeas->IsLocked()) return;
  m_subIdeas->Extract(subject);
}

void CIdea::OnNotify(CSharedIdeas*, int hint, std::intptr_t data) {
  auto* idea = reinterpret_cast<CIdea*>(data);
  if (!idea) return;
  if (hint == 2) {
    // The idea itself or an ancestor would close a loop: it goes straight back out.
    if (idea == this || HasAsParent(idea)) {
      m_subIdeas->Extract(idea);
      return;
    }
    idea->SetParent(this);
    idea->CSubject<CIdea>::Attach(static_cast<CObserver<CIdea>*>(this));
  } else if (hint == 3 && idea->GetParent() == this) {
    idea->CSubject<CIdea>::Detach(static_cast<CObserver<CIdea>*>(this));
    idea->SetParent(nullptr);
  }
}

void CIdea::OnNotify(CStyle* style, int hint, std::intptr_t) {
  if (hint != 1) return;
  CStyle* replacement = m_document ? m_document->GetDefaultStyle(m_type) : nullptr;
  // The dying style may be the default itself: then the idea keeps no style.
  if (replacement == style) replacement = nullptr;
  if (m_style == style) SetStyle(replacement);
}

// The stored style takes the place of the one observed.
void CIdea::OnPreLoad(CPersistStorage*) {
  if (m_style) m_style->Detach(static_cast<CObserver<CStyle>*>(this));
}

void CIdea::OnPreSave(CPersistStorage*) { EnsureHyperlink(m_hyperlink); }

void CIdea::OnPostLoad(CPersistStorage* storage) {
  if (m_style) m_style->Attach(static_cast<CObserver<CStyle>*>(this));
  if (m_document) {
    m_document->GetIdeas()->Add(this);
    if (m_tag == -1) m_tag = m_document->GetNextTag();
  }
  storage->ReadCollection(*m_subIdeas, nullptr);
}

void CIdea::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_subIdeas, nullptr); }
