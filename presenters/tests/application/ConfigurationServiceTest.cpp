// The configuration service before and after Initialize: its factories by edition, the
// settings files, the icon and the first caption, and its forwarding resolver.
#include <memory>

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/ConfigurationService.h"
#include "presenters/dialogs/GenericDialogViewModel.h"
#include "presenters/dialogs/SplashScreenViewModel.h"
#include "presenters/tests/application/TraditionalViewModelFixture.h"

namespace presenters {
namespace {

using ConfigurationServiceTest = test::TraditionalViewModelFixture;

TEST_F(ConfigurationServiceTest, BeforeInitializeOnlyTheEditionArgumentCounts) {
  CServiceObject<CConfigurationService> configuration;
  EXPECT_TRUE(configuration.IsAvailable());
  EXPECT_EQ(configuration.CreateApplicationViewModel(), nullptr);
  EXPECT_EQ(configuration.CreateGenericDialogViewModel(), nullptr);
  std::unique_ptr<ISplashScreenViewModel> splash(configuration.CreateSplashScreenViewModel(skuTessarin));
  EXPECT_NE(dynamic_cast<CTessarinSplashScreenViewModel*>(splash.get()), nullptr);
  splash.reset(configuration.CreateSplashScreenViewModel(skuTraditional));
  EXPECT_NE(dynamic_cast<CTraditionalSplashScreenViewModel*>(splash.get()), nullptr);
  EXPECT_EQ(configuration.CreateSplashScreenViewModel(skuUnknown), nullptr);
  EXPECT_EQ(configuration.CreateSplashScreenViewModel(static_cast<ESKUType>(7)), nullptr);
  void* out = &out;
  EXPECT_FALSE(configuration.Resolve(IID_IMessageUIHandler, &out));
  EXPECT_EQ(out, nullptr);
}

TEST_F(ConfigurationServiceTest, TheSettingsFilesLieInTheEditionsFolders) {
  CServiceObject<CConfigurationService> configuration;
  const std::u16string desktop = configuration.GetSharedSettingsLocation(skuTraditional);
  EXPECT_EQ(desktop, groundwork::GetSpecialFolder(26) + u"Corvanta/Lumivane/settings.xml");
  EXPECT_TRUE(groundwork::DirectoryExists(groundwork::ExtractFilePath(desktop)));
  EXPECT_EQ(configuration.GetSharedSettingsLocation(skuTessarin),
            groundwork::GetSpecialFolder(26) + u"Corvanta/Tessarin Tools/settings.xml");
  const std::u16string local = configuration.GetLocalSettingsLocation(skuTessarin);
  EXPECT_EQ(local, groundwork::GetSpecialFolder(28) + u"Corvanta/Tessarin Tools/localData.xml");
  EXPECT_TRUE(groundwork::DirectoryExists(groundwork::ExtractFilePath(local)));
  EXPECT_EQ(configuration.GetLocalSettingsLocation(skuTraditional), u"");
  EXPECT_EQ(configuration.GetLocalSettingsLocation(skuUnknown), u"");
  EXPECT_EQ(configuration.GetSharedSettingsLocation(skuUnknown), u"");
}

TEST_F(ConfigurationServiceTest, IconAndCaptionFollowTheEdition) {
  CServiceObject<CConfigurationService> configuration;
  EXPECT_STREQ(configuration.GetAppIconResourceId(skuUnknown), "");
  EXPECT_STREQ(configuration.GetAppIconResourceId(skuTraditional), "IDI_MAINAPP");
  EXPECT_STREQ(configuration.GetAppIconResourceId(skuTessarin), "IDI_MAINAPP_TESSARIN");
  EXPECT_STREQ(configuration.GetAppIconResourceId(skuUnknown), "IDI_MAINAPP_TESSARIN");
  EXPECT_EQ(configuration.GetInitialMainWindowCaption(skuTessarin), u"Tessarin Tools");
  EXPECT_EQ(configuration.GetInitialMainWindowCaption(skuTraditional), u"Lumivane");
  EXPECT_EQ(configuration.GetInitialMainWindowCaption(skuUnknown), u"Lumivane");
}

TEST_F(ConfigurationServiceTest, InitializedItMakesTheDesktopViewModelOnItsOwnResolver) {
  // Registered as the main program registers it.
  auto* configuration = new CServiceObject<CConfigurationService>();
  GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, configuration);
  configuration->Initialize(skuTraditional, &window);
  void* out = nullptr;
  ASSERT_TRUE(configuration->Resolve(IID_IMessageUIHandler, &out));
  EXPECT_EQ(out, static_cast<IMessageUIHandler*>(&window));

  std::unique_ptr<IApplicationViewModel> application(configuration->CreateApplicationViewModel());
  auto* desktop = dynamic_cast<CTraditionalApplicationViewModel*>(application.get());
  ASSERT_NE(desktop, nullptr);
  // The view model's collaborators come through the service from the window.
  ASSERT_TRUE(desktop->Resolve(IID_ISaveUICallback, &out));
  EXPECT_EQ(out, static_cast<ISaveUICallback*>(&window));
  std::unique_ptr<IGenericDialogViewModel> dialog(configuration->CreateGenericDialogViewModel());
  EXPECT_NE(dynamic_cast<CTraditionalGenericDialogViewModel*>(dialog.get()), nullptr);
  application.reset();

  configuration->Initialize(skuUnknown, &window);
  EXPECT_EQ(configuration->CreateApplicationViewModel(), nullptr);
  EXPECT_EQ(configuration->CreateGenericDialogViewModel(), nullptr);
  configuration->Initialize(skuTessarin, &window);
  dialog.reset(configuration->CreateGenericDialogViewModel());
  EXPECT_NE(dynamic_cast<CTessarinGenericDialogViewModel*>(dialog.get()), nullptr);
  GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);  // destroys it
}

}  // namespace
}  // namespace presenters
