// The cache items over a document's objects and the style manager's cache: working
// copies, states, commits and the main window's messages, and who frees an added style.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/vsm/VsmDocument.h"
#include "lv/dialogs/StyleCache.h"
#include "lv/tests/dialogs/StyleDialogFixture.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

using lvtest::TRecordingMainForm;

// Runs the style cache against a small document and checks both ends of each edit. SetUp fills the
// document with a built-in, a user and a deleted style and installs a recording main form. The
// tests change working copies through the cache, call CommitChanges, then compare the document's
// styles and the recorded messages. Names reads the cache's copies and DocumentNames the stored
// styles, so a difference between the two is an edit not yet committed.
class StyleCacheTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    main = new TRecordingMainForm(Application);
    Application->SetMainForm(main);
    for (const auto& [name, type] : std::vector<std::pair<const char16_t*, CStyle::CStyleType>>{
             {u"Shape", CStyle::styBuiltIn}, {u"Mine", CStyle::styUserDefined}, {u"{gone}", CStyle::styAnonymous}}) {
      // The order fixes the indexes the tests use: "Shape" is 0, "Mine" 1 and "{gone}" 2, so the
      // first style a commit adds lands at 3.
      auto* style = new CStyle();
      style->SetName(name);
      style->SetType(type);
      document.GetStyles()->Add(style);
    }
  }
  void TearDown() override {
    // Cleared before the base class tears down, so that Application does not keep pointing at the
    // recording form meanwhile.
    Application->SetMainForm(nullptr);
    vcltest::VclTest::TearDown();
  }
  std::vector<std::u16string> Names(CStyleCache& cache) {
    std::vector<std::u16string> names;
    // GetAt gives null past the last item, which ends the loop. Names come from the working
    // copies, so a rename shows here before it is committed.
    for (uint32_t i = 0; CStyleCache::Item* item = cache.Items().GetAt(i); ++i)
      if (item->GetState() != CStyleCache::Item::ciDeleted) names.push_back(item->GetCopy()->GetName());
    return names;
  }
  std::vector<std::u16string> DocumentNames() {
    std::vector<std::u16string> names;
    // A deleted style stays in the document's list with the anonymous type, so this list can be
    // shorter than GetCount.
    for (uint32_t i = 0; CStyle* style = document.GetStyles()->GetAt(i); ++i)
      if (style->GetType() != CStyle::styAnonymous) names.push_back(style->GetName());
    return names;
  }

  CVsmDocument document;
  TRecordingMainForm* main = nullptr;
};

TEST_F(StyleCacheTest, ACacheItemEditsItsCopyUntilItCommits) {
  CStyle style;
  style.SetName(u"Body");
  style.SetFontSize(10);
  CCacheItem<CStyle> item(&style);
  EXPECT_FALSE(item.Commit());  // no copy yet
  CStyle* copy = item.GetCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &style);
  EXPECT_EQ(copy->GetFontSize(), 10);
  EXPECT_EQ(std::u16string(copy->GetName()), u"Body");
  const GUID identity = style.GetPersistID();
  copy->SetFontSize(14);
  EXPECT_EQ(style.GetFontSize(), 10);
  // The state decides, not a comparison of values: the copy already holds 14, yet the commit
  // succeeds and the style keeps 10.
  EXPECT_TRUE(item.Commit());  // unchanged: nothing is written
  EXPECT_EQ(style.GetFontSize(), 10);
  item.SetState(CCacheItem<CStyle>::ciModified);
  // GetObject commits a modified item before it returns the object: 14 is written and the state
  // falls back to unchanged, with no call to Commit.
  EXPECT_EQ(item.GetObject(), &style);
  EXPECT_EQ(style.GetFontSize(), 14);
  EXPECT_EQ(item.GetState(), CCacheItem<CStyle>::ciUnchanged);
  // A commit carries the attributes over but leaves the style its own persistent id.
  EXPECT_TRUE(style.GetPersistID() == identity);
  // The runtime manager is one shared instance, so its fragment mode must not stay on after the
  // copying.
  EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
  // An added item stays added when modified.
  item.SetState(CCacheItem<CStyle>::ciAdded);
  item.SetState(CCacheItem<CStyle>::ciModified);
  EXPECT_EQ(item.GetState(), CCacheItem<CStyle>::ciAdded);
  // An item over no object gives null from both getters and makes no copy.
  CCacheItem<CStyle> empty(nullptr);
  EXPECT_EQ(empty.GetCopy(), nullptr);
  EXPECT_EQ(empty.GetObject(), nullptr);
}

