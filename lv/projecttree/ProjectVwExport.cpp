// The project data view's save-as host (data definitions, web page, web archive, pictures)
// and its pictures of sections, each without the page's tab strip.
#include <memory>
#include <string>

#include "core/project/ProjectDocument.h"
#include "groundwork/HtmlExport.h"
#include "lv/htmlview/HtmlToBitmapCallback.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/projecttree/ProjectVw.h"
#include "platform/base/ComBSTR.h"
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

namespace {

// Both markers are matched byte for byte in the saved page text. They are arrays that include the
// terminating zero, so their text lengths are taken as sizeof - 1: 26 for the begin marker, 24 for
// the end marker.
constexpr char kTabBegin[] = "<!--PROJECTVW_TAB_BEGIN-->";
constexpr char kTabEnd[] = "<!--PROJECTVW_TAB_END-->";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// The temporary browser of a picture drops the tab strip once the page is loaded.
class CProjViewHtmlToBitmapCallback final : public CHtmlToBitmapCallback {
 public:
  CProjViewHtmlToBitmapCallback() : CHtmlToBitmapCallback(/*designMode=*/false) {}
  // Works on the loaded document by element id, not by the text markers. The base class step runs
  // first, and a page without a "tab_group" element is drawn as it is.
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
  // The end marker must start at or behind the end of the begin marker. An end marker that stands
  // only in front of it leaves the text untouched, where the subtraction below would otherwise
  // wrap around.
  if (end == std::string::npos || end < begin + sizeof(kTabBegin) - 1) return;
  // Both markers go with the strip: with begin at 100 and end at 500, 500 + 24 - 100 = 424 bytes
  // are erased.
  html.erase(begin, end + sizeof(kTabEnd) - 1 - begin);
}

void TProjectView::OnFileExport() {
  // The view model is created only if the view has none yet, and is then kept for later exports.
  // Without a factory the command stays null and the export does nothing.
  if (!m_viewModel && m_factory) m_viewModel.reset(m_factory->CreateProjectDataViewModel(this));
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  presenters::CCustomDataCommandArgs args(m_displayName.c_str(), m_currentSection.c_str());
  if (command) command->Execute(&args);
}

std::string TProjectView::ExportHtml(bool selectionOnly) {
  std::string html;
  // A selection that was asked for but does not exist falls back to the whole page.
  if (selectionOnly && HasSelection())
    WriteSelectionToStream(html, TSelectionHead::kWithHead);
  else
    SaveDocumentToStream(html, /*terminate=*/false);
  RemoveProjectTabStrip(html);
  return html;
}

// Gives 0 when the page setup has no positive width and there is no browser.
int TProjectView::PictureWidth() const {
  const int width = PageContentSize().first;
  return width > 0 ? width : (wbBrowser ? wbBrowser->Width() : 0);
}

// ---- The save-as host -------------------------------------------------------------------

CProjectSaveAs::CProjectSaveAs(TProjectView& view) : CPageSaveAs(*this, kPageDefinitions), m_view(view) {}

vcl::TComponent* CProjectSaveAs::SaveAsOwner() { return &m_view; }
bool CProjectSaveAs::HasSaveSelection() { return m_view.HasSelection(); }
std::string CProjectSaveAs::SavedPage(bool selectionOnly) { return m_view.ExportHtml(selectionOnly); }
int CProjectSaveAs::PagePictureWidth() const { return m_view.PictureWidth(); }

// A section without custom fields still has its definitions file.
CProjectDocument* CProjectSaveAs::DefinitionsProject() { return m_view.Project(); }
std::u16string CProjectSaveAs::DefinitionsCategory() { return m_view.GetCurrentSection(); }

bool CProjectSaveAs::WriteWebPage(const std::u16string& target, const std::string& page) {
  return WriteViewWebPage(m_view, m_view.Project(), target, page);
}

bool CProjectSaveAs::WriteWebArchive(const std::u16string& target, const std::string& page) {
  return WriteViewWebArchive(m_view, m_view.Project(), target, page);
}

std::unique_ptr<TBitmap> TProjectView::RenderBitmap(ERenderScope scope) {
  CProjViewHtmlToBitmapCallback callback;
  // The base class version is called by name so that the page text still has its strip; the
  // callback removes it from the loaded document instead.
  return HtmlToBitmap(THtmlView::RenderedPage(scope), PictureWidth(), &callback);
}

std::string TProjectView::RenderedPage(ERenderScope scope) {
  std::string page = THtmlView::RenderedPage(scope);
  RemoveProjectTabStrip(page);
  return page;
}

// Callers fetch the sections one after another: state runs 1 to 4, then -1.
bool TProjectView::RenderToPicture(TPicture* picture, int* state) {
  const int number = state ? *state : 1;
  // The state moves on before the picture is checked, so a null picture still uses up its turn: 1
  // becomes 2, 3 becomes 4, and 4 becomes -1. A null state means the first section.
  if (state) *state = number >= static_cast<int>(ProjectSections().size()) ? -1 : number + 1;
  if (!picture) return false;
  // A number outside 1 to 4 draws the section already shown. The section selected here stays
  // selected after the call.
  if (number >= 1 && number <= static_cast<int>(ProjectSections().size()))
    SelectSection(ProjectSections()[number - 1].name);
  std::string page;
  SaveDocumentToStream(page, /*terminate=*/false);
  RemoveProjectTabStrip(page);
  // The saved text can begin with the three-byte UTF-8 mark, which is cut off before the text is
  // rendered as a page.
  if (page.compare(0, 3, kUtf8Mark) == 0) page.erase(0, 3);
  if (std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(page, PictureWidth())) picture->SetGraphic(bitmap.get());
  return true;
}
