// The presentation view's drawing objects: the look a new object takes from the default
// style of its kind, what the view does when the chart reports an object added or changed
// or a click ends, and the commands that format and arrange the selected objects (the
// format dialogs, Quick Format, the defaults, the format toolbar and painter, the z-order,
// text rotation, picture layout, label position, Select All and Properties), with the
// menus that carry them. Every command that changes objects takes one changed-slide
// record first.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/document/Style.h"
#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DiagramFormat.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatCommands.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

using V = TSlideView;

// The kinds of the Defaults dialog, in its order.
constexpr const char16_t* kDefaultsDialogKinds = u"Freehand,Geometric,Line,Shape,\"Text Box\",Title";
// A new text box: as high as one line of its default font (points x 20) and this much
// more, and four times as wide as its shape's default.
constexpr int kTextBoxPadding = 40, kTextBoxWidthFactor = 4;
// The format dialog shows neither the border sides nor the indentation; nor the connector
// part when no connector is selected.
constexpr int kFormatHidden = shBorderSides | shIndentation;
// The command router's id of the PowerPoint export, whose value says whether it is there.

using Row = TMenuRow<TSlideView>;

// clang-format off
const Row kMainRows[] = {
    {0, u"miFormat", u"F&ormat"},
    {.depth = 1, .name = u"miFormatText", .caption = u"&Text...", .tag = 1, .action = u"actText"},
    {.depth = 1, .name = u"miFormatLines", .caption = u"&Lines...", .tag = 2, .action = u"actLines"},
    {.depth = 1, .name = u"miFormatFill", .caption = u"&Fill...", .tag = 3, .action = u"actFill"},
    {1, u"miFormatPictureLayout", u"P&icture Layout"},
    {2, u"miFormatPictureLayoutCenter", u"&Center", 1, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutLeftTop", u"&Left/Top", 2, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutStretch", u"&Stretch", 3, &V::OnFormatPictureLayoutClick},
    {2, u"miFormatPictureLayoutRemove", u"&Remove", 4, &V::OnFormatPictureLayoutClick},
    {.depth = 1, .name = u"miFormatStyle", .caption = u"&Quick Format...", .tag = 4, .action = u"actStyle"},
    {1, u"miFormatDefaults", u"&Defaults...", 0, &V::OnFormatDefaultsClick},
    {0, u"miActions", u"&Actions"},
    {1, u"miActionsOrder", u"&Order"},
    {2, u"miShapeBringToFront", u"Bring to &Front", 0, &V::OnBringToFrontClick},
    {2, u"miShapeSendToBack", u"Send to &Back", 0, &V::OnSendToBackClick},
    {2, u"miShapeBringForward", u"Bring F&orward", 0, &V::OnBringForwardClick},
    {2, u"miShapeSendBackward", u"Send B&ackward", 0, &V::OnSendBackwardClick},
    {1, u"miActionsRotateText", u"&Rotate Text", 0, &V::OnRotateTextClick},
    {1, u"miActionsExportToPowerPoint", u"E&xport to PowerPoint", 0, &V::OnExportToPowerPointClick},
};
const Row kPopupRows[] = {
    StandardMenuRow<V>(cmd::kSelectAll, &V::OnEditSelectAll, u"miSlideSelectAll"),
    {0, u"miSlideFormat", u"For&mat"},
    {.depth = 1, .name = u"miSlideFormatText", .caption = u"&Text...", .tag = 1, .action = u"actText"},
    {.depth = 1, .name = u"miSlideFormatLines", .caption = u"&Lines...", .tag = 2, .action = u"actLines"},
    {.depth = 1, .name = u"miSlideFormatFill", .caption = u"&Fill...", .tag = 3, .action = u"actFill"},
    {0, u"miSlideOrder", u"&Order"},
    {1, u"miSlideOrderBringToFront", u"Bring to &Front", 0, &V::OnBringToFrontClick},
    {1, u"miSlideOrderSendToBack", u"Send to &Back", 0, &V::OnSendToBackClick},
    {1, u"miSlideOrderBringForward", u"Bring F&orward", 0, &V::OnBringForwardClick},
    {1, u"miSlideOrderSendBackward", u"Send B&ackward", 0, &V::OnSendBackwardClick},
    {0, u"miSlideRotateText", u"&Rotate Text", 0, &V::OnRotateTextClick},
    {0, u"miPositionLabel", u"Po&sition Label"},
    {1, u"miPositionLabelCenter", u"&Center", 1, &V::OnPositionLabelClick},
    {1, u"miPositionLabelBegin", u"&Begin", 2, &V::OnPositionLabelClick},
    {1, u"miPositionLabelEnd", u"&End", 3, &V::OnPositionLabelClick},
};
// clang-format on

