// The automatic layout, the title above it, the widths of idea nodes and the layout
// settings: defaults per user and kind from the settings store, values per document in
// its property map.

#include "core/document/PropertyMap.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/NumberUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/LayoutDialog.h"
#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/TreeLayout.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// The gap between the title and the diagram below it (twips).
constexpr int kTitleGap = 720;
// The layouts' margin without a title (twips).
constexpr int kLayoutMargin = 360;
// The title node a new title starts as (twips).
constexpr int kTitleWidth = 5040, kTitleHeight = 720, kTitleTop = 360;

// A settings key for one kind of diagram, with the values used when the user's settings hold none
// under it.
struct TLayoutDefaults {
  const char16_t* key;
  int type, direction;
};

// By kind: 0 CT tree, 1 idea map, 2 fishbone; the last row for any other kind.
constexpr TLayoutDefaults kLayoutDefaults[] = {
    {u"\\General\\Brainstorm\\CTTree", blTree, 3},
    {u"\\General\\Brainstorm\\Brainstorm", blTree, 2},
    {u"\\General\\Brainstorm\\CauseEffect", blFishbone, 1},
    {u"\\General\\Brainstorm", blFishbone, 1},
};

// The table has four rows, so kOther is 3: kinds 0 to 2 take their own row, while -1 or 7 takes
// the last.
const TLayoutDefaults& LayoutDefaultsOf(int kind) {
  constexpr int kOther = static_cast<int>(std::size(kLayoutDefaults)) - 1;
  return kLayoutDefaults[kind >= 0 && kind < kOther ? kind : kOther];
}

// One per-document key: written with its default when missing, then read back.
struct TOptionKey {
  // Each row sets exactly one of number and flag, the other being null; this decides whether the
  // value is stored as an integer or as value != 0.
  const char16_t* key;
  int TBrainstormOptions::*number;
  bool TBrainstormOptions::*flag;
  int fallback;  // for the layout type and direction the kind's default replaces it
};

// In the order in which the keys are written.
// clang-format off
const TOptionKey kOptionKeys[] = {
    {u"\\Layout\\Type",                &TBrainstormOptions::layoutType,      nullptr, -1},
    {u"\\Layout\\Direction",           &TBrainstormOptions::layoutDirection, nullptr, -1},
    {u"\\Layout\\ChangeOutlineLayout", nullptr, &TBrainstormOptions::changeOutlineLayout, 1},
    {u"\\Layout\\ChangeLevel",         &TBrainstormOptions::changeLevel,     nullptr, 2},
    {u"\\Layout\\ShapeWidthType",      &TBrainstormOptions::shapeWidthType,  nullptr, 0},
    {u"\\Layout\\GrowMaxWidth",        &TBrainstormOptions::growMaxWidth,    nullptr, 1440},
    {u"\\Layout\\FixWidth",            &TBrainstormOptions::fixWidth,        nullptr, 1440},
    {u"\\Layout\\OverrideWidths",      nullptr, &TBrainstormOptions::overrideWidths, 0},
    {u"\\View\\Priorities",            nullptr, &TBrainstormOptions::priorityMarkers, 1},
    {u"\\View\\CommentIcons",          nullptr, &TBrainstormOptions::commentMarkers, 1},
    {u"\\View\\HyperlinkIcons",        nullptr, &TBrainstormOptions::hyperlinkMarkers, 1},
};
// clang-format on

int ReadKey(CPropertyMap& map, const char16_t* key, int fallback) {
  // A missing key is written, not just assumed, so the document carries its own value from then on
  // and later changes of the user's defaults do not reach it.
  if (!map.Contains(key, false)) map.SetValue(key, groundwork::BaseIntToStr(fallback, 10).c_str());
  return groundwork::BaseStrToInt(map.FindValue(key), 0);
}

}  // namespace

