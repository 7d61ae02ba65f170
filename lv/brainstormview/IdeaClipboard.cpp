// The idea and idea-style fragments of the clipboard: the shared writers, the selection a
// copy takes, and the bounded reader of pasted text.

#include "lv/brainstormview/IdeaClipboard.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Style.h"
#include "core/model/PersistError.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "platform/base/Ascii.h"

namespace {

CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// The runtime manager's fragment mode for one writer or reader; the running objects are
// cleared on leaving unless the styles writer leaves them for the idea writer after it.
class CIdeaFragmentPass {
 public:
  enum class EClear { kNo, kYes };
  explicit CIdeaFragmentPass(EClear clear) : m_clear(clear) {
    CRuntimeManager::Instance().IsFragment(/*fragment=*/true, kPersistFlagKeepMarkedMembers);
  }
  ~CIdeaFragmentPass() {
    CRuntimeManager& manager = CRuntimeManager::Instance();
    if (m_clear == EClear::kYes) manager.ClearRunningObjects();
    manager.IsFragment(/*fragment=*/false, kPersistFlagKeepMarkedMembers);
  }
  CIdeaFragmentPass(const CIdeaFragmentPass&) = delete;
  CIdeaFragmentPass& operator=(const CIdeaFragmentPass&) = delete;

 private:
  EClear m_clear;
};

// The persistent part that the ideas' references name.
ULONG DocumentKey(CBrainstormDocument& document) { return CRuntimeManager::GetRunningKey(document.GetPersistObject()); }

// The document is identity 0 of the fragment.
void RegisterDocument(CBrainstormDocument& document) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  const ULONG key = DocumentKey(document);
  manager.SetRunningObjectAlias(key, 0);
  manager.SetRunningObject(key, document.GetPersistObject());
}

std::string SavedText(CXmlStorage2& storage) {
  const char* text = storage.SaveToText();
  return text ? text : "";
}

// The object at the storage's cursor when its class makes a T, read; otherwise the cursor
// moves past it and nothing is made.
template <class T>
std::unique_ptr<T> ReadObject(CXmlStorage2& storage) {
  const std::string type = CRuntimeManager::Instance().ReadType(&storage);
  std::unique_ptr<CPersistBase> made(CRuntimeManager::Instance().Create(type.c_str()));
  if (!dynamic_cast<T*>(made.get())) {
    storage.ReadObjectBegin(type.c_str(), 0);
    storage.ReadObjectEnd();
    return nullptr;
  }
  auto object = std::unique_ptr<T>(static_cast<T*>(made.release()));
  object->Load(&storage);
  return object;
}

bool LoadText(CXmlStorage2& storage, std::string_view text) {
  if (text.empty() || text.size() > kMaxIdeaTextBytes) return false;
  return storage.LoadFromText(std::string(text).c_str());
}

using TStyleMap = std::unordered_map<ULONG, CStyle*>;

// Each loaded style by its stored identity: the document's equal style, or the loaded
// one given to the document.
TStyleMap ReadStyles(std::string_view text, CBrainstormDocument& document, const TAdoptStyle& adopt) {
  TStyleMap styles;
  CXmlStorage2 storage;
  if (!LoadText(storage, text)) return styles;
  const CIdeaFragmentPass pass(CIdeaFragmentPass::EClear::kYes);
  while (storage.NextToken() == 2 && static_cast<int>(styles.size()) < kMaxPastedStyles) {
    const ULONG id = storage.ReadMarker();
    std::unique_ptr<CStyle> style;
    try {
      style = ReadObject<CStyle>(storage);
    } catch (const CPersistError&) {
      break;
    }
    if (!style) continue;
    if (CStyle* equal = FindStyleByDescription(document, *style)) {
      styles[id] = equal;
    } else {
      styles[id] = style.get();
      adopt(style.release());
    }
  }
  return styles;
}

