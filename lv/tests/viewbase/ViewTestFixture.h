#pragma once
// What the view tests share. The command router is global: every view registers its
// handlers with it, so each test starts and ends with it cleared, and no view of an
// earlier test answers a later one's commands. Views that open as MDI children need a
// main window, built once per test at the size the fixture asks, shown and made the
// application's main form. The diagram views' fixtures share their map, its selection and
// undo helpers, and an in-memory clipboard standing for the system's.
//
// A project through the real services (CServicesProject) is the open project of the
// program: a new blank one of the project service, with a settings store of its own or the
// one its fixture registered, or of the services the program's main window registered.
//
// The fixtures are templates over their base so that those over a data dialog's project
// (lvtest::DataDialogTest) share them too: the router is cleared before the base's set-up
// and after its tear-down.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/model/SimpleUndoRedo.h"
#include "core/project/ProjectDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/vcl/testkit/ClipboardInPlace.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"

namespace lvtest {

// Clears the command router of every view and handler.
void ClearRouter();

// The real project service, whose tool-file saves fail with the status given, while one
// is given; it keeps the scope of every such save it is asked for.
class CProjectServiceFailingOnDemand : public CProjectService {
 public:
  int SaveDocAndCustomDataDefToFile(CDocument* document, const char16_t* path, const char16_t* itemType,
                                    std::map<std::u16string, std::set<std::u16string>>* selection) override {
    scopes.push_back(itemType ? itemType : u"");
    if (failWith) return *failWith;
    return CProjectService::SaveDocAndCustomDataDefToFile(document, path, itemType, selection);
  }
  std::optional<int> failWith;
  std::vector<std::u16string> scopes;
};

// The services of the program's main window (ProgramWindowTest), already registered.
struct TProgramServices {};
inline constexpr TProgramServices kProgramServices;

// A new blank project of the project service, the open project while the object lives, with
// the settings store beside it; both are registered with the service broker until then. A
// project that could not be made is a test failure, and Project() is then null.
class CServicesProject {
 public:
  // The settings store on that file is the project's own.
  explicit CServicesProject(const std::string& settingsFile);
  // The fixture's settings store serves: the project registers none of its own.
  CServicesProject();
  // The program's project service and settings store serve, the user signed in as "Ann":
  // the project registers nothing and has no service of its own.
  explicit CServicesProject(TProgramServices);
  ~CServicesProject();
  CServicesProject(const CServicesProject&) = delete;
  CServicesProject& operator=(const CServicesProject&) = delete;

  CProjectDocument* Project() const;
  // The service, whose saves fail on demand; null on the program's services.
  CServiceObject<CProjectServiceFailingOnDemand>* Service() const { return m_service; }

 private:
  // What the object registered, and unregisters when it goes.
  enum class ERegistered { kNothing, kService, kServiceAndSettings };

  // With the settings store on the file, or none of its own for null.
  explicit CServicesProject(const std::string* settingsFile);
  void OpenProject();

  CServiceObject<CProjectServiceFailingOnDemand>* m_service = nullptr;  // the broker's
  IProjectService* m_projects = nullptr;                                // the service the project is made on
  ERegistered m_registered = ERegistered::kNothing;
};

// A clipboard in memory in place of the system's while it lives.
using CTestClipboard = vcltest::TClipboardInPlace;

// The router cleared around each test.
template <class Base = vcltest::VclTest>
class TViewTest : public Base {
 protected:
  void SetUp() override {
    ClearRouter();
    Base::SetUp();
  }
  void TearDown() override {
    Base::TearDown();
    ClearRouter();
  }
};
using ViewTest = TViewTest<>;

// A main window of the given size (its own size for 0 x 0), shown and made the
// application's main form before the test; the tear-down of the test kit frees it.
template <class Base = vcltest::VclTest>
class TMainWindowTest : public TViewTest<Base> {
 protected:
  explicit TMainWindowTest(int width = 1000, int height = 760) : m_width(width), m_height(height) {}

  void SetUp() override {
    TViewTest<Base>::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    main = vcl::New<TMainForm>(vcl::Application);
    vcl::Application->SetMainForm(main);
    if (m_width > 0) main->SetBounds(0, 0, m_width, m_height);
    main->Show();
  }
  // The command as the main window's menus and keys send it.
  void Run(int command) { CEventHandler::Instance().Execute(command, main); }
  // The view at the size, shown and activated as the active MDI child the router serves.
  template <class View>
  View* Activated(View* view, int width, int height) {
    view->SetBounds(0, 0, width, height);
    view->Show();
    view->Activate();
    CEventHandler::Instance().SetActiveView(view);
    return view;
  }

  TMainForm* main = nullptr;

 private:
  int m_width, m_height;
};
using MainWindowTest = TMainWindowTest<>;

// The items become the chart's selection, the first of them the current item.
void SelectItems(TFlowChart& chart, std::initializer_list<TFlowItem*> items);
// The steps on the undo stack, counted by undoing them all and redoing them again.
template <class Snapshot>
int UndoDepth(CUndoRedoManager<Snapshot>& undo) {
  int steps = 0;
  while (undo.Undo()) ++steps;
  while (undo.Redo()) {
  }
  return steps;
}

// A main window over a project with one diagram document (a process map or a value stream
// map), whose views open as MDI children, with an in-memory clipboard.
template <class View, class Document>
class TDiagramViewTest : public MainWindowTest {
 protected:
  using MainWindowTest::MainWindowTest;

  void SetUp() override {
    MainWindowTest::SetUp();
    map.SetParent(&project);
  }
  static void Select(View* view, std::initializer_list<TFlowItem*> items) { SelectItems(*view->fcFlow, items); }
  static int UndoDepth(View* view) { return lvtest::UndoDepth(view->UndoRedo()); }
  int Activities() { return map.GetActivities()->GetCount(); }
  // The map's stored diagram.
  std::string Stored() {
    const char* text = map.GetData()->GetUTF8();
    return text ? text : "";
  }
  std::u16string Value(const char16_t* key) {
    const char16_t* value = map.GetPropertyMap()->FindValue(key);
    return value ? value : u"<missing>";
  }

  // The clipboard of the tests, which also stands for other programs.
  CTestClipboard clipboard;
  CProjectDocument project;
  Document map;
};

}  // namespace lvtest
