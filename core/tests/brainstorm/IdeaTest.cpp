// Ideas of a brainstorm diagram: fields, the tree, its operations and styles.
#include <gtest/gtest.h>

#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/brainstorm/Idea.h"
#include "core/tests/NotifyRecorder.h"
#include "core/tests/TextCopy.h"

namespace idea_test {

// Exercises ideas directly on a live document, without storage: who owns them, how the parent link
// and the sub-idea collections keep in step, and what bulk operations do to a subtree. The fixture
// holds one document per test, and New creates an idea in it, sets its type and optionally hangs
// it below a parent. An idea can sit in several collections but has one parent, the last one that
// took it, so collections can form loops that parent links do not show. Several tests build such
// loops to prove that walks and deletions end. Text maps null to an empty string for comparisons.
std::u16string Text(const char16_t* text) { return text ? text : u""; }

struct IdeaTest : ::testing::Test {
  CBrainstormDocument doc;

  // The document owns the result, so tests do not delete it. The type is set before the idea joins
  // its parent, and the first idea made in a test gets tag 1.
  CIdea* New(CIdea* parent = nullptr, CIdea::EIdeaTypes type = CIdea::itIdea) {
    auto* idea = new CIdea(&doc);
    idea->SetType(type);
    if (parent) parent->GetSubIdeas()->Add(idea);
    return idea;
  }
};

TEST_F(IdeaTest, FieldsNotifyOnceAndAnIdeaKeepsItsFirstDocument) {
  CIdea* idea = New();
  EXPECT_EQ(idea->GetTag(), 1);
  EXPECT_TRUE(doc.GetIdeas()->Contains(idea));
  EXPECT_NE(idea->GetHyperlink(), nullptr);
  CNotifyRecorder<CIdea> heard;
  idea->CSubject<CIdea>::Attach(&heard);
  idea->SetCaption(u"Heat");
  idea->SetCaption(u"Heat");
  idea->SetName(nullptr);
  idea->SetPriority(CIdea::ipHigh);
  // Two notices for four calls: the first caption and the priority. Repeating the caption, or
  // setting null on a name that is already empty, changes nothing and stays silent.
  EXPECT_EQ(heard.notices.size(), 2u);
  EXPECT_EQ(heard.notices[0].data, 0);
  idea->CSubject<CIdea>::Detach(&heard);

  CIdea loose;
  // -1 marks an idea that has no number yet; a real tag comes from the document when the idea
  // joins it.
  EXPECT_EQ(loose.GetTag(), -1);
  loose.CSubject<CIdea>::Attach(&heard);
  heard.notices.clear();
  loose.SetDocument(nullptr);  // still a change
  EXPECT_EQ(heard.notices.size(), 1u);
  EXPECT_TRUE(loose.CPersist<CIdea>::IsDirty());
  loose.CSubject<CIdea>::Detach(&heard);

  auto* joining = new CIdea();
  joining->SetDocument(&doc);
  EXPECT_EQ(joining->GetTag(), 2);
  EXPECT_TRUE(doc.GetIdeas()->Contains(joining));
  CBrainstormDocument other;
  // The first document wins: a later SetDocument with another one is ignored, so an idea cannot
  // end up in two documents' lists.
  joining->SetDocument(&other);
  EXPECT_EQ(joining->GetDocument(), &doc);
}

TEST_F(IdeaTest, TheTreeAnswersLevelsParentsAffinitiesAndTheCentralQuestion) {
  CIdea* root = New(nullptr, CIdea::itCentralQuestion);
  CIdea* affinity = New(root, CIdea::itAffinity);
  CIdea* below = New(affinity);
  CIdea* deeper = New(below);
  CIdea* direct = New(root);
  EXPECT_EQ(root->GetLevel(), 0);
  EXPECT_EQ(affinity->GetLevel(), 1);
  EXPECT_EQ(deeper->GetLevel(), 3);
  EXPECT_FALSE(deeper->HasAsParent(nullptr));
  EXPECT_FALSE(deeper->HasAsParent(deeper));
  EXPECT_TRUE(deeper->HasAsParent(affinity));
  EXPECT_FALSE(root->HasAsParent(affinity));

  EXPECT_EQ(root->GetAffinity(), nullptr);  // a root of any type
  // The search starts at the idea itself and moves upwards, so an affinity below a root is its own
  // answer, and deeper finds it two levels up.
  EXPECT_EQ(affinity->GetAffinity(), affinity);
  EXPECT_EQ(deeper->GetAffinity(), affinity);
  EXPECT_EQ(direct->GetAffinity(), nullptr);
  EXPECT_EQ(deeper->GetCentralQuestion(), root);
  CIdea* inner = New(below, CIdea::itCentralQuestion);
  // The nearest central question wins, again starting with the idea itself, although a second one
  // sits at the top of the tree.
  EXPECT_EQ(inner->GetCentralQuestion(), inner);
  CIdea* plainRoot = New();
  EXPECT_EQ(New(plainRoot)->GetCentralQuestion(), nullptr);

  // A second parent takes the idea; leaving the first changes nothing then.
  CIdea* second = New();
  second->GetSubIdeas()->Add(direct);
  EXPECT_EQ(direct->GetParent(), second);
  // Removal resets the parent link just when it still points at the collection's owner. Clearing
  // it unconditionally would cut direct off from its second parent.
  root->GetSubIdeas()->Remove(direct);
  EXPECT_EQ(direct->GetParent(), second);
}

TEST_F(IdeaTest, AnIdeaOrAnAncestorAddedBelowIsTakenBackOut) {
  CIdea* root = New();
  CIdea* child = New(root);
  CIdea* grandchild = New(child);
  // Root is an ancestor of grandchild, so the addition is undone and root's parent link stays
  // null.
  grandchild->GetSubIdeas()->Add(root);
  EXPECT_FALSE(grandchild->GetSubIdeas()->Contains(root));
  EXPECT_EQ(root->GetParent(), nullptr);
  child->GetSubIdeas()->Add(child);
  EXPECT_FALSE(child->GetSubIdeas()->Contains(child));
  // The rejected self-addition must not disturb the existing link to root.
  EXPECT_EQ(child->GetParent(), root);
  // Parent links set by hand into a loop: the walks end.
  root->SetParent(grandchild);
  // SetParent makes no ancestor check, so the chain is now root, grandchild, child, root. The
  // exact level has no meaning in a loop; what matters is that the call returns.
  EXPECT_GT(root->GetLevel(), 0);
  EXPECT_FALSE(root->HasAsParent(New()));
  EXPECT_EQ(root->GetCentralQuestion(), nullptr);
  EXPECT_EQ(root->GetAffinity(), nullptr);
  root->SetParent(nullptr);
}

TEST_F(IdeaTest, UnassignAndDeleteWorkOnChildrenOrTheWholeSubtree) {
  CIdea* root = New();
  CIdea* a = New(root);
  CIdea* b = New(root);
  CIdea* a1 = New(a);
  CIdea* b1 = New(b);
  root->UnassignSubIdeas(false);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(a1->GetParent(), a);
  EXPECT_EQ(root->GetSubIdeas()->GetCount(), 0);
  root->GetSubIdeas()->Add(a);
  root->GetSubIdeas()->Add(b);
  root->UnassignSubIdeas(true);
  EXPECT_EQ(a1->GetParent(), nullptr);
  EXPECT_EQ(b1->GetParent(), nullptr);
  // Unassigning cuts links but deletes nothing: root, a, b, a1 and b1 are all still in the
  // document.
  EXPECT_EQ(doc.GetIdeas()->GetCount(), 5);

  // The recursive call also emptied the collections of a and b, so the whole tree is put together
  // again before the deletions.
  for (CIdea* child : {a, b}) root->GetSubIdeas()->Add(child);
  a->GetSubIdeas()->Add(a1);
  b->GetSubIdeas()->Add(b1);
  root->DeleteSubIdeas(false);  // the children go; their children stay, without parent
  // Five ideas less a and b leave root, a1 and b1.
  EXPECT_EQ(doc.GetIdeas()->GetCount(), 3);
  EXPECT_TRUE(doc.GetIdeas()->Contains(a1));
  EXPECT_EQ(a1->GetParent(), nullptr);
  root->GetSubIdeas()->Add(a1);
  a1->GetSubIdeas()->Add(b1);
  root->DeleteSubIdeas(true);
  EXPECT_EQ(doc.GetIdeas()->GetCount(), 1);
  EXPECT_EQ(root->GetSubIdeas()->GetCount(), 0);
}

TEST_F(IdeaTest, RemovingAnIdeaFromTheDocumentLeavesItsParentAndFreesItsChildren) {
  CIdea* root = New();
  CIdea* middle = New(root);
  CIdea* leaf = New(middle);
  // Removing an idea from the document also takes it out of its parent's sub-ideas. Its own child
  // stays in the document as a root.
  doc.GetIdeas()->Remove(middle);
  EXPECT_EQ(root->GetSubIdeas()->GetCount(), 0);
  EXPECT_TRUE(doc.GetIdeas()->Contains(leaf));
  EXPECT_EQ(leaf->GetParent(), nullptr);
  delete leaf;  // directly: the document lets go of it
  EXPECT_EQ(doc.GetIdeas()->GetCount(), 1);
}

TEST_F(IdeaTest, OperationsOnTheSubtreeEndWhereMembersCannotGo) {
  CIdea* root = New();
  CIdea* child = New(root);
  {
    // While the lock is held, members cannot leave the collection. Both operations must give up
    // instead of repeating until it is empty.
    CCollectionLock<CSharedIdeas> lock(*root->GetSubIdeas());
    root->UnassignSubIdeas(true);
    root->DeleteSubIdeas(true);
  }
  EXPECT_EQ(child->GetParent(), root);
  // A sub-idea numbered before it met the document is not in its ideas: it stays.
  auto* stranger = new CIdea();
  stranger->SetTag(50);
  stranger->SetDocument(&doc);
  root->GetSubIdeas()->Add(stranger);
  // The deletion passes over the stranger and still removes child, so one member that cannot go
  // does not hold up the others.
  root->DeleteSubIdeas(false);
  EXPECT_TRUE(root->GetSubIdeas()->Contains(stranger));
  EXPECT_FALSE(doc.GetIdeas()->Contains(child));
  root->GetSubIdeas()->Remove(stranger);
  // The document's list does not hold the stranger, so the test has to delete it, after taking it
  // out of root's collection.
  delete stranger;
  // Sub-idea collections that close a loop x, y, z, x (z's parent being elsewhere, the
  // parent links hold none): every operation ends.
  CIdea* x = New(root);
  CIdea* y = New(x);
  CIdea* z = New(y);
  CIdea* w = New();
  // This makes w the parent of z. Since w has no parent, x is not an ancestor of z and the next
  // line can close the loop.
  w->GetSubIdeas()->Add(z);
  z->GetSubIdeas()->Add(x);
  ASSERT_TRUE(z->GetSubIdeas()->Contains(x));
  x->SetType(CIdea::itAffinity);
  y->SetType(CIdea::itAffinity);
  root->SetDescendantsIdeaType();
  EXPECT_EQ(x->GetType(), CIdea::itIdea);
  EXPECT_EQ(y->GetType(), CIdea::itIdea);
  root->UnassignSubIdeas(true);
  // The previous call took the links apart, so they are built again. y is added both to root and
  // to x, so the deletion can meet it by two routes and must not delete it twice.
  for (CIdea* idea : {x, y}) root->GetSubIdeas()->Add(idea);
  x->GetSubIdeas()->Add(y);
  y->GetSubIdeas()->Add(z);
  z->GetSubIdeas()->Add(x);
  root->DeleteSubIdeas(true);
  EXPECT_EQ(doc.GetIdeas()->GetCount(), 2);  // root and w
}

TEST_F(IdeaTest, DescendantsBecomeOrdinaryIdeas) {
  CIdea* top = New(nullptr, CIdea::itAffinity);
  CIdea* inner = New(top, CIdea::itAffinity);
  CIdea* leaf = New(inner, CIdea::itCentralQuestion);
  // The starting idea keeps its type; the change covers all levels below it and replaces a central
  // question as well as an affinity.
  top->SetDescendantsIdeaType();
  EXPECT_EQ(top->GetType(), CIdea::itAffinity);
  EXPECT_EQ(inner->GetType(), CIdea::itIdea);
  EXPECT_EQ(leaf->GetType(), CIdea::itIdea);
}

TEST_F(IdeaTest, ADestroyedStyleGivesWayToTheDefaultButNeverToItself) {
  auto* own = new CStyle();
  auto* fallback = new CStyle();
  auto* cause = new CStyle();
  for (CStyle* style : {own, fallback, cause}) doc.GetStyles()->Add(style);
  doc.SetDefaultStyle(CIdea::itIdea, fallback);
  doc.SetDefaultStyle(CIdea::itAffinity, cause);
  CIdea* idea = New();
  CIdea* heading = New(nullptr, CIdea::itAffinity);
  CIdea* bare = New(nullptr, CIdea::itCentralQuestion);
  idea->SetStyle(own);
  heading->SetStyle(cause);
  bare->SetStyle(own);
  // Removing a style from the document's collection makes the ideas using it switch to the default
  // for their type. Here idea moves to fallback.
  doc.GetStyles()->Remove(own);
  EXPECT_EQ(idea->GetStyle(), fallback);
  EXPECT_EQ(bare->GetStyle(), nullptr);  // no default for its type
  // This style is both the heading's own and the default for affinities. Falling back to it would
  // leave a pointer to a destroyed object, so the heading and the default entry both become null.
  doc.GetStyles()->Remove(cause);        // its type's default itself
  EXPECT_EQ(heading->GetStyle(), nullptr);
  EXPECT_EQ(doc.GetDefaultStyle(CIdea::itAffinity), nullptr);
  EXPECT_EQ(doc.GetDefaultStyle(CIdea::itIdea), fallback);
}

TEST_F(IdeaTest, APastedIdeaTakesAFreshTag) {
  CIdea source;
  source.SetTag(7);
  source.SetCaption(u"Noise");
  CIdea pasted;
  CopyThroughText(source, pasted);
  // Copying through text brings the caption along but not the tag 7. The number stays unset until
  // the idea meets a document.
  EXPECT_EQ(pasted.GetTag(), -1);
  EXPECT_EQ(Text(pasted.GetCaption()), u"Noise");
  // Takes tag 1, so the pasted idea's tag of 2 shows that it was numbered by the document on
  // joining.
  New();
  auto* joined = static_cast<CIdea*>(static_cast<CPersist<CIdea>*>(CIdea::CreateObject()));
  CopyThroughText(source, *joined);
  joined->SetDocument(&doc);
  EXPECT_EQ(joined->GetTag(), 2);
}

}  // namespace idea_test
