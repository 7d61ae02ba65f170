// The slide show: the presentation view in full-screen mode. The main window gives up its
// frame (all but the Presentation toolbar), the shown slide is centred across the window
// and cannot be selected, and a click or a key moves on. The centring moves the items in
// the chart only: in this mode SaveSlide keeps nothing but the zoom, and leaving the mode
// loads the slide again from what is stored.
#include <optional>

#include "core/document/PropertyMap.h"
#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/slideview/SlideGeometry.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/MainWindowHost.h"
#include "platform/base/AutoReset.h"
#include "platform/base/TextMetrics.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

IMainWindowHost* MainWindow() {
  return Application ? dynamic_cast<IMainWindowHost*>(Application->MainForm()) : nullptr;
}

void FocusIfPossible(TWinControl* control) {
  if (control && control->CanFocus()) control->SetFocus();
}

// Moves one item across by `shift` drawing twips. A connector's ends that sit on a node
// follow the node, and its caption keeps its place along it; a group follows its members.
void ShiftAcross(TFlowItem* item, int shift) {
  if (item->IsGroup()) return;
  if (auto* node = dynamic_cast<TFlowNode*>(item)) return node->SetLeft(node->GetLeft() + shift);
  if (auto* ink = dynamic_cast<TFlowInk*>(item)) return ink->Offset(shift, 0, /*flag=*/false);
  auto* link = dynamic_cast<TFlowLink*>(item);
  if (!link) return;
  for (int i = 0; i < link->Points().Count(); ++i) link->Points().Item(i).X += shift;
  const TPoint begin = link->BeginPoint(), end = link->EndPoint();
  if (!link->GetBeginNode()) link->SetBegin({begin.X + shift, begin.Y});
  if (!link->GetEndNode()) link->SetEnd({end.X + shift, end.Y});
  link->UpdatePoints();
}

}  // namespace

void TSlideView::OnFullScreenClick(TObject*) {
  const bool entering = !IsFullScreen();
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  IMainWindowHost* main = MainWindow();
  FocusIfPossible(dynamic_cast<TWinControl*>(main));
  if (CSlide* slide = ActiveSlide()) {
    SaveSlide(slide);
    if (entering) {
      if (fcFlow->PageBreaks().Visible()) TogglePageBreaks();
      OnSelectMode(nullptr);
    } else {
      bool pageBreaks = fcFlow->PageBreaks().Visible();
      RestoreViewValue(kViewPageBreaksKey, pageBreaks);
      if (pageBreaks != fcFlow->PageBreaks().Visible()) TogglePageBreaks();
    }
  }
  miViewFullScreen->SetChecked(entering);
  if (auto* mirror = dynamic_cast<TMenuItem*>(FindComponent(u"miSlideFullScreen"))) mirror->SetChecked(entering);
  ShowViewChrome(!entering);
  if (main) {
    main->SetFullScreenMode(this, entering ? EScreenMode::kFullScreen : EScreenMode::kNormal);
    FocusIfPossible(this);
  }
  if (entering) {
    fcFlow->Selection().Clear();
    CenterForShow();
    FocusIfPossible(fcFlow);
  } else {
    RefreshSlideList();
    // The stored drawing: the positions before the centring, selectable again.
    if (CSlide* slide = ActiveSlide()) LoadSlide(slide, /*fromList=*/false);
  }
  OnUpdateCommands();
}

void TSlideView::ShowViewChrome(bool show) {
  if (show) {
    for (const auto& [control, visible] : m_hiddenForShow) control->SetVisible(visible);
    m_hiddenForShow.clear();
    return;
  }
  if (!m_hiddenForShow.empty()) return;
  for (TControl* control : std::initializer_list<TControl*>{pnlTop, pnlLeft, pnlBottom, scbVert}) {
    if (!control) continue;
    m_hiddenForShow.emplace_back(control, control->Visible());
    control->SetVisible(false);
  }
}

void TSlideView::CenterForShow() {
  auto* main = dynamic_cast<TCustomForm*>(MainWindow());
  if (!IsFullScreen() || !main) return;
  const TCustomForm* child = main->ActiveMDIChild();
  if (!child) child = this;
  const TRect window(child->Left(), child->Top(), child->Left() + child->Width(), child->Top() + child->Height());
  const TRect drawing = fcFlow->WorkspaceRect(wrExtraSpace);
  const std::optional<int> shift =
      slideview::CenterForShowShift(drawing, window, platform::ScreenDpiX(), fcFlow->GetZoom());
  fcFlow->BeginUpdate();
  for (int i = 0; i < fcFlow->Items().GetCount(); ++i) {
    TFlowItem* item = fcFlow->Items().GetItem(i);
    // A drawing wider than the window stays where it is.
    if (shift) ShiftAcross(item, *shift);
    item->Selectable = false;
  }
  fcFlow->EndUpdate();
  fcFlow->Invalidate();
}

void TSlideView::Resize() {
  TDiagramView::Resize();
  RecentreShow();
}

void TSlideView::RecentreShow() {
  CSlide* slide = IsFullScreen() && !m_recentring ? ActiveSlide() : nullptr;
  if (!slide) return;
  const platform::AutoReset<bool> busy(m_recentring, true);
  LoadSlide(slide, /*fromList=*/true);
}

void TSlideView::OnShowMouseDown(TMouseButton button) {
  const TMouseMode mode = fcFlow->Mode();
  if (button == TMouseButton::mbLeft && mode != mmAutoPan && mode != mmText) OnNextPageClick(this);
}
