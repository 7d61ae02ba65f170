// The project tree's mouse, keys and drag and drop, and the one operation that moves a
// phase or a tool within the roadmap and reorders the project's collections with it.

#include <algorithm>

#include "core/document/RelatedDocument.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "lv/ViewGuids.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/viewbase/MainWindowHost.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

constexpr WORD kKeyF2 = 113;
constexpr int kDragScrollTop = 15, kDragScrollBottom = 20;

// A node without data counts as ntNone, which matches no case in the drag and move code, so
// callers compare types without testing for data first.
int TypeOf(const TTreeNode* node) {
  const CNodeData* data = NodeDataOf(node);
  return data ? data->m_nType : ENodeType::ntNone;
}
CPhase* PhaseOf(const TTreeNode* node) {
  const CNodeData* data = NodeDataOf(node);
  return data ? data->m_pPhase : nullptr;
}
CDocument* DocumentOf(const TTreeNode* node) {
  const CNodeData* data = NodeDataOf(node);
  return data ? data->m_pDoc : nullptr;
}

// Wider than what can be dropped: these types may start a drag, but AcceptsDrop takes just a phase
// or a tool as the selected node, so dragging the team node, for example, finds no target.
bool IsDraggableType(int type) {
  switch (type) {
    case ENodeType::ntProject:
    case ENodeType::ntTeam:
    case ENodeType::ntTasks:
    case ENodeType::ntProjectToday:
    case ENodeType::ntProcessMapData:
    case ENodeType::ntYMetrics:
    case ENodeType::ntPhase:
    case ENodeType::ntTool:
    case ENodeType::ntFinancial:
    case ENodeType::ntCustomData:
    case ENodeType::ntCustomGrid: return true;
    default: return false;
  }
}

bool IsRoadmapType(int type) {
  return type == ENodeType::ntRoadmap || type == ENodeType::ntPhase || type == ENodeType::ntTool;
}

// A drop with Shift held moves nothing (the newer systems' rule; Linux counts as one).
bool ShiftCancelsMove() { return GetKeyState(VK_SHIFT) < 0 && Win32MajorVersion >= 6; }

}  // namespace

// tvProject must exist before this runs. Each handler captures this, and the application events
// object is owned by the form, so neither the tree nor that object may call back after the form is
// gone.
void TProjectManager::ConnectTreeInput() {
  TTreeView* tree = tvProject;
  tree->OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { OnTreeKeyDown(s, key, shift); };
  tree->OnKeyPress = [this](TObject* s, char16_t& key) { OnTreeKeyPress(s, key); };
  tree->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) {
    OnTreeMouseDown(s, b, shift, x, y);
  };
  tree->OnExpanding = [this](TObject* s, TTreeNode* n, bool& allow) { OnTreeNodeExpanding(s, n, allow); };
  tree->OnCollapsing = [this](TObject* s, TTreeNode* n, bool& allow) { OnTreeNodeCollapsing(s, n, allow); };
  tree->OnContextPopup = [this](TObject* s, TPoint at, bool& handled) { OnTreeContextPopup(s, at, handled); };
  tree->OnStartDrag = [this](TObject* s, TDragObject*& drag) { OnTreeStartDrag(s, drag); };
  tree->OnDragOver = [this](TObject* s, TObject* source, int x, int y, TDragState state, bool& accept) {
    OnTreeDragOver(s, source, x, y, state, accept);
  };
  tree->OnDragDrop = [this](TObject* s, TObject* source, int x, int y) { OnTreeDragDrop(s, source, x, y); };
  tree->OnCustomDrawItem = [this](TCustomTreeView* s, TTreeNode* n, TCustomDrawState state, bool& defaultDraw) {
    OnTreeCustomDrawItem(s, n, state, defaultDraw);
  };
  tree->OnAdvancedCustomDrawItem = [this](TCustomTreeView* s, TTreeNode* n, TCustomDrawState state,
                                          TCustomDrawStage stage, bool& images, bool& defaultDraw) {
    OnTreeAdvancedCustomDrawItem(s, n, state, stage, images, defaultDraw);
  };
  OnResize = [this](TObject* s) { OnFormResize(s); };
  // Escape anywhere in the program cancels a drag of the tree's nodes.
  aeEvents = New<TApplicationEvents>(this);
  // The handled flag is left alone, so the Escape still travels on to the focused window after the
  // drag is cancelled; in the tree it then also clears the cut state.
  aeEvents->OnMessage = [](TMsg& message, bool&) {
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE && IsDragging()) CancelDrag();
  };
}