// The tag of the sender: the action's own for an action, else the menu item's.
int SenderTag(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  return component ? static_cast<int>(component->Tag()) : 0;
}

std::vector<TFlowItem*> SelectedItems(TFlowChart& chart) {
  std::vector<TFlowItem*> items;
  for (int i = 0; i < chart.Selection().GetCount(); ++i) items.push_back(chart.Selection().GetItem(i));
  return items;
}

// What the menus' states depend on besides the full-screen mode.
struct TDrawingFacts {
  bool slides = false, selected = false, ink = false, link = false, picture = false, editing = false;
};

TDrawingFacts ReadDrawingFacts(TSlideView& view) {
  TFlowChart& chart = *view.fcFlow;
  TDrawingFacts facts;
  facts.slides = view.SlideCount() > 0;
  facts.selected = facts.slides && chart.Selection().GetCount() > 0;
  facts.editing = chart.IsEditing();
  for (TFlowItem* item : facts.selected ? SelectedItems(chart) : std::vector<TFlowItem*>{}) {
    facts.ink = facts.ink || dynamic_cast<TFlowInk*>(item);
    facts.link = facts.link || dynamic_cast<TFlowLink*>(item);
    if (auto* node = dynamic_cast<TFlowNode*>(item)) facts.picture = facts.picture || node->Picture().Graphic();
  }
  return facts;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Default styles

CStyle* TSlideView::InitDefaultStyle(const std::u16string& kind, CDocument* document) {
  return LoadDefaultStyle(document, kind);
}

// ---------------------------------------------------------------------------------------
// Menus, commands and their states

void TSlideView::BuildDrawingMenus() {
  auto* list = new TActionList(this);
  list->SetName(u"aclFormatting");
  auto action = [this, list](const char16_t* name, const char16_t* caption, int tag, void (V::*run)(TObject*)) {
    auto* made = new TAction(list);
    made->SetName(name);
    made->SetActionList(list);
    made->SetCaption(caption);
    made->SetTag(tag);
    made->OnExecute = [this, run](TObject* sender) { (this->*run)(sender); };
    return made;
  };
  actText = action(u"actText", u"&Text...", 1, &V::OnFormatClick);
  actLines = action(u"actLines", u"&Lines...", 2, &V::OnFormatClick);
  actFill = action(u"actFill", u"&Fill...", 3, &V::OnFormatClick);
  actStyle = action(u"actStyle", u"&Quick Format...", 4, &V::OnFormatStyleClick);
  CMenuItems items;
  items.AddRows(*this, *tbiMain->Items(), kMainRows, {actText, actLines, actFill, actStyle});
  items.AddRows(*this, *pmSlide->Items(), kPopupRows, {actText, actLines, actFill, actStyle});
  fcFlow->OnItemChanged = [this](TFlowChart* sender, TFlowItem* item, TChangeType change) {
    OnItemChanged(sender, item, change);
  };
}

void TSlideView::ReleaseDrawingEvents() {
  if (fcFlow) fcFlow->OnItemChanged = nullptr;
}

void TSlideView::RegisterDrawingCommands() {
  CEventHandler& router = CEventHandler::Instance();
  router.RegisterHandler(this, cmd::kSelectAll, [this](TObject* sender) { OnEditSelectAll(sender); });
  router.RegisterHandler(this, cmd::kProperties, [this](TObject* sender) { OnEditProperties(sender); });
  router.RegisterHandler(this, cmd::kFormatPainter, [this](TObject* sender) { OnFormatPainterEvent(sender); });
  // The router's sender carries no command id: each format id is bound with its own.
  for (int id = fcQuickStyle; id <= fcFillColour; ++id)
    if (IsFormatCommand(id)) router.RegisterHandler(this, id, [this, id](TObject*) { OnFormatEvent(id); });
}

void TSlideView::UpdateDrawingCommands() {
  const TDrawingFacts facts = ReadDrawingFacts(*this);
  const bool F = IsFullScreen(), A = facts.selected, E = facts.editing;
  CEventHandler& router = CEventHandler::Instance();
  // The values and checks of the format toolbar come from the selection's look; what may
  // run is this view's rule: no text formats on ink, nothing in the show.
  UpdateFormatCommandStates(*this, A);
  for (int id = fcQuickStyle; id <= fcFillColour; ++id)
    if (IsFormatCommand(id))
      router.EnableCommand(id, !F && A && (id == fcQuickStyle || id == fcLineColour || !facts.ink));
  auto enable = [this](std::u16string_view name, bool enabled) {
    if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name))) item->SetEnabled(enabled);
  };
  const bool arrange = !F && !E && A;
  for (const char16_t* name : {u"miShapeBringToFront", u"miShapeSendToBack", u"miShapeBringForward",
                               u"miShapeSendBackward", u"miSlideOrderBringToFront", u"miSlideOrderSendToBack",
                               u"miSlideOrderBringForward", u"miSlideOrderSendBackward"})
    enable(name, arrange);
  for (const char16_t* name : {u"miActionsRotateText", u"miSlideRotateText"}) enable(name, arrange && !facts.ink);
  for (const char16_t* name : {u"miFormatPictureLayoutCenter", u"miFormatPictureLayoutLeftTop",
                               u"miFormatPictureLayoutStretch", u"miFormatPictureLayoutRemove"})
    enable(name, !F && facts.picture && !facts.ink && !E);
  enable(u"miActionsExportToPowerPoint", !F && router.GetValue(cmd::kExportPowerPoint) > 0);
  enable(u"miSlideSelectAll", !F && facts.slides);
  enable(u"miFormatDefaults", !F);
  if (auto* label = dynamic_cast<TMenuItem*>(FindComponent(u"miPositionLabel"))) label->SetVisible(facts.link);
  actStyle->SetEnabled(!F && !E);
  actText->SetEnabled(!F && A && !facts.ink);
  actFill->SetEnabled(!F && A && !facts.ink);
  actLines->SetEnabled(!F && A);
}

