// Tree views: the nodes, their rows and hit tests, selection with its refusals, expansion,
// label editing and drawing through the canvas with the custom-draw events.

#include <algorithm>

#include "platform/base/Collator.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/LabelEditor.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/SystemFacts.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {
constexpr int kStateImageWidth = 16;
// The text sits this far in from both sides of the label's rectangle: LabelWidth adds it twice,
// while DrawNode and the drag picture shift the text by it once.
constexpr int kLabelPadding = 2;
// The label's text is drawn this far below the row's top.
constexpr int kTextTop = 1;
constexpr int kBorderWidth = 2;

// A horizontal or vertical line of every other unit from (x0, y0) up to (x1, y1), not
// including it; the dots keep in step across rows and columns, so lines meet dot to dot.
void DottedLine(TCanvas& canvas, int x0, int y0, int x1, int y1) {
  // The line is horizontal when x1 lies right of x0, otherwise vertical. A zero or negative length
  // draws nothing, because the loop below never starts.
  const int dx = x1 > x0 ? 1 : 0, dy = dx ? 0 : 1;
  const int length = dx ? x1 - x0 : y1 - y0;
  // Starting at the parity of x0 + y0 puts the dots on pixels whose x + y is even. From (3, 4)
  // going right the sum is 7, so i starts at 1 and the first dot is (4, 4).
  for (int i = (x0 + y0) & 1; i < length; i += 2) {
    const int x = x0 + i * dx, y = y0 + i * dy;
    canvas.FillRect({x, y, x + 1, y + 1});
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The label editor: an edit over the label; Enter keeps the text, Escape cancels.

class TCustomTreeView::LabelEditor : public TLabelEditor {
 public:
  // The callback holds the node by reference, so the editor must not outlive it; NodeGoing cancels
  // the edit before a node is given up. The rectangle is taken once, here, so the node has to be
  // scrolled into view beforehand.
  LabelEditor(TCustomTreeView& tree, TTreeNode& node)
      : TLabelEditor(tree, node.DisplayRect(true), node.Text(), [&node](bool cancel) { node.EndEdit(cancel); }) {}
};

// ---------------------------------------------------------------------------------------
// Nodes

TTreeNode::TTreeNode(TTreeNodes* owner, TTreeNode* parent) : m_owner(owner), m_parent(parent) {}

// Takes the whole branch with it and raises no event. OnDeletion comes from NodeGoing, which runs
// when a node is freed through the list, not here.
TTreeNode::~TTreeNode() {
  for (TTreeNode* child : m_children) delete child;
}

// Returns a freed node to its unused state for the spare list. Clearing the child list only drops
// the pointers, so FreeNode must have dealt with the children first.
void TTreeNode::Recycle() {
  m_parent = nullptr;
  m_siblingIndex = 0;
  m_children.clear();
  // The text stays until the node is taken again (a spare is never shown, and taking one
  // sets its text): clearing it here would touch every freed node's text once more while
  // a large tree is cleared.
  m_data = nullptr;
  // A negative index means no image: LabelLeft and DrawNode test the state index for >= 0, and a
  // negative selected index falls back to the ordinary image.
  m_imageIndex = m_selectedIndex = m_stateIndex = -1;
  m_expanded = m_hasChildren = false;
}

TCustomTreeView* TTreeNode::TreeView() const { return m_owner->Owner(); }

namespace {

// A node's look changed: the tree repaints now, or once at the end of an update bracket
// (whose end repaints the whole tree), so that filling a tree of thousands of nodes asks
// for no repaint per node.
void RepaintNodeLater(const TTreeNode& node) {
  if (!node.Owner()->Updating()) node.TreeView()->Invalidate();
}

}  // namespace

void TTreeNode::SetText(std::u16string_view text) {
  m_text = text;
  RepaintNodeLater(*this);
}

void TTreeNode::SetImageIndex(int i) {
  m_imageIndex = i;
  RepaintNodeLater(*this);
}

void TTreeNode::SetSelectedIndex(int i) {
  m_selectedIndex = i;
  RepaintNodeLater(*this);
}

void TTreeNode::SetStateIndex(int i) {
  m_stateIndex = i;
  RepaintNodeLater(*this);
}

// Throws EListError for an index outside 0 to Count() - 1, so no null comes back for a bad index.
TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds");
  return m_children[index];
}

// Gives the live list that holds the node, which is the root list when it has no parent. Attach
// and Detach keep m_parent in step with that list; a wrong parent would make lookups search the
// wrong one.
std::vector<TTreeNode*>& TTreeNode::Siblings() const { return m_parent ? m_parent->m_children : m_owner->m_roots; }

// The stored index is a hint, checked against the list before it is used. When it is stale, one
// pass renumbers all the siblings. With A(0) and B(1), putting N in front makes A's 0 point at N;
// the pass then sets N, A, B to 0, 1, 2, and B's next lookup is immediate.
std::size_t TTreeNode::SiblingIndex() const {
  const auto& s = Siblings();
  if (m_siblingIndex < s.size() && s[m_siblingIndex] == this) return m_siblingIndex;
  for (std::size_t i = 0; i < s.size(); ++i) s[i]->m_siblingIndex = i;
  // A node that is not in the list was not renumbered, so it fails the identity test again and
  // reports kNotPlaced.
  return m_siblingIndex < s.size() && s[m_siblingIndex] == this ? m_siblingIndex : kNotPlaced;
}

// A node found in no list reports the number of siblings, one past the last valid index.
int TTreeNode::Index() const {
  const std::size_t at = SiblingIndex();
  return static_cast<int>(at == kNotPlaced ? Siblings().size() : at);
}

int TTreeNode::Level() const {
  int level = 0;
  for (TTreeNode* p = m_parent; p; p = p->m_parent) ++level;
  return level;
}

// Counts the nodes before this one in tree order, hidden ones included, by walking back to the
// start. The cost grows with the position, so avoid calling it in a loop over a large tree.
int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  for (const TTreeNode* n = GetPrev(); n; n = n->GetPrev()) ++index;
  return index;
}

