// The team view's save-as and add-from-file: the open dialog, the members' tool file, page
// and vCards, and the vCard and tool-file imports.

#include "lv/teamview/TeamSaveAs.h"

#include <memory>
#include <string>

#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/VCardUtil.h"
#include "lv/LvStrings.h"
#include "lv/teamview/TeamClipboard.h"
#include "lv/teamview/TeamMarkup.h"
#include "lv/teamview/TeamView.h"
#include "lv/teamview/VCardWriter.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/FragmentPass.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

TTeamView::ETeamRows RowsOf(bool selectionOnly) {
  return selectionOnly ? TTeamView::ETeamRows::kSelected : TTeamView::ETeamRows::kAll;
}

IProjectService* ProjectService() {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return projects && projects->IsAvailable() ? projects : nullptr;
}

// The class of the first object of a tool file: the team member's only when it is one.
bool HoldsTeamMembers(const std::u16string& path) {
  CXmlStorage2 storage;
  try {
    if (!storage.LoadFromFile(platform::ToUtf8(path).c_str()) || storage.NextToken() != 2) return false;
    return IsFragmentClass(CRuntimeManager::Instance().ReadType(&storage), CTeamMember::GetClassGuidString());
  } catch (...) {
    return false;
  }
}

}  // namespace

CTeamSaveAs::CTeamSaveAs(TTeamView& view)
    : CPageSaveAs(*this, kPageToolFile | kPageDefinitions | kPageText | kPageVCards), m_view(view) {}

// ---- The page and the files ----

vcl::TComponent* CTeamSaveAs::SaveAsOwner() { return &m_view; }
bool CTeamSaveAs::HasSaveSelection() { return m_view.Grid()->SelectedCount() > 0; }
std::string CTeamSaveAs::SavedPage(bool selectionOnly) {
  return m_view.BuildMarkup(RowsOf(selectionOnly), u"Memo", -1);
}
int CTeamSaveAs::PagePictureWidth() const { return kTeamDefaultPageWidth; }

std::string CTeamSaveAs::ToolContents(bool selectionOnly) {
  return WriteTeamFragment(m_view.TeamDocument(), m_view.ExportedMembers(RowsOf(selectionOnly)));
}

bool CTeamSaveAs::WriteVCards(const std::u16string& target, bool selectionOnly) {
  const std::string cards = ::WriteVCards(m_view.ExportedMembers(RowsOf(selectionOnly)), m_view.Organisation());
  return platform::WriteFileAtomically(platform::ToUtf8(target), cards);
}

// ---- The open dialog ----

bool CTeamSaveAs::ShowOpenDialog(presenters::CAddFromFileState* state) {
  if (!state) return false;
  std::unique_ptr<TOpenDialog> dialog(New<TOpenDialog>(&m_view));
  dialog->SetName(u"dlgOpen");
  dialog->Filter = state->GetFilter();
  dialog->Title = state->GetTitle();
  dialog->FilterIndex = state->GetDefaultFilterIndex();
  InitFileDialog(*dialog, nullptr);
  const bool confirmed = dialog->Execute();
  if (confirmed) {
    StoreFileDialogFolder(*dialog);
    state->SetFilePath(dialog->FileName.c_str());
  }
  FreeFileDialogEvents(*dialog);
  return confirmed;
}

// ---- Imports ----

void CTeamSaveAs::ImportVCardFile(const char16_t* path) { m_view.AddFromVCard(path ? path : u""); }
void CTeamSaveAs::ImportProjectFile(const char16_t* path) { m_view.AddFromToolFile(path ? path : u""); }

bool CTeamSaveAs::Resolve(const GUID& iid, void** out) {
  if (CPageSaveAs::Resolve(iid, out)) return true;
  if (!out) return false;
  CTeamDocument* team = m_view.TeamDocument();
  if (iid == presenters::IID_IAddFromFileCallback)
    *out = static_cast<presenters::IAddFromFileCallback*>(this);
  else if (iid == IID_INameProvider && team)
    *out = static_cast<INameProvider*>(team);
  else if (iid == presenters::IID_ISupportsCustomProperties && team)
    if (auto* project = dynamic_cast<CProjectDocument*>(team->GetParent()))
      *out = static_cast<ISupportsCustomProperties*>(project);
  return *out != nullptr;
}

// ---- The view's commands ----

CTeamSaveAs& TTeamView::SaveAs() {
  if (!m_saveAs) m_saveAs = std::make_unique<CTeamSaveAs>(*this);
  return *m_saveAs;
}

void TTeamView::OnFileExport() {
  OnCommitEdits(ECommitEdits::kEndEditing);
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

void TTeamView::OnActionsImportClick() {
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetAddFromFileCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

// Every card with a name becomes a new member, also one named as a member already there.
void TTeamView::AddFromVCard(const std::u16string& path) {
  if (!m_document) return;
  groundwork::VCardParser parser;
  parser.ParseFile(path.c_str());
  BeginRecording(ERecordChanges::kNo);
  for (parser.First(); !parser.IsLast(); parser.Next()) {
    const groundwork::TeamMemberData card = parser.GetCurrent();
    if (card.Name.empty()) continue;
    auto member = std::make_unique<CTeamMember>(m_document);
    member->SetName(card.Name.c_str());
    member->SetJobTitle(card.JobTitle.c_str());
    member->SetEmail(card.Email.c_str());
    member->SetBusinessPhone(card.BusinessPhone.c_str());
    member->SetMobilePhone(card.MobilePhone.c_str());
    member->SetRole(card.Role.c_str());
    member->SetDepartment(card.Department.c_str());
    member->SetAddress(card.Address.c_str(), /*rich=*/false);
    member->SetComments(card.Comments.c_str(), /*rich=*/false);
    if (m_document->GetTeamMembers()->Add(member.get())) member.release();
  }
  EndRecording(EKeepRecords::kPush);
}

// The project service merges the file's members into the project; whatever it adds or
// changes in the team meanwhile becomes one undo group.
void TTeamView::AddFromToolFile(const std::u16string& path) {
  if (!HoldsTeamMembers(path)) {
    ShowMessageBox(LoadLvString(IDS_TEAM_NOT_TEAM_FILE), mtError, MsgDlgSet({mbOK}));
    return;
  }
  IProjectService* projects = ProjectService();
  if (!projects) return;
  BeginRecording(ERecordChanges::kYes);
  CDocument* opened = nullptr;
  projects->OpenFile(path.c_str(), &opened);
  EndRecording(EKeepRecords::kPush);
}
