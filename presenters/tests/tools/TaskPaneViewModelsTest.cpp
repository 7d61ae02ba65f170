/*
 * Checks the help command, help context and help text that the task pane view models answer, for
 * the server (Tessarin) and the desktop (Traditional) edition. A table pairs each listed pane with
 * a probe, a plain function that constructs the pane, reads its three answers and returns them as
 * one value; a single test walks the rows and compares. Behaviour the table cannot hold has tests
 * of its own: a context that depends on an argument, a command read from a provider, an unknown
 * diagram and the visibility of extra help. No pane is shared between tests, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include "presenters/commands/Command.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/tools/TaskPaneViewModels.h"

namespace presenters {
namespace {

using test::U8;

// Holds a pane's answers after the pane is gone: the string member is its own copy of the text.
// The probes fill it by position, so the members must keep the order command, context, text.
struct Seen {
  int command;
  int context;
  std::u16string text;
};

// Instantiations differ in pane type but share one signature, so their addresses fit the probe
// column whatever the pane's base class. The pane type needs a default constructor and the three
// getters, or its row does not compile.
template <class Pane>
Seen Probe() {
  Pane pane;
  return {pane.GetHelpCommand(), pane.GetHelpContext(), pane.GetHelpText()};
}

// The diagram kind is a template argument, because a probe takes no parameters and so could not
// receive the row's number otherwise. The desktop brain pane appears three times in the table:
// kinds 0, 1 and 2 give contexts 190, 180 and 170.
template <class Pane, int Kind>
Seen ProbeBrainstorm() {
  Pane pane(Kind);
  return {pane.GetHelpCommand(), pane.GetHelpContext(), pane.GetHelpText()};
}

struct PaneCase {
  const char* name;
  // Storing a function rather than a pane delays construction until the loop calls it, so filling
  // the table runs no view model code.
  Seen (*probe)();
  // Rows pair command 1 with a topic number, or 11 with context 0. The test checks this pairing as
  // well as the values: 1 with 2400 passes and so does 11 with 0, while 11 with 2400 would fail.
  int command;
  int context;
  const char16_t* text;
};

// clang-format off
const PaneCase kPanes[] = {
  {"TessarinBallotComments", &Probe<CTessarinBallotCommentsTaskPaneViewModel>, 1, 2400, u"Help with Ballots"},
  {"TraditionalBallotComments", &Probe<CTraditionalBallotCommentsTaskPaneViewModel>, 1, 2400, u"Help with ballot comments"},
  {"TessarinBallotTasks", &Probe<CTessarinBallotTasksTaskPaneViewModel>, 1, 2400, u"Help with Ballots"},
  {"TraditionalBallotTasks", &Probe<CTraditionalBallotTasksTaskPaneViewModel>, 11, 0, u"Help with Ballots"},
  {"TessarinBallotThreshold", &Probe<CTessarinBallotThresholdTaskPaneViewModel>, 1, 2400, u"Help with Ballots"},
  {"TraditionalBallotThreshold", &Probe<CTraditionalBallotThresholdTaskPaneViewModel>, 1, 2401, u"Help with consensus threshold"},
  {"TessarinBrainstormList", &ProbeBrainstorm<CTessarinBrainstormListTaskPaneViewModel, 0>, 1, 1700, u"Help with CT Trees"},
  {"TessarinBrainstormProperties", &ProbeBrainstorm<CTessarinBrainstormPropertiesTaskPaneViewModel, 1>, 1, 1900, u"Help with Idea Maps"},
  {"TessarinBrain", &ProbeBrainstorm<CTessarinBrainTaskPaneViewModel, 2>, 1, 1800, u"Help with Fishbones"},
  {"TraditionalBrainstormList", &ProbeBrainstorm<CTraditionalBrainstormListTaskPaneViewModel, 2>, 1, 1902, u"Help with Brainstorm List"},
  {"TraditionalBrainstormProperties", &ProbeBrainstorm<CTraditionalBrainstormPropertiesTaskPaneViewModel, 0>, 1, 1903, u"Help with Comments/Priority"},
  {"TraditionalBrainCTTree", &ProbeBrainstorm<CTraditionalBrainTaskPaneViewModel, 0>, 1, 190, u"Help with CT Trees"},
  {"TraditionalBrainIdeaMap", &ProbeBrainstorm<CTraditionalBrainTaskPaneViewModel, 1>, 1, 180, u"Help with Idea Maps"},
  {"TraditionalBrainFishbone", &ProbeBrainstorm<CTraditionalBrainTaskPaneViewModel, 2>, 1, 170, u"Help with Fishbones"},
  {"TessarinMultiValueDataMain", &Probe<CTessarinMultiValueDataMainTaskPaneViewModel>, 1, 2200, u"Help with Custom Data"},
  {"TraditionalMultiValueDataMain", &Probe<CTraditionalMultiValueDataMainTaskPaneViewModel>, 11, 0, u"Help with Custom Data"},
  {"TessarinSingleValueDataMain", &Probe<CTessarinSingleValueDataMainTaskPaneViewModel>, 1, 2200, u"Help with Custom Data"},
  {"TraditionalSingleValueDataMain", &Probe<CTraditionalSingleValueDataMainTaskPaneViewModel>, 11, 0, u"Help with Custom Data"},
  {"TessarinProjectDataMain", &Probe<CTessarinProjectDataMainTaskPaneViewModel>, 1, 3000, u"Help with Data"},
  {"TraditionalProjectDataMain", &Probe<CTraditionalProjectDataMainTaskPaneViewModel>, 1, 3000, u"Help with Project Data"},
  {"TessarinFormControlSummary", &Probe<CTessarinFormControlSummaryTaskPaneViewModel>, 1, 2139, u"Help with Form Controls"},
  {"TraditionalFormControlSummary", &Probe<CTraditionalFormControlSummaryTaskPaneViewModel>, 1, 2138, u"Help with Control Summary"},
  {"TessarinFormDesignTasks", &Probe<CTessarinFormDesignTasksTaskPaneViewModel>, 1, 2142, u"Help with Form Design"},
  {"TraditionalFormDesignTasks", &Probe<CTraditionalFormDesignTasksTaskPaneViewModel>, 11, 0, u"Help with Forms"},
  {"TessarinFormFilloutTasks", &Probe<CTessarinFormFilloutTasksTaskPaneViewModel>, 1, 2100, u"Help with Forms"},
  {"TraditionalFormFilloutTasks", &Probe<CTraditionalFormFilloutTasksTaskPaneViewModel>, 11, 0, u"Help with Forms"},
  {"TessarinFormInsertControls", &Probe<CTessarinFormInsertControlsTaskPaneViewModel>, 1, 2139, u"Help with Form Controls"},
  {"TraditionalFormInsertControls", &Probe<CTraditionalFormInsertControlsTaskPaneViewModel>, 1, 2139, u"Help with Controls"},
  {"TessarinFormProtectDocument", &Probe<CTessarinFormProtectDocumentTaskPaneViewModel>, 1, 2152, u"Help with Form Protection"},
  {"TraditionalFormProtectDocument", &Probe<CTraditionalFormProtectDocumentTaskPaneViewModel>, 1, 2152, u"Help with Document Protection"},
  {"TessarinPresentationList", &Probe<CTessarinPresentationListTaskPaneViewModel>, 1, 2800, u"Help with Presentations"},
  {"TraditionalPresentationList", &Probe<CTraditionalPresentationListTaskPaneViewModel>, 1, 2800, u"Help with Slide List"},
  {"TessarinPresentationPageLayout", &Probe<CTessarinPresentationPageLayoutTaskPaneViewModel>, 1, 2800, u"Help with Presentations"},
  {"TraditionalPresentationPageLayout", &Probe<CTraditionalPresentationPageLayoutTaskPaneViewModel>, 1, 2801, u"Help with Insert Slide"},
  {"TessarinPresentationTasks", &Probe<CTessarinPresentationTasksTaskPaneViewModel>, 1, 2800, u"Help with Presentations"},
  {"TraditionalPresentationTasks", &Probe<CTraditionalPresentationTasksTaskPaneViewModel>, 11, 0, u"Help with Presentations"},
  {"TessarinProcessMapDataComments", &Probe<CTessarinProcessMapDataCommentsTaskPaneViewModel>, 1, 2300, u"Help with Process Map Data"},
  {"TraditionalProcessMapDataComments", &Probe<CTraditionalProcessMapDataCommentsTaskPaneViewModel>, 1, 2301, u"Help with additional data"},
  {"TessarinProcessMapDataTasks", &Probe<CTessarinProcessMapDataTasksTaskPaneViewModel>, 1, 2300, u"Help with Process Map Data"},
  {"TraditionalProcessMapDataTasks", &Probe<CTraditionalProcessMapDataTasksTaskPaneViewModel>, 11, 0, u"Help with Process Map Data"},
  {"TessarinProcessMapInsert", &Probe<CTessarinProcessMapInsertTaskPaneViewModel>, 1, 2000, u"Help with Process Maps"},
  {"TraditionalProcessMapInsert", &Probe<CTraditionalProcessMapInsertTaskPaneViewModel>, 1, 2008, u"Help with Inserting Components"},
  {"TessarinProcessMapLayout", &Probe<CTessarinProcessMapLayoutTaskPaneViewModel>, 1, 2000, u"Help with Process Maps"},
  {"TraditionalProcessMapLayout", &Probe<CTraditionalProcessMapLayoutTaskPaneViewModel>, 1, 2007, u"Help with Layout"},
  {"TessarinProcessMapLean", &Probe<CTessarinProcessMapLeanTaskPaneViewModel>, 1, 2011, u"Help with Data on a Process Map"},
  {"TraditionalProcessMapLean", &Probe<CTraditionalProcessMapLeanTaskPaneViewModel>, 1, 2006, u"Help with Lean Data"},
  {"TessarinProcessMapProcess", &Probe<CTessarinProcessMapProcessTaskPaneViewModel>, 1, 2011, u"Help with Data on a Process Map"},
  {"TraditionalProcessMapProcess", &Probe<CTraditionalProcessMapProcessTaskPaneViewModel>, 1, 2005, u"Help with Process Data"},
  {"TessarinProcessMapTasks", &Probe<CTessarinProcessMapTasksTaskPaneViewModel>, 1, 2000, u"Help with Process Maps"},
  {"TraditionalProcessMapTasks", &Probe<CTraditionalProcessMapTasksTaskPaneViewModel>, 11, 0, u"Help with Process Maps"},
  {"TessarinProcessMapVariableList", &Probe<CTessarinProcessMapVariableListTaskPaneViewModel>, 1, 2011, u"Help with Data on a Process Map"},
  {"TraditionalProcessMapVariableList", &Probe<CTraditionalProcessMapVariableListTaskPaneViewModel>, 1, 2011, u"Help with Variables"},
  {"TessarinTasksAdditionalData", &Probe<CTessarinTasksAdditionalDataTaskPaneViewModel>, 1, 1200, u"Help with Tasks"},
  {"TraditionalTasksAdditionalData", &Probe<CTraditionalTasksAdditionalDataTaskPaneViewModel>, 1, 1206, u"Help with additional data"},
  {"TessarinTeamAdditionalData", &Probe<CTessarinTeamAdditionalDataTaskPaneViewModel>, 1, 1000, u"Help with Team Members"},
  {"TraditionalTeamAdditionalData", &Probe<CTraditionalTeamAdditionalDataTaskPaneViewModel>, 1, 1008, u"Help with additional data"},
  {"TessarinTeam", &Probe<CTessarinTeamTaskPaneViewModel>, 1, 1000, u"Help with Team Members"},
  {"TraditionalTeam", &Probe<CTraditionalTeamTaskPaneViewModel>, 11, 0, u"Help with Team Members"},
  {"TessarinValueStreamMapInsert", &Probe<CTessarinValueStreamMapInsertTaskPaneViewModel>, 1, 3200, u"Help with Value Stream Maps"},
  {"TraditionalValueStreamMapInsert", &Probe<CTraditionalValueStreamMapInsertTaskPaneViewModel>, 1, 3203, u"Help with Inserting Shapes"},
  {"TessarinValueStreamMapLayout", &Probe<CTessarinValueStreamMapLayoutTaskPaneViewModel>, 1, 3200, u"Help with Value Stream Maps"},
  {"TraditionalValueStreamMapLayout", &Probe<CTraditionalValueStreamMapLayoutTaskPaneViewModel>, 1, 2007, u"Help with Layout"},
  {"TessarinValueStreamMapMapData", &Probe<CTessarinValueStreamMapMapDataTaskPaneViewModel>, 1, 3207, u"Help with Map Calculations"},
  {"TraditionalValueStreamMapMapData", &Probe<CTraditionalValueStreamMapMapDataTaskPaneViewModel>, 1, 3202, u"Help with Map Calculations"},
  {"TessarinValueStreamMapShapeData", &Probe<CTessarinValueStreamMapShapeDataTaskPaneViewModel>, 1, 3202, u"Help with Data on a Value Stream Map"},
  {"TraditionalValueStreamMapShapeData", &Probe<CTraditionalValueStreamMapShapeDataTaskPaneViewModel>, 1, 3204, u"Help with Shape Data"},
  {"TessarinValueStreamMapTasks", &Probe<CTessarinValueStreamMapTasksTaskPaneViewModel>, 1, 3200, u"Help with Value Stream Maps"},
  {"TraditionalValueStreamMapTasks", &Probe<CTraditionalValueStreamMapTasksTaskPaneViewModel>, 11, 0, u"Help with Value Stream Map"},
  {"TessarinYMetricsDisplay", &Probe<CTessarinYMetricsDisplayTaskPaneViewModel>, 1, 1500, u"Help with Y Metrics"},
  {"TraditionalYMetricsDisplay", &Probe<CTraditionalYMetricsDisplayTaskPaneViewModel>, 1, 1503, u"Help with Y Metrics Display"},
  {"TessarinYMetricsMain", &Probe<CTessarinYMetricsMainTaskPaneViewModel>, 1, 1500, u"Help with Y Metrics"},
  {"TraditionalYMetricsMain", &Probe<CTraditionalYMetricsMainTaskPaneViewModel>, 11, 0, u"Help with Y Metrics"},
};
// clang-format on

TEST(TaskPaneViewModelsTest, EveryPaneAnswersItsRowOfTheHelpTable) {
  for (const PaneCase& row : kPanes) {
    // Failures of different rows point at the same source lines; the trace adds the row's name to
    // the message and ends with the iteration.
    SCOPED_TRACE(row.name);
    const Seen seen = row.probe();
    EXPECT_EQ(seen.command, row.command);
    EXPECT_EQ(seen.context, row.context);
    EXPECT_EQ(U8(seen.text), U8(row.text));
    // The help finder opens no topic; a topic has a number.
    EXPECT_EQ(seen.command == hcHelpFinder, seen.context == 0);
  }
}

// The questions build on each other and cannot be reordered: yvariable sets 2003, xvariable sets
// 2004, and an unrecognised kind leaves what was set before.
TEST(TaskPaneViewModelsTest, TheDesktopVariablePaneFollowsTheLastKindAskedFor) {
  CTraditionalProcessMapVariableTaskPaneViewModel pane;
  EXPECT_EQ(pane.GetHelpCommand(), 1);
  EXPECT_EQ(U8(pane.GetHelpText()), "Help with Variables");
  // No known kind has been given yet, so this is the starting context, 2004, the same one that
  // xvariable gives.
  EXPECT_EQ(pane.GetHelpContext(u"other"), 2004);
  EXPECT_EQ(pane.GetHelpContext(u"yvariable"), 2003);
  // After yvariable an unknown kind still answers 2003. The starting value was 2004, so this shows
  // that the state is kept and not reset.
  EXPECT_EQ(pane.GetHelpContext(u"zvariable"), 2003);
  // Matching is case-sensitive: were XVARIABLE taken for xvariable, the answer would be 2004.
  EXPECT_EQ(pane.GetHelpContext(u"XVARIABLE"), 2003);
  EXPECT_EQ(pane.GetHelpContext(u"xvariable"), 2004);
  EXPECT_EQ(pane.GetHelpContext(nullptr), 2004);
}

TEST(TaskPaneViewModelsTest, TheServerVariablePaneAnswersOneContextForAnyKind) {
  CTessarinProcessMapVariableTaskPaneViewModel pane;
  // One pane is asked three times, so an earlier kind would show in a later answer if it made a
  // difference here; the empty kind gets 2011 too.
  for (const char16_t* kind : {u"xvariable", u"yvariable", u""}) EXPECT_EQ(pane.GetHelpContext(kind), 2011);
  EXPECT_EQ(pane.GetHelpCommand(), 1);
  EXPECT_EQ(U8(pane.GetHelpText()), "Help with Data on a Process Map");
}

TEST(TaskPaneViewModelsTest, AServerBrainstormPaneOfAnUnknownDiagramHasNoTextOrContext) {
  // The number 7 lies outside the kinds 0 to 2 that the table uses. The pane can still be built,
  // and answers with neutral values instead of failing.
  CTessarinBrainstormListTaskPaneViewModel pane(7);
  EXPECT_EQ(pane.GetHelpContext(), 0);
  EXPECT_EQ(U8(pane.GetHelpText()), "");
}

TEST(TaskPaneViewModelsTest, OnlyTheDesktopPanesShowTheVisioAndTimelineHelp) {
  // The two questions belong to different panes: Visio help to the process map's tasks, timeline
  // help to the value stream map's data.
  EXPECT_FALSE(CTessarinProcessMapTasksTaskPaneViewModel().IsVisioHelpVisible());
  EXPECT_TRUE(CTraditionalProcessMapTasksTaskPaneViewModel().IsVisioHelpVisible());
  EXPECT_FALSE(CTessarinValueStreamMapMapDataTaskPaneViewModel().IsTimelineHelpVisible());
  EXPECT_TRUE(CTraditionalValueStreamMapMapDataTaskPaneViewModel().IsTimelineHelpVisible());
}

// Supplies the tasks pane's command and counts how often it is asked for. Both members are public,
// so that a test can change the command between calls and read the count afterwards.
class CountingProvider : public ITasksCommandProvider {
 public:
  ICommand* GetNotifyAssigneeCommand() override {
    ++calls;
    return command;
  }
  // Null until a test sets it; the last test relies on that to build a pane without a command.
  ICommand* command = nullptr;
  int calls = 0;
};

TEST(TaskPaneViewModelsTest, TheTasksPaneReadsItsCommandOnceAtConstruction) {
  // The commands and the provider are declared before the pane, so they are destroyed after it and
  // the pointers it was given stay valid for its whole life.
  CDisabledCommand first;
  CDisabledCommand second;
  CountingProvider provider;
  provider.command = &first;
  CTessarinTasksTaskPaneViewModel pane(&provider);
  // Changing the command only after construction tells a stored pointer from a fresh request: a
  // pane that asked again would answer the second command and raise the count to 2. An existing
  // pane therefore does not see a later change at the provider.
  provider.command = &second;
  EXPECT_EQ(pane.GetNotifyAssigneeCommand(), &first);
  EXPECT_EQ(provider.calls, 1);
}

TEST(TaskPaneViewModelsTest, ADesktopTasksPaneWithoutACommandKeepsItsHelp) {
  CountingProvider provider;
  // The provider answers null here. The pane passes that on as its command, so a caller has to
  // expect null, while the help stays 11 with context 0.
  CTraditionalTasksTaskPaneViewModel pane(&provider);
  EXPECT_EQ(pane.GetNotifyAssigneeCommand(), nullptr);
  EXPECT_EQ(pane.GetHelpCommand(), 11);
  EXPECT_EQ(pane.GetHelpContext(), 0);
  EXPECT_EQ(U8(pane.GetHelpText()), "Help with Tasks");
}

}  // namespace
}  // namespace presenters