// Only the flag changes: no child is added and the rows stay as they were, so a repaint is enough.
void TTreeNode::SetHasChildren(bool v) {
  m_hasChildren = v;
  TreeView()->Invalidate();
}

// Visible here means that every ancestor is expanded. The row may still be scrolled out of the
// client area.
bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = m_parent; p; p = p->m_parent)
    if (!p->m_expanded) return false;
  return true;
}

// True for an ancestor at any depth; a node does not count as its own parent.
bool TTreeNode::HasAsParent(const TTreeNode* node) const {
  for (TTreeNode* p = m_parent; p; p = p->m_parent)
    if (p == node) return true;
  return false;
}

// Setting the current state again does nothing and raises no events. Otherwise the order is: ask
// the handlers, change the flag, move the selection out of a closing branch, drop the cached rows,
// then report.
void TTreeNode::SetExpanded(bool expanded) {
  if (expanded == m_expanded) return;
  TCustomTreeView* tree = TreeView();
  // A refusal by OnExpanding or OnCollapsing leaves the node as it was, and callers are not told;
  // they have to look at the state afterwards.
  if (expanded ? !tree->CanExpand(this) : !tree->CanCollapse(this)) return;
  m_expanded = expanded;
  // A selected node that the collapse hides gives the selection to this node.
  if (!expanded && tree->m_selected && tree->m_selected->HasAsParent(this)) tree->MoveSelection(this);
  // Must follow the change of m_expanded, because the rows are built from that flag. It also comes
  // before the events below, so that their handlers find the new rows.
  tree->NodesChanged();
  NotifyAccessible(*tree, aeChildrenChanged);
  if (expanded) {
    if (tree->OnExpanded) tree->OnExpanded(tree, this);
  } else if (tree->OnCollapsed) {
    tree->OnCollapsed(tree, this);
  }
}

void TTreeNode::Expand(bool recurse) {
  // The rows are laid out once, after the whole branch.
  if (recurse) m_owner->BeginUpdate();
  // A node without children is never marked expanded. If the expansion is refused, a recursive
  // call still goes on to the children.
  if (HasChildren()) SetExpanded(true);
  if (recurse) {
    // Indexed, with the size read again on each turn: the expansion events run inside this loop,
    // and a handler that adds children would invalidate iterators.
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->Expand(true);
    m_owner->EndUpdate();
  }
}

void TTreeNode::Collapse(bool recurse) {
  if (recurse) {
    m_owner->BeginUpdate();
    // Children are collapsed before their parent. The update brackets nest, so the rows are laid
    // out when the outermost one ends.
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->Collapse(true);
  }
  SetExpanded(false);
  if (recurse) m_owner->EndUpdate();
}

bool TTreeNode::Selected() const { return TreeView()->IsSelected(this); }

void TTreeNode::SetSelected(bool selected) {
  TCustomTreeView* tree = TreeView();
  if (selected)
    tree->SetSelected(this);
  else if (tree->m_selected == this)
    tree->SetSelected(nullptr);
}

// Says whether this is the tree's current node, whether or not the control itself has the keyboard
// focus.
bool TTreeNode::Focused() const { return TreeView()->m_selected == this; }

// Moves the current node without touching the set of selected nodes in multi-select mode. Passing
// false does nothing.
void TTreeNode::SetFocused(bool focused) {
  if (focused) TreeView()->MoveSelection(this);
}

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
  if (destination == this) return;
  // Attaching a node under its own descendant would cut the branch off from the roots and close
  // the parent chain into a loop that the upward walks never leave.
  if (destination && destination->HasAsParent(this)) throw EInvalidOperation(u"Cannot move a node below itself");
  // Detaching comes first: it finds the old list through m_parent, and the insert position must be
  // counted without this node. Moving A before C in A, B, C leaves B, C with C at 1, so the result
  // is B, A, C.
  m_owner->Detach(this);
  m_owner->Attach(this, destination, mode);
  m_owner->Changed();
}

void TTreeNode::Delete() { m_owner->Delete(this); }

void TTreeNode::DeleteChildren() {
  // The bracket holds back the layout until the last child is gone. Deleting from the back means
  // no remaining sibling has to be shifted.
  m_owner->BeginUpdate();
  while (!m_children.empty()) m_owner->Delete(m_children.back());
  m_owner->EndUpdate();
}

// The hint holds for the whole row, but its text becomes the node's own only when the label is cut
// off on the left or right.
void TCustomTreeView::HintShow(THintInfo& info) {
  TTreeNode* node = GetNodeAt(info.cursorPos.X, info.cursorPos.Y);
  if (!node) return;
  info.cursorRect = node->DisplayRect(false);
  const TRect label = node->DisplayRect(true);
  if (label.Right > ClientWidth() || label.Left < 0) info.hintStr = node->Text();
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
  const TCustomTreeView* tree = TreeView();
  // A node under a collapsed ancestor has no row and gets an empty rectangle.
  int row = tree->RowOf(this);
  if (row < 0) return {};
  const TRect client = tree->ClientRect();
  // Rows scrolled out of view still get a rectangle, above or below the client area. With m_top at
  // 3, row 5 starts two item heights below the client's top and row 2 one item height above it.
  int top = client.Top + (row - tree->m_top) * TCustomTreeView::kItemHeight;
  if (!textOnly) return {client.Left, top, client.Right, top + TCustomTreeView::kItemHeight};
  int left = tree->LabelLeft(this);
  return {left, top, left + tree->LabelWidth(this), top + TCustomTreeView::kItemHeight};
}

