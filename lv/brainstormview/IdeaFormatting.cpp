// Formatting of ideas: the main window's formatting commands on the selected nodes, the
// format painter, and the Text/Lines/Fill, Quick Format and Defaults dialogs. Each command
// is one undo step.

#include <memory>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatCommands.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/vcl/Classes.h"

using namespace vcl;

namespace {

// The style kinds of the Defaults dialog by brainstorm kind (CT tree, idea map, fishbone).
const char16_t* DefaultKinds(int kind) {
  // The quotes keep "Central Question" and "Critical to" as one entry each when
  // OnFormatDefaultsClick reads the text as comma text, which also splits at spaces.
  switch (kind) {
    case btIdeaMap: return u"Affinity,\"Central Question\",Idea,Title";
    case btFishbone: return u"Affinity,Cause,Effect,Title";
    default: return u"Affinity,\"Critical to\",Input,Title";
  }
}

// What the dialog hides for idea nodes.
constexpr int kHiddenFormatParts = 259;

// A copy without the connectors, which leaves the callers free to change nodes while they loop.
std::vector<TFlowShape*> SelectedShapes(TFlowChart& chart) {
  std::vector<TFlowShape*> shapes;
  for (int i = 0; i < chart.Selection().GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(chart.Selection().GetItem(i))) shapes.push_back(shape);
  return shapes;
}

}  // namespace

// A node that grows with its text takes its widest width again; one sized to its picture
// keeps its size, as under the width rule.
void TBrainstormView::RefitWidth(TFlowShape* node) {
  if (!node->AutoFitHeightOnly() && !HasPicture(*node)) node->SetWidth(node->AutoFitMaxWidth());
}

// Null means that nothing is selected, and OnFormatStyleClick turns this into a disabled Apply.
// With a selection but no focused item the style has a name and no attributes read from the chart.
std::unique_ptr<CStyle> TBrainstormView::FocusedItemStyle() {
  if (fcFlow->Selection().GetCount() == 0) return nullptr;
  auto style = std::make_unique<CStyle>();
  style->AssignName();
  if (TFlowItem* item = fcFlow->SelectedItem()) ReadStyle(item, style.get());
  return style;
}

void TBrainstormView::OnFormatEvent(int command) {
  if (!IsFormatCommand(command)) return;
  // Comes after the early return, so that each switch-off has its matching toggle at the end. A
  // return added in between would leave the handler off.
  ToggleItemChangedEvents();
  // One snapshot before the loop makes the command a single undo step, however many nodes it
  // formats.
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  fcFlow->BeginUpdate();
  for (TFlowShape* node : SelectedShapes(*fcFlow))
    if (command == fcQuickStyle)
      ApplyNamedStyle(node, CEventHandler::Instance().GetText(fcQuickStyle));
    else
      FormatNode(node, command);
  fcFlow->EndUpdate();
  LayoutDiagram();
  RefreshPanWindow();
  ToggleItemChangedEvents();
}

void TBrainstormView::ApplyNamedStyle(TFlowShape* node, const std::u16string& name) {
  CStyle* style = FindStyleByName(name);
  if (!style) return;
  // FindStyleByName hands out a pointer to the style itself, so the mask is set just for this call
  // and cleared again afterwards. An unknown name has already returned and changes nothing.
  style->SetMask(CStyle::mskAll);
  ApplyStyle(style, node);
  style->ClearMask();
  RefitWidth(node);
}

// Starts from the node's present style and changes the one attribute the command stands for, so
// the rest of its formatting carries over. The mask is cleared after ReadStyle and before
// SetFormatAttribute, so it holds nothing from the reading.
void TBrainstormView::FormatNode(TFlowShape* node, int command) {
  auto style = std::make_unique<CStyle>();
  ReadStyle(node, style.get());
  style->AssignName();
  style->ClearMask();
  SetFormatAttribute(*style, command, ENumberingAlign::kKeep);
  // The document keeps a new style, or the node takes an equal one it already has.
  if (ApplyStyleToItem(style.get(), node)) style.release();
  // Relies on the order of the command constants: those up to fcBulletedList refit the width,
  // later ones leave it. During an edit the width is left alone.
  if (command <= fcBulletedList && !fcFlow->IsEditing()) RefitWidth(node);
}

