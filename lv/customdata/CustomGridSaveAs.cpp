// The custom grid view's save-as: the dialog, the tool and definitions files and the
// exports of the grid page.
#include "lv/customdata/CustomGridSaveAs.h"

#include <filesystem>
#include <memory>

#include "core/catalog/DataDefinitions.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/Zip.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGridView.h"
#include "lv/customdata/GridClipboard.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComPtr.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/HtmlClipboard.h"
#include "webtext/io/HtmlRendering.h"
#include "webtext/io/MhtCreator.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;
using presenters::ESaveAsSelectionType;

namespace {

constexpr int kPictureWidth = 640;

TCustomGridView::EGridRows RowsOf(ESaveAsSelectionType selection) {
  return selection == presenters::satSelection ? TCustomGridView::EGridRows::kSelected
                                               : TCustomGridView::EGridRows::kAll;
}

std::u16string Target(const char16_t* path, const char16_t* extensions) {
  return EnsureFileExtension(path ? path : u"", extensions);
}

// Writes the bytes over the target, or shows the file error naming it.
void WriteOrReport(const std::u16string& target, const std::string& bytes) {
  if (platform::WriteFileAtomically(platform::ToUtf8(target), bytes)) return;
  ShowMessageBox(FormatStringResource(IDS_GRID_SAVE_FILE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

CProjectDocument* ProjectDocument() {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return projects && projects->IsAvailable() ? projects->GetProjectDoc() : nullptr;
}

}  // namespace

std::u16string WebArchivePageName(const std::u16string& folder, const std::u16string& target) {
  std::u16string name = groundwork::ExtractFileName(target);
  name = name.substr(0, name.find(u'.'));
  std::u16string page = folder;
  if (!page.empty() && page.back() != u'/') page += u'/';
  return page + name + u".htm";
}

bool CCustomGridSaveAs::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(&m_view, u"dlgSaveAs", state, m_view.Grid()->SelectedCount() > 0);
}

std::string CCustomGridSaveAs::Definitions() const {
  CProjectDocument* project = ProjectDocument();
  if (!project) return {};
  bool written = false;
  std::string definitions = CreateLVD(project, m_view.GetCategoryName().c_str(), written);
  return written ? definitions : std::string();
}

void CCustomGridSaveAs::SaveToolFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvf");
  const std::string items = WriteGridItems(m_view.DataDocument(), m_view.ExportedItems(RowsOf(selection)));
  const std::string definitions = Definitions();
  groundwork::CZip zip;
  const bool written =
      zip.Open(target.c_str(), /*append=*/false) &&
      zip.AddPart(u"Contents.xml", items.data(), static_cast<unsigned>(items.size())) &&
      zip.AddPart(u"CustomDataDef.xml", definitions.data(), static_cast<unsigned>(definitions.size())) && zip.Close();
  if (written) return;
  zip.Discard();
  ShowMessageBox(FormatStringResource(IDS_GRID_SAVE_FILE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

void CCustomGridSaveAs::SaveDataDefinitionsFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".lvd");
  if (!ProjectDocument()) return;
  WriteOrReport(target, Definitions());
}

void CCustomGridSaveAs::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".htm,.html")), m_view.BuildGridHtml(RowsOf(selection)));
}

void CCustomGridSaveAs::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection,
                                       presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = Target(path, u".mht");
  const std::u16string page = WebArchivePageName(GetAppDataPath(LoadLvString(IDS_TEMP_FILES_FOLDER)), target);
  bool written = platform::WriteFileAtomically(platform::ToUtf8(page), m_view.BuildGridHtml(RowsOf(selection)));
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

void CCustomGridSaveAs::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kJpeg);
}
void CCustomGridSaveAs::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kPng);
}
void CCustomGridSaveAs::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, EPagePicture::kBitmap);
}

void SaveHtmlAsPicture(const std::string& html, int width, const std::u16string& file, EPagePicture kind) {
  if (std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(html, width)) SaveBitmapAsPicture(*bitmap, file, kind);
}

void SaveBitmapAsPicture(const TBitmap& bitmap, const std::u16string& file, EPagePicture kind) {
  if (kind == EPagePicture::kBitmap) return Corvanta::WideImageSaveToFile(bitmap, file);
  if (kind == EPagePicture::kPng) {
    TPNGObject png;
    png.Assign(bitmap);
    return Corvanta::WideImageSaveToFile(png, file);
  }
  TJPEGImage jpeg;
  jpeg.Assign(bitmap);
  Corvanta::WideImageSaveToFile(jpeg, file);
}

std::string PageTextFileBytes(std::string html) {
  if (!HtmlToText(html, TTextSource::kStream)) html.clear();
  // The converted text ends in one UTF-16 NUL, which the file does not carry.
  if (html.size() >= 2 && html[html.size() - 1] == 0 && html[html.size() - 2] == 0) html.resize(html.size() - 2);
  return "\xFF\xFE" + html;
}

void PutPageOnClipboard(const std::string& page, int width) {
  const std::unique_ptr<TBitmap> picture = HtmlToBitmap(page, width);
  const std::string text = PageTextFileBytes(page).substr(2);  // without the byte-order mark
  TClipboard& clipboard = Clipboard();
  if (picture) clipboard.Assign(*picture);
  HtmlCopyToClipboard(page, 0, 0);
  clipboard.SetAsText(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size() / 2));
}

void CCustomGridSaveAs::SavePicture(const char16_t* path, ESaveAsSelectionType selection, EPagePicture kind) {
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(m_view.BuildGridHtml(RowsOf(selection)), kPictureWidth,
                    Target(path, kExtensions[static_cast<int>(kind)]), kind);
}

void CCustomGridSaveAs::SaveTextFile(const char16_t* path, ESaveAsSelectionType selection) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  platform::WriteFileAtomically(platform::ToUtf8(Target(path, u".txt")),
                                PageTextFileBytes(m_view.BuildGridHtml(RowsOf(selection))));
}

bool CCustomGridSaveAs::Resolve(const GUID& iid, void** out) {
  if (!out) return false;
  *out = iid == presenters::IID_IToolSaveAsCallback ? static_cast<presenters::IToolSaveAsCallback*>(this) : nullptr;
  return *out != nullptr;
}
