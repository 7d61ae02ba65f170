// The home view's Save As: Project Today (or its selection) as a web page, a web archive
// or a picture, through the page save-as. Files are written whole or not at all.
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <vector>

#include "groundwork/HtmlExport.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/homeview/HomeView.h"
#include "lv/htmlview/HtmlViewExport.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/PageSaveAs.h"
#include "platform/base/Utf.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;

namespace {

// Puts the element's content in its place.
void UnwrapElement(xmlNode* element) {
  while (xmlNode* child = element->children) {
    xmlUnlinkNode(child);
    xmlAddPrevSibling(element, child);
  }
  xmlUnlinkNode(element);
  xmlFreeNode(element);
}

// The saved page as another program reads it: a link that only the program can follow
// (one of its commands) becomes its text, the two web pages the program opens for its
// own addresses are linked as such, and a picture that was not saved beside the page
// (the program has none to show either) is left out rather than drawn as a broken mark.
void ForOtherPrograms(xmlDoc* doc, const char16_t* /*pageFolder*/, const char16_t* thicketName) {
  std::vector<xmlNode*> links;
  DoXPath("//html:a[@href]", doc, links, "html");
  for (xmlNode* link : links) {
    const std::u16string address = platform::FromUtf8(GetNodeAttrib(link, "href"));
    const EStartPageLink kind = ClassifyStartPageLink(address);
    if (kind == EStartPageLink::kNone || kind == EStartPageLink::kAnchor) continue;
    if (kind == EStartPageLink::kShowHow || kind == EStartPageLink::kGettingStarted) {
      const std::u16string page = ConfiguredWebPage(kind);
      if (IsHttpAddress(page)) {
        SetNodeAttrib(link, "href", platform::ToUtf8(page).c_str());
        continue;
      }
    }
    UnwrapElement(link);
  }
  const std::string saved = platform::ToUtf8(thicketName ? thicketName : u"") + "/";
  std::vector<xmlNode*> pictures;
  DoXPath("//html:img", doc, pictures, "html");
  for (xmlNode* picture : pictures) {
    const std::string source = GetNodeAttrib(picture, "src");
    if (source.starts_with(saved) || source.find("://") != std::string::npos || source.starts_with("data:")) continue;
    xmlUnlinkNode(picture);
    xmlFreeNode(picture);
  }
}

constexpr int kFormats = 5;  // the filter's: web page, web archive, JPEG, PNG, BMP

// Project Today's part in the page save-as: its page, its pictures' width and its own word
// for an archive that was not written.
class CHomeSaveAs final : private IPageSaveAsHost, public CPageSaveAs {
 public:
  explicit CHomeSaveAs(THomeView& view) : CPageSaveAs(*this, 0), m_view(view) {}

 private:
  TComponent* SaveAsOwner() override { return &m_view; }
  bool HasSaveSelection() override { return m_view.HasSelection(); }
  std::string SavedPage(bool selectionOnly) override { return m_view.SavedPageOfEveryRow(selectionOnly); }
  // As wide as the printable page, or as the window without a page setup.
  int PagePictureWidth() const override {
    const int width = m_view.PageContentSize().first;
    return width > 0 ? width : (m_view.wbBrowser ? m_view.wbBrowser->Width() : 0);
  }
  std::u16string ArchiveErrorText() override { return LoadLvString(IDS_HOME_MHT_FAILED); }
  // The page with its pictures in its parts folder, as other programs read it.
  bool WriteWebPage(const std::u16string& target, const std::string& page) override {
    const std::u16string location = m_view.wbBrowser ? m_view.wbBrowser->LocationURL() : u"";
    return WritePageForBrowsers(page, location.c_str(), nullptr, target, ForOtherPrograms);
  }
  bool WriteWebArchive(const std::u16string& target, const std::string& page) override {
    return ::WriteWebArchive(target, [&](const std::u16string& pagePath) { return WriteWebPage(pagePath, page); });
  }

  THomeView& m_view;
};

}  // namespace

void THomeView::OnFileExport() {
  const std::u16string project = m_project ? MakeValidFileName(m_project->GetName(), u" ") : std::u16string();
  const std::u16string page = LoadLvString(IDS_HOME_CAPTION);
  const CPageFileDialog ask{LoadLvString(IDS_HOME_SAVE_TITLE), LoadLvString(IDS_HOME_SAVE_FILTER),
                            project.empty() ? page : project + u" - " + page, HasSelection()};
  CPageFileChoice choice;
  if (RunPageFileDialog(*this, dlgSaveAs, ask, choice))
    ExportPage(SavedPageOfEveryRow(choice.selectionOnly), static_cast<int>(choice.format) + 1, choice.fileName);
}

bool THomeView::ExportPage(const std::string& page, int filterIndex, const std::u16string& fileName) {
  if (filterIndex < 1 || filterIndex > kFormats) return false;
  return PageSaveAs()->SavePage(static_cast<EPageFileFormat>(filterIndex - 1), fileName, page);
}

std::unique_ptr<CPageSaveAs> THomeView::PageSaveAs() { return std::make_unique<CHomeSaveAs>(*this); }

std::string THomeView::SavedPageOfEveryRow(bool selectionOnly) {
  if (selectionOnly && HasSelection()) return SavedPageHtml(*this, true);
  const TEveryRowListed every(*this);
  return SavedPageHtml(*this, false);
}

void THomeView::BeginPrint() {
  m_printingEveryRow.emplace(*this);
  THtmlView::BeginPrint();
}

void THomeView::EndPrint() {
  m_printingEveryRow.reset();
  THtmlView::EndPrint();
}
