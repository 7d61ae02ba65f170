/*
 * Checks what a CDocumentSummary reports, stores and reloads when its fields change. The fixture
 * attaches a recorder to a summary, and its tests read three results after a setter has run: the
 * recorded notices, the summary's own dirty flag and the dirty flag of the shared CRuntimeManager.
 * That manager is one instance for the whole process, so its flag outlives a test and is cleared
 * before a test relies on it. The persistence and lifecycle tests use no fixture: one writes a
 * summary to XML and reads it into another, the other watches a summary being destroyed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/document/DocumentSummary.h"
#include "core/model/RuntimeManager.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"

namespace document_summary_test {

using Recorder = CNotifyRecorder<CDocumentSummary>;

// The key of a notice, "<null>" for none.
std::u16string KeyOf(const Recorder::Notice& n) {
  // The data is an integer that carries the address of a zero-terminated UTF-16 key. Zero is
  // caught first, because a string must not be built from a null pointer.
  return n.data ? std::u16string(reinterpret_cast<const char16_t*>(n.data)) : u"<null>";
}

class DocumentSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRuntimeManager::Instance().SetDirty(false);
    summary.Attach(&recorder);
  }
  // Detaching here matters because recorder is declared after summary and so is destroyed before
  // it, while the summary still notifies its observers from its own destruction.
  void TearDown() override { summary.Detach(&recorder); }
  // The runtime manager's flag is left alone, so a test that needs it false again resets it
  // itself.
  void ClearFlags() {
    recorder.notices.clear();
    summary.SetDirty(false);
  }

  CDocumentSummary summary;
  Recorder recorder;
};

struct SetterCase {
  const char* name;
  std::function<void(CDocumentSummary&)> set;
  const char16_t* key;  // null: the setter names no property
};

TEST_F(DocumentSummaryTest, EachSetterNotifiesItsKeyAndMarksDirtyOnceOnly) {
  using S = CDocumentSummary;
  // ModifiedBy and Modified still notify and mark dirty like the others, but their notice carries
  // no key.
  const std::vector<SetterCase> cases = {
      {"CreatedBy", [](S& s) { s.SetCreatedBy(u"Ann"); }, u"createdby"},
      {"Created", [](S& s) { s.SetCreated(45000.5); }, u"created"},
      {"ModifiedBy", [](S& s) { s.SetModifiedBy(u"Bob"); }, nullptr},
      {"Modified", [](S& s) { s.SetModified(45001); }, nullptr},
      {"Category", [](S& s) { s.SetCategory(u"Lean"); }, u"category"},
      {"Keywords", [](S& s) { s.SetKeywords(u"a;b"); }, u"keywords"},
      {"Description", [](S& s) { s.SetDescription(u"<b>x</b>", /*markup=*/true); }, u"description"},
      {"Comments", [](S& s) { s.SetComments(u"<i>y</i>", /*markup=*/true); }, u"comments"},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The manager's flag is already false here: SetUp cleared it for the first case, and the
    // silent repeat at the end of each round leaves it false for the next.
    ClearFlags();
    c.set(summary);
    ASSERT_EQ(recorder.notices.size(), 1u);
    EXPECT_EQ(recorder.notices[0].kind, 0);
    EXPECT_EQ(KeyOf(recorder.notices[0]), c.key ? std::u16string(c.key) : u"<null>");
    EXPECT_TRUE(summary.IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

    // The same value again changes nothing, flags included.
    ClearFlags();
    CRuntimeManager::Instance().SetDirty(false);
    c.set(summary);
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_FALSE(summary.IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  }
}

TEST_F(DocumentSummaryTest, NullTextIsEmpty) {
  summary.SetCreatedBy(nullptr);
  EXPECT_TRUE(recorder.notices.empty());
  summary.SetCreatedBy(u"Ann");
  summary.SetCreatedBy(nullptr);
  EXPECT_EQ(std::u16string(summary.GetCreatedBy()), u"");
  // The two notices are the change from empty to "Ann" and the change back to empty. The first
  // null added none, since the field was empty already.
  EXPECT_EQ(recorder.notices.size(), 2u);
}

