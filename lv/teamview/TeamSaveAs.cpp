// The team view's save-as and add-from-file: the dialogs, the tool and definitions files,
// the exports of the members' page and their vCards, and the vCard and tool-file imports.

#include "lv/teamview/TeamSaveAs.h"

#include <filesystem>
#include <memory>
#include <string>

#include "core/catalog/DataDefinitions.h"
#include "core/model/XmlStorage2.h"
#include "core/project/ProjectDocument.h"
#include "core/team/TeamDocument.h"
#include "groundwork/StringUtil.h"
#include "groundwork/VCardUtil.h"
#include "groundwork/Zip.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/teamview/TeamClipboard.h"
#include "lv/teamview/TeamMarkup.h"
#include "lv/teamview/TeamView.h"
#include "lv/teamview/VCardWriter.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/FragmentPass.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComPtr.h"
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
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/MhtCreator.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

constexpr char16_t kTeamMemberType[] = u"teammember";
constexpr char16_t kMemoStyle[] = u"Memo";

TTeamView::ETeamRows RowsOf(ESaveAsSelectionType selection) {
  return selection == presenters::satSelection ? TTeamView::ETeamRows::kSelected : TTeamView::ETeamRows::kAll;
}

std::u16string Target(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

void ShowFileError(const std::u16string& target) {
  ShowMessageBox(FormatStringResource(IDS_GRID_SAVE_FILE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

IProjectService* ProjectService() {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return projects && projects->IsAvailable() ? projects : nullptr;
}

CProjectDocument* ProjectDocument() {
  IProjectService* projects = ProjectService();
  return projects ? projects->GetProjectDoc() : nullptr;
}

// The team members' data definitions; empty without a project or a definition.
std::string Definitions() {
  CProjectDocument* project = ProjectDocument();
  if (!project) return {};
  bool written = false;
  std::string definitions = CreateLVD(project, kTeamMemberType, written);
  return written ? definitions : std::string();
}

std::string MemoPage(const TTeamView& view, ESaveAsSelectionType selection) {
  return view.BuildMarkup(RowsOf(selection), kMemoStyle, -1);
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

// ---- Dialogs ----

bool CTeamSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, m_view.Grid()->SelectedCount() > 0);
}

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

// ---- Writers ----

void CTeamSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvf");
  const std::string members = WriteTeamFragment(m_view.TeamDocument(), m_view.ExportedMembers(RowsOf(selection)));
  const std::string definitions = Definitions();
  groundwork::CZip zip;
  if (!zip.Open(target.c_str(), /*append=*/false)) return;
  bool written = zip.AddPart(u"Contents.xml", members.data(), static_cast<unsigned>(members.size()));
  if (written && !definitions.empty())
    written = zip.AddPart(u"CustomDataDef.xml", definitions.data(), static_cast<unsigned>(definitions.size()));
  if (written && zip.Close()) return;
  zip.Discard();
  ShowFileError(target);
}

// Without a project there is nothing to define: the target is left as it is.
void CTeamSaveAs::SaveDataDefinitionsFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvd");
  CProjectDocument* project = ProjectDocument();
  if (!project) return;
  bool written = false;
  const std::string definitions = CreateLVD(project, kTeamMemberType, written);
  if (!platform::WriteFileAtomically(platform::ToUtf8(target), definitions)) ShowFileError(target);
}

void CTeamSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".htm,.html")), MemoPage(m_view, selection));
}

void CTeamSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".mht");
  const std::u16string page = WebArchivePageName(GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER)), target);
  bool written = platform::WriteFileAtomically(platform::ToUtf8(page), MemoPage(m_view, selection));
  if (written) {
    auto creator = platform::ComPtr<CMhtCreator>::Adopt(new CMhtCreator());
    written = SUCCEEDED(creator->Init(page.c_str(), GetProductName().c_str(), 0)) && SUCCEEDED(creator->Run()) &&
              platform::WriteFileAtomically(platform::ToUtf8(target), creator->Get_Mht());
    creator->Term();
  }
  std::error_code ignored;
  std::filesystem::remove(platform::ToUtf8(page), ignored);
  if (!written) ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
}

void CTeamSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, static_cast<int>(EPagePicture::kJpeg));
}
void CTeamSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, static_cast<int>(EPagePicture::kPng));
}
void CTeamSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, static_cast<int>(EPagePicture::kBitmap));
}

void CTeamSaveAs::SavePicture(const char16_t* path, ESaveAsSelectionType selection, int kind) {
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(MemoPage(m_view, selection), kTeamDefaultPageWidth, Target(path, kExtensions[kind]),
                    static_cast<EPagePicture>(kind));
}

void CTeamSaveAs::SaveVCardFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::string cards = WriteVCards(m_view.ExportedMembers(RowsOf(selection)), m_view.Organisation());
  const std::u16string target = Target(path, u".vcf");
  if (!platform::WriteFileAtomically(platform::ToUtf8(target), cards)) ShowFileError(target);
}

void CTeamSaveAs::SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".txt")),
                                PageTextFileBytes(MemoPage(m_view, selection)));
}

// ---- Imports ----

void CTeamSaveAs::ImportVCardFile(const char16_t* path) { m_view.AddFromVCard(path ? path : u""); }
void CTeamSaveAs::ImportProjectFile(const char16_t* path) { m_view.AddFromToolFile(path ? path : u""); }

bool CTeamSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  CTeamDocument* team = m_view.TeamDocument();
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = static_cast<presenters::IToolSaveAsCallback*>(this);
  else if (iid == presenters::IID_IAddFromFileCallback)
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
