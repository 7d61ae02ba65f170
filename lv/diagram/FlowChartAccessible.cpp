// The chart as a screen reader reads it: a canvas whose parts are the items, the selected
// one told as the focus as Tab, a click or a paste moves the selection.
#include <string>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/FlowTable.h"
#include "platform/vcl/Forms.h"

namespace {

// The chart's plain word for an item's class; a class is asked before the classes it
// derives from.
std::u16string ClassKind(const TFlowItem& item) {
  if (dynamic_cast<const TFlowLink*>(&item)) return u"Connector";
  if (dynamic_cast<const TFlowLinkText*>(&item)) return u"Connector label";
  if (dynamic_cast<const TFlowDepartment*>(&item)) return u"Department";
  if (dynamic_cast<const TFlowPhase*>(&item)) return u"Phase";
  if (dynamic_cast<const TFlowGroup*>(&item)) return u"Group";
  if (dynamic_cast<const TFlowTable*>(&item)) return u"Table";
  if (dynamic_cast<const TFlowInk*>(&item)) return u"Ink";
  return u"Shape";
}

// The text an item shows: a node's own, a connector's caption.
std::u16string ShownText(const TFlowItem& item) {
  if (const auto* node = dynamic_cast<const TFlowNode*>(&item)) return node->GetPlainText();
  if (const auto* link = dynamic_cast<const TFlowLink*>(&item))
    if (const TFlowLinkText* caption = link->GetTextNode()) return caption->GetPlainText();
  return {};
}

// A length in tenths of the unit ("2.5", "-0.3", "12"), rounded to the nearest tenth.
std::u16string TenthsText(int twips, int unitTwips) {
  const long long scaled = static_cast<long long>(twips) * 10;
  const long long half = unitTwips / 2;
  long long tenths = (scaled >= 0 ? scaled + half : scaled - half) / unitTwips;
  std::u16string text = tenths < 0 ? u"-" : u"";
  tenths = tenths < 0 ? -tenths : tenths;
  for (char c : std::to_string(tenths / 10)) text += static_cast<char16_t>(c);
  if (tenths % 10) text += {u'.', static_cast<char16_t>(u'0' + tenths % 10)};
  return text;
}

// The items as parts, by their place in Items (the order Tab takes); each item is its key.
class TChartItemParts final : public vcl::IAccessibleParts {
 public:
  explicit TChartItemParts(TFlowChart& chart) : m_chart(chart) {}

  int PartCount() const override { return m_chart.Items().GetCount(); }
  vcl::TAccessibleInfo Part(int index) const override {
    vcl::TAccessibleInfo info;
    const TFlowItem* item = ItemAt(index);
    if (!item) return info;
    info.role = vcl::arGraphic;
    info.description = m_chart.ItemDescription(*item);
    info.name = ShownText(*item);
    if (info.name.empty()) info.name = m_chart.ItemKind(*item);
    info.states = vcl::asSelectable | vcl::asFocusable;
    if (!item->Selectable || !item->GetVisible()) info.states |= vcl::asInvisible;
    if (item->GetSelected()) info.states |= vcl::asSelected;
    if (index == FocusedPart()) info.states |= vcl::asFocused;
    info.actions = vcl::aaPress;
    const TRect box = item->GetBoundsRect();
    TPoint topLeft{box.Left, box.Top}, bottomRight{box.Right, box.Bottom};
    m_chart.PageToClient(topLeft);
    m_chart.PageToClient(bottomRight);
    info.bounds = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    return info;
  }
  vcl::TPartKey PartKey(int index) const override { return ItemAt(index); }
  int PartIndex(vcl::TPartKey key) const override {
    return key ? m_chart.Items().IndexOf(static_cast<const TFlowItem*>(key)) : -1;
  }
  // Pressing an item selects it alone, as a click on it does.
  bool DoPartAction(int index, vcl::TAccessibleAction action) override {
    TFlowItem* item = ItemAt(index);
    if (action != vcl::aaPress || !item || !item->Selectable || !item->GetVisible()) return false;
    m_chart.SetSelected(item);
    item->MakeVisible();
    return true;
  }
  int FocusedPart() const override {
    const TFlowItem* item = m_chart.SelectedItem();
    if (!item || !m_chart.Focused() || m_chart.IsEditing()) return -1;
    return m_chart.Items().IndexOf(item);
  }

 private:
  TFlowItem* ItemAt(int index) const {
    return index >= 0 && index < m_chart.Items().GetCount() ? m_chart.Items().GetItem(index) : nullptr;
  }
  TFlowChart& m_chart;
};

}  // namespace

void TFlowChart::DescribeAccessible(vcl::TAccessibleInfo& info) const {
  info.role = vcl::arCanvas;
  if (info.name.empty())
    if (const vcl::TCustomForm* form = vcl::GetParentForm(this)) info.name = vcl::PlainCaption(form->Caption());
}

vcl::IAccessibleParts* TFlowChart::AccessibleParts() {
  if (!m_accessibleItems) m_accessibleItems = std::make_unique<TChartItemParts>(*this);
  return m_accessibleItems.get();
}

std::u16string TFlowChart::ItemKind(const TFlowItem& item) const {
  if (OnItemKind)
    if (std::u16string kind = OnItemKind(item); !kind.empty()) return kind;
  return ClassKind(item);
}

std::u16string TFlowChart::ItemDescription(const TFlowItem& item) const {
  std::u16string told = ItemKind(item);
  if (&item != m_movedItem || &item != SelectedItem()) return told;
  const TRect box = item.GetBoundsRect();
  const auto length = [this](int twips) { return TenthsText(twips, m_placeUnit.twips) + u" " + m_placeUnit.name; };
  return told + u", " + length(box.Left) + u" from the left, " + length(box.Top) + u" from the top";
}

void TFlowChart::TellSelectedItem() {
  m_movedItem = nullptr;
  if (vcl::AccessibilityActive() && Focused() && !IsEditing()) vcl::NotifyAccessible(*this, vcl::aeFocus);
}

// A nudge moves the item under the reader's focus: it is told again as the focus, its
// description now giving its new place.
void TFlowChart::TellMovedItem() {
  TFlowItem* item = SelectedItem();
  if (!item || !vcl::AccessibilityActive() || !Focused() || IsEditing()) return;
  m_movedItem = item;
  vcl::NotifyAccessible(*this, vcl::aeMovedFocus, m_items->IndexOf(item));
}

void TFlowRichEdit::DescribeAccessible(vcl::TAccessibleInfo& info) const {
  if (m_chart && m_chart->EditNode() && this == &m_chart->Editor()) info.name = m_chart->ItemKind(*m_chart->EditNode());
}
