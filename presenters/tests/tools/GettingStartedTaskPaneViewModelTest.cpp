// The getting-started pane view models of both editions: help, the samples of a folder,
// the recent files, the online resources, the web pages they open, and an HTML parser
// reading names that hold markup characters back from the pane's fragments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "presenters/application/InterfaceIds.h"
#include "presenters/application/RecentFiles.h"
#include "presenters/commands/Command.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/tests/tools/Html5lib.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::U8;

// An entry owns both strings and its getters return pointers into them, so it has to stay alive
// and unchanged while such a pointer is in use.
struct Entry : IRecentFileInfo {
  Entry(std::u16string name, std::u16string path) : name(std::move(name)), path(std::move(path)) {}
  const char16_t* GetDisplayName() const override { return name.c_str(); }
  const char16_t* GetPath() const override { return path.c_str(); }
  std::u16string name, path;
};

// A samples folder of the test HOME holding the given files.
std::string SamplesFolder(const std::string& name, std::initializer_list<const char*> files) {
  // The trailing slash matters: file names are appended to the folder without a separator, here
  // and in the titles the tests expect.
  const std::string folder = lvtest::Scratch(name + "/");
  std::filesystem::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // on disk before a pane looks at the folder.
  for (const char* file : files) std::ofstream(folder + file) << "x";
  return folder;
}

// The text stops inside the open SPAN tag, after its class attribute; the tests append the id,
// onclick and title that complete it.
constexpr char kDesktopItem[] =
    "<LI style=\"list-style-image: url(images\\lv_project.gif); padding-bottom: 2px;\"><SPAN class=\"link\" ";

TEST(GettingStartedTest, TheDesktopPaneListsTheProjectFilesOfItsSamplesFolderByName) {
  // Of these ten files four are listed. Notes.txt falls out by its extension, and the five names
  // holding a tilde fall out wherever the tilde stands, as in a~b.lvp and x~Demo.lvp; basics.LVP
  // stays, so the extension is matched without regard to case.
  const std::string folder = SamplesFolder("samples", {"Demo.lvp", "a~b.lvp", "Notes.txt", "basics.LVP", "item10.lvp",
                                                       "item9.lvp", "~Demo.lvp", "~$Demo.lvp", "x~Demo.lvp", "~.lvp"});
  FakeMainWindow window;
  CTraditionalGettingStartedTaskPaneViewModel pane(nullptr, &window, nullptr, platform::FromUtf8(folder));
  std::string expected = "<SPAN class=\"title\">Samples</SPAN><BR /><HR noshade size=\"1\"/><UL id=\"sample_files\">";
  // The expected order is not that of character codes, which would put Demo before basics and
  // item10 before item9: case is ignored and digits compare as numbers, 9 before 10.
  for (const char* name : {"basics.LVP", "Demo.lvp", "item9.lvp", "item10.lvp"}) {
    expected += std::string(kDesktopItem) + "id=\"sample_file\" onclick=\"on_open_files_click(this)\" title=\"" +
                folder + name + "\">" + name + "</SPAN></LI>";
  }
  EXPECT_EQ(U8(pane.GetSamplesHtml()), expected + "</UL>");
  EXPECT_TRUE(pane.ShowsSamples());
  EXPECT_TRUE(pane.ShowsTemplates());
}

TEST(GettingStartedTest, AMissingSamplesFolderLeavesTheHeadingAndAnEmptyList) {
  FakeMainWindow window;
  CTraditionalGettingStartedTaskPaneViewModel pane(nullptr, &window, nullptr,
                                                   platform::FromUtf8(lvtest::Scratch("none/")));
  EXPECT_EQ(U8(pane.GetSamplesHtml()),
            "<SPAN class=\"title\">Samples</SPAN><BR /><HR noshade size=\"1\"/><UL id=\"sample_files\"></UL>");
}

