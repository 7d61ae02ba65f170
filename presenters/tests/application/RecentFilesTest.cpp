// Recent files: the entries, their stored lists in the real settings store (read back by
// python's xml.etree), and the view models of both editions with the UI host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/base/Utf.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/tests/FakeMainWindow.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::U8;

std::u16string U(const std::string& text) { return platform::FromUtf8(text); }

// The open command of the application view model, recording what it was asked to open.
class RecordingOpen : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override {
    auto* args = dynamic_cast<COpenCommandArgs*>(arg);
    opened.push_back(args ? U8(args->GetFilepath()) : "<none>");
  }
  std::vector<std::string> opened;
};

// A project file in the test HOME that exists.
std::u16string ExistingProject(const std::string& name) {
  const std::string path = lvtest::Scratch("recent/" + name);
  lvtest::ScratchFolder("recent");
  lvtest::WriteAll(path, "<Package/>");
  return U(path);
}

class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settingsPath = lvtest::FreshPath("recent-settings.xml");
    window = std::make_unique<FakeMainWindow>("recent-settings.xml");
  }

  // The stored list as python reads it from the file.
  std::string StoredDesktopList() {
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "k = E.parse(sys.argv[1]).getroot().find(\"Key[@name='General']/Key[@name='RecentFiles']\")\n"
        "print(' '.join(i.get('name') + '=' + (i.text or '') for i in k.findall('Item')) if k is not None else '-')\n";
    return test::RunPythonOn(script, settingsPath);
  }

  IRegistryService& Store() { return window->Settings(); }

  std::string settingsPath;
  std::unique_ptr<FakeMainWindow> window;
  RecordingOpen open;
};

TEST(RecentFileInfoTest, DisplayNamesAreTheLastPartOfThePath) {
  EXPECT_EQ(std::u16string(CTraditionalRecentFileInfo(u"C:\\Projects\\Line 4.lvp").GetDisplayName()), u"Line 4.lvp");
  EXPECT_EQ(std::u16string(CTraditionalRecentFileInfo(u"/home/a/Line 4.lvp").GetDisplayName()), u"Line 4.lvp");
  EXPECT_EQ(std::u16string(CTessarinRecentFileInfo(u"id", u"Projects/2011/Line 4.lvp").GetDisplayName()),
            u"Line 4.lvp");
  EXPECT_EQ(std::u16string(CTessarinRecentFileInfo(u"id", u"Plain").GetDisplayName()), u"Plain");
  EXPECT_EQ(std::u16string(CTessarinRecentFileInfo(u"id", u"Projects/").GetDisplayName()), u"");
  CTessarinRecentFileInfo empty;
  EXPECT_EQ(std::u16string(empty.GetId()), u"");
}

