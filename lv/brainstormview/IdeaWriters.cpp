// The idea tree as a text listing, as a comments listing in HTML, as print settings and
// as the export dialogs' captions.
#include "lv/brainstormview/IdeaWriters.h"

#include <ostream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/ExportOptionsDialogs.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/viewbase/DiagramSearchPrint.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"

namespace {

const CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<const CIdea*>(item->Data) : nullptr; }

// The first node of the chart that shows each idea.
std::unordered_map<const CIdea*, TFlowNode*> NodesByIdea(TFlowChart& chart) {
  std::unordered_map<const CIdea*, TFlowNode*> nodes;
  TFlowItems& items = chart.Nodes();
  // emplace leaves an existing entry alone, so a second node of the same idea doesn't take the
  // place of the first. Nodes without an idea stay out of the map.
  for (int i = 0; i < items.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(items.GetItem(i)); node && IdeaOf(node))
      nodes.emplace(IdeaOf(node), node);
  return nodes;
}

std::u16string Decimal(int value) { return platform::FromUtf8(std::to_string(value)); }

// The search goes on behind the inserted text, not inside it. Continued depends on this: it
// replaces "\r\n" with a string that itself begins with "\r\n", and searching from the same spot
// would never end. The text looked for must not be empty.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
  for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The text with each of its line breaks ("\r\n" when it holds one, else "\n") continued.
std::u16string Continued(std::u16string text, const std::u16string& continuation) {
  // Just one kind of break is handled per text. With a continuation of "\r\n" and three tabs,
  // "a\nb" becomes "a", the break, three tabs, "b"; a lone "\n" in a text that also holds "\r\n"
  // stays.
  ReplaceAll(text, text.find(u"\r\n") != std::u16string::npos ? u"\r\n" : u"\n", continuation);
  return text;
}

// Affinities have a name of their own; the other types go by the default caption for the
// document's type, and by an empty name without a document.
std::u16string TypeName(const CIdea& idea, CBrainstormDocument* document) {
  if (idea.GetType() == CIdea::itAffinity) return LoadLvString(IDS_BS_AFFINITY);
  return document ? DefaultCaption(document->GetType(), idea.GetType()) : u"";
}

// The indent counts from the root of the listing: with a root level of 1, an idea at level 3 gets
// two tabs, and its continued lines get four to line up behind the label. The Level field still
// shows the idea's own level, 3.
void AppendIdeaBlock(int rootLevel, const CIdea& idea, std::u16string& text, CBrainstormDocument* document) {
  // The lower bound of 0 matters because a negative count would turn into a huge unsigned length.
  const std::u16string indent(std::max(0, idea.GetLevel() - rootLevel), u'\t');
  const std::u16string continuation = u"\r\n" + indent + u"\t\t";
  const int priority = idea.GetPriority();
  text += u"\r\n\r\n" + indent + u"Idea ID:\t" + Decimal(idea.GetTag()) + u"\r\n";
  text += indent + u"Type:\t\t" + TypeName(idea, document) + u"\r\n";
  text += indent + u"Text:\t\t" + Continued(idea.GetCaption(), continuation) + u"\r\n";
  text += indent + u"Level:\t\t" + Decimal(idea.GetLevel()) + u"\r\n";
  text += indent + u"Priority:\t" + (priority == 0 ? std::u16string(u"None") : Decimal(priority)) + u"\r\n";
  text += indent + u"Comments:\t" + Continued(idea.GetComments(), continuation) + u"\r\n";
}

// Callers walk down from each root themselves, so the list of all selected nodes is dropped and
// only the roots are returned.
std::vector<TFlowNode*> SelectedRoots(TFlowChart& chart, CBrainstormDocument& document) {
  std::vector<TFlowNode*> all, roots;
  CollectSelectedIdeaNodes(all, roots, chart, document);
  return roots;
}

// The comments are escaped before the line break tags go in; the other way round, the tags would
// be escaped as well.
std::u16string CommentsHtmlOf(const CIdea& idea) {
  std::u16string comments = groundwork::HtmlEscape(idea.GetComments(), false, /*lineBreaks=*/true, false);
  ReplaceAll(comments, u"\n", u"<br/>");
  return u"<BR><SPAN class=\"commentlabel\">" + groundwork::HtmlEscape(idea.GetCaption(), false, true, false) +
         u"</SPAN><BR><SPAN class=\"text\">" + comments + u"</SPAN><BR>";
}

}  // namespace

// The name is cut at its first dot, not its last: "Pump.v2.prj" gives "Pump". A name without a dot
// is kept whole. Without an available session or a project the title is empty.
std::u16string SessionProjectTitle() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable() || !session->GetProject()) return u"";
  std::u16string name = groundwork::ExtractFileName(session->GetProject());
  return name.substr(0, name.find(u'.'));
}

