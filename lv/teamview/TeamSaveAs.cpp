// The team view's save-as and add-from-file: the open dialog, the members' tool file, page
// and vCards, and the vCard and tool-file imports.

#include "lv/teamview/TeamSaveAs.h"

#include <memory>
#include <string>

#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/StringUtil.h"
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

namespace {

// The member a card is of: one of the same name, and of the same e-mail where both give one.
CTeamMember* MemberOfCard(CTeamMembers& members, const groundwork::TeamMemberData& card) {
  for (int32_t i = 0; i < members.GetCount(); ++i) {
    CTeamMember* member = members.GetAt(static_cast<uint32_t>(i));
    if (!member || member->GetName() != card.Name) continue;
    const std::u16string email = member->GetEmail();
    if (email.empty() || card.Email.empty() || groundwork::StringsEqual(email.c_str(), card.Email.c_str(), false))
      return member;
  }
  return nullptr;
}

// The card's fields into the member; a field the card leaves empty keeps the member's.
void FillFromCard(CTeamMember& member, const groundwork::TeamMemberData& card) {
  const auto set = [](const std::u16string& value, auto setter) {
    if (!value.empty()) setter(value.c_str());
  };
  set(card.JobTitle, [&](const char16_t* v) { member.SetJobTitle(v); });
  set(card.Email, [&](const char16_t* v) { member.SetEmail(v); });
  set(card.BusinessPhone, [&](const char16_t* v) { member.SetBusinessPhone(v); });
  set(card.MobilePhone, [&](const char16_t* v) { member.SetMobilePhone(v); });
  set(card.Role, [&](const char16_t* v) { member.SetRole(v); });
  set(card.Department, [&](const char16_t* v) { member.SetDepartment(v); });
  set(card.Address, [&](const char16_t* v) { member.SetAddress(v, /*rich=*/false); });
  set(card.Comments, [&](const char16_t* v) { member.SetComments(v, /*rich=*/false); });
}

// What the file gave nobody is said: a file of no cards, or cards of nobody (without a name,
// or of a group).
void ReportVCards(groundwork::VCardRead read, const std::u16string& path, int leftOut) {
  const auto show = [](const std::u16string& text, vcl::TMsgDlgType type) {
    ShowMessageBox(text, type, MsgDlgSet({mbOK}));
  };
  switch (read) {
    case groundwork::VCardRead::kTooLarge:
      return show(FormatMessageResource(IDS_TEAM_VCARD_TOO_LARGE, {path}), mtError);
    case groundwork::VCardRead::kUnreadable:
      return show(FormatMessageResource(IDS_TEAM_VCARD_UNREADABLE, {path}), mtError);
    case groundwork::VCardRead::kNoCard:
      return show(FormatMessageResource(IDS_TEAM_VCARD_NO_CARD, {path}), mtInformation);
    case groundwork::VCardRead::kRead: break;
  }
  if (leftOut > 0)
    show(FormatStringResource(IDS_TEAM_VCARD_UNNAMED, {platform::FromUtf8(std::to_string(leftOut))}), mtInformation);
}

}  // namespace

// Every card of a person with a name becomes a new member, but a card of a member already in the team
// updates that member, so that a role only one may hold stays with that one.
void TTeamView::AddFromVCard(const std::u16string& path) {
  if (!m_document) return;
  groundwork::VCardParser parser;
  const groundwork::VCardRead read = parser.ParseFile(path.c_str());
  int leftOut = 0;
  BeginRecording(ERecordChanges::kYes);
  for (parser.First(); !parser.IsLast(); parser.Next()) {
    groundwork::TeamMemberData card = parser.GetCurrent();
    card.Name = OneLineName(std::move(card.Name));
    if (card.Name.empty() || card.Kind == groundwork::CardKind::kGroup) {
      ++leftOut;
      continue;
    }
    if (CTeamMember* member = MemberOfCard(*m_document->GetTeamMembers(), card)) {
      FillFromCard(*member, card);
      continue;
    }
    auto member = std::make_unique<CTeamMember>(m_document);
    member->SetName(card.Name.c_str());
    FillFromCard(*member, card);
    if (m_document->GetTeamMembers()->Add(member.get())) member.release();
  }
  EndRecording(EKeepRecords::kPush);
  ReportVCards(read, path, leftOut);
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
