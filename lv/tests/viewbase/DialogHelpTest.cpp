// The dialogs' one help rule: the Help button and F1 follow the configuration service's
// dialog view model, and the tool and template property dialogs answer F1 alike.

#include <gtest/gtest.h>

#include <memory>

#include "lv/dialogs/TemplatePropertyDialog.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/viewbase/DialogHelp.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/ConfigurationService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;
using namespace vcltest;

namespace {

// How the configuration service is there: missing, registered but not yet initialised (it
// makes no view model), or set up for an edition.
enum class EConfiguration { kMissing, kNoViewModel, kDesktop, kServer };

class DialogHelpTest : public VclTest {
 protected:
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
    VclTest::TearDown();
  }
  static void Configure(EConfiguration configuration) {
    if (configuration == EConfiguration::kMissing) return;
    auto* service = new CServiceObject<presenters::CConfigurationService>();
    if (configuration == EConfiguration::kDesktop) service->Initialize(presenters::skuTraditional, nullptr);
    if (configuration == EConfiguration::kServer) service->Initialize(presenters::skuTessarin, nullptr);
    GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, service);
  }
};

TEST_F(DialogHelpTest, TheButtonAndF1FollowTheViewModelAndAButtonWithoutTheServiceKeepsItsState) {
  struct Case {
    const char* what;
    EConfiguration configuration;
    bool available;    // the view model's answer, false without one
    bool buttonShown;  // a button designed shown and enabled
    bool noServiceAnswer;
  };
  const Case cases[] = {
      {"no service", EConfiguration::kMissing, false, true, true},
      {"no view model", EConfiguration::kNoViewModel, false, false, false},
      {"desktop edition", EConfiguration::kDesktop, true, true, true},
      {"server edition", EConfiguration::kServer, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Configure(c.configuration);
    const CDialogHelp help;
    EXPECT_EQ(help.IsAvailable(), c.available);
    EXPECT_EQ(help.ViewModel() != nullptr,
              c.configuration == EConfiguration::kDesktop || c.configuration == EConfiguration::kServer);
    TForm form(Application);
    TButton button(&form);
    help.ApplyToButton(button);
    EXPECT_EQ(button.Visible(), c.buttonShown);
    EXPECT_EQ(button.Enabled(), c.buttonShown);
    bool callHelp = !c.available;
    EXPECT_EQ(help.CancelHelp(callHelp), !c.available);
    EXPECT_EQ(callHelp, c.available);
    // The rule of dialogs that keep no view model, with the answer they give without the
    // service.
    EXPECT_EQ(IsDialogHelpAvailable(), c.available);
    EXPECT_EQ(IsHelpRequestAllowed(), c.configuration == EConfiguration::kMissing || c.available);
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
  }
}

// The template dialog used to let F1 through without a view model, the tool dialog did
// not: both now refuse it, as every dialog does when help is not known to be available.
TEST_F(DialogHelpTest, TheToolAndTemplateDialogsAnswerF1Alike) {
  for (EConfiguration configuration :
       {EConfiguration::kMissing, EConfiguration::kNoViewModel, EConfiguration::kDesktop, EConfiguration::kServer}) {
    SCOPED_TRACE(static_cast<int>(configuration));
    Configure(configuration);
    const bool expected = configuration == EConfiguration::kDesktop;
    TDocumentPropertyDialog tool(Application);
    TTemplatePropertyDialog templ(Application);
    bool toolCalls = !expected, templateCalls = !expected;
    EXPECT_EQ(tool.CancelHelp(0, 0, toolCalls), !expected);
    EXPECT_EQ(templ.CancelHelp(0, 0, templateCalls), !expected);
    EXPECT_EQ(toolCalls, expected);
    EXPECT_EQ(templateCalls, expected);
    GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
  }
}

}  // namespace
