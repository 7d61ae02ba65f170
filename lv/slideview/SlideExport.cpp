/*
 * Turns a presentation into a web page and one metafile per drawable slide. GetExportMetafiles
 * first stores the shown slide, then draws each stored slide in a hidden chart and collects
 * pictures and titles side by side. WriteExportPage passes the titles to WriteViewerPage, which
 * reads the viewer template, puts the script beside the pictures if none is there, and writes the
 * text BuildViewerPage makes. The page and the pictures are tied together by number alone, so the
 * order of the titles has to match the order of the pictures.
 */
#include "lv/slideview/SlideExport.h"

#include "core/slides/Slide.h"
#include "groundwork/HtmlExport.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/slideview/SlidePrint.h"
#include "lv/slideview/SlideView.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"

namespace slideview {

namespace {

// A template or a script of the resources is small; anything larger is not ours.
constexpr std::size_t kMaxResourceBytes = 4 * 1024 * 1024;

void ReplaceAll(std::string& text, std::string_view marker, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement that itself held the marker
  // would not be expanded again. With a hit at 10 and a replacement of 3 characters, the next
  // search starts at 13.
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size()))
    text.replace(at, marker.size(), with);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The slash is kept, so a name can be appended directly: "a/b/page.htm" gives "a/b/", and a bare
  // "page.htm" gives an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string PercentEncodeName(std::u16string_view name) {
  // A percent sign in the name is encoded too: "50%20" becomes "50%2520", which a browser decodes
  // back to the real folder name.
  return groundwork::HttpEscapeExcept(platform::ToUtf8(name), "-_.~", /*keepEscapes=*/false);
}

std::string BuildViewerPage(std::string_view templateText, std::u16string_view folderName,
                            const std::vector<std::u16string>& titles) {
  const std::string folder = PercentEncodeName(folderName);
  std::string sidebar, main;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    // Numbers start at 1 and follow the position in the titles, so titles[0] belongs to
    // Slide1.png.
    const std::string n = std::to_string(i + 1);
    const std::string title = platform::ToUtf8(groundwork::HtmlEscape(titles[i].c_str(), false, false, false));
    sidebar += "<LI><A id=\"ListItem" + n + "\" style=\"cursor:pointer\" ordernumber=" + n +
               " ONMOUSEOVER=\"OnListMouseOver(this)\" ONMOUSEOUT=\"OnListMouseOut(this)\""
               " ONCLICK=\"OnListItemClick(this)\">" +
               title + "</A></LI>";
    main += "<DIV style=\"display: none\" id=\"Slide" + n + "\"><IMG src=\"" + folder + "/Slide" + n + ".png\"></DIV>";
  }
  std::string page(templateText);
  // The inserted texts are already encoded or escaped, so a title that spells out a marker is not
  // taken for one by the later replacements.
  ReplaceAll(page, kThicketNameMarker, folder);
  ReplaceAll(page, kSidebarMarker, sidebar);
  ReplaceAll(page, kMainContentMarker, main);
  return page;
}

bool WriteViewerPage(const std::vector<std::u16string>& titles, const std::u16string& pagePath,
                     const std::u16string& resourceFolder) {
  const std::string resources = platform::ToUtf8(resourceFolder) + "SlideViewer/";
  std::string templateText;
  if (platform::ReadFileCapped(resources + "Viewer.htm", kMaxResourceBytes, templateText) != platform::FileRead::kRead)
    return false;
  const std::u16string folderName = groundwork::GetHtmlThicketName(pagePath.c_str());
  const std::string page = platform::ToUtf8(pagePath);
  const std::string script = FolderOf(page) + platform::ToUtf8(folderName) + "/Viewer.js";
  // An older script stays as it is: the page works with either.
  std::string scriptText;
  if (platform::ReadFileCapped(script, kMaxResourceBytes, scriptText) == platform::FileRead::kMissing &&
      platform::ReadFileCapped(resources + "Viewer.js", kMaxResourceBytes, scriptText) == platform::FileRead::kRead) {
    platform::AtomicFileWriter writer(script);
    // CommitIfAbsent keeps a script that appeared since the check above. A failed copy does not
    // change the result, which speaks for the page alone.
    if (writer.IsOpen() && writer.Write(scriptText)) writer.CommitIfAbsent();
  }
  platform::AtomicFileWriter writer(page);
  return writer.IsOpen() && writer.Write(BuildViewerPage(templateText, folderName, titles)) && writer.Commit();
}

}  // namespace slideview

void TSlideView::GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems) {
  // The open text edit has to end before the slide is saved, so that the save includes the typed
  // text.
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  SaveSlide(ActiveSlide());
  // Each slide is drawn in a chart of the export's own; the view's diagram is not touched.
  TFlowChart hidden(nullptr);
  const slideview::TSlideDrawings drawings = slideview::SlideDrawingsOf(*this);
  for (int i = 0; i < drawings.count(); ++i) {
    const std::optional<std::string> text = drawings.drawing(i);
    // A slide without a drawing adds neither picture nor name, which keeps both lists parallel. If
    // the second of three slides is skipped, the third one becomes number 2 on the page.
    if (!text) continue;
    hidden.Clear();
    hidden.Items().LoadFromXml(*text, /*paste=*/false);
    auto metafile = std::make_unique<vcl::TMetafile>();
    hidden.CopyToMetafile(metafile.get(), TFlowChart::TCopyScope::kWholeDiagram);
    metafiles.push_back(std::move(metafile));
    names.push_back(SlideAt(i)->GetTitle());
  }
}

bool TSlideView::WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int,
                                 EExportItems) {
  return slideview::WriteViewerPage(names, pagePath, groundwork::GetLocaleResourcePath(true));
}