// Goes through the tree parent first: the first child if there is one, otherwise the next sibling
// of the node or of its nearest ancestor that has one. Collapsed branches are entered too.
TTreeNode* TTreeNode::GetNext() const {
  if (!m_children.empty()) return m_children.front();
  for (const TTreeNode* n = this; n; n = n->m_parent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

// The reverse of GetNext: the deepest last descendant of the previous sibling, or the parent when
// the node is the first child.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* n = GetPrevSibling();
  if (!n) return m_parent;
  while (!n->m_children.empty()) n = n->m_children.back();
  return n;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const std::size_t at = SiblingIndex();
  const auto& s = Siblings();
  return at != kNotPlaced && at + 1 < s.size() ? s[at + 1] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const std::size_t at = SiblingIndex();
  return at != kNotPlaced && at > 0 ? Siblings()[at - 1] : nullptr;
}

// Like GetNext, but it skips the children of a collapsed node. A hidden node has no next row and
// gives null; for a visible one, the ancestors' siblings found on the way up are visible as well.
TTreeNode* TTreeNode::GetNextVisible() const {
  if (!IsVisible()) return nullptr;
  if (m_expanded && !m_children.empty()) return m_children.front();
  for (const TTreeNode* n = this; n; n = n->m_parent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

// Goes down into the previous sibling only as far as its last children are expanded, which makes
// it the reverse of GetNextVisible.
TTreeNode* TTreeNode::GetPrevVisible() const {
  if (!IsVisible()) return nullptr;
  TTreeNode* n = GetPrevSibling();
  if (!n) return m_parent;
  while (n->m_expanded && !n->m_children.empty()) n = n->m_children.back();
  return n;
}

bool TTreeNode::EditText() {
  TCustomTreeView* tree = TreeView();
  if (tree->m_readOnly || !IsVisible()) return false;
  // An edit already open is closed without keeping its text before the handler is asked, so at
  // most one editor exists.
  tree->CancelEdit();
  bool allow = true;
  if (tree->OnEditing) tree->OnEditing(tree, this, allow);
  if (!allow) return false;
  // Has to come before the editor is made, since the editor takes its place from the label's
  // rectangle at that moment.
  MakeVisible();
  tree->m_editing = this;
  tree->m_editor = new TCustomTreeView::LabelEditor(*tree, *this);
  return true;
}

void TTreeNode::EndEdit(bool cancel) {
  TCustomTreeView* tree = TreeView();
  // Ignores a call for a node that is no longer being edited, such as one that arrives while its
  // editor is closing.
  if (tree->m_editing != this) return;
  // The text is copied out first, because CancelEdit closes the editor and forgets it.
  std::u16string text = tree->EditControl()->Text();
  tree->CancelEdit();
  if (cancel) return;
  // The handler runs before the text is set, so the node still holds its old text at that point.
  if (tree->OnEdited) tree->OnEdited(tree, this, text);
  SetText(text);
}

// Expands the collapsed ancestors, then scrolls no further than needed. The ancestors' handlers
// can refuse, so success is not certain.
void TTreeNode::MakeVisible() {
  for (TTreeNode* p = m_parent; p; p = p->m_parent)
    if (!p->m_expanded) p->SetExpanded(true);
  TCustomTreeView* tree = TreeView();
  int row = tree->RowOf(this);
  // Still without a row, because an ancestor refused to expand; the scroll position is left alone.
  if (row < 0) return;
  // A row above the view becomes the top one, and a row below it becomes the last full one. With
  // five rows visible from 0, row 7 sets the top to 7 - 5 + 1 = 3, which shows rows 3 to 7.
  if (row < tree->m_top)
    tree->m_top = row;
  else if (row >= tree->m_top + tree->VisibleRowCount())
    tree->m_top = row - tree->VisibleRowCount() + 1;
  tree->ClampTop();
  tree->Invalidate();
}

// ---------------------------------------------------------------------------------------
// The node list

TTreeNodes::TTreeNodes(TCustomTreeView* owner) : m_tree(owner) {}

TTreeNodes::~TTreeNodes() {
  for (TTreeNode* n : m_roots) delete n;
  // Spares are chained through m_parent, so the link is read before its node is deleted.
  while (TTreeNode* spare = m_spares) {
    m_spares = spare->m_parent;
    delete spare;
  }
}

// Takes a spare before allocating. A pointer kept to a deleted node may therefore come to refer to
// a new, unrelated one.
TTreeNode* TTreeNodes::NewNode() {
  TTreeNode* node = m_spares;
  if (!node) return new TTreeNode(this, nullptr);
  m_spares = node->m_parent;
  node->m_parent = nullptr;
  return node;
}

// All the adding methods end here. The mode decides whether relative is the parent or a sibling of
// the new node; the list of nodes owns the result.
TTreeNode* TTreeNodes::AddNode(TTreeNode* relative, std::u16string_view text, void* data, TNodeAttachMode mode) {
  TTreeNode* node = NewNode();
  node->m_text = text;
  node->m_data = data;
  Attach(node, relative, mode);
  ++m_count;
  Changed();
  return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, std::u16string_view text) {
  return AddNode(sibling, text, nullptr, naAdd);
}
TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, std::u16string_view text) {
  return AddNode(sibling, text, nullptr, naAddFirst);
}
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, std::u16string_view text, void* data) {
  return AddNode(sibling, text, data, naAdd);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, std::u16string_view text) {
  return AddNode(parent, text, nullptr, naAddChild);
}
TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, std::u16string_view text) {
  return AddNode(parent, text, nullptr, naAddChildFirst);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, std::u16string_view text, void* data) {
  return AddNode(parent, text, data, naAddChild);
}
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, std::u16string_view text) {
  // Inserting needs a sibling to stand before, since Attach dereferences it for naInsert. Without
  // one the node goes to the end of the top level.
  return AddNode(sibling, text, nullptr, sibling ? naInsert : naAdd);
}
TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, std::u16string_view text, void* data) {
  return AddNode(sibling, text, data, sibling ? naInsert : naAdd);
}

