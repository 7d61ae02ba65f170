#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "groundwork/PathBuilder.h"

using groundwork::CPathBuilder;

TEST(PathBuilder, SplitsStartingPath) {
  CPathBuilder slashes(u"C:/data\\projects/plan.lvd");
  EXPECT_EQ(slashes.GetDirectory(), u"C:/data/projects/");
  EXPECT_EQ(slashes.GetFileName(), u"plan.lvd");

  CPathBuilder bare(u"plan.lvd");
  EXPECT_EQ(bare.GetDirectory(), u"");
  EXPECT_EQ(bare.GetPath(), u"plan.lvd");

  CPathBuilder folder(u"/home/u/");
  EXPECT_EQ(folder.GetFileName(), u"");
  EXPECT_EQ(folder.SetFileName(u"x.txt"), 0);
  EXPECT_EQ(folder.GetPath(), u"/home/u/x.txt");
  EXPECT_EQ(folder.AddFolder(u"sub"), 0);
  EXPECT_EQ(folder.GetPath(), u"/home/u/sub/x.txt");
}

TEST(PathBuilder, LengthLimitAndRefusedStarts) {
  const std::u16string longest = u"/" + std::u16string(259, u'a');
  EXPECT_EQ(CPathBuilder(longest.c_str()).GetPath(), longest);
  const std::u16string tooLong = longest + u"a";
  for (const char16_t* path : {tooLong.c_str(), u"", static_cast<const char16_t*>(nullptr), u"a*b", u"a<b"}) {
    try {
      CPathBuilder builder(path);
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "Invalid input to path builder constructor");
    }
  }
  EXPECT_NO_THROW(CPathBuilder(u"C:\\x"));
}

TEST(PathBuilder, Validators) {
  struct Case {
    const char16_t* text;
    int path, folder, file;
    // clang-format off
  } cases[] = {{nullptr, 3, 3, 3}, {u"", 3, 3, 0},       {u"a:b", 0, 1, 1}, {u"a/b", 0, 1, 1},
               {u"a\\b", 0, 1, 1}, {u"a?b", 1, 1, 1},    {u"a\"b", 1, 1, 1}, {u"plain", 0, 0, 0}};
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(CPathBuilder::ValidatePath(c.text), c.path);
    EXPECT_EQ(CPathBuilder::ValidateFolderName(c.text), c.folder);
    EXPECT_EQ(CPathBuilder::ValidateFileName(c.text), c.file);
  }
}

TEST(PathBuilder, RefusedStepsChangeNothing) {
  CPathBuilder builder(u"/data/file.txt");
  const std::u16string before = builder.GetPath();
  EXPECT_EQ(builder.AddFolder(u"a/b"), 1);
  EXPECT_EQ(builder.AddFolder(u""), 3);
  EXPECT_EQ(builder.AddFolder(std::u16string(250, u'x').c_str()), 2);
  EXPECT_EQ(builder.SetFileName(u"a:b"), 1);
  EXPECT_EQ(builder.SetFileName(std::u16string(255, u'y').c_str()), 2);
  EXPECT_EQ(builder.GetPath(), before);

  EXPECT_EQ(builder.SetFileName(u""), 0);
  EXPECT_EQ(builder.GetPath(), u"/data/");
  CPathBuilder nameOnly(u"file.txt");
  EXPECT_EQ(nameOnly.SetFileName(u""), 3) << "an empty path is missing";
  EXPECT_EQ(nameOnly.GetPath(), u"file.txt");
}
