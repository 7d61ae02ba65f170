// The 24 help and web commands of both editions, each over the fake main window's
// callbacks: caption, whether it is offered, and what Execute asks of the window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "presenters/application/ApplicationSettings.h"
#include "presenters/commands/HelpCommands.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::U8;

struct MovingUrl : IDashboardUrlProvider {
  // The pointer leads into url's own storage and is good only until url is next assigned, so it
  // must be used or copied before that.
  const char16_t* GetDashboardUrl() override { return url.c_str(); }
  // The same address stands in the TessarinLaunchDashboard row of the table; change both together.
  std::u16string url = u"https://dashboard.example/";
};

// Makes a command over the window's callbacks (null: a live command without its callback).
using Maker = std::function<ICommand*(FakeMainWindow*, IDashboardUrlProvider*)>;

// Must stay above kRows. Both are built at start-up in the order they stand in this file, and the
// rows join this string into their expected calls.
const std::string kSite = "https://www.corvanta.example";

struct Row {
  const char* name;
  // Returns a command made with new, which the caller owns; the tests put it into a unique_ptr at
  // once. Makers of dead items ignore both parameters.
  Maker make;
  std::string caption;  // empty: a dead item
  // One call as the window writes it down, with its argument in the brackets. Empty together with
  // the caption for a dead item.
  std::string call;     // what Execute records
};

const Row kRows[] = {
    {"TraditionalHelp", [](FakeMainWindow* w, auto*) { return new CTraditionalHelpCommand(w); }, "Help", "ShowHome()"},
    {"TessarinHelp", [](FakeMainWindow* w, auto*) { return new CTessarinHelpCommand(w); }, "Help", "ShowHome()"},
    {"TraditionalContents", [](FakeMainWindow* w, auto*) { return new CTraditionalContentsCommand(w); }, "Contents",
     "ShowContents()"},
    {"TessarinContents", [](auto*, auto*) { return new CTessarinContentsCommand(); }, "", ""},
    {"TraditionalWebcasts", [](FakeMainWindow* w, auto*) { return new CTraditionalWebcastsCommand(w); },
     "View Webcasts", "ShowWebpage(" + kSite + "/resources/webinars/)"},
    {"TessarinWebcasts", [](auto*, auto*) { return new CTessarinWebcastsCommand(); }, "", ""},
    {"TraditionalKnowledgebase", [](FakeMainWindow* w, auto*) { return new CTraditionalKnowledgebaseCommand(w); },
     "Answers Knowledgebase", "ShowWebpage(" + kSite + "/support/answers/)"},
    {"TessarinKnowledgebase", [](FakeMainWindow* w, auto*) { return new CTessarinKnowledgebaseCommand(w); },
     "Answers Knowledgebase", "ShowWebpage(" + kSite + "/support/answers/)"},
    {"TraditionalCheckForUpdates", [](FakeMainWindow* w, auto*) { return new CTraditionalCheckForUpdatesCommand(w); },
     "Check for Updates", "CheckForUpdates()"},
    {"TessarinCheckForUpdates", [](auto*, auto*) { return new CTessarinCheckForUpdatesCommand(); }, "", ""},
    {"TraditionalFeedback", [](FakeMainWindow* w, auto*) { return new CTraditionalFeedbackCommand(w); }, "Feedback",
     "ShowFeedback()"},
    {"TessarinFeedback", [](FakeMainWindow* w, auto*) { return new CTessarinFeedbackCommand(w); }, "Feedback",
     "ShowFeedback()"},
    {"TraditionalTechnicalSupport", [](FakeMainWindow* w, auto*) { return new CTraditionalTechnicalSupportCommand(w); },
     "Technical Support", "ShowWebpage(" + kSite + "/support/)"},
    {"TessarinTechnicalSupport", [](FakeMainWindow* w, auto*) { return new CTessarinTechnicalSupportCommand(w); },
     "Technical Support", "ShowWebpage(" + kSite + "/support/)"},
    {"TraditionalLumivaneOnTheWeb", [](FakeMainWindow* w, auto*) { return new CTraditionalLumivaneOnTheWebCommand(w); },
     "Lumivane on the Web", "ShowWebpage(" + kSite + "/products/lumivane/)"},
    {"TessarinLumivaneOnTheWeb", [](auto*, auto*) { return new CTessarinLumivaneOnTheWebCommand(); }, "", ""},
    {"TraditionalContactUs", [](FakeMainWindow* w, auto*) { return new CTraditionalContactUsCommand(w); }, "Contact Us",
     "ShowWebpage(" + kSite + "/contacts/)"},
    {"TessarinContactUs", [](FakeMainWindow* w, auto*) { return new CTessarinContactUsCommand(w); }, "Contact Us",
     "ShowWebpage(" + kSite + "/contacts/)"},
    {"TraditionalGetStarted", [](FakeMainWindow* w, auto*) { return new CTraditionalGetStartedCommand(w); },
     "Get Started", "ShowWebpage(" + kSite + "/support/docs/lumivane/)"},
    {"TessarinGetStarted", [](auto*, auto*) { return new CTessarinGetStartedCommand(); }, "", ""},
    {"TraditionalAbout", [](FakeMainWindow* w, auto*) { return new CTraditionalAboutCommand(w); }, "&About Lumivane",
     "ShowAboutDialog()"},
    {"TessarinAbout", [](FakeMainWindow* w, auto*) { return new CTessarinAboutCommand(w); }, "&About Tessarin Tools",
     "ShowAboutDialog()"},
    {"TraditionalLaunchDashboard", [](auto*, auto*) { return new CTraditionalLaunchDashboardCommand(); }, "", ""},
    {"TessarinLaunchDashboard",
     [](FakeMainWindow* w, IDashboardUrlProvider* p) { return new CTessarinLaunchDashboardCommand(w, p); },
     "Tessarin Cloud Services", "ShowWebpage(https://dashboard.example/)"},
};

