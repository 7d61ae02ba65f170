#pragma once
// An active diagram view over a project with one document, on the offscreen platform, for
// the benchmarks of the views (the process map's with its grid of shapes); and the
// in-memory clipboard of the clipboard benchmarks.

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/DiagramBench.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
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

// An offscreen MDI main window, shown as the program's main form.
inline std::unique_ptr<vcl::TForm> MakeMainWindow() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
  auto main = std::make_unique<vcl::TForm>(nullptr);
  main->SetFormStyle(vcl::TFormStyle::fsMDIForm);
  vcl::Application->SetMainForm(main.get());
  main->Show();
  return main;
}

// The view of `document` made by `create` in `main`, shown and active; `main` owns it.
template <class View, TBaseView* (*create)(vcl::TComponent*, presenters::IToolViewModelFactory*, CDocument*)>
View* ShowActiveView(vcl::TForm& main, CDocument& document) {
  auto* view = static_cast<View*>(create(&main, nullptr, &document));
  view->Show();
  view->Activate();
  return view;
}

// An active view of `Document` made by `create`, in an offscreen MDI main window, over a
// project holding that one document.
template <class View, class Document,
          TBaseView* (*create)(vcl::TComponent*, presenters::IToolViewModelFactory*, CDocument*)>
struct TOpenDiagramView {
  TOpenDiagramView() {
    main = MakeMainWindow();
    map.SetParent(&project);
    view = ShowActiveView<View, create>(*main, map);
  }
  ~TOpenDiagramView() { vcl::Application->SetMainForm(nullptr); }
  // Makes this view's window the program's again, for a run that follows another fixture's.
  void BringToFront() {
    vcl::Application->SetMainForm(main.get());
    view->Activate();
  }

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

// The project file's contents as the program writes them, with `tool` among the project's
// tools and in its first phase for the save only: `tool` stays where it was.
inline std::string SavedProjectWithTool(CProjectDocument& project, CDocument& tool) {
  project.GetDocs()->Add(&tool);
  CPhase* phase = project.GetPhases()->GetAt(0);
  if (phase) phase->GetDocs()->Add(&tool);
  CXmlStorage2 storage;
  storage.NewDoc();
  project.Save(&storage);
  std::string contents = storage.SaveToText();
  project.GetDocs()->Extract(&tool);  // which takes it out of the phase too
  tool.SetParent(&project);
  return contents;
}

// An active view of the first `Document` of the project read from `contents` as the
// program opens a file: the objects read into a fresh project, the read tree let go, then
// the view made on the loaded tool. `view` is null when the contents hold no such tool.
template <class View, class Document,
          TBaseView* (*create)(vcl::TComponent*, presenters::IToolViewModelFactory*, CDocument*)>
struct TLoadedDiagramView {
  explicit TLoadedDiagramView(const std::string& contents) : project(std::make_unique<CProjectDocument>()) {
    {
      CXmlStorage2 storage;
      if (!storage.LoadFromText(contents.c_str())) return;
      project->Load(&storage);
      storage.ReleaseDocument();
    }
    CDocuments* tools = project->GetDocs();
    for (uint32_t i = 0; !map && i < static_cast<uint32_t>(tools->GetCount()); ++i)
      map = dynamic_cast<Document*>(tools->GetAt(i));
    main = MakeMainWindow();
    if (map) view = ShowActiveView<View, create>(*main, *map);
  }
  // As the program closes a project: global data is no longer watched.
  ~TLoadedDiagramView() {
    CGlobalDataMonitor::Instance().EndMonitoring();
    if (vcl::Application->MainForm() == main.get()) vcl::Application->SetMainForm(nullptr);
  }
  void BringToFront() {
    vcl::Application->SetMainForm(main.get());
    if (view) view->Activate();
  }

  std::unique_ptr<CProjectDocument> project;
  Document* map = nullptr;  // owned by the project
  std::unique_ptr<vcl::TForm> main;
  View* view = nullptr;  // owned by the main form
};

using TLoadedProcessMapView = TLoadedDiagramView<TFlowView, CFlowDocument, CreateFlowView>;

}  // namespace bench
