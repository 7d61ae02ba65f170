// The idea clipboard on a small styled tree: what a copy takes and how xmllint judges its
// two blocks, paste of copied ideas under a node (type rule, fresh tags, shared styles),
// text from other programs becoming ideas, cut without the sub-level question, the
// in-place edit, and pasted text that no copy of ours wrote.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/document/Style.h"
#include "core/model/RuntimeManager.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Windows gives the same number for the same format name each time, so the tests can ask again
// instead of keeping it.
UINT Format(const char16_t* name) { return RegisterClipboardFormat(name); }

// A format that is not on the clipboard gives an empty string. The closing NUL stays in the
// result, since one test checks for it.
std::string Block(const char16_t* name) {
  const auto block = Clipboard().GetBuffer(Format(name));
  return block ? std::string(block->begin(), block->end()) : std::string();
}

// The text of a block, cut at its NUL, in a file of its own for the outside tools.
std::string BlockFile(const char16_t* name, const std::string& folder, const std::string& file) {
  // Without a NUL, find gives npos and substr takes the whole block. The stream is a temporary,
  // closed at the end of its statement, so the file is complete before a tool reads it.
  const std::string block = Block(name);
  const std::string path = folder + file;
  std::ofstream(path, std::ios::binary) << block.substr(0, block.find('\0'));
  return path;
}

// Splits at white space and drops repeats: "0 3 0" gives the set of 0 and 3.
std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

}  // namespace

// Effect: People (Training (Manuals), Shifts), Methods (Checklist); every idea has its
// type's default style.
class IdeaClipboardTest : public BrainstormViewTest {
 protected:
  void SetUp() override {
    BrainstormViewTest::SetUp();
    view = MakeBrainstormView();
    cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    training = Idea(u"Training", people);
    manuals = Idea(u"Manuals", training);
    shifts = Idea(u"Shifts", people);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    checklist = Idea(u"Checklist", methods);
    // Ideas of one type share one style object this way. The seven ideas, one central question,
    // two affinities and four plain ideas, thus use the default styles of three types, which the
    // style counts below rely on.
    for (int i = 0; i < brainstorm.GetIdeas()->GetCount(); ++i) {
      CIdea* idea = brainstorm.GetIdeas()->GetAt(i);
      idea->SetStyle(brainstorm.GetDefaultStyle(idea->GetType()));
    }
    // Only the central question is passed, yet the tests find nodes for its descendants too, so
    // the whole tree must be linked before this call.
    view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    view->LayoutDiagram();
  }
  TFlowShape* Node(const CIdea* idea) { return view->FindIdeaNode(idea); }
  // Replaces the selection. An idea hidden under a collapsed parent can be selected as well, since
  // its node still exists.
  void Select(std::initializer_list<const CIdea*> ideas) {
    view->Flow()->Selection().Clear();
    for (const CIdea* idea : ideas) view->Flow()->Selection().Add(Node(idea));
  }
  static std::vector<std::u16string> Children(const CIdea* idea) {
    std::vector<std::u16string> captions;
    for (int i = 0; i < idea->GetSubIdeas()->GetCount(); ++i)
      captions.push_back(idea->GetSubIdeas()->GetAt(i)->GetCaption());
    return captions;
  }
  // The idea must have at least one sub-idea, otherwise the index would be -1. Pasted ideas are
  // appended, so after a paste this is the newest one.
  CIdea* LastChild(const CIdea* idea) {
    CSharedIdeas* subIdeas = idea->GetSubIdeas();
    return subIdeas->GetAt(subIdeas->GetCount() - 1);
  }
  TBrainstormView* view = nullptr;
  CIdea *cq, *people, *training, *manuals, *shifts, *methods, *checklist;
};

TEST_F(IdeaClipboardTest, ANodeAndItsDescendantCopyTheAncestorsBranchOnceWithEveryHiddenIdea) {
  ASSERT_NE(training->GetStyle(), nullptr);
  view->CollapseNode(Node(training));
  Select({people, manuals});
  view->OnClickIdeaCopy();
  std::vector<TFlowNode*> all, roots;
  // The first list takes each selected node, the second only those without a selected ancestor.
  // Manuals lies under People by way of Training, so two nodes are selected but one root is
  // copied.
  CollectSelectedIdeaNodes(all, roots, *view->Flow(), brainstorm);
  EXPECT_EQ(all.size(), 2u);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0], Node(people));
  const std::string ideas = Block(kIdeaFormatName);
  ASSERT_FALSE(ideas.empty());
  EXPECT_EQ(ideas.back(), '\0') << "the block ends with its NUL";
  EXPECT_NE(ideas.find("<Package"), std::string::npos) << "the idea text replaced the diagram XML";
  for (const char* caption : {"People", "Training", "Manuals", "Shifts"})
    EXPECT_NE(ideas.find(caption), std::string::npos) << caption;
  EXPECT_EQ(ideas.find("Checklist"), std::string::npos);
  // The first and the last match are at the same place only if the caption stands there once. The
  // angle brackets limit the match to a whole element text.
  EXPECT_EQ(ideas.find(">People<"), ideas.rfind(">People<")) << "the branch is written once";
  EXPECT_FALSE(Node(manuals)->GetVisible()) << "the branch stays collapsed";
  EXPECT_EQ(view->Flow()->Selection().GetCount(), 2) << "the selection is as it was";
}