void TTreeNodes::Attach(TTreeNode* node, TTreeNode* relative, TNodeAttachMode mode) {
  bool child = mode == naAddChild || mode == naAddChildFirst;
  // A child of no parent is a top-level node, so the child modes turn into their sibling
  // counterparts.
  if (child && !relative) mode = mode == naAddChild ? naAdd : naAddFirst, child = false;
  // Child modes hang the node under relative, sibling modes beside it; with no relative it goes to
  // the top level.
  TTreeNode* parent = child ? relative : relative ? relative->m_parent : nullptr;
  auto& list = parent ? parent->m_children : m_roots;
  node->m_parent = parent;
  std::size_t at = list.size();
  switch (mode) {
    case naAddFirst:
    case naAddChildFirst: at = 0; break;
    case naInsert: at = std::min(relative->SiblingIndex(), list.size()); break;
    default: break;
  }
  // The stored indexes of the siblings behind the new node are now one too low. They are left so,
  // and SiblingIndex corrects them when it is next asked.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), node);
  node->m_siblingIndex = at;
}

// Removes the node from its sibling list but keeps its children, its owner and the count. The
// parent is cleared last, because the list is found through it.
void TTreeNodes::Detach(TTreeNode* node) {
  auto& list = node->Siblings();
  if (std::size_t at = node->SiblingIndex(); at != TTreeNode::kNotPlaced)
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
  node->m_parent = nullptr;
}

// Frees a branch, descendants before the node itself, so OnDeletion reaches a parent after its
// children. The caller must have detached the node already.
void TTreeNodes::FreeNode(TTreeNode* node) {
  while (!node->m_children.empty()) {
    TTreeNode* child = node->m_children.back();
    node->m_children.pop_back();
    FreeNode(child);
  }
  // Comes before Recycle, because the OnDeletion handler may still need the node's text and data.
  m_tree->NodeGoing(node);
  --m_count;
  node->Recycle();
  // Recycle clears m_parent, so the spare chain can only be linked after it.
  node->m_parent = m_spares;
  m_spares = node;
}

void TTreeNodes::Delete(TTreeNode* node) {
  // Null and nodes of another tree are ignored without an error.
  if (!node || node->m_owner != this) return;
  Detach(node);
  FreeNode(node);
  Changed();
}

void TTreeNodes::Clear() {
  BeginUpdate();
  while (!m_roots.empty()) Delete(m_roots.back());
  EndUpdate();
}

void TTreeNodes::BeginUpdate() { ++m_updating; }

void TTreeNodes::EndUpdate() {
  // Only the outermost end lays out the rows. A call without a matching BeginUpdate does nothing,
  // so the counter cannot fall below zero.
  if (m_updating > 0 && --m_updating == 0) Changed();
}

// Counts in tree order from the first node, collapsed branches included. Each call walks from the
// start, so a loop over all indexes takes quadratic time; GetNext steps along directly.
TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0 || index >= m_count) throw EListError(u"List index out of bounds");
  TTreeNode* n = GetFirstNode();
  for (int i = 0; i < index; ++i) n = n->GetNext();
  return n;
}

void TTreeNodes::Changed() {
  // The rows are dropped even inside an update bracket, so a query made there gets current ones;
  // only the scroll correction and the repaint wait.
  m_tree->m_rowsValid = false;
  if (m_updating == 0) m_tree->NodesChanged();
}

// ---------------------------------------------------------------------------------------
// The tree view

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner), m_items(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetTabStop(true);
  EnsureScrollBars();
}

void TCustomTreeView::SetBorderStyle(TBorderStyle style) {
  if (style == m_borderStyle) return;
  m_borderStyle = style;
  // The border takes height from the rows, so the highest allowed top row can change.
  ClampTop();
  Invalidate();
}

TRect TCustomTreeView::ScrollBarArea() const {
  const int b = m_borderStyle == TBorderStyle::bsSingle ? kBorderWidth : 0;
  // The right and bottom edges never fall before the left and top ones. At a width of 3 with the
  // border, the right edge is max(2, 3 - 2) = 2, which leaves an empty area.
  return {b, b, std::max(b, Width() - b), std::max(b, Height() - b)};
}

// The vertical bar shows while the rows do not fit, and takes its width off the rows.
TRect TCustomTreeView::ClientRect() const {
  TRect r = ScrollBarArea();
  // Compared with the area including the bar's strip: its height does not depend on whether the
  // bar shows, so the answer cannot depend on itself.
  if (static_cast<int>(Rows().size()) > RowsFitting(r.Height()))
    r.Right = std::max(r.Left, r.Right - StyleServices().Metric(tmScrollBarExtent));
  return r;
}

// Counts whole rows only and never gives zero, so a very low control still scrolls by a row.
int TCustomTreeView::RowsFitting(int height) { return std::max(1, height / kItemHeight); }

void TCustomTreeView::UpdateScrollBars() {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The maximum is the last row's index, not the count. Ten rows give a range of 0 to 9, and with
  // a page of four the last position is 9 - 4 + 1 = 6, the same limit ClampTop sets.
  info.nMax = static_cast<int>(Rows().size()) - 1;
  info.nPage = static_cast<UINT>(RowsFitting(ScrollBarArea().Height()));
  info.nPos = m_top;
  EnsureScrollBars().SetInfo(SB_VERT, info);
}

TCustomTreeView::~TCustomTreeView() {
  // The edit is closed while its node still exists; the nodes go next. They are deleted by their
  // destructors, so OnDeletion is not raised for them.
  CancelEdit();
  m_items.reset();
}

void TCustomTreeView::SetImages(TCustomImageList* images) {
  // The request for a notice moves from the old list to the new one. The tree does not own the
  // list and relies on Notification to forget it in time.
  if (m_images) m_images->RemoveFreeNotification(this);
  m_images = images;
  if (images) images->FreeNotification(this);
  Invalidate();
}

void TCustomTreeView::SetStateImages(TCustomImageList* images) {
  if (m_stateImages) m_stateImages->RemoveFreeNotification(this);
  m_stateImages = images;
  if (images) images->FreeNotification(this);
  Invalidate();
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove) {
    // Without this, layout and drawing would go on using an image list that has been freed.
    if (AComponent == m_images) m_images = nullptr;
    if (AComponent == m_stateImages) m_stateImages = nullptr;
  }
}

void TCustomTreeView::SetIndent(int indent) {
  m_indent = std::max(0, indent);
  Invalidate();
}

