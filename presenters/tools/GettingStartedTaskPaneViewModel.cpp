/*
 * Builds the HTML fragments of the getting-started pane and answers the clicks in them for two
 * editions. The base constructor takes an edition record and looks up two optional callbacks. The
 * derived constructors then assemble their fixed HTML, and the desktop one also lists a folder of
 * samples. Recent files arrive later through UpdateRecentFilesList, which replaces that fragment
 * and then tells the pane. Page links go out through the shared ShowWebpage. File names and paths
 * pass through one item builder, which escapes them.
 */
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlEscape.h"
#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFiles.h"
#include "presenters/commands/HelpCommands.h"

namespace presenters {
namespace {

// clang-format off
constexpr char16_t kDesktopProjectPicture[] = u"<LI style=\"list-style-image: url(images\\lv_project.gif); padding-bottom: 2px;\">";
// Both picture fragments open an LI that stays open until kLinkEnd closes it, so a picture has to
// be followed by a complete link.
constexpr char16_t kServerProjectPicture[] = u"<LI style=\"list-style-image: url(images\\tessarin_project.gif); padding-bottom: 2px;\">";

// The fragments are joined in array order, and tags opened in one are closed in a later one, so
// the UL items must stay between the third entry and its closing tag.
constexpr const char16_t* kDesktopOnlineResources[] = {
  u"<SPAN id=\"demos_title\" class=\"title\">Online Resources</SPAN><BR />",
  u"<HR noshade size=\"1\" id=\"demos_line\" />",
  u"<UL id=\"demos\">",
  u"<LI style=\"list-style-image: url(images\\online_resource.gif)\"><span class=\"link\" onclick=\"on_demo_click()\">Webcasts</span></LI>",
  u"<LI style=\"list-style-image: url(images\\online_resource.gif)\"><span class=\"link\" onclick=\"on_guide_click()\">Getting Started (.pdf & files)</span></LI>",
  u"</UL>",
  u"<HR noshade size=\"1\" />",
  u"<DIV class=\"line\"><SPAN id=\"help\" class=\"link\" onclick=\"on_help_click()\"><IMG src=\"images/help16.gif\" />Help with Lumivane</SPAN></DIV>",
};

// The four server fragments interlock: the dashboard end closes the item and opens the UL that
// kServerHelpEnd closes. The caption and the help text go into the two gaps between them.
constexpr char16_t kServerDashboardItem[] = u"<li style=\"list-style-image: url(images\\TessarinIcon16x16.png)\"><span style=\"margin-left:5px\" class=\"link\" onclick=\"on_show_dashboard_click()\">";
constexpr char16_t kServerDashboardEnd[] = u"</span></li><HR noshade size=\"1\" /><UL>";
constexpr char16_t kServerHelpItem[] = u"<LI id=\"help\"  style=\"list-style-image: url(images\\help16.gif)\"><span class=\"link\" onclick=\"on_help_click()\">";
constexpr char16_t kServerHelpEnd[] = u"</span></LI></UL>";

constexpr char16_t kSamplesHead[] = u"<SPAN class=\"title\">Samples</SPAN><BR /><HR noshade size=\"1\"/><UL id=\"sample_files\">";
// Both link fragments stop inside the open title attribute, so the escaped path must follow
// directly and kLinkTitleEnd must close the quote before the name.
constexpr char16_t kSampleLink[] = u"<SPAN class=\"link\" id=\"sample_file\" onclick=\"on_open_files_click(this)\" title=\"";
constexpr char16_t kRecentFileLink[] = u"<SPAN class=\"link\" id=\"recent_file\" onclick=\"on_open_files_click(this)\" title=\"";
constexpr char16_t kLinkTitleEnd[] = u"\">";
constexpr char16_t kLinkEnd[] = u"</SPAN></LI>";
constexpr char16_t kSamplesEnd[] = u"</UL>";
// clang-format on

constexpr char16_t kSamplesFolder[] = u"samples/";
constexpr char16_t kProjectExtension[] = u".lvp";
constexpr char16_t kWebcastsPage[] = u"/resources/webinars/";
constexpr char16_t kGuidePage[] = u"/support/docs/lumivane/";

// The first two values are the help command and then the help context, both plain integers, so the
// compiler would not notice a swap. The picture is kept as a bare pointer, which works because the
// arrays have static storage.
constexpr GettingStartedEdition kDesktop = {hcHelpFinder, 0, IDS_HELP_GETTING_STARTED_DESKTOP, kDesktopProjectPicture};
constexpr GettingStartedEdition kServer = {hcHelpContext, 2500, IDS_HELP_GETTING_STARTED_SERVER, kServerProjectPicture};

// A name or path as text and as a double-quoted attribute value of the pane's HTML: the
// five characters that could end the value or start markup as references.
std::u16string EscapeForPane(std::u16string_view text) {
  // The apostrophe has to come second: its reference contains an ampersand, which the XML escaping
  // would turn into &amp;#39; if it ran afterwards. In this order "Tom's" becomes "Tom&#39;s".
  std::u16string escaped = groundwork::EscapeXmlAttribute(text);
  groundwork::StringReplace(escaped, u"'", u"&#39;");
  return escaped;
}

// One list item of a file: picture, link with the full path as its title, the name.
void AppendFileItem(std::u16string& html, const char16_t* picture, const char16_t* link, std::u16string_view path,
                    std::u16string_view name) {
  html.append(picture).append(link).append(EscapeForPane(path)).append(kLinkTitleEnd);
  html.append(EscapeForPane(name)).append(kLinkEnd);
}

// Lock files are no samples: this program's begin with "~", others' have it second.
bool IsSampleName(const std::u16string& name) {
  const std::u16string_view extension(kProjectExtension);
  // Keeps the subtraction below from wrapping: a three-character name minus the four of ".lvp"
  // would give a huge offset and make substr throw. For "ab.lvp" the offset is 6 - 4 = 2, which
  // leaves ".lvp" to compare.
  if (name.size() < extension.size()) return false;
  // Rejects "~ab.lvp" and "a~b.lvp" but keeps "ab~.lvp", since a tilde from the third character on
  // does not count.
  if (name[0] == u'~' || (name.size() > 1 && name[1] == u'~')) return false;
  return platform::EqualsNoCaseAscii(std::u16string_view(name).substr(name.size() - extension.size()), extension);
}

// The file names of the folder's samples, in the collator's order; none when the folder
// cannot be read.
std::vector<std::u16string> ListSamples(const std::u16string& folder) {
  std::vector<std::u16string> names;
  std::error_code error;
  // The error_code overloads keep a missing or unreadable folder from throwing out of the view
  // model's constructor. A failed open leaves the error set, so the loop body never runs and the
  // list is empty.
  std::filesystem::directory_iterator entries(platform::ToUtf8(folder), error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    // An entry whose type cannot be read counts as not regular and is skipped. The increment then
    // sets the error anew, so one bad entry does not end the listing. Folders named like a project
    // drop out here too.
    if (!entries->is_regular_file(error)) continue;
    std::u16string name = platform::FromUtf8(entries->path().filename().string());
    if (IsSampleName(name)) names.push_back(std::move(name));
  }
  // Directory iteration has no defined order, so the names must be sorted for a stable list. The
  // comparison has to be strictly less than zero, as std::sort requires equal names to compare
  // false.
  std::sort(names.begin(), names.end(),
            [](const std::u16string& a, const std::u16string& b) { return platform::StrCmpLogical(a, b) < 0; });
  return names;
}

// The folder is joined to the name as it stands, so it must end in a separator: "samples/" and
// "a.lvp" give "samples/a.lvp". With no samples the heading and an empty list remain.
std::u16string BuildSamplesHtml(const std::u16string& folder) {
  std::u16string html = kSamplesHead;
  for (const std::u16string& name : ListSamples(folder)) {
    AppendFileItem(html, kDesktopProjectPicture, kSampleLink, folder + name, name);
  }
  return html + kSamplesEnd;
}

}  // namespace

// The callbacks are looked up once and kept, so the objects behind them must outlive this one, as
// must the recent-files view model and the open command. The help text is loaded here too, which
// lets derived constructors use GetHelpText.
CGettingStartedTaskPaneViewModel::CGettingStartedTaskPaneViewModel(const GettingStartedEdition& edition,
                                                                   IRecentFilesViewModel* recentFiles,
                                                                   IDependencyResolver* resolver, ICommand* openCommand)
    : m_helpContext(edition.helpContext),
      m_helpCommand(edition.helpCommand),
      m_helpText(LoadPresentersString(edition.helpTextId)),
      m_recentFilePicture(edition.recentFilePicture),
      m_recentFiles(recentFiles),
      m_openCommand(openCommand),
      m_paneRefresh(ResolveOptional<IMainTaskPaneUpdateRecentFilesCallback>(
          resolver, IID_IMainTaskPaneUpdateRecentFilesCallback)),
      m_webpage(ResolveOptional<IShowWebpageCallback>(resolver, IID_IShowWebpageCallback)) {}

// The items keep the order of the given list and get no surrounding UL, unlike the samples. An
// empty list gives empty HTML and still refreshes the pane. The entries are dereferenced directly,
// so none may be null.
void CGettingStartedTaskPaneViewModel::UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) {
  std::u16string html;
  for (const IRecentFileInfo* file : files) {
    AppendFileItem(html, m_recentFilePicture, kRecentFileLink, file->GetPath(), file->GetDisplayName());
  }
  // The new text must be in place before the callback runs, so that a pane reading
  // GetRecentFilesHtml during the refresh sees it. Pointers obtained from that getter earlier must
  // not be used after this.
  m_recentFilesHtml = std::move(html);
  if (m_paneRefresh) m_paneRefresh->UpdateRecentFiles();
}

