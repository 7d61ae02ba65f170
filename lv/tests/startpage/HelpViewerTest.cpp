// The help window over the help set shipped beside the program: every help context of the
// map reaches its page, the page links ("clv:showhelp/", "clv:showglossary/"), the home
// page's context panel, the search with its highlighting and skip words, the contents
// button's state, the stored size, and the readers of the help set's files.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/startpage/HelpLinks.h"
#include "lv/startpage/HelpSearch.h"
#include "lv/startpage/HelpViewer.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;

namespace {

std::string U8(const std::u16string& text) { return platform::ToUtf8(text); }

// The element's markup; the element is released.
std::u16string TakeInnerHtml(IHTMLElement* element) {
  // Stays null when the element has no markup or the call fails, which gives an empty text. The
  // length is taken from the BSTR itself rather than from a terminator, and freeing a null BSTR is
  // allowed.
  BSTR html = nullptr;
  element->get_innerHTML(&html);
  std::u16string text = html ? std::u16string(html, platform::SysStringLen(html)) : u"";
  platform::SysFreeString(html);
  element->Release();
  return text;
}

// A missing element gives "(missing)" rather than an empty text, so a failed comparison tells a
// wrong id from an element without content.
std::u16string Inner(TCppWebBrowser* browser, const char16_t* id) {
  IHTMLElement* element = nullptr;
  if (!FindElementByID(id, browser, &element) || !element) return u"(missing)";
  return TakeInnerHtml(element);
}

// Gives an empty text when there is no document or body. The reference from get_body is passed on
// to TakeInnerHtml, which releases it.
std::u16string BodyHtml(TCppWebBrowser* browser) {
  auto* document = static_cast<IHTMLDocument2*>(browser->Document());
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return {};
  return TakeInnerHtml(body);
}

// Counts occurrences that do not overlap, as each search resumes behind the last find. The part
// must not be empty, or the position would never advance.
std::size_t Count(const std::u16string& text, const std::u16string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class HelpViewerTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    vcltest::VclTest::SetUp();
    // The settings have to be registered before the viewer is made, because its constructor
    // already reads the stored window state from them. A fresh path keeps one test's stored size
    // out of the next.
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("help-viewer/settings.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    viewer = std::make_unique<THelpViewer>(nullptr);
  }
  void TearDown() override {
    // The viewer goes first, while the service it stores its settings in is still registered.
    // Unregistering then frees the object behind the settings pointer, which must not be used
    // after that.
    viewer.reset();
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);  // frees it
    vcltest::VclTest::TearDown();
  }
  std::u16string Location() const { return viewer->wbBrowser->LocationURL(); }
  // Compares only the end of the address, since the front depends on where the resources are
  // installed. The length check comes first because the subtraction would wrap for a shorter
  // address.
  bool Shows(const std::u16string& page) const {
    const std::u16string at = Location();
    return at.size() >= page.size() && at.compare(at.size() - page.size(), page.size(), page) == 0;
  }

  // Not owned here: the broker holds the service from its registration until TearDown unregisters
  // it.
  CRegistryService* settings = nullptr;
  std::unique_ptr<THelpViewer> viewer;
};

TEST_F(HelpViewerTest, EveryHelpContextOfTheMapShowsAnExistingPage) {
  const std::u16string map = viewer->ResourceFolder() + u"help/main/helpmap.ini";
  std::ifstream in(U8(map));
  ASSERT_TRUE(in) << U8(map);
  std::string line;
  bool inMap = false;
  int contexts = 0;
  while (std::getline(in, line)) {
    // A section line switches the reading on or off, so entries before [Map] or in a later section
    // are passed over, as are lines without an equals sign.
    if (line.starts_with('[')) inMap = line.starts_with("[Map]");
    const std::size_t equals = line.find('=');
    if (!inMap || equals == std::string::npos) continue;
    // The left side has to be a number; std::stoi throws on anything else and so fails the test.
    const int context = std::stoi(line.substr(0, equals));
    const std::u16string page = platform::FromUtf8(line.substr(equals + 1));
    viewer->ShowContext(context);
    EXPECT_TRUE(Shows(page)) << context << " shows " << U8(Location());
    // The address alone could name a page that does not exist, so the file is looked up on disk as
    // well.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(U8(HelpPagePath(viewer->ResourceFolder(), page, EHelpPageKind::kTopic))));
    ++contexts;
  }
  // Without this a map that has no entries would pass, as the loop would have checked nothing.
  EXPECT_GE(contexts, 1);
  viewer->ShowContext(999);  // no entry: the page stays
  EXPECT_TRUE(viewer->TopicShown());
}