TEST_F(StyleCacheTest, TheCacheListsStylesThatAreNotDeletedAndNamesNewOnes) {
  CStyleCache cache(&document);
  EXPECT_EQ(Names(cache), (std::vector<std::u16string>{u"Shape", u"Mine"}));
  EXPECT_EQ(cache.NewStyleName(), u"New Style 1");
  // Adding is enough to take a name: the number moves from 1 to 2 though nothing was committed.
  cache.Add(cache.MakeNewStyle(cache.NewStyleName(), nullptr));
  EXPECT_EQ(cache.NewStyleName(), u"New Style 2");
  // Index 1 is "Mine"; the anonymous style gets no item in the cache.
  CStyleCache::Item* mine = cache.Items().GetAt(1);
  ASSERT_TRUE(cache.Rename(*mine, u"new style 3"));
  // This takes "New Style 2". With 1 and 2 used and "new style 3" held by the renamed item, the
  // next free number is 4.
  cache.Add(cache.MakeNewStyle(cache.NewStyleName(), nullptr));
  EXPECT_EQ(cache.NewStyleName(), u"New Style 4");  // 3 taken in another case
  EXPECT_FALSE(cache.Rename(*mine, u"   "));
  // A name of blanks only is refused, but blanks around other text are kept as typed.
  EXPECT_TRUE(cache.Rename(*mine, u" Kept "));
  EXPECT_EQ(std::u16string(mine->GetCopy()->GetName()), u" Kept ");
  EXPECT_EQ(mine->GetState(), CStyleCache::Item::ciModified);
}

TEST_F(StyleCacheTest, ANewStyleTakesTheSelectionsAttributesAndCommitsOnce) {
  CStyle selection;
  // With the mask cleared first, bold is the one attribute the selection sets explicitly.
  selection.ClearMask();
  selection.SetBold(true);
  CStyleCache cache(&document);
  CStyleCache::Item* added = cache.Add(cache.MakeNewStyle(u"New Style 1", &selection));
  added->GetCopy()->SetFontSize(20);
  // Marking an added item as modified leaves it added, so the commit sends one message for the new
  // style instead of an add and a change.
  cache.Modified(*added);
  EXPECT_EQ(added->GetState(), CStyleCache::Item::ciAdded);
  cache.CommitChanges();
  EXPECT_EQ(DocumentNames(), (std::vector<std::u16string>{u"Shape", u"Mine", u"New Style 1"}));
  // Index 3 because the deleted style still fills index 2, although DocumentNames skips it.
  CStyle* stored = document.GetStyles()->GetAt(3);
  EXPECT_TRUE(stored->GetBold());
  EXPECT_EQ(stored->GetFontSize(), 20);
  EXPECT_EQ(stored->GetType(), CStyle::styUserDefined);
  EXPECT_EQ(main->received, (std::vector<TRecordingMainForm::Received>{{1, u"New Style 1", 1}}));
  cache.CommitChanges();  // nothing changed since
  EXPECT_EQ(main->received.size(), 1u);
}

