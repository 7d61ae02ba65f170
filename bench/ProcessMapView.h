#pragma once
// An active process-map view over a project with one map, on the offscreen platform, for
// the benchmarks of the view; and a fixture made once per map size.

#include <cstdlib>
#include <memory>

#include "bench/DiagramBench.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace bench {

struct TProcessMapView {
  TProcessMapView() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    main = std::make_unique<vcl::TForm>(nullptr);
    main->SetFormStyle(vcl::TFormStyle::fsMDIForm);
    vcl::Application->SetMainForm(main.get());
    main->Show();
    map.SetParent(&project);
    view = static_cast<TFlowView*>(CreateFlowView(main.get(), nullptr, &map));
    view->Show();
    view->Activate();
  }
  ~TProcessMapView() { vcl::Application->SetMainForm(nullptr); }

  // The i-th shape of a map laid out 100 to a row, bound to a fresh activity.
  TFlowShape* AddGridShape(int i) {
    const int x = (i % 100) * 1500, y = (i / 100) * 1000;
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, TRect{x, y, x + 1200, y + 720});
    view->fcFlow->Items().Add(shape);
    shape->SetText("Step");
    return shape;
  }

  CProjectDocument project;
  CFlowDocument map;
  std::unique_ptr<vcl::TForm> main;
  TFlowView* view = nullptr;  // owned by the main form
};

}  // namespace bench
