// The task panes' collection and the context menus built from the program's templates.

#include <gtest/gtest.h>

#include "lv/services/TaskPaneManager.h"
#include "platform/base/Utf.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// Checks that the menu helper reads a menu from XML, answers questions by entry id and writes its
// changes back, and that the pane manager starts with an empty collection. An Item is a copy of
// one enumerated entry, so whole entries can be compared after the helper has loaded something
// else.
struct Item {
  int id;
  std::u16string caption;
  bool enabled;
  friend bool operator==(const Item&, const Item&) = default;
};

std::vector<Item> Items(CTaskPaneMenuHelper& menu) {
  std::vector<Item> items;
  menu.EnumItems(
      [&](int id, const std::u16string& caption, bool enabled, std::intptr_t context) {
        // The 7 has no meaning of its own. It shows that EnumItems passes the caller's context
        // through to the callback unchanged.
        EXPECT_EQ(context, 7);
        items.push_back({id, caption, enabled});
      },
      7);
  return items;
}

}  // namespace

TEST(TaskPaneMenu, TheTemplatesHoldTheirEntries) {
  CTaskPaneMenuHelper menu;
  menu.LoadXml(LoadMenuTemplate(kPresentationListMenu));
  const std::vector<Item> items = Items(menu);
  ASSERT_EQ(items.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(items[i].id, i);
  EXPECT_EQ(items[0].caption, u"Cu&t");
  // Separators are entries with an id of their own, so they count among the seven and shift the
  // ids behind them.
  EXPECT_EQ(items[3].caption, u"Separator");
  EXPECT_EQ(items[6].caption, u"&Rename");
  menu.LoadXml(LoadMenuTemplate(kBrainstormEnterIdeaMenu));
  // Loading replaces the menu held before: six entries, not six added to the seven.
  EXPECT_EQ(Items(menu).size(), 6u);
}

TEST(TaskPaneMenu, DisablingAnEntryShowsInTheWrittenXml) {
  CTaskPaneMenuHelper menu;
  menu.LoadXml(LoadMenuTemplate(kBrainstormListMenu));
  menu.SetItemEnabled(6, false);
  menu.SetItemEnabled(42, false);  // no such entry
  const std::u16string xml = menu.GetXml();
  const std::string file = lvtest::FreshPath("pane-menu.xml");
  lvtest::WriteAll(file, platform::ToUtf8(xml));
  // An exit status of 0 from xmllint means that the written text is well-formed. Reading it back
  // below then checks the content.
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(file)).status, 0);
  CTaskPaneMenuHelper reread;
  reread.LoadXml(xml);
  const std::vector<Item> items = Items(reread);
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[6], (Item{6, u"&Edit Text", false}));
  EXPECT_TRUE(items[5].enabled);
  EXPECT_EQ(items[8].caption, u"Import &Y Variables");
}

TEST(TaskPaneMenu, LookupsByIdAndTextThatDoesNotParse) {
  CTaskPaneMenuHelper menu;
  // Id 1 appears twice with opposite states, "TRUE" is in capitals, and id 2 has no enabled
  // attribute, which counts as disabled.
  menu.LoadXml(
      u"<Menu><MenuItem id=\"1\" caption=\"A\" enabled=\"TRUE\"/><MenuItem id=\"1\" caption=\"B\""
      u" enabled=\"false\"/><MenuItem id=\"2\" caption=\"C\"/></Menu>");
  EXPECT_TRUE(menu.IsItemEnabled(1));
  EXPECT_EQ(menu.GetItemCaption(1), u"A") << "the first entry of an id answers";
  EXPECT_FALSE(menu.IsItemEnabled(2)) << "no enabled attribute";
  EXPECT_FALSE(menu.IsItemEnabled(9));
  EXPECT_EQ(menu.GetItemCaption(9), u"");
  // Text that breaks off also drops the menu loaded before it, so no old entries answer
  // afterwards.
  menu.LoadXml(u"<Menu><MenuItem id=");
  EXPECT_TRUE(Items(menu).empty());
  EXPECT_EQ(menu.GetItemCaption(1), u"");
  EXPECT_EQ(menu.GetXml(), u"");
}

TEST(TaskPaneManager, OwnsAnEmptyCollectionOfPanes) {
  CTaskPaneManager manager;
  ASSERT_NE(manager.GetPanes(), nullptr);
  EXPECT_EQ(manager.GetPanes()->GetCount(), 0);
  manager.GetPanes()->Add(new CTaskPaneInfo());
  // GetPanes hands out the same collection at every call, so the pane added through one call is
  // counted by the next.
  EXPECT_EQ(manager.GetPanes()->GetCount(), 1);
}
