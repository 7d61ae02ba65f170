// Components: names, owners, free notification; string lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

namespace {

// Records the notifications it hears.
class TListener : public TComponent {
 public:
  using TComponent::TComponent;
  // The pointers are kept as heard, so after an opRemove the one recorded may already be freed:
  // compare its address, but never call through it.
  std::vector<std::pair<TComponent*, TOperation>> heard;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    heard.emplace_back(AComponent, Operation);
  }
};

// Counts its live instances in an int the test supplies. The destructor writes through the
// pointer, so that int must outlive each instance, including those freed by an owner or a list.
class TCounted : public TComponent {
 public:
  TCounted(TComponent* owner, int* alive) : TComponent(owner), m_alive(alive) { ++*m_alive; }
  ~TCounted() override { --*m_alive; }

 private:
  int* m_alive;
};

// Sits in the unnamed namespace, so ClassName has a qualifier to drop before it gives "TSample".
class TSample : public TComponent {
 public:
  using TComponent::TComponent;
};

}  // namespace

TEST(Component, NamesAreUniquePerOwnerIgnoringCase) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  a->SetName(u"btnOk");
  auto* b = new TComponent(&owner);
  // The clash is found ignoring case, and the refused call leaves the name as it was, here still
  // empty.
  EXPECT_THROW(b->SetName(u"BTNOK"), EComponentError);
  EXPECT_TRUE(b->Name().empty());
  b->SetName(u"btnCancel");
  a->SetName(u"btnOk");  // its own name again is no clash
  EXPECT_EQ(owner.FindComponent(u"BtnCancel"), b);
  EXPECT_EQ(owner.FindComponent(u"missing"), nullptr);
  EXPECT_EQ(owner.FindComponent(u""), nullptr);

  // Another owner may use the name.
  TComponent other(nullptr);
  auto* c = new TComponent(&other);
  c->SetName(u"btnOk");
  // Moving it to the first owner would clash.
  EXPECT_THROW(owner.InsertComponent(c), EComponentError);
  // The refused insertion leaves the old link whole, so c still has exactly one owner to free it.
  EXPECT_EQ(c->Owner(), &other);
}

TEST(Component, NameMustBeAnIdentifier) {
  TComponent c(nullptr);
  // A leading digit, a space, a hyphen and a letter outside ASCII are each refused.
  for (const char16_t* bad : {u"1abc", u"a b", u"a-b", u"ä"})
    EXPECT_THROW(c.SetName(bad), EComponentError) << lvtest::Utf8(bad);
  c.SetName(u"_a1");
  EXPECT_EQ(c.Name(), u"_a1");
  // The empty string is exempt from the identifier rule and takes the name away.
  c.SetName(u"");
  EXPECT_EQ(c.Name(), u"");
}

TEST(Component, OwnerFreesItsComponentsAndIsNotified) {
  int alive = 0;
  auto* owner = new TListener(nullptr);
  auto* first = new TCounted(owner, &alive);
  new TCounted(owner, &alive);
  ASSERT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(0), first);
  EXPECT_EQ(first->ComponentIndex(), 0);
  // Both insertions were heard while the constructors ran, since TCounted hands its owner straight
  // to the TComponent constructor.
  ASSERT_EQ(owner->heard.size(), 2u);
  EXPECT_EQ(owner->heard[0], std::make_pair(static_cast<TComponent*>(first), TOperation::opInsert));

  // The address is saved as an integer before the delete, because the pointer's own value may not
  // be relied on afterwards.
  auto address = reinterpret_cast<std::uintptr_t>(first);
  delete first;  // freeing one takes it off its owner
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(owner->heard.back().first), address);
  EXPECT_EQ(owner->heard.back().second, TOperation::opRemove);

  // One TCounted is still alive here and nothing else deletes it, so the count reaches 0 only if
  // the owner frees it.
  delete owner;
  EXPECT_EQ(alive, 0);
}

