// The team list's HTML pages in the table and memo layouts, the printed column widths,
// the picture and the printed pages.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/document/PageSetup.h"
#include "lv/LvStrings.h"
#include "lv/services/PageProducer.h"
#include "lv/teamview/TeamMarkup.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

using lvtest::ShellQuoted;

// Checks the HTML the team view builds from its members, along with the printed column widths, the
// picture, the page counts and the clipboard formats. Page() asks the view for the markup of some
// rows in a given style, and most tests search the returned string for fragments, while one lets
// an HTML parser read it back. Custom fields are added before Open(), which gives the grid its
// columns; visibility, position and selection are set on the grid after it. The column width test
// stands alone and needs no view.
struct TeamMarkupTest : lvtest::TeamViewFixture {
  std::string Page(TTeamView::ETeamRows rows, const char16_t* style) { return view->BuildMarkup(rows, style, -1); }
  std::string TablePage() { return Page(TTeamView::ETeamRows::kAll, u"Table"); }
  std::string MemoPage() { return Page(TTeamView::ETeamRows::kAll, u"Memo"); }
  // Counts matches that do not overlap, since the search goes on behind each match. The part must
  // not be empty: the search would then stay on one spot and never end.
  static size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
  }
  // The texts of the page's cells (td) as html5lib reads them, joined by "|".
  static std::string ParsedCells(const std::string& page, const char* tableClass) {
    const std::string path = lvtest::FreshPath("team_page.htm");
    lvtest::WriteAll(path, page);
    // Without namespaces the tag names stay plain, so iter('table') finds them. A table without a
    // class counts as class "", and the last match is taken. The text of nested elements such as
    // font is joined into its cell, and print adds the line break that the expected strings end
    // with.
    const std::string script = std::string("import sys,html5lib\n") +
                               "d=html5lib.parse(open(sys.argv[1],'rb').read(),namespaceHTMLElements=False)\n"
                               "t=[x for x in d.iter('table') if (x.get('class') or '')=='" +
                               tableClass +
                               "'][-1]\n"
                               "print('|'.join(''.join(c.itertext()) for c in t.iter('td')))";
    return lvtest::RunTool("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path));
  }
};

