// The data page's save-as: the dialog, the tool and definitions files and the exports of
// the page.
#include "lv/customdata/CustomDataSaveAs.h"

#include <memory>
#include <vector>

#include "core/catalog/DataDefinitions.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/HtmlExport.h"
#include "groundwork/Zip.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomDataView.h"
#include "lv/customdata/GridClipboard.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

constexpr int kPictureWidth = 640;

std::u16string Target(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

CProjectDocument* ProjectDocument() {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return projects && projects->IsAvailable() ? projects->GetProjectDoc() : nullptr;
}

void ReportFileError(const std::u16string& target) {
  ShowMessageBox(FormatStringResource(IDS_GRID_SAVE_FILE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

}  // namespace

bool CCustomDataSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, m_view.HasSelection());
}

std::string CCustomDataSaveAs::PageHtml(ESaveAsSelectionType selection) const {
  std::string html;
  if (selection == presenters::satSelection && m_view.HasSelection())
    m_view.WriteSelectionToStream(html, TSelectionHead::kWithHead);
  else
    m_view.SaveDocumentToStream(html, /*terminate=*/false);
  return html;
}

std::string CCustomDataSaveAs::Definitions() const {
  CProjectDocument* project = ProjectDocument();
  if (!project) return {};
  bool written = false;
  std::string definitions = CreateLVD(project, m_view.GetStoredDataItemName().c_str(), written);
  return written ? definitions : std::string();
}

void CCustomDataSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvf");
  CDataItem* item = nullptr;
  FindCategoryAndItem(m_view.GetStoredDataItemName().c_str(), m_view.Store(), nullptr, &item);
  std::vector<CDataItem*> items;
  if (item) items.push_back(item);
  const std::string contents = WriteGridItems(m_view.DataDocument(), items);
  const std::string definitions = Definitions();
  groundwork::CZip zip;
  const bool written =
      zip.Open(target.c_str(), /*append=*/false) &&
      zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned>(contents.size())) &&
      zip.AddPart(u"CustomDataDef.xml", definitions.data(), static_cast<unsigned>(definitions.size())) && zip.Close();
  if (written) return;
  zip.Discard();
  ReportFileError(target);
}

void CCustomDataSaveAs::SaveDataDefinitionsFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvd");
  if (!ProjectDocument()) return;
  if (!platform::WriteFileAtomically(platform::ToUtf8(target), Definitions())) ReportFileError(target);
}

void CCustomDataSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".htm,.html");
  CDataSourceAdapter source(m_view.DataDocument());
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : std::u16string();
  groundwork::SaveHtmlToFile(PageHtml(selection).c_str(), location.c_str(), &source, target.c_str(), nullptr);
}

void CCustomDataSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection,
                                       presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".mht");
  CDataSourceAdapter source(m_view.DataDocument());
  const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : std::u16string();
  if (!ExportHtmlAsMht(platform::ToUtf8(target), location.c_str(), &source, PageHtml(selection), u""))
    ShowMessageBox(LoadLvString(IDS_FLOW_MHT_SAVE_FAILED), mtError, MsgDlgSet({mbOK}));
}

void CCustomDataSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kJpeg);
}
void CCustomDataSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kPng);
}
void CCustomDataSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kBitmap);
}

void CCustomDataSaveAs::SavePicture(const char16_t* path, ESaveAsSelectionType selection, EPagePicture kind) {
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(PageHtml(selection), kPictureWidth, Target(path, kExtensions[static_cast<int>(kind)]), kind);
}

bool CCustomDataSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = iid == presenters::IID_IToolSaveAsCallback ? static_cast<presenters::IToolSaveAsCallback*>(this) : nullptr;
  return *out != nullptr;
}