// The callback receives a pointer into the caller's string, which is guaranteed only for the
// duration of the call.
void CGettingStartedTaskPaneViewModel::ShowWebpage(const std::u16string& address) {
  if (m_webpage) m_webpage->ShowWebpage(address.c_str());
}

CTraditionalGettingStartedTaskPaneViewModel::CTraditionalGettingStartedTaskPaneViewModel(
    IRecentFilesViewModel* recentFiles, IDependencyResolver* resolver, ICommand* openCommand,
    const std::u16string& samplesFolder)
    : CGettingStartedTaskPaneViewModel(kDesktop, recentFiles, resolver, openCommand) {
  // The base class leaves this string empty, so appending here yields exactly the fragments.
  for (const char16_t* fragment : kDesktopOnlineResources) m_onlineResourcesHtml += fragment;
  // An empty argument selects the locale's folder. The samples are listed only in this
  // constructor, so files added later appear with the next view model.
  const std::u16string folder =
      samplesFolder.empty() ? groundwork::GetLocaleResourcePath(true) + kSamplesFolder : samplesFolder;
  m_samplesHtml = BuildSamplesHtml(folder);
}

void CTraditionalGettingStartedTaskPaneViewModel::ShowWebcasts() {
  // The explicit string makes + join text, and the page constant brings its own leading slash.
  ShowWebpage(std::u16string(kMakerWebSite) + kWebcastsPage);
}