TEST(TeamPrintedColumnWidthsTest, ColumnsFillThePagesTheyBreakInto) {
  struct Case {
    const char* what;
    std::vector<int> widths;
    int page;
    std::vector<int> written;
  };
  // The column before a page break is stretched or cut until its page adds up to 650 for a width
  // of 640. Of four columns of 200 three fit, as the fourth would make 800, so the third becomes
  // 250. With 300, 300 and 900 the second becomes 350, and the 900 alone on the later page is cut
  // to 660. A first column of 700 is cut to 650, while the 100 after it stays.
  const Case cases[] = {
      {"four columns of 200 break after the third", {200, 200, 200, 200}, 640, {200, 200, 250, 200}},
      {"a page width below 1 is 640", {200, 200, 200, 200}, 0, {200, 200, 250, 200}},
      {"a column wider than the first page", {700, 100}, 640, {650, 100}},
      {"a column wider than a later page", {300, 300, 900}, 640, {300, 350, 660}},
      {"columns that fit keep their widths", {100, 120, 90}, 640, {100, 120, 90}},
      {"the last column has no next one", {600}, 640, {600}},
      {"no columns", {}, 640, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TeamPrintedColumnWidths(c.widths, c.page), c.written) << c.what;
}

TEST_F(TeamMarkupTest, TheTablePageHasAHeaderCellAndAColumnPerVisibleColumnInDisplayOrder) {
  Open();
  Grid().Columns()[TTeamView::kBusinessPhoneColumn]->SetVisible(false);
  Grid().Columns()[TTeamView::kRoleColumn]->SetPosition(1);
  const std::string page = TablePage();
  // rfind from position 0 can match only at the very start, so this asks whether the page begins
  // with the byte order mark and the html tag.
  EXPECT_EQ(page.rfind("\xEF\xBB\xBF<html><head>", 0), 0u);
  EXPECT_NE(page.find("<td class=\"title\"> Team Members</td>"), std::string::npos);
  EXPECT_EQ(Count(page, "<col width="), 3u);
  EXPECT_NE(
      page.find("<tr><td class=\"label\">Role</td><td class=\"label\">Name</td><td class=\"label\">E-mail</td></tr>"),
      std::string::npos);
  EXPECT_EQ(page.find("Business Phone"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"text\"><font color = \"#000000\">Ann</font></td>"), std::string::npos);
  // The memo rows use HTML comments as slots for values, as MemoRowsAndTheirFlag shows; a finished
  // table page must hold none.
  EXPECT_EQ(page.find("<!--"), std::string::npos);
}

TEST_F(TeamMarkupTest, MarkupCharactersAndLineBreaksOfMembersAndCaptionsAreEscaped) {
  AddCustomField(u"_budget", u"Budget <k&>", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  ann->SetName(u"Ann <b> & Co");
  ann->SetAddress(u"1 Main St\r\nSpringfield", /*rich=*/false);
  SetCustom(ann, u"_budget", u"<5 & 6>");
  Open();
  ASSERT_EQ(Grid().Columns().Count(), TTeamView::kFixedColumnCount + 1);
  // The table contains visible columns only, and the custom field's column follows the fixed ones,
  // so its index is kFixedColumnCount.
  Grid().Columns()[TTeamView::kFixedColumnCount]->SetVisible(true);
  const std::string table = TablePage();
  EXPECT_NE(table.find("Ann &lt;b&gt; &amp; Co"), std::string::npos) << table;
  EXPECT_NE(table.find("<td class=\"label\">Budget &lt;k&amp;&gt;</td>"), std::string::npos) << table;
  EXPECT_NE(table.find("&lt;5 &amp; 6&gt;"), std::string::npos);
  const std::string memo = MemoPage();
  // The carriage return and line feed together give one break, not two.
  EXPECT_NE(memo.find("1 Main St<br/>Springfield"), std::string::npos) << memo;
  EXPECT_NE(memo.find(">Budget &lt;k&amp;&gt;:</td>"), std::string::npos) << "a custom label is user text";
  EXPECT_NE(memo.find(">Address:</td>"), std::string::npos);
}

TEST_F(TeamMarkupTest, AParserReadsEachTextOnceUnescapedInBothLayouts) {
  if (lvtest::RunCommand("/usr/bin/python3 -c 'import html5lib'").status != 0)
    return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  ann->SetName(u"A<b>&c");
  ann->SetRole(u"x \"y\" +49 30 1234-5");  // a hyphen stays one, so the number stays a number
  Open();
  Grid().Columns()[TTeamView::kBusinessPhoneColumn]->SetVisible(false);
  // Two blanks in a row keep their width: all but the last become non-breaking spaces.
  ann->SetJobTitle(u"a  b");
  const std::string nbsp = "\xC2\xA0";
  // Bob has no role, so the list ends with an empty cell. Ann's job title is missing here because
  // the table shows just the visible columns.
  EXPECT_EQ(ParsedCells(TablePage(), "gridtable"),
            "Name|E-mail|Role|A<b>&c|ann@example.org|x \"y\" +49 30 1234-5|Bob|bob@example.org|\n");
  // The memo tables are asked for by the empty class. Bob's empty job title and role keep their
  // labels since Ann fills both, and an empty cell follows each member's fields.
  EXPECT_EQ(ParsedCells(MemoPage(), ""), "Name:|A<b>&c|Job Title:|a" + nbsp +
                                             " b|Role:|x \"y\" +49 30 1234-5|E-mail:|ann@example.org||" +
                                             "Name:|Bob|Job Title:||Role:||E-mail:|bob@example.org|\n");
}

TEST_F(TeamMarkupTest, TheMemoLayoutShowsOnlyFieldsThatSomeExportedMemberFills) {
  bob->SetBusinessPhone(u"555 0100");
  Open();
  // Bob's number alone brings the label into the page; nobody has a mobile phone, so that label
  // stays out.
  EXPECT_NE(MemoPage().find("Business Phone:"), std::string::npos);
  EXPECT_EQ(MemoPage().find("Mobile Phone:"), std::string::npos);
  Grid().SetSelected(0, true);  // Ann, without a phone
  // Among the selected rows there is only Ann, so no exported member fills the field and its row
  // goes.
  EXPECT_EQ(Page(TTeamView::ETeamRows::kSelected, u"Memo").find("Business Phone:"), std::string::npos);
  // kAll takes both members whatever is selected, and each is closed by one rule.
  EXPECT_EQ(Count(MemoPage(), "<hr noshade=\"noshade\" size=\"1\" />"), 2u);
  // Any style but "Table" is the memo layout.
  EXPECT_EQ(Page(TTeamView::ETeamRows::kAll, u"table").find("gridtable\">"), std::string::npos);
}

TEST_F(TeamMarkupTest, WithoutExportedMembersTheBodyIsANonBreakingSpace) {
  Open();
  Grid().ClearSelection();
  for (const char16_t* style : {u"Table", u"Memo"}) {
    const std::string page = Page(TTeamView::ETeamRows::kSelected, style);
    EXPECT_NE(page.find("&nbsp;</table></body></html>"), std::string::npos) << page;
    EXPECT_EQ(page.find("Ann"), std::string::npos);
  }
  // The table keeps its header row even when no member follows it.
  EXPECT_NE(Page(TTeamView::ETeamRows::kSelected, u"Table").find("<td class=\"label\">Name</td>"), std::string::npos);
}

TEST_F(TeamMarkupTest, MemoRowsAndTheirFlag) {
  // A hidden row is an empty string, leaving neither label nor slot behind; a shown one adds the
  // colon to the caption and keeps the slot as given.
  EXPECT_EQ(TTeamView::BuildMemoRow(TTeamView::EMemoRow::kHidden, u"Name", u"<!--Name-->"), u"");
  EXPECT_EQ(TTeamView::BuildMemoRow(TTeamView::EMemoRow::kShown, u"Name", u"<!--Name-->"),
            u"<tr><td class=\"label\" style=\"vertical-align=top\">Name:</td>"
            u"<td class=\"text\" style=\"vertical-align=top\"><!--Name--></td></tr>");
}

TEST_F(TeamMarkupTest, ThePictureFollowsThePageSetupsLayoutStyle) {
  Open();
  TPicture picture;
  int state = 0;
  // Without a picture to draw into the call fails and sets the state to -1, overwriting the 0 it
  // came with.
  EXPECT_FALSE(view->RenderToPicture(nullptr, &state));
  EXPECT_EQ(state, -1);
  // The style is set on the document's page setup and not on the view, so the Memo read from the
  // view at the end must come from there.
  Team()->GetPageSetup()->SetLayoutStyle(u"Memo");
  EXPECT_TRUE(view->RenderToPicture(&picture, &state));
  EXPECT_GT(picture.Width(), 0);
  EXPECT_EQ(view->LayoutStyle(), u"Memo");
}

TEST_F(TeamMarkupTest, PrintSettingsCountEveryMemberAndTheSelectionPrintsOnlyItsRows) {
  // With Ann and Bob this makes 62 members, enough to need more than one page. The letter starts
  // over after 26, so names repeat.
  for (int i = 0; i < 60; ++i) AddMember((u"Member " + std::u16string(1, char16_t(u'A' + i % 26))).c_str(), u"m@x.org");
  Open();
  Grid().ClearSelection();
  Grid().SetSelected(0, true);
  PRINTJOBINFO settings{};
  settings.dwFlags = pjfBase | pjfSelection;
  view->GetPrintSettings(&settings);
  EXPECT_EQ(settings.nRange, ::prSelection);
  EXPECT_EQ(settings.nFromPage, 1);
  PRINTPAGEINFO pages{0, 12240, 15840};
  view->GetPageCount(&pages, &settings);
  EXPECT_EQ(pages.nPages, 1);
  // Only the range differs between the two counts, so the step from one page to several comes from
  // the rows taken.
  settings.nRange = ::prAll;
  view->GetPageCount(&pages, &settings);
  EXPECT_GT(pages.nPages, 1);
  ASSERT_NE(view->PageProducer(), nullptr);
  EXPECT_EQ(view->PageProducer()->Tool, u"Team Members");
  Grid().ClearSelection();
  // The selection flag is set again before the call, so its absence afterwards is the view's
  // doing: with no row selected it drops the flag and falls back to printing everything.
  settings.dwFlags = pjfBase | pjfSelection;
  view->GetPrintSettings(&settings);
  EXPECT_EQ(settings.dwFlags, pjfBase);
  EXPECT_EQ(settings.nRange, ::prAll);
}

TEST_F(TeamMarkupTest, CopyPutsThePictureThePageItsTextAndTheMembers) {
  // Characters that HTML must escape show whether the plain text on the clipboard carries the name
  // as typed.
  ann->SetName(u"<Ann> & Co");
  Open();
  Grid().ClearSelection();
  Grid().SetSelected(0, true);
  // One copy puts several formats on the clipboard side by side, so each check below reads its
  // own.
  view->OnEditCopyClick();
  TClipboard& clipboard = Clipboard();
  const std::optional<gfx::Bitmap> picture = clipboard.GetBitmap();
  ASSERT_TRUE(picture.has_value());
  EXPECT_GE(picture->Width(), kTeamDefaultPageWidth);
  const std::optional<std::vector<std::uint8_t>> html = clipboard.GetBuffer(RegisterClipboardFormat(u"HTML Format"));
  ASSERT_TRUE(html.has_value());
  const std::string block(html->begin(), html->end());
  EXPECT_NE(block.find("StartFragment:"), std::string::npos);
  EXPECT_NE(block.find("class=\"gridtable\""), std::string::npos) << "the table layout";
  // Only Ann's row is selected, so Bob must not appear in the copied page.
  EXPECT_EQ(block.find("Bob"), std::string::npos);
  const std::u16string text = clipboard.AsText();
  EXPECT_NE(text.find(u"<Ann> & Co"), std::u16string::npos) << platform::ToUtf8(text);
  // A closing zero must not be counted as part of the text.
  EXPECT_EQ(text.find(u'\0'), std::u16string::npos);
  EXPECT_TRUE(clipboard.HasFormat(RegisterClipboardFormat(u"CLV Team Format")));
}

}  // namespace
