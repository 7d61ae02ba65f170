// The brainstorm view's idea writers: the text listing, the comments listing, the print
// settings and the export dialogs' captions.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "core/document/PageSetup.h"
#include "lv/brainstormview/ExportOptionsDialogs.h"
#include "lv/brainstormview/IdeaWriters.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/tests/brainstormview/BrainstormOutputFixture.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Runs the idea writers over a small brainstorm map and compares what they produce with text
// worked out by hand. The helpers pass the view's flow and the document to a writer and return its
// output as a string, so a test can compare it whole or search it for fragments. Scope selects the
// whole tree or the nodes selected in the flow, and visibility decides whether ideas under a
// collapsed node are written. The later tests check the print settings copied to the chart and the
// check box captions that depend on the document's type.
std::string Tag(const CIdea* idea) { return std::to_string(idea->GetTag()); }

std::string Listing(TBrainstormView* view, CBrainstormDocument* doc, EIdeaScope scope = EIdeaScope::kWholeTree,
                    EIdeaVisibility visibility = EIdeaVisibility::kVisibleOnly) {
  std::ostringstream out;
  WriteIdeaText(scope, out, *view->Flow(), visibility, doc);
  return out.str();
}

std::string Comments(TBrainstormView* view, CBrainstormDocument* doc, EIdeaScope scope,
                     EIdeaVisibility visibility = EIdeaVisibility::kVisibleOnly) {
  std::u16string html;
  AppendCommentsHtml(html, *view->Flow(), doc, scope, visibility);
  return platform::ToUtf8(html);
}

// The cast is unchecked, so the name must belong to a check box on that form; a misspelt name
// would crash the test instead of failing it.
std::u16string CaptionOf(vcl::TForm& form, const char16_t* name) {
  return static_cast<vcl::TCheckBox*>(form.FindComponent(name))->Caption();
}

}  // namespace

// The listing of an idea map whose central question has one affinity with two lines of
// comments, as worked out by hand: the project title cut at its first point, then one
// block per idea, the affinity's indented by a tab and its comments continued two tabs
// further.
TEST_F(BrainstormOutputTest, TheTextListingMatchesTheHandMadeBytes) {
  // The session supplies the project title. Its project file is "Plant 3.old.lvp", which cut at
  // the first point gives the "Plant 3" that opens the listing.
  UseSession();
  brainstorm.SetType(btIdeaMap);
  TBrainstormView* view = MakeBrainstormView();
  CIdea* q = Idea(u"Q", nullptr, CIdea::itCentralQuestion);
  CIdea* a = Idea(u"A", q, CIdea::itAffinity);
  a->SetComments(u"x\r\ny");
  // Only the question is added, yet A is expected in the listing: adding an idea brings in the
  // ideas below it, so the tree has to be built first.
  view->AddIdeaNode(nullptr, q, EPlace::kAfter, nullptr);
  const std::string expected = "Plant 3 Idea(s):\r\n\r\nIdea ID:\t" + Tag(q) +
                               "\r\nType:\t\tCentral Question\r\nText:\t\tQ\r\nLevel:\t\t0\r\n"
                               "Priority:\tNone\r\nComments:\t\r\n\r\n\r\n\tIdea ID:\t" +
                               Tag(a) +
                               "\r\n\tType:\t\tAffinity\r\n\tText:\t\tA\r\n\tLevel:\t\t1\r\n"
                               "\tPriority:\tNone\r\n\tComments:\tx\r\n\t\t\ty\r\n";
  EXPECT_EQ(Listing(view, &brainstorm), expected);
}