// ---- Keys and mouse ---------------------------------------------------------------------

void TProjectManager::OnTreeKeyDown(TObject*, WORD& key, TShiftState) {
  // While a label is being edited the keys belong to its editor. Without this test, Delete would
  // remove the tool instead of a character and Escape would clear the cut state.
  if (tvProject->IsEditing()) return;
  if (key == VK_ESCAPE) ClearCutState();
  if (key == kKeyF2) OnRenameToolClick(tvProject);
  if (key == VK_DELETE) OnDeleteToolClick(tvProject);
}

void TProjectManager::OnTreeKeyPress(TObject*, char16_t& key) {
  if (key != u'\r') return;
  OnOpenToolClick(tvProject);
  // A zeroed key counts as consumed, so the tree does no handling of its own for Enter.
  key = 0;
}

void TProjectManager::OnTreeMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
  // Every press starts by forgetting the node of the last right click, so a left click or a miss
  // leaves no old context node behind.
  m_pContextNode = nullptr;
  // Arms the check in the expanding and collapsing handlers: the next such request is judged by
  // where the cursor is, and that request sets the flag again.
  m_bCanExpand = false;
  if (button == TMouseButton::mbLeft && (shift & ssDouble) && (tvProject->GetHitTestInfoAt(x, y) & htOnItem))
    OpenNode(tvProject->GetNodeAt(x, y));
  if (button == TMouseButton::mbLeft && (shift & ssDouble) && x >= 0 && x <= kCoachColumnWidth) OpenCoachAtRow(y);
  if (button == TMouseButton::mbRight) {
    TTreeNode* node = tvProject->GetNodeAt(x, y);
    // A right click on empty space stands for the end of the roadmap. It takes the last phase, or
    // that phase's last tool when the phase is expanded: with phases A and B and tools under B, it
    // is B if closed and B's last tool if open.
    if (!node && m_pRoadmapNode) {
      node = m_pRoadmapNode->GetLastChild();
      if (node && node->Expanded() && node->GetLastChild()) node = node->GetLastChild();
    }
    if (node) {
      tvProject->Select(node);
      m_pContextNode = node;
    }
  }
  tvProject->Invalidate();
}

// A double click in the column of the coach marks opens the coach of the row's node.
void TProjectManager::OpenCoachAtRow(int y) {
  TTreeNode* node = nullptr;
  // Only the height decides, because the column of the coach marks lies beside the items. The
  // row's top belongs to it and its bottom to the next, so two adjoining rows never both match.
  for (TTreeNode* n = tvProject->TopItem(); n && !node; n = n->GetNextVisible()) {
    const TRect row = n->DisplayRect(false);
    if (y >= row.Top && y < row.Bottom) node = n;
  }
  CNodeData* data = NodeDataOf(node);
  if (!data) return;
  tvProject->Select(node);
  // A coach set on the phase or on the document is enough. Without one, only the node of the
  // project document itself does anything, which is to show the coach pane.
  const bool hasCoach =
      (data->m_pPhase && data->m_pPhase->GetCustomHelp()) || (data->m_pDoc && data->m_pDoc->GetCustomHelp());
  if (hasCoach)
    OnOpenCoachClick(tvProject);
  else if (IMainWindowHost* main = MainWindowHost(); main && data->m_pDoc && data->m_pDoc == m_pProject)
    main->ShowCoachPane(m_pProject);
}

namespace {
// Whether the mouse cursor is over a node's expand button or item now.
bool CursorOnButtonOrItem(TTreeView* tree) {
  const TPoint at = tree->ScreenToClient(GetCursorPos());
  return (tree->GetHitTestInfoAt(at.X, at.Y) & (htOnButton | htOnItem)) != 0;
}
}  // namespace

// Right after a mouse-down elsewhere in a row, the first expansion not started on a
// button or item is refused: a double click on a label opens its node and no more.
void TProjectManager::OnTreeNodeExpanding(TObject*, TTreeNode*, bool& allow) {
  // The refusal lasts for one request. After a mouse-down clears the flag, the first request
  // passes only with the cursor on a button or an item; this handler then sets the flag, so the
  // next one passes wherever the cursor is.
  allow = m_bCanExpand || CursorOnButtonOrItem(tvProject);
  m_bCanExpand = true;
}