void TCustomTreeView::SetMultiSelect(bool v) {
  m_multiSelect = v;
  // Changing the mode starts again from the current node alone. In single-select mode the set
  // holds just the current node, or nothing when there is none.
  m_selection.clear();
  if (m_selected) m_selection.push_back(m_selected);
  Invalidate();
}

bool TCustomTreeView::IsSelected(const TTreeNode* node) const {
  if (!node) return false;
  if (!m_multiSelect) return node == m_selected;
  return std::find(m_selection.begin(), m_selection.end(), node) != m_selection.end();
}

bool TCustomTreeView::CanChange(TTreeNode* node) {
  bool allow = true;
  if (OnChanging) OnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  NotifyAccessible(*this, aeFocus);
  if (OnChange) OnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  bool allow = true;
  if (OnExpanding) OnExpanding(this, node, allow);
  return allow;
}

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  if (OnCollapsing) OnCollapsing(this, node, allow);
  return allow;
}

// Only raises the event; the node is freed by the list of nodes.
void TCustomTreeView::Delete(TTreeNode* node) {
  if (OnDeletion) OnDeletion(this, node);
}

// The common step behind selection changes: it asks OnChanging, moves the current node, scrolls to
// it and raises OnChange. In multi-select mode the set of selected nodes is left to the caller.
// False means that a handler refused and nothing changed.
bool TCustomTreeView::MoveSelection(TTreeNode* node) {
  if (node == m_selected) return true;
  if (!CanChange(node)) return false;
  m_selected = node;
  if (!m_multiSelect) {
    m_selection.clear();
    if (node) m_selection.push_back(node);
  }
  if (node) node->MakeVisible();
  Invalidate();
  Change(node);
  return true;
}

void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (node && node->m_owner != m_items.get()) return;
  TTreeNode* before = m_selected;
  if (!MoveSelection(node)) return;
  // The size test catches a node that was already current among others. With A, B, C selected and
  // B current, selecting B moves nothing but still has to reduce the set from three nodes to one.
  if (m_multiSelect && (node != before || m_selection.size() != (node ? 1u : 0u))) {
    m_selection.clear();
    if (node) m_selection.push_back(node);
    m_anchor = node;
    Invalidate();
  }
}

// In multi-select mode the set and the anchor are cleared, while the current node stays where it
// is.
void TCustomTreeView::ClearSelection() {
  m_selection.clear();
  m_anchor = nullptr;
  if (!m_multiSelect) SetSelected(nullptr);
  Invalidate();
}

// Applies a click or key with its modifiers: Shift takes the range from the anchor, Ctrl adds or
// removes one node, and neither selects the node alone. In single-select mode the modifiers have
// no effect.
void TCustomTreeView::Select(TTreeNode* node, TShiftState shift) {
  if (!node) return;
  if (!m_multiSelect) return SetSelected(node);
  bool ctrl = (shift & ssCtrl) && (m_multiSelectStyle & msControlSelect);
  bool range = (shift & ssShift) && (m_multiSelectStyle & msShiftSelect) && m_anchor;
  bool siblingOnly = m_multiSelectStyle & msSiblingOnly;
  // A range between different parents is not allowed here, so the click counts as a Ctrl or plain
  // one instead.
  if (range && siblingOnly && m_anchor->m_parent != node->m_parent) range = false;
  // A refusal returns before the set and the anchor are touched.
  if (!MoveSelection(node)) return;
  if (range) {
    // From the anchor to the node, in the order shown (visible nodes only when asked),
    // siblings only when asked.
    std::vector<TTreeNode*> nodes;
    bool visibleOnly = m_multiSelectStyle & msVisibleOnly;
    // The node may lie before the anchor, so both positions are compared and the walk runs forward
    // from the earlier one.
    int a = m_anchor->AbsoluteIndex(), b = node->AbsoluteIndex();
    TTreeNode* from = a <= b ? m_anchor : node;
    TTreeNode* to = a <= b ? node : m_anchor;
    for (TTreeNode* n = from; n; n = visibleOnly ? n->GetNextVisible() : n->GetNext()) {
      if (!siblingOnly || n->m_parent == node->m_parent) nodes.push_back(n);
      if (n == to) break;
    }
    // The anchor stays put, so the next Shift selection starts from it again. With the anchor at
    // row 2, Shift on row 5 selects 2 to 5, and then Shift on row 0 selects 0 to 2.
    m_selection = std::move(nodes);
  } else if (ctrl) {
    if (siblingOnly && !m_selection.empty() && m_selection.front()->m_parent != node->m_parent) m_selection.clear();
    auto it = std::find(m_selection.begin(), m_selection.end(), node);
    // A selected node is taken out only while others remain, so Ctrl cannot empty the selection.
    // The node taken out is still the current one and becomes the anchor.
    if (it != m_selection.end() && m_selection.size() > 1)
      m_selection.erase(it);
    else if (it == m_selection.end())
      m_selection.push_back(node);
    m_anchor = node;
  } else {
    m_selection.assign(1, node);
    m_anchor = node;
  }
  Invalidate();
}

// Builds the list of shown nodes on demand and keeps it until m_rowsValid is cleared. Code that
// changes the structure or an expanded flag must clear it, and the reference should not be held
// across such a change.
const std::vector<TTreeNode*>& TCustomTreeView::Rows() const {
  if (!m_rowsValid) {
    m_rows.clear();
    for (TTreeNode* n = m_items->GetFirstNode(); n; n = n->GetNextVisible()) m_rows.push_back(n);
    m_rowsValid = true;
  }
  return m_rows;
}