void TBrainstormView::OnApplyOptions() {
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  if (!settings) return;
  CSettingsUpdate update(settings);
  // The display units are read on every call; everything after the next test happens once per
  // view.
  SetDisplayUnits(ReadSettingInt(settings, u"\\General\\Display", u"DisplayUnits", 0));
  // The flag keeps a later call from overwriting options that have changed since. The document
  // must exist, as its kind and property map are used below.
  if (IsInitialised() || m_optionsRead || !m_doc) return;
  m_optionsRead = true;
  const TLayoutDefaults& row = LayoutDefaultsOf(m_doc->GetType());
  const int type = ReadSettingInt(settings, row.key, u"LayoutType", row.type);
  const int direction = ReadSettingInt(settings, row.key, u"LayoutDirection", row.direction);
  CPropertyMap& map = *m_doc->GetPropertyMap();
  for (const TOptionKey& option : kOptionKeys) {
    int fallback = option.fallback;
    // The member pointer tells which row this is. For an idea map with neither user settings nor
    // stored keys, the type becomes blTree and the direction 2; a key already in the document wins
    // over both.
    if (option.number == &TBrainstormOptions::layoutType) fallback = type;
    if (option.number == &TBrainstormOptions::layoutDirection) fallback = direction;
    const int value = ReadKey(map, option.key, fallback);
    if (option.number) m_options.*option.number = value;
    if (option.flag) m_options.*option.flag = value != 0;
  }
}

// The eight layout keys as the layout dialog left them.
void TBrainstormView::ReadOptions() {
  if (!m_doc) return;
  CPropertyMap& map = *m_doc->GetPropertyMap();
  for (const TOptionKey& option : kOptionKeys) {
    if (std::u16string_view(option.key).rfind(u"\\Layout\\", 0) != 0) continue;
    const int value = ReadKey(map, option.key, option.fallback);
    if (option.number) m_options.*option.number = value;
    if (option.flag) m_options.*option.flag = value != 0;
  }
}

void TBrainstormView::OnFormatLayoutClick() {
  auto dialog = std::unique_ptr<TLayoutDialog>(vcl::New<TLayoutDialog>(this));
  dialog->Setup(IsEditable() ? EEditPermission::kEdit : EEditPermission::kReadOnly, m_doc);
  if (dialog->ShowModal() != vcl::mrOk) return;
  dialog.reset();
  CRuntimeManager::Instance().SetDirty(true);
  // LayoutDiagram returns at once while a text is being edited, so an open edit would keep the new
  // settings from showing.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  ReadOptions();
  // This toggle and the one after EndUpdate belong together: a return between them would leave the
  // handler in the wrong state for the rest of the session.
  ToggleItemChangedEvents();
  fcFlow->BeginUpdate();
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* node = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
    // The title and nodes with a picture do not follow the width rule.
    if (node && node != m_titleNode && node->Tag != kTitleTag && !HasPicture(*node)) ApplyLayoutWidth(node);
  }
  LayoutDiagram();
  fcFlow->EndUpdate();
  ToggleItemChangedEvents();
  RefreshPanWindow();
}

// The node takes the width rule of the options. A node the user sized by hand (the chart
// marks it when a resize ends) keeps its width unless the options override hand sizes.
void TBrainstormView::ApplyLayoutWidth(TFlowShape* node) {
  const bool fixed = m_options.shapeWidthType == swFixed;
  // The fitting rules are set even on a node sized by hand; only its present width is spared by
  // the test below.
  node->SetAutoFitHeightOnly(fixed);
  node->SetAutoFitMaxWidth(fixed ? 0 : m_options.growMaxWidth);
  if (node->Modified && !m_options.overrideWidths) return;
  // Reached with the mark set only when the options override hand sizes. Clearing it makes the
  // node follow the width rule again from now on.
  node->Modified = false;
  // The width comes before the fit. With a fixed width of 1440 the node is set to 1440 and then
  // only its height follows the text; fitting both would give up the fixed width.
  if (m_options.shapeWidthType == swGrow || fixed) node->SetWidth(fixed ? m_options.fixWidth : m_options.growMaxWidth);
  node->FitToText(fixed ? TFitExtent::kHeightOnly : TFitExtent::kWidthAndHeight);
}

