/*
 * Checks the tie between a phase and its documents from both ends: the list sets and clears a
 * document's phase, and changes to the phase reach the observers of its documents. It also checks
 * the properties that a document's data item derives from the phase.
 */
#include "core/Phase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DocumentDataItem.h"
#include "core/RuntimeManager.h"
#include "core/tests/NotifyRecorder.h"

namespace {

// The keys a document notifies, "<null>" for none.
class KeyWatcher : public CObserver<CDocument> {
 public:
  // The data is a pointer to the key's text passed as an integer; the text is copied, so the list
  // does not depend on it afterwards.
  void OnNotify(CDocument*, int kind, std::intptr_t data) override {
    if (kind == 0) keys.push_back(data ? reinterpret_cast<const char16_t*>(data) : u"<null>");
  }
  std::vector<std::u16string> keys;
};

class PhaseTest : public ::testing::Test {
 protected:
  void TearDown() override { CRuntimeManager::Instance().SetDirty(false); }
};

TEST_F(PhaseTest, DocumentsKnowTheirPhaseAndHearItsChanges) {
  CDocument first, second;
  KeyWatcher watcher;
  first.CSubject<CDocument>::Attach(&watcher);
  {
    CPhase phase;
    ASSERT_TRUE(phase.GetDocs()->Add(&first));
    EXPECT_EQ(first.GetPhase(), &phase);
    phase.GetDocs()->Add(&second);
    phase.SetName(u"Measure");
    phase.SetName(u"Measure");
    phase.SetDisplayOrder(2);
    phase.SetDisplayOrder(2);
    EXPECT_TRUE(phase.IsDirty());
    phase.GetDocs()->Extract(&second);
    EXPECT_EQ(second.GetPhase(), nullptr);
    // Each repeated setter call adds no second key. The last keyless notice reaches the first
    // document although it is the second that was extracted.
    EXPECT_EQ(watcher.keys, (std::vector<std::u16string>{u"<null>", u"<null>", u"phase", u"displayorder", u"<null>"}));
  }
  // The phase's end leaves its documents alive, without a phase.
  EXPECT_EQ(first.GetPhase(), nullptr);
  first.CSubject<CDocument>::Detach(&watcher);
}

TEST_F(PhaseTest, DataItemAnswersPhaseAndDisplayOrder) {
  CPhase phase;
  phase.SetName(u"Analyze");
  phase.SetDisplayOrder(1);
  CDocument a, b, c;
  for (CDocument* d : {&a, &b, &c}) phase.GetDocs()->Add(d);
  auto* item = dynamic_cast<CDocumentDataItem*>(c.GetDataItem());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetProperty(u"phase"), u"Analyze");
  // The phase's display order plus one, then the document's place counted from one: order 1 and
  // third place give "2.3". An unlisted document has place 0.
  EXPECT_EQ(item->GetProperty(u"displayorder"), u"2.3");
  // Listed nowhere in the phase it names.
  CDocument stray;
  stray.SetPhase(&phase);
  EXPECT_EQ(stray.GetDataItem()->GetProperty(u"displayorder"), u"2.0");
  stray.SetPhase(nullptr);
  // The documents are declared after the phase and so destroyed before it; the list is emptied
  // while they still exist.
  phase.GetDocs()->RemoveAll();
}

}  // namespace
