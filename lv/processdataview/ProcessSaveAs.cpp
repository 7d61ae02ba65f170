// The process data view's save-as: the dialog, the data definitions and the exports of the
// shown grid's page.

#include "lv/processdataview/ProcessSaveAs.h"

#include <stdlib.h>

#include <memory>
#include <string>

#include "core/catalog/DataDefinitions.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridSaveAs.h"
#include "lv/processdataview/ProcessGridHtml.h"
#include "lv/processdataview/ProcessView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/MhtCreator.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

std::u16string Target(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

CProjectDocument* ProjectDocument() {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return projects && projects->IsAvailable() ? projects->GetProjectDoc() : nullptr;
}

// A folder of its own under the private temporary folder; empty when none can be made.
std::string MakePrivateFolder() {
  const std::string base = platform::PrivateTempFolder();
  if (base.empty()) return {};
  std::string pattern = base + "process_XXXXXX";
  if (!::mkdtemp(pattern.data())) return {};
  return pattern + "/";
}

}  // namespace

bool WriteWebArchiveOfPage(const std::u16string& target, const std::string& page, const std::u16string& product) {
  const std::string folder = MakePrivateFolder();
  if (folder.empty()) return false;
  const std::u16string folder16 = platform::FromUtf8(folder);
  const std::u16string pagePath = WebArchivePageName(folder16, target);
  bool written = platform::WriteFileAtomically(platform::ToUtf8(pagePath), page, platform::FileKind::kPrivate);
  if (written) {
    auto creator = platform::ComPtr<CMhtCreator>::Adopt(new CMhtCreator());
    written = SUCCEEDED(creator->Init(pagePath.c_str(), product.c_str(), 0)) && SUCCEEDED(creator->Run()) &&
              platform::WriteFileAtomically(platform::ToUtf8(target), creator->Get_Mht());
    creator->Term();
  }
  groundwork::EmptyAndDeleteFolder(folder16);
  return written;
}

std::string CProcessSaveAs::Page(ESaveAsSelectionType selection) const {
  return CProcessGridHtml(m_view).WriteGridHtml(selection == presenters::satSelection,
                                                LoadLvString(IDS_PROCESS_LAYOUT_TABLE), -1, /*plainText=*/true,
                                                m_view.GetActiveGrid());
}

bool CProcessSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  TNextGrid* grid = m_view.GetActiveGrid();
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, grid && grid->SelectedCount() > 0);
}

void CProcessSaveAs::SaveDataDefinitionsFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvd");
  CProjectDocument* project = ProjectDocument();
  const char16_t* type = m_view.GetItemTypeOfGrid(m_view.GetActiveGrid());
  if (!project || !type) return;
  bool written = false;
  const std::string definitions = CreateLVD(project, type, written);
  if (!platform::WriteFileAtomically(platform::ToUtf8(target), definitions))
    ShowMessageBox(FormatStringResource(IDS_GRID_SAVE_FILE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

void CProcessSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".htm,.html")), Page(selection));
}

void CProcessSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  if (!WriteWebArchiveOfPage(Target(path, u".mht"), Page(selection), GetProductName()))
    ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
}

void CProcessSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(Page(selection), kProcessPageWidth, Target(path, u".jpg,.jpeg"), EPagePicture::kJpeg);
}

void CProcessSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(Page(selection), kProcessPageWidth, Target(path, u".png"), EPagePicture::kPng);
}

void CProcessSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(Page(selection), kProcessPageWidth, Target(path, u".bmp"), EPagePicture::kBitmap);
}

void CProcessSaveAs::SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".txt")), PageTextFileBytes(Page(selection)));
}

bool CProcessSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = iid == presenters::IID_IToolSaveAsCallback ? static_cast<presenters::IToolSaveAsCallback*>(this) : nullptr;
  return *out != nullptr;
}

// ---- The view's part ----

void TProcessView::InstallOutputs() {
  auto saveAs = std::make_shared<CProcessSaveAs>(*this);
  SetSaveAsCallback(saveAs.get());
  m_ownSaveAs = std::move(saveAs);
  // The copy's page is the text after the byte order mark.
  CopyPageBuilder = [this](TNextGrid* grid) {
    const std::string page = CProcessGridHtml(*this).WriteGridHtml(
        /*selectedOnly=*/true, LoadLvString(IDS_PROCESS_LAYOUT_TABLE), -1, /*plainText=*/false, grid);
    return page.substr(3);
  };
}

void TProcessView::OnFileExport() {
  OnCommitEdits(ECommitEdits::kEndEditing);
  static const unsigned kNames[kProcessTabCount] = {IDS_PROCESS_TAB_X, IDS_PROCESS_TAB_Y, IDS_PROCESS_TAB_PROCESS,
                                                    IDS_PROCESS_TAB_LEAN};
  TNextGrid* grid = GetActiveGrid();
  const int tab = TabOfGrid(grid);
  const char16_t* type = GetItemTypeOfGrid(grid);
  const std::u16string uiName = tab >= 0 ? LoadLvString(kNames[tab]) : u"";
  presenters::CCustomDataCommandArgs args(uiName.c_str(), type ? type : u"");
  presenters::ICommand* command = ViewModel() ? ViewModel()->GetSaveAsCommand() : nullptr;
  if (command) command->Execute(&args);
}