// Searches the rows from the top; -1 means the node is null or hidden under a collapsed ancestor.
int TCustomTreeView::RowOf(const TTreeNode* node) const {
  const auto& rows = Rows();
  auto it = std::find(rows.begin(), rows.end(), node);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int TCustomTreeView::VisibleRowCount() const { return RowsFitting(ClientHeight()); }

TTreeNode* TCustomTreeView::TopItem() const {
  const auto& rows = Rows();
  return m_top < static_cast<int>(rows.size()) ? rows[m_top] : nullptr;
}

// A hidden node is ignored rather than revealed. Near the end the node cannot reach the top: with
// ten rows and four visible, asking for row 8 gives a top of 6.
void TCustomTreeView::SetTopItem(TTreeNode* node) {
  int row = RowOf(node);
  if (row < 0) return;
  m_top = row;
  ClampTop();
  Invalidate();
}

void TCustomTreeView::ClampTop() {
  int rows = static_cast<int>(Rows().size());
  // The inner max matters when the rows fit: the difference is then negative, and std::clamp needs
  // an upper bound not below the lower one.
  m_top = std::clamp(m_top, 0, std::max(0, rows - VisibleRowCount()));
}

void TCustomTreeView::SetHorzScrollPos(int pos) {
  m_scrollX = std::max(0, pos);
  Invalidate();
}

void TCustomTreeView::WndProc(TMessage& Message) {
  if (Message.Msg == WM_VSCROLL || Message.Msg == WM_HSCROLL) {
    bool vertical = Message.Msg == WM_VSCROLL;
    int page = vertical ? VisibleRowCount() : ClientWidth();
    int line = vertical ? 1 : 5;
    // A reference, so the requested position is written straight to the field for that direction.
    // The top row counts rows and the horizontal offset counts pixels, hence the different steps.
    int& pos = vertical ? m_top : m_scrollX;
    pos = EnsureScrollBars().Requested(Message, pos, line, page);
    if (vertical)
      ClampTop();
    else
      m_scrollX = std::clamp(m_scrollX, 0, 1 << 20);
    Invalidate();
    Message.Result = 0;
    return;
  }
  TWinControl::WndProc(Message);
}

bool TCustomTreeView::DragScroll(int Y) {
  TTreeNode* before = TopItem();
  const TRect client = ClientRect();
  if (Y - client.Top <= kDragScrollTop)
    Perform(WM_VSCROLL, SB_LINEUP);
  else if (client.Bottom - Y < kDragScrollBottom)
    Perform(WM_VSCROLL, SB_LINEDOWN);
  // Reports whether the view moved, so the result is false once the end is reached.
  return TopItem() != before;
}

int TCustomTreeView::ButtonLeft(const TTreeNode* node) const {
  // Without root buttons everything moves one column left. At an indent of 19, a level 2 node
  // starts at 38 with them and at 19 without. A top-level node then gets -19, which puts its
  // images exactly at the left edge.
  int columns = node->Level() + (m_showRoot ? 1 : 0) - 1;
  return ClientRect().Left + columns * m_indent - m_scrollX;
}

int TCustomTreeView::ImagesLeft(const TTreeNode* node) const { return ButtonLeft(node) + m_indent; }

// The state image takes space only on nodes that have one. The ordinary image's width is reserved
// for every node, so labels do not shift when a node has no image. One pixel separates image and
// label.
int TCustomTreeView::LabelLeft(const TTreeNode* node) const {
  int x = ImagesLeft(node);
  if (m_stateImages && node->m_stateIndex >= 0) x += m_stateImages->Width();
  if (m_images) x += m_images->Width();
  return x + (m_images ? 1 : 0);
}

int TCustomTreeView::LabelWidth(const TTreeNode* node) const {
  // Measured in the control's font, leaving the canvas as a draw handler set it.
  TCanvas& c = const_cast<TCustomTreeView*>(this)->ControlCanvas();
  TFont kept;
  kept.Assign(c.Font());
  c.Font().Assign(Font());
  int width = c.TextWidth(node->m_text) + 2 * kLabelPadding;
  c.Font().Assign(kept);
  return width;
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) const {
  (void)x;
  y -= ClientRect().Top;
  // Tested before the division, which rounds toward zero and would make a point just above the
  // rows hit the top one.
  if (y < 0) return nullptr;
  const auto& rows = Rows();
  std::size_t row = static_cast<std::size_t>(m_top + y / kItemHeight);
  return row < rows.size() ? rows[row] : nullptr;
}

// Walks the row from left to right, so each test may assume that x lies beyond the parts before
// it. The positions come from the same functions that drawing uses and must stay in step with it.
THitTests TCustomTreeView::GetHitTestInfoAt(int x, int y) const {
  const TRect client = ClientRect();
  if (THitTests outside = HitTestsOutside(x - client.Left, y - client.Top, client.Width(), client.Height()))
    return outside;
  TTreeNode* node = GetNodeAt(x, y);
  if (!node) return htNowhere;
  int button = ButtonLeft(node), images = ImagesLeft(node);
  // Without a state image this part has no width, and its test below can never match.
  int stateRight = images + (m_stateImages && node->m_stateIndex >= 0 ? m_stateImages->Width() : 0);
  int label = LabelLeft(node);
  if (x < button) return htOnIndent;
  if (x < images)
    return (m_showButtons && node->HasChildren() && (node->Level() > 0 || m_showRoot)) ? htOnButton : htOnIndent;
  if (x < stateRight) return htOnStateIcon | htOnItem;
  if (x < label) return htOnIcon | htOnItem;
  if (x < label + LabelWidth(node)) return htOnLabel | htOnItem;
  return htOnRight;
}

TEdit* TCustomTreeView::EditControl() const { return m_editor; }

void TCustomTreeView::CancelEdit() {
  if (!m_editor) return;
  TLabelEditor* editor = m_editor;
  // The fields are cleared before closing, so a call that comes back into EndEdit or CancelEdit
  // meanwhile finds no edit in progress.
  m_editor = nullptr;
  m_editing = nullptr;
  TLabelEditor::Close(editor, *this);
}

void TCustomTreeView::FullExpand() {
  m_items->BeginUpdate();
  for (TTreeNode* n = m_items->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
  m_items->EndUpdate();
}

void TCustomTreeView::FullCollapse() {
  m_items->BeginUpdate();
  for (TTreeNode* n = m_items->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
  m_items->EndUpdate();
}

void TCustomTreeView::NodesChanged() {
  m_rowsValid = false;
  if (m_items && m_items->Updating()) return;
  // Clamping builds the rows again, a walk over all shown nodes, so it is done only after nodes
  // were removed. The flag survives an update bracket, since the return above leaves it set.
  if (m_rowsShrank) {
    m_rowsShrank = false;
    ClampTop();
  }
  Invalidate();
}

// Clears every pointer the tree keeps to a node about to be recycled: the edit, the selected set,
// the anchor and the current node. A new field that points to a node must be cleared here too.
void TCustomTreeView::NodeGoing(TTreeNode* node) {
  // The event comes first, while the node is still complete.
  Delete(node);
  if (m_editing == node) CancelEdit();
  std::erase(m_selection, node);
  if (m_anchor == node) m_anchor = nullptr;
  m_rowsShrank = true;
  if (m_selected == node) {
    // The selection passes to a neighbour, as the control does (its refusal cannot keep
    // a node that is gone).
    m_selected = nullptr;
    if (!Destroying()) Change(nullptr);
  }
  m_rowsValid = false;
}

void TCustomTreeView::Toggle(TTreeNode* node) { node->SetExpanded(!node->m_expanded); }

void TCustomTreeView::SetBounds(int left, int top, int width, int height) {
  bool resized = width != Width() || height != Height();
  // The editor was placed for the old size. A move without a change of size keeps the edit open.
  if (resized) CancelEdit();
  TWinControl::SetBounds(left, top, width, height);
}

// Enter and Escape belong to a label being edited; otherwise, in a dialog, they are the
// default and cancel buttons' (a tree of choices with OK and Cancel below it).
bool TCustomTreeView::WantsKey(WORD key, TShiftState) const {
  return IsEditing() && (key == VK_RETURN || key == VK_ESCAPE);
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  CancelEdit();
  // Kept for GetDragImages, which works out from it where the pointer holds the picture.
  m_pressedAt = {X, Y};
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft) return;
  TTreeNode* node = GetNodeAt(X, Y);
  if (!node) return;
  THitTests hit = GetHitTestInfoAt(X, Y);
  // The second press of a double click toggles the node when it falls on the item, and does not
  // select.
  if (Shift & ssDouble) {
    if (hit & htOnItem) Toggle(node);
    return;
  }
  // A press on the button opens or closes the node without selecting it.
  if (hit & htOnButton) return Toggle(node);
  if (hit & (htOnItem | htOnRight | htOnIndent)) Select(node, Shift);
}

void TCustomTreeView::KeyDown(WORD& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // A key of 0 was already used by the inherited handling, and during an edit the keys belong to
  // the editor.
  if (Key == 0 || IsEditing()) return;
  TTreeNode* n = m_selected;
  switch (Key) {
    case VK_F2:
      if (n) n->EditText();
      return;
    case VK_DOWN:
      if (!n) return SetSelected(m_items->GetFirstNode());
      // Ctrl is removed so that moving by key selects the next node instead of toggling it in the
      // set; Shift is kept and extends the range.
      if (TTreeNode* next = n->GetNextVisible()) Select(next, Shift & ~ssCtrl);
      return;
    case VK_UP:
      if (n)
        if (TTreeNode* prev = n->GetPrevVisible()) Select(prev, Shift & ~ssCtrl);
      return;
    case VK_HOME:
      if (!Rows().empty()) Select(Rows().front(), Shift & ~ssCtrl);
      return;
    case VK_END:
      if (!Rows().empty()) Select(Rows().back(), Shift & ~ssCtrl);
      return;
    case VK_RIGHT:
      if (!n) return;
      if (!n->HasChildren()) return;
      // The first press opens the node and the next one goes to its first child. The left arrow
      // does the reverse: it closes the node, then goes to the parent.
      if (!n->m_expanded)
        n->SetExpanded(true);
      else if (n->GetFirstChild())
        Select(n->GetFirstChild());
      return;
    case VK_LEFT:
      if (!n) return;
      if (n->m_expanded)
        n->SetExpanded(false);
      else if (n->m_parent)
        Select(n->m_parent);
      return;
    case VK_ADD:
      if (n) n->SetExpanded(true);
      return;
    case VK_SUBTRACT:
      if (n) n->SetExpanded(false);
      return;
    default: return;
  }
}

void TCustomTreeView::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  if (Key < u' ' || Key == 0x7F || IsEditing()) return;
  // Alt with a letter is a menu's key (Ctrl with Alt types a character).
  if (GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0) return;
  SelectByTyping(Key);
  // Marks the character as used.
  Key = 0;
}

void TCustomTreeView::SelectByTyping(char16_t c) {
  const std::vector<TTreeNode*>& rows = Rows();
  // The search covers only the shown rows, from the current one, or from -1 when nothing is
  // selected. It finishes before Select, which may cause the rows to be built again.
  const int found = m_typeAhead.Find(c, static_cast<int>(rows.size()), m_selected ? RowOf(m_selected) : -1,
                                     [&rows](int row) { return rows[row]->Text(); });
  if (found >= 0) Select(rows[found]);
}

void TCustomTreeView::DrawNode(TTreeNode* node, TCustomDrawState state, bool paintImages) {
  TCanvas& c = ControlCanvas();
  TRect row = node->DisplayRect(false);
  int mid = row.Top + kItemHeight / 2;
  int button = ButtonLeft(node);
  bool hasButtonColumn = node->Level() > 0 || m_showRoot;
  // The lines go first, because the button's box is filled over them.
  if (m_showLines && hasButtonColumn) DrawLines(node, row);
  if (m_showButtons && hasButtonColumn && node->HasChildren()) {
    int x = button + m_indent / 2;
    // Right and bottom are exclusive, so the box is 9 by 9 pixels with its centre at x and mid.
    TRect box{x - 4, mid - 4, x + 5, mid + 5};
    c.Brush().SetColor(clWindow);
    c.FillRect(box);
    StyleServices().DrawElement(c, teTreeExpander, node->m_expanded ? tsChecked : tsNormal, box);
  }
  int x = ImagesLeft(node);
  if (m_stateImages && node->m_stateIndex >= 0) {
    if (paintImages) m_stateImages->Draw(c, x, row.Top, node->m_stateIndex);
    x += m_stateImages->Width();
  }
  if (m_images) {
    // A selected node without an image of its own for that state keeps the ordinary one.
    int index = (state & cdsSelected) && node->m_selectedIndex >= 0 ? node->m_selectedIndex : node->m_imageIndex;
    if (paintImages) m_images->Draw(c, x, row.Top + (kItemHeight - m_images->Height()) / 2, index, Enabled());
  }
  TRect label = node->DisplayRect(true);
  TFont font;
  // The font may have been set by a draw handler. It is kept so that the highlight colour does not
  // reach the handler called after painting.
  font.Assign(c.Font());
  if (state & cdsSelected) {
    // With the focus the label gets the highlight colours. Without it, the label is filled with
    // the button face colour, or not at all when m_hideSelection is set.
    bool active = Focused() || !m_hideSelection;
    c.Brush().SetColor(Focused() ? clHighlight : clBtnFace);
    if (active) {
      c.FillRect(label);
      if (Focused()) c.Font().SetColor(clHighlightText);
    }
  }
  // The text must not paint a background of its own over the fill beneath it.
  c.Brush().SetStyle(bsClear);
  c.TextOut(label.Left + kLabelPadding, label.Top + kTextTop, node->m_text);
  c.Brush().SetStyle(bsSolid);
  c.Font().Assign(font);
}

void TCustomTreeView::DrawLines(const TTreeNode* node, const TRect& row) {
  TCanvas& c = ControlCanvas();
  TColor kept = c.Brush().Color();
  c.Brush().SetColor(clGray);
  const int mid = row.Top + kItemHeight / 2;
  const int x = ButtonLeft(node) + m_indent / 2;
  // Up to the sibling above or the parent (the very first node has neither), down to the
  // next sibling, and across to the node's image.
  const bool first = !node->m_parent && !node->GetPrevSibling();
  // The end is not included, so mid + 1 brings a last child's line down to the middle row of
  // pixels, where the horizontal line starts.
  DottedLine(c, x, first ? mid : row.Top, x, node->GetNextSibling() ? row.Bottom : mid + 1);
  DottedLine(c, x, mid, ButtonLeft(node) + m_indent, mid);
  for (const TTreeNode* p = node->m_parent; p; p = p->m_parent) {
    if (!p->m_parent && !m_showRoot) break;  // the top level has no button column
    // An ancestor's line passes through this row only if that ancestor has a later sibling to lead
    // to.
    if (!p->GetNextSibling()) continue;
    const int px = ButtonLeft(p) + m_indent / 2;
    DottedLine(c, px, row.Top, px, row.Bottom);
  }
  c.Brush().SetColor(kept);
}

TDragImageList* TCustomTreeView::GetDragImages() {
  // Asked again during the drag (to hide or show the image), the picture stays.
  if (m_dragImages && m_dragImages->Dragging()) return m_dragImages.get();
  TTreeNode* node = m_selected;
  if (!node || !node->IsVisible()) return nullptr;
  int left = ImagesLeft(node);
  TRect label = node->DisplayRect(true);
  int width = std::max(1, label.Right - left);
  if (!m_dragImages) m_dragImages = std::make_unique<TDragImageList>(nullptr);
  m_dragImages->SetWidth(width);
  m_dragImages->SetHeight(kItemHeight);
  m_dragImages->Clear();
  // Painted on transparent pixels: the smoothed edges of the label and the image blend with
  // whatever the picture passes over.
  m_dragImages->AddPainted([&](TCanvas& c) {
    c.Font().Assign(Font());
    if (m_images && node->m_imageIndex >= 0)
      m_images->Draw(c, 0, (kItemHeight - m_images->Height()) / 2, node->m_imageIndex);
    c.Brush().SetStyle(bsClear);
    c.TextOut(label.Left - left + kLabelPadding, kTextTop, node->m_text);
  });
  // The pressed point is given relative to the picture's corner, so the picture stays under the
  // pointer where it was taken. A press at x = 50 with the picture starting at 38 gives 12.
  m_dragImages->SetDragImage(0, m_pressedAt.X - left, m_pressedAt.Y - label.Top);
  return m_dragImages.get();
}

void TCustomTreeView::Paint() {
  TCanvas& c = ControlCanvas();
  c.Brush().SetColor(Color());
  c.FillRect(ClientRect());
  const auto& rows = Rows();
  // One more than the whole rows, for a row partly visible at the bottom.
  int visible = VisibleRowCount() + 1;
  for (int i = m_top; i < static_cast<int>(rows.size()) && i < m_top + visible; ++i) {
    TTreeNode* node = rows[i];
    TCustomDrawState state = 0;
    if (IsSelected(node)) state |= cdsSelected;
    if (node == m_selected && Focused()) state |= cdsFocused;
    if (!Enabled()) state |= cdsDisabled;
    // Set afresh for each row, since a handler may have changed the canvas for the row before.
    c.Font().Assign(Font());
    c.Brush().SetColor(Color());
    c.Brush().SetStyle(bsSolid);
    c.Pen().SetColor(clBlack);
    bool defaultDraw = true, paintImages = true;
    if (OnCustomDrawItem) OnCustomDrawItem(this, node, state, defaultDraw);
    if (defaultDraw && OnAdvancedCustomDrawItem)
      OnAdvancedCustomDrawItem(this, node, state, cdPrePaint, paintImages, defaultDraw);
    // A handler that draws the node itself ends the work here: neither the default drawing nor the
    // event after painting follows.
    if (!defaultDraw) continue;
    DrawNode(node, state, paintImages);
    if (OnAdvancedCustomDrawItem) {
      bool unusedDefault = true;
      OnAdvancedCustomDrawItem(this, node, state, cdPostPaint, paintImages, unusedDefault);
    }
  }
  // The border last: rows cut off at the sides end under it.
  if (m_borderStyle == TBorderStyle::bsSingle) SunkenBorder(c, Rect(0, 0, Width(), Height()));
}

}  // namespace vcl
