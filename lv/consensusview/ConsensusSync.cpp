// The ballot's results written back into the form it was made from, and copies of the
// ballot saved as tool files and templates.

#include <memory>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/Respondent.h"
#include "lv/LvStrings.h"
#include "lv/consensusview/ConsensusSaveAs.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/BallotService.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"

using namespace vcl;

// Carries a ballot's results back to its source form and turns the ballot into copies on disk. The
// sync handler finds the form through FindSourceDocument, lets the ballot service write the
// results and opens the form once that succeeded. The two command handlers just run the view
// model's commands; the writing is done by SaveBallotCopy, which clones what BallotToCopy picks
// and hands the clone to SaveDocumentCopy. Since votes and state are changed on the clone, the
// open ballot keeps its own.
void TConsensusView::OnSyncBallotClick(TObject*) {
  auto* ballots = servicehub::FindService<IBallotService>(servicehub::kBallotServiceGuid);
  if (!ballots || !ballots->IsAvailable() || !m_document) return;
  CDocument* source = FindSourceDocument();
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!source || !views || !views->IsAvailable()) return;
  const Corvanta::TAutoCursor busy(crHourGlass);
  views->SetStatusText(FormatMessageResource(IDS_BALLOT_UPDATING, {source->GetName()}), 0);
  if (ballots->SyncResults(m_document->GetPersistID())) views->OpenView(source, GUID_NULL, u"");
  views->SetStatusText(u"", 0);
}

CDocument* TConsensusView::FindSourceDocument() const {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  if (!projects || !projects->IsAvailable() || !m_document) return nullptr;
  CProjectDocument* project = projects->GetProjectDoc();
  if (!project) return nullptr;
  // The form is known by the GUID held in the ballot's source text. GUID_NULL means the source
  // names no form, and the project is then not searched.
  const GUID form = ExtractGUIDFromSource(m_document->GetSource());
  return form == GUID_NULL ? nullptr : project->FindDocument(form);
}

CConsensusDocument* TConsensusView::BallotToCopy() const {
  // During the set-up the edits live in the page's working copy and not yet in the document, so
  // that copy is the one to save. The comparison counts on vsNew and vsSetup being the lowest
  // states.
  const bool setup = m_document && m_document->GetVotingState() <= vsSetup;
  if (setup && BallotPage && BallotPage->WorkingCopy()) return BallotPage->WorkingCopy();
  return m_document;
}

bool TConsensusView::SaveBallotCopy(const std::u16string& path, ECopyKind kind) {
  std::unique_ptr<CConsensusDocument> copy(CloneDocument(BallotToCopy()));
  if (!copy) return false;
  // A tool file keeps the votes and the state, so the clone is written as it is.
  if (kind == ECopyKind::kToolFile) return SaveDocumentCopy(copy.get(), path);
  // A template keeps everything of the ballot but its votes.
  copy->SetVotingState(vsNew);
  CRespondents* voters = copy->GetRespondents();
  // GetAt gives null past the last index, which ends the loop; a missing list ends it at once.
  for (uint32_t i = 0; CRespondent* voter = voters ? voters->GetAt(i) : nullptr; ++i) {
    voter->SetFinished(false);
    if (voter->GetRespondentData()) voter->GetRespondentData()->RemoveAll();
  }
  copy->SetVotingState(vsNew);
  // The view has no current voter while the template is saved; the voter is put back whether or
  // not the save succeeded.
  CRespondent* current = m_currentVoter;
  m_currentVoter = nullptr;
  const bool saved = SaveDocumentCopy(copy.get(), path);
  m_currentVoter = current;
  return saved;
}

// Only a copy is written: a status the service calls unrecoverable leaves the open
// project as it was, so it is reported and the program goes on. A copy that could not be
// put in place is reported as well, not taken for saved.
bool TConsensusView::SaveDocumentCopy(CConsensusDocument* copy, const std::u16string& path) {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!copy || !projects || !projects->IsAvailable() || !views) return false;
  views->SetStatusText(FormatMessageResource(IDS_BALLOT_SAVING_FILE, {copy->GetName()}), 0);
  const int status = projects->SaveDocToFile(copy, path.c_str());
  views->SetStatusText(u"", 0);
  if (IsUnrecoverableError(status) || status == fsMoveFailed) {
    ShowMessageBox(FormatMessageResource(IDS_BALLOT_COPY_SAVE_FAILED, {path}), mtError, MsgDlgSet({mbOK}));
    return false;
  }
  return status == fsSaved;
}

void TConsensusView::OnFileExport() {
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  if (!command || !m_document) return;
  presenters::CBallotCommandArgs args(m_document->GetVotingState());
  command->Execute(&args);
}

void TConsensusView::OnFileSaveToolAsTemplate() {
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsTemplateCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

bool TConsensusView::RenderToPicture(TPicture* picture, int* state) {
  if (state) *state = -1;
  // A ballot still in its set-up has no page to draw, so the caller gets false and the picture
  // stays untouched.
  if (!picture || !m_document || m_document->GetVotingState() <= vsSetup) return false;
  std::unique_ptr<TBitmap> bitmap = RenderBitmap(ERenderScope::kPage);
  if (bitmap) picture->SetGraphic(bitmap.get());
  return true;
}

CBallotSaveAs& TConsensusView::SaveAs() {
  if (!m_saveAs) m_saveAs = std::make_unique<CBallotSaveAs>(*this);
  return *m_saveAs;
}