TEST_F(IdeaClipboardTest, BothBlocksAreXmlAndEveryStyleReferenceNamesACopiedStyle) {
  if (!lvtest::RequireTool("xmllint")) return;
  Select({people});
  view->OnClickIdeaCopy();
  const std::string folder = lvtest::FreshFolder("idea-clipboard");
  const std::string ideas = BlockFile(kIdeaFormatName, folder, "ideas.xml");
  const std::string styles = BlockFile(kIdeaStylesFormatName, folder, "styles.xml");
  for (const std::string& file : {ideas, styles})
    EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(file)).status, 0) << file;
  // xmllint prints the attributes it finds, sed turns everything but digits into blanks, and Words
  // makes a set of the rest: id="3" id="4" becomes 3 and 4.
  const auto ids = [](const std::string& file, const char* path) {
    return Words(lvtest::RunTool("xmllint --xpath '" + std::string(path) + "' " + lvtest::ShellQuoted(file) +
                                 " 2>/dev/null | sed 's/[^0-9]/ /g'"));
  };
  EXPECT_EQ(ids(ideas, "//Idea/Brainstorm/Brainstorm/@id"), std::set<std::string>{"0"}) << "the document is 0";
  const std::set<std::string> referenced = ids(ideas, "//Idea/Style/Style/@id");
  const std::set<std::string> written = ids(styles, "/Package/Style/@id");
  // The branch has four ideas but two types, the affinity People and three plain ideas, so four
  // references name two styles.
  EXPECT_EQ(referenced.size(), 2u) << "the affinity's and the ideas' styles";
  // Only this direction is checked: a style that is referenced must be written, while the styles
  // block may hold more.
  for (const std::string& id : referenced) EXPECT_TRUE(written.count(id)) << "style " << id;
}

TEST_F(IdeaClipboardTest, PastingTheWholeTreeTwiceGivesTwoSubtreesWithFreshTagsAndSharedStyles) {
  struct Case {
    const char* what;
    CIdea* target;
    CIdea::EIdeaTypes rootType;
    const char16_t* caption;  // the default caption of the new type
  };
  // With nothing selected, copy takes the whole tree from the central question, which is why each
  // paste below adds seven ideas.
  view->Flow()->Selection().Clear();
  view->OnClickIdeaCopy();
  const int styles = brainstorm.GetStyles()->GetCount();
  for (const Case& c : {Case{"under the central question", cq, CIdea::itAffinity, u"Affinity"},
                        Case{"under an idea", shifts, CIdea::itIdea, u"Cause"}}) {
    CIdea* target = c.target;
    // The second round meets the ideas of the first in the document, so the fresh tags must differ
    // from those of an earlier paste and not only from the source's.
    for (int round = 0; round < 2; ++round) {
      const int ideas = brainstorm.GetIdeas()->GetCount();
      Select({target});
      view->OnClickIdeaPaste();
      CIdea* root = LastChild(target);
      // A pasted central question cannot keep its type under another idea. It becomes an affinity
      // under the central question and a plain idea under Shifts, and takes the default caption of
      // the new type instead of Effect. Its sub-ideas keep their captions.
      EXPECT_EQ(std::u16string(root->GetCaption()), c.caption) << c.what;
      EXPECT_EQ(root->GetType(), c.rootType) << c.what;
      EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), ideas + 7) << c.what;
      EXPECT_EQ(Children(root), (std::vector<std::u16string>{u"People", u"Methods"})) << c.what;
      EXPECT_NE(root->GetTag(), cq->GetTag()) << c.what;
      EXPECT_NE(Node(root->GetSubIdeas()->GetAt(0)), nullptr) << "sub-ideas get nodes too";
      // The first child of the pasted root is People, and the first child of that is Training,
      // because a paste keeps the order of sub-ideas.
      const CIdea* pastedTraining = root->GetSubIdeas()->GetAt(0)->GetSubIdeas()->GetAt(0);
      ASSERT_NE(pastedTraining->GetStyle(), nullptr) << c.what;
      EXPECT_TRUE(brainstorm.GetStyles()->Contains(pastedTraining->GetStyle())) << c.what;
      EXPECT_EQ(std::u16string(pastedTraining->GetStyle()->GetDescription()),
                std::u16string(training->GetStyle()->GetDescription()))
          << c.what;
    }
  }
  EXPECT_EQ(brainstorm.GetStyles()->GetCount(), styles) << "equal styles are the document's own";
  // A set drops repeats, so equal sizes mean that no tag occurs twice. After four pastes this
  // covers 7 + 4 * 7 = 35 ideas.
  std::set<int> tags;
  for (int i = 0; i < brainstorm.GetIdeas()->GetCount(); ++i) tags.insert(brainstorm.GetIdeas()->GetAt(i)->GetTag());
  EXPECT_EQ(tags.size(), static_cast<size_t>(brainstorm.GetIdeas()->GetCount()));
  EXPECT_TRUE(view->UndoManager().CanUndo());
}