void CTraditionalGettingStartedTaskPaneViewModel::ShowGuide() {
  ShowWebpage(std::u16string(kMakerWebSite) + kGuidePage);
}

std::u16string CTraditionalGettingStartedTaskPaneViewModel::GetViewerHelpText() {
  return LoadPresentersString(IDS_VIEWER_HELP_DESKTOP);
}

// The address is copied, so the caller's buffer may go afterwards. Null becomes an empty string,
// because building a string from a null pointer is undefined. The address does not enter the HTML;
// it is used when ShowDashboard runs.
CTessarinGettingStartedTaskPaneViewModel::CTessarinGettingStartedTaskPaneViewModel(IRecentFilesViewModel* recentFiles,
                                                                                   IDependencyResolver* resolver,
                                                                                   ICommand* openCommand,
                                                                                   const char16_t* dashboardAddress)
    : CGettingStartedTaskPaneViewModel(kServer, recentFiles, resolver, openCommand),
      m_dashboardAddress(dashboardAddress ? dashboardAddress : u"") {
  m_onlineResourcesHtml.append(kServerDashboardItem).append(LoadPresentersString(IDS_LAUNCH_DASHBOARD_CAPTION_SERVER));
  m_onlineResourcesHtml.append(kServerDashboardEnd)
      .append(kServerHelpItem)
      .append(GetHelpText())
      .append(kServerHelpEnd);
}

void CTessarinGettingStartedTaskPaneViewModel::ShowDashboard() { ShowWebpage(m_dashboardAddress); }

// Loaded anew on each call and returned by value, unlike the help text the base class keeps.
std::u16string CTessarinGettingStartedTaskPaneViewModel::GetViewerHelpText() {
  return LoadPresentersString(IDS_VIEWER_HELP_SERVER);
}

}  // namespace presenters