TEST_F(HelpViewerTest, PageLinksShowTopicsGlossaryPagesAndContexts) {
  struct Case {
    const char16_t* link;
    const char16_t* shown;  // the end of the address shown afterwards
  };
  // The cases run in this order on one viewer, and the last depends on the one before it: an empty
  // argument leaves the page of 1622 in place. A number is taken as a help context even behind the
  // glossary prefix, and a backslash in a page's path becomes a slash.
  const Case cases[] = {
      {u"clv:showhelp/1621", u"help/main/topics/custom_header.htm"},
      {u"clv:showhelp/topics/zoom.htm", u"help/main/topics/zoom.htm"},
      {u"clv:showhelp/topics\\print.htm", u"help/main/topics/print.htm"},
      {u"clv:showglossary/tool.htm", u"help/glossary/tool.htm"},
      {u"clv:showglossary/1622", u"help/main/topics/custom_footer.htm"},
      {u"clv:showhelp/", u"help/main/topics/custom_footer.htm"},  // empty: nothing happens
  };
  for (const Case& c : cases) {
    viewer->wbBrowser->Navigate(c.link);
    EXPECT_TRUE(Shows(c.shown)) << U8(c.link) << " shows " << U8(Location());
  }
}

TEST_F(HelpViewerTest, TheHomePageExplainsTheActiveViewsContext) {
  viewer->SetContext(0);
  viewer->ShowHome();
  EXPECT_TRUE(Shows(u"help/window/help_main.htm"));
  EXPECT_FALSE(viewer->TopicShown());
  const std::u16string conceptText = Inner(viewer->wbBrowser, u"help_concept_text");
  EXPECT_NE(conceptText.find(u"Project Today shows"), std::u16string::npos) << U8(conceptText);
  EXPECT_NE(conceptText.find(u"clv:showhelp/topics/getting_started.htm"), std::u16string::npos) << U8(conceptText);
  const std::u16string demos = Inner(viewer->wbBrowser, u"help_demo_list");
  // The tag is searched in upper case, the way the browser control writes out the markup of the
  // list.
  EXPECT_EQ(Count(demos, u"<LI>"), 2u) << U8(demos);
  EXPECT_NE(demos.find(u"clv:showhelp/topics/help_window.htm"), std::u16string::npos) << U8(demos);
  EXPECT_NE(demos.find(u"Using help"), std::u16string::npos);
  EXPECT_FALSE(vcltest::SaveScreenshot(*viewer, "help-viewer-home.png").empty());

  viewer->SetContext(4242);  // no topic XML: the panel stays as the page has it
  // Showing the home page again reloads it, which removes the texts that context 0 had put into
  // the panel.
  viewer->ShowHome();
  EXPECT_EQ(Inner(viewer->wbBrowser, u"help_concept_text"), u"Open a tool to read here what it is for.");
}

TEST_F(HelpViewerTest, SearchListsRankedPagesAndHighlightsTheWordsInTopics) {
  viewer->ShowHome();
  viewer->ebSearchText->SetText(u"header footer");
  vcltest::Click(*viewer->btnGo);
  EXPECT_TRUE(Shows(u"help/window/help_results.htm"));
  const std::u16string results = Inner(viewer->wbBrowser, u"help_results_list");
  EXPECT_NE(results.find(u"clv:showhelp/topics/page_setup_header_footer.htm"), std::u16string::npos) << U8(results);
  // If the first title were missing, find would return npos, the largest value, and the comparison
  // would fail as it should.
  EXPECT_LT(results.find(u"Page setup: header and footer"), results.find(u"Custom header"))
      << "both words in the title rank first";
  EXPECT_FALSE(vcltest::SaveScreenshot(*viewer, "help-viewer-results.png").empty());

  // The search is not run again here: the topic is marked from what the search box holds when the
  // page is shown, so setting the text is enough.
  viewer->ebSearchText->SetText(u"header fields");
  viewer->ShowTopic(u"topics/custom_header.htm", EHelpPageKind::kTopic);
  const std::u16string body = BodyHtml(viewer->wbBrowser);
  EXPECT_GE(Count(body, u"background-color:Yellow"), 1u) << U8(body);
  EXPECT_FALSE(vcltest::SaveScreenshot(*viewer, "help-viewer-topic.png").empty());
  EXPECT_GE(Count(body, u"background-color:LightGreen"), 1u) << "the second word takes the second colour";

  // The button works on the page already shown. The marks are taken out of the document and put
  // back without another call to ShowTopic.
  vcltest::ClickItem(*viewer, u"tbiHighlight");
  EXPECT_FALSE(viewer->tbiHighlight->Checked());
  // The marks carry "HL" in their markup. The comparison respects case, so ordinary lower-case
  // text on the page does not count.
  EXPECT_EQ(Count(BodyHtml(viewer->wbBrowser), u"HL"), 0u) << "turned off, the marks go";
  vcltest::ClickItem(*viewer, u"tbiHighlight");
  EXPECT_GE(Count(BodyHtml(viewer->wbBrowser), u"background-color:Yellow"), 1u) << "and come back";
}

