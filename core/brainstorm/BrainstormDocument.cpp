#include "core/brainstorm/BrainstormDocument.h"

#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/globaldata/RecordFields.h"
#include "core/processmap/DiagramMarkup.h"
#include "groundwork/StringUtil.h"

IMPLEMENT_PERSIST_CLASS(CBrainstormDocument, "A67DD622-31B0-4a1b-B310-97EA6736B693")
// clang-format off
BEGIN_PERSIST_MAP(CBrainstormDocument)
  PersistEntry<&CBrainstormDocument::m_autoInc>("AutoInc"),
  PersistEntry<&CBrainstormDocument::m_title>("Title"),
  PersistEntry<&CBrainstormDocument::m_type, ptEnum>("Type"),
END_PERSIST_MAP()
// clang-format on

CBrainstormDocument::CBrainstormDocument(CDocument* parent) : CDocument(parent) {
  SetCustomHelp(new CCustomHelp());
  m_ideas = new CIdeas();
  m_ideas->Attach(static_cast<CObserver<CIdeas>*>(this));
  AddDiagramStorage(GetStorages());
}

// The ideas go while the styles they use still exist.
CBrainstormDocument::~CBrainstormDocument() {
  CSubject<CDocument>::Notify(this, 1, 0);
  delete m_ideas;
  m_ideas = nullptr;
  delete GetCustomHelp();
  SetCustomHelp(nullptr);
  for (const auto& [type, style] : m_defaultStyles)
    if (style) style->Detach(static_cast<CObserver<CStyle>*>(this));
  m_defaultStyles.clear();
}

void CBrainstormDocument::SetTitle(const char16_t* title) { m_title.assign(RecordText(title)); }

void CBrainstormDocument::SetType(EBrainstormTypes type) { m_type = type; }

CDataStorage* CBrainstormDocument::GetData() { return FindDiagramStorage(GetStorages()); }

CIdea* CBrainstormDocument::GetCQ() const {
  return m_ideas->Find([](CIdea* idea) { return idea->GetType() == CIdea::itCentralQuestion; });
}

CIdea* CBrainstormDocument::GetIdea(const char16_t* caption) const {
  const std::u16string folded = groundwork::ToLower(caption ? caption : u"");
  return m_ideas->Find([&folded](CIdea* idea) { return groundwork::ToLower(idea->GetCaption()) == folded; });
}

// The document watches the styles of the map, so that a destroyed one leaves it.
void CBrainstormDocument::SetDefaultStyle(CIdea::EIdeaTypes type, CStyle* style) {
  auto* observer = static_cast<CObserver<CStyle>*>(this);
  CStyle*& entry = m_defaultStyles[type];
  CStyle* previous = entry;
  entry = style;
  if (style && !style->IsAttached(observer)) style->Attach(observer);
  if (!previous || previous == style) return;
  for (const auto& [other, kept] : m_defaultStyles)
    if (kept == previous) return;
  previous->Detach(observer);
}

CStyle* CBrainstormDocument::GetDefaultStyle(CIdea::EIdeaTypes type) const {
  const auto entry = m_defaultStyles.find(type);
  return entry == m_defaultStyles.end() ? nullptr : entry->second;
}

void CBrainstormDocument::OnNotify(CIdeas*, int hint, std::intptr_t data) {
  auto* idea = reinterpret_cast<CIdea*>(data);
  if (!idea) return;
  auto* observer = static_cast<CObserver<CIdea>*>(this);
  if (hint == 2) idea->CSubject<CIdea>::Attach(observer);
  if (hint == 3) idea->CSubject<CIdea>::Detach(observer);
}

// An idea destroyed other than through the collection (a failed read deletes what it made)
// leaves it, so that the collection never holds a destroyed idea.
void CBrainstormDocument::OnNotify(CIdea* idea, int hint, std::intptr_t) {
  if (hint == 1 && idea && m_ideas) m_ideas->Extract(idea);
}

void CBrainstormDocument::OnNotify(CStyle* style, int hint, std::intptr_t) {
  if (hint != 1 || !style) return;
  for (auto& [type, entry] : m_defaultStyles)
    if (entry == style) entry = nullptr;
}

std::string CBrainstormDocument::GetMarkupType(unsigned int) { return ".html"; }

std::string CBrainstormDocument::GetMarkup(unsigned int) { return GetDiagramMarkup(GetData()); }

void CBrainstormDocument::OnPostLoad(CPersistStorage* storage) {
  storage->ReadCollection(*m_ideas, nullptr);
  // An idea a damaged file holds only as somebody's sub-idea has no owner yet: the
  // document takes it, unless another owner of this pass holds it already.
  CRuntimeManager& manager = CRuntimeManager::Instance();
  for (uint32_t i = 0; CIdea* idea = m_ideas->GetAt(i); ++i) {
    const CSharedIdeas* subIdeas = idea->GetSubIdeas();
    for (uint32_t j = 0; CIdea* sub = subIdeas->GetAt(j); ++j)
      if (!m_ideas->Contains(sub) && manager.AdoptObject(sub->GetPersistObject())) m_ideas->Add(sub);
  }
}

void CBrainstormDocument::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_ideas, nullptr); }