// ---------------------------------------------------------------------------------------
// Item events

// The chart also reports every item a slide's drawing brings when LoadSlide reads it, in
// select mode and while the slide before is still the active one: only an object drawn
// is written at once (a damaged drawing brings no items, so the mark changes nothing then).
void TSlideView::OnItemAdded(TFlowChart*, TFlowItem* item) {
  MarkSlideChanged();
  const TMouseMode mode = fcFlow->Mode();
  auto* node = dynamic_cast<TFlowNode*>(item);
  // The default of a kind goes only onto an object that brings no style of its own.
  auto takeDefault = [this, item](int kind) {
    CStyle* style = m_styles[kind];
    if (!item->Style().empty() || !style) return;
    style->SetMask(CStyle::mskAll);
    ApplyStyle(style, item);
    style->ClearMask();
  };
  bool drawn = true;
  if (mode == mmText && node) {
    takeDefault(dsTextBox);
    node->SetAutoFitText(true);
    node->SetAutoFitHeightOnly(true);
    node->SetAutoFitOverrideDefaults(true);
    node->SetAutoDelete(true);
    // The end of the text's editing gives this back (OnFlowEdited).
    m_undo->Suspend();
    const int fontSize = m_styles[dsTextBox] ? m_styles[dsTextBox]->GetFontSize() : 0;
    node->SetHeight(fontSize * 20 + kTextBoxPadding);
    node->SetWidth(kTextBoxWidthFactor * DefaultNodeSize(node->Type()).X);
    node->EditText();
    node->SetLinkable(false);
    if (m_formatPainter->IsActive()) ApplyStyle(&m_formatPainter->Style(), node);
  } else if (mode == mmShape && !dynamic_cast<TFlowLinkText*>(item)) {
    takeDefault(dsGeometric);
    if (node) {
      node->SetAutoFitText(true);
      node->SetAutoDelete(true);
      node->SetLinkable(false);
    }
  } else if (mode == mmLink && dynamic_cast<TFlowLink*>(item)) {
    takeDefault(dsLine);
  } else if (mode == mmInk && dynamic_cast<TFlowInk*>(item)) {
    takeDefault(dsFreehand);
  } else {
    drawn = false;
  }
  if (drawn) SaveSlide(ActiveSlide());
  if (!m_lockMode && !m_ctrlDrawing && mode != mmSelect) {
    fcFlow->SetShowAllSites(false);
    fcFlow->SetMode(mmSelect);
  }
}

