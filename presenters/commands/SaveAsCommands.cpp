#include "presenters/commands/SaveAsCommands.h"

#include <iterator>

#include "presenters/PresentersStrings.h"

namespace presenters {
namespace {

// By EBrainstormTypes; an unknown kind is an idea map.
struct DiagramTexts {
  unsigned int nameId;
  unsigned int titleId;
};
constexpr DiagramTexts kDiagramTexts[] = {
    {IDS_CT_TREE, IDS_SAVE_CT_TREE_AS},
    {IDS_IDEA_MAP, IDS_SAVE_IDEA_MAP_AS},
    {IDS_FISHBONE, IDS_SAVE_FISHBONE_AS},
};

const DiagramTexts& TextsOf(EBrainstormTypes type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(std::size(kDiagramTexts))) return kDiagramTexts[btIdeaMap];
  return kDiagramTexts[index];
}

const CBallotCommandArgs* BallotArgs(ICommandArg* arg) { return dynamic_cast<CBallotCommandArgs*>(arg); }

bool IsBeingSetUp(EVotingState state) { return state == vsNew || state == vsSetup; }

std::u16string BallotTitle(EVotingState state) {
  const bool showsResults = state == vsViewResults || state == vsComplete;
  return LoadPresentersString(showsResults ? IDS_SAVE_RESULTS_AS : IDS_SAVE_BALLOT_AS);
}

std::u16string BallotFileName(INameProvider* nameProvider) {
  return ProposeFileName(nameProvider->GetName(), LoadPresentersString(IDS_BALLOT));
}

}  // namespace

void CNamedToolSaveAsCommand::Execute(ICommandArg*) {
  const std::u16string fileName =
      ProposeFileName(m_nameProvider->GetName(), LoadPresentersString(m_tool.defaultNameId));
  RunSaveAs(m_callback, LoadPresentersString(m_tool.titleId), fileName, m_tool.filterId);
}

std::u16string CBrainstormSaveAsCommand::BuildFileName() {
  return ProposeFileName(m_typeProvider->GetName(), LoadPresentersString(TextsOf(m_typeProvider->GetType()).nameId));
}

std::u16string CBrainstormSaveAsCommand::BuildTitle() {
  return LoadPresentersString(TextsOf(m_typeProvider->GetType()).titleId);
}

void CTraditionalBrainstormSaveAsCommand::Execute(ICommandArg*) {
  const std::u16string fileName = BuildFileName();
  RunSaveAs(m_callback, BuildTitle(), fileName, IDS_BRAINSTORM_FILTER_DESKTOP);
}

void CTessarinBrainstormSaveAsCommand::Execute(ICommandArg*) {
  const std::u16string fileName = BuildFileName();
  RunSaveAs(m_callback, BuildTitle(), fileName, IDS_BRAINSTORM_FILTER_SERVER);
}

void CTraditionalBallotSaveAsCommand::Execute(ICommandArg* arg) {
  const CBallotCommandArgs* args = BallotArgs(arg);
  if (!args) return;
  const EVotingState state = args->GetVotingState();
  const unsigned int filterId = IsBeingSetUp(state) ? IDS_BALLOT_SETUP_FILTER_DESKTOP : IDS_BALLOT_FILTER_DESKTOP;
  RunSaveAs(m_callback, BallotTitle(state), BallotFileName(m_nameProvider), filterId);
}

bool CTessarinBallotSaveAsCommand::IsEnabled(ICommandArg* arg) {
  const CBallotCommandArgs* args = BallotArgs(arg);
  return args && !IsBeingSetUp(args->GetVotingState());
}

void CTessarinBallotSaveAsCommand::Execute(ICommandArg* arg) {
  if (!IsEnabled(arg)) return;
  const EVotingState state = BallotArgs(arg)->GetVotingState();
  RunSaveAs(m_callback, BallotTitle(state), BallotFileName(m_nameProvider), IDS_BALLOT_FILTER_SERVER);
}

}  // namespace presenters
