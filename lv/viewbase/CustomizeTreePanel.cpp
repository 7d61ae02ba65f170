/*
 * Builds a fixed tree of check-box items from one table and moves their states between the tree
 * and the caller's record. A row number ties everything together: it indexes the table and the
 * node array, and each node carries it as its data. LoadState must run first, since it creates the
 * nodes and keeps the pointer that SaveState writes through. In between, a click or the space bar
 * ends in Toggle, which changes a node's state index, and the drawing handler paints the picture
 * of that index. The record itself changes only in SaveState.
 */
#include "lv/viewbase/CustomizeTreePanel.h"

#include <cstdint>

#include "lv/LvStrings.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/Graphics.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"

using namespace vcl;
using presenters::ProjectManagerState;

namespace {

enum class ETabSuffix { kNone, kTab };

// One row of the tree. A parent must stand before its children in the table, because LoadState
// looks the parent's node up among those it has already created.
struct Item {
  unsigned caption;
  ETabSuffix suffix;
  int picture;
  bool ProjectManagerState::*flag;  // null: the item has no check box
  int parent;                       // the row of its parent; -1 for the top item
};

// Positions in the table below. Inserting or moving a row there means adjusting these numbers,
// otherwise the wrong nodes are expanded or paired as twins.
constexpr int kProjectRow = 0, kManagementRow = 5;
constexpr int kFinancialTabRow = 3, kFinancialRow = 9;

// clang-format off
constexpr Item kItems[TCustomizeProjectManagerTreePanel::kItemCount] = {
    {IDS_CUSTOMIZE_PROJECT, ETabSuffix::kNone, 0, nullptr, -1},
    {IDS_TH_PROJECT_DATA, ETabSuffix::kTab, 0, &ProjectManagerState::ProjectData, kProjectRow},
    {IDS_TH_PROJECT_SUMMARY, ETabSuffix::kTab, 12, &ProjectManagerState::ProjectSummary, kProjectRow},
    {IDS_TH_FINANCIAL_TAB, ETabSuffix::kTab, 8, &ProjectManagerState::Financial, kProjectRow},
    {IDS_TH_CAPABILITY_METRICS, ETabSuffix::kTab, 13, &ProjectManagerState::CapabilityMetrics, kProjectRow},
    {IDS_CUSTOMIZE_MANAGEMENT, ETabSuffix::kNone, 1, nullptr, kProjectRow},
    {IDS_TITLE_HOME, ETabSuffix::kNone, 2, &ProjectManagerState::ProjectToday, kManagementRow},
    {IDS_TITLE_TEAM, ETabSuffix::kNone, 3, &ProjectManagerState::Team, kManagementRow},
    {IDS_TITLE_TASKS, ETabSuffix::kNone, 4, &ProjectManagerState::Tasks, kManagementRow},
    {IDS_TH_FINANCIAL_TAB, ETabSuffix::kNone, 8, &ProjectManagerState::Financial, kManagementRow},
    {IDS_TITLE_PROCESS_DATA, ETabSuffix::kNone, 5, &ProjectManagerState::ProcessMap, kManagementRow},
    {IDS_TITLE_METRICS, ETabSuffix::kNone, 6, &ProjectManagerState::YMetrics, kManagementRow},
    {IDS_TITLE_RELATED_DOCUMENTS, ETabSuffix::kNone, 7, &ProjectManagerState::RelatedDocs, kManagementRow},
    {IDS_TITLE_CUSTOM_CATEGORIES, ETabSuffix::kNone, 9, &ProjectManagerState::Custom, kManagementRow},
};
// clang-format on

int RowOf(const TTreeNode& node) { return static_cast<int>(reinterpret_cast<std::intptr_t>(node.Data())); }

std::u16string CaptionOf(const Item& item) {
  std::u16string caption = LoadLvString(item.caption);
  // The suffix is a separate string resource, so one caption serves both financial rows: row 3
  // shows it with the suffix, row 9 without.
  if (item.suffix == ETabSuffix::kTab) caption += LoadLvString(IDS_CUSTOMIZE_TAB_SUFFIX);
  return caption;
}

// A check box of 13 units, centred in a state picture; ticked for csChecked.
void DrawCheckBox(TCanvas& canvas, ECheckState state) {
  const TRect box = Rect(2, 1, 15, 14);
  canvas.Brush().SetColor(clWindow);
  canvas.Pen().SetColor(clGrayText);
  canvas.Rectangle(box);
  if (state != csChecked) return;
  canvas.Pen().SetColor(clWindowText);
  // Two strokes one unit apart make the tick thicker: (5,7) to (7,9) to (12,4), then the same path
  // one unit lower.
  for (int thick = 0; thick < 2; ++thick) {
    canvas.MoveTo(5, 7 + thick);
    canvas.LineTo(7, 9 + thick);
    canvas.LineTo(12, 4 + thick);
  }
}

}  // namespace