// In the plain search "the" gets no mark, yet "header" still has the second colour. A colour thus
// follows the word's place in the search text and not the number of words marked. Inside quotes
// both words are marked, each in its own colour.
TEST_F(HelpViewerTest, SkipWordsAreHighlightedOnlyInAPhrase) {
  struct Case {
    const char16_t* search;
    bool theMarked;
  };
  for (const Case& c : {Case{u"the header", false}, Case{u"\"the header\"", true}}) {
    viewer->ebSearchText->SetText(c.search);
    viewer->ShowTopic(u"topics/custom_header.htm", EHelpPageKind::kTopic);
    const std::u16string body = BodyHtml(viewer->wbBrowser);
    EXPECT_EQ(body.find(u"background-color:Yellow\">the") != std::u16string::npos, c.theMarked) << U8(c.search);
    EXPECT_NE(body.find(u"background-color:LightGreen"), std::u16string::npos) << U8(c.search);
  }
}

TEST_F(HelpViewerTest, TheTocButtonLivesOnlyBetweenContentsAndTheNextNavigation) {
  // A new viewer has the button checked but disabled, since no contents page is shown yet. Only
  // ShowContents enables it, and a click then changes the checked state.
  EXPECT_FALSE(viewer->tbiTOC->Enabled());
  EXPECT_TRUE(viewer->tbiTOC->Checked());
  viewer->ShowContents();
  EXPECT_TRUE(Shows(u"help/window/help_contents.htm"));
  EXPECT_TRUE(viewer->tbiTOC->Enabled());
  EXPECT_FALSE(vcltest::SaveScreenshot(*viewer, "help-viewer-contents.png").empty());
  vcltest::ClickItem(*viewer, u"tbiTOC");
  EXPECT_FALSE(viewer->tbiTOC->Checked());
  viewer->ShowHome();
  // Leaving the contents page disables the button again.
  EXPECT_FALSE(viewer->tbiTOC->Enabled());
  EXPECT_FALSE(viewer->tbiStop->Enabled()) << "stop only while a page loads";
}

TEST_F(HelpViewerTest, AMaximisedWindowStoresNoSize) {
  viewer->ShowHome();
  viewer->SetWindowState(wsMaximized);
  viewer->Close();
  EXPECT_FALSE(viewer->Visible()) << "closing hides";
  // The default passed is the opposite of the expected value, here and in the later check for
  // false, so an item that was never written fails the test instead of passing by its default.
  EXPECT_TRUE(settings->GetBool(u"General\\Windows\\Help", u"Maximized", false));
  // The width is left out while the window is maximised, as it would be the screen's and not the
  // size to return to.
  EXPECT_FALSE(settings->ItemExists(u"General\\Windows\\Help", u"Width"));
  // The new window is built before the old one is destroyed; this works because Close has already
  // written the state that the constructor reads.
  viewer = std::make_unique<THelpViewer>(nullptr);
  EXPECT_EQ(viewer->WindowState(), wsMaximized);
  viewer->SetWindowState(wsNormal);
  viewer->ShowHome();
  viewer->Close();
  EXPECT_FALSE(settings->GetBool(u"General\\Windows\\Help", u"Maximized", true));
  // Once the window is back to normal, closing stores its width; the default of 0 shows that the
  // value really was written.
  EXPECT_EQ(settings->GetNumeric(u"General\\Windows\\Help", u"Width", 0), THelpViewer::kDesignedWidth);
}

