// Cut, copy and paste of ideas: the selected branches go to the clipboard as pictures, as
// their styles and as ideas; a paste hangs copied ideas under the selected node, and text
// from other programs becomes new ideas there. During an in-place edit the three commands
// act on the edited text only.

#include <unordered_set>

#include "core/model/SimpleUndoRedo.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/UIModule.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"

using namespace vcl;

namespace {

CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<CIdea*>(item->Data) : nullptr; }

// The text and its NUL; an empty text is not placed.
void PlaceText(UINT format, const std::string& text) {
  if (text.empty()) return;
  std::vector<std::uint8_t> block(text.begin(), text.end());
  block.push_back(0);
  Clipboard().SetBuffer(format, std::move(block));
}

// Every idea of the branches, each root followed by its descendants.
std::vector<CIdea*> BranchIdeas(const std::vector<CIdea*>& roots) {
  std::vector<CIdea*> ideas;
  std::unordered_set<const CIdea*> seen;
  for (CIdea* root : roots) {
    const size_t first = ideas.size();
    if (seen.insert(root).second) ideas.push_back(root);
    for (size_t i = first; i < ideas.size(); ++i) {
      CSharedIdeas* subIdeas = ideas[i]->GetSubIdeas();
      for (int j = 0; j < subIdeas->GetCount(); ++j)
        if (CIdea* child = subIdeas->GetAt(j); seen.insert(child).second) ideas.push_back(child);
    }
  }
  return ideas;
}

}  // namespace

UINT IdeaFormat() {
  static const UINT format = RegisterClipboardFormat(kIdeaFormatName);
  return format;
}
UINT IdeaStylesFormat() {
  static const UINT format = RegisterClipboardFormat(kIdeaStylesFormatName);
  return format;
}
UINT RichTextFormat() {
  static const UINT format = RegisterClipboardFormat(kRichTextFormatName);
  return format;
}

std::string BlockOf(UINT format) {
  const std::optional<std::vector<std::uint8_t>> block = Clipboard().GetBuffer(format);
  return block ? std::string(BlockText(*block)) : std::string();
}

std::vector<CIdea*> TBrainstormView::CopiedRootIdeas() const {
  std::vector<CIdea*> ideas;
  if (fcFlow->Selection().GetCount() == 0) {
    if (CIdea* cq = m_doc->GetCQ()) ideas.push_back(cq);
    return ideas;
  }
  std::vector<TFlowNode*> all, roots;
  CollectSelectedIdeaNodes(all, roots, *fcFlow, *m_doc);
  for (TFlowNode* root : roots)
    if (CIdea* idea = IdeaOf(root)) ideas.push_back(idea);
  return ideas;
}

// The picture shows the selected branches as far as they are visible; the selection is
// as it was afterwards.
void TBrainstormView::CopyBranchPictures() {
  if (fcFlow->Selection().GetCount() == 0) {
    fcFlow->CopyToClipboard(TFlowChart::TCopyScope::kWholeDiagram);
    return;
  }
  std::vector<TFlowItem*> selected;
  for (int i = 0; i < fcFlow->Selection().GetCount(); ++i) selected.push_back(fcFlow->Selection().GetItem(i));
  fcFlow->BeginUpdate();
  for (CIdea* idea : BranchIdeas(CopiedRootIdeas()))
    if (TFlowShape* node = FindIdeaNode(idea); node && node->GetVisible() && !fcFlow->Selection().Contains(node))
      fcFlow->Selection().Add(node);
  fcFlow->CopyToClipboard(TFlowChart::TCopyScope::kSelection);
  fcFlow->Selection().Clear();
  for (TFlowItem* item : selected) fcFlow->Selection().Add(item);
  fcFlow->EndUpdate();
}

void TBrainstormView::OnClickIdeaCopy() {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CopyToClipboard();
    return;
  }
  if (!m_doc) return;
  CommitEdits(ECommitEdits::kEndEditing);
  const Corvanta::TAutoCursor busy(crHourGlass);
  const bool selectionOnly = fcFlow->Selection().GetCount() > 0;
  Clipboard().Open();
  CopyBranchPictures();
  PlaceText(IdeaStylesFormat(), WriteIdeaListStylesFormat(BranchIdeas(CopiedRootIdeas())));
  // Replaces the diagram XML the chart placed under the same name.
  PlaceText(IdeaFormat(), WriteIdeaFormat(selectionOnly ? ECopiedIdeas::kSelection : ECopiedIdeas::kCentralQuestion,
                                          *fcFlow, *m_doc));
  Clipboard().Close();
}

void TBrainstormView::OnClickIdeaCut() {
  if (fcFlow->IsEditing()) {
    fcFlow->Editor().CutToClipboard();
    return;
  }
  OnClickIdeaCopy();
  SetDeletingWithoutPrompt();
  OnEditDeleteClick();
}

