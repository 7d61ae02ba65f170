// The command states of the brainstorm view: the facts of the moment, then the router's
// enabled states, captions and values that follow from them.

#include "lv/brainstormview/BrainstormCommands.h"

#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/CommandTable.h"
#include "lv/viewbase/DiagramFormat.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Timers.h"

using namespace vcl;

namespace {

// The item's Data is read as its idea without a type check, so it must be null or a CIdea. A null
// item and an item without an idea both give null, which the callers below test for.
const CIdea* IdeaOf(const TFlowItem* item) { return item ? static_cast<const CIdea*>(item->Data) : nullptr; }

// The index into the three-element arrays of the facts: level 1 gives 0, level 2 gives 1, and
// level 3 and deeper share 2, so level 7 gives std::min(7, 3) - 1 = 2. Level 0 or below has no
// slot and gives -1, which must be tested before indexing.
int LevelIndex(const CIdea& idea) {
  const int level = idea.GetLevel();
  return level <= 0 ? -1 : std::min(level, 3) - 1;
}

// Both formats must be on the clipboard; ideas without their styles do not count. The statics
// register each name once, since Windows keeps a registered format's number for the session.
bool ClipboardHasIdeas() {
  static const UINT ideas = RegisterClipboardFormat(kIdeaFormatName);
  static const UINT styles = RegisterClipboardFormat(kIdeaStylesFormatName);
  return IsClipboardFormatAvailable(ideas) && IsClipboardFormatAvailable(styles);
}

// Either format is enough here, unlike for ideas.
bool ClipboardHasText() {
  static const UINT rtf = RegisterClipboardFormat(kRichTextFormatName);
  return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(rtf);
}

}  // namespace

// Expects freshly constructed facts: the flags for the central question, title and picture are
// only ever raised here, never cleared.
void TBrainstormView::ReadSelectionFacts(TBrainstormCommandFacts& facts) const {
  TFlowItems& selection = fcFlow->Selection();
  facts.single = selection.GetCount() == 1;
  facts.multiple = selection.GetCount() > 1;
  // Starts true for a non-empty selection and is withdrawn by the first node that is not an
  // affinity. Connectors are no nodes and leave it as it is.
  facts.allAffinities = selection.GetCount() > 0;
  for (int i = 0; i < selection.GetCount(); ++i) {
    TFlowItem* item = selection.GetItem(i);
    auto* node = dynamic_cast<TFlowNode*>(item);
    const CIdea* idea = IdeaOf(item);
    if (idea && idea->GetType() == CIdea::itCentralQuestion) facts.centralQuestionSelected = true;
    if (node && !idea && node->Tag == kTitleTag) facts.titleSelected = true;
    if (node && node->Picture().Graphic() && !node->Picture().Graphic()->Empty()) facts.pictureSelected = true;
    if (node && (node->Tag == kTitleTag || !idea || idea->GetType() != CIdea::itAffinity)) facts.allAffinities = false;
  }
}

// Each flag is an "at least one" over all nodes of its level, so a level with one open and one
// closed branch is both expanded and collapsed.
void TBrainstormView::ReadLevelFacts(TBrainstormCommandFacts& facts) const {
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* node = static_cast<TFlowNode*>(nodes.GetItem(i));
    const CIdea* idea = IdeaOf(node);
    const int level = idea ? LevelIndex(*idea) : -1;
    if (level < 0) continue;
    if (node->GetVisible()) facts.visible[level] = true;
    // An idea without sub-ideas has nothing to open or close and counts only for visibility.
    if (idea->GetSubIdeas()->GetCount() == 0) continue;
    (node->IsExpanded() ? facts.expanded : facts.collapsed)[level] = true;
  }
}