TEST_F(DocumentSummaryTest, UntrackedChangeLeavesTheProjectClean) {
  // With tracking off a change still notifies and marks the summary, but it is not passed on to
  // the runtime manager.
  summary.SetTrackChanges(false);
  summary.SetCategory(u"Six Sigma");
  EXPECT_EQ(recorder.notices.size(), 1u);
  EXPECT_TRUE(summary.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

// Plain text is stored escaped and compared in plain form, for both memo fields: a
// re-set of a text that escaping alters is no change.
TEST_F(DocumentSummaryTest, PlainMemoTextsAreStoredEscapedAndComparedPlain) {
  const char16_t* plain = u"a < b & c - d";
  for (bool description : {true, false}) {
    SCOPED_TRACE(description ? "description" : "comments");
    ClearFlags();
    auto set = [&] {
      description ? summary.SetDescription(plain, /*markup=*/false) : summary.SetComments(plain, /*markup=*/false);
    };
    auto get = [&](bool markup) { return description ? summary.GetDescription(markup) : summary.GetComments(markup); };
    set();
    EXPECT_EQ(get(true), u"a &lt; b &amp; c - d");
    EXPECT_EQ(get(false), plain);
    ASSERT_EQ(recorder.notices.size(), 1u);
    ClearFlags();
    set();
    EXPECT_TRUE(recorder.notices.empty());
    EXPECT_FALSE(summary.IsDirty());
  }
}

TEST_F(DocumentSummaryTest, MarkupIsStoredUnchangedAndReadPlain) {
  summary.SetDescription(u"<p>one<br/>two &amp; more</p>", /*markup=*/true);
  EXPECT_EQ(summary.GetDescription(true), u"<p>one<br/>two &amp; more</p>");
  // The plain reading drops the p tags, turns the br tag into CR LF and decodes the entity to a
  // bare ampersand.
  EXPECT_EQ(summary.GetDescription(false), u"one\r\ntwo & more");
}

TEST(DocumentSummaryPersistTest, RoundTripKeepsEveryFieldAndNotifiesNothing) {
  CDocumentSummary saved;
  saved.SetCreatedBy(u"Ann");
  // The fractions .25 and .75 have exact binary forms, so the loaded values can be compared
  // without a tolerance.
  saved.SetCreated(45000.25);
  saved.SetModifiedBy(u"Bob");
  saved.SetModified(45010.75);
  saved.SetCategory(u"Lean");
  saved.SetKeywords(u"k1 k2");
  saved.SetDescription(u"d<>", /*markup=*/false);
  saved.SetComments(u"<b>c</b>", /*markup=*/true);
  const std::string xml = SaveToContentsXml(saved);
  // The fields in their stored order.
  const std::string body = ElementBody(xml, "Summary");
  std::size_t last = 0;
  for (const char* name :
       {"CreatedBy", "Created", "ModifiedBy", "Modified", "Category", "Keywords", "Description", "Comments"}) {
    // The closing bracket is part of the search, so that "<Created>" cannot match "<CreatedBy>",
    // nor "<Modified>" match "<ModifiedBy>".
    const std::size_t at = body.find(std::string("<") + name + ">");
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_GE(at, last) << name;
    last = at;
  }

  CDocumentSummary loaded;
  Recorder recorder;
  // Attached before loading, so that a notice sent while the fields are being filled would be
  // recorded.
  loaded.Attach(&recorder);
  ASSERT_TRUE(LoadFromContentsXml(loaded, xml));
  EXPECT_TRUE(recorder.notices.empty());
  EXPECT_FALSE(loaded.IsDirty());
  EXPECT_EQ(std::u16string(loaded.GetCreatedBy()), u"Ann");
  EXPECT_EQ(loaded.GetCreated(), 45000.25);
  EXPECT_EQ(std::u16string(loaded.GetModifiedBy()), u"Bob");
  EXPECT_EQ(loaded.GetModified(), 45010.75);
  EXPECT_EQ(std::u16string(loaded.GetCategory()), u"Lean");
  EXPECT_EQ(std::u16string(loaded.GetKeywords()), u"k1 k2");
  EXPECT_EQ(loaded.GetDescription(true), u"d&lt;&gt;");
  EXPECT_EQ(loaded.GetComments(true), u"<b>c</b>");
  // The loaded summary takes over the stored identity in place of the one it was created with.
  EXPECT_EQ(loaded.GetPersistID(), saved.GetPersistID());
  loaded.Detach(&recorder);
}

// An observer that reads the summary while it hears of its end.
class EndWatcher : public CObserver<CDocumentSummary> {
 public:
  void OnNotify(CDocumentSummary* subject, int kind, std::intptr_t) override {
    // Kind 1 announces the subject's end. The text is copied into the watcher's own string,
    // because the summary's storage is gone by the time it is checked.
    if (kind == 1) creatorAtEnd = subject->GetCreatedBy();
  }
  std::u16string creatorAtEnd;
};

TEST(DocumentSummaryLifecycleTest, DestructionNotifiesBeforeTheFieldsGo) {
  // Declared outside the inner block so that it outlives the summary, which is destroyed with the
  // watcher still attached.
  EndWatcher watcher;
  {
    CDocumentSummary summary;
    summary.SetCreatedBy(u"Ann");
    summary.Attach(&watcher);
  }
  EXPECT_EQ(watcher.creatorAtEnd, u"Ann");
}

}  // namespace document_summary_test