TEST(HelpCommandsTest, EachCommandHasItsCaptionAndCallAndDeadOnesDoNothing) {
  // Ties the table to the number of commands: a row added or dropped by accident fails here, and a
  // deliberate change has to update the number.
  ASSERT_EQ(std::size(kRows), 24u);
  MovingUrl url;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // A fresh window for each row keeps the calls of one command out of the next row's comparison.
    // It is declared before the command, so it outlives the pointer the command was given.
    FakeMainWindow window;
    std::unique_ptr<ICommand> command(row.make(&window, &url));
    // The caption alone decides what the row expects: with one, the command is available, enabled
    // and calls the window; without one, none of these.
    const bool live = !row.caption.empty();
    EXPECT_EQ(U8(command->GetCaption()), row.caption);
    COpenCommandArgs someArgument(u"ignored");
    // These commands take no argument, so a null one and one of an unrelated type must give the
    // same answers and the same call.
    for (ICommandArg* arg : {static_cast<ICommandArg*>(nullptr), static_cast<ICommandArg*>(&someArgument)}) {
      EXPECT_EQ(command->IsAvailable(arg), live);
      EXPECT_EQ(command->IsEnabled(arg), live);
      command->Execute(arg);
    }
    // Execute ran once for each of the two arguments, so a live row expects its call twice, for
    // example ShowHome() and ShowHome(), and a dead row expects none.
    const std::vector<std::string> expected =
        live ? std::vector<std::string>{row.call, row.call} : std::vector<std::string>{};
    EXPECT_EQ(window.Calls(), expected);
  }
}

// A live command built without its callback is neither offered nor run.
TEST(HelpCommandsTest, ALiveCommandWithoutItsCallbackIsNotOfferedAndDoesNothing) {
  MovingUrl url;
  for (const Row& row : kRows) {
    // Dead items are made without a callback in any case, so there is nothing to leave out for
    // them.
    if (row.caption.empty()) continue;
    SCOPED_TRACE(row.name);
    std::unique_ptr<ICommand> command(row.make(nullptr, &url));
    EXPECT_FALSE(command->IsAvailable(nullptr));
    EXPECT_FALSE(command->IsEnabled(nullptr));
    // Has to return without using the null callback; following it would bring the test down.
    command->Execute(nullptr);
    // The caption does not depend on the callback, so it is still there for a command that cannot
    // run.
    EXPECT_EQ(U8(command->GetCaption()), row.caption);
  }
  FakeMainWindow window;
  // The dashboard command needs two things. The loop above left out the window; here the window is
  // present and the address provider is missing, which must disable it just the same.
  CTessarinLaunchDashboardCommand noProvider(&window, nullptr);
  EXPECT_FALSE(noProvider.IsAvailable(nullptr));
  noProvider.Execute(nullptr);
  EXPECT_TRUE(window.Calls().empty());
}

TEST(HelpCommandsTest, TheDashboardCommandAsksForTheAddressAtEveryExecute) {
  FakeMainWindow window;
  MovingUrl url;
  CTessarinLaunchDashboardCommand command(&window, &url);
  command.Execute(nullptr);
  // The provider stays the same object and only its text changes, so the second call shows the new
  // address only if the command asks again instead of keeping the first answer.
  url.url = u"https://moved.example/";
  command.Execute(nullptr);
  // The extra brackets are needed: without them the preprocessor would split the list at its comma
  // and hand the macro too many arguments.
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"ShowWebpage(https://dashboard.example/)",
                                                      "ShowWebpage(https://moved.example/)"}));
}

}  // namespace
}  // namespace presenters
