#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/globaldata/DocumentDataItem.h"
#include "core/model/RuntimeManager.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"

namespace {

// The keys a document notifies, "<null>" for none.
class KeyWatcher : public CObserver<CDocument> {
 public:
  void OnNotify(CDocument*, int kind, std::intptr_t data) override {
    if (kind == 0) keys.push_back(data ? reinterpret_cast<const char16_t*>(data) : u"<null>");
  }
  std::vector<std::u16string> keys;
};

class PhaseTest : public ::testing::Test {};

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
  EXPECT_EQ(item->GetProperty(u"displayorder"), u"2.3");
  // Listed nowhere in the phase it names.
  CDocument stray;
  stray.SetPhase(&phase);
  EXPECT_EQ(stray.GetDataItem()->GetProperty(u"displayorder"), u"2.0");
  stray.SetPhase(nullptr);
  phase.GetDocs()->RemoveAll();
}

TEST_F(PhaseTest, UnchangedValuesNotifyNobodyAndANullNameIsEmpty) {
  CPhase phase;
  phase.SetName(u"Improve");
  phase.SetDisplayOrder(3);
  phase.SetDirty(false);
  CNotifyRecorder<CPhase> recorder;
  phase.CSubject<CPhase>::Attach(&recorder);
  phase.SetName(u"Improve");
  phase.SetDisplayOrder(3);
  EXPECT_TRUE(recorder.notices.empty());
  EXPECT_FALSE(phase.IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());

  phase.SetName(nullptr);
  EXPECT_EQ(std::u16string(phase.GetName()), u"");
  ASSERT_EQ(recorder.notices.size(), 1u);
  EXPECT_EQ(recorder.notices[0].kind, 0);
  EXPECT_EQ(recorder.notices[0].data, 0);
  EXPECT_TRUE(phase.IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
  phase.CSubject<CPhase>::Detach(&recorder);
}

// The name and custom help come back from the stream; the display order never does.
TEST_F(PhaseTest, ARoundTripKeepsTheNameButNotTheDisplayOrder) {
  CPhase phase;
  phase.SetName(u"Control & <sustain>");
  phase.SetDisplayOrder(4);
  const std::string text = SaveToContentsXml(phase);
  EXPECT_EQ(text.find("DisplayOrder"), std::string::npos);
  CPhase read;
  ASSERT_TRUE(LoadFromContentsXml(read, text));
  EXPECT_EQ(std::u16string(read.GetName()), u"Control & <sustain>");
  EXPECT_EQ(read.GetDisplayOrder(), 0);
  EXPECT_EQ(read.GetPersistID(), phase.GetPersistID());
  EXPECT_NE(read.GetCustomHelp(), nullptr);
  EXPECT_EQ(read.GetDocs()->GetCount(), 0);
}

// Watches every document that joins the collection with a watcher of its own.
class JoinWatcher : public CObserver<CDocuments> {
 public:
  void OnNotify(CDocuments*, int kind, std::intptr_t data) override {
    if (kind != kNotifyMemberAdded || !data) return;
    watchers.push_back(std::make_unique<KeyWatcher>());
    reinterpret_cast<CDocument*>(data)->CSubject<CDocument>::Attach(watchers.back().get());
  }
  std::vector<std::unique_ptr<KeyWatcher>> watchers;
};

// A phase read from a project file tells each of its documents once that its list changed,
// not once for every document read after it, and a phase that goes tells each once that it
// left (both made opening and closing quadratic in the tools of a phase).
TEST_F(PhaseTest, ReadingAPhaseTellsEachOfItsDocumentsOnce) {
  CProjectDocument project;
  auto* phase = new CPhase();
  project.GetPhases()->Add(phase);
  for (int i = 0; i < 5; ++i) {
    auto* tool = new CDocument(&project);
    project.GetDocs()->Add(tool);
    phase->GetDocs()->Add(tool);
  }
  const std::string text = SaveToContentsXml(project);

  JoinWatcher joins;  // outlives the documents it watches
  CProjectDocument read;
  read.GetDocs()->Attach(&joins);
  ASSERT_TRUE(LoadFromContentsXml(read, text));
  read.GetDocs()->Detach(&joins);
  ASSERT_EQ(joins.watchers.size(), 5u);
  for (const auto& watcher : joins.watchers) {
    EXPECT_EQ(watcher->keys, std::vector<std::u16string>{u"<null>"});
  }
  ASSERT_EQ(read.GetPhases()->GetCount(), 1);
  EXPECT_EQ(read.GetPhases()->GetAt(0)->GetDocs()->GetCount(), 5);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(read.GetDocs()->GetAt(i)->GetPhase(), read.GetPhases()->GetAt(0));

  // So does a phase that goes (the project closing), each of them without a phase then.
  for (const auto& watcher : joins.watchers) watcher->keys.clear();
  read.GetPhases()->RemoveAll();
  for (const auto& watcher : joins.watchers) EXPECT_EQ(watcher->keys, std::vector<std::u16string>{u"<null>"});
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(read.GetDocs()->GetAt(i)->GetPhase(), nullptr);
}

// While the lists are held, the documents of a phase whose list changed hear it once, when
// the outermost hold ends, however many joined or left: adding a tool made every tool of
// the phase before it notify. A phase that goes meanwhile tells its documents that they
// left, and nothing more at the end.
TEST_F(PhaseTest, WhileTheListsAreHeldEachDocumentHearsOnceAtTheEnd) {
  CDocument tools[4];
  std::vector<std::unique_ptr<KeyWatcher>> watchers;
  for (CDocument& tool : tools) {
    watchers.push_back(std::make_unique<KeyWatcher>());
    tool.CSubject<CDocument>::Attach(watchers.back().get());
  }
  CPhase kept;
  auto going = std::make_unique<CPhase>();
  {
    const CPhase::CDocsUpdate outer;
    {
      const CPhase::CDocsUpdate inner;
      for (int i = 0; i < 3; ++i) kept.GetDocs()->Add(&tools[i]);
      going->GetDocs()->Add(&tools[3]);
    }
    kept.GetDocs()->Extract(&tools[1]);
    for (const auto& watcher : watchers) EXPECT_TRUE(watcher->keys.empty()) << "nothing before the outer hold ends";
    EXPECT_EQ(tools[1].GetPhase(), nullptr);
    EXPECT_EQ(tools[3].GetPhase(), going.get());
    going.reset();
    EXPECT_EQ(watchers[3]->keys, std::vector<std::u16string>{u"<null>"}) << "the phase that went said so at once";
  }
  const std::vector<std::u16string> once{u"<null>"};
  EXPECT_EQ(watchers[0]->keys, once);
  EXPECT_EQ(watchers[2]->keys, once);
  EXPECT_TRUE(watchers[1]->keys.empty()) << "it left the phase before the end";
  EXPECT_EQ(watchers[3]->keys, once);
  // Unheld, each change is told at once again.
  kept.GetDocs()->Add(&tools[1]);
  EXPECT_EQ(watchers[0]->keys.size(), 2u);
  EXPECT_EQ(watchers[1]->keys, once);
  for (int i = 0; i < 4; ++i) tools[i].CSubject<CDocument>::Detach(watchers[i].get());
  kept.GetDocs()->RemoveAll();
}

// The end of a hold cannot pass an exception on: an observer that throws (out of memory)
// ends its phase's notices there, and the next phase's documents are still told.
TEST_F(PhaseTest, AnObserverThatThrowsAtTheEndOfAHoldLeavesTheOtherPhasesTold) {
  struct Thrower : CObserver<CDocument> {
    void OnNotify(CDocument*, int, std::intptr_t) override { throw std::bad_alloc(); }
  } thrower;
  CDocument first, second;
  KeyWatcher watcher;
  first.CSubject<CDocument>::Attach(&thrower);
  second.CSubject<CDocument>::Attach(&watcher);
  CPhase failing, told;
  {
    const CPhase::CDocsUpdate hold;
    failing.GetDocs()->Add(&first);
    told.GetDocs()->Add(&second);
  }
  EXPECT_EQ(watcher.keys, std::vector<std::u16string>{u"<null>"});
  first.CSubject<CDocument>::Detach(&thrower);
  second.CSubject<CDocument>::Detach(&watcher);
}

}  // namespace