void TBrainstormView::OnFormatPainterEvent() {
  // The command works as a switch: called while the painter is active, it turns it off and picks
  // up nothing.
  if (m_formatPainter->IsActive()) {
    m_formatPainter->SetActive(false);
    return;
  }
  auto* node = dynamic_cast<TFlowNode*>(fcFlow->SelectedItem());
  if (!node) return;
  m_formatPainter->SetActive(true);
  // The painter keeps its own style, filled here by value from the node, with the full mask so
  // that PaintFormatOnto transfers every attribute.
  CStyle& style = m_formatPainter->Style();
  style.ClearMask();
  ReadStyle(node, &style);
  style.SetMask(CStyle::mskAll);
  RefreshPanWindow();
}

void TBrainstormView::PaintFormatOnto(TFlowNode* node) {
  if (!m_formatPainter->IsActive()) return;
  if (auto* shape = dynamic_cast<TFlowShape*>(node)) {
    SaveUndoState(CSimpleUndoRedo::urtSnapshot);
    ApplyStyle(&m_formatPainter->Style(), shape);
    ApplyIdeaWidth(shape, ESubIdeas::kKeep);
    if (auto* idea = static_cast<CIdea*>(shape->Data)) UpdateIdeaFromNode(shape, idea);
  }
  // An unlocked painter serves one click and then goes off, even if the click met no shape; a
  // locked one stays active for more.
  if (!m_formatPainter->IsLocked()) m_formatPainter->SetActive(false);
  RefreshPanWindow();
}

void TBrainstormView::OnFormatClick(int tag) {
  ToggleItemChangedEvents();
  // Tags 1 to 3 open the dialog on its font, border or background page; any other tag opens it on
  // page 0.
  const int page = tag == 1 ? spFont : tag == 2 ? spBorder : tag == 3 ? spBackground : 0;
  auto dialog = std::make_unique<TStylePropertyDialog>(this);
  auto style = std::make_unique<CStyle>();
  GetSelectionStyle(style.get());
  dialog->SetStyle(style.get());
  dialog->Configure(sdmLines, spAll, page, kHiddenFormatParts);
  // An empty mask means no attribute was chosen, so OK alone creates no undo step.
  if (dialog->ShowModal() == mrOk && style->GetMask() != 0) {
    SaveUndoState(CSimpleUndoRedo::urtSnapshot);
    ApplyStyleToAll(style.get());
  }
  LayoutDiagram();
  ToggleItemChangedEvents();
  RefreshPanWindow();
}

void TBrainstormView::OnFormatStyleClick() {
  ToggleItemChangedEvents();
  // Declared before the dialog and so destroyed after it, as the dialog holds a bare pointer to
  // it.
  const std::unique_ptr<CStyle> style = FocusedItemStyle();
  auto dialog = std::make_unique<TStyleManagerDialog>(this);
  dialog->Setup(GetDocument(), style ? EStyleApply::kEnabled : EStyleApply::kDisabled, style.get());
  // Runs while the dialog is still open, so the user can apply several styles in turn; each one
  // takes its own snapshot in ApplyQuickStyle.
  dialog->OnApply = [this](TStyleManagerDialog*, CStyle* chosen) { ApplyQuickStyle(chosen); };
  dialog->ShowModal();
  // Called however the dialog was closed.
  InitDefaultStyles();
  LayoutDiagram();
  ToggleItemChangedEvents();
  RefreshPanWindow();
}

void TBrainstormView::ApplyQuickStyle(CStyle* style) {
  if (!style) return;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  fcFlow->BeginUpdate();
  for (TFlowShape* node : SelectedShapes(*fcFlow)) {
    style->SetMask(CStyle::mskAll);
    ApplyStyle(style, node);
    RefitWidth(node);
  }
  fcFlow->EndUpdate();
  RefreshPanWindow();
}

void TBrainstormView::OnFormatDefaultsClick() {
  TStringList list;
  // Without a document the kinds of the CT tree are offered.
  list.SetCommaText(DefaultKinds(m_doc ? m_doc->GetType() : btCTTree));
  std::vector<std::u16string> kinds;
  for (int i = 0; i < list.Count(); ++i) kinds.push_back(list.Strings(i));
  const std::unique_ptr<CStyle> style = FocusedItemStyle();
  auto dialog = std::make_unique<TStyleDefaultsDialog>(this);
  dialog->Setup(GetDocument(), &kinds, style.get(), this);
  // Anything but OK leaves the default styles and the view as they are.
  if (dialog->ShowModal() != mrOk) return;
  InitDefaultStyles();
  RefreshPanWindow();
}