void TBrainstormView::PasteIntoEditor() {
  TClipboard& clipboard = Clipboard();
  if (clipboard.HasFormat(RichTextFormat())) {
    fcFlow->Editor().SetSelText(platform::FromUtf8(BlockOf(RichTextFormat())));
  } else if (clipboard.HasFormat(CF_UNICODETEXT)) {
    const std::u16string text = clipboard.AsText();
    fcFlow->Editor().SetSelText(std::u16string_view(text).substr(0, text.find(u'\0')));
  }
}

// A new idea of type 0 under the selected node's idea, with its node; the node is null
// when the selected node has no idea (the idea stays unassigned).
TFlowShape* TBrainstormView::PasteTextIdea(TFlowNode* target, const std::u16string& caption) {
  auto* idea = new CIdea(m_doc);
  idea->SetCaption(caption.c_str());
  idea->SetType(CIdea::itIdea);
  idea->SetStyle(m_doc->GetDefaultStyle(CIdea::itIdea));
  CIdea* parent = IdeaOf(target);
  if (!parent) return nullptr;
  parent->GetSubIdeas()->Add(idea);
  return AddIdeaNode(static_cast<TFlowShape*>(target), idea, EPlace::kAfter, nullptr);
}

void TBrainstormView::PasteIdeas() {
  const std::vector<CIdea*> roots = ReadIdeaClipboardText(BlockOf(IdeaStylesFormat()), BlockOf(IdeaFormat()), *m_doc,
                                                          [this](CStyle* style) { AdoptStyle(style); });
  TFlowNode* target = fcFlow->GetSelectedNode();
  CIdea* parent = IdeaOf(target);
  std::vector<TFlowShape*> built;
  fcFlow->BeginUpdate();
  for (CIdea* root : roots) {
    if (!parent) continue;
    parent->GetSubIdeas()->Add(root);
    if (TFlowShape* node = AddIdeaNode(static_cast<TFlowShape*>(target), root, EPlace::kAfter, nullptr))
      built.push_back(node);
  }
  RecordUnassignedIdeas();
  fcFlow->EndUpdate();
  if (built.empty()) return;
  built.back()->MakeVisible();
  fcFlow->BeginUpdate();
  for (TFlowShape* node : built) ApplyIdeaWidth(node, ESubIdeas::kRemove);
  fcFlow->EndUpdate();
  LayoutDiagram();
}

// The node shows the formatted text; the idea keeps its plain form.
void TBrainstormView::PasteRichText() {
  const std::string rtf = BlockOf(RichTextFormat());
  TFlowNode* target = fcFlow->GetSelectedNode();
  if (rtf.empty() || !target) return;
  fcFlow->BeginUpdate();
  TFlowShape* node = PasteTextIdea(target, std::u16string(rtf.begin(), rtf.end()));
  fcFlow->EndUpdate();
  if (!node) return;
  node->MakeVisible();
  node->SetText(rtf);
  IdeaOf(node)->SetCaption(node->GetPlainText().c_str());
  LayoutDiagram();
}

// One idea per cell that is not empty, row by row.
void TBrainstormView::PasteTextCells() {
  std::vector<std::vector<std::u16string>> rows;
  ReadClipboardTable(rows, /*trimCells=*/false);
  TFlowNode* target = fcFlow->GetSelectedNode();
  if (!target) return;
  TFlowShape* last = nullptr;
  int made = 0;
  fcFlow->BeginUpdate();
  for (const std::vector<std::u16string>& row : rows)
    for (const std::u16string& cell : row)
      if (!cell.empty() && made++ < kMaxPastedIdeas)
        if (TFlowShape* node = PasteTextIdea(target, cell)) last = node;
  RecordUnassignedIdeas();
  fcFlow->EndUpdate();
  if (!last) return;
  last->MakeVisible();
  LayoutDiagram();
}

void TBrainstormView::OnClickIdeaPaste() {
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  if (fcFlow->IsEditing()) {
    PasteIntoEditor();
    return;
  }
  if (!m_doc) return;
  const Corvanta::TAutoCursor busy(crHourGlass);
  TClipboard& clipboard = Clipboard();
  if (clipboard.HasFormat(IdeaFormat()) && clipboard.HasFormat(IdeaStylesFormat()))
    PasteIdeas();
  else if (clipboard.HasFormat(RichTextFormat()))
    PasteRichText();
  else if (clipboard.HasFormat(CF_UNICODETEXT))
    PasteTextCells();
  RefreshPanWindow();
}

void TBrainstormView::CopyIdeasToClipboard(const std::vector<CIdea*>& ideas) {
  std::u16string text;
  for (const CIdea* idea : ideas) {
    if (!text.empty()) text += u"\r\n";
    text += idea->GetCaption();
  }
  Clipboard().Open();
  if (!text.empty()) Clipboard().SetAsText(text);
  if (m_doc) {
    PlaceText(IdeaStylesFormat(), WriteIdeaListStylesFormat(ideas));
    PlaceText(IdeaFormat(), WriteIdeaListFormat(*m_doc, ideas));
  }
  Clipboard().Close();
}