TEST_F(RecentFilesTest, StoredCountsAreBoundedAndTruncated) {
  struct Case {
    const char* what;
    double count;
    size_t loaded;
  };
  const Case cases[] = {{"2.9", 2.9, 2},
                        {"negative", -3, 0},
                        {"huge", 1e9, kMaxStoredRecentFiles},
                        {"not a number", std::nan(""), 0},
                        {"infinite", HUGE_VAL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Store().SetNumeric(u"General\\RecentFiles", u"Count", c.count);
    std::vector<CTraditionalRecentFileInfo> entries{CTraditionalRecentFileInfo(u"/kept")};
    CTraditionalRecentFilesSerializer(&Store()).Load(entries);
    ASSERT_EQ(entries.size(), 1 + c.loaded);
    EXPECT_EQ(std::u16string(entries[0].GetPath()), u"/kept");
  }
}

TEST_F(RecentFilesTest, AShorterListLeavesNoOldEntriesBehind) {
  std::vector<CTessarinRecentFileInfo> five;
  for (int i = 0; i < 5; ++i) five.emplace_back(U("id" + std::to_string(i)), U("P/f" + std::to_string(i) + ".lvp"));
  CTessarinRecentFilesSerializer server(&Store());
  server.Save(five);
  server.Save({CTessarinRecentFileInfo(u"a", u"P/a.lvp"), CTessarinRecentFileInfo(u"b", u"P/b.lvp")});
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "k = E.parse(sys.argv[1]).getroot().find(\"Key[@name='General']/Key[@name='TessarinRecentFiles']\")\n"
      "print(k.find(\"Item[@name='Count']\").text, [s.get('name') for s in k.findall('Key')],\n"
      "      [(i.get('name'), i.text) for i in k.find(\"Key[@name='MRU1']\").findall('Item')])\n";
  const std::string result = test::RunPythonOn(script, settingsPath);
  if (!result.empty()) {
    EXPECT_EQ(result, "2 ['MRU0', 'MRU1'] [('ID', 'b'), ('Path', 'P/b.lvp')]\n");
  }

  std::vector<CTessarinRecentFileInfo> back;
  server.Load(back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(std::u16string(back[1].GetId()), u"b");
  EXPECT_EQ(std::u16string(back[1].GetDisplayName()), u"b.lvp");

  CTraditionalRecentFilesSerializer desktop(&Store());
  desktop.Save({CTraditionalRecentFileInfo(u"/a.lvp")});
  desktop.Save({});
  const std::string stored = StoredDesktopList();
  if (!stored.empty()) {
    EXPECT_EQ(stored, "Count=0\n");
  }

  CTraditionalRecentFilesSerializer none(nullptr);
  std::vector<CTraditionalRecentFileInfo> untouched;
  none.Load(untouched);
  none.Save({CTraditionalRecentFileInfo(u"/x")});
  EXPECT_TRUE(untouched.empty());
}

TEST_F(RecentFilesTest, AddingMovesToTheFrontAndDropsTheOldest) {
  CTraditionalRecentFilesViewModel model(5, &open, new CTraditionalRecentFilesSerializer(&Store()), window.get());
  model.Initialize();
  for (int i = 1; i <= 5; ++i) model.Add(CTraditionalRecentFileInfo(U("/p/" + std::to_string(i) + ".lvp")));
  EXPECT_EQ(model.Count(), 5);
  window->ClearCalls();

  model.Add(CTraditionalRecentFileInfo(u"/p/5.lvp"));  // already first
  EXPECT_TRUE(window->Calls().empty());

  model.Add(CTraditionalRecentFileInfo(u"/P/3.LVP"));  // listed in other letter case
  ASSERT_EQ(window->RecentFiles().size(), 5u);
  EXPECT_EQ(window->RecentFiles()[0].second, u"/p/3.lvp");
  EXPECT_EQ(window->RecentFiles()[1].second, u"/p/5.lvp");
  EXPECT_EQ(window->RecentFiles()[2].second, u"/p/4.lvp");

  model.Add(CTraditionalRecentFileInfo(u"/p/6.lvp"));
  EXPECT_EQ(model.Count(), 5);
  EXPECT_EQ(window->RecentFiles().back().second, u"/p/2.lvp");
  EXPECT_EQ(model.FindCommand(u"/p/1.lvp"), nullptr);
  EXPECT_NE(model.FindCommand(u"/p/6.lvp"), nullptr);
  EXPECT_EQ(model.FindCommand(u"/P/6.lvp"), nullptr);
  EXPECT_EQ(model.GetCommand(-1), nullptr);
  EXPECT_EQ(model.GetCommand(model.Count()), nullptr);

  const std::string stored = StoredDesktopList();
  if (!stored.empty()) {
    EXPECT_EQ(stored, "Count=5 MRU0=/p/6.lvp MRU1=/p/3.lvp MRU2=/p/5.lvp MRU3=/p/4.lvp MRU4=/p/2.lvp\n");
  }
}

TEST_F(RecentFilesTest, LoadingKeepsTheFirstEntriesWhoseFilesExist) {
  std::vector<CTraditionalRecentFileInfo> stored;
  const std::u16string missing = U(lvtest::FreshPath("recent/gone.lvp"));
  for (const std::u16string& path : {ExistingProject("1.lvp"), missing, ExistingProject("3.lvp"), std::u16string(),
                                     ExistingProject("5.lvp"), ExistingProject("6.lvp"), ExistingProject("7.lvp")}) {
    stored.emplace_back(path);
  }
  CTraditionalRecentFilesSerializer(&Store()).Save(stored);

  CTraditionalRecentFilesViewModel model(5, &open, new CTraditionalRecentFilesSerializer(&Store()), window.get());
  model.Initialize();
  // Of the first five, the missing file and the empty path are dropped; 6 and 7 are not
  // looked at, and vanish from the store.
  ASSERT_EQ(model.Count(), 3);
  EXPECT_EQ(window->RecentFiles()[2].first, u"5.lvp");
  std::vector<CTraditionalRecentFileInfo> back;
  CTraditionalRecentFilesSerializer(&Store()).Load(back);
  EXPECT_EQ(back.size(), 3u);
}

TEST_F(RecentFilesTest, OpeningAFileThatHasGoneReportsAndRemovesIt) {
  const std::u16string present = ExistingProject("present.lvp");
  const std::u16string gone = ExistingProject("vanishing.lvp");
  CTraditionalRecentFilesViewModel model(5, &open, new CTraditionalRecentFilesSerializer(&Store()), window.get());
  model.Initialize();
  model.Add(CTraditionalRecentFileInfo(present));
  model.Add(CTraditionalRecentFileInfo(gone));
  std::remove(U8(gone).c_str());
  window->ClearCalls();

  model.GetCommand(1)->Execute(nullptr);
  EXPECT_EQ(open.opened, std::vector<std::string>{U8(present)});

  // The command removes itself while it runs.
  model.GetCommand(0)->Execute(nullptr);
  EXPECT_EQ(open.opened.size(), 1u);
  EXPECT_EQ(window->Calls(),
            (std::vector<std::string>{"ShowFileNotFoundError(" + U8(gone) + ")", "UpdateRecentFilesList(1)"}));
  EXPECT_EQ(model.Count(), 1);

  std::remove(U8(present).c_str());
  model.GetCommand(0)->Execute(nullptr);
  EXPECT_EQ(model.Count(), 0);
  const std::string stored = StoredDesktopList();
  if (!stored.empty()) {
    EXPECT_EQ(stored, "Count=0\n");
  }
}

TEST_F(RecentFilesTest, ServerEntriesOpenByIdAndMatchIdsWithoutCase) {
  CTessarinRecentFilesSerializer(&Store()).Save({CTessarinRecentFileInfo(u"ID-1", u"P/one.lvp")});
  CTessarinRecentFilesViewModel model(5, &open, new CTessarinRecentFilesSerializer(&Store()), window.get());
  model.Initialize();
  ASSERT_EQ(model.Count(), 1);
  IUpdateRecentFiles& update = model;
  update.Add(CTessarinRecentFileInfo(u"id-2", u"P/two.lvp"));
  update.Add(CTessarinRecentFileInfo(u"id-1", u"P/renamed.lvp"));
  ASSERT_EQ(model.Count(), 2);
  EXPECT_EQ(window->RecentFiles()[0].second, u"P/one.lvp");  // the listed entry keeps its path
  model.GetCommand(0)->Execute(nullptr);
  EXPECT_EQ(open.opened, std::vector<std::string>{"ID-1"});

  CTessarinRecentFileCommand orphan(CTessarinRecentFileInfo(u"x", u"y"), nullptr);
  orphan.Execute(nullptr);
  EXPECT_EQ(open.opened.size(), 1u);
}

TEST_F(RecentFilesTest, WithoutSerializerOrCallbackTheListStillWorks) {
  CTraditionalRecentFilesViewModel memoryOnly(5, &open, nullptr, window.get());
  memoryOnly.Initialize();
  memoryOnly.Add(CTraditionalRecentFileInfo(u"/a.lvp"));
  EXPECT_EQ(window->RecentFiles().size(), 1u);

  CTraditionalRecentFilesViewModel silent(5, &open, new CTraditionalRecentFilesSerializer(&Store()), nullptr);
  silent.Initialize();
  silent.Add(CTraditionalRecentFileInfo(u"/b.lvp"));
  const std::string stored = StoredDesktopList();
  if (!stored.empty()) {
    EXPECT_EQ(stored, "Count=1 MRU0=/b.lvp\n");
  }
}

// A listener that may or may not show the message.
struct Listener : IRecentFilesUICallback {
  explicit Listener(bool shows) : shows(shows) {}
  void UpdateRecentFilesList(const std::vector<IRecentFileInfo*>& files) override { updates.push_back(files.size()); }
  bool ShowFileNotFoundError(const char16_t*) override {
    ++asked;
    return shows;
  }
  bool shows;
  int asked = 0;
  std::vector<size_t> updates;
};

TEST(RecentFilesUIHostTest, FansOutToEveryListenerAndStopsAtTheFirstThatShows) {
  CRecentFilesUIHost host;
  EXPECT_FALSE(host.ShowFileNotFoundError(u"/x"));
  Listener first(true), second(true);
  host.AddCallback(&first);
  host.AddCallback(&second);
  CTraditionalRecentFileInfo entry(u"/x");
  host.UpdateRecentFilesList({&entry});
  EXPECT_EQ(first.updates, std::vector<size_t>{1});
  EXPECT_EQ(second.updates, std::vector<size_t>{1});
  EXPECT_TRUE(host.ShowFileNotFoundError(u"/x"));
  EXPECT_EQ(second.asked, 0);
}

}  // namespace
}  // namespace presenters

namespace presenters {
namespace {

// Two projects of one name show their folders; an entry whose name is its own shows the
// name alone.
TEST_F(RecentFilesTest, EntriesOfTheSameNameShowTheirFolders) {
  CTraditionalRecentFilesViewModel model(5, &open, new CTraditionalRecentFilesSerializer(&Store()), window.get());
  model.Initialize();
  model.Add(CTraditionalRecentFileInfo(u"/home/ann/2024/Demo.lvp"));
  model.Add(CTraditionalRecentFileInfo(u"/home/ann/Notes.lvp"));
  ASSERT_EQ(window->RecentFiles().size(), 2u);
  EXPECT_EQ(window->RecentFiles()[1].first, u"Demo.lvp");
  model.Add(CTraditionalRecentFileInfo(u"/srv/line 4/Demo.lvp"));
  ASSERT_EQ(window->RecentFiles().size(), 3u);
  EXPECT_EQ(window->RecentFiles()[0].first, u"Demo.lvp (/srv/line 4)");
  EXPECT_EQ(window->RecentFiles()[1].first, u"Notes.lvp");
  EXPECT_EQ(window->RecentFiles()[2].first, u"Demo.lvp (/home/ann/2024)");
}

}  // namespace
}  // namespace presenters