TEST(Component, FreeNotificationReachesTheOtherSideOnce) {
  TListener watcher(nullptr);
  auto* watched = new TComponent(nullptr);
  watched->FreeNotification(&watcher);
  // Registering twice must not notify twice. The single entry expected below also shows that
  // registering sends nothing by itself.
  watched->FreeNotification(&watcher);
  auto address = reinterpret_cast<std::uintptr_t>(watched);
  delete watched;
  ASSERT_EQ(watcher.heard.size(), 1u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(watcher.heard[0].first), address);
  EXPECT_EQ(watcher.heard[0].second, TOperation::opRemove);

  // Either side going first leaves the other with no dangling link.
  auto* w2 = new TListener(nullptr);
  TComponent target(nullptr);
  target.FreeNotification(w2);
  delete w2;
  target.SetTag(7);  // nothing to notify; must not touch the freed listener
  EXPECT_EQ(target.Tag(), 7);
}

TEST(Component, ClassNameIsTheUnqualifiedName) {
  TSample s(nullptr);
  EXPECT_EQ(s.ClassName(), u"TSample");
  TComponent c(nullptr);
  EXPECT_EQ(c.ClassName(), u"TComponent");
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
  TStringList list;
  TComponent a(nullptr), b(nullptr);
  list.AddObject(u"b", &b);
  list.AddObject(u"a", &a);
  list.Sort();
  EXPECT_EQ(list.Strings(0), u"a");
  EXPECT_EQ(list.Objects(0), &a);
  EXPECT_EQ(list.IndexOfObject(&b), 1);
  // Move takes the string out and puts it back at the new index: a, b becomes b, a. The Exchange
  // below swaps them back, and the objects follow both times.
  list.Move(0, 1);
  EXPECT_EQ(list.Objects(1), &a);
  list.Exchange(0, 1);
  EXPECT_EQ(list.Objects(0), &a);
  EXPECT_THROW(list.Strings(2), EListError);
  EXPECT_THROW(list.Delete(-1), EListError);
}

TEST(StringList, SortedListsKeepOrderAndDuplicates) {
  struct Case {
    TDuplicates duplicates;
    int countAfter;
    bool throws;
  };
  // "apple" equals the stored "Apple" ignoring case, so the third Add is dropped (2 strings), kept
  // (3) or refused with an exception (2).
  for (Case c : {Case{TDuplicates::dupIgnore, 2, false}, Case{TDuplicates::dupAccept, 3, false},
                 Case{TDuplicates::dupError, 2, true}}) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.duplicates);
    list.Add(u"pear");
    list.Add(u"Apple");
    if (c.throws)
      EXPECT_THROW(list.Add(u"apple"), EListError);
    else
      list.Add(u"apple");
    EXPECT_EQ(list.Count(), c.countAfter);
    EXPECT_EQ(list.Strings(0), u"Apple");
    EXPECT_EQ(list.IndexOf(u"PEAR"), list.Count() - 1);
    // A sorted list picks the positions itself, so inserting at a given index is refused whatever
    // the duplicates setting.
    EXPECT_THROW(list.Insert(0, u"x"), EListError);
  }
}

TEST(StringList, TextValuesAndCommaText) {
  TStringList list;
  // CR LF, a lone LF and a lone CR each end a line, and the final CR does not add an empty fourth
  // string.
  list.SetText(u"a=1\r\nb=2\nc\r");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Values(u"B"), u"2");
  EXPECT_EQ(list.Names(0), u"a");
  // Setting an empty value removes the whole line, while setting a value for an unknown name
  // appends one. The line "c", which has no equals sign, is untouched by either.
  list.SetValues(u"a", u"");
  EXPECT_EQ(list.IndexOfName(u"a"), -1);
  list.SetValues(u"d", u"4");
  EXPECT_EQ(list.Text(), u"b=2\r\nc\r\nd=4\r\n");

  // The blank after the first comma is skipped, a doubled quote stands for one, and the trailing
  // comma yields an empty fourth string. Writing it back quotes that empty string so that it is
  // not lost.
  list.SetCommaText(u"one, \"two words\",\"say \"\"hi\"\"\",");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Strings(1), u"two words");
  EXPECT_EQ(list.Strings(2), u"say \"hi\"");
  EXPECT_EQ(list.Strings(3), u"");
  EXPECT_EQ(list.CommaText(), u"one,\"two words\",\"say \"\"hi\"\"\",\"\"");
}

