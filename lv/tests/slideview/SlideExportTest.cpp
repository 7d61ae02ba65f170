// The web page of a presentation: the template's markers filled in, read back by an HTML5
// parser (one list item per slide with its title as plain text, each picture a file that
// exists), written as UTF-8, and an older viewer script kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "groundwork/ResourceUtil.h"
#include "lv/slideview/SlideExport.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"

namespace {

using namespace slideview;
using lvtest::ShellQuoted;

// The stream is a temporary, so the file is closed when the statement ends and the next line can
// read it. Binary mode keeps each newline as one byte, and an existing file is replaced rather
// than appended to.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(SlideViewerPage, FillsEveryMarkerAndEscapesTheTitles) {
  // The main marker stands twice in this template, so replacing only its first occurrence would
  // fail; the "|" shows where one copy ends and the next begins.
  const std::string page = BuildViewerPage(
      "<title><!--Thicket Name--></title><ol><!--Sidebar Content--></ol><!--Main Content-->|<!--Main Content-->",
      u"my talk_files", {u"A < B & \"C\"", u"Caf\u00e9"});
  EXPECT_EQ(
      page,
      "<title>my%20talk_files</title><ol>"
      "<LI><A id=\"ListItem1\" style=\"cursor:pointer\" ordernumber=1 ONMOUSEOVER=\"OnListMouseOver(this)\" "
      "ONMOUSEOUT=\"OnListMouseOut(this)\" ONCLICK=\"OnListItemClick(this)\">A &lt; B &amp; &quot;C&quot;</A></LI>"
      "<LI><A id=\"ListItem2\" style=\"cursor:pointer\" ordernumber=2 ONMOUSEOVER=\"OnListMouseOver(this)\" "
      "ONMOUSEOUT=\"OnListMouseOut(this)\" ONCLICK=\"OnListItemClick(this)\">Caf\xC3\xA9</A></LI></ol>"
      "<DIV style=\"display: none\" id=\"Slide1\"><IMG src=\"my%20talk_files/Slide1.png\"></DIV>"
      "<DIV style=\"display: none\" id=\"Slide2\"><IMG src=\"my%20talk_files/Slide2.png\"></DIV>|"
      "<DIV style=\"display: none\" id=\"Slide1\"><IMG src=\"my%20talk_files/Slide1.png\"></DIV>"
      "<DIV style=\"display: none\" id=\"Slide2\"><IMG src=\"my%20talk_files/Slide2.png\"></DIV>");
  // Names that would end an attribute or start a query are encoded too.
  EXPECT_EQ(PercentEncodeName(u"a\"b&c?d#\u00e9_files"), "a%22b%26c%3Fd%23%C3%A9_files");
  // A title made of a marker does not bring it back.
  EXPECT_EQ(BuildViewerPage("<!--Sidebar Content-->", u"f", {u"<!--Main Content-->"}).find("<!--"), std::string::npos);
}

TEST(SlideViewerPage, AParserFindsEverySlideAndItsPicture) {
  const std::string folder = lvtest::FreshFolder("web export");
  const std::string page = folder + "Q3 talk.htm";
  const std::string pictures = folder + "Q3 talk_files/";
  // The folder and its pictures are made before the export, which is handed only the titles, the
  // page's path and the resources. The text "png" will do as content, since the pictures are only
  // checked for existence.
  std::filesystem::create_directories(pictures);
  const std::vector<std::u16string> titles = {u"Agenda", u"Cost < Plan & more", u"R\u00e9sum\u00e9"};
  for (int n = 1; n <= 3; ++n) WriteFile(pictures + "Slide" + std::to_string(n) + ".png", "png");
  const std::u16string resources = groundwork::GetLocaleResourcePath(true);
  ASSERT_TRUE(WriteViewerPage(titles, platform::FromUtf8(page), resources));

  // The script is the resource's; a second export keeps an older one as it is.
  const std::string script = pictures + "Viewer.js";
  EXPECT_EQ(lvtest::ReadAll(script), lvtest::ReadAll(platform::ToUtf8(resources) + "SlideViewer/Viewer.js"));
  WriteFile(script, "// an older viewer\n");
  ASSERT_TRUE(WriteViewerPage(titles, platform::FromUtf8(page), resources));
  EXPECT_EQ(lvtest::ReadAll(script), "// an older viewer\n");

  // Asked only now, so the checks above run even on a machine without html5lib.
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  // The script prints items, then scripts, then images, whatever their order in the page. Without
  // namespaces the tags are plain lower-case names, so iter('a') also finds <A>. Each src is
  // decoded before the lookup beside the page: Q3%20talk_files/Slide1.png is sought as Q3
  // talk_files/Slide1.png.
  const std::string found = lvtest::RunTool(
      "/usr/bin/python3 -c " +
      ShellQuoted("import sys,os,html5lib,urllib.parse\n"
                  "d=html5lib.parse(open(sys.argv[1],'rb').read(),namespaceHTMLElements=False)\n"
                  "for a in d.iter('a'): print('item', a.get('id'), a.get('ordernumber'), ''.join(a.itertext()))\n"
                  "base=os.path.dirname(sys.argv[1])\n"
                  "for s in d.iter('script'): print('script', os.path.isfile(os.path.join(base, "
                  "urllib.parse.unquote(s.get('src')))))\n"
                  "for i in d.iter('img'): print('img', i.get('src'), os.path.isfile(os.path.join(base, "
                  "urllib.parse.unquote(i.get('src')))))\n") +
      " " + ShellQuoted(page));
  // Titles come back decoded, with &lt; read as <, while each picture's src is printed as written,
  // still holding %20.
  EXPECT_EQ(found,
            "item ListItem1 1 Agenda\n"
            "item ListItem2 2 Cost < Plan & more\n"
            "item ListItem3 3 R\xC3\xA9sum\xC3\xA9\n"
            "script True\n"
            "img Q3%20talk_files/Slide1.png True\n"
            "img Q3%20talk_files/Slide2.png True\n"
            "img Q3%20talk_files/Slide3.png True\n");
}

TEST(SlideViewerPage, WithoutItsTemplateNothingIsWritten) {
  const std::string folder = lvtest::FreshFolder("no template");
  // The fresh folder is also passed as the resource path, so no template can be found there.
  EXPECT_FALSE(WriteViewerPage({u"One"}, platform::FromUtf8(folder + "talk.htm"), platform::FromUtf8(folder)));
  EXPECT_FALSE(std::filesystem::exists(folder + "talk.htm"));
}

}  // namespace
