#pragma once
// A presentation view in a main window, with a task-pane host that records what it is
// asked, and a headless browser for the panes' pages. The deck belongs to a project.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/slideview/PageLayoutTaskPane.h"
#include "lv/slideview/SlideListTaskPane.h"
#include "lv/slideview/SlideTaskPane.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/viewbase/PaneTestSupport.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

class SlidePaneTest : public lvtest::MainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    host = new CServiceObject<panetest::FakeTaskPanes>();
    GetServiceBroker()->RegisterService(servicehub::kTaskPaneServiceGuid, host);
    deck.SetParent(&project);
  }
  // The page holds a pane of the view as its external object: it goes before the view.
  void TearDown() override {
    browser.reset();
    CCoachManager::Instance().CloseAll();
    TMainWindowTest::TearDown();
    GetServiceBroker()->UnregisterService(servicehub::kTaskPaneServiceGuid);
  }
  TSlideView* Open() {
    view = static_cast<TSlideView*>(CreateSlideView(main, nullptr, &deck));
    view->SetBounds(0, 0, 960, 680);
    view->Show();
    view->Activate();
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }
  CSlide* AddSlide(const char16_t* title) {
    auto* slide = new CSlide();
    slide->SetTitle(title);
    deck.GetSlides()->Add(slide);
    return slide;
  }
  template <class Pane>
  std::string Show(Pane& pane) {
    return panetest::ShowPage(*browser, pane, pane);
  }
  std::string Eval(const std::u16string& expression) { return panetest::Eval(*browser, expression); }
  std::string Text(const char16_t* id) {
    return Eval(u"document.getElementById('" + std::u16string(id) + u"').innerText");
  }
  // Runs the element's click handler, as a click on the link does.
  void Click(const char16_t* id) { Eval(u"document.getElementById('" + std::u16string(id) + u"').click(); ''"); }
  std::u16string Titles() {
    std::u16string titles;
    for (int i = 0; i < deck.GetSlides()->GetCount(); ++i)
      titles += std::u16string(deck.GetSlides()->GetAt(i)->GetTitle()) + u";";
    return titles;
  }
  // The pane's page in a window of the task pane's width, as a picture; its path, or "" when
  // the page did not load.
  template <class Pane>
  std::string PaneScreenshot(Pane& pane, int height, const char* file) {
    auto* form = vcl::New<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, 260, height);
    auto* page = new vcl::TCppWebBrowser(form);
    page->SetParent(form);
    page->SetAlign(vcl::alClient);
    form->Show();
    std::string path;
    if (!panetest::ShowPage(page->Browser(), pane, pane).empty()) {
      vcl::Application->ProcessMessages();
      path = vcltest::SaveScreenshot(*form, file);
    }
    page->Browser().SetExternal(nullptr);
    return path;
  }
  static int UndoDepth(TSlideView* shown) {
    int steps = 0;
    while (shown->UndoRedo().Undo()) ++steps;
    while (shown->UndoRedo().Redo()) {
    }
    return steps;
  }

  CProjectDocument project;
  CSlideDocument deck;
  TSlideView* view = nullptr;
  panetest::FakeTaskPanes* host = nullptr;  // the broker's
  std::unique_ptr<html::browser::HtmlBrowser> browser = std::make_unique<html::browser::HtmlBrowser>();
};
