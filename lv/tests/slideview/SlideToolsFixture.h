#pragma once
// The fixture of the tests of pictures and tools on slides: the real project service with
// a new project holding a presentation, the main window, and a view service that opens a
// stand-in view for each tool document and records what it was asked. The stand-ins draw
// one picture per page. Neither the project tree's nor the diagram's headers come in
// here: their node names clash, and each test file includes the side it needs.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/ResourceUtil.h"
#include "lv/ViewGuids.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/slideview/SlideGeometry.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "testkit/TestFiles.h"

namespace slidetools_test {

using namespace vcl;
using namespace vcltest;

// A tool's view that draws one picture per page: `pages` pages (0: it never says it drew
// its last), pages listed in `failing` give no picture, and with `stuck` the view leaves
// the page state as it was.
class TPagedToolView : public TBaseView {
 public:
  TPagedToolView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {}
  bool RenderToPicture(TPicture* picture, int* state) override {
    const int page = *state;
    asked.push_back(page);
    if (onRender) onRender();
    if (!stuck) *state = pages > 0 && page >= pages ? -1 : page + 1;
    for (int failed : failing)
      if (failed == page) return false;
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(TColor(0xF4E8D8));
    canvas.FillRect({0, 0, width, height});
    canvas.Pen().SetColor(TColor(0x8A5A2B));
    for (int row = 0; row <= 5; ++row) {
      canvas.MoveTo(10, 40 + row * 30);
      canvas.LineTo(width - 10, 40 + row * 30);
    }
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetSize(12);
    canvas.TextOut(12, 12, caption + u" \u2013 page " + platform::FromUtf8(std::to_string(page)));
    for (int row = 0; row < 5; ++row)
      canvas.TextOut(16, 48 + row * 30, u"Row " + platform::FromUtf8(std::to_string(row + 1)));
    picture->SetGraphic(&bitmap);
    return true;
  }
  int pages = 1;
  bool stuck = false;
  std::vector<int> failing;
  std::vector<int> asked;
  int width = 320, height = 220;
  std::u16string caption = u"Tool";
  std::function<void()> onRender;
};

// Opens the stand-in view of each tool document and records every request; the
// presentation itself is "activated" by answering null.
class CToolViews : public CViewServiceStub {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  GUID GetViewClass(CDocument* document, const std::u16string&) override {
    auto it = classes.find(document);
    return it == classes.end() ? GUID_NULL : it->second;
  }
  TBaseView* ShowDocument(CDocument* document, const GUID* viewClass, const std::u16string& hint) override {
    shown.push_back({document, viewClass ? *viewClass : GUID_NULL, hint});
    auto it = views.find(document);
    return it == views.end() ? nullptr : it->second;
  }
  void SetDropInProgress(bool inProgress) override { drops.push_back(inProgress); }
  void SetStatusText(const std::u16string& text, int) override { statusTexts.push_back(text); }
  struct Shown {
    CDocument* document;
    GUID viewClass;
    std::u16string hint;
  };
  std::map<CDocument*, GUID> classes;
  std::map<CDocument*, TBaseView*> views;
  std::vector<Shown> shown;
  std::vector<bool> drops;
  std::vector<std::u16string> statusTexts;
};

// Writes a real PNG of the size, and answers its path.
inline std::string PngFile(const std::string& name, int width, int height) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  bitmap.Canvas().Brush().SetColor(TColor(0x3070D0));
  bitmap.Canvas().FillRect({0, 0, width, height});
  bitmap.Canvas().Brush().SetColor(TColor(0x40C0F0));
  bitmap.Canvas().FillRect({width / 4, height / 4, width * 3 / 4, height * 3 / 4});
  TPNGObject png;
  png.Assign(bitmap);
  const std::string path = lvtest::FreshPath("slidetools/" + name);
  png.SaveToFile(platform::FromUtf8(path));
  return path;
}

inline std::string Layout(const char* name) {
  return lvtest::ReadAll(platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "Page Gallery/" + name);
}

class SlideToolsTest : public lvtest::TMainWindowTest<lvtest::DataDialogTest> {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    project->SetName(u"Faster Invoicing");
    presenters::ProjectManagerState state;
    for (bool* flag :
         {&state.ProjectToday, &state.Team, &state.Tasks, &state.Financial, &state.ProcessMap, &state.YMetrics,
          &state.RelatedDocs, &state.Custom, &state.ProjectData, &state.ProjectSummary, &state.CapabilityMetrics})
      *flag = true;
    state.WriteTo(*project->GetPropertyMap());
    deck = new CSlideDocument(project);
    deck->SetName(u"Review");
    project->GetDocs()->Add(deck);
    auto* phase = new CPhase();
    phase->SetName(u"Define");
    project->GetPhases()->Add(phase);
    phase->GetDocs()->Add(deck);
    views.classes[deck] = CLSID_TSlideView;
    processView = AddToolView(project->GetDataDoc(), u"Process data");
    processView->pages = 4;
    teamView = AddToolView(project->GetTeamDoc(), u"Team");
    projectView = AddToolView(project, u"Project");
    projectView->pages = 4;
  }
  void TearDown() override {
    // The window and its views go before the project whose documents they show.
    Application->SetMainForm(nullptr);
    delete main;
    main = nullptr;
    TMainWindowTest::TearDown();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  }
  TPagedToolView* AddToolView(CDocument* document, const char16_t* caption) {
    auto* view = New<TPagedToolView>(main, document);
    view->caption = caption;
    views.views[document] = view;
    return view;
  }
  // A slide of the drawing and title appended, and the presentation opened.
  TSlideView* Open(const char* xml = nullptr, const char16_t* title = u"Agenda") {
    auto* slide = new CSlide();
    slide->SetTitle(title);
    if (xml) slide->GetXml()->SetUTF8(xml);
    deck->GetSlides()->Add(slide);
    return OpenView();
  }
  TSlideView* OpenView(presenters::IToolViewModelFactory* factory = nullptr) {
    auto* view = static_cast<TSlideView*>(CreateSlideView(main, factory, deck));
    view->SetBounds(0, 0, 960, 680);
    view->Show();
    view->Activate();
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  std::vector<std::u16string> Titles() const {
    std::vector<std::u16string> titles;
    for (int i = 0; i < deck->GetSlides()->GetCount(); ++i) titles.push_back(deck->GetSlides()->GetAt(i)->GetTitle());
    return titles;
  }
  // The steps undo goes back, as the user undoes them; all redone again afterwards.
  static int UndoDepth(TSlideView* view) {
    int steps = 0;
    for (; view->UndoRedo().CanUndo(); ++steps) view->OnEditUndoClick(nullptr);
    for (int i = 0; i < steps; ++i) view->OnEditRedoClick(nullptr);
    return steps;
  }
  static TPoint Fitted(int width, int height) {
    return slideview::PictureNodeSize(width, height, platform::ScreenDpiX(), platform::ScreenDpiY());
  }

  lvtest::CTestClipboard clipboard;
  CToolViews views;
  CSlideDocument* deck = nullptr;  // owned by the project
  TPagedToolView* processView = nullptr;
  TPagedToolView* teamView = nullptr;
  TPagedToolView* projectView = nullptr;
};

}  // namespace slidetools_test
