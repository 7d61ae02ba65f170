// The project data view's save-as (data definitions, web page, web archive, pictures) and
// its pictures of sections, each without the page's tab strip.
#include <memory>
#include <string>

#include "core/catalog/DataDefinitions.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/HtmlExport.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/SaveToolAsDialog.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;
using platform::ComPtr;
using presenters::ESaveAsSelectionType;

namespace {

constexpr char kTabBegin[] = "<!--PROJECTVW_TAB_BEGIN-->";
constexpr char kTabEnd[] = "<!--PROJECTVW_TAB_END-->";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The temporary browser of a picture drops the tab strip once the page is loaded.
class CProjViewHtmlToBitmapCallback final : public CHtmlToBitmapCallback {
 public:
  CProjViewHtmlToBitmapCallback() : CHtmlToBitmapCallback(/*designMode=*/false) {}
  void OnAfterLoad(TCppWebBrowser* browser) override {
    CHtmlToBitmapCallback::OnAfterLoad(browser);
    auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
    ComPtr<IHTMLElement> tabs;
    if (document) FindElementByID(u"tab_group", document.get(), ComOut(tabs));
    if (tabs) tabs->put_outerHTML(ATL::CComBSTR(u""));
  }
};

}  // namespace

void RemoveProjectTabStrip(std::string& html) {
  const size_t begin = html.find(kTabBegin);
  if (begin == std::string::npos) return;
  const size_t end = html.rfind(kTabEnd);
  if (end == std::string::npos || end < begin + sizeof(kTabBegin) - 1) return;
  html.erase(begin, end + sizeof(kTabEnd) - 1 - begin);
}

void TProjectView::OnFileExport() {
  if (!m_viewModel && m_factory) m_viewModel.reset(m_factory->CreateProjectDataViewModel(this));
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  presenters::CCustomDataCommandArgs args(m_displayName.c_str(), m_currentSection.c_str());
  if (command) command->Execute(&args);
}

bool TProjectView::ShowSaveAsDialog(presenters::CSaveToolAsDialogState* state) {
  return RunSaveToolAsDialog(this, u"dlgSaveAs", state, HasSelection());
}

std::string TProjectView::ExportHtml(ESaveAsSelectionType selection) {
  std::string html;
  if (selection == presenters::satSelection && HasSelection())
    WriteSelectionToStream(html, TSelectionHead::kWithHead);
  else
    SaveDocumentToStream(html, /*terminate=*/false);
  RemoveProjectTabStrip(html);
  return html;
}

void TProjectView::SaveDataDefinitionsFile(const char16_t* path) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = TargetPath(path, u".lvd");
  bool written = false;  // a section without custom fields still has its definitions file
  const std::string definitions = m_project ? CreateLVD(m_project, m_currentSection.c_str(), written) : std::string();
  if (!platform::WriteFileAtomically(platform::ToUtf8(target), definitions))
    ShowMessageBox(FormatStringResource(IDS_PROJVW_SAVE_ERROR, {target}), mtError, MsgDlgSet({mbOK}));
}

void TProjectView::SaveWebPage(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = TargetPath(path, u".htm,.html");
  CDataSourceAdapter source(m_project);
  const std::u16string location = wbBrowser ? wbBrowser->LocationURL() : std::u16string();
  groundwork::SaveHtmlToFile(ExportHtml(selection).c_str(), location.c_str(), &source, target.c_str(), nullptr);
}

void TProjectView::SaveWebArchive(const char16_t* path, ESaveAsSelectionType selection, presenters::ESaveComments) {
  const Corvanta::TAutoCursor busy(crHourGlass);
  const std::u16string target = TargetPath(path, u".mht");
  CDataSourceAdapter source(m_project);
  const std::u16string location = wbBrowser ? wbBrowser->LocationURL() : std::u16string();
  if (!ExportHtmlAsMht(target, location.c_str(), &source, ExportHtml(selection)))
    ShowMessageBox(LoadLvString(IDS_PROJVW_MHT_ERROR), mtError, MsgDlgSet({mbOK}));
}

void TProjectView::SaveJpegPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, static_cast<int>(EPagePicture::kJpeg));
}
void TProjectView::SavePngPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, static_cast<int>(EPagePicture::kPng));
}
void TProjectView::SaveBitmapPicture(const char16_t* path, ESaveAsSelectionType selection) {
  SavePicture(path, selection, static_cast<int>(EPagePicture::kBitmap));
}

int TProjectView::PictureWidth() const {
  const int width = PageContentSize().first;
  return width > 0 ? width : (wbBrowser ? wbBrowser->Width() : 0);
}

void TProjectView::SavePicture(const char16_t* path, ESaveAsSelectionType selection, int kind) {
  static constexpr const char16_t* kExtensions[] = {u".jpg,.jpeg", u".png", u".bmp"};
  const Corvanta::TAutoCursor busy(crHourGlass);
  SaveHtmlAsPicture(ExportHtml(selection), PictureWidth(), TargetPath(path, kExtensions[kind]),
                    static_cast<EPagePicture>(kind));
}

std::unique_ptr<TBitmap> TProjectView::RenderBitmap(ERenderScope scope) {
  std::string page;
  if (scope == ERenderScope::kSelection)
    WriteSelectionToStream(page, TSelectionHead::kWithHead);
  else
    SaveDocumentToStream(page, /*terminate=*/false);
  CProjViewHtmlToBitmapCallback callback;
  return HtmlToBitmap(page, PictureWidth(), &callback);
}

// Callers fetch the sections one after another: state runs 1 to 4, then -1.
bool TProjectView::RenderToPicture(TPicture* picture, int* state) {
  const int number = state ? *state : 1;
  if (state) *state = number >= static_cast<int>(ProjectSections().size()) ? -1 : number + 1;
  if (!picture) return false;
  if (number >= 1 && number <= static_cast<int>(ProjectSections().size()))
    SelectSection(ProjectSections()[number - 1].name);
  std::string page;
  SaveDocumentToStream(page, /*terminate=*/false);
  RemoveProjectTabStrip(page);
  if (page.compare(0, 3, kUtf8Mark) == 0) page.erase(0, 3);
  if (std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(page, PictureWidth())) picture->SetGraphic(bitmap.get());
  return true;
}
