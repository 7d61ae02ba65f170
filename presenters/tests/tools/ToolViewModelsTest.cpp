// The tool view models of both editions and the factories that make them: the panes they
// own, when their save-as commands are made and from which resolver, the form modes, the
// brainstorm panes, the task list's notify-assignee command, the team's commands, the
// save-as-template commands and the product names.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

#include "presenters/tests/tools/FakeApplication.h"
#include "presenters/tests/tools/FakeToolView.h"
#include "presenters/tools/HomeViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "presenters/tools/ToolViewModels.h"

namespace presenters {
namespace {

using test::FakeApplication;
using test::FakeToolView;
using test::U8;

const char16_t* ProductNameOf(ESKUType edition) { return edition == skuTraditional ? u"Lumivane" : u"Tessarin Tools"; }

// One edition's factory over its application view model, and a tool view that also
// answers the window's callbacks.
struct Edition {
  // The application is passed to the factory twice, as the dependency resolver and as the product
  // name provider. The cast in the first branch gives the conditional one common type, which
  // unique_ptrs to two different factory classes would not have.
  explicit Edition(ESKUType edition)
      : application(ProductNameOf(edition)),
        factory(edition == skuTraditional
                    ? std::unique_ptr<IToolViewModelFactory>(
                          std::make_unique<CTraditionalToolViewModelFactory>(&application, &application))
                    : std::make_unique<CTessarinToolViewModelFactory>(&application, &application)) {
    // What the view does not answer itself can then be found through the window, so the data tools
    // get by with the view as their one resolver. A test that wants the view alone sets this to
    // null.
    view.next = &application.window;
  }
  // Declared before the factory so that it is built first and destroyed last: the factory and the
  // view keep pointers into it, which also means that an Edition has to stay where it was
  // constructed.
  FakeApplication application;
  std::unique_ptr<IToolViewModelFactory> factory;
  FakeToolView view;
};

// A document tool as its view uses it: the save-as command and the resolver it adds.
struct DocumentTool {
  std::function<ISupportsSaveToolAs*(IToolViewModelFactory*)> create;
  std::function<void(ISupportsSaveToolAs*, IDependencyResolver*)> addResolver;
  std::function<const char16_t*(ISupportsSaveToolAs*)> productName;
  const std::type_info& desktopCommand;
  const std::type_info& serverCommand;
};

// Builds a row from one create operation. Interface is deduced from the operation's return type,
// and the two later lambdas cast back to it because the table passes view models around as
// ISupportsSaveToolAs. The casts succeed as long as a row's functions are given a view model made
// by that same row.
template <class Interface>
DocumentTool Document(Interface* (IToolViewModelFactory::*create)(), const std::type_info& desktop,
                      const std::type_info& server) {
  return {
      [create](IToolViewModelFactory* f) -> ISupportsSaveToolAs* { return (f->*create)(); },
      [](ISupportsSaveToolAs* vm, IDependencyResolver* r) { dynamic_cast<Interface*>(vm)->AddDependencyResolver(r); },
      [](ISupportsSaveToolAs* vm) { return dynamic_cast<Interface*>(vm)->GetProductName(); }, desktop, server};
}

const DocumentTool kDocumentTools[] = {
    Document(&IToolViewModelFactory::CreateBallotViewModel, typeid(CTraditionalBallotSaveAsCommand),
             typeid(CTessarinBallotSaveAsCommand)),
    Document(&IToolViewModelFactory::CreateBrainstormViewModel, typeid(CTraditionalBrainstormSaveAsCommand),
             typeid(CTessarinBrainstormSaveAsCommand)),
    Document(&IToolViewModelFactory::CreateFormViewModel, typeid(CTraditionalFormSaveAsCommand),
             typeid(CTessarinFormSaveAsCommand)),
    Document(&IToolViewModelFactory::CreatePresentationViewModel, typeid(CTraditionalPresentationSaveAsCommand),
             typeid(CTessarinPresentationSaveAsCommand)),
    Document(&IToolViewModelFactory::CreateProcessMapViewModel, typeid(CTraditionalProcessMapSaveAsCommand),
             typeid(CTessarinProcessMapSaveAsCommand)),
    Document(&IToolViewModelFactory::CreateValueStreamMapViewModel, typeid(CTraditionalVsmSaveAsCommand),
             typeid(CTessarinVsmSaveAsCommand)),
};

class ToolViewModelsTest : public ::testing::TestWithParam<ESKUType> {};
INSTANTIATE_TEST_SUITE_P(BothEditions, ToolViewModelsTest, ::testing::Values(skuTraditional, skuTessarin));

// A fresh Edition for each tool keeps one tool's resolver and view state out of the next one's
// checks. The command is made by the first call that finds what it needs, and the call after it
// returns the same object.
TEST_P(ToolViewModelsTest, ADocumentToolMakesItsSaveAsCommandOnceTheViewHasAddedItsResolver) {
  for (const DocumentTool& tool : kDocumentTools) {
    Edition edition(GetParam());
    std::unique_ptr<ISupportsSaveToolAs> viewModel(tool.create(edition.factory.get()));
    EXPECT_EQ(viewModel->GetSaveAsCommand(), nullptr);
    tool.addResolver(viewModel.get(), &edition.view);
    ICommand* command = viewModel->GetSaveAsCommand();
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(typeid(*command), GetParam() == skuTraditional ? tool.desktopCommand : tool.serverCommand);
    EXPECT_EQ(viewModel->GetSaveAsCommand(), command);
    EXPECT_EQ(U8(tool.productName(viewModel.get())), U8(ProductNameOf(GetParam())));
  }
}

// A call that cannot make the command returns null without remembering the failure. The view first
// withholds the brainstorm type provider, then answers again, and the second call succeeds with no
// new resolver added.
TEST_P(ToolViewModelsTest, ADocumentToolWithoutItsDocumentTriesAgainOnTheNextCall) {
  Edition edition(GetParam());
  std::unique_ptr<IBrainstormViewModel> viewModel(edition.factory->CreateBrainstormViewModel());
  edition.view.Omit(IID_IBrainstormTypeProvider);
  viewModel->AddDependencyResolver(&edition.view);
  EXPECT_EQ(viewModel->GetSaveAsCommand(), nullptr);
  edition.view.AnswerEverything();
  EXPECT_NE(viewModel->GetSaveAsCommand(), nullptr);
}

// Both resolvers are able to take the dialog, so the one that records it shows which was asked.
// The name "Later" in the recorded dialog shows that the file name came from the resolver added
// last as well.
TEST_P(ToolViewModelsTest, AResolverAddedLaterIsAskedFirst) {
  Edition edition(GetParam());
  FakeToolView later;
  later.name = u"Later";
  later.Answer(test::CancelDialog());
  std::unique_ptr<IProcessMapViewModel> viewModel(edition.factory->CreateProcessMapViewModel());
  viewModel->AddDependencyResolver(&edition.view);
  viewModel->AddDependencyResolver(&later);
  viewModel->GetSaveAsCommand()->Execute(nullptr);
  ASSERT_EQ(later.dialogs.size(), 1u);
  EXPECT_EQ(later.dialogs[0].fileName, "Later");
  EXPECT_TRUE(edition.view.dialogs.empty());
}

// A null product name provider is accepted by the factories and by the view model they make; the
// error comes when the name is asked for. The resolver is the view itself here, which is enough to
// see that the factory hands back the pointer it was given.
TEST_P(ToolViewModelsTest, ADocumentToolWithoutAProductNameProviderRaises) {
  FakeToolView view;
  std::unique_ptr<IToolViewModelFactory> factory;
  if (GetParam() == skuTraditional) {
    factory = std::make_unique<CTraditionalToolViewModelFactory>(&view, nullptr);
  } else {
    factory = std::make_unique<CTessarinToolViewModelFactory>(&view, nullptr);
  }
  std::unique_ptr<IValueStreamMapViewModel> viewModel(factory->CreateValueStreamMapViewModel());
  EXPECT_THROW(viewModel->GetProductName(), std::runtime_error);
  EXPECT_EQ(factory->GetDependencyResolver(), &view);
}

// The two panes are fetched under their own modes and examined after the mode has moved on to 2,
// so changing the mode must not destroy a pane that was already handed out.
TEST_P(ToolViewModelsTest, TheFormHandsOutTheTasksPaneOfItsMode) {
  Edition edition(GetParam());
  std::unique_ptr<CFormViewModel> form(edition.factory->CreateFormViewModel());
  form->SetFormMode(fmFillOut);
  IFormTasksTaskPaneViewModel* fillOut = form->GetFormTasksTaskPaneViewModel();
  form->SetFormMode(fmDesign);
  IFormTasksTaskPaneViewModel* design = form->GetFormTasksTaskPaneViewModel();
  // Mode 2 selects no tasks pane, and the getter answers null instead of keeping the last one. The
  // three panes checked at the end exist in this mode too.
  form->SetFormMode(2);
  EXPECT_EQ(form->GetFormTasksTaskPaneViewModel(), nullptr);
  ASSERT_NE(fillOut, nullptr);
  ASSERT_NE(design, nullptr);
  EXPECT_NE(fillOut, design);
  // On the desktop both panes report context 0, so the number tells them apart on the server only,
  // where fill-out has 2100 and design 2142.
  const int fillOutContext = GetParam() == skuTraditional ? 0 : 2100;
  const int designContext = GetParam() == skuTraditional ? 0 : 2142;
  EXPECT_EQ(fillOut->GetHelpContext(), fillOutContext);
  EXPECT_EQ(design->GetHelpContext(), designContext);
  EXPECT_NE(form->GetControlSummaryTaskPaneViewModel(), nullptr);
  EXPECT_NE(form->GetInsertControlsTaskPaneViewModel(), nullptr);
  EXPECT_NE(form->GetProtectDocumentTaskPaneViewModel(), nullptr);
}

// The view's type is read when the pane is first made. Here it is btFishbone at that moment; after
// the switch to btIdeaMap the getter still returns the first pane. The null answer given before a
// resolver was added is not kept, or the later calls would return null as well.
TEST_P(ToolViewModelsTest, ABrainstormPaneKeepsTheKindItWasMadeWith) {
  Edition edition(GetParam());
  std::unique_ptr<IBrainstormViewModel> viewModel(edition.factory->CreateBrainstormViewModel());
  EXPECT_EQ(viewModel->GetBrainTaskPaneViewModel(), nullptr);  // no document yet
  viewModel->AddDependencyResolver(&edition.view);
  edition.view.type = btFishbone;
  IBrainTaskPaneViewModel* brain = viewModel->GetBrainTaskPaneViewModel();
  edition.view.type = btIdeaMap;
  EXPECT_EQ(viewModel->GetBrainTaskPaneViewModel(), brain);
  EXPECT_EQ(brain->GetHelpContext(), GetParam() == skuTraditional ? 170 : 1800);
  EXPECT_EQ(viewModel->GetListTaskPaneViewModel()->GetHelpContext(), GetParam() == skuTraditional ? 1902 : 1900);
  EXPECT_NE(viewModel->GetPropertiesTaskPaneViewModel(), nullptr);
}

// The data and list tools, as their views make them with their own resolver.
struct DataTool {
  const char* name;
  std::function<ISupportsSaveToolAs*(IToolViewModelFactory*, IDependencyResolver*)> create;
  // True for the tools that end up without a save-as command when the resolver does not answer
  // ISupportsCustomProperties.
  bool asksForProject;
};

const DataTool kDataTools[] = {
    {"multi-value data", [](auto* f, auto* r) { return f->CreateMultiValueDataViewModel(r); }, false},
    {"single-value data", [](auto* f, auto* r) { return f->CreateSingleValueDataViewModel(r); }, false},
    {"project data", [](auto* f, auto* r) { return f->CreateProjectDataViewModel(r); }, true},
    {"process-map data", [](auto* f, auto* r) { return f->CreateProcessMapDataViewModel(r); }, true},
    {"tasks", [](auto* f, auto* r) { return f->CreateTasksViewModel(r); }, true},
    {"team", [](auto* f, auto* r) { return f->CreateTeamViewModel(r); }, true},
};

// An interface is withheld while the view model is built and given back before the command is
// asked for. A getter that looked again would then find it, so a null command shows that the
// constructor's attempt was the only one.
TEST_P(ToolViewModelsTest, ADataToolMakesItsSaveAsCommandInItsConstructorOrNever) {
  for (const DataTool& tool : kDataTools) {
    SCOPED_TRACE(tool.name);
    Edition edition(GetParam());
    std::unique_ptr<ISupportsSaveToolAs> made(tool.create(edition.factory.get(), &edition.view));
    EXPECT_NE(made->GetSaveAsCommand(), nullptr);
    edition.view.Omit(IID_ISupportsCustomProperties);
    std::unique_ptr<ISupportsSaveToolAs> without(tool.create(edition.factory.get(), &edition.view));
    edition.view.AnswerEverything();
    // With custom properties withheld, the team has no command and its flag is true, so the two
    // sides agree; single-value data has its command and its flag is false.
    EXPECT_EQ(without->GetSaveAsCommand() == nullptr, tool.asksForProject);
    edition.view.Omit(IID_IToolSaveAsCallback);
    std::unique_ptr<ISupportsSaveToolAs> noCallback(tool.create(edition.factory.get(), &edition.view));
    edition.view.AnswerEverything();
    EXPECT_EQ(noCallback->GetSaveAsCommand(), nullptr);
  }
}

TEST_P(ToolViewModelsTest, TheDataAndYMetricsViewModelsNameTheirOwnEdition) {
  Edition edition(GetParam());
  const std::string product = U8(ProductNameOf(GetParam()));
  for (auto create :
       {&IToolViewModelFactory::CreateMultiValueDataViewModel, &IToolViewModelFactory::CreateSingleValueDataViewModel,
        &IToolViewModelFactory::CreateProjectDataViewModel}) {
    std::unique_ptr<IMultiValueDataViewModel> viewModel((edition.factory.get()->*create)(&edition.view));
    EXPECT_EQ(U8(viewModel->GetProductName()), product);
    EXPECT_NE(viewModel->GetMainTaskPaneViewModel(), nullptr);
  }
  std::unique_ptr<IYMetricsViewModel> metrics(edition.factory->CreateYMetricsViewModel());
  EXPECT_EQ(U8(metrics->GetProductName()), product);
  EXPECT_EQ(metrics->GetMainTaskPaneViewModel()->GetHelpCommand(), GetParam() == skuTraditional ? 11 : 1);
  std::unique_ptr<IHomeViewModel> home(edition.factory->CreateHomeViewModel());
  EXPECT_EQ(U8(home->GetProductName()), product);
  EXPECT_EQ(home->GetNewCommand(), edition.application.GetNewTemplateCommand());
}

// The view model, its pane and the ITasksCommandProvider interface must give out one and the same
// command object. Both editions have it, but on the server it reports itself unavailable.
TEST_P(ToolViewModelsTest, TheTasksPaneHoldsTheTaskListsNotifyAssigneeCommand) {
  Edition edition(GetParam());
  std::unique_ptr<ITasksViewModel> tasks(edition.factory->CreateTasksViewModel(&edition.view));
  ICommand* notify = tasks->GetNotifyAssigneeCommand();
  ASSERT_NE(notify, nullptr);
  EXPECT_EQ(tasks->GetTasksTaskPaneViewModel()->GetNotifyAssigneeCommand(), notify);
  EXPECT_EQ(dynamic_cast<ITasksCommandProvider*>(tasks.get())->GetNotifyAssigneeCommand(), notify);
  EXPECT_EQ(notify->IsAvailable(nullptr), GetParam() == skuTraditional);
  EXPECT_NE(tasks->GetAdditionalDataTaskPaneViewModel(), nullptr);
}

TEST(ToolViewModelsDesktopTest, ATaskListWithoutTheViewsNotifyCallbackHasNoNotifyCommand) {
  Edition edition(skuTraditional);
  edition.view.next = nullptr;  // the task view answers no INotifyAssigneeCallback
  // Built from the view directly, after the link to the window was cut, so whatever the view model
  // looks up comes from the view alone.
  CTraditionalTasksViewModel tasks(&edition.view);
  EXPECT_EQ(tasks.GetNotifyAssigneeCommand(), nullptr);
  EXPECT_EQ(tasks.GetTasksTaskPaneViewModel()->GetNotifyAssigneeCommand(), nullptr);
  EXPECT_EQ(tasks.GetTasksTaskPaneViewModel()->GetHelpCommand(), 11);
  EXPECT_NE(tasks.GetSaveAsCommand(), nullptr);
}

TEST_P(ToolViewModelsTest, TheTeamHasItsAddFromFileCommandAndAddressBookMessage) {
  Edition edition(GetParam());
  std::unique_ptr<ITeamViewModel> team(edition.factory->CreateTeamViewModel(&edition.view));
  ICommand* addFromFile = team->GetAddFromFileCommand();
  ASSERT_NE(addFromFile, nullptr);
  EXPECT_TRUE(addFromFile->IsAvailable(nullptr));
  // The product name is put in front of a fixed sentence: on the desktop, "Lumivane could not find
  // your address book."
  EXPECT_EQ(U8(team->GetAddressBookNotFoundMessage()),
            U8(ProductNameOf(GetParam())) + " could not find your address book.");
  EXPECT_NE(team->GetTeamTaskPaneViewModel(), nullptr);
  EXPECT_NE(team->GetAdditionalDataTaskPaneViewModel(), nullptr);
}

TEST_P(ToolViewModelsTest, EveryCreateOperationMakesANewObjectOfItsEdition) {
  Edition edition(GetParam());
  IToolViewModelFactory& f = *edition.factory;
  std::unique_ptr<IBallotViewModel> first(f.CreateBallotViewModel());
  std::unique_ptr<IBallotViewModel> second(f.CreateBallotViewModel());
  EXPECT_NE(first.get(), second.get());
  const bool desktop = GetParam() == skuTraditional;
  EXPECT_EQ(dynamic_cast<CTraditionalBallotViewModel*>(first.get()) != nullptr, desktop);
  std::unique_ptr<IProcessMapDataViewModel> data(f.CreateProcessMapDataViewModel(&edition.view));
  EXPECT_EQ(dynamic_cast<CTraditionalProcessMapDataViewModel*>(data.get()) != nullptr, desktop);
  std::unique_ptr<IHomeViewModel> home(f.CreateHomeViewModel());
  EXPECT_EQ(dynamic_cast<CTraditionalHomeViewModel*>(home.get()) != nullptr, desktop);
  EXPECT_EQ(f.GetDependencyResolver(), static_cast<IDependencyResolver*>(&edition.application));
}

// Executing the command despite its disabled state must have no effect: the window receives no
// call, and UploadTemplate answers 0.
TEST(ToolViewModelsDesktopTest, TheDesktopSaveAsTemplateCommandIsNeverEnabled) {
  Edition edition(skuTraditional);
  CTraditionalPresentationViewModel viewModel(&edition.application);
  ICommand* command = viewModel.GetSaveAsTemplateCommand();
  EXPECT_FALSE(command->IsEnabled(nullptr));
  command->Execute(nullptr);
  EXPECT_EQ(viewModel.UploadTemplate(), 0);
  EXPECT_TRUE(edition.application.window.Calls().empty());
}

TEST(ToolViewModelsServerTest, AnUploadResultIsShownOnlyWhenItHasAText) {
  FakeApplication application(u"Tessarin Tools");
  ReportTemplateUpload(&application, 0);
  ReportTemplateUpload(&application, 1);  // no text of that id
  EXPECT_TRUE(application.window.Calls().empty());
  ReportTemplateUpload(&application, 29203);
  ASSERT_EQ(application.window.Calls().size(), 1u);
  // rfind with position 0 can match at the very start and nowhere else, so this is a prefix test,
  // and whatever follows the text in the recorded call is left open.
  EXPECT_EQ(application.window.Calls()[0].rfind("ShowMessage(Error|A template with this name already exists.", 0), 0u);
  FakeToolView bare;
  // The code has a text to show, and a resolver linked to no window raises instead of dropping the
  // message.
  EXPECT_THROW(ReportTemplateUpload(&bare, 29203), std::runtime_error);
}

}  // namespace
}  // namespace presenters