// A new node's width and fitting, by the width setting.
void TBrainstormView::SetNewNodeWidth(TFlowShape* node) {
  // Sets the width and fitting rules only and does not call FitToText. Any setting other than grow
  // or fixed starts from the default idea width.
  switch (m_options.shapeWidthType) {
    case swGrow:
      node->SetAutoFitMaxWidth(m_options.growMaxWidth);
      node->SetAutoFitHeightOnly(false);
      node->SetWidth(m_options.growMaxWidth);
      break;
    case swFixed:
      node->SetAutoFitHeightOnly(true);
      node->SetWidth(m_options.fixWidth);
      break;
    default: node->SetAutoFitHeightOnly(false); node->SetWidth(kDefaultIdeaWidth);
  }
}

// A node with a picture keeps its size; its sub-ideas are still visited.
void TBrainstormView::ApplyIdeaWidth(TFlowShape* node, ESubIdeas subIdeas) {
  // The recursion passes on what FindIdeaNode returns, so an idea without a node ends its branch
  // here and its own sub-ideas are not visited.
  if (!node) return;
  if (!HasPicture(*node)) {
    // Unlike ApplyLayoutWidth, this neither looks at the mark for hand-sized nodes nor clears it,
    // so such a node takes the new width too.
    if (m_options.shapeWidthType == swGrow) node->SetWidth(m_options.growMaxWidth);
    if (m_options.shapeWidthType == swFixed) node->SetWidth(m_options.fixWidth);
    node->FitToText(m_options.shapeWidthType == swFixed ? TFitExtent::kHeightOnly : TFitExtent::kWidthAndHeight);
  }
  const auto* idea = static_cast<const CIdea*>(node->Data);
  // kRemove is the value that makes the walk go down to the sub-ideas; with any other value only
  // this node changes.
  if (subIdeas != ESubIdeas::kRemove || !idea) return;
  for (int i = 0; i < idea->GetSubIdeas()->GetCount(); ++i)
    ApplyIdeaWidth(FindIdeaNode(idea->GetSubIdeas()->GetAt(i)), subIdeas);
}

// A graphic object that exists but is empty counts as no picture.
bool TBrainstormView::HasPicture(TFlowNode& node) {
  const TGraphic* graphic = node.Picture().Graphic();
  return graphic && !graphic->Empty();
}

void TBrainstormView::LayoutDiagram() {
  // While a text is edited nothing is laid out; callers that need the layout end the edit first.
  if (fcFlow->IsEditing() || !m_doc) return;
  TFlowShape* root = nullptr;
  TFlowItems& nodes = fcFlow->Nodes();
  // Stops at the first node whose idea is the central question. Nodes without an idea, such as the
  // title, are passed over, and without a root nothing is laid out.
  for (int i = 0; i < nodes.GetCount() && !root; ++i) {
    const auto* idea = static_cast<const CIdea*>(nodes.GetItem(i)->Data);
    if (idea && idea->GetType() == CIdea::itCentralQuestion) root = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
  }
  if (!root) return;
  TFlowLayout* layout = nullptr;
  if (m_options.layoutType == blTree) {
    // The cast below needs a value from 0 to 3; anything else, such as 4 or -1, becomes 0. The
    // correction stays in the options and is not written to the document.
    if (m_options.layoutDirection < 0 || m_options.layoutDirection > 3) m_options.layoutDirection = 0;
    fcTreeLayout->LayoutDirection = static_cast<ELayoutDirection>(m_options.layoutDirection);
    fcTreeLayout->SetLinkType(ltOrthogonal);
    fcTreeLayout->OutlineEnabled = m_options.changeOutlineLayout;
    // The option counts one higher than the layout does: the default level 2 starts the outline at
    // 1.
    fcTreeLayout->OutlineStartLevel = m_options.changeLevel - 1;
    fcTreeLayout->RootNode = root;
    layout = fcTreeLayout;
  } else if (m_options.layoutType == blFishbone) {
    // A fishbone has one direction here and overwrites the option. That is why RestoreExportLayout
    // is given the earlier direction to put back.
    m_options.layoutDirection = ldHeadRight;
    fcFishBoneLayout->SetLayoutDirection(ldHeadRight);
    fcFishBoneLayout->RootNode = root;
    layout = fcFishBoneLayout;
  }
  if (!layout) return;
  // Room for the title is kept only if the node exists and the document's title is not empty. A
  // title 720 high gives a margin of 720 + 720 = 1440, against 360 without one.
  const bool titled = m_titleNode && *m_doc->GetTitle() != u'\0';
  layout->VertMargin = titled ? m_titleNode->GetHeight() + kTitleGap : kLayoutMargin;
  fcFlow->SetFlowLayout(layout);
  // CenterTitle moves the title only while this is set. The guard puts the old value back on every
  // way out, also when the layout throws.
  const platform::AutoReset<bool> running(m_layoutRunning, true);
  layout->Layout(fcFlow);
}

