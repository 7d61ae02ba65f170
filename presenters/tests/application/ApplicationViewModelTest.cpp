// The base of both editions' application view models, through a small edition that fills
// some of its fields with objects that record their own destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/tools/ToolViewModelFactory.h"

namespace presenters {
namespace {

using Deaths = std::vector<std::string>;

struct DyingCommand : CDisabledCommand {
  DyingCommand(Deaths* deaths, std::string name) : deaths(deaths), name(std::move(name)) {}
  ~DyingCommand() override { deaths->push_back(name); }
  Deaths* deaths;
  std::string name;
};

struct DyingDialogFactory : IDialogFactory {
  explicit DyingDialogFactory(Deaths* deaths) : deaths(deaths) {}
  ~DyingDialogFactory() override { deaths->push_back("dialog factory"); }
  IGenericDialogViewModel* CreateDialogViewModel(const GUID&) override { return nullptr; }
  Deaths* deaths;
};

struct DyingProjectManager : CProjectManagerViewModel {
  DyingProjectManager(Deaths* deaths, ICommandProvider* provider)
      : CProjectManagerViewModel(nullptr, provider, nullptr), deaths(deaths) {}
  ~DyingProjectManager() override { deaths->push_back("project manager"); }
  Deaths* deaths;
};

// An edition that fills the open, save-as-template and about commands, the dialog factory
// and the project manager, and leaves every other field null.
class SketchApplicationViewModel : public CApplicationViewModel {
 public:
  explicit SketchApplicationViewModel(Deaths* deaths) {
    m_productName = u"Sketch";
    m_openCommand = std::make_unique<DyingCommand>(deaths, "open");
    m_newTemplateCommand = std::make_unique<DyingCommand>(deaths, "new");
    m_saveProjectAsTemplateCommand = std::make_unique<DyingCommand>(deaths, "save as template");
    m_aboutCommand = std::make_unique<DyingCommand>(deaths, "about");
    m_dialogFactory = std::make_unique<DyingDialogFactory>(deaths);
    m_projectManagerViewModel = std::make_unique<DyingProjectManager>(deaths, this);
  }
  IProjectInfo* GetProjectInfo() override { return nullptr; }
  void ProcessCommandLine(const char16_t*) override {}
};

TEST(ApplicationViewModelTest, GettersHandOutTheFieldsAndUnfilledOnesAreNull) {
  Deaths deaths;
  SketchApplicationViewModel viewModel(&deaths);
  IApplicationViewModel& application = viewModel;
  EXPECT_EQ(std::u16string(application.GetProductName()), u"Sketch");
  EXPECT_NE(application.GetOpenCommand(), nullptr);
  EXPECT_EQ(application.GetReservedCommand(), nullptr);
  EXPECT_EQ(application.GetSaveCommand(), nullptr);
  EXPECT_EQ(application.GetToolViewModelFactory(), nullptr);
  EXPECT_EQ(application.GetRecentFilesViewModel(), nullptr);
  EXPECT_EQ(application.GetGettingStartedViewModel(), nullptr);
  EXPECT_NE(application.GetDialogFactory(), nullptr);

  // One object behind both save-as-template getters, also through the template interface.
  ISupportsSaveAsTemplate& templates = application;
  EXPECT_EQ(application.GetSaveProjectAsTemplateCommand(), application.GetSaveAsTemplateCommand());
  EXPECT_EQ(templates.GetSaveAsTemplateCommand(), application.GetSaveProjectAsTemplateCommand());
  EXPECT_EQ(templates.UploadTemplate(), 0);
  EXPECT_TRUE(deaths.empty());

  // The project manager forwards the new-from-template command of its provider.
  ICommandProvider& provider = application;
  EXPECT_EQ(application.GetProjectManagerViewModel()->GetNewTemplateCommand(), provider.GetNewTemplateCommand());
}

TEST(ApplicationViewModelTest, DestructionFreesTheProjectManagerFirstAndSkipsNullFields) {
  Deaths deaths;
  std::unique_ptr<IApplicationViewModel> viewModel = std::make_unique<SketchApplicationViewModel>(&deaths);
  viewModel.reset();
  EXPECT_EQ(deaths, (Deaths{"project manager", "open", "new", "save as template", "about", "dialog factory"}));
}

}  // namespace
}  // namespace presenters