TEST_F(HelpViewerTest, TheStatisticsHelpMissingSaysSo) {
  std::u16string asked;
  // The answer is set up before the call, because the message box is modal and would otherwise
  // wait for a user. The text it shows is kept in asked.
  lvtest::AnswerMessageBox(mrOk, &asked);
  viewer->Helper()->ShowNumerion(5);
  EXPECT_EQ(asked, u"Unable to locate Corvanta Numerion");
}

// Python's own reading of the shipped indexes scores every page as the search does: each
// matched word adds count + 25 x titlecount, and each further word of a page triples it.
TEST(HelpIndexes, TheSearchScoresTheShippedIndexesAsPythonCountsThem) {
  // Searches the same shipped files that the viewer uses, so the index data is real and not made
  // up for the test.
  const std::string main = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "help/main/";
  const std::string script = lvtest::FreshPath("help-viewer/score.py");
  // The score depends on the order of the words in a page. Two matches that add 27 and 1 give (27
  // + 1) x 3 = 84, and a third that adds 2 gives (84 + 2) x 3 = 258. None marks a page without a
  // match, which is not printed.
  std::ofstream(script) << R"(import sys, xml.etree.ElementTree as ET
words = set(sys.argv[2:])
for name in ("index.xml", "glossary.xml"):
    for page in ET.parse(sys.argv[1] + name).getroot().iter("file"):
        score = None
        for word in page.iter("word"):
            if word.get("value") in words:
                add = int(word.get("count", 0)) + 25 * int(word.get("titlecount", 0))
                score = add if score is None else 3 * (score + add)
        if score is not None:
            print(page.get("src"), score)
)";
  // The words go onto the command line unquoted, so these searches hold plain words and no quoted
  // phrase.
  for (const char* search : {"header footer", "formula", "data table properties", "help", "nothingmatches"}) {
    std::vector<std::u16string> words = HelpSearchWords(platform::FromUtf8(search));
    std::string arguments;
    for (const std::u16string& word : words) arguments += " " + U8(word);
    // Python prints the pages in the order of the files while the search ranks them. Both sides
    // are therefore compared as sets, and the order is checked separately in the loop over the
    // hits.
    std::set<std::string> expected;
    std::istringstream python(lvtest::RunTool("python3 " + script + " " + main + arguments));
    for (std::string line; std::getline(python, line);) expected.insert(line);
    // One object scores both indexes, so the hits of the glossary are ranked together with those
    // of the help pages.
    CHelpScores scores;
    // Declared outside the loop so that both documents stay loaded while the ranked hits refer to
    // their nodes.
    std::vector<groundwork::XmlDocHandle> indexes;
    for (const char* name : {"index.xml", "glossary.xml"}) {
      indexes.emplace_back(LoadXML(platform::FromUtf8(main + name).c_str()));
      ASSERT_TRUE(indexes.back()) << name;
      scores.ScoreIndex(indexes.back().get(), words);
    }
    std::set<std::string> actual;
    // Starts at the largest value, so the first hit passes whatever its score, even a saturated
    // one.
    std::int64_t previous = std::numeric_limits<std::int64_t>::max();
    for (const SHelpHit& hit : scores.Ranked()) {
      actual.insert(GetNodeAttrib(hit.file, "src") + " " + std::to_string(hit.score));
      EXPECT_LE(hit.score, previous) << search;
      previous = hit.score;
    }
    EXPECT_EQ(actual, expected) << search;
    // Two empty sets would be equal as well; this makes sure that the four real searches found
    // pages and the last found none.
    EXPECT_EQ(actual.empty(), std::string(search) == "nothingmatches");
  }
}

// ---- The readers of the help set --------------------------------------------------------