TEST_F(IdeaClipboardTest, PasteWithoutASelectedNodeLeavesThePastedIdeasUnassigned) {
  Select({checklist});
  view->OnClickIdeaCopy();
  view->Flow()->Selection().Clear();
  const int nodes = view->Flow()->Nodes().GetCount();
  view->OnClickIdeaPaste();
  int unassigned = 0;
  for (int i = 0; i < brainstorm.GetIdeas()->GetCount(); ++i) {
    CIdea* idea = brainstorm.GetIdeas()->GetAt(i);
    // The central question has no parent either and must be left out of the count. What remains is
    // the pasted copy of Checklist, which is in the document but has no node in the diagram.
    if (idea != cq && !idea->GetParent()) ++unassigned;
  }
  EXPECT_EQ(unassigned, 1);
  EXPECT_EQ(view->Flow()->Nodes().GetCount(), nodes);
}

TEST_F(IdeaClipboardTest, TabbedTextBecomesOneIdeaPerCellInOrder) {
  // Tabs and line ends both separate cells, and empty cells make no idea: the tab after c and the
  // last line end add nothing, so the result is a, b and c.
  Clipboard().SetAsText(u"a\tb\nc\t\n");
  Select({training});
  view->OnClickIdeaPaste();
  EXPECT_EQ(Children(training), (std::vector<std::u16string>{u"Manuals", u"a", u"b", u"c"}));
  EXPECT_EQ(LastChild(training)->GetType(), CIdea::itIdea);
  EXPECT_NE(Node(LastChild(training)), nullptr);
  view->OnEditUndo();
  // The idea is looked up again by its caption, so the check does not depend on the old pointer
  // being valid after the undo.
  EXPECT_EQ(Children(brainstorm.GetIdea(u"Training")), (std::vector<std::u16string>{u"Manuals"})) << "one undo step";
}

TEST_F(IdeaClipboardTest, RichTextBecomesAFormattedNodeWhoseIdeaHoldsThePlainText) {
  const std::string rtf = R"({\rtf1\ansi {\b Night} shift})";
  // The bytes go in without a closing NUL, so the reader has to take the length from the block.
  Clipboard().SetBuffer(Format(kRichTextFormatName), std::vector<std::uint8_t>(rtf.begin(), rtf.end()));
  Select({methods});
  view->OnClickIdeaPaste();
  CIdea* pasted = LastChild(methods);
  EXPECT_EQ(std::u16string(pasted->GetCaption()), u"Night shift");
  // Searching backwards from position 0 can only match at the start, so this tests that the node's
  // text begins as RTF.
  EXPECT_EQ(Node(pasted)->Text().rfind("{\\rtf", 0), 0u) << "the node keeps the formatting";
}

TEST_F(IdeaClipboardTest, CutRemovesTheBranchWithoutAskingAndPasteBringsItBack) {
  Select({people});
  view->OnClickIdeaCut();  // an unexpected question would fail the test
  EXPECT_EQ(brainstorm.GetIdea(u"Manuals"), nullptr);
  EXPECT_EQ(Children(cq), (std::vector<std::u16string>{u"Methods"}));
  Select({cq});
  view->OnClickIdeaPaste();
  // People comes back as the last child, after Methods, and not at its old first place. It keeps
  // its caption, unlike a pasted central question, because an affinity fits under the central
  // question. The old pointers of the cut branch are not used again.
  ASSERT_EQ(Children(cq), (std::vector<std::u16string>{u"Methods", u"People"}));
  EXPECT_EQ(Children(LastChild(cq)->GetSubIdeas()->GetAt(0)), (std::vector<std::u16string>{u"Manuals"}));
}

