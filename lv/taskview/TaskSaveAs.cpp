// The task view's save-as: the dialog, the tool and definitions files and the exports of
// the "Memo" page.
#include "lv/taskview/TaskSaveAs.h"

#include <filesystem>
#include <memory>

#include "core/catalog/DataDefinitions.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/Zip.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/taskview/TaskClipboard.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComPtr.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/MhtCreator.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

constexpr int kPictureWidth = 640;
constexpr char16_t kMemoStyle[] = u"Memo";

std::u16string Target(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

void ReportFileError(const std::u16string& target) {
  ShowMessageBox(FormatStringResource(IDS_GRID_SAVE_FILE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

CProjectDocument* OpenProject() {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return projects && projects->IsAvailable() ? projects->GetProjectDoc() : nullptr;
}

// The task category's data definitions; empty without a project or definitions.
std::string TaskDefinitions(CProjectDocument* project) {
  if (!project) return {};
  bool written = false;
  std::string definitions = CreateLVD(project, u"task", written);
  return written ? definitions : std::string();
}

}  // namespace

std::string CTaskSaveAs::Page(ESaveAsSelectionType selection) const {
  TStringStream stream;
  m_view.BuildMarkup(selection == presenters::satSelection, stream, kMemoStyle, -1, /*textOnly=*/false);
  return stream.DataString();
}

bool CTaskSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, m_view.Grid()->SelectedCount() > 0);
}

void CTaskSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvf");
  const std::string tasks =
      WriteTaskFragment(m_view.GetTaskDocument(), m_view.ExportedTasks(selection == presenters::satSelection));
  const std::string definitions = TaskDefinitions(OpenProject());
  groundwork::CZip zip;
  bool written = zip.Open(target.c_str(), /*append=*/false) &&
                 zip.AddPart(u"Contents.xml", tasks.data(), static_cast<unsigned>(tasks.size()));
  if (written && !definitions.empty())
    written = zip.AddPart(u"CustomDataDef.xml", definitions.data(), static_cast<unsigned>(definitions.size()));
  if (written && zip.Close()) return;
  zip.Discard();
  ReportFileError(target);
}

// Without an open project there are no definitions to write: the target stays as it is.
void CTaskSaveAs::SaveDataDefinitionsFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvd");
  CProjectDocument* project = OpenProject();
  if (!project) return;
  bool written = false;
  const std::string definitions = CreateLVD(project, u"task", written);
  if (!platform::WriteFileAtomically(platform::ToUtf8(target), definitions)) ReportFileError(target);
}

void CTaskSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".htm,.html")), Page(selection));
}

void CTaskSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".mht");
  const std::u16string page = WebArchivePageName(GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER)), target);
  bool written = platform::WriteFileAtomically(platform::ToUtf8(page), Page(selection));
  if (written) {
    auto creator = platform::ComPtr<CMhtCreator>::Adopt(new CMhtCreator());
    written = SUCCEEDED(creator->Init(page.c_str(), u"", 0)) && SUCCEEDED(creator->Run()) &&
              platform::WriteFileAtomically(platform::ToUtf8(target), creator->Get_Mht());
    creator->Term();
  }
  std::error_code ignored;
  std::filesystem::remove(platform::ToUtf8(page), ignored);
  if (!written) ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
}

void CTaskSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(Page(selection), kPictureWidth, Target(path, u".jpg,.jpeg"), EPagePicture::kJpeg);
}
void CTaskSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(Page(selection), kPictureWidth, Target(path, u".png"), EPagePicture::kPng);
}
void CTaskSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(Page(selection), kPictureWidth, Target(path, u".bmp"), EPagePicture::kBitmap);
}

// UTF-16 after its byte order mark; the converter's closing NUL is no part of the text.
void CTaskSaveAs::SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".txt")), PageTextFileBytes(Page(selection)));
}

void CTaskSaveAs::CNotify::NotifyAssignee() { view.NotifyAssignees(); }

bool CTaskSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = nullptr;
  CTaskDocument* tasks = m_view.GetTaskDocument();
  if (iid == presenters::IID_IToolSaveAsCallback)
    *out = static_cast<presenters::IToolSaveAsCallback*>(this);
  else if (iid == presenters::IID_INotifyAssigneeCallback)
    *out = static_cast<presenters::INotifyAssigneeCallback*>(&m_notify);
  else if (iid == IID_INameProvider && tasks)
    *out = static_cast<INameProvider*>(tasks);
  else if (iid == presenters::IID_ISupportsCustomProperties && m_view.GetProject())
    *out = static_cast<ISupportsCustomProperties*>(m_view.GetProject());
  return *out != nullptr;
}