TEST_F(BrainstormOutputTest, ABareLineBreakContinuesAndAPriorityIsANumber) {
  TBrainstormView* view = MakeMap();
  drivers->SetCaption(u"Too few\ndrivers");
  drivers->SetPriority(CIdea::ipHigh);
  const std::string text = Listing(view, &brainstorm);
  EXPECT_EQ(text.rfind("Idea(s):", 0), 0u) << "no session, no project title";
  // The idea is at level 2, so its fields start after two tabs and the second caption line after
  // four. The high priority prints as 2, where an unset one prints None.
  EXPECT_NE(text.find("\t\tText:\t\tToo few\r\n\t\t\t\tdrivers\r\n\t\tLevel:\t\t2\r\n\t\tPriority:\t2\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\tType:\t\tIdea\r\n"), std::string::npos);
}

TEST_F(BrainstormOutputTest, VisibleOnlyLeavesOutWhatACollapsedIdeaHides) {
  TBrainstormView* view = MakeMap();
  view->CollapseNode(NodeOf(view, people));
  struct Case {
    EIdeaVisibility visibility;
    bool listsDrivers;
  } cases[] = {{EIdeaVisibility::kVisibleOnly, false}, {EIdeaVisibility::kAll, true}};
  for (const Case& c : cases) {
    const std::string text = Listing(view, &brainstorm, EIdeaScope::kWholeTree, c.visibility);
    const std::string html = Comments(view, &brainstorm, EIdeaScope::kWholeTree, c.visibility);
    // The collapsed idea is listed under both settings; only what lies below it depends on the
    // visibility.
    EXPECT_NE(text.find("Text:\t\tPeople"), std::string::npos);
    EXPECT_EQ(text.find("Too few drivers") != std::string::npos, c.listsDrivers) << text;
    EXPECT_EQ(html.find("Two left") != std::string::npos, c.listsDrivers) << html;
    EXPECT_NE(html.find("Shifts &amp; &lt;rotas&gt;"), std::string::npos) << "the collapsed idea itself shows";
  }
}

TEST_F(BrainstormOutputTest, TheSelectedBranchesAreListedFromTheirOwnLevel) {
  TBrainstormView* view = MakeMap();
  // Clearing first makes the selection exactly the three nodes added next.
  view->Flow()->Selection().Clear();
  view->Flow()->Selection().Add(NodeOf(view, drivers));
  view->Flow()->Selection().Add(NodeOf(view, methods));
  view->Flow()->Selection().Add(NodeOf(view, checklist));
  const std::string text = Listing(view, &brainstorm, EIdeaScope::kSelection);
  EXPECT_EQ(text.find("Late deliveries"), std::string::npos);
  EXPECT_NE(text.find("\r\n\r\nIdea ID:\t" + Tag(methods)), std::string::npos) << "a root is not indented";
  EXPECT_NE(text.find("\r\n\r\n\tIdea ID:\t" + Tag(checklist)), std::string::npos);
  // Too few drivers sits in two nested lists and No checklist in one. Methods, though selected,
  // adds no entry of its own, and a line break inside a comment becomes a br element.
  EXPECT_EQ(Comments(view, &brainstorm, EIdeaScope::kSelection),
            "<UL><UL><BR><SPAN class=\"commentlabel\">Too few drivers</SPAN><BR><SPAN class=\"text\">Two left</SPAN>"
            "<BR></UL></UL><UL><BR><SPAN class=\"commentlabel\">No checklist</SPAN><BR><SPAN class=\"text\">"
            "Paper<br/>lost</SPAN><BR></UL>");
}

// The central question and "New staff" have no comments: they add nothing, and the walk
// still reaches the ideas below and beside them.
TEST_F(BrainstormOutputTest, TheCommentsListingSkipsIdeasWithoutComments) {
  TBrainstormView* view = MakeMap();
  const std::string html = Comments(view, &brainstorm, EIdeaScope::kWholeTree);
  EXPECT_EQ(html.find("Late deliveries"), std::string::npos);
  EXPECT_EQ(html.find("New staff"), std::string::npos);
  const size_t shifts = html.find("Shifts"), two = html.find("Two left"), paper = html.find("Paper<br/>lost");
  // Checking the last offset is enough. npos is the largest size_t, so if either earlier text were
  // missing, one of the two comparisons below would fail.
  ASSERT_NE(paper, std::string::npos) << html;
  EXPECT_LT(shifts, two);
  EXPECT_LT(two, paper);
  EXPECT_EQ(html.find("<UL>"), std::string::npos);
}