// Every idea of the subtree once, the root first.
std::vector<CIdea*> Subtree(CIdea* root) {
  std::vector<CIdea*> ideas{root};
  std::unordered_set<const CIdea*> seen{root};
  for (size_t i = 0; i < ideas.size(); ++i) {
    CSharedIdeas* subIdeas = ideas[i]->GetSubIdeas();
    for (int j = 0; j < subIdeas->GetCount(); ++j)
      if (CIdea* child = subIdeas->GetAt(j); seen.insert(child).second) ideas.push_back(child);
  }
  return ideas;
}

// An idea whose text named no document still joins this one; a style that is not the
// document's is dropped.
void AttachSubtree(const std::vector<CIdea*>& ideas, CBrainstormDocument& document) {
  CStyles& styles = *document.GetStyles();
  for (CIdea* idea : ideas) {
    if (!idea->GetDocument()) idea->SetDocument(&document);
    if (CStyle* style = idea->GetStyle(); style && !styles.Contains(style)) idea->SetStyle(nullptr);
  }
}

// Registers the mapped styles under their stored identities; the document's own
// identities stay its.
void RegisterStyles(const TStyleMap& styles, CBrainstormDocument& document) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  const ULONG documentKey = DocumentKey(document);
  for (const auto& [id, style] : styles)
    if (id != 0 && id != documentKey) manager.SetRunningObject(id, style);
}

// The idea at the cursor with its subtree, in the document; null when it is not an idea.
// A load that fails keeps what it made in the document's hands.
CIdea* ReadIdea(CXmlStorage2& storage, CBrainstormDocument& document, bool& failed) {
  std::unique_ptr<CIdea> idea;
  try {
    idea = ReadObject<CIdea>(storage);
  } catch (const CPersistError&) {
    failed = true;
  }
  if (!idea) return nullptr;
  CIdea* root = idea.release();
  if (!root->GetDocument()) root->SetDocument(&document);
  if (!document.GetIdeas()->Contains(root)) document.GetIdeas()->Add(root);
  return root;
}

void DeletePasted(CIdea* root, CBrainstormDocument& document) {
  root->DeleteSubIdeas(/*wholeSubtree=*/true);
  document.GetIdeas()->Remove(root);
}

}  // namespace

void CollectSelectedBranch(TFlowNode* node, std::vector<TFlowNode*>& all, TFlowChart& chart) {
  std::vector<TFlowNode*> pending{node};
  std::unordered_set<const TFlowNode*> seen;
  while (!pending.empty()) {
    TFlowNode* next = pending.back();
    pending.pop_back();
    if (!next || !seen.insert(next).second) continue;
    if (chart.Selection().Contains(next) && IdeaOf(next) && next->Tag != kTitleTag) all.push_back(next);
    TNodeLinks& links = next->Links();
    // Pushed in reverse, so that the first connector's branch is walked first.
    for (int i = links.GetCount() - 1; i >= 0; --i) {
      auto* link = static_cast<TFlowLink*>(links.GetItem(i));
      if (link->GetBeginNode() == next) pending.push_back(link->GetEndNode());
    }
  }
}

void CollectSelectedIdeaNodes(std::vector<TFlowNode*>& all, std::vector<TFlowNode*>& roots, TFlowChart& chart,
                              CBrainstormDocument& document) {
  all.clear();
  roots.clear();
  if (CIdea* cq = document.GetCQ()) {
    TFlowItems& nodes = chart.Nodes();
    for (int i = 0; i < nodes.GetCount(); ++i)
      if (nodes.GetItem(i)->Data == cq) {
        CollectSelectedBranch(static_cast<TFlowNode*>(nodes.GetItem(i)), all, chart);
        break;
      }
  }
  const size_t ideaNodes = all.size();
  TFlowItems& selection = chart.Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(selection.GetItem(i)); node && node->Tag == kTitleTag)
      all.push_back(node);
  std::unordered_set<const CIdea*> ideas;
  for (size_t i = 0; i < ideaNodes; ++i) ideas.insert(IdeaOf(all[i]));
  for (size_t i = 0; i < all.size(); ++i) {
    const CIdea* idea = IdeaOf(all[i]);
    bool nested = false;
    for (const CIdea* parent = idea ? idea->GetParent() : nullptr; parent && !nested; parent = parent->GetParent())
      nested = ideas.count(parent) != 0;
    if (!nested) roots.push_back(all[i]);
  }
}

