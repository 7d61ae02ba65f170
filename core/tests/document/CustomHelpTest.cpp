/*
 * Checks when a help counts as enabled, what its setters notify, and how its archived copy is
 * written to a file. The tests drive a real CCustomHelp and look at its getters, at the kinds an
 * attached watcher collects, or at the bytes on disk. The dirty flag of the runtime manager is
 * shared by the whole process, so the test that reads it resets it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

class CHelpWatch : public CObserver<CCustomHelp> {
 public:
  explicit CHelpWatch(CCustomHelp& help) { help.Attach(this); }
  void OnNotify(CCustomHelp*, int kind, std::intptr_t data) override {
    kinds.push_back(kind);
    EXPECT_EQ(data, 0);
  }
  std::vector<int> kinds;
};

std::u16string ScratchPath(const std::string& name) {
  return groundwork::FromUtf8(lvtest::FreshPath("customhelp/" + name));
}

}  // namespace

TEST(CustomHelpTest, NewHelpAndWhenItIsEnabled) {
  CCustomHelp help;
  EXPECT_FALSE(help.IsEnabled());
  EXPECT_FALSE(help.GetInternalStorage());
  ASSERT_NE(help.GetStorage(), nullptr);
  EXPECT_EQ(help.GetStorage()->GetName(), std::u16string(u"CONTENT"));

  CHelpWatch watch(help);
  help.SetTitle(u"Coach");
  help.SetTitle(u"Coach");
  // The second SetTitle passes the value already held, so one notification arrives, not two.
  EXPECT_EQ(watch.kinds, std::vector<int>{0});
  EXPECT_TRUE(help.IsDirty());
  EXPECT_FALSE(help.IsEnabled());
  help.SetSeparateWindow(true);
  // A title and a location are both needed; the window setting does not count.
  EXPECT_FALSE(help.IsEnabled());
  help.SetLocation(u"https://example.org/");
  EXPECT_TRUE(help.IsEnabled());
  help.SetTitle(nullptr);
  EXPECT_FALSE(help.IsEnabled());
  // Four real changes gave one notification each: the title, the separate window, the location,
  // and the title taken back by null.
  EXPECT_EQ(watch.kinds.size(), 4u);
}

// Making a help (as every new tool and related document does) changes no project.
TEST(CustomHelpTest, ANewHelpIsNoChangeOfTheProject) {
  CRuntimeManager& runtime = CRuntimeManager::Instance();
  runtime.SetDirty(false);
  {
    CCustomHelp help;
    EXPECT_FALSE(runtime.IsDirty());
  }
  EXPECT_FALSE(runtime.IsDirty());
}

TEST(CustomHelpTest, ArchivedCopyIsSavedToAFile) {
  CCustomHelp help;
  // The explicit length 22 carries the embedded zero along: 17 characters, CR and LF, the zero,
  // 0xFF and the literal's own terminator.
  const std::string page = std::string("MIME-Version: 1.0\r\n\0\xFF", 22);
  ASSERT_TRUE(help.GetStorage()->SetBinary(reinterpret_cast<const unsigned char*>(page.data()),
                                           static_cast<int32_t>(page.size())));
  EXPECT_TRUE(help.GetInternalStorage());
  const std::u16string path = ScratchPath("page.mht");
  EXPECT_TRUE(help.SaveStorageToFile(path.c_str()));
  EXPECT_EQ(lvtest::ReadAll(path), page);

  EXPECT_FALSE(help.SaveStorageToFile((ScratchPath("missing") + u"/page.mht").c_str()));
  // A write that cannot complete is a failure, and the device stays.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(help.SaveStorageToFile(u"/dev/full"));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  }

  // Clear empties the storage but keeps the object, so the save succeeds and cuts the existing
  // file to zero bytes.
  help.GetStorage()->Clear();
  EXPECT_FALSE(help.GetInternalStorage());
  EXPECT_TRUE(help.SaveStorageToFile(path.c_str()));
  EXPECT_EQ(lvtest::ReadAll(path), "");
}

TEST(CustomHelpTest, AFileWithoutContentLeavesNoStorage) {
  const char* text =
      "<Package><CustomHelp classtype=\"DFAAA111-2E44-44AD-A966-130811CFD35F\" id=\"1\" version=\"1\">"
      "<Title>T</Title><Location>L</Location><SeparateWindow>true</SeparateWindow><Content valid=\"false\"/>"
      "</CustomHelp></Package>";
  CXmlStorage2 storage;
  ASSERT_TRUE(storage.LoadFromText(text));
  CCustomHelp help;
  help.Load(&storage);
  EXPECT_TRUE(help.IsEnabled());
  EXPECT_TRUE(help.GetSeparateWindow());
  EXPECT_FALSE(help.IsDirty());
  // Content marked as not valid leaves no storage object at all, unlike a cleared one, so the save
  // below fails and leaves no file.
  EXPECT_EQ(help.GetStorage(), nullptr);
  EXPECT_FALSE(help.GetInternalStorage());
  const std::u16string path = ScratchPath("none.mht");
  EXPECT_FALSE(help.SaveStorageToFile(path.c_str()));
  EXPECT_FALSE(std::filesystem::exists(groundwork::ToUtf8(path)));
}
