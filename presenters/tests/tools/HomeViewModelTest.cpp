// The home page view models: the desktop edition's welcome section in both states, read
// back by an HTML parser, and what both editions hand the home view.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "presenters/dialogs/CustomizeHomepageDialogViewModel.h"
#include "presenters/tests/tools/FakeApplication.h"
#include "presenters/tests/tools/Html5lib.h"
#include "presenters/tools/HomeViewModel.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::FakeApplication;
using test::U8;

// The text stops inside the quoted title attribute, so that the state's word, the closing quote
// and the arrow's letter can follow, as in Collapse'>t.
constexpr char kHead[] =
    "<div style='border: 1px solid silver; border-collapse: collapse; margin-bottom:10px'><table cellspacing='0' "
    "width='100%' ><tr><td align='left' class='table_heading' height='18'><img src='images\\home.gif' "
    "/>&nbsp;Welcome</td><td align='right' class='table_heading' height='18'><span id='welcome' style='font-family: "
    "marlett; cursor: pointer' onclick='toggle_part(this)' title='";
// It ends within the table tag, before the closing bracket with which kColumns begins; the
// collapsed state fits its style attribute into that gap.
constexpr char kMiddle[] = "</span></td></tr></table><table id='welcome_content' cellspacing='2' width='100%'";
constexpr char kColumns[] =
    "><tr><td valign='top' width='33.3%'><span class='heading'><img src='images\\help16.gif' />Get "
    "Started</span><ul class='list'><li><a href='help:2500'>Overview</a></li><li><a href='help:1302'>Start a "
    "project</a></li><li><a href='help:3100'>Add a tool</a></li><li><a href='clv:gettingstarted/'>Getting Started "
    "(.pdf & files)</a></li></ul></td><td valign='top' width='33.3%'><span class='heading'><img "
    "src='images\\help16.gif' />Learn More</span><ul class='list'><li><a href='help:1303'>About "
    "templates</a></li><li><a "
    "href='help:1304'>About data</a></li><li><a href='help:1305'>About data sharing</a></li><li><a "
    "href='help:2012'>Import Visio files</a></li></ul></td><td valign='top' width='33.3%'><span class='heading'><img "
    "src='images\\video-camera.gif' />View Webcasts</span><ul class='list'><li>View <a href='clv:showhow/'>online "
    "Webcasts</a> to see how to make the most of Lumivane.</li></ul></td></tr></table></div>";

TEST(HomeViewModelTest, TheWelcomeSectionIsTheFixedFragmentsWithTheStateOfItsArrow) {
  FakeApplication application(u"Lumivane");
  CTraditionalHomeViewModel home(&application);
  const std::string expanded = U8(home.GetWelcomeHtml(EWelcomeSection::kExpanded));
  // The title names what a click would do, not the present state: an open section offers Collapse.
  // The letters t and u are set in the symbol font Marlett, so they appear as glyphs.
  EXPECT_EQ(expanded, std::string(kHead) + "Collapse'>t" + kMiddle + kColumns);
  const std::string collapsed = U8(home.GetWelcomeHtml(EWelcomeSection::kCollapsed));
  EXPECT_EQ(collapsed, std::string(kHead) + "Expand'>u" + kMiddle + " style='display:none;'" + kColumns);
  // Collapsed is the longer state: Expand is 2 characters shorter than Collapse, but the style
  // attribute adds 22. Checking it alone therefore covers both states against the reserved
  // capacity.
  EXPECT_LT(collapsed.size(), CTraditionalHomeViewModel::kWelcomeCapacity);
}

TEST(HomeViewModelTest, RebuildingTheSectionReusesOneBufferAndNeverAccumulates) {
  FakeApplication application(u"Lumivane");
  CTraditionalHomeViewModel home(&application);
  const char16_t* first = home.GetWelcomeHtml(EWelcomeSection::kCollapsed);
  // A copy is needed, since the returned pointer leads into a buffer that the next call rewrites;
  // without it the check below would compare the buffer with itself.
  const std::u16string copy = first;
  const char16_t* second = home.GetWelcomeHtml(EWelcomeSection::kCollapsed);
  EXPECT_EQ(std::u16string(second), copy);
  // This puts the other, shorter text into the buffer, so that the last check sees a real refill.
  // That check compares two pointers, hence addresses and not characters.
  home.GetWelcomeHtml(EWelcomeSection::kExpanded);
  // The reserved room holds every state, so the characters never move.
  EXPECT_EQ(home.GetWelcomeHtml(EWelcomeSection::kCollapsed), first);
}

