#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Subject.h"

namespace {

class CWatched : public CSubject<CWatched> {
 public:
  ~CWatched() override { Notify(this, 1, 0); }
  void Send(int kind, std::intptr_t data = 0) { Notify(this, kind, data); }
};

struct Delivery {
  std::string observer;
  int kind;
  std::intptr_t data;
  bool operator==(const Delivery&) const = default;
};

using Log = std::vector<Delivery>;

class CWatcher : public CObserver<CWatched> {
 public:
  CWatcher(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
  void OnNotify(CWatched* subject, int kind, std::intptr_t data) override {
    m_log.push_back({m_name, kind, data});
    if (m_action) m_action(subject, kind, data);
  }
  std::function<void(CWatched*, int, std::intptr_t)> m_action;

 private:
  std::string m_name;
  Log& m_log;
};

// One subject and three watchers that log into one list.
class Subject : public ::testing::Test {
 protected:
  void AttachAll(std::initializer_list<CWatcher*> watchers) {
    for (CWatcher* w : watchers) subject.Attach(w);
  }
  Log log;
  CWatched subject;
  CWatcher a{"a", log}, b{"b", log}, c{"c", log};
};

const char16_t* const kNameA = u"a";
const char16_t* const kNameB = u"b";
std::intptr_t Data(const void* p) { return reinterpret_cast<std::intptr_t>(p); }

TEST_F(Subject, DeliversInAttachOrderAndIgnoresRepeatedAttach) {
  AttachAll({&a, &b});
  subject.SuspendObserver(&a);
  subject.Attach(&a);  // already attached: its suspension stays
  subject.Attach(nullptr);
  subject.Send(0, 5);
  EXPECT_EQ(log, (Log{{"b", 0, 5}}));

  // Detached and attached again, it comes back unsuspended, at the end.
  subject.Detach(&a);
  subject.Attach(&a);
  log.clear();
  subject.Send(0, 6);
  EXPECT_EQ(log, (Log{{"b", 0, 6}, {"a", 0, 6}}));
}

TEST_F(Subject, DetachDuringWalk) {
  AttachAll({&a, &b, &c});
  // a detaches itself and detaches c; b detaches and re-attaches itself (now at the end).
  a.m_action = [&](CWatched* s, int, std::intptr_t) {
    s->Detach(&a);
    s->Detach(&c);
  };
  bool moved = false;
  b.m_action = [&](CWatched* s, int kind, std::intptr_t) {
    if (kind != 0 || std::exchange(moved, true)) return;
    s->Detach(&b);
    s->Attach(&b);
  };
  subject.Send(0);
  EXPECT_EQ(log, (Log{{"a", 0, 0}, {"b", 0, 0}, {"b", 0, 0}}));
  EXPECT_FALSE(subject.IsAttached(&a));
  EXPECT_FALSE(subject.IsAttached(&c));
  log.clear();
  subject.Send(7);
  EXPECT_EQ(log, (Log{{"b", 7, 0}}));  // one entry for b, no blanks left behind
}

// A subject observed by many keeps the same rules as one observed by few: a repeated
// attach is ignored, a detach during a walk skips the observer, one attached again comes
// at the end, and IsAttached follows every step.
TEST(Subjects, ManyObserversFollowTheRulesOfFew) {
  for (const int others : {0, 3, 100}) {
    SCOPED_TRACE(others);
    Log log, ignored;
    CWatched subject;
    std::vector<std::unique_ptr<CWatcher>> crowd;
    for (int i = 0; i < others; ++i) {
      crowd.push_back(std::make_unique<CWatcher>("other", ignored));
      subject.Attach(crowd.back().get());
    }
    CWatcher a{"a", log}, b{"b", log}, c{"c", log};
    for (CWatcher* w : {&a, &b, &c, &a}) subject.Attach(w);
    bool moved = false;
    b.m_action = [&](CWatched* s, int kind, std::intptr_t) {
      if (kind != 0 || std::exchange(moved, true)) return;
      s->Detach(&b);
      s->Detach(&c);
      s->Attach(&b);
    };
    subject.Send(0);
    EXPECT_EQ(log, (Log{{"a", 0, 0}, {"b", 0, 0}, {"b", 0, 0}}));
    EXPECT_TRUE(subject.IsAttached(&a));
    EXPECT_TRUE(subject.IsAttached(&b));
    EXPECT_FALSE(subject.IsAttached(&c));
    subject.Detach(&a);
    subject.Attach(&c);
    EXPECT_FALSE(subject.IsAttached(&a));
    log.clear();
    subject.Send(7);
    EXPECT_EQ(log, (Log{{"b", 7, 0}, {"c", 7, 0}}));
    for (auto& other : crowd) EXPECT_TRUE(subject.IsAttached(other.get()));
    EXPECT_EQ(ignored.size(), static_cast<std::size_t>(2 * others));
  }
}

// Observers that leave from the front, from the back, from the middle, behind a few that
// stay (one of them suspended), and during a walk leave the others in the order they came,
// each told once, with a newcomer at the end.
TEST(Subjects, ObserversLeavingFromEitherEndKeepTheOthersInOrder) {
  Log log;
  CWatched subject;
  std::vector<std::unique_ptr<CWatcher>> crowd;
  for (int i = 0; i < 100; ++i) {
    crowd.push_back(std::make_unique<CWatcher>(std::to_string(i), log));
    subject.Attach(crowd.back().get());
  }
  const auto leave = [&](int i) { subject.Detach(crowd[static_cast<std::size_t>(i)].get()); };
  for (int i = 0; i < 60; ++i) leave(i);
  for (int i = 99; i >= 90; --i) leave(i);
  leave(75);
  leave(3);  // gone already
  subject.SuspendObserver(crowd[61].get());
  subject.ResumeObserver(crowd[61].get());
  subject.SuspendObserver(crowd[63].get());
  for (int i = 64; i < 70; ++i) leave(i);  // behind 60 to 63, who stay
  crowd[61]->m_action = [&](CWatched*, int kind, std::intptr_t) {
    if (kind == 0) leave(62);
  };
  subject.Send(0);
  CWatcher late{"late", log};
  subject.Attach(&late);
  subject.Send(1);
  // 62 leaves during the first walk, before its turn.
  Log expected;
  for (int kind : {0, 1}) {
    for (int i = 60; i < 90; ++i)
      if (i != 75 && i != 62 && i != 63 && (i < 64 || i >= 70)) expected.push_back({std::to_string(i), kind, 0});
    if (kind == 1) expected.push_back({"late", 1, 0});
  }
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(subject.IsAttached(crowd[0].get()));
  EXPECT_FALSE(subject.IsAttached(crowd[99].get()));
  EXPECT_TRUE(subject.IsAttached(crowd[60].get()));
  EXPECT_TRUE(subject.IsAttached(crowd[63].get()));
  EXPECT_FALSE(subject.IsAttached(crowd[64].get()));
}

TEST_F(Subject, NestedNotifyRunsItsOwnWalkFirst) {
  AttachAll({&a, &b});
  a.m_action = [&](CWatched* s, int kind, std::intptr_t) {
    if (kind == 0) s->Send(5);
  };
  subject.Send(0);
  EXPECT_EQ(log, (Log{{"a", 0, 0}, {"a", 5, 0}, {"b", 5, 0}, {"b", 0, 0}}));
}

TEST_F(Subject, HeldNotificationsCollapseAndWaitForTheLastEndUpdate) {
  AttachAll({&a});
  subject.BeginUpdate();
  subject.BeginUpdate();
  subject.Send(0, Data(kNameA));
  subject.Send(0, Data(kNameB));
  subject.Send(0, Data(kNameA));
  const std::u16string sameText = u"a";
  subject.Send(0, Data(sameText.c_str()));  // same text elsewhere: another record
  subject.EndUpdate();
  EXPECT_TRUE(log.empty());
  subject.EndUpdate();
  EXPECT_EQ(log, (Log{{"a", 0, Data(kNameA)}, {"a", 0, Data(kNameB)}, {"a", 0, Data(sameText.c_str())}}));
  // Extra ends change nothing.
  subject.EndUpdate();
  subject.EndNotify();
  subject.Send(1 + 1);
  EXPECT_EQ(log.size(), 4u);
}

TEST(Subjects, SuspendAndHoldTogether) {
  Log log;
  CWatched subject;
  CWatcher twice("twice", log), resumed("resumed", log), still("still", log), late("late", log), gone("gone", log);
  subject.Attach(&twice);
  subject.SuspendObserver(&twice);
  subject.SuspendObserver(&twice);
  subject.ResumeObserver(&twice);
  subject.Send(0, 1);
  EXPECT_TRUE(log.empty());  // suspended twice, resumed once
  subject.ResumeObserver(&twice);
  subject.ResumeObserver(&twice);  // clamped at 0
  subject.Send(0, 2);
  EXPECT_EQ(log, (Log{{"twice", 0, 2}}));
  subject.Detach(&twice);

  log.clear();
  subject.Attach(&resumed);
  subject.Attach(&still);
  subject.Attach(&gone);
  subject.SuspendObserver(&resumed);
  subject.BeginUpdate();
  subject.Send(0, 3);
  subject.ResumeObserver(&resumed);
  subject.SuspendObserver(&still);
  subject.Attach(&late);
  subject.Detach(&gone);
  subject.EndUpdate();
  EXPECT_EQ(log, (Log{{"resumed", 0, 3}, {"late", 0, 3}}));
}

TEST(Subjects, DestructionUnhooksBothSides) {
  Log log;
  auto* s1 = new CWatched;
  auto* s2 = new CWatched;
  auto* s3 = new CWatched;
  {
    CWatcher w("w", log);
    s1->Attach(&w);
    s2->Attach(&w);
    s3->Attach(&w);
    EXPECT_EQ(w.GetSubjectCount(), 3u);
    delete s3;
    EXPECT_EQ(w.GetSubjectCount(), 2u);
    EXPECT_EQ(log, (Log{{"w", 1, 0}}));
    // The first subject leaving shifts the indexes of those that stay.
    auto* s4 = new CWatched;
    s4->Attach(&w);
    s1->Detach(&w);
    ASSERT_EQ(w.GetSubjectCount(), 2u);
    EXPECT_EQ(w.GetSubject(0), static_cast<CSubject<CWatched>*>(s2));
    EXPECT_EQ(w.GetSubject(1), static_cast<CSubject<CWatched>*>(s4));
    s1->Attach(&w);
    s4->Detach(&w);
    delete s4;
  }
  // The observer is gone: the subjects neither call it nor hold it.
  s1->Send(0);
  delete s1;
  delete s2;
  EXPECT_EQ(log.size(), 1u);
}

// A subject destroyed while it holds notifications announces its end at once; what it
// had queued is never delivered.
TEST(Subjects, DestroyedWhileHoldingSendsKindOneAtOnce) {
  Log log;
  CWatcher a("a", log);
  auto* subject = new CWatched;
  subject->Attach(&a);
  subject->BeginUpdate();
  subject->Send(0, Data(kNameA));
  delete subject;
  EXPECT_EQ(log, (Log{{"a", 1, 0}}));
  EXPECT_EQ(a.GetSubjectCount(), 0u);
}

// An exception from an observer ends the walk and passes on, but the subject is left in a
// sound state: the blanked entries are compacted, later walks reach everyone.
TEST_F(Subject, ThrowingObserverLeavesNoDepthBehind) {
  AttachAll({&a, &b, &c});
  b.m_action = [&](CWatched* s, int kind, std::intptr_t) {
    if (kind != 0) return;
    s->Detach(&a);
    throw std::runtime_error("observer failed");
  };
  EXPECT_THROW(subject.Send(0), std::runtime_error);
  EXPECT_EQ(log, (Log{{"a", 0, 0}, {"b", 0, 0}}));
  EXPECT_FALSE(subject.IsNotifying());
  log.clear();
  subject.Detach(&c);  // removed outright now: the walk is over
  subject.Attach(&c);
  subject.Send(4);
  EXPECT_EQ(log, (Log{{"b", 4, 0}, {"c", 4, 0}}));
}

// An observer that holds and notifies again while EndUpdate delivers: nothing is lost and
// the new notice comes with the nested EndUpdate.
TEST_F(Subject, HoldsStartedDuringDeliveryQueueAfresh) {
  AttachAll({&a, &b});
  a.m_action = [&](CWatched* s, int kind, std::intptr_t data) {
    if (kind != 0 || data != 1) return;
    s->BeginUpdate();
    s->Send(0, 9);
    s->Send(0, 9);
    s->EndUpdate();
    s->BeginUpdate();  // still held when the walk goes on
    s->Send(0, 10);
  };
  subject.BeginUpdate();
  subject.Send(0, 1);
  subject.Send(0, 2);
  subject.EndUpdate();
  EXPECT_EQ(log, (Log{{"a", 0, 1}, {"a", 0, 9}, {"b", 0, 9}, {"b", 0, 1}}));
  // The rest of the old queue waits behind the new hold, in the order first held.
  log.clear();
  subject.EndUpdate();
  EXPECT_EQ(log, (Log{{"a", 0, 10}, {"b", 0, 10}, {"a", 0, 2}, {"b", 0, 2}}));
}

// Key texts built on the fly stay valid while held, and collapse by content.
TEST(Subjects, HeldTextsAreCopied) {
  Log log;
  std::vector<std::u16string> texts;
  CWatched subject;
  CWatcher a("a", log);
  a.m_action = [&](CWatched*, int, std::intptr_t data) { texts.emplace_back(reinterpret_cast<const char16_t*>(data)); };
  subject.Attach(&a);
  subject.BeginUpdate();
  for (const char* key : {"custom.one", "custom.two", "custom.one"}) {
    std::u16string text(key, key + std::char_traits<char>::length(key));
    subject.NotifyText(&subject, 0, text.c_str());
    text.assign(text.size(), u'#');  // the caller's buffer changes at once
  }
  struct Change {
    int before, after;
    bool operator==(const Change&) const = default;
  };
  Change change{1, 2};
  subject.NotifyCopy(&subject, 6, change);
  change.after = 99;
  EXPECT_EQ(subject.GetHeldCount(), 3u);
  std::vector<Change> changes;
  a.m_action = [&](CWatched*, int kind, std::intptr_t data) {
    if (kind == 6)
      changes.push_back(*reinterpret_cast<const Change*>(data));
    else
      texts.emplace_back(reinterpret_cast<const char16_t*>(data));
  };
  subject.EndUpdate();
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"custom.one", u"custom.two"}));
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], (Change{1, 2}));
  // Not held: the caller's text is passed as it is.
  const std::u16string now = u"now";
  subject.NotifyText(&subject, 0, now.c_str());
  EXPECT_EQ(log.back().data, Data(now.c_str()));
}

}  // namespace

namespace {

TEST(DetachFromAllSubjects, LetsGoOfEverySubject) {
  Log log;
  CWatched first, second, third;
  CWatcher watcher("w", log);
  for (CWatched* s : {&first, &second, &third}) s->Attach(&watcher);
  DetachFromAllSubjects<CWatched>(&watcher);
  EXPECT_EQ(watcher.GetSubjectCount(), 0u);
  second.Send(5);
  EXPECT_TRUE(log.empty());
  DetachFromAllSubjects<CWatched>(nullptr);
}

}  // namespace
