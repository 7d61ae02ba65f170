#pragma once
// An active diagram view over a project with one document, on the offscreen platform, for
// the benchmarks of the views (the process map's with its grid of shapes); and the
// in-memory clipboard of the clipboard benchmarks.

#include <cstdlib>
#include <memory>

#include "bench/DiagramBench.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/PeerApi.h"

namespace bench {

// An in-memory clipboard for the whole run: it outlives the clipboard's own teardown at
// exit, so it is never freed.
inline void UseMemoryClipboard() {
  static vcl::IClipboardStore* const clipboard = [] {
    auto* memory = new vcl::TMemoryClipboardStore();
    vcl::SetClipboardStore(memory);
    return memory;
  }();
  (void)clipboard;
}

// An active view of `Document` made by `create`, in an offscreen MDI main window, over a
// project holding that one document.
template <class View, class Document,
          TBaseView* (*create)(vcl::TComponent*, presenters::IToolViewModelFactory*, CDocument*)>
struct TOpenDiagramView {
  TOpenDiagramView() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    vcl::peer::EnsureApplication();
    main = std::make_unique<vcl::TForm>(nullptr);
    main->SetFormStyle(vcl::TFormStyle::fsMDIForm);
    vcl::Application->SetMainForm(main.get());
    main->Show();
    map.SetParent(&project);
    view = static_cast<View*>(create(main.get(), nullptr, &map));
    view->Show();
    view->Activate();
  }
  ~TOpenDiagramView() { vcl::Application->SetMainForm(nullptr); }

  CProjectDocument project;
  Document map;
  std::unique_ptr<vcl::TForm> main;
  View* view = nullptr;  // owned by the main form
};

struct TProcessMapView : TOpenDiagramView<TFlowView, CFlowDocument, CreateFlowView> {
  // The i-th shape of a map laid out 100 to a row, bound to a fresh activity.
  TFlowShape* AddGridShape(int i) {
    const int x = (i % 100) * 1500, y = (i / 100) * 1000;
    auto* shape = new TFlowShape(view->fcFlow, ntRectangle, TRect{x, y, x + 1200, y + 720});
    view->fcFlow->Items().Add(shape);
    shape->SetText("Step");
    return shape;
  }
};

}  // namespace bench
