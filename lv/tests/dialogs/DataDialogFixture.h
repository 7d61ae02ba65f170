#pragma once
// The fixture of the data definition dialogs' tests: the services project (a new blank
// project of the real project service, its data document and store, with the settings
// store on a file of the test HOME) made for a signed-in user, and helpers that add
// categories and fields, read the open balloons and save the project for outside checks.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "servicehub/ProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "testkit/TestFiles.h"

namespace lvtest {

// The configuration service of the desktop edition, whose dialog view model offers help;
// counted, never deleting itself (it lives in the test).
class CDesktopHelpConfiguration : public presenters::IConfigurationService {
 public:
  int AddRef() override { return ++m_count; }
  int Release() override { return --m_count; }
  bool IsAvailable() override { return true; }
  void Initialize(presenters::ESKUType, presenters::IDependencyResolver*) override {}
  presenters::IApplicationViewModel* CreateApplicationViewModel() override { return nullptr; }
  presenters::IGenericDialogViewModel* CreateGenericDialogViewModel() override {
    return new presenters::CTraditionalGenericDialogViewModel;
  }
  presenters::ISplashScreenViewModel* CreateSplashScreenViewModel(presenters::ESKUType) override { return nullptr; }
  std::u16string GetSharedSettingsLocation(presenters::ESKUType) override { return {}; }
  std::u16string GetLocalSettingsLocation(presenters::ESKUType) override { return {}; }
  const char* GetAppIconResourceId(presenters::ESKUType) override { return ""; }
  std::u16string GetInitialMainWindowCaption(presenters::ESKUType) override { return {}; }
  int m_count = 0;
};

// The signed-in user a new project is made for; counted, never deleting itself.
class CTestSession : public ISessionService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return ++m_count; }
  int Release() override { return --m_count; }
  const char16_t* GetName() override { return u"Ann"; }
  const char16_t* GetProject() override { return u"Untitled"; }
  int m_count = 0;
};

class DataDialogTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);  // the project is made for Ann
    services = std::make_unique<CServicesProject>(FreshPath("dialogs/settings.xml"));
    service = services->Service();
    project = services->Project();
    ASSERT_NE(project, nullptr);
    ASSERT_NE(project->GetDataDoc(), nullptr);
  }
  void TearDown() override {
    CloseBalloons();
    services.reset();
    GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    vcltest::VclTest::TearDown();
  }

  CDataDocument& DataDoc() { return *project->GetDataDoc(); }
  CDataStore& Store() { return *project->GetDataStore(); }

  // A user category of the type and name, with multiple entries.
  CCustomCatalogItem* AddCategory(const char16_t* type, const char16_t* name) {
    auto* category = new CCustomCatalogItem();
    category->SetItemFlag(IF_TYPE, type);
    category->SetItemFlag(IF_UINAME, name);
    category->SetItemFlag(IF_UINAMEPLURAL, name);
    category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
    category->SetItemFlag(IF_CANCREATE, u"1");
    category->SetItemFlag(IF_CANDELETE, u"1");
    DataDoc().GetCustomCatalogItems()->Add(category);
    return category;
  }

  // A field of the category with no bounds, type or default; the long name is the
  // display name unless given.
  struct FieldRow {
    const char16_t *key, *name;
    int format = DATAFORMAT_STRING, control = CONTROLTYPE_SINGLE;
    const char16_t* longName = nullptr;
    const char16_t* readOnly = u"";
  };
  static void AddFields(CCustomCatalogItem* category, std::initializer_list<FieldRow> rows) {
    for (const FieldRow& f : rows)
      category->CreateProperty(f.key, f.name, f.longName ? f.longName : f.name, f.format, f.control, u"", u"", u"",
                               f.readOnly, u"");
  }

  // The texts of the open balloons, oldest first.
  static std::vector<std::u16string> Balloons() {
    std::vector<std::u16string> open;
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i)))
        open.push_back(balloon->lblMessage->DisplayText());
    return open;
  }
  static void CloseBalloons() {
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
  }

  // Types a row into the grid's input row (name in column 0, value in column 1) and
  // commits it as the user does; true when the row was added.
  static bool EnterRow(vcl::TNextGrid& grid, const std::u16string& name, const std::u16string& value) {
    grid.InputColumn(0, name);
    grid.ApplyEditing();
    grid.InputColumn(1, value);
    grid.ApplyEditing();
    return grid.AcceptInput();
  }

  // The next message box records its text into `asked` and answers `result`.
  static void Answer(vcl::TModalResult result, std::u16string* asked = nullptr) { AnswerMessageBox(result, asked); }

  // Saves the project to a fresh package and returns its Contents.xml.
  std::string SavedContents(const std::string& name) {
    const std::string path = FreshPath("dialogs/" + name + ".lvp");
    EXPECT_EQ(service->SaveProject(platform::FromUtf8(path).c_str(), false), fsSaved);
    saved = path;
    return RunTool("unzip -p " + ShellQuoted(path) + " Contents.xml");
  }

  std::unique_ptr<CServicesProject> services;
  CProjectService* service = nullptr;  // the services project's
  CProjectDocument* project = nullptr;
  CTestSession session;
  std::string saved;
};

}  // namespace lvtest