TEST_F(BrainstormOutputTest, ThePageSetupAndTheFieldsReachTheChart) {
  TBrainstormView* view = MakeMap();
  CPageSetup setup;
  setup.SetTopMargin(1000.7);
  setup.SetCentering(CPageSetup::cenBoth);
  setup.SetFooter(u"&[tool]");
  ApplyPageSetupToChart(&brainstorm, *view->Flow(), &setup, 46000.5);
  // Held by reference, so the checks after the second call see the updated settings.
  const TPrintSettings& print = view->Flow()->PrintSettings();
  // The margin loses its fraction: 1000.7 becomes 1000, not 1001.
  EXPECT_EQ(print.TopMargin(), 1000);
  EXPECT_TRUE(print.CenterHorizontal && print.CenterVertical);
  EXPECT_EQ(print.Footer, u"&[tool]");
  const auto has = [&print](const char16_t* field) {
    return std::find(print.Fields.begin(), print.Fields.end(), field) != print.Fields.end();
  };
  EXPECT_TRUE(has(u"tool=Unnamed"));
  // Without a session there is no name field at all, not even an empty one. Calling rfind with
  // position 0 matches only at the start of the string.
  EXPECT_FALSE(std::any_of(print.Fields.begin(), print.Fields.end(),
                           [](const std::u16string& f) { return f.rfind(u"name=", 0) == 0; }));
  UseSession();
  brainstorm.SetName(u"Deliveries");
  // The same setup is applied again, so the new field values can come only from the session and
  // the document's name.
  ApplyPageSetupToChart(&brainstorm, *view->Flow(), &setup, 46000.5);
  EXPECT_TRUE(has(u"tool=Deliveries"));
  EXPECT_TRUE(has(u"name=Ann"));
  EXPECT_TRUE(has(u"project=/home/ann/Plant 3.old.lvp"));
}

TEST_F(BrainstormOutputTest, TheExportDialogsNameTheIdeasOfTheKind) {
  TExportToWordDialog word(nullptr);
  TExportToPowerPointDialog powerPoint(nullptr);
  // A plain form holding a box with a name the Word dialog also uses. Its caption must stay empty,
  // which shows that the form's type is checked and not just the component's name.
  vcl::TForm other(nullptr);
  auto* box = vcl::New<vcl::TCheckBox>(&other);
  box->SetName(u"xbDiagramCollapsed");
  brainstorm.SetType(btFishbone);
  for (vcl::TForm* form : {static_cast<vcl::TForm*>(&word), static_cast<vcl::TForm*>(&powerPoint), &other})
    SetExportDialogCaptions(&brainstorm, form);
  // The ampersand marks the access key. The three Word boxes use x, c and p, so the keys stay
  // distinct within the dialog.
  EXPECT_EQ(CaptionOf(word, u"xbDiagramCollapsed"), u"E&xpand all collapsed affinities and causes");
  EXPECT_EQ(CaptionOf(word, u"xbAffinityCollapsed"), u"Expand all &collapsed affinities and causes");
  EXPECT_EQ(CaptionOf(word, u"xbCommentsCollapsed"), u"Include all colla&psed affinities and causes");
  EXPECT_EQ(CaptionOf(powerPoint, u"xbAffinityCollapsed"), u"Expand all &collapsed affinities and causes");
  EXPECT_EQ(box->Caption(), u"") << "another form";
  // The same dialog is captioned a second time: the new type replaces "causes" with "inputs", so
  // earlier captions do not stick.
  brainstorm.SetType(btCTTree);
  SetExportDialogCaptions(&brainstorm, &word);
  EXPECT_EQ(CaptionOf(word, u"xbDiagramCollapsed"), u"E&xpand all collapsed affinities and inputs");
}