// Collects the listing in UTF-16 and converts it to UTF-8 once, at the end. Without a document
// only the heading is written.
void WriteIdeaText(EIdeaScope scope, std::ostream& stream, TFlowChart& chart, EIdeaVisibility visibility,
                   CBrainstormDocument* document) {
  std::u16string text;
  if (auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
      session && session->IsAvailable())
    text += SessionProjectTitle() + u" ";
  text += u"Idea(s):";
  if (document && scope == EIdeaScope::kSelection) {
    // Each root passes its own level as the base, so every selected branch starts at the left
    // margin however deep it lies in the tree.
    for (TFlowNode* root : SelectedRoots(chart, *document))
      if (const CIdea* idea = IdeaOf(root)) AppendIdeaText(idea->GetLevel(), idea, text, document, chart, visibility);
  } else if (document && document->GetCQ()) {
    AppendIdeaText(document->GetCQ()->GetLevel(), document->GetCQ(), text, document, chart, visibility);
  }
  const std::string bytes = platform::ToUtf8(text);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The starting idea is written without asking for its node or visibility; those tests apply to the
// sub-ideas alone.
void AppendIdeaText(int rootLevel, const CIdea* idea, std::u16string& text, CBrainstormDocument* document,
                    TFlowChart& chart, EIdeaVisibility visibility) {
  if (!idea) return;
  const std::unordered_map<const CIdea*, TFlowNode*> nodes = NodesByIdea(chart);
  // Depth first in collection order: the sub-ideas go on the stack last first.
  std::vector<const CIdea*> pending{idea};
  std::unordered_set<const CIdea*> seen;
  while (!pending.empty()) {
    const CIdea* next = pending.back();
    pending.pop_back();
    // An idea reached a second time is skipped, so it is listed once and a loop in the collections
    // can't keep the walk going.
    if (!seen.insert(next).second) continue;
    AppendIdeaBlock(rootLevel, *next, text, document);
    const CSharedIdeas* subIdeas = next->GetSubIdeas();
    for (int i = subIdeas ? subIdeas->GetCount() - 1 : -1; i >= 0; --i) {
      const CIdea* sub = subIdeas->GetAt(i);
      const auto node = nodes.find(sub);
      // Skipping a sub-idea here drops its whole branch, since its own sub-ideas are never put on
      // the stack. The same holds for a hidden one in the next test.
      if (node == nodes.end()) continue;
      if (visibility == EIdeaVisibility::kVisibleOnly && !node->second->GetVisible()) continue;
      pending.push_back(sub);
    }
  }
}

// The whole tree starts at the node of the central question and gives nothing if that question has
// no node. For a selection, the lists opened before each root match its level: a root at level 2
// stands between "<UL><UL>" and "</UL></UL>".
void AppendCommentsHtml(std::u16string& text, TFlowChart& chart, CBrainstormDocument* document, EIdeaScope scope,
                        EIdeaVisibility visibility) {
  if (!document) return;
  if (scope == EIdeaScope::kWholeTree) {
    if (const CIdea* cq = document->GetCQ()) {
      const auto nodes = NodesByIdea(chart);
      if (const auto node = nodes.find(cq); node != nodes.end())
        AppendNodeCommentsHtml(node->second, text, visibility, document, chart);
    }
    return;
  }
  for (TFlowNode* root : SelectedRoots(chart, *document)) {
    const CIdea* idea = IdeaOf(root);
    if (!idea) continue;
    const int level = idea->GetLevel();
    for (int i = 0; i < level; ++i) text += u"<UL>";
    AppendNodeCommentsHtml(root, text, visibility, document, chart);
    for (int i = 0; i < level; ++i) text += u"</UL>";
  }
}

// Follows the chart's connectors, not the sub-idea collections, so the order is that of each
// node's links. Links go on the stack last first, which brings the first one out next.
void AppendNodeCommentsHtml(TFlowNode* node, std::u16string& text, EIdeaVisibility visibility, CBrainstormDocument*,
                            TFlowChart&) {
  std::vector<TFlowNode*> pending;
  if (node) pending.push_back(node);
  std::unordered_set<const TFlowNode*> seen;
  while (!pending.empty()) {
    TFlowNode* next = pending.back();
    pending.pop_back();
    if (!seen.insert(next).second) continue;
    const CIdea* idea = IdeaOf(next);
    const bool shown = visibility == EIdeaVisibility::kAll || next->GetVisible();
    // A hidden node or one without comments only adds no text; its links are still followed, so
    // visible nodes below it are written. AppendIdeaText differs here and drops the branch of a
    // hidden idea.
    if (idea && *idea->GetComments() != u'\0' && shown) text += CommentsHtmlOf(*idea);
    TNodeLinks& links = next->Links();
    for (int i = links.GetCount() - 1; i >= 0; --i) {
      auto* link = static_cast<TFlowLink*>(links.GetItem(i));
      // Only connectors that begin at this node are taken, which keeps the walk from climbing back
      // to the parent.
      if (link->GetBeginNode() == next && link->GetEndNode()) pending.push_back(link->GetEndNode());
    }
  }
}

void ApplyPageSetupToChart(CDocument* document, TFlowChart& chart, const CPageSetup* setup, double printTime) {
  diagramsearch::ApplyPageSetup(chart, document, setup, printTime);
}

// The cast gives null for a null form as well as for any other kind of form, and both are left
// alone.
void SetExportDialogCaptions(CBrainstormDocument* document, vcl::TForm* form) {
  auto* dialog = dynamic_cast<TExportOptionsDialog*>(form);
  if (document && dialog) dialog->SetKindCaptions(document->GetType());
}