TEST_F(IdeaClipboardTest, DuringAnInPlaceEditTheCommandsActOnTheEditedText) {
  Select({shifts});
  Node(shifts)->EditText();
  ASSERT_TRUE(view->Flow()->IsEditing());
  view->Flow()->Editor().SelectAll();
  view->OnClickIdeaCopy();
  EXPECT_EQ(Clipboard().AsText(), u"Shifts");
  // During the edit a copy puts only text on the clipboard. An idea block here would mean that the
  // command had acted on the selected node instead.
  EXPECT_FALSE(Clipboard().HasFormat(Format(kIdeaFormatName)));
  // Nothing may be undoable before the paste, otherwise the last check of this test would prove
  // nothing.
  ASSERT_FALSE(view->UndoManager().CanUndo());
  Clipboard().SetAsText(u"Nights");
  view->OnClickIdeaPaste();
  // SelText gives only the selected part, so the whole text is selected again after the paste.
  view->Flow()->Editor().SelectAll();
  EXPECT_EQ(view->Flow()->Editor().SelText(), u"Nights");
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), 7) << "no idea was pasted";
  EXPECT_TRUE(view->UndoManager().CanUndo()) << "paste still records a snapshot";
}

// Texts no copy of ours wrote: nothing that is not an idea is made, references to
// anything but the document and its styles resolve to nothing, and the bound holds.
TEST_F(IdeaClipboardTest, HostileTextsMakeOnlyIdeasOfTheDocumentWithinTheBound) {
  // Only the opening tag, which the cases below complete. Its id 7 must not become the tag of the
  // pasted idea, since tags are given afresh.
  const std::string idea = R"(<Idea classtype="30CF563D-8B98-49e8-8E65-FD6C7592E2D5" id="7" oid="" version="1">)";
  struct Case {
    const char* what;
    std::string styles, ideas;
    size_t roots;
  };
  // In the third case reference 0 means the document, as in our own copies, which is no style, so
  // the idea is left without one. In the fourth, idea 7 lists itself as its sub-idea and must
  // still come out as a single idea, not a loop.
  const Case cases[] = {
      {"not XML", "", "Effect\tPeople", 0},
      {"a style where an idea should be", "",
       R"(<Package><Style classtype="A00A73BF-CC94-418f-B73E-4764366CA9F8" id="3" oid="" version="1"/></Package>)", 0},
      {"an idea without a document and with a style reference to the document", "",
       "<Package>" + idea +
           R"(<Caption>x</Caption><Style valid="true"><Style id="0" oid=""/></Style></Idea></Package>)",
       1},
      {"a sub-idea that names its parent", "",
       "<Package>" + idea + R"(<Ideas count="1"><Idea id="7" oid=""/></Ideas></Idea></Package>)", 1},
  };
  for (const Case& c : cases) {
    const int before = brainstorm.GetIdeas()->GetCount();
    const std::vector<CIdea*> pasted = ReadIdeaClipboardText(
        c.styles, c.ideas, brainstorm, [&](CStyle* style) { brainstorm.GetStyles()->Add(style); });
    EXPECT_EQ(pasted.size(), c.roots) << c.what;
    EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), before + static_cast<int>(c.roots)) << c.what;
    for (CIdea* one : pasted) {
      EXPECT_EQ(one->GetDocument(), &brainstorm) << c.what;
      EXPECT_EQ(one->GetStyle(), nullptr) << c.what;
      EXPECT_NE(one->GetTag(), 7) << c.what;
    }
    // Reading must leave the runtime manager out of fragment mode after each text, also after one
    // that gave no idea.
    EXPECT_FALSE(CRuntimeManager::Instance().IsFragment()) << c.what;
  }
  std::vector<CIdea*> many;
  CBrainstormDocument source;
  // The loop runs up to and including the bound, so the list holds exactly one idea too many.
  for (int i = 0; i <= kMaxPastedIdeas; ++i) many.push_back(new CIdea(&source));
  // Counted anew, because the cases above have left their ideas in the document.
  const int before = brainstorm.GetIdeas()->GetCount();
  // The styles text is empty, so there is no style to hand over and the handler can be left empty.
  const std::vector<CIdea*> pasted = ReadIdeaClipboardText("", WriteIdeaListFormat(source, many), brainstorm, {});
  EXPECT_EQ(pasted.size(), static_cast<size_t>(kMaxPastedIdeas));
  EXPECT_EQ(brainstorm.GetIdeas()->GetCount(), before + kMaxPastedIdeas) << "the idea over the bound is gone";
}

// The copied tree goes under Checklist, then two cells of text under Training, so one picture
// shows both kinds of pasted ideas.
TEST_F(IdeaClipboardTest, PictureAfterPaste) {
  view->Flow()->Selection().Clear();
  view->OnClickIdeaCopy();
  Select({checklist});
  view->OnClickIdeaPaste();
  Clipboard().SetAsText(u"Missing step\tWrong order");
  Select({training});
  view->OnClickIdeaPaste();
  view->Flow()->Invalidate();
  EXPECT_FALSE(SaveScreenshot(*view, "brainstorm-after-paste.png").empty());
}