std::string WriteIdeaListFormat(CBrainstormDocument& document, const std::vector<CIdea*>& ideas) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    const CIdeaFragmentPass pass(CIdeaFragmentPass::EClear::kYes);
    CRuntimeManager::Instance().SetRunningObjectAlias(DocumentKey(document), 0);
    for (CIdea* idea : ideas)
      if (idea) idea->Save(&storage);
  }
  return SavedText(storage);
}

std::string WriteIdeaFormat(ECopiedIdeas copied, TFlowChart& chart, CBrainstormDocument& document) {
  std::vector<CIdea*> ideas;
  if (copied == ECopiedIdeas::kSelection) {
    std::vector<TFlowNode*> all, roots;
    CollectSelectedIdeaNodes(all, roots, chart, document);
    for (TFlowNode* root : roots)
      if (CIdea* idea = IdeaOf(root)) ideas.push_back(idea);
  } else if (CIdea* cq = document.GetCQ()) {
    ideas.push_back(cq);
  }
  return WriteIdeaListFormat(document, ideas);
}

std::string WriteIdeaListStylesFormat(const std::vector<CIdea*>& ideas) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    // A clipboard operation starts here: the idea writer after it finds these styles.
    CRuntimeManager& manager = CRuntimeManager::Instance();
    manager.ClearRunningObjects();
    const CIdeaFragmentPass pass(CIdeaFragmentPass::EClear::kNo);
    for (CIdea* idea : ideas) {
      CStyle* style = idea ? idea->GetStyle() : nullptr;
      if (style && !manager.HasRunningObject(style)) style->Save(&storage);
    }
  }
  return SavedText(storage);
}

std::string WriteIdeaStylesFormat(TFlowChart& chart) {
  std::vector<CIdea*> ideas;
  TFlowItems& selection = chart.Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (CIdea* idea = IdeaOf(selection.GetItem(i))) ideas.push_back(idea);
  return WriteIdeaListStylesFormat(ideas);
}

CStyle* FindStyleByDescription(CBrainstormDocument& document, CStyle& style) {
  const std::u16string description = style.GetDescription();
  CStyles& styles = *document.GetStyles();
  for (int i = 0; i < styles.GetCount(); ++i)
    if (platform::EqualsNoCaseAscii(std::u16string_view(styles.GetAt(i)->GetDescription()), description))
      return styles.GetAt(i);
  return nullptr;
}

std::vector<CIdea*> ReadIdeaClipboardText(std::string_view stylesText, std::string_view ideasText,
                                          CBrainstormDocument& document, const TAdoptStyle& adopt) {
  std::vector<CIdea*> pasted;
  const TStyleMap styles = ReadStyles(stylesText, document, adopt);
  CXmlStorage2 storage;
  if (!LoadText(storage, ideasText)) return pasted;
  const CIdeaFragmentPass pass(CIdeaFragmentPass::EClear::kYes);
  RegisterDocument(document);
  RegisterStyles(styles, document);
  size_t count = 0;
  bool failed = false;
  while (!failed && storage.NextToken() == 2) {
    CIdea* root = ReadIdea(storage, document, failed);
    if (!root) continue;
    const std::vector<CIdea*> subtree = Subtree(root);
    AttachSubtree(subtree, document);
    count += subtree.size();
    if (count > static_cast<size_t>(kMaxPastedIdeas)) {
      DeletePasted(root, document);
      break;
    }
    pasted.push_back(root);
  }
  // A root that a later one took in as a sub-idea is pasted with that one.
  std::erase_if(pasted, [](const CIdea* idea) { return idea->GetParent() != nullptr; });
  return pasted;
}

std::string_view BlockText(const std::vector<unsigned char>& block) {
  const std::string_view bytes(reinterpret_cast<const char*>(block.data()), block.size());
  return bytes.substr(0, bytes.find('\0'));
}