TBrainstormCommandFacts TBrainstormView::CommandFacts() const {
  TBrainstormCommandFacts facts;
  facts.hasCentralQuestion = m_doc && m_doc->GetCQ();
  facts.titleSet = m_doc && *m_doc->GetTitle() != u'\0';
  facts.editing = fcFlow->IsEditing();
  // The editor is asked for its text only while an edit is running.
  facts.editorSelection = facts.editing && !fcFlow->Editor().SelText().empty();
  ReadSelectionFacts(facts);
  ReadLevelFacts(facts);
  // From here on the values build on the selection facts, so ReadSelectionFacts must have run
  // before.
  const bool any = facts.single || facts.multiple;
  const bool plain = !facts.centralQuestionSelected && !facts.titleSelected;
  // While a text is edited, cut, copy and delete concern the marked text and the diagram's
  // selection plays no part.
  facts.canCut = facts.editing ? facts.editorSelection : any && plain;
  // Copying needs no selection, only a diagram with items; CopyCaption then names the whole
  // diagram instead.
  facts.canCopy = facts.editing ? facts.editorSelection : fcFlow->Items().GetCount() > 0 && !facts.titleSelected;
  // Outside an edit the paste needs exactly one selected item as its target, and the title cannot
  // be one.
  facts.canPaste = facts.editing ? ClipboardHasText()
                                 : (ClipboardHasText() || ClipboardHasIdeas()) && facts.single && !facts.titleSelected;
  // The title may be deleted although it cannot be cut; the central question allows neither.
  facts.canDelete = facts.editing ? facts.editorSelection : any && !facts.centralQuestionSelected;
  facts.canInsertIdea = facts.single && plain;
  facts.canUnassign = !facts.editing && any && plain;
  // A fishbone lets any plain selection switch sides, a tree only affinities and only in these two
  // directions.
  const bool treeSides = m_options.layoutType == blTree && facts.allAffinities &&
                         (m_options.layoutDirection == 2 || m_options.layoutDirection == 5);
  facts.canSwitchSides = !facts.editing && any && plain && (m_options.layoutType == blFishbone || treeSides);
  return facts;
}

// The caption of the copy command: the whole diagram by kind without a selection.
std::u16string TBrainstormView::CopyCaption(const TBrainstormCommandFacts& facts) const {
  if (facts.single || facts.multiple) return LoadLvString(IDS_BS_COPY);
  static constexpr LvStringId kByKind[] = {IDS_BS_COPY_CT_TREE, IDS_BS_COPY_IDEA_MAP, IDS_BS_COPY_FISHBONE};
  // Without a document the kind is -1 and the result empty, which makes OnUpdateCommands leave the
  // present caption alone.
  const int kind = m_doc ? m_doc->GetType() : -1;
  return kind >= 0 && kind < 3 ? LoadLvString(kByKind[kind]) : std::u16string();
}

void TBrainstormView::OnUpdateCommands() {
  TDiagramView::OnUpdateCommands();
  const TBrainstormCommandFacts facts = CommandFacts();
  // The properties pane follows a change of the selection's size, not a lone connector.
  TFlowItems& selection = fcFlow->Selection();
  // Only the count is compared: moving from one node to another keeps 1 and starts no timer. A
  // lone connector does not update the remembered count, so going from two nodes to a connector
  // and back to two starts none either.
  const int count = selection.GetCount();
  const bool loneConnector = count == 1 && !dynamic_cast<TFlowNode*>(selection.GetItem(0));
  if (count != m_lastSelectionCount && !loneConnector) {
    m_lastSelectionCount = count;
    tSelectionUpdateTimer->SetEnabled(true);
  }
  CEventHandler& router = CEventHandler::Instance();
  FollowUndoManager(*m_undo);
  router.EnableCommand(cmd::kCut, facts.canCut);
  router.EnableCommand(cmd::kCopy, facts.canCopy);
  if (const std::u16string caption = CopyCaption(facts); !caption.empty()) router.SetCaption(cmd::kCopy, caption);
  router.EnableCommand(cmd::kPaste, facts.canPaste);
  router.EnableCommand(cmd::kPasteSpecial, facts.canPaste && !facts.editing);
  router.EnableCommand(cmd::kDelete, facts.canDelete);
  router.EnableCommand(cmd::kSelectAll, true);
  router.EnableCommand(cmd::kProperties, true);
  router.EnableCommand(cmd::kInsertIdea, facts.canInsertIdea);
  router.EnableCommand(cmd::kInsertAffinity, facts.hasCentralQuestion);
  // The formatting commands show the selection's font, size, styles and colours.
  UpdateFormatCommandStates(*this, facts.single || facts.multiple);
  // The main window keeps whether the exports are available as the commands' values.
  for (int id : {cmd::kExportWord, cmd::kExportPowerPoint}) router.EnableCommand(id, router.GetValue(id) > 0);
  router.EnableCommand(cmd::kAutoPan, true);
  router.CheckCommand(cmd::kAutoPan, fcFlow->Mode() == mmAutoPan);
  router.EnableCommand(cmd::kPanWindow, fcFlow->Items().GetCount() > 0);
  router.CheckCommand(cmd::kPanWindow, GetPanWindow() != nullptr);
  router.SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
  router.SetValue(cmd::kZoom, fcFlow->ZoomLevel());
  UpdateRouterAndActions(facts);
  UpdateMenuStates(facts);
}