// The project node does not collapse under the mouse.
void TProjectManager::OnTreeNodeCollapsing(TObject*, TTreeNode* node, bool& allow) {
  // The flag decides only when the cursor is off all buttons and items. Over one, the node's type
  // decides instead, whatever caused the request: collapsing the project node from the keyboard is
  // refused too while the cursor rests on any item.
  allow = m_bCanExpand;
  if (CursorOnButtonOrItem(tvProject)) allow = TypeOf(node) != ENodeType::ntProject;
  m_bCanExpand = true;
}

void TProjectManager::OnTreeContextPopup(TObject*, TPoint, bool& handled) {
  // The idle pass runs before m_bNoPopup is read, so the decision rests on the state it leaves.
  // Setting handled keeps the tree's popup menu from opening.
  OnFormIdle(this);
  if (m_bNoPopup) handled = true;
  tvProject->Invalidate();
}

void TProjectManager::OnFormResize(TObject*) {
  // The label being edited is the selected node's (Rename selects it first).
  if (tvProject->IsEditing() && tvProject->Selected()) tvProject->Selected()->EndEdit(/*cancel=*/true);
}

// ---- Drag and drop ----------------------------------------------------------------------

void TProjectManager::OnTreeStartDrag(TObject* sender, TDragObject*& dragObject) {
  // One draggable node in the selection is enough to start; the others come along and MoveNode
  // sorts out each by its type.
  bool draggable = false;
  for (int i = 0; i < tvProject->SelectionCount() && !draggable; ++i)
    draggable = IsDraggableType(TypeOf(tvProject->Selections(i)));
  if (sender == tvProject && tvProject->Selected() && draggable) return;
  // Refusing takes both steps: no drag object is handed over, and the drag already begun ends
  // without a drop.
  dragObject = nullptr;
  tvProject->EndDrag(/*Drop=*/false);
}

// The node under the point; below the last node, the Roadmap for a phase and the last
// phase for a tool.
TTreeNode* TProjectManager::DropTarget(int x, int y, TTreeNode* selected) const {
  if (TTreeNode* node = tvProject->GetNodeAt(x, y)) return node;
  if (!m_pRoadmapNode) return nullptr;
  if (TypeOf(selected) == ENodeType::ntPhase) return m_pRoadmapNode;
  // Null when the roadmap has no phases, and OnTreeDragOver then refuses the drop.
  if (TypeOf(selected) == ENodeType::ntTool) return m_pRoadmapNode->GetLastChild();
  return nullptr;
}

// The type of the one selected node stands for the whole selection here; the single exception is
// the search for a related document further down.
bool TProjectManager::AcceptsDrop(TTreeNode* target, TTreeNode* selected) {
  const int selectedType = TypeOf(selected), targetType = TypeOf(target);
  const bool inRelated =
      target == m_pRelatedDocumentsNode || (m_pRelatedDocumentsNode && target->Parent() == m_pRelatedDocumentsNode);
  // Nodes under Related Documents can be tools by type as well, so the type alone would let an
  // ordinary tool or a phase in among them. The parent test keeps them for the second rule.
  if (IsRoadmapType(targetType) && (selectedType == ENodeType::ntPhase || selectedType == ENodeType::ntTool) &&
      !inRelated)
    return true;
  if (selectedType != ENodeType::ntTool) return false;
  // A single related document among the selected nodes opens Related Documents to the drop.
  // MoveToRelatedDocuments then passes over the nodes whose document is of another class.
  std::vector<TTreeNode*> selection;
  for (int i = 0; i < tvProject->SelectionCount(); ++i) selection.push_back(tvProject->Selections(i));
  return SelectionHasRelatedDocumentView(selection) &&
         (IsRoadmapType(targetType) || targetType == ENodeType::ntRelatedDocuments);
}

void TProjectManager::OnTreeDragOver(TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
  TTreeNode* selected = tvProject->Selected();
  TTreeNode* target = DropTarget(x, y, selected);
  accept = source == tvProject && target && selected && AcceptsDrop(target, selected);
  const int bottom = tvProject->ClientRect().Bottom;
  // Scrolling does not depend on accept, so a target out of view can be reached across nodes that
  // refuse the drop. With a client bottom of 300, it starts at y = 15 and above, or from y = 281
  // down.
  if (y <= kDragScrollTop || y > bottom - kDragScrollBottom) {
    tvProject->DragScroll(y);
    tvProject->Invalidate();
  }
}