TEST(StringList, ChangeEventsWaitForEndUpdate) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.Add(u"x");
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  list.Add(u"y");
  list.Delete(0);
  EXPECT_EQ(changes, 1);
  // The Add and the Delete made since BeginUpdate are reported as one event, taking the count from
  // 1 to 2.
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
  // Detach and restore, as handlers are kept.
  auto keep = list.OnChange;
  list.OnChange = {};
  list.Add(u"z");
  list.OnChange = keep;
  list.Add(u"w");
  EXPECT_EQ(changes, 3);
}

TEST(StringList, OwningListFreesObjectsButNotOnMove) {
  int alive = 0;
  {
    TStringList list;
    list.SetOwnsObjects(true);
    // The objects get no owner component, because the list is to free them and a second owner
    // would free them again.
    list.AddObject(u"a", new TCounted(nullptr, &alive));
    list.AddObject(u"b", new TCounted(nullptr, &alive));
    list.AddObject(u"c", new TCounted(nullptr, &alive));
    // The order goes from a, b, c to b, c, a, and the Exchange makes it c, b, a. Delete(0)
    // therefore frees the object added with "c".
    list.Move(0, 2);
    list.Exchange(0, 1);
    EXPECT_EQ(alive, 3);
    list.Delete(0);
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
}

TEST(StringStream, ReadsWritesAndSeeksWithinItsBytes) {
  vcl::TStringStream stream("hello");
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.ReadString(3), "hel");
  EXPECT_EQ(stream.ReadString(10), "lo");  // as much as there is
  EXPECT_EQ(stream.ReadString(-1), "");
  stream.SetPosition(3);
  // Four bytes from position 3 replace "lo" and add two more, so size and position both become 7.
  stream.WriteString("p me");  // overwrites, then extends
  EXPECT_EQ(stream.DataString(), "help me");
  EXPECT_EQ(stream.Position(), 7);
  char byte = 'x';
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(stream.Write(&byte, 0), 0);
  EXPECT_EQ(stream.Write(&byte, -4), 0);

  // Seeks stay inside [0, Size], whatever the offset (each from where the last one ended).
  struct Case {
    std::int64_t offset;
    vcl::TSeekOrigin origin;
    std::int64_t expected;
  };
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max(), kMin = std::numeric_limits<std::int64_t>::min();
  // The rows run in order on one stream of 7 bytes, and a soCurrent row starts where the row
  // before it ended. With kMax from position 7 a plain sum would overflow, yet the result must be
  // 7.
  const Case kCases[] = {
      {2, vcl::TSeekOrigin::soBeginning, 2},    {-1, vcl::TSeekOrigin::soBeginning, 0},
      {3, vcl::TSeekOrigin::soCurrent, 3},      {-10, vcl::TSeekOrigin::soCurrent, 0},
      {-2, vcl::TSeekOrigin::soEnd, 5},         {4, vcl::TSeekOrigin::soEnd, 7},
      {kMax, vcl::TSeekOrigin::soCurrent, 7},   {kMin, vcl::TSeekOrigin::soEnd, 0},
      {kMax, vcl::TSeekOrigin::soBeginning, 7}, {kMin, vcl::TSeekOrigin::soCurrent, 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset;

  // Cutting below the position moves it to the new end; growing adds zero bytes.
  stream.SetPosition(6);
  stream.SetSize(4);
  EXPECT_EQ(stream.DataString(), "help");
  EXPECT_EQ(stream.Position(), 4);
  stream.SetSize(6);
  // The length is given because a string built from the literal alone would stop at the first zero
  // byte.
  EXPECT_EQ(stream.DataString(), std::string("help\0\0", 6));
  EXPECT_EQ(stream.Position(), 4);
  stream.SetSize(-3);
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_THROW(stream.SetSize(kMax), vcl::EStreamError);
  stream.WriteString("ab");
  // The position is 2, so 2 + kMax exceeds 64 bits. The throw has to come before any copying,
  // since the buffer is a single char, and the content stays "ab".
  EXPECT_THROW(stream.Write(&byte, kMax), vcl::EStreamError);  // the end does not fit
  EXPECT_EQ(stream.DataString(), "ab");
}