// The label, tree and image list are created with the frame as their owner, which frees them; that
// is why the members are plain pointers and the destructor has nothing to do.
TCustomizeProjectManagerTreePanel::TCustomizeProjectManagerTreePanel(TComponent* AOwner) : TFrame(AOwner) {
  SetName(u"CustomizeProjectManagerTreePanel");
  SetBounds(0, 0, 320, 312);
  stInfo = new TLabel(this);
  stInfo->SetName(u"stInfo");
  stInfo->SetParent(this);
  stInfo->SetBounds(8, 6, 304, 30);
  stInfo->SetWordWrap(true);
  stInfo->SetCaption(LoadLvString(IDS_CUSTOMIZE_TREE_INFO));
  tvProjectManager = new TTreeView(this);
  tvProjectManager->SetName(u"tvProjectManager");
  tvProjectManager->SetParent(this);
  tvProjectManager->SetBounds(8, 38, 304, 266);
  tvProjectManager->SetAnchors(akLeft | akTop | akRight | akBottom);
  tvProjectManager->SetReadOnly(true);
  tvProjectManager->SetDoubleBuffered(true);
  tvProjectManager->SetIndent(18);
  // With buttons, lines and root marks off, the tree offers no fold control of its own;
  // OnNodeCollapsing refuses the other ways to fold an item.
  tvProjectManager->SetShowButtons(false);
  tvProjectManager->SetShowLines(false);
  tvProjectManager->SetShowRoot(false);
  tvProjectManager->SetHideSelection(false);
  // Without the module the tree still works, only without item pictures.
  if (UIModule) tvProjectManager->SetImages(UIModule->imlItemImages);
  imlCustomDrawImages = new TImageList(this);
  imlCustomDrawImages->SetName(u"imlCustomDrawImages");
  FillStatePictures();
  stInfo->SetFocusControl(tvProjectManager);
  // The handlers capture the frame, which owns the tree they are attached to.
  tvProjectManager->OnAdvancedCustomDrawItem = [this](TCustomTreeView* s, TTreeNode* n, TCustomDrawState st,
                                                      TCustomDrawStage stage, bool& images,
                                                      bool& draw) { OnDrawNode(s, n, st, stage, images, draw); };
  tvProjectManager->OnClick = [this](TObject* s) { OnTreeClick(s); };
  tvProjectManager->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnProjectManagerMouseDown(s, b, sh, x, y);
  };
  tvProjectManager->OnKeyPress = [this](TObject* s, char16_t& key) { OnTreeKeyPress(s, key); };
  tvProjectManager->OnCollapsing = [this](TObject* s, TTreeNode* n, bool& allow) { OnNodeCollapsing(s, n, allow); };
}

TCustomizeProjectManagerTreePanel::~TCustomizeProjectManagerTreePanel() = default;

void TCustomizeProjectManagerTreePanel::FillStatePictures() {
  constexpr TColor kMask = clFuchsia;
  imlCustomDrawImages->SetWidth(kStatePictureWidth);
  imlCustomDrawImages->SetHeight(TCustomTreeView::kItemHeight);
  TBitmap picture;
  picture.SetSize(kStatePictureWidth, TCustomTreeView::kItemHeight);
  // The order of this list must match the values of ECheckState, because a node's state index is
  // used directly as the picture's index: 0 unchecked, 1 checked, 2 no box.
  for (ECheckState state : {csUnchecked, csChecked, csNoCheckBox}) {
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(kMask);
    // One bitmap serves all three pictures, so each pass first paints over the box of the pass
    // before.
    canvas.FillRect(Rect(0, 0, kStatePictureWidth, TCustomTreeView::kItemHeight));
    // The picture for an item without a box stays entirely in the mask colour and so is
    // transparent, which lets OnDrawNode draw for every node without testing its state.
    if (state != csNoCheckBox) DrawCheckBox(canvas, state);
    imlCustomDrawImages->AddMasked(&picture, kMask);
  }
}