// A copy made before any node moves, since moving changes the indexes. The order matters because
// each node is inserted directly before the same target: tools 1 and 3 dropped on X end up as 1,
// 3, X. Index counts within a node's own parent, so nodes of different parents with equal indexes
// keep their selection order.
std::vector<TTreeNode*> TProjectManager::SelectedInSiblingOrder() const {
  std::vector<TTreeNode*> nodes;
  for (int i = 0; i < tvProject->SelectionCount(); ++i) nodes.push_back(tvProject->Selections(i));
  std::stable_sort(nodes.begin(), nodes.end(), [](TTreeNode* a, TTreeNode* b) { return a->Index() < b->Index(); });
  return nodes;
}

// Selected phases go to the end of the roadmap in their order; a tool into the last phase.
void TProjectManager::DropOnEmptySpace(const std::vector<TTreeNode*>& moved) {
  TTreeNode* selected = tvProject->Selected();
  if (TypeOf(selected) == ENodeType::ntTool) {
    // Each node becomes the last child in turn, which keeps the sorted order. With no phase in the
    // roadmap there is nowhere to put a tool and nothing moves.
    if (TTreeNode* last = m_pRoadmapNode ? m_pRoadmapNode->GetLastChild() : nullptr)
      for (TTreeNode* node : moved) MoveNode(node, last);
    return;
  }
  if (TypeOf(selected) != ENodeType::ntPhase || !m_pRoadmapNode) return;
  for (TTreeNode* node : moved) MoveNode(node, m_pRoadmapNode);
}

void TProjectManager::OnTreeDragDrop(TObject*, TObject*, int x, int y) {
  TTreeNode* selected = tvProject->Selected();
  const std::vector<TTreeNode*> moved = SelectedInSiblingOrder();
  // Not DropTarget: empty space goes to DropOnEmptySpace, which picks the same places. The
  // ancestor test below stops a phase dropped on one of its own tools, where MoveNode would ask
  // the phase to move before itself.
  TTreeNode* target = tvProject->GetNodeAt(x, y);
  if (!target) {
    DropOnEmptySpace(moved);
  } else if (selected && target != selected && !target->HasAsParent(selected) && NodeDataOf(target)) {
    for (TTreeNode* node : moved) MoveNode(node, target);
  }
  tvProject->Invalidate();
}

bool TProjectManager::SelectionHasRelatedDocumentView(const std::vector<TTreeNode*>& nodes) {
  return std::any_of(nodes.begin(), nodes.end(), [](TTreeNode* node) {
    const CNodeData* data = NodeDataOf(node);
    return data && data->m_guidView == CLSID_TRelatedDocumentView;
  });
}

// ---- Moving -----------------------------------------------------------------------------

namespace {

using EPlace = CPhaseDocuments::EPlace;

// The collection a tool node's document sits in: its phase's documents, or the project's
// related documents when its parent has no phase.
CObjectCollection<CDocument, CSharedObjectPolicy<CDocument>>* SourceOf(TTreeNode* node, CProjectDocument* project) {
  // Reads the node's present parent, so it has to be called before node->MoveTo; afterwards it
  // would name the collection of the new place.
  if (CPhase* phase = PhaseOf(node->Parent())) return phase->GetDocs();
  return project->GetProjectDocs();
}

void MovePhaseBefore(CProjectDocument* project, CPhase* phase, CPhase* other) {
  if (phase && other) project->GetPhases()->Move(phase, other, CPhases::EPlace::kBefore);
}

}  // namespace

void TProjectManager::MoveToRelatedDocuments(TTreeNode* node, TTreeNode* target) {
  // Only a CRelatedDocument may enter this list. For another document, or none, the cast gives
  // null and both the node and the collections stay as they are.
  auto* related = dynamic_cast<CRelatedDocument*>(DocumentOf(node));
  if (!related) return;
  CProjectDocuments* docs = m_pProject->GetProjectDocs();
  // Also right for a document already in the list: it is taken out and added again, and so is held
  // there once.
  SourceOf(node, m_pProject)->Extract(related);
  docs->Add(related);
  if (target == m_pRelatedDocumentsNode) {
    node->MoveTo(target, naAddChild);
    return;
  }
  // The document must already be in the list to be placed within it, hence Add first. With A, B, C
  // and C dropped on A, both the list and the tree read C, A, B.
  docs->Move(related, DocumentOf(target), EPlace::kBefore);
  node->MoveTo(target, naInsert);
}