TEST(HelpLinks, LinksContextIdsAndPagePaths) {
  struct Case {
    const char16_t* url;
    bool link;
    EHelpPageKind kind;
    const char16_t* argument;
  };
  // The prefix may stand anywhere in the address, as in the fourth case, where a browser has
  // resolved the link against a file path. Only the text behind it is the argument.
  const Case cases[] = {
      {u"clv:showhelp/1234", true, EHelpPageKind::kTopic, u"1234"},
      {u"clv:showhelp/sub/page.htm", true, EHelpPageKind::kTopic, u"sub/page.htm"},
      {u"clv:showglossary/77", true, EHelpPageKind::kGlossary, u"77"},
      {u"file:///x/clv:showglossary/a.htm", true, EHelpPageKind::kGlossary, u"a.htm"},
      {u"file:///help/main/topics/zoom.htm", false, EHelpPageKind::kTopic, u""},
      {u"clv:numerion/4", false, EHelpPageKind::kTopic, u""},
  };
  for (const Case& c : cases) {
    const std::optional<SHelpLink> link = ParseHelpLink(c.url);
    ASSERT_EQ(link.has_value(), c.link) << U8(c.url);
    // For an address that is no link the kind and argument in the table are only fillers, so they
    // are not compared.
    if (!link) continue;
    EXPECT_EQ(link->kind, c.kind) << U8(c.url);
    EXPECT_EQ(link->argument, c.argument) << U8(c.url);
  }
  struct Id {
    const char16_t* text;
    std::optional<int> id;
  };
  // Only digits make an id, so a sign or a letter gives none. Leading zeros are allowed and the
  // number stays decimal: "0042" is 42. The range ends at 99999999, which also keeps very long
  // digit strings from overflowing an int.
  for (const Id& c : {Id{u"1234", 1234}, Id{u"0042", 42}, Id{u"99999999", 99999999}, Id{u"100000000", std::nullopt},
                      Id{u"12a", std::nullopt}, Id{u"-5", std::nullopt}, Id{u"", std::nullopt},
                      Id{u"99999999999999999999999", std::nullopt}})
    EXPECT_EQ(ParseHelpContextId(c.text), c.id) << U8(c.text);
  // The folder is joined to the rest without a separator being added, so it has to end in a slash.
  EXPECT_EQ(HelpPagePath(u"/r/", u"sub\\page.htm", EHelpPageKind::kTopic), u"/r/help/main/sub/page.htm");
  EXPECT_EQ(HelpPagePath(u"/r/", u"term.htm", EHelpPageKind::kGlossary), u"/r/help/glossary/term.htm");
}

TEST(HelpLinks, TopicPanelEscapesTheTopicsTexts) {
  // The parser turns the entities back into plain characters, so the panel has to escape them once
  // more. The quote in the first href would otherwise close the attribute and let "onclick" become
  // one of its own.
  const std::optional<SHelpTopicPanel> panel =
      ReadHelpTopicPanel(R"(<topic><body><section outputclass="concept"><p>Use &lt;b&gt; &amp; more</p>)"
                         R"(<xref href='x" onclick="y'>Read &lt;on&gt;</xref></section>)"
                         R"(<section outputclass="demos"><ul><li><xref href="clv:showhelp/a.htm">A</xref></li>)"
                         R"(<li><p><xref href="b">B</xref></p></li></ul></section></body></topic>)");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->conceptHtml, u"Use &lt;b&gt; &amp; more <a href=\"x&quot; onclick=&quot;y\">Read &lt;on&gt;</a>");
  ASSERT_EQ(panel->demos.size(), 2u);
  // A demo is a pair of text and address, in this order. The link is found directly in the list
  // item as well as inside a paragraph.
  EXPECT_EQ(panel->demos[0], (std::pair<std::u16string, std::u16string>{u"A", u"clv:showhelp/a.htm"}));
  EXPECT_EQ(panel->demos[1].second, u"b");
  // Text that holds no XML gives no panel rather than an empty one.
  EXPECT_FALSE(ReadHelpTopicPanel("").has_value());
}

TEST(HelpLinks, SkipWordsAreTheLinesBetweenCommas) {
  // A comma on both sides of each word lets whole words be told from parts: ",an," is in the list
  // while ",and," is not. Spaces, carriage returns and blank lines are dropped, so no empty entry
  // arises.
  EXPECT_EQ(HelpSkipWordText("a\nan\nthe\n"), u",a,an,the,");
  EXPECT_EQ(HelpSkipWordText(" a \r\n\r\nthe"), u",a,the,");
  EXPECT_EQ(HelpSkipWordText(""), u",");
  const std::u16string skip = HelpSkipWordText("a\nan\nthe\n");
  struct Case {
    const char16_t* word;
    bool skipped;
  };
  // The comparison ignores case, and an empty word is never a skip word.
  for (const Case& c : {Case{u"The", true}, Case{u"an", true}, Case{u"and", false}, Case{u"", false}})
    EXPECT_EQ(IsHelpSkipWord(skip, c.word), c.skipped) << U8(c.word);
}

}  // namespace