void TBrainstormView::OnEndLayout(TObject*) { CenterTitle(); }

void TBrainstormView::CenterTitle() {
  if (!m_titleNode) return;
  fcFlow->BeginUpdate();
  // Hidden while the area is measured, so that the title's own extent does not count in the area
  // it is centred over.
  m_titleNode->SetVisible(false);
  const TRect area = fcFlow->WorkspaceRect(wrExtraSpace);
  m_titleNode->SetVisible(true);
  if (m_layoutRunning) {
    const int margin = fcFlow->Layout() == fcTreeLayout ? fcTreeLayout->HorzMargin : fcFishBoneLayout->HorzMargin;
    const int width = area.Right - area.Left;
    const int title = m_titleNode->GetWidth();
    // With an area from 0 to 10000, a margin of 360 and a title 5040 wide, the left edge is 4820 +
    // 0 + 360 - 2520 = 2660. A title too wide for the area starts at the margin instead.
    m_titleNode->SetLeft(title < width - margin ? (width - margin) / 2 + area.Left + margin - title / 2 : margin);
  }
  fcFlow->EndUpdate();
}

// The title node starts with the document's name, centred over the diagram.
void TBrainstormView::OnNewTitleClick() {
  if (!m_doc || m_titleNode) return;
  NewTitle();
  if (!m_titleNode) return;
  // Undo recording pauses while the new title is typed. If no edit began, there is no end of an
  // edit to wait for, so it resumes right here.
  m_undo->Suspend();
  m_titleNode->EditText();
  if (!fcFlow->IsEditing()) m_undo->Resume();
}

void TBrainstormView::NewTitle() {
  // A diagram has at most one title, so a second call does nothing.
  if (!m_doc || m_titleNode) return;
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  // Taken before the node is made, so that undoing leads back to the diagram without a title.
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  const TRect area = fcFlow->WorkspaceRect(wrExtraSpace);
  fcFlow->BeginUpdate();
  // Centres the title over the area as it is before the title joins it: from 0 to 10000 the left
  // edge is 5000 - 2520 = 2480.
  const int left = (area.Right - area.Left) / 2 + area.Left - kTitleWidth / 2;
  auto* title =
      new TFlowShape(fcFlow, ntRectangle, TRect{left, kTitleTop, left + kTitleWidth, kTitleTop + kTitleHeight});
  title->Tag = kTitleTag;
  title->SetAutoFitText(true);
  title->SetAutoFitHeightOnly(true);
  title->SetAutoFitOverrideDefaults(true);
  title->SizeableX = true, title->SizeableY = false, title->Moveable = false;
  title->SetTextPaddingX(72);
  title->SetTextPaddingY(36);
  title->SetText(platform::ToUtf8(m_doc->GetName()));
  m_titleNode = title;
  fcFlow->Items().Add(title);
  // Must come before LayoutDiagram, which makes room for the title only when the document's title
  // is not empty. If the node gives no plain text, the document's name is used.
  m_doc->SetTitle(title->GetPlainText().empty() ? m_doc->GetName() : title->GetPlainText().c_str());
  fcFlow->SetSelected(title);
  title->BringToFront();
  if (m_titleStyle) {
    // Converting -1 sets all 32 bits of the mask, so no part of the style is held back when it is
    // applied.
    m_titleStyle->SetMask(static_cast<uint32_t>(-1));
    ApplyStyle(m_titleStyle, title);
  }
  fcFlow->EndUpdate();
  // A layout does not run inside an update batch.
  LayoutDiagram();
  RefreshPanWindow();
}
