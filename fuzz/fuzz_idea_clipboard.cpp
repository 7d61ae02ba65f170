// The two blocks of copied brainstorm ideas, as any program may put them on the clipboard:
// the bytes up to the first NUL are the styles text, the rest the ideas text. Read into a
// brainstorm document, the pasted ideas hold to the reader's promise: within the bound,
// each of the document with a fresh tag, without a parent, with a style of the document's
// or none; the fragment mode is off again; and deleting them leaves the document as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/Style.h"
#include "core/model/RuntimeManager.h"
#include "fuzz/FuzzSupport.h"
#include "lv/brainstormview/IdeaClipboard.h"

namespace {

CBrainstormDocument* g_document = nullptr;

// The ideas of the subtrees, each once.
std::vector<CIdea*> Descendants(const std::vector<CIdea*>& roots) {
  std::vector<CIdea*> ideas(roots);
  std::unordered_set<const CIdea*> seen(roots.begin(), roots.end());
  for (size_t i = 0; i < ideas.size(); ++i)
    for (int j = 0; j < ideas[i]->GetSubIdeas()->GetCount(); ++j)
      if (CIdea* child = ideas[i]->GetSubIdeas()->GetAt(j); seen.insert(child).second) ideas.push_back(child);
  return ideas;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_document = new CBrainstormDocument();
  auto* cq = new CIdea(g_document);
  cq->SetType(CIdea::itCentralQuestion);
  cq->SetStyle(g_document->GetDefaultStyle(CIdea::itCentralQuestion));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input = fuzz::Bytes(data, size);
  const size_t nul = input.find('\0');
  const std::string styles = input.substr(0, nul);
  const std::string ideas = nul == std::string::npos ? std::string() : input.substr(nul + 1);
  const int ideasBefore = g_document->GetIdeas()->GetCount();
  const int stylesBefore = g_document->GetStyles()->GetCount();
  std::vector<CStyle*> adopted;
  const std::vector<CIdea*> pasted = ReadIdeaClipboardText(styles, ideas, *g_document, [&](CStyle* style) {
    adopted.push_back(style);
    g_document->GetStyles()->Add(style);
  });
  FUZZ_CHECK(!CRuntimeManager::Instance().IsFragment());
  const std::vector<CIdea*> all = Descendants(pasted);
  FUZZ_CHECK(all.size() <= static_cast<size_t>(kMaxPastedIdeas));
  FUZZ_CHECK(g_document->GetIdeas()->GetCount() == ideasBefore + static_cast<int>(all.size()));
  std::unordered_set<int> tags;
  for (int i = 0; i < g_document->GetIdeas()->GetCount(); ++i) tags.insert(g_document->GetIdeas()->GetAt(i)->GetTag());
  FUZZ_CHECK(tags.size() == static_cast<size_t>(g_document->GetIdeas()->GetCount()));
  for (CIdea* root : pasted) FUZZ_CHECK(root->GetParent() == nullptr);
  for (CIdea* idea : all) {
    FUZZ_CHECK(idea->GetDocument() == g_document);
    FUZZ_CHECK(!idea->GetStyle() || g_document->GetStyles()->Contains(idea->GetStyle()));
  }
  for (CIdea* root : pasted) {
    root->DeleteSubIdeas(/*wholeSubtree=*/true);
    g_document->GetIdeas()->Remove(root);
  }
  for (CStyle* style : adopted) g_document->GetStyles()->Remove(style);
  FUZZ_CHECK(g_document->GetIdeas()->GetCount() == ideasBefore);
  FUZZ_CHECK(g_document->GetStyles()->GetCount() == stylesBefore);
  return 0;
}