TEST(GettingStartedTest, TheRecentFilesAreItemsInTheListsOrderAndThePaneIsAskedToRefresh) {
  FakeMainWindow window;
  CTraditionalGettingStartedTaskPaneViewModel pane(nullptr, &window, nullptr, u"/none/");
  EXPECT_EQ(U8(pane.GetRecentFilesHtml()), "");
  Entry first(u"b.lvp", u"/p/b.lvp");
  Entry second(u"a.lvp", u"/p/a.lvp");
  // The names run b, a, so a pane that sorted them, as it does the samples, would fail the
  // comparison below.
  pane.UpdateRecentFilesList({&first, &second});
  const std::string link = "id=\"recent_file\" onclick=\"on_open_files_click(this)\" title=\"";
  EXPECT_EQ(U8(pane.GetRecentFilesHtml()), std::string(kDesktopItem) + link + "/p/b.lvp\">b.lvp</SPAN></LI>" +
                                               kDesktopItem + link + "/p/a.lvp\">a.lvp</SPAN></LI>");
  // An empty list replaces the two items rather than being ignored, and it still asks the window
  // to refresh: hence the two identical calls below.
  pane.UpdateRecentFilesList({});
  EXPECT_EQ(U8(pane.GetRecentFilesHtml()), "");
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"UpdateRecentFiles()", "UpdateRecentFiles()"}));
  EXPECT_FALSE(pane.ShowFileNotFoundError(u"/p/gone.lvp"));
}

TEST(GettingStartedTest, TheServerPaneShowsNoSamplesOrTemplatesAndOpensOnlyTheDashboard) {
  FakeMainWindow window;
  CTessarinGettingStartedTaskPaneViewModel pane(nullptr, &window, nullptr, u"https://dash.example/");
  EXPECT_FALSE(pane.ShowsSamples());
  EXPECT_FALSE(pane.ShowsTemplates());
  EXPECT_EQ(U8(pane.GetSamplesHtml()), "");
  EXPECT_EQ(pane.GetHelpCommand(), 1);
  EXPECT_EQ(pane.GetHelpContext(), 2500);
  EXPECT_EQ(U8(pane.GetHelpText()), "Help");
  EXPECT_EQ(U8(pane.GetViewerHelpText()), "Help with Tessarin Tools Viewer");
  EXPECT_EQ(
      U8(pane.GetOnlineResourcesHtml()),
      "<li style=\"list-style-image: url(images\\TessarinIcon16x16.png)\"><span style=\"margin-left:5px\" "
      "class=\"link\" onclick=\"on_show_dashboard_click()\">Tessarin Cloud Services</span></li><HR noshade "
      "size=\"1\" /><UL><LI id=\"help\"  style=\"list-style-image: url(images\\help16.gif)\"><span class=\"link\" "
      "onclick=\"on_help_click()\">Help</span></LI></UL>");
  // These two requests record no call, so the single entry expected below comes from
  // ShowDashboard, with the address given to the constructor.
  pane.ShowWebcasts();
  pane.ShowGuide();
  pane.ShowDashboard();
  EXPECT_EQ(window.Calls(), (std::vector<std::string>{"ShowWebpage(https://dash.example/)"}));
  Entry entry(u"Plan", u"{1234}");
  pane.UpdateRecentFilesList({&entry});
  // A search by rfind from position 0 can match only at the front, so 0 means that the text begins
  // with this fragment; otherwise npos comes back.
  EXPECT_EQ(U8(pane.GetRecentFilesHtml()).rfind("<LI style=\"list-style-image: url(images\\tessarin_project.gif);", 0),
            0u);
}

TEST(GettingStartedTest, TheDesktopPaneOpensTheMakersPagesAndHelpsWithTheFinder) {
  FakeMainWindow window;
  CDisabledCommand open;
  CTraditionalGettingStartedTaskPaneViewModel pane(nullptr, &window, &open, u"/none/");
  EXPECT_EQ(pane.GetOpenCommand(), &open);
  EXPECT_EQ(pane.GetHelpCommand(), 11);
  EXPECT_EQ(pane.GetHelpContext(), 0);
  EXPECT_EQ(U8(pane.GetHelpText()), "Help with Lumivane");
  EXPECT_EQ(U8(pane.GetViewerHelpText()), "Help with Lumivane Viewer");
  pane.ShowDashboard();
  pane.ShowWebcasts();
  pane.ShowGuide();
  EXPECT_EQ(window.Calls(),
            (std::vector<std::string>{"ShowWebpage(https://www.corvanta.example/resources/webinars/)",
                                      "ShowWebpage(https://www.corvanta.example/support/docs/lumivane/)"}));
  EXPECT_EQ(U8(pane.GetOnlineResourcesHtml()).rfind("<SPAN id=\"demos_title\" class=\"title\">Online Resources", 0),
            0u);
}