// A move or resize reports its start and its end for every tracked item; a click reports
// the end alone, which has no suspension to give back.
void TSlideView::OnItemResizeStart(TFlowChart*, TFlowItem*, THandleFlag) {
  PushSlideUndo(sukChanged, ActiveSlide());
  m_undo->Suspend();
  ++m_resizeHolds;
}

void TSlideView::OnItemResizeEnd(TFlowChart*, TFlowItem*, THandleFlag) {
  if (m_resizeHolds == 0) return;
  --m_resizeHolds;
  m_undo->Resume();
  MarkSlideChanged();
  SaveSlide(ActiveSlide());
}

void TSlideView::OnItemChanged(TFlowChart*, TFlowItem*, TChangeType) { RefreshPanWindow(); }

void TSlideView::OnSlideMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
  if (m_formatPainter->IsActive()) {
    TPoint point(x, y);
    fcFlow->ClientToPage(point);
    if (TFlowItem* item = fcFlow->Items().GetItemAtPoint(point, ifVisible | ifSelectable)) {
      PushSlideUndo(sukChanged, ActiveSlide());
      ApplyStyle(&m_formatPainter->Style(), item);
      RefreshPanWindow();
    }
    if (!m_formatPainter->IsLocked()) m_formatPainter->SetActive(false);
  }
  // Only the press of this gesture took a suspension to give back.
  m_pressUndo.End(*m_undo);
}

// ---------------------------------------------------------------------------------------
// Format dialogs and the format toolbar

void TSlideView::OnFormatClick(TObject* sender) {
  const int tag = SenderTag(sender);
  const int page = tag == 1 ? spFont : tag == 2 ? spBorder : tag == 3 ? spBackground : spFont;
  auto style = std::make_unique<CStyle>();
  style->AssignName();
  GetSelectionStyle(style.get());
  auto dialog = std::make_unique<TStylePropertyDialog>(this);
  dialog->SetStyle(style.get());
  const bool connector = fcFlow->Selection().GetHasLinks() != 0;
  dialog->Configure(sdmLines, spAll, page, kFormatHidden | (connector ? 0 : shConnector));
  if (dialog->ShowModal() != mrOk || style->GetMask() == 0 || !ActiveSlide()) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  ApplyStyleToAll(style.get());
  SaveSlide(ActiveSlide());
  RefreshPanWindow();
}

void TSlideView::OnFormatStyleClick(TObject*) {
  const std::unique_ptr<CStyle> style = FocusedItemStyle(*this);
  auto dialog = std::make_unique<TStyleManagerDialog>(this);
  dialog->Setup(GetDocument(), style ? EStyleApply::kEnabled : EStyleApply::kDisabled, style.get());
  dialog->OnApply = [this](TStyleManagerDialog*, CStyle* chosen) { ApplyStyleToSelection(chosen); };
  dialog->ShowModal();
  InitDefaultStyles();
}