TEST_F(StyleCacheTest, CopyModifyAndDeleteReachTheDocumentOnCommit) {
  CStyleCache cache(&document);
  CStyleCache::Item* shape = cache.Items().GetAt(0);
  CStyleCache::Item* mine = cache.Items().GetAt(1);
  // The copy is taken before the font size changes and joins the end of the items as an added
  // style.
  cache.Copy(*shape);
  shape->GetCopy()->SetFontSize(30);
  cache.Modified(*shape);
  cache.Delete(*mine);
  EXPECT_EQ(Names(cache), (std::vector<std::u16string>{u"Shape", u"Copy of Shape"}));
  EXPECT_EQ(document.GetStyles()->GetAt(0)->GetFontSize() == 30, false);
  cache.CommitChanges();
  EXPECT_EQ(document.GetStyles()->GetAt(0)->GetFontSize(), 30);
  EXPECT_EQ(DocumentNames(), (std::vector<std::u16string>{u"Shape", u"Copy of Shape"}));
  // The messages follow the order of the items: "Shape" modified, "Mine" deleted, then the copy
  // added.
  ASSERT_EQ(main->received.size(), 3u);
  EXPECT_EQ(main->received[0], (TRecordingMainForm::Received{3, u"Shape", 0}));
  EXPECT_EQ(main->received[1].change, 2);
  EXPECT_EQ(main->received[1].name.front(), u'{');  // a GUID in registry form
  // By the time the message is sent the deleted style is already anonymous and carries a GUID for
  // a name, so the receiver cannot look it up by its old name.
  EXPECT_EQ(main->received[1].type, CStyle::styAnonymous);
  EXPECT_EQ(main->received[2], (TRecordingMainForm::Received{1, u"Copy of Shape", 1}));
  EXPECT_EQ(Names(cache), (std::vector<std::u16string>{u"Shape", u"Copy of Shape"}));
}

// A style added in the cache belongs to it until a commit hands it to the document: left
// uncommitted, or added and deleted before a commit, it is freed with the cache or at that
// commit, and the document never sees it.
TEST_F(StyleCacheTest, AddedStylesThatNoDocumentTakesAreFreed) {
  // Counts the watched styles that are destroyed.
  struct CWatch : CObserver<CStyle> {
    // The comparison adds 1 for a destroying notification and 0 for other hints.
    void OnNotify(CStyle*, int hint, std::intptr_t) override { destroyed += hint == kNotifyDestroying; }
    int destroyed = 0;
  } watch;
  const auto count = [this] { return document.GetStyles()->GetCount(); };
  {
    CStyleCache cache(&document);
    CStyleCache::Item* left = cache.Add(cache.MakeNewStyle(u"Left", nullptr));
    EXPECT_TRUE(left->OwnsObject());
    // The watch goes on the object and not on its working copy, since the object is what a commit
    // hands to the document.
    left->GetObject()->Attach(&watch);
  }  // left with Escape: the cache frees it
  EXPECT_EQ(watch.destroyed, 1);
  EXPECT_EQ(count(), 3);
  // This cache outlives the checks below, so a second destruction counted there comes from the
  // commit and not from the cache's end.
  CStyleCache cache(&document);
  CStyleCache::Item* gone = cache.Add(cache.MakeNewStyle(u"Gone", nullptr));
  gone->GetObject()->Attach(&watch);
  cache.Delete(*gone);
  cache.CommitChanges();
  EXPECT_EQ(watch.destroyed, 2);
  EXPECT_EQ(count(), 3);
  // The deletion is still announced although the document never held the style.
  ASSERT_EQ(main->received.size(), 1u);
  EXPECT_EQ(main->received[0].change, CStyleCache::scDeleted);
  EXPECT_EQ(main->received[0].type, CStyle::styAnonymous);
  // The commit drops the deleted item and leaves "Shape" and "Mine".
  EXPECT_EQ(cache.Items().GetCount(), 2);
  // A committed style is the document's: the cache no longer frees it.
  {
    CStyleCache other(&document);
    other.Add(other.MakeNewStyle(u"Kept", nullptr))->GetObject()->Attach(&watch);
    other.CommitChanges();
  }
  // The cache has ended with the block, yet the count stays at 2 and the document has grown from 3
  // styles to 4.
  EXPECT_EQ(watch.destroyed, 2);
  EXPECT_EQ(count(), 4);
}

}  // namespace