// Puts the tool directly before the target tool. The phases are read from the parents at the
// start, and the node itself moves last, because SourceOf and the comparisons below depend on its
// old parent.
void TProjectManager::MoveToolBeforeTool(TTreeNode* node, TTreeNode* target) {
  CDocument* document = DocumentOf(node);
  CPhase* sourcePhase = PhaseOf(node->Parent());
  CPhase* targetPhase = PhaseOf(target->Parent());
  // Under one parent the document stays in its collection and only changes place, with no Extract
  // or Add.
  if (node->Parent() == target->Parent()) {
    SourceOf(node, m_pProject)->Move(document, DocumentOf(target), EPlace::kBefore);
  } else if (sourcePhase && targetPhase) {
    // Between two phases the document changes collection first. Move comes after Add because it
    // orders documents within one collection, and the target's document is in the new one.
    sourcePhase->GetDocs()->Extract(document);
    targetPhase->GetDocs()->Add(document);
    targetPhase->GetDocs()->Move(document, DocumentOf(target), EPlace::kBefore);
  } else if (targetPhase) {
    m_pProject->GetProjectDocs()->Extract(document);
    targetPhase->GetDocs()->Add(document);
  } else if (sourcePhase) {
    sourcePhase->GetDocs()->Extract(document);
    m_pProject->GetProjectDocs()->Add(document);
  }
  node->MoveTo(target, naInsert);
}

// Moves one node, choosing by the pair of types, and keeps the project's collections in step with
// the tree. A pair not listed, such as a team node on a phase, changes nothing. Shift is tested
// for each node, so holding it makes the whole drop do nothing.
void TProjectManager::MoveNode(TTreeNode* node, TTreeNode* target) {
  if (!node || !target || !m_pProject || ShiftCancelsMove()) return;
  const int a = TypeOf(node), b = TypeOf(target);
  const bool intoRelated =
      b == ENodeType::ntRelatedDocuments || TypeOf(target->Parent()) == ENodeType::ntRelatedDocuments;
  // Must come before the tool-on-tool case: a target under Related Documents can be a tool too and
  // would otherwise be handled there.
  if (a == ENodeType::ntTool && intoRelated) return MoveToRelatedDocuments(node, target);
  if (a == ENodeType::ntTool && b == ENodeType::ntTool) return MoveToolBeforeTool(node, target);
  if (a == ENodeType::ntPhase && b == ENodeType::ntTool) {
    if (!NodeDataOf(target->Parent())) return;
    // A phase cannot sit inside another, so a tool as target stands for its phase. Phase 3 dropped
    // on a tool of phase 1 gives 3, 1, 2.
    node->MoveTo(target->Parent(), naInsert);
    return MovePhaseBefore(m_pProject, PhaseOf(node), PhaseOf(target->Parent()));
  }
  if (a == ENodeType::ntPhase && b == ENodeType::ntPhase) {
    node->MoveTo(target, naInsert);
    return MovePhaseBefore(m_pProject, PhaseOf(node), PhaseOf(target));
  }
  if (a == ENodeType::ntTool && b == ENodeType::ntPhase) {
    CDocument* document = DocumentOf(node);
    // Taken out through SourceOf while the node still hangs under its old parent.
    SourceOf(node, m_pProject)->Extract(document);
    PhaseOf(target)->GetDocs()->Add(document);
    node->MoveTo(target, naAddChild);
    // Needed after a drop on empty space: the cursor is then on no item, and with the flag still
    // cleared by the mouse-down OnTreeNodeExpanding would refuse the Expand below.
    m_bCanExpand = true;  // the program's own expansion
    target->Expand(/*recurse=*/false);
    return;
  }
  if (a == ENodeType::ntPhase && b == ENodeType::ntRoadmap) {
    // The last child is read before the node moves, or it would be the node itself. A phase that
    // is already last needs no change in the collection.
    if (TTreeNode* last = target->GetLastChild(); last && last != node)
      m_pProject->GetPhases()->Move(PhaseOf(node), PhaseOf(last), CPhases::EPlace::kAfter);
    node->MoveTo(target, naAddChild);
    return;
  }
  if (a == ENodeType::ntTool && b == ENodeType::ntRoadmap) {
    // On the Roadmap node itself a tool goes into the first phase, whereas on empty space it goes
    // into the last. A roadmap without phases leaves it where it is.
    TTreeNode* first = target->GetFirstChild();
    if (!first || !PhaseOf(first)) return;
    CDocument* document = DocumentOf(node);
    SourceOf(node, m_pProject)->Extract(document);
    PhaseOf(first)->GetDocs()->Add(document);
    node->MoveTo(first, naAddChild);
  }
}