void TSlideView::ApplyStyleToSelection(CStyle* style) {
  if (!style || !ActiveSlide()) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  fcFlow->BeginUpdate();
  for (TFlowItem* item : SelectedItems(*fcFlow)) {
    style->SetMask(CStyle::mskAll);
    ApplyStyle(style, item);
  }
  style->ClearMask();
  fcFlow->EndUpdate();
  RefreshPanWindow();
}

void TSlideView::OnFormatDefaultsClick(TObject*) {
  if (RunStyleDefaultsDialog(*this, kDefaultsDialogKinds)) InitDefaultStyles();
}

void TSlideView::OnFormatEvent(int command) {
  if (!IsFormatCommand(command) || !ActiveSlide() || fcFlow->Selection().GetCount() == 0) return;
  // A style box naming no style of the document changes nothing, so it records nothing.
  CStyles* styles = GetDocument() ? GetDocument()->GetStyles() : nullptr;
  const std::u16string named = CEventHandler::Instance().GetText(fcQuickStyle);
  if (command == fcQuickStyle && (!styles || !styles->Find(CStyleFindByName(named.c_str())))) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  fcFlow->BeginUpdate();
  // A list leaves the text's alignment as it is.
  FormatSelectedItems(*this, command, ENumberingAlign::kKeep);
  fcFlow->EndUpdate();
  RefreshPanWindow();
}

void TSlideView::OnFormatPainterEvent(TObject*) {
  // The painter goes on only with an object whose look it can take.
  if (!m_formatPainter->IsActive() && !fcFlow->SelectedItem()) return;
  ToggleFormatPainter(*this, *m_formatPainter);
}

// ---------------------------------------------------------------------------------------
// Arranging

void TSlideView::ArrangeSelection(void (TFlowItem::*step)()) {
  const std::vector<TFlowItem*> items = SelectedItems(*fcFlow);
  if (items.empty() || !ActiveSlide()) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  fcFlow->BeginUpdate();
  for (TFlowItem* item : items) (item->*step)();
  fcFlow->EndUpdate();
  fcFlow->Invalidate();
  RefreshPanWindow();
}

void TSlideView::OnBringToFrontClick(TObject*) { ArrangeSelection(&TFlowItem::BringToFront); }
void TSlideView::OnSendToBackClick(TObject*) { ArrangeSelection(&TFlowItem::SendToBack); }
void TSlideView::OnBringForwardClick(TObject*) { ArrangeSelection(&TFlowItem::BringForward); }
void TSlideView::OnSendBackwardClick(TObject*) { ArrangeSelection(&TFlowItem::SendBackward); }

void TSlideView::OnRotateTextClick(TObject*) {
  const std::vector<TFlowItem*> items = SelectedItems(*fcFlow);
  if (items.empty() || !ActiveSlide()) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  for (TFlowItem* item : items) {
    auto* node = dynamic_cast<TFlowNode*>(item);
    if (auto* link = dynamic_cast<TFlowLink*>(item); !node && link) node = link->GetTextNode();
    if (node) node->RotateText();
  }
  fcFlow->Invalidate();
  RefreshPanWindow();
}

void TSlideView::OnFormatPictureLayoutClick(TObject* sender) {
  auto* item = dynamic_cast<TComponent*>(sender);
  if (!item || !ActiveSlide() || fcFlow->Selection().GetCount() == 0) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  SetPictureLayout(item);
  RefreshPanWindow();
}

void TSlideView::OnPositionLabelClick(TObject* sender) {
  auto* item = dynamic_cast<TComponent*>(sender);
  if (!item || !ActiveSlide() || fcFlow->Selection().GetCount() == 0) return;
  PushSlideUndo(sukChanged, ActiveSlide());
  SetConnectorTextPosition(item);
  RefreshPanWindow();
}

void TSlideView::OnEditSelectAll(TObject*) { SelectAllItemsOrText(*this); }

void TSlideView::OnEditProperties(TObject*) { ShowToolProperties(TDocumentPropertyDialog::spGeneral); }
