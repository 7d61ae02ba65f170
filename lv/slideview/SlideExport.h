#pragma once
// The web page of a presentation: the slide viewer template of the locale resources with
// its markers filled in, a side list of the slide titles and one hidden picture block per
// slide, beside the folder that holds the slides' pictures ("Slide1.png", ...) and a copy
// of the viewer's script. The template is read, and the page written, as UTF-8.

#include <string>
#include <string_view>
#include <vector>

namespace slideview {

// The markers of the template, replaced wherever they occur (case-sensitive).
inline constexpr std::string_view kThicketNameMarker = "<!--Thicket Name-->";
inline constexpr std::string_view kSidebarMarker = "<!--Sidebar Content-->";
inline constexpr std::string_view kMainContentMarker = "<!--Main Content-->";

// A relative reference of a file name or folder name: unreserved characters stay, every
// other byte of its UTF-8 form becomes %XX.
std::string PercentEncodeName(std::u16string_view name);

// The page from the template: the folder's name (percent-encoded, as every reference of the
// page names it), the list items and the picture blocks, slide n showing
// "<folder>/Slide<n>.png". Titles are HTML-escaped.
std::string BuildViewerPage(std::string_view templateText, std::u16string_view folderName,
                            const std::vector<std::u16string>& titles);

// Writes the page at `pagePath` from the template "SlideViewer/Viewer.htm" of
// `resourceFolder` (ending in a separator) and copies "SlideViewer/Viewer.js" into the
// page's folder unless a script is there already. True when the page was written whole.
bool WriteViewerPage(const std::vector<std::u16string>& titles, const std::u16string& pagePath,
                     const std::u16string& resourceFolder);

}  // namespace slideview