// html5lib reads the section: the arrow's title and glyph, whether the content table is
// hidden, the three column headings and the link targets.
TEST(HomeViewModelTest, AnHtmlParserReadsBothStatesOfTheSection) {
  FakeApplication application(u"Lumivane");
  CTraditionalHomeViewModel home(&application);
  // Each section is one div without inner ones, so the loop prints one line per state. An absent
  // style attribute prints as None.
  const std::string script = R"(import sys, html5lib
doc = html5lib.parse(open(sys.argv[1], encoding='utf-8').read(), namespaceHTMLElements=False)
for div in doc.iter('div'):
    arrow = [s for s in div.iter('span') if s.get('id') == 'welcome'][0]
    content = [t for t in div.iter('table') if t.get('id') == 'welcome_content'][0]
    heads = [''.join(s.itertext()) for s in div.iter('span') if s.get('class') == 'heading']
    links = [a.get('href') for a in div.iter('a')]
    print(arrow.get('title'), arrow.text, content.get('style'), '|'.join(heads), ' '.join(links))
)";
  const std::string path = lvtest::Scratch("welcome.html");
  {
    std::ofstream out(path);
    // Both calls share one buffer. From C++17 on the operands of << are evaluated left to right,
    // so the first state is written out before the second call overwrites it.
    out << "<html><body>" << U8(home.GetWelcomeHtml(EWelcomeSection::kExpanded))
        << U8(home.GetWelcomeHtml(EWelcomeSection::kCollapsed)) << "</body></html>";
  }
  const std::string result = test::RunHtml5libOn(script, path);
  // An empty result means that html5lib is missing, which the helper has reported, or that the
  // script failed without output, which it has recorded as a failure; there is nothing to compare.
  if (result.empty()) return;
  const std::string links =
      "help:2500 help:1302 help:3100 clv:gettingstarted/ help:1303 help:1304 help:1305 help:2012 clv:showhow/";
  EXPECT_EQ(result, "Collapse t None Get Started|Learn More|View Webcasts " + links + "\nExpand u display:none; Get " +
                        "Started|Learn More|View Webcasts " + links + "\n");
}

TEST(HomeViewModelTest, BothEditionsHandOutTheApplicationsNewCommandAndTheirOwnProductName) {
  // This name matches neither product name, so the names checked below cannot come from the
  // application.
  FakeApplication application(u"unused");
  CTraditionalHomeViewModel desktop(&application);
  CTessarinHomeViewModel server(&application);
  EXPECT_EQ(desktop.GetNewCommand(), application.GetNewTemplateCommand());
  EXPECT_EQ(server.GetNewCommand(), application.GetNewTemplateCommand());
  EXPECT_EQ(U8(desktop.GetProductName()), "Lumivane");
  EXPECT_EQ(U8(server.GetProductName()), "Tessarin Tools");
  for (EWelcomeSection section : {EWelcomeSection::kExpanded, EWelcomeSection::kCollapsed}) {
    EXPECT_EQ(U8(server.GetWelcomeHtml(section)), "");
  }
}

TEST(HomeViewModelTest, EveryCustomizeDialogViewModelIsANewObjectOfItsEdition) {
  FakeApplication application(u"Lumivane");
  CTraditionalHomeViewModel desktop(&application);
  CTessarinHomeViewModel server(&application);
  // The caller owns what the method creates, so each result goes straight into a unique_ptr.
  std::unique_ptr<ICustomizeHomepageDialogViewModel> first(desktop.CreateCustomizeHomepageDialogViewModel());
  std::unique_ptr<ICustomizeHomepageDialogViewModel> second(desktop.CreateCustomizeHomepageDialogViewModel());
  std::unique_ptr<ICustomizeHomepageDialogViewModel> third(server.CreateCustomizeHomepageDialogViewModel());
  // Both objects are alive here, so distinct addresses prove that no shared instance was handed
  // out.
  EXPECT_NE(first.get(), second.get());
  EXPECT_NE(dynamic_cast<CTraditionalCustomizeHomepageDialogViewModel*>(first.get()), nullptr);
  EXPECT_NE(dynamic_cast<CTessarinCustomizeHomepageDialogViewModel*>(third.get()), nullptr);
}

}  // namespace
}  // namespace presenters