void TCustomizeProjectManagerTreePanel::LoadState(ProjectManagerState& state) {
  m_state = &state;
  TTreeNodes& nodes = tvProjectManager->Items();
  nodes.BeginUpdate();
  // A second call starts over: the old nodes go, and the loop replaces every pointer in m_items.
  nodes.Clear();
  for (int row = 0; row < kItemCount; ++row) {
    const Item& item = kItems[row];
    TTreeNode* parent = item.parent < 0 ? nullptr : m_items[item.parent];
    TTreeNode* node = nodes.AddChildObject(parent, CaptionOf(item), reinterpret_cast<void*>(std::intptr_t{row}));
    node->SetImageIndex(item.picture);
    // The same picture for the selected state, so that an item's icon does not change when it is
    // selected.
    node->SetSelectedIndex(item.picture);
    // An item without a flag gets no box; otherwise the flag is read through the member pointer.
    // Rows 3 and 9 name the same flag, so the twins start out equal.
    node->SetStateIndex(!item.flag ? csNoCheckBox : state.*item.flag ? csChecked : csUnchecked);
    m_items[row] = node;
  }
  // Expanding waits until the loop has added the children, since a node without children has
  // nothing to expand.
  m_items[kProjectRow]->SetExpanded(true);
  m_items[kManagementRow]->SetExpanded(true);
  nodes.EndUpdate();
}

void TCustomizeProjectManagerTreePanel::SaveState() {
  // Before LoadState there is neither a record nor a node to read.
  if (!m_state) return;
  for (int row = 0; row < kItemCount; ++row)
    if (kItems[row].flag && row != kFinancialRow) m_state->*kItems[row].flag = StateOf(*m_items[row]) == csChecked;
}

TTreeNode* TCustomizeProjectManagerTreePanel::ItemNode(int row) const {
  return row >= 0 && row < kItemCount ? m_items[row] : nullptr;
}

ECheckState TCustomizeProjectManagerTreePanel::StateOf(const TTreeNode& node) {
  return static_cast<ECheckState>(node.StateIndex());
}

void TCustomizeProjectManagerTreePanel::Toggle(TTreeNode* node) {
  // Also covers the null that comes from the space bar when nothing is selected.
  if (!node || StateOf(*node) == csNoCheckBox) return;
  const ECheckState flipped = StateOf(*node) == csChecked ? csUnchecked : csChecked;
  node->SetStateIndex(flipped);
  const int row = RowOf(*node);
  // The twin is set directly rather than through Toggle, which would bounce back and forth between
  // the two rows. Ticking row 9 ticks row 3 as well; SaveState relies on this, as it skips row 9
  // and takes the flag from row 3 alone.
  if (row == kFinancialRow || row == kFinancialTabRow)
    m_items[row == kFinancialRow ? kFinancialTabRow : kFinancialRow]->SetStateIndex(flipped);
  // The whole tree is repainted because the twin's box may have changed on another line.
  tvProjectManager->Invalidate();
}

void TCustomizeProjectManagerTreePanel::OnDrawNode(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState,
                                                   TCustomDrawStage Stage, bool&, bool&) {
  // Draws only after the tree has painted the item, so that the item's own painting can't cover
  // the box.
  if (Stage != cdPostPaint) return;
  const int scroll = static_cast<TTreeView*>(Sender)->HorzScrollPos();
  // The box moves with the scrolled content: at a scroll position of 30 it is drawn from x = -30.
  imlCustomDrawImages->Draw(Sender->Canvas(), -scroll, Node->DisplayRect(false).Top, Node->StateIndex());
}

void TCustomizeProjectManagerTreePanel::OnProjectManagerMouseDown(TObject*, TMouseButton Button, TShiftState, int X,
                                                                  int Y) {
  // OnClick brings no coordinates, so the place of the left press is kept here for OnTreeClick.
  if (Button == TMouseButton::mbLeft) m_pressedAt = {X, Y};
}

void TCustomizeProjectManagerTreePanel::OnTreeClick(TObject*) {
  const TPoint at = m_pressedAt;
  // The press is used up at once: a click event without a new left press finds -1 and toggles
  // nothing.
  m_pressedAt = {-1, -1};
  if (at.X < 0 || at.X > kCheckBoxWidth) return;
  // Walks the visible nodes from the top. DisplayRect(false) covers the full line and not just the
  // caption, so it contains a point at the left edge where the box is.
  for (TTreeNode* node = tvProjectManager->Items().GetFirstNode(); node; node = node->GetNextVisible())
    if (node->DisplayRect(false).Contains(at)) return Toggle(node);
}

void TCustomizeProjectManagerTreePanel::OnTreeKeyPress(TObject*, char16_t& Key) {
  if (Key == u' ') Toggle(tvProjectManager->Selected());
}

void TCustomizeProjectManagerTreePanel::OnNodeCollapsing(TObject*, TTreeNode*, bool& AllowCollapse) {
  // Refused for every node, so once LoadState has expanded the two parents all items remain
  // reachable.
  AllowCollapse = false;
}
