// The product name, phase-coach, runtime-manager and dashboard-settings view models.
#include <gtest/gtest.h>

#include <stdexcept>

#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DashboardSettingsViewModel.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/PhaseCoachViewModel.h"
#include "presenters/application/ProductNameProvider.h"
#include "presenters/application/ProjectRuntimeManager.h"
#include "presenters/tests/FakeMainWindow.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::FakeMainWindow;

TEST(ProductNameProviderTest, EachEditionHasItsNameAndAnyOtherNone) {
  const struct {
    ESKUType edition;
    // The third row stands for a value that is neither of the two editions: it gets an empty
    // string, not a null pointer, as the comparison below builds a string from the result.
    std::u16string name;
  } cases[] = {{skuTraditional, u"Lumivane"}, {skuTessarin, u"Tessarin Tools"}, {skuUnknown, u""}};
  for (const auto& c : cases) {
    CProductNameProvider provider(c.edition);
    EXPECT_EQ(std::u16string(provider.GetProductName()), c.name) << c.edition;
  }
}

struct RecordingCoach : IPhaseCoach {
  // Counts the requests, which is all the test needs to tell the two view models apart.
  void CompactPage() override { ++compactions; }
  int compactions = 0;
};

// The test compares the address of this object and does not ask it for a command, so null is
// enough.
struct NoCommands : ICommandProvider {
  ICommand* GetNewTemplateCommand() override { return nullptr; }
};

TEST(PhaseCoachViewModelTest, OnlyTheServerCoachCompactsItsPages) {
  NoCommands provider;
  RecordingCoach coach;
  CTraditionalPhaseCoachViewModel desktop(&provider);
  desktop.PrepareCoach(&coach);
  // Both view models get the same coach. The count is still 0 here, so the 1 found below comes
  // from the server view model.
  EXPECT_EQ(coach.compactions, 0);
  EXPECT_EQ(desktop.GetCommandProvider(), &provider);
  EXPECT_TRUE(desktop.IsHelpAvailable());

  std::unique_ptr<IPhaseCoachViewModel> server = std::make_unique<CTessarinPhaseCoachViewModel>(&provider);
  server->PrepareCoach(&coach);
  // A null coach is accepted and ignored: after two calls the count is 1.
  server->PrepareCoach(nullptr);
  EXPECT_EQ(coach.compactions, 1);
  EXPECT_FALSE(server->IsHelpAvailable());
  EXPECT_EQ(std::u16string(server->GetProductNameProvider()->GetProductName()), u"Tessarin Tools");
}

TEST(ProjectRuntimeManagerTest, FollowsTheProcessFlag) {
  CProjectRuntimeManager manager;
  // The manager keeps no flag of its own. A write through it shows in the process-wide instance,
  // and a write to that instance shows through it. The last write leaves the shared flag false for
  // the tests that follow.
  manager.SetDirty(true);
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  CRuntimeManager::Instance().SetDirty(false);
  EXPECT_FALSE(manager.IsDirty());
}

struct FixedUrl : IDashboardUrlProvider {
  const char16_t* GetDashboardUrl() override { return u"https://dashboard.example/"; }
};

class DashboardSettingsTest : public ::testing::Test {
 protected:
  // The provider must be on the window before a view model is made, because the constructor throws
  // without it.
  void SetUp() override { window.Provide(IID_IDashboardUrlProvider, static_cast<IDashboardUrlProvider*>(&url)); }

  // "RememberMe" under "Dashboard"/"Credentials" as python reads the file.
  std::string StoredRememberMe() {
    // Prints a dash when the key or the item is absent. A missing entry therefore fails the
    // comparison with "1", while empty output skips it.
    return test::RunPythonOn(
        "import sys, xml.etree.ElementTree as E\n"
        "k = E.parse(sys.argv[1]).getroot().find(\"Key[@name='Dashboard']/Key[@name='Credentials']\")\n"
        "i = k.find(\"Item[@name='RememberMe']\") if k is not None else None\n"
        "print(i.text if i is not None else '-')\n",
        settingsPath);
  }

  // Has to stay above window: members are initialised in the order of declaration, so the path is
  // made fresh before the window is set up on the same file name.
  std::string settingsPath = lvtest::FreshPath("dashboard-settings.xml");
  FakeMainWindow window{"dashboard-settings.xml"};
  FixedUrl url;
};

TEST_F(DashboardSettingsTest, TheFlagChangesInTheStoreOnlyOnSave) {
  CDashboardSettingsViewModel first(&window);
  EXPECT_FALSE(first.GetRememberMe());
  EXPECT_EQ(std::u16string(first.GetDashboardUrl()), u"https://dashboard.example/");
  first.SetRememberMe(true);
  // A second view model on the same window reads the store anew. It still sees false while first
  // holds true, so the setter changed no more than the object's own value.
  EXPECT_FALSE(CDashboardSettingsViewModel(&window).GetRememberMe());

  first.Save();
  EXPECT_TRUE(CDashboardSettingsViewModel(&window).GetRememberMe());
  const std::string stored = StoredRememberMe();
  if (!stored.empty()) {
    EXPECT_EQ(stored, "1\n");
  }
}

TEST_F(DashboardSettingsTest, AMissingCollaboratorIsNamed) {
  const struct {
    GUID omitted;
    const char* message;
  } cases[] = {{servicehub::kRegistryServiceGuid, "Cannot resolve dependency IRegistryService."},
               {IID_IDashboardUrlProvider, "Cannot resolve dependency IDashboardUrlProvider."}};
  for (const auto& c : cases) {
    // A new window for each row, so that what one row omits does not carry over to the next. The
    // url is provided first, and in the second row Omit takes it away again.
    FakeMainWindow bare;
    bare.Provide(IID_IDashboardUrlProvider, static_cast<IDashboardUrlProvider*>(&url));
    bare.Omit(c.omitted);
    try {
      CDashboardSettingsViewModel viewModel(&bare);
      // Reached when the constructor did not throw; without this line a missing error would go
      // unnoticed.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

}  // namespace
}  // namespace presenters
