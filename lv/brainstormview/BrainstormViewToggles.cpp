// Zoom, automatic pan and the ruler and page-break switches of the brainstorm view. Each
// change the user sees marks the project dirty; a zoom the view refuses leaves it clean.

#include "core/model/RuntimeManager.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"

namespace {

constexpr int kLeastZoom = 10, kMostZoom = 400, kZoomPageWidth = -2, kZoomWholePage = -3;

bool IsZoomValue(int zoom) {
  return (zoom >= kLeastZoom && zoom <= kMostZoom) || zoom == kZoomPageWidth || zoom == kZoomWholePage;
}

}  // namespace

void TBrainstormView::OnZoomEvent() {
  CEventHandler& router = CEventHandler::Instance();
  const int zoom = router.GetValue(cmd::kZoom);
  if (IsZoomValue(zoom)) {
    SetZoom(zoom);
    CRuntimeManager::Instance().SetDirty(true);
  }
  router.SetValue(cmd::kZoomPercent, fcFlow->GetZoom());
}

void TBrainstormView::OnAutoPanClick() { fcFlow->SetMode(fcFlow->Mode() == mmAutoPan ? mmSelect : mmAutoPan); }

void TBrainstormView::OnViewRulerClick() {
  m_rulerVisible = !m_rulerVisible;
  if (RulersVisible() != m_rulerVisible) ToggleRulers();
  CRuntimeManager::Instance().SetDirty(true);
}

void TBrainstormView::OnViewPageBreaksClick() {
  TogglePageBreaks();
  CRuntimeManager::Instance().SetDirty(true);
}