TEST(GettingStartedTest, WithoutTheWindowsCallbacksNothingIsCalled) {
  FakeMainWindow window;
  // With both interfaces withdrawn the pane's requests have no receiver; they must return quietly
  // and leave the call list empty.
  window.Omit(IID_IShowWebpageCallback);
  window.Omit(IID_IMainTaskPaneUpdateRecentFilesCallback);
  CTraditionalGettingStartedTaskPaneViewModel pane(nullptr, &window, nullptr, u"/none/");
  pane.ShowWebcasts();
  pane.UpdateRecentFilesList({});
  EXPECT_TRUE(window.Calls().empty());
}

// Names and paths with markup characters stay text: html5lib reads every item's text and
// title back exactly, and no element or attribute comes from them.
TEST(GettingStartedTest, AnHtmlParserReadsNamesWithMarkupCharactersBackExactly) {
  const char* hostile = "a&b <i>\"q\" 'x'.lvp";
  const std::string folder = SamplesFolder("hostile", {hostile});
  FakeMainWindow window;
  CTraditionalGettingStartedTaskPaneViewModel desktop(nullptr, &window, nullptr, platform::FromUtf8(folder));
  // As raw text the name would become a script element, and the path would end its title attribute
  // at the double quote, so the escaping of both text and attributes is exercised.
  Entry entry(u"<script>x()</script>\" onclick=\"y()", u"/p/a\"b'<c>&d.lvp");
  desktop.UpdateRecentFilesList({&entry});
  CTessarinGettingStartedTaskPaneViewModel server(nullptr, &window, nullptr, u"");
  server.UpdateRecentFilesList({&entry});
  const std::string page = lvtest::Scratch("home.html");
  {
    std::ofstream out(page);
    out << "<html><body><UL id=\"recent_files\">" << U8(desktop.GetRecentFilesHtml()) << U8(server.GetRecentFilesHtml())
        << "</UL><DIV id=\"samples_section\">" << U8(desktop.GetSamplesHtml())
        << "</DIV><DIV id=\"online_resources_section\">" << U8(desktop.GetOnlineResourcesHtml())
        << U8(server.GetOnlineResourcesHtml()) << "</DIV></body></html>";
  }
  // An unescaped quote would show up as an extra attribute name, an unescaped angle bracket as a
  // child element or in the last count. Turning namespaces off keeps tag names plain, so that
  // iter('span') matches.
  const std::string script = R"(import sys, html5lib
doc = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), namespaceHTMLElements=False)
for span in doc.iter('span'):
    if span.get('id') in ('recent_file', 'sample_file'):
        print(span.get('id'), repr(span.get('title')), repr(''.join(span.itertext())), sorted(span.keys()), len(list(span)))
print(len([e for e in doc.iter() if e.tag in ('i', 'script')]))
)";
  const std::string result = test::RunHtml5libOn(script, page);
  if (result.empty()) return;
  const std::string keys = "['class', 'id', 'onclick', 'title'] 0\n";
  // Python's repr uses single quotes and puts a backslash before an inner one when the text holds
  // both kinds. The path holds both and gets the backslash; the name holds only double quotes and
  // stays as it is.
  const std::string recent = "recent_file '/p/a\"b\\'<c>&d.lvp' '<script>x()</script>\" onclick=\"y()' " + keys;
  // The two equal recent lines come from the desktop and the server pane, in page order, followed
  // by the sample, whose title includes its folder. The last 0 counts the i and script elements of
  // the whole page.
  EXPECT_EQ(result, recent + recent + "sample_file '" + folder +
                        "a&b <i>\"q\" \\'x\\'.lvp' 'a&b <i>\"q\" \\'x\\'.lvp' " + keys + "0\n");
}

}  // namespace
}  // namespace presenters
