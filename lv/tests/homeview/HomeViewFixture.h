/*
 * Gives each test a home view whose settings start from a file in a fresh folder. SetUp registers
 * the settings service before a view can be opened, and TearDown removes it before the base
 * fixture goes. A test fills the project and the store, calls OpenHome, then reads the page back
 * as text through Section and Shows. The test owns the opened view and deletes it before it ends.
 */
#pragma once
// A home view over the fixture's project with a settings store of its own, so that every
// section shows by default.

#include <string>

#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/homeview/HomeView.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

class HomeViewTest : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    store = new CServiceObject<CRegistryService>();
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, store);
    store->OpenSettings(platform::FromUtf8(lvtest::FreshFolder("home-view") + "settings.xml").c_str());
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    HtmlViewTest::TearDown();
  }
  THomeView* OpenHome(CProjectDocument& document) {
    auto* view = static_cast<THomeView*>(CreateHomeView(vcl::Application, nullptr, &document));
    view->SetBounds(0, 0, 900, 700);
    view->Show();
    view->OnInitialize();
    return view;
  }
  // The project's list holds the task; the pointer is returned so that a test can edit it while a
  // view is open.
  CTask* AddTask(const char16_t* subject) {
    auto* task = new CTask();
    task->SetSubject(subject);
    project.GetTaskDoc()->GetTasks()->Add(task);
    return task;
  }
  // The text of the page element with that id ("<missing>" without one).
  static std::u16string Section(THomeView* view, const char16_t* id) {
    auto element = ById(view, id);
    if (!element) return u"<missing>";
    ATL::CComBSTR text;
    element->get_innerText(&text.m_str);
    // An element without text may give a null string, which reads as empty and so stays distinct
    // from "<missing>".
    return text.m_str ? std::u16string(text.m_str) : u"";
  }
  static bool Shows(THomeView* view, const char16_t* id, const char16_t* text) {
    return Section(view, id).find(text) != std::u16string::npos;
  }

  CRegistryService* store = nullptr;
};
